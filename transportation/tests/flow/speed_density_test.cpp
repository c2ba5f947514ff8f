// The observation reader and least-squares line shared by the speed-density
// fits, called directly on runtime values.
#include "procedures/traffic/speed_density.h"

#include <gtest/gtest.h>

#include <string>

#include "../helpers/test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Checks the two steps behind the speed-density fits: reading two runtime values into matching
// lists of Floats, then fitting a straight line through such lists. Both tables hold the expected
// result as text, so a success and an error are compared in the same way, through outcome(). A
// further test makes sure that reading leaves the caller's list unchanged.
struct ReadCase {
  const char* label;
  PyValue speeds;
  PyValue densities;
  std::string expected;  // outcome(): "ok: <repr>" or the error's debug text
};

// Rows with two faults fix the order of the checks. A zero speed is reported before an infinite
// density, and a text among three densities is reported before the mismatch with four speeds.
TEST(ReadSpeedDensity, ChecksSpeedsThenDensitiesThenPairing) {
  const ReadCase cases[] = {
      {"three pairs, Ints and a Tuple made Floats", tuple({I(50), F(40.5), I(30)}), list({I(10), I(20), I(30)}),
       "ok: ([50.0, 40.5, 30.0], [10.0, 20.0, 30.0])"},
      {"empty speeds", list({}), list({F(10), F(20), F(30)}), "Value(\"speeds must be a list of numbers\")"},
      {"a text for the speeds", S("50, 40, 30"), list({F(10), F(20), F(30)}),
       "Value(\"speeds must be a list of numbers\")"},
      {"a Bool speed", list({F(50), PyValue::boolean(true), F(30)}),
       list({F(10), F(20), F(30)}), "Value(\"speeds must hold finite numbers\")"},
      {"a NaN speed", list({F(50), F(kNaN), F(30)}), list({F(10), F(20), F(30)}),
       "Value(\"speeds must hold finite numbers\")"},
      {"a negative speed", list({F(50), F(-5), F(30)}), list({F(10), F(20), F(30)}),
       "Value(\"every entry of speeds must be positive\")"},
      {"speeds before densities", list({F(50), F(0), F(30)}), list({F(10), F(kInf), F(30)}),
       "Value(\"every entry of speeds must be positive\")"},
      {"a zero density", list({F(50), F(40), F(30)}), list({F(10), F(0), F(30)}),
       "Value(\"every entry of densities must be positive\")"},
      {"densities not a list", list({F(50), F(40), F(30)}), F(20), "Value(\"densities must be a list of numbers\")"},
      {"entries before lengths", list({F(50), F(40), F(30), F(20)}), list({F(10), F(20), S("x")}),
       "Value(\"densities must hold finite numbers\")"},
      {"four speeds, three densities", list({F(50), F(40), F(30), F(20)}), list({F(10), F(20), F(30)}),
       "Value(\"give one density for every speed\")"},
      {"two pairs", list({F(50), F(40)}), list({F(10), F(20)}), "Value(\"give at least three observations\")"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(outcome(read_speed_density(c.speeds, c.densities)), c.expected);
  }
}

TEST(ReadSpeedDensity, LeavesTheInputsAsTheyWere) {
  PyValue speeds = list({I(50), I(40), I(30)});
  // Reading turns Ints into Floats, so the result must be a new list: converting in place would
  // make the repr below [50.0, 40.0, 30.0]. The read has to succeed first, or an unchanged input
  // would prove nothing.
  ASSERT_TRUE(read_speed_density(speeds, list({I(10), I(20), I(30)})).ok());
  EXPECT_EQ(qv::value_repr(speeds), "[50, 40, 30]");
}

// x stands for the densities and y for the speeds, which is why the errors for a lack of spread
// name those quantities.
struct LineCase {
  const char* label;
  PyValue x;
  PyValue y;
  std::string expected;
};

// The result is (intercept, slope, r2). For the falling line the means are 39 and 64.25, the slope
// is -819 / 980 = -0.8357 and the intercept 64.25 + 0.8357 * 39 = 96.843. Equal x values would
// make that divisor zero, and equal y values do the same to r2.
TEST(FitLine, InterceptSlopeAndDetermination) {
  const LineCase cases[] = {
      {"an exact line", list({F(1), F(2), F(3)}), list({F(2), F(4), F(6)}), "ok: (0.0, 2.0, 1.0)"},
      // Unrounded: collinear data need not give an r2 of exactly 1.
      {"a falling line", list({F(18), F(32), F(46), F(60)}), list({F(82), F(70), F(58), F(47)}),
       "ok: (96.84285714285714, -0.8357142857142857, 0.9995618838992333)"},
      {"no spread in x", list({F(40), F(40), F(40)}), list({F(50), F(40), F(30)}),
       "Value(\"the densities must not all be equal\")"},
      {"no spread in either: x decides", list({F(40), F(40), F(40)}), list({F(50), F(50), F(50)}),
       "Value(\"the densities must not all be equal\")"},
      {"no spread in y", list({F(20), F(40), F(60)}), list({F(50), F(50), F(50)}),
       "Value(\"the speeds must not all be equal\")"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The text carries the Floats to their last digit, so even a reordered summation in the fit
    // can fail here.
    EXPECT_EQ(outcome(fit_line(c.x, c.y)), c.expected);
  }
}

}  // namespace
}  // namespace transport
