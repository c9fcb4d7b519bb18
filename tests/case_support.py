"""What the case runners share: the files that make up a case, showing a difference, reporting.

Every case is a set of files beside each other that share its name, NAME:
  NAME.args    command-line arguments, one per line (an empty file means no arguments at all)
  NAME.in      standard input (default: none, as from /dev/null)
  NAME.files/  files copied into the working directory before the run
  NAME.out     the exact standard output (default: none)
  NAME.code    the exit code (default: 0)
  NAME.err     text that standard error must contain (trailing line ends aside)
  NAME.expect/ files that must exist afterwards in the working directory, byte for byte
A runner may add files of its own kind (the script runner's NAME.anx and NAME.check.py).
"""
import difflib
import os
import shutil
import subprocess
import sys


def read_bytes(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read()


def read_exit_code(path):
    raw = read_bytes(path, b"0")
    return int(raw.decode().strip() or "0")


def is_text(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return b"\0" not in data


def show_difference(expected, got, expected_name, got_name):
    """A unified diff of two texts, or both in hexadecimal when either is not text."""
    if not (is_text(expected) and is_text(got)):
        return "%s: %s\n%s: %s\n" % (expected_name, expected.hex(" "), got_name, got.hex(" "))
    want = expected.decode("utf-8").splitlines(True)
    have = got.decode("utf-8").splitlines(True)
    lines = list(difflib.unified_diff(want, have, expected_name, got_name))
    if not lines:  # same lines, so the difference is in the line ends
        return "%s: %r\n%s: %r\n" % (expected_name, expected, got_name, got)
    return "".join(line if line.endswith("\n") else line + "\n\\ no line end\n"
                   for line in lines)


def expected_file_problems(expect_dir, work):
    """Every file under expect_dir must exist in work with exactly the same bytes."""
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


def read_case_args(base):
    """NAME.args as a list of arguments, None without the file. The bytes are passed on as
    they are, whatever their encoding."""
    raw = read_bytes(base + ".args")
    if raw is None:
        return None
    lines = raw.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return [line.rstrip(b"\r") for line in lines]


def copy_case_files(base, work):
    files = base + ".files"
    if os.path.isdir(files):
        shutil.copytree(files, work, dirs_exist_ok=True)


def run_case_command(command, base, work, timeout, env=None):
    """Runs command in work with NAME.in as standard input (or none). Raises
    subprocess.TimeoutExpired when it has not ended within timeout seconds."""
    stdin_data = read_bytes(base + ".in")
    return subprocess.run(
        command, cwd=work, env=env,
        input=stdin_data,
        stdin=None if stdin_data is not None else subprocess.DEVNULL,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        timeout=timeout)


def exit_code_problems(base, proc):
    expected_code = read_exit_code(base + ".code")
    if proc.returncode != expected_code:
        return ["exit code %d, expected %d\n" % (proc.returncode, expected_code)]
    return []


def output_problems(expected_out, proc):
    """expected_out None means standard output is not judged."""
    if expected_out is None or proc.stdout == expected_out:
        return []
    return ["standard output differs:\n"
            + show_difference(expected_out, proc.stdout, "expected", "got")]


def error_text_problems(base, proc):
    """Without NAME.err, standard error is not judged here."""
    wanted = read_bytes(base + ".err")
    if wanted is None:
        return []
    wanted = wanted.rstrip(b"\r\n")
    if wanted not in proc.stderr:
        return ["standard error lacks %r\n" % wanted.decode("utf-8", "replace")]
    return []


def report(case_name, problems):
    """The runner's exit code: 0 when there are no problems, else 1 after listing them."""
    if not problems:
        return 0
    sys.stdout.write("FAIL %s\n" % case_name)
    for problem in problems:
        sys.stdout.write(problem)
    return 1
