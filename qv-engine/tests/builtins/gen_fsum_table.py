#!/usr/bin/env python3
"""Regenerates fsum_table.txt: lists of finite floats and CPython's math.fsum
of each, for the exact-partials summation (special values are tested by hand).

Line format: item item ... <TAB> result, every float written with float.hex().
Run:  python3 gen_fsum_table.py > fsum_table.txt
"""
import math
import random


def item(rng, pool):
    choice = rng.random()
    if choice < 0.2 and pool:
        return -rng.choice(pool)  # exact cancellation of an earlier item
    if choice < 0.25:
        return rng.choice([5e-324, 2.2250738585072014e-308, 1e308, -1e308, 0.0, -0.0])
    return rng.choice([-1, 1]) * rng.random() * 10.0 ** rng.randint(-30, 30)


def main():
    rng = random.Random(20260312)
    for _ in range(400):
        pool = []
        for _ in range(rng.randint(1, 24)):
            pool.append(item(rng, pool))
        try:
            result = math.fsum(pool)
        except OverflowError:
            continue
        print(" ".join(x.hex() for x in pool) + "\t" + result.hex())


if __name__ == "__main__":
    main()
