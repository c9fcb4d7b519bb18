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
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
from case_support import expected_file_problems, read_bytes, read_exit_code, report, show_difference  # noqa: E402

HANG_GUARD_SECONDS = 60


def read_args(case):
    raw = read_bytes(os.path.join(case, "args"), b"")
    lines = raw.decode("utf-8").split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r") for line in lines]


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
    expected_code = read_exit_code(os.path.join(case, "expected.code"))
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
        problems += expected_file_problems(os.path.join(case, "expected-files"), work)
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
    return report(argv[2], check_case(binary, case))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
