# Peer of while.anx: the SWITCH becomes an if/elif chain tested in the same order.
def main():
    i = 0
    a = 0
    b = 1
    while i < 500000:
        k = i % 4
        if k == 0:
            a = (a + i) % 1000003
        elif k == 1:
            a = a * 2 % 1000003
        elif k == 2:
            b = (b * 3 + 1) % 1000
        else:
            a = (a + b * 7) % 1000003
        i = i + 1
    print(a * 1000 + b)


main()
