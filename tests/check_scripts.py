#!/usr/bin/env python3
"""vortan --check over every script of the project: the examples and the benchmarks must
check clean, and the script cases must find exactly the mistakes they make on purpose, kept
in tests/check_findings.txt (one "FILE:LINE:COLUMN: error: MESSAGE" a line, FILE relative to
the source tree).

Each script is checked from the folder it runs in, where its object files are: a script case
from its NAME.files/ folder (or its own), an example from the build's examples/ folder, where
its objects are packed, a benchmark from a folder holding the ring it draws.

usage: check_scripts.py VORTAN SOURCE_ROOT BUILD_EXAMPLES_DIR
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

HEADER = re.compile(r"^(\S.*?): error: ")


def printable(line):
    """Bytes outside printable ASCII as \\xNN, so that the list stays plain text."""
    return "".join(c if " " <= c <= "~" else "\\x%02x" % ord(c) for c in line)


def findings(vortan, script, cwd, root):
    # Named relative to where it runs: the program cuts a script name to 80 characters, and
    # the checkout may lie anywhere.
    shown = os.path.relpath(script, cwd)
    proc = subprocess.run([vortan, "--check", shown], cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    problems = []
    if proc.stdout:
        problems.append("%s: --check wrote to standard output" % script)
    lines = [line for line in proc.stderr.decode("latin-1").split("\n") if HEADER.match(line)]
    if proc.returncode != (1 if lines else 0):
        problems.append("%s: exit code %d with %d findings" % (script, proc.returncode, len(lines)))
    named = os.path.relpath(script, root)
    return [printable(named + line[len(shown):] if line.startswith(shown + ":") else line)
            for line in lines], problems


def script_cases(root):
    for script in sorted(glob.glob(os.path.join(root, "tests", "scripts", "**", "*.anx"), recursive=True)):
        if ".files" + os.sep in script:
            continue
        files = script[:-len(".anx")] + ".files"
        yield script, files if os.path.isdir(files) else os.path.dirname(script)


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    vortan, root, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    found, problems = [], []

    def check(script, cwd):
        lines, trouble = findings(vortan, script, cwd, root)
        found.extend(lines)
        problems.extend(trouble)

    for script, cwd in script_cases(root):
        check(script, cwd)
    for script in sorted(glob.glob(os.path.join(root, "examples", "*.anx"))):
        check(script, examples)
    with tempfile.TemporaryDirectory(dir=examples) as bench:
        subprocess.run([sys.executable, os.path.join(root, "bench", "make_ring.py"), "ring200.M3D"],
                       cwd=bench, check=True, stdout=subprocess.DEVNULL)
        for script in sorted(glob.glob(os.path.join(root, "bench", "*.anx"))):
            check(script, bench)

    with open(os.path.join(root, "tests", "check_findings.txt"), encoding="ascii") as f:
        expected = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    for line in sorted(set(found) - set(expected)):
        problems.append("unexpected: " + line)
    for line in sorted(set(expected) - set(found)):
        problems.append("not found: " + line)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
