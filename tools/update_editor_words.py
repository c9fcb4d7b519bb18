#!/usr/bin/env python3
"""Writes the program's built-in command names into the editor syntax files.

    tools/update_editor_words.py build/tests/list_language_words

The lister (tests/editors/list_language_words.cpp) prints the words the program knows; this
puts its built-ins into the TextMate grammar (editors/vscode/syntaxes/vortan.tmLanguage.json,
the "builtins" pattern) and the Vim syntax (editors/vim/syntax/vortan.vim, between the
"builtins begin" and "builtins end" marks). The editor tests fail when a built-in is missing
from either, and name this command.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GRAMMAR = os.path.join(ROOT, "editors", "vscode", "syntaxes", "vortan.tmLanguage.json")
VIM_SYNTAX = os.path.join(ROOT, "editors", "vim", "syntax", "vortan.vim")
# Mirrors the grammar's own word boundaries: a word ends at a blank, a tab or ( ) * + , - / : ; [ ]
WORD_BEFORE = r"(?<![^\s()*+,\-/:;\[\]])"
WORD_AFTER = r"(?![^\s()*+,\-/:;\[\]])"
VIM_LINE_WIDTH = 95


def builtin_names(lister):
    lines = subprocess.run([lister], check=True, capture_output=True, text=True).stdout
    return sorted(line.split()[1] for line in lines.splitlines() if line.startswith("builtin "))


def update_grammar(names):
    with open(GRAMMAR) as f:
        grammar = json.load(f)
    grammar["repository"]["builtins"]["match"] = (
        "(?i)" + WORD_BEFORE + "(" + "|".join(names) + ")" + WORD_AFTER)
    with open(GRAMMAR, "w") as f:
        json.dump(grammar, f, indent=2)
        f.write("\n")


def vim_keyword_lines(names):
    lines, current = [], "syntax keyword vortanBuiltin"
    for name in names:
        if len(current) + 1 + len(name) > VIM_LINE_WIDTH:
            lines.append(current)
            current = "syntax keyword vortanBuiltin"
        current += " " + name.lower()
    return lines + [current]


def update_vim(names):
    with open(VIM_SYNTAX) as f:
        lines = f.read().split("\n")
    begin = lines.index('" builtins begin')
    end = lines.index('" builtins end')
    lines[begin + 1:end] = vim_keyword_lines(names)
    with open(VIM_SYNTAX, "w") as f:
        f.write("\n".join(lines))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    names = builtin_names(argv[1])
    update_grammar(names)
    update_vim(names)
    print("%d built-in names written" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
