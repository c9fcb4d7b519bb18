"""Vim finds the installed Vim files (PREFIX/share/vim/vimfiles), checked with a real Vim run
without a terminal (vim -es) on the installed cube example: its file type is detected and
its syntax loads.

For a prefix whose folder is on Vim's own runtime path (/usr, on Debian) the folder is put
under the temporary root in its place there. For any other prefix, the line that the
installed README.md and vortan(1) tell the user to add to ~/.vimrc is run, re-rooted in the
same way, before file types and syntax are turned on, as they say; each must give the line.
"""
import gzip
import json
import os
import re
import shutil
import subprocess
import tempfile

VIMFILES = os.path.join("share", "vim", "vimfiles")
# README.md writes the line for any prefix; the manual page has the prefix filled in.
README_LINE = re.compile(r"set runtimepath\+=PREFIX(/[\w/.-]+)")
MAN_LINE = re.compile(r"set runtimepath\+=(/[\w/.-]+)")

FILETYPE_SCRIPT = r"""
filetype plugin on
syntax on
edit cube.anx
call search('^PROCEDURE main')
let s:out = {'filetype': &filetype, 'syntax': get(b:, 'current_syntax', ''),
    \ 'group': synIDattr(synID(line('.'), 1, 1), 'name')}
call writefile([json_encode(s:out)], 'out.json')
qall!
"""


def vim(work, commands):
    """Runs the commands in Vim without any vimrc, with HOME in the work folder."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["HOME"] = work
    with open(os.path.join(work, "test.vim"), "w") as f:
        f.write(commands)
    subprocess.run(["vim", "-es", "-N", "-u", "NONE", "-i", "NONE", "-S", "test.vim"], cwd=work,
                   env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=60)
    with open(os.path.join(work, "out.json")) as f:
        return json.load(f)


def default_runtimepath(work):
    got = vim(work, "call writefile([json_encode(split(&runtimepath, ','))], 'out.json')\nqall!\n")
    os.remove(os.path.join(work, "out.json"))
    return got


def installed_text(path):
    if not os.path.isfile(path):
        return ""
    with (gzip.open if path.endswith(".gz") else open)(path, "rt", encoding="utf-8") as f:
        return f.read()


def documented_folders(install):
    """The folder each installed text puts on the runtime path: {text: folder or None}."""
    readme = README_LINE.search(installed_text(install.path("share", "doc", "vortan", "README.md")))
    page = installed_text(install.path("share", "man", "man1", "vortan.1.gz"))
    named = MAN_LINE.search(page.replace("\\-", "-"))
    return {"README.md": install.prefix + readme.group(1) if readme else None,
            "vortan(1)": named.group(1) if named else None}


def detection_problems(work, how, setup):
    got = vim(work, setup + FILETYPE_SCRIPT)
    os.remove(os.path.join(work, "out.json"))
    if got["filetype"] != "vortan" or got["syntax"] != "vortan" or not got["group"].startswith("vortan"):
        return ["Vim %s: cube.anx has file type %r, syntax %r, PROCEDURE in group %r"
                % (how, got["filetype"], got["syntax"], got["group"])]
    return []


def problems(install):
    if not shutil.which("vim"):
        return ["Vim is not installed (tools/install-deps.sh package)"]
    folder = os.path.join(install.prefix, VIMFILES)
    rerooted = install.path(VIMFILES)
    work = tempfile.mkdtemp(prefix="vortan_vim_install_")
    try:
        shutil.copy(install.path("share", "vortan", "examples", "cube.anx"), work)
        runtimepath = default_runtimepath(work)
        if folder in runtimepath:
            runtimepath[runtimepath.index(folder)] = rerooted
            return detection_problems(work, "with %s on its own runtime path" % folder,
                                      "let &runtimepath = %s\n" % json.dumps(",".join(runtimepath)))
        found = []
        for text, named in documented_folders(install).items():
            if named != folder:
                found.append("%s puts %r on Vim's runtime path; the Vim files are in %s"
                             % (text, named, folder))
            else:
                found += detection_problems(work, "with the line of %s" % text,
                                            "set runtimepath+=%s\n" % rerooted)
        return found
    finally:
        shutil.rmtree(work, ignore_errors=True)
