#!/usr/bin/env python3
"""Runs extension_test.js (node:test) on the VS Code extension this build bundled with its
language client (cmake/VscodeExtension.cmake), against the program VORTAN. Exit code 77
(skipped) without Node.js, or when the build had no Node.js and npm to bundle it with.

    run_extension_test.py EXTENSION_DIR VORTAN
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
TIMEOUT_SECONDS = 120


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    node = shutil.which("node")
    if not node:
        print("Node.js is not installed (tools/install-deps.sh editors): skipped")
        return SKIPPED
    extension_dir, vortan = argv[1:]
    if not os.path.isfile(os.path.join(extension_dir, "terminateProcess.sh")):
        print("%s is not the bundled extension (the build found no npm): skipped" % extension_dir)
        return SKIPPED
    test = [node, os.path.join(HERE, "extension_test.js"), extension_dir, vortan]
    try:
        return subprocess.run(test, stdin=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS).returncode
    except subprocess.TimeoutExpired:
        print("the extension test did not end within %d s" % TIMEOUT_SECONDS)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
