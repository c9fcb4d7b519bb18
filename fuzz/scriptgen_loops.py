#!/usr/bin/env python3
"""Scripts for comparing the engines (fuzz/differential_run.py) on whole loops: FOR and WHILE
loops whose bodies are only numeric assignments, IF with one numeric comparison, SWITCH over a
number with plain CASE values, nested loops of the same kind and `;`, so that a loop can run
from its closing keyword on without the token walker. The variables are written only before
and after the loops (and from a procedure between them).

    scriptgen_loops.py OUT_DIR [--seeds FIRST:COUNT]

They aim at: variables of every numeric type, globals and locals; a procedure that runs the
same loops again, from other call levels, once with a local of another type hiding a global;
FOR with TO, DOWNTO and STEP (negative, fractional, zero with an exit through the control
variable), limits near each integer type's wrap, the control variable assigned in the body,
loops that run zero times, nested loops that share a control variable; WHILE conditions that
turn false at different places of the body; IF branches first taken after many rounds, ELSE
twice, THEN on a line of its own and expressions over two lines; SWITCH with and without ELSE
(also between the CASEs), a lone ENDCASE, negative and fractional CASE values, a selector that
needs rounding, nested SWITCH, ENDCASE inside an IF; run-time errors inside loops after output
(division and remainder by zero, REAL overflow, a whole number beyond 32 bits, a LONGINT FOR
at its wrap, no CASE matching); and loops with a WRITE or a call mixed with plain ones.
"""
import collections
import random
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of the helper in the source tree
import scriptgen_cli  # noqa: E402

NUMERIC = ("REAL", "LONGINT", "INTEGER", "WORD", "BYTE")
DATA_NAMES = ("a", "b", "c", "d", "e")
RANGES = {"BYTE": (0, 255), "WORD": (0, 65535), "INTEGER": (-32768, 32767), "LONGINT": (-2147483648, 2147483647)}
SMALL = ("0", "1", "2", "3", "7", "0.5", "0.1", "0.25", "1.5", "0.3", "10", "100")
EDGE = ("255", "256", "32767", "65535", "65536", "16777217", "0.000001", "1E-39", "2147483647")
FACTORS = ("0.5", "2", "3", "-1", "1.5", "0.1", "0.3")
DIVISORS = ("2", "3", "7", "0.5", "10", "1000", "0.1")
MODULI = ("2", "3", "7", "10", "256", "1000")
RELATIONS = ("<", ">", "=", "<>", "<=", ">=")
BOUND = "1E6"  # values of REAL and LONGINT variables are pulled back below this
OUTER_ROUNDS = 400  # at most this many rounds of a loop that no other loop holds
INNER_ROUNDS = 12
BODY_BUDGET = 5000  # body rounds of one loop of MAIN and the loops inside it, roughly
WORK_BUDGET = 1200  # the same in the procedure that is called again and again
# How a script may end on purpose, inside a loop after some output.
ERRORS = ("division", "remainder", "overflow", "beyond32", "longint_for", "no_case", "switch_in_then",
          "wrap_for")


def number(value):
    """A literal for a value, without a sign (the caller writes one)."""
    if value == int(value):
        return str(int(value))
    return ("%.6f" % value).rstrip("0")


def signed(value):
    """A literal or a negated literal: there are no negative literals."""
    return "-" + number(-value) if value < 0 else number(value)


class Routine:
    """The lines of one routine, and the locals it declares at its top."""

    def __init__(self, header):
        self.header = header
        self.locals = []  # (name, type, initial value)
        self.body = []
        self.count = 0
        self.controls = []  # (name, type) of the FOR control variables so far

    def new_local(self, prefix, kind, initial="0"):
        self.count += 1
        name = "%s%d" % (prefix, self.count)
        self.locals.append((name, kind, initial))
        return name

    def text(self):
        lines = [self.header]
        for first in range(0, len(self.locals), 4):  # lines well below the 255 characters read
            lines.append("  VAR " + "; ".join("%s : %s = %s" % entry for entry in self.locals[first:first + 4])
                         + " ENDVAR")
        return lines + self.body + ["ENDPROC"]


class Place(collections.namedtuple("Place", "in_case in_then")):
    """Where a statement stands. A CASE branch that does not match is passed over up to the
    first ENDCASE, nested or not, so no SWITCH stands in one; an IF whose condition is false
    goes on at the first ELSE, also a SWITCH's, so no SWITCH in a THEN branch has one."""


TOP = Place(False, False)


class Loop:
    """What a body needs to know of a loop around it."""

    def __init__(self, control, rounds_name, rounds):
        self.control = control
        self.rounds_name = rounds_name
        self.rounds = rounds


class LoopScript:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.types = {name: self.rng.choice(NUMERIC) for name in DATA_NAMES}
        self.error = self.pick(ERRORS) if self.chance(0.3) else None
        self.error_placed = False
        self.routine = None
        self.global_controls = []
        self.budget = BODY_BUDGET

    # ---- small choices ------------------------------------------------------------------

    def pick(self, items):
        return items[self.rng.randrange(len(items))]

    def chance(self, p):
        return self.rng.random() < p

    def emit(self, text, indent):
        self.routine.body.append("  " * indent + text)

    def emit_split(self, text, indent):
        """Writes a statement, sometimes over two lines: cut after an operator."""
        cuts = [i for i, ch in enumerate(text) if ch in "+-*" and 0 < i < len(text) - 2 and text[i - 1] == " "]
        if cuts and self.chance(0.12):
            cut = self.pick(cuts) + 1
            self.emit(text[:cut], indent)
            self.emit("  " + text[cut:].lstrip(), indent + 1)
        else:
            self.emit(text, indent)

    # ---- expressions --------------------------------------------------------------------

    def operand(self, names):
        roll = self.rng.random()
        if roll < 0.55:
            return self.pick(names)
        if roll < 0.93:
            return self.pick(SMALL)
        return self.pick(EDGE)

    def term(self, names):
        roll = self.rng.random()
        name = self.pick(names)
        if roll < 0.35:
            return self.operand(names)
        if roll < 0.55:
            return "%s * %s" % (name, self.pick(FACTORS))
        if roll < 0.7:
            return "%s / %s" % (name, self.pick(DIVISORS))
        if roll < 0.8:
            return "%s %% %s" % (name, self.pick(MODULI))
        if roll < 0.9:
            return "(%s %s %s)" % (name, self.pick(("+", "-")), self.pick(SMALL))
        if roll < 0.95:
            return "(%s POWER %s)" % (self.pick(("2", "3", "0.5", "1.5")), self.pick(("2", "0.5", "3", "-1")))
        return "-%s" % name

    def expression(self, names):
        text = self.term(names)
        for _ in range(self.rng.randrange(3)):
            operator = self.pick(("+", "-", "+", "-", "+", "-", "+", "*"))  # few products: values stay small
            text += " %s %s" % (operator, self.term(names) if self.chance(0.5) else self.pick(SMALL))
        return text

    def comparison(self, names):
        left = self.term(names)
        if left.startswith(("(", "-")):
            left = "0 + " + left  # a condition that opens with "(" would be a parenthesised condition
        return "%s %s %s" % (left, self.pick(RELATIONS), self.operand(names))

    # ---- plain statements ---------------------------------------------------------------

    def assignment(self, names, targets, indent):
        target = self.pick(targets)
        self.emit_split("%s := %s%s" % (target, self.expression(names), self.pick(("", "", ";"))), indent)
        return target

    def clamp(self, name, indent):
        """Pulls a REAL or LONGINT variable back, so that long loops end normally."""
        if self.types[name] not in ("REAL", "LONGINT"):
            return  # the smaller types wrap on their own
        if self.chance(0.5):
            self.emit("IF %s > %s THEN %s := %s / 1000 ENDIF" % (name, BOUND, name, name), indent)
            self.emit("IF %s < -%s THEN %s := %s / 1000 ENDIF" % (name, BOUND, name, name), indent)
        else:
            self.emit("IF %s > %s" % (name, BOUND), indent)
            self.emit("THEN", indent)
            self.emit("%s := %s / 1000" % (name, name), indent + 1)
            self.emit("ELSE", indent)
            self.emit("IF %s < -%s THEN %s := 0 - %s / 1000 ELSE ; ENDIF" % (name, BOUND, name, name), indent + 1)
            self.emit("ENDIF", indent)

    def if_statement(self, names, targets, indent, depth, loops, place):
        loop = loops[-1]
        if loop.rounds > 20 and self.chance(0.35):
            # A branch first taken after many rounds: the loop has run without it until then.
            condition = "%s > %d" % (loop.rounds_name, self.rng.randrange(loop.rounds // 2, loop.rounds))
        else:
            condition = self.comparison(names)
        if self.chance(0.15):
            self.emit("IF %s" % condition, indent)
            self.emit("THEN", indent)
        else:
            self.emit("IF %s THEN" % condition, indent)
        self.body(names, targets, indent + 1, depth + 1, loops, place._replace(in_then=True), small=True)
        elses = 0 if self.chance(0.4) else (2 if self.chance(0.1) else 1)
        for _ in range(elses):
            self.emit("ELSE", indent)
            self.body(names, targets, indent + 1, depth + 1, loops, place, small=True)
        self.emit("ENDIF", indent)

    def selector(self, loop):
        """A SWITCH selector and the values it takes."""
        counter = loop.rounds_name
        roll = self.rng.randrange(4)
        if roll == 0:
            m = self.rng.randrange(2, 5)
            return "%s %% %d" % (counter, m), list(range(m))
        if roll == 1:
            return "%s %% 4 - 2" % counter, [-2, -1, 0, 1]
        if roll == 2:
            return "(%s %% 6) / 2" % counter, [0, 0.5, 1, 1.5, 2, 2.5]
        # Tenths that need rounding to REAL before they equal the CASE values.
        return "%s %% 5 * 0.1" % counter, [0, 0.1, 0.2, 0.3, 0.4]

    def switch(self, names, targets, indent, depth, loops, place):
        text, values = self.selector(loops[-1])
        self.emit("SWITCH %s%s" % (text, self.pick(("", " OF"))), indent)
        self.rng.shuffle(values)
        shown = values[:self.rng.randrange(1, len(values) + 1)]
        covered = len(shown) == len(values)
        if place.in_then:
            ending = self.pick(("lone", "bare" if covered else "lone"))
        else:
            ending = self.pick(("else", "else", "lone", "between", "bare" if covered else "else",
                                "endcase_in_if"))
        if self.error == "no_case" and not self.error_placed and not covered and not place.in_then:
            ending = "bare"  # a value without a CASE is "CASE Expected."
            self.error_placed = True
        in_branch = place._replace(in_case=True)
        between = self.rng.randrange(len(shown)) if ending == "between" else -1
        for index, value in enumerate(shown):
            if index == between:
                self.emit("ELSE", indent + 1)
                self.body(names, targets, indent + 2, depth + 1, loops, in_branch, small=True)
                self.emit("ENDCASE", indent + 1)
            if ending == "endcase_in_if" and index == len(shown) - 1:
                # A CASE passed over stops at the ENDCASE inside the IF, and the IF's ELSE is
                # then read as the SWITCH's ELSE.
                self.emit("CASE %s : IF %s THEN" % (signed(value), self.comparison(names)), indent + 1)
                self.assignment(names, targets, indent + 2)
                self.emit("ENDCASE ELSE", indent + 1)
                self.assignment(names, targets, indent + 2)
                self.emit("ENDIF ENDCASE", indent + 1)
                continue
            self.emit("CASE %s%s" % (signed(value), self.pick((" :", ":", " : "))), indent + 1)
            self.body(names, targets, indent + 2, depth + 1, loops, in_branch, small=True)
            self.emit("ENDCASE", indent + 1)
        if ending == "else":
            self.emit("ELSE", indent + 1)
            if depth < 3 and self.chance(0.2):
                # A nested SWITCH: in the last branch no CASE is passed over up to its ENDCASE.
                self.switch(names, targets, indent + 2, depth + 1, loops, place)
            else:
                self.body(names, targets, indent + 2, depth + 1, loops, in_branch, small=True)
            self.emit("ENDCASE", indent + 1)
        elif ending == "lone":
            self.emit("ENDCASE", indent + 1)
        self.emit("ENDSWITCH", indent)

    def statement(self, names, targets, indent, depth, loops, place):
        roll = self.rng.random()
        if roll < 0.45 or depth > 3:
            target = self.assignment(names, targets, indent)
            if self.chance(0.6):
                self.clamp(target, indent)
        elif roll < 0.5:
            self.emit(";", indent)
        elif roll < 0.7:
            self.if_statement(names, targets, indent, depth, loops, place)
        elif roll < 0.82 and not place.in_case:
            self.switch(names, targets, indent, depth, loops, place)
        elif roll < 0.84 and len(loops) < 2:
            self.shared_loops(names, targets, indent, depth + 1, loops, place)
        elif roll < 0.95 and len(loops) < 3:
            self.loop(names, targets, indent, depth + 1, loops, place)
        else:
            target = self.assignment(names, targets, indent)
            self.clamp(target, indent)

    def body(self, names, targets, indent, depth, loops, place, small=False):
        for _ in range(self.rng.randrange(0 if small else 1, 3 if small else 5)):
            self.statement(names, targets, indent, depth, loops, place)

    # ---- errors on purpose --------------------------------------------------------------

    def place_error(self, names, targets, indent, loop):
        """A run-time error in a branch first taken after some rounds of this loop."""
        if self.error_placed or self.error not in ("division", "remainder", "overflow", "beyond32",
                                                   "switch_in_then") or not self.chance(0.5):
            return
        self.error_placed = True
        counter = loop.rounds_name
        late = self.rng.randrange(1, max(2, loop.rounds))
        target = self.pick(targets)
        zero = "(%s - %s)" % (counter, counter)
        if self.error == "switch_in_then":
            # A false IF goes on at the SWITCH's ELSE, then meets ENDSWITCH.
            self.emit("IF %s < %d THEN" % (counter, late), indent)
            self.emit("SWITCH %s %% 2 CASE 0 : %s := 1 ENDCASE ELSE %s := 2 ENDCASE ENDSWITCH"
                      % (counter, target, target), indent + 1)
            self.emit("ENDIF", indent)
            return
        action = {"division": "%s := %s / %s" % (target, self.pick(names), zero),
                  "remainder": "%s := %s %% %s" % (target, self.pick(names), zero),
                  "overflow": "%s := 1E38 * (%s + 9)" % (target, counter),
                  "beyond32": "%s := 2147483647 + %s" % (target, counter)}[self.error]
        self.emit("IF %s >= %d THEN %s ENDIF" % (counter, late, action), indent)

    # ---- loops --------------------------------------------------------------------------

    def room(self, loops):
        rounds = 1
        for loop in loops:
            rounds *= max(1, loop.rounds)
        return max(1, min(OUTER_ROUNDS if not loops else INNER_ROUNDS, self.budget // rounds))

    def control(self, kind, loops):
        """A FOR control variable of this type: a new local or global, or sometimes one an
        earlier loop of the routine used (not one of the loops around)."""
        around = {loop.control for loop in loops}
        earlier = [name for name, used in self.routine.controls if used == kind and name not in around]
        if earlier and self.chance(0.3):
            return self.pick(earlier)
        if self.chance(0.25):
            name = "g%d" % (len(self.global_controls) + 1)
            self.global_controls.append((name, kind))
        else:
            name = self.routine.new_local("i", kind)
        self.routine.controls.append((name, kind))
        return name

    def counter(self, rounds):
        kind = self.pick(("LONGINT", "REAL", "INTEGER", "WORD") + (("BYTE",) if rounds < 200 else ()))
        return self.routine.new_local("r", kind)

    def loop(self, names, targets, indent, depth, loops, place):
        if self.chance(0.6):
            return self.for_loop(names, targets, indent, depth, loops, place)
        return self.while_loop(names, targets, indent, depth, loops, place)

    def for_header(self, kind, rounds):
        """Start, limit, step text and the rounds it runs at most; None when it needs the
        guard (it might not end by itself) and the value that ends it."""
        mode = self.pick(("up", "up", "down", "step", "zero", "empty", "reverse"))
        if kind != "REAL" and self.chance(0.1):
            mode = "stuck"
        n = self.rng.randrange(1, rounds + 1)
        if kind == "REAL":
            step = self.pick((1, 0.1, 0.25, 0.5, 1.5, 2))
        else:
            step = self.pick((1, 1, 2, 3, 1.5, 2.5))
        low, high = RANGES.get(kind, (-1E9, 1E9))
        move = max(1, int(step)) if kind != "REAL" else step
        n = max(1, min(n, int((high - low) / (4 * move)) - 4))  # start, limit and escape fit the type
        span = move * n + 3
        region = self.pick(("low", "high", "zero", "zero", "zero"))
        if region == "high":
            base = high - span - 3
        elif region == "low":
            base = low + span + 3
        else:
            base = span + 3 if low == 0 else self.rng.randrange(-5, 6)
        base = min(max(base, low + span + 3), high - span - 3) if kind != "REAL" else base
        if mode == "up":
            return "%s TO %s" % (signed(base), signed(base + n - 1)), n, None
        if mode == "step":
            return "%s TO %s STEP %s" % (signed(base), signed(base + move * (n - 1)), number(step)), n, None
        if mode == "down":
            words = "DOWNTO %s" % signed(base - move * (n - 1))
            if step != 1 or self.chance(0.3):
                words += " STEP -%s" % number(step)
            return "%s %s" % (signed(base), words), n, None
        if mode == "reverse":
            # TO with a negative step runs downwards.
            return "%s TO %s STEP -%s" % (signed(base), signed(base - move * (n - 1)), number(step)), n, None
        if mode == "empty":
            if self.chance(0.5):
                return "%s TO %s" % (signed(base), signed(base - move)), 0, None
            return "%s DOWNTO %s STEP %s" % (signed(base), signed(base - move * n), number(step)), 0, None
        if mode == "zero":
            # Runs while the variable is at least the limit; the guard moves it below.
            return "%s TO %s STEP 0" % (signed(base), signed(base - move * n)), n, base - move * (n + 1)
        # A step of less than one on a whole number does not move a positive variable.
        return "%s TO %s STEP 0.5" % (signed(base), signed(base + n)), n, base + n + 1

    def wrap_header(self, kind):
        """A FOR whose limit is its type's largest value: a LONGINT steps beyond 32 bits
        (run-time error 207), a smaller type wraps and goes on, so a late division by zero
        ends it. The rounds it takes before the error."""
        high = RANGES[kind][1]
        before = self.rng.randrange(0, 6)
        step = self.pick(("", "", " STEP 2", " STEP 3"))
        if kind == "LONGINT" and self.chance(0.3):
            return "%d DOWNTO -2147483648%s" % (-2147483648 + before, step.replace("STEP ", "STEP -")), before + 1
        return "%d TO %d%s" % (high - before, high, step), before + 1

    def for_loop(self, names, targets, indent, depth, loops, place):
        rounds = self.room(loops)
        wrap = self.error in ("longint_for", "wrap_for") and not self.error_placed and self.chance(0.5)
        if wrap:
            self.error_placed = True
            kind = "LONGINT" if self.error == "longint_for" else self.pick(("BYTE", "WORD", "INTEGER"))
            header, n = self.wrap_header(kind)
            escape = None
        else:
            kind = self.pick(NUMERIC)
            header, n, escape = self.for_header(kind, rounds)
        control = self.control(kind, loops)
        counter = self.counter(n + 30 if wrap else n)
        self.emit("%s := 0" % counter, indent)
        loop = Loop(control, counter, n)
        self.emit("FOR %s := %s" % (control, header), indent)
        inner_names = names + [control, counter]
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        self.body(inner_names, targets, indent + 1, depth, loops + [loop], place)
        if wrap and kind != "LONGINT":
            self.emit("IF %s > %d THEN %s := 1 / (%s - %s) ENDIF" % (counter, n + self.rng.randrange(1, 20),
                                                                     self.pick(targets), counter, counter), indent + 1)
        self.place_error(inner_names, targets, indent + 1, loop)
        if escape is not None:
            self.emit("IF %s >= %d THEN %s := %s ENDIF" % (counter, n, control, signed(escape)), indent + 1)
        elif self.chance(0.15) and n > 3 and not wrap and "STEP" not in header and "DOWNTO" not in header:
            # The control variable moved on by the body.
            self.emit("IF %s > %d THEN %s := %s + 1 ENDIF" % (counter, n // 2, control, control), indent + 1)
        self.emit("ENDFOR", indent)
        return loop

    def shared_loops(self, names, targets, indent, depth, loops, place):
        """An inner FOR that reuses the outer one's control variable; the outer loop ends
        through its guard when the inner one keeps setting the variable back."""
        kind = self.pick(("LONGINT", "INTEGER", "REAL"))
        control = self.control(kind, loops)
        outer = min(self.room(loops), 30)
        limit = self.rng.randrange(1, outer + 1)
        counter = self.counter(outer)
        self.emit("%s := 0" % counter, indent)
        self.emit("FOR %s := 1 TO %d" % (control, limit), indent)
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        loop = Loop(control, counter, limit)
        inner_names = names + [control, counter]
        self.body(inner_names, targets, indent + 1, depth + 1, loops + [loop], place, small=True)
        start = self.rng.randrange(-2, 4)
        self.emit("FOR %s := %s TO %d" % (control, signed(start), start + self.rng.randrange(0, INNER_ROUNDS)),
                  indent + 1)
        inner = Loop(control, counter, INNER_ROUNDS)
        self.body(inner_names, targets, indent + 2, depth + 2, loops + [loop, inner], place, small=True)
        self.emit("ENDFOR", indent + 1)
        self.emit("IF %s >= %d THEN %s := %d ENDIF" % (counter, self.rng.randrange(1, 6), control, limit + 1),
                  indent + 1)
        self.emit("ENDFOR", indent)

    def while_loop(self, names, targets, indent, depth, loops, place):
        n = self.rng.randrange(0, self.room(loops) + 1)
        counter = self.counter(max(n, 1))
        kind = self.pick(("count", "count", "real", "wrap"))
        if kind == "wrap":
            # A WORD or BYTE that counts up ends the loop when it wraps to 0.
            wide = self.chance(0.5)
            control = self.routine.new_local("w", "WORD" if wide else "BYTE")
            top = 65535 if wide else 255
            n = min(n, 40)
            self.emit("%s := %d" % (control, top - n + 1), indent)
            condition, step = "%s >= %d" % (control, top - 50), "1"
        elif kind == "real":
            # Tenths added up are not exact: the last round depends on REAL rounding.
            control = self.routine.new_local("x", "REAL")
            step = self.pick(("0.1", "0.3", "0.7"))
            self.emit("%s := 0" % control, indent)
            condition = "%s %s %s" % (control, self.pick(("<", "<=")), number(float(step) * n))
        else:
            control, step = counter, "1"
            relation = self.pick(("<", "<=", ">"))
            if relation == ">":
                condition = "%d > %s" % (n, control)
            else:
                condition = "%s %s %d" % (control, relation, n - (relation == "<="))
        self.emit("%s := 0" % counter, indent)
        loop = Loop(control, counter, max(n, 1))
        self.emit("WHILE %s" % condition, indent)
        inner_names = names + [control] + ([counter] if counter != control else [])
        # Where the condition's variable moves: the condition turns false at different places.
        position = self.rng.randrange(3)
        step_statement = "%s := %s + %s" % (control, control, step)
        if position == 0:
            self.emit(step_statement, indent + 1)
        if control != counter:
            self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        self.body(inner_names, targets, indent + 1, depth, loops + [loop], place)
        if position == 1:
            self.emit(step_statement, indent + 1)
        self.place_error(inner_names, targets, indent + 1, loop)
        if position == 2:
            self.emit(step_statement, indent + 1)
        self.emit("WEND", indent)
        return loop

    # ---- routines -----------------------------------------------------------------------

    def write_values(self, names, indent, mark):
        items = ["'%s'" % mark]
        for name in names:
            width = self.pick(("", "", " : 0", " : 9"))
            items.append("' ', %s%s" % (name, width))
        self.emit("WRITELN(%s)" % ", ".join(items), indent)

    def plain_segment(self, names, indent):
        """Writes the variables, runs a plain loop, writes them and the loop's own again."""
        if self.chance(0.7):
            self.write_values(names, indent, "<")
        loop = self.loop(names, list(DATA_NAMES), indent, 0, [], TOP)
        self.write_values(names + [loop.control, loop.rounds_name], indent, ">")

    def impure_loop(self, names, indent, call_work):
        """A loop whose body is not plain: a WRITE, a call or a function in an expression."""
        control = self.routine.new_local("j", self.pick(("LONGINT", "INTEGER", "REAL")))
        counter = self.counter(50)
        rounds = self.rng.randrange(1, 4) if call_work else self.rng.randrange(1, 50)
        self.emit("%s := 0" % counter, indent)
        self.emit("FOR %s := 1 TO %d" % (control, rounds), indent)
        self.emit("%s := %s + 1" % (counter, counter), indent + 1)
        loop = Loop(control, counter, rounds)
        inner = names + [control, counter]
        targets = list(DATA_NAMES)
        self.body(inner, targets, indent + 1, 1, [loop], TOP, small=True)
        if call_work:
            self.emit("work(%s)" % control, indent + 1)
        else:
            self.emit(self.pick(("WRITE(' ', %s : 0)" % self.pick(inner), "%s := half(%s) + 1" % (
                self.pick(targets), self.pick(inner)), "show")), indent + 1)
        self.body(inner, targets, indent + 1, 1, [loop], TOP, small=True)
        self.emit("ENDFOR", indent)
        self.emit("WRITELN('')", indent)

    def work(self):
        """The procedure main calls again: its loops are entered many times."""
        self.routine = Routine("PROCEDURE work(n : %s)" % self.pick(("INTEGER", "LONGINT", "REAL", "BYTE")))
        self.budget = WORK_BUDGET
        names = list(DATA_NAMES) + ["n"]
        if self.chance(0.7):
            # In some calls a local of another type hides a global the loops use.
            hidden = self.pick(DATA_NAMES)
            kind = self.pick([k for k in NUMERIC if k != self.types[hidden]])
            self.emit("IF n %s %d THEN VAR %s : %s = n + 1 ENDVAR ENDIF" % (
                self.pick((">", "<")), self.rng.randrange(1, 4), hidden, kind), 1)
        for _ in range(self.rng.randrange(1, 3)):
            self.plain_segment(names, 1)
        if self.chance(0.3):
            self.emit("IF n > 1 THEN work(n - 1) ENDIF", 1)
        return self.routine

    def main_routine(self):
        self.routine = Routine("PROCEDURE main")
        self.budget = BODY_BUDGET
        if self.chance(0.4):
            # A local of MAIN hides a global: show writes the global.
            hidden = self.pick(DATA_NAMES)
            self.routine.locals.append((hidden, self.pick(NUMERIC), self.pick(("0", "1", "5"))))
        names = list(DATA_NAMES)
        for _ in range(self.rng.randrange(2, 6)):
            roll = self.rng.random()
            if roll < 0.45:
                self.plain_segment(names, 1)
            elif roll < 0.6:
                self.emit("work(%d)" % self.rng.randrange(0, 4), 1)
            elif roll < 0.7:
                self.emit("deeper(%d)" % self.rng.randrange(0, 3), 1)
            elif roll < 0.8:
                self.emit("show", 1)
            else:
                self.impure_loop(names, 1, self.chance(0.4))
        self.emit("show", 1)
        return self.routine

    def build(self):
        work = self.work()
        main = self.main_routine()
        lines = ["{ loops, seed-generated }"]
        initial = {name: self.pick(("0", "1", "3", "200", "0.5")) for name in DATA_NAMES}
        lines.append("GLOBAL " + "; ".join("%s : %s = %s" % (name, self.types[name], initial[name])
                                           for name in DATA_NAMES) + " ENDVAR")
        if self.global_controls:
            lines.append("GLOBAL " + "; ".join("%s : %s" % entry for entry in self.global_controls) + " ENDVAR")
        lines.append("FUNCTION half(x : REAL) : REAL")
        lines.append("  half := x / 2")
        lines.append("ENDFUNC")
        lines.append("PROCEDURE show")
        lines.append("  WRITELN('g', %s)" % ", ".join("' ', %s" % name for name in DATA_NAMES))
        lines.append("ENDPROC")
        lines.append("PROCEDURE deeper(m : INTEGER)")
        lines.append("  VAR k : INTEGER ENDVAR")
        lines.append("  FOR k := m TO m + 1 work(k) ENDFOR")
        lines.append("ENDPROC")
        lines += work.text() + main.text()
        return ("\n".join(lines) + "\n").encode("latin-1")


def generate(seed):
    """The script for a seed, as bytes."""
    return LoopScript(seed).build()


def main(argv):
    return scriptgen_cli.write_scripts(argv, generate, "loop", __doc__.split("\n")[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
