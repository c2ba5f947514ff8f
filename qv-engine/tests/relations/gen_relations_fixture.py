"""Writes relations_fixture.json: a small distribution document whose
relations reach every outcome of the relation solver."""
import json
import os


def n(x):
    return {"n": x}


def s(name):
    return {"s": name}


def add(*terms):
    return {"+": list(terms)}


def mul(*factors):
    return {"*": list(factors)}


def power(base, exponent):
    return {"^": [base, exponent]}


def neg(x):
    return mul(n(-1), x)


def inv(x):
    return power(x, n(-1))


def form(expr, variants=(), alt=None):
    item = {"form": expr, "variants": list(variants), "terms": [], "bounded_terms": []}
    if alt is not None:
        item["alt"] = alt
    return item


def symbol(kind, desc="", sign=None, role=None, default=None):
    item = {"kind": kind, "desc": desc}
    if sign:
        item["sign"] = sign
    if role:
        item["role"] = role
    if default:
        item["default"] = default
    return item


def relation(key, name, equation, lhs, symbols, forms, residual, consistent=True, **extra):
    item = {
        "key": key, "name": name, "equation": equation, "lhs": lhs,
        "order": [name for name, _ in symbols], "symbols": dict(symbols),
        "forms": forms, "residual_terms": residual, "residual_bounded": [],
        "dimensions_consistent": consistent,
    }
    item.update(extra)
    return item


def dim(kg=0, m=0, s=0):
    return [str(kg), str(m), str(s), "0", "0", "0", "0", "0"]


KINDS = {
    "force": {"dim": dim(1, 1, -2), "unit": "N"},
    "mass": {"dim": dim(1), "unit": "kg"},
    "acceleration": {"dim": dim(0, 1, -2), "unit": "m/s^2"},
    "length": {"dim": dim(0, 1), "unit": "m"},
    "area": {"dim": dim(0, 2), "unit": "m^2"},
    "ratio": {"dim": dim(), "unit": "1"},
    "speed": {"dim": dim(0, 1, -1), "unit": "m/s"},
    "time_span": {"dim": dim(0, 0, 1), "unit": "s", "difference": True},
}

# A zero exponent base whose bound is infinite: 1^(1/(c - c)) is exactly 1
# with a NaN error bound, so the candidate keeps its Newton error estimate.
FRAGILE_ONE = power(n(1), inv(add(s("c"), neg(s("c")))))
# Zero at every t, with an error bound proportional to |t|.
NOISY_ZERO = mul(s("t"), add(n(1e20), n(-1e20)))

RELATIONS = [
    relation("newton_second_law", "Newton's second law", "F = m a", "F",
             [("F", symbol("force", "net force")), ("m", symbol("mass", "mass", "positive")),
              ("a", symbol("acceleration", "acceleration"))],
             {"F": [form(mul(s("m"), s("a")))], "m": [form(mul(s("F"), inv(s("a"))))],
              "a": [form(mul(s("F"), inv(s("m"))))]},
             [s("F"), neg(mul(s("m"), s("a")))], assumptions=["rigid body"]),
    relation("weight", "Weight", "W = m g", "W",
             [("W", symbol("force", "weight")), ("m", symbol("mass", "mass", "positive")),
              ("g", symbol("acceleration", "gravitational acceleration", "positive",
                           default={"value": 9.80665, "unit": "m/s^2", "assumption": "standard gravity"}))],
             {"W": [form(mul(s("m"), s("g")))], "m": [form(mul(s("W"), inv(s("g"))))],
              "g": [form(mul(s("W"), inv(s("m"))))]},
             [s("W"), neg(mul(s("m"), s("g")))], requires=["on_earth", "still_air"]),
    relation("square_root", "Square root", "x^2 = A", "x",
             [("x", symbol("length", "side")), ("A", symbol("area", "area"))],
             {"x": [form(power(s("A"), n(0.5))), form(neg(power(s("A"), n(0.5))))],
              "A": [form(power(s("x"), n(2)))]},
             [power(s("x"), n(2)), neg(s("A"))]),
    relation("square_side", "Square side", "x^2 = A", "x",
             [("x", symbol("length", "side", "positive")), ("A", symbol("area", "area"))],
             {"x": [form(power(s("A"), n(0.5))), form(neg(power(s("A"), n(0.5)))),
                    form(power(s("A"), {"q": [1, 2]}))]},
             [power(s("x"), n(2)), neg(s("A"))]),
    relation("gap", "Gap", "g = a - b", "g",
             [("g", symbol("length", "clearance", "nonnegative")), ("a", symbol("length", "outer")),
              ("b", symbol("length", "inner", default={"value": 50, "unit": "cm"}))],
             {"g": [form(add(s("a"), neg(s("b"))))], "a": [form(add(s("g"), s("b")))]},
             [s("g"), neg(s("a")), s("b")]),
    relation("clearance", "Clearance", "g = a - b", "g",
             [("g", symbol("length", "clearance", "positive")), ("a", symbol("length", "outer")),
              ("b", symbol("length", "inner", default={"value": 0, "unit": "furlongs"}))],
             {"g": [form(add(s("a"), neg(s("b"))))]},
             [s("g"), neg(s("a")), s("b")]),
    relation("growth", "Growth", "y = 10^k", "y",
             [("y", symbol("ratio", "growth factor", "positive")), ("k", symbol("ratio", "exponent"))],
             {"y": [form(power(n(10), s("k")))], "k": [form(mul({"f": "log", "a": [s("y")]}, n(0.4342944819032518)))]},
             [s("y"), neg(power(n(10), s("k")))]),
    relation("sink", "Sink", "y = -10^k", "y",
             [("y", symbol("ratio", "sink factor", "positive")), ("k", symbol("ratio", "exponent"))],
             {"y": [form(neg(power(n(10), s("k"))))]},
             [s("y"), power(n(10), s("k"))]),
    relation("alternating", "Alternating", "y = (-10)^k", "y",
             [("y", symbol("ratio", "")), ("k", symbol("ratio", "exponent"))],
             {"y": [form(power(n(-10), s("k")))]},
             [s("y"), neg(power(n(-10), s("k")))]),
    relation("fragile", "Fragile", "t = c", "t",
             [("t", symbol("length", "offset")), ("c", symbol("length", "shift"))],
             {"t": [form(mul(s("c"), FRAGILE_ONE))]},
             [s("t"), neg(s("c")), NOISY_ZERO]),
    relation("fragile_pole", "Fragile pole", "t = c", "t",
             [("t", symbol("length", "offset")), ("c", symbol("length", "shift"))],
             {"t": [form(mul(s("c"), FRAGILE_ONE))]},
             [s("t"), neg(s("c")), NOISY_ZERO, mul(n(0), inv(s("t")))]),
    relation("doubling", "Doubling", "y = 2 x", "y",
             [("y", symbol("length", "double")), ("x", symbol("length", "single"))],
             {"y": [form(mul(n(2), s("x")))]},
             [s("y"), neg(mul(n(2), s("x")))], consistent=False),
    relation("mystery", "Mystery", "q = r", "q",
             [("q", symbol("warp", "warp factor")), ("r", symbol("length", "reach"))],
             {"q": [form(s("r"))]}, [s("q"), neg(s("r"))]),
    relation("kinematics", "Kinematics", "v = u + a t", "v",
             [("v", symbol("speed", "speed", "positive", role="final")),
              ("u", symbol("speed", "", role="initial")),
              ("a", symbol("acceleration", "")),
              ("t", symbol("time_span", "duration"))],
             {"v": [form(add(s("u"), mul(s("a"), s("t"))))],
              "u": [form(add(s("v"), neg(mul(s("a"), s("t")))))]},
             [s("v"), neg(s("u")), neg(mul(s("a"), s("t")))]),
]



def procedure(key, name, inputs, outputs, conditions=(), equations=()):
    return {
        "key": key, "name": name, "method": "formula", "primary": outputs[0]["symbol"], "native": False,
        "inputs": [{"symbol": sym, "kind": kind, "meaning": meaning} for sym, kind, meaning in inputs],
        "outputs": outputs, "conditions": list(conditions), "equations": list(equations),
        "structured_example": "solve('%s')" % key,
    }


def output(symbol, kind, expr):
    return {"symbol": symbol, "kind": kind, "meaning": symbol + " out", "expr": expr}


# Procedures given by formulas, for the condition and formula steps.
PROCEDURES = [
    procedure("rectangle", "Rectangle area", [("w", "length", "width"), ("h", "length", "height")],
              [output("A", "area", mul(s("w"), s("h")))],
              [{"text": "w > 0", "diff": s("w"), "op": ">"},
               {"text": "h <= w", "diff": add(s("h"), neg(s("w"))), "op": "<="}],
              [{"lhs": s("A"), "rhs": mul(s("w"), s("h"))}]),
    procedure("root", "Square root", [("x", "area", "area")],
              [output("r", "length", power(s("x"), n(0.5)))]),
    procedure("product", "Tiny product", [("x", "ratio", "factor")],
              [output("p", "ratio", mul(s("x"), s("x")))]),
    procedure("unfinished", "Unfinished", [("x", "ratio", "factor")],
              [output("p", "ratio", s("x")), {"symbol": "q", "kind": "ratio", "meaning": "q"}]),
    procedure("mismatch", "Mismatch", [("x", "ratio", "factor")],
              [output("p", "ratio", mul(n(2), s("x")))],
              equations=[{"lhs": s("p"), "rhs": mul(n(3), s("x"))}]),
    procedure("odd_condition", "Odd condition", [("x", "ratio", "factor")],
              [output("p", "ratio", s("x"))], [{"text": "x ~ 0", "diff": s("x"), "op": "~"}]),
]

DOCUMENT = {
    "model": "fixture",
    "kinds": KINDS,
    "labels": {"applied force": ["force", "plain"], "starting speed": ["speed", "initial"],
               "any speed": ["speed", "other"]},
    "relations": RELATIONS,
    "procedures": PROCEDURES,
}

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "relations_fixture.json"), "w") as out:
    json.dump(DOCUMENT, out, indent=1)
    out.write("\n")
