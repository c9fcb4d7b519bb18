"""Where load3dObject looks for object files, and the warning that explains a failed load.

    object_loading_test.py VORTAN_BINARY

Each case builds a small tree in a scratch folder, runs a one-call script from a chosen
folder and compares standard output, the exit code and the warnings about the load. Standard
output and the exit code must be the same with --no-warnings, which must leave standard error
without any word about the load.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LOAD_FIXTURES = os.path.join(HERE, "scripts", "anim3d", "load_results.files")
VORTAN = None


def fixture(name):
    with open(os.path.join(LOAD_FIXTURES, name), "rb") as f:
        return f.read()


CUBE = fixture("cube.m3d")
TEXT_FORM = b"points 2\n0 0 0\n100 0 0\nedges 1\n1 2\n"

# One call, and its result on standard output; a case that moves starts with a chdir.
SCRIPT = """PROCEDURE main
  IF load3dObject('it', '%s', 14) THEN WRITELN('loaded') ELSE WRITELN('refused') ENDIF
ENDPROC
"""
MOVING_SCRIPT = """PROCEDURE main
  IF chdir('sub') = 0 THEN ENDIF
  IF load3dObject('it', '%s', 14) THEN WRITELN('loaded') ELSE WRITELN('refused') ENDIF
ENDPROC
"""

# (what, files of the tree, folder of the script, folder the run starts in, the name loaded,
#  the result, the warning about the load or None). In files and warnings {root} stands for
# the scratch folder; None as content makes a folder.
CASES = [
    ("missing in the script's own folder", {}, "", "", "missing.m3d", "refused",
     "s.anx:2:1: warning: load3dObject: no object file 'missing.m3d' in {root}"),
    ("a text file given as an object", {"cube.txt": TEXT_FORM}, "", "", "cube.txt", "refused",
     "s.anx:2:1: warning: load3dObject: 'cube.txt' in {root} is a text file, not an object file;"
     " the m3d tool makes one of it ('m3d pack' for its text form, 'm3d from-obj' for a"
     " Wavefront .obj)"),
    ("a truncated object", {"cut.m3d": CUBE[:20]}, "", "", "cut.m3d", "refused",
     "s.anx:2:1: warning: load3dObject: 'cut.m3d' in {root} is not an object file: record 4"
     " (z of point 1) is cut short: the file ends early"),
    ("an object that ends at a record's end", {"short.m3d": CUBE[:24]}, "", "", "short.m3d",
     "refused",
     "s.anx:2:1: warning: load3dObject: 'short.m3d' in {root} is not an object file: record 5"
     " (x of point 2) is missing: the file ends early"),
    ("an empty file", {"empty.m3d": b""}, "", "", "empty.m3d", "refused",
     "s.anx:2:1: warning: load3dObject: 'empty.m3d' in {root} is not an object file: record 1"
     " (point count) is missing: the file ends early"),
    ("a point count above 255", {"many.m3d": fixture("count256.m3d")}, "", "", "many.m3d",
     "refused",
     "s.anx:2:1: warning: load3dObject: 'many.m3d' in {root} is not an object file: record 1"
     " (point count) holds 256, which is not 1 to 255"),
    ("a folder given as an object", {"dir.m3d": None}, "", "", "dir.m3d", "refused",
     "s.anx:2:1: warning: load3dObject: 'dir.m3d' in {root} is not an object file: cannot"
     " read: Is a directory"),
    ("an absolute name names its own folder", {}, "", "", "{root}/gone/x.m3d", "refused",
     "s.anx:2:1: warning: load3dObject: no object file '{root}/gone/x.m3d'"),
    ("a good object: no warning", {"cube.m3d": CUBE}, "", "", "cube.m3d", "loaded", None),
    ("named from another folder: the object beside the script is not read, and said to be there",
     {"ex/cube.m3d": CUBE}, "ex", "", "cube.m3d", "refused",
     "ex/s.anx:2:1: warning: load3dObject: no object file 'cube.m3d' in {root}\n"
     "    a file of that name lies beside the script: run it from its folder (cd {root}/ex)"),
    ("named from another folder: the current directory's object is the one read",
     {"cube.m3d": CUBE, "ex/cube.m3d": b"broken"}, "ex", "", "cube.m3d", "loaded", None),
    ("named from another folder: missing from both places",
     {"ex/other.m3d": CUBE}, "ex", "", "cube.m3d", "refused",
     "ex/s.anx:2:1: warning: load3dObject: no object file 'cube.m3d' in {root}"),
    ("named from another folder: a bad object in the current directory",
     {"cut.m3d": CUBE[:20], "ex/cut.m3d": CUBE}, "ex", "", "cut.m3d", "refused",
     "ex/s.anx:2:1: warning: load3dObject: 'cut.m3d' in {root} is not an object file: record 4"
     " (z of point 1) is cut short: the file ends early"),
    ("run in its own folder: after a chdir only the current directory counts",
     {"cube.m3d": CUBE, "sub": None}, "", "", "cube.m3d", "refused",
     "s.anx:3:1: warning: load3dObject: no object file 'cube.m3d' in {root}/sub"),
]


def load_warnings(stderr):
    """The warning lines about the load with their notes, as one text per warning."""
    warnings = []
    for line in stderr.decode("utf-8", "replace").splitlines():
        if "load3dObject:" in line:
            warnings.append(line)
        elif warnings and line.startswith("    a file of that name"):
            warnings[-1] += "\n" + line
    return warnings


class ObjectLoadingTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.realpath(tempfile.mkdtemp(prefix="vortan_load_"))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def build_tree(self, files, script_folder, loaded):
        for name, content in files.items():
            path = os.path.join(self.root, name)
            if content is None:
                os.makedirs(path, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        folder = os.path.join(self.root, script_folder)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "s.anx"), "w") as f:
            f.write((MOVING_SCRIPT if "sub" in files else SCRIPT) % loaded)

    def run_script(self, start, script_folder, extra):
        start_dir = os.path.join(self.root, start)
        script = os.path.relpath(os.path.join(self.root, script_folder, "s.anx"), start_dir)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        return subprocess.run([VORTAN, "--no-wait"] + extra + [script], cwd=start_dir, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=30)

    def test_cases(self):
        for what, files, script_folder, start, loaded, result, warning in CASES:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                loaded = loaded.format(root=self.root)
                self.build_tree(files, script_folder, loaded)
                warned = self.run_script(start, script_folder, [])
                quiet = self.run_script(start, script_folder, ["--no-warnings"])
                expected = [] if warning is None else [warning.format(root=self.root)]
                self.assertEqual(load_warnings(warned.stderr), expected)
                self.assertEqual(warned.stdout, (result + "\n").encode())
                self.assertEqual(warned.returncode, 0)
                self.assertEqual(quiet.stdout, warned.stdout)
                self.assertEqual(quiet.returncode, 0)
                self.assertEqual(load_warnings(quiet.stderr), [])


if __name__ == "__main__":
    VORTAN = os.path.abspath(sys.argv.pop(1))
    unittest.main()
