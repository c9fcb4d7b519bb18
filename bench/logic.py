# Peer of logic.anx: the same conditions with and, or and not.
ROUNDS = 100000


def is_leap(y):
    return (y % 4 == 0) and (y % 100 != 0) or (y % 400 == 0)


def main():
    flip = False
    same = fizz = odd = leaps = steps = 0
    for i in range(1, ROUNDS + 1):
        even = i % 2 == 0
        big = i % 1000 > 500
        if even and big or not even and not big:
            same = same + 1
        if (i % 3 == 0) or (i % 5 == 0):
            fizz = fizz + 1
        if i % 7 == 0:
            flip = not flip
        if flip and not even:
            odd = odd + 1
        if is_leap(1600 + i % 800):
            leaps = leaps + 1
        k = i % 10
        while (k > 0) and not (k == 5):
            k = k - 1
            steps = steps + 1
    print(same, fizz, odd, leaps, steps)


main()
