/*
 * Checks round_to_significant_digits bit for bit against a reference that prints the double with
 * to_chars at the wanted precision and reads the text back with from_chars. A table at twelve
 * digits pins ties, carries into the next power of ten and both ends of the range, with literal
 * results beside the reference. Zeros, infinities and NaN have their own test. A seeded random run
 * then compares the two at each digit count from 1 to kMostRoundedDigits, leaving out inputs whose
 * rounded text no longer fits a double.
 */
#include "num/decimal_round.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>

namespace qv {
namespace {

// The definition: the general-format text with that precision, read back;
// NaN when the text does not read back as a double (beyond the range).
double through_text(double x, int digits) {
  // General format needs at most the digits plus seven characters: a sign, a point and an exponent
  // such as e-308. So 40 holds up to 33 digits.
  char text[40];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, digits);
  double read = 0.0;
  // Rounding up can leave the range: the largest double at one digit prints as 2e+308, which
  // from_chars reports as out of range.
  if (std::from_chars(text, written.ptr, read).ec != std::errc()) return std::numeric_limits<double>::quiet_NaN();
  return read;
}

// Comparing with == would accept -0.0 for 0.0; comparing bytes does not.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RoundToSignificantDigits, HardCasesAtTwelveDigits) {
  const double largest = std::numeric_limits<double>::max();
  const double smallest_normal = std::numeric_limits<double>::min();
  const double smallest = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* what;
    double x;
    double expected;
  };
  // Dropping the last digit of 1234567890125 lies exactly halfway between ...120 and ...130, and
  // the even digit 2 wins. The next double up is only 2^-12 larger, yet must go to ...130.
  const Case cases[] = {
      // 13-digit integers ending in 5 are exact: true ties, to even.
      {"tie down to even", 1234567890125.0, 1234567890120.0},
      {"tie up to even", 1234567890135.0, 1234567890140.0},
      {"tie of a half", 100000000000.5, 100000000000.0},
      {"tie of a half, odd", 100000000001.5, 100000000002.0},
      {"tie below one", std::ldexp(123456789012.5, -40), through_text(std::ldexp(123456789012.5, -40), 12)},
      {"just past a tie", std::nextafter(1234567890125.0, 2e12), 1234567890130.0},
      {"just short of a tie", std::nextafter(1234567890135.0, 0.0), 1234567890130.0},
      {"a decimal tie not exact in binary", 0.1234567890125, 0.123456789012},
      {"the next double up", 0.12345678901250001, 0.123456789013},
      {"up to the next power of ten", 999999999999.5, 1e12},
      {"below the next power of ten", 999999999999.4, 999999999999.0},
      {"power of ten", 1e22, 1e22},
      {"power of ten beyond the exact ones", 1e23, 1e23},
      {"power of ten far below one", 1e-300, 1e-300},
      {"just below a power of ten", std::nextafter(1e-5, 0.0), 1e-5},
      {"just above a power of ten", std::nextafter(1e15, 2e15), 1e15},
      {"largest double", largest, 1.79769313486e308},
      {"smallest normal", smallest_normal, 2.22507385851e-308},
      {"smallest subnormal", smallest, smallest},
      {"a subnormal", 3 * smallest, 1.48219693752e-323},
      {"a large subnormal", std::nextafter(smallest_normal, 0.0), 2.22507385851e-308},
      {"negative", -2.0 / 3.0, -0.666666666667},
      {"sum with noise", 0.1 + 0.2, 0.3},
  };
  for (const Case& c : cases) {
    const double got = round_to_significant_digits(c.x, 12);
    EXPECT_TRUE(same_bits(got, c.expected)) << c.what << ": " << std::hexfloat << got << " for " << c.expected;
    // Holds the literal in the table to the reference as well, so a mistyped expectation shows up
    // here.
    EXPECT_TRUE(same_bits(got, through_text(c.x, 12))) << c.what;
  }
}

TEST(RoundToSignificantDigits, ZeroInfinitiesAndNaNComeBackAsTheyAre) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, inf, -inf}) EXPECT_TRUE(same_bits(round_to_significant_digits(x, 12), x));
  // Only NaN-ness is checked, since the payload bits are not part of the contract tested here.
  EXPECT_TRUE(std::isnan(round_to_significant_digits(std::numeric_limits<double>::quiet_NaN(), 12)));
}

// Any bit pattern, doubles spread over the magnitudes results take, and
// exact ties scaled by powers of two with their neighbours, at every count
// of digits. The sweep over 10^8 doubles is bench/tools/rounding_sweep.
TEST(RoundToSignificantDigits, AgreesWithTheTextForRandomDoubles) {
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> decade(-15.0, 15.0);
  std::uniform_int_distribution<int> twos(-60, 60);
  int checked = 0;
  for (int digits = 1; digits <= kMostRoundedDigits; ++digits) {
    for (int i = 0; i < 20000; ++i) {
      const std::uint64_t bits = random();
      double any;
      std::memcpy(&any, &bits, sizeof any);
      const double usual = std::pow(10.0, decade(random));
      // The shift leaves 52 random bits, scaled into [0, 1), so whole runs from 0 to 10^digits -
      // 1.
      const double whole = std::floor(std::ldexp(static_cast<double>(random() >> 12), -52) * std::pow(10.0, digits));
      // With two digits, whole 12 and scale 2^0 this is 12.5, halfway between 12 and 13.
      const double tie = std::ldexp(whole + 0.5, twos(random));
      for (double x : {any, usual, -usual, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
        // Random bits with all exponent bits set are infinities or NaN.
        if (!std::isfinite(x)) continue;
        const double expected = through_text(x, digits);
        if (std::isnan(expected)) continue;  // beyond the range when read back: not a rounding question
        ASSERT_TRUE(same_bits(round_to_significant_digits(x, digits), expected))
            << digits << " digits of " << std::hexfloat << x;
        ++checked;
      }
    }
  }
  // Each digit count tries 20000 times 6 values, 120000 in all, so passing a million needs at
  // least nine counts and shows that the skips did not empty the test.
  EXPECT_GT(checked, 1000000);
}

}  // namespace
}  // namespace qv
