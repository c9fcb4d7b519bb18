import os

from pictures import read_gif, read_png


# The names were given on the command line, so the pictures go where the program started,
# not into the folder the script moved to.
def check(work, stdout, stderr):
    problems = []
    moved = os.path.join(work, "moved")
    if sorted(os.listdir(moved)) != []:
        problems.append("written in the folder the script moved to: %r" % os.listdir(moved))
    if not os.path.exists(os.path.join(work, "shot.png")):
        return problems + ["no shot.png where the program started"]
    if read_png(os.path.join(work, "shot.png"))["colours_used"] != {0, 14}:
        problems.append("shot.png does not show the cube")
    if not os.path.exists(os.path.join(work, "anim.gif")):
        return problems + ["no anim.gif where the program started"]
    if len(read_gif(os.path.join(work, "anim.gif"))["frames"]) != 2:
        problems.append("anim.gif does not hold the two frames")
    return problems
