# Peer of textfn.anx. str, val, insert, delete, copy and pos follow the script language:
# 1-based positions; str writes the scientific form " d.ddddddddddE+dd"; val gives 0 or the
# position of the first character that does not belong to the number.
import re

ROUNDS = 100000
NUMBER = re.compile(r"[+-]?\d+(\.\d+)?([eE][+-]?\d+)?")


def str_(x):
    return "%s%.10E" % ("-" if x < 0 else " ", abs(x))


def val(s):
    m = NUMBER.match(s)
    end = m.end() if m else 0
    if end == len(s) and end > 0:
        return 0, float(s)
    return end + 1, None


def copy(s, index, count):
    start = max(index, 1) - 1
    return s[start:start + count]


def insert(source, target, index):
    return target[:index - 1] + source + target[index - 1:]


def delete(target, index, count):
    return target[:index - 1] + target[index - 1 + count:]


def pos(sub, s):
    return s.find(sub) + 1 if sub else 0


def main():
    total = 0
    digits = ""
    for i in range(1, ROUNDS + 1):
        n = 10000 + (i * 37) % 90000
        s = str_(n)
        s = delete(s, 1, 1)
        digits = copy(s, 1, 1) + copy(s, 3, 4)
        code, x = val(digits)
        if code == 0:
            total = total + int(x) % 1000
        digits = insert("-", digits, 3)
        p = pos("-", digits)
        digits = delete(digits, p, 1)
        digits = insert(copy(digits, 4, 2), digits, 1)
        code, _ = val(digits + "x")
        total = (total + p + code * 10 + len(digits) + pos("E", s)) % 1000003
    print(total, digits)


main()
