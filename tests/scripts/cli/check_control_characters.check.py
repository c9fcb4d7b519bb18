# The line under the finding shows the script's escape sequences instead of sending them to
# the terminal, and the caret still stands under the word (a tab stays a tab).
WANT = (b"check_control_characters.anx:2:29: error: 'WRTELN' is declared nowhere\n"
        b"    \tWRITELN('\\x1b]0;owned\\x07\\x1b[2J'); WRTELN('x') { \\x1b[8m }\n"
        b"    \t" + b" " * 36 + b"^\n")


def check(work, stdout, stderr):
    problems = []
    if stdout:
        problems.append("standard output %r, expected none" % stdout)
    if stderr != WANT:
        problems.append("standard error %r, expected %r" % (stderr, WANT))
    return problems
