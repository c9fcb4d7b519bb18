#!/usr/bin/env python3
"""Runs one end-to-end case of vortan and compares what it did with what it should do.

    run_script_case.py VORTAN_BINARY path/to/NAME.anx

The case is the script NAME.anx with the files beside it that tests/case_support.py lists
(NAME.args, NAME.in, NAME.files/, NAME.out, NAME.code, NAME.err, NAME.expect/). For a script:
  NAME.args    defaults to just NAME.anx
  NAME.files/  is copied next to NAME.anx
  NAME.check.py  a check of its own, for what exact comparison cannot judge (pictures, the
               machine's wording of an error): its function check(work_dir, stdout, stderr)
               returns a list of problems. With a check, standard output is compared only
               when NAME.out exists.

The program runs in a fresh temporary directory, without a display (so it draws off-screen),
with a time limit. On any difference the script prints it and exits with status 1.
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
from case_support import (copy_case_files, error_text_problems, exit_code_problems,  # noqa: E402
                          expected_file_problems, output_problems, read_bytes, read_case_args,
                          report, run_case_command)

TIMEOUT_SECONDS = 30


def prepare_work_dir(base, script, work):
    shutil.copyfile(script, os.path.join(work, os.path.basename(script)))
    copy_case_files(base, work)


def run_check_hook(base, work, proc):
    hook = base + ".check.py"
    if not os.path.exists(hook):
        return []
    sys.path.insert(0, os.path.dirname(hook))  # so that a hook may import a helper beside it
    check_source = importlib.util.spec_from_file_location("case_check", hook)
    module = importlib.util.module_from_spec(check_source)
    check_source.loader.exec_module(module)
    return ["%s\n" % problem for problem in module.check(work, proc.stdout, proc.stderr)]


def check_case(binary, script):
    """Returns a list of problems; empty when the case passes."""
    base = script[:-len(".anx")]
    args = read_case_args(base)
    if args is None:
        args = [os.path.basename(script)]
    expected_out = read_bytes(base + ".out", None if os.path.exists(base + ".check.py") else b"")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    work = tempfile.mkdtemp(prefix="vortan_case_")
    try:
        prepare_work_dir(base, script, work)
        try:
            proc = run_case_command([binary] + args, base, work, TIMEOUT_SECONDS, env)
        except subprocess.TimeoutExpired:
            return ["no end within %d seconds\n" % TIMEOUT_SECONDS]
        problems = exit_code_problems(base, proc)
        problems += output_problems(expected_out, proc)
        problems += error_text_problems(base, proc)
        problems += run_check_hook(base, work, proc)
        if problems and proc.stderr:
            problems.append("standard error:\n" + proc.stderr.decode("latin-1"))
        return problems + expected_file_problems(base + ".expect", work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or not argv[2].endswith(".anx"):
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    script = os.path.abspath(argv[2])
    return report(argv[2], check_case(binary, script))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
