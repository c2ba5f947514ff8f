#!/usr/bin/env python3
"""Writes round_table.txt: doubles and what rounding to 12 significant digits
gives for them in CPython, float(format(x, '.12g')) + 0.0, both as hex."""
import random

random.seed(20261212)
values = [0.1 + 0.2, 2 / 3, 123.4567890123456, 1.0000000000005, 1e16, 5e-324, -5e-324,
          2.2250738585072014e-308, 1.7976931348623157e308, -1.7976931348623157e308,
          0.5, 1e-5, 9.999999999995e-5, 999999999999.5, 999999999999.4, 1e22, 1e23,
          0.1234567890125, 0.12345678901250001, 2.5e-13, 100.00008, 27.7778 * 3.6]
for _ in range(300):
    mantissa = random.random() * 10
    values.append(random.choice([1, -1]) * mantissa * 10.0 ** random.randint(-320, 308))
for _ in range(100):
    # Ties and near-ties at the 12th digit.
    digits = random.randint(10**12, 10**13 - 1)
    values.append(float(f"{digits}5e{random.randint(-30, 30)}"))
with open("round_table.txt", "w") as out:
    for x in values:
        if x != x or x in (float("inf"), float("-inf")):
            continue
        rounded = float(format(x, ".12g")) + 0.0
        out.write(f"{x.hex()} {rounded.hex()}\n")
