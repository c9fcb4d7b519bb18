#!/usr/bin/env python3
"""Checks an installed Vortan: the files under ROOT + PREFIX, as `cmake --install` (with
DESTDIR=ROOT) or `dpkg-deb -x PACKAGE ROOT` put them.

    check_install.py ROOT PREFIX SOURCE_DIR

- the programs run; `vortan --help` names the installed documentation and examples, and
  they are there, with the copyright statement and the changelog;
- the manual pages are compressed, render without a warning, and list the options
  `vortan --help` lists and the commands `m3d --help` lists;
- every installed example runs off-screen (--no-wait) with the installed program in a copy
  of the installed folder and writes exactly the output kept beside its source, which
  claims no key wait; every file the script names is in that folder after the run;
- the editor files are installed as in editors/ (the VS Code extension bundled with its
  language client when the build had npm), the Vim files also in share/vim/vimfiles,
  and Vim (vim -es) finds them there: for the prefix /usr on its own runtime path, for any
  other with the line the installed README.md and vortan(1) give for it.
"""
import filecmp
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import check_vim_install  # noqa: E402

ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(args, **kwargs):
    return subprocess.run(args, env=ENV, capture_output=True, timeout=60, **kwargs)


class Install:
    def __init__(self, root, prefix):
        self.root, self.prefix = root, prefix

    def path(self, *parts):
        """The file as installed, under the temporary root."""
        return os.path.join(self.root + self.prefix, *parts)

    def program(self, name):
        return self.path("bin", name)


def program_problems(install):
    problems = []
    for name, version in (("vortan", b"Vortan 1.0\n"), ("m3d", b"m3d 1.0\n")):
        got = run([install.program(name), "--version"]).stdout
        if got != version:
            problems.append("%s --version gave %r" % (name, got))
    return problems


def help_text(install):
    return run([install.program("vortan"), "--help"]).stdout.decode()


def documentation_problems(install):
    """--help names where the documentation and the examples are, as installed paths."""
    text = " ".join(help_text(install).split())
    problems = []
    for folder, wanted in (("share/doc/vortan", ("README.md", "language.md", "copyright", "changelog.gz")),
                           ("share/vortan/examples", ("cube.anx", "CUBE.M3D"))):
        named = os.path.join(install.prefix, folder)
        if named not in text:
            problems.append("--help does not name %s" % named)
        for name in wanted:
            if not os.path.isfile(install.path(folder, name)):
                problems.append("%s/%s is not installed" % (named, name))
    return problems


def man_page(install, name):
    return install.path("share", "man", "man1", name + ".1.gz")


def rendered(page):
    """The compressed page as man shows it, and groff's warnings (every kind turned on)."""
    with gzip.open(page, "rb") as f:
        source = f.read()
    groff = run(["groff", "-man", "-ww", "-Tutf8", "-P-cbou"], input=source)
    return groff.stdout.decode(), groff.stderr.decode()


def section(text, title):
    found = re.search(r"^%s\n(.*?)(?=^[A-Z][A-Z ]+\n|\Z)" % title, text, re.S | re.M)
    return found.group(1) if found else ""


def man_page_problems(install):
    problems = []
    pages = {name: man_page(install, name) for name in ("vortan", "m3d")}
    texts = {}
    for name, page in pages.items():
        if not os.path.isfile(page):
            return ["%s is not installed" % page]
        texts[name], warnings = rendered(page)
        if warnings:
            problems.append("%s: groff warns:\n%s" % (page, warnings))
    # The options: each "--name" that starts a line of the --help list and of the OPTIONS.
    help_options = set(re.findall(r"^  (--[a-z-]+)", help_text(install), re.M))
    man_options = set(re.findall(r"^ {7}(--[a-z-]+)", section(texts["vortan"], "OPTIONS"), re.M))
    if not help_options or help_options != man_options:
        problems.append("vortan(1) lists %s; --help lists %s"
                        % (sorted(man_options), sorted(help_options)))
    # The commands: the words the usage line of m3d --help offers.
    usage = run([install.program("m3d"), "--help"]).stdout.decode()
    offered = usage.split(":", 1)[1].strip().removeprefix("m3d ")
    help_commands = {c.split()[0] for c in offered.split("|")}
    man_commands = set(re.findall(r"^ {7}(\S+)", section(texts["m3d"], "COMMANDS"), re.M))
    if not help_commands or help_commands != man_commands:
        problems.append("m3d(1) lists %s; m3d --help lists %s"
                        % (sorted(man_commands), sorted(help_commands)))
    return problems


# Words that tell the user a key is awaited: with --no-wait none is, so no example may say so.
KEY_WAIT_CLAIM = re.compile(r"\b(press|hit|strike|type)\b[^.]*\bkey\b|\bwait", re.I)
# A file name as the scripts write them, in remarks and in texts.
FILE_NAME = re.compile(r"[\w./-]+\.(?:anx|M3D|txt|obj|in)\b")
# Named on purpose as a file that is not there (console_io shows the I/O result of opening it).
ABSENT_ON_PURPOSE = {"no-such-file.txt"}


def named_files_missing(script, folder):
    with open(os.path.join(folder, script), encoding="latin-1") as f:
        names = set(FILE_NAME.findall(f.read())) - ABSENT_ON_PURPOSE
    return sorted(n for n in names if not os.path.exists(os.path.join(folder, n)))


def example_run_problems(install, source, work, name):
    base = os.path.join(source, "examples", name)
    stdin = open(base + ".in", "rb") if os.path.exists(base + ".in") else subprocess.DEVNULL
    got = run([install.program("vortan"), "--headless", "--no-wait", name + ".anx"],
              cwd=work, stdin=stdin)
    with open(base + ".out", "rb") as f:
        expected = f.read()
    code = int(open(base + ".code").read()) if os.path.exists(base + ".code") else 0
    problems = []
    if got.stdout != expected or got.returncode != code:
        problems.append("example %s: exit code %d, output %r\nstandard error: %s"
                        % (name, got.returncode, got.stdout[:300], got.stderr.decode()[:300]))
    claims = [line for line in got.stdout.decode("latin-1").splitlines() if KEY_WAIT_CLAIM.search(line)]
    if claims:
        problems.append("example %s claims a key wait that --no-wait does not make: %r" % (name, claims))
    missing = named_files_missing(name + ".anx", work)
    if missing:
        problems.append("example %s names files that are not installed: %s" % (name, " ".join(missing)))
    return problems


def example_problems(install, source):
    """Each installed example, run off-screen in a copy of the installed folder."""
    installed = install.path("share", "vortan", "examples")
    scripts = sorted(f[:-4] for f in os.listdir(os.path.join(source, "examples")) if f.endswith(".anx"))
    if not os.path.isdir(installed):
        return ["%s is not installed" % installed]
    there = sorted(f[:-4] for f in os.listdir(installed) if f.endswith(".anx"))
    problems = [] if there == scripts else ["installed examples %s; examples/ has %s" % (there, scripts)]
    work = tempfile.mkdtemp(prefix="vortan_installed_examples_")
    try:
        shutil.copytree(installed, work, dirs_exist_ok=True)
        for name in scripts:
            problems += example_run_problems(install, source, work, name)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return problems


def same_tree(source, installed, unlike=()):
    """The files of source installed as they are, but those named in unlike."""
    if not os.path.isdir(installed):
        return ["%s is not installed" % installed]
    problems = []
    for folder, dirs, files in os.walk(source):
        dirs[:] = [name for name in dirs if name != "node_modules"]
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), source)
            if rel in unlike:
                continue
            there = os.path.join(installed, rel)
            if not (os.path.isfile(there) and filecmp.cmp(os.path.join(folder, name), there, shallow=False)):
                problems.append("%s is not installed as %s" % (rel, there))
    return problems


# Of the VS Code extension's source files, those that only make the bundle.
VSCODE_BUNDLING_FILES = ("build.mjs", "package-lock.json")


def vscode_problems(source, installed):
    """The extension as it is in editors/vscode, or (a build with npm) bundled: its
    extension.js with the language client in it, whose helper script lies beside it."""
    if not os.path.isfile(os.path.join(installed, "terminateProcess.sh")):
        return same_tree(source, installed)
    problems = same_tree(source, installed, ("extension.js",) + VSCODE_BUNDLING_FILES)
    with open(os.path.join(installed, "extension.js"), encoding="utf-8") as bundle:
        code = bundle.read()
    if 'require("vscode-languageclient' in code or '"--lsp"' not in code:
        problems.append("the installed extension.js is not bundled with its language client")
    return problems


def editor_problems(install, source):
    editors = os.path.join(source, "editors")
    installed = install.path("share", "vortan", "editors")
    problems = vscode_problems(os.path.join(editors, "vscode"), os.path.join(installed, "vscode"))
    problems += same_tree(os.path.join(editors, "vim"), os.path.join(installed, "vim"))
    problems += same_tree(os.path.join(editors, "vim"), install.path("share", "vim", "vimfiles"))
    return problems + check_vim_install.problems(install)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    install = Install(os.path.abspath(argv[1]), argv[2])
    source = os.path.abspath(argv[3])
    if not os.access(install.program("vortan"), os.X_OK):
        print("no program at %s" % install.program("vortan"))
        return 1
    problems = (program_problems(install) + documentation_problems(install)
                + man_page_problems(install) + example_problems(install, source)
                + editor_problems(install, source))
    for p in problems:
        print(p)
    print("%d problem(s)" % len(problems) if problems else "installation: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
