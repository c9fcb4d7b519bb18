// The playground's debugger against the native terminal debugger on the same script: a run
// stops at the breakpoints set in the editor's gutter, the call stack and the variables are
// what `vortan --debug` shows at the same stops, Step over ends where `next` does, and
// Continue after the breakpoints are taken away runs to the end with the plain run's output.
// A page without cross-origin isolation says the debugger is unavailable.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { NATIVE, usePlayground, runInPage, setScript } from "./harness.mjs";

const freshPage = usePlayground();

const SCRIPT_NAME = "fact.anx";
const SCRIPT = await readFile(new URL("scripts/fact.anx", import.meta.url), "utf8");
const INNER_LINE = 5; // fact := 1, in FACT
const LOOP_LINE = 15; // WRITELN(k, total), in MAIN

// The native terminal debugger given `commands`: what it answered to each, in order.
async function nativeAnswers(commands) {
  const folder = await mkdtemp(join(tmpdir(), "vortan-debug-"));
  try {
    await writeFile(join(folder, SCRIPT_NAME), SCRIPT);
    const result = spawnSync(NATIVE, ["--debug", "--headless", "--no-wait", SCRIPT_NAME], {
      cwd: folder,
      input: commands.map((c) => c + "\n").join(""),
    });
    // Each answer ends with the prompt for the next command.
    return result.stderr.toString().split("(vdb) ").slice(1);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

const lines = (text) => text.split("\n").filter((line) => line !== "");

// The native answers at the two stops a Continue apart, and the line `next` ends at.
async function nativeStops() {
  const commands = [
    `break ${INNER_LINE}`, `break ${LOOP_LINE}`, "run", "backtrace", "info locals", "info globals",
    "continue", "backtrace", "info locals", "info globals", "next", "quit",
  ];
  const answers = await nativeAnswers(commands);
  const answerTo = (i) => answers[i];
  const stopAt = (i) => ({
    line: Number(/:(\d+)\n/.exec(answerTo(i))[1]),
    stack: lines(answerTo(i + 1)).map((l) => l.replace(/^#\d+\s+/, "").replace(` at ${SCRIPT_NAME}:`, " at line ")),
    variables: [...lines(answerTo(i + 2)), ...lines(answerTo(i + 3))],
  });
  return { first: stopAt(2), second: stopAt(6), afterNext: Number(/:(\d+)\n/.exec(answerTo(10))[1]) };
}

async function clickGutter(page, line) {
  const { x, y } = await page.evaluate((n) => {
    const view = window.vortanEditor;
    const gutter = view.dom.querySelector(".cm-breakpoint-gutter").getBoundingClientRect();
    const coords = view.coordsAtPos(view.state.doc.line(n).from);
    return { x: gutter.left + gutter.width / 2, y: (coords.top + coords.bottom) / 2 };
  }, line);
  await page.mouse.click(x, y);
}

// The stop numbered `count` of the run (counted from 1).
async function waitForStop(page, count = 1) {
  await page.waitForSelector(`body[data-debug=stopped][data-debug-stops="${count}"]`);
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll("#debug-variables tr[data-name]")];
    const current = document.querySelector(".cm-debug-current");
    return {
      where: document.getElementById("debug-where").textContent,
      currentLine: current ? window.vortanEditor.state.doc.lineAt(window.vortanEditor.posAtDOM(current)).number : 0,
      stack: [...document.querySelectorAll("#debug-stack li")].map((li) => li.textContent),
      // Locals first, then globals, as the native "info locals" and "info globals" give them.
      variables: rows.map((r) => [...r.cells].map((c) => c.textContent)).map(([n, t, v]) => `${n} : ${t} = ${v}`),
    };
  });
}

test("a debugged run stops, shows and steps as the native debugger does, and Continue ends it as a plain run", async () => {
  const native = await nativeStops();
  const { page, problems } = await freshPage();
  await setScript(page, SCRIPT_NAME, SCRIPT);
  const plain = await runInPage(page);
  await clickGutter(page, INNER_LINE);
  await clickGutter(page, LOOP_LINE);
  await page.click("#debug");

  for (const [count, stop] of [[1, native.first], [2, native.second]]) {
    if (count > 1) await page.click("#debug-continue");
    const shown = await waitForStop(page, count);
    assert.match(shown.where, new RegExp(`^Breakpoint at line ${stop.line}$`));
    assert.equal(shown.currentLine, stop.line);
    assert.deepEqual(shown.stack, stop.stack);
    assert.deepEqual(shown.variables, stop.variables);
  }
  await page.click("#debug-over");
  const stepped = await waitForStop(page, 3);
  assert.equal(stepped.currentLine, native.afterNext);
  assert.match(stepped.where, new RegExp(`^Stepped at line ${native.afterNext}$`));

  // Taken away while stopped: the run no longer stops there.
  await clickGutter(page, INNER_LINE);
  await clickGutter(page, LOOP_LINE);
  await page.click("#debug-continue");
  await page.waitForSelector("body[data-state=ended]");
  const debugged = await page.evaluate(() => ({
    stdout: document.getElementById("console").textContent,
    code: Number(document.getElementById("status").dataset.code),
  }));
  assert.deepEqual(debugged, { stdout: plain.stdout, code: plain.code });
  assert.ok(await page.isHidden("#debug-panel"));
  assert.deepEqual(problems, []);
});

// From the first stop in FACT, each button against the terminal debugger's command.
const STEPS_FROM_INNER_BREAKPOINT = [
  { button: "debug-step", command: "step" },
  { button: "debug-out", command: "finish" },
];

test("Step and Step out end where the native step and finish end, with the same call stack", async () => {
  const { page, problems } = await freshPage();
  await setScript(page, SCRIPT_NAME, SCRIPT);
  await clickGutter(page, INNER_LINE);
  for (const { button, command } of STEPS_FROM_INNER_BREAKPOINT) {
    const answers = await nativeAnswers([`break ${INNER_LINE}`, "run", command, "backtrace", "quit"]);
    const line = Number(/:(\d+)\n/.exec(answers[2])[1]);
    const stack = lines(answers[3]).map((l) => l.replace(/^#\d+\s+/, "").replace(` at ${SCRIPT_NAME}:`, " at line "));
    await page.click("#debug");
    await waitForStop(page, 1);
    await page.click(`#${button}`);
    const shown = await waitForStop(page, 2);
    assert.equal(shown.currentLine, line, command);
    assert.deepEqual(shown.stack, stack, command);
    await page.click("#stop");
    await page.waitForSelector("body[data-debug=idle]");
  }
  assert.deepEqual(problems, []);
});

test("Pause stops an endless loop where it stands, and Stop ends the stopped run", async () => {
  const { page, problems } = await freshPage();
  const loop = "GLOBAL i : LONGINT = 0 ENDVAR\nPROCEDURE MAIN\n  WRITELN('looping')\n  WHILE TRUE\n    i := i + 1\n  WEND\nENDPROC\n";
  await setScript(page, "endless.anx", loop);
  await page.click("#debug");
  await page.waitForFunction(() => document.getElementById("console").textContent === "looping\n");
  await page.waitForTimeout(300); // the loop has gone round many times
  await page.click("#debug-pause");
  const shown = await waitForStop(page);
  assert.match(shown.where, /^Paused at line [456]$/);
  const count = Number(/^I : LONGINT = (\d+)$/.exec(shown.variables.find((v) => v.startsWith("I ")))[1]);
  assert.ok(count > 0, shown.variables.join("\n"));
  await page.click("#stop");
  await page.waitForSelector("body[data-state=stopped][data-debug=idle]");
  assert.deepEqual(problems, []);
});

test("without cross-origin isolation the page says the debugger is unavailable", async () => {
  const { page } = await freshPage({ serviceWorkers: "block" });
  assert.ok(await page.isDisabled("#debug"));
  assert.match(await page.textContent("#debug-note"), /needs a cross-origin isolated page/);
});

test("at a stop the screen shows the picture as it stands, before any frame was shown", async () => {
  const { page, problems } = await freshPage();
  await page.click('button[data-example="cube"]');
  await page.waitForFunction(() => document.getElementById("script-name").value === "cube.anx");
  const text = await page.evaluate(() => window.vortanEditor.state.doc.toString());
  const firstLoopLine = text.split("\n").findIndex((l) => /^\s*FOR i := 1 TO frames/.test(l)) + 1;
  assert.ok(firstLoopLine > 0);
  await clickGutter(page, firstLoopLine); // the cube is painted once, no frame is complete
  await page.click("#debug");
  assert.equal((await waitForStop(page)).currentLine, firstLoopLine);
  await page.waitForFunction(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) return true;
    return false;
  }, null, { timeout: 5000 });
  await page.click("#stop");
  assert.deepEqual(problems, []);
});
