#!/usr/bin/python3
"""Writes ring200.M3D, the object of the draw workload: 200 points on a wavy ring
(radius 200 in the x-y plane, z rising and falling three times around it) joined in
order by 200 edges. Coordinates are whole numbers, so every record is exact.

Usage: make_ring.py [OUTPUT]   (default: ring200.M3D in the current directory)
"""
import math
import sys

POINTS = 200
RADIUS = 200
WAVE_HEIGHT = 60
WAVES = 3


def float48(value):
    """The six bytes of the nearest 6-byte real: exponent biased by 129 first, then a
    39-bit fraction low byte first, the sign in the top bit of the last byte."""
    if value == 0:
        return bytes(6)
    sign = 0x80 if value < 0 else 0
    mantissa, exponent = math.frexp(abs(value))  # value = mantissa * 2^exponent, 0.5 <= m < 1
    fraction = round((mantissa * 2 - 1) * (1 << 39))
    if fraction == 1 << 39:  # rounded up to the next power of two
        fraction = 0
        exponent += 1
    biased = exponent - 1 + 129
    if not 1 <= biased <= 255:
        raise ValueError(f"{value} is outside the 6-byte real range")
    low = fraction.to_bytes(5, "little")
    return bytes([biased]) + low[:4] + bytes([low[4] | sign])


def ring_points():
    for i in range(POINTS):
        angle = 2 * math.pi * i / POINTS
        yield (round(RADIUS * math.cos(angle)), round(RADIUS * math.sin(angle)),
               round(WAVE_HEIGHT * math.sin(WAVES * angle)))


def ring_edges():
    for i in range(1, POINTS + 1):
        yield (i, i % POINTS + 1)


def records():
    yield POINTS
    for point in ring_points():
        yield from point
    yield POINTS
    for edge in ring_edges():
        yield from edge


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "ring200.M3D"
    with open(output, "wb") as f:
        for value in records():
            f.write(float48(value))


if __name__ == "__main__":
    # The examples of the file format, as a guard against a wrong encoder.
    assert float48(1) == bytes.fromhex("810000000000")
    assert float48(-1) == bytes.fromhex("810000000080")
    assert float48(10) == bytes.fromhex("840000000020")
    assert float48(-100) == bytes.fromhex("8700000000c8")
    assert float48(255) == bytes.fromhex("88000000007f")
    assert float48(0.5) == bytes.fromhex("800000000000")
    main()
