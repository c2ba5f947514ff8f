#!/usr/bin/env python3
"""Regenerates operator_table.txt: + - * / // % ** == < on pairs of operands,
with the results CPython gives, adjusted where the runtime deliberately
differs from Python:

- two small integers (Bool/Int) are divided as doubles, each rounded first;
- a small integer meets a Float (== and <) as its nearest double;
- a Complex meets another number (==) as that number's nearest double;
- a BigInt or Fraction against a NaN (<) fails with Unsupported;
- an exact integer quotient of 0 is +0.0 (CPython gives -0.0 for 0 / -n);
- the divisor of / is converted and checked for zero before the dividend;
- a complex power of finite parts whose result is not finite overflows
  (CPython lets NaN parts through, or reports them as a division by zero);
- a BigInt that does not convert to a double makes a complex form not apply;
- exact powers are bounded (integer size estimate, exponent 2^32 for small
  integers, |n| <= 100000 for rationals); Fraction ** BigInt goes through
  floats.

Pairs whose result the runtime defines differently from Python in ways the
list above does not model (powers of non-finite complex numbers) are left out.

Line format: op <TAB> a <TAB> b <TAB> result, each value written as
  b:0|1  i:<decimal>  f:<float.hex>  c:<hex re>,<hex im>  q:<num>/<den>
and an error as !Kind.  Run:  python3 gen_operator_table.py > operator_table.txt
"""
import math
import sys
from fractions import Fraction

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1
BIT_CAP = 4194304
# Beyond the double range; paired only with a few partners to keep the table small.
HUGE = 10**400
HUGE_PARTNERS = [True, 0, 1, -3, 2**64 + 1, 0.0, 1.5, math.inf, math.nan, Fraction(1, 3), complex(1, 2), HUGE]


class Unsupported(Exception):
    pass


def small_int(v):
    return isinstance(v, bool) or (isinstance(v, int) and INT64_MIN <= v <= INT64_MAX)


def is_int(v):
    return isinstance(v, int)  # bool included


def is_big(v):
    return is_int(v) and not small_int(v)


def to_float(v):
    return float(v)  # raises OverflowError for a huge int, as the runtime does


def operands():
    ints = [0, 1, -1, 2, -3, 7, INT64_MAX, INT64_MIN, INT64_MIN + 1, 2**63, -(2**63) - 1, 2**64 + 1,
            10**30, -(3**50), 2**53 + 1, HUGE]
    floats = [0.0, -0.0, 1.5, -2.5, 0.1, 2.0**53, 1e308, 5e-324, math.inf, -math.inf, math.nan]
    fractions = [Fraction(1, 3), Fraction(-7, 2), Fraction(0), Fraction(5), Fraction(10**20, 3)]
    complexes = [complex(1, 2), complex(0, 0), complex(3, -4), complex(-0.5, 1e308),
                 complex(math.inf, 1), complex(2, 0)]
    return [True, False] + ints + floats + fractions + complexes


def encode(v):
    if isinstance(v, bool):
        return "b:%d" % v
    if isinstance(v, int):
        return "i:%d" % v
    if isinstance(v, float):
        return "f:" + v.hex()
    if isinstance(v, complex):
        return "c:%s,%s" % (v.real.hex(), v.imag.hex())
    if isinstance(v, Fraction):
        return "q:%d/%d" % (v.numerator, v.denominator)
    raise TypeError(v)


def float_pow(x, y):
    if y == 0:
        return 1.0
    if math.isnan(x):
        return x
    if math.isnan(y):
        return 1.0 if x == 1.0 else y
    if x == 0 and y < 0 and math.isfinite(y):
        raise ZeroDivisionError
    if math.isfinite(y) and x < 0 and math.trunc(y) != y:
        if math.isinf(x):
            raise LookupError  # not modelled
        return complex_pow(complex(x, 0), complex(y, 0))
    return x ** y


def complex_pow(a, b):
    if not all(math.isfinite(p) for p in (a.real, a.imag, b.real, b.imag)):
        raise LookupError  # not modelled
    try:
        r = a ** b
    except ZeroDivisionError:
        # CPython also reports a NaN phase (cos of an infinite angle) this way;
        # only a zero base divides by zero here, anything else overflowed.
        if a == 0:
            raise
        raise OverflowError
    if not (math.isfinite(r.real) and math.isfinite(r.imag)):
        raise OverflowError  # CPython lets a NaN part through
    return r


def exact_int_pow(base, e):
    if base == 0:
        return 1 if e == 0 else 0
    if base == 1:
        return 1
    if base == -1:
        return -1 if e % 2 else 1
    if small_int(base) and small_int(e) and e >= 2**32:
        raise Unsupported
    if e >= 2**64:
        raise Unsupported
    if (abs(base).bit_length() - 1) * e > BIT_CAP:
        raise Unsupported
    return base ** e


def fraction_pow(r, n):
    if abs(n) > 100000:
        raise Unsupported
    if n < 0 and r == 0:
        raise ZeroDivisionError
    return Fraction(r) ** n


def power(a, b):
    if isinstance(a, complex) or isinstance(b, complex):
        try:
            x, y = complex(a), complex(b)
        except OverflowError:
            raise TypeError
        return complex_pow(x, y)
    if isinstance(a, Fraction) or isinstance(b, Fraction):
        integral = None
        if small_int(b) and not isinstance(b, Fraction):
            integral = int(b)
        elif isinstance(b, Fraction) and b.denominator == 1:
            if not small_int(b.numerator):
                raise Unsupported
            integral = b.numerator
        if integral is not None:
            if is_int(a):
                return power(a, integral) if integral >= 0 else fraction_pow(Fraction(a), integral)
            if isinstance(a, Fraction):
                return fraction_pow(a, integral)
            return float_pow(to_float(a), to_float(b))
        return float_pow(to_float(a), to_float(b))
    if is_int(a) and is_int(b):
        if b < 0:
            if small_int(a) and small_int(b) and a == 0:
                raise ZeroDivisionError
            return float_pow(to_float(a), to_float(b))
        return exact_int_pow(int(a), int(b))
    return float_pow(to_float(a), to_float(b))


def true_division(a, b):
    if isinstance(a, complex) or isinstance(b, complex):
        pair = complex_operand(a, b)
        if pair is None:
            raise TypeError
        return pair[0] / pair[1]
    if isinstance(a, Fraction) or isinstance(b, Fraction):
        return a / b
    if is_int(a) and is_int(b) and not (small_int(a) and small_int(b)):
        if b == 0:
            raise ZeroDivisionError
        return a / b if a != 0 else 0.0  # the exact quotient 0 has no sign
    # The divisor is converted and checked for zero before the dividend.
    divisor = float(b)
    if divisor == 0:
        raise ZeroDivisionError
    return float(a) / divisor


def complex_operand(a, b):
    """Both as complex when either is one, or None when one does not convert."""
    try:
        return complex(a), complex(b)
    except OverflowError:
        return None


def arithmetic(symbol):
    import operator
    fn = {"+": operator.add, "-": operator.sub, "*": operator.mul,
          "//": operator.floordiv, "%": operator.mod}[symbol]

    def apply(a, b):
        if (isinstance(a, complex) or isinstance(b, complex)) and symbol in "+-*":
            pair = complex_operand(a, b)
            if pair is None:
                raise TypeError
            return fn(*pair)
        return fn(a, b)
    return apply


def equal(a, b):
    if isinstance(a, complex) or isinstance(b, complex):
        pair = complex_operand(a, b)
        if pair is not None:
            return pair[0] == pair[1]
        return False
    if isinstance(a, float) and small_int(b) or isinstance(b, float) and small_int(a):
        return float(a) == float(b)
    return a == b


def less(a, b):
    if isinstance(a, float) and small_int(b) or isinstance(b, float) and small_int(a):
        return float(a) < float(b)
    for x, y in ((a, b), (b, a)):
        if (is_big(x) or isinstance(x, Fraction)) and isinstance(y, float) and math.isnan(y):
            raise Unsupported
    return a < b


OPS = {"+": arithmetic("+"), "-": arithmetic("-"), "*": arithmetic("*"), "/": true_division,
       "//": arithmetic("//"), "%": arithmetic("%"), "**": power, "==": equal, "<": less}

ERRORS = [(ZeroDivisionError, "ZeroDivision"), (OverflowError, "Overflow"), (Unsupported, "Unsupported"),
          (TypeError, "Type"), (ValueError, "Value")]


def result_text(op, a, b):
    try:
        r = OPS[op](a, b)
    except LookupError:
        return None
    except tuple(e for e, _ in ERRORS) as error:
        for kind, name in ERRORS:
            if isinstance(error, kind):
                return "!" + name
    if op in ("==", "<"):
        return encode(bool(r))
    if isinstance(r, int) and not isinstance(r, bool) and r.bit_length() > BIT_CAP:
        return "!Unsupported"
    return encode(r)


def main():
    out = sys.stdout
    values = operands()
    for op in OPS:
        for a in values:
            for b in values:
                if (a is HUGE and b not in HUGE_PARTNERS) or (b is HUGE and a not in HUGE_PARTNERS):
                    continue
                text = result_text(op, a, b)
                if text is not None:
                    out.write("%s\t%s\t%s\t%s\n" % (op, encode(a), encode(b), text))


if __name__ == "__main__":
    sys.set_int_max_str_digits(0)
    main()
