#!/usr/bin/env python3
"""Checks that includes run one way: a file under src/ includes only headers of its own
folder and of the folders below it.

    check_layers.py SRC_DIR

The layers, lowest first. The screen is the drawing platform the 3-D model draws on, so it
sits below the model; the object tool is built on the model and the platform services, and
the web playground's entry point on top of everything. The compiled path (compile/) speeds up
the interpreter from just above it. The formatter (format/) reads scripts with the
interpreter's scanner, and only the command line uses it. The language server (lsp/) answers
editors from what the checker reads of a script, and the program's entry (app/) starts it. The debugger (debug/) follows the interpreter's run
statement by statement for the debug adapter and the terminal; app/ starts it too.
"""
import os
import re
import sys

LAYERS = ["base", "tables", "command", "interp", "compile", "builtins", "screen", "anim3d", "check", "format", "lsp",
          "debug", "app", "m3d", "web"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def problems_in(src):
    rank = {folder: i for i, folder in enumerate(LAYERS)}
    problems = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in rank:
            problems.append(f"{folder}/: a folder with no place in the layers")
            continue
        for name in sorted(os.listdir(path)):
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if included not in rank:
                    problems.append(f"{folder}/{name}: includes from unknown folder {included}/")
                elif rank[included] > rank[folder]:
                    problems.append(f"{folder}/{name}: includes {included}/, a higher layer")
    return problems


def main():
    problems = problems_in(sys.argv[1])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
