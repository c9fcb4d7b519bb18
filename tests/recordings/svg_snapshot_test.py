#!/usr/bin/env python3
"""vortan --snapshot FILE.svg on every example, drawn by rsvg-convert, against the PNG
snapshot of the same run. The tolerance: every line pixel of either picture has a pixel of
the same colour at most one pixel away (across, down or diagonally) in the other; the
background is the same colour. The SVG draws only the lines that show, so an erased line
left in it, a line dropped from it or one in the wrong colour fails.

    svg_snapshot_test.py VORTAN EXAMPLES_DIR
"""
import os
import subprocess
import sys

import media_tools as mt

NEAR = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]


def lit_pixels(frame):
    """{(x, y): (r, g, b)} of the pixels that are not black."""
    lit = {}
    for i in range(0, len(frame), 3):
        rgb = frame[i:i + 3]
        if rgb != b"\0\0\0":
            lit[((i // 3) % mt.WIDTH, (i // 3) // mt.WIDTH)] = bytes(rgb)
    return lit


def unmatched(source, other):
    """The pixels of source with no pixel of the same colour near them in other."""
    return [p for p, colour in source.items()
            if not any(other.get((p[0] + dx, p[1] + dy)) == colour for dx, dy in NEAR)]


def check_example(run, example):
    for name in (example + ".png", example + ".svg"):
        done = run.run(example, "--snapshot", name)
        if done.returncode not in (0, 100):
            return ["%s: --snapshot %s ended with %d" % (example, name, done.returncode)]
    drawn = run.path(example + "-svg.png")
    subprocess.run(["rsvg-convert", "-o", drawn, run.path(example + ".svg")], check=True)
    shot = lit_pixels(mt.decoded_frames(run.path(example + ".png"))[0])
    svg = lit_pixels(mt.decoded_frames(drawn)[0])
    lost, extra = unmatched(shot, svg), unmatched(svg, shot)
    print("%s: %d line pixels in the PNG, %d in the SVG drawn" % (example, len(shot), len(svg)))
    problems = []
    if lost:
        problems.append("%s: %d pixels of the PNG missing from the SVG, e.g. %r"
                        % (example, len(lost), lost[:3]))
    if extra:
        problems.append("%s: %d pixels of the SVG not in the PNG, e.g. %r"
                        % (example, len(extra), extra[:3]))
    return problems


def main():
    vortan, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    mt.need_tools("ffmpeg", "rsvg-convert")
    run = mt.ExampleRun(vortan, folder)
    problems = []
    try:
        for example in mt.examples(folder):
            problems += check_example(run, example)
    finally:
        run.close()
    return mt.report(problems, "SVG snapshot")


if __name__ == "__main__":
    sys.exit(main())
