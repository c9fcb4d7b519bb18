#!/usr/bin/env python3
"""vortan --format over every script the project runs: each script case under tests/scripts
(with its NAME.args, NAME.in and NAME.files/, as tests/run_script_case.py runs it) and each
example under examples/ (beside its objects).

    format_corpus_test.py VORTAN_BINARY SOURCE_ROOT

For every script, a copy is formatted and then both the original and the formatted copy are
run in fresh folders. So is a copy with the indentation of every line taken away first (the
program reads leading blanks as nothing, and no line gets longer), which the formatter must
indent again from the blocks alone. Their standard output and exit code must be the same, with one
exception: the number after "offset" in an error report's "Interpreter Error on line N
offset M" line, which counts columns, and indentation moves columns. Line numbers must not
change. Formatting the formatted copy again (--format --check) must find nothing to change.
A script whose blocks the formatter cannot follow must be left byte for byte as it was.
"""
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from case_support import copy_case_files, read_bytes, read_case_args  # noqa: E402

RUN_TIMEOUT = 30
READ_LENGTH = 255  # the program reads no more of a line
WORKERS = 2
ERROR_OFFSET = re.compile(rb"(Interpreter Error on line \d+ offset )\d+")
NOT_FOLLOWED = b"cannot follow the blocks"


class Case:
    def __init__(self, script, base, prepare, args):
        self.script = script    # the .anx file in the source tree
        self.base = base        # NAME without .anx, where NAME.in lies
        self.prepare = prepare  # fills a fresh folder with what the run needs besides the script
        self.args = args


def script_cases(root):
    pattern = os.path.join(root, "tests", "scripts", "**", "*.anx")
    for script in sorted(glob.glob(pattern, recursive=True)):
        if ".files" + os.sep in script:
            continue
        base = script[:-len(".anx")]
        args = read_case_args(base)
        if args is None:
            args = [os.path.basename(script)]
        yield Case(script, base, lambda work, base=base: copy_case_files(base, work), args)


def example_cases(root):
    examples = os.path.join(root, "examples")

    def with_objects(work):
        for obj in glob.glob(os.path.join(examples, "*.M3D")):
            shutil.copy(obj, work)

    for script in sorted(glob.glob(os.path.join(examples, "*.anx"))):
        yield Case(script, script[:-len(".anx")], with_objects, [os.path.basename(script)])


def environment():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run_with_input(command, input_file, work):
    """Standard input comes from the file itself, not through a pipe, so that a script that
    asks whether a key is waiting finds every key there from the start, run after run."""
    stdin = open(input_file, "rb") if os.path.exists(input_file) else subprocess.DEVNULL
    try:
        return subprocess.run(command, cwd=work, env=environment(), stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=RUN_TIMEOUT)
    finally:
        if stdin is not subprocess.DEVNULL:
            stdin.close()


def run_in_fresh_folder(vortan, case, formatted):
    """Standard output and exit code of one run; formatted is the script's text to run."""
    work = tempfile.mkdtemp(prefix="vortan_format_")
    try:
        with open(os.path.join(work, os.path.basename(case.script)), "wb") as f:
            f.write(formatted)
        case.prepare(work)  # after the script, as the case runner does
        try:
            proc = run_with_input([vortan] + case.args, case.base + ".in", work)
        except subprocess.TimeoutExpired:
            return None, "no end within %d seconds" % RUN_TIMEOUT
        return (ERROR_OFFSET.sub(rb"\1M", proc.stdout), proc.returncode), None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def without_indentation(text):
    """Every line's leading blanks taken away; a line longer than the program reads is left,
    since taking blanks from it would bring its unread end into reach."""
    def shortened(line):
        content = line[:-1] if line.endswith(b"\r") else line
        return line if len(content) > READ_LENGTH else line.lstrip(b" \t")

    return b"\n".join(shortened(line) for line in text.split(b"\n"))


def format_copy(vortan, name, text, *options):
    """The formatter run on a copy of text named name: its process and the copy's text after."""
    work = tempfile.mkdtemp(prefix="vortan_formatting_")
    try:
        copy = os.path.join(work, name)
        with open(copy, "wb") as f:
            f.write(text)
        proc = subprocess.run([vortan, "--format", *options, os.path.basename(copy)], cwd=work,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=RUN_TIMEOUT)
        return proc, read_bytes(copy)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def formatting_problems(vortan, case, original):
    """(problems, formatted text) of formatting original as the case's script."""
    proc, formatted = format_copy(vortan, os.path.basename(case.script), original)
    if proc.stdout:
        return ["--format wrote to standard output"], formatted
    if proc.returncode != 0:
        if NOT_FOLLOWED in proc.stderr and formatted == original:
            return [], formatted
        return ["--format: exit code %d, %r" % (proc.returncode, proc.stderr)], formatted
    if len(formatted.split(b"\n")) != len(original.split(b"\n")):
        return ["the number of lines changed"], formatted
    return [], formatted


def idempotence_problems(vortan, case, formatted):
    proc, _ = format_copy(vortan, os.path.basename(case.script), formatted, "--check")
    if proc.returncode != 0 and NOT_FOLLOWED not in proc.stderr:
        return ["formatting twice changes the script again: %r" % proc.stderr]
    return []


def run_problems(before, after, what):
    problems = []
    if before[1] != after[1]:
        problems.append("%s: exit code %d before formatting, %d after" % (what, before[1], after[1]))
    if before[0] != after[0]:
        problems.append("%s: standard output differs:\n--- before\n%s\n--- after\n%s"
                        % (what, before[0].decode("latin-1"), after[0].decode("latin-1")))
    return problems


def case_problems(vortan, case):
    original = read_bytes(case.script)
    before, trouble = run_in_fresh_folder(vortan, case, original)
    if trouble:
        return [trouble]
    problems = []
    for what, text in (("as written", original), ("without indentation", without_indentation(original))):
        trouble, formatted = formatting_problems(vortan, case, text)
        if trouble:
            problems += ["%s: %s" % (what, t) for t in trouble]
            continue
        problems += ["%s: %s" % (what, t) for t in idempotence_problems(vortan, case, formatted)]
        after, trouble = run_in_fresh_folder(vortan, case, formatted)
        problems += ["%s: %s" % (what, trouble)] if trouble else run_problems(before, after, what)
    return problems


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    vortan, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    cases = list(script_cases(root)) + list(example_cases(root))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for case, problems in zip(cases, pool.map(lambda c: case_problems(vortan, c), cases)):
            if problems:
                failed += 1
                print("FAIL %s" % os.path.relpath(case.script, root))
                for problem in problems:
                    print("  " + problem)
    print("%d scripts formatted and run, %d failed" % (len(cases), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
