#!/usr/bin/env python3
"""Regenerates re_cases.json: regular-expression cases answered by CPython's re.

Run from any directory:  python3 gen_re_cases.py
match, search and fullmatch are CPython's own answers. split, sub and findall
step over empty matches one character at a time and leave out an empty match
right after the previous match (the engine's iteration rule); they are built
here from CPython's search() at each step, with match.expand() for templates.
"""
import json
import os
import re

TEXTS = [
    "", "abc", "abxd", "aab", "a, b;c", "éa", "naïve café", "Straße STRASSE",
    "αβγ δε", "日本語テキスト 123", "😀x😀y", "a\u00a0b c\td", "line1\nline2\n",
    "x = 12.5e3, y=-7", "Ünïcödé wörds ÀÉÎ", "٣٤ and 56", "foo.bar@example.com",
]

PATTERNS = [
    "a", "b", "bc", "x*", "a*", "[;,]\\s*", "(a)(b)?", "(\\w+)", "\\w+", "\\s", "\\s+", "\\d+",
    "\\b\\w", "a$", "$", "^a", "\\Aa", "[]a]", "[^]a]+", "a{2}", "a{,5}", "a{1,}", "(?P<first>\\w)(?P<rest>\\w*)",
    "é", "[αβ]+", "(\\d+)\\.(\\d+)", "[^\\W\\d]+", "(?:ab|a)", "(?<=a)b", "(x)|(y)", ".", "\\.",
    "(\\w)(?=\\W)", "[A-Z]+", "ß", "\\S+@\\S+", "(?i)strasse", "\\n", "(.)\\1", "\\Z",
]

SPLIT_MAX = [0, 1, 2]
POSITIONS = [0, 2, -1, 100]
TEMPLATES = ["-", "<\\1>", "\\g<0>!", "[\\g<1>]", "\\n", "é\\\\"]


def captures_all(p, text, start=0, skip_adjacent_empty=True):
    out, nxt, last_end = [], start, None
    while nxt <= len(text):
        m = p.search(text, nxt)
        if not m:
            break
        if m.end() != m.start():
            nxt = m.end()
        else:
            nxt = m.end() + 1
            if skip_adjacent_empty and last_end == m.end():
                continue
        last_end = m.end()
        out.append(m)
    return out


def match_record(m):
    if m is None:
        return None
    return {"spans": [list(m.span(g)) for g in range(p_groups(m) + 1)]}


def p_groups(m):
    return m.re.groups


def op_split(p, text, maxsplit):
    pieces, last, splits = [], 0, 0
    for m in captures_all(p, text):
        if maxsplit >= 1 and splits >= maxsplit:
            break
        pieces.append(text[last:m.start()])
        pieces.extend(m.group(g) for g in range(1, p.groups + 1))
        last, splits = m.end(), splits + 1
    pieces.append(text[last:])
    return pieces


def op_sub(p, template, text):
    out, last = [], 0
    for m in captures_all(p, text):
        out.append(text[last:m.start()])
        out.append(m.expand(template))
        last = m.end()
    out.append(text[last:])
    return "".join(out)


def op_findall(p, text, pos):
    start = min(max(pos, 0), len(text))
    ms = captures_all(p, text, start, skip_adjacent_empty=(start == 0))

    def item(m):
        texts = [m.group(g) or "" for g in range(1, p.groups + 1)]
        if p.groups == 0:
            return m.group(0)
        if p.groups == 1:
            return texts[0]
        return texts
    return [item(m) for m in ms]


def template_usable(p, template):
    refs = [int(d) for d in re.findall(r"\\(\d)", template)]
    refs += [int(d) for d in re.findall(r"\\g<(\d+)>", template)]
    return all(r <= p.groups for r in refs)


def main():
    cases = []
    for pattern in PATTERNS:
        p = re.compile(pattern)
        for text in TEXTS:
            for op in ("match", "search", "fullmatch"):
                for pos in (POSITIONS if op == "search" else POSITIONS[:2]):
                    cases.append({"pattern": pattern, "op": op, "text": text, "arg": pos,
                                  "result": match_record(getattr(p, op)(text, pos))})
            for maxsplit in SPLIT_MAX:
                cases.append({"pattern": pattern, "op": "split", "text": text, "arg": maxsplit,
                              "result": op_split(p, text, maxsplit)})
            for pos in (0, 2):
                cases.append({"pattern": pattern, "op": "findall", "text": text, "arg": pos,
                              "result": op_findall(p, text, pos)})
            for template in TEMPLATES:
                if template_usable(p, template):
                    cases.append({"pattern": pattern, "op": "sub", "text": text, "arg": template,
                                  "result": op_sub(p, template, text)})
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "re_cases.json"), "w", encoding="utf-8") as f:
        # One case a line keeps the table reviewable in diffs.
        f.write("[\n")
        f.write(",\n".join(json.dumps(c, ensure_ascii=False) for c in cases))
        f.write("\n]\n")
    print(len(cases), "cases")


if __name__ == "__main__":
    main()
