"""Pictures are written under a temporary name beside their file (.NAME.XXXXXX) and renamed
onto it when complete. A run killed outright (SIGKILL) cannot remove its temporary file; the
next run for the same picture does, and nothing else: not a file that only resembles the
name, not one changed after that run started, not one a run still at work is writing.

    picture_leftovers_test.py VORTAN_BINARY [--sanitized]
"""
import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest  # noqa: E402

# Draws, tells the test it is ready, then runs for ever: its recording stays pending.
ENDLESS = """PROCEDURE main
  VAR ready : TEXT = 'ready.txt' ENDVAR
  IF load3dObject('c', 'cube.m3d', 15) THEN
    setColor(14)
    paint3dObject('c')
  ENDIF
  rewrite(ready)
  WRITELN(ready, 'ready')
  close(ready)
  WHILE TRUE WEND
ENDPROC
"""
QUICK = "PROCEDURE main\n  WRITELN('ran')\nENDPROC\n"
CUBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "media",
                    "record_frames.files", "cube.m3d")
HOUR = 3600

# Names beside the pictures that are not temporary files of theirs and must stay.
LOOK_ALIKES = [".anim.gif.ab12", ".anim.gif.abc123.bak", ".anim.gif.ab-123", "anim.gif.abc123",
               ".other.gif.abc123", ".shot.png.abc12", ".shot.png.abcdefg"]


class PictureLeftoverTest(ScratchDirTest):
    def setUp(self):
        super().setUp()
        self.write("endless.anx", ENDLESS)
        self.write("quick.anx", QUICK)
        with open(CUBE, "rb") as source, open(self.path("cube.m3d"), "wb") as copy:
            copy.write(source.read())

    def pending(self, picture):
        """The temporary files beside picture, by the pattern the program gives them."""
        prefix = "." + picture + "."
        return sorted(name for name in os.listdir(self.work)
                      if name.startswith(prefix) and len(name) == len(prefix) + 6
                      and name[len(prefix):].isalnum())

    def record_and_kill(self, picture):
        proc = self.start(["--headless", "--no-wait", "--record", picture, "endless.anx"])
        self.wait_for_file(proc, "ready.txt")
        proc.kill()
        self.assertEqual(self.wait_for_end(proc), -signal.SIGKILL)
        os.remove(self.path("ready.txt"))
        left = self.pending(picture)
        self.assertEqual(len(left), 1, "the killed run left %r" % left)
        return left[0]

    def run_quick(self, *args):
        proc = self.start(["--headless", "--no-wait"] + list(args) + ["quick.anx"])
        self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
        self.assertEqual(proc.stdout.read(), b"ran\n")

    def make(self, name, age_seconds):
        self.write(name, "not a picture\n")
        when = time.time() - age_seconds
        os.utime(self.path(name), (when, when))

    def test_the_next_run_of_the_same_picture_removes_what_a_killed_run_left(self):
        left = self.record_and_kill("anim.gif")
        other = self.record_and_kill("other.gif")  # another picture's leftover
        for name in LOOK_ALIKES:
            self.make(name, HOUR)
        self.make(".shot.png.Ab12Cd", HOUR)  # as a killed snapshot would leave it
        self.make(".shot.png.Zz99Yy", -HOUR)  # changed after the run started
        self.run_quick("--record", "anim.gif", "--snapshot", "shot.png")
        self.assertFalse(os.path.exists(self.path(left)))
        self.assertEqual(self.pending("anim.gif"), [])
        self.assertEqual(self.pending("shot.png"), [".shot.png.Zz99Yy"])
        self.assertTrue(os.path.exists(self.path(other)))
        for name in LOOK_ALIKES:
            self.assertTrue(os.path.exists(self.path(name)), name)
        with open(self.path("anim.gif"), "rb") as f:
            self.assertEqual(f.read(6), b"GIF89a")

    def test_a_recording_still_at_work_keeps_its_temporary_file(self):
        working = self.start(["--headless", "--no-wait", "--record", "anim.gif", "endless.anx"])
        self.wait_for_file(working, "ready.txt")
        pending = self.pending("anim.gif")
        self.assertEqual(len(pending), 1)
        time.sleep(0.05)  # so that the next run surely starts later than the file's last change
        self.run_quick("--record", "anim.gif")
        self.assertEqual(self.pending("anim.gif"), pending)
        working.send_signal(signal.SIGTERM)
        self.assertEqual(self.wait_for_end(working), 128 + signal.SIGTERM)
        self.assertEqual(self.pending("anim.gif"), [])
        with open(self.path("anim.gif"), "rb") as f:
            self.assertEqual(f.read(6), b"GIF89a")


if __name__ == "__main__":
    process_support.main()
