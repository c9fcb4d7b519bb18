"""What people are told on standard error about how a run goes on: a display that could not
be used, and the key the program waits for at the end. Standard output stays the script's.

    messages_test.py VORTAN_BINARY [--sanitized]
"""
import os
import select
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import RUN_TIMEOUT, ScratchDirTest, environment  # noqa: E402

SCRIPT = "PROCEDURE main\n  WRITELN('ran')\nENDPROC\n"
# No X server listens on this display number.
NO_SERVER_DISPLAY = ":64999"
FALLBACK = "vortan: no window could be opened on the display ("
OFFSCREEN = "); drawing off-screen\n"
PROMPT = b"vortan: Press a key to end"
# With its line end, so that the key can be read even before the terminal leaves line mode.
KEY = b"x\n"


def read_until(fd, wanted, seconds):
    """What the terminal shows until `wanted` appears (or the time is up)."""
    seen = b""
    deadline = time.monotonic() + seconds
    while wanted not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                seen += os.read(fd, 1024)
            except OSError:
                break
    return seen


class DisplayFallbackTest(ScratchDirTest):
    def run_with(self, display, options):
        self.write("s.anx", SCRIPT)
        env = environment()
        if display is not None:
            env["DISPLAY"] = display
        return subprocess.run([process_support.VORTAN, "--no-wait"] + options + ["s.anx"],
                              cwd=self.work, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=RUN_TIMEOUT)

    def test_a_display_without_a_window_is_reported_once_and_the_run_goes_on(self):
        # The option file makes graphics start a second time; the notice is not repeated.
        self.write("opts", "--size 320x200\n")
        proc = self.run_with(NO_SERVER_DISPLAY, ["@opts"])
        err = proc.stderr.decode()
        self.assertEqual((proc.returncode, proc.stdout), (0, b"ran\n"), err)
        self.assertTrue(err.startswith(FALLBACK) and err.endswith(OFFSCREEN), err)
        self.assertEqual(err.count("\n"), 1, err)

    def test_nothing_is_said_when_no_window_was_expected(self):
        for display, options in ((None, []), (NO_SERVER_DISPLAY, ["--headless"])):
            proc = self.run_with(display, options)
            self.assertEqual((proc.returncode, proc.stdout, proc.stderr), (0, b"ran\n", b""),
                             (display, options))


class KeyWaitPromptTest(ScratchDirTest):
    def test_a_terminal_is_asked_for_the_key(self):
        self.write("s.anx", SCRIPT)
        master, terminal = os.openpty()
        self.addCleanup(os.close, master)
        proc = self.start(["s.anx"], stdin=terminal, stdout=subprocess.PIPE, stderr=terminal)
        os.close(terminal)
        shown = read_until(master, PROMPT, RUN_TIMEOUT)
        self.assertIn(PROMPT, shown)
        os.write(master, KEY)
        self.assertEqual(proc.wait(timeout=RUN_TIMEOUT), 0)
        self.assertEqual(proc.stdout.read(), b"ran\n")

    def test_standard_error_that_is_no_terminal_gets_no_prompt(self):
        self.write("s.anx", SCRIPT)
        master, terminal = os.openpty()
        self.addCleanup(os.close, master)
        proc = self.start(["s.anx"], stdin=terminal)
        os.close(terminal)
        time.sleep(0.5)
        os.write(master, KEY)
        out, err = proc.communicate(timeout=RUN_TIMEOUT)
        self.assertEqual((proc.returncode, out, err), (0, b"ran\n", b""))


if __name__ == "__main__":
    process_support.main()
