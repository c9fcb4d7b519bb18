#!/usr/bin/env python3
"""Runs one case of a command-line tool (such as m3d) and compares what it did with what it
should do.

    run_tool_case.py BINARY CASE_DIR

What CASE_DIR holds:
  args             the command-line arguments, one per line (an empty file means none)
  expected.out     the exact standard output (default: none)
  expected.code    the exit code (default: 0)
  expected.err     text that standard error must contain (trailing line ends aside); without
                   it, a case expected to succeed must leave standard error empty
  files/           copied into the working directory before the run
  expected-files/  files that must exist afterwards in the working directory, byte for byte

The tool runs in a fresh temporary directory with no standard input. A hang guard stops it
after a generous time. On any difference the script prints it and exits with status 1.
"""
import difflib
import os
import shutil
import subprocess
import sys
import tempfile

HANG_GUARD_SECONDS = 60


def read_bytes(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def read_args(case):
    raw = read_bytes(os.path.join(case, "args"), b"")
    lines = raw.decode("utf-8").split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r") for line in lines]


def read_exit_code(case):
    raw = read_bytes(os.path.join(case, "expected.code"), b"0")
    return int(raw.decode().strip() or "0")


def is_text(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return b"\0" not in data


def show_difference(expected, got, expected_name, got_name):
    if not (is_text(expected) and is_text(got)):
        return "%s: %s\n%s: %s\n" % (expected_name, expected.hex(" "), got_name, got.hex(" "))
    want = expected.decode("utf-8").splitlines(True)
    have = got.decode("utf-8").splitlines(True)
    lines = list(difflib.unified_diff(want, have, expected_name, got_name))
    if not lines:  # same lines, so the difference is in the line ends
        return "%s: %r\n%s: %r\n" % (expected_name, expected, got_name, got)
    return "".join(line if line.endswith("\n") else line + "\n\\ no line end\n"
                   for line in lines)


def expected_file_problems(case, work):
    expect_dir = os.path.join(case, "expected-files")
    problems = []
    for root, _dirs, names in os.walk(expect_dir):
        for name in sorted(names):
            wanted_path = os.path.join(root, name)
            rel = os.path.relpath(wanted_path, expect_dir)
            want = read_bytes(wanted_path)
            have = read_bytes(os.path.join(work, rel))
            if have is None:
                problems.append("file %s was not written\n" % rel)
            elif have != want:
                problems.append("file %s differs:\n%s"
                                % (rel, show_difference(want, have, "expected " + rel,
                                                        "written " + rel)))
    return problems


def stderr_problems(case, expected_code, stderr):
    wanted = read_bytes(os.path.join(case, "expected.err"))
    if wanted is None:
        if expected_code == 0 and stderr:
            return ["standard error should be empty\n"]
        return []
    wanted = wanted.rstrip(b"\r\n")
    if wanted not in stderr:
        return ["standard error lacks %r\n" % wanted.decode("utf-8", "replace")]
    return []


def check_case(binary, case):
    """Returns a list of problems; empty when the case passes."""
    args = read_args(case)
    expected_out = read_bytes(os.path.join(case, "expected.out"), b"")
    expected_code = read_exit_code(case)
    work = tempfile.mkdtemp(prefix="tool_case_")
    try:
        files = os.path.join(case, "files")
        if os.path.isdir(files):
            shutil.copytree(files, work, dirs_exist_ok=True)
        try:
            proc = subprocess.run([binary] + args, cwd=work, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=HANG_GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            return ["no end within %d seconds\n" % HANG_GUARD_SECONDS]
        problems = []
        if proc.returncode != expected_code:
            problems.append("exit code %d, expected %d\n" % (proc.returncode, expected_code))
        if proc.stdout != expected_out:
            problems.append("standard output differs:\n"
                            + show_difference(expected_out, proc.stdout, "expected", "got"))
        problems += stderr_problems(case, expected_code, proc.stderr)
        problems += expected_file_problems(case, work)
        if problems and proc.stderr:
            problems.append("standard error was:\n" + proc.stderr.decode("utf-8", "replace"))
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or not os.path.isdir(argv[2]):
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    case = os.path.abspath(argv[2])
    problems = check_case(binary, case)
    if not problems:
        return 0
    sys.stdout.write("FAIL %s\n" % argv[2])
    for problem in problems:
        sys.stdout.write(problem)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
