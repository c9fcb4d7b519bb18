// Runs of the program in a worker: one worker per run, ended at once by Stop. Everything a
// run needs is fetched once, when the page loads: the WebAssembly modules compiled, and the
// scripts of the worker and of the modules kept as blob addresses. From then on a run needs
// no network, so the page keeps working offline.
import { KeyRing, liveKeysPossible } from "./key_ring.js";
import { DebugChannel } from "./debug_channel.js";

const loaded = {};

function compile(name) {
  loaded[name] ??= WebAssembly.compileStreaming(fetch(name));
  return loaded[name];
}

function blobAddress(name) {
  loaded[name] ??= fetch(name)
    .then((response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return response.blob();
    })
    .then((blob) => URL.createObjectURL(new Blob([blob], { type: "text/javascript" })));
  return loaded[name];
}

// Starts every fetch at once; resolves when all have arrived.
export function loadProgram() {
  return Promise.all([
    compile("vortan.wasm"),
    compile("m3d.wasm"),
    blobAddress("worker.js"),
    blobAddress("vortan.js"),
    blobAddress("m3d.js"),
  ]);
}

async function startWorker(wasmName, scriptName) {
  const [wasm, worker, script] = await Promise.all([compile(wasmName), blobAddress("worker.js"), blobAddress(scriptName)]);
  return { wasm, worker: new Worker(worker), script };
}

export class Runner {
  // handlers: stdout(bytes, dropped), stderr(bytes, dropped), palette(bytes), frame(pixels, width, height, last),
  // svg(text): the picture as vectors, at shown frames and at the end,
  // exit({code, elapsedMs, gif}), and optionally keyWait(waiting): readKey waits for a key
  // pressed in the page, or has one; debugStop(stop) and debugRun(): a debugged run stands
  // still (debug_channel.js) and goes on. Only the run in progress reaches them.
  constructor(handlers) {
    this.handlers = handlers;
    this.worker = null;
    this.keys = null; // the run's key ring, where the page can share memory with it
    this.debug = null; // the debugged run's channel
    this.starts = 0; // a Stop while the module is still being fetched cancels that start
  }

  get running() {
    return this.worker !== null;
  }

  // A key pressed in the page, by its key event's name ("ArrowUp", "q") and whether Ctrl was
  // held; the program turns it into what readKey gives. False when no run takes it.
  pressKey(name, ctrl) {
    return this.keys !== null && this.keys.push(name, ctrl);
  }

  // keeps: how much of each output stream the page keeps; the worker sends no more.
  // debug: the lines of the breakpoints, for a run under the debugger; it needs shared memory.
  async start({ scriptName, files, stdin, fps, record, keeps, debug = null }) {
    this.stop();
    const start = ++this.starts;
    const { wasm, worker, script } = await startWorker("vortan.wasm", "vortan.js");
    if (start !== this.starts) {
      worker.terminate();
      return;
    }
    this.worker = worker;
    this.keys = liveKeysPossible() ? new KeyRing() : null;
    worker.onmessage = (event) => this.receive(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.receive(worker, { type: "exit", code: 1, failure: event.message });
    };
    this.debug = debug ? new DebugChannel() : null;
    this.debug?.setBreakpoints(debug);
    const keys = this.keys?.buffer;
    const debugBuffer = this.debug?.buffer;
    worker.postMessage({ type: "run", script, wasm, scriptName, files, stdin, fps, record, keeps, keys, debug: debugBuffer });
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    const h = this.handlers;
    switch (message.type) {
      case "stdout":
        return h.stdout(message.bytes, message.dropped);
      case "stderr":
        return h.stderr(message.bytes, message.dropped);
      case "palette":
        return h.palette(message.palette);
      case "frame":
        return h.frame(message.pixels, message.width, message.height, message.last === true);
      case "svg":
        return h.svg(message.text);
      case "keywait":
        return h.keyWait?.(message.waiting);
      case "debugstop":
        return h.debugStop?.(message.stop);
      case "debugrun":
        return h.debugRun?.();
      case "exit":
        this.end();
        return h.exit(message);
    }
  }

  end() {
    if (this.worker) this.worker.terminate();
    this.worker = null;
    this.keys = null;
    this.debug = null;
  }

  stop() {
    this.starts++;
    this.end();
  }
}

// An OBJ file made into an object file by the object tool ("m3d from-obj") in a worker.
export async function convertObj(sourceName, source, targetName) {
  const { wasm, worker, script } = await startWorker("m3d.wasm", "m3d.js");
  try {
    return await new Promise((resolve, reject) => {
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message));
      };
      worker.postMessage({ type: "convert", script, wasm, sourceName, source, targetName });
    });
  } finally {
    worker.terminate();
  }
}
