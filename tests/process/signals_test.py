"""Runs ended from outside: by a signal, by a reader that goes away, during a wait for input.

However the run ends, the exit path closes and flushes the script's files and the console,
and the exit code is 128 + the signal's number.

    signals_test.py VORTAN_BINARY [--sanitized]
"""
import os
import pty
import signal
import subprocess
import sys
import termios
import threading
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest  # noqa: E402

LINES = 5000

# Fills a file through its 64 KB buffer, tells the test it is ready, then runs for ever.
ENDLESS_AFTER_WRITING = """PROCEDURE main
  VAR f : TEXT = 'lines.txt' ready : TEXT = 'ready.txt' i : LONGINT ENDVAR
  rewrite(f)
  FOR i := 1 TO %d
    WRITELN(f, 'line ', i : 0)
  ENDFOR
  WRITELN('written')
  rewrite(ready)
  WRITELN(ready, 'ready')
  close(ready)
  WHILE TRUE WEND
ENDPROC
""" % LINES

# The lines the file holds after the loop; numbers go to files in the scientific form.
def expected_lines(count):
    return "".join("line %s\n" % format_scientific(i) for i in range(1, count + 1))


def format_scientific(value):
    mantissa, exponent = ("%.10E" % value).split("E")
    return " %sE%s%02d" % (mantissa, exponent[0], abs(int(exponent)))


STOP_SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGPIPE,
                signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGXFSZ]


class SignalMidRunTest(ScratchDirTest):
    def test_every_stop_signal_keeps_the_files_and_the_console(self):
        for number in STOP_SIGNALS:
            with self.subTest(signal=number.name):
                self.setUp()
                self.write("endless.anx", ENDLESS_AFTER_WRITING)
                proc = self.start(["--no-wait", "endless.anx"])
                self.wait_for_file(proc, "ready.txt")
                proc.send_signal(number)
                self.assertEqual(self.wait_for_end(proc), 128 + number)
                self.assertEqual(proc.stdout.read(), b"written\n")
                self.assertEqual(self.read("lines.txt"), expected_lines(LINES))

    def test_a_signal_the_parent_ignored_stays_ignored(self):
        # The script waits for a line; a hang-up that were not ignored would end that wait.
        self.write("wait.anx", """PROCEDURE main
  VAR s : STRING ready : TEXT = 'ready.txt' ENDVAR
  rewrite(ready)
  WRITELN(ready, 'ready')
  close(ready)
  READLN(s)
  WRITELN('read ', s)
ENDPROC
""")
        proc = self.start(["--no-wait", "wait.anx"], ignore=[signal.SIGHUP],
                          stdin=subprocess.PIPE)
        self.wait_for_file(proc, "ready.txt")
        proc.send_signal(signal.SIGHUP)
        proc.stdin.write(b"on\n")
        proc.stdin.close()
        self.assertEqual(self.wait_for_end(proc), 0)
        self.assertEqual(proc.stdout.read(), b"read on\n")


# Writes a file, then far more console lines than a pipe holds, then one more file line.
CONSOLE_AFTER_FILE = """PROCEDURE main
  VAR f : TEXT = 'lines.txt' i : LONGINT ENDVAR
  rewrite(f)
  FOR i := 1 TO %d
    WRITELN(f, 'line ', i : 0)
  ENDFOR
  FOR i := 1 TO 100000
    WRITELN('console line ', i : 0)
  ENDFOR
  WRITELN(f, 'end')
ENDPROC
""" % LINES


class BrokenPipeTest(ScratchDirTest):
    """Like `vortan script | head -1`: the reader of standard output goes away."""

    def test_the_run_ends_at_once_and_the_file_is_complete(self):
        for ignored in ([], [signal.SIGPIPE]):
            with self.subTest(sigpipe="ignored" if ignored else "default"):
                self.setUp()
                self.write("pipe.anx", CONSOLE_AFTER_FILE)
                proc = self.start(["--no-wait", "pipe.anx"], ignore=ignored)
                self.assertEqual(proc.stdout.readline(), b"console line 1\n")
                proc.stdout.close()
                self.assertEqual(self.wait_for_end(proc), 128 + signal.SIGPIPE)
                self.assertEqual(self.read("lines.txt"), expected_lines(LINES))


def feed_for_ever(path, stop):
    """Writes to a FIFO, never a line end, until the reader goes or the test ends. Waits for
    the reader without blocking, so that a reader that never comes cannot hold the test."""
    while not stop.is_set():
        try:
            descriptor = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:  # no reader yet
            time.sleep(0.01)
            continue
        os.set_blocking(descriptor, True)
        try:
            while not stop.is_set():
                os.write(descriptor, b"x" * 4096)
        except OSError:  # the reader has gone
            pass
        finally:
            os.close(descriptor)
        return


# Ends at once, after telling the test; the program then waits for the key.
DONE_SCRIPT = """PROCEDURE main
  VAR ready : TEXT = 'ready.txt' ENDVAR
  WRITELN('done')
  rewrite(ready)
  WRITELN(ready, 'ready')
  close(ready)
ENDPROC
"""


class WaitForInputTest(ScratchDirTest):
    """Every wait for input ends when SIGTERM comes, whether it came before or during it."""

    def test_wait_for_the_key_on_piped_input(self):
        # The pipe stays open, so the wait goes on until the signal ends it.
        for sig, code in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
            with self.subTest(signal=sig.name):
                self.setUp()
                self.write("done.anx", DONE_SCRIPT)
                proc = self.start(["done.anx"], stdin=subprocess.PIPE)
                self.wait_for_file(proc, "ready.txt")
                proc.send_signal(sig)
                self.assertEqual(self.wait_for_end(proc), code)
                self.assertEqual(proc.stdout.read(), b"done\n")

    def test_wait_for_the_key_on_a_terminal(self):
        # The terminal takes one key without Enter while the program waits; its settings are
        # back as they were however the wait ends.
        for action, code in (("key", 0), (signal.SIGINT, 130), (signal.SIGHUP, 129)):
            with self.subTest(action=getattr(action, "name", action)):
                self.setUp()
                self.write("done.anx", DONE_SCRIPT)
                controller, terminal = pty.openpty()
                self.addCleanup(os.close, controller)
                self.addCleanup(os.close, terminal)
                settings = termios.tcgetattr(terminal)
                proc = self.start(["done.anx"], stdin=terminal)
                self.wait_for_file(proc, "ready.txt")
                if action == "key":
                    os.write(controller, b"k")
                else:
                    proc.send_signal(action)
                self.assertEqual(self.wait_for_end(proc), code)
                self.assertEqual(termios.tcgetattr(terminal), settings)

    def test_readln_from_piped_input(self):
        self.write("ask.anx", """PROCEDURE main
  VAR s : STRING ready : TEXT = 'ready.txt' ENDVAR
  WRITELN('asking')
  rewrite(ready)
  WRITELN(ready, 'ready')
  close(ready)
  READLN(s)
  WRITELN('read ', s)
ENDPROC
""")
        proc = self.start(["--no-wait", "ask.anx"], stdin=subprocess.PIPE)
        self.wait_for_file(proc, "ready.txt")
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.wait_for_end(proc), 143, "an interrupted read is no end of input")
        self.assertEqual(proc.stdout.read(), b"asking\n")

    def test_files_that_never_end(self):
        # Nothing shows that the reading has begun, but the signal ends the run whether it
        # arrives before the wait or during it; the pause only makes the latter likely.
        cases = [
            ("option file fed without line ends", ["--no-wait", "@in.fifo", "ran.anx"], True),
            ("option file with no writer", ["--no-wait", "@in.fifo", "ran.anx"], False),
            ("script fed without line ends", ["--no-wait", "in.fifo"], True),
        ]
        for name, args, fed in cases:
            with self.subTest(name):
                self.setUp()
                self.write("ran.anx", "PROCEDURE main\nWRITELN('ran')\nENDPROC\n")
                os.mkfifo(self.path("in.fifo"))
                stop = threading.Event()
                feeder = threading.Thread(target=feed_for_ever, args=(self.path("in.fifo"), stop))
                proc = self.start(args)
                if fed:
                    feeder.start()
                time.sleep(0.3)
                proc.send_signal(signal.SIGTERM)
                code = self.wait_for_end(proc)
                stop.set()
                if fed:
                    feeder.join()
                self.assertEqual(code, 143)
                self.assertEqual(proc.stdout.read(), b"")


if __name__ == "__main__":
    process_support.main()
