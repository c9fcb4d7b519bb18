#!/usr/bin/python3
"""Prints the tables of the whole-program workloads from hyperfine's JSON exports: median
wall-clock seconds, and mean CPU seconds (user + system), which a busy machine disturbs less.

Usage: summarize.py RESULTS_DIR WORKLOAD...   (reads RESULTS_DIR/WORKLOAD.json)
"""
import json
import os
import sys

DRAW_FRAMES = 2000
LANGUAGES = ("vortan", "python", "lua")


def load(path):
    with open(path) as f:
        results = json.load(f)["results"]
    return {r["command"]: r for r in results}


def wall(r):
    return r["median"]


def cpu(r):
    return r["user"] + r["system"]


def row(name, results, measure, with_fps):
    v, p, l = (measure(results[lang]) for lang in LANGUAGES)
    note = ""
    if with_fps and name == "draw":
        note = "Vortan %.0f frames/s (Python %.0f, Lua %.0f)" % (
            DRAW_FRAMES / v, DRAW_FRAMES / p, DRAW_FRAMES / l)
    ratio = lambda a, b: "%.2f" % (a / b) if b > 0 else "-"
    return "| %s | %.3f | %.3f | %.3f | %s | %s | %s |" % (
        name, v, p, l, ratio(v, p), ratio(v, l), note)


def table(title, workloads, all_results, measure, with_fps):
    print(title)
    print()
    print("| workload | Vortan | Python | Lua | Vortan/Python | Vortan/Lua | |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for name in workloads:
        print(row(name, all_results[name], measure, with_fps))


def main():
    directory, workloads = sys.argv[1], sys.argv[2:]
    all_results = {name: load(os.path.join(directory, name + ".json")) for name in workloads}
    table("Median wall-clock seconds per run (whole program, start-up included):",
          workloads, all_results, wall, True)
    print()
    table("Mean CPU seconds per run (user + system):", workloads, all_results, cpu, True)


main()
