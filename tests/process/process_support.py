"""What the process tests share: the program under test, a scratch directory, and waits."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

# How long any single run may take before the test calls it a hang.
RUN_TIMEOUT = 30

# Set by main() from the command line.
VORTAN = None
SANITIZED = False


def environment():
    """Without a display, so that the program draws off-screen."""
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


class ScratchDirTest(unittest.TestCase):
    """Each test runs in a fresh directory of its own."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vortan_process_")
        self.addCleanup(shutil.rmtree, self.work, True)

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, text):
        with open(self.path(name), "w", newline="") as f:
            f.write(text)

    def read(self, name):
        with open(self.path(name), newline="") as f:
            return f.read()

    def start(self, args, ignore=(), **kwargs):
        """Starts the program in the scratch directory; `ignore` lists signals it inherits as
        ignored."""
        def inherit_ignored():
            for number in ignore:
                signal.signal(number, signal.SIG_IGN)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.PIPE)
        kwargs.setdefault("stderr", subprocess.PIPE)
        proc = subprocess.Popen([VORTAN] + args, cwd=self.work, env=environment(),
                                preexec_fn=inherit_ignored, **kwargs)
        self.addCleanup(self.stop, proc)
        return proc

    @staticmethod
    def stop(proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        for stream in (proc.stdin, proc.stdout, proc.stderr):
            if stream:
                stream.close()

    def wait_for_file(self, proc, name):
        """Waits until the script has written (and closed) the named file."""
        deadline = time.monotonic() + RUN_TIMEOUT
        while not os.path.exists(self.path(name)) or os.path.getsize(self.path(name)) == 0:
            if proc.poll() is not None:
                self.fail("the program ended (exit code %d) before writing %s"
                          % (proc.returncode, name))
            if time.monotonic() > deadline:
                self.fail("%s did not appear within %d seconds" % (name, RUN_TIMEOUT))
            time.sleep(0.01)

    def wait_for_end(self, proc):
        try:
            return proc.wait(timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("no end within %d seconds" % RUN_TIMEOUT)


def main():
    """argv: VORTAN_BINARY [--sanitized] [unittest options]"""
    global VORTAN, SANITIZED
    if len(sys.argv) < 2:
        sys.stderr.write("usage: %s VORTAN_BINARY [--sanitized]\n" % sys.argv[0])
        sys.exit(2)
    VORTAN = os.path.abspath(sys.argv[1])
    rest = sys.argv[2:]
    SANITIZED = "--sanitized" in rest
    rest = [a for a in rest if a != "--sanitized"]
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
