#!/usr/bin/env python3
"""`cmake --install` of this build into a temporary root (DESTDIR), checked there by
check_install.py: the programs, the manual pages, the documentation, the examples and the
editor files under the prefix.

    install_tree_test.py CMAKE BUILD_DIR PREFIX SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import check_install  # noqa: E402


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    cmake, build, prefix, source = argv[1:]
    root = tempfile.mkdtemp(prefix="vortan_install_")
    try:
        installed = subprocess.run([cmake, "--install", build], env=dict(os.environ, DESTDIR=root),
                                   stdout=subprocess.DEVNULL)
        if installed.returncode != 0:
            print("cmake --install failed")
            return 1
        return check_install.main(["check_install.py", root, prefix, source])
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
