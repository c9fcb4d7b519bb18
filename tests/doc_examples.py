"""Runs the script examples of the documentation and compares what they print with what the
documentation shows, so that the two cannot drift apart.

    doc_examples.py VORTAN_BINARY DOCUMENT.md...

The convention, in the Markdown files: an HTML comment on the line right before a fenced
script block says that the block is checked and what is shown of it,

    <!-- checked: stdout -->            the next fenced block is its standard output
    <!-- checked: stderr -->            ... its standard error
    <!-- checked: stdout stderr -->     the next two blocks: standard output, then standard error
    <!-- checked: stdout exit 200 -->   and the exit code is 200 (else it must be 0)

Any prose may stand between the script block and the blocks it is compared with. Each script is
written as anim.anx into a fresh folder and run there as `vortan --no-wait anim.anx`, off-screen
and with empty standard input. The folder's own path reads /home/me/anims in the comparison,
as the documentation shows it. A document without any checked block fails: the marker has been
lost.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^<!-- checked:((?: (?:stdout|stderr))+)(?: exit (\d+))? -->$")
FENCE = "```"
SHOWN_FOLDER = "/home/me/anims"
TIMEOUT_SECONDS = 30


class Example:
    def __init__(self, document, line, streams, code):
        self.document, self.line, self.streams, self.code = document, line, streams, code
        self.script = None
        self.expected = []


def fenced_blocks(lines, start):
    """(first line number, text) of each fenced block from line `start` on."""
    i = start
    while i < len(lines):
        if lines[i].startswith(FENCE):
            first = i + 1
            i += 1
            while i < len(lines) and not lines[i].startswith(FENCE):
                i += 1
            yield first, "".join(line + "\n" for line in lines[first:i])
        i += 1


def examples_in(document):
    with open(document, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    for number, line in enumerate(lines):
        match = MARKER.match(line)
        if not match:
            continue
        streams = match.group(1).split()
        example = Example(document, number + 1, streams, int(match.group(2) or 0))
        if not lines[number + 1].startswith(FENCE):
            raise SystemExit("%s:%d: the marker must stand right before a fenced script block"
                             % (document, number + 1))
        blocks = fenced_blocks(lines, number + 1)
        example.script = next(blocks)[1]
        example.expected = [text for _, text in (next(blocks) for _ in streams)]
        found.append(example)
    return found


def run(vortan, example):
    work = tempfile.mkdtemp(prefix="vortan_doc_")
    try:
        with open(os.path.join(work, "anim.anx"), "w", encoding="utf-8") as f:
            f.write(example.script)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([vortan, "--no-wait", "anim.anx"], cwd=work, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=TIMEOUT_SECONDS)
        real = os.path.realpath(work)
        shown = {}
        for stream, data in (("stdout", proc.stdout), ("stderr", proc.stderr)):
            text = data.decode("utf-8", "replace")
            shown[stream] = text.replace(real, SHOWN_FOLDER).replace(work, SHOWN_FOLDER)
        return proc.returncode, shown
    finally:
        shutil.rmtree(work, ignore_errors=True)


def problems_of(vortan, example):
    code, shown = run(vortan, example)
    problems = []
    if code != example.code:
        problems.append("exit code %d, the documentation says %d" % (code, example.code))
    for stream, expected in zip(example.streams, example.expected):
        if shown[stream] != expected:
            problems.append("%s differs:\n--- documented\n%s--- got\n%s"
                            % (stream, expected, shown[stream]))
    return problems


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    vortan = os.path.abspath(argv[1])
    failed = 0
    for document in argv[2:]:
        examples = examples_in(document)
        if not examples:
            sys.stdout.write("%s: no checked examples found\n" % document)
            failed += 1
        for example in examples:
            problems = problems_of(vortan, example)
            if problems:
                failed += 1
                sys.stdout.write("FAIL %s:%d\n%s\n" % (example.document, example.line,
                                                      "\n".join(problems)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
