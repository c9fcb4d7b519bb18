from pictures import read_gif


def check(work, stdout, stderr):
    gif = read_gif(work + "/anim.gif")
    delays = [frame["delay"] for frame in gif["frames"]]
    # As fast as possible gives 2 centiseconds a frame; the first picture lasts four frames.
    return [] if delays == [8, 2] and gif["ended"] else ["anim.gif: %r" % gif]
