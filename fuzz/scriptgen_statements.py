"""Statements for the script generator (scriptgen.py): every statement of the language, with
the arguments that go for its edges."""
from scriptgen_words import (ALL_TYPES, AXES, BAD_AXES, BEYOND_32_BITS, EDGE_WIDTHS, FILE_NAMES,
                             NUMERIC_TYPES, OBJECT_FILES, ODD_NUMBERS, TEXT_TYPES, WIDTHS, WRAP_VALUES)


class StatementWriter:
    """Writes statements; mixed into ScriptGenerator, whose lines (emit), expressions
    (ExpressionWriter) and random choices it uses."""

    # ---- statements ----------------------------------------------------------------------

    def fuel_check(self, scope, indent):
        result = ""
        if scope.routine is not None and scope.routine.result is not None:
            result = " " + (self.simple_value(scope.routine.result))
        self.emit("fuel := fuel - 1 IF fuel < 0 THEN RETURN%s ENDIF" % result, indent)

    def statements(self, scope, indent, count, depth):
        for _ in range(count):
            # Room is left for what closes the open statements and routines.
            if self.max_bytes is not None and self.size() > self.max_bytes * 3 // 4:
                return
            self.statement(scope, indent, depth)

    def statement(self, scope, indent, depth):
        if self.faulty and not self.fault_placed and self.chance(0.05):
            self.fault_placed = True
            self.fault(scope, indent)
            return
        roll = self.rng.random()
        nested = depth < 6
        if roll < 0.18:
            self.assignment(scope, indent)
        elif roll < 0.26:
            self.write_statement(scope, indent)
        elif roll < 0.34 and nested:
            self.if_statement(scope, indent, depth)
        elif roll < 0.40 and nested:
            self.while_statement(scope, indent, depth)
        elif roll < 0.46 and nested:
            self.for_statement(scope, indent, depth)
        elif roll < 0.50 and nested:
            self.repeat_statement(scope, indent, depth)
        elif roll < 0.55 and nested:
            self.switch_statement(scope, indent, depth)
        elif roll < 0.60:
            self.wrap_statement(scope, indent)
        elif roll < 0.66:
            self.text_command(scope, indent)
        elif roll < 0.72:
            self.file_statement(scope, indent)
        elif roll < 0.78:
            self.object_statement(scope, indent)
        elif roll < 0.82:
            self.call_statement(scope, indent)
        elif roll < 0.86:
            self.odd_declaration(scope, indent)
        elif roll < 0.89:
            self.memory_statement(scope, indent)
        elif roll < 0.92:
            self.date_statement(scope, indent)
        elif roll < 0.94 and scope.loop_kinds:
            self.emit("IF %s THEN CONTINUE ENDIF" % self.condition(scope), indent)
        elif roll < 0.95:
            self.return_statement(scope, indent)
        else:
            self.assignment(scope, indent)

    def assignment(self, scope, indent):
        names = [n for n in scope.names_of(ALL_TYPES) if not n.startswith("loop")]
        if not names:
            return
        name = self.pick(names)
        self.emit_parts([name, " := ", self.value_of(scope.variables[name], scope)], indent)

    def emit_parts(self, parts, indent):
        self.emit("".join(parts), indent)

    def write_statement(self, scope, indent):
        items = []
        files = scope.names_of(("TEXT",))
        if files and self.chance(0.3):
            items.append(self.pick(files))
        for _ in range(self.rng.randrange(0, 4)):
            item = self.text(scope) if self.chance(0.5) else self.numeric(scope)
            if self.chance(0.5):
                item = item + " : " + self.pick(EDGE_WIDTHS if self.chance(self.edge) else WIDTHS)
            items.append(item)
        keyword = self.pick(("WRITELN", "WRITE", "WRITELN", "writeln"))
        self.emit_parts([keyword, "(", ", ".join(items), ")"], indent)

    def if_statement(self, scope, indent, depth):
        self.emit_parts(["IF ", self.condition(scope), self.pick((" THEN", "", " THEN BEGIN"))], indent)
        self.statements(scope, indent + 1, self.rng.randrange(1, 4), depth + 1)
        if self.chance(0.4):
            self.emit("ELSE", indent)
            self.statements(scope, indent + 1, self.rng.randrange(1, 3), depth + 1)
        self.emit("ENDIF", indent)

    def loop_body(self, scope, kind, indent, depth):
        scope.loop_kinds.append(kind)
        self.fuel_check(scope, indent + 1)
        self.statements(scope, indent + 1, self.rng.randrange(1, 4), depth + 1)
        scope.loop_kinds.pop()

    def while_statement(self, scope, indent, depth):
        self.emit_parts(["WHILE ", self.condition(scope)], indent)
        self.loop_body(scope, "WHILE", indent, depth)
        self.emit(self.pick(("WEND", "ENDWHILE")), indent)

    def for_statement(self, scope, indent, depth):
        var_type = self.pick(NUMERIC_TYPES)
        name = self.loop_variable(scope, var_type)
        start = self.number(var_type) if self.chance(0.5) else str(self.rng.randrange(-3, 5))
        limit = self.number(var_type) if self.chance(0.5) else str(self.rng.randrange(-3, 9))
        step = ""
        if self.chance(0.35):
            steps = ("1E38", "-1E38", "3E9") if self.chance(self.edge) else \
                ("0", "0.5", "-1", "2", "-0.25", "-3", "65536")
            step = " STEP " + self.pick(steps)
        self.emit("FOR %s := %s %s %s%s" % (name, start, self.pick(("TO", "DOWNTO")), limit, step), indent)
        self.loop_body(scope, "FOR", indent, depth)
        self.emit("ENDFOR", indent)

    def loop_variable(self, scope, var_type):
        name = self.fresh("loop")
        scope.loop_variables[name] = var_type
        scope.variables[name] = var_type
        return name

    def declare_loop_variables(self, scope, line_index):
        """Fills the line kept free at the top of a routine with the declaration of its FOR
        control variables, a few to a line."""
        entries = ["%s : %s" % item for item in scope.loop_variables.items()]
        if not entries:
            return
        rows = [" ".join(entries[i:i + 8]) for i in range(0, len(entries), 8)]
        rows[0] = "LOCAL " + rows[0]
        rows[-1] += " ENDVAR"
        self.lines[line_index:line_index + 1] = ["  " + row for row in rows]

    def repeat_statement(self, scope, indent, depth):
        self.emit("REPEAT", indent)
        self.loop_body(scope, "REPEAT", indent, depth)
        self.emit_parts(["UNTIL ", self.condition(scope)], indent)

    def switch_statement(self, scope, indent, depth):
        numeric = self.chance(0.5)
        selector = self.numeric(scope) if numeric else self.text(scope)
        self.emit_parts(["SWITCH ", selector, self.pick((" OF", ""))], indent)
        for _ in range(self.rng.randrange(0, 4)):
            value = self.number() if numeric else self.string_literal()
            self.emit_parts(["CASE ", value, ":"], indent + 1)
            self.statements(scope, indent + 2, self.rng.randrange(0, 3), depth + 1)
            self.emit("ENDCASE", indent + 1)
        if self.chance(0.5):
            self.emit("ELSE", indent + 1)
            self.statements(scope, indent + 2, self.rng.randrange(0, 2), depth + 1)
        self.emit("ENDCASE", indent + 1)
        self.emit("ENDSWITCH", indent)

    def wrap_statement(self, scope, indent):
        """Stores, inc and dec at the edges of an integer width."""
        names = [n for n in scope.names_of(NUMERIC_TYPES) if not n.startswith("loop")]
        if not names:
            return
        name = self.pick(names)
        var_type = scope.variables[name]
        roll = self.rng.randrange(3)
        if roll == 0:
            self.emit("%s := %s" % (name, self.number(var_type)), indent)
        elif roll == 1:
            amounts = WRAP_VALUES[self.pick(NUMERIC_TYPES[:4])] + ("2.7", "-2.7")
            if self.chance(self.edge):
                amounts = BEYOND_32_BITS + ("1E38", "-1E38")
            amount = "" if self.chance(0.3) else ", " + self.pick(amounts)
            self.emit("%s(%s%s)" % (self.pick(("inc", "dec", "INC")), name, amount), indent)
        else:
            self.emit("%s := %s %s 1" % (name, name, self.pick(("+", "-"))), indent)
        if self.chance(0.5):
            self.emit("WRITELN('%s=', %s : %s, ' ', %s)" % (name, name, self.pick(("0", "8", "-1")), name), indent)

    def text_command(self, scope, indent):
        strings = scope.names_of(("STRING",))
        reals = scope.names_of(("REAL",))
        extreme = ("0", "1", "-1", "255", "256", "32767", "-32768", "65535", "65536", "-70000")
        if self.chance(self.edge):
            extreme = BEYOND_32_BITS
        roll = self.rng.randrange(5)
        if roll == 0 and strings:
            source = self.text(scope)
            self.emit("insert(%s, %s, %s)" % (source, self.pick(strings), self.pick(extreme)), indent)
        elif roll == 1 and strings:
            self.emit("delete(%s, %s, %s)" % (self.pick(strings), self.pick(extreme), self.pick(extreme)), indent)
        elif roll == 2 and strings and reals:
            self.emit("str(%s, %s)" % (self.pick(WRAP_VALUES["REAL"] + ODD_NUMBERS), self.pick(strings)), indent)
        elif roll == 3 and strings:
            self.emit_parts(["%s := copy(" % self.pick(strings), self.text(scope),
                             ", %s, %s)" % (self.pick(extreme), self.pick(extreme))], indent)
        else:
            pchars = scope.names_of(("PCHAR",))
            if pchars:
                name = self.pick(pchars)
                self.emit("%s := %s + %s + %s" % (name, name, name, self.pick(("'x'", name))), indent)

    def file_statement(self, scope, indent):
        files = scope.names_of(("TEXT",))
        if not files:
            return
        f = self.pick(files)
        roll = self.rng.randrange(9)
        if roll == 8:
            self.file_round_trip(scope, f, indent)
        elif roll == 0:
            self.emit("assign(%s, %s)" % (f, self.quoted_name(self.pick(FILE_NAMES))), indent)
        elif roll == 1:
            self.emit("%s(%s)" % (self.pick(("rewrite", "append", "reset", "close")), f), indent)
        elif roll == 2:
            bytes_vars = scope.names_of(("BYTE",))
            if bytes_vars:
                target = self.pick(bytes_vars)
                self.emit("%s := %s(%s)" % (target, self.pick(("rewrite", "append", "reset", "close")), f), indent)
        elif roll in (3, 4):
            self.emit_parts(["WRITELN(%s, " % f, self.text(scope), ", ", self.numeric(scope), ")"], indent)
        else:
            readable = NUMERIC_TYPES + TEXT_TYPES + (("BOOLEAN", "POINTER") if self.chance(self.edge) else ())
            targets = [n for n in scope.names_of(readable) if not n.startswith("loop")]
            if targets:
                # Standard input is empty: a number read from it leaves an error pending,
                # and nothing more is written until a file command takes it.
                source = "" if self.chance(self.edge) else f + ", "
                self.emit("%s(%s%s)" % (self.pick(("READ", "READLN")), source, self.pick(targets)), indent)

    def file_round_trip(self, scope, f, indent):
        """A file written, closed and read back to its end, each read of another type; or the
        fixture data.txt (odd bytes, a long line, no final line end) read likewise."""
        if self.chance(0.5):
            self.emit("assign(%s, 'data.txt')" % f, indent)
        else:
            name = self.quoted_name(self.pick(("rt.txt", "sub/rt.txt")))
            self.emit("assign(%s, %s) rewrite(%s)" % (f, name, f), indent)
            for _ in range(self.rng.randrange(1, 4)):
                self.emit_parts(["WRITELN(%s, " % f, self.text(scope), ", ", self.numeric(scope), ")"], indent)
            self.emit("close(%s)" % f, indent)
        self.emit("reset(%s)" % f, indent)
        self.emit("WHILE NOT eof(%s)" % f, indent)
        self.fuel_check(scope, indent + 1)
        targets = [n for n in scope.names_of(NUMERIC_TYPES + TEXT_TYPES) if not n.startswith("loop")]
        for _ in range(self.rng.randrange(1, 3)):
            if targets:
                self.emit("%s(%s, %s)" % (self.pick(("READ", "READLN")), f, self.pick(targets)), indent + 1)
        self.emit("READLN(%s, %s)" % (f, self.pick(scope.names_of(("STRING",)) or ["loopless"])), indent + 1)
        self.emit("WEND", indent)
        self.emit("WRITELN('closed: ', close(%s) : 0)" % f, indent)

    def object_statement(self, scope, indent):
        # The objects that main loads first, the odd one that may not have loaded, and
        # names of none.
        if self.chance(self.edge):
            name = self.quoted_name(self.pick(("Cube", "", "o" * 40, "cube ")))
        else:
            names = ("cube", "tetra", "odd") if self.chance(self.edge * 3) else ("cube", "tetra")
            name = self.quoted_name(self.pick(names))
        odd = ("0", "-1", "1E38", "-1E38", "1E-30", "360", "3.6E12", "0.5", "2147483648", "255")
        roll = self.rng.randrange(8)
        if roll == 0:
            booleans = scope.names_of(("BOOLEAN",))
            file_name = self.quoted_name(self.pick(OBJECT_FILES))
            call = "load3dObject(%s, %s, %s)" % (name, file_name, self.pick(("14", "300", "-1")))
            if booleans:
                self.emit("%s := %s" % (self.pick(booleans), call), indent)
            else:
                self.emit("IF NOT %s THEN WRITELN('no object') ENDIF" % call, indent)
        elif roll == 1:
            colour = self.pick(("0", "14", "15", "16", "255", "-1", "1E9"))
            self.emit("setColor(%s) paint3dObject(%s)" % (colour, name), indent)
        elif roll in (2, 3, 4):
            command = self.pick(("rotate3dObject", "move3dObject", "scale3dObject"))
            axis = self.quoted_name(self.pick(BAD_AXES if self.chance(self.edge) else AXES))
            self.emit("%s(%s, %s, %s)" % (command, name, axis, self.pick(odd)), indent)
        elif roll == 5:
            self.emit("move3dObjectTo(%s, %s, %s, %s)" % ((name,) + tuple(self.pick(odd) for _ in range(3))), indent)
        elif roll == 6:
            reals = scope.names_of(("REAL",))
            if len(reals) >= 1:
                self.emit("position3dObject(%s, %s, %s, %s)" % ((name,) + tuple(self.pick(reals) for _ in range(3))), indent)
        else:
            self.emit("setPerspective(%s)" % self.pick(("TRUE", "FALSE")), indent)

    def call_statement(self, scope, indent):
        if not self.routines:
            return
        routine = self.pick(self.routines)
        self.emit_parts([self.call_text(routine, scope)], indent)

    def odd_declaration(self, scope, indent):
        """Declarations where few scripts put them: in loops and branches (a second pass is a
        duplicate), GLOBAL inside a routine, empty blocks, names of 30 and more characters."""
        roll = self.rng.randrange(5)
        var_type = self.pick(ALL_TYPES)
        if roll == 0:
            self.emit("GLOBAL ENDVAR", indent)
            return
        if roll == 1:
            name = "n" * 30 + self.pick(("", "x", "yy"))
        elif roll == 2:
            name = self.fresh("odd")
        elif roll == 3 and self.chance(self.edge * 3):
            name = self.pick(("of", "step", "to", "sqrt", "copy", "word", "text", "cube"))
        else:
            name = self.fresh("g")
        keyword = self.pick(("LOCAL", "VAR", "GLOBAL"))
        init = "" if self.chance(0.3) and var_type != "CHAR" else " = "
        parts = ["%s %s : %s%s" % (keyword, name, var_type, init)]
        if init:
            parts.append(self.value_of(var_type, scope))
        parts.append(self.pick((" ENDVAR", "; ENDVAR", " ENDVAR;")))
        self.emit_parts(parts, indent)
        if name[0] in "ngo" and name != "of":
            scope.variables[name[:30]] = var_type

    def memory_statement(self, scope, indent):
        pointers = scope.names_of(("POINTER",))
        if not pointers:
            return
        p = self.pick(pointers)
        size = self.pick(("0", "1", "65535", "65536", "-1", "100"))
        if self.chance(self.edge):
            self.emit("freemem(%s, %s)" % (p, self.pick(("0", "1", "65535", "4294967295"))), indent)
        elif self.chance(0.5):
            self.emit("%s := getmem(%s)" % (p, size), indent)
        else:
            self.emit("%s := getmem(%s) freemem(%s, %s)" % (p, size, p, size), indent)

    def date_statement(self, scope, indent):
        # Clock readings go into variables of their own that are never written out, so
        # that the output of a script does not depend on the time it runs at.
        roll = self.rng.randrange(3)
        if roll == 0:
            self.emit("%s(clk1, clk2, clk3, clk4)" % self.pick(("getDate", "gettime", "setTime")), indent)
        elif roll == 1:
            self.emit("setDate(clk1, clk2, clk3)", indent)
        else:
            longs = scope.names_of(("LONGINT",))
            if len(longs) >= 1:
                self.emit("julToGreg(%s, %s, %s, %s)" % ((self.pick(WRAP_VALUES["LONGINT"] + ("2451545", "0")),) +
                                                         tuple(self.pick(longs) for _ in range(3))), indent)

    def return_statement(self, scope, indent):
        if not self.chance(0.3):
            return
        if scope.routine is not None and scope.routine.result is not None:
            condition = self.condition(scope)
            self.emit("IF %s THEN RETURN %s ENDIF" % (condition, self.value_of(scope.routine.result, scope)), indent)
        else:
            self.emit_parts(["IF ", self.condition(scope), " THEN RETURN ENDIF"], indent)

    def fault(self, scope, indent):
        """One deliberate mistake: the error paths are part of what is tested."""
        faults = (
            "IF TRUE THEN x := ", "WEND", "ENDFOR", "UNTIL TRUE", "CONTINUE", "a=b := 1",
            "WRITELN('unterminated", "WRITELN(1 2 3", "x := 1.2.3", "y := 1E5E5",
            "FOR 5 := 1 TO 2 ENDFOR", "BEGIN", "SWITCH TRUE ENDSWITCH", "LOCAL a : ARRAY ENDVAR",
            "PROCEDURE inner", "ENDPROC", "RETURN (", "WRITELN(- -3)", "x := 2 POWER 2 POWER 2",
            "{ remark that never ends", "VAR q : TEXT ENDVAR q := 'x'", "again:", "inc(1)",
            "SWITCH 1 CASE 2: ENDCASE ENDSWITCH", "IF (1 + 1) > 1 THEN ENDIF", "p()", "copy",
        )
        self.emit(self.pick(faults), indent)
