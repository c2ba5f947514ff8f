#!/usr/bin/env python3
"""Regenerates sigfig_table.tsv: format(x, '.Ng') as CPython computes it, for
doubles of every region (random bit patterns, subnormals, values next to powers
of ten, exact decimal ties) and digit counts from 0 to 65536.

Row: N, the double's bits as 16 hex digits, the expected text; tab separated.
Run: python3 gen_sigfig_table.py > sigfig_table.tsv
"""
import random
import struct

COUNTS = [0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 16, 17, 18, 25, 40, 100]
# Long digit runs: every digit of the exact binary value.
LONG_COUNT_VALUES = [5e-324, 1.7976931348623157e308, 0.1, 1 / 3, 1e23]


def bits(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def doubles():
    rng = random.Random(20240611)
    values = [0.0, -0.0, float('inf'), float('-inf'), float('nan'), 5e-324, -5e-324,
              2.2250738585072014e-308, 1.7976931348623157e308, 0.1 + 0.2, 1 / 3, 999999.5,
              12345.0, 0.000123456, 9999.6, 25.0, 35.0, 0.125, 0.375, 2.5, 1e-05, 1e-04,
              1e16, 1e22, 1e23, 123456.7, 1234567.0,
              struct.unpack('<d', struct.pack('<Q', 0xfff8000000000000))[0]]
    for e in range(-30, 31):
        p = 10.0**e
        values += [p, p * (1 + 2**-52), p * (1 - 2**-53), -p]
    for e in range(-5, 8):
        values += [(k + 0.5) * 10.0**e for k in (0, 1, 4, 9, 99, 999)]
    while len(values) < 1500:
        x = struct.unpack('<d', struct.pack('<Q', rng.getrandbits(64)))[0]
        if x == x:
            values.append(x)
    for _ in range(200):
        values.append(struct.unpack('<d', struct.pack('<Q', rng.getrandbits(52)))[0])
    return values


def main():
    rng = random.Random(7)
    lines = []
    for x in doubles():
        for n in rng.sample(COUNTS, 4) + [6]:
            lines.append(f'{n}\t{bits(x):016x}\t{format(x, f".{n}g")}')
    for x in LONG_COUNT_VALUES:
        for n in (800, 65536):
            lines.append(f'{n}\t{bits(x):016x}\t{format(x, f".{n}g")}')
    print('\n'.join(lines))


if __name__ == '__main__':
    main()
