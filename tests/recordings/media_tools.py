"""What the recording tests share: the examples run off-screen into pictures, and pictures
and videos decoded with FFmpeg's command-line tools into raw RGB frames."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests
WIDTH, HEIGHT = 640, 480
FRAME_BYTES = WIDTH * HEIGHT * 3


def need_tools(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: %s not installed (tools/install-deps.sh test)" % ", ".join(missing))
        sys.exit(SKIP)


def examples(folder):
    """The example scripts of the build's examples folder (their objects lie beside them)."""
    return sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".anx"))


class ExampleRun:
    """A copy of the examples folder to run the examples in, since they write files."""

    def __init__(self, vortan, examples_folder):
        self.vortan = vortan
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, "examples")
        shutil.copytree(examples_folder, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def run(self, example, *options, env=None):
        """Runs the example off-screen with its input; returns the completed process."""
        given = os.path.join(self.folder, example + ".in")
        stdin = open(given, "rb") if os.path.exists(given) else subprocess.DEVNULL
        try:
            return subprocess.run([self.vortan, "--headless", "--no-wait", *options, example],
                                  cwd=self.folder, stdin=stdin, capture_output=True,
                                  timeout=300, env=env)
        finally:
            if stdin is not subprocess.DEVNULL:
                stdin.close()

    def close(self):
        self.tmp.cleanup()


def stream_frames(path, width=WIDTH, height=HEIGHT):
    """Every frame of a picture, animation or video as width x height RGB bytes, each frame
    once (not repeated to a fixed rate), one at a time."""
    size = width * height * 3
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo",
                                "-pix_fmt", "rgb24", "-fps_mode", "passthrough", "-"],
                               stdout=subprocess.PIPE)
    try:
        while True:
            raw = decoder.stdout.read(size)
            if len(raw) < size:
                break
            yield raw
    finally:
        decoder.stdout.close()
        decoder.wait()


def decoded_frames(path):
    return list(stream_frames(path))


def probe(path):
    """ffprobe's view of the first video stream and the container: codec, size, pixel format,
    frames counted by decoding them, and the duration in seconds."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                          "-show_entries",
                          "stream=codec_name,width,height,pix_fmt,nb_read_frames:format=duration,format_name",
                          "-of", "json", path], capture_output=True, check=True).stdout
    data = json.loads(out)
    stream = data["streams"][0]
    return {"codec": stream["codec_name"], "size": (stream["width"], stream["height"]),
            "pix_fmt": stream["pix_fmt"], "frames": int(stream["nb_read_frames"]),
            "duration": float(data["format"]["duration"]),
            "format": data["format"]["format_name"]}


def report(problems, what):
    for p in problems:
        print("FAIL:", p)
    print("%s: %s" % (what, "%d problems" % len(problems) if problems else "all good"))
    return 1 if problems else 0
