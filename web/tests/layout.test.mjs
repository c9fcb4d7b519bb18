// The page as a tool kept open: what a window of a given size shows without scrolling, the
// screen at a whole multiple of its size, the screen brought into view by Run on a phone,
// Escape as Stop, and a failed run told apart from one that succeeded.
import { test } from "node:test";
import assert from "node:assert/strict";
import { usePlayground, setScript, runInPage, runNative } from "./harness.mjs";

const freshPage = usePlayground();

async function loadExample(page, name) {
  await page.click(`button[data-example="${name}"]`);
  await page.waitForFunction((n) => document.getElementById("script-name").value === `${n}.anx`, name);
}

// The page's boxes of the editor, the screen and the console, and the screen's scale: its
// size on the page over its size in pixels.
async function measure(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, height: r.height };
    };
    const canvas = document.getElementById("screen");
    const shown = canvas.getBoundingClientRect();
    return {
      editor: box("editor"),
      screen: box("screen"),
      console: box("console"),
      scaleX: shown.width / canvas.width,
      scaleY: shown.height / canvas.height,
      scrolled: { x: scrollX, y: scrollY },
    };
  });
}

function assertInside(name, box, width, height) {
  assert.ok(box.height > 0, `${name} has no height`);
  assert.ok(box.top >= 0 && box.left >= 0 && box.bottom <= height && box.right <= width,
    `${name} at ${JSON.stringify(box)} is not inside ${width}x${height}`);
}

// The scale expected is the largest whole one that fits beside the editor and above the console.
const WINDOWS = [
  { width: 1280, height: 720, scale: 1 },
  { width: 1920, height: 1200, scale: 2 },
];

test("the editor, the screen and the console are all in the window, the screen at a whole scale", async () => {
  const { page, problems } = await freshPage();
  await loadExample(page, "cube");
  for (const { width, height, scale } of WINDOWS) {
    await page.setViewportSize({ width, height });
    await runInPage(page);
    const m = await measure(page);
    assert.deepEqual(m.scrolled, { x: 0, y: 0 });
    for (const name of ["editor", "screen", "console"]) assertInside(`${width}x${height}: ${name}`, m[name], width, height);
    assert.equal(m.scaleX, scale, `${width}x${height}: scale ${m.scaleX}`);
    assert.equal(m.scaleY, scale);
    assert.equal(await page.$eval("#screen", (c) => getComputedStyle(c).imageRendering), "pixelated");
  }
  assert.deepEqual(problems, []);
});

test("on a phone the screen is shown at its own size and Run brings it into view", async () => {
  const { page, problems } = await freshPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await loadExample(page, "cube");
  const before = await measure(page);
  assert.ok(before.screen.top >= 844, "the screen starts below the editor");
  assert.equal(before.scaleX, 1, "never smaller than the screen itself");
  await runInPage(page);
  const after = await measure(page);
  assert.ok(after.screen.top >= 0 && after.screen.bottom <= 844, `screen at ${JSON.stringify(after.screen)}`);
  assert.ok(after.screen.left < 390 && after.screen.right > 0);
  assert.equal(after.scaleX, 1);
  assert.deepEqual(problems, []);
});

const ENDLESS = `PROCEDURE main
  VAR n : LONGINT ENDVAR
  WRITELN('looping')
  REPEAT
    n := n + 1
  UNTIL FALSE
ENDPROC
`;

test("Escape stops a run, and the Stop button says so", async () => {
  const { page, problems } = await freshPage();
  assert.match(await page.textContent("#stop"), /Esc/);
  await setScript(page, "endless.anx", ENDLESS);
  await page.click("#run");
  await page.waitForFunction(() => document.getElementById("console").textContent.includes("looping"));
  await page.keyboard.press("Escape");
  await page.waitForSelector("body[data-state=stopped]", { timeout: 3000 });
  assert.equal(await page.isEnabled("#run"), true);
  assert.deepEqual(problems, []);
});

const FAILING = [
  { name: "misspelt.anx", text: "PROCEDURE main\n  WRITELN('before')\n  writelin('x')\nENDPROC\n" },
  { name: "divides.anx", text: "PROCEDURE main\n  VAR a : INTEGER ENDVAR\n  a := 0\n  WRITELN(10 / a)\nENDPROC\n" },
];

test("a failed run's status gives the exit code and the first error, marked apart from success", async () => {
  const { page, problems } = await freshPage();
  await setScript(page, "fine.anx", "PROCEDURE main\n  WRITELN('fine')\nENDPROC\n");
  await runInPage(page);
  const success = await page.$eval("#status", (s) => ({ text: s.textContent, colour: getComputedStyle(s).color }));
  assert.match(success.text, /exit code 0/);
  for (const { name, text } of FAILING) {
    await setScript(page, name, text);
    const web = await runInPage(page);
    const native = await runNative(name, text);
    assert.notEqual(native.code, 0);
    const firstError = /^.+?:\d+:\d+: error: (.*)$/m.exec(native.stderr)[1];
    assert.equal(web.code, native.code);
    const status = await page.$eval("#status", (s) => ({ text: s.textContent, colour: getComputedStyle(s).color }));
    assert.equal(status.text, `Failed with exit code ${native.code}: ${firstError}`);
    assert.notEqual(status.colour, success.colour, `${name}: the status looks as a success does`);
  }
  assert.deepEqual(problems, []);
});

test("the colours follow the system until the toggle chooses, and the choice is remembered", async () => {
  const { page, problems } = await freshPage();
  const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  const light = await background();
  await page.emulateMedia({ colorScheme: "dark" });
  const dark = await background();
  assert.notEqual(dark, light);
  // The toggle offers the other colours once the page hears of the system's change.
  await page.waitForFunction(() => document.getElementById("theme").textContent === "Light mode");
  await page.click("#theme");
  assert.equal(await background(), light);
  await page.reload();
  await page.waitForSelector("body[data-ready=yes]");
  assert.equal(await background(), light, "the light colours chosen stay, though the system prefers dark");
  await page.click("#theme");
  assert.equal(await background(), dark);
  assert.deepEqual(problems, []);
});

test("Fullscreen shows the screen alone at the largest whole scale that fits", async () => {
  const { page, problems } = await freshPage();
  // The page fits the screen when it hears of the change; this listener comes after its own.
  await page.evaluate(() => {
    window.fullscreenReached = new Promise((resolve) =>
      document.addEventListener("fullscreenchange", resolve, { once: true }),
    );
  });
  await page.click("#fullscreen");
  await page.evaluate(() => window.fullscreenReached);
  assert.equal(await page.evaluate(() => document.fullscreenElement?.id), "screen-box");
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return { scale: canvas.getBoundingClientRect().width / canvas.width, width: innerWidth, height: innerHeight };
  });
  assert.equal(shown.scale, Math.max(1, Math.floor(Math.min(shown.width / 640, shown.height / 480))), JSON.stringify(shown));
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(problems, []);
});
