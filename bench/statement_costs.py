#!/usr/bin/env python3
"""What one statement costs in a loop: instructions per round of a 100,000-round FOR loop whose
body is a plain assignment, with one statement of each kind added, in Vortan's default engine
and in its token walker (valgrind's callgrind; counts repeat exactly whatever the machine's
load). A statement the compiled path cannot take makes the whole loop run on the walker, so
its "added" figure includes what the rest of the loop then costs.

    bench/statement_costs.py [--vortan BUILD/vortan] [--jobs N] [--rounds N] [--only NAME,...]

Prints a Markdown table: instructions per round of the loop with the statement, and what the
statement adds to the plain loop, for each engine.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Declarations and routines every variant shares, so that only the statement differs.
PROLOGUE = """\
PROCEDURE nothing
ENDPROC

PROCEDURE bump(VAR v : LONGINT)
  v := v + 1
ENDPROC

FUNCTION twice(n : LONGINT) : LONGINT
  twice := n * 2
ENDFUNC

FUNCTION textLength(t : STRING) : LONGINT
  textLength := length(t)
ENDFUNC

PROCEDURE main
  VAR i : LONGINT = 0 ENDVAR
  VAR k : LONGINT = 0 ENDVAR
  VAR x : LONGINT = 0 ENDVAR
  VAR r : REAL = 1.5 ENDVAR
  VAR s : STRING = 'abcdef' ENDVAR
  VAR c : CHAR = 'a' ENDVAR
  VAR b : BOOLEAN = TRUE ENDVAR
  VAR f : TEXT = 'costs.txt' ENDVAR
  IF rewrite(f) <> 0 THEN WRITELN('costs.txt could not be written') ENDIF
  FOR i := 1 TO {rounds}
    x := x + 1
{statement}
  ENDFOR
  close(f)
  WRITELN(x : 0, ' ', k : 0)
ENDPROC
"""

# (name, the statement as written in the loop)
STATEMENTS = [
    ("plain loop (x := x + 1 alone)", ""),
    ("k := length(s)", "k := length(s)"),
    ("c := 'b' (CHAR)", "c := 'b'"),
    ("CONTINUE (last in the body)", "CONTINUE"),
    ("inc(k)", "inc(k)"),
    ("c := s[3]", "c := s[3]"),
    ("call of an empty procedure", "nothing"),
    ("REPEAT UNTIL TRUE (one pass)", "REPEAT UNTIL TRUE"),
    ("WRITE(f, 'x') to a TEXT file", "WRITE(f, 'x')"),
    ("k := random(100)", "k := random(100)"),
    ("IF b THEN k := 1 ENDIF (BOOLEAN variable)", "IF b THEN k := 1 ENDIF"),
    ("IF (i > 0) AND (k >= 0) THEN k := 1 ENDIF", "IF (i > 0) AND (k >= 0) THEN k := 1 ENDIF"),
    ("IF i > 0 THEN k := 1 ENDIF (one comparison, for reference)", "IF i > 0 THEN k := 1 ENDIF"),
    ("k := ord(c)", "k := ord(c)"),
    ("SWITCH s CASE 'abcdef' : k := 1 ENDCASE ELSE ... (text)",
     "SWITCH s\n    CASE 'abcdef' : k := 1 ENDCASE\n    ELSE k := 2 ENDCASE\n  ENDSWITCH"),
    ("b := keyPressed", "b := keyPressed"),
    ("str(r, s)", "str(r, s)"),
    ("bump(k) (a VAR parameter)", "bump(k)"),
    ("k := twice(i) (plain numeric function)", "k := twice(i)"),
    ("k := textLength(s) (a STRING parameter)", "k := textLength(s)"),
]

ENGINES = ("compiled", "walker")


def script(statement, rounds):
    body = "    " + statement if statement else ""
    return PROLOGUE.replace("{rounds}", str(rounds)).replace("{statement}", body)


def instructions(vortan, path, engine):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["VORTAN_ENGINE"] = engine
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", vortan,
         os.path.basename(path)],
        cwd=os.path.dirname(path), env=env, stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode != 0 or not found:
        raise RuntimeError("%s with %s: exit %d\n%s%s" % (path, engine, result.returncode,
                                                          result.stdout, result.stderr[-1500:]))
    return int(found.group(1)), result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vortan", default=os.path.join(ROOT, "build-bench", "vortan"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--rounds", type=int, default=100000)
    parser.add_argument("--only", help="comma-separated row numbers (0 is the plain loop)")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("valgrind is needed (Debian package valgrind)")
    vortan = os.path.abspath(args.vortan)
    rows = list(enumerate(STATEMENTS))
    if args.only:
        wanted = {int(n) for n in args.only.split(",")} | {0}
        rows = [r for r in rows if r[0] in wanted]
    work = tempfile.mkdtemp(prefix="statement-costs-")
    try:
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for number, (_name, statement) in rows:
                folder = os.path.join(work, str(number))
                os.mkdir(folder)
                path = os.path.join(folder, "cost.anx")
                with open(path, "w") as f:
                    f.write(script(statement, args.rounds))
                for engine in ENGINES:
                    jobs[number, engine] = pool.submit(instructions, vortan, path, engine)
            counts = {key: job.result() for key, job in jobs.items()}
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for number, _row in rows:
        if counts[number, "compiled"][1] != counts[number, "walker"][1]:
            sys.exit("row %d: the engines printed different lines" % number)
    per_round = {key: value[0] / args.rounds for key, value in counts.items()}
    print("| statement added to the loop | default: per round | default: added | "
          "walker: per round | walker: added |")
    print("|---|---:|---:|---:|---:|")
    for number, (name, _statement) in rows:
        cells = []
        for engine in ENGINES:
            total = per_round[number, engine]
            added = total - per_round[0, engine]
            cells += ["%.0f" % total, "—" if number == 0 else "%+.0f" % added]
        print("| %s | %s |" % (name.replace("|", "\\|"), " | ".join(cells)))
    print()
    print("Instructions per round: the whole run's count (start-up included) divided by %d."
          % args.rounds)


if __name__ == "__main__":
    main()
