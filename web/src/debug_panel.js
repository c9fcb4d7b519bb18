// The playground's debugger as the page shows it: breakpoints toggled by a click in the
// editor's breakpoint gutter, the line the run stands at highlighted, the buttons that let it
// go on (Continue, Step, Step over, Step out) or stop it (Pause), the call stack, and the
// variables of the current routine and the globals with their types and values. The run
// itself stops where the native debugger stops (src/web/page_debugger.cpp).
import { EditorView, Decoration, GutterMarker, gutter } from "@codemirror/view";
import { StateEffect, StateField, RangeSet } from "@codemirror/state";
import { liveKeysPossible } from "./key_ring.js";

const toggleBreakpoint = StateEffect.define({ map: (pos, mapping) => mapping.mapPos(pos) });
const showCurrentLine = StateEffect.define(); // a line number, or 0 for none

class BreakpointMarker extends GutterMarker {
  toDOM() {
    const dot = document.createElement("span");
    dot.className = "cm-breakpoint";
    dot.textContent = "●";
    return dot;
  }
}
const breakpointMarker = new BreakpointMarker();

// The breakpoints as markers at the starts of their lines; they move with edits.
const breakpointField = StateField.define({
  create: () => RangeSet.empty,
  update(set, transaction) {
    set = set.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(toggleBreakpoint)) continue;
      let there = false;
      set.between(effect.value, effect.value, () => {
        there = true;
      });
      set = there
        ? set.update({ filter: (from) => from !== effect.value })
        : set.update({ add: [breakpointMarker.range(effect.value)] });
    }
    return set;
  },
});

const currentLineMark = Decoration.line({ class: "cm-debug-current" });
const currentLineField = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    marks = marks.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(showCurrentLine)) continue;
      const doc = transaction.state.doc;
      marks = effect.value > 0 && effect.value <= doc.lines
        ? Decoration.set([currentLineMark.range(doc.line(effect.value).from)])
        : Decoration.none;
    }
    return marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// The editor's part: added to its extensions once. onToggle is told after each change.
export function debugExtensions(onToggle) {
  return [
    breakpointField,
    currentLineField,
    gutter({
      class: "cm-breakpoint-gutter",
      markers: (view) => view.state.field(breakpointField),
      initialSpacer: () => breakpointMarker,
      domEventHandlers: {
        mousedown(view, line) {
          view.dispatch({ effects: toggleBreakpoint.of(line.from) });
          onToggle();
          return true;
        },
      },
    }),
  ];
}

export function breakpointLines(view) {
  const lines = [];
  const cursor = view.state.field(breakpointField).iter();
  for (; cursor.value; cursor.next()) lines.push(view.state.doc.lineAt(cursor.from).number);
  return [...new Set(lines)];
}

const frameTitle = (frame) =>
  frame.parameters.length === 0
    ? frame.routine
    : `${frame.routine}(${frame.parameters.map((p) => `${p.name} = ${p.value}`).join(", ")})`;

const REASONS = { entry: "Stopped at the start", breakpoint: "Breakpoint", step: "Stepped", pause: "Paused", fault: "Fault" };

export class DebugPanel {
  // elements: { panel, note, buttons: {pause, stepIn, stepOver, stepOut, continue}, stack, variables, where }
  constructor(editor, runner, elements) {
    this.editor = editor;
    this.runner = runner;
    this.elements = elements;
    const b = elements.buttons;
    b.pause.onclick = () => runner.debug?.pause();
    for (const name of ["continue", "stepIn", "stepOver", "stepOut"]) b[name].onclick = () => this.command(name);
    if (!liveKeysPossible()) {
      elements.note.textContent = "The debugger needs a cross-origin isolated page (shared memory), which this one is not.";
    }
    this.show("idle");
  }

  get available() {
    return liveKeysPossible();
  }

  // The page's breakpoints changed: a debugged run takes them at once.
  breakpointsChanged() {
    this.runner.debug?.setBreakpoints(breakpointLines(this.editor));
  }

  command(name) {
    if (document.body.dataset.debug !== "stopped") return;
    this.runner.debug?.command(name);
  }

  // idle: no debugged run; running; stopped.
  show(state) {
    document.body.dataset.debug = state;
    const e = this.elements;
    e.panel.hidden = state === "idle";
    e.buttons.pause.disabled = state !== "running";
    for (const name of ["continue", "stepIn", "stepOver", "stepOut"]) e.buttons[name].disabled = state !== "stopped";
    if (state !== "stopped") this.editor.dispatch({ effects: showCurrentLine.of(0) });
    if (state === "running") e.where.textContent = "Running…";
  }

  started() {
    this.stops = 0;
    this.elements.stack.textContent = "";
    this.elements.variables.textContent = "";
    this.show("running");
  }

  ended() {
    this.show("idle");
  }

  // Each stop is counted (body[data-debug-stops]), so that one can be told from the next.
  stopped(stop) {
    document.body.dataset.debugStops = String(++this.stops);
    this.show("stopped");
    const line = Math.min(stop.line, this.editor.state.doc.lines);
    this.editor.dispatch({
      effects: [showCurrentLine.of(stop.line), EditorView.scrollIntoView(this.editor.state.doc.line(Math.max(line, 1)).from, { y: "center" })],
    });
    const what = REASONS[stop.reason] ?? stop.reason;
    this.elements.where.textContent = `${what} at line ${stop.line}${stop.description ? `: ${stop.description}` : ""}`;
    this.showStack(stop.frames);
    this.showVariables(stop);
  }

  showStack(frames) {
    const list = this.elements.stack;
    list.textContent = "";
    for (const frame of frames) {
      const item = document.createElement("li");
      item.textContent = `${frameTitle(frame)} at line ${frame.line}`;
      list.append(item);
    }
  }

  showVariables(stop) {
    const table = this.elements.variables;
    table.textContent = "";
    const routine = stop.frames[0]?.routine ?? "";
    for (const [title, variables, scope] of [[`Locals of ${routine}`, stop.locals, "local"], ["Globals", stop.globals, "global"]]) {
      const head = table.insertRow();
      const cell = document.createElement("th");
      cell.colSpan = 3;
      cell.textContent = title;
      head.append(cell);
      for (const v of variables) {
        const row = table.insertRow();
        row.dataset.scope = scope;
        row.dataset.name = v.name;
        for (const text of [v.name, v.type, v.value]) row.insertCell().textContent = text;
      }
    }
  }
}
