// Runs of the program in a worker: one worker per run, ended at once by Stop. The compiled
// WebAssembly modules are fetched and compiled once and handed to each worker.
const compiled = {};

function compile(name) {
  compiled[name] ??= WebAssembly.compileStreaming(fetch(name));
  return compiled[name];
}

export class Runner {
  // handlers: stdout(bytes), stderr(bytes), palette(bytes), frame(pixels, width, height, last),
  // exit({code, elapsedMs, gif}). Only the run in progress reaches them.
  constructor(handlers) {
    this.handlers = handlers;
    this.worker = null;
    this.starts = 0; // a Stop while the module is still being fetched cancels that start
  }

  async start({ scriptName, files, stdin, fps, record }) {
    this.stop();
    const start = ++this.starts;
    const wasm = await compile("vortan.wasm");
    if (start !== this.starts) return;
    const worker = new Worker("worker.js");
    this.worker = worker;
    worker.onmessage = (event) => this.receive(worker, event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.receive(worker, { type: "exit", code: 1, failure: event.message });
    };
    worker.postMessage({ type: "run", script: "vortan.js", wasm, scriptName, files, stdin, fps, record });
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    const h = this.handlers;
    switch (message.type) {
      case "stdout":
        return h.stdout(message.bytes);
      case "stderr":
        return h.stderr(message.bytes);
      case "palette":
        return h.palette(message.palette);
      case "frame":
        return h.frame(message.pixels, message.width, message.height, message.last === true);
      case "exit":
        this.end();
        return h.exit(message);
    }
  }

  end() {
    if (this.worker) this.worker.terminate();
    this.worker = null;
  }

  stop() {
    this.starts++;
    this.end();
  }
}

// An OBJ file made into an object file by the object tool ("m3d from-obj") in a worker.
export async function convertObj(sourceName, source, targetName) {
  const wasm = await compile("m3d.wasm");
  const worker = new Worker("worker.js");
  try {
    return await new Promise((resolve, reject) => {
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message));
      };
      worker.postMessage({ type: "convert", script: "m3d.js", wasm, sourceName, source, targetName });
    });
  } finally {
    worker.terminate();
  }
}
