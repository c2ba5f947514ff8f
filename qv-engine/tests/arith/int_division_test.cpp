// True division of two Ints. Up to 2^53 both are exact doubles and one double
// division rounds the exact quotient once, as Python does: the expected
// values there are Python's. Beyond it the runtime deliberately divides the
// nearest doubles of the two (the operator table records the rule), and a
// quotient of BigInts is rounded from the exact ratio.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "../operators_support/values.h"
#include "py/arith.h"
#include "py/convert.h"
#include "py/work_limit.h"

namespace qv {
namespace {

using namespace qv::testing;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool exact_double(std::int64_t i) { return i >= -(std::int64_t{1} << 53) && i <= (std::int64_t{1} << 53); }

// The quotient the runtime defines: the exact ratio rounded once (with
// Python's sign of zero) while both Ints are exact doubles, the quotient of
// their nearest doubles beyond.
double runtime_quotient(std::int64_t a, std::int64_t b) {
  if (!exact_double(a) || !exact_double(b)) return static_cast<double>(a) / static_cast<double>(b);
  if (a == 0) return (b < 0) ? -0.0 : 0.0;
  Rational q{BigInt(static_cast<long>(a)), BigInt(static_cast<long>(b))};
  q.canonicalize();
  return rational_to_double(q);
}

TEST(IntDivision, QuotientsFollowPythonUpTo2To53AndTheDoublesBeyond) {
  struct Row {
    std::int64_t a, b;
    double expected;
  };
  const Row rows[] = {
      {0, 5, 0x0.0p+0},
      {0, -5, -0x0.0p+0},
      {1, 1, 0x1.0p+0},
      {-1, 1, -0x1.0p+0},
      {1, -1, -0x1.0p+0},
      {1, 3, 0x1.5555555555555p-2},
      {-1, 3, -0x1.5555555555555p-2},
      {2, 3, 0x1.5555555555555p-1},
      {9007199254740992, 1, 0x1.0p+53},
      {9007199254740992, 3, 0x1.5555555555555p+51},
      {-9007199254740992, 3, -0x1.5555555555555p+51},
      {9007199254740992, -7, -0x1.2492492492492p+50},
      {1, 9007199254740992, 0x1.0p-53},
      {-1, -9007199254740992, 0x1.0p-53},
      // Past 2^53 the nearest doubles are divided (Python: ...556p+51,
      // -...493p+50 and 0x1.7ffffffffffffp-52 for the next three).
      {9007199254740993, 1, 0x1.0p+53},
      {9007199254740993, 3, 0x1.5555555555555p+51},
      {-9007199254740993, 7, -0x1.2492492492492p+50},
      {3, 9007199254740993, 0x1.8p-52},
      {9007199254740993, 9007199254740992, 0x1.0p+0},
      {9223372036854775807, 3, 0x1.5555555555555p+61},
      {kMin, 3, -0x1.5555555555555p+61},
      {kMin, -1, 0x1.0p+63},
      {9223372036854775807, 4611686018427387905, 0x1.0p+1},
      {1000000000000000000, 7, 0x1.fb87d085a0925p+56},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + " / " + std::to_string(row.b));
    EXPECT_TRUE(IsValue(py_div(I(row.a), I(row.b)), F(row.expected)));
  }
}

TEST(IntDivision, ZeroDivisorsAndBigIntegersKeepTheirOutcomes) {
  for (const std::int64_t a : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-9007199254740993}, kMin}) {
    SCOPED_TRACE(a);
    EXPECT_TRUE(IsError(py_div(I(a), I(0)), PyError::zero_division()));
  }
  EXPECT_TRUE(IsError(py_div(B(true), B(false)), PyError::zero_division()));
  EXPECT_TRUE(IsValue(py_div(B(true), I(-2)), F(-0.5)));
  // An exact quotient of 0 is +0.0 (Python: -0.0).
  EXPECT_TRUE(IsValue(py_div(I(0), Big("-1000000000000000000000000000000")), F(0.0)));
  EXPECT_TRUE(IsValue(py_div(Big("1000000000000000000000000000000"), I(3)), F(0x1.0d43b7bc05df1p+98)));
}

TEST(IntDivision, RandomQuotientsMatchTheirDefinition) {
  std::mt19937_64 random(20240611);
  // Magnitudes of every bit length, so that both sides of 2^53 are met often.
  auto draw = [&random] {
    const unsigned bits = static_cast<unsigned>(random() % 64);
    const std::uint64_t magnitude = bits == 0 ? 0 : random() >> (64 - bits);
    const auto value = static_cast<std::int64_t>(magnitude >> 1);
    return (random() & 1) ? -value : value;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t a = draw();
    std::int64_t b = draw();
    if (b == 0) b = 1;
    const double expected = runtime_quotient(a, b);
    ASSERT_TRUE(IsValue(py_div(I(a), I(b)), F(expected))) << a << " / " << b;
  }
}

TEST(IntDivision, EachFormCountsOneStepAndMeetsTheLimit) {
  for (const std::int64_t a : {std::int64_t{6}, std::int64_t{9007199254740993}}) {
    SCOPED_TRACE(a);
    const std::uint64_t before = work_steps();
    ASSERT_TRUE(py_div(I(a), I(3)).ok());
    EXPECT_EQ(work_steps() - before, 1u);
    work_limit_arm_allowance(0);
    EXPECT_TRUE(IsError(py_div(I(a), I(3)), work_limit_error()));
    EXPECT_TRUE(work_limit_take_hit());
    work_limit_disarm();
  }
}

}  // namespace
}  // namespace qv
