#!/usr/bin/env python3
"""Regenerates format_table.tsv: format(value, spec) as CPython 3.11 computes it,
over a grid of values x specs, with the engine's documented differences from
Python applied to the expected texts:

- upper-case float types ('E', 'F', 'G') give the lower-case texts;
- 'c' aligns left by default (Python: right), so the grid gives it an align;
- a float spec with a precision but no type means significant digits ('.Pg');
  without a precision either it gives the repr's digits, as in Python;
- a complex number takes a spec with a type part by part, each part padded
  by itself; without type and precision it is Python's text, padded whole;
- '%c' outside the Unicode range is a Value error (Python: OverflowError);
- a Fraction formats '.Nf' exactly with ties to even (Python 3.11 has no
  Fraction.__format__), and every other spec through its nearest double.

Specs where the engine knowingly differs from Python and no rewrite applies
('#' on floats, '0' together with grouping, 'z', 'n' on floats, the
integer-only types on floats, width on complex numbers) are left out of the
grid; the unit tests cover those.

Row: kind, value, spec, outcome (ok, Value, Overflow), expected text; tab
separated, UTF-8. Values: int as decimal or "B^E" (power), float as its hex
digits without "0x" (or inf, -inf, nan), complex as "re,im" in that form,
fraction as "n/d", bool as True/False.

Run: python3 gen_format_table.py > format_table.tsv
"""
import re
import sys
from fractions import Fraction

INT_VALUES = [0, 1, -1, 5, -5, 42, 255, -255, 65, 1234567, -1234567, 2**31, 2**53 + 1,
              2**63 - 1, -2**63, 2**63, -2**63 - 1, 10**30, -10**30, 2**64 + 12345,
              2**70 + 2**17 + 1, 10**400]
# Beyond the 4300-digit limit: only the specs whose texts stay short.
HUGE_INT_VALUES = [10**5000, -2**14300]
HUGE_INT_SPECS = ['', 'd', ',', ',d', 'n', '+d', '_d', 'x', 'e', '#o', '.2d']
INT_SPECS = ['', 'd', 'b', 'o', 'x', 'X', '#b', '#o', '#x', '#X', ',', ',d', '_d', '_x',
             '_b', '_o', '#_x', '08d', '08b', '+d', ' d', '-d', '+08x', '#010x', '<8d',
             '>8d', '^8d', '=8d', '*^9d', '\u2192<7x', '010', ',x', ',b', ',X', ',o',
             '.2d', '.2', '+.3x', 'e', '.3e', 'f', '.2f', ',.2f', '%', '.1%', 'g', '.3g',
             'G', 'E', '+e', '12.3e', 'n', '20,d', '*>20,', '+']
CHAR_VALUES = [0, 65, 0x263A, 0x10FFFF, 0x110000, -1]
CHAR_SPECS = ['c', '>5c', '*^5c']

FLOAT_VALUES = [0.0, -0.0, 1.0, -1.0, 3.0, 2.5, 0.5, 1.5, 3.14159, -3.14159, 0.1, 0.1 + 0.2,
                1 / 3, 1234.5, 1234567.891, 0.001234, 1e-05, 1e-07, 123456.7, 999999.5,
                1e16, 1e20, 1e22, 1.7976931348623157e308, 5e-324, 2.2250738585072014e-308,
                9.5, 0.125, 12345.0, 2.0**53, 0.045, 1e100, -1e-300, 0.0001, 100.0,
                9.223372036854776e18, float('inf'), float('-inf'), float('nan')]
FLOAT_SPECS = ['', 'f', '.0f', '.1f', '.2f', '.10f', '.20f', '.30f', 'F', 'e', '.0e',
               '.3e', '.17e', '.30e', 'E', 'g', '.0g', '.1g', '.3g', '.12g', '.17g',
               '.25g', 'G', '%', '.2%', '.0%', '10.2f', '<10.2f', '^9.2f', '>12.3e',
               '=12.3e', '+.2f', ' .2f', '+e', ' g', '010.2f', '*>8.1f', '\u2192^12.3g',
               ',.2f', ',.0f', ',g', ',.12g', ',e', '+,.1f', '20,.3f', '-.3f', '+10.4g',
               '.3', '10', '.12', '+.5', '012', ',', '+', ' ', '>', '0', '.6g', 'xyz',
               '>20', '020', '024', '=24', '-', '*<30', '+,', '#', '+_',
               '2000000', '.', '+.1e', '_.2f', '_g', '_', '>+20_.3f', '_.1%', '_e']
COMPLEX_VALUES = [complex(1, -2), complex(1, 2), complex(0, 0), complex(-0.0, -0.0),
                  complex(1.5, float('nan')), complex(float('inf'), float('-inf')),
                  complex(1234.5, 0.001)]
COMPLEX_SPECS = ['.1f', '.2e', 'g', '.3g', '+.2f', 'f', 'e', 'E', '.0f',
                 '10', '+', ' ', '<12', '*^30', ',', '-', '0', '010', '=10', '0<10']
COMPLEX_VALUES += [complex(0, 2), complex(-0.0, -2), complex(0.1 + 0.2, 1), complex(1e16, 1234567.5),
                   complex(0, 1234567.5)]
FRACTION_VALUES = [Fraction(1, 3), Fraction(-1, 1000), Fraction(1, 8), Fraction(3, 8),
                   Fraction(7, 2), Fraction(5, 2), Fraction(-5, 2), Fraction(1), Fraction(0),
                   Fraction(-7, 3), Fraction(123456789, 1000), Fraction(10**30, 7),
                   Fraction(1, 10**40)]
FRACTION_SPECS = ['.0f', '.1f', '.2f', '.3f', '.10f', '.45f', '.3g', '.12g', 'e', '10.2f',
                  '', '+.2f', '%']
BOOL_SPECS = ['', 'd', '.2f', 'x', '+d', '5', '#b']

SPEC_RE = re.compile(r'^(?P<fa>.?[<>=^])?(?P<sign>[-+ ])?(?P<z>z)?(?P<alt>#)?(?P<zero>0)?'
                     r'(?P<width>\d+)?(?P<group>[,_])?(?P<prec>\.\d+)?(?P<type>.?)$', re.S)


def float_text(x):
    if x != x:
        return 'nan'
    if x in (float('inf'), float('-inf')):
        return 'inf' if x > 0 else '-inf'
    h = x.hex()
    return h.replace('0x', '')


def int_text(v):
    if abs(v) > 10**100:
        for base in (10, 2):
            e = 0
            m = abs(v)
            while m % base == 0 and m > 1:
                m //= base
                e += 1
            if m == 1:
                return ('-' if v < 0 else '') + f'{base}^{e}'
    return str(v)


def python_float_format(x, spec):
    if spec == '':
        return repr(x)
    m = SPEC_RE.match(spec)
    if m is None or m.group('type') == '':
        if m is None:
            return None
        if not m.group('prec'):
            return format(x, spec)
        head = spec[:m.start('prec')]
        return format(x, head + m.group('prec') + 'g')
    if m.group('type') in 'EFG':
        return format(x, spec).lower()
    return format(x, spec)


def float_spec_in_grid(spec):
    m = SPEC_RE.match(spec)
    if m is None:
        return False
    if m.group('alt') or m.group('z'):
        return False
    if m.group('zero') and m.group('group'):
        return False
    return m.group('type') in ('', 'e', 'E', 'f', 'F', 'g', 'G', '%')


def row(kind, value, spec, outcome, text):
    assert '\t' not in spec and '\n' not in spec and '\t' not in text and '\n' not in text
    return f'{kind}\t{value}\t{spec}\t{outcome}\t{text}'


def int_rows():
    grid = [(v, spec) for v in INT_VALUES for spec in INT_SPECS]
    grid += [(v, spec) for v in HUGE_INT_VALUES for spec in HUGE_INT_SPECS]
    for v, spec in grid:
        if True:
            m = SPEC_RE.match(spec)
            if m and m.group('zero') and m.group('group'):
                continue
            try:
                text = format(v, spec)
                yield row('int', int_text(v), spec, 'ok', text.lower() if spec[-1:] in 'EFG' else text)
            except OverflowError:
                yield row('int', int_text(v), spec, 'Overflow', '')
            except ValueError as error:
                yield row('int', int_text(v), spec, 'Value', str(error))
    for v in CHAR_VALUES:
        for spec in CHAR_SPECS:
            try:
                yield row('int', int_text(v), spec, 'ok', format(v, spec))
            except OverflowError as error:
                yield row('int', int_text(v), spec, 'Value', str(error))


def float_rows():
    for x in FLOAT_VALUES:
        for spec in FLOAT_SPECS:
            if spec in ('xyz', '2000000', '.'):
                expected = repr(x) if spec == 'xyz' else format(x, '.12g')
            elif not float_spec_in_grid(spec):
                continue
            else:
                expected = python_float_format(x, spec)
            yield row('float', float_text(x), spec, 'ok', expected)


def complex_rows():
    for z in COMPLEX_VALUES:
        for spec in COMPLEX_SPECS:
            value = f'{float_text(z.real)},{float_text(z.imag)}'
            try:
                expected = format(z, spec)
            except ValueError as error:
                yield row('complex', value, spec, 'Value', str(error))
                continue
            if spec in ('E',):
                expected = expected.lower()
            yield row('complex', value, spec, 'ok', expected)


def fraction_fixed(fr, n):
    q = round(fr * 10**n)
    digits = str(abs(q)).rjust(n + 1, '0')
    text = digits[:-n] + '.' + digits[-n:] if n > 0 else digits
    return ('-' if q < 0 or (q == 0 and fr < 0) else '') + text


def fraction_rows():
    for fr in FRACTION_VALUES:
        for spec in FRACTION_SPECS:
            m = re.fullmatch(r'\.(\d+)f', spec)
            if m:
                expected = fraction_fixed(fr, int(m.group(1)))
            elif spec == '':
                expected = str(fr)
            else:
                expected = python_float_format(float(fr), spec)
            yield row('fraction', f'{fr.numerator}/{fr.denominator}', spec, 'ok', expected)


def bool_rows():
    for b in (True, False):
        for spec in BOOL_SPECS:
            yield row('bool', str(b), spec, 'ok', format(b, spec))


def main():
    sys.set_int_max_str_digits(4300)
    rows = [*int_rows(), *float_rows(), *complex_rows(), *fraction_rows(), *bool_rows()]
    sys.stdout.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
