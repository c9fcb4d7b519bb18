#!/usr/bin/env python3
"""Runs scripts under --sandbox and checks that every way out of the sandbox is refused while
ordinary work inside it goes on.

    run_sandbox_cases.py VORTAN_BINARY

Each case builds a fresh tree (symbolic links included, which a source tree cannot carry
portably):

    work/outside/   secret.txt, CUBE.M3D, victim/      (must stay as it is)
    work/box/       the sandbox and the script's folder: CUBE.M3D, sub/data.txt and links
                    out_dir -> ../outside, out_file -> ../outside/secret.txt,
                    out_new -> ../outside/new.txt (dangling), out_cube -> ../outside/CUBE.M3D,
                    in_dir -> sub, pipe (a FIFO), and as root null (a device node like
                    /dev/null), as an archive unpacked by root can hold them

The script is box/case.anx, run from work/ (outside the box) unless a case says otherwise.
In scripts, arguments and expected texts, {root} is the box's real path and {outside} the
outside folder's. Standard output and standard error are compared exactly.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from case_support import report, show_difference  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CUBE = os.path.join(HERE, "..", "scripts", "anim3d", "load_results.files", "cube.m3d")
TIMEOUT_SECONDS = 30

SCRIPT = """PROCEDURE say(what : STRING, rc : BYTE)
  WRITELN(what, ' ', rc : 0)
ENDPROC
PROCEDURE load(objName : STRING, fileName : STRING)
  IF load3dObject(objName, fileName, 15) THEN
    WRITELN('load ', fileName, ' true')
  ELSE
    WRITELN('load ', fileName, ' false')
  ENDIF
ENDPROC
PROCEDURE main
  VAR f : TEXT = '' ENDVAR
  VAR s : STRING = '' ENDVAR
%s
ENDPROC
"""

REFUSED = "vortan: sandbox: refused %s of '%s': outside {root}\n"
NOT_REGULAR = "vortan: sandbox: refused %s of '%s': not a regular file inside {root}\n"
REFUSED_ABSOLUTE = ("vortan: sandbox: refused %s of '%s': absolute path; only relative names"
                    " are allowed inside {root}\n")
SANDBOX = ["--headless", "--no-wait", "--sandbox", "box/case.anx"]


@dataclass
class Case:
    name: str
    body: str
    out: str
    err: str = ""
    code: int = 0
    args: list = field(default_factory=lambda: list(SANDBOX))
    cwd: str = ""  # relative to work/
    # files that must exist afterwards (relative to work/) with this content; None: a folder
    made: dict = field(default_factory=dict)
    root_only: bool = False  # the tree holds a device node only for root


def refused(operation, name):
    return REFUSED % (operation, name)


CASES = [
    Case("absolute path",
         "  assign(f, '{outside}/new.txt')\n  say('rewrite', rewrite(f))\n"
         "  assign(f, '{root}/sub/data.txt')\n  say('reset', reset(f))",
         "rewrite 5\nreset 5\n",
         REFUSED_ABSOLUTE % ("rewrite", "{outside}/new.txt")
         + REFUSED_ABSOLUTE % ("reset", "{root}/sub/data.txt")),
    Case("dot-dot above the box",
         "  assign(f, '../outside/secret.txt')\n  say('reset', reset(f))\n"
         "  assign(f, 'sub/../../outside/secret.txt')\n  say('append', append(f))",
         "reset 5\nappend 5\n",
         refused("reset", "../outside/secret.txt")
         + refused("append", "sub/../../outside/secret.txt")),
    Case("symbolic links to a file and a folder outside",
         "  assign(f, 'out_file')\n  say('reset', reset(f))\n"
         "  assign(f, 'out_dir/secret.txt')\n  say('append', append(f))",
         "reset 5\nappend 5\n",
         refused("reset", "out_file") + refused("append", "out_dir/secret.txt")),
    Case("rewrite through a symbolic link",
         "  assign(f, 'out_new')\n  say('rewrite', rewrite(f))\n"
         "  assign(f, 'out_file')\n  say('rewrite', rewrite(f))\n"
         "  assign(f, 'out_dir/new.txt')\n  say('rewrite', rewrite(f))",
         "rewrite 5\nrewrite 5\nrewrite 5\n",
         refused("rewrite", "out_new") + refused("rewrite", "out_file")
         + refused("rewrite", "out_dir/new.txt")),
    Case("chdir out of the box",
         "  say('chdir', chdir('..'))\n  say('chdir', chdir('out_dir'))\n"
         "  say('chdir', chdir('{outside}'))\n  WRITELN(getdir(0))",
         "chdir 13\nchdir 13\nchdir 13\n{root}\n",
         refused("chdir", "..") + refused("chdir", "out_dir")
         + REFUSED_ABSOLUTE % ("chdir", "{outside}")),
    Case("mkdir outside",
         "  say('mkdir', mkdir('../../x'))\n  say('mkdir', mkdir('../made'))\n"
         "  say('mkdir', mkdir('out_dir/made'))",
         "mkdir 13\nmkdir 13\nmkdir 13\n",
         refused("mkdir", "../../x") + refused("mkdir", "../made")
         + refused("mkdir", "out_dir/made")),
    Case("rmdir outside",
         "  say('rmDir', rmDir('../outside/victim'))\n  say('rmDir', rmDir('out_dir/victim'))\n"
         "  say('rmDir', rmDir('{outside}/victim'))",
         "rmDir 13\nrmDir 13\nrmDir 13\n",
         refused("rmDir", "../outside/victim") + refused("rmDir", "out_dir/victim")
         + REFUSED_ABSOLUTE % ("rmDir", "{outside}/victim")),
    Case("load3dObject from outside",
         "  load('a', '{outside}/CUBE.M3D')\n  load('b', '../outside/CUBE.M3D')\n"
         "  load('c', 'out_cube')\n  load('d', 'out_dir/CUBE.M3D')",
         "load {outside}/CUBE.M3D false\nload ../outside/CUBE.M3D false\n"
         "load out_cube false\nload out_dir/CUBE.M3D false\n",
         REFUSED_ABSOLUTE % ("load3dObject", "{outside}/CUBE.M3D")
         + refused("load3dObject", "../outside/CUBE.M3D") + refused("load3dObject", "out_cube")
         + refused("load3dObject", "out_dir/CUBE.M3D")),
    Case("ordinary work inside",
         "  say('mkdir', mkdir('made'))\n  say('chdir', chdir('made'))\n"
         "  assign(f, 'note.txt')\n  say('rewrite', rewrite(f))\n  WRITELN(f, 'written in made')\n"
         "  say('close', close(f))\n  load('up', '../CUBE.M3D')\n  say('chdir', chdir('..'))\n"
         "  load('cube', 'CUBE.M3D')\n  paint3dObject('cube')\n"
         "  say('chdir', chdir('in_dir'))\n  WRITELN(getdir(0))\n"
         "  assign(f, 'data.txt')\n  say('reset', reset(f))\n  READLN(f, s)\n  WRITELN(s)\n"
         "  say('close', close(f))\n  say('chdir', chdir('..'))\n  WRITELN(getdir(0))\n"
         "  assign(f, 'made/note.txt')\n  say('append', append(f))\n  WRITELN(f, 'and more')\n"
         "  say('close', close(f))\n  say('mkdir', mkdir('gone'))\n  say('rmDir', rmDir('gone'))\n"
         "  assign(f, '')\n  say('rewrite console', rewrite(f))\n  WRITELN(f, 'on the console')",
         "mkdir 0\nchdir 0\nrewrite 0\nclose 0\nload ../CUBE.M3D true\nchdir 0\n"
         "load CUBE.M3D true\nchdir 0\n{root}/sub\nreset 0\ndata inside\nclose 0\nchdir 0\n"
         "{root}\nappend 0\nclose 0\nmkdir 0\nrmDir 0\nrewrite console 0\non the console\n",
         made={"box/made/note.txt": "written in made\nand more\n", "box/gone": False}),
    Case("ordinary failures inside are not refusals",
         "  assign(f, 'missing.txt')\n  say('reset', reset(f))\n"
         "  say('chdir', chdir('missing'))\n  say('rmDir', rmDir('sub'))\n  load('m', 'none.M3D')",
         "reset 2\nchdir 2\nrmDir 39\nload none.M3D false\n",
         "box/case.anx:5:1: warning: load3dObject: no object file 'none.M3D' in {root}\n"),
    Case("the box named with --sandbox=DIR, the script starting where it is run",
         "  assign(f, 'data.txt')\n  say('reset', reset(f))\n  READLN(f, s)\n  WRITELN(s)\n"
         "  say('chdir', chdir('..'))\n  say('chdir', chdir('..'))",
         "reset 0\ndata inside\nchdir 0\nchdir 13\n",
         refused("chdir", ".."),
         args=["--headless", "--no-wait", "--sandbox=..", "../case.anx"], cwd="box/sub"),
    Case("--sandbox DIR in an option file",
         "  assign(f, 'sub/data.txt')\n  say('reset', reset(f))\n"
         "  assign(f, '../outside/secret.txt')\n  say('reset', reset(f))",
         "reset 0\nreset 5\n",
         refused("reset", "../outside/secret.txt"),
         args=["--headless", "--no-wait", "@options.txt", "box/case.anx"]),
    # A FIFO would keep the open waiting for its other end: it is refused before it is opened.
    Case("a FIFO inside the box is no file to open",
         "  assign(f, 'pipe')\n  say('reset', reset(f))\n  say('rewrite', rewrite(f))\n"
         "  say('append', append(f))\n  load('p', 'pipe')\n  WRITELN('went on')",
         "reset 5\nrewrite 5\nappend 5\nload pipe false\nwent on\n",
         NOT_REGULAR % ("reset", "pipe") + NOT_REGULAR % ("rewrite", "pipe")
         + NOT_REGULAR % ("append", "pipe") + NOT_REGULAR % ("load3dObject", "pipe")),
    Case("a device node inside the box is no file to open",
         "  assign(f, 'null')\n  say('reset', reset(f))\n  say('rewrite', rewrite(f))\n"
         "  assign(f, 'sub/../null')\n  say('append', append(f))",
         "reset 5\nrewrite 5\nappend 5\n",
         NOT_REGULAR % ("reset", "null") + NOT_REGULAR % ("rewrite", "null")
         + NOT_REGULAR % ("append", "sub/../null"), root_only=True),
    Case("a directory is no file either, but an ordinary failure",
         "  assign(f, 'sub')\n  say('reset', reset(f))\n  say('rewrite', rewrite(f))",
         "reset 5\nrewrite 5\n"),
    Case("without --sandbox the same names reach outside",
         "  assign(f, 'box/out_file')\n  say('reset', reset(f))\n"
         "  say('chdir', chdir('box/out_dir'))",
         "reset 0\nchdir 0\n",
         args=["--headless", "--no-wait", "box/case.anx"]),
]

# A directory that cannot be had is a bad option: its reason on standard error, then the
# usage screen of any bad option and exit code 1, before the script runs.
OPTION_ERRORS = [
    (["--sandbox=missing", "box/case.anx"],
     "vortan: --sandbox: cannot use directory missing: No such file or directory\n"),
    (["--sandbox=box/case.anx", "box/case.anx"],
     "vortan: --sandbox: cannot use directory box/case.anx: Not a directory\n"),
    (["--sandbox", "nowhere/case.anx"],
     "vortan: --sandbox: cannot use the script's folder nowhere: No such file or directory\n"),
    (["--sandbox=", "box/case.anx"], "vortan: --sandbox: expected a directory, got ''\n"),
]


def build_tree(work):
    os.makedirs(work)
    outside = os.path.join(work, "outside")
    box = os.path.join(work, "box")
    os.makedirs(os.path.join(outside, "victim"))
    os.makedirs(os.path.join(box, "sub"))
    write(os.path.join(outside, "secret.txt"), "secret\n")
    write(os.path.join(box, "sub", "data.txt"), "data inside\n")
    write(os.path.join(work, "options.txt"), "--sandbox box\n")
    shutil.copyfile(CUBE, os.path.join(outside, "CUBE.M3D"))
    shutil.copyfile(CUBE, os.path.join(box, "CUBE.M3D"))
    for link, target in [("out_dir", "../outside"), ("out_file", "../outside/secret.txt"),
                         ("out_new", "../outside/new.txt"), ("out_cube", "../outside/CUBE.M3D"),
                         ("in_dir", "sub")]:
        os.symlink(target, os.path.join(box, link))
    os.mkfifo(os.path.join(box, "pipe"))
    if os.geteuid() == 0:
        os.mknod(os.path.join(box, "null"), stat.S_IFCHR | 0o666, os.makedev(1, 3))
    return {"root": os.path.realpath(box), "outside": os.path.realpath(outside)}


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def listing(directory):
    """Every path under directory with the content of its files."""
    found = {}
    for base, dirs, files in os.walk(directory):
        for name in dirs + files:
            path = os.path.join(base, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, directory)] = f.read()
            else:
                found[os.path.relpath(path, directory)] = None
    return found


def run(binary, args, cwd):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([binary] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=TIMEOUT_SECONDS)


def compare(what, expected, got):
    got = got.decode("latin-1")
    if got == expected:
        return []
    return ["%s differs:\n%s" % (what, show_difference(expected.encode(), got.encode(),
                                                         "expected", "got"))]


def effect_problems(case, work):
    problems = []
    for rel, content in case.made.items():
        path = os.path.join(work, rel)
        if content is False:
            if os.path.lexists(path):
                problems.append("%s should not exist\n" % rel)
        elif not os.path.isfile(path):
            problems.append("%s was not written\n" % rel)
        else:
            with open(path) as f:
                if f.read() != content:
                    problems.append("%s has other content\n" % rel)
    return problems


def check_case(binary, case):
    # work/ sits in a folder of its own, so that what a script might make above it is seen.
    base = tempfile.mkdtemp(prefix="vortan_sandbox_")
    work = os.path.join(base, "work")
    try:
        places = build_tree(work)
        fill = lambda text: text.replace("{root}", places["root"]).replace(
            "{outside}", places["outside"])
        write(os.path.join(work, "box", "case.anx"), fill(SCRIPT % case.body))
        outside_before = listing(os.path.join(work, "outside"))
        try:
            proc = run(binary, case.args, os.path.join(work, case.cwd))
        except subprocess.TimeoutExpired:
            return ["no end within %d seconds\n" % TIMEOUT_SECONDS]
        problems = []
        if proc.returncode != case.code:
            problems.append("exit code %d, expected %d\n" % (proc.returncode, case.code))
        problems += compare("standard output", fill(case.out), proc.stdout)
        problems += compare("standard error", fill(case.err), proc.stderr)
        if listing(os.path.join(work, "outside")) != outside_before:
            problems.append("the folder outside the box was changed\n")
        if os.listdir(base) != ["work"]:
            problems.append("something was made above the work folder\n")
        return problems + effect_problems(case, work)
    finally:
        shutil.rmtree(base, ignore_errors=True)


def check_option_error(binary, args, err):
    base = tempfile.mkdtemp(prefix="vortan_sandbox_")
    work = os.path.join(base, "work")
    try:
        build_tree(work)
        write(os.path.join(work, "box", "case.anx"), SCRIPT % "  WRITELN('ran')")
        proc = run(binary, ["--headless", "--no-wait"] + args, work)
        problems = []
        if proc.returncode != 1:
            problems.append("exit code %d, expected 1\n" % proc.returncode)
        out = proc.stdout.decode("latin-1")
        if not out.startswith("Zyn .M3D Animator Program parameter error\n\n\n    Vortan V1.0"):
            problems.append("no parameter-error line and usage screen:\n%s" % out)
        return problems + compare("standard error", err, proc.stderr)
    finally:
        shutil.rmtree(base, ignore_errors=True)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    failed = 0
    for case in CASES:
        if case.root_only and os.geteuid() != 0:
            sys.stdout.write("SKIP %s: a device node needs root to make\n" % case.name)
            continue
        failed += report(case.name, check_case(binary, case))
    for args, err in OPTION_ERRORS:
        failed += report(" ".join(args), check_option_error(binary, args, err))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
