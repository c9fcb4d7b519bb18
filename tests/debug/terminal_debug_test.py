#!/usr/bin/env python3
"""vortan --debug: the terminal debugger driven through a pseudo-terminal (line editing on),
and the same commands from a pipe, whose standard output must be the plain run's.

    terminal_debug_test.py VORTAN
"""
import os
import pty
import re
import select
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "scripts", "fact.anx")
OPTIONS = ["--headless", "--no-wait"]
PROMPT = "(vdb) "
TIMEOUT = 10
ANSI = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b[=>]|\r")

# A command, then texts that must be in what the debugger answers before its next prompt.
DIALOGUE = [
    ("break 4 if n = 1", ["Breakpoint 1 at line 4 if n = 1"]),
    ("run", ["Breakpoint, FACT(N = 1) at", "4\t  IF n <= 1 THEN"]),
    ("bt", ["#0  FACT(N = 1) at", "#1  MAIN at", ":14"]),
    ("info locals", ["N : INTEGER = 1"]),
    ("p n + 41", ["n + 41 =  4.2000000000E+01"]),
    ("p fact(3)", ["FACT is not called here"]),
    ("n", ["FACT(N = 1) at", "5\t    fact := 1"]),
    ("finish", ["MAIN at", "15\t    WRITELN(k, total)"]),
    ("info globals", ["TOTAL : REAL =  1.0000000000E+00"]),
    ("s", ["MAIN at", "16\t  ENDFOR"]),
    ("b 17", ["Breakpoint 2 at line 17"]),
    ("c", ["Breakpoint, FACT(N = 1) at"]),  # k = 2 reaches n = 1 again
    ("c", ["Breakpoint, FACT(N = 1) at"]),
    ("c", ["Breakpoint, MAIN at", "17\t  WRITELN(s, c)"]),
]


class Failure(Exception):
    pass


def read_until_prompt(fd):
    seen = b""
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
        text = ANSI.sub("", seen.decode(errors="replace"))
        if text.endswith(PROMPT):
            return text
    return ANSI.sub("", seen.decode(errors="replace"))


def through_a_terminal(vortan):
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(vortan, [vortan, "--debug"] + OPTIONS + [SCRIPT])
    read_until_prompt(fd)
    for command, wanted in DIALOGUE:
        os.write(fd, (command + "\n").encode())
        answer = read_until_prompt(fd)
        for text in wanted:
            if text not in answer:
                raise Failure("after %r: %r not in %r" % (command, text, answer))
    os.write(fd, b"c\n")
    rest = read_until_prompt(fd)
    if "The run ended with exit code 0." not in rest or "abcx" not in rest:
        raise Failure("the end of the run: %r" % rest)
    _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise Failure("exit code %d" % os.waitstatus_to_exitcode(status))


def through_a_pipe(vortan):
    commands = "\n".join([c for c, _ in DIALOGUE] + ["c"]) + "\n"
    debugged = subprocess.run([vortan, "--debug"] + OPTIONS + [SCRIPT], input=commands.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    plain = subprocess.run([vortan] + OPTIONS + [SCRIPT], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           timeout=30)
    if debugged.stdout != plain.stdout or debugged.returncode != plain.returncode:
        raise Failure("standard output or exit code differ: %r %d" % (debugged.stdout, debugged.returncode))
    said = debugged.stderr.decode()
    for text in ["Breakpoint, FACT(N = 1)", "#1  MAIN at", "Breakpoint, MAIN at"]:
        if text not in said:
            raise Failure("%r not on standard error: %r" % (text, said))
    quit_early = subprocess.run([vortan, "--debug"] + OPTIONS + [SCRIPT], input=b"b 15\nrun\nquit\n",
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if quit_early.returncode != 128 + 15 or quit_early.stdout != b"":
        raise Failure("quit at a stop: exit code %d, output %r" % (quit_early.returncode, quit_early.stdout))


def main():
    vortan = sys.argv[1]
    failed = 0
    for name, check in [("through a pseudo-terminal", through_a_terminal), ("through a pipe", through_a_pipe)]:
        try:
            check(vortan)
            print("ok   %s" % name)
        except Exception as e:
            failed += 1
            print("FAIL %s: %s" % (name, e))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
