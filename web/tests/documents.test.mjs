// The script as a document kept in the browser: edits survive a reload, each example keeps
// its own, Revert brings back the original; Download and Open write and read .anx files; and
// leaving the page warns only when the script would be lost.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { EXAMPLES, usePlayground, setScript, editorText } from "./harness.mjs";

const freshPage = usePlayground();

async function loadExample(page, name) {
  await page.click(`button[data-example="${name}"]`);
  await page.waitForFunction((n) => document.getElementById("script-name").value === `${n}.anx`, name);
}

// Types at the start of the script, as a person would.
async function typeAtStart(page, text) {
  await page.click(".cm-content");
  await page.keyboard.press("Control+Home");
  await page.keyboard.type(text);
}

async function reload(page) {
  await page.reload();
  await page.waitForSelector("body[data-ready=yes]");
}

test("edits survive a reload, each example keeps its own, and Revert brings back the original", async () => {
  const { page, problems } = await freshPage();
  const cube = await readFile(join(EXAMPLES, "cube.anx"), "utf8");
  const tour = await readFile(join(EXAMPLES, "tour.anx"), "utf8");
  await loadExample(page, "cube");
  assert.equal(await page.isDisabled("#revert"), true, "an unchanged example has nothing to revert");
  await typeAtStart(page, "{ my cube }\n");
  await loadExample(page, "tour");
  await typeAtStart(page, "{ my tour }\n");

  await reload(page);
  assert.equal(await page.inputValue("#script-name"), "tour.anx", "the page comes back to the script shown last");
  assert.equal(await editorText(page), `{ my tour }\n${tour}`);
  await loadExample(page, "cube");
  assert.equal(await editorText(page), `{ my cube }\n${cube}`);

  await page.click("#revert");
  assert.equal(await editorText(page), cube);
  assert.equal(await page.isDisabled("#revert"), true);
  await reload(page);
  assert.equal(await editorText(page), cube, "the reverted example stays reverted");
  await loadExample(page, "tour");
  assert.equal(await editorText(page), `{ my tour }\n${tour}`, "reverting one example leaves the others");
  assert.deepEqual(problems, []);
});

test("the page's own script and its name survive a reload", async () => {
  const { page, problems } = await freshPage();
  const text = "PROCEDURE main\n  WRITELN('kept')\nENDPROC\n";
  await setScript(page, "mine.anx", text);
  await reload(page);
  assert.equal(await editorText(page), text);
  assert.equal(await page.inputValue("#script-name"), "mine.anx");
  assert.deepEqual(problems, []);
});

test("Download saves the script as a .anx file and Open reads it back", async () => {
  const { page, problems } = await freshPage();
  const text = "PROCEDURE main\n  WRITELN('round trip é')\nENDPROC\n";
  await setScript(page, "trip", text);
  const [saved] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  assert.equal(saved.suggestedFilename(), "trip.anx");
  const path = await saved.path();
  assert.equal(await readFile(path, "utf8"), text);

  await loadExample(page, "cube");
  await page.setInputFiles("#open-file", { name: "trip.anx", mimeType: "text/plain", buffer: await readFile(path) });
  await page.waitForFunction(() => document.getElementById("script-name").value === "trip.anx");
  assert.equal(await editorText(page), text);
  assert.deepEqual(problems, []);
});

// Whether going to another page asks first (a question declined keeps the page). The
// browser asks only after the person did something in the page, so scripts are edited by
// typing.
async function asksBeforeLeaving(page) {
  let asked = false;
  page.once("dialog", (dialog) => {
    asked = dialog.type() === "beforeunload";
    dialog.dismiss();
  });
  await page.goto("about:blank").catch(() => {}); // declined: the navigation is aborted
  return asked;
}

const refuseStorage = () => {
  Storage.prototype.setItem = () => {
    throw new DOMException("the quota is used up", "QuotaExceededError");
  };
};

const LEAVING = [
  { name: "an edit kept in the browser", refused: false, downloaded: false, asks: false },
  { name: "an edit the browser refused to keep", refused: true, downloaded: false, asks: true },
  { name: "an edit not kept but downloaded", refused: true, downloaded: true, asks: false },
];

test("leaving the page asks first only when the script is neither downloaded nor kept in the browser", async () => {
  for (const { name, refused, downloaded, asks } of LEAVING) {
    const { page, problems } = await freshPage();
    if (refused) await page.evaluate(refuseStorage);
    await typeAtStart(page, "{ edited }\n");
    if (downloaded) await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    assert.deepEqual(problems, []);
    assert.equal(await asksBeforeLeaving(page), asks, `after ${name}`);
    await page.close();
  }
});
