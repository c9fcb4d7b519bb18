// The playground page: editor, Run and Stop, the gallery of examples, the objects a script
// can load, the screen, the console, Save picture, Record and Share.
import { createEditor, editorText, setEditorText, parseDiagnostics, showDiagnostics } from "./editor.js";
import { Screen, download } from "./screen.js";
import { Panel } from "./panel.js";
import { Runner, convertObj, loadProgram } from "./runner.js";
import { encodeShare, decodeShare } from "./share.js";
import { sendKeysToRuns, keysNote } from "./live_keys.js";
import { useServiceWorker } from "./service_worker_client.js";

const $ = (id) => document.getElementById(id);

const WELCOME = `PROCEDURE main
  WRITELN('Vortan runs.')
ENDPROC
`;

const files = new Map(); // object files the script can load, by name
const screen = new Screen($("screen"));
const editor = createEditor($("editor"), WELCOME);
// Reachable from the browser's console and from the page's tests.
window.vortanEditor = editor;
let stderrText = "";
let decoders = null;
let lastGif = null;

function setState(state, text, code) {
  document.body.dataset.state = state;
  $("status").textContent = text;
  $("status").dataset.code = code ?? "";
  $("run").disabled = state === "running";
  $("stop").disabled = state !== "running";
}

function scriptName() {
  let name = $("script-name").value.trim() || "script.anx";
  if (!name.includes(".")) name += ".anx";
  return name.replace(/[/\\]/g, "_");
}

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
  keyWait(waiting) {
    setState("running", waiting ? "Waiting for a key…" : "Running…" + keysNote());
  },
  palette(bytes) {
    screen.setPalette(bytes);
  },
  frame(pixels, width, height, last) {
    if (last) screen.showNow(pixels, width, height);
    else screen.show(pixels, width, height);
  },
  exit({ code, elapsedMs, startupMs, gif, failure }) {
    panels.console.append(decoders.stdout.decode());
    panels.messages.append(decoders.stderr.decode());
    if (failure) say(`vortan: the run failed: ${failure}\n`);
    panels.console.flush();
    panels.messages.flush();
    markDiagnostics();
    lastGif = gif ? new Blob([gif], { type: "image/gif" }) : null;
    $("save-gif").disabled = lastGif === null;
    const after = elapsedMs === undefined ? "" : ` after ${(elapsedMs / 1000).toFixed(2)} s`;
    setState("ended", `Ended with exit code ${code}${after}`, code);
    $("run").dataset.elapsedMs = String(elapsedMs ?? "");
    $("run").dataset.startupMs = String(startupMs ?? "");
  },
});

async function run() {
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
  try {
    await runner.start({
      scriptName: name,
      files: runFiles,
      stdin: $("stdin").value,
      fps: Number($("fps").value),
      record: $("record").checked,
      keeps: PANEL_KEEPS,
    });
  } catch (error) {
    // The program itself could not be fetched or compiled.
    say(`The program could not start: ${error}\n`);
    setState("ended", "Not run", "");
  }
}

function stop() {
  runner.stop();
  if (document.body.dataset.state === "running") setState("stopped", "Stopped");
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

async function loadExample(example) {
  const text = await (await fetch(`examples/${example.script}`)).text();
  files.clear();
  for (const name of example.objects) {
    files.set(name, new Uint8Array(await (await fetch(`examples/${name}`)).arrayBuffer()));
  }
  $("script-name").value = example.script;
  $("stdin").value = example.stdin ?? "";
  setEditorText(editor, text);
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
}

async function share() {
  const { fragment, leftOut } = await encodeShare(scriptName(), editorText(editor), files);
  history.replaceState(null, "", fragment);
  $("share-link").value = location.href;
  $("share-link").hidden = false;
  $("share-link").select();
  if (leftOut.length) say(`Too large for the link, not shared: ${leftOut.join(", ")}\n`);
}

async function restoreShare() {
  const shared = await decodeShare(location.hash);
  if (!shared) return false;
  $("script-name").value = shared.scriptName;
  setEditorText(editor, shared.script);
  for (const [name, bytes] of shared.files) files.set(name, bytes);
  showFiles();
  return true;
}

$("run").onclick = run;
$("stop").onclick = stop;
$("save-png").onclick = () => screen.savePng(scriptName().replace(/\.[^.]*$/, "") + ".png");
$("save-gif").onclick = () => lastGif && download(lastGif, scriptName().replace(/\.[^.]*$/, "") + ".gif");
$("share").onclick = share;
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

setState("idle", "Ready" + keysNote());
sendKeysToRuns(runner, $("screen"));
screen.clear();
screen.fit();
Promise.all([loadProgram(), showGallery(), restoreShare(), useServiceWorker()])
  .then(() => (document.body.dataset.ready = "yes"))
  .catch((error) => say(`The page could not start: ${error}\n`));
