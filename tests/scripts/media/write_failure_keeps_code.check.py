def check(work, stdout, stderr):
    # One line for the picture that could not be written; the rest is the report of the
    # script's own fault, which keeps its exit code.
    want = b"vortan: cannot write /dev/full: No space left on device\n"
    problems = []
    if stderr.count(want) != 1:
        problems.append("standard error %r, expected %r once" % (stderr, want))
    rest = stderr.replace(want, b"")
    if not rest.startswith(b"write_failure_keeps_code.anx:12:17: error: Object gone not defined\n"):
        problems.append("standard error %r lacks the report of the fault" % stderr)
    return problems
