#!/usr/bin/env python3
"""keyPressed, readKey and --watch in a window on a private X server (Xvfb), with key
presses from xdotool.

    keys_and_watch.py VORTAN_BINARY

Keys: the script animates until a key is waiting, then reads keys and shows their codes;
standard input is empty, so every key must come from the window. Closing the window while
readKey waits ends the run like closing it while drawing. Watch: the window stays the same
window from run to run, its title says how the last run ended (the error's report line after
a failed run), and Ctrl-C ends the program.
Exit status 77 (a skipped test for CTest) when Xvfb or xdotool is not installed.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from case_support import report  # noqa: E402
from run_window_cases import (SKIPPED, WAIT_SECONDS, XServer, file_text, wait_for,  # noqa: E402
                              window_of, window_title)

SHOW_KEYS = """PROCEDURE main
  VAR k : STRING; n : INTEGER; ready : TEXT = 'ready.txt' ENDVAR
  IF NOT load3dObject('cube', 'cube.m3d', 14) THEN WRITELN('no cube') RETURN ENDIF
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  WHILE NOT keyPressed
    setColor(14) paint3dObject('cube') setColor(0) paint3dObject('cube')
    rotate3dObject('cube', 'z', 4)
  WEND
  FOR n := 1 TO %d
    k := readKey
    IF k = '' THEN WRITELN('0 ', ord(readKey) : 1) ELSE WRITELN(ord(k[1]) : 1) ENDIF
  ENDFOR
ENDPROC
"""

# xdotool's key names and what the script must show for each.
KEYS = [("Left", "0 75"), ("Right", "0 77"), ("Up", "0 72"), ("Down", "0 80"),
        ("Home", "0 71"), ("F1", "0 59"), ("Return", "13"), ("Escape", "27"), ("a", "97"),
        ("shift+b", "66"), ("ctrl+c", "3"), ("q", "113")]

SAYS = "PROCEDURE main\n  WRITELN('%s')\nENDPROC\n"
BROKEN = "PROCEDURE main\n  WRITELN(undeclared)\nENDPROC\n"


class Session:
    """A scratch directory, an X server and the program running in a window there."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="vortan_window_keys_")
        self.server = XServer()
        self.env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        self.env["DISPLAY"] = self.server.display
        self.program = None

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, text):
        with open(self.path(name + ".new"), "w") as f:
            f.write(text)
        os.replace(self.path(name + ".new"), self.path(name))

    def start(self, options, script):
        shutil.copy(os.path.join(HERE, "cube.m3d"), self.work)
        with open(os.devnull, "rb") as stdin, open(self.path("stdout"), "wb") as stdout, \
                open(self.path("stderr"), "wb") as stderr:
            self.program = subprocess.Popen(
                [BINARY, "--window", "--no-warnings"] + options + [script], cwd=self.work,
                env=self.env, stdin=stdin, stdout=stdout, stderr=stderr)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, timeout=WAIT_SECONDS)

    def title(self):
        return window_title(self.program.pid, self.env)

    def end(self):
        try:
            return self.program.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise RuntimeError("no end within %d seconds" % WAIT_SECONDS)

    def close(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.server.kill()
        shutil.rmtree(self.work, ignore_errors=True)


def keys_from_the_window(session):
    session.write("keys.anx", SHOW_KEYS % len(KEYS))
    session.start(["--no-wait"], "keys.anx")
    wait_for(lambda: file_text(session.path("ready.txt")) == b"ready\n", "ready.txt")
    window = window_of(session.program.pid, session.env)
    session.xdotool("windowfocus", "--sync", window)
    session.xdotool("key", "--delay", "20", *[name for name, _ in KEYS])
    problems = []
    code = session.end()
    if code != 0:
        problems.append("exit code %d, expected 0\n" % code)
    shown = file_text(session.path("stdout")).decode("latin-1")
    wanted = "".join(line + "\n" for _, line in KEYS)
    if shown != wanted:
        problems.append("the keys shown were %r, expected %r\n" % (shown, wanted))
    return problems


def window_closed_while_readkey_waits(session):
    session.write("keys.anx", SHOW_KEYS % 2)
    session.start(["--no-wait"], "keys.anx")
    wait_for(lambda: file_text(session.path("ready.txt")) == b"ready\n", "ready.txt")
    window = window_of(session.program.pid, session.env)
    session.xdotool("windowfocus", "--sync", window)
    session.xdotool("key", "x")  # ends the animation; readKey takes it, then waits
    wait_for(lambda: file_text(session.path("stdout")) == b"120\n", "the first key shown")
    session.xdotool("windowclose", window)
    code = session.end()
    return [] if code == 130 else ["exit code %d, expected 130\n" % code]


def watch_in_the_window(session):
    session.write("s.anx", SAYS % "first")
    session.start(["--watch"], "s.anx")
    watching = "s.anx - watching for changes"
    wait_for(lambda: session.title() == watching, "title %r" % watching)
    window = window_of(session.program.pid, session.env)
    session.write("s.anx", BROKEN)
    failed = "s.anx:2:11: error: ) Expected. - Vortan"
    wait_for(lambda: session.title() == failed, "title %r" % failed)
    session.write("s.anx", SAYS % "fixed")
    wait_for(lambda: session.title() == watching, "title %r again" % watching)
    problems = []
    if window_of(session.program.pid, session.env) != window:
        problems.append("a new window opened for a new run\n")
    session.program.send_signal(signal.SIGINT)
    code = session.end()
    if code != 130:
        problems.append("exit code %d, expected 130\n" % code)
    console = file_text(session.path("stdout")).decode()
    if not (console.startswith("first\n") and console.endswith("fixed\n")
            and "Error recieved : ) Expected.\n" in console):
        problems.append("the console holds %r\n" % console)
    return problems


def window_closed_while_watching(session):
    session.write("s.anx", SAYS % "first")
    session.start(["--watch"], "s.anx")
    watching = "s.anx - watching for changes"
    wait_for(lambda: session.title() == watching, "title %r" % watching)
    session.xdotool("windowclose", window_of(session.program.pid, session.env))
    code = session.end()
    return [] if code == 130 else ["exit code %d, expected 130\n" % code]


CASES = [keys_from_the_window, window_closed_while_readkey_waits, watch_in_the_window,
         window_closed_while_watching]
BINARY = None


def main(argv):
    global BINARY
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("Xvfb or xdotool is not installed: skipped")
        return SKIPPED
    BINARY = os.path.abspath(argv[1])
    problems = []
    for case in CASES:
        session = Session()
        try:
            problems += ["%s: %s" % (case.__name__, p) for p in case(session)]
        except (RuntimeError, subprocess.SubprocessError) as error:
            problems.append("%s: %s\n" % (case.__name__, error))
        finally:
            session.close()
    return report("window keys and watch", problems)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
