#!/usr/bin/python3
"""Prints the tables of the whole-program workloads from hyperfine's JSON exports: mean CPU
seconds (user + system), which a busy machine disturbs less, and median wall-clock seconds,
for Vortan's token walker, Vortan's default engine, Lua 5.4 and CPython.

Usage: summarize.py RESULTS_DIR WORKLOAD...   (reads RESULTS_DIR/WORKLOAD.json)
"""
import json
import os
import sys

FRAMES = {"draw": 2000, "scene": 6000}
RUNNERS = ("walker", "vortan", "lua", "python")
HEADER = ("| workload | walker | default | Lua 5.4 | CPython | walker/default | default/Lua "
          "| default/CPython | |")


def load(path):
    with open(path) as f:
        results = json.load(f)["results"]
    return {r["command"]: r for r in results}


def wall(r):
    return r["median"]


def cpu(r):
    return r["user"] + r["system"]


def ratio(a, b):
    return "%.2f" % (a / b) if b > 0 else "-"


def row(name, results, measure):
    walker, default, lua, python = (measure(results[runner]) for runner in RUNNERS)
    note = ""
    if name in FRAMES:
        note = "default %.0f frames/s" % (FRAMES[name] / default)
    return "| %s | %.3f | %.3f | %.3f | %.3f | %s | %s | %s | %s |" % (
        name, walker, default, lua, python, ratio(walker, default), ratio(default, lua),
        ratio(default, python), note)


def table(title, workloads, all_results, measure):
    print(title)
    print()
    print(HEADER)
    print("|---|---:|---:|---:|---:|---:|---:|---:|---|")
    for name in workloads:
        print(row(name, all_results[name], measure))


def main():
    directory, workloads = sys.argv[1], sys.argv[2:]
    all_results = {name: load(os.path.join(directory, name + ".json")) for name in workloads}
    table("Mean CPU seconds per run (user + system, start-up included):", workloads, all_results, cpu)
    print()
    table("Median wall-clock seconds per run:", workloads, all_results, wall)


main()
