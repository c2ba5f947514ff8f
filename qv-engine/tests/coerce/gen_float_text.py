#!/usr/bin/env python3
"""Writes float_text_cases.json: texts and what CPython's float() makes of
them (repr of the result, or null when float() refuses the text). Only
ASCII digits are numbers here, so texts of other digits are not listed."""
import json
import os

TEXTS = [
    "1_0", "1__0", "-inf", "+inf", "NaN", "-nan", "0x10", "1e5", ".5", "5.", "1_000.5",
    " -2e3 ", "_1", "1_", "e5", "--1", "", " ", "+", "-", ".", "1e", "1e+", "1e-5",
    "1.5E+3", "Infinity", "-iNfInItY", "infinit", "nan(1)", "1e400", "-1e400", "1e-400",
    "-1e-400", "4.9e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
    "1.7976931348623158e308", "1.7976931348623159e308", "0.1", "-0", "-0.0", "+0.0",
    "1_0.0_1", "1._5", "1_.5", "1e1_0", "1e_10", "1.2.3", "1e5e5", "+-1", "1+1",
    "\t3.25\n", "\u00a07\u2003", "\u3000-8\u3000", "1,5", "12abc", "0.000001",
    "123456789012345678901234567890", "9007199254740993", "0.30000000000000004",
    "1E5", "1e05", "00012", "1.e3", ".e3", "e", "E5", "2e-7", "-.5", "+.5e-1",
    "inf_", "1 2", "3 ", "\u00851\u0085", "1_e5", "1e5_", "1.0_0",
]


def python_float(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return repr(value)


def main():
    rows = [[text, python_float(text)] for text in TEXTS]
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "float_text_cases.json"), "w", encoding="utf-8") as out:
        out.write("[\n")
        out.write(",\n".join(json.dumps(row, ensure_ascii=False) for row in rows))
        out.write("\n]\n")


if __name__ == "__main__":
    main()
