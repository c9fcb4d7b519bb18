"""Reads the properties of the pictures vortan writes, for the checks of the media cases."""
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_chunks(data):
    at = len(PNG_SIGNATURE)
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def unfilter(raw, row_bytes, height):
    rows, previous, at = [], bytes(row_bytes), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + row_bytes])
        at += 1 + row_bytes
        for i in range(row_bytes):
            left = line[i - 1] if i else 0
            up, up_left = previous[i], previous[i - 1] if i else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, up_left)][kind]) & 255
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(path):
    """Width, height, bit depth, colour type, palette size and the set of colour indices used
    (for palette images of 4 bits, the only kind vortan writes)."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    chunks = list(png_chunks(data))
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[0][1][:10])
    palette = sum(len(body) for kind, body in chunks if kind == b"PLTE") // 3
    used = set()
    if depth == 4 and colour_type == 3:
        raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
        for row in unfilter(raw, (width + 1) // 2, height):
            for byte in row:
                used.update((byte >> 4, byte & 15))
    return {"width": width, "height": height, "depth": depth, "colour_type": colour_type,
            "palette": palette, "colours_used": used}


def cube_shot_problems(path, colour):
    """A 640 x 480 snapshot that shows the cube in one colour on the background."""
    png = read_png(path)
    problems = []
    if (png["width"], png["height"]) != (640, 480):
        problems.append("shot.png is %dx%d" % (png["width"], png["height"]))
    if png["colours_used"] != {0, colour}:
        problems.append("shot.png uses colours %r, expected the cube in %d"
                        % (png["colours_used"], colour))
    return problems


def skip_sub_blocks(data, at):
    while data[at]:
        at += 1 + data[at]
    return at + 1


def read_gif(path):
    """Screen size, whether it loops, whether it ends properly, and per frame its delay (in
    centiseconds) and rectangle."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:6] != b"GIF89a":
        raise ValueError("not a GIF89a file")
    width, height, packed = struct.unpack("<HHB", data[6:11])
    at = 13 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0)
    gif = {"width": width, "height": height, "loops": False, "ended": False, "frames": []}
    delay = None
    while at < len(data):
        kind = data[at]
        if kind == 0x3B:
            gif["ended"] = True
            break
        if kind == 0x21:
            label = data[at + 1]
            if label == 0xF9:
                delay = struct.unpack("<H", data[at + 4:at + 6])[0]
            if label == 0xFF and data[at + 3:at + 14] == b"NETSCAPE2.0":
                gif["loops"] = True
            at = skip_sub_blocks(data, at + 2)
        elif kind == 0x2C:
            rect = struct.unpack("<HHHH", data[at + 1:at + 9])
            local = data[at + 9]
            at += 10 + (3 << ((local & 7) + 1) if local & 0x80 else 0)
            at = skip_sub_blocks(data, at + 1)  # past the LZW code size, then the data
            gif["frames"].append({"delay": delay, "rect": rect})
            delay = None
        else:
            raise ValueError("unexpected block 0x%02x at %d" % (kind, at))
    return gif
