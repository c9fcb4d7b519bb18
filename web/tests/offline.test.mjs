// The service worker keeps the site: once the page has been opened, a reload with the
// network cut shows it, the gallery loads its examples, and runs and conversions work; a
// new build of the site replaces the kept one, cache and all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  SITE, EXAMPLES, serveSite, cutNetwork, launchBrowser, openPlayground, pageReady, runInPage,
  runNative, addObjects, compareCanvasWith,
} from "./harness.mjs";
import { writeServiceWorker } from "../service_worker_build.mjs";

const OBJECT_SOURCES = join(import.meta.dirname, "../../examples/objects");

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function waitForCaches(page, names) {
  for (let tries = 0; tries < 100; tries++) {
    if ((await cacheNames(page)).join() === names.join()) return;
    await page.waitForTimeout(100);
  }
  assert.deepEqual(await cacheNames(page), names);
}

test("with the network cut, a reload shows the page, the gallery loads an example and it runs", async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const { page, problems } = await openPlayground(browser, site.url);
    cutNetwork(site.server);
    await page.context().setOffline(true);
    await page.reload();
    await pageReady(page);
    await page.click('button[data-example="obj_wireframe"]');
    await page.waitForFunction(() => document.getElementById("files").textContent.includes("TORUS.M3D"));
    const web = await runInPage(page);
    const native = await runNative("obj_wireframe.anx", await readFile(join(EXAMPLES, "obj_wireframe.anx")));
    assert.equal(web.stdout, native.stdout);
    assert.equal(web.code, 0);
    assert.deepEqual(await compareCanvasWith(page, native.png), { differing: 0, first: null });
    // The object tool too: the OBJ file becomes the object again.
    await page.click("#files li:has-text('TORUS.M3D') button");
    await addObjects(page, [join(OBJECT_SOURCES, "torus.obj")]);
    assert.equal((await runInPage(page)).stdout, native.stdout);
    // The page asked for nothing outside the site; what failed to reach the server was served
    // from the cache, or the run would not have had its files.
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    site.server.close();
  }
});

test("a new build of the site replaces the kept one and deletes its cache", async () => {
  const folder = await mkdtemp(join(tmpdir(), "vortan-site-"));
  const browser = await launchBrowser();
  let site;
  try {
    await cp(SITE, folder, { recursive: true });
    site = await serveSite(folder);
    const { page, problems } = await openPlayground(browser, site.url);
    const { version: first } = await writeServiceWorker(folder); // the copy as it was built
    assert.deepEqual(await cacheNames(page), [`vortan-site-${first}`]);

    const page2 = join(folder, "index.html");
    await writeFile(page2, (await readFile(page2, "utf8")).replace("<title>Vortan playground", "<title>Vortan playground, new"));
    const { version: second } = await writeServiceWorker(folder);
    assert.notEqual(second, first);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await waitForCaches(page, [`vortan-site-${second}`]);

    await page.reload();
    await pageReady(page);
    assert.equal(await page.title(), "Vortan playground, new");
    assert.equal((await runInPage(page, { fps: "0" })).code, 0);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    site?.server.close();
    await rm(folder, { recursive: true, force: true });
  }
});
