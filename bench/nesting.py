#!/usr/bin/env python3
"""Reading cost against nesting depth: scripts whose one outer loop holds blocks nested
thousands deep (FOR loops that run once, IFs that hold, WHILE loops that run one round) are
timed in the walker and in the default engine. Reading must stay linear in the text, so the
default engine's time should stay within a small factor of the walker's at every depth.

    bench/nesting.py BUILD/vortan [DEPTH ...]
"""
import os
import subprocess
import sys
import tempfile

ROUNDS = 50


def nested(kind, depth):
    lines = ["PROCEDURE main", "VAR s : INTEGER = 0 ENDVAR", "VAR r : INTEGER = 0 ENDVAR",
             "VAR v : INTEGER = 0 ENDVAR"]
    lines.append(f"FOR r := 1 TO {ROUNDS}")
    opener = {"FOR": "FOR v := 1 TO 1", "IF": "IF s >= 0 THEN", "WHILE": "v := 0 WHILE v < 1 v := v + 1"}[kind]
    closer = {"FOR": "ENDFOR", "IF": "ENDIF", "WHILE": "WEND"}[kind]
    lines += [opener] * depth + ["s := s + 1"] + [closer] * depth
    lines += ["ENDFOR", "WRITELN(s : 0)", "ENDPROC"]
    return "\n".join(lines) + "\n"


def cpu_seconds(vortan, script, engine):
    """CPU seconds and peak memory (MB) of one run."""
    with tempfile.NamedTemporaryFile("r") as report:
        env = dict(os.environ, VORTAN_ENGINE=engine)
        done = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%U %S %M", vortan, "--headless", script],
                              env=env, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"{script} ({engine}) ended with {done.returncode}: {done.stderr[-300:]}")
        user, system, peak_kb = report.read().split()
    return float(user) + float(system), int(peak_kb) / 1024


def main():
    vortan = sys.argv[1]
    depths = [int(d) for d in sys.argv[2:]] or [1000, 3000, 7000]
    print(f"{'blocks':8} {'depth':>6} {'walker s':>9} {'default s':>10} {'ratio':>6} {'walker MB':>10} {'default MB':>11}")
    with tempfile.TemporaryDirectory() as work:
        for kind in ("FOR", "IF", "WHILE"):
            for depth in depths:
                script = os.path.join(work, f"{kind}{depth}.anx")
                with open(script, "w") as out:
                    out.write(nested(kind, depth))
                walker, walker_peak = cpu_seconds(vortan, script, "walker")
                compiled, peak = cpu_seconds(vortan, script, "compiled")
                ratio = compiled / walker if walker > 0 else float("nan")
                print(f"{kind:8} {depth:>6} {walker:>9.2f} {compiled:>10.2f} {ratio:>6.2f} {walker_peak:>10.0f} {peak:>11.0f}")


if __name__ == "__main__":
    main()
