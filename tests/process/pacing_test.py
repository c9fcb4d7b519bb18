"""Frames off-screen keep to time when someone is there to see them: when --fps is given,
and when the script reads keys from a terminal. Only a lower bound on the time is checked,
and for a recording, which nobody watches as it is made, a bound far below the paced time.

    pacing_test.py VORTAN_BINARY [--sanitized]
"""
import os
import pty
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest  # noqa: E402

CUBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window", "cube.m3d")

FRAMES = 31
FPS = 60

# Each erase of the cube completes a frame; keyPressed reads the keyboard once a frame.
ANIMATION = """PROCEDURE main
  VAR i : INTEGER; key : BOOLEAN ENDVAR
  IF NOT load3dObject('c', 'cube.m3d', 15) THEN WRITELN('no cube') ENDIF
  FOR i := 1 TO %d
    key := keyPressed
    setColor(15) paint3dObject('c')
    setColor(0) paint3dObject('c')
    rotate3dObject('c', 'y', 5)
  ENDFOR
  WRITELN('done')
ENDPROC
""" % FRAMES


class OffscreenPacingTest(ScratchDirTest):
    def test_frames_keep_to_time(self):
        # The first frame starts the beat; each of the others waits for its time.
        least = (FRAMES - 1) / FPS
        cases = {"--fps given": (["--fps", str(FPS)], False),
                 "keys read from a terminal": ([], True)}
        for name, (options, terminal) in cases.items():
            with self.subTest(case=name):
                self.setUp()
                self.write("spin.anx", ANIMATION)
                shutil.copy(CUBE, self.path("cube.m3d"))
                stdin = subprocess.DEVNULL
                if terminal:
                    controller, stdin = pty.openpty()
                    self.addCleanup(os.close, controller)
                    self.addCleanup(os.close, stdin)
                started = time.monotonic()
                proc = self.start(["--headless", "--no-wait"] + options + ["spin.anx"],
                                  stdin=stdin)
                self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
                took = time.monotonic() - started
                self.assertEqual(proc.stdout.read(), b"done\n")
                self.assertGreaterEqual(took, least, "%d frames took %.3f s" % (FRAMES, took))

    def test_recording_is_not_held_back_by_its_rate(self):
        frames, fps = 121, 10  # twelve seconds, were the frames paced
        self.write("spin.anx", ANIMATION.replace("TO %d" % FRAMES, "TO %d" % frames))
        shutil.copy(CUBE, self.path("cube.m3d"))
        started = time.monotonic()
        proc = self.start(["--headless", "--no-wait", "--fps", str(fps), "--record", "spin.gif",
                           "spin.anx"], stdin=subprocess.DEVNULL)
        self.assertEqual(self.wait_for_end(proc), 0, proc.stderr.read())
        took = time.monotonic() - started
        self.assertLess(took, (frames - 1) / fps / 2, "%d frames took %.3f s" % (frames, took))
        self.assertTrue(os.path.exists(self.path("spin.gif")))


if __name__ == "__main__":
    process_support.main()
