// What the playground's browser tests share: a static server for the site on the loopback
// interface, headless Chromium driven by playwright-core, the native program to compare
// with, and the page's own controls.
import { createServer } from "node:http";
import { readFile, readdir, mkdtemp, cp, writeFile, rm } from "node:fs/promises";
import { closeSync, openSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { basename, extname, join, normalize } from "node:path";
import { tmpdir } from "node:os";
import { before, after } from "node:test";
import { chromium } from "playwright-core";

export const SITE = process.env.VORTAN_SITE;
export const NATIVE = process.env.VORTAN_NATIVE;
export const M3D = process.env.VORTAN_M3D;
export const EXAMPLES = process.env.VORTAN_EXAMPLES;
if (!SITE || !NATIVE || !EXAMPLES || !M3D) {
  throw new Error("set VORTAN_SITE, VORTAN_NATIVE, VORTAN_M3D and VORTAN_EXAMPLES (make test-web does)");
}

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".json": "application/json",
};

// Serves the built site, or another folder (a copy of it that a test changes).
export async function serveSite(root = SITE) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(root, path.endsWith("/") ? path + "index.html" : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": TYPES[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The network cut: the server is gone, and so are the connections it kept open.
export function cutNetwork(server) {
  server.close();
  server.closeAllConnections();
}

// The flags keep Chromium from reaching out to the network, which this machine's network
// refuses anyway; every request of the page must go to the local server.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A page of the playground that records what must never happen: an uncaught error, and a
// request to anywhere but the local server.
// The served site and the browser for one test file: made before its tests, closed after
// them. Returns what opens a fresh playground page in that browser.
export function usePlayground() {
  let site;
  let browser;
  before(async () => {
    site = await serveSite();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    site?.server.close();
  });
  return (options) => openPlayground(browser, site.url, options);
}

// Each page has a browser context of its own, so the service worker starts afresh: the page
// registers it and reloads itself once under its control, cross-origin isolated, with keys
// pressed in it live. With serviceWorkers "block" it stays as a first visit leaves it.
export async function openPlayground(browser, url, { serviceWorkers = "allow" } = {}) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 1000 }, serviceWorkers });
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("request", (request) => {
    if (!request.url().startsWith(url) && !request.url().startsWith("blob:") && !request.url().startsWith("data:")) {
      problems.push(`request outside the site: ${request.url()}`);
    }
  });
  page.on("worker", (worker) => worker.on("error", (error) => problems.push(`worker error: ${error}`)));
  await page.goto(url);
  await pageReady(page, serviceWorkers === "block" ? "field" : "live");
  return { page, problems };
}

// Waits for the page to be ready with keys from where asked (body[data-keys]), past the
// reload that brings it under its service worker.
export async function pageReady(page, keys = "live") {
  await page.waitForSelector(`body[data-ready=yes][data-keys=${keys}]`);
}

export async function setScript(page, name, text) {
  await page.fill("#script-name", name);
  await page.evaluate((t) => {
    const view = window.vortanEditor;
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t } });
  }, text);
}

// Adds object files through the page's file field; waits until the list shows them all.
export async function addObjects(page, paths) {
  if (paths.length === 0) return;
  await page.setInputFiles("#add-files", paths);
  await page.waitForFunction(
    (names) => names.every((n) => document.getElementById("files").textContent.includes(n)),
    // An OBJ file is listed as the object made of it: NAME.M3D in capitals.
    paths.map((p) => basename(p)).map((n) => (/\.obj$/i.test(n) ? n.replace(/\.obj$/i, ".M3D").toUpperCase() : n)),
  );
}

export async function editorText(page) {
  return page.evaluate(() => window.vortanEditor.state.doc.toString());
}

// Runs what the page holds and waits for the end of the run. Returns the console, the
// messages and the exit code as the page shows them.
export async function runInPage(page, { fps = "0", stdin = "", timeout = 60000 } = {}) {
  await page.selectOption("#fps", fps);
  await page.fill("#stdin", stdin);
  await page.click("#run");
  await page.waitForSelector("body[data-state=ended]", { timeout });
  return page.evaluate(() => ({
    stdout: document.getElementById("console").textContent,
    stderr: document.getElementById("messages").textContent,
    code: Number(document.getElementById("status").dataset.code),
    elapsedMs: Number(document.getElementById("run").dataset.elapsedMs),
    startupMs: Number(document.getElementById("run").dataset.startupMs),
  }));
}

// The canvas compared with a PNG, pixel by pixel, in the page: the count of pixels that
// differ and where the first one is.
export async function compareCanvasWith(page, png) {
  const dataUrl = `data:image/png;base64,${png.toString("base64")}`;
  return page.evaluate(async (source) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = document.getElementById("screen");
    const expected = new OffscreenCanvas(image.width, image.height).getContext("2d");
    expected.drawImage(image, 0, 0);
    const want = expected.getImageData(0, 0, image.width, image.height).data;
    if (canvas.width !== image.width || canvas.height !== image.height) {
      return { differing: -1, size: `${canvas.width}x${canvas.height} against ${image.width}x${image.height}` };
    }
    const got = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < got.length; i += 4) {
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) {
        differing++;
        first ??= { x: (i / 4) % canvas.width, y: Math.floor(i / 4 / canvas.width) };
      }
    }
    return { differing, first };
  }, dataUrl);
}

// The native program on a copy of the examples folder with the script, off-screen, with the
// picture of the end as a PNG, or as an SVG when `snapshot` names one. Returns stdout, stderr,
// the exit code and the picture (png, or svg as text).
// Standard input is a file, all there before the program starts, as the page's field is: a
// script that reads keys with keyPressed then finds them from its first frame on, where from
// a pipe it might find the first ones a frame or more late on a busy machine.
export async function runNative(scriptName, text, { stdin = "", extraOptions = [], objects = {}, snapshot = "end.png" } = {}) {
  const folder = await mkdtemp(join(tmpdir(), "vortan-web-"));
  let input;
  try {
    await cp(EXAMPLES, folder, { recursive: true });
    await writeFile(join(folder, scriptName), text);
    for (const [name, bytes] of Object.entries(objects)) await writeFile(join(folder, name), bytes);
    await writeFile(join(folder, "standard-input"), stdin);
    input = openSync(join(folder, "standard-input"), "r");
    const env = { ...process.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = spawnSync(
      NATIVE,
      ["--headless", "--no-wait", "--snapshot", snapshot, ...extraOptions, scriptName],
      { cwd: folder, stdio: [input, "pipe", "pipe"], env, maxBuffer: 64 << 20 },
    );
    let picture = null;
    try {
      picture = await readFile(join(folder, snapshot));
    } catch {}
    const png = snapshot.endsWith(".svg") ? null : picture;
    const svg = snapshot.endsWith(".svg") && picture ? picture.toString("utf8") : null;
    const files = {};
    for (const option of extraOptions) if (option.endsWith(".gif")) files[option] = await readFile(join(folder, option));
    return { stdout: result.stdout.toString(), stderr: result.stderr.toString(), code: result.status, png, svg, files };
  } finally {
    if (input !== undefined) closeSync(input);
    await rm(folder, { recursive: true, force: true });
  }
}

export async function examplesIndex() {
  return JSON.parse(await readFile(join(SITE, "examples/index.json"), "utf8"));
}

// Linux's /proc/PID/stat (or task/TID/stat): the name and the fields after it, from the
// state on (the name may hold spaces and brackets).
async function statOf(path) {
  const text = await readFile(path, "utf8");
  return { name: text.slice(text.indexOf("(") + 1, text.lastIndexOf(")")), fields: text.slice(text.lastIndexOf(")") + 2).split(" ") };
}

const TICKS_PER_SECOND = 100; // USER_HZ of /proc
const ticksOf = (fields) => Number(fields[11]) + Number(fields[12]); // user and system time

// The processes this one started and theirs: the browser and its renderers.
async function ourProcesses() {
  const parents = new Map();
  for (const name of await readdir("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      parents.set(Number(name), Number((await statOf(`/proc/${name}/stat`)).fields[1]));
    } catch {} // a process that ended meanwhile
  }
  const family = new Set([process.pid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (family.has(parent) && !family.has(pid)) {
        family.add(pid);
        grown = true;
      }
    }
  }
  family.delete(process.pid);
  return [...family];
}

// The processor time (user and system, in seconds) used so far by each web worker's thread
// of the browser (Chromium names them DedicatedWorker), by thread.
export async function workerCpuSeconds() {
  const threads = new Map();
  for (const pid of await ourProcesses()) {
    let tasks = [];
    try {
      tasks = await readdir(`/proc/${pid}/task`);
    } catch {}
    for (const tid of tasks) {
      try {
        const { name, fields } = await statOf(`/proc/${pid}/task/${tid}/stat`);
        if (name.startsWith("DedicatedWorker")) threads.set(`${pid}/${tid}`, ticksOf(fields) / TICKS_PER_SECOND);
      } catch {}
    }
  }
  return threads;
}

// The file Save SVG downloads, as text; its name must be `fileName`.
export async function savedSvg(page, fileName) {
  await page.waitForSelector("#save-svg:not([disabled])", { timeout: 5000 });
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-svg")]);
  if (download.suggestedFilename() !== fileName) {
    throw new Error(`Save SVG named its file ${download.suggestedFilename()}, not ${fileName}`);
  }
  return readFile(await download.path(), "utf8");
}
