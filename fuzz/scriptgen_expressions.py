"""Literals and expressions of the four kinds, for the script generator (scriptgen.py)."""
from scriptgen_words import (BEYOND_32_BITS, COMPARISONS, FILE_NAMES, MATH_COMMANDS, NUMERIC_TYPES,
                             ODD_NUMBERS, ODD_TEXT_BYTES, TEXT_TYPES, TOTAL_MATH_COMMANDS, WRAP_VALUES)


class ExpressionWriter:
    """Writes literals and expressions; mixed into ScriptGenerator, whose random choices
    (chance, pick) and edge rate it uses."""

    # ---- literals ------------------------------------------------------------------------

    def number(self, target_type=None):
        if self.chance(self.edge):
            return self.edge_number()
        roll = self.rng.random()
        if target_type in WRAP_VALUES and roll < 0.35:
            return self.pick(WRAP_VALUES[target_type])
        if roll < 0.75:
            return str(self.rng.randrange(0, 12))
        if roll < 0.85:
            return self.pick(WRAP_VALUES[self.pick(NUMERIC_TYPES[:3])])
        return "%d.%dE%s%d" % (self.rng.randrange(10), self.rng.randrange(1000),
                               self.pick(("", "+", "-")), self.rng.randrange(6))

    def edge_number(self):
        roll = self.rng.random()
        if roll < 0.4:
            return self.pick(ODD_NUMBERS)
        if roll < 0.6:
            return self.pick(BEYOND_32_BITS + WRAP_VALUES["REAL"])
        if roll < 0.8:
            return "%d.%dE%s%d" % (self.rng.randrange(10), self.rng.randrange(1000),
                                   self.pick(("", "+", "-")), self.rng.randrange(50))
        return "9" * self.rng.randrange(1, 60)

    def nonzero(self):
        if self.chance(self.edge):
            return self.pick(("0", "0.0", "1E-39", "(1 - 1)", "0.5"))
        # Whole numbers only: "%" truncates its operands, and 0.5 would become 0.
        return self.pick(("1", "2", "3", "7", "16", "-3", "255", "65536"))

    def string_literal(self):
        quote = self.pick(("'", '"'))
        roll = self.rng.random()
        if roll < 0.4:
            body = self.pick(("", "a", "cube", "Hello, world", "x y z", "12.5x", "  -1.5e2",
                              "1E40", "abc", "255", "-32768", "1e", "+", "0x10"))
        elif roll < 0.6 and self.chance(self.edge * 2):
            # Longer than a line may be: the rest of the line is cut off.
            body = self.pick(("a", "ab", "z", " ")) * self.pick((100, 200, 254, 255, 256, 300))
        elif roll < 0.8:
            return self.odd_string_literal(quote)
        else:
            body = "".join(self.pick("abcXYZ019 .-+E'\"{}") for _ in range(self.rng.randrange(8)))
        escaped = body.replace(quote, quote * 2)
        return quote + escaped + quote

    def odd_string_literal(self, quote):
        parts = [quote.encode()]
        for _ in range(self.rng.randrange(1, 5)):
            piece = self.pick(ODD_TEXT_BYTES)
            if piece == quote.encode():
                piece = piece * 2
            parts.append(self.pick((b"a", b"", b"x")) + piece)
        parts.append(quote.encode())
        # Bytes that are not text travel as Latin-1 characters, one per byte, up to render().
        return b"".join(parts).decode("latin-1")

    # ---- expressions ---------------------------------------------------------------------

    def numeric(self, scope, depth=0):
        """A numeric expression whose first token is not "(" (so that it may start a
        comparison)."""
        roll = self.rng.random()
        if depth > 4 or roll < 0.3:
            return self.numeric_operand(scope, depth)
        if roll < 0.6:
            op = self.pick(("+", "-", "*", "+", "-"))
            return "%s %s %s" % (self.numeric_operand(scope, depth), op, self.numeric_factor(scope, depth))
        if roll < 0.7:
            right = self.numeric_factor(scope, depth) if self.chance(self.edge) else self.nonzero()
            return "%s %s %s" % (self.numeric_operand(scope, depth), self.pick(("/", "%")), right)
        if roll < 0.8:
            right = self.numeric_factor(scope, depth) if self.chance(self.edge) else \
                self.pick(("0", "1", "2", "0.5", "-1", "-0.5"))
            return "%s POWER %s" % (self.numeric_operand(scope, depth), right)
        return "-%s" % self.numeric_operand(scope, depth)

    def numeric_factor(self, scope, depth):
        if self.chance(0.3) and depth < 5:
            return "(%s)" % self.numeric(scope, depth + 1)
        if self.chance(0.15):
            return "-" + self.numeric_operand(scope, depth + 1)
        return self.numeric_operand(scope, depth + 1)

    def numeric_operand(self, scope, depth):
        roll = self.rng.random()
        names = scope.names_of(NUMERIC_TYPES)
        if roll < 0.3 or depth > 5:
            return self.number()
        if roll < 0.55 and names:
            return self.pick(names)
        if roll < 0.7:
            commands = MATH_COMMANDS if self.chance(self.edge) else TOTAL_MATH_COMMANDS
            return "%s(%s)" % (self.pick(commands), self.numeric(scope, depth + 1))
        if roll < 0.85:
            return self.numeric_command(scope, depth)
        return self.routine_call(scope, NUMERIC_TYPES, depth) or self.number()

    def numeric_command(self, scope, depth):
        choice = self.rng.randrange(9)
        if choice == 0:
            return "length(%s)" % self.text(scope, depth + 1)
        if choice == 1:
            return "pos(%s, %s)" % (self.text(scope, depth + 1), self.text(scope, depth + 1))
        if choice == 2:
            return "ord(%s)" % self.char_expr(scope, depth)
        if choice == 3:
            command = self.pick(("trunc", "round"))
            if self.chance(self.edge):
                return "%s(%s)" % (command, self.numeric(scope, depth + 1))
            return "%s(%s)" % (command, self.pick(("PI", "sin(PI)", "-2.7", "1E9", "2147483647.9")))
        if choice == 4:
            return "random(%s)" % self.numeric(scope, depth + 1)
        if choice == 5:
            reals = scope.names_of(("REAL",))
            if reals:
                return "val(%s, %s)" % (self.text(scope, depth + 1), self.pick(reals))
            return "PI"
        if choice == 6:
            return "gregToJul(%s, %s, %s)" % tuple(self.numeric(scope, depth + 1) for _ in range(3))
        if choice == 7:
            command = self.pick(("mkdir", "rmDir", "chdir"))
            return "%s(%s)" % (command, self.quoted_name(self.pick(("sub", "sub2", "", "nodir/x", "."))))
        return "PI"

    def char_expr(self, scope, depth):
        chars = scope.names_of(("CHAR",))
        if chars and self.chance(0.5):
            return self.pick(chars)
        if self.chance(0.5):
            if self.chance(self.edge):
                return "chr(%s)" % self.numeric(scope, depth + 1)  # chr(0) is no character
            return "chr(%s)" % self.pick(("1", "65", "255", "256 + 7", "127", "10", "13"))
        return self.pick(("'a'", "'Z'", "' '", "''''"))

    def text(self, scope, depth=0):
        parts = [self.text_operand(scope, depth)]
        while depth < 4 and self.chance(0.35):
            parts.append(self.text_operand(scope, depth + 1))
        return " + ".join(parts)

    def text_operand(self, scope, depth):
        roll = self.rng.random()
        names = scope.names_of(TEXT_TYPES)
        strings = scope.names_of(("STRING",))
        if roll < 0.3 or depth > 5:
            return self.string_literal()
        if roll < 0.5 and names:
            return self.pick(names)
        if roll < 0.58 and strings:
            return "%s[%s]" % (self.pick(strings), self.numeric(scope, depth + 1))
        if roll < 0.7:
            return "copy(%s, %s, %s)" % (self.text(scope, depth + 1), self.numeric(scope, depth + 1),
                                        self.numeric(scope, depth + 1))
        if roll < 0.78:
            return "chr(%s)" % self.numeric(scope, depth + 1)
        if roll < 0.83:
            return "getdir(%s)" % self.number("BYTE")
        return self.routine_call(scope, TEXT_TYPES, depth) or self.string_literal()

    def condition(self, scope, depth=0):
        roll = self.rng.random()
        if depth > 3 or roll < 0.15:
            return self.pick(("TRUE", "FALSE")) if not scope.names_of(("BOOLEAN",)) or self.chance(0.5) \
                else self.pick(scope.names_of(("BOOLEAN",)))
        if roll < 0.45:
            return "%s %s %s" % (self.numeric(scope, depth + 1), self.pick(COMPARISONS), self.numeric(scope, depth + 1))
        if roll < 0.6:
            return "%s %s %s" % (self.text(scope, depth + 1), self.pick(COMPARISONS), self.text(scope, depth + 1))
        if roll < 0.75:
            op = self.pick(("AND", "OR", "XOR"))
            return "%s %s %s" % (self.condition(scope, depth + 1), op, self.condition(scope, depth + 1))
        if roll < 0.82:
            return "NOT (%s)" % self.condition(scope, depth + 1)
        if roll < 0.88:
            pointers = scope.names_of(("POINTER",))
            left = self.pick(pointers) if pointers else "NIL"
            return "%s %s %s" % (left, self.pick(("=", "<>")), self.pointer(scope))
        if roll < 0.93:
            files = scope.names_of(("TEXT",))
            if files:
                return "eof(%s)" % self.pick(files)
        return self.routine_call(scope, ("BOOLEAN",), depth) or "TRUE"

    def pointer(self, scope):
        pointers = scope.names_of(("POINTER",))
        roll = self.rng.random()
        if roll < 0.3:
            return "NIL"
        if roll < 0.6 and pointers:
            return self.pick(pointers)
        sizes = ("4294967295", "1E10") if self.chance(self.edge) else \
            ("0", "1", "100", "65535", "65536", "65537", "-1")
        return "getmem(%s)" % self.pick(sizes)

    def value_of(self, var_type, scope):
        if var_type in NUMERIC_TYPES:
            if self.chance(0.3):
                return self.number(var_type)
            return self.numeric(scope)
        if var_type == "CHAR":
            return self.char_expr(scope, 0)
        if var_type in TEXT_TYPES:
            return self.text(scope)
        if var_type == "BOOLEAN":
            return self.condition(scope)
        if var_type == "POINTER":
            return self.pointer(scope)
        return self.quoted_name(self.pick(FILE_NAMES))

    def routine_call(self, scope, result_types, depth):
        candidates = [r for r in self.routines if r.result in result_types]
        if not candidates or depth > 3:
            return None
        return self.call_text(self.pick(candidates), scope, depth)

    def call_text(self, routine, scope, depth=0):
        if not routine.params:
            return routine.name
        args = []
        for is_var, t in routine.params:
            if is_var:
                names = scope.names_of((t,))
                args.append(self.pick(names) if names else self.number())
            else:
                args.append(self.value_of(t, scope) if depth < 3 else self.simple_value(t))
        return "%s(%s)" % (routine.name, ", ".join(args))

    def simple_value(self, var_type):
        if var_type in NUMERIC_TYPES:
            return self.pick(WRAP_VALUES[var_type] + ("0", "1", "7"))
        if var_type == "CHAR":
            return "'c'"
        if var_type in TEXT_TYPES:
            return "'t'"
        if var_type == "BOOLEAN":
            return "TRUE"
        return "NIL"

    def quoted_name(self, name):
        return "'" + name.replace("'", "''") + "'"
