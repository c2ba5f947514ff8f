// The spot-speed reader and the two percentile rules, called directly.
#include "procedures/traffic/speed_samples.h"

#include <gtest/gtest.h>

#include <string>

#include "../helpers/test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Builds runtime lists of floats and passes them straight to the speed reader and the two
// percentile rules, with no dispatcher or record in between. Results and errors are both compared
// as one line of text, "ok: ..." or the error's own form, so a single table can mix accepted and
// refused input.
PyValue floats(std::initializer_list<double> items) {
  qv::ValueVec values;
  for (double x : items) values.push_back(F(x));
  return qv::new_list_value(std::move(values));
}

// The rows also fix the order of the checks: a lone -5 is refused for its sign, not its count, and
// an empty list gets the "must be a list" message. Ints in a tuple are accepted and come back as a
// list of floats.
TEST(ReadSpeeds, RefusesWhatIsNotASampleOfTwoPositiveSpeeds) {
  struct Case {
    const char* label;
    PyValue speeds;
    std::string expected;
  };
  const Case cases[] = {
      {"one speed", floats({50}), "Value(\"give at least two speeds\")"},
      {"empty list", floats({}), "Value(\"speeds must be a list of numbers\")"},
      {"not a list", F(50), "Value(\"speeds must be a list of numbers\")"},
      {"a zero speed", floats({50, 0, 60}), "Value(\"every entry of speeds must be positive\")"},
      {"sign before count", floats({-5}), "Value(\"every entry of speeds must be positive\")"},
      {"a Bool entry", list({F(50), PyValue::boolean(true)}), "Value(\"speeds must hold finite numbers\")"},
      {"an infinite entry", floats({50, kInf}), "Value(\"speeds must hold finite numbers\")"},
      {"a tuple of Ints", tuple({I(50), I(60)}), "ok: [50.0, 60.0]"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(read_speeds(c.speeds)), c.expected) << c.label;
}

TEST(Percentiles, InterpolateBetweenOrderStatistics) {
  struct Case {
    PyValue values;
    std::int64_t p;
    const char* expected;
  };
  // The position is p/100 times (n - 1), counted from zero. For five items and p = 85 that is 3.4,
  // giving 65 + 0.4 * 5 = 67; for two items it is 0.85, giving 40 + 0.85 * 20 = 57.
  const Case cases[] = {
      {floats({50, 55, 60, 65, 70}), 85, "ok: 67.0"},  // position 3.4
      {floats({50, 55, 60, 65, 70}), 50, "ok: 60.0"},
      {floats({50, 55, 60, 65, 70}), 15, "ok: 53.0"},
      {floats({50, 55, 60, 65, 70}), 100, "ok: 70.0"},  // the last item itself
      {floats({50, 55, 60, 65, 70}), 0, "ok: 50.0"},
      {floats({40, 60}), 85, "ok: 57.0"},
      {floats({40, 60}), 50, "ok: 50.0"},
      {floats({40, 60}), 15, "ok: 43.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::value_repr(c.values) + " p=" + std::to_string(c.p));
    EXPECT_EQ(outcome(percentile(c.values, I(c.p))), c.expected);
    // On lists already in order the two rules must agree.
    EXPECT_EQ(outcome(percentile_type7(c.values, I(c.p))), c.expected);
  }
}

TEST(Percentiles, OnlyTheSortingRuleSortsItsOwnCopy) {
  const PyValue unsorted = floats({30, 12, 20, 10, 15});
  // Sorted 10, 12, 15, 20, 30: position 3.8 lies between 20 and 30.
  EXPECT_EQ(outcome(percentile_type7(unsorted, I(95))), "ok: 28.0");
  // Checked before the plain rule reads the same list: had the sort changed it in place, the next
  // result would be 28.0 as well.
  EXPECT_EQ(qv::value_repr(unsorted), "[30.0, 12.0, 20.0, 10.0, 15.0]");
  // The plain rule takes the list as it stands: between 10.0 and 15.0.
  EXPECT_EQ(outcome(percentile(unsorted, I(95))), "ok: 14.0");
}

}  // namespace
}  // namespace transport
