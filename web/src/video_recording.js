// A run recorded as a video by the browser itself (MediaRecorder on the canvas's stream), where
// the browser can: WebM, else MP4. The frames are what the canvas showed, as it showed them.
const FORMATS = [
  { mimeType: "video/webm;codecs=vp9", extension: "webm", label: "WebM video" },
  { mimeType: "video/webm", extension: "webm", label: "WebM video" },
  { mimeType: "video/mp4", extension: "mp4", label: "MP4 video" },
];

// The first format this browser records, or null.
export function videoFormat() {
  if (typeof MediaRecorder === "undefined" || !HTMLCanvasElement.prototype.captureStream) return null;
  return FORMATS.find((format) => MediaRecorder.isTypeSupported(format.mimeType)) ?? null;
}

// A stream paced as fast as possible takes the canvas at the display's rate.
const FRAMES_WHEN_UNPACED = 60;

export class VideoRecording {
  constructor(canvas, fps, format) {
    this.format = format;
    this.chunks = [];
    this.stream = canvas.captureStream(fps > 0 ? fps : FRAMES_WHEN_UNPACED);
    this.recorder = new MediaRecorder(this.stream, { mimeType: format.mimeType });
    this.recorder.ondataavailable = (event) => {
      if (event.data.size > 0) this.chunks.push(event.data);
    };
    this.recorder.start();
  }

  // The video up to now, once the recorder has handed over its last data.
  finish() {
    return new Promise((resolve) => {
      this.recorder.onstop = () => {
        this.stream.getTracks().forEach((track) => track.stop());
        resolve(new Blob(this.chunks, { type: this.format.mimeType.split(";")[0] }));
      };
      this.recorder.stop();
    });
  }
}
