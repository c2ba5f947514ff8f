#!/usr/bin/env python3
"""Drafts the documented-question file of one capability from its procedure record.

Usage: draft_forms.py <procedure.json> [<kinds.json>] > data/distribution/forms/<key>.json

The record's first two documented questions become answered forms: their stated
values are matched to inputs by the words of each input's meaning, converted to
SI units where the input's kind reads bare numbers in SI units, and each number
gets a check variant that changes it by one unit in its last written digit. The
further questions become unanswered forms: a question that states fewer inputs
than the capability requires asks for input, the one that adds "colour" is not
recognised, the last states a value the capability refuses.

Each value must stay a slot of its answered form, one that a typed question may
change: a value that another number of the question would also explain (30 min =
1800 s beside 1800 veh/h), or that reads as a plain number in both answered forms
(0 km/h), is documented as text with its unit in both; a number written twice, or
also written in a list, is reported. The refused question states its
refused value first, so that the answered forms' template, which takes any
number in its slots, does not match it; a capability that needs a single input
gets no question that asks for more.

The output is a draft: read the mapping it prints on standard error and correct
the file by hand where a label was matched to the wrong input.
"""
import json
import math
import os
import re
import sys

# Units written in questions, with their factor to SI (kinds in SI units only).
SI_FACTORS = {
    "m": 1, "km": 1000, "s": 1, "min": 60, "h": 3600, "kg": 1, "t": 1000, "N": 1, "kN": 1000,
    "W": 1, "kW": 1000, "m/s": 1, "km/h": 1000 / 3600, "m/s^2": 1, "m^2": 1, "N/m": 1, "N/rad": 1,
    "kg/s": 1, "Hz": 1, "N*s/m": 1, "N*s^2/m^2": 1, "kg*m^2": 1, "kg/m^3": 1, "deg": math.pi / 180,
    "rad": 1,
}
SI_UNITS = {"m", "s", "kg", "N", "W", "m/s", "m/s^2", "m^2", "N/m", "N/rad", "kg/s", "Hz", "N*s/m",
            "N*s^2/m^2", "kg*m^2", "kg/m^3", "rad", "1", "1/s", "1/m", "J", "Pa", "m^3"}
# Counts written per vehicle: documented as texts in the unit the solver reads.
VEHICLE_UNITS = {"veh/km": "1/km", "veh/h": "1/h", "veh/s": "1/s", "veh/m": "1/m"}

ASSIGNMENT = re.compile(r"(?:^|, | and )([^=,]+?) = (\[[^\]]*\]|[^,]+?)(?=, | and |$)")
NUMBER = re.compile(r"^([-+]?\d+(?:\.\d+)?(?:e[-+]?\d+)?)(?: ?(.*))?$")


def stem(word):
    """Plurals folded as the index folds them."""
    if len(word) > 4 and word.endswith("ies"):
        return word[:-3] + "y"
    if len(word) >= 4 and word.endswith("s") and not word.endswith(("ss", "us", "is")):
        return word[:-1]
    return word


def words(text):
    return {stem(w) for w in re.findall(r"[a-z0-9]+", text.lower())}


def same_word(a, b):
    """Equal, or sharing a stem of six letters (discharge, discharging)."""
    return a == b or (len(a) >= 6 and len(b) >= 6 and a[:6] == b[:6])


def assignments(question):
    body = question.rstrip(".")
    body = body[body.index(" with ") + len(" with "):] if " with " in body else body
    return [(m.group(1).strip(), m.group(2).strip()) for m in ASSIGNMENT.finditer(body)]


def match_score(label, spec):
    """How well a written label names an input: its symbol, the words its
    meaning shares with the label, few other words, the meaning's first word."""
    label_words = words(label)
    symbol = spec["symbol"].lower()
    meaning = words(spec["meaning"]) | {symbol} | set(symbol.split("_"))
    head = re.findall(r"[a-z0-9]+", spec["meaning"].lower())[:1]
    common = sum(1 for w in label_words if any(same_word(w, m) for m in meaning))
    head_named = any(same_word(w, stem(h)) for w in label_words for h in head)
    return (label.lower() == symbol, common, -len(meaning - label_words), head_named)


def inputs_for(labels, inputs, key):
    """Labels matched to distinct inputs, the strongest pairs first."""
    pairs = sorted(((match_score(label, spec), i, j) for i, label in enumerate(labels)
                    for j, spec in enumerate(inputs)), reverse=True)
    chosen, taken = {}, set()
    for score, i, j in pairs:
        if score[1] == 0 or i in chosen or j in taken:
            continue
        chosen[i] = inputs[j]
        taken.add(j)
    for i, label in enumerate(labels):
        if i not in chosen:
            sys.exit("%s: no input for '%s'" % (key, label))
    return [chosen[i] for i in range(len(labels))]


def number_json(text):
    value = float(text)
    return int(text) if re.fullmatch(r"[-+]?\d+", text) else value


def documented_value(spec, value, kinds):
    """The documented value of `value` as written for input `spec`, or None when not read."""
    kind_unit = kinds.get(spec["kind"], {}).get("unit")
    kind_in_si = kind_unit in SI_UNITS
    if value.startswith("["):
        inside = value[1:-1].strip()
        if spec.get("type") == "vector":
            return [number_json(x.strip()) for x in inside.split(",")]
        if spec.get("type") == "matrix":
            return [[number_json(x) for x in row.split()] for row in inside.split(";")]
        return inside  # edges: the text the solver reads
    m = NUMBER.match(value)
    if not m:
        return value  # a word: a choice, a place, yes or no
    number, unit = m.group(1), (m.group(2) or "").strip()
    if unit == "":
        return number_json(number)
    if unit == "%":
        return float(number) / 100
    if unit in VEHICLE_UNITS:
        return "%r %s" % (float(number), VEHICLE_UNITS[unit])
    if kind_in_si and unit in SI_FACTORS:
        factor = SI_FACTORS[unit]
        return float(number) * 1000 / 3600 if unit == "km/h" else float(number) * factor
    return "%s %s" % (number, unit)


def bump(number_text):
    """One unit more in the last written digit (40 -> 41, 1.2 -> 1.3), or one
    unit less where one more would reach zero or change the sign (-1 -> -2)."""
    decimals = len(number_text.split(".")[1]) if "." in number_text else 0
    old = float(number_text)
    value = round(old + 10 ** -decimals, decimals)
    if old != 0 and value * old <= 0:
        value = round(old - 10 ** -decimals, decimals)
    return ("%.*f" % (decimals, value)) if decimals else str(int(value))


def variant_value(value):
    """The value with one number changed, or None when no check can change it.
    A list swaps its first two entries, which keeps its total (balanced
    matrices) and its set of entries (nest numbers); an ascending list of
    times needs its check written by hand."""
    if value.startswith("["):
        entries = [x.strip() for x in value[1:-1].split(",")]
        if not all(re.fullmatch(r"[-+]?\d+(?:\.\d+)?", x) for x in entries) or len(entries) < 2:
            return None
        if entries[0] == entries[1]:
            return None
        entries[0], entries[1] = entries[1], entries[0]
        return "[" + ", ".join(entries) + "]"
    m = NUMBER.match(value)
    if not m or (m.group(2) or "").strip() in VEHICLE_UNITS:
        return None
    return bump(m.group(1)) + value[len(m.group(1)):]


def written_numbers(question):
    """The numbers written in a question outside its lists, without exponents."""
    outside = re.sub(r"\[[^\]]*\]", " ", question)
    return re.findall(r"(?<![\^\w.])[-+]?\d+(?:\.\d+)?(?:e[-+]?\d+)?(?![\w.]*\d)", outside)


def close(x, y):
    return abs(x - y) <= max(abs(x), abs(y), 1e-300) * 1e-9


def unslotted_reading(spec, value_text, documented, question, kinds):
    """Why the documented number of this value would not be a slot read through
    its unit: "other" when another number of the question explains it too,
    "plain" when its own number read plainly does while a changed number would
    not read plainly (0 km/h), else None."""
    if not isinstance(documented, float):
        return None
    number, unit = NUMBER.match(value_text).group(1), NUMBER.match(value_text).group(2)
    others = written_numbers(question)
    if number in others:
        others.remove(number)
    if any(close(float(n), documented) for n in others):
        return "other"
    changed = bump(number)
    changed_si = documented_value(spec, "%s %s" % (changed, unit), kinds)
    if close(float(number), documented) and not (isinstance(changed_si, float) and close(changed_si, float(changed))):
        return "plain"
    return None


def as_text_with_unit(value_text):
    m = NUMBER.match(value_text)
    return "%s %s" % (m.group(1), m.group(2)) if m and m.group(2) else None


def sorted_inputs(pairs):
    return dict(sorted(pairs.items(), key=lambda item: item[0].encode()))


def read_values(question, record, log):
    """Each stated input's label, written value and record, by symbol."""
    read = {}
    stated = assignments(question)
    for (label, value), spec in zip(stated, inputs_for([l for l, _ in stated], record["inputs"], record["key"])):
        log.write("  %-45s -> %s\n" % (label, spec["symbol"]))
        read[spec["symbol"]] = (label, value, spec)
    return read


def warn_unslotted(question, read, log):
    for number in set(n for n in written_numbers(question) if written_numbers(question).count(n) > 1):
        log.write("  the number %s is written twice: neither is a slot; write one differently\n" % number)
    entries = [x.strip() for l in re.findall(r"\[([^\]]*)\]", question) for x in re.split(r"[,;\s]+", l) if x.strip()]
    plain = r"[-+]?\d+(?:\.\d+)?"
    for symbol, (_, value, spec) in read.items():
        if re.fullmatch(plain, value) and any(close(float(value), float(e)) for e in entries if re.fullmatch(plain, e)):
            log.write("  %s = %s is also an entry of a written list: neither is a slot; change one\n" % (symbol, value))


def symbols_as_text(questions, record, kinds):
    """Inputs documented as text in every answered form: those whose number
    another number of a question would also explain, and those that read as a
    plain number in every answered form (another form's slot would read them
    otherwise)."""
    quiet = open(os.devnull, "w")
    other, plain = set(), []
    for question in questions:
        found = set()
        for symbol, (_, value, spec) in read_values(question, record, quiet).items():
            reason = as_text_with_unit(value) and \
                unslotted_reading(spec, value, documented_value(spec, value, kinds), question, kinds)
            if reason == "other":
                other.add(symbol)
            elif reason == "plain":
                found.add(symbol)
        plain.append(found)
    return other | set.intersection(*plain) if plain else other


def answered(question, record, kinds, as_text, log):
    """An answered form; the inputs of `as_text` are documented as text in every
    answered form alike, so that two forms that match one question agree."""
    read = read_values(question, record, log)
    warn_unslotted(question, read, log)

    def documented_as(symbol, spec, value):
        return as_text_with_unit(value) if symbol in as_text else documented_value(spec, value, kinds)

    inputs = sorted_inputs({s: documented_as(s, spec, value) for s, (_, value, spec) in read.items()})
    checks = []
    for symbol, (label, value, spec) in read.items():
        changed = variant_value(value)
        if changed is None or spec.get("type") in ("matrix", "edges"):
            continue
        old = "%s = %s" % (label, value)
        new = "%s = %s" % (label, changed)
        variant = dict(inputs)
        variant[symbol] = documented_as(symbol, spec, changed)
        checks.append({"q": question.replace(old, new, 1), "inputs": variant})
    form = {"q": question, "outcome": "SOLVED", "key": record["key"], "inputs": inputs}
    if checks:
        form["checks"] = checks[:12]
    return form


def unanswered_outcome(question, record):
    if re.search(r"\bcolour = ", question):
        return "UNRECOGNIZED_FORMAT"
    labels = [label for label, _ in assignments(question)]
    stated = {spec["symbol"] for spec in inputs_for(labels, record["inputs"], record["key"])}
    required = {spec["symbol"] for spec in record["inputs"] if spec.get("required", True)}
    return "NEEDS_INPUT" if not required <= stated else "INVALID_INPUT"


def refused_first(question, answered_questions):
    """The refused question with its refused value stated first (last when it
    is first already): the labels then differ from the answered template."""
    pairs = assignments(question)
    stated = [dict(assignments(q)) for q in answered_questions]
    refused = [i for i, (label, value) in enumerate(pairs) if all(s.get(label) != value for s in stated)]
    if len(pairs) < 2 or not refused:
        sys.stderr.write("  word the refused question apart from the answered ones by hand\n")
        return question
    negative = [i for i in refused if re.match(r"\[?-", pairs[i][1])]
    i = (negative or refused)[0] if negative else refused[-1]
    moved = pairs[:i] + pairs[i + 1:]
    moved = moved + [pairs[i]] if i == 0 else [pairs[i]] + moved
    texts = ["%s = %s" % pair for pair in moved]
    head = question[:question.index(" with ") + len(" with ")]
    return head + ", ".join(texts[:-1]) + " and " + texts[-1] + "."


def unanswered(question, record, answered_questions):
    outcome = unanswered_outcome(question, record)
    if outcome == "INVALID_INPUT":
        return {"q": refused_first(question, answered_questions), "outcome": outcome}
    required = [spec for spec in record["inputs"] if spec.get("required", True)]
    if outcome == "NEEDS_INPUT" and len(required) == 1:
        sys.stderr.write("  left out, the capability needs a single input: %s\n" % question)
        return None
    return {"q": question, "outcome": outcome}


def main():
    record = json.load(open(sys.argv[1]))
    kinds = json.load(open(sys.argv[2])) if len(sys.argv) > 2 else {}
    questions = record.get("questions", [])
    sys.stderr.write("%s\n" % record["key"])
    as_text = symbols_as_text(questions[:2], record, kinds)
    for symbol in sorted(as_text):
        sys.stderr.write("  %s is documented as text, which keeps it a slot of its answered forms\n" % symbol)
    forms = [answered(q, record, kinds, as_text, sys.stderr) for q in questions[:2]]
    drafted = (unanswered(q, record, questions[:2]) for q in questions[2:])
    forms += [form for form in drafted if form is not None]
    text = json.dumps({"key": record["key"], "forms": forms}, indent=1, ensure_ascii=False)
    sys.stdout.write(text + "\n")


if __name__ == "__main__":
    main()
