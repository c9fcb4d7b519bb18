// Keys pressed in the page while a script runs: they reach keyPressed and readKey with the
// native program's characters (an arrow as chr(0) and its scan code); readKey and the pace
// of frames wait without using the processor; and a page without cross-origin isolation says
// so and falls back to the standard-input field without ever waiting for a key.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import {
  EXAMPLES, usePlayground, runInPage, setScript, compareCanvasWith, runNative, workerCpuSeconds,
} from "./harness.mjs";

const freshPage = usePlayground();

const ARROW_KEYS = await readFile(join(EXAMPLES, "arrow_keys.anx"), "utf8");

async function loadArrowKeys(page) {
  await page.click('button[data-example="arrow_keys"]');
  await page.waitForFunction(() => document.getElementById("script-name").value === "arrow_keys.anx");
  await page.fill("#stdin", ""); // its piped keys would come first
}

const consoleText = (page) => page.evaluate(() => document.getElementById("console").textContent);
const statusText = (page) => page.evaluate(() => document.getElementById("status").textContent);

async function waitForConsoleLines(page, count) {
  await page.waitForFunction((n) => document.getElementById("console").textContent.split("\n").length - 1 >= n, count);
}

async function waitForKeyWait(page) {
  await page.waitForFunction(() => document.getElementById("status").textContent === "Waiting for a key…");
}

async function endOfRun(page) {
  await page.waitForSelector("body[data-state=ended]");
  return page.evaluate(() => ({
    stdout: document.getElementById("console").textContent,
    stderr: document.getElementById("messages").textContent,
    code: Number(document.getElementById("status").dataset.code),
  }));
}

// arrow_keys as it is, but reading a key only at four fixed frames, with readKey, which
// waits for it: the keys then land at the same frames in the page and natively, however
// fast either runs, and the final picture shows exactly where they steered the cube.
const STEERED_AT_FIXED_FRAMES = ARROW_KEYS.replace(
  "IF keyPressed THEN",
  "IF (frame = 9) OR (frame = 19) OR (frame = 29) OR (frame = 39) THEN",
);

const KEY_SETS = [
  { keys: ["ArrowUp", "ArrowUp", "ArrowRight", "q"], bytes: "\0H\0H\0Mq" },
  { keys: ["ArrowLeft", "ArrowDown", "x", "q"], bytes: "\0K\0Pxq" },
];

test("keys pressed during a run steer arrow_keys as the same keys at the same frames steer the native program", async () => {
  assert.notEqual(STEERED_AT_FIXED_FRAMES, ARROW_KEYS);
  const { page, problems } = await freshPage();
  await loadArrowKeys(page);
  await setScript(page, "arrow_keys.anx", STEERED_AT_FIXED_FRAMES);
  const pictures = [];
  for (const { keys, bytes } of KEY_SETS) {
    await page.selectOption("#fps", "0");
    await page.click("#run");
    await page.click("#screen");
    for (const [i, key] of keys.entries()) {
      await waitForConsoleLines(page, 1 + i); // the greeting, and a line for each key so far
      await waitForKeyWait(page);
      await page.keyboard.press(key);
    }
    const web = await endOfRun(page);
    const native = await runNative("arrow_keys.anx", STEERED_AT_FIXED_FRAMES, { stdin: bytes });
    assert.equal(web.stdout, native.stdout);
    assert.equal(web.stderr, native.stderr);
    assert.equal(web.code, native.code);
    assert.match(web.stdout, /Ended after 40 frames\.\n$/);
    assert.deepEqual(await compareCanvasWith(page, native.png), { differing: 0, first: null });
    pictures.push(native.png);
  }
  // The two sets of keys left the cube turned differently.
  assert.ok((await compareCanvasWith(page, pictures[0])).differing > 0);
  assert.deepEqual(problems, []);
});

test("keyPressed sees the keys pressed while arrow_keys runs at 15 frames a second", async () => {
  const { page, problems } = await freshPage();
  await loadArrowKeys(page);
  await page.selectOption("#fps", "15");
  await page.click("#run");
  await page.click("#screen");
  await waitForConsoleLines(page, 1);
  const steps = [
    { key: "ArrowRight", shows: "Turning 0 degrees about x and 1 about y a frame.\n" },
    { key: "ArrowRight", shows: "Turning 0 degrees about x and 2 about y a frame.\n" },
    { key: "ArrowUp", shows: "Turning -1 degrees about x and 2 about y a frame.\n" },
    { key: " ", shows: "Turning 0 degrees about x and 0 about y a frame.\n" },
  ];
  for (const { key, shows } of steps) {
    await page.keyboard.press(key);
    await page.waitForFunction((line) => document.getElementById("console").textContent.endsWith(line), shows);
  }
  assert.equal(await page.getAttribute("body", "data-state"), "running");
  await page.keyboard.press("q");
  const web = await endOfRun(page);
  assert.equal(web.code, 0);
  const frames = Number(/Ended after (\d+) frames\.\n$/.exec(web.stdout)?.[1]);
  assert.ok(frames > 0 && frames < 720, `ended by q after ${frames} frames`);
  assert.deepEqual(problems, []);
});

// Thirty seconds of frames at 15 a second, then a wait for a key.
const PACED_THEN_WAITS = `PROCEDURE main
  VAR i : INTEGER; key : STRING ENDVAR
  IF NOT load3dObject('cube', 'CUBE.M3D', 14) THEN RETURN ENDIF
  FOR i := 1 TO 450
    setColor(0)
    paint3dObject('cube')
    rotate3dObject('cube', 'z', 5)
    setColor(14)
    paint3dObject('cube')
    IF i = 30 THEN WRITELN('paced') ENDIF
  ENDFOR
  WRITELN('waiting')
  key := readKey
  WRITELN('never here')
ENDPROC
`;

// The share of a processor that the run's worker takes over a few seconds. One that watches
// the clock between frames takes all it can get (half of one on a machine as busy as the
// one the tests were written on, a whole one on an idle machine); one that sleeps, a few
// thousandths.
async function workerBusyShare(page) {
  const seconds = 3;
  const before = await workerCpuSeconds();
  await page.waitForTimeout(seconds * 1000);
  const after = await workerCpuSeconds();
  const running = [...after.keys()].filter((thread) => before.has(thread));
  assert.ok(running.length > 0, "the run's worker thread is found");
  return running.reduce((sum, thread) => sum + after.get(thread) - before.get(thread), 0) / seconds;
}

const MOST_BUSY_SHARE = 0.1;

test("a run waiting for its next frame or for a key leaves the processor idle, and Stop still ends it", async () => {
  const { page, problems } = await freshPage();
  await page.click('button[data-example="cube"]'); // brings CUBE.M3D
  await page.waitForFunction(() => document.getElementById("files").textContent.includes("CUBE.M3D"));
  await setScript(page, "idle.anx", PACED_THEN_WAITS);
  await page.selectOption("#fps", "15");
  await page.click("#run");
  await page.waitForFunction(() => document.getElementById("console").textContent.includes("paced"));
  const pacing = await workerBusyShare(page);
  console.log(`frames at 15 a second: the worker used ${(pacing * 100).toFixed(1)}% of a processor`);
  assert.ok(pacing < MOST_BUSY_SHARE, `busy ${pacing} of the time between frames`);

  // The rest of the frames are not waited for: the run is stopped and started unpaced.
  await page.click("#stop");
  await page.selectOption("#fps", "0");
  await page.click("#run");
  await waitForKeyWait(page);
  await page.waitForFunction(() => document.getElementById("console").textContent.endsWith("waiting\n"));
  const waiting = await workerBusyShare(page);
  console.log(`waiting for a key: the worker used ${(waiting * 100).toFixed(1)}% of a processor`);
  assert.ok(waiting < MOST_BUSY_SHARE, `busy ${waiting} of the time readKey waited`);

  const stopped = Date.now();
  await page.click("#stop");
  await page.waitForSelector("body[data-state=stopped]");
  assert.ok(Date.now() - stopped < 3000);
  assert.doesNotMatch(await consoleText(page), /never here/);
  assert.deepEqual(problems, []);
});

const READS_A_KEY = `PROCEDURE main
  VAR key : STRING ENDVAR
  key := readKey
  IF key = '' THEN WRITELN('no key') ELSE WRITELN('key ', key) ENDIF
ENDPROC
`;

test("without cross-origin isolation the page says keys come only from standard input, and readKey never waits", async () => {
  const { page, problems } = await freshPage({ serviceWorkers: "block" });
  assert.match(await statusText(page), /^Ready \(keys only from standard input: /);
  await loadArrowKeys(page);
  const web = await runInPage(page, { stdin: "\0Mq" }); // piped keys still steer it
  assert.equal(web.code, 0);
  assert.match(web.stdout, /Turning 0 degrees about x and 1 about y a frame\.\nEnded after 2 frames\.\n$/);

  // A readKey after the end of the field gives chr(0) at once, as at the end of piped input.
  await setScript(page, "reads.anx", READS_A_KEY);
  const read = await runInPage(page, { timeout: 10000 });
  assert.equal(read.stdout, "no key\n");
  assert.equal(read.stdout, (await runNative("reads.anx", READS_A_KEY)).stdout);
  assert.deepEqual(problems, []);
});
