#!/usr/bin/env python3
"""Runs one end-to-end case of vortan and compares what it did with what it should do.

    run_script_case.py VORTAN_BINARY path/to/NAME.anx

Files beside NAME.anx that make up the case:
  NAME.args    command-line arguments, one per line (default: just NAME.anx; an empty file
               means no arguments at all)
  NAME.in      standard input (default: none, as from /dev/null)
  NAME.files/  files copied into the working directory next to NAME.anx
  NAME.out     the exact standard output (default: none)
  NAME.code    the exit code (default: 0)
  NAME.expect/ files that must exist afterwards in the working directory, with this content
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
from case_support import expected_file_problems, read_bytes, read_exit_code, report, show_difference  # noqa: E402

TIMEOUT_SECONDS = 30


def read_args(base, script_name):
    raw = read_bytes(base + ".args")
    if raw is None:
        return [script_name]
    lines = raw.decode("latin-1").split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r") for line in lines]


def prepare_work_dir(base, script, work):
    shutil.copyfile(script, os.path.join(work, os.path.basename(script)))
    files = base + ".files"
    if os.path.isdir(files):
        shutil.copytree(files, work, dirs_exist_ok=True)


def run_binary(binary, args, stdin_data, work):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run(
        [binary] + args, cwd=work, env=env,
        input=stdin_data,
        stdin=None if stdin_data is not None else subprocess.DEVNULL,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        timeout=TIMEOUT_SECONDS)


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
    args = read_args(base, os.path.basename(script))
    stdin_data = read_bytes(base + ".in")
    expected_out = read_bytes(base + ".out", None if os.path.exists(base + ".check.py") else b"")
    expected_code = read_exit_code(base + ".code")
    work = tempfile.mkdtemp(prefix="vortan_case_")
    try:
        prepare_work_dir(base, script, work)
        try:
            proc = run_binary(binary, args, stdin_data, work)
        except subprocess.TimeoutExpired:
            return ["no end within %d seconds\n" % TIMEOUT_SECONDS]
        problems = []
        if proc.returncode != expected_code:
            problems.append("exit code %d, expected %d\n" % (proc.returncode, expected_code))
        if expected_out is not None and proc.stdout != expected_out:
            problems.append("standard output differs:\n"
                            + show_difference(expected_out, proc.stdout, "expected", "got"))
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
