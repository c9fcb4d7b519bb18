#!/usr/bin/env python3
"""Scripts for comparing the engines (fuzz/differential_run.py): small loops that run each
statement many times, so that the compiled path builds its forms and then meets what can
change under them.

    scriptgen_engines.py OUT_DIR [--seeds FIRST:COUNT]

They aim at: numeric expressions of every type and operator (with constants that need
rounding to REAL and values near the REAL and 32-bit limits), the same statement seeing a
variable of another type (a local declared in a branch hides a global), routines called from
the loops (new call levels), FOR over every integer type near its wrap, functions assigning
their result from nested calls, SWITCH with variable CASE values, conditions with and without
a remembered shape, and run-time errors after output.
"""
import random
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of the helper in the source tree
import scriptgen_cli  # noqa: E402

NUMERIC = ("REAL", "LONGINT", "INTEGER", "WORD", "BYTE")
NAMES = ("a", "b", "c", "d")
SMALL_CONSTANTS = ("0", "1", "2", "3", "7", "0.5", "0.1", "0.25", "1.5", "-1", "100", "0.3")
EDGE_CONSTANTS = ("255", "256", "32767", "65535", "2147483647", "1E10", "3.3E37", "1.7E38", "0.000001", "1E-39",
                  "0.1E-38", "16777217", "549755813889")
OPERATORS = ("+", "-", "*", "/", "%", "POWER")
RELATIONS = ("<", ">", "=", "<>", "<=", ">=")
WRAPS = {"BYTE": (250, 260), "WORD": (65530, 65540), "INTEGER": (32760, 32770), "LONGINT": (2147483640, 2147483650),
         "REAL": (0.5, 6)}


class EngineScript:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lines = []
        self.types = {name: self.rng.choice(NUMERIC) for name in NAMES}

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def chance(self, p):
        return self.rng.random() < p

    def emit(self, text, indent=1):
        self.lines.append("  " * indent + text)

    def shown(self, name):
        """A WRITE item for a variable, after a blank."""
        return "' ', %s" % name

    def operand(self, names):
        roll = self.rng.random()
        if roll < 0.5:
            return self.pick(names)
        if roll < 0.8:
            return self.pick(SMALL_CONSTANTS)
        if roll < 0.85:
            return self.pick(EDGE_CONSTANTS)
        return "twice(%s)" % self.pick(names)

    def expression(self, names, depth=0):
        if depth > 2 or self.chance(0.3):
            text = self.operand(names)
        else:
            operator = self.pick(OPERATORS)
            # A divisor is mostly a constant other than zero, so that most runs go on.
            divisor = operator in ("/", "%") and not self.chance(0.15)
            right = self.pick(("2", "3", "7", "0.5", "1000")) if divisor else self.expression(names, depth + 1)
            text = "%s %s %s" % (self.expression(names, depth + 1), operator, right)
            if operator == "POWER":
                text = "(%s)" % text  # a second POWER on one level is a syntax error
        if depth > 0 and self.chance(0.3):
            text = "(%s)" % text
        if self.chance(0.1):
            text = "-" + (text if text.startswith("(") else "(%s)" % text)
        return text

    def condition(self, names):
        left = self.expression(names, 1)
        if left.startswith(("(", "-")):
            left = "0 + " + left  # a condition that opens with "(" is a parenthesised condition
        text = "%s %s %s" % (left, self.pick(RELATIONS), self.expression(names, 1))
        if self.chance(0.2):
            text = "(%s) %s (%s %s %s)" % (text, self.pick(("AND", "OR", "XOR")), self.pick(names),
                                           self.pick(RELATIONS), self.pick(SMALL_CONSTANTS))
        return text

    def statement(self, names, indent, depth):
        roll = self.rng.random()
        if roll < 0.4 or depth > 2:
            self.emit("%s := %s%s" % (self.pick(names), self.expression(names), self.pick(("", ";"))), indent)
        elif roll < 0.6:
            self.emit("IF %s THEN" % self.condition(names), indent)
            self.statement(names, indent + 1, depth + 1)
            if self.chance(0.5):
                self.emit("ELSE", indent)
                self.statement(names, indent + 1, depth + 1)
            self.emit("ENDIF", indent)
        elif roll < 0.7:
            self.emit("WRITELN(%s)" % ", ".join(self.shown(n) for n in names), indent)
        elif roll < 0.78:
            self.emit("SWITCH %s %% 3" % self.pick(names), indent)
            for value in (self.pick(names), "1", self.pick(names) + " + 1"):
                self.emit("CASE %s : %s := %s ENDCASE" % (value, self.pick(names), self.expression(names)), indent + 1)
            self.emit("ENDSWITCH", indent)
        elif roll < 0.86:
            self.emit("n := n + 1", indent)
            self.emit("IF n %% %d = 0 THEN hide(%s) ENDIF" % (self.rng.randrange(2, 5), self.pick(names)), indent)
        elif roll < 0.9:
            self.emit("REPEAT", indent)
            self.emit("%s := %s" % (self.pick(names), self.expression(names)), indent + 1)
            self.emit("k := k + 1", indent + 1)
            self.emit("UNTIL k %% 3 = 0 OR %s" % self.condition(names), indent)
        elif roll < 0.98:
            # A value stored (rounded to its type) and compared with the text it came from.
            reals = [n for n in names if self.types.get(n) == "REAL"]
            name = self.pick(reals) if reals and self.chance(0.7) else self.pick(names)
            constant = self.pick(SMALL_CONSTANTS + EDGE_CONSTANTS)
            self.emit("%s := %s" % (name, constant), indent)
            self.emit("IF %s %s %s THEN WRITE('y') ELSE WRITE('n') ENDIF" % (name, self.pick(RELATIONS), constant),
                      indent)
        else:
            self.emit("WRITE('r', %s, ' ')" % self.expression(names), indent)

    def wrap_loop(self):
        kind = self.pick(tuple(WRAPS))
        low, high = WRAPS[kind]
        self.emit("VAR w : %s = 0 ENDVAR" % kind, 1)
        self.emit("k := 0", 1)
        self.emit("FOR w := %s TO %s" % (low, high), 1)
        self.emit("k := k + 1 IF k > 30 THEN RETURN ENDIF", 2)
        self.emit("WRITE(w : 0, ' ')", 2)
        self.emit("ENDFOR", 1)
        self.emit("WRITELN('')", 1)

    def build(self):
        for name in NAMES:
            self.lines.append("GLOBAL %s : %s = %s ENDVAR" % (name, self.types[name], self.pick(("0", "1", "3", "200"))))
        self.lines.append("GLOBAL n : LONGINT = 0; k : LONGINT = 0 ENDVAR")
        self.lines.append("FUNCTION twice(x : %s) : %s" % (self.pick(("LONGINT", "REAL")), self.pick(NUMERIC)))
        self.emit("IF (x > 1000) OR (x < -1000) THEN twice := x ELSE twice := x + twice(x + 500) ENDIF")
        self.lines.append("ENDFUNC")
        # The same statements see the global, then a local of another type that hides it.
        hidden = self.pick(NAMES)
        self.lines.append("PROCEDURE hide(v : %s)" % self.pick(NUMERIC))
        self.emit("IF v > 1 THEN VAR %s : %s = v ENDVAR ENDIF" % (hidden, self.pick(NUMERIC)))
        self.emit("VAR i : %s = 0 ENDVAR" % self.pick(("LONGINT", "INTEGER", "REAL")))
        self.emit("FOR i := 1 TO 3")
        for _ in range(self.rng.randrange(1, 4)):
            self.statement(NAMES, 2, 1)
        self.emit("ENDFOR")
        self.lines.append("ENDPROC")
        self.lines.append("PROCEDURE wrap")
        self.wrap_loop()
        self.lines.append("ENDPROC")
        self.lines.append("PROCEDURE main")
        loop_type = self.pick(("LONGINT", "INTEGER", "REAL", "BYTE"))
        self.emit("VAR i : %s = 0 ENDVAR" % loop_type)
        self.emit("wrap")
        self.emit("FOR i := %s TO %s" % (self.pick(("1", "0", "-2")), self.pick(("5", "12", "40"))))
        for _ in range(self.rng.randrange(2, 7)):
            self.statement(NAMES, 2, 0)
        self.emit("ENDFOR")
        self.emit("WHILE n < %d" % self.rng.randrange(3, 30))
        for _ in range(self.rng.randrange(1, 4)):
            self.statement(NAMES, 2, 1)
        self.emit("n := n + 1", 2)
        self.emit("WEND")
        self.emit("WRITELN(%s)" % ", ".join(self.shown(n) for n in NAMES))
        self.lines.append("ENDPROC")
        return ("\n".join(self.lines) + "\n").encode("latin-1")


def generate(seed):
    """The script for a seed, as bytes."""
    return EngineScript(seed).build()


def main(argv):
    return scriptgen_cli.write_scripts(argv, generate, "eng", __doc__.split("\n")[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
