// Membership, slices and sequence ordering read Lists, Tuples and Sets in
// place: the answers keep Python's rules, and a container that holds itself
// can be read while it is borrowed for reading.
#include <gtest/gtest.h>

#include <limits>

#include "../operators_support/values.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/methods.h"

namespace qv {
namespace {

using namespace qv::testing;

TEST(InPlaceReads, MembershipFollowsNumericEquality) {
  struct Case {
    const char* what;
    PyValue container, item;
    bool expected;
  };
  const PyValue nan = F(std::numeric_limits<double>::quiet_NaN());
  const std::vector<Case> cases = {
      {"True in (1.0,)", T({F(1.0)}), B(true), true},
      {"1 in {True}", new_set_value({B(true)}), I(1), true},
      {"(1, 'a') in [(1.0, 'a')]", L({T({F(1.0), S("a")})}), T({I(1), S("a")}), true},
      {"2 in []", L({}), I(2), false},
      {"nan in [nan] (a different NaN value)", L({nan}), F(std::numeric_limits<double>::quiet_NaN()), false},
      {"'a' in ('b', None)", T({S("b"), PyValue::none()}), S("a"), false},
  };
  for (const auto& c : cases) EXPECT_TRUE(IsValue(value_contains(c.container, c.item), B(c.expected))) << c.what;
}

TEST(InPlaceReads, SlicesTakeOnlyTheirItems) {
  const PyValue five = L({I(1), I(2), I(3), I(4), I(5)});
  EXPECT_TRUE(IsValue(value_slice(five, 1, -1), L({I(2), I(3), I(4)})));
  EXPECT_TRUE(IsValue(value_slice(T({I(1), I(2), I(3)}), -2, std::nullopt), T({I(2), I(3)})));
  EXPECT_TRUE(IsValue(value_slice(T({I(1)}), 1, std::nullopt), T({})));
  EXPECT_TRUE(IsValue(value_slice(S("\xE2\x82\xAC" "ab\xC3\xA9"), -3, 100), S("ab\xC3\xA9")));
  EXPECT_TRUE(IsValue(value_slice(S("abc"), 2, 1), S("")));
  EXPECT_TRUE(IsValue(value_slice(S(""), std::nullopt, std::nullopt), S("")));
  // The copy is a new List: changing it leaves the original alone.
  ValueResult copy = value_slice(five, std::nullopt, std::nullopt);
  ASSERT_TRUE(copy.ok());
  ASSERT_TRUE(py_set_item(*copy, I(0), I(9)).ok());
  EXPECT_TRUE(IsValue(value_getitem(five, I(0)), I(1)));
}

TEST(InPlaceReads, SequencesOrderItemByItem) {
  struct Case {
    const char* what;
    PyValue a, b;
    bool less;
  };
  const std::vector<Case> cases = {
      {"(1, 'b') < (1.0, 'c')", T({I(1), S("b")}), T({F(1.0), S("c")}), true},
      {"[1, 2] < [1, 2, 0]", L({I(1), I(2)}), L({I(1), I(2), I(0)}), true},
      {"[1, 2, 0] < [1, 2]", L({I(1), I(2), I(0)}), L({I(1), I(2)}), false},
      {"(2,) < (1, 5)", T({I(2)}), T({I(1), I(5)}), false},
      {"([1], 'a') < ([1], 'b')", T({L({I(1)}), S("a")}), T({L({I(1)}), S("b")}), true},
  };
  for (const auto& c : cases) {
    PyResult<bool> less = value_lt(c.a, c.b);
    ASSERT_TRUE(less.ok()) << c.what;
    EXPECT_EQ(*less, c.less) << c.what;
  }
  EXPECT_FALSE(value_lt(T({I(1), S("a")}), T({I(1), I(2)})).ok());
}

TEST(InPlaceReads, AListHoldingItselfIsReadUnderNestedBorrows) {
  const PyValue list = L({I(1)});
  const PyValue self[] = {list};
  ASSERT_TRUE(call_method(list, "append", self).ok());
  EXPECT_TRUE(IsValue(value_contains(list, I(1)), B(true)));
  EXPECT_TRUE(value_contains(list, list).ok());
  EXPECT_FALSE(value_lt(list, list).ok());  // too deep to order
  ValueResult head = value_slice(list, std::nullopt, 1);
  EXPECT_TRUE(IsValue(head, L({I(1)})));
  // The list can still be changed once every read is over.
  ASSERT_TRUE(py_set_item(list, I(1), I(2)).ok());
  EXPECT_TRUE(IsValue(value_slice(list, std::nullopt, std::nullopt), L({I(1), I(2)})));
}

TEST(InPlaceReads, ExactSumsStartAfreshAfterAFailure) {
  // A sum that fails part-way leaves nothing behind for the next one.
  EXPECT_FALSE(math_fsum(L({F(1e308), F(1e308), S("x")})).ok());
  EXPECT_TRUE(IsValue(math_fsum(T({F(0.1), F(0.2), I(3)})), F(3.3)));
  EXPECT_TRUE(IsValue(math_fsum(L({F(1e100), F(1.0), F(-1e100)})), F(1.0)));
  EXPECT_TRUE(IsValue(math_fsum(new_set_value({F(2.5)})), F(2.5)));
  EXPECT_TRUE(IsValue(math_fsum(L({})), F(0.0)));
}

TEST(InPlaceReads, SumsReadTheirIterableWhileAddingIt) {
  // sum(L, L) for L = [[1]]: L is read while it is also the first operand.
  const PyValue nested = L({L({I(1)})});
  EXPECT_TRUE(IsValue(builtin_sum(nested, nested), L({L({I(1)}), I(1)})));
  EXPECT_TRUE(IsValue(builtin_sum(T({I(1), I(2), F(0.5)})), F(3.5)));
}

TEST(InPlaceReads, MinAndMaxKeepTheFirstOfEqualItems) {
  const PyValue items = L({I(1), F(3.0), I(3), F(1.0)});
  const PyValue one[] = {items};
  EXPECT_TRUE(IsValue(builtin_minmax(one, true), F(3.0)));
  EXPECT_TRUE(IsValue(builtin_minmax(one, false), I(1)));
  const PyValue pair[] = {F(2.0), I(2)};
  EXPECT_TRUE(IsValue(builtin_minmax(pair, true), F(2.0)));
  const PyValue empty[] = {T({})};
  EXPECT_FALSE(builtin_minmax(empty, true).ok());
}

}  // namespace
}  // namespace qv
