#!/usr/bin/env python3
"""Scripts for comparing the engines (fuzz/differential_run.py) on whole loops and plain
function bodies that work on STRING variables: text assignments from literals, variables,
`+`, `copy`, `chr` and indexing; numeric assignments and conditions calling `length`, `pos`,
`ord`, `sqrt`, `trunc`, `round`, `abs`, `sin`, `cos` and others with arguments that are
themselves expressions and calls. The variables are written before and after the loops.

    scriptgen_strings.py OUT_DIR [--seeds FIRST:COUNT]

They aim at: STRING globals and locals, a procedure with a numeric and a STRING parameter
called several times (sometimes with a local STRING or PCHAR hiding a global), functions with
numeric and STRING parameters whose result is sometimes left unset on a branch (the caller
then gets what the last text function left); FOR with TO, DOWNTO and STEP and WHILE on a
counter or on a text's length; texts growing past 255 characters (cut), `chr(0)` inside
concatenations, empty texts, `copy` with index 0, beyond the length, count 0, arguments
beyond 255 and negative ones (a BYTE parameter wraps), `pos` of an empty text, calls nested
several deep, long concatenations, an assignment that reads its own target
(`w := w + copy(w, 2, 3)`), the loop variable as an argument, an index past the length that
reads what a longer earlier value left in the storage; IF and ELSE on text comparisons (`=`,
`<>`, `<`, `>` between variables and literals) and on numeric ones with calls; SWITCH on
`length(...)` and on a text; `insert`, `delete`, `str` and `val` among the plain statements;
statements over two lines, also inside a call's arguments; and, in about a third of the
scripts, a run-time error at a late round of a loop after output, deep inside a call's
argument: division or remainder by zero, a built-in that fails (`sqrt`, `ln`, `exp`,
`trunc`, `round`, `arcsin` out of range), a whole number beyond 32 bits for a BYTE
parameter, a text of other than one character for a CHAR.
"""
import collections
import random
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of the helper in the source tree
import scriptgen_cli  # noqa: E402
from scriptgen_loops import TOP  # noqa: E402  (where a statement stands, at the top of a body)

NUMERIC = ("REAL", "LONGINT", "INTEGER", "WORD", "BYTE")
# s2 is never indexed: the procedure may hide it with a PCHAR, which cannot be indexed.
TEXT_GLOBALS = ("s0", "s1", "s2")
NUMBER_GLOBALS = ("a", "b", "c")
LONG = "'The quick brown fox jumps over the lazy dog, 0123456789 times.'"
LITERALS = ("''", "''", "'a'", "'c'", "'xyz'", "'Hello'", "'it''s'", '"dq"', "'  '", "'abcdefghij'",
            "'0123456789ABCDEF'", "'a,b'", "'+'", "'cab'", "'B'", "'ba'", LONG)
FIRST_CHARACTERS = ("'a'", "'c'", "'x'", "'H'", "'T'", "'0'", "' '", "''", "'B'")
SMALL = ("0", "1", "2", "3", "5", "7", "10", "0.5", "2.5", "100")
# BYTE arguments of copy: the edges of the 1-based positions and of the wrap at 256.
INDEXES = ("0", "1", "2", "3", "5", "10", "60", "200", "254", "255", "256", "257", "300", "511", "-1",
           "-3", "-254", "2.5", "0.5")
RELATIONS = ("=", "<>", "<", ">", "<=", ">=")
REAL_FUNCTIONS = ("sqrt", "trunc", "round", "abs", "sin", "cos", "arctan", "sqr")
BOUND = "1E6"  # REAL and LONGINT variables are pulled back below this
OUTER_ROUNDS = 300  # at most this many rounds of a loop that no other loop holds
INNER_ROUNDS = 12
BODY_BUDGET = 3000  # body rounds of one loop of MAIN and the loops inside it, roughly
WORK_BUDGET = 600  # the same in the procedure that is called again and again
FUNCTION_ROUNDS = 9  # the loop of a function called from inside loops
# How a script may end on purpose, at a late round of a loop: the value that fails.
ERRORS = ("division", "remainder", "sqrt", "ln", "exp", "trunc", "round", "arcsin", "beyond32", "char",
          "ord")


def signed(value):
    """A literal or a negated literal: there are no negative literals."""
    return "-%d" % -value if value < 0 else "%d" % value


class Routine:
    """The lines of one routine, and the locals it declares at its top."""

    def __init__(self, header, declared=()):
        self.header = header
        self.locals = list(declared)  # (name, type, initial value)
        self.body = []
        self.count = 0

    def new_local(self, prefix, kind, initial=None):
        self.count += 1
        name = "%s%d" % (prefix, self.count)
        if initial is None:
            initial = "''" if kind == "STRING" else "0"
        self.locals.append((name, kind, initial))
        return name

    def text(self, footer):
        lines = [self.header]
        for first in range(0, len(self.locals), 3):  # lines well below the 255 characters read
            lines.append("  VAR " + "; ".join("%s : %s = %s" % entry for entry in self.locals[first:first + 3])
                         + " ENDVAR")
        return lines + self.body + footer


class Names(collections.namedtuple("Names", "texts indexable numbers text_targets number_targets")):
    """What the statements of a place may read and assign."""

    def adding(self, numbers):
        """The names with a loop's own variables, which are read but not assigned."""
        return self._replace(numbers=self.numbers + list(numbers))


class Loop:
    """What a body needs to know of a loop around it: its counter counts the rounds from 1."""

    def __init__(self, control, counter, rounds):
        self.control = control
        self.counter = counter
        self.rounds = rounds


class StringScript:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.types = {name: self.pick(NUMERIC) for name in NUMBER_GLOBALS}
        self.error = self.pick(ERRORS) if self.chance(0.4) else None
        self.error_placed = False
        self.routine = None
        self.budget = BODY_BUDGET
        self.kinds = {"x": "REAL"}  # the numeric type of every variable, for the clamps
        self.kinds.update(self.types)
        self.callable = False  # whether mix and score may be called from here
        # Whether the loop being written keeps to what can run compiled as a whole: no
        # calls of script routines, no built-ins that write into a variable.
        self.plain = False
        # The global the procedure hides in some calls, and with what type.
        self.hidden = self.pick(TEXT_GLOBALS) if self.chance(0.5) else None
        self.pchar = "s2" if self.hidden == "s2" and self.chance(0.6) else None

    # ---- small choices ------------------------------------------------------------------

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def chance(self, p):
        return self.rng.random() < p

    def emit(self, text, indent):
        self.routine.body.append("  " * indent + text)

    @staticmethod
    def cut_points(text):
        """Where a line may end inside a statement: after ", " or an operator followed by a
        blank, outside literals."""
        points = []
        quote = None
        for i, ch in enumerate(text):
            if quote:
                if ch == quote:
                    quote = None  # a doubled quote opens again at once
            elif ch in "'\"":
                quote = ch
            elif ch in ",+-*/" and i + 1 < len(text) and text[i + 1] == " " and i > 0:
                points.append(i + 1)
        return points

    def emit_split(self, text, indent):
        """Writes a statement, sometimes over two lines, and a long one over as many as it
        needs, cut after an operator or a comma."""
        first = True
        while True:
            points = self.cut_points(text)
            if len(text) > 150 and points:
                fitting = [p for p in points if p <= 150] or points[:1]
                cut = self.pick(fitting[len(fitting) // 2:])
            elif first and points and self.chance(0.15):
                cut = self.pick(points)
            else:
                self.emit(text, indent)
                return
            self.emit(text[:cut].rstrip(), indent)
            text = text[cut:].lstrip()
            if first:
                indent += 1
                first = False

    # ---- numeric expressions ------------------------------------------------------------

    def index_argument(self, names, loops, depth=1):
        """A BYTE argument of copy or chr: loop variables, edges of the wrap, calls."""
        roll = self.rng.random()
        if depth > 3:
            roll *= 0.65
        if roll < 0.3 and loops:
            loop = self.pick(loops)
            return self.pick((loop.counter, loop.control, "%s %% 9" % loop.counter, "%s * 7" % loop.counter,
                              "%s - 5" % loop.counter, "%s + 250" % loop.control))
        if roll < 0.65:
            return self.pick(INDEXES)
        if roll < 0.85:
            return self.pick(("length(%s)", "length(%s) - 2", "length(%s) + 1", "pos('a', %s)",
                              "length(%s) / 2")) % self.text_operand(names, loops, depth + 1)
        return self.number_operand(names, loops, depth + 1)

    def number_operand(self, names, loops, depth):
        roll = self.rng.random()
        if depth > 2:
            roll *= 0.45
        if roll < 0.25:
            return self.pick(names.numbers + [loop.counter for loop in loops])
        if roll < 0.4:
            return self.pick(SMALL)
        if roll < 0.6:
            return "length(%s)" % self.text_expression(names, loops, depth + 1, short=True)
        if roll < 0.72:
            return "pos(%s, %s)" % (self.text_operand(names, loops, depth + 1),
                                    self.text_expression(names, loops, depth + 1, short=True))
        if roll < 0.77:
            code = self.pick(("65", "65 + length(%s) %% 60" % self.text_operand(names, loops, depth + 1),
                              "1 + abs(%s) %% 200" % self.pick(names.numbers)))
            return "ord(chr(%s))" % code  # never chr(0), whose empty text is no CHAR
        if roll < 0.8 and self.callable and not self.plain:
            return "score(%s, %s)" % (self.text_expression(names, loops, depth + 1, short=True),
                                      self.number_operand(names, loops, depth + 1))
        function = self.pick(REAL_FUNCTIONS)
        inner = self.number_operand(names, loops, depth + 1)
        if function == "sqrt":
            inner = self.pick(("abs(%s)" % inner, "length(%s)" % self.text_operand(names, loops, depth + 1)))
        elif function == "sqr":
            inner = "%s %% 50" % inner
        return "%s(%s)" % (function, inner)

    def number_expression(self, names, loops, depth=0):
        text = self.number_operand(names, loops, depth)
        for _ in range(self.rng.randrange(3)):
            roll = self.rng.random()
            if roll < 0.7:
                text += " %s %s" % (self.pick(("+", "-")), self.number_operand(names, loops, depth + 1))
            elif roll < 0.8:
                text += " * %s" % self.pick(("2", "0.5", "3"))
            elif roll < 0.9:
                text += " / %s" % self.pick(("2", "3", "7", "0.1"))
            else:
                text += " %% %s" % self.pick(("3", "7", "256"))
        return text

    # ---- text expressions ---------------------------------------------------------------

    def text_operand(self, names, loops, depth):
        roll = self.rng.random()
        if depth > 2:
            roll *= 0.5
        if roll < 0.3:
            return self.pick(names.texts)
        if roll < 0.48:
            return self.pick(LITERALS)
        if roll < 0.55 and names.indexable:
            return "%s[%s]" % (self.pick(names.indexable), self.index_argument(names, loops, depth + 1))
        if roll < 0.62:
            return "chr(%s)" % self.pick(("0", "0", "65", "97 + %s %% 26" % self.pick(names.numbers),
                                          self.index_argument(names, loops, depth + 1)))
        if roll < 0.66:
            return "ch"
        if roll < 0.7 and self.callable and not self.plain:
            return "mix(%s, %s)" % (self.text_expression(names, loops, depth + 1, short=True),
                                    self.pick(("3", "1", "0", "7") + tuple(loop.counter for loop in loops)))
        if roll < 0.76:
            # copy nested several deep
            text = self.pick(names.texts)
            for _ in range(self.rng.randrange(2, 4)):
                text = "copy(%s, %s, %s)" % (text, self.index_argument(names, loops, depth + 1),
                                             self.index_argument(names, loops, depth + 1))
            return text
        return "copy(%s, %s, %s)" % (self.text_expression(names, loops, depth + 1, short=True),
                                     self.index_argument(names, loops, depth + 1),
                                     self.index_argument(names, loops, depth + 1))

    def text_expression(self, names, loops, depth=0, short=False):
        if short:
            count = 1 if self.chance(0.7) else 2
        elif self.chance(0.08):
            count = self.rng.randrange(6, 10)  # a long concatenation
        else:
            count = self.rng.randrange(1, 4)
        parts = [self.text_operand(names, loops, depth) for _ in range(count)]
        if count > 1 and self.chance(0.15):
            parts.insert(self.rng.randrange(1, count), "chr(0)")
        return " + ".join(parts)

    def text_assignment(self, names, loops, indent):
        target = self.pick(names.text_targets)
        roll = self.rng.random()
        if roll < 0.2:
            # The target read in its own expression.
            value = self.pick(("%s + copy(%s, %s, %s)" % (target, target, self.index_argument(names, loops),
                                                           self.index_argument(names, loops)),
                               "copy(%s, %s, %s) + %s" % (target, self.index_argument(names, loops),
                                                           self.index_argument(names, loops), target),
                               "%s + %s" % (target, target),
                               "%s + %s" % (target, self.text_expression(names, loops)),
                               "copy(%s, 2, 255)" % target))
        elif roll < 0.25:
            value = self.pick(("''", "chr(0)", "%s + chr(0) + %s" % (self.pick(LITERALS), target)))
        else:
            value = self.text_expression(names, loops)
        self.emit_split("%s := %s%s" % (target, value, self.pick(("", "", ";"))), indent)
        if self.chance(0.15):
            self.emit("IF length(%s) > %s THEN %s := copy(%s, %s, %s) ENDIF" % (
                target, self.pick(("200", "250", "100")), target, target, self.pick(("1", "100", "200")),
                self.pick(("50", "10", "255"))), indent)

    def number_assignment(self, names, loops, indent):
        target = self.pick(names.number_targets)
        self.emit_split("%s := %s%s" % (target, self.number_expression(names, loops), self.pick(("", ";"))), indent)
        self.clamp(target, indent)

    def clamp(self, name, indent):
        """Pulls a REAL or LONGINT variable back, so that long loops end normally."""
        if self.kinds.get(name) in ("REAL", "LONGINT"):
            self.emit("IF abs(%s) > %s THEN %s := %s / 1000 ENDIF" % (name, BOUND, name, name), indent)

    def text_procedure(self, names, loops, indent):
        """insert, delete, str or val: built-ins that write into a variable."""
        target = self.pick(names.text_targets)
        if self.pchar == target:
            target = self.pick([name for name in names.text_targets if name != target] or ["ch"])
            if target == "ch":
                return
        roll = self.rng.randrange(4)
        if roll == 0:
            statement = "insert(%s, %s, %s)" % (self.text_operand(names, loops, 2), target,
                                                self.index_argument(names, loops))
        elif roll == 1:
            statement = "delete(%s, %s, %s)" % (target, self.index_argument(names, loops),
                                                self.index_argument(names, loops))
        elif roll == 2:
            statement = "str(%s, %s)" % (self.number_operand(names, loops, 1), target)
        else:
            statement = "%s := val(%s, x)" % (self.pick(names.number_targets), self.text_operand(names, loops, 1))
        self.emit_split(statement, indent)

    # ---- conditions ---------------------------------------------------------------------

    def comparison(self, names, loops):
        roll = self.rng.random()
        if roll < 0.4:
            left = self.text_operand(names, loops, 1)
            right = self.pick(LITERALS + tuple(names.texts))
            return "%s %s %s" % (left, self.pick(RELATIONS), right)
        if roll < 0.55:
            return self.pick(("length(%s) > %s" % (self.pick(names.texts), self.pick(("200", "0", "10", "254"))),
                              "pos(%s, %s) = 0" % (self.pick(LITERALS), self.pick(names.texts)),
                              "pos(%s, %s) > %s" % (self.pick(FIRST_CHARACTERS), self.pick(names.texts),
                                                    self.pick(("0", "1", "5")))))
        left = self.number_expression(names, loops, 1)
        if left.startswith(("(", "-")):
            left = "0 + " + left  # a condition that opens with "(" would be a parenthesised condition
        return "%s %s %s" % (left, self.pick(RELATIONS), self.pick(SMALL + tuple(names.numbers)))

    def condition(self, names, loops):
        text = self.comparison(names, loops)
        roll = self.rng.random()
        if roll < 0.15:
            text = "NOT " + text
        elif roll < 0.35:
            text += " %s %s" % (self.pick(("AND", "OR")), self.comparison(names, loops))
        return text

    # ---- statements ---------------------------------------------------------------------

    def if_statement(self, names, indent, depth, loops, place):
        loop = loops[-1] if loops else None
        if loop and loop.rounds > 20 and self.chance(0.3):
            # A branch first taken after many rounds: the loop has run without it until then.
            condition = "%s > %d" % (loop.counter, self.rng.randrange(loop.rounds // 2, loop.rounds))
        else:
            condition = self.condition(names, loops)
        if self.chance(0.15):
            self.emit_split("IF %s" % condition, indent)
            self.emit("THEN", indent)
        else:
            self.emit_split("IF %s THEN" % condition, indent)
        self.body(names, indent + 1, depth + 1, loops, place._replace(in_then=True), small=True)
        if self.chance(0.6):
            self.emit("ELSE", indent)
            self.body(names, indent + 1, depth + 1, loops, place, small=True)
        self.emit("ENDIF", indent)

    def switch(self, names, indent, depth, loops, place):
        if self.chance(0.6):
            m = self.rng.randrange(2, 6)
            selector = self.pick(("length(%s) %% %d" % (self.pick(names.texts), m),
                                  "pos(%s, %s) %% %d" % (self.pick(FIRST_CHARACTERS), self.pick(names.texts), m)))
            values = [str(v) for v in range(m)]
        elif self.chance(0.5):
            selector = "length(%s)" % self.pick(names.texts)
            values = ["0", "1", "3", "255", "10"]
        else:
            selector = self.pick(("copy(%s, 1, 1)" % self.pick(names.texts), "%s" % self.pick(names.texts)))
            if names.indexable and self.chance(0.4):
                selector = "%s[1]" % self.pick(names.indexable)
            values = list(FIRST_CHARACTERS)
        self.emit("SWITCH %s%s" % (selector, self.pick(("", " OF"))), indent)
        self.rng.shuffle(values)
        shown = values[:self.rng.randrange(1, len(values) + 1)]
        in_branch = place._replace(in_case=True)
        for value in shown:
            self.emit("CASE %s%s" % (value, self.pick((" :", ":", " : "))), indent + 1)
            self.body(names, indent + 2, depth + 1, loops, in_branch, small=True)
            self.emit("ENDCASE", indent + 1)
        if place.in_then or self.chance(0.3):
            self.emit("ENDCASE", indent + 1)
        else:
            self.emit("ELSE", indent + 1)
            self.body(names, indent + 2, depth + 1, loops, in_branch, small=True)
            self.emit("ENDCASE", indent + 1)
        self.emit("ENDSWITCH", indent)

    def statement(self, names, indent, depth, loops, place):
        roll = self.rng.random()
        if roll < 0.4 or depth > 3:
            self.text_assignment(names, loops, indent)
        elif roll < 0.6:
            self.number_assignment(names, loops, indent)
        elif roll < 0.63:
            self.emit(";", indent)
        elif roll < 0.66 and not self.plain:
            self.text_procedure(names, loops, indent)
        elif roll < 0.69:
            self.emit("ch := chr(%s + abs(%s) %% 90)" % (self.pick(("33", "40")), self.pick(
                names.numbers + [loop.counter for loop in loops])), indent)
        elif roll < 0.82:
            self.if_statement(names, indent, depth, loops, place)
        elif roll < 0.9 and not place.in_case:
            self.switch(names, indent, depth, loops, place)
        elif len(loops) < 3:
            self.loop(names, indent, depth + 1, loops, place)
        else:
            self.text_assignment(names, loops, indent)

    def body(self, names, indent, depth, loops, place, small=False):
        for _ in range(self.rng.randrange(0 if small else 1, 3 if small else 5)):
            self.statement(names, indent, depth, loops, place)

    # ---- errors on purpose --------------------------------------------------------------

    def failing_value(self, loop, late):
        """A numeric expression that fails at round `late` of the loop (and after it)."""
        r = loop.counter
        return {"division": "10 / (%d - %s)" % (late, r),
                "remainder": "%s %% (%d - %s)" % (r, late, r),
                "sqrt": "sqrt(%d - %s)" % (late - 1, r),
                "ln": "ln(%d - %s)" % (late, r),
                "exp": "exp(%s * 89 / %d)" % (r, late),
                "trunc": "trunc(%s * 2147483647 / %d + 1)" % (r, late),
                "round": "round(%s * 2147483647 / %d + 1)" % (r, late),
                "arcsin": "arcsin(%s / %d)" % (r, late),
                "beyond32": "%s * 2147483647 / %d + 1" % (r, late)}[self.error]

    def place_error(self, names, indent, loop):
        """A run-time error at a late round of this loop, deep in a call's argument."""
        if self.error_placed or self.error is None or not self.chance(0.6):
            return
        self.error_placed = True
        late = self.rng.randrange(1, max(2, loop.rounds + 1))
        text_target = self.pick(names.text_targets)
        if self.error in ("char", "ord"):
            # A text of two characters where one is needed.
            one = "copy(%s, 1, 1 + %s / %d)" % (self.pick(("'xyz'", "'ab' + %s" % self.pick(names.texts))),
                                               loop.counter, late)
            statement = "ch := %s" % one if self.error == "char" else \
                "%s := %s + ord(%s)" % (self.pick(names.number_targets), self.pick(SMALL), one)
            self.emit_split(statement, indent)
            return
        value = self.failing_value(loop, late)
        if self.error == "exp":
            # exp: keep the value out of BYTE parameters, or it ends on 207 first.
            shapes = ("x := %s + %s" % (self.number_operand(names, [loop], 2), value),
                      "IF %s > %s THEN %s := %s ENDIF" % (value, self.pick(SMALL), text_target,
                                                          self.text_operand(names, [loop], 2)))
        else:
            targets = names.number_targets
            if self.error == "beyond32":
                # A whole number beyond 32 bits is an error only where it is made a whole number.
                targets = [name for name in targets if self.kinds.get(name) != "REAL"]
            direct = ("%s := %s" % (self.pick(targets), value),) if targets else ()
            shapes = direct + (
                      "%s := length(copy(%s, 1, %s)) + 1" % (self.pick(names.number_targets),
                                                             self.pick(names.texts), value),
                      "%s := copy(%s, %s, 3) + %s" % (text_target, self.pick(names.texts), value, text_target),
                      "%s := copy(copy(%s, 2, %s), 1, 3)" % (text_target, self.pick(names.texts), value),
                      "IF pos(copy(%s, %s, 2), %s) > 0 THEN %s := '' ENDIF" % (
                          self.pick(names.texts), value, self.pick(names.texts), text_target))
        self.emit_split(self.pick(shapes), indent)

    # ---- loops --------------------------------------------------------------------------

    def room(self, loops):
        """How many rounds a new loop may run within the budget of the loops around it."""
        around = 1
        for loop in loops:
            around *= max(1, loop.rounds)
        limit = OUTER_ROUNDS if not loops else INNER_ROUNDS
        return max(1, min(limit, self.budget // around))

    def counter(self, rounds):
        kind = self.pick(("LONGINT", "REAL", "INTEGER", "WORD") + (("BYTE",) if rounds < 200 else ()))
        name = self.routine.new_local("r", kind)
        self.kinds[name] = kind
        return name

    def loop(self, names, indent, depth, loops, place):
        if self.chance(0.6):
            return self.for_loop(names, indent, depth, loops, place)
        return self.while_loop(names, indent, depth, loops, place)

    def for_header(self, kind, rounds):
        """Start, limit and step, and the rounds they give."""
        n = self.rng.randrange(1, rounds + 1)
        # A WORD or BYTE counting down to 0 would wrap to its largest value and go on.
        base = self.rng.randrange(1 if kind in ("WORD", "BYTE") else -3, 5)
        mode = self.pick(("up", "up", "down", "step", "empty"))
        step = self.pick((2, 3)) if mode == "step" else 1
        if kind == "BYTE":
            n = min(n, 250 // step)  # a BYTE limit beyond 255 would never be reached
        if mode == "up":
            return "%s TO %s" % (signed(base), signed(base + n - 1)), n
        if mode == "step":
            return "%s TO %s STEP %d" % (signed(base), signed(base + step * (n - 1)), step), n
        if mode == "down":
            top = base + n - 1
            words = "%s DOWNTO %s" % (signed(top), signed(base))
            return (words + " STEP -1" if self.chance(0.3) else words), n
        return "%s TO %s" % (signed(base + 1), signed(base)), 0

    def for_loop(self, names, indent, depth, loops, place):
        rounds = self.room(loops)
        kind = self.pick(("INTEGER", "LONGINT", "REAL", "WORD", "BYTE"))
        header, n = self.for_header(kind, rounds)
        control = self.routine.new_local("i", kind)
        counter = self.counter(n)
        self.emit("%s := 0" % counter, indent)
        self.emit("FOR %s := %s" % (control, header), indent)
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        loop = Loop(control, counter, n)
        inner = names.adding([control, counter])
        self.body(inner, indent + 1, depth, loops + [loop], place)
        self.place_error(inner, indent + 1, loop)
        self.emit("ENDFOR", indent)
        return loop

    def while_loop(self, names, indent, depth, loops, place):
        n = self.rng.randrange(0, self.room(loops) + 1)
        counter = self.counter(max(n, 1))
        self.emit("%s := 0" % counter, indent)
        if self.chance(0.35):
            # Ends on a text's length, or on the counter when the text stops growing.
            target = self.pick(names.text_targets)
            condition = "length(%s) < %s AND %s < %d" % (target, self.pick(("100", "200", "255", "254")),
                                                         counter, n)
            grow = "%s := %s + %s" % (target, target, self.pick(("'ab'", "copy(%s, 2, 3)" % target, "'x'")))
        else:
            condition = self.pick(("%s < %d" % (counter, n), "%d > %s" % (n, counter)))
            grow = None
        loop = Loop(counter, counter, max(n, 1))
        self.emit("WHILE %s" % condition, indent)
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        inner = names.adding([counter])
        self.body(inner, indent + 1, depth, loops + [loop], place)
        if grow:
            self.emit(grow, indent + 1)
        self.place_error(inner, indent + 1, loop)
        self.emit("WEND", indent)
        return loop

    # ---- routines -----------------------------------------------------------------------

    def write_values(self, names, indent, mark):
        items = ["'%s'" % mark]
        for name in names.texts:
            items.append("' [', %s, ']'" % name)
        self.emit_split("WRITELN(%s)" % ", ".join(items), indent)
        numbers = ["' ', %s%s" % (name, self.pick(("", " : 0", " : 9"))) for name in names.numbers]
        self.emit_split("WRITELN('%s'%s)" % (mark, ", " + ", ".join(numbers) if numbers else ""), indent)

    def plain_segment(self, names, indent):
        """Writes the variables, runs a plain loop, writes them and the loop's own again."""
        self.write_values(names, indent, "<")
        self.plain = self.chance(0.65)
        loop = self.loop(names, indent, 0, [], TOP)
        self.plain = False
        self.write_values(names.adding([loop.counter]), indent, ">")

    def impure_loop(self, names, indent, call_work):
        """A loop whose body is not plain: a WRITE or a call of the procedure."""
        control = self.routine.new_local("j", self.pick(("LONGINT", "INTEGER", "REAL")))
        counter = self.counter(50)
        rounds = self.rng.randrange(1, 4) if call_work else self.rng.randrange(1, 40)
        self.emit("%s := 0" % counter, indent)
        self.emit("FOR %s := 1 TO %d" % (control, rounds), indent)
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        loop = Loop(control, counter, rounds)
        inner = names.adding([control, counter])
        self.body(inner, indent + 1, 1, [loop], TOP, small=True)
        if call_work:
            self.emit_split("work(%s, %s)" % (control, self.text_expression(inner, [loop], short=True)), indent + 1)
        else:
            self.emit("WRITE(' ', copy(%s, %s, 5), ' ', length(%s) : 0)" % (
                self.pick(inner.texts), control, self.pick(inner.texts)), indent + 1)
        self.body(inner, indent + 1, 1, [loop], TOP, small=True)
        self.emit("ENDFOR", indent)
        self.emit("WRITELN('')", indent)

    def mix(self):
        """FUNCTION mix(t : STRING, k : ...) : STRING, a loop over t; its result is sometimes
        left unset on a branch, so that the caller gets what the last text function left."""
        kind = self.pick(("INTEGER", "BYTE", "REAL", "LONGINT", "WORD"))
        self.routine = Routine("FUNCTION mix(t : STRING, k : %s) : STRING" % kind, [("u", "STRING", "''")])
        self.budget = FUNCTION_ROUNDS
        names = Names(["t", "u"] + (["s0"] if self.chance(0.4) else []), ["t", "u"], ["k"], ["t", "u"], ["x"])
        control = self.routine.new_local("j", "INTEGER")
        self.emit("x := 0", 1)
        self.emit("FOR %s := 1 TO k %% %d" % (control, FUNCTION_ROUNDS), 1)
        loop = Loop(control, control, FUNCTION_ROUNDS)
        self.body(names.adding([control]), 2, 2, [loop], TOP)
        self.emit("ENDFOR", 1)
        if self.chance(0.3):
            self.emit("IF k > 1 AND k < 5 THEN u := u + mix(copy(t, 2, 200), k - 1) ENDIF", 1)
        result = "u + %s" % self.text_operand(names, [], 2) if self.chance(0.5) else "u"
        if self.chance(0.25):
            self.emit_split("IF %s THEN mix := %s ENDIF" % (self.comparison(names, []), result), 1)
        else:
            self.emit_split("mix := %s" % result, 1)
        return self.routine.text(["ENDFUNC"])

    def score(self):
        """FUNCTION score(t : STRING, y : REAL) : REAL, a WHILE over the characters of t."""
        self.routine = Routine("FUNCTION score(t : STRING, y : REAL) : REAL", [("q", "REAL", "0")])
        self.budget = FUNCTION_ROUNDS
        names = Names(["t"], ["t"], ["y", "q"], ["t"], ["q"])
        self.kinds["q"] = "REAL"
        counter = self.routine.new_local("r", "INTEGER")
        self.emit("WHILE %s < length(t) AND %s < %d" % (counter, counter, FUNCTION_ROUNDS), 1)
        self.emit("%s := %s + 1" % (counter, counter), 2)
        loop = Loop(counter, counter, FUNCTION_ROUNDS)
        self.emit("q := q + pos(t[%s], t) + abs(y) / 1000" % counter, 2)
        self.body(names.adding([counter]), 2, 2, [loop], TOP, small=True)
        self.emit("WEND", 1)
        self.emit("score := q + length(t) - %s" % counter, 1)
        return self.routine.text(["ENDFUNC"])

    def work(self):
        """The procedure main calls again: its loops are entered many times."""
        self.routine = Routine("PROCEDURE work(n : %s, t : STRING)" % self.pick(("INTEGER", "LONGINT", "REAL",
                                                                                  "BYTE")))
        self.budget = WORK_BUDGET
        local = self.routine.new_local("v", "STRING", self.pick(("''", "t", "'local'")))
        number = self.routine.new_local("m", self.pick(NUMERIC))
        self.kinds[number] = [kind for name, kind, _ in self.routine.locals if name == number][0]
        names = Names(list(TEXT_GLOBALS) + ["t", local], ["s0", "s1", "t", local],
                      list(NUMBER_GLOBALS) + ["n", number], list(TEXT_GLOBALS) + ["t", local],
                      list(NUMBER_GLOBALS) + [number])
        if self.hidden:
            # In some calls a local hides a global the loops use: a STRING, or a PCHAR that
            # is not cut at 255 characters.
            self.emit("IF n %s %d THEN VAR %s : %s = t + %s ENDVAR ENDIF" % (
                self.pick((">", "<")), self.rng.randrange(1, 4), self.hidden, "PCHAR" if self.pchar else "STRING",
                self.pick(LITERALS)), 1)
        for _ in range(self.rng.randrange(1, 3)):
            self.plain_segment(names, 1)
        if self.chance(0.3):
            self.emit("IF n > 1 THEN work(n - 1, copy(t, 2, 100) + %s) ENDIF" % self.pick(LITERALS), 1)
        return self.routine.text(["ENDPROC"])

    def main_routine(self):
        self.routine = Routine("PROCEDURE main")
        self.budget = BODY_BUDGET
        local = self.routine.new_local("w", "STRING", self.pick(("''", "'main'", LONG)))
        names = Names(list(TEXT_GLOBALS) + [local], ["s0", "s1", local], list(NUMBER_GLOBALS),
                      list(TEXT_GLOBALS) + [local], list(NUMBER_GLOBALS))
        calls = 0
        for _ in range(self.rng.randrange(2, 6)):
            roll = self.rng.random()
            if roll < 0.5:
                self.plain_segment(names, 1)
            elif roll < 0.7 or (roll < 0.8 and calls < 2):
                self.emit("work(%d, %s)" % (self.rng.randrange(0, 4), self.pick(LITERALS + (local,))), 1)
                calls += 1
            elif roll < 0.8:
                self.emit("show", 1)
            else:
                self.impure_loop(names, 1, self.chance(0.4))
        for _ in range(calls, 2):  # the procedure's loops are entered again in a second call
            self.emit("work(%d, %s)" % (self.rng.randrange(0, 4), self.pick(LITERALS + (local,))), 1)
        self.emit("show", 1)
        self.emit("WRITELN('[', %s, '] ', length(%s) : 0)" % (local, local), 1)
        return self.routine.text(["ENDPROC"])

    def build(self):
        # MAIN first: a failing value placed in it is met whatever else the script calls.
        self.callable = True
        main = self.main_routine()
        work = self.work()
        self.callable = False
        functions = self.mix() + [""] + self.score() + [""]
        lines = ["{ strings, seed-generated }"]
        texts = "; ".join("%s : STRING = %s" % (name, self.pick(LITERALS[:-1])) for name in TEXT_GLOBALS)
        lines.append("GLOBAL %s ENDVAR" % texts)
        lines.append("GLOBAL " + "; ".join("%s : %s = %s" % (name, self.types[name], self.pick(("0", "1", "3", "200")))
                                           for name in NUMBER_GLOBALS) + " ENDVAR")
        lines.append("GLOBAL ch : CHAR = 'k'; x : REAL = 0 ENDVAR")
        lines.append("PROCEDURE show")
        lines.append("  WRITELN('g', %s)" % ", ".join("' [', %s, ']'" % name for name in TEXT_GLOBALS + ("ch",)))
        lines.append("  WRITELN('g', %s)" % ", ".join("' ', %s" % name for name in NUMBER_GLOBALS + ("x",)))
        lines.append("ENDPROC")
        lines += functions + work + [""] + main
        return ("\n".join(lines) + "\n").encode("latin-1")


def generate(seed):
    """The script for a seed, as bytes."""
    return StringScript(seed).build()


def main(argv):
    return scriptgen_cli.write_scripts(argv, generate, "string", __doc__.split("\n")[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
