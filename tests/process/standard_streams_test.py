"""Standard input, output and error that are closed, or where output cannot be written:
the run neither waits on nor writes into a descriptor of its own, and console output that
is lost is reported and fails the run.

    standard_streams_test.py VORTAN_BINARY [--sanitized]
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest  # noqa: E402

# Reads a key, fails to load an object (a warning on standard error) and says in a file of
# its own what readKey gave.
READ_KEY = """PROCEDURE main
  VAR k : STRING; out : TEXT = 'out.txt' ENDVAR
  rewrite(out)
  WRITELN('reading a key')
  k := readKey
  IF load3dObject('c', 'missing.m3d', 15) THEN WRITELN('loaded') ENDIF
  IF k = '' THEN WRITELN(out, 'no key') ELSE WRITELN(out, 'key ', k) ENDIF
  close(out)
  WRITELN('done')
ENDPROC
"""

ONE_LINE = """PROCEDURE main
  WRITELN('one line')
ENDPROC
"""

# More than the console's buffer holds, so that a write fails while the script runs.
MANY_LINES = """PROCEDURE main
  VAR i : INTEGER ENDVAR
  FOR i := 1 TO 20000
    WRITELN('a line of the console ', i)
  ENDFOR
ENDPROC
"""

FAULT = """PROCEDURE main
  WRITELN('one line')
  paint3dObject('gone')
ENDPROC
"""

LOST = b"vortan: I/O error 101 (write error) on the console: No space left on device\n"
DROPPED = (b"vortan: I/O error 101 (write error) on the console: console output is dropped "
           b"until a file is next reset, rewritten, appended or closed\n")


class ClosedStandardStreamsTest(ScratchDirTest):
    def run_closed(self, closed, args):
        """Runs the program with the descriptors in closed closed, as `<&-` leaves them."""
        def close_them():
            for descriptor in closed:
                os.close(descriptor)
        try:
            return subprocess.run([process_support.VORTAN] + args, cwd=self.work,
                                  env=process_support.environment(), preexec_fn=close_them,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=process_support.RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("no end within %d seconds" % process_support.RUN_TIMEOUT)

    def test_no_input_is_no_key(self):
        # What is closed becomes /dev/null: no key, no wait at the end, output nowhere; the
        # program's own descriptors (its wake pipe, the script's file) stay its own.
        cases = [((0,), ["read_key.anx"], b"reading a key\ndone\n"),
                 ((0, 1), ["read_key.anx"], b""),
                 ((0, 1, 2), ["--no-wait", "read_key.anx"], b"")]
        for closed, args, shown in cases:
            with self.subTest(closed=closed):
                self.setUp()
                self.write("read_key.anx", READ_KEY)
                result = self.run_closed(closed, args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, shown)
                self.assertEqual(self.read("out.txt"), "no key\n")


class LostConsoleOutputTest(ScratchDirTest):
    def test_output_on_a_full_device(self):
        # Said once on standard error, and a run that went well ends with 1; a run that ends
        # with a code of its own keeps it.
        cases = [("lost at the end", ONE_LINE, 1, [LOST]),
                 ("lost during the run", MANY_LINES, 1, [DROPPED]),
                 ("a fault in the script", FAULT, 100, [LOST])]
        for name, script, code, messages in cases:
            with self.subTest(case=name):
                self.setUp()
                self.write("script.anx", script)
                with open("/dev/full", "wb") as full:
                    proc = self.start(["--headless", "--no-wait", "--no-warnings", "script.anx"],
                                      stdout=full)
                    self.assertEqual(self.wait_for_end(proc), code)
                lines = proc.stderr.read().splitlines(keepends=True)
                vortan_lines = [line for line in lines if line.startswith(b"vortan: ")]
                self.assertEqual(vortan_lines, messages, lines)

    def test_reader_gone_before_the_end(self):
        # The console is written only at the end, when its reader has gone: the code of the
        # broken pipe, with no message, as when a write fails during the run.
        self.write("script.anx", ONE_LINE)
        reader, writer = os.pipe()
        os.close(reader)
        proc = self.start(["--headless", "--no-wait", "script.anx"], stdout=writer)
        os.close(writer)
        self.assertEqual(self.wait_for_end(proc), 141)
        self.assertEqual(proc.stderr.read(), b"")


if __name__ == "__main__":
    process_support.main()
