# Peer of scene.anx. Python cannot use the program's drawing, so this does the same work by
# hand, with the rasterizer of draw.py: each object's placement matrix is moved and turned
# about its centre, its 200 points are projected in the parallel view and its 200 edges
# rasterized into a 640 x 480 bytearray, twice per frame (erase, then draw).
import math

WIDTH, HEIGHT = 640, 480
MAX_X, MAX_Y = WIDTH - 1, HEIGHT - 1
FRAMES = 6000
RADIUS = 150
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


def rotate(m, i, j, degrees):
    theta = (degrees / 180) * PI
    c, s = math.cos(theta), math.sin(theta)
    for r in range(0, 12, 3):
        a, b = m[r + i], m[r + j]
        m[r + i], m[r + j] = a * c - b * s, a * s + b * c


def centre(m, points):
    moved = [transform(m, p) for p in points]
    return [sum(p[k] for p in moved) / len(points) for k in range(3)]


class Shape:
    def __init__(self, points, edges):
        self.points, self.edges = points, edges
        self.m = [1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0]
        self.position = centre(self.m, points)
        self.screen = None

    def move(self, axis, d):
        self.m[9 + axis] += d
        self.position[axis] += d
        self.screen = None

    def move_to(self, target):
        for k in range(3):
            self.move(k, round_half_away(target[k] - self.position[k]))

    def turn(self, i, j, degrees):
        for k in range(3):
            self.m[9 + k] -= self.position[k]
        rotate(self.m, i, j, degrees)
        for k in range(3):
            self.m[9 + k] += self.position[k]
        self.screen = None

    def paint(self, fb, colour):
        if self.screen is None:
            self.screen = project(self.m, self.points)
        draw(fb, self.screen, self.edges, colour)

    def read_position(self):
        self.position = centre(self.m, self.points)
        return self.position


def draw_both(fb, a, b, colour_a, colour_b):
    a.paint(fb, colour_a)
    b.paint(fb, colour_b)


def main():
    points, edges = load("ring200.M3D")
    fb = bytearray(WIDTH * HEIGHT)
    a, b = Shape(points, edges), Shape(points, edges)
    b.move(0, 200)
    draw_both(fb, a, b, 10, 12)
    total = 0.0
    x = y = z = 0.0
    for i in range(1, FRAMES + 1):
        draw_both(fb, a, b, 0, 0)
        angle = 2 * PI * i / 360
        a.move_to((RADIUS * math.cos(angle), RADIUS * math.sin(angle), 0))
        a.turn(0, 1, 4.5)
        b.move(2, 0.5 if i % 200 < 100 else -0.5)
        b.turn(1, 2, -3)
        draw_both(fb, a, b, 10, 12)
        if i % 250 == 0:
            x, y, z = a.read_position()
            total = total + x + 2 * y
            x, y, z = b.read_position()
            total = total + 3 * x + 4 * z
    print(" ".join(str(round_half_away(v)) for v in (total, x, y, z)))


main()
