/*
 * Checks how Python values turn into doubles, complex numbers and exact rationals, and how a
 * double turns into a ratio. The expected values sit at the edges of rounding: ties at 53 bits,
 * the subnormal range, overflow and signed zero. Large and tiny inputs are built exactly with GMP,
 * so the only rounding is that of the function under test. A BigInt too large for a double is an
 * error, whereas a Fraction or multi-precision float of that size becomes infinity.
 */
#include "py/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace qv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSmallest = std::numeric_limits<double>::denorm_min();

// canonicalize() reduces the fraction and makes its denominator positive, a form GMP requires
// before rationals are compared or used in arithmetic.
Rational ratio(const char* num, const char* den) {
  Rational q{BigInt(num), BigInt(den)};
  q.canonicalize();
  return q;
}

// Shifts the denominator, which starts at 1, to get num / 2^den_power exactly, even for 2^-1200,
// which no double can hold. An even num shares a factor with the denominator, so the result must
// be reduced: 2 / 2^3 becomes 1/4.
Rational pow2_ratio(long num, unsigned long den_power) {
  Rational q(num);
  mpz_mul_2exp(q.get_den_mpz_t(), q.get_den_mpz_t(), den_power);
  q.canonicalize();
  return q;
}

BigInt pow2(unsigned long k) {
  BigInt z;
  mpz_ui_pow_ui(z.get_mpz_t(), 2, k);
  return z;
}

// Stricter than == on zeros, since 0.0 and -0.0 differ by sign, and looser on nans, since two nans
// with the same sign bit match.
bool same_double(double a, double b) {
  return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

TEST(ValueToFloat, EveryKind) {
  struct Case {
    const char* what;
    PyValue value;
    double expected;
  };
  // 2^53 + 1 lies halfway between two doubles and goes to the even one, 2^53. Fractions outside
  // the double range do not fail: 2^1100 gives infinity, and -2^-1200 gives a zero that keeps its
  // minus sign.
  std::vector<Case> cases = {
      {"True", PyValue::boolean(true), 1.0},
      {"False", PyValue::boolean(false), 0.0},
      {"Int", PyValue::integer(-7), -7.0},
      {"Int rounds to nearest", PyValue::integer((std::int64_t{1} << 53) + 1), 9007199254740992.0},
      {"Float", PyValue::floating(-0.0), -0.0},
      {"BigInt", new_int_value(pow2(64)), 18446744073709551616.0},
      {"Fraction 1/3", new_fraction_value(Rational(1, 3)), 1.0 / 3.0},
      {"Fraction -1/2", new_fraction_value(Rational(-1, 2)), -0.5},
      {"Fraction beyond the range", new_fraction_value(Rational(pow2(1100))), kInf},
      {"Fraction below the range", new_fraction_value(pow2_ratio(-1, 1200)), -0.0},
  };
  for (const auto& c : cases) {
    auto d = value_to_float(c.value);
    ASSERT_TRUE(d.ok()) << c.what;
    EXPECT_TRUE(same_double(*d, c.expected)) << c.what << ": " << *d;
  }
}

// Answers a fixed 0.5, so the test can tell that both the float and the complex conversion take
// their number from to_f64().
struct MpfHalf : MpfPayload {
  double to_f64() const override { return 0.5; }
};

TEST(ValueToFloat, MpfRoundsThroughItsPayload) {
  PyValue mpf = PyValue::from_object(Kind::Mpf, new MpfHalf());
  auto d = value_to_float(mpf);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(*d, 0.5);
  auto c = value_to_complex(mpf);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->re, 0.5);
}

TEST(ValueToFloat, Failures) {
  struct Case {
    const char* what;
    PyValue value;
    PyError expected;
  };
  // Two kinds of failure are kept apart: an integer that rounds beyond the largest double is an
  // overflow, while a value that is not a real number is a type error. A Complex belongs to the
  // second group even when its imaginary part is zero.
  std::vector<Case> cases = {
      {"BigInt 2^1024", new_int_value(pow2(1024)), PyError::overflow()},
      {"BigInt -2^1024", new_int_value(-pow2(1024)), PyError::overflow()},
      // Exactly halfway between the largest double and 2^1024: ties to even, which overflows.
      {"BigInt at the overflow tie", new_int_value(pow2(1024) - pow2(970)), PyError::overflow()},
      {"Str", new_str_value("1.5"), PyError::type("a number is required")},
      {"None", PyValue::none(), PyError::type("a number is required")},
      {"Complex", PyValue::complex(1, 0), PyError::type("a number is required")},
      {"List", new_list_value({}), PyError::type("a number is required")},
  };
  for (const auto& c : cases) {
    auto d = value_to_float(c.value);
    ASSERT_FALSE(d.ok()) << c.what;
    EXPECT_EQ(d.error(), c.expected) << c.what << ": " << d.error().debug_text();
  }
  // One less than the tie rounds down to the largest double, 2^1024 - 2^971, so the overflow error
  // begins exactly at 2^1024 - 2^970.
  auto below_tie = value_to_float(new_int_value(pow2(1024) - pow2(970) - 1));
  ASSERT_TRUE(below_tie.ok());
  EXPECT_EQ(*below_tie, std::numeric_limits<double>::max());
}

TEST(BigIntToDouble, RoundsHalfToEven) {
  const BigInt base = pow2(64);  // ulp of the result is 2^12 here
  struct Case {
    const char* what;
    BigInt value;
    double expected;
  };
  // Doubles are 4096 apart just above 2^64, so an excess of 2048 is a tie. 2^64 + 2048 goes down
  // to 2^64, whose last kept bit is even, and one more goes up to 2^64 + 4096. From 2^64 + 4096 +
  // 2048 the even neighbour is the upper one, 2^64 + 8192.
  std::vector<Case> cases = {
      {"tie, even below", base + pow2(11), 18446744073709551616.0},
      {"just above the tie", base + pow2(11) + 1, 18446744073709555712.0},
      {"tie, even above", base + pow2(12) + pow2(11), 18446744073709559808.0},
      {"just below the tie", base + pow2(12) + pow2(11) - 1, 18446744073709555712.0},
      {"negative tie", -(base + pow2(11)), -18446744073709551616.0},
      // A sticky bit far below the 53 kept bits still breaks the tie upward.
      {"distant sticky bit", pow2(1000) + pow2(947) + 1, std::ldexp(1.0 + std::ldexp(1.0, -52), 1000)},
  };
  for (const auto& c : cases) EXPECT_EQ(bigint_to_double(c.value), c.expected) << c.what;
}

TEST(RationalToDouble, SubnormalRangeRoundsOnce) {
  struct Case {
    const char* what;
    Rational value;
    double expected;
  };
  // Down here doubles are multiples of the smallest subnormal, 2^-1074. 3 / 2^1075 is 1.5 of them
  // and 5 / 2^1075 is 2.5; both are ties and go to the even multiple, 2. 1 / 2^1075 ties to zero,
  // but adding as little as 2^-1200 lifts it to the smallest subnormal.
  std::vector<Case> cases = {
      {"half the smallest subnormal is a tie to zero", pow2_ratio(1, 1075), 0.0},
      {"just above half the smallest", pow2_ratio(1, 1075) + pow2_ratio(1, 1200), kSmallest},
      {"three quarters of the smallest", pow2_ratio(3, 1076), kSmallest},
      {"negative three quarters", pow2_ratio(-3, 1076), -kSmallest},
      {"1.5 smallest ties to 2 smallest", pow2_ratio(3, 1075), 2 * kSmallest},
      {"2.5 smallest ties to 2 smallest", pow2_ratio(5, 1075), 2 * kSmallest},
      {"far below the range", pow2_ratio(1, 5000), 0.0},
      {"negative far below the range", pow2_ratio(-1, 5000), -0.0},
      // Rounding first to 53 bits makes a tie here that a second rounding
      // would carry up to 2^-1022.
      {"largest subnormal plus a third of its ulp",
       pow2_ratio((1L << 52) - 1, 1074) + Rational(1, 3) * pow2_ratio(1, 1074), std::ldexp((1L << 52) - 1, -1074)},
      {"1/3", Rational(1, 3), 1.0 / 3.0},
      {"0.1 from digits", ratio("1", "10"), 0.1},
      {"largest double", Rational(BigInt(pow2(1024) - pow2(971))), std::numeric_limits<double>::max()},
      {"rounds to 2^1024", Rational(BigInt(pow2(1024) - pow2(970))), kInf},
      {"zero", Rational(0), 0.0},
  };
  for (const auto& c : cases) {
    double d = rational_to_double(c.value);
    EXPECT_TRUE(same_double(d, c.expected)) << c.what << ": " << d;
  }
}

TEST(ValueToComplex, NumbersOnly) {
  // A real number gets an imaginary part of +0.0, sign included, while a Complex passes both parts
  // through, so its -0.0 survives. A value with no complex form gives an empty optional, not an
  // error.
  auto two = value_to_complex(PyValue::integer(2));
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->re, 2.0);
  EXPECT_TRUE(same_double(two->im, 0.0));
  auto c = value_to_complex(PyValue::complex(1.5, -0.0));
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->re, 1.5);
  EXPECT_TRUE(same_double(c->im, -0.0));
  auto half = value_to_complex(new_fraction_value(Rational(1, 2)));
  ASSERT_TRUE(half.has_value());
  EXPECT_EQ(half->re, 0.5);
  EXPECT_FALSE(value_to_complex(new_str_value("1")).has_value());
  EXPECT_FALSE(value_to_complex(PyValue::none()).has_value());
  // A BigInt beyond the double range has no complex form (the error is dropped).
  EXPECT_FALSE(value_to_complex(new_int_value(pow2(1100))).has_value());
}

TEST(ValueToRational, ExactKindsOnly) {
  EXPECT_EQ(value_to_rational(PyValue::boolean(true)), Rational(1));
  EXPECT_EQ(value_to_rational(PyValue::integer(-5)), Rational(-5));
  EXPECT_EQ(value_to_rational(new_int_value(pow2(70))), Rational(pow2(70)));
  EXPECT_EQ(value_to_rational(new_fraction_value(Rational(-1, 2))), Rational(-1, 2));
  // A Float is refused although it has an exact binary value; float_as_integer_ratio is the
  // function that extracts it.
  EXPECT_FALSE(value_to_rational(PyValue::floating(0.5)).has_value());
  EXPECT_FALSE(value_to_rational(new_str_value("1")).has_value());
}

TEST(FloatAsIntegerRatio, ExactBinaryValue) {
  struct Case {
    double x;
    Rational expected;
  };
  // The ratio is that of the stored double, not of the decimal text: 0.1 gives 3602879701896397 /
  // 2^55, not 1/10. Both zeros give 0, so the sign of -0.0 does not survive.
  std::vector<Case> cases = {
      {0.1, ratio("3602879701896397", "36028797018963968")},
      {8.0, Rational(8)},
      {-0.5, Rational(-1, 2)},
      {0.0, Rational(0)},
      {-0.0, Rational(0)},
      {kSmallest, pow2_ratio(1, 1074)},
      {std::numeric_limits<double>::max(), Rational(pow2(1024) - pow2(971))},
      {std::ldexp(3.0, -1060), pow2_ratio(3, 1060)},  // subnormal with a set low bit pattern
  };
  for (const auto& c : cases) {
    auto q = float_as_integer_ratio(c.x);
    ASSERT_TRUE(q.ok()) << c.x;
    EXPECT_EQ(*q, c.expected) << c.x;
    // The denominator must stay positive, which leaves the sign to the numerator, as in -1/2 for
    // -0.5.
    EXPECT_GT(sgn(q->get_den()), 0);
  }
  // NaN and infinity both lack a ratio but fail differently: NaN is a value error, an infinity an
  // overflow.
  auto nan = float_as_integer_ratio(std::nan(""));
  ASSERT_FALSE(nan.ok());
  EXPECT_EQ(nan.error(), PyError::value("cannot convert NaN to integer ratio"));
  auto inf = float_as_integer_ratio(-kInf);
  ASSERT_FALSE(inf.ok());
  EXPECT_EQ(inf.error(), PyError::overflow());
}

TEST(MpfToF64, RoundsTopWordsToNearestEven) {
  constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;
  struct Case {
    const char* what;
    std::vector<std::uint64_t> words;  // least significant first
    std::int64_t exponent;
    bool negative;
    double expected;
  };
  // The words read as a fraction with its point just above the top bit, scaled by 2^exponent. A
  // lone top bit is 0.5, so exponent 1 gives 1.0; the top two bits are 0.75, so exponent 2 gives
  // 3. A double keeps bits 63 to 11 of a full top word, which makes bit 10 the halfway bit: alone
  // it ties to even, and any lower bit set, even in another word, rounds up.
  std::vector<Case> cases = {
      {"one", {top_bit}, 1, false, 1.0},
      {"1 + 2^-53 ties to even", {top_bit | (std::uint64_t{1} << 10)}, 1, false, 1.0},
      {"1 + 3 * 2^-54 rounds up", {top_bit | (std::uint64_t{3} << 9)}, 1, false, 1.0 + std::ldexp(1.0, -52)},
      {"tie broken by a lower word", {1, top_bit | (std::uint64_t{1} << 10)}, 1, false, 1.0 + std::ldexp(1.0, -52)},
      {"carry out of the top", {~std::uint64_t{0}}, 1, false, 2.0},
      {"negative", {top_bit | (top_bit >> 1)}, 2, true, -3.0},
      {"all-zero words give +0.0", {0, 0}, 5, true, 0.0},
      {"overflow", {top_bit}, 1025, false, kInf},
      {"smallest subnormal", {top_bit}, -1073, false, kSmallest},
      {"below the range", {top_bit}, -1100, true, -0.0},
  };
  for (const auto& c : cases) {
    MpfParts parts;
    parts.negative = c.negative;
    parts.words = c.words;
    parts.exponent = c.exponent;
    EXPECT_TRUE(same_double(mpf_to_f64(parts), c.expected)) << c.what << ": " << mpf_to_f64(parts);
  }
  // Only cls, and for the infinity the sign, is set on these two, so the class has to decide the
  // result without help from words or exponent.
  MpfParts nan;
  nan.cls = MpfParts::Class::NaN;
  EXPECT_TRUE(std::isnan(mpf_to_f64(nan)));
  MpfParts minus_inf;
  minus_inf.cls = MpfParts::Class::Infinite;
  minus_inf.negative = true;
  EXPECT_EQ(mpf_to_f64(minus_inf), -kInf);
}

}  // namespace
}  // namespace qv
