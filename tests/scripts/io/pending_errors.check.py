# Each pending failure is told once on standard error, when it first keeps console output
# back, naming its number, its file and what is dropped.
DROPPED = ": console output is dropped until a file is next reset, rewritten, appended or closed"


def check(work, stdout, stderr):
    expected = "".join("vortan: I/O error %s on 'out.txt'%s\n" % (what, DROPPED) for what in (
        "104 (file not open for input)", "105 (file not open for output)", "103 (file not open)"))
    got = stderr.decode("latin-1")
    return [] if got == expected else ["standard error:\n%s\nexpected:\n%s" % (got, expected)]
