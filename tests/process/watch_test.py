"""--watch off-screen: the script runs again when it or an object file it loaded changes, a
change during a run cuts that run short, every run starts afresh, the pictures are written
after each run, and a stop signal ends the program with its usual exit code, leaving no
process and no temporary file behind.

    watch_test.py VORTAN_BINARY [--sanitized]
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import RUN_TIMEOUT, ScratchDirTest  # noqa: E402

CUBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window", "cube.m3d")

SAYS = """PROCEDURE main
  WRITELN('%s')
ENDPROC
"""

DRAWS_THE_CUBE = """PROCEDURE main
  IF load3dObject('cube', 'cube.m3d', 14) THEN paint3dObject('cube') ENDIF
  WRITELN('drew the cube')
ENDPROC
"""

BROKEN = """PROCEDURE main
  WRITELN(undeclared)
ENDPROC
"""

SHOWS_THE_OBJECT = """PROCEDURE main
  VAR x : REAL; y : REAL; z : REAL ENDVAR
  IF load3dObject('obj', 'obj.m3d', 15) THEN
    position3dObject('obj', x, y, z)
    WRITELN('loaded, centre at x ', x : 1)
  ELSE
    WRITELN('obj.m3d cannot be read')
  ENDIF
ENDPROC
"""


class WatchTest(ScratchDirTest):
    def start_watching(self, script, extra=(), stdin=subprocess.DEVNULL):
        self.out_path = self.path("stdout")
        self.out = open(self.out_path, "wb")
        self.addCleanup(self.out.close)
        return self.start(["--watch", "--no-warnings"] + list(extra) + [script],
                          stdout=self.out, stdin=stdin)

    def console(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode()

    def wait_for_output(self, proc, text):
        """Waits until the console ends with text."""
        deadline = time.monotonic() + RUN_TIMEOUT
        while not self.console().endswith(text):
            if proc.poll() is not None:
                self.fail("the program ended (exit code %d) before writing %r; it wrote %r"
                          % (proc.returncode, text, self.console()))
            if time.monotonic() > deadline:
                self.fail("%r did not come within %d seconds; the console holds %r"
                          % (text, RUN_TIMEOUT, self.console()))
            time.sleep(0.02)

    def replace(self, name, text):
        """As editors save: a new file renamed over the old one."""
        self.write(name + ".new", text)
        os.replace(self.path(name + ".new"), self.path(name))

    def picture(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_each_change_of_the_script_runs_it_again(self):
        for number, code in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=number.name):
                self.setUp()
                shutil.copy(CUBE, self.path("cube.m3d"))
                self.write("s.anx", SAYS % "first")
                proc = self.start_watching("s.anx", ["--snapshot", "shot.png",
                                                     "--record", "film.gif"])
                self.wait_for_output(proc, "first\n")
                empty_screen = self.picture("shot.png")
                self.write("s.anx", DRAWS_THE_CUBE)  # written in place
                self.wait_for_output(proc, "first\ndrew the cube\n")
                self.assertNotEqual(self.picture("shot.png"), empty_screen)
                self.replace("s.anx", BROKEN)
                self.wait_for_output(proc, "Error recieved : ) Expected.\n")
                self.replace("s.anx", SAYS % "fixed")
                self.wait_for_output(proc, "fixed\n")
                self.assertEqual(self.picture("shot.png"), empty_screen)
                proc.send_signal(number)
                self.assertEqual(self.wait_for_end(proc), code)
                self.assertEqual(sorted(os.listdir(self.work)),
                                 ["cube.m3d", "film.gif", "s.anx", "shot.png", "stdout"])
                self.assertIn("s.anx:2:11: error: ) Expected.", proc.stderr.read().decode())

    def test_a_change_during_a_run_cuts_it_short(self):
        # The run is busy, or waits for a key or a line that never comes (the input stays
        # open): either way the change ends it.
        waits = {"busy": "WHILE TRUE WEND",
                 "readKey": "k := readKey",
                 "READLN": "READLN(k)"}
        for name, wait in waits.items():
            with self.subTest(run=name):
                self.setUp()
                self.write("s.anx", """PROCEDURE main
  VAR k : STRING; ready : TEXT = 'ready.txt' ENDVAR
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  WRITELN('waiting')
  %s
  WRITELN('the wait ended')
ENDPROC
""" % wait)
                proc = self.start_watching("s.anx", stdin=subprocess.PIPE)
                self.wait_for_file(proc, "ready.txt")
                self.write("s.anx", SAYS % "second")
                self.wait_for_output(proc, "waiting\nsecond\n")
                proc.send_signal(signal.SIGINT)
                self.assertEqual(self.wait_for_end(proc), 130)

    def test_a_change_of_a_loaded_object_file_runs_it_again(self):
        shutil.copy(CUBE, self.path("obj.m3d"))
        self.write("s.anx", SHOWS_THE_OBJECT)
        proc = self.start_watching("s.anx")
        loaded = "loaded, centre at x 50\n"
        self.wait_for_output(proc, loaded)
        self.write("obj.m3d", "not an object")  # written in place
        self.wait_for_output(proc, loaded + "obj.m3d cannot be read\n")
        with open(CUBE, "rb") as f:
            cube = f.read()
        with open(self.path("obj.m3d.new"), "wb") as f:
            f.write(cube)
        os.replace(self.path("obj.m3d.new"), self.path("obj.m3d"))  # renamed over it
        self.wait_for_output(proc, loaded + "obj.m3d cannot be read\n" + loaded)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)

    def test_every_run_starts_afresh(self):
        # The same random number, a chdir that works again from where the program started,
        # and the file the last run left open complete before the next run begins. The
        # pictures go where the program started, however far the script moved.
        self.write("s.anx", """PROCEDURE main
  VAR f : TEXT = 'left_open.txt' ENDVAR
  WRITELN('random ', random(1000) : 1, ', chdir ', chdir('sub') : 1)
  rewrite(f)
  WRITELN(f, 'written')
ENDPROC
""")
        os.mkdir(self.path("sub"))
        proc = self.start_watching("s.anx", ["--snapshot", "shot.png", "--record", "film.gif"])
        once = "random 0, chdir 0\n"
        self.wait_for_output(proc, once)
        with open(self.path("sub/left_open.txt")) as f:
            self.assertEqual(f.read(), "written\n")
        os.utime(self.path("s.anx"))  # touched: changed as well
        self.wait_for_output(proc, once + once)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)
        self.assertEqual(proc.stderr.read(), b"")
        self.assertEqual(sorted(os.listdir(self.path("sub"))), ["left_open.txt"])
        self.assertTrue(self.picture("shot.png").startswith(b"\x89PNG"))
        self.assertTrue(self.picture("film.gif").startswith(b"GIF89a"))


if __name__ == "__main__":
    process_support.main()
