# Peer of draw.anx. Python cannot use the program's drawing, so this does the same work by
# hand: the ring's placement matrix is turned and shifted every frame, its 200 points are
# transformed and projected in the parallel view onto a 640 x 480 picture, and its 200
# edges are rasterized twice per frame (erase in colour 0, draw in colour 15) into a
# bytearray. It prints the ring's final centre, as draw.anx does.
import math

WIDTH, HEIGHT = 640, 480
MAX_X, MAX_Y = WIDTH - 1, HEIGHT - 1
FRAMES = 2000
PI = 3.1415926535883  # pi as the 6-byte real holds it
VIEW = math.cos(45 / (180 / PI))  # all four view-angle sines and cosines are equal


def float48(record):
    if record[0] == 0:
        return 0.0
    fraction = int.from_bytes(record[1:6], "little")
    sign = -1.0 if fraction >> 39 else 1.0
    fraction &= (1 << 39) - 1
    return sign * math.ldexp(1 + fraction / (1 << 39), record[0] - 129)


def load(name):
    with open(name, "rb") as f:
        data = f.read()
    values = [float48(data[i:i + 6]) for i in range(0, len(data) - 5, 6)]
    count = int(values[0])
    points = [tuple(values[1 + 3 * i:4 + 3 * i]) for i in range(count)]
    at = 1 + 3 * count
    edges = [(int(values[at + 1 + 2 * j]) - 1, int(values[at + 2 + 2 * j]) - 1)
             for j in range(int(values[at]))]
    return points, edges


def round_half_away(v):
    return int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)


def transform(m, p):
    x, y, z = p
    return (((x * m[0] + y * m[3]) + z * m[6]) + m[9],
            ((x * m[1] + y * m[4]) + z * m[7]) + m[10],
            ((x * m[2] + y * m[5]) + z * m[8]) + m[11])


def project(m, points):
    sx, sy = MAX_X / 1000, MAX_Y / 1000
    screen = []
    for p in points:
        x, y, z = transform(m, p)
        screen.append((round_half_away((((x * VIEW) + 500) - y * VIEW) * sx),
                       round_half_away((((500 - z) + x * VIEW) + y * VIEW) * sy)))
    return screen


def line(fb, x1, y1, x2, y2, colour):
    dx, dy = x2 - x1, y2 - y1
    steps = max(abs(dx), abs(dy))
    if steps == 0:
        if 0 <= x1 < WIDTH and 0 <= y1 < HEIGHT:
            fb[y1 * WIDTH + x1] = colour
        return
    for i in range(steps + 1):
        x = x1 + (2 * i * dx + steps) // (2 * steps)
        y = y1 + (2 * i * dy + steps) // (2 * steps)
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            fb[y * WIDTH + x] = colour


def draw(fb, screen, edges, colour):
    for a, b in edges:
        line(fb, screen[a][0], screen[a][1], screen[b][0], screen[b][1], colour)


def rotate_z(m, degrees):
    theta = (degrees / 180) * PI
    c, s = math.cos(theta), math.sin(theta)
    for r in range(0, 12, 3):
        a, b = m[r], m[r + 1]
        m[r], m[r + 1] = a * c - b * s, a * s + b * c


def centre(m, points):
    moved = [transform(m, p) for p in points]
    return [sum(p[k] for p in moved) / len(points) for k in range(3)]


def main():
    points, edges = load("ring200.M3D")
    fb = bytearray(WIDTH * HEIGHT)
    m = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0]
    position = centre(m, points)
    screen = project(m, points)
    draw(fb, screen, edges, 15)
    for _ in range(FRAMES):
        draw(fb, screen, edges, 0)
        for k in range(3):
            m[9 + k] -= position[k]
        rotate_z(m, 3)
        for k in range(3):
            m[9 + k] += position[k]
        m[9] += 0.125
        position[0] += 0.125
        screen = project(m, points)
        draw(fb, screen, edges, 15)
    print(" ".join(str(round_half_away(v)) for v in centre(m, points)))


main()
