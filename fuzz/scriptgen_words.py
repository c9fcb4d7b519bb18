"""The words, values and shapes that the script generator (scriptgen.py) builds scripts from."""

# Variable types of the numeric kind, and the values at their wrap-around that stores,
# loop limits and inc/dec amounts are drawn from.
NUMERIC_TYPES = ("INTEGER", "WORD", "BYTE", "LONGINT", "REAL")
TEXT_TYPES = ("STRING", "PCHAR", "CHAR")
ALL_TYPES = NUMERIC_TYPES + TEXT_TYPES + ("BOOLEAN", "POINTER")
# Values beyond 32 bits, or beyond the REAL range, end the run; they are "edge" values below.
WRAP_VALUES = {
    "INTEGER": ("32767", "-32768", "32768", "-32769", "65535"),
    "WORD": ("65535", "65536", "0", "-1", "131071"),
    "BYTE": ("255", "256", "0", "-1", "511"),
    "LONGINT": ("2147483647", "-2147483648", "1073741824", "-1"),
    "REAL": ("1.7E38", "2.9E-39", "1E-39", "1.5E-45", "1E19", "-1.7E38"),
}
BEYOND_32_BITS = ("2147483648", "-2147483649", "4294967295", "3E9", "1E10")
ODD_NUMBERS = (
    "0", "1", "2", "0.5", "1E5", "1.5E+3", "2.5e-2", "99999999999", "1E38", "1.69E38",
    "1.8E38", "1E39", "1E-38", "0.000000000000001", "3E9", "4294967296", "18446744073709551616",
    "65535.9", "255.99", "32767.5", "1e0", "0E0", "123456789012345678901234567890",
)
# Field widths: the edges of every integer width, and negative ones; and beyond 32 bits.
WIDTHS = ("0", "1", "-1", "17", "255", "256", "32767", "65535", "65536", "70000", "-70000",
          "0.5", "-0.5")
EDGE_WIDTHS = ("3E9", "-3E9", "1E38", "2147483648")
ODD_TEXT_BYTES = (b"\x00", b"\xff", b"\xc0\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\x80",
                  b"\xe2\x82", b"\r", b"\t", b"\x1a", b"\x7f", b"{", b"}", b"''", b'"')
MATH_COMMANDS = ("sqrt", "sin", "cos", "tan", "cotan", "arctan", "arcsin", "arccos", "ln",
                 "log10", "log2", "abs", "sqr", "EXP")
TOTAL_MATH_COMMANDS = ("sin", "cos", "arctan", "abs")  # defined for every argument
COMPARISONS = ("=", "<>", "<", ">", "<=", ">=")
LINE_ENDS = (b"\n", b"\r\n", b"\n\r", b"\r")
FILE_NAMES = ("data.txt", "out.txt", "", "sub", "sub/in.txt", "nodir/x.txt", "a b.txt",
              ".", "x" * 120, "empty.txt", "DATA.TXT")
OBJECT_FILES = ("cube.m3d", "tetra.m3d", "CUBE.M3D", "odd.m3d", "none.m3d", "")
AXES = ("x", "y", "z", "X", "xaxis", "Zed", "yes", "z" * 100)
BAD_AXES = ("q", "", " x", "1", "y" * 200)


# Lines are cut before this length (the program reads 255 characters of a line): a line end
# is a blank inside a statement.
MAX_LINE = 200
BREAK_BEFORE = (" + ", " - ", " * ", " / ", " % ", " AND ", " OR ", " XOR ", " POWER ", " THEN ")


def break_point(line, after):
    """Where a long line may be cut: before an operator outside the string literals, so that
    the next line starts with the operator (and never with a word the loader looks for at
    the start of a line), and past the column `after`. None when there is no such place."""
    quote = None
    best = None
    for i, ch in enumerate(line):
        if quote:
            if ch == quote:
                quote = None  # a doubled quote closes and opens again
            continue
        if ch in "'\"":
            quote = ch
        elif ch == " " and after < i < MAX_LINE and any(line.startswith(op, i) for op in BREAK_BEFORE):
            best = i
    return best


class Routine:
    """A script routine the generated code may call: its parameters and result type."""

    def __init__(self, name, params, result):
        self.name = name
        self.params = params  # [(is_var, type)]
        self.result = result  # None for a procedure


class Scope:
    """The variables a statement may use: the globals, the parameters and the locals."""

    def __init__(self, variables, routine):
        self.variables = dict(variables)  # name -> type
        self.routine = routine
        self.loop_kinds = []  # the open loops, innermost last: "WHILE", "FOR", "REPEAT"
        # FOR control variables, declared once at the top of the routine: a declaration
        # inside a loop would be a duplicate on the second pass.
        self.loop_variables = {}

    def names_of(self, types):
        return sorted(name for name, t in self.variables.items() if t in types)
