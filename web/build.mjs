// Makes the static site: the page's scripts bundled with esbuild, the page itself, the
// examples with their object files and an index for the gallery, the list of built-in
// commands for the help panel, and last the service worker that keeps all of it
// (service_worker_build.mjs).
//
//   node build.mjs SITE_DIR EXAMPLES_DIR PROGRAM
//
// EXAMPLES_DIR is the native build's examples folder, where the scripts sit beside the object
// files the build made for them; PROGRAM is the native program, whose own list of built-ins
// the help panel shows.
import { build } from "esbuild";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { writeServiceWorker } from "./service_worker_build.mjs";
import { programBuiltins } from "./tools/program_builtins.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [site, examples, program] = process.argv.slice(2);
if (!site || !examples || !program) {
  console.error("usage: node build.mjs SITE_DIR EXAMPLES_DIR PROGRAM");
  process.exit(2);
}

await build({
  entryPoints: { main: join(here, "src/main.js"), worker: join(here, "src/worker.js") },
  bundle: true,
  format: "iife",
  minify: true,
  target: "es2020",
  outdir: site,
  logLevel: "warning",
});
for (const page of ["index.html", "style.css"]) copyFileSync(join(here, page), join(site, page));

// The summary is what the opening remark says after "NAME.anx - ", up to the full stop.
function summaryOf(text) {
  const match = /^\{\s*\S+\.anx\s+-\s+([^.]*)/.exec(text);
  return match ? match[1].replace(/\s+/g, " ").trim() : "";
}

const exampleSources = join(here, "../examples");
const target = join(site, "examples");
mkdirSync(target, { recursive: true });
const objectFiles = new Set(readdirSync(examples).filter((name) => /\.M3D$/i.test(name)));
const index = [];
for (const script of readdirSync(examples).filter((name) => name.endsWith(".anx")).sort()) {
  const text = readFileSync(join(examples, script), "latin1");
  const named = [...text.matchAll(/'([^']+\.M3D)'/gi)].map((m) => m[1]);
  const objects = [...new Set(named)].filter((name) => objectFiles.has(name));
  const input = join(exampleSources, basename(script, ".anx") + ".in");
  const stdin = existsSync(input) ? readFileSync(input, "utf8") : "";
  copyFileSync(join(examples, script), join(target, script));
  for (const name of objects) copyFileSync(join(examples, name), join(target, name));
  index.push({ name: basename(script, ".anx"), script, objects, stdin, summary: summaryOf(text) });
}
writeFileSync(join(target, "index.json"), JSON.stringify(index, null, 1));
const builtins = programBuiltins(program);
writeFileSync(join(site, "builtins.json"), JSON.stringify(builtins, null, 1));
const { version } = await writeServiceWorker(site);
console.log(`site: ${site} (${index.length} examples, ${builtins.length} built-ins, version ${version})`);
