#!/usr/bin/env python3
"""Writes convert_table.txt: conversions computed by CPython, read by convert_diff_test.cpp.

Lines (tab-separated, doubles as float.hex so they read back exactly):
  I <integer>            <float(n).hex() or OVERFLOW>
  Q <numerator> <denom>  <float(Fraction).hex()>
  R <x.hex()>            <numerator> <denominator>   (x.as_integer_ratio())
Run from any directory: python3 gen_convert_table.py
"""
import math
import os
import random
import struct
from fractions import Fraction

rng = random.Random(20261212)


def from_bits(bits):
    return struct.unpack('<d', struct.pack('<Q', bits))[0]


def sample_doubles():
    out = []
    for _ in range(500):  # normal doubles over the whole exponent range
        out.append(from_bits(rng.getrandbits(64)))
    for _ in range(150):  # subnormals
        out.append(from_bits((rng.getrandbits(1) << 63) | rng.getrandbits(52)))
    for k in range(-325, 309, 3):  # powers of ten and their neighbours
        x = float(f'1e{k}')
        out += [x, math.nextafter(x, 0.0), math.nextafter(x, math.inf)]
    out += [0.0, -0.0, 0.1, 0.5, 8.0, -0.5, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308]
    return [x for x in out if math.isfinite(x)]


def sample_integers():
    out = []
    for _ in range(300):
        bits = rng.randint(64, 1100)
        n = rng.getrandbits(bits) | (1 << (bits - 1))
        out.append(-n if rng.getrandbits(1) else n)
    for _ in range(300):  # exact ties and their neighbours at 53 significant bits
        shift = rng.randint(12, 990) if rng.random() < 0.1 else rng.randint(12, 200)
        tie = ((rng.getrandbits(52) | (1 << 52)) * 2 + 1) << shift
        out += [tie - 1, tie, tie + 1]
    top = 2 ** 1024
    out += [2 ** 63, -(2 ** 63) - 1, top - 2 ** 970 - 1, top - 2 ** 970, top, -top]
    return [n for n in out if n >= 2 ** 63 or n < -(2 ** 63)]


def sample_fractions():
    out = []
    for _ in range(500):
        num = rng.getrandbits(rng.randint(1, 200)) + 1
        den = rng.getrandbits(rng.randint(1, 200)) + 1
        out.append(Fraction(-num if rng.getrandbits(1) else num, den))
    for _ in range(200):  # the subnormal range, where a second rounding would show
        num = rng.getrandbits(rng.randint(1, 80)) + 1
        den = 2 ** rng.randint(1000, 1160) * (rng.getrandbits(20) | 1)
        out.append(Fraction(num, den))
    for _ in range(150):  # exact ties between subnormals
        out.append(Fraction(rng.getrandbits(30) * 2 + 1, 2 ** 1075))
    out += [Fraction(1, 3), Fraction(1, 2 ** 1075), Fraction(3, 2 ** 1076), Fraction(-3, 2 ** 1076)]
    return out


def main():
    lines = []
    for n in sample_integers():
        try:
            lines.append(f'I\t{n}\t{float(n).hex()}')
        except OverflowError:
            lines.append(f'I\t{n}\tOVERFLOW')
    for q in sample_fractions():
        lines.append(f'Q\t{q.numerator}\t{q.denominator}\t{float(q).hex()}')
    for x in sample_doubles():
        n, d = x.as_integer_ratio()
        lines.append(f'R\t{x.hex()}\t{n}\t{d}')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'convert_table.txt')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
