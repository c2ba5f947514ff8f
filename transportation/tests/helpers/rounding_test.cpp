/*
 * Checks rounding of results to twelve significant digits, the unit scalers built on it, and chop,
 * which clears numerical noise. The rounding is compared in three ways: with a hand-written table,
 * with a data file of expected values, and with a slow reference that goes through text, over a
 * large set of generated doubles. The last tests fix the work steps of these functions and what
 * happens when none are left.
 */
#include "procedures/rounding.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Numbers of the real kinds come out as floats, so 5 becomes 5.0 and 1/3 becomes 0.333333333333.
// Booleans, None and strings pass through unchanged, and infinities and NaN stay as they are.
// Lists and tuples are rounded entry by entry and both come back as lists; a single Complex inside
// one fails the whole call.
TEST(RoundResult, NumbersBecomeFloatsOfTwelveSignificantDigits) {
  struct Case {
    const char* what;
    PyValue value;
    const char* expected;
  };
  const Case cases[] = {
      {"Int 0", I(0), "ok: 0.0"},
      {"Int 5", I(5), "ok: 5.0"},
      {"0.1 + 0.2", F(0.1 + 0.2), "ok: 0.3"},
      {"2/3", F(2.0 / 3.0), "ok: 0.666666666667"},
      {"123.4567890123456", F(123.4567890123456), "ok: 123.456789012"},
      {"1.0000000000005", F(1.0000000000005), "ok: 1.0"},
      {"1e16", F(1e16), "ok: 1e+16"},
      {"Fraction 1/3", fraction(1, 3), "ok: 0.333333333333"},
      {"big integer", qv::new_int_value(qv::BigInt("123456789012345678901234567890")), "ok: 1.23456789012e+29"},
      {"infinity", F(kInf), "ok: inf"},
      {"minus infinity", F(-kInf), "ok: -inf"},
      {"NaN", F(kNaN), "ok: nan"},
      {"true", PyValue::boolean(true), "ok: True"},
      {"None", PyValue::none(), "ok: None"},
      {"Str", S("rear"), "ok: 'rear'"},
      {"nested", tuple({I(1), list({F(2.0000000000001), S("x")})}), "ok: [1.0, [2.0, 'x']]"},
      {"empty tuple", tuple({}), "ok: []"},
      {"Complex", PyValue::complex(1.0, 2.0), "Type(\"a number is required\")"},
      {"Dict", named({}), "Type(\"a number is required\")"},
      {"list holding a Complex", list({F(1.0), PyValue::complex(0.0, 1.0), F(kNaN)}), "Type(\"a number is required\")"},
      {"integer too large for a float", huge_int(), "Overflow"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(round_result(c.value)), c.expected) << c.what;
}

TEST(RoundResult, ZeroIsAlwaysPositiveZero) {
  for (PyValue zero : {F(-0.0), F(0.0), I(0), fraction(0, 1)}) {
    ValueResult r = round_result(zero);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->is(Kind::Float));
    // The sign bit has to be read directly, because -0.0 == 0.0 is true and an equality test would
    // miss a negative zero.
    EXPECT_FALSE(std::signbit(r->as_float()));
  }
}

TEST(RoundResult, TupleBecomesANewListAndTheInputStaysAsItWas) {
  PyValue inner = list({F(0.1 + 0.2)});
  PyValue outer = tuple({inner});
  ValueResult r = round_result(outer);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->is(Kind::List));
  EXPECT_EQ(qv::value_repr(outer), "([0.30000000000000004],)");
  // The inner list must be new as well: sharing it would let a later change to the result reach
  // the input.
  EXPECT_NE(r->payload<qv::ListObject>().items[0].object(), inner.object());
}

// Rounding against CPython's float(format(x, '.12g')) + 0.0; see gen_round_table.py.
TEST(RoundResult, AgreesWithTheGeneralFormatForManyDoubles) {
  // The directory is a macro joined to the file name as a string literal, so the build must define
  // it as a quoted string.
  std::ifstream table(TORVYN_TEST_DATA_DIR "/round_table.txt");
  ASSERT_TRUE(table.is_open());
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string x_hex, expected_hex;
    fields >> x_hex >> expected_hex;
    // strtod reads hexadecimal floats, which carry the exact bits of a double; a decimal column
    // would add a rounding of its own.
    double x = std::strtod(x_hex.c_str(), nullptr);
    double expected = std::strtod(expected_hex.c_str(), nullptr);
    ValueResult r = round_result(F(x));
    ASSERT_TRUE(r.ok()) << x_hex;
    EXPECT_EQ(r->as_float(), expected) << x_hex;
    ++rows;
  }
  // Guards against an empty or cut-off data file, with which the loop would pass having compared
  // little or nothing.
  EXPECT_GT(rows, 400);
}

// The digits of the general format with precision 12, read back: what
// rounding to 12 significant digits means, done the slow way.
double twelve_digits_through_text(double x) {
  // Twelve digits need at most 19 characters, as in -1.23456789012e-308, so the buffer has room to
  // spare.
  char text[32];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
  // from_chars leaves its target alone when it cannot deliver a value, so the variable starts from
  // x and is never uninitialised.
  double rounded = x;
  std::from_chars(text, written.ptr, rounded);
  // Adding 0.0 turns -0.0 into +0.0 and changes no other value, matching the rule that a rounded
  // zero is positive.
  return rounded + 0.0;
}

// Doubles of every kind the rounding may meet: any bit pattern, decimals of
// 12 to 17 digits across the range where plain arithmetic is used, decimals
// one digit past 12 that end in 5 (the halves) and their neighbours, and the
// neighbours of powers of ten.
std::vector<double> doubles_to_round(std::mt19937_64& random) {
  std::vector<double> xs;
  std::uniform_int_distribution<int> exponent(-40, 45);
  std::uniform_int_distribution<int> digit_count(12, 17);
  for (int i = 0; i < 300000; ++i) {
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    // Random bits can also form infinities, NaN or zero; those have their own rows in the table
    // above.
    if (std::isfinite(any) && any != 0.0) xs.push_back(any);

    const int digits = digit_count(random);
    const std::uint64_t mantissa = random() % 100000000000000000ull;
    std::string text = std::to_string(mantissa % static_cast<std::uint64_t>(std::pow(10.0, digits))) + "e" +
                       std::to_string(exponent(random));
    xs.push_back(std::strtod(text.c_str(), nullptr));

    // A random twelve-digit number with a 5 appended, such as 1234567890125: the thirteenth digit
    // lies halfway between two results. Most such decimals with an exponent are not exact doubles,
    // so the nearest double falls slightly to one side, and its neighbours on both sides are added
    // to catch a wrong decision.
    const std::uint64_t half = (100000000000ull + random() % 900000000000ull) * 10 + 5;
    const double tie = std::strtod((std::to_string(half) + "e" + std::to_string(exponent(random))).c_str(), nullptr);
    xs.push_back(tie);
    xs.push_back(std::nextafter(tie, 0.0));
    xs.push_back(std::nextafter(tie, kInf));
  }
  // Around a power of ten the number of digits before the point changes, so an exponent estimated
  // one too high or too low would show here. Each of the 71 powers adds itself and 40 neighbours
  // on either side, 81 values.
  for (int power = -30; power <= 40; ++power) {
    const double ten = std::pow(10.0, power);
    double below = ten, above = ten;
    for (int step = 0; step < 40; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, kInf);
      xs.insert(xs.end(), {below, above});
    }
    xs.push_back(ten);
  }
  return xs;
}

TEST(RoundResult, AgreesWithTheGeneralFormatForMillionsOfRandomDoubles) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may draw different values in another one.
  std::mt19937_64 random(20261212);
  int checked = 0;
  for (double x : doubles_to_round(random)) {
    for (double signed_x : {x, -x}) {
      ValueResult r = round_result(F(signed_x));
      ASSERT_TRUE(r.ok());
      const double expected = twelve_digits_through_text(signed_x);
      const double got = r->as_float();
      // Comparing the bytes is stricter than ==, as it also tells -0.0 from 0.0. The ASSERT stops
      // at the first mismatch instead of printing up to millions of them.
      ASSERT_EQ(std::memcmp(&expected, &got, sizeof expected), 0)
          << std::hexfloat << signed_x << " gave " << got << " instead of " << expected;
      ++checked;
    }
  }
  // The decimals, the ties with their neighbours and the powers of ten alone give 2 * (300000 * 4
  // + 71 * 81) = 2411502 checks, so the bound holds however many random bit patterns are dropped.
  EXPECT_GT(checked, 2000000);
}

// The factors are 3.6, 1000 and 3600: 27.7778 * 3.6 = 100.00008. For a string the multiplication
// fails first, so its error is reported and the rounding is not reached.
TEST(Scalers, MultiplyThenRound) {
  EXPECT_EQ(outcome(to_kmh(F(27.7778))), "ok: 100.00008");
  EXPECT_EQ(outcome(to_kmh(I(10))), "ok: 36.0");
  EXPECT_EQ(outcome(per_km(F(0.05))), "ok: 50.0");
  EXPECT_EQ(outcome(per_hour(I(1))), "ok: 3600.0");
  EXPECT_EQ(outcome(per_hour(F(0.5))), "ok: 1800.0");
  EXPECT_EQ(outcome(to_kmh(S("fast"))), "Type(\"unsupported operand for *\")");
}

// A value becomes 0.0 when its size is at most 1e-12 times the size of the scale, the bound
// included; the sign of the scale does not matter. With a zero scale only zero itself meets the
// bound, so 1e-20 is kept. Values above the bound are returned as they came, neither rounded nor
// converted, and NaN stays because it compares false.
TEST(Chop, NoiseAgainstTheScaleBecomesZero) {
  struct Case {
    const char* what;
    PyValue x;
    PyValue scale;
    const char* expected;
  };
  const Case cases[] = {
      {"the bound itself", F(1e-12), F(1.0), "ok: 0.0"},
      {"above the bound", F(2e-12), F(1.0), "ok: 2e-12"},
      {"negative noise", F(-1e-13), F(-1.0), "ok: 0.0"},
      {"Int zero, zero scale", I(0), I(0), "ok: 0.0"},
      {"tiny against zero scale", F(1e-20), I(0), "ok: 1e-20"},
      {"NaN", F(kNaN), F(1.0), "ok: nan"},
      {"not rounded", F(0.1 + 0.2), F(1.0), "ok: 0.30000000000000004"},
      {"Int stays Int", I(7), F(1.0), "ok: 7"},
      {"Str", S("x"), F(1.0), "Type(\"unsupported operand for abs\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(chop(c.x, c.scale)), c.expected) << c.what;
}

TEST(WorkSteps, RoundingScalersAndChop) {
  EXPECT_EQ(steps_of([] { (void)round_result(F(1.5)); }), 1u);
  EXPECT_EQ(steps_of([] { (void)round_result(I(7)); }), 1u);
  EXPECT_EQ(steps_of([] { (void)round_result(F(0.0)); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(F(-0.0)); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(F(kInf)); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(F(kNaN)); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(PyValue::none()); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(PyValue::boolean(true)); }), 0u);
  EXPECT_EQ(steps_of([] { (void)round_result(S("x")); }), 0u);
  // Only 1.0, 2.0 and 3 are charged; the zero, the string and the lists themselves cost nothing.
  EXPECT_EQ(steps_of([] { (void)round_result(list({F(1.0), F(0.0), list({F(2.0), I(3)}), S("x")})); }), 3u);
  // One step for the multiplication and one for the rounding.
  EXPECT_EQ(steps_of([] { (void)to_kmh(F(10.0)); }), 2u);
  EXPECT_EQ(steps_of([] { (void)per_hour(I(0)); }), 1u);  // the product is zero: no rounding step
  EXPECT_EQ(steps_of([] { (void)per_km(F(0.05)); }), 2u);
  // chop costs the same two steps whether or not the value is cleared.
  EXPECT_EQ(steps_of([] { (void)chop(F(1.0), F(1.0)); }), 2u);
  EXPECT_EQ(steps_of([] { (void)chop(F(0.0), F(1.0)); }), 2u);
}

TEST(WorkSteps, LimitErrorsPassThrough) {
  NoStepsLeft limit;
  EXPECT_EQ(outcome(round_result(F(1.5))), "Unsupported(\"work limit\")");
  // Rounding a zero takes no step, so it still succeeds when none are left.
  EXPECT_EQ(outcome(round_result(F(0.0))), "ok: 0.0");
  EXPECT_EQ(outcome(to_kmh(F(1.0))), "Unsupported(\"work limit\")");
  EXPECT_EQ(outcome(chop(F(1.0), F(1.0))), "Unsupported(\"work limit\")");
}

}  // namespace
}  // namespace transport
