#!/usr/bin/env python3
"""vortan --record frame%04d.png on every example: one PNG per frame of the GIF of the same
run, numbered from 1 without gaps, each exactly the GIF's frame; and the counter's forms
(%d, %0Nd) name the files as printf would.

    png_sequence_test.py VORTAN EXAMPLES_DIR
"""
import os
import sys

import media_tools as mt


def check_example(run, example):
    os.makedirs(run.path(example + "-frames"), exist_ok=True)
    pattern = os.path.join(example + "-frames", "f%04d.png")
    for name in (example + ".gif", pattern):
        done = run.run(example, "--record", name)
        if done.returncode not in (0, 100):
            return ["%s: --record %s ended with %d: %s"
                    % (example, name, done.returncode, done.stderr.decode(errors="replace"))]
    gif_frames = mt.decoded_frames(run.path(example + ".gif"))
    names = sorted(os.listdir(run.path(example + "-frames")))
    expected = ["f%04d.png" % n for n in range(1, len(gif_frames) + 1)]
    if names != expected:
        return ["%s: wrote %d PNG files %s..., expected %d" % (example, len(names), names[:3],
                                                               len(expected))]
    problems = []
    # FFmpeg reads the numbered files as one sequence.
    pngs = mt.decoded_frames(run.path(pattern))
    for number, (png, gif_frame) in enumerate(zip(pngs, gif_frames), 1):
        if png != gif_frame:
            problems.append("%s: f%04d.png differs from the GIF's frame" % (example, number))
    print("%s: %d PNG files, each the GIF's frame" % (example, len(names)))
    return problems


def check_counter_forms(run):
    problems = []
    for pattern, first, second in [("a%d.png", "a1.png", "a2.png"),
                                   ("b%02d.PNG", "b01.PNG", "b02.PNG")]:
        done = run.run("perspective", "--record", pattern)
        if done.returncode != 0 or not all(os.path.exists(run.path(n)) for n in (first, second)):
            problems.append("--record %s wrote no %s and %s (exit %d)"
                            % (pattern, first, second, done.returncode))
    return problems


def main():
    vortan, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    mt.need_tools("ffmpeg")
    run = mt.ExampleRun(vortan, folder)
    problems = []
    try:
        for example in mt.examples(folder):
            problems += check_example(run, example)
        problems += check_counter_forms(run)
    finally:
        run.close()
    return mt.report(problems, "PNG sequence")


if __name__ == "__main__":
    sys.exit(main())
