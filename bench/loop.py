# Peer of loop.anx: the same arithmetic, printing the same whole number.
def main():
    s = 0.0
    for i in range(1, 1000001):
        x = (i % 1000) * 0.25 + 0.5
        if x > 100:
            s = s + x
        else:
            s = s - x * 0.5
    print(int(s * 8))


main()
