"""--watch off-screen: the script runs again when it or an object file it loaded changes
(through symbolic links too, and when a missing object file appears), a change during a run
cuts that run short, every run starts afresh, the pictures are written after each run, the
runs are told apart by lines on standard error, and a stop signal ends the program with its
usual exit code, leaving no process and no temporary file behind.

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


BUSY = """PROCEDURE main
  VAR ready : TEXT = 'ready.txt' ENDVAR
  WRITELN('busy')
  rewrite(ready) WRITELN(ready, 'ready') close(ready)
  WHILE TRUE WEND
ENDPROC
"""

# The lines between runs on standard error, as patterns.
CHANGED = r"vortan: \d\d:\d\d:\d\d %s changed; run %d"
ENDED = r"vortan: run %d ended with exit code %d after \d+\.\d\d s"
CUT_SHORT = r"vortan: run %d was cut short by a change after \d+\.\d\d s"


class WatchTest(ScratchDirTest):
    def start_watching(self, script, extra=(), stdin=subprocess.DEVNULL):
        self.out_path = self.path("stdout")
        self.err_path = self.path("stderr")
        self.out = open(self.out_path, "wb")
        self.addCleanup(self.out.close)
        self.err = open(self.err_path, "wb")
        self.addCleanup(self.err.close)
        return self.start(["--watch", "--no-warnings"] + list(extra) + [script],
                          stdout=self.out, stderr=self.err, stdin=stdin)

    def console(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode()

    def errors(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode()

    def notes(self):
        """The program's own lines on standard error (not the script's error reports)."""
        return [line for line in self.errors().splitlines() if line.startswith("vortan: ")]

    step = ""  # what the test did last, for a failure's message

    def wait_until(self, proc, done, what, shown):
        what = (self.step + ": " if self.step else "") + what
        deadline = time.monotonic() + RUN_TIMEOUT
        while not done():
            if proc.poll() is not None:
                self.fail("the program ended (exit code %d) before %s; %r"
                          % (proc.returncode, what, shown()))
            if time.monotonic() > deadline:
                self.fail("%s did not come within %d seconds; %r" % (what, RUN_TIMEOUT, shown()))
            time.sleep(0.02)

    def wait_for_output(self, proc, text):
        """Waits until the console ends with text."""
        self.wait_until(proc, lambda: self.console().endswith(text),
                        "writing %r" % text, self.console)

    def wait_for_run_end(self, proc, run):
        """Waits until standard error says that the run has ended."""
        ended = "vortan: run %d " % run
        self.wait_until(proc, lambda: any(n.startswith(ended) for n in self.notes()),
                        "the end of run %d" % run, self.errors)

    def assert_notes(self, patterns):
        notes = self.notes()
        self.assertEqual(len(notes), len(patterns), notes)
        for note, pattern in zip(notes, patterns):
            self.assertRegex(note, "^" + pattern + "$")

    def output_without_watching(self, script):
        """What the script writes on standard output when run once, without --watch."""
        return subprocess.run([process_support.VORTAN, "--no-warnings", script], cwd=self.work,
                              env=process_support.environment(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=RUN_TIMEOUT).stdout.decode()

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
                                 ["cube.m3d", "film.gif", "s.anx", "shot.png", "stderr",
                                  "stdout"])
                self.assertIn("s.anx:2:11: error: ) Expected.", self.errors())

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
        # Only the lines between runs: no picture failed to be written.
        self.assertEqual([line for line in self.errors().splitlines() if not line.startswith("vortan: ")], [])
        self.assertNotIn("cannot write", self.errors())
        self.assertEqual(sorted(os.listdir(self.path("sub"))), ["left_open.txt"])
        self.assertTrue(self.picture("shot.png").startswith(b"\x89PNG"))
        self.assertTrue(self.picture("film.gif").startswith(b"GIF89a"))


    def test_runs_are_told_apart_on_standard_error(self):
        # Standard output holds the runs' own output and nothing else; standard error has a
        # line after each run and one before each run but the first, which names the file
        # that changed: the script or an object file it loaded.
        shutil.copy(CUBE, self.path("obj.m3d"))
        self.write("s.anx", SHOWS_THE_OBJECT)
        loaded = self.output_without_watching("s.anx")
        self.write("broken.anx", BROKEN)
        failed = self.output_without_watching("broken.anx")
        proc = self.start_watching("s.anx")
        self.wait_for_run_end(proc, 1)
        shutil.copy(CUBE, self.path("obj.m3d"))  # written again in place
        self.wait_for_run_end(proc, 2)
        self.replace("s.anx", BUSY)
        self.wait_for_file(proc, "ready.txt")
        self.replace("s.anx", BROKEN)
        self.wait_for_run_end(proc, 4)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)
        self.assertEqual(self.console(), loaded + loaded + "busy\n" + failed)
        self.assert_notes([ENDED % (1, 0),
                           CHANGED % ("obj.m3d", 2), ENDED % (2, 0),
                           CHANGED % ("s.anx", 3), CUT_SHORT % 3,
                           CHANGED % ("s.anx", 4), ENDED % (4, 100)])

    def test_a_symbolic_link_and_its_target_are_both_watched(self):
        # The script is a link into a folder; each way of changing what the link leads to
        # runs it again.
        os.mkdir(self.path("lib"))
        for version in ("1", "2"):
            self.write("lib/v%s.anx" % version, SAYS % ("version " + version))
        os.symlink("lib/v1.anx", self.path("s.anx"))

        def repoint_by_renaming(target):  # as ln -sfn does it
            os.symlink(target, self.path("s.anx.new"))
            os.replace(self.path("s.anx.new"), self.path("s.anx"))

        def repoint_by_removing(target):
            os.remove(self.path("s.anx"))
            os.symlink(target, self.path("s.anx"))

        def replace_by_a_plain_file():
            os.remove(self.path("s.anx"))
            self.write("s.anx", SAYS % "plain file")

        changes = [
            ("target written in place", lambda: self.write("lib/v1.anx", SAYS % "edited"),
             "edited"),
            ("target renamed over", lambda: self.replace("lib/v1.anx", SAYS % "saved"),
             "saved"),
            ("link re-pointed by renaming", lambda: repoint_by_renaming("lib/v2.anx"),
             "version 2"),
            ("link removed and made again", lambda: repoint_by_removing("lib/v1.anx"),
             "saved"),
            ("link replaced by a plain file", replace_by_a_plain_file, "plain file"),
        ]
        proc = self.start_watching("s.anx")
        self.wait_for_run_end(proc, 1)
        expected = "version 1\n"
        for run, (change, act, says) in enumerate(changes, start=2):
            self.step = "after the change: " + change
            act()
            expected += says + "\n"
            self.wait_for_output(proc, expected)
            self.wait_for_run_end(proc, run)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)
        self.assertEqual(self.console(), expected)

    def test_a_missing_object_file_is_watched_for(self):
        # An object file that is not there when the run looks for it runs the script again
        # when it comes: made for the first time, or put back after it was moved away.
        self.write("s.anx", SHOWS_THE_OBJECT)
        missing = "obj.m3d cannot be read\n"
        loaded = "loaded, centre at x 50\n"
        changes = [
            ("made", lambda: shutil.copy(CUBE, self.path("obj.m3d")), loaded),
            ("moved away", lambda: os.rename(self.path("obj.m3d"), self.path("obj.bak")),
             missing),
            ("put back", lambda: os.rename(self.path("obj.bak"), self.path("obj.m3d")), loaded),
        ]
        proc = self.start_watching("s.anx")
        expected = missing
        self.wait_for_output(proc, expected)
        self.wait_for_run_end(proc, 1)
        for run, (change, act, says) in enumerate(changes, start=2):
            self.step = "after the change: " + change
            act()
            expected += says
            self.wait_for_output(proc, expected)
            self.wait_for_run_end(proc, run)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)
        self.assertEqual(self.console(), expected)
        self.assert_notes([ENDED % (1, 0)] + [pattern for run in (2, 3, 4) for pattern in
                                              (CHANGED % ("obj.m3d", run), ENDED % (run, 0))])

    def test_other_files_in_the_watched_folders_do_not_count(self):
        # The run writes files beside the script and beside the object file it loaded (the
        # folders watched for their names), then waits for a line: it is not cut short.
        os.mkdir(self.path("objs"))
        shutil.copy(CUBE, self.path("objs/obj.m3d"))
        self.write("s.anx", """PROCEDURE main
  VAR f : TEXT; k : STRING ENDVAR
  IF load3dObject('obj', 'objs/obj.m3d', 15) THEN WRITELN('loaded') ENDIF
  assign(f, 'objs/beside.txt') rewrite(f) WRITELN(f, 'x') close(f)
  assign(f, 'ready.txt') rewrite(f) WRITELN(f, 'x') close(f)
  READLN(k)
  WRITELN('read ', k)
ENDPROC
""")
        proc = self.start_watching("s.anx", stdin=subprocess.PIPE)
        self.wait_for_file(proc, "ready.txt")
        proc.stdin.write(b"go\n")
        proc.stdin.flush()
        self.wait_for_run_end(proc, 1)
        proc.send_signal(signal.SIGINT)
        self.assertEqual(self.wait_for_end(proc), 130)
        self.assertEqual(self.console(), "loaded\nread go\n")
        self.assert_notes([ENDED % (1, 0)])

if __name__ == "__main__":
    process_support.main()
