// Sign checks read Int and Float inputs as doubles: every Int keeps its sign
// and its being zero, and a mixed list refuses the input value_le would.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "procedures/checks.h"
#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Runs check_positive and check_non_negative on lists of named inputs and reads each result as
// text through outcome. The cases cover both ends of the Int range, which of several inputs is
// named, the steps counted up to it, and a BigInt in the list.
TEST(SignChecks, IntsAcrossTheWholeRangeKeepTheirSign) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t value;
    const char* positive;
    const char* non_negative;
  };
  // As doubles kLeast is exactly -2^63 and kMost rounds up to 2^63, so neither end loses its sign.
  // Zero is the one value on which the two checks differ.
  const Case cases[] = {
      {kLeast, "Value(\"n must be positive\")", "Value(\"n must not be negative\")"},
      {-1, "Value(\"n must be positive\")", "Value(\"n must not be negative\")"},
      {0, "Value(\"n must be positive\")", "ok"},
      {1, "ok", "ok"},
      {kMost, "ok", "ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(check_positive({{"n", I(c.value)}})), c.positive) << c.value;
    EXPECT_EQ(outcome(check_non_negative({{"n", I(c.value)}})), c.non_negative) << c.value;
  }
}

TEST(SignChecks, TheFirstFailingInputIsNamedAfterOneStepEach) {
  EXPECT_EQ(outcome(check_positive({{"a", I(2)}, {"b", F(0.5)}, {"c", F(-0.0)}, {"d", I(-4)}})),
            "Value(\"c must be positive\")");
  // 2 and 0.5 pass, -0.0 is not above zero and fails as the third step, and d is not reached
  // although -4 would fail too.
  EXPECT_EQ(steps_of([] { (void)check_positive({{"a", I(2)}, {"b", F(0.5)}, {"c", F(-0.0)}, {"d", I(-4)}}); }), 3u);
  EXPECT_EQ(outcome(check_non_negative({{"a", F(0.0)}, {"b", I(0)}, {"c", F(-1e-300)}})),
            "Value(\"c must not be negative\")");
}

TEST(SignChecks, ABigIntAmongPlainInputsTakesTheGeneralRoute) {
  const PyValue big = qv::new_int_value(qv::BigInt("-123456789012345678901234567890"));
  EXPECT_EQ(outcome(check_positive({{"a", F(1.0)}, {"b", big}})), "Value(\"b must be positive\")");
}

}  // namespace
}  // namespace transport
