// A panel of text that a run writes into: the console or the messages. Text arrives in
// batches, as fast as a script writes; the panel takes it in at most every REFRESH_MS, each
// time as a block of its own holding whole lines (the line still being written sits in a last
// block that is replaced), so that the page lays out only what is new and stays responsive
// however much a script writes. It keeps the last `keeps` characters, and says once when it
// first lets earlier ones go.
const REFRESH_MS = 100;

export class Panel {
  constructor(element, { keeps, onFirstCut }) {
    this.element = element;
    this.keeps = keeps;
    this.onFirstCut = onFirstCut;
    this.clear();
  }

  clear() {
    this.element.textContent = "";
    this.tail = document.createElement("div");
    this.element.append(this.tail);
    this.pending = "";
    this.inBlocks = 0; // characters in the blocks before the tail
    this.cut = false;
    this.scheduled = false;
  }

  append(text) {
    if (!text) return;
    this.pending += text;
    if (this.pending.length > 2 * this.keeps) {
      this.pending = this.pending.slice(-this.keeps);
      this.noteCut();
    }
    if (this.scheduled) return;
    this.scheduled = true;
    setTimeout(() => this.flush(), REFRESH_MS);
  }

  // Everything received so far into the page, now.
  flush() {
    this.scheduled = false;
    if (!this.pending) return;
    let text = this.tail.textContent + this.pending;
    this.pending = "";
    if (text.length > this.keeps) {
      text = text.slice(-this.keeps);
      this.noteCut();
    }
    const lineEnd = text.lastIndexOf("\n") + 1;
    if (lineEnd > 0) {
      const block = document.createElement("div");
      block.textContent = text.slice(0, lineEnd);
      this.element.insertBefore(block, this.tail);
      this.inBlocks += lineEnd;
    }
    this.tail.textContent = text.slice(lineEnd);
    this.dropOldest();
    this.element.scrollTop = this.element.scrollHeight;
  }

  dropOldest() {
    while (this.inBlocks + this.tail.textContent.length > this.keeps && this.element.firstChild !== this.tail) {
      this.inBlocks -= this.element.firstChild.textContent.length;
      this.element.firstChild.remove();
      this.noteCut();
    }
  }

  noteCut() {
    if (this.cut) return;
    this.cut = true;
    this.onFirstCut?.();
  }
}
