from pictures import read_gif


def check(work, stdout, stderr):
    gif = read_gif(work + "/anim.gif")
    delays = [frame["delay"] for frame in gif["frames"]]
    # Two drawn frames, then the erased screen at the error (60 frames a second: 2 cs).
    return [] if delays == [2, 2, 2] and gif["ended"] else ["anim.gif: %r" % gif]
