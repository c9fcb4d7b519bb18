# Peer of params.anx. Python has no VAR parameters: a routine that changes its caller's
# variables returns the new values, and the caller assigns them.
ROUNDS = 20000


def count_char(s, c):
    n = 0
    for i in range(1, len(s) + 1):
        if s[i - 1] == c:
            n = n + 1
    return n


def add_to(total, amount):
    return (total + amount) % 1000003


def swap_words(a, b):
    t = a
    a = b
    b = t
    return a, b


def initial(s):
    return s[0]


def pad(s, c, width):
    while len(s) < width:
        s = s + c
    return s


def main():
    a = "hello world"
    b = "good morning"
    c = " "
    total = 0
    for i in range(1, ROUNDS + 1):
        n = count_char(a, "o")
        total = add_to(total, n * i)
        a, b = swap_words(a, b)
        c = initial(a)
        if c == "h":
            total = add_to(total, i % 7)
        w = a
        w = pad(w, ".", 14)
        total = add_to(total, len(w) + count_char(w, "."))
    print(total, ord(c))


main()
