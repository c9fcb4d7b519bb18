#!/usr/bin/env python3
"""A mutation pass over the compiled path (src/compile/): each slip of tools/mutation_table.py
is applied alone, the program is built, and the script cases (tests/scripts/) are run in the
eager engine mode (VORTAN_ENGINE=eager, as ctest's eager/ tests run them), then the acceptance
sample. A slip that makes any case fail is caught; one that passes everything is missed.

    tools/mutation_pass.py [--build DIR] [--only ID[,ID...]] [--report FILE]
                           [--every-case] [--no-acceptance]

The cases run two at a time, those of the groups that test the engines first, and a slip's
run stops at its first failing case unless --every-case is given; the acceptance sample runs
only for a slip that no script case catches.

The source files are restored after each slip, also when the build or a run fails or the
pass is interrupted, and the program is built again from the restored sources at the end.
Exit code 0 when every slip was caught (or judged equivalent), 1 otherwise.
"""
import argparse
import concurrent.futures
import glob
import json
import os
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

sys.path.insert(0, os.path.join(ROOT, "tests"))
sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree

from mutation_table import MUTATIONS  # noqa: E402
from run_script_case import check_case  # noqa: E402

# The groups whose cases most often meet the compiled path come first.
FIRST_GROUPS = ("engines", "lang", "limits", "calls", "builtins", "io", "fuzz")

ACCEPTANCE = "/work/shared/acceptance-sample/run.py"
ACCEPTANCE_ENV = "VORTAN_ACCEPTANCE_RUNNER"


class Interrupted(Exception):
    pass


def raise_interrupted(signum, _frame):
    raise Interrupted("signal %d" % signum)


class AppliedSlip:
    """Replaces one text in one file; restores the file's original bytes on leaving."""

    def __init__(self, mutation):
        self.path = os.path.join(ROOT, mutation["file"])
        self.old = mutation["old"]
        self.new = mutation["new"]
        self.original = None

    def __enter__(self):
        with open(self.path, encoding="utf-8") as f:
            text = f.read()
        count = text.count(self.old)
        if count != 1:
            raise ValueError("%s: the old text occurs %d times, not once" % (self.path, count))
        self.original = text
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(text.replace(self.old, self.new))
        return self

    def __exit__(self, *_exc):
        with open(self.path, "w", encoding="utf-8") as f:
            f.write(self.original)
        return False


def run(command, cwd, env=None, timeout=None):
    return subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=timeout)


def build(build_dir):
    result = run(["cmake", "--build", build_dir, "--target", "vortan", "-j", "2"], ROOT)
    return result.returncode == 0, result.stdout


def script_cases():
    """Every script case, as GROUP/NAME and path, the groups of FIRST_GROUPS first."""
    scripts = glob.glob(os.path.join(ROOT, "tests", "scripts", "**", "*.anx"), recursive=True)
    cases = []
    for path in scripts:
        name = os.path.relpath(path, os.path.join(ROOT, "tests", "scripts"))[:-len(".anx")]
        if ".files" + os.sep in name:  # a fixture of a case, not a case
            continue
        group = name.split(os.sep)[0]
        rank = FIRST_GROUPS.index(group) if group in FIRST_GROUPS else len(FIRST_GROUPS)
        cases.append((rank, name, path))
    return [(name, path) for _rank, name, path in sorted(cases)]


def failing_eager_cases(build_dir, every_case):
    """The names of the script cases that fail in the eager mode: the first one only, unless
    every_case (an empty list: all passed)."""
    vortan = os.path.join(build_dir, "vortan")
    failed = []
    pending = iter(script_cases())
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        running = {}
        while True:
            while len(running) < 2 and (every_case or not failed):
                case = next(pending, None)
                if case is None:
                    break
                running[pool.submit(check_case, vortan, case[1])] = case[0]
            if not running:
                return failed
            done, _rest = concurrent.futures.wait(running, return_when="FIRST_COMPLETED")
            for job in done:
                if job.result():
                    failed.append("eager/" + running[job])
                del running[job]


def failing_acceptance_cases(build_dir):
    runner = os.environ.get(ACCEPTANCE_ENV, ACCEPTANCE)
    if not os.path.exists(runner):
        return None
    result = run([sys.executable, runner, os.path.join(build_dir, "vortan")], ROOT, timeout=1800)
    if result.returncode == 0:
        return []
    failed = [line[len("FAIL "):].split(":")[0] for line in result.stdout.splitlines()
              if line.startswith("FAIL ")]
    return failed or ["acceptance exit %d" % result.returncode]


def judge(mutation, build_dir, with_acceptance, every_case):
    started = time.time()
    with AppliedSlip(mutation):
        built, log = build(build_dir)
        if not built:
            return {"id": mutation["id"], "status": "does not build", "cases": [],
                    "log": log[-2000:], "seconds": round(time.time() - started)}
        cases = failing_eager_cases(build_dir, every_case)
        acceptance = None
        if with_acceptance and (every_case or not cases):
            acceptance = failing_acceptance_cases(build_dir)
    caught = bool(cases) or bool(acceptance)
    status = "caught" if caught else ("equivalent" if mutation.get("equivalent") else "missed")
    return {"id": mutation["id"], "status": status, "cases": cases,
            "acceptance": acceptance, "seconds": round(time.time() - started)}


def summary_line(result):
    where = ", ".join(result["cases"][:3])
    if len(result["cases"]) > 3:
        where += " and %d more" % (len(result["cases"]) - 3)
    if result.get("acceptance"):
        where += (" ; " if where else "") + "acceptance: " + ", ".join(result["acceptance"][:2])
    return "%-28s %-15s %4ds  %s" % (result["id"], result["status"], result["seconds"], where)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"),
                        help="a configured build folder (default: build)")
    parser.add_argument("--only", help="comma-separated ids of the slips to try")
    parser.add_argument("--report", help="write the results as JSON to this file")
    parser.add_argument("--no-acceptance", action="store_true",
                        help="run the eager script cases only")
    parser.add_argument("--every-case", action="store_true",
                        help="run every case for each slip, not only up to the first failure")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build)
    chosen = MUTATIONS
    if args.only:
        wanted = set(args.only.split(","))
        chosen = [m for m in MUTATIONS if m["id"] in wanted]
        unknown = wanted - {m["id"] for m in chosen}
        if unknown:
            parser.error("no slip named " + ", ".join(sorted(unknown)))
    os.environ["VORTAN_ENGINE"] = "eager"
    signal.signal(signal.SIGTERM, raise_interrupted)
    signal.signal(signal.SIGHUP, raise_interrupted)
    results = []
    try:
        for mutation in chosen:
            result = judge(mutation, build_dir, not args.no_acceptance, args.every_case)
            results.append(result)
            print(summary_line(result), flush=True)
    except (Interrupted, KeyboardInterrupt) as stop:
        print("interrupted (%s): the sources are restored" % stop, file=sys.stderr)
    finally:
        restored, _log = build(build_dir)
        if not restored:
            print("the build from the restored sources failed", file=sys.stderr)
    if args.report:
        with open(args.report, "w") as f:
            json.dump(results, f, indent=1)
    judged = [r for r in results if r["status"] in ("caught", "missed")]
    caught = sum(r["status"] == "caught" for r in judged)
    print("%d caught, %d missed, %d equivalent, %d do not build" % (
        caught, len(judged) - caught, sum(r["status"] == "equivalent" for r in results),
        sum(r["status"] == "does not build" for r in results)))
    return 0 if caught == len(judged) and len(results) == len(chosen) else 1


if __name__ == "__main__":
    sys.exit(main())
