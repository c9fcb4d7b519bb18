#!/usr/bin/env python3
"""Runs one case of a command-line tool (such as m3d) and compares what it did with what it
should do.

    run_tool_case.py BINARY path/to/NAME.args

The case is NAME.args with the files beside it that tests/case_support.py lists (NAME.in,
NAME.files/, NAME.out, NAME.code, NAME.err, NAME.expect/). A case expected to succeed must
leave standard error empty unless NAME.err says what it holds.

The tool runs in a fresh temporary directory. A hang guard stops it after a generous time. On
any difference the script prints it and exits with status 1.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
from case_support import (copy_case_files, error_text_problems, exit_code_problems,  # noqa: E402
                          expected_file_problems, output_problems, read_bytes, read_case_args,
                          read_exit_code, report, run_case_command)

HANG_GUARD_SECONDS = 60


def silent_success_problems(base, proc):
    if read_exit_code(base + ".code") == 0 and proc.stderr and not os.path.exists(base + ".err"):
        return ["standard error should be empty\n"]
    return []


def check_case(binary, base):
    """Returns a list of problems; empty when the case passes."""
    args = read_case_args(base)
    expected_out = read_bytes(base + ".out", b"")
    work = tempfile.mkdtemp(prefix="tool_case_")
    try:
        copy_case_files(base, work)
        try:
            proc = run_case_command([binary] + args, base, work, HANG_GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            return ["no end within %d seconds\n" % HANG_GUARD_SECONDS]
        problems = exit_code_problems(base, proc)
        problems += output_problems(expected_out, proc)
        problems += error_text_problems(base, proc)
        problems += silent_success_problems(base, proc)
        problems += expected_file_problems(base + ".expect", work)
        if problems and proc.stderr:
            problems.append("standard error was:\n" + proc.stderr.decode("utf-8", "replace"))
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or not argv[2].endswith(".args") or not os.path.isfile(argv[2]):
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    base = os.path.abspath(argv[2])[:-len(".args")]
    return report(argv[2], check_case(binary, base))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
