// A panel of text that a run writes into: the console or the messages. Text arrives in
// batches, as fast as a script writes; the panel takes it in at most once a screen refresh,
// each time as a block of its own holding whole lines (the line still being written sits in a
// last block that is replaced), so that the page lays out only what is new and stays
// responsive however much a script writes. It keeps the last `keeps` characters.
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
    this.length = 0;
    this.cut = false;
    this.scheduled = false;
  }

  append(text) {
    if (!text) return;
    this.pending += text;
    if (this.scheduled) return;
    this.scheduled = true;
    requestAnimationFrame(() => this.flush());
  }

  // Everything received so far into the page, now.
  flush() {
    this.scheduled = false;
    if (!this.pending) return;
    let text = this.tail.textContent + this.pending;
    this.length += this.pending.length;
    this.pending = "";
    // More than the panel keeps came in one refresh: only its end is laid out.
    if (text.length > this.keeps) {
      text = text.slice(text.length - this.keeps);
      this.noteCut();
    }
    const lineEnd = text.lastIndexOf("\n") + 1;
    if (lineEnd > 0) {
      const block = document.createElement("div");
      block.textContent = text.slice(0, lineEnd);
      this.element.insertBefore(block, this.tail);
    }
    this.tail.textContent = text.slice(lineEnd);
    this.dropOldest();
    this.element.scrollTop = this.element.scrollHeight;
  }

  dropOldest() {
    if (this.length <= this.keeps * 1.25) return;
    while (this.length > this.keeps && this.element.firstChild !== this.tail) {
      this.length -= this.element.firstChild.textContent.length;
      this.element.firstChild.remove();
    }
    this.noteCut();
  }

  noteCut() {
    if (this.cut) return;
    this.cut = true;
    this.onFirstCut?.();
  }
}
