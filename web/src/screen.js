// The canvas that shows the program's 640x480 screen: palette indices painted with the
// program's own palette, shown at a whole multiple of its size, so that every pixel of the
// screen is a square of the same number of the page's pixels: the largest that fits the room
// the page gives it (room() says how much), and never smaller than the screen itself.
export class Screen {
  constructor(canvas, room) {
    this.canvas = canvas;
    this.room = room;
    this.context = canvas.getContext("2d", { willReadFrequently: true });
    this.palette = null;
    this.pending = null;
    this.painting = false;
  }

  fit() {
    const { width, height } = this.room();
    const fits = Math.floor(Math.min(width / this.canvas.width, height / this.canvas.height));
    const scale = Math.max(1, fits);
    this.canvas.style.width = `${this.canvas.width * scale}px`;
    this.canvas.style.height = `${this.canvas.height * scale}px`;
    this.canvas.dataset.scale = String(scale);
  }

  setPalette(bytes) {
    this.palette = bytes;
  }

  // Frames can come faster than the page repaints: only the newest is painted.
  show(pixels, width, height) {
    this.pending = { pixels, width, height };
    if (this.painting) return;
    this.painting = true;
    requestAnimationFrame(() => {
      this.painting = false;
      this.paintPending();
    });
  }

  // Paints at once (the last picture of a run must be there when the run is reported over).
  showNow(pixels, width, height) {
    this.pending = { pixels, width, height };
    this.paintPending();
  }

  paintPending() {
    if (!this.pending || !this.palette) return;
    const { pixels, width, height } = this.pending;
    this.pending = null;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.fit();
    }
    const image = this.context.createImageData(width, height);
    const rgba = image.data;
    for (let i = 0, o = 0; i < pixels.length; i++, o += 4) {
      const p = (pixels[i] & 15) * 3;
      rgba[o] = this.palette[p];
      rgba[o + 1] = this.palette[p + 1];
      rgba[o + 2] = this.palette[p + 2];
      rgba[o + 3] = 255;
    }
    this.context.putImageData(image, 0, 0);
  }

  clear() {
    this.pending = null;
    this.context.fillStyle = "#000";
    this.context.fillRect(0, 0, this.canvas.width, this.canvas.height);
  }

  savePng(fileName) {
    this.canvas.toBlob((blob) => download(blob, fileName), "image/png");
  }
}

export function download(blob, fileName) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
