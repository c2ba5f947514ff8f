/*
 * Exercises subscription, item assignment, length, membership, slicing, in-place addition, zip,
 * calls and heap operations on Python values. Results are compared with an expected value or an
 * expected error, and calls that change a container are checked by reading it afterwards. Copies
 * of a list value share one object, so a change made through one handle must show through another.
 * The work counter and its allowance outlive a single call, so a test that arms the limit has to
 * clear it before it ends.
 */
#include <gtest/gtest.h>

#include "../operators_support/values.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/work_limit.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"

namespace qv {
namespace {

using namespace qv::testing;

TEST(Subscription, IndexesKeysAndErrors) {
  PyValue abc = S("abc");
  struct Case {
    const char* what;
    PyValue container, index;
    std::optional<PyValue> expected;
    // A row sets either expected or error: when expected is empty, the loop dereferences error
    // without testing it.
    std::optional<PyError> error;
  };
  // A negative index has the length added once, and the error carries the sum: -4 on three
  // characters reports -1, and -5 on three items reports -2. Strings are indexed by character, not
  // by byte, and True counts as index 1. Dict keys match by numeric equality, so 1 finds both 1.0
  // and True.
  const std::vector<Case> cases = {
      {"'abc'[-1]", abc, I(-1), S("c"), {}},
      {"'abc'[3]", abc, I(3), {}, PyError::index_error(3)},
      {"'abc'[-4]", abc, I(-4), {}, PyError::index_error(-1)},
      {"'abc'[1.0]", abc, F(1.0), {}, TypeErr("an integer is required")},
      {"'aé€'[2] is three bytes", S("a\xC3\xA9\xE2\x82\xAC"), I(2), S("\xE2\x82\xAC"), {}},
      {"'aé€'[True]", S("a\xC3\xA9\xE2\x82\xAC"), B(true), S("\xC3\xA9"), {}},
      {"list[-5] on three items", L({I(1), I(2), I(3)}), I(-5), {}, PyError::index_error(-2)},
      {"tuple[BigInt]", T({I(1)}), Big("18446744073709551616"), {}, Unsup("an integer beyond 64 bits")},
      {"dict missing Str key", D({{S("a"), I(1)}}), S("k"), {}, PyError::key("'k'")},
      {"dict key 1 finds 1.0", D({{F(1.0), S("one")}}), I(1), S("one"), {}},
      {"dict key 1 finds True", D({{B(true), S("yes")}}), I(1), S("yes"), {}},
      {"Int is not subscriptable", I(5), I(0), {}, TypeErr("object is not subscriptable")},
  };
  for (const auto& c : cases) {
    auto r = value_getitem(c.container, c.index);
    if (c.expected) EXPECT_TRUE(IsValue(r, *c.expected)) << c.what;
    else EXPECT_TRUE(IsError(r, *c.error)) << c.what;
  }
}

TEST(Subscription, AMatchGivesItsGroups) {
  // Searching 'xa' skips the x and matches only the a. The optional second group takes no part, so
  // reading it gives None and not an error.
  auto pattern = re_compile("(a)(b)?");
  ASSERT_TRUE(pattern);
  auto match = re_match(*pattern, MatchMode::Search, S("xa"), 0);
  ASSERT_TRUE(match);
  EXPECT_TRUE(IsValue(value_getitem(*match, I(0)), S("a")));
  EXPECT_TRUE(IsValue(value_getitem(*match, I(1)), S("a")));
  EXPECT_TRUE(IsValue(value_getitem(*match, I(2)), N()));
}

TEST(ItemAssignment, ListsAndDicts) {
  PyValue list = L({I(1), I(2)});
  // -1 resolves to the last slot, while 2 on two items is one past the end and is refused:
  // assignment replaces an item but does not append.
  ASSERT_TRUE(py_set_item(list, I(-1), S("x")));
  EXPECT_TRUE(IsValue(PyResult<PyValue>(list), L({I(1), S("x")})));
  EXPECT_TRUE(IsError(py_set_item(list, I(2), I(0)), PyError::index_error(2)));
  PyValue dict = D({{S("a"), I(1)}, {S("b"), I(2)}});
  ASSERT_TRUE(py_set_item(dict, S("a"), I(10)));
  ASSERT_TRUE(py_set_item(dict, S("c"), I(3)));
  EXPECT_TRUE(IsValue(PyResult<PyValue>(dict), D({{S("a"), I(10)}, {S("b"), I(2)}, {S("c"), I(3)}})));
  EXPECT_TRUE(IsError(py_set_item(T({I(1)}), I(0), I(2)), TypeErr("object does not support item assignment")));
  EXPECT_TRUE(IsError(py_set_item(S("ab"), I(0), S("c")), TypeErr("object does not support item assignment")));
}

TEST(LengthMembershipSlices, Table) {
  // Length counts characters, so the two bytes of é make 1.
  EXPECT_TRUE(IsValue(value_len(S("\xC3\xA9")), I(1)));
  EXPECT_TRUE(IsValue(value_len(D({{I(1), I(2)}})), I(1)));
  EXPECT_TRUE(IsError(value_len(I(3)), TypeErr("object has no len()")));
  EXPECT_TRUE(IsValue(value_contains(S("abc"), S("")), B(true)));
  EXPECT_TRUE(IsValue(value_contains(S("abc"), S("bc")), B(true)));
  EXPECT_TRUE(IsError(value_contains(S("abc"), I(1)), TypeErr("a str is required")));
  EXPECT_TRUE(IsValue(value_contains(L({F(1.0)}), I(1)), B(true)));
  EXPECT_TRUE(IsValue(value_contains(D({{S("k"), I(1)}}), S("k")), B(true)));
  // Only keys are searched in a dict; 1 is present here as a value and is not found.
  EXPECT_TRUE(IsValue(value_contains(D({{S("k"), I(1)}}), I(1)), B(false)));
  EXPECT_TRUE(IsError(value_contains(I(3), I(3)), TypeErr("object is not iterable")));
  PyValue five = L({I(1), I(2), I(3), I(4), I(5)});
  // Slice bounds are clamped and do not fail: -2 on five items starts at index 3, a start beyond
  // the stop gives an empty list, and -100 to 100 covers the whole list.
  EXPECT_TRUE(IsValue(value_slice(five, -2, std::nullopt), L({I(4), I(5)})));
  EXPECT_TRUE(IsValue(value_slice(five, 4, 2), L({})));
  EXPECT_TRUE(IsValue(value_slice(five, -100, 100), five));
  // Slicing a dict gives a list of its keys, here those after the first.
  EXPECT_TRUE(IsValue(value_slice(D({{S("a"), I(1)}, {S("b"), I(2)}}), 1, std::nullopt), L({S("b")})));
  EXPECT_TRUE(IsValue(value_slice(S("h\xC3\xA9llo"), 1, 3), S("\xC3\xA9l")));
  EXPECT_TRUE(IsValue(value_slice(T({I(1), I(2)}), std::nullopt, 1), T({I(1)})));
}

TEST(InPlaceAddition, ExtendsTheSharedList) {
  PyValue a = L({I(1), I(2)});
  PyValue holder = a;
  const std::uint64_t before = work_steps();
  // The list is both target and source. The items to add must be settled before it grows, or the
  // read would chase its own additions; the expected result is exactly one doubling.
  auto r = value_iadd(a, a);
  ASSERT_TRUE(r);
  EXPECT_TRUE(value_is(*r, a));
  EXPECT_EQ(work_steps(), before);  // the list path counts no step
  EXPECT_TRUE(IsValue(PyResult<PyValue>(holder), L({I(1), I(2), I(1), I(2)})));
  ASSERT_TRUE(value_iadd(a, T({I(9)})));
  EXPECT_EQ(holder.payload<ListObject>().items.size(), 5u);
  // A Set is refused as the right operand, and the refusal must leave the list at its five items.
  EXPECT_TRUE(IsError(value_iadd(a, Set({I(1)})), TypeErr("unsupported operand for +")));
  EXPECT_EQ(holder.payload<ListObject>().items.size(), 5u);
  EXPECT_TRUE(IsValue(value_iadd(I(1), I(2)), I(3)));
}

TEST(SetAndZip, Table) {
  // 1, 1.0 and True are equal, so they collapse into one member.
  EXPECT_TRUE(IsValue(builtin_set(L({I(1), F(1.0), B(true), I(2)})), Set({I(1), I(2)})));
  // Pairing stops with the shorter input: 'ab' runs out after two pairs and the 3 is dropped.
  EXPECT_TRUE(IsValue(builtin_zip(L({I(1), I(2), I(3)}), S("ab")), L({T({I(1), S("a")}), T({I(2), S("b")})})));
  EXPECT_TRUE(IsError(builtin_zip(I(1), S("ab")), TypeErr("object is not iterable")));
}

TEST(Calls, FunctionsOnly) {
  PyValue add_one = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    return PyValue::integer(args[0].as_int() + 1);
  });
  const PyValue args[] = {I(41)};
  EXPECT_TRUE(IsValue(value_call(add_one, args), I(42)));
  EXPECT_TRUE(IsError(value_call(S("f"), args), TypeErr("object is not callable")));
}

// Lets a test name the heap function and list its arguments in braces. The arguments are copied
// into a new vector, but a list among them still shares its object with the caller, so the caller
// sees the change.
ValueResult heap(const char* name, std::initializer_list<PyValue> args) {
  return heapq_call(name, ValueVec(args));
}

TEST(Heap, PushPopHeapify) {
  PyValue h = L({});
  for (int v : {3, 1, 2}) ASSERT_TRUE(IsValue(heap("heappush", {h, I(v)}), N()));
  EXPECT_TRUE(IsValue(value_getitem(h, I(0)), I(1)));
  for (int v : {1, 2, 3}) EXPECT_TRUE(IsValue(heap("heappop", {h}), I(v)));
  EXPECT_TRUE(IsError(heap("heappop", {h}), PyError::other("IndexError: index out of range")));
  PyValue five = L({I(5), I(4), I(3), I(2), I(1)});
  EXPECT_TRUE(IsValue(heap("heapify", {five}), N()));
  // The exact layout is checked, not just the heap property. Working back from the last parent, 4
  // swaps with 1 to give [5, 1, 3, 2, 4]; then 5 sinks below 1 and 2 to give [1, 2, 3, 5, 4].
  EXPECT_TRUE(IsValue(PyResult<PyValue>(five), L({I(1), I(2), I(3), I(5), I(4)})));
  EXPECT_TRUE(IsError(heap("heapify", {T({I(1)})}), TypeErr("heap argument must be a list")));
  EXPECT_TRUE(IsError(heap("heappeek", {five}), Unsup("heapq.heappeek")));
  // A known name with too few arguments gets the same kind of error as an unknown name.
  EXPECT_TRUE(IsError(heap("heappush", {five}), Unsup("heapq.heappush")));
}

TEST(Heap, FailedComparisonKeepsEveryItem) {
  PyValue h = L({I(1), I(2), I(3), I(4)});
  EXPECT_TRUE(IsError(heap("heappush", {h, S("x")}), TypeErr("'<' not supported")));
  // The pushed item stays in the list although its comparison failed, so four items become five.
  EXPECT_EQ(h.payload<ListObject>().items.size(), 5u);
  PyValue mixed = L({I(1), S("a"), I(2)});
  EXPECT_TRUE(IsError(heap("heappop", {mixed}), TypeErr("'<' not supported")));
  // The order after a failed pop is left open, so the items are compared as a set.
  auto items = builtin_set(mixed);
  EXPECT_TRUE(value_eq(*items, Set({I(1), S("a"), I(2)})));
}

TEST(Heap, EveryComparisonIsCounted) {
  PyValue five = L({I(5), I(4), I(3), I(2), I(1)});
  const std::uint64_t before = work_steps();
  ASSERT_TRUE(heap("heapify", {five}));
  EXPECT_GT(work_steps(), before);
  // With an allowance of zero, the first counted comparison of the push must end in the work limit
  // error.
  work_limit_arm_allowance(0);
  EXPECT_TRUE(IsError(heap("heappush", {five, I(0)}), Unsup("work limit")));
  // Both calls are needed to restore the shared state; an allowance left armed would reach the
  // tests that run afterwards.
  work_limit_disarm();
  work_limit_take_hit();
}

TEST(SharedHelpers, DedupAndExtend) {
  // Duplicates go by value equality and the first of each group stays, so 1.0 gives way to the
  // earlier 1.
  ValueVec kept = dedup_values({I(1), F(1.0), S("a"), I(2), S("a")});
  EXPECT_TRUE(IsValue(new_list_value(kept), L({I(1), S("a"), I(2)})));
  ValueVec v = {I(1)};
  value_vec_extend(v, {I(2), I(3)});
  EXPECT_EQ(v.size(), 3u);
}

}  // namespace
}  // namespace qv
