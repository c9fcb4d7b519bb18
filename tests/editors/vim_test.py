#!/usr/bin/env python3
"""The Vim files of editors/vim, in a real Vim run without a terminal (vim -es; exit code 77,
skipped, without Vim):
  - a .anx file gets the file type vortan;
  - the syntax groups at chosen places of an example and a fixture are the right ones, and
    every keyword and built-in command the program knows is highlighted as one;
  - the compiler's errorformat reads the program's diagnostics (vortan --check, and a failed
    run) into a quickfix list with the right file, line, column and kind, notes left out;
  - :make runs vortan --check on the file in the editor.

    vim_test.py VIM_RUNTIME_DIR VORTAN LISTER EXAMPLES_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

FIXTURES = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77

# (file, a text that picks the line, the word in it, the syntax group it must have;
# "" for no group at all)
SYNTAX_PLACES = [
    ("cube.anx", "{ cube.anx", "cube.anx", "vortanRemark"),
    ("cube.anx", "cd examples && vortan cube", "vortan", "vortanRemark"),
    ("cube.anx", "GLOBAL frames", "GLOBAL", "vortanStatement"),
    ("cube.anx", "GLOBAL frames", "INTEGER", "vortanType"),
    ("cube.anx", "GLOBAL frames", "180", "vortanNumber"),
    ("cube.anx", "IF NOT load3dObject", "IF", "vortanConditional"),
    ("cube.anx", "IF NOT load3dObject", "NOT", "vortanOperator"),
    ("cube.anx", "IF NOT load3dObject", "load3dObject", "vortanBuiltin"),
    ("cube.anx", "IF NOT load3dObject", "CUBE.M3D", "vortanString"),
    ("cube.anx", "IF NOT load3dObject", "14", "vortanNumber"),
    ("cube.anx", "FOR i := 1", "FOR", "vortanRepeat"),
    ("cube.anx", "tilt it", "tilt", "vortanRemark"),
    ("cube.anx", "WRITELN('A cube", "WRITELN", "vortanIO"),
    ("lexical.anx", "IF inside a remark", "IF", "vortanRemark"),
    ("lexical.anx", "s := 'it''s", "no remark", "vortanString"),
    ("lexical.anx", "s := 'it''s", "+", ""),
    ("lexical.anx", "s := 'it''s", "hi", "vortanString"),
    ("lexical.anx", "r := 1.5E+3", "1.5E+3", "vortanNumber"),
    ("lexical.anx", "r := 1.5E+3", "+3", "vortanNumber"),
    ("lexical.anx", "IF a = b THEN WriteLn", "WriteLn", "vortanIO"),
    ("lexical.anx", "IF a = b THEN WriteLn", "endif", "vortanConditional"),
    ("lexical.anx", "IF a=b THEN", "a=b", ""),
    ("lexical.anx", "s := sqrtx", "sqrtx", ""),
    ("lexical.anx", "WRITELN(Sqrt(r)", "Sqrt", "vortanBuiltin"),
]

KEYWORD_GROUPS = {"vortanConditional", "vortanRepeat", "vortanStatement", "vortanType",
                  "vortanOperator", "vortanBoolean", "vortanConstant", "vortanIO"}

# (how the diagnostics were made, file, line, column, kind "e"/"w", start of the message)
EXPECTED_QUICKFIX = [
    ("check", "mistakes.anx", 2, 3, "e", "IF is not closed by ENDIF"),
    ("check", "mistakes.anx", 3, 13, "e", "'SQRTT' is declared nowhere"),
    ("run", "mistakes.anx", 2, 3, "w", "IF is not closed by ENDIF"),
    ("run", "mistakes.anx", 3, 13, "e", ") Expected."),
]

VIM_SCRIPT = r"""
set nocompatible
filetype plugin on
syntax on
let s:out = {}
let s:out.filetypes = {}
let s:out.groups = []
for s:place in json_decode(join(readfile('places.json'), ''))
  if expand('%') !=# s:place[0]
    execute 'edit ' . fnameescape(s:place[0])
  endif
  let s:out.filetypes[s:place[0]] = &filetype
  let s:line = search('\V' . escape(s:place[1], '\'), 'cw')
  let s:column = stridx(getline(s:line), s:place[2]) + 1
  call add(s:out.groups, synIDattr(synID(s:line, s:column, 1), 'name'))
endfor
let s:out.words = []
for s:word in readfile('words.txt')
  call setline(1, '  x := ' . s:word . '(1)')
  call add(s:out.words, synIDattr(synID(1, 8, 1), 'name'))
endfor
let s:out.quickfix = {}
for s:mode in ['check', 'run']
  execute 'cgetfile ' . s:mode . '.txt'
  let s:out.quickfix[s:mode] = map(getqflist(),
      \ '[bufname(v:val.bufnr), v:val.lnum, v:val.col, v:val.type, v:val.text, v:val.valid]')
endfor
edit! mistakes.anx
let s:out.makeprg = &makeprg
silent make
redraw
let s:out.make = map(getqflist(), '[bufname(v:val.bufnr), v:val.lnum, v:val.col, v:val.type]')
call writefile([json_encode(s:out)], 'out.json')
qall!
"""


def diagnostics(vortan, work, args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([vortan] + args, cwd=work, env=env, input=b"", capture_output=True)
    return run.stderr


def prepare(work, vortan, lister, examples):
    for name in ("lexical.anx", "mistakes.anx"):
        shutil.copy(os.path.join(FIXTURES, name), work)
    shutil.copy(os.path.join(examples, "cube.anx"), work)
    with open(os.path.join(work, "places.json"), "w") as f:
        json.dump([list(p[:3]) for p in SYNTAX_PLACES], f)
    listed = subprocess.run([lister], check=True, capture_output=True, text=True).stdout
    words = [line.split() for line in listed.splitlines()]  # [kind, name]
    with open(os.path.join(work, "words.txt"), "w") as f:
        f.write("".join("%s\n%s\n" % (name, name.lower()) for _kind, name in words))
    for mode, args in (("check", ["--check", "mistakes.anx"]),
                       ("run", ["--headless", "--no-wait", "mistakes.anx"])):
        with open(os.path.join(work, mode + ".txt"), "wb") as f:
            f.write(diagnostics(vortan, work, args))
    # :make finds the program on the PATH, as it would once installed.
    os.symlink(os.path.abspath(vortan), os.path.join(work, "vortan"))
    with open(os.path.join(work, "test.vim"), "w") as f:
        f.write(VIM_SCRIPT)
    return words


def run_vim(runtime, work):
    env = dict(os.environ, HOME=work, PATH=work + os.pathsep + os.environ.get("PATH", ""))
    env.pop("DISPLAY", None)
    subprocess.run(["vim", "-es", "-N", "-u", "NONE", "-i", "NONE",
                    "--cmd", "set runtimepath^=" + runtime, "-S", "test.vim"],
                   cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=60)
    with open(os.path.join(work, "out.json")) as f:
        return json.load(f)


def syntax_problems(out, words):
    problems = ["%s: file type %r, expected vortan" % (name, ft)
                for name, ft in out["filetypes"].items() if ft != "vortan"]
    for (name, picks, word, group), got in zip(SYNTAX_PLACES, out["groups"]):
        if got != group:
            problems.append("%s, line with %r: %r is in %r, expected %r" % (name, picks, word, got, group))
    spellings = [(kind, spelling) for kind, name in words for spelling in (name, name.lower())]
    highlighted = dict(zip(spellings, out["words"]))
    missing = [w for (kind, w), got in highlighted.items() if kind == "builtin" and got != "vortanBuiltin"]
    if missing:
        problems.append("built-ins not highlighted: %s; run tools/update_editor_words.py"
                        % " ".join(missing))
    missing = [w for (kind, w), got in highlighted.items() if kind == "keyword" and got not in KEYWORD_GROUPS]
    if missing:
        problems.append("keywords not highlighted: %s" % " ".join(missing))
    return problems


def quickfix_problems(out):
    problems = []
    for mode, name, line, column, kind, message in EXPECTED_QUICKFIX:
        entries = out["quickfix"][mode]
        if not any(e[:4] == [name, line, column, kind] and e[4].startswith(message) and e[5]
                   for e in entries):
            problems.append("%s: no quickfix entry %s:%d:%d %s %r in %r"
                            % (mode, name, line, column, kind, message, entries))
        extra = [e for e in entries if e[5] and e[3] not in ("e", "w")]
        if extra:
            problems.append("%s: notes read as entries: %r" % (mode, extra))
    if "--check" not in out["makeprg"]:
        problems.append("makeprg is %r" % out["makeprg"])
    if ["mistakes.anx", 2, 3, "e"] not in out["make"]:
        problems.append(":make gave %r" % out["make"])
    return problems


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    if not shutil.which("vim"):
        print("Vim is not installed (tools/install-deps.sh editors): skipped")
        return SKIPPED
    runtime, vortan, lister, examples = (os.path.abspath(a) for a in argv[1:])
    work = tempfile.mkdtemp(prefix="vortan_vim_")
    try:
        words = prepare(work, vortan, lister, examples)
        out = run_vim(runtime, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    problems = syntax_problems(out, words) + quickfix_problems(out)
    for p in problems:
        print(p)
    print("%d problem(s)" % len(problems) if problems else "vim files: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
