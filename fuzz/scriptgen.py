#!/usr/bin/env python3
"""Grammar-based generator of Vortan scripts that go for the interpreter's edges.

    scriptgen.py OUT_DIR [--seeds FIRST:COUNT] [--max-bytes N]

writes one script per seed into OUT_DIR (named gen-SEED.anx), for example as extra seeds of
the interpreter fuzz target (fuzz/run.sh BUILD interpreter SECONDS OUT_DIR). The same seed
always gives the same script, byte for byte.

The scripts are mostly well formed, so that they run far, and aim at: deep nesting of the
control statements, declarations in odd places, huge literals and field widths, every
numeric type at its wrap-around, recursion (also through the arguments of built-in
commands), the text commands with extreme arguments, text files, NUL bytes, invalid UTF-8,
mixed line ends and the 3-D commands with odd arguments. Some get one deliberate fault, so
that the error paths are reached too.

Every loop and every routine spends one unit of a global budget ("fuel") and returns once it
is used up, so that no generated script runs for long: a run that does not end is a finding,
not a property of the script. Field widths stay far below the 32-bit limit for the same
reason (a width of two thousand million blanks is a legitimate, but very long, output).
"""
import argparse
import os
import random
import sys

sys.dont_write_bytecode = True  # leave no compiled copies of the modules below in the source tree
from scriptgen_expressions import ExpressionWriter  # noqa: E402
from scriptgen_statements import StatementWriter  # noqa: E402
from scriptgen_words import (ALL_TYPES, FILE_NAMES, LINE_ENDS, MAX_LINE,  # noqa: E402
                             Routine, Scope, break_point)


class ScriptGenerator(ExpressionWriter, StatementWriter):
    """One script: globals, recursive routines, a few random routines and MAIN, as lines that
    render() joins into bytes."""

    def __init__(self, seed, max_bytes=None):
        self.rng = random.Random(seed)
        self.max_bytes = max_bytes
        self.lines = []
        self.routines = []
        self.serial = 0
        self.faulty = self.rng.random() < 0.25
        # How often a choice goes for a value that may end the run (division by zero, a
        # number beyond 32 bits, a failing command): scripts differ in how far they get.
        self.edge = self.pick((0.01, 0.03, 0.08, 0.2))
        self.fault_placed = False

    # ---- small helpers -------------------------------------------------------------------

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def fresh(self, prefix):
        self.serial += 1
        return "%s%d" % (prefix, self.serial)

    def emit(self, text, indent=0):
        line = "  " * min(indent, 40) + text
        continued = "  " * min(indent + 2, 40)
        # A cut within the indentation of the next line would give that line back unchanged.
        while len(line) > MAX_LINE:
            cut = break_point(line, max(20, len(continued)))
            if cut is None:
                break
            self.lines.append(line[:cut])
            line = continued + line[cut:].lstrip(" ")
        self.lines.append(line)

    # ---- deep constructs -----------------------------------------------------------------

    def deep_nest(self, scope, indent):
        """A chain of nested control statements, hundreds deep. Each loop runs its body once
        (twice each would be two to the power of the depth), so that the rest of the
        routine still runs."""
        depth = self.pick((20, 60, 150, 300, 600))
        if self.max_bytes is not None:
            depth = min(depth, self.max_bytes // 120)
        closers = []
        for level in range(depth):
            kind = self.rng.randrange(5)
            ind = min(level, 20)
            if kind == 0:
                self.emit("IF %s THEN" % self.pick(("TRUE", "1 < 2", "NOT FALSE")), ind)
                closers.append("ENDIF")
            elif kind == 1:
                counter = self.loop_variable(scope, "BYTE")
                self.emit("%s := 0 WHILE %s < 1 inc(%s)" % (counter, counter, counter), ind)
                self.fuel_check(scope, ind)
                closers.append("WEND")
            elif kind == 2:
                self.emit("FOR %s := 1 TO 1" % self.loop_variable(scope, "BYTE"), ind)
                self.fuel_check(scope, ind)
                closers.append("ENDFOR")
            elif kind == 3:
                self.emit("REPEAT", ind)
                self.fuel_check(scope, ind)
                closers.append("UNTIL TRUE")
            else:
                self.emit("SWITCH %s CASE 1: " % self.pick(("1", "2 - 1")), ind)
                closers.append("ENDCASE ENDCASE ENDSWITCH")
        self.emit("WRITELN('deep %d')" % depth, min(depth, 20))
        while closers:
            self.emit(closers.pop(), min(len(closers), 20))

    def deep_expression(self, scope, indent):
        """Parentheses and built-in calls nested far, spread over lines (line ends are
        blanks inside an expression)."""
        depth = self.pick((50, 200, 1000, 3000))
        if self.max_bytes is not None:
            depth = min(depth, self.max_bytes // 30)
        wrapper = self.pick(("(", "sqrt(", "abs(", "-(", "trunc(", "length(copy('abc', 1, "))
        closer = ")" if not wrapper.startswith("length") else "))"
        reals = scope.names_of(("REAL",))
        target = self.pick(reals) if reals else "fuel"
        self.emit("%s := 0 +" % target, indent)
        per_line = 40
        for start in range(0, depth, per_line):
            self.emit(wrapper * min(per_line, depth - start), indent + 1)
        self.emit("1", indent + 1)
        for start in range(0, depth, per_line):
            self.emit(closer * min(per_line, depth - start), indent + 1)

    def recursive_routines(self):
        """Recursion that runs to a depth set by its argument: through a numeric built-in's
        argument, through a text built-in's argument, and through a procedure."""
        depth = self.pick(("10", "1000", "15998", "15999", "16000", "16001", "40000"))
        self.emit("FUNCTION rnum(n : LONGINT) : REAL")
        self.emit("IF n <= 0 THEN RETURN 1 ENDIF", 1)
        self.emit("rnum := sqrt(abs(rnum(n - 1) + %s))" % self.pick(("1", "n", "1E38", "-2")), 1)
        self.emit("ENDFUNC")
        self.emit("FUNCTION rtext(n : LONGINT) : STRING")
        self.emit("IF n <= 0 THEN RETURN 'x' ENDIF", 1)
        self.emit("rtext := copy(rtext(n - 1) + %s, %s, 255)" % (self.pick(("'ab'", "chr(n)", "''")),
                                                                 self.pick(("1", "2", "0"))), 1)
        self.emit("ENDFUNC")
        self.emit("PROCEDURE rproc(n : LONGINT, VAR acc : LONGINT)")
        self.emit("LOCAL here : STRING = 'frame' ENDVAR", 1)
        self.emit("inc(acc) IF n > 0 THEN rproc(n - 1, acc) ENDIF", 1)
        self.emit("ENDPROC")
        return depth

    # ---- the whole script ----------------------------------------------------------------

    def global_block(self):
        names = {}
        for t in ALL_TYPES + ("TEXT",):
            for _ in range(self.rng.randrange(1, 3)):
                names[self.fresh(t[0].lower() + "v")] = t
        scope = Scope({}, None)
        entries = []
        for name, t in names.items():
            if t == "TEXT":
                entries.append("%s : TEXT = %s" % (name, self.quoted_name(self.pick(FILE_NAMES))))
            elif self.chance(0.6) or t == "CHAR":
                entries.append("%s : %s = %s" % (name, t, self.simple_value(t)))
            else:
                entries.append("%s : %s" % (name, t))
            scope.variables[name] = t
        self.emit("GLOBAL")
        for entry in entries:
            self.emit_parts([entry, self.pick(("", ";"))], 1)
        self.emit("ENDVAR")
        return scope.variables

    def routine(self, globals_, routine, body_statements):
        name, params, result = routine.name, routine.params, routine.result
        header = name
        if params:
            header += "(" + ", ".join("%s%s : %s" % ("VAR " if is_var else "", "a%d" % i, t)
                                      for i, (is_var, t) in enumerate(params)) + ")"
        if result:
            header += " : " + result
        keyword = "FUNCTION " if result else self.pick(("PROCEDURE ", "ROUTINE "))
        self.emit(keyword + header + self.pick(("", ";", " BEGIN")))
        scope = Scope(globals_, routine)
        for i, (_, t) in enumerate(params):
            scope.variables["a%d" % i] = t
        self.fuel_check(scope, 1)
        if self.chance(0.5):
            locals_ = {self.fresh("lv"): self.pick(ALL_TYPES) for _ in range(self.rng.randrange(1, 4))}
            # A CHAR starts as code 0, which reads as no character at all.
            self.emit("LOCAL " + " ".join("%s : %s%s" % (n, t, " = 'k'" if t == "CHAR" else "")
                                          for n, t in locals_.items()) + " ENDVAR", 1)
            scope.variables.update(locals_)
        loop_declaration = len(self.lines)
        self.emit("")
        self.statements(scope, 1, body_statements, 0)
        self.declare_loop_variables(scope, loop_declaration)
        if result:
            self.emit_parts(["%s := " % name, self.value_of(result, scope)], 1)
        self.emit(self.pick(("ENDPROC", "ENDFUNC", "ENDROUTINE")))

    def main(self, globals_, depth):
        self.emit("PROCEDURE main")
        scope = Scope(globals_, None)
        scope.variables["acc"] = "LONGINT"
        self.emit("LOCAL acc : LONGINT = 0 ENDVAR", 1)
        self.emit("IF NOT load3dObject('cube', 'cube.m3d', 14) THEN WRITELN('no cube') ENDIF", 1)
        self.emit("IF NOT load3dObject('tetra', 'tetra.m3d', 2) THEN WRITELN('no tetra') ENDIF", 1)
        self.emit("IF load3dObject('odd', 'odd.m3d', %s) THEN WRITELN('odd object') ENDIF" % self.pick(("0", "300")), 1)
        loop_declaration = len(self.lines)
        self.emit("")
        roll = self.rng.random()
        if roll < 0.15:
            self.deep_nest(scope, 1)
        elif roll < 0.25:
            self.deep_expression(scope, 1)
        elif roll < 0.35:
            self.emit("rproc(%s, acc) WRITELN(acc : 0)" % depth, 1)
            self.emit("WRITELN(rnum(%s), ' ', length(rtext(%s)) : 0)" % (depth, depth), 1)
        self.statements(scope, 1, self.rng.randrange(5, 25), 0)
        self.declare_loop_variables(scope, loop_declaration)
        if self.chance(0.9):
            self.emit("ENDPROC")

    def top_level_oddities(self):
        roll = self.rng.randrange(6)
        if roll == 0:
            self.emit("again:")
        elif roll == 1:
            self.emit("Notes that are never run: " + self.pick(("IF", "WEND", "x := 1", "{ }")))
        elif roll == 2:
            self.emit("EXTERNAL %s ext%d%s%s" % (
                self.pick(("PROCEDURE", "FUNCTION")), self.serial, self.pick(("(a : INTEGER)", "")),
                self.pick((" : REAL MODULE 'lib'", " MODULE 'lib';", "", " : INTEGER"))))
        elif roll == 3:
            self.emit("LOCAL ignored : INTEGER ENDVAR")
        elif roll == 4:
            self.emit("{ a remark over")
            self.emit("  two lines }")
        else:
            name = self.fresh("late")
            self.emit("VAR %s : STRING = %s ENDVAR" % (name, "missing + 'y'" if self.chance(self.edge) else "'x'"))

    def build(self):
        self.emit("GLOBAL fuel : LONGINT = %d ENDVAR" % self.pick((200, 1000, 3000)))
        self.emit("GLOBAL clk1 : WORD; clk2 : WORD; clk3 : WORD; clk4 : WORD ENDVAR")
        globals_ = self.global_block()
        depth = self.recursive_routines()
        for _ in range(self.rng.randrange(0, 3)):
            self.top_level_oddities()
        for _ in range(self.rng.randrange(1, 5)):
            params = [(self.chance(0.25), self.pick(ALL_TYPES)) for _ in range(self.rng.randrange(0, 4))]
            result = self.pick(ALL_TYPES) if self.chance(0.6) else None
            name = self.fresh("r") if self.chance(0.9) else self.pick(("copy", "sqrt", "length", "r" * 35))
            routine = Routine(name, params, result)
            self.routines.append(routine)  # before its body, which may call it
            self.routine(globals_, routine, self.rng.randrange(2, 10))
        self.main(globals_, depth)
        return self.render()

    def size(self):
        return sum(len(line) + 1 for line in self.lines)

    def render(self):
        """Joins the lines with a line end chosen per script (sometimes per line), and now
        and then adds tabs, a long line or odd bytes outside the literals."""
        # Mostly one kind of line end; sometimes LF and CR LF mixed; now and then any mix,
        # lone CRs (which do not end a line) included.
        roll = self.rng.random()
        ends = LINE_ENDS[:1] if roll < 0.45 else LINE_ENDS[1:2] if roll < 0.85 else \
            LINE_ENDS[:2] if roll < 0.97 else LINE_ENDS
        # A remark at the end of a few lines: with odd bytes, or so long that its "}" is cut
        # off with the rest of the line and the remark runs on to the next "}".
        remarked = set(self.rng.sample(range(len(self.lines)), min(len(self.lines), self.pick((0, 0, 1, 3)))))
        out = []
        for number, line in enumerate(self.lines):
            raw = line.encode("latin-1")
            if self.chance(0.02):
                raw = raw.replace(b" ", b"\t")
            if number in remarked:
                raw += b" { " + self.pick((b"\xff\xfe", b"\x00", b"\xc3\x28", b"z" * 300)) + b" }"
            out.append(raw + self.pick(ends))
        if self.chance(0.05):
            out.append(b"\x1a")
        data = b"".join(out)
        if self.chance(0.1):
            data = data.rstrip(b"\r\n")  # no line end after the last line
        return data


def generate(seed, max_bytes=None):
    """The script for a seed, as bytes."""
    return ScriptGenerator(seed, max_bytes).build()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out_dir")
    parser.add_argument("--seeds", default="0:200", help="FIRST:COUNT (default 0:200)")
    parser.add_argument("--max-bytes", type=int, default=None,
                        help="keep scripts near this size (the fuzzers take at most 8192 bytes)")
    args = parser.parse_args(argv)
    first, count = (int(part) for part in args.seeds.split(":"))
    os.makedirs(args.out_dir, exist_ok=True)
    for seed in range(first, first + count):
        data = generate(seed, args.max_bytes)
        if args.max_bytes is not None and len(data) > args.max_bytes:
            continue  # the fuzzer would cut it, and a cut script tests little
        with open(os.path.join(args.out_dir, "gen-%d.anx" % seed), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
