from pictures import read_png


def check(work, stdout, stderr):
    png = read_png(work + "/shot.png")
    problems = []
    if (png["width"], png["height"]) != (640, 480):
        problems.append("shot.png is %dx%d" % (png["width"], png["height"]))
    if png["colours_used"] != {0, 12}:
        problems.append("shot.png uses colours %r, expected the cube in 12" % png["colours_used"])
    return problems
