/*
 * Exercises equality, ordering, identity, min/max and sorting of Python values, with the larger
 * groups driven by tables of operands and expected outcomes. Equality yields a plain bool, while
 * ordering and sorting yield a result that may hold an error instead, so those tests check both
 * outcomes. Some tests read work_steps() before and after a group of calls and check the
 * difference, so a comparison added inside such a window changes the expected count. A copied list
 * value shares its object with the original, which the in-place sorting and identity tests rely
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../operators_support/values.h"
#include "py/compare.h"
#include "py/work_limit.h"

namespace qv {
namespace {

using namespace qv::testing;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Reads args[0] with no size check, so it must be called with at least one argument. As a sort key
// it leaves every item as its own key.
PyValue identity_function() {
  return new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> { return args[0]; });
}

TEST(ValueEq, Table) {
  PyValue f = identity_function();
  struct Case {
    const char* what;
    PyValue a, b;
    bool equal;
  };
  // Two rounding rules meet in this table. An Int is turned into a double before it meets a Float,
  // so 2^53 + 1 becomes 9007199254740992 and counts as equal. A BigInt is compared exactly, so
  // 2^64 + 1 differs from the Float 2^64.
  const std::vector<Case> cases = {
      {"1 == 1.0", I(1), F(1.0), true},
      {"True == 1", B(true), I(1), true},
      {"Fraction 1/2 == 0.5", Frac(1, 2), F(0.5), true},
      {"Complex (1, 0) == 1", C(1, 0), I(1), true},
      {"Complex (1, 0) == Fraction 1", C(1, 0), Frac(1, 1), true},
      {"[1] != (1,)", L({I(1)}), T({I(1)}), false},
      {"[1, 2.0] == [1.0, 2]", L({I(1), F(2.0)}), L({F(1.0), I(2)}), true},
      {"dicts in another order", D({{S("a"), I(1)}, {S("b"), I(2)}}), D({{S("b"), I(2)}, {S("a"), F(1.0)}}), true},
      {"dicts with another value", D({{S("a"), I(1)}}), D({{S("a"), I(2)}}), false},
      {"sets in another order", Set({I(1), I(2)}), Set({I(2), I(1)}), true},
      {"nan != nan", F(kNan), F(kNan), false},
      {"a function is not itself", f, f, false},
      {"Int 2^53+1 rounds to Float 2^53", I(9007199254740993), F(9007199254740992.0), true},
      {"BigInt 2^64+1 is exact against Float 2^64", Big("18446744073709551617"), F(18446744073709551616.0), false},
      {"BigInt 2^64 == Float 2^64", Big("18446744073709551616"), F(18446744073709551616.0), true},
      {"BigInt vs inf", Big("18446744073709551616"), F(kInf), false},
      {"Fraction vs nan", Frac(1, 2), F(kNan), false},
      {"None == None", N(), N(), true},
      {"None != 0", N(), I(0), false},
      {"Str == Str", S("ab"), S("ab"), true},
      {"Str != Int", S("1"), I(1), false},
      {"Fraction vs Str", Frac(1, 2), S("x"), false},
  };
  for (const auto& c : cases) {
    // Equality must be symmetric, so each row runs both ways round; the Fraction against Str row
    // then covers both positions of the kind that is not a number.
    EXPECT_EQ(value_eq(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(value_eq(c.b, c.a), c.equal) << c.what << " (swapped)";
  }
}

TEST(ValueCmp, OrdersAndErrors) {
  struct Case {
    const char* what;
    PyValue a, b;
    // A row sets either order or error: when order is empty, the loop dereferences error without
    // testing it.
    std::optional<Ordering> order;
    std::optional<PyError> error;
  };
  // Sequences are decided at the first unequal pair: (1, 'a') against (1, 2) passes the equal 1
  // and then fails on 'a' against 2, while [1, 2] runs out first and is Less than [1, 2, 0].
  // Fraction 1/3 is Greater than 1.0 / 3.0 because the nearest double lies just below one third
  // and the comparison is exact.
  const std::vector<Case> cases = {
      {"1 < 'a'", I(1), S("a"), {}, TypeErr("'<' not supported")},
      {"BigInt < 'a'", Big("18446744073709551616"), S("a"), {}, TypeErr("unsupported operand for <")},
      {"nan vs 1.0", F(kNan), F(1.0), {}, Unsup("nan")},
      {"Fraction vs nan", Frac(1, 3), F(kNan), {}, Unsup("nan")},
      {"[1, 2] < [1, 2, 0]", L({I(1), I(2)}), L({I(1), I(2), I(0)}), Ordering::Less, {}},
      {"(1, 'a') vs (1, 2)", T({I(1), S("a")}), T({I(1), I(2)}), {}, TypeErr("'<' not supported")},
      {"'B' < 'a' by bytes", S("B"), S("a"), Ordering::Less, {}},
      {"'ab' > 'a'", S("ab"), S("a"), Ordering::Greater, {}},
      {"BigInt vs -inf", Big("-18446744073709551616"), F(-kInf), Ordering::Greater, {}},
      {"Fraction 1/3 vs 0.333...", Frac(1, 3), F(1.0 / 3.0), Ordering::Greater, {}},
      {"True vs 1", B(true), I(1), Ordering::Equal, {}},
      {"complex vs complex", C(1, 0), C(2, 0), {}, TypeErr("'<' not supported")},
      {"None vs None", N(), N(), {}, TypeErr("'<' not supported")},
  };
  for (const auto& c : cases) {
    auto r = value_cmp(c.a, c.b);
    if (c.order) {
      ASSERT_TRUE(r) << c.what << ": " << r.error().debug_text();
      EXPECT_EQ(*r, *c.order) << c.what;
    } else {
      EXPECT_TRUE(IsError(r, *c.error)) << c.what;
    }
  }
}

TEST(ValueLtLe, SetsNanAndWorkSteps) {
  // Read before the first comparison, so the difference at the end covers the twelve value_lt and
  // value_le calls in between. A check added to this test must raise that number.
  const std::uint64_t before = work_steps();
  auto lt = [](const PyValue& a, const PyValue& b) { return value_lt(a, b); };
  // Where value_cmp reports an error for a nan, value_lt answers false, whichever side the nan is
  // on.
  EXPECT_FALSE(*lt(F(kNan), F(1.0)));
  EXPECT_FALSE(*lt(I(1), F(kNan)));
  // Sets are ordered by inclusion: {1} is a proper subset of {1, 2} and so is less, while two sets
  // with the same items are less-or-equal but not less.
  EXPECT_TRUE(*lt(Set({I(1)}), Set({I(1), I(2)})));
  EXPECT_FALSE(*lt(Set({I(1), I(2)}), Set({I(2), I(1)})));
  EXPECT_TRUE(*value_le(Set({I(1), I(2)}), Set({I(2), I(1)})));
  EXPECT_TRUE(IsError(lt(Set({I(1)}), L({I(1)})), TypeErr("unsupported operand for <")));
  EXPECT_TRUE(IsError(value_le(L({I(1)}), Set({I(1)})), TypeErr("unsupported operand for <=")));
  EXPECT_TRUE(*lt(I(9007199254740992), F(9007199254740994.0)));
  EXPECT_FALSE(*lt(I(9007199254740993), F(9007199254740992.0)));  // the Int is rounded first
  EXPECT_TRUE(*lt(F(9007199254740992.0), Big("18446744073709551617")));
  EXPECT_TRUE(*value_le(Frac(1, 2), F(0.5)));
  EXPECT_TRUE(IsError(value_le(S("a"), I(1)), TypeErr("'<' not supported")));
  EXPECT_EQ(work_steps() - before, 12u);  // every call counts, failing ones too
}

// A multi-precision value that only knows its nearest double.
struct DoubleOnlyMpf : MpfPayload {
  double value;
  explicit DoubleOnlyMpf(double v) : value(v) {}
  double to_f64() const override { return value; }
};

// The answers rest on to_f64() alone: 1.5 <= 1.5 and 1 <= 1.5 hold, 1.5 <= True fails because True
// counts as 1, and a nan gives false, not an error.
TEST(ValueLtLe, LessOrEqualRoundsAnMpfToADouble) {
  PyValue mpf = PyValue::from_object(Kind::Mpf, new DoubleOnlyMpf(1.5));
  EXPECT_TRUE(*value_le(mpf, F(1.5)));
  EXPECT_TRUE(*value_le(I(1), mpf));
  EXPECT_FALSE(*value_le(mpf, B(true)));
  EXPECT_FALSE(*value_le(mpf, F(kNan)));
}

TEST(ValueIs, SmallIntsAndSharedPayloads) {
  PyValue list = L({I(1)});
  PyValue copy = list;
  // 256 and -5 are the ends of CPython's small-integer cache, so equal Ints there are identical.
  // One step outside, at 257 and -6, equal Ints are not.
  EXPECT_TRUE(value_is(I(256), I(256)));
  EXPECT_FALSE(value_is(I(257), I(257)));
  EXPECT_TRUE(value_is(I(-5), I(-5)));
  EXPECT_FALSE(value_is(I(-6), I(-6)));
  EXPECT_TRUE(value_is(list, copy));
  // Equal contents are not enough for lists: a copied value shares the object and is identical, a
  // newly built list is not.
  EXPECT_FALSE(value_is(list, L({I(1)})));
  PyValue f = F(1.0);
  // A Float is not identical even to itself, so value_is cannot serve as a quick test for the same
  // variable.
  EXPECT_FALSE(value_is(f, f));
  EXPECT_TRUE(value_is(N(), N()));
  EXPECT_TRUE(value_is(B(false), B(false)));
}

// Passing true asks for the maximum and false for the minimum. On a tie the earlier item is
// expected, so 1 wins over a later 1.0, and 2.0 over a later 2.
TEST(MinMax, FirstOfEqualExtremesAndCountedComparisons) {
  const PyValue one_and_float[] = {I(1), F(1.0)};
  EXPECT_TRUE(IsValue(builtin_minmax(one_and_float, true), I(1)));
  const PyValue two_float_and_int[] = {F(2.0), I(2)};
  EXPECT_TRUE(IsValue(builtin_minmax(two_float_and_int, false), F(2.0)));
  const PyValue empty[] = {L({})};
  EXPECT_TRUE(IsError(builtin_minmax(empty, true), PyError::value("min() arg is an empty sequence")));
  const std::uint64_t before = work_steps();
  const PyValue list[] = {L({I(3), I(1), I(4), I(1), I(5)})};
  EXPECT_TRUE(IsValue(builtin_minmax(list, false), I(1)));
  // Five items need four comparisons, one for each item after the first, and each counts as a work
  // step.
  EXPECT_EQ(work_steps() - before, 4u);
  const PyValue mixed[] = {I(1), S("a")};
  EXPECT_TRUE(IsError(builtin_minmax(mixed, true), TypeErr("'<' not supported")));
}

TEST(Sorting, StableReverseAndKeys) {
  // 1 and True are equal, so only their positions show what reversing does to ties. Without a key
  // the pair comes out swapped; with a key, on the next line, it keeps its input order.
  EXPECT_TRUE(IsValue(sorted_values(L({I(1), B(true)}), true), L({B(true), I(1)})));
  EXPECT_TRUE(IsValue(builtin_sorted(L({I(1), B(true)}), identity_function(), true), L({I(1), B(true)})));
  EXPECT_TRUE(IsValue(sorted_values(T({F(2.5), I(-1), Frac(1, 2), B(false)}), false),
                      L({I(-1), B(false), Frac(1, 2), F(2.5)})));
  EXPECT_TRUE(IsValue(sorted_values(S("cab"), false), L({S("a"), S("b"), S("c")})));
  PyValue negate = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    return PyValue::integer(-args[0].as_int());
  });
  EXPECT_TRUE(IsValue(builtin_sorted(L({I(1), I(3), I(2)}), negate, false), L({I(3), I(2), I(1)})));
  // The key is only needed once there is an item: a key that cannot be called fails for [1] but
  // goes unnoticed for the empty list below.
  EXPECT_TRUE(IsError(builtin_sorted(L({I(1)}), I(5), false), TypeErr("object is not callable")));
  EXPECT_TRUE(IsValue(builtin_sorted(L({}), I(5), false), L({})));
  PyValue failing = new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> {
    return PyError::value("bad key");
  });
  EXPECT_TRUE(IsError(builtin_sorted(L({I(1)}), failing, false), PyError::value("bad key")));
}

TEST(Sorting, PlainFloatsKeepEqualZerosInInputOrder) {
  // The two zeros compare equal, so the ascending sort keeps -0.0 ahead of 0.0 as given. In the
  // reversed sort without a key, tied zeros come out swapped.
  EXPECT_TRUE(IsValue(sorted_values(L({F(2.0), F(-0.0), F(1.0), F(0.0)}), false), L({F(-0.0), F(0.0), F(1.0), F(2.0)})));
  EXPECT_TRUE(IsValue(sorted_values(L({F(0.0), F(-0.0), F(3.0)}), true), L({F(3.0), F(-0.0), F(0.0)})));
}

TEST(Sorting, LargeInputIsStableAndMatchesAStableReference) {
  // (key, position) pairs with many equal keys: a stable sort keeps positions ascending per key.
  ValueVec items;
  // 7919 leaves 2 when divided by 13, so the keys run 0, 2, 4 up to 12, then 1, 3 and so on,
  // repeating every 13 items. Each key therefore occurs 38 or 39 times among the 500 pairs.
  for (int i = 0; i < 500; ++i) items.push_back(T({I((i * 7919) % 13), I(i)}));
  PyValue first_of_pair = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    return args[0].payload<TupleObject>().items[0];
  });
  auto sorted = builtin_sorted(new_list_value(items), first_of_pair, false);
  ASSERT_TRUE(sorted);
  const ValueVec& out = sorted->payload<ListObject>().items;
  ASSERT_EQ(out.size(), items.size());
  for (std::size_t i = 1; i < out.size(); ++i) {
    const auto& prev = out[i - 1].payload<TupleObject>().items;
    const auto& cur = out[i].payload<TupleObject>().items;
    // Positions are unique, so a strict order on (key, position) shows both that keys ascend and
    // that equal keys kept their input order.
    ASSERT_TRUE(prev[0].as_int() < cur[0].as_int() ||
                (prev[0].as_int() == cur[0].as_int() && prev[1].as_int() < cur[1].as_int()))
        << i;
  }
}

TEST(Sorting, FailingComparisonLeavesTheListWhole) {
  ValueVec items;
  // The lone Str sits between 100 descending Ints and 100 ascending Floats, so there is real
  // reordering to do, and no sort can finish without comparing the Str with a number.
  for (int i = 0; i < 100; ++i) items.push_back(I(100 - i));
  items.push_back(S("x"));
  for (int i = 0; i < 100; ++i) items.push_back(F(i * 0.5));
  PyValue list = new_list_value(items);
  EXPECT_TRUE(IsError(sorted_values(list, false), TypeErr("'<' not supported")));
  EXPECT_TRUE(IsError(list_sort(list), TypeErr("'<' not supported")));
  EXPECT_TRUE(IsValue(PyResult<PyValue>(list), new_list_value(items)));  // unchanged
  EXPECT_TRUE(IsError(list_sort(T({I(1)})), TypeErr("sort of a non-list")));
  // A nan has no place in the order, so the sort fails instead of putting it somewhere.
  EXPECT_TRUE(IsError(sorted_values(L({F(1.0), F(kNan), F(0.0)}), false), Unsup("nan")));
}

TEST(Sorting, ListSortChangesEveryHolder) {
  PyValue list = L({I(3), F(1.5), I(2)});
  PyValue other = list;
  const std::uint64_t before = work_steps();
  EXPECT_TRUE(IsValue(list_sort(list), N()));
  EXPECT_EQ(work_steps(), before);  // sorting comparisons are free
  EXPECT_TRUE(IsValue(PyResult<PyValue>(other), L({F(1.5), I(2), I(3)})));
}

}  // namespace
}  // namespace qv
