"""keyPressed and readKey on a terminal: raw mode while keys are read, escape sequences read
as chr(0) and the PC scan code, line mode again for READLN, and the terminal's settings back
as they were however the run ends.

    keys_test.py VORTAN_BINARY [--sanitized]
"""
import os
import pty
import signal
import sys
import termios
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest  # noqa: E402

# Enters raw mode (keyPressed), says so in ready.txt, then shows each key's codes.
SHOW_KEYS = """PROCEDURE main
  VAR k : STRING; n : INTEGER; ready : TEXT = 'ready.txt' ENDVAR
  IF keyPressed THEN WRITELN('a key before any was typed') ENDIF
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  FOR n := 1 TO %d
    k := readKey
    IF k = '' THEN WRITELN('0 ', ord(readKey) : 1) ELSE WRITELN(ord(k[1]) : 1) ENDIF
  ENDFOR
ENDPROC
"""

# Says it is ready and ends: only the wait at the end reads a key.
ONLY_READY = """PROCEDURE main
  VAR ready : TEXT = 'ready.txt' ENDVAR
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
ENDPROC
"""

# What the terminal sends, and the keys the script must see.
KEYS = [
    (b"\x1b[A", "0 72"),       # up
    (b"\x1b[1;5C", "0 77"),    # Ctrl+right: still right
    (b"\x1bOP", "0 59"),       # F1
    (b"\x1b[6~", "0 81"),      # page down
    (b"\x1b[Z", None),         # Shift+Tab: no key of the PC set, dropped
    (b"x", "120"),
    (b"\r", "13"),             # Enter, as in a window
]


class TerminalKeysTest(ScratchDirTest):
    def open_terminal(self):
        controller, terminal = pty.openpty()
        self.addCleanup(os.close, controller)
        self.addCleanup(os.close, terminal)
        return controller, terminal

    def test_keys_and_escape_sequences(self):
        wanted = [shown for _, shown in KEYS if shown] + ["27", "113"]
        self.write("keys.anx", SHOW_KEYS % len(wanted))
        controller, terminal = self.open_terminal()
        settings = termios.tcgetattr(terminal)
        proc = self.start(["--no-wait", "keys.anx"], stdin=terminal)
        self.wait_for_file(proc, "ready.txt")
        os.write(controller, b"".join(sent for sent, _ in KEYS))
        os.write(controller, b"\x1b")  # the Escape key alone: nothing follows it at once
        time.sleep(0.3)
        os.write(controller, b"q")
        self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
        self.assertEqual(proc.stdout.read().decode().split("\n"), wanted + [""])
        self.assertEqual(termios.tcgetattr(terminal), settings)

    def test_a_signal_while_readkey_waits(self):
        for number, code in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=number.name):
                self.setUp()
                self.write("keys.anx", SHOW_KEYS % 1)
                controller, terminal = self.open_terminal()
                settings = termios.tcgetattr(terminal)
                proc = self.start(["--no-wait", "keys.anx"], stdin=terminal)
                self.wait_for_file(proc, "ready.txt")
                proc.send_signal(number)
                self.assertEqual(self.wait_for_end(proc), code)
                self.assertEqual(termios.tcgetattr(terminal), settings)

    def test_the_final_wait_takes_a_key_the_script_left(self):
        # A key the program has read ahead but the script has not taken is the key the wait
        # at the end takes: a character keyPressed looked at, the code after a chr(0).
        cases = {"looked at": ("WHILE NOT keyPressed WEND", b"a"),
                 "half read": ("k := readKey", b"\x1b[A")}
        for name, (statement, typed) in cases.items():
            with self.subTest(key=name):
                self.setUp()
                self.write("left.anx", """PROCEDURE main
  VAR k : STRING; ready : TEXT = 'ready.txt' ENDVAR
  IF keyPressed THEN WRITELN('a key before any was typed') ENDIF
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  %s
  WRITELN('done')
ENDPROC
""" % statement)
                controller, terminal = self.open_terminal()
                settings = termios.tcgetattr(terminal)
                proc = self.start(["left.anx"], stdin=terminal)
                self.wait_for_file(proc, "ready.txt")
                os.write(controller, typed)
                self.assertEqual(self.wait_for_end(proc), 0)
                self.assertEqual(proc.stdout.read(), b"done\n")
                self.assertEqual(termios.tcgetattr(terminal), settings)

    def test_stopped_and_continued_while_a_key_is_awaited(self):
        # Ctrl-Z while readKey (or the wait at the end) waits: stopped, the terminal is the
        # user's as it was; continued, it is raw again and a key comes without Enter.
        waits = {"readKey": (["--no-wait", "keys.anx"], SHOW_KEYS % 1, b"120\n"),
                 "the final wait": (["keys.anx"], ONLY_READY, b"")}
        for name, (args, script, shown) in waits.items():
            with self.subTest(wait=name):
                self.setUp()
                self.write("keys.anx", script)
                controller, terminal = self.open_terminal()
                settings = termios.tcgetattr(terminal)
                # A process group of its own, with its parent in another: a stop reaches it
                # as a shell's job, and is not dropped as one of an orphaned group would be.
                proc = self.start(args, stdin=terminal, process_group=0)
                self.wait_for_file(proc, "ready.txt")
                self.wait_for_mode(terminal, raw=True)
                proc.send_signal(signal.SIGTSTP)
                self.wait_for_state(proc, "T")
                self.assertEqual(termios.tcgetattr(terminal), settings, "stopped")
                proc.send_signal(signal.SIGCONT)
                self.wait_for_mode(terminal, raw=True)
                os.write(controller, b"x")
                self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
                self.assertEqual(proc.stdout.read(), shown)
                self.assertEqual(termios.tcgetattr(terminal), settings)

    def wait_for_state(self, proc, state):
        """Waits until the process is in the state /proc shows (T: stopped)."""
        deadline = time.monotonic() + process_support.RUN_TIMEOUT
        while True:
            with open("/proc/%d/stat" % proc.pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == state:
                    return
            if time.monotonic() > deadline:
                self.fail("the program did not reach state %s" % state)
            time.sleep(0.01)

    def wait_for_mode(self, terminal, raw):
        """Waits until the terminal is in raw mode (no ICANON, no ECHO) or out of it."""
        deadline = time.monotonic() + process_support.RUN_TIMEOUT
        while (termios.tcgetattr(terminal)[3] & (termios.ICANON | termios.ECHO) == 0) != raw:
            if time.monotonic() > deadline:
                self.fail("the terminal did not become %s" % ("raw" if raw else "line"))
            time.sleep(0.01)

    def test_readln_after_readkey_edits_the_line(self):
        # After readKey the terminal is in raw mode; READLN must get the line as edited
        # (the mistyped x erased), which only line mode does.
        self.write("ask.anx", """PROCEDURE main
  VAR k : STRING; s : STRING; ready : TEXT = 'ready.txt'; asking : TEXT = 'asking.txt' ENDVAR
  IF keyPressed THEN WRITELN('a key before any was typed') ENDIF
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  k := readKey
  WRITELN('key ', k)
  rewrite(asking) WRITELN(asking, 'asking') close(asking)
  READLN(s)
  WRITELN('line ', s)
ENDPROC
""")
        controller, terminal = self.open_terminal()
        settings = termios.tcgetattr(terminal)
        erase = settings[6][termios.VERASE]
        proc = self.start(["--no-wait", "ask.anx"], stdin=terminal)
        self.wait_for_file(proc, "ready.txt")
        os.write(controller, b"k")
        self.wait_for_file(proc, "asking.txt")
        time.sleep(0.3)  # for READLN to begin
        os.write(controller, b"hellx" + erase + b"o\n")
        self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
        self.assertEqual(proc.stdout.read(), b"key k\nline hello\n")
        self.assertEqual(termios.tcgetattr(terminal), settings)


if __name__ == "__main__":
    process_support.main()
