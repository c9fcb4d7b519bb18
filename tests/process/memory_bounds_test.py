"""Inputs far larger than the memory the program may use: a field two thousand million
characters wide, a script line and an option-file line of 100 MB, a loop that goes round far
more often than the stack could nest. The program runs with its address space limited well
below each of them and must give the same result as always; a script that does need more
memory than that ends with run-time error 203 and its place.

    memory_bounds_test.py VORTAN_BINARY [--sanitized]
"""
import os
import resource
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import RUN_TIMEOUT, ScratchDirTest, environment  # noqa: E402

# The program itself needs about 20 MB of address space.
ADDRESS_SPACE_LIMIT = 64 * 1024 * 1024
HUGE_LINE = 100 * 1000 * 1000
WIDEST_FIELD = 2147483647
# Under the limit the program cannot reserve its large stack and runs on an ordinary one;
# a loop whose rounds each nested a statement loop would use it up long before this.
CONTINUED_ROUNDS = 300000

# Loops that go round by a CONTINUE taken inside a branch of their body, with the statement
# that follows the loop.
CONTINUE_SHAPES = {
    "if_in_while": """  WHILE n < %(rounds)d
    n := n + 1
    IF n > 0 THEN CONTINUE ENDIF
    WRITELN('not reached')
  WEND""",
    "nested_if_in_while": """  WHILE n < %(rounds)d
    n := n + 1
    IF n > 0 THEN
      IF n > 0 THEN CONTINUE ENDIF
    ENDIF
    WRITELN('not reached')
  WEND""",
    "else_in_for": """  FOR i := 1 TO %(rounds)d
    n := n + 1
    IF n < 0 THEN WRITELN('not reached') ELSE CONTINUE ENDIF
    WRITELN('not reached')
  ENDFOR""",
    "case_in_for": """  FOR i := 1 TO %(rounds)d
    n := n + 1
    SWITCH 1
      CASE 1: CONTINUE ENDCASE
    ENDSWITCH
    WRITELN('not reached')
  ENDFOR""",
}


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE_LIMIT, ADDRESS_SPACE_LIMIT))


class MemoryBoundTest(ScratchDirTest):
    def setUp(self):
        if process_support.SANITIZED:
            self.skipTest("AddressSanitizer reserves terabytes of address space, so the "
                          "sanitized program cannot start under an address-space limit")
        super().setUp()

    def run_limited(self, args, stdout=subprocess.PIPE, engine="compiled"):
        env = environment()
        env["VORTAN_ENGINE"] = engine
        return subprocess.run([process_support.VORTAN] + args, cwd=self.work, env=env,
                              stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
                              preexec_fn=limit_address_space, timeout=RUN_TIMEOUT)

    def test_widest_field_is_written_in_pieces(self):
        self.write("wide.anx", "PROCEDURE main\n  WRITELN('a' : %d)\n  WRITELN('b')\n"
                   "ENDPROC\n" % WIDEST_FIELD)
        output = self.path("console.txt")
        with open(output, "wb") as console:
            proc = self.run_limited(["--no-wait", "wide.anx"], stdout=console)
        try:
            self.assertEqual(proc.returncode, 0, proc.stderr)
            self.assertEqual(os.path.getsize(output), WIDEST_FIELD + len("\nb\n"))
            with open(output, "rb") as console:
                self.assertEqual(console.read(8192), b" " * 8192)
                console.seek(-8192, os.SEEK_END)
                self.assertEqual(console.read(), b" " * (8192 - 4) + b"a\nb\n")
        finally:
            os.remove(output)  # two gigabytes

    def test_long_script_line_is_cut_as_it_is_read(self):
        # The statement after the blanks is far beyond column 255 and never runs.
        with open(self.path("long.anx"), "w") as script:
            script.write("PROCEDURE main\n  WRITELN('kept')")
            script.write(" " * HUGE_LINE)
            script.write("WRITELN('cut off')\n  WRITELN('next line')\nENDPROC\n")
        proc = self.run_limited(["--no-wait", "long.anx"])
        self.assertEqual((proc.returncode, proc.stdout), (0, b"kept\nnext line\n"), proc.stderr)

    def test_long_option_file_line_is_cut_as_it_is_read(self):
        # The first line is one option followed by blanks; the second line is still read.
        with open(self.path("options"), "w") as options:
            options.write("--no-wait" + " " * HUGE_LINE + "\n--version\n")
        self.write("ran.anx", "PROCEDURE main\nWRITELN('ran')\nENDPROC\n")
        proc = self.run_limited(["@options", "ran.anx"])
        self.assertEqual((proc.returncode, proc.stdout), (0, b"Vortan 1.0\n"), proc.stderr)

    def test_memory_running_out_names_its_place(self):
        # Blocks taken and never given back exhaust the limited memory; the report says where,
        # as for every run-time error.
        self.write("big.anx", "PROCEDURE main\n  VAR p : POINTER ENDVAR\n  VAR n : LONGINT = 0 ENDVAR\n"
                   "  WHILE n >= 0\n    p := getmem(65000)\n    n := n + 1\n  WEND\nENDPROC\n")
        for engine in ("walker", "compiled"):
            with self.subTest(engine=engine):
                proc = self.run_limited(["--no-wait", "--no-warnings", "big.anx"], engine=engine)
                self.assertEqual((proc.returncode, proc.stdout), (203, b"Runtime error 203\n"), proc.stderr)
                self.assertRegex(proc.stderr, rb"^big\.anx:5:5: error: run-time error 203: ")

    def test_loop_continued_from_inside_branches_runs_in_constant_room(self):
        for engine in ("walker", "eager"):
            for shape, loop in CONTINUE_SHAPES.items():
                with self.subTest(engine=engine, shape=shape):
                    body = loop % {"rounds": CONTINUED_ROUNDS}
                    self.write("continued.anx", "PROCEDURE main\n  VAR n : LONGINT = 0 ENDVAR\n"
                               "  VAR i : LONGINT = 0 ENDVAR\n" + body
                               + "\n  WRITELN(n : 0)\nENDPROC\n")
                    proc = self.run_limited(["--no-wait", "continued.anx"], engine=engine)
                    self.assertEqual((proc.returncode, proc.stdout),
                                     (0, b"%d\n" % CONTINUED_ROUNDS), proc.stderr)


if __name__ == "__main__":
    process_support.main()
