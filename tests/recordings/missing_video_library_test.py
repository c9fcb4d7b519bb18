#!/usr/bin/env python3
"""A video asked for where FFmpeg's libraries cannot be loaded (VORTAN_VIDEO_LIBRARY_DIR
points the loader at a folder without them): one line on standard error naming the library
and its Debian package, exit code 1, the file of that name untouched and no temporary file
left; the script itself still runs, and a GIF needs no FFmpeg.

    missing_video_library_test.py VORTAN
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = "PROCEDURE main\n  WRITELN('ran')\nENDPROC\n"
OLD = b"an older video\n"


def main():
    vortan = os.path.abspath(sys.argv[1])
    problems = []
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "s.anx"), "w") as f:
            f.write(SCRIPT)
        env = dict(os.environ, VORTAN_VIDEO_LIBRARY_DIR=os.path.join(work, "no-such-folder"))
        for name in ("old.mp4", "old.webm"):
            with open(os.path.join(work, name), "wb") as f:
                f.write(OLD)
            done = subprocess.run([vortan, "--headless", "--no-wait", "--record", name, "s"],
                                  cwd=work, capture_output=True, env=env, timeout=60)
            err = done.stderr.decode()
            expected = ("vortan: cannot write %s: video needs FFmpeg's libavutil.so.57, which "
                        "could not be loaded (install libavutil57)\n" % name)
            if (done.returncode, err, done.stdout) != (1, expected, b"ran\n"):
                problems.append("%s: exit %d, stdout %r, stderr %r; expected 1 and %r"
                                % (name, done.returncode, done.stdout, err, expected))
            with open(os.path.join(work, name), "rb") as f:
                if f.read() != OLD:
                    problems.append("%s was changed" % name)
        done = subprocess.run([vortan, "--headless", "--no-wait", "--record", "a.gif", "s"],
                              cwd=work, capture_output=True, env=env, timeout=60)
        if done.returncode != 0 or not os.path.exists(os.path.join(work, "a.gif")):
            problems.append("a GIF without FFmpeg: exit %d, %r" % (done.returncode, done.stderr))
        left = sorted(n for n in os.listdir(work) if n.startswith("."))
        if left:
            problems.append("temporary files left: %r" % left)
    for p in problems:
        print("FAIL:", p)
    print("missing FFmpeg: %s" % ("%d problems" % len(problems) if problems else "all good"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
