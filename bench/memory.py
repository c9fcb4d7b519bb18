#!/usr/bin/env python3
"""Memory against the length of the text: the longest script that loads (16380 lines), each
line one assignment of an expression as long as a line may be, run once. Two spellings: with
blanks between tokens, as people write, and packed, one character a token (the most tokens a
script can hold). Prints the peak resident memory of a run in each engine and what it comes to
per token of the script.

    bench/memory.py BUILD/vortan
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of nesting.py in the source tree
from nesting import cpu_seconds  # noqa: E402  (one way to time a run, shared)

LINES = 16380
LINE_LENGTH = 255


def expression_line(packed):
    join = "" if packed else " "
    line = f"x{join}:={join}a"
    operands = ["b", "c", "a"]
    operators = ["+", "-"]
    i = 0
    while True:
        step = f"{join}{operators[i % 2]}{join}{operands[i % 3]}"
        if len(line) + len(step) > LINE_LENGTH:
            return line
        line += step
        i += 1


def script(packed):
    head = ["PROCEDURE main", "VAR a : REAL = 1 ENDVAR", "VAR b : REAL = 2 ENDVAR",
            "VAR c : REAL = 3 ENDVAR", "VAR x : REAL = 0 ENDVAR"]
    tail = ["WRITELN(x : 0)", "ENDPROC"]
    body = [expression_line(packed)] * (LINES - len(head) - len(tail))
    return head + body + tail


def token_count(line):
    # Names and operators are one character each here, ":=" two.
    packed = line.replace(" ", "")
    return len(packed) - packed.count(":=")


def main():
    vortan = sys.argv[1]
    empty_mb = None
    print(f"{'spelling':8} {'engine':8} {'tokens':>9} {'peak MB':>8} {'B/token':>8} {'cpu s':>7}")
    with tempfile.TemporaryDirectory() as work:
        empty = os.path.join(work, "empty.anx")
        with open(empty, "w") as out:
            out.write("PROCEDURE main\nENDPROC\n")
        _, empty_mb = cpu_seconds(vortan, empty, "walker")
        for packed in (False, True):
            lines = script(packed)
            path = os.path.join(work, f"long{int(packed)}.anx")
            with open(path, "w") as out:
                out.write("\n".join(lines) + "\n")
            tokens = sum(token_count(line) for line in lines[5:-2])
            for engine in ("walker", "compiled"):
                cpu, peak = cpu_seconds(vortan, path, engine)
                per_token = (peak - empty_mb) * 1024 * 1024 / tokens
                print(f"{'packed' if packed else 'spaced':8} {engine:8} {tokens:9} {peak:8.1f} {per_token:8.0f} {cpu:7.2f}")
    print(f"(an empty script: {empty_mb:.1f} MB)")


if __name__ == "__main__":
    main()
