#!/usr/bin/env python3
"""Writes float_table.txt: one double per line as its 64-bit pattern in hex and
Python's repr() of it, the text a Float must get as a JSON number."""
import math
import random
import struct
from pathlib import Path


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def values():
    fixed = [
        0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.0 / 3.0, 100.0, 123456.789, 1e15, 1e16, 1e17,
        9999999999999998.0, 999999999999999.9, 1e-4, 1e-5, 0.00012345, 0.000099999,
        1e22, 1e23, 1e100, 1e300, 1.7976931348623157e308, 2.2250738585072014e-308,
        5e-324, 2.5e-320, 1.2345678901234567e-7, 12345678901234567890.0, 3.141592653589793,
        0.30000000000000004, 1e-7, 4.35, 299792458.0, 6.02214076e23, 1.602176634e-19,
    ]
    for x in fixed:
        yield x
        yield -x
    rng = random.Random(20261212)
    for _ in range(300):
        yield struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
    for exponent in range(-30, 31):
        yield rng.random() * 10.0 ** exponent
        yield float(round(rng.random() * 10 ** rng.randint(1, 6))) * 10.0 ** exponent


def main():
    lines = []
    for x in values():
        if not math.isfinite(x) or x == 0.0 and math.copysign(1, x) < 0:
            continue
        lines.append(f"{bits(x):016x} {x!r}")
    out = Path(__file__).with_name("float_table.txt")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
