/*
 * Checks the readers that turn a list or a matrix argument into fresh lists of floats, or refuse
 * it with a message naming the argument. Two helpers, speeds and matrix, fix the name and give the
 * optional arguments defaults, so a table row states only what it varies. Besides the accepted
 * shapes, the rows fix which rule wins when several are broken. The step tests fix what each
 * reading costs against the work limit.
 */
#include "procedures/readers.h"

#include <gtest/gtest.h>

#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// A length of None leaves the length unchecked. The two flags are plain bools here and are wrapped
// in their own types for the reader, so mind their order in the calls: positive comes first.
ValueResult speeds(PyValue value, PyValue length = PyValue::none(), bool positive = false, bool non_negative = false) {
  return read_number_list("speeds", std::move(value), std::move(length), Positive{positive}, NonNegative{non_negative});
}

// The flags stand in the opposite order to those of speeds: non_negative comes first, then
// positive. Swapping them would compile without complaint and test the wrong rule.
ValueResult matrix(PyValue value, PyValue rows = PyValue::none(), PyValue columns = PyValue::none(),
                   bool non_negative = false, bool positive = false) {
  return read_matrix("X", std::move(value), std::move(rows), std::move(columns), NonNegative{non_negative},
                     Positive{positive});
}

TEST(ReadNumberList, ShapeAndEntries) {
  struct Case {
    const char* what;
    ValueResult result;
    const char* expected;
  };
  const PyValue none = PyValue::none();
  // The readers run while this array is being built, so all results exist before the loop compares
  // the first one. Entries are tested before the length, so [1, NaN] with a required length of 3
  // is refused for the NaN. With both flags set, -1.0 breaks both sign rules and the positive one
  // is reported. Zero passes as non-negative, and -0.0 keeps its sign.
  const Case cases[] = {
      {"empty List", speeds(list({})), "Value(\"speeds must be a list of numbers\")"},
      {"Str", speeds(S("1, 2")), "Value(\"speeds must be a list of numbers\")"},
      {"Dict", speeds(named({{"a", F(1.0)}})), "Value(\"speeds must be a list of numbers\")"},
      {"single number", speeds(F(1.0)), "Value(\"speeds must be a list of numbers\")"},
      {"Bool entry", speeds(list({I(1), PyValue::boolean(true)})), "Value(\"speeds must hold finite numbers\")"},
      {"NaN entry", speeds(list({F(kNaN)})), "Value(\"speeds must hold finite numbers\")"},
      {"infinite entry", speeds(list({F(1.0), F(kInf)})), "Value(\"speeds must hold finite numbers\")"},
      {"Fraction entry", speeds(list({fraction(1, 2)})), "Value(\"speeds must hold finite numbers\")"},
      {"Str entry", speeds(list({S("1")})), "Value(\"speeds must hold finite numbers\")"},
      {"integer too large for a float", speeds(list({huge_int()})), "Overflow"},
      {"positive: 0", speeds(list({F(1.0), I(0)}), none, true), "Value(\"every entry of speeds must be positive\")"},
      {"non-negative: 0 and -0.0", speeds(list({I(0), F(-0.0)}), none, false, true), "ok: [0.0, -0.0]"},
      {"non-negative: -1", speeds(list({F(2.0), I(-1)}), none, false, true),
       "Value(\"every entry of speeds must be zero or positive\")"},
      {"both flags: positive first", speeds(list({F(-1.0)}), none, true, true),
       "Value(\"every entry of speeds must be positive\")"},
      {"required length", speeds(list({I(1), I(2)}), I(3)), "Value(\"speeds must have 3 entries\")"},
      {"entries before length", speeds(list({I(1), F(kNaN)}), I(3)), "Value(\"speeds must hold finite numbers\")"},
      {"length matches", speeds(list({I(1), I(2)}), I(2)), "ok: [1.0, 2.0]"},
      {"Tuple of Int and Float", speeds(tuple({I(1), F(2.5)})), "ok: [1.0, 2.5]"},
      {"big integer in range", speeds(list({qv::new_int_value(qv::BigInt("100000000000000000000"))})), "ok: [1e+20]"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.result), c.expected) << c.what;
}

TEST(ReadNumberList, ReturnsAFreshListAndLeavesTheInput) {
  PyValue input = list({I(1), F(2.5)});
  ValueResult read = speeds(input);
  ASSERT_TRUE(read.ok());
  // Comparing the object addresses proves a new list was made; the two lines below show that the
  // integer 1 became 1.0 only in the copy.
  EXPECT_NE(read->object(), input.object());
  EXPECT_EQ(qv::value_repr(input), "[1, 2.5]");
  EXPECT_EQ(qv::value_repr(*read), "[1.0, 2.5]");
}

// One step goes to the test that the list is not empty, then one per entry for each sign rule; the
// length test is free. Three entries cost 1, then 1 + 3 = 4 with one rule and 1 + 3 + 3 = 7 with
// both. A string is refused before anything is counted.
TEST(ReadNumberList, WorkSteps) {
  EXPECT_EQ(steps_of([] { (void)speeds(list({F(1.0), F(2.0), F(3.0)})); }), 1u);
  EXPECT_EQ(steps_of([] { (void)speeds(list({F(1.0), F(2.0), F(3.0)}), I(3), true); }), 4u);
  EXPECT_EQ(steps_of([] { (void)speeds(list({F(1.0), F(2.0), F(3.0)}), PyValue::none(), true, true); }), 7u);
  EXPECT_EQ(steps_of([] { (void)speeds(S("x")); }), 0u);
}

// A row is read as a number list under the matrix's own name, which is why an empty row gives "X
// must be a list of numbers". The shape rules apply in a fixed order: equal row lengths first,
// then the number of rows, then the number of columns. The square matrix asked to be 3 by 3 breaks
// both counts and reports the rows.
TEST(ReadMatrix, ShapeRowsAndColumns) {
  struct Case {
    const char* what;
    ValueResult result;
    const char* expected;
  };
  const PyValue none = PyValue::none();
  const PyValue square = list({list({I(1), I(2)}), list({I(3), I(4)})});
  const Case cases[] = {
      {"empty List", matrix(list({})), "Value(\"X must be a matrix\")"},
      {"not a sequence", matrix(F(1.0)), "Value(\"X must be a matrix\")"},
      {"one empty row", matrix(list({list({})})), "Value(\"X must be a list of numbers\")"},
      {"row that is a number", matrix(list({F(1.0)})), "Value(\"X must be a list of numbers\")"},
      {"bad entry names the matrix", matrix(list({list({F(kNaN)})})), "Value(\"X must hold finite numbers\")"},
      {"ragged", matrix(list({list({I(1), I(2)}), list({I(3)})})), "Value(\"X must be rectangular\")"},
      {"ragged before row count", matrix(list({list({I(1), I(2)}), list({I(3)})}), I(3)),
       "Value(\"X must be rectangular\")"},
      {"row count", matrix(square, I(3)), "Value(\"X must have 3 rows\")"},
      {"row count before column count", matrix(square, I(3), I(3)), "Value(\"X must have 3 rows\")"},
      {"column count", matrix(square, none, I(3)), "Value(\"X must have 3 columns\")"},
      {"shape matches", matrix(square, I(2), I(2)), "ok: [[1.0, 2.0], [3.0, 4.0]]"},
      {"Tuple rows", matrix(tuple({tuple({I(1), F(0.5)})})), "ok: [[1.0, 0.5]]"},
      {"non-negative", matrix(list({list({F(0.0), F(-1.0)})}), none, none, true),
       "Value(\"every entry of X must be zero or positive\")"},
      {"positive", matrix(list({list({F(0.0)})}), none, none, false, true),
       "Value(\"every entry of X must be positive\")"},
      {"both flags: positive first", matrix(list({list({F(-1.0)})}), none, none, true, true),
       "Value(\"every entry of X must be positive\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.result), c.expected) << c.what;
}

TEST(ReadMatrix, WorkSteps) {
  const PyValue square = list({list({I(1), I(2)}), list({I(3), I(4)})});
  // One test for the matrix and one for each of its two rows make 3; the four sign comparisons in
  // the next line bring it to 7, and the row and column counts add nothing.
  EXPECT_EQ(steps_of([&] { (void)matrix(square); }), 3u);                    // non-empty tests
  EXPECT_EQ(steps_of([&] { (void)matrix(square, I(2), I(2), true); }), 7u);  // and one per entry
}

}  // namespace
}  // namespace transport
