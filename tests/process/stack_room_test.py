"""Deep nesting in every level of a deep recursion uses up the program's stack before the call
depth reaches its limit. The run must end with the stack-overflow run-time error, as a too
deep recursion does, and not with a crash; what the script wrote before stays written.

    stack_room_test.py VORTAN_BINARY [--sanitized]
"""
import subprocess
import sys

sys.dont_write_bytecode = True  # leave no compiled copy of a helper in the source tree
import process_support  # noqa: E402
from process_support import ScratchDirTest, environment  # noqa: E402

NESTED_IFS = 2000
# The stack is spent whatever the nesting, so the run takes some seconds; more in the
# sanitized build.
TIMEOUT = 240


def deep_script():
    lines = ["PROCEDURE rec(depth : LONGINT)"]
    lines += ["IF depth >= 0 THEN"] * NESTED_IFS
    lines += ["  rec(depth + 1)"]
    lines += ["ENDIF"] * NESTED_IFS
    lines += ["ENDPROC", "PROCEDURE main", "  WRITELN('started')", "  rec(0)", "ENDPROC"]
    return "\n".join(lines) + "\n"


class StackRoomTest(ScratchDirTest):
    def test_nesting_in_deep_recursion_ends_with_stack_overflow(self):
        self.write("deep.anx", deep_script())
        proc = subprocess.run([process_support.VORTAN, "--no-wait", "deep.anx"], cwd=self.work,
                              env=environment(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIMEOUT)
        self.assertEqual((proc.returncode, proc.stdout), (202, b"started\nRuntime error 202\n"),
                         proc.stderr)


if __name__ == "__main__":
    process_support.main()
