# Peer of fileio.anx: the same file, written and read back line by line. Numbers go to the
# file in the script language's scientific form (" 3.0000000000E+00").
ROUNDS = 50
LINES = 2000


def scientific(x):
    return "%s%.10E" % ("-" if x < 0 else " ", abs(x))


def main():
    count = 0
    total = 0
    item = ""
    for p in range(1, ROUNDS + 1):
        with open("fileio.txt", "w") as f:
            for i in range(1, LINES + 1):
                f.write("row" + chr(65 + (i + p) % 26) + "-" + scientific(p) + "\n")
                f.write(scientific(i * 3 + p) + "\n")
        with open("fileio.txt") as f:
            while True:
                line = f.readline()
                if not line:
                    break
                item = line.rstrip("\n")
                x = float(f.readline())
                count = count + 1
                total = (total + len(item) * ord(item[3]) + int(x) % 1000) % 1000003
    print(count, total, len(item), ord(item[3]))


main()
