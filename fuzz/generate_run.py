#!/usr/bin/env python3
"""Runs generated scripts (fuzz/scriptgen.py) through the real vortan program and sorts out
the runs that did not end in one of the program's own ways.

    generate_run.py --vortan build/vortan [--sanitized build-sanitize/vortan]
                    [--seeds FIRST:COUNT | --first SEED --minutes M]
                    [--timeout SECONDS] [--findings DIR] [--scratch DIR] [--min-clean N]

Each script runs in an emptied scratch directory that also holds two objects (cube.m3d,
tetra.m3d), a malformed one (odd.m3d) and a text file (data.txt), with standard input from
/dev/null and no display, under a time limit. With --sanitized every script also runs in the
sanitizer build, and the two runs must agree in exit code and output.

Normal ends: exit code 0, 1, 100, a run-time error (200 to 217, but not the internal faults
213 and 217), or 128+N after a signal the program catches. Findings: a crash (killed by a
signal), a sanitizer report (exit code 86, or a report on standard error), a run over the
time limit, an internal fault (213, 217, "Internal :" in the output), any other exit code,
builds that disagree, and a seed that the generator does not finish. Each finding is saved in the findings directory as
KIND-seedSEED.anx, with the fixture files and a note of what happened; the exit status is 1
when there was any.
"""
import argparse
import collections
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of the generator in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scriptgen  # noqa: E402

SANITIZER_EXIT_CODE = 86
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER_DEFAULTS = {
    "ASAN_OPTIONS": "detect_leaks=1:exitcode=%d" % SANITIZER_EXIT_CODE,
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=%d" % SANITIZER_EXIT_CODE,
    "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(ROOT, "tools", "lsan-suppressions.txt"),
}
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"ERROR: UndefinedBehaviorSanitizer")
RUNTIME_ERRORS = {200, 202, 203, 205, 207, 214}
INTERNAL_FAULTS = {213, 217}
CAUGHT_SIGNAL_CODES = set(range(129, 160))
SANITIZED_TIME_FACTOR = 4  # the sanitizer build runs some times slower
GENERATOR_SECONDS = 60  # a script takes well under a second to generate


# ---- the fixture files ------------------------------------------------------------------

def float48(value):
    """A number in the 6-byte real format of .M3D files."""
    if value == 0:
        return bytes(6)
    mantissa, exponent = math.frexp(abs(value))  # value = mantissa * 2**exponent, 0.5 <= m < 1
    fraction = round((mantissa * 2 - 1) * (1 << 39))
    if fraction == 1 << 39:
        fraction, exponent = 0, exponent + 1
    biased = exponent + 128
    if not 0 < biased < 256:
        return bytes(6) if biased <= 0 else b"\xff" + b"\xff" * 4 + (b"\xff" if value < 0 else b"\x7f")
    if value < 0:
        fraction |= 1 << 39
    return bytes([biased]) + fraction.to_bytes(5, "little")


def object_file(points, edges):
    records = [len(points)] + [c for p in points for c in p] + [len(edges)] + [i for e in edges for i in e]
    return b"".join(float48(r) for r in records)


CUBE = object_file([(x, y, z) for z in (-50, 50) for (x, y) in ((-50, -50), (50, -50), (50, 50), (-50, 50))],
                   [(1, 2), (2, 3), (3, 4), (4, 1), (5, 6), (6, 7), (7, 8), (8, 5), (1, 5), (2, 6), (3, 7), (4, 8)])
TETRA = object_file([(0, 0, 60), (60, 0, -30), (-30, 50, -30), (-30, -50, -30)],
                    [(1, 2), (1, 3), (1, 4), (2, 3), (3, 4), (4, 2)])


def odd_object(seed):
    """A malformed or extreme object file, chosen by the seed."""
    variants = (
        CUBE[:len(CUBE) - 7],                                            # ends inside an edge
        float48(256) + bytes(6 * 3 * 256),                               # too many points
        object_file([(0, 0, 0), (1, 1, 1)], [(1, 3)]),                   # an edge to no point
        object_file([(0, 0, 0), (1, 1, 1)], [(0, 1)]),                   # point number 0
        object_file([(1e38, -1e38, 1e38), (-1e38, 1e38, -1e38)], [(1, 2)]),
        object_file([(x * 3.9, -x, x * x) for x in range(255)], [(i + 1, 255 - i) for i in range(255)]),
        float48(0),                                                      # no points
        b"\xff" * 60,                                                    # largest exponents
        float48(2.9) + bytes(6 * 6) + float48(1.5) + float48(1) + float48(2),  # fractional counts
        b"",
    )
    return variants[seed % len(variants)]


DATA_TEXT = (b"12 -7 3.5e2\n"
             b"abc\r\n"
             b"2147483648 1E39\n"
             + b"x" * 300 + b"\n"
             b"nul\x00inside\n"
             b"\xff\xfe not utf-8\r"
             b"last line without end")


def prepare(scratch, seed, script):
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    files = {"gen.anx": script, "cube.m3d": CUBE, "tetra.m3d": TETRA, "odd.m3d": odd_object(seed),
             "data.txt": DATA_TEXT}
    for name, data in files.items():
        with open(os.path.join(scratch, name), "wb") as f:
            f.write(data)


# ---- running and judging ----------------------------------------------------------------

class Outcome:
    def __init__(self, kind, code, stdout, stderr, seconds):
        self.kind = kind    # "normal" or the kind of finding
        self.code = code    # exit code; negative: killed by that signal; None: timed out
        self.stdout = stdout
        self.stderr = stderr
        self.seconds = seconds


def judge(code, stdout, stderr):
    if code is None:
        return "timeout"
    if code < 0:
        return "signal-%s" % signal.Signals(-code).name
    if code == SANITIZER_EXIT_CODE or any(mark in stderr for mark in SANITIZER_MARKS):
        return "sanitizer"
    if code in INTERNAL_FAULTS or b"Internal :" in stdout:
        return "internal"
    if code in (0, 1, 100) or code in RUNTIME_ERRORS or code in CAUGHT_SIGNAL_CODES:
        return "normal"
    return "exit-%d" % code


def run_once(binary, scratch, timeout, extra_env):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for name, value in extra_env.items():
        env.setdefault(name, value)
    started = time.monotonic()
    process = subprocess.Popen([binary, "gen.anx"], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        stdout, stderr = process.communicate(timeout=timeout)
        code = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)  # the program and anything it started
        stdout, stderr = process.communicate()
        code = None
    seconds = time.monotonic() - started
    return Outcome(judge(code, stdout, stderr), code, stdout, stderr, seconds)


def save_finding(findings, kind, seed, script, label, outcomes, generator="fuzz/scriptgen.py"):
    os.makedirs(findings, exist_ok=True)
    base = os.path.join(findings, "%s-seed%d" % (kind, seed))
    with open(base + ".anx", "wb") as f:
        f.write(script)
    with open(base + ".m3d", "wb") as f:
        f.write(odd_object(seed))  # the run's odd.m3d; cube, tetra and data.txt are fixed
    with open(base + ".txt", "w") as f:
        f.write("seed %d (%s), finding: %s in %s\n" % (seed, generator, kind, label))
        for name, outcome in outcomes:
            f.write("\n== %s: exit %s after %.1f s\n" % (name, outcome.code, outcome.seconds))
            f.write("-- stdout (last 2000 bytes):\n%s\n" % outcome.stdout[-2000:].decode("latin-1"))
            f.write("-- stderr (last 6000 bytes):\n%s\n" % outcome.stderr[-6000:].decode("latin-1"))
    return base + ".anx"


class GeneratorStuck(Exception):
    pass


def generated_script(seed):
    """The seed's script; GeneratorStuck when the generator does not finish, so that a fault
    of the generator stops no run."""
    def give_up(signum, frame):
        raise GeneratorStuck()
    previous = signal.signal(signal.SIGALRM, give_up)
    signal.alarm(GENERATOR_SECONDS)
    try:
        return scriptgen.generate(seed)
    except RecursionError as error:  # a generator that never finishes, too, only sooner
        raise GeneratorStuck() from error
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


def run_seed(seed, args, scratch, tally):
    try:
        script = generated_script(seed)
    except GeneratorStuck:
        tally["finding generator-stuck"] += 1
        print("FINDING generator-stuck, seed %d: scriptgen.generate(%d) did not finish" % (seed, seed), flush=True)
        return []
    outcomes = []
    prepare(scratch, seed, script)
    release = run_once(args.vortan, scratch, args.timeout, {})
    outcomes.append(("release", release))
    tally["exit %s" % release.code if release.code is not None else "timed out"] += 1
    kinds = [("release", release.kind)] if release.kind != "normal" else []
    if args.sanitized:
        prepare(scratch, seed, script)
        sanitized = run_once(args.sanitized, scratch, args.timeout * SANITIZED_TIME_FACTOR, SANITIZER_DEFAULTS)
        outcomes.append(("sanitized", sanitized))
        if sanitized.kind != "normal":
            kinds.append(("sanitized", sanitized.kind))
        elif release.kind == "normal" and (release.code, release.stdout) != (sanitized.code, sanitized.stdout):
            kinds.append(("both builds", "mismatch"))
    for label, kind in kinds:
        tally["finding " + kind] += 1
        path = save_finding(args.findings, kind, seed, script, label, outcomes)
        print("FINDING %s (%s), seed %d: %s" % (kind, label, seed, path), flush=True)
    return outcomes


def seed_range(args):
    if args.seeds:
        first, count = (int(part) for part in args.seeds.split(":"))
        return iter(range(first, first + count))
    deadline = time.monotonic() + args.minutes * 60

    def until_deadline():
        seed = args.first
        while time.monotonic() < deadline:
            yield seed
            seed += 1
    return until_deadline()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vortan", required=True, help="the release build of the program")
    parser.add_argument("--sanitized", help="the sanitizer build of the program, run as well")
    parser.add_argument("--seeds", help="FIRST:COUNT")
    parser.add_argument("--first", type=int, default=0, help="first seed with --minutes")
    parser.add_argument("--minutes", type=float, default=1.0, help="run seeds for this long (without --seeds)")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds per run (sanitized: %d times)" % SANITIZED_TIME_FACTOR)
    parser.add_argument("--findings", default="fuzz-findings")
    parser.add_argument("--scratch", default=None, help="work directory (default: FINDINGS/../generate-run-scratch)")
    parser.add_argument("--quiet", action="store_true", help="print only findings and the summary")
    parser.add_argument("--min-clean", type=int, default=0,
                        help="fail unless at least this many scripts run to the end (exit code 0)")
    args = parser.parse_args(argv)
    args.vortan = os.path.abspath(args.vortan)
    args.sanitized = os.path.abspath(args.sanitized) if args.sanitized else None
    scratch = os.path.abspath(args.scratch or os.path.join(os.path.dirname(os.path.abspath(args.findings)),
                                                           "generate-run-scratch"))
    tally = collections.Counter()
    slowest = {}  # build -> (seconds, seed)
    started = time.monotonic()
    runs = 0
    last_seed = None
    for seed in seed_range(args):
        for label, outcome in run_seed(seed, args, scratch, tally):
            slowest[label] = max(slowest.get(label, (0.0, seed)), (outcome.seconds, seed))
        runs += 1
        last_seed = seed
        if not args.quiet and runs % 100 == 0:
            print("%d scripts, %.0f s" % (runs, time.monotonic() - started), flush=True)
    shutil.rmtree(scratch, ignore_errors=True)
    findings = sum(n for key, n in tally.items() if key.startswith("finding"))
    print("generate_run: %d scripts (seeds %s to %s) in %.1f s, %d findings" % (
        runs, args.seeds.split(":")[0] if args.seeds else args.first, last_seed, time.monotonic() - started, findings))
    for key in sorted(tally, key=lambda k: (k.startswith("finding"), k)):
        print("  %-24s %d" % (key, tally[key]))
    for label, (seconds, seed) in sorted(slowest.items()):
        print("  slowest %-16s %.1f s (seed %d)" % (label + " run", seconds, seed))
    if tally["exit 0"] < args.min_clean:
        print("generate_run: only %d scripts ran to the end, %d expected" % (tally["exit 0"], args.min_clean))
        return 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
