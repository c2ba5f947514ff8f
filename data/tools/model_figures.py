#!/usr/bin/env python3
"""Counts what the assembled model document holds, from its readable sources,
beside the figures it must show. Usage: model_figures.py [data/model] [-v]"""
import collections
import glob
import json
import os
import re
import sys

CAP_MEMBERS = ["name", "kind", "purpose", "eq", "conditions", "outputs", "question", "math", "cond_math", "example"]
UNITS = {"m", "s", "km/h", "N", "m/s", "1/h", "1/km", "deg", "Hz", "min", "h", "rad/s", "m/s^2", "km", "rad*s^2/m", "W", ""}
TAGS = {"i": 1106, "g": 820, "o": 387, "n": 327, "_": 273, "r": 158, "f": 103, "s": 70, "p": 65, "^": 62,
        "L": 29, "t": 19, "d": 19, "q": 17, "^_": 12, "a": 8, "k": 5, "m": 1}
PLACEHOLDER = re.compile(r"\{(in|out|val|unit):([^}]*)\}")


def assemble(folder):
    skeleton = json.load(open(os.path.join(folder, "document.json"), encoding="utf-8"))
    entries = {}
    for path in sorted(glob.glob(os.path.join(folder, "caps", "*", "*.json"))):
        entry = json.load(open(path, encoding="utf-8"))
        entries[entry["key"]] = entry
    caps, explain = {}, {}
    for topic in skeleton["topics"]:
        for key in topic["caps"]:
            if key not in entries:
                continue
            cap = entries[key]["cap"]
            caps[key] = {m: cap[m] for m in CAP_MEMBERS if m in cap}
            if "explain" in entries[key]:
                explain[key] = {m: entries[key]["explain"][m] for m in ("short", "standard") if m in entries[key]["explain"]}
    document = dict(skeleton)
    document["caps"] = caps
    document["explain"] = explain
    return document


def walk(node, counts, texts):
    if isinstance(node, list) and node and isinstance(node[0], str):
        tag = node[0]
        counts[tag] += 1
        if tag in ("o", "s", "a", "L", "d"):
            texts[tag].add(json.dumps(node[1:2] if tag != "d" else node[1:3], ensure_ascii=False))
        if tag == "^" and isinstance(node[2], list) and node[2][:1] == ["g"] and \
                any(isinstance(n, list) and n[1:2] == ["′"] for n in node[2][1]):
            counts["prime"] += 1
        if tag == "f" and len(node) > 3:
            counts["f3"] += 1
        if tag == "q" and len(node) > 2:
            counts["q2"] += 1
        for arg in node[1:]:
            if isinstance(arg, list):
                if arg and isinstance(arg[0], str):
                    walk(arg, counts, texts)
                else:
                    for item in arg:
                        if isinstance(item, list) and item and isinstance(item[0], list):
                            for cell in item:
                                walk(cell, counts, texts)
                        else:
                            walk(item, counts, texts)


def figures(document):
    caps, explain = document["caps"], document["explain"]
    f = collections.OrderedDict()
    text = json.dumps(document, ensure_ascii=False, separators=(",", ":"))
    f["bytes"] = (len(text.encode("utf-8")), 156987)
    f["escapes"] = (text.count("\\"), 0)
    f["top order"] = (list(document.keys()) == ["id", "dist", "display", "field", "summary", "version", "topics", "caps", "explain"], True)
    f["caps"] = (len(caps), 77)
    f["explain"] = (len(explain), 75)
    f["cap member order"] = (sum(list(c.keys()) == [m for m in CAP_MEMBERS if m in c] and set(CAP_MEMBERS) - {"cond_math"} <= set(c) for c in caps.values()), 77)
    runs = [r for c in caps.values() for r in c["eq"]]
    f["eq runs"] = (len(runs), 625)
    for flag, want in ((0, 336), (1, 78), (2, 211)):
        f["eq flag %d" % flag] = (sum(1 for r in runs if r[1] == flag), want)
    f["eq runs per cap min,max"] = ((min(len(c["eq"]) for c in caps.values()), max(len(c["eq"]) for c in caps.values())), (1, 24))
    f["conditions"] = (sum(len(c["conditions"]) for c in caps.values()), 166)
    f["conditions min,max"] = ((min(len(c["conditions"]) for c in caps.values()), max(len(c["conditions"]) for c in caps.values())), (1, 5))
    f["without cond_math"] = (sum(1 for c in caps.values() if "cond_math" not in c), 21)
    trees = [t for c in caps.values() for t in c.get("cond_math", [])]
    f["cond trees"] = (sum(1 for t in trees if t is not None), 105)
    f["cond nulls"] = (sum(1 for t in trees if t is None), 28)
    f["cond_math length mismatch"] = (sum(1 for c in caps.values() if "cond_math" in c and len(c["cond_math"]) != len(c["conditions"])), 0)
    outputs = [o for c in caps.values() for o in c["outputs"]]
    f["outputs"] = (len(outputs), 217)
    f["outputs min,max"] = ((min(len(c["outputs"]) for c in caps.values()), max(len(c["outputs"]) for c in caps.values())), (1, 6))
    f["outputs without unit"] = (sum(1 for o in outputs if o["unit"] == ""), 75)
    used = {o["unit"] for o in outputs}
    f["unit set"] = (sorted(used ^ UNITS), [])
    q = [len(c["question"]) for c in caps.values()]
    f["question min,max"] = ((min(q), max(q)), (54, 215))
    f["math g roots"] = (sum(1 for c in caps.values() if c.get("math", [None])[0] == "g"), 77)
    counts, texts = collections.Counter(), collections.defaultdict(set)
    for c in caps.values():
        walk(c["math"], counts, texts)
        for t in c.get("cond_math", []):
            if t is not None:
                walk(t, counts, texts)
    for tag, want in TAGS.items():
        f["tag " + tag] = (counts[tag], want)
    f["other tags"] = (sorted(set(counts) - set(TAGS) - {"prime", "f3", "q2"}), [])
    f["primes, f3, q2"] = ((counts["prime"], counts["f3"], counts["q2"]), (0, 0, 0))
    for tag in ("o", "s", "a", "L", "d"):
        f["texts " + tag] = (sorted(texts[tag]), "")
    ex = [len(c["example"]) for c in caps.values()]
    f["example inputs"] = (sum(ex), 268)
    f["example min,max"] = ((min(ex), max(ex)), (1, 8))
    f["example units nonempty"] = (sum(1 for c in caps.values() for v in c["example"].values() if v[1] != ""), 0)
    s = [len(e["short"]) for e in explain.values()]
    st = [len(e["standard"]) for e in explain.values()]
    f["short min,max"] = ((min(s), max(s)), (45, 173))
    f["standard min,max"] = ((min(st), max(st)), (308, 704))
    kinds = collections.Counter()
    missing = 0
    for key, e in explain.items():
        for template in (e["short"], e["standard"]):
            for kind, name in PLACEHOLDER.findall(template):
                kinds[kind] += 1
                if kind == "in" and name not in caps[key]["example"]:
                    missing += 1
    f["{in:}"] = (kinds["in"], 182)
    f["{out:}"] = (kinds["out"], 348)
    f["{val:}"] = (kinds["val"], 32)
    f["{unit:}"] = (kinds["unit"], 0)
    f["{in:} not in example"] = (missing, 29)
    return f


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("-")]
    folder = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model")
    document = assemble(folder)
    bad = 0
    for name, (have, want) in figures(document).items():
        mark = "" if want == "" or have == want else "   <-- want %s" % (want,)
        bad += bool(mark)
        print("%-26s %s%s" % (name, have, mark))
    print("%d figures off" % bad)


if __name__ == "__main__":
    main()
