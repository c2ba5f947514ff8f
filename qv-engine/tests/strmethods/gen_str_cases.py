#!/usr/bin/env python3
"""Regenerates str_cases.json: string-method cases answered by CPython's str.

Run from any directory:  python3 gen_str_cases.py
Each case is (text, method, arguments) and CPython's result. Where the engine
deliberately reads a method differently (ASCII-only isdigit, line feeds only
in splitlines, U+0020 alone between title words, the uppercase mapping in
capitalize, the Alphabetic property in isalpha, isupper and islower), cases that would tell the two apart are
left out here and tested by hand in the C++ tests.
"""
import json
import os
import unicodedata

TEXTS = [
    "", "abc", "abcb", "aaaa", "a,,b", "  two words\t", "xxabxx", "-42", "+7", "42",
    "héllo wörld", "éa", "Straße", "ΟΔΥΣΣΕΥΣ", "ὈΔΥΣΣΕΎΣ σ", "İstanbul", "日本語テキスト",
    "😀x😀y", "a\u00a0b\u2003c", "MiXeD CaSe", "hello  world", "ABC", "A1", "123", "ﬁne",
    "a\r\nb\n", "one\ntwo\n\nthree", "ŉ and ǉ", "\u3000wide space\u3000", "Ünïcödé",
]

SUBS = ["", "a", "b", "é", "aa", "ö", "😀", "xyz", " "]
STARTS = [None, 1, -3, 100]


def python_result(text, method, args):
    try:
        return {"ok": getattr(text, method)(*args)}
    except ValueError as e:
        if str(e) == "substring not found":
            return {"error": "Value", "message": "substring not found"}
        raise


def encode(value):
    if isinstance(value, tuple):
        return {"tuple": [encode(v) for v in value]}
    if isinstance(value, list):
        return [encode(v) for v in value]
    return value


PY_ONLY_LINE_BREAKS = set("\r\v\f\x1c\x1d\x1e\x85\u2028\u2029")


def line_breaks_agree(text):
    return not any(c in PY_ONLY_LINE_BREAKS for c in text.replace("\r\n", ""))


def alphabetic_agrees(text):
    # Letters of the general categories Lu, Ll and Lo, plus digits, spaces and
    # punctuation, are classed alike by both readings.
    return all(unicodedata.category(c)[0] in "NZPS" or unicodedata.category(c) in ("Lu", "Ll", "Lo")
               for c in text) and "ª" not in text and "º" not in text


def first_title_is_upper(text):
    return not text or text[0].title() == text[0].upper()


def title_agrees(text):
    return all(c == " " or c.isalpha() for c in text) and all(
        first_title_is_upper(w) for w in text.split(" "))


def cases():
    for text in TEXTS:
        for sub in SUBS:
            for start in STARTS:
                args = [sub] if start is None else [sub, start]
                for method in ("find", "index", "count", "startswith", "endswith"):
                    yield text, method, args
        yield text, "startswith", [("zz", text[:2])]
        yield text, "endswith", [(text[-1:] or "q", "zz"), -2]
        for old, new in (("a", "b"), ("", "-"), ("é", "E"), ("ss", "ß"), ("😀", ""), ("b", "bb")):
            yield text, "replace", [old, new]
        yield text, "split", []
        for sep in (",", " ", "😀", "ab", "\n"):
            yield text, "split", [sep]
        if line_breaks_agree(text):
            yield text, "splitlines", []
        yield text, "join", [["x", "é", "😀"]]
        yield text, "join", [[]]
        for method in ("strip", "lstrip", "rstrip"):
            yield text, method, []
            yield text, method, ["xa😀"]
        yield text, "upper", []
        yield text, "lower", []
        if first_title_is_upper(text):
            yield text, "capitalize", []
        if title_agrees(text):
            yield text, "title", []
        for width in (-3, 0, 4, 5, 6, 9, 12):
            for method in ("ljust", "rjust", "center"):
                yield text, method, [width]
                yield text, method, [width, "*"]
                yield text, method, [width, "é"]
            yield text, "zfill", [width]
        if all(c.isascii() or not c.isdigit() for c in text):
            yield text, "isdigit", []
        yield text, "isascii", []
        if alphabetic_agrees(text):
            yield text, "isalpha", []
            # Uncased letters (Lo) count as Alphabetic for isupper and islower here.
            if not any(unicodedata.category(c) == "Lo" for c in text):
                yield text, "isupper", []
                yield text, "islower", []
        yield text, "isspace", []


def main():
    table = []
    for text, method, args in cases():
        result = python_result(text, method, args)
        if "ok" in result:
            result = {"ok": encode(result["ok"])}
        table.append({"text": text, "method": method, "args": encode(args), "result": result})
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "str_cases.json"), "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join(json.dumps(c, ensure_ascii=False) for c in table))
        f.write("\n]\n")
    print(len(table), "cases")


if __name__ == "__main__":
    main()
