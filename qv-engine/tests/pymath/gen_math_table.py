#!/usr/bin/env python3
"""Regenerates math_table.tsv: CPython's math functions over edge arguments.

Run with CPython 3.11 from this folder: python3 gen_math_table.py > math_table.tsv

Each line: name, argument, expected result, separated by tabs.
Arguments:  f:<float.hex>  i:<decimal integer>  b:True|False  q:<num>/<den>
Results:    f:<float.hex>  i:<decimal integer>  b:True|False
            e:Value:<message>  e:Overflow
The one deliberate difference from CPython: asin and acos of a NaN are the
domain error here (CPython passes the NaN through).
"""
import math
import random
from fractions import Fraction

NAMES = ["ceil", "floor", "trunc", "sqrt", "log", "log2", "log10", "log1p", "exp", "expm1",
         "sin", "cos", "tan", "asin", "acos", "atan", "sinh", "cosh", "tanh", "asinh", "acosh",
         "atanh", "fabs", "erf", "erfc", "gamma", "lgamma", "radians", "degrees", "isnan",
         "isinf", "isfinite"]

EDGE_FLOATS = [
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, 0.1, 0.7, 1.5, 2.5, -2.5, 3.0, -3.0, -3.5, 4.5,
    5.0, 10.0, 22.5, 23.0, 24.0, 25.0, 30.0, -30.0, 100.0, 180.0, 1e-5, 1e-20, -1e-20, 1e-30,
    1e-300, 5e-324, -5e-324, 2.2250738585072014e-308, 1e16, 1e20, 9.2e18, -9.3e18, 1e300, -1e300,
    1.7976931348623157e308, 709.0, 709.78, 709.79, 710.0, -708.0, -745.1, -745.2, 1000.0, -1000.0,
    710.47, 710.48, -710.48, 171.7, 170.5, 139.9, 150.3, -150.3, 201.0, -200.5, -199.5, -170.5,
    3.141592653589793, 1.5707963267948966, 1.0000000000000002, 0.9999999999999999,
    -1.0000000000000002, -0.9999999999999999, math.inf, -math.inf, math.nan,
]

EDGE_INTS = [0, 1, -1, 2, 5, 16, 180, 2**53 + 1, 2**62, -2**63, 2**63, 2**70, -(2**70), 2**1023,
             2**1024 - 2**970, 2**1024, -(2**1024), 2**2000, -(2**2000), 10**400, 3**1000 + 1]

EDGE_FRACTIONS = [Fraction(7, 2), Fraction(-7, 2), Fraction(1, 3), Fraction(-1, 3),
                  Fraction(10**30, 7), Fraction(-(10**30), 7), Fraction(5, 1)]


def random_floats():
    rng = random.Random(20240611)
    values = []
    for lo, hi in [(-5.0, 5.0), (-1.0, 1.0), (-750.0, 750.0), (0.0, 1e6), (-180.0, 180.0)]:
        values.extend(rng.uniform(lo, hi) for _ in range(12))
    values.extend(2.0 ** rng.uniform(-1074, 1023) for _ in range(12))
    return values


def encode_arg(a):
    if isinstance(a, bool):
        return "b:%s" % a
    if isinstance(a, int):
        return "i:%d" % a
    if isinstance(a, Fraction):
        return "q:%d/%d" % (a.numerator, a.denominator)
    return "f:" + a.hex() if not math.isnan(a) else "f:nan"


def encode_result(r):
    if isinstance(r, bool):
        return "b:%s" % r
    if isinstance(r, int):
        return "i:%d" % r
    return "f:" + r.hex() if not math.isnan(r) else "f:nan"


def evaluate(name, a):
    if name in ("asin", "acos") and isinstance(a, float) and math.isnan(a):
        return "e:Value:math domain error"
    try:
        return encode_result(getattr(math, name)(a))
    except ValueError as e:
        return "e:Value:%s" % e
    except OverflowError:
        return "e:Overflow"


def main():
    args = EDGE_FLOATS + random_floats() + EDGE_INTS + [True, False] + EDGE_FRACTIONS
    for name in NAMES:
        for a in args:
            print("%s\t%s\t%s" % (name, encode_arg(a), evaluate(name, a)))


if __name__ == "__main__":
    main()
