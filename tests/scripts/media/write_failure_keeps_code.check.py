def check(work, stdout, stderr):
    want = b"vortan: cannot write /dev/full: No space left on device\n"
    return [] if stderr == want else ["standard error %r, expected %r" % (stderr, want)]
