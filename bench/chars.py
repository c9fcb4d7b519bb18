# Peer of chars.anx: the same scan with indexing, ord and chr.
ROUNDS = 4000


def main():
    line = "The quick brown fox jumps over the lazy dog 0123456789"
    blanks = 0
    digits = 0
    total = 0
    for _ in range(1, ROUNDS + 1):
        shifted = ""
        for i in range(1, len(line) + 1):
            c = line[i - 1]
            code = ord(c)
            if code >= 97 and code <= 122:
                code = (code - 97 + 3) % 26 + 97
            elif code >= 65 and code <= 90:
                code = (code - 65 + 3) % 26 + 65
            if c == " ":
                blanks = blanks + 1
            if c >= "0" and c <= "9":
                digits = digits + 1
            shifted = shifted + chr(code)
            total = (total * 31 + code) % 1000003
        line = shifted
    print(total, blanks, digits, ord(line[4]))


main()
