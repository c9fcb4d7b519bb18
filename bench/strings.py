# Peer of strings.anx. copy and pos follow the script language: 1-based positions,
# pos gives 0 when the text is not found.
def copy(s, index, count):
    start = max(index, 1) - 1
    return s[start:start + count]


def pos(sub, s):
    return s.find(sub) + 1 if sub else 0


def main():
    s = "abcdefghij"
    w = ""
    total = 0
    for i in range(1, 100001):
        t = s + "xyz" + s
        p = pos("yz", t)
        s = copy(t, 1 + i % 7, 10)
        w = w + copy(t, p, 4)
        if len(w) > 200:
            w = copy(w, 101, 100)
        total = total + p + len(w) + pos("c", s)
    print(total)


main()
