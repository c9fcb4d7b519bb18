// Keys pressed in the page go to the run in progress (runner.js, key_ring.js): those pressed
// on the screen, which takes the focus when clicked, and those pressed anywhere else in the
// page except where text is typed (the editor and the fields) or a button would take them. Keys the browser acts on
// itself (Tab, shortcuts with Ctrl, the function keys) go to the run only from the screen.
// Escape never does: it is the page's Stop.
import { liveKeysPossible } from "./key_ring.js";

const TYPING_PLACES = "input, textarea, select, [contenteditable], .cm-editor, button:enabled";
const MODIFIERS = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "Fn", "OS"]);
const BROWSER_KEYS = /^(Tab|F\d+)$/;

function forTheRun(event, screen) {
  if (event.isComposing || event.altKey || event.metaKey || MODIFIERS.has(event.key)) return false;
  if (event.key === "Escape") return false;
  if (event.target === screen) return true;
  if (event.target instanceof Element && event.target.closest(TYPING_PLACES)) return false;
  return !event.ctrlKey && !BROWSER_KEYS.test(event.key);
}

export function sendKeysToRuns(runner, screen) {
  screen.tabIndex = 0;
  document.addEventListener("keydown", (event) => {
    if (runner.running && forTheRun(event, screen) && runner.pressKey(event.key, event.ctrlKey)) {
      event.preventDefault(); // no scrolling by the arrows and the space bar
    }
  });
}

// What the status adds where keys cannot reach a run as it runs.
export function keysNote() {
  return liveKeysPossible() ? "" : " (keys only from standard input: the page is not cross-origin isolated)";
}
