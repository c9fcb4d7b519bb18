#!/usr/bin/env python3
"""vortan --record FILE.mp4 / FILE.webm on every example: the video decodes (ffprobe) with
the codec, size and pixel format browsers play, as many frames as the GIF of the same run
and the GIF's duration (the frames keep the GIF's times), twice the screen's size, and every
frame, taken back to the screen's size (one pixel of each 2 x 2 square), matches the GIF's
frame with a PSNR of at least 35 dB.

    video_test.py VORTAN EXAMPLES_DIR mp4|webm
"""
import os
import struct
import sys

import media_tools as mt

LEAST_PSNR = 35.0
CODEC = {"mp4": "h264", "webm": "vp9"}


def psnr_per_frame(gif, video):
    """The PSNR of each video frame against the GIF's frame, in dB."""
    try:
        import numpy as np
    except ImportError:
        print("skipped: Python's numpy not installed (tools/install-deps.sh test)")
        sys.exit(mt.SKIP)
    shape = (mt.HEIGHT, mt.WIDTH, 3)
    values = []
    frames = mt.stream_frames(video, 2 * mt.WIDTH, 2 * mt.HEIGHT)
    for expected, got in zip(mt.stream_frames(gif), frames):
        a = np.frombuffer(expected, dtype=np.uint8).reshape(shape).astype(np.int32)
        b = np.frombuffer(got, dtype=np.uint8).reshape(2 * mt.HEIGHT, 2 * mt.WIDTH, 3)
        mse = float(((a - b[::2, ::2].astype(np.int32)) ** 2).mean())
        values.append(10 * np.log10(255.0 ** 2 / max(mse, 1e-10)))
    return values


def gif_duration(path):
    """The sum of the GIF's frame delays, in seconds."""
    with open(path, "rb") as f:
        data = f.read()
    total, at = 0, data.find(b"\x21\xf9\x04")
    while at != -1:
        total += struct.unpack("<H", data[at + 4:at + 6])[0]
        at = data.find(b"\x21\xf9\x04", at + 8)
    return total / 100.0


def top_level_boxes(path):
    with open(path, "rb") as f:
        data = f.read()
    boxes, at = [], 0
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
        boxes.append(kind.decode("latin-1"))
        if size < 8:
            break
        at += size
    return boxes


def check_example(run, example, kind):
    problems = []
    for name in (example + ".gif", example + "." + kind):
        done = run.run(example, "--record", name)
        if done.returncode not in (0, 100) or not os.path.exists(run.path(name)):
            return ["%s: --record %s ended with %d: %s"
                    % (example, name, done.returncode, done.stderr.decode(errors="replace"))]
    gif, video = run.path(example + ".gif"), run.path(example + "." + kind)
    info = mt.probe(video)
    gif_frames = sum(1 for _ in mt.stream_frames(gif))
    expected = {"codec": CODEC[kind], "size": (2 * mt.WIDTH, 2 * mt.HEIGHT), "pix_fmt": "yuv420p",
                "frames": gif_frames}
    got = {k: info[k] for k in expected}
    if got != expected:
        problems.append("%s.%s: %r, expected %r" % (example, kind, got, expected))
    if abs(info["duration"] - gif_duration(gif)) > 0.011:
        problems.append("%s.%s lasts %.3f s, the GIF %.3f s"
                        % (example, kind, info["duration"], gif_duration(gif)))
    if kind == "mp4":
        boxes = top_level_boxes(video)
        if "moov" not in boxes or "mdat" not in boxes or boxes.index("moov") > boxes.index("mdat"):
            problems.append("%s.mp4: the index (moov) does not come before the data: %r"
                            % (example, boxes))
    if info["frames"] == gif_frames:
        values = psnr_per_frame(gif, video)
        psnr = min(values)
        at = values.index(psnr)
        print("%s.%s: %d frames, %.2f s, %d bytes (GIF %d), worst PSNR %.2f dB at frame %d"
              % (example, kind, len(values), info["duration"], os.path.getsize(video),
                 os.path.getsize(gif), psnr, at))
        if psnr < LEAST_PSNR:
            problems.append("%s.%s frame %d: PSNR %.2f dB against the GIF, below %.0f"
                            % (example, kind, at, psnr, LEAST_PSNR))
    return problems


def main():
    vortan, folder, kind = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    mt.need_tools("ffmpeg", "ffprobe")
    run = mt.ExampleRun(vortan, folder)
    problems = []
    try:
        for example in mt.examples(folder):
            problems += check_example(run, example, kind)
    finally:
        run.close()
    return mt.report(problems, "video " + kind)


if __name__ == "__main__":
    sys.exit(main())
