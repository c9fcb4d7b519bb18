// One run of the interpreter (or of the object tool) per worker: the page starts a worker,
// sends it one "run" or "convert" message and ends it when the run is over or on Stop, so
// every run starts from a fresh module with nothing left from the one before.
/* global importScripts, createVortan, createM3d */
import { GifRecording } from "./gif_recording.js";
import { KeyRing } from "./key_ring.js";
import { debugHooks } from "./debug_channel.js";

const RUN_FOLDER = "/run";

// Batches of console bytes go to the page at most this often while the run keeps going,
// and always at a frame and at the end.
const OUTPUT_BATCH_MS = 30;

// The page keeps only the end of what a script writes (its panels hold `keeps` characters),
// so a batch holds at most the last 2 x keeps bytes and says how many went before them: a
// script that writes without end cannot send the page more than it can take in.
class StreamToPage {
  constructor(kind, keeps) {
    this.kind = kind;
    this.keeps = keeps;
    this.bytes = [];
    this.dropped = 0;
    this.lastPost = 0;
  }

  add(byte) {
    this.bytes.push(byte);
    if (this.bytes.length >= 2 * this.keeps) {
      this.dropped += this.bytes.length - this.keeps;
      this.bytes = this.bytes.slice(-this.keeps);
    }
    if (byte === 10 && performance.now() - this.lastPost >= OUTPUT_BATCH_MS) this.flush();
  }

  flush() {
    this.lastPost = performance.now();
    if (this.bytes.length === 0) return;
    const chunk = Uint8Array.from(this.bytes);
    postMessage({ type: this.kind, bytes: chunk, dropped: this.dropped }, [chunk.buffer]);
    this.bytes = [];
    this.dropped = 0;
  }
}

function stdinFrom(text) {
  const bytes = new TextEncoder().encode(text);
  let next = 0;
  // null is the end of the input: READ then behaves as at the end of piped input.
  return () => (next < bytes.length ? bytes[next++] : null);
}

function writeFiles(FS, files) {
  FS.mkdir(RUN_FOLDER);
  for (const [name, bytes] of Object.entries(files)) FS.writeFile(`${RUN_FOLDER}/${name}`, bytes);
  FS.chdir(RUN_FOLDER);
}

function startModule(factory, wasmModule, hooks) {
  return factory({
    noInitialRun: true,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasmModule, imports).then((instance) => receive(instance));
      return {};
    },
    ...hooks,
  });
}

// With a ring from the page (key_ring.js), the keys pressed during the run reach the
// program's canvas device, and it sleeps between paced frames; without one it defines
// neither, and the program falls back to the standard-input field and to watching the clock.
function liveKeyHooks(buffer, flushAll) {
  if (!buffer) return {};
  const ring = new KeyRing(buffer);
  return {
    takeKey(wait) {
      const key = ring.take(false);
      if (key || !wait) return key;
      // What the script wrote before it waits for a key is seen while it waits.
      flushAll();
      postMessage({ type: "keywait", waiting: true });
      const pressed = ring.take(true);
      postMessage({ type: "keywait", waiting: false });
      return pressed;
    },
    sleepFor(milliseconds) {
      ring.sleep(milliseconds);
    },
  };
}

// The picture's SVG comes from the program's own vectors: at the end of the run, and at shown
// frames while it goes on, so that the page has it after a Stop. Making it costs time that
// grows with the lines on the screen; at most a tenth of the run's time goes to it.
const SVG_TIME_SHARE = 10;

class VectorsToPage {
  constructor() {
    this.vectors = 0; // their address in the module's memory, once graphics has started
    this.due = 0;
  }

  atFrame(Module) {
    const now = performance.now();
    if (this.vectors === 0 || now < this.due) return;
    Module._vortan_post_vectors(this.vectors);
    const after = performance.now();
    this.due = after + (SVG_TIME_SHARE - 1) * (after - now);
  }
}

function paletteOf(Module) {
  const start = Module._vortan_palette();
  return Array.from(Module.HEAPU8.subarray(start, start + 48));
}

async function runScript(request) {
  const received = performance.now();
  const stdout = new StreamToPage("stdout", request.keeps);
  const stderr = new StreamToPage("stderr", request.keeps);
  let recording = null;
  let palette = null;
  const vectors = new VectorsToPage();
  const flushAll = () => {
    stdout.flush();
    stderr.flush();
  };
  const Module = await startModule(createVortan, request.wasm, {
    preRun: [
      (M) => {
        M.FS.init(stdinFrom(request.stdin), (c) => stdout.add(c), (c) => stderr.add(c));
      },
    ],
    showPicture(pixels, width, height) {
      flushAll();
      const copy = pixels.slice();
      postMessage({ type: "frame", pixels: copy, width, height }, [copy.buffer]);
      vectors.atFrame(Module);
    },
    recordFrame(pixels, width, height) {
      recording.add(pixels, width, height);
    },
    finalPicture(pixels, width, height) {
      flushAll();
      const copy = pixels.slice();
      postMessage({ type: "frame", pixels: copy, width, height, last: true }, [copy.buffer]);
    },
    offerVectors(address) {
      vectors.vectors = address;
    },
    pictureSvg(text) {
      postMessage({ type: "svg", text });
    },
    ...liveKeyHooks(request.keys, flushAll),
    ...debugHooks(request.debug, flushAll),
  });
  palette = paletteOf(Module);
  postMessage({ type: "palette", palette });
  if (request.record) recording = new GifRecording(palette, request.fps);
  writeFiles(Module.FS, request.files);
  const args = [request.scriptName, String(request.fps)];
  if (request.record) args.push("record");
  if (request.debug) args.push("debug");
  const started = performance.now();
  const startupMs = started - received;
  let code;
  try {
    code = Module.callMain(args);
  } catch (error) {
    code = endAfterFault(Module, error, stderr);
  }
  const elapsedMs = performance.now() - started;
  flushAll();
  const gif = recording ? recording.finish() : null;
  postMessage({ type: "exit", code, elapsedMs, startupMs, gif }, gif ? [gif.buffer] : []);
}

// The browser's call stack ran out below the interpreter's own depth limit: the run ends as
// a stack overflow does. Anything else is reported as what it is; neither escapes the worker.
function endAfterFault(Module, error, stderr) {
  if (error instanceof RangeError) {
    try {
      return Module._vortan_end_after_stack_overflow();
    } catch (again) {
      error = again;
    }
  }
  for (const byte of new TextEncoder().encode(`vortan: the run failed: ${error}\n`)) stderr.add(byte);
  return 1;
}

async function convertObject(request) {
  const messages = [];
  const keep = (c) => messages.push(c);
  const Module = await startModule(createM3d, request.wasm, {
    preRun: [(M) => M.FS.init(() => null, keep, keep)],
  });
  writeFiles(Module.FS, { [request.sourceName]: request.source });
  let code;
  try {
    code = Module.callMain(["from-obj", request.sourceName, request.targetName]);
  } catch (error) {
    messages.push(...new TextEncoder().encode(String(error)));
    code = 1;
  }
  const text = new TextDecoder().decode(Uint8Array.from(messages));
  const bytes = code === 0 ? Module.FS.readFile(request.targetName) : null;
  postMessage({ type: "converted", code, text, bytes });
}

onmessage = (event) => {
  const request = event.data;
  importScripts(request.script);
  const work = request.type === "convert" ? convertObject(request) : runScript(request);
  work.catch((error) => postMessage({ type: "exit", code: 1, failure: String(error) }));
};
