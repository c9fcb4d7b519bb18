from pictures import read_gif


def check(work, stdout, stderr):
    gif = read_gif(work + "/anim.gif")
    problems = []
    if (gif["width"], gif["height"], gif["loops"], gif["ended"]) != (640, 480, True, True):
        problems.append("anim.gif: %r" % gif)
    delays = [frame["delay"] for frame in gif["frames"]]
    if delays != [3, 3, 3, 3]:  # 100 / 30 frames a second, rounded
        problems.append("frame delays %r, expected four of 3" % delays)
    if gif["frames"] and gif["frames"][0]["rect"] != (0, 0, 640, 480):
        problems.append("the first frame covers %r, not the screen" % (gif["frames"][0]["rect"],))
    return problems
