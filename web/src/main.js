// The playground page: editor, Run and Stop, the gallery of examples, the objects a script
// can load, the screen, the console, Save picture, Save SVG, Record, Share and Help. The script is a
// document kept in the browser as it is edited (script_document.js).
import { createEditor, editorText, parseDiagnostics, showDiagnostics } from "./editor.js";
import { Screen, download } from "./screen.js";
import { Panel } from "./panel.js";
import { Runner, convertObj, loadProgram } from "./runner.js";
import { encodeShare, decodeShare, DamagedShare } from "./share.js";
import { sendKeysToRuns, keysNote } from "./live_keys.js";
import { useServiceWorker } from "./service_worker_client.js";
import { ScriptDocument } from "./script_document.js";
import { storedScript, currentDocument, shareKey } from "./stored_scripts.js";
import { setUpHelp } from "./help.js";
import { setUpTheme } from "./theme.js";
import { VideoRecording, videoFormat } from "./video_recording.js";
import { endStatus } from "./run_status.js";
import { screenRoom, bringScreenIntoView, toggleFullscreen, keepFitted } from "./layout.js";
import { DebugPanel, debugExtensions, breakpointLines } from "./debug_panel.js";

const $ = (id) => document.getElementById(id);

const WELCOME = `PROCEDURE main
  WRITELN('Vortan runs.')
ENDPROC
`;
const OWN_SCRIPT = { key: "own", original: { scriptName: "script.anx", text: WELCOME } };

const files = new Map(); // object files the script can load, by name

const screen = new Screen($("screen"), screenRoom);
const editor = createEditor($("editor"), "", () => scriptDocument.edited(), debugExtensions(() => debugPanel.breakpointsChanged()));
let toldStorageRefused = false;
const scriptDocument = new ScriptDocument(editor, $("script-name"), (edited) => {
  $("revert").disabled = !edited;
  if (!scriptDocument.storageRefused || toldStorageRefused) return;
  toldStorageRefused = true;
  say("This browser does not keep the script (its storage is full or turned off): Download keeps it.\n");
});
// Reachable from the browser's console and from the page's tests.
window.vortanEditor = editor;
let debugPanel; // made once the runner is
let stderrText = "";
let decoders = null;
let recording = null; // {blob, extension} of the last run recorded
let video = null; // the video being recorded
let pictureSvg = null; // the run's picture as the program's SVG text, the newest it sent

function setState(state, text, code, outcome = "") {
  document.body.dataset.state = state;
  document.body.dataset.outcome = outcome;
  $("status").textContent = text;
  $("status").dataset.code = code ?? "";
  $("run").disabled = state === "running";
  $("debug").disabled = state === "running" || !debugPanel?.available;
  $("stop").disabled = state !== "running";
}

function scriptName() {
  let name = $("script-name").value.trim() || "script.anx";
  if (!name.includes(".")) name += ".anx";
  return name.replace(/[/\\]/g, "_");
}

const baseName = () => scriptName().replace(/\.[^.]*$/, "");

// Each panel keeps the last PANEL_KEEPS characters, so that a script writing without end
// neither fills the page's memory nor keeps it busy laying text out.
const PANEL_KEEPS = 256 << 10;
const panels = {};
for (const [id, label] of [["console", "console"], ["messages", "messages"]]) {
  panels[id] = new Panel($(id), {
    keeps: PANEL_KEEPS,
    onFirstCut: () => say(`Only the last ${PANEL_KEEPS >> 10} KB of the ${label} are kept.\n`),
  });
}

// A message of the page's own.
function say(text) {
  panels.messages.append(text);
}

// The diagnostics are looked for in the start of standard error, where a run puts them.
const DIAGNOSTICS_READ = 1 << 20;
let diagnosticsScheduled = false;

function markDiagnostics() {
  diagnosticsScheduled = false;
  showDiagnostics(editor, parseDiagnostics(stderrText, scriptName()));
}

function showEnd(code, elapsedMs, failure) {
  const { text, outcome } = endStatus(code, elapsedMs, stderrText, failure);
  setState("ended", text, code, outcome);
}

let runs = 0; // a video finished after the next run started is not that run's

async function finishVideo() {
  const ending = video;
  video = null;
  if (!ending) return;
  const run = runs;
  // The last picture reaches the canvas's stream with the next frame the page paints.
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const blob = await ending.finish();
  if (run !== runs) return;
  recording = { blob, extension: ending.format.extension };
  $("save-gif").disabled = false;
}

const runner = new Runner({
  stdout(bytes, dropped) {
    if (dropped) panels.console.noteCut();
    panels.console.append(decoders.stdout.decode(bytes, { stream: true }));
  },
  stderr(bytes, dropped) {
    if (dropped) panels.messages.noteCut();
    const text = decoders.stderr.decode(bytes, { stream: true });
    if (stderrText.length < DIAGNOSTICS_READ) stderrText += text;
    panels.messages.append(text);
    if (diagnosticsScheduled) return;
    diagnosticsScheduled = true;
    requestAnimationFrame(markDiagnostics);
  },
  debugStop: (stop) => debugPanel.stopped(stop),
  debugRun: () => debugPanel.show("running"),
  keyWait(waiting) {
    setState("running", waiting ? "Waiting for a key…" : "Running…" + keysNote());
  },
  palette(bytes) {
    screen.setPalette(bytes);
  },
  svg(text) {
    pictureSvg = text;
    $("save-svg").disabled = false;
  },
  frame(pixels, width, height, last) {
    if (last) screen.showNow(pixels, width, height);
    else screen.show(pixels, width, height);
  },
  exit({ code, elapsedMs, startupMs, gif, failure }) {
    const tail = decoders.stderr.decode();
    stderrText += tail;
    panels.console.append(decoders.stdout.decode());
    panels.messages.append(tail);
    if (failure) say(`vortan: the run failed: ${failure}\n`);
    panels.console.flush();
    panels.messages.flush();
    markDiagnostics();
    if (gif) recording = { blob: new Blob([gif], { type: "image/gif" }), extension: "gif" };
    $("save-gif").disabled = recording === null;
    showEnd(code, elapsedMs, failure);
    debugPanel.ended();
    $("run").dataset.elapsedMs = String(elapsedMs ?? "");
    $("run").dataset.startupMs = String(startupMs ?? "");
    finishVideo();
  },
});

debugPanel = new DebugPanel(editor, runner, {
  panel: $("debug-panel"),
  note: $("debug-note"),
  where: $("debug-where"),
  stack: $("debug-stack"),
  variables: $("debug-variables"),
  buttons: {
    pause: $("debug-pause"),
    continue: $("debug-continue"),
    stepIn: $("debug-step"),
    stepOver: $("debug-over"),
    stepOut: $("debug-out"),
  },
});

// debug: under the debugger, stopping at the editor's breakpoints.
async function run(debug = false) {
  const name = scriptName();
  const source = new TextEncoder().encode(editorText(editor));
  const runFiles = Object.fromEntries(files);
  runFiles[name] = source;
  panels.console.clear();
  panels.messages.clear();
  stderrText = "";
  decoders = { stdout: new TextDecoder(), stderr: new TextDecoder() };
  showDiagnostics(editor, []);
  setState("running", "Running…" + keysNote());
  bringScreenIntoView();
  const fps = Number($("fps").value);
  const format = $("record").checked ? $("record-format").value : "none";
  finishVideo(); // one still recording from a run stopped a moment ago is dropped
  runs++;
  recording = null;
  $("save-gif").disabled = true;
  pictureSvg = null;
  $("save-svg").disabled = true;
  if (debug) debugPanel.started();
  if (format !== "gif" && format !== "none") video = new VideoRecording($("screen"), fps, videoFormat());
  try {
    await runner.start({
      scriptName: name,
      files: runFiles,
      stdin: $("stdin").value,
      fps,
      record: format === "gif",
      keeps: PANEL_KEEPS,
      debug: debug ? breakpointLines(editor) : null,
    });
  } catch (error) {
    // The program itself could not be fetched or compiled.
    say(`The program could not start: ${error}\n`);
    setState("ended", "Not run", "", "failed");
    finishVideo();
  }
}

function stop() {
  runner.stop();
  debugPanel.ended();
  if (document.body.dataset.state === "running") setState("stopped", "Stopped");
  finishVideo();
}

function showFiles() {
  const list = $("files");
  list.textContent = "";
  for (const [name, bytes] of files) {
    const item = document.createElement("li");
    item.textContent = `${name} (${bytes.length} bytes) `;
    const remove = document.createElement("button");
    remove.textContent = "Remove";
    remove.onclick = () => {
      files.delete(name);
      showFiles();
    };
    item.append(remove);
    list.append(item);
  }
}

// An OBJ file becomes NAME.M3D (the name in capitals, as scripts usually name objects).
async function addFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const base = file.name.replace(/\.[^.]*$/, "");
  if (!/\.obj$/i.test(file.name)) {
    files.set(file.name, bytes);
    return;
  }
  const target = `${base.toUpperCase()}.M3D`;
  const result = await convertObj(file.name, bytes, target);
  if (result.code === 0) files.set(target, result.bytes);
  say(result.text || (result.code === 0 ? "" : `m3d from-obj failed (${result.code})\n`));
}

async function addFiles(list) {
  for (const file of list) await addFile(file);
  showFiles();
}

// A document other than a share leaves the share link's address behind, so that coming back
// opens that document and not the share again.
function leaveShareAddress() {
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
}

async function loadExample(example) {
  const text = await (await fetch(`examples/${example.script}`)).text();
  files.clear();
  for (const name of example.objects) {
    files.set(name, new Uint8Array(await (await fetch(`examples/${name}`)).arrayBuffer()));
  }
  $("stdin").value = example.stdin ?? "";
  leaveShareAddress();
  scriptDocument.load({
    key: `example:${example.name}`,
    example: example.name,
    original: { scriptName: example.script, text },
  });
  showDiagnostics(editor, []);
  showFiles();
}

async function showGallery() {
  const examples = await (await fetch("examples/index.json")).json();
  for (const example of examples) {
    const button = document.createElement("button");
    button.textContent = example.name;
    button.title = example.summary;
    button.dataset.example = example.name;
    button.onclick = () => loadExample(example);
    $("gallery").append(button);
  }
  return examples;
}

let shareNoteTimer = 0;
const SHARE_NOTE_MS = 4000;

function noteShare(text) {
  $("share-note").textContent = text;
  $("share-note").hidden = false;
  clearTimeout(shareNoteTimer);
  shareNoteTimer = setTimeout(() => ($("share-note").hidden = true), SHARE_NOTE_MS);
}

async function share() {
  const { fragment, leftOut } = await encodeShare(scriptName(), editorText(editor), files);
  history.replaceState(null, "", fragment);
  $("share-link").value = location.href;
  $("share-link").hidden = false;
  $("share-link").select();
  try {
    await navigator.clipboard.writeText(location.href);
    noteShare("Link copied to the clipboard");
  } catch {
    noteShare("Copy the link below (the browser did not let the page copy it)");
  }
  if (leftOut.length) say(`Too large for the link, not shared: ${leftOut.join(", ")}\n`);
}

function showNotice(text) {
  $("notice").textContent = text;
  $("notice").hidden = false;
}

// True when the address held a share that could be shown.
async function openShare() {
  let shared;
  try {
    shared = await decodeShare(location.hash);
  } catch (error) {
    if (!(error instanceof DamagedShare)) throw error;
    showNotice(`This share link is damaged: ${error.message}. The page shows the script it had before.`);
    return false;
  }
  if (!shared) return false;
  for (const [name, bytes] of shared.files) files.set(name, bytes);
  showFiles();
  scriptDocument.load({ key: shareKey(location.hash), original: { scriptName: shared.scriptName, text: shared.script } });
  return true;
}

// The share in the address, else the document shown last, else the page's own script.
async function openFirstDocument(examples) {
  if (await openShare()) return;
  const last = currentDocument();
  const example = examples.find((e) => e.name === last?.example);
  if (example) return loadExample(example);
  const kept = last?.key ? storedScript(last.key) : null;
  if (kept?.original) return scriptDocument.load({ key: last.key, original: kept.original });
  scriptDocument.load(OWN_SCRIPT);
}

async function showHelp(examples) {
  let builtins = [];
  try {
    builtins = await (await fetch("builtins.json")).json();
  } catch (error) {
    say(`The list of built-in commands could not be read: ${error}\n`);
  }
  setUpHelp({ builtins, examples, onExample: loadExample });
}

async function startPage() {
  const examples = await showGallery();
  await Promise.all([openFirstDocument(examples), showHelp(examples)]);
}

function offerVideo() {
  const format = videoFormat();
  if (!format) return;
  const option = document.createElement("option");
  option.value = format.extension;
  option.textContent = format.label;
  $("record-format").append(option);
}


$("run").onclick = () => run();
$("debug").onclick = () => run(true);
$("stop").onclick = stop;
$("save-png").onclick = () => screen.savePng(`${baseName()}.png`);
$("save-svg").onclick = () =>
  pictureSvg && download(new Blob([pictureSvg], { type: "image/svg+xml" }), `${baseName()}.svg`);
$("save-gif").onclick = () => recording && download(recording.blob, `${baseName()}.${recording.extension}`);
$("share").onclick = share;
$("revert").onclick = () => scriptDocument.revert();
$("download").onclick = () => scriptDocument.download();
$("open").onclick = () => $("open-file").click();
$("open-file").onchange = async (event) => {
  const [file] = event.target.files;
  event.target.value = ""; // opening the same file again is a change too
  if (!file) return;
  leaveShareAddress();
  await scriptDocument.open(file);
  showDiagnostics(editor, []);
};
$("fullscreen").onclick = () => toggleFullscreen((error) => say(`Fullscreen was refused: ${error}\n`));
$("add-files").onchange = async (event) => {
  const chosen = [...event.target.files];
  event.target.value = ""; // choosing the same file again is a change too
  await addFiles(chosen);
};
editor.dom.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    run();
  }
});
document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape" || document.body.dataset.state !== "running") return;
  event.preventDefault();
  stop();
});
addEventListener("beforeunload", (event) => {
  if (!scriptDocument.key || !scriptDocument.wouldBeLost()) return;
  event.preventDefault();
  event.returnValue = "";
});
keepFitted(screen);

setUpTheme($("theme"));
offerVideo();
setState("idle", "Ready" + keysNote());
sendKeysToRuns(runner, $("screen"));
screen.clear();
screen.fit();
Promise.all([loadProgram(), startPage(), useServiceWorker()])
  .then(() => (document.body.dataset.ready = "yes"))
  .catch((error) => say(`The page could not start: ${error}\n`));
