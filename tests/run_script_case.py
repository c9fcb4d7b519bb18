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
import difflib
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 30


def read_bytes(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def read_args(base, script_name):
    raw = read_bytes(base + ".args")
    if raw is None:
        return [script_name]
    lines = raw.decode("latin-1").split("\n")
    if lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r") for line in lines]


def read_exit_code(base):
    raw = read_bytes(base + ".code", b"0")
    return int(raw.decode().strip() or "0")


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


def text_diff(expected, got, expected_name, got_name):
    want = expected.decode("latin-1").splitlines(True)
    have = got.decode("latin-1").splitlines(True)
    lines = list(difflib.unified_diff(want, have, expected_name, got_name))
    if not lines:  # same lines, so the difference is in the line ends
        return "%s: %r\n%s: %r\n" % (expected_name, expected, got_name, got)
    return "".join(line if line.endswith("\n") else line + "\n\\ no line end\n"
                   for line in lines)


def expected_file_problems(base, work):
    expect_dir = base + ".expect"
    problems = []
    if not os.path.isdir(expect_dir):
        return problems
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
                                % (rel, text_diff(want, have, "expected " + rel, "written " + rel)))
    return problems


def run_check_hook(base, work, proc):
    hook = base + ".check.py"
    if not os.path.exists(hook):
        return []
    sys.path.insert(0, os.path.dirname(hook))  # so that a hook may import a helper beside it
    sys.dont_write_bytecode = True  # and leave no compiled copy of it in the source tree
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
    expected_code = read_exit_code(base)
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
                            + text_diff(expected_out, proc.stdout, "expected", "got"))
        problems += run_check_hook(base, work, proc)
        if problems and proc.stderr:
            problems.append("standard error:\n" + proc.stderr.decode("latin-1"))
        return problems + expected_file_problems(base, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or not argv[2].endswith(".anx"):
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    script = os.path.abspath(argv[2])
    problems = check_case(binary, script)
    if not problems:
        return 0
    sys.stdout.write("FAIL %s\n" % argv[2])
    for problem in problems:
        sys.stdout.write(problem)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
