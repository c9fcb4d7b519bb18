# Peer of repeat.anx: each REPEAT ... UNTIL becomes a loop that tests at its end.
ROUNDS = 20000


def main():
    n = 0
    total = 0
    longest = 0
    best = 0
    while True:
        n = n + 1
        x = n
        steps = 0
        while True:
            if x % 2 == 0:
                x = x // 2
            else:
                x = 3 * x + 1
            steps = steps + 1
            if x <= 1:
                break
        total = total + steps
        if steps > longest:
            longest = steps
            best = n
        if n >= ROUNDS:
            break
    print(total, best, longest)


main()
