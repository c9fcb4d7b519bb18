// Writes the site's service worker (src/service_worker.js) with the site's version and the
// list of its files in front of it. The version is a hash of every file's name and bytes, so
// any change to the site makes a new one. Used by build.mjs, and by the tests that make a
// new version of a site.
//
//   await writeServiceWorker(SITE_DIR)
import { createHash } from "node:crypto";
import { readFile, readdir, writeFile } from "node:fs/promises";
import { dirname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

export const SERVICE_WORKER = "service-worker.js";
const here = dirname(fileURLToPath(import.meta.url));

async function siteFiles(site) {
  const entries = await readdir(site, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => relative(site, join(entry.parentPath ?? entry.path, entry.name)).split(sep).join("/"))
    .filter((name) => name !== SERVICE_WORKER)
    .sort();
}

export async function writeServiceWorker(site) {
  const files = await siteFiles(site);
  const hash = createHash("sha256");
  for (const name of files) {
    hash.update(`${name}\0`);
    hash.update(await readFile(join(site, name)));
  }
  const version = hash.digest("hex").slice(0, 16);
  const source = await readFile(join(here, "src/service_worker.js"), "utf8");
  // "./" is the page itself, as a visitor's address names it.
  const header = `const SITE_VERSION = ${JSON.stringify(version)};\nconst SITE_FILES = ${JSON.stringify(["./", ...files])};\n`;
  await writeFile(join(site, SERVICE_WORKER), header + source);
  return { version, files };
}
