#!/usr/bin/env python3
"""Runs vortan in a window on a private X server (Xvfb) and ends the run from outside.

    run_window_cases.py VORTAN_BINARY [CASE...]

Each case starts its own Xvfb on a display number the server picks itself, runs frames.anx
(beside this file) in a window, waits for a marker that the run has reached the state the case
needs (and its window's title names the script, asking for the key in the key wait), does
something to it (destroys the window, breaks the X connection, kills the server,
sends a signal) and checks how the program ended: the exit code, standard error, and that the
frame lines on the console and in the script's text file are the same, complete lines.
Exit status 77 (a skipped test for CTest) when Xvfb or xdotool is not installed.
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_support import report  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
WAIT_SECONDS = 30  # for a marker, or for the program to end; a hang fails the case
ENDLESS = 1000000  # frames: at 60 a second the animation outlasts any case
LOST_DISPLAY = "vortan: lost the connection to the display\n"

# While drawing, the case acts once running.txt exists (ten frames are done); in the key
# wait, once frames.txt holds its last line (the files are flushed before the wait begins).
DRAWING = "drawing"
KEY_WAIT = "key wait"

# name, where the run is, what is done to it, exit code, standard error
CASES = [
    ("destroyed_while_drawing", DRAWING, "windowclose", 130, ""),
    ("destroyed_in_key_wait", KEY_WAIT, "windowclose", 0, ""),
    ("client_killed_while_drawing", DRAWING, "windowkill", 129, LOST_DISPLAY),
    ("server_killed_while_drawing", DRAWING, "kill_server", 129, LOST_DISPLAY),
    ("server_killed_in_key_wait", KEY_WAIT, "kill_server", 129, LOST_DISPLAY),
    ("sigterm_while_drawing", DRAWING, signal.SIGTERM, 143, ""),
    ("sigterm_in_key_wait", KEY_WAIT, signal.SIGTERM, 143, ""),
    ("sigint_in_key_wait", KEY_WAIT, signal.SIGINT, 130, ""),
]


class XServer:
    """An Xvfb on a free display; -displayfd makes it pick one and say which when it is ready."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
             "800x600x24"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            self.display = ":" + read_line(read_end, WAIT_SECONDS)
        finally:
            os.close(read_end)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def read_line(fd, seconds):
    text = b""
    deadline = time.monotonic() + seconds
    while not text.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 16) if ready else b""
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        text += chunk
    return text.decode().strip()


def wait_for(condition, what):
    deadline = time.monotonic() + WAIT_SECONDS
    while not condition():
        if time.monotonic() > deadline:
            raise RuntimeError("no %s within %d seconds" % (what, WAIT_SECONDS))
        time.sleep(0.05)


def file_text(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def window_of(pid, env):
    found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], env=env,
                           stdout=subprocess.PIPE, timeout=WAIT_SECONDS, check=True)
    return found.stdout.split()[0].decode()


def window_title(pid, env):
    window = window_of(pid, env)
    named = subprocess.run(["xdotool", "getwindowname", window], env=env,
                           stdout=subprocess.PIPE, timeout=WAIT_SECONDS, check=True)
    return named.stdout.decode().rstrip("\n")


def act(action, program, server, env):
    if action in ("windowclose", "windowkill"):
        subprocess.run(["xdotool", action, window_of(program.pid, env)], env=env, check=True,
                       timeout=WAIT_SECONDS)
    elif action == "kill_server":
        server.kill()
    else:
        program.send_signal(action)


def frame_problems(work, stdout, in_key_wait):
    """The console and frames.txt must hold the same complete frame lines, 1, 2, 3 ..."""
    problems = []
    written = file_text(os.path.join(work, "frames.txt"))
    if written != stdout:
        problems.append("frames.txt and the console differ:\nfile: %r\nconsole: %r\n"
                        % (written[-200:], stdout[-200:]))
    lines = stdout.decode().split("\n")
    if lines.pop() != "":
        problems.append("the console's last line is cut: %r\n" % stdout[-80:])
    if in_key_wait and lines[-1:] == ["all frames drawn"]:
        lines.pop()
    numbers = [float(line.split()[-1]) for line in lines if line.startswith("frame ")]
    if len(numbers) != len(lines) or numbers != list(range(1, len(numbers) + 1)):
        problems.append("the frame lines are not 1, 2, 3 ...: %r\n" % lines[:3])
    if len(numbers) < 10:
        problems.append("only %d frames were written before the end\n" % len(numbers))
    return problems


def run_case(binary, case):
    name, state, action, expected_code, expected_stderr = case
    work = tempfile.mkdtemp(prefix="vortan_window_")
    server = XServer()
    program = None
    try:
        for fixture in ("frames.anx", "cube.m3d"):
            shutil.copy(os.path.join(HERE, fixture), work)
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env["DISPLAY"] = server.display
        frames = ENDLESS if state == DRAWING else 20
        options = ["--window"] + (["--no-wait"] if state == DRAWING else [])
        with open(os.path.join(work, "frame_count"), "wb") as f:
            f.write(b"%d\n" % frames)
        # Files rather than pipes, so that nothing the program writes can make it wait.
        with open(os.path.join(work, "frame_count"), "rb") as stdin, \
                open(os.path.join(work, "stdout"), "wb") as stdout, \
                open(os.path.join(work, "stderr"), "wb") as stderr:
            program = subprocess.Popen([binary] + options + ["frames.anx"], cwd=work, env=env,
                                       stdin=stdin, stdout=stdout, stderr=stderr)
        if state == DRAWING:
            wait_for(lambda: file_text(os.path.join(work, "running.txt")) == b"running\n",
                     "running.txt")
        else:
            wait_for(lambda: file_text(os.path.join(work, "frames.txt")).endswith(
                b"all frames drawn\n"), "key wait")
        # Standard output goes to a file here, fully buffered; the frames shown so far must
        # have their lines in it all the same.
        if state == DRAWING and not file_text(os.path.join(work, "stdout")).startswith(b"frame "):
            return ["%s: no console line was flushed with the frames shown\n" % name]
        # The title names the script, and in the key wait asks for the key.
        title = "frames.anx - " + ("Vortan" if state == DRAWING else "Press a key")
        wait_for(lambda: window_title(program.pid, env) == title, "window title %r" % title)
        act(action, program, server, env)
        try:
            program.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            return ["%s: no end within %d seconds\n" % (name, WAIT_SECONDS)]
        stdout = file_text(os.path.join(work, "stdout"))
        stderr = file_text(os.path.join(work, "stderr"))
        problems = []
        if program.returncode != expected_code:
            problems.append("exit code %d, expected %d\n" % (program.returncode, expected_code))
        if stderr.decode("latin-1") != expected_stderr:
            problems.append("standard error %r, expected %r\n" % (stderr, expected_stderr))
        problems += frame_problems(work, stdout, state == KEY_WAIT)
        return ["%s: %s" % (name, problem) for problem in problems]
    except (RuntimeError, subprocess.SubprocessError) as error:
        return ["%s: %s\n" % (name, error)]
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        server.kill()
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("Xvfb or xdotool is not installed: skipped")
        return SKIPPED
    binary = os.path.abspath(argv[1])
    chosen = [case for case in CASES if len(argv) == 2 or case[0] in argv[2:]]
    problems = []
    for case in chosen:
        problems += run_case(binary, case)
    return report("window cases", problems)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
