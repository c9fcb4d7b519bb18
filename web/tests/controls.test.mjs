// The page's controls in headless Chromium: diagnostics on the editor's lines, Stop, share
// links, OBJ files made into objects, Save picture, Save SVG after a Stop, Record and the frame
// pacing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile, mkdtemp, rm } from "node:fs/promises";
import { spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  EXAMPLES, M3D, usePlayground, runInPage, setScript, editorText,
  compareCanvasWith, runNative, addObjects, pageReady, savedSvg,
} from "./harness.mjs";
import { gifFrames } from "./gif_frames.mjs";

const OBJECT_SOURCES = join(import.meta.dirname, "../../examples/objects");

const freshPage = usePlayground();

async function loadExample(page, name) {
  await page.click(`button[data-example="${name}"]`);
  await page.waitForFunction((n) => document.getElementById("script-name").value === `${n}.anx`, name);
}

test("once loaded, the page runs scripts and converts objects with the network gone", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "obj_wireframe");
  const online = await runInPage(page);
  await page.context().setOffline(true);
  try {
    const offline = await runInPage(page);
    assert.equal(offline.stdout, online.stdout);
    assert.equal(offline.code, 0);
    await page.click("#files li:has-text('TORUS.M3D') button");
    await addObjects(page, [join(OBJECT_SOURCES, "torus.obj")]);
    assert.equal((await runInPage(page)).stdout, online.stdout);
  } finally {
    await page.context().setOffline(false);
  }
  assert.deepEqual(problems, []);
});

const MISSPELT = `PROCEDURE main
  WRITELN('one')
  writeln('two')
  WRITELN(undefinedThing)
ENDPROC
`;

test("an error script's diagnostics are shown as the program writes them and marked on their lines", async () => {
  const { page, problems } = await freshPage();
  await setScript(page, "misspelt.anx", MISSPELT);
  const web = await runInPage(page);
  const native = await runNative("misspelt.anx", MISSPELT);
  assert.notEqual(native.code, 0);
  assert.match(native.stderr, /^misspelt\.anx:4:11: error: /m);
  assert.equal(web.stderr, native.stderr);
  assert.equal(web.stdout, native.stdout);
  const marked = await page.evaluate(() =>
    [...document.querySelectorAll(".cm-lintRange-error")].map((mark) => mark.closest(".cm-line").textContent),
  );
  assert.ok(marked.length > 0, "an error is marked in the editor");
  assert.ok(marked.every((line) => line === "  WRITELN(undefinedThing)"), `marked: ${JSON.stringify(marked)}`);
  assert.deepEqual(problems, []);
});

// Stop must work whether the loop is silent or floods the console.
const ENDLESS = [
  {
    name: "a silent loop",
    floods: false,
    script: `PROCEDURE main
  VAR n : LONGINT ENDVAR
  WRITELN('looping')
  REPEAT
    n := n + 1
  UNTIL FALSE
ENDPROC
`,
  },
  {
    name: "a loop writing without end",
    floods: true,
    script: `PROCEDURE main
  VAR n : LONGINT ENDVAR
  WRITELN('looping')
  REPEAT
    n := n + 1
    WRITELN('line ', n : 1, ' of a script that never stops writing')
  UNTIL FALSE
ENDPROC
`,
  },
];

// The panels keep this much of a run's output (PANEL_KEEPS of the page).
const PANEL_KEEPS = 256 << 10;

for (const { name, script, floods } of ENDLESS) {
  test(`Stop ends ${name} at once, and the page runs the next script`, async () => {
    const { page, problems } = await freshPage();
    await setScript(page, "endless.anx", script);
    await page.click("#run");
    // A flood pushes the first line out of the console soon: any output shows the run going.
    await page.waitForFunction(() => document.getElementById("console").textContent.length > 0);
    await page.waitForTimeout(1000);
    assert.equal(await page.getAttribute("body", "data-state"), "running");
    const stopped = Date.now();
    await page.click("#stop");
    await page.waitForSelector("body[data-state=stopped]");
    await page.waitForSelector("#run:not([disabled])");
    // A generous bound: a Stop that waited for the loop would never return.
    const tookMs = Date.now() - stopped;
    console.log(`Stop during ${name}: control came back after ${tookMs} ms`);
    assert.ok(tookMs < 3000, `control came back after ${tookMs} ms`);
    if (floods) {
      await page.waitForTimeout(300); // the console takes in what came before the Stop
      const kept = await page.evaluate(() => document.getElementById("console").textContent);
      assert.ok(kept.length > 0 && kept.length <= PANEL_KEEPS, `the console holds ${kept.length} characters`);
      assert.match(kept, /line \d+ of a script that never stops writing\n$/);
      assert.match(await page.textContent("#messages"), /Only the last 256 KB of the console are kept/);
    }

    await setScript(page, "after.anx", "PROCEDURE main\n  WRITELN('next run')\nENDPROC\n");
    const next = await runInPage(page);
    assert.equal(next.stdout, "next run\n");
    assert.equal(next.code, 0);
    assert.deepEqual(problems, []);
  });
}

test("a share link restores the script and its objects", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "two_objects");
  const script = await editorText(page);
  const first = await runInPage(page);
  await page.click("#share");
  await page.waitForSelector("#share-link:not([hidden])");
  const link = await page.inputValue("#share-link");
  assert.match(link, /#v1=/);

  const other = await freshPage();
  await other.page.goto("about:blank");
  await other.page.goto(link);
  await pageReady(other.page);
  assert.equal(await editorText(other.page), script);
  assert.equal(await other.page.inputValue("#script-name"), "two_objects.anx");
  // The objects came along: the run draws and writes what the first one did.
  const again = await runInPage(other.page);
  assert.equal(again.stdout, first.stdout);
  assert.equal(again.code, first.code);
  assert.deepEqual([...problems, ...other.problems], []);
});

test("an OBJ file becomes the object the object tool makes of it, and scripts load it by name", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "obj_wireframe");
  await page.click("#files li:has-text('TORUS.M3D') button");
  await page.waitForFunction(() => !document.getElementById("files").textContent.includes("TORUS.M3D"));
  await addObjects(page, [join(OBJECT_SOURCES, "torus.obj")]);

  const folder = await mkdtemp(join(tmpdir(), "vortan-obj-"));
  try {
    const made = spawnSync(M3D, ["from-obj", join(OBJECT_SOURCES, "torus.obj"), join(folder, "TORUS.M3D")]);
    assert.equal(made.status, 0);
    const size = (await readFile(join(folder, "TORUS.M3D"))).length;
    assert.match(await page.textContent("#files"), new RegExp(`TORUS\\.M3D \\(${size} bytes\\)`));
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
  const web = await runInPage(page);
  const native = await runNative("obj_wireframe.anx", await readFile(join(EXAMPLES, "obj_wireframe.anx")));
  assert.equal(web.stdout, native.stdout);
  assert.deepEqual(await compareCanvasWith(page, native.png), { differing: 0, first: null });
  assert.deepEqual(problems, []);
});

test("Save picture gives a PNG of the screen", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "perspective");
  await runInPage(page);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-png")]);
  assert.equal(download.suggestedFilename(), "perspective.png");
  const saved = await readFile(await download.path());
  const native = await runNative("perspective.anx", await readFile(join(EXAMPLES, "perspective.anx")));
  // The saved file shows what the native snapshot shows.
  await runInPage(page);
  assert.deepEqual(await compareCanvasWith(page, saved), { differing: 0, first: null });
  assert.deepEqual(await compareCanvasWith(page, native.png), { differing: 0, first: null });
  assert.deepEqual(problems, []);
});

// Two cubes, the first partly covered by the second; a run of the page then waits for a key
// that never comes, until Stop.
const TWO_CUBES = `PROCEDURE main
  IF NOT load3dObject('cube', 'CUBE.M3D', 14) THEN RETURN ENDIF
  paint3dObject('cube')
  rotate3dObject('cube', 'z', 30)
  setColor(12)
  paint3dObject('cube')
ENDPROC
`;
const TWO_CUBES_THEN_WAITING = TWO_CUBES.replace("ENDPROC", "  REPEAT UNTIL keyPressed\nENDPROC");

test("after Stop, Save SVG gives the picture as --snapshot FILE.svg writes it", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "cube"); // brings CUBE.M3D
  await setScript(page, "waiting.anx", TWO_CUBES_THEN_WAITING);
  await page.selectOption("#fps", "0");
  await page.click("#run");
  await page.waitForSelector("#save-svg:not([disabled])");
  await page.waitForTimeout(500); // the shown picture has the last lines
  assert.equal(await page.getAttribute("body", "data-state"), "running");
  await page.click("#stop");
  await page.waitForSelector("body[data-state=stopped]");
  const native = await runNative("waiting.anx", TWO_CUBES, { snapshot: "end.svg" });
  assert.match(native.svg, /stroke="#ff5555"/, "the native picture has the second cube");
  assert.equal(await savedSvg(page, "waiting.svg"), native.svg);
  assert.deepEqual(problems, []);
});

// Recordings keep the native recorder's frame rules: the same frames, each 100 / fps
// centiseconds, a repeated frame merged into a longer one.
const TURNS_THEN_HOLDS = `PROCEDURE main
  VAR i : INTEGER ENDVAR
  IF NOT load3dObject('cube', 'CUBE.M3D', 14) THEN RETURN ENDIF
  FOR i := 1 TO 12
    setColor(0)
    paint3dObject('cube')
    IF i < 5 THEN rotate3dObject('cube', 'z', 10) ENDIF
    setColor(14)
    paint3dObject('cube')
  ENDFOR
ENDPROC
`;

const RECORDED = [
  { name: "cube.anx", fps: "30" },
  { name: "two_objects.anx", fps: "0" },
  { name: "holds.anx", fps: "15", text: TURNS_THEN_HOLDS },
];

for (const { name, fps, text } of RECORDED) {
  test(`Record at ${fps} frames a second gives ${name}'s frames as the native --record does`, async () => {
    const { page, problems } = await freshPage();
    await loadExample(page, "cube"); // brings CUBE.M3D for a script of the test's own
    const script = text ?? (await readFile(join(EXAMPLES, name), "utf8"));
    if (text) await setScript(page, name, text);
    else await loadExample(page, name.replace(/\.anx$/, ""));
    await page.check("#record");
    await runInPage(page, { fps });
    await page.waitForSelector("#save-gif:not([disabled])");
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-gif")]);
    const web = gifFrames(await readFile(await download.path()));
    const native = await runNative(name, script, { extraOptions: ["--fps", fps, "--record", "run.gif"] });
    const nativeFrames = gifFrames(native.files["run.gif"]);
    assert.ok(nativeFrames.length > 1);
    assert.deepEqual(web.map((f) => f.delay), nativeFrames.map((f) => f.delay));
    assert.deepEqual(problems, []);
  });
}

const THIRTY_FRAMES = `PROCEDURE main
  VAR i : INTEGER ENDVAR
  IF NOT load3dObject('cube', 'CUBE.M3D', 14) THEN RETURN ENDIF
  FOR i := 1 TO 31
    setColor(0)
    paint3dObject('cube')
    rotate3dObject('cube', 'z', 5)
    setColor(14)
    paint3dObject('cube')
  ENDFOR
ENDPROC
`;

test("frames are paced like --fps: thirty frames at 15 a second take about two seconds", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "cube");
  await setScript(page, "paced.anx", THIRTY_FRAMES);
  const paced = await runInPage(page, { fps: "15" });
  // The first frame is shown at once and each of the other 29 a fifteenth of a second after
  // the one before. Only the lower bound: a loaded machine may take longer, never shorter.
  assert.ok(paced.elapsedMs >= 1900, `took ${paced.elapsedMs} ms`);
  const unpaced = await runInPage(page, { fps: "0" });
  assert.ok(unpaced.elapsedMs < paced.elapsedMs);
  assert.deepEqual(problems, []);
});

// The browser's own recorder, where it has one: a video of the canvas, WebM (its file starts
// with the EBML mark) or MP4 (an "ftyp" box).
const VIDEO_MARKS = { webm: [0x1a, 0x45, 0xdf, 0xa3], mp4: [...Buffer.from("ftyp")] };

test("Record as a video gives the run as a WebM or MP4 file of the browser's recorder", async () => {
  const { page, problems } = await freshPage();
  const formats = await page.$$eval("#record-format option", (options) => options.map((o) => o.value));
  assert.equal(formats[0], "gif", "the GIF stays the first choice");
  const video = formats.find((f) => f in VIDEO_MARKS);
  assert.ok(video, `Chromium records video, but the choices are ${formats}`);
  await loadExample(page, "cube");
  await page.check("#record");
  await page.selectOption("#record-format", video);
  await runInPage(page, { fps: "30" });
  await page.waitForSelector("#save-gif:not([disabled])");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-gif")]);
  assert.equal(download.suggestedFilename(), `cube.${video}`);
  const bytes = await readFile(await download.path());
  const mark = VIDEO_MARKS[video];
  const at = video === "mp4" ? 4 : 0;
  assert.deepEqual([...bytes.subarray(at, at + mark.length)], mark);
  assert.ok(bytes.length > 1000, `${bytes.length} bytes`);
  assert.deepEqual(problems, []);
});
