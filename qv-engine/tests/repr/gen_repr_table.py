#!/usr/bin/env python3
"""Writes repr_table.txt: repr() texts computed by CPython, read by repr_diff_test.cpp.

Lines (tab-separated; doubles as float.hex so they read back exactly):
  F <x.hex()>              <repr(x)>
  C <re.hex()> <im.hex()>  <repr(complex(re, im))>
  I <integer>              <repr(n)>
  S <text as hex bytes>    <repr(text) as hex bytes>   (ASCII only: beyond it
                           the runtime leaves every character unescaped)
Run from any directory: python3 gen_repr_table.py
"""
import math
import os
import random
import struct

rng = random.Random(20261213)


def from_bits(bits):
    return struct.unpack('<d', struct.pack('<Q', bits))[0]


def sample_doubles():
    out = []
    for _ in range(1200):  # any double
        out.append(from_bits(rng.getrandbits(64)))
    for _ in range(300):  # subnormals
        out.append(from_bits((rng.getrandbits(1) << 63) | rng.getrandbits(52)))
    for k in range(-325, 309):  # powers of ten and their neighbours
        x = float(f'1e{k}')
        out += [x, math.nextafter(x, 0.0), math.nextafter(x, math.inf)]
    for _ in range(600):  # short decimals around the plain/exponent boundaries
        digits = rng.randint(1, 17)
        exponent = rng.choice([-6, -5, -4, -3, 0, 1, 14, 15, 16, 17])
        out.append(float(f'{rng.randint(1, 10 ** digits)}e{exponent - digits + 1}'))
    out += [0.0, -0.0, math.inf, -math.inf, math.nan, 1.0, 0.1, 1 / 3, 1e16, 1e15, 1e-05, 0.0001,
            5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 9007199254740993.0]
    return out


def sample_integers():
    out = []
    for _ in range(200):
        n = rng.getrandbits(rng.randint(1, 700))
        out.append(-n if rng.getrandbits(1) else n)
    out += [2 ** 63 - 1, -(2 ** 63), 2 ** 63, -(2 ** 63) - 1, 0]
    return out


def sample_texts():
    alphabet = [chr(c) for c in range(128)]
    out = ['', "'", '"', '\'"', 'it\'s', 'say "hi"', '\\', '\x1b[0m', '\x7f', 'tab\there\nline\r']
    for _ in range(300):
        out.append(''.join(rng.choice(alphabet) for _ in range(rng.randint(1, 12))))
    return out


def main():
    lines = []
    doubles = sample_doubles()
    for x in doubles:
        lines.append(f'F\t{x.hex()}\t{x!r}')
    for _ in range(400):
        re, im = rng.choice(doubles), rng.choice(doubles)
        lines.append(f'C\t{re.hex()}\t{im.hex()}\t{complex(re, im)!r}')
    for re, im in [(0.0, -0.0), (-0.0, 1.0), (0.0, 1e16), (1.0, -1.0), (1.5, math.nan), (0.0, 0.0), (-0.0, -0.0)]:
        lines.append(f'C\t{re.hex()}\t{im.hex()}\t{complex(re, im)!r}')
    for n in sample_integers():
        lines.append(f'I\t{n}\t{n!r}')
    for t in sample_texts():
        lines.append(f'S\t{t.encode().hex()}\t{repr(t).encode().hex()}')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'repr_table.txt')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
