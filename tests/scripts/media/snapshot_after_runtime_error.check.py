from pictures import cube_shot_problems


def check(work, stdout, stderr):
    return cube_shot_problems(work + "/shot.png", 10)
