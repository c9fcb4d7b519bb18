// The bench workloads (bench/*.anx) in the playground, in headless Chromium, against the
// native program: the median of RUNS runs of each, and the ratio web / native.
//
//   node web/tools/bench.mjs      (make web-bench; VORTAN_BENCH_NATIVE=BINARY to compare
//                                  with another native build, BENCH_RUNS=N)
//
// The web time is the run itself in the worker (the interpreter's main, from the script's
// loading to its end); the worker's start-up (the module instantiated, the files written) is
// shown apart. The native time is the whole process, start-up included (about 3 ms).
import { spawnSync } from "node:child_process";
import { mkdtemp, readFile, rm, cp } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { NATIVE, serveSite, launchBrowser, openPlayground, runInPage, setScript, addObjects } from "../tests/harness.mjs";

const BENCH = join(import.meta.dirname, "../../bench");
const WORKLOADS = ["loop", "fib", "strings", "while", "draw"];
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const native = process.env.VORTAN_BENCH_NATIVE ?? NATIVE;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function nativeRun(folder, script) {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const started = process.hrtime.bigint();
  const result = spawnSync(native, ["--headless", "--no-wait", script], { cwd: folder, env, input: "" });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  return { ms, stdout: result.stdout.toString(), code: result.status };
}

const folder = await mkdtemp(join(tmpdir(), "vortan-bench-"));
const site = await serveSite();
const browser = await launchBrowser();
try {
  for (const w of WORKLOADS) await cp(join(BENCH, `${w}.anx`), join(folder, `${w}.anx`));
  spawnSync("python3", [join(BENCH, "make_ring.py"), "ring200.M3D"], { cwd: folder });
  const { page } = await openPlayground(browser, site.url);
  await addObjects(page, [join(folder, "ring200.M3D")]);
  console.log(`| workload | native ms | web ms | web / native | worker start-up ms |`);
  console.log(`|---|---:|---:|---:|---:|`);
  for (const w of WORKLOADS) {
    const text = await readFile(join(folder, `${w}.anx`), "utf8");
    await setScript(page, `${w}.anx`, text);
    const nativeTimes = [];
    const webTimes = [];
    const startupTimes = [];
    let expected = null;
    for (let i = 0; i < RUNS; i++) {
      const n = nativeRun(folder, `${w}.anx`);
      nativeTimes.push(n.ms);
      expected = n.stdout;
      const r = await runInPage(page, { timeout: 600000 });
      startupTimes.push(r.startupMs);
      webTimes.push(r.elapsedMs);
      if (r.stdout !== n.stdout || r.code !== n.code) throw new Error(`${w}: the page printed ${r.stdout}, natively ${expected}`);
    }
    const [n, wr, s] = [median(nativeTimes), median(webTimes), median(startupTimes)];
    console.log(`| ${w} | ${n.toFixed(0)} | ${wr.toFixed(0)} | ${(wr / n).toFixed(2)} | ${s.toFixed(0)} |`);
  }
} finally {
  await browser.close();
  site.server.close();
  await rm(folder, { recursive: true, force: true });
}
