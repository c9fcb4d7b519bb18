#!/usr/bin/env python3
"""Runs generated scripts with each engine of the program and compares what they did: the
token walker alone (VORTAN_ENGINE=walker) is the reference; the compiled path (compiled), the
compiled path that builds at the first meeting (eager) and the one that also hands every
third statement or expression back to the walker (stress), and the walker remembering nothing
it could learn again (reference: every expression read token by token) must give the same exit
code, standard output and standard error, byte for byte.

    differential_run.py --vortan build/vortan [--seeds FIRST:COUNT | --first SEED --minutes M]
                        [--timeout SECONDS] [--findings DIR]

The seeds are taken in turn by five generators, by the seed's remainder divided by 5:
0, fuzz/scriptgen_engines.py (loops that run each statement many times, aimed at what can
change under a compiled statement); 1, fuzz/scriptgen_loops.py (whole loops with plain
bodies: numeric assignments, IF, SWITCH, nested loops); 2, fuzz/scriptgen.py (the whole
language); 3, fuzz/scriptgen_calls.py (functions with plain bodies calling each other and
themselves); 4, fuzz/scriptgen_strings.py (whole loops and function bodies working on STRING
variables, with built-in text and math calls nested in their arguments). Each script runs
in the scratch directory of fuzz/generate_run.py with its fixture files. A difference is
saved in the findings directory as differ-seedSEED.anx with a note of the runs; so is a run
over the time limit. The summary counts the walker's exit codes for each generator. The exit
status is 1 when there was any finding.
"""
import argparse
import collections
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no compiled copy of the generators in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_run  # noqa: E402
import scriptgen_engines  # noqa: E402
import scriptgen_calls  # noqa: E402
import scriptgen_loops  # noqa: E402
import scriptgen_strings  # noqa: E402

ENGINES = ("walker", "compiled", "eager", "stress", "reference")


# The generators in the order the seeds take them (seed % 5 picks one): a short name for the
# summary, the file that writes the same script again, and the function that makes it.
GENERATORS = (("engines", "fuzz/scriptgen_engines.py", scriptgen_engines.generate),
              ("loops", "fuzz/scriptgen_loops.py", scriptgen_loops.generate),
              ("language", "fuzz/scriptgen.py", generate_run.generated_script),
              ("calls", "fuzz/scriptgen_calls.py", scriptgen_calls.generate),
              ("strings", "fuzz/scriptgen_strings.py", scriptgen_strings.generate))


def generator_for(seed):
    return GENERATORS[seed % len(GENERATORS)]


def clear(scratch):
    """Empties the scratch directory, also when a script left folders nested too deep for
    shutil.rmtree (a loop of mkdir and chdir)."""
    subprocess.run(["rm", "-rf", scratch], check=False)


def run_engines(binary, scratch, seed, script, timeout):
    outcomes = []
    for engine in ENGINES:
        clear(scratch)
        generate_run.prepare(scratch, seed, script)
        outcomes.append((engine, generate_run.run_once(binary, scratch, timeout, {"VORTAN_ENGINE": engine})))
    return outcomes


def differences(outcomes):
    reference = outcomes[0][1]
    found = []
    for engine, outcome in outcomes[1:]:
        for part in ("code", "stdout", "stderr"):
            if getattr(outcome, part) != getattr(reference, part):
                found.append("%s %s" % (engine, part))
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vortan", required=True)
    parser.add_argument("--seeds", help="FIRST:COUNT")
    parser.add_argument("--first", type=int, default=0, help="first seed with --minutes")
    parser.add_argument("--minutes", type=float, default=1.0, help="run seeds for this long (without --seeds)")
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--findings", default="differential-findings")
    args = parser.parse_args(argv)
    binary = os.path.abspath(args.vortan)
    # run_once sets a variable only where the environment has none: the engine must be ours.
    os.environ.pop("VORTAN_ENGINE", None)
    # Beside the findings, and one per run: two runs at once must not empty each other's.
    scratch = os.path.join(os.path.dirname(os.path.abspath(args.findings)), f"differential-scratch-{os.getpid()}")
    tally = collections.Counter()
    started = time.monotonic()
    runs = 0
    for seed in generate_run.seed_range(args):
        try:
            generator, source, generate = generator_for(seed)
            script = generate(seed)
        except generate_run.GeneratorStuck:
            tally["generator stuck"] += 1
            continue
        outcomes = run_engines(binary, scratch, seed, script, args.timeout)
        runs += 1
        tally["%s exit %s" % (generator, outcomes[0][1].code)] += 1
        found = differences(outcomes)
        if any(outcome.code is None for _, outcome in outcomes):
            found.append("timeout")
        if found:
            tally["finding"] += 1
            path = generate_run.save_finding(args.findings, "differ", seed, script, ", ".join(found), outcomes,
                                             source)
            print("FINDING %s, seed %d: %s" % (", ".join(found), seed, path), flush=True)
    clear(scratch)
    print("differential_run: %d scripts in %.1f s, %d with differences" % (
        runs, time.monotonic() - started, tally["finding"]))
    for key in sorted(tally):
        print("  %-24s %d" % (key, tally[key]))
    return 1 if tally["finding"] else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
