// Every example of the gallery and the scripts in scripts/ run in the page and natively
// (off-screen, with --snapshot): the console, the messages, the exit code and the final
// picture must be identical, and for the gallery's examples Save SVG gives the very file
// that --snapshot FILE.svg writes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFile, readdir } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join } from "node:path";
import {
  EXAMPLES, usePlayground, runInPage, setScript, compareCanvasWith,
  runNative, examplesIndex, addObjects, savedSvg,
} from "./harness.mjs";

const SCRIPTS = join(import.meta.dirname, "scripts");

const freshPage = usePlayground();
// One page serves every case, opened by the first.
let session;
async function sharedPage() {
  session ??= await freshPage();
  return session;
}

// The gallery's examples are chosen by their buttons; the other scripts are typed in, with
// the objects they name added as files.
async function galleryCases() {
  return (await examplesIndex()).map((example) => ({
    name: `example ${example.name}`,
    gallery: true,
    scriptName: example.script,
    stdin: example.stdin,
    load: async (page) => {
      await page.click(`button[data-example="${example.name}"]`);
      await page.waitForFunction((n) => document.getElementById("script-name").value === n, example.script);
    },
  }));
}

async function scriptCases() {
  const cases = [];
  for (const name of (await readdir(SCRIPTS)).filter((n) => n.endsWith(".anx")).sort()) {
    const text = await readFile(join(SCRIPTS, name), "utf8");
    const input = join(SCRIPTS, name.replace(/\.anx$/, ".in"));
    const stdin = existsSync(input) ? await readFile(input, "utf8") : "";
    const objects = [...new Set([...text.matchAll(/'([^']+\.M3D)'/g)].map((m) => m[1]))];
    cases.push({
      name: `script ${name}`,
      scriptName: name,
      stdin,
      text,
      load: async (page) => {
        await setScript(page, name, text);
        await addObjects(page, objects.map((o) => join(EXAMPLES, o)));
      },
    });
  }
  return cases;
}

const cases = [...(await galleryCases()), ...(await scriptCases())];

for (const c of cases) {
  test(`${c.name}: the page's console, messages, exit code and picture are the native program's`, async () => {
    const { page, problems } = await sharedPage();
    await c.load(page);
    const text = c.text ?? (await readFile(join(EXAMPLES, c.scriptName)));
    const native = await runNative(c.scriptName, text, { stdin: c.stdin });
    const web = await runInPage(page, { stdin: c.stdin });
    assert.equal(web.stdout, native.stdout);
    assert.equal(web.stderr, native.stderr);
    assert.equal(web.code, native.code);
    assert.ok(native.png, "the native run wrote its picture");
    assert.deepEqual(await compareCanvasWith(page, native.png), { differing: 0, first: null });
    if (c.gallery) {
      const nativeSvg = await runNative(c.scriptName, text, { stdin: c.stdin, snapshot: "end.svg" });
      assert.ok(nativeSvg.svg, "the native run wrote its SVG");
      assert.equal(await savedSvg(page, c.scriptName.replace(/\.anx$/, ".svg")), nativeSvg.svg);
    }
    assert.deepEqual(problems, []);
  });
}
