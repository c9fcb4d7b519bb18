// The help panel against the program's own lists, the Share button's confirmation, and share
// links that cannot be read.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { usePlayground, setScript, editorText, examplesIndex } from "./harness.mjs";

const freshPage = usePlayground();

// The index of built-ins in the language's documentation, which the program's unit tests hold
// to the commands the program registers: "| `name(a: TYPE)` | RESULT | section |".
async function documentedSignatures() {
  const doc = await readFile(join(import.meta.dirname, "../../docs/language.md"), "utf8");
  const index = doc.slice(doc.indexOf("<!-- built-in index"));
  const rows = index.slice(0, index.indexOf("\n\n")).matchAll(/^\| `(\w+)(\(.*\))?` \| (\w+) \|/gm);
  return [...rows].map(([, name, params, result]) => `${name}${params ?? ""}: ${result}`);
}

test("the help panel lists the program's built-ins with their signatures, and the examples with their summaries", async () => {
  const { page, problems } = await freshPage();
  assert.equal(await page.isVisible("#help"), false);
  await page.click("#help-button");
  await page.waitForSelector("#help:not([hidden])");
  const listed = await page.$$eval("#help-builtins li .signature", (items) => items.map((i) => i.textContent));
  const documented = await documentedSignatures();
  assert.ok(documented.length > 50, `the documentation's index has ${documented.length} rows`);
  assert.deepEqual(listed, documented);
  const described = await page.$eval("#help-builtins li[data-name=abs]", (item) => item.textContent);
  assert.match(described, /abs\(x: REAL\): REAL.+/, "a built-in comes with its description");

  const examples = await page.$$eval("#help-examples li", (items) => items.map((i) => i.textContent));
  assert.deepEqual(examples, (await examplesIndex()).map((e) => `${e.name} ${e.summary}`));

  // The filter looks in the names and in the descriptions.
  await page.fill("#help-filter", "3dobject");
  const shown = await page.$$eval("#help-builtins li:not([hidden])", (items) => items.map((i) => i.textContent));
  for (const signature of documented.filter((s) => /3dobject/i.test(s))) {
    assert.ok(shown.some((text) => text.startsWith(signature)), `${signature} is shown`);
  }
  assert.ok(shown.every((text) => /3dobject/i.test(text)), "only what holds the words filtered for is shown");
  assert.ok(shown.length < documented.length);
  assert.deepEqual(problems, []);
});

test("Share copies the link to the clipboard and says so", async () => {
  const { page, problems } = await freshPage();
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await setScript(page, "shared.anx", "PROCEDURE main\n  WRITELN('shared')\nENDPROC\n");
  await page.click("#share");
  await page.waitForSelector("#share-note:not([hidden])");
  assert.equal(await page.textContent("#share-note"), "Link copied to the clipboard");
  const link = await page.inputValue("#share-link");
  assert.match(link, /#v1=/);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  assert.deepEqual(problems, []);
});

// A real link spoilt as links are spoilt: cut short, a character changed, or made up.
const DAMAGES = [
  { name: "cut short", spoil: (data) => data.slice(0, Math.floor(data.length / 2)) },
  { name: "with a character not of the link's alphabet", spoil: (data) => `${data.slice(0, 10)}%21${data.slice(11)}` },
  { name: "made of data that never was packed", spoil: () => "AAAAAAAAAAAAAAAAAAAA" },
  { name: "packing something that is not a script", spoil: () => "q1aqULIy1FGqVLJSystXqgUA" },
];

test("a damaged share link says so in the page and keeps the script the page had", async () => {
  const { page, problems } = await freshPage();
  const kept = "PROCEDURE main\n  WRITELN('my own script')\nENDPROC\n";
  await setScript(page, "mine.anx", kept);
  await page.click("#share");
  await page.waitForSelector("#share-link:not([hidden])");
  const link = await page.inputValue("#share-link");
  const [address, data] = link.split("#v1=");
  for (const { name, spoil } of DAMAGES) {
    await page.goto("about:blank");
    await page.goto(`${address}#v1=${spoil(data)}`);
    await page.waitForSelector("body[data-ready=yes]");
    const notice = await page.textContent("#notice");
    assert.match(notice, /^This share link is damaged: \w/, `${name}: ${notice}`);
    assert.equal(await page.isVisible("#notice"), true);
    assert.equal(await editorText(page), kept, name);
    assert.equal(await page.inputValue("#script-name"), "mine.anx", name);
    assert.doesNotMatch(await page.textContent("#messages"), /could not start/, name);
  }
  assert.deepEqual(problems, []);
});
