// The animated GIF of a run, made as the native recorder makes it: every completed frame,
// each lasting 100 / fps centiseconds (at least 2; as fast as possible is 2 as well), the
// same frame repeated becoming one longer frame, looping for ever.
import { GIFEncoder } from "gifenc";

const SLOWEST_PLAYED_CENTISECONDS = 2;

export function frameDelayCentiseconds(fps) {
  if (fps <= 0) return SLOWEST_PLAYED_CENTISECONDS;
  return Math.max(SLOWEST_PLAYED_CENTISECONDS, Math.round(100 / fps));
}

function samePixels(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

export class GifRecording {
  constructor(paletteBytes, fps) {
    this.palette = [];
    for (let i = 0; i < paletteBytes.length; i += 3) this.palette.push(paletteBytes.slice(i, i + 3));
    this.delay = frameDelayCentiseconds(fps);
    this.encoder = GIFEncoder();
    this.held = null; // the frame held back until the next one shows how long it lasts
    this.heldDelay = 0;
    this.width = 0;
    this.height = 0;
    this.frames = 0;
  }

  add(pixels, width, height) {
    if (this.held && samePixels(this.held, pixels)) {
      this.heldDelay += this.delay;
      return;
    }
    this.writeHeld();
    this.held = pixels.slice();
    this.heldDelay = this.delay;
    this.width = width;
    this.height = height;
  }

  writeHeld() {
    if (!this.held) return;
    this.encoder.writeFrame(this.held, this.width, this.height, {
      palette: this.palette,
      delay: this.heldDelay * 10, // milliseconds
      repeat: 0,
    });
    this.frames++;
  }

  // The GIF's bytes, or null when no frame was completed.
  finish() {
    this.writeHeld();
    this.held = null;
    if (this.frames === 0) return null;
    this.encoder.finish();
    return this.encoder.bytes();
  }
}
