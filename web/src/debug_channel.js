// What the page and a debugged run share (see key_ring.js for why it is shared memory): the
// page's command at a stop, which the worker waits for with Atomics.wait; Pause pressed while
// the run goes on; and the lines of the breakpoints, with a count of their changes, which
// the program looks at every so many statements.
//
// The numbers of the commands are the program's (src/web/page_debugger.h).
export const COMMANDS = { continue: 1, stepIn: 2, stepOver: 3, stepOut: 4 };
const PAUSE_PRESSED = 1;
const BREAKPOINTS_CHANGED = 2;

const COMMAND = 0; // the command at a stop; 0 while there is none
const PAUSE = 1;
const CHANGES = 2; // of the breakpoints
const COUNT = 3;
const LINES = 4;
const MOST_BREAKPOINTS = 1024;

export class DebugChannel {
  constructor(buffer = new SharedArrayBuffer((LINES + MOST_BREAKPOINTS) * 4)) {
    this.buffer = buffer;
    this.words = new Int32Array(buffer);
    this.changesSeen = -1;
  }

  // The page's side.
  command(name) {
    Atomics.store(this.words, COMMAND, COMMANDS[name]);
    Atomics.notify(this.words, COMMAND);
  }

  pause() {
    Atomics.store(this.words, PAUSE, 1);
  }

  setBreakpoints(lines) {
    const kept = lines.slice(0, MOST_BREAKPOINTS);
    kept.forEach((line, i) => Atomics.store(this.words, LINES + i, line));
    Atomics.store(this.words, COUNT, kept.length);
    Atomics.add(this.words, CHANGES, 1);
  }

  // The worker's side: what the program asks for (page_debugger.cpp).
  poll() {
    const paused = Atomics.exchange(this.words, PAUSE, 0) !== 0;
    const changed = Atomics.load(this.words, CHANGES) !== this.changesSeen;
    return (paused ? PAUSE_PRESSED : 0) | (changed ? BREAKPOINTS_CHANGED : 0);
  }

  breakpoints() {
    this.changesSeen = Atomics.load(this.words, CHANGES);
    const count = Atomics.load(this.words, COUNT);
    return Array.from(this.words.subarray(LINES, LINES + count));
  }

  // Waits for the page's command after the stop was told; a Pause pressed meanwhile is moot.
  waitForCommand() {
    while (Atomics.load(this.words, COMMAND) === 0) Atomics.wait(this.words, COMMAND, 0);
    Atomics.store(this.words, PAUSE, 0);
    return Atomics.exchange(this.words, COMMAND, 0);
  }
}

// The worker's hooks for the program; none when the run is not debugged.
export function debugHooks(buffer, flushAll) {
  if (!buffer) return {};
  const channel = new DebugChannel(buffer);
  return {
    debugStopped(json) {
      flushAll();
      postMessage({ type: "debugstop", stop: JSON.parse(json) });
      const command = channel.waitForCommand();
      postMessage({ type: "debugrun" });
      return command;
    },
    debugPoll: () => channel.poll(),
    debugBreakpoints: () => channel.breakpoints(),
  };
}
