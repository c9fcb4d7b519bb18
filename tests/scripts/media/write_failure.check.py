def check(work, stdout, stderr):
    want = b"vortan: cannot write no_such_dir/shot.png: No such file or directory\n"
    return [] if stderr == want else ["standard error %r, expected %r" % (stderr, want)]
