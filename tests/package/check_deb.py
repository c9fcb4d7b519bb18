#!/usr/bin/env python3
"""The Debian package that `make package` made, unpacked with dpkg-deb -x into a temporary
root and checked there (check_install.py: programs, manual pages, documentation, an example
run by the installed program, editor files), and its control fields: the run-time
libraries it depends on, SDL2 included although the program opens it only with dlopen.
Lintian, Debian's package checker, must report no error (its warnings are shown), and the
changelog's latest entry is for the package's version.

    check_deb.py PACKAGE_BUILD_DIR SOURCE_DIR
"""
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import check_install  # noqa: E402

# Lintian's tags are lines "E: PACKAGE: TAG DETAILS", E for an error.
LINTIAN_TAG = re.compile(r"^([EWIPXO]): ", re.M)

PREFIX = "/usr"
# The Debian packages of the libraries the program needs at run time (the C++ run-time is
# linked into the programs).
NEEDED_PACKAGES = ["libsdl2-2.0-0", "libpng16-16", "libgif7", "libc6"]
# FFmpeg's libraries, which only a video recording loads: recommended, not depended on.
RECOMMENDED_PREFIXES = ["libavcodec", "libavformat", "libavutil"]


def field(deb, name):
    return subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True).stdout.strip()


def control_problems(deb):
    depends = {re.split(r"[ (]", d.strip())[0] for d in field(deb, "Depends").split(",")}
    problems = ["Depends lacks %s: %s" % (p, field(deb, "Depends"))
                for p in NEEDED_PACKAGES if p not in depends]
    recommends = {re.split(r"[ (]", d.strip())[0] for d in field(deb, "Recommends").split(",")}
    for prefix in RECOMMENDED_PREFIXES:
        if not any(re.fullmatch(prefix + r"\d+", r) for r in recommends):
            problems.append("Recommends lacks %s: %r" % (prefix, field(deb, "Recommends")))
        if any(d.startswith(prefix) for d in depends):
            problems.append("Depends names %s, which only videos need" % prefix)
    if field(deb, "Package") != "vortan":
        problems.append("the package is named %r" % field(deb, "Package"))
    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True).stdout
    outside = [line for line in listing.splitlines() if not re.search(r" \./(usr/.*)?$", line)]
    if outside:
        problems.append("files outside /usr:\n" + "\n".join(outside))
    return problems


def lintian_problems(deb):
    if not shutil.which("lintian"):
        return ["lintian is not installed (tools/install-deps.sh package)"]
    # As root lintian says on standard error that it would rather not run as root.
    report = subprocess.run(["lintian", "--no-tag-display-limit", deb], capture_output=True, text=True)
    tags = [line for line in report.stdout.splitlines() if LINTIAN_TAG.match(line)]
    for line in tags:
        print("lintian: " + line)
    errors = [line for line in tags if line.startswith("E: ")]
    if report.returncode != 0 and not errors:
        errors.append("lintian failed (exit code %d): %s" % (report.returncode, report.stderr.strip()))
    return ["lintian reports " + e for e in errors]


def changelog_problems(root, deb):
    """The newest entry of the installed changelog is for the version the package has."""
    path = os.path.join(root, "usr", "share", "doc", "vortan", "changelog.gz")
    if not os.path.isfile(path):
        return ["no changelog at /usr/share/doc/vortan/changelog.gz"]
    with gzip.open(path, "rt", encoding="utf-8") as f:
        first = f.readline()
    wanted = "vortan (%s) " % field(deb, "Version")
    return [] if first.startswith(wanted) else ["the changelog starts %r, not %r" % (first, wanted)]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    debs = glob.glob(os.path.join(argv[1], "vortan_*.deb"))
    if len(debs) != 1:
        print("expected one vortan_*.deb in %s, found %r" % (argv[1], debs))
        return 1
    deb = debs[0]
    problems = control_problems(deb) + lintian_problems(deb)
    root = tempfile.mkdtemp(prefix="vortan_deb_")
    try:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        problems += changelog_problems(root, deb)
        for p in problems:
            print(p)
        installed = check_install.main(["check_install.py", root, PREFIX, os.path.abspath(argv[2])])
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%s: %s" % (os.path.basename(deb), "ok" if not problems and installed == 0 else "problems"))
    return 1 if problems or installed != 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
