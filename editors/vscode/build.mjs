// Makes the extension folder that is installed: extension.js bundled with esbuild together
// with the language client it uses, so that a copy of the folder works without npm, and the
// files VS Code reads beside it.
//
//   node build.mjs OUT_DIR NODE_MODULES
//
// NODE_MODULES is where `npm ci` installed this folder's package-lock.json.
import { cpSync, mkdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [out, nodeModules] = process.argv.slice(2);
if (!out || !nodeModules) {
  console.error("usage: node build.mjs OUT_DIR NODE_MODULES");
  process.exit(2);
}

const { build } = createRequire(join(nodeModules, "noop.js"))("esbuild");
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
await build({
  entryPoints: [join(here, "extension.js")],
  bundle: true,
  platform: "node",
  format: "cjs",
  target: "node18",
  external: ["vscode"],
  nodePaths: [nodeModules],
  outfile: join(out, "extension.js"),
  minify: true,
  logLevel: "warning",
});
for (const name of ["package.json", "language-configuration.json", "snippets", "syntaxes"]) {
  cpSync(join(here, name), join(out, name), { recursive: true });
}
// The client ends a server that does not stop when asked with this script, looked for
// beside its own code.
cpSync(join(nodeModules, "vscode-languageclient/lib/node/terminateProcess.sh"),
  join(out, "terminateProcess.sh"));
