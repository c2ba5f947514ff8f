// Method calls by name on every kind of receiver.
#include <gtest/gtest.h>

#include <cmath>

#include "py/containers.h"
#include "py/methods.h"
#include "pysym/values.h"
#include "py/repr.h"
#include "pyre/pattern.h"
#include "../pyre/value_json.h"  // shared test helper

namespace qv {
namespace {

using nlohmann::json;
using testing::to_json;

// These short builders keep the cases below readable as Python literals.
PyValue s(const char* text) { return new_str_value(text); }
PyValue i(std::int64_t n) { return PyValue::integer(n); }
PyValue list(ValueVec items) { return new_list_value(std::move(items)); }
PyValue tuple(ValueVec items) { return new_tuple_value(std::move(items)); }
PyValue set(ValueVec items) { return new_set_value(std::move(items)); }
PyValue dict(PairVec pairs) { return new_dict_value(std::move(pairs)); }
// 10^20 does not fit in 64 bits, so it reaches the big integer handling.
PyValue big() { return new_int_value(BigInt("100000000000000000000")); }

// Calls a method that must succeed. On an error the test is marked failed with the error's text,
// and None is returned so that the remaining checks still run. Changes to a container receiver
// show up in the caller's value, which the list, dict and set tests rely on.
PyValue call(const PyValue& receiver, const char* name, ValueVec args = {}) {
  auto r = call_method(receiver, name, args);
  EXPECT_TRUE(r.ok()) << name << ": " << r.error().debug_text();
  return r.ok() ? *r : PyValue::none();
}

// The counterpart of call for a method that must fail: it hands back the error so that a test can
// compare the whole error or only its kind.
PyError fails(const PyValue& receiver, const char* name, ValueVec args = {}) {
  auto r = call_method(receiver, name, args);
  EXPECT_FALSE(r.ok()) << name;
  return r.ok() ? PyError{} : r.error();
}

// Results are compared as Python repr text, which also tells types apart: 1, 1.0 and True all
// print differently.
std::string repr(const PyValue& v) { return value_repr(v); }

TEST(NumberMethods, ConjugateIsIntegerBitLength) {
  // The conjugate of a bool is the integer 1, not True.
  EXPECT_EQ(repr(call(PyValue::boolean(true), "conjugate")), "1");
  EXPECT_TRUE(call(PyValue::boolean(true), "conjugate").is(Kind::Int));
  PyValue c = call(PyValue::complex(1.0, 0.0), "conjugate");
  // The conjugate of 1+0j has imaginary part -0.0. signbit is needed because -0.0 == 0.0 holds.
  EXPECT_TRUE(std::signbit(c.imag()));
  EXPECT_EQ(c.real(), 1.0);
  EXPECT_EQ(repr(call(PyValue::floating(2.5), "conjugate")), "2.5");
  EXPECT_EQ(repr(call(PyValue::floating(2.5), "is_integer")), "False");
  EXPECT_EQ(repr(call(PyValue::floating(2.0), "is_integer")), "True");
  EXPECT_EQ(repr(call(PyValue::floating(INFINITY), "is_integer")), "False");
  EXPECT_EQ(repr(call(PyValue::floating(NAN), "is_integer")), "False");
  EXPECT_EQ(repr(call(new_fraction_value(Rational(3, 2)), "is_integer")), "False");
  EXPECT_EQ(repr(call(big(), "is_integer")), "True");
  EXPECT_EQ(repr(call(i(5), "bit_length")), "3");
  // The sign does not count: 5 and -5 both need the three bits 101.
  EXPECT_EQ(repr(call(i(-5), "bit_length")), "3");
  EXPECT_EQ(repr(call(i(0), "bit_length")), "0");
  // The magnitude is 2^63, which takes 64 bits and has no positive int64 counterpart, so a plain
  // negation would overflow.
  EXPECT_EQ(repr(call(i(INT64_MIN), "bit_length")), "64");
  // 10^20 lies between 2^66 and 2^67, hence 67 bits.
  EXPECT_EQ(repr(call(big(), "bit_length")), "67");
  EXPECT_EQ(fails(PyValue::floating(1.0), "bit_length"), PyError::unsupported("method .bit_length"));
  EXPECT_EQ(fails(PyValue::complex(1, 1), "is_integer"), PyError::unsupported("method .is_integer"));
  EXPECT_EQ(fails(i(1), "real"), PyError::unsupported("method .real"));
}

// The wording of the refusal depends on the receiver: lists, tuples, dicts, None and functions
// give "method .x", sets add "set.", and strings and patterns use "str." and "re." without the
// word method.
TEST(Dispatch, FamiliesAndTheirNotOfferedTexts) {
  EXPECT_EQ(fails(PyValue::none(), "x"), PyError::unsupported("method .x"));
  EXPECT_EQ(fails(new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyValue::none(); }), "x"),
            PyError::unsupported("method .x"));
  EXPECT_EQ(fails(list({}), "sort"), PyError::unsupported("method .sort"));
  EXPECT_EQ(fails(tuple({}), "append"), PyError::unsupported("method .append"));
  EXPECT_EQ(fails(dict({}), "popitem"), PyError::unsupported("method .popitem"));
  EXPECT_EQ(fails(set({}), "symmetric_difference_update"), PyError::unsupported("method set.symmetric_difference_update"));
  EXPECT_EQ(fails(s("abc"), "conjugate"), PyError::unsupported("str.conjugate"));
  EXPECT_EQ(fails(*re_compile("a"), "finditer", {s("a")}), PyError::unsupported("re.finditer"));
  // translate is a known name, so the complaint is about the missing argument and not about an
  // unsupported method.
  EXPECT_EQ(fails(s("abc"), "translate"), PyError::type("translate() missing an argument"));
}

TEST(ListMethods, PopInsertRemove) {
  PyValue l = list({i(1), i(2)});
  EXPECT_EQ(repr(call(l, "pop")), "2");
  l = list({i(1), i(2)});
  EXPECT_EQ(repr(call(l, "pop", {i(-1)})), "2");
  // The list is down to [1] by now, so -3 and 2 both fall outside it.
  EXPECT_EQ(fails(l, "pop", {i(-3)}).kind, PyErrorKind::Index);
  EXPECT_EQ(fails(l, "pop", {i(2)}).kind, PyErrorKind::Index);
  // An empty list is reported before the argument's type is looked at; otherwise the string would
  // give a type error.
  EXPECT_EQ(fails(list({}), "pop", {s("x")}).kind, PyErrorKind::Index);
  EXPECT_EQ(fails(list({}), "popleft").kind, PyErrorKind::Index);
  // A float is refused as an index even when its value is whole.
  EXPECT_EQ(fails(l, "pop", {PyValue::floating(0.0)}), PyError::type("an integer is required"));

  l = list({i(1), i(2)});
  // Positions out of range are clamped, not refused: -10 puts 'a' at the front and 10 puts 'z' at
  // the end. -1 means before the last item, so 'y' lands just ahead of 'z'.
  call(l, "insert", {i(-10), s("a")});
  call(l, "insert", {i(10), s("z")});
  call(l, "insert", {i(-1), s("y")});
  EXPECT_EQ(repr(l), "['a', 1, 2, 'y', 'z']");
  // The index type is checked before the missing value is noticed: with only 1.0 given, the error
  // is about the integer.
  EXPECT_EQ(fails(l, "insert", {PyValue::floating(1.0)}), PyError::type("an integer is required"));
  EXPECT_EQ(fails(l, "insert", {i(0)}), PyError::type("insert() missing an argument"));
  EXPECT_EQ(repr(call(l, "popleft")), "'a'");

  EXPECT_EQ(fails(l, "remove", {i(9)}), PyError::value("list.remove(x): x not in list"));
  // Items are found by Python equality, so 2.0 removes the integer 2.
  call(l, "remove", {PyValue::floating(2.0)});
  EXPECT_EQ(repr(l), "[1, 'y', 'z']");
  EXPECT_EQ(fails(l, "append"), PyError::type("append() missing an argument"));
}

TEST(ListMethods, IndexCountAndSetLikeMethods) {
  PyValue l = list({i(1), PyValue::floating(1.0), PyValue::boolean(true)});
  // 1, 1.0 and True are all equal in Python, so each one counts, and index finds the first of
  // them.
  EXPECT_EQ(repr(call(l, "count", {i(1)})), "3");
  EXPECT_EQ(repr(call(l, "index", {PyValue::boolean(true)})), "0");
  EXPECT_EQ(fails(list({i(1), i(2)}), "index", {i(3)}), PyError::value("3 is not in list"));
  EXPECT_EQ(fails(tuple({s("a")}), "index", {s("b")}), PyError::value("'b' is not in list"));
  EXPECT_EQ(repr(call(tuple({s("a"), s("b")}), "index", {s("b"), i(5), i(6)})), "1");
  EXPECT_EQ(repr(call(tuple({i(2), i(2)}), "count", {i(2)})), "2");

  PyValue u = list({i(1)});
  // On a list, update adds only what is not yet there: 2 goes in once although it is given twice,
  // and 1 is skipped.
  call(u, "update", {list({i(2), i(2), i(1)})});
  EXPECT_EQ(repr(u), "[1, 2]");
  call(u, "add", {i(1)});
  EXPECT_EQ(repr(u), "[1, 2]");
  PyValue d = list({i(1), i(2), i(1)});
  // Only the first equal item goes, so [1, 2, 1] becomes [2, 1]. An absent item is ignored, where
  // remove would raise an error.
  call(d, "discard", {i(1)});
  EXPECT_EQ(repr(d), "[2, 1]");
  call(d, "discard", {i(7)});
  EXPECT_EQ(repr(d), "[2, 1]");
}

TEST(ListMethods, ExtendByItselfDoublesOnce) {
  PyValue l = list({i(1), s("é")});
  // The argument is the receiver itself. The items must be those present at the start, since
  // reading from the list while it grows would never reach an end.
  call(l, "extend", {l});
  EXPECT_EQ(repr(l), "[1, 'é', 1, 'é']");
  // A string is iterated by character.
  call(l, "extend", {s("ab")});
  EXPECT_EQ(repr(l), "[1, 'é', 1, 'é', 'a', 'b']");
  EXPECT_EQ(fails(l, "extend", {i(3)}), PyError::type("object is not iterable"));
  PyValue u = list({i(1)});
  call(u, "update", {u});
  EXPECT_EQ(repr(u), "[1]");
}

TEST(ListMethods, CopyReverseClearAppendleft) {
  PyValue inner = list({i(1)});
  PyValue l = list({inner, i(2)});
  // The copy has its own item order but holds the same inner list, so reversing the original
  // leaves it alone while a change to the inner list shows in both.
  PyValue copy = call(l, "copy");
  call(l, "reverse");
  EXPECT_EQ(repr(l), "[2, [1]]");
  EXPECT_EQ(repr(copy), "[[1], 2]");
  call(inner, "append", {i(3)});  // inner containers are shared, not copied
  EXPECT_EQ(repr(copy), "[[1, 3], 2]");
  call(l, "appendleft", {s("x")});
  EXPECT_EQ(repr(l), "['x', 2, [1, 3]]");
  EXPECT_TRUE(call(l, "clear").is(Kind::None));
  EXPECT_EQ(repr(l), "[]");
}

TEST(DictMethods, GetPopSetdefaultUpdate) {
  PyValue d = dict({{s("a"), i(1)}, {i(2), s("two")}});
  EXPECT_EQ(repr(call(d, "get", {s("a")})), "1");
  EXPECT_EQ(repr(call(d, "get", {s("zz")})), "None");
  // The key 2.0 equals the stored key 2, so the entry is found and the default 0 is not used.
  EXPECT_EQ(repr(call(d, "get", {PyValue::floating(2.0), i(0)})), "'two'");
  // The key error carries the repr of the key, quotes included.
  EXPECT_EQ(fails(d, "pop", {s("b")}), PyError::key("'b'"));
  EXPECT_EQ(repr(call(d, "pop", {s("b"), i(0)})), "0");
  EXPECT_EQ(repr(call(d, "pop", {s("a")})), "1");
  EXPECT_EQ(repr(d), "{2: 'two'}");

  // An absent key needs an explicit default here; a key that is present, as in the next check,
  // does not.
  EXPECT_EQ(fails(d, "setdefault", {s("k")}), PyError::type("setdefault() missing an argument"));
  EXPECT_EQ(repr(call(d, "setdefault", {i(2)})), "'two'");
  // The returned list is the very one stored in the dict, so appending to it changes the dict.
  PyValue stored = call(d, "setdefault", {s("k"), list({})});
  call(stored, "append", {i(5)});
  EXPECT_EQ(repr(d), "{2: 'two', 'k': [5]}");

  EXPECT_EQ(fails(d, "update", {list({tuple({i(1), i(2)})})}), PyError::unsupported("dict.update with a non-dict"));
  // A replaced key keeps its place and a new key goes to the end, which the expected text depends
  // on.
  call(d, "update", {dict({{i(2), s("TWO")}, {s("new"), PyValue::none()}})});
  EXPECT_EQ(repr(d), "{2: 'TWO', 'k': [5], 'new': None}");
  call(d, "update", {d});
  EXPECT_EQ(repr(d), "{2: 'TWO', 'k': [5], 'new': None}");
}

// The results print as plain lists, pairs as tuples, in insertion order. The copy must keep its
// entries after the original is cleared.
TEST(DictMethods, ViewsAreNewLists) {
  PyValue d = dict({{s("a"), i(1)}, {s("b"), i(2)}});
  EXPECT_EQ(repr(call(d, "keys")), "['a', 'b']");
  EXPECT_EQ(repr(call(d, "values")), "[1, 2]");
  EXPECT_EQ(repr(call(d, "items")), "[('a', 1), ('b', 2)]");
  PyValue copy = call(d, "copy");
  call(d, "clear");
  EXPECT_EQ(repr(d), "{}");
  EXPECT_EQ(repr(copy), "{'a': 1, 'b': 2}");
}

TEST(SetMethods, MembersAndErrors) {
  PyValue st = set({i(1), i(2)});
  // 1.0 equals the member 1, so nothing is added and the original 1 stays, as the printed set
  // shows.
  call(st, "add", {PyValue::floating(1.0)});
  call(st, "add", {i(3)});
  EXPECT_EQ(repr(st), "{1, 2, 3}");
  EXPECT_EQ(fails(st, "remove", {i(9)}), PyError::key("9"));
  call(st, "remove", {i(2)});
  call(st, "discard", {i(9)});
  EXPECT_EQ(repr(st), "{1, 3}");
  // pop takes the member that was inserted first.
  EXPECT_EQ(repr(call(st, "pop")), "1");
  EXPECT_EQ(fails(set({}), "pop"), PyError::key("'pop from an empty set'"));
  // pop and copy have no use for an argument, yet one that cannot be iterated is still rejected.
  EXPECT_EQ(fails(st, "pop", {i(5)}), PyError::type("object is not iterable"));
  EXPECT_EQ(fails(st, "copy", {i(5)}), PyError::type("object is not iterable"));
  EXPECT_EQ(fails(st, "add"), PyError::type("add() missing an argument"));
}

TEST(SetMethods, Algebra) {
  PyValue st = set({i(1), i(2)});
  // The other operands may be any mix of iterables, and more than one can be given.
  EXPECT_EQ(repr(call(st, "union", {list({i(2), i(3)}), tuple({i(4)})})), "{1, 2, 3, 4}");
  EXPECT_EQ(repr(call(st, "intersection")), "{1, 2}");
  EXPECT_EQ(repr(call(st, "intersection", {list({i(2), i(5)}), set({i(2)})})), "{2}");
  EXPECT_EQ(repr(call(st, "difference", {list({i(2)})})), "{1}");
  // The repeated 3 must count once. Toggling membership for each item in turn would add 3 and then
  // take it out again.
  EXPECT_EQ(repr(call(st, "symmetric_difference", {list({i(2), i(3), i(3)})})), "{1, 3}");
  EXPECT_EQ(fails(st, "issubset"), PyError::type("issubset() missing an argument"));
  EXPECT_EQ(repr(call(st, "issubset", {list({i(1), i(2), i(3)})})), "True");
  EXPECT_EQ(repr(call(set({}), "issubset", {list({})})), "True");
  EXPECT_EQ(repr(call(st, "isdisjoint", {s("ab")})), "True");
  EXPECT_EQ(repr(call(st, "issuperset", {list({i(1), PyValue::boolean(true)})})), "True");
  // None of the calls above may have changed the receiver; only the update forms below work in
  // place.
  EXPECT_EQ(repr(st), "{1, 2}");

  PyValue grow = set({i(1)});
  // The set is its own first argument here and again in difference_update, so its members must not
  // be lost or skipped while it changes.
  call(grow, "update", {grow, list({i(2)})});
  EXPECT_EQ(repr(grow), "{1, 2}");
  call(grow, "intersection_update", {list({i(2), i(7)})});
  EXPECT_EQ(repr(grow), "{2}");
  call(grow, "difference_update", {grow});
  // An empty set prints as set(), because {} is the empty dict.
  EXPECT_EQ(repr(grow), "set()");
}

TEST(StrMethodsByName, TextReceivers) {
  EXPECT_EQ(repr(call(s(", "), "join", {list({s("a"), s("b")})})), "'a, b'");
  EXPECT_EQ(repr(call(s("  Ab  "), "strip")), "'Ab'");
  EXPECT_EQ(repr(call(s("ÄB"), "lower")), "'äb'");
  // Upper-casing can lengthen the text: one character becomes two.
  EXPECT_EQ(repr(call(s("ß"), "upper")), "'SS'");
  EXPECT_EQ(fails(s("a"), "index", {s("b")}), PyError::value("substring not found"));
}

TEST(StrTranslate, Table) {
  // Keys are code points, matched by equality, so 99.0 serves for 'c'. None deletes 'a', a string
  // replaces 'b' with two characters, an integer stands for the character with that code point,
  // and 'd' has no entry and stays.
  PyValue table = dict({{i(97), PyValue::none()}, {i(98), s("XY")}, {PyValue::floating(99.0), i(0x1F600)}});
  EXPECT_EQ(repr(call(s("abcd"), "translate", {table})), "'XY😀d'");
  // Only the code point 0xE9 is looked up; the entry under the string 'é' is never used.
  EXPECT_EQ(repr(call(s("é"), "translate", {dict({{i(0xE9), s("e")}, {s("é"), s("no")}})})), "'e'");
  // The bool keys equal 0 and 1, not 98, so 'b' is left unchanged.
  EXPECT_EQ(repr(call(s("b"), "translate", {dict({{PyValue::boolean(false), s("x")}, {PyValue::boolean(true), s("y")}})})),
            "'b'");
  // With no characters there is nothing to look up, so even an integer passes as the table. The
  // next check shows it failing once there is text.
  EXPECT_EQ(repr(call(s(""), "translate", {i(3)})), "''");
  EXPECT_EQ(fails(s("abc"), "translate", {i(3)}), PyError::type("unsupported operand for translate"));
  // 1114112 is 0x110000, one past the last Unicode code point, and 0xD800 is a surrogate, which is
  // not a character of its own.
  for (std::int64_t bad : {std::int64_t{1114112}, std::int64_t{-1}, std::int64_t{0xD800}}) {
    EXPECT_EQ(fails(s("abc"), "translate", {dict({{i(97), i(bad)}})}), PyError::value("chr() arg not in range"));
  }
  EXPECT_EQ(fails(s("abc"), "translate", {dict({{i(97), PyValue::floating(1.5)}})}),
            PyError::type("character mapping must return integer, None or str"));
}

TEST(PatternMethods, ArgumentChecksInOrder) {
  PyValue p = *re_compile("(b)");
  EXPECT_EQ(fails(p, "sub", {s("x")}), PyError::type("sub()"));
  EXPECT_EQ(fails(p, "split"), PyError::type("split()"));
  EXPECT_EQ(fails(p, "match"), PyError::type("match()"));
  EXPECT_EQ(fails(p, "match", {i(5)}), PyError::type("a str is required"));
  // Both arguments are wrong, and the error is about the text: it is checked before the position.
  EXPECT_EQ(fails(p, "match", {i(5), big()}), PyError::type("a str is required"));
  EXPECT_EQ(fails(p, "match", {s("abc"), big()}), PyError::unsupported("an integer beyond 64 bits"));
  EXPECT_EQ(fails(p, "search", {s("abc"), PyValue::none()}), PyError::type("an integer is required"));
  EXPECT_EQ(fails(p, "sub", {s("x"), i(1)}), PyError::type("a str is required"));

  // The position 1 is where matching starts, and the span still counts from the beginning of the
  // whole string.
  EXPECT_EQ(repr(call(p, "match", {s("abc"), i(1)})), "<re.Match object; span=(1, 2), match='b'>");
  EXPECT_EQ(repr(call(p, "search", {s("abc"), PyValue::boolean(true)})), "<re.Match object; span=(1, 2), match='b'>");
  EXPECT_EQ(repr(call(p, "fullmatch", {s("b")})), "<re.Match object; span=(0, 1), match='b'>");
  // One split is allowed, and the text of the captured group is kept between the pieces, so the
  // second 'b' stays in 'cb'.
  EXPECT_EQ(repr(call(p, "split", {s("abcb"), i(1)})), "['a', 'b', 'cb']");
  EXPECT_EQ(repr(call(p, "findall", {s("abcb"), i(2)})), "['b']");
  EXPECT_EQ(repr(call(p, "sub", {s("[\\1]"), s("abcb"), i(1)})), "'a[b]c[b]'");
}

TEST(MatchMethods, GoToMatchAttributes) {
  // Group 2 is optional and takes no part in this match, so it reads as None and its span is (-1,
  // -1). Only group 1 has a name and so appears in groupdict.
  PyValue m = call(*re_compile("(?P<x>a)(b)?"), "match", {s("ac")});
  EXPECT_EQ(repr(call(m, "groups")), "('a', None)");
  EXPECT_EQ(repr(call(m, "groupdict")), "{'x': 'a'}");
  EXPECT_EQ(repr(call(m, "span", {i(2)})), "(-1, -1)");
  // Groups may be asked for by name and by number in one call; group 0 is the whole match.
  EXPECT_EQ(repr(call(m, "group", {s("x"), i(0)})), "('a', 'a')");
  EXPECT_EQ(fails(m, "lastindex"), PyError::unsupported("Match.lastindex"));
  EXPECT_EQ(repr(*value_getitem(m, s("x"))), "'a'");  // m['x'] reads the group too
  // The pattern has two groups, so 3 is an index error.
  EXPECT_EQ(value_getitem(m, i(3)).error().kind, PyErrorKind::Index);
}

// Expressions and polynomials each name their own kind in the refusal.
TEST(SymbolicReceivers, UnknownNames) {
  PyValue sym = sym_value(SymExpr::symbol("x"));
  PyValue poly = poly_value(poly_from_coeffs("x", {Rational(1)}));
  EXPECT_EQ(fails(sym, "frobnicate"), PyError::unsupported("expression method .frobnicate"));
  EXPECT_EQ(fails(poly, "frobnicate"), PyError::unsupported("polynomial method .frobnicate"));
}

}  // namespace
}  // namespace qv
