#!/usr/bin/env python3
"""vortan --format and --format --check from the command line: exit codes, what goes to
standard error, and how files are replaced (in place, only when they change, keeping their
permissions, through symbolic links, never half written).

    format_cli_test.py VORTAN_BINARY
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

VORTAN = None

LAID_OUT = b"PROCEDURE main\n  WRITELN('x')\nENDPROC\n"
UNLAID = b"procedure main\nwriteln('x')   \nendproc\n"
UNFOLLOWABLE = b"PROCEDURE main\n  ENDIF\nENDPROC\n"


class FormatCommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="vortan_format_cli_")
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, data, mode=None):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(path, mode)
        return path

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def vortan(self, *args, prefix=()):
        proc = subprocess.run([*prefix, VORTAN, *args], cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        self.assertEqual(proc.stdout, b"", "standard output stays empty")
        return proc.returncode, proc.stderr.decode()

    def test_check_exit_codes_and_names(self):
        self.write("good.anx", LAID_OUT)
        self.write("bad.anx", UNLAID)
        cases = [
            (["good.anx"], 0, ""),
            (["bad.anx"], 1, "vortan: bad.anx would be reformatted\n"),
            (["good.anx", "bad.anx"], 1, "vortan: bad.anx would be reformatted\n"),
        ]
        for files, code, errors in cases:
            with self.subTest(files=files):
                self.assertEqual(self.vortan("--format", "--check", *files), (code, errors))
                self.assertEqual(self.vortan("--check", "--format", *files), (code, errors))
        self.assertEqual(self.read("bad.anx"), UNLAID, "--check writes nothing")

    def test_rewrites_in_place_keeping_permissions(self):
        self.write("bad.anx", UNLAID, mode=0o640)
        self.assertEqual(self.vortan("--format", "bad"), (0, ""))  # ".anx" added as for a run
        self.assertEqual(self.read("bad.anx"), LAID_OUT)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.dir, "bad.anx")).st_mode), 0o640)
        self.assertEqual(sorted(os.listdir(self.dir)), ["bad.anx"], "no temporary file left")
        self.assertEqual(self.vortan("--format", "--check", "bad.anx"), (0, ""))

    def test_unchanged_file_is_not_written(self):
        path = self.write("good.anx", LAID_OUT)
        os.utime(path, (1000000000, 1000000000))
        self.assertEqual(self.vortan("--format", "good.anx"), (0, ""))
        self.assertEqual(os.stat(path).st_mtime, 1000000000)

    def test_symbolic_link_leads_to_the_file_rewritten(self):
        self.write("real.anx", UNLAID)
        os.symlink("real.anx", os.path.join(self.dir, "link.anx"))
        self.assertEqual(self.vortan("--format", "link.anx"), (0, ""))
        self.assertTrue(os.path.islink(os.path.join(self.dir, "link.anx")))
        self.assertEqual(self.read("real.anx"), LAID_OUT)

    def test_unreadable_file_named_with_reason_others_still_done(self):
        self.write("bad.anx", UNLAID)
        code, errors = self.vortan("--format", "missing.anx", "bad.anx")
        self.assertEqual(code, 1)
        self.assertEqual(errors, "vortan: cannot read missing.anx: No such file or directory\n")
        self.assertEqual(self.read("bad.anx"), LAID_OUT)
        os.mkdir(os.path.join(self.dir, "folder.anx"))
        self.assertEqual(self.vortan("--format", "--check", "folder.anx"),
                         (1, "vortan: cannot read folder.anx: Is a directory\n"))

    @unittest.skipIf(os.geteuid() == 0 and not shutil.which("setpriv"),
                     "permissions do not bind the superuser, and setpriv is missing")
    def test_unwritable_folder_named_with_reason(self):
        # The superuser runs the program as nobody, whom the permissions bind.
        prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
        if prefix and subprocess.run([*prefix, VORTAN, "--version"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("nobody cannot run the program where it was built")
        os.chmod(self.dir, 0o755)
        sub = os.path.join(self.dir, "locked")
        os.mkdir(sub)
        with open(os.path.join(sub, "bad.anx"), "wb") as f:
            f.write(UNLAID)
        os.chmod(sub, 0o555)
        try:
            code, errors = self.vortan("--format", "locked/bad.anx", prefix=prefix)
        finally:
            os.chmod(sub, 0o755)
        self.assertEqual((code, errors), (1, "vortan: cannot write locked/bad.anx: Permission denied\n"))
        with open(os.path.join(sub, "bad.anx"), "rb") as f:
            self.assertEqual(f.read(), UNLAID)

    def test_blocks_not_followed_leave_the_file(self):
        self.write("broken.anx", UNFOLLOWABLE)
        message = ("vortan: broken.anx:2: cannot follow the blocks: ENDIF does not fit the routine"
                   " of line 1; the file is left as it is\n")
        for options in (["--format"], ["--format", "--check"]):
            with self.subTest(options=options):
                self.assertEqual(self.vortan(*options, "broken.anx"), (1, message))
        self.assertEqual(self.read("broken.anx"), UNFOLLOWABLE)


if __name__ == "__main__":
    VORTAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
