/*
 * Checks the value type PyValue in its size, truth, index conversion, iteration, sharing and
 * borrowing, together with the depth guard, the error texts and the work limit. Copies of a shared
 * value refer to one payload, which the tests reach through payload<T>() to change it behind an
 * iterator or another copy. Ordinary failures are compared as PyError values, while a breach of
 * the borrow rules is expected as a thrown InternalDefect. The step count and limit belong to the
 * thread and outlast a test, so the WorkLimit tests measure from the current count and disarm
 * before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "py/value.h"
#include "py/work_limit.h"
#include "pysym/values.h"

namespace qv {
namespace {

// Takes text because the numbers of interest do not fit a C++ integer literal. The result is an
// Int or a BigInt, depending on its size.
PyValue big_int_from_text(const char* text) { return new_int_value(BigInt(text)); }

// canonicalize brings the pair to lowest terms with a positive denominator, which the constructor
// does not do; den must not be zero.
PyValue fraction(long num, long den) {
  Rational q(num, den);
  q.canonicalize();
  return new_fraction_value(q);
}

TEST(PyValueLayout, SizeAndSharing) {
  // A Complex is held in the value itself: two doubles take 16 bytes, which leaves 8 for the kind
  // and padding.
  EXPECT_LE(sizeof(PyValue), 24u);
  for (Kind k : {Kind::None, Kind::Bool, Kind::Int, Kind::Float, Kind::Complex}) {
    EXPECT_FALSE(PyValue::is_shared_kind(k)) << kind_name(k);
  }
  for (Kind k : {Kind::BigInt, Kind::Fraction, Kind::Str, Kind::List, Kind::Tuple, Kind::Dict, Kind::Set,
                 Kind::Function, Kind::Pattern, Kind::Match, Kind::Sym, Kind::Poly, Kind::Mpf}) {
    EXPECT_TRUE(PyValue::is_shared_kind(k)) << kind_name(k);
  }
}

TEST(PyValueTruth, EveryKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    PyValue value;
    bool truth;
  };
  // A number is false only when it equals zero, which holds for -0.0 but not for NaN; a Complex
  // needs both parts to be zero. Containers go by being empty, whatever they hold, so a List of
  // one None is true. A Poly without coefficients is the zero polynomial.
  std::vector<Case> cases = {
      {"None", PyValue::none(), false},
      {"False", PyValue::boolean(false), false},
      {"True", PyValue::boolean(true), true},
      {"Int 0", PyValue::integer(0), false},
      {"Int -3", PyValue::integer(-3), true},
      {"BigInt", big_int_from_text("123456789012345678901234567890"), true},
      {"Float 0", PyValue::floating(0.0), false},
      {"Float -0", PyValue::floating(-0.0), false},
      {"Float NaN", PyValue::floating(nan), true},
      {"Complex 0", PyValue::complex(0.0, 0.0), false},
      {"Complex (0, NaN)", PyValue::complex(0.0, nan), true},
      {"Complex (NaN, 0)", PyValue::complex(nan, 0.0), true},
      {"Complex (0, 1)", PyValue::complex(0.0, 1.0), true},
      {"Fraction 0/1", fraction(0, 1), false},
      {"Fraction 1/3", fraction(1, 3), true},
      {"Str empty", new_str_value(""), false},
      {"Str", new_str_value("a"), true},
      {"List empty", new_list_value({}), false},
      {"List", new_list_value({PyValue::none()}), true},
      {"Tuple empty", new_tuple_value({}), false},
      {"Tuple", new_tuple_value({PyValue::none()}), true},
      {"Dict empty", new_dict_value({}), false},
      {"Dict", new_dict_value({{PyValue::integer(1), PyValue::none()}}), true},
      {"Set empty", new_set_value({}), false},
      {"Set", new_set_value({PyValue::integer(1)}), true},
      {"Function", new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyValue(); }),
       true},
      {"Pattern", PyValue::from_object(Kind::Pattern, new PatternPayload()), true},
      {"Match", PyValue::from_object(Kind::Match, new MatchPayload()), true},
      {"Sym zero", sym_value(SymExpr::integer(0)), false},
      {"Sym symbol", sym_value(SymExpr::symbol("x")), true},
      {"Sym nan", sym_value(SymExpr::nan()), true},
      {"Poly zero", poly_value(poly_from_coeffs("x", {})), false},
      {"Poly constant", poly_value(poly_from_coeffs("x", {Rational(2)})), true},
  };
  for (const auto& c : cases) EXPECT_EQ(py_truth(c.value), c.truth) << c.what;
}

TEST(PyValueIndex, Kinds) {
  EXPECT_EQ(*value_as_index(PyValue::boolean(true)), 1);
  EXPECT_EQ(*value_as_index(PyValue::integer(-7)), -7);
  // This is 2^63, one more than the largest signed 64-bit integer.
  auto big = value_as_index(big_int_from_text("9223372036854775808"));
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error(), PyError::unsupported("an integer beyond 64 bits"));
  // No conversion is tried: 1.0 is refused although it is whole, and so is the text "1".
  for (const PyValue& v : {PyValue::floating(1.0), PyValue::none(), new_str_value("1")}) {
    auto r = value_as_index(v);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), PyError::type("an integer is required"));
  }
}

// An integer that fits 64 bits is an Int even when it was built from a BigInt, so each number has
// one kind only. The limits are -2^63 and 2^63 - 1, and one step past either gives a BigInt.
TEST(PyValueIntegers, CanonicalAtTheSixtyFourBitBoundary) {
  EXPECT_TRUE(big_int_from_text("9223372036854775807").is(Kind::Int));
  EXPECT_TRUE(big_int_from_text("-9223372036854775808").is(Kind::Int));
  EXPECT_TRUE(big_int_from_text("9223372036854775808").is(Kind::BigInt));
  EXPECT_TRUE(big_int_from_text("-9223372036854775809").is(Kind::BigInt));
}

std::vector<std::string> collect_texts(const PyValue& v) {
  std::vector<std::string> out;
  auto items = value_iter_collect(v);
  EXPECT_TRUE(items.ok());
  // Each item must be a Str. emplace_back copies the viewed characters into strings of their own,
  // so the result does not depend on items, which ends with this function.
  for (const auto& item : *items) out.emplace_back(str_view(item));
  return out;
}

TEST(PyValueIteration, StrYieldsCharactersNotBytes) {
  // The characters take one to four bytes in UTF-8. Going by bytes would give three items for the
  // first text and eight for the second.
  EXPECT_EQ(collect_texts(new_str_value("aé")), (std::vector<std::string>{"a", "é"}));
  EXPECT_EQ(collect_texts(new_str_value("x€😀")), (std::vector<std::string>{"x", "€", "😀"}));
}

TEST(PyValueIteration, DictYieldsKeysInInsertionOrder) {
  // "b" goes in first, so that sorted order would not pass for insertion order.
  PyValue d = new_dict_value({{new_str_value("b"), PyValue::integer(1)}, {new_str_value("a"), PyValue::integer(2)}});
  EXPECT_EQ(collect_texts(d), (std::vector<std::string>{"b", "a"}));
}

TEST(PyValueIteration, NonIterablesFail) {
  for (const PyValue& v : {PyValue::integer(3), PyValue::none(), PyValue::floating(1.5)}) {
    auto r = value_iter(v);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), PyError::type("object is not iterable"));
  }
}

TEST(PyValueIteration, LiveListSeesAppendsSnapshotsDoNot) {
  PyValue list = new_list_value({PyValue::integer(0)});
  auto it = value_iter(list);
  ASSERT_TRUE(it.ok());
  PyValue item;
  int seen = 0;
  // Each turn appends one item for the one just read, so the list stays ahead of the iterator and
  // the bound of 50 is what ends the loop.
  while (seen < 50 && it->next(item)) {
    list.payload<ListObject>().items.push_back(PyValue::integer(seen + 1));
    ++seen;
  }
  EXPECT_EQ(seen, 50);  // never reaches the end by itself

  PyValue tuple = new_tuple_value({PyValue::integer(1), PyValue::integer(2)});
  PyValue dict = new_dict_value({{PyValue::integer(1), PyValue::none()}});
  auto dict_it = value_iter(dict);
  // Added after the iterator was made, so its snapshot still holds one pair.
  dict.payload<DictObject>().items.push_back({PyValue::integer(2), PyValue::none()});
  int dict_items = 0;
  while (dict_it->next(item)) ++dict_items;
  EXPECT_EQ(dict_items, 1);
  auto tuple_it = value_iter(tuple);
  int tuple_items = 0;
  while (tuple_it->next(item)) ++tuple_items;
  EXPECT_EQ(tuple_items, 2);
}

TEST(PyValueSharing, CopiesShareAndReleaseCleanly) {
  PyValue a = new_list_value({});
  EXPECT_EQ(a.refcount(), 1u);
  {
    // The clone shares the payload and does not copy the items: what is pushed through b shows up
    // in a.
    PyValue b = value_clone(a);
    EXPECT_EQ(a.refcount(), 2u);
    b.payload<ListObject>().items.push_back(PyValue::integer(1));
    EXPECT_EQ(a.payload<ListObject>().items.size(), 1u);
  }
  EXPECT_EQ(a.refcount(), 1u);
  PyValue c = a;
  // Overwriting a gives up its share only; the list lives on through c.
  a = PyValue::none();
  EXPECT_EQ(c.refcount(), 1u);
  EXPECT_EQ(c.payload<ListObject>().items.size(), 1u);
  PyValue moved = std::move(c);
  // A moved-from value is None by contract, and the move passes the share on without raising the
  // count.
  EXPECT_TRUE(c.is(Kind::None));
  EXPECT_EQ(moved.refcount(), 1u);
}

TEST(PyValueBorrow, ConflictsAreDefectsNotCrashes) {
  PyValue list = new_list_value({PyValue::integer(1)});
  auto& payload = list.payload<ListObject>();
  {
    // A writer excludes everyone else. py_truth fails because it has to borrow the list for
    // reading to see whether it is empty. The scope ends the borrow before the next case begins.
    WriteBorrow write(payload.borrow);
    EXPECT_THROW(py_truth(list), InternalDefect);
    EXPECT_THROW(WriteBorrow again(payload.borrow), InternalDefect);
  }
  {
    ReadBorrow read(payload.borrow);
    EXPECT_THROW(WriteBorrow write(payload.borrow), InternalDefect);
    EXPECT_TRUE(py_truth(list));  // many readers are fine
  }
  WriteBorrow write(payload.borrow);  // both released
}

TEST(PyValueDepthGuard, StopsDeepWalks) {
  // The guards must all be alive at once to add up. Each sits in its own allocation, so the vector
  // can grow without moving them.
  std::vector<std::unique_ptr<DepthGuard>> guards;
  for (int i = 0; i < DepthGuard::kMaxDepth; ++i) {
    guards.push_back(std::make_unique<DepthGuard>());
    ASSERT_FALSE(guards.back()->exceeded());
  }
  // Exactly kMaxDepth guards are allowed, and this is the first one beyond.
  DepthGuard one_more;
  EXPECT_TRUE(one_more.exceeded());
  EXPECT_EQ(DepthGuard::error().debug_text(), "Other(\"maximum recursion depth exceeded\")");
}

TEST(PyErrorText, DiagnosticForms) {
  struct Case {
    PyError error;
    const char* text;
  };
  // Kinds with a message print it in quotes, with quotes, backslashes, newlines, carriage returns
  // and tabs escaped. An index error prints no number, so -1 and 42 look the same.
  std::vector<Case> cases = {
      {PyError::type("object is not iterable"), "Type(\"object is not iterable\")"},
      {PyError::unsupported("work limit"), "Unsupported(\"work limit\")"},
      {PyError::zero_division(), "ZeroDivision"},
      {PyError::overflow(), "Overflow"},
      {PyError::index_error(-1), "Index"},
      {PyError::index_error(42), "Index"},
      {PyError::value("a \"b\" \\ c\nd\re\tf"), "Value(\"a \\\"b\\\" \\\\ c\\nd\\re\\tf\")"},
      {PyError::key("k"), "Key(\"k\")"},
      {PyError::other(""), "Other(\"\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.debug_text(), c.text);
  // Pins the number behind the last kind, so inserting or removing one before it fails here.
  EXPECT_EQ(static_cast<int>(PyErrorKind::Other), 7);
}

TEST(WorkLimit, ArmCountExhaustDisarm) {
  std::uint64_t start = work_steps();
  // The limit is an absolute step count, not an allowance. With start + 3 three steps pass and the
  // fourth exceeds it.
  work_limit_arm(start + 3);
  int passed = 0;
  for (int i = 0; i < 4; ++i) {
    if (!work_step_exceeds_limit()) ++passed;
  }
  EXPECT_EQ(passed, 3);
  EXPECT_TRUE(work_limit_hit());
  EXPECT_EQ(work_steps(), start + 4);
  EXPECT_TRUE(work_step_exceeds_limit());  // stays exhausted
  work_limit_disarm();
  // Disarming keeps the record of the hit; taking it returns the record and clears it.
  EXPECT_TRUE(work_limit_take_hit());
  EXPECT_FALSE(work_limit_hit());
  EXPECT_FALSE(work_step_exceeds_limit());
  // Steps count whether or not they are refused or a limit is armed: four in the loop, one while
  // exhausted and one after disarming make six.
  EXPECT_EQ(work_steps(), start + 6);
}

TEST(WorkLimit, AllowanceSaturates) {
  // An allowance is added to the steps already counted. The sum has to stop at the maximum, since
  // wrapping round would give a tiny limit.
  work_limit_arm_allowance(UINT64_MAX);
  EXPECT_EQ(work_limit(), UINT64_MAX);
  work_limit_disarm();
}

TEST(WorkLimit, ThreadsAreIndependent) {
  work_limit_arm(work_steps());  // this thread is exhausted at its next step
  std::uint64_t other_steps = 0;
  bool other_failed = false;
  // The new thread has no limit and counts from zero, so its ten steps all pass and its count is
  // exactly 10.
  std::thread other([&] {
    for (int i = 0; i < 10; ++i) other_failed |= work_step_exceeds_limit();
    other_steps = work_steps();
  });
  // The results are plain variables, which may be read only once the thread has been joined.
  other.join();
  EXPECT_FALSE(other_failed);
  EXPECT_EQ(other_steps, 10u);
  EXPECT_TRUE(work_step_exceeds_limit());
  work_limit_disarm();
  // Clears the hit that disarming leaves behind, so that a later test on this thread does not find
  // it.
  work_limit_take_hit();
}

}  // namespace
}  // namespace qv
