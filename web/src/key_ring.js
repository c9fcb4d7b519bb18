// Keys from the page to a run, while it runs, and the worker's sleep between paced frames.
//
// A run is one call into WebAssembly that does not return until the script ends, so the
// worker never gets back to its event loop: a message from the page would wait for the end
// of the run. What the page and the worker share is a SharedArrayBuffer: the page writes each
// key event into a ring there and wakes the worker, which waits on it with Atomics.wait when
// readKey finds nothing, and sleeps on another word of it until a paced frame is due. Both
// cost no processor time while they wait.
//
// The other ways were weighed and left: Asyncify (letting the module return to the event
// loop in the middle of a run) makes the whole interpreter larger and slower, for every
// script, to serve the few that read keys; and a run that pauses and resumes itself between
// statements needs an executor that keeps its own stack, which the interpreter does not have.
//
// Shared memory needs a cross-origin isolated page (the COOP and COEP headers, which the
// service worker adds; see service_worker.js). Without it there is no ring: keys then come
// only from the standard-input field, and paced frames wait by watching the clock.
//
// The ring holds UTF-16 code units in 32-bit words. An event is a header word, the length
// of the key's name times two plus one when Ctrl was held, and then the name ("ArrowUp",
// "q"): the program itself turns names into the characters a script reads, with the same
// table as the native window's keys.

const WRITTEN = 0; // words written since the run began; the word the reader waits on
const READ = 1; // words read since the run began
const SLEEP = 2; // never changes: a wait on it only times out
const HEADER_WORDS = 3;
const RING_WORDS = 1024;
const CTRL_FLAG = 1;

export function liveKeysPossible() {
  return globalThis.crossOriginIsolated === true && typeof SharedArrayBuffer === "function";
}

export class KeyRing {
  // A new ring for a run, or one the page made, in the worker.
  constructor(buffer = new SharedArrayBuffer((HEADER_WORDS + RING_WORDS) * 4)) {
    this.buffer = buffer;
    this.words = new Int32Array(buffer);
  }

  // The page's side. A key that finds the ring full is dropped, as a full keyboard buffer
  // drops keys. Returns whether it went in.
  push(name, ctrl) {
    const w = this.words;
    const written = Atomics.load(w, WRITTEN);
    const used = written - Atomics.load(w, READ);
    if (used + 1 + name.length > RING_WORDS) return false;
    w[HEADER_WORDS + (written % RING_WORDS)] = name.length * 2 + (ctrl ? CTRL_FLAG : 0);
    for (let i = 0; i < name.length; i++) {
      w[HEADER_WORDS + ((written + 1 + i) % RING_WORDS)] = name.charCodeAt(i);
    }
    Atomics.store(w, WRITTEN, written + 1 + name.length);
    Atomics.notify(w, WRITTEN);
    return true;
  }

  // The worker's side: the next key event as { name, ctrl }; null when none is there and
  // `wait` is false, else it waits for one.
  take(wait) {
    const w = this.words;
    const read = Atomics.load(w, READ);
    let written = Atomics.load(w, WRITTEN);
    while (written === read) {
      if (!wait) return null;
      Atomics.wait(w, WRITTEN, written);
      written = Atomics.load(w, WRITTEN);
    }
    const header = w[HEADER_WORDS + (read % RING_WORDS)];
    const length = header >> 1;
    let name = "";
    for (let i = 0; i < length; i++) name += String.fromCharCode(w[HEADER_WORDS + ((read + 1 + i) % RING_WORDS)]);
    Atomics.store(w, READ, read + 1 + length);
    return { name, ctrl: (header & CTRL_FLAG) !== 0 };
  }

  sleep(milliseconds) {
    Atomics.wait(this.words, SLEEP, 0, milliseconds);
  }
}
