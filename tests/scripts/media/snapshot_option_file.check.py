from pictures import read_png


def check(work, stdout, stderr):
    png = read_png(work + "/shot.png")
    want = {"width": 320, "height": 240, "depth": 4, "colour_type": 3, "palette": 16,
            "colours_used": {0, 14}}
    return [] if png == want else ["shot.png is %r, expected %r" % (png, want)]
