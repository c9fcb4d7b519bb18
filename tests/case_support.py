"""What the case runners share: reading a case's files, showing a difference, reporting."""
import difflib
import os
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


def report(case_name, problems):
    """The runner's exit code: 0 when there are no problems, else 1 after listing them."""
    if not problems:
        return 0
    sys.stdout.write("FAIL %s\n" % case_name)
    for problem in problems:
        sys.stdout.write(problem)
    return 1
