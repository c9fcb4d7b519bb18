#!/usr/bin/env python3
"""Scripts for comparing the engines (fuzz/differential_run.py) aimed at functions whose
bodies are plain, which run compiled as a whole from their second call on: recursion that
ends, functions calling each other inside their arguments, parameters and results of every
numeric type (conversions and wraps on the way in and out), globals they change, results
left unset on some branch, loops over globals inside them, and run-time errors deep in the
calls (division by zero, a value beyond 32 bits passed or returned, REAL overflow, calls
nested too deeply).

    scriptgen_calls.py OUT_DIR [--seeds FIRST:COUNT]
"""
import random
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of the helper in the source tree
import scriptgen_cli  # noqa: E402

NUMERIC = ("REAL", "LONGINT", "INTEGER", "WORD", "BYTE")
GLOBALS = ("g0", "g1", "g2")
SMALL = ("0", "1", "2", "3", "5", "7", "0.5", "0.25", "1.5", "10", "100")
EDGE = ("255", "256", "32767", "65536", "2147483647", "1E10", "1E38")
OPERATORS = ("+", "-", "*", "/", "%")
RELATIONS = ("<", ">", "<=", ">=", "=", "<>")


class CallScript:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lines = []
        self.functions = []  # (name, parameter names, parameter types)
        self.branching = set()

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def chance(self, p):
        return self.rng.random() < p

    def operand(self, names, callees, depth):
        roll = self.rng.random()
        if roll < 0.45:
            return self.pick(names)
        if roll < 0.75 or depth > 1:
            return self.pick(SMALL if self.chance(0.9) else EDGE)
        if callees:
            return self.call(self.pick(callees), names, callees, depth + 1, shrink=True)
        return self.pick(GLOBALS)

    def expression(self, names, callees, depth=0):
        if depth > 1 or self.chance(0.35):
            return self.operand(names, callees, depth)
        op = self.pick(OPERATORS)
        right = self.pick(("2", "3", "7", "0.5")) if op in ("/", "%") and self.chance(0.85) \
            else self.expression(names, callees, depth + 1)
        text = "%s %s %s" % (self.expression(names, callees, depth + 1), op, right)
        return "(%s)" % text if depth > 0 and self.chance(0.4) else text

    def call(self, function, names, callees, depth, shrink):
        name, params, _ = function
        args = []
        for i, _ in enumerate(params):
            if shrink and names:
                # An argument that moves towards the end of a recursion.
                args.append("%s - %s" % (names[i % len(names)], self.pick(("1", "2"))))
            else:
                args.append(self.expression(names, callees, depth + 1))
        return "%s(%s)" % (name, ", ".join(args)) if params else name

    def function(self, index):
        name = "f%d" % index
        count = self.rng.randrange(1, 4)
        params = ["p%d" % i for i in range(count)]
        # The first parameter counts the recursion down; a BYTE or WORD one would wrap at 0.
        types = [self.pick(("REAL", "LONGINT", "INTEGER"))] + [self.pick(NUMERIC) for _ in params[1:]]
        result = self.pick(NUMERIC)
        self.functions.append((name, params, types))
        header = ", ".join("%s : %s" % (p, t) for p, t in zip(params, types))
        self.lines.append("FUNCTION %s(%s) : %s" % (name, header, result))
        names = params + list(GLOBALS)
        earlier = self.functions[:-1]
        if self.chance(0.4):
            self.lines.append("  %s := %s + 1" % (self.pick(GLOBALS), self.pick(GLOBALS)))
        if self.chance(0.25):
            self.lines.append("  FOR g2 := 1 TO %s g1 := g1 + %s ENDFOR" % (self.pick(("2", "3")), self.pick(params)))
        first = params[0]
        stop = "%s %s %s" % (first, self.pick(("<", "<=")), self.pick(("1", "2", "0")))
        base = self.expression(names, earlier)
        recursive = self.call(self.functions[-1], params, [], 0, shrink=True)
        step = "%s %s %s" % (recursive, self.pick(("+", "-", "*")), self.expression(names, earlier))
        if self.chance(0.3):
            step = "%s + %s" % (step, self.call(self.functions[-1], params, [], 0, shrink=True))
            self.branching.add(name)  # calls itself twice: kept to small arguments
        if self.chance(0.15):
            # The result is left unset on one branch: the caller reads what the slot held.
            self.lines.append("  IF %s THEN %s := %s ENDIF" % (stop, name, base))
            self.lines.append("  IF %s %s 0 THEN %s := %s ENDIF" % (first, self.pick(RELATIONS[1:2]), name, step))
        else:
            self.lines.append("  IF %s THEN %s := %s ELSE %s := %s ENDIF" % (stop, name, base, name, step))
        self.lines.append("ENDFUNC")
        self.lines.append("")

    def argument_for_main(self, deep):
        roll = self.rng.random()
        if roll < 0.8 or (roll >= 0.9 and not deep):
            return str(self.rng.randrange(0, 9))
        if roll < 0.9:
            return self.pick(("1.5", "-2", "0.5"))
        return self.pick(("300", "20000", "70000", "1E10"))

    def build(self):
        for name in GLOBALS:
            self.lines.append("GLOBAL %s : %s = %s ENDVAR" % (name, self.pick(NUMERIC), self.pick(("0", "1", "3"))))
        self.lines.append("")
        for index in range(self.rng.randrange(1, 4)):
            self.function(index)
        self.lines.append("PROCEDURE main")
        for _ in range(self.rng.randrange(3, 8)):
            name, params, _ = self.pick(self.functions)
            # Only the first function calls no other one, so only a deep recursion of it stays
            # linear (and quick on the walker); one that calls itself twice stays shallow.
            deep = name == "f0" and name not in self.branching
            args = ", ".join(self.argument_for_main(deep) for _ in params)
            self.lines.append("  WRITELN(%s(%s), ' ', g0, ' ', g1)" % (name, args))
        self.lines.append("ENDPROC")
        return ("\n".join(self.lines) + "\n").encode("latin-1")


def generate(seed):
    """The script for a seed, as bytes."""
    return CallScript(seed).build()


def main(argv):
    return scriptgen_cli.write_scripts(argv, generate, "call", __doc__.split("\n")[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
