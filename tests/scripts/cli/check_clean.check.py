def check(work, stdout, stderr):
    return [] if stderr == b"" else ["standard error %r, expected nothing" % stderr]
