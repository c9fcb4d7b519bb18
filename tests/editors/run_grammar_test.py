#!/usr/bin/env python3
"""Installs the TextMate engine VS Code uses (vscode-textmate, vscode-oniguruma: the versions
locked in tests/editors/package-lock.json) into ENGINE_DIR with npm ci, unless that very
lock is installed there already, then runs grammar_test.js with it. Exit code 77 (skipped)
without Node.js and npm.

    run_grammar_test.py ENGINE_DIR EDITORS_DIR EXAMPLES_DIR LISTER VORTAN
"""
import filecmp
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77


def install_engine(engine_dir):
    lock = os.path.join(HERE, "package-lock.json")
    installed_lock = os.path.join(engine_dir, "package-lock.json")
    modules = os.path.join(engine_dir, "node_modules")
    if (os.path.isdir(os.path.join(modules, "vscode-textmate"))
            and os.path.exists(installed_lock) and filecmp.cmp(lock, installed_lock, shallow=False)):
        return True
    os.makedirs(engine_dir, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copyfile(os.path.join(HERE, name), os.path.join(engine_dir, name))
    npm = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"],
                         cwd=engine_dir, stdin=subprocess.DEVNULL)
    return npm.returncode == 0


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    if not (shutil.which("node") and shutil.which("npm")):
        print("Node.js and npm are not installed (tools/install-deps.sh editors): skipped")
        return SKIPPED
    engine_dir = os.path.abspath(argv[1])
    if not install_engine(engine_dir):
        print("npm ci could not install the TextMate engine into %s" % engine_dir)
        return 1
    test = [shutil.which("node"), os.path.join(HERE, "grammar_test.js"),
            os.path.join(engine_dir, "node_modules")] + argv[2:]
    return subprocess.run(test).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv))
