/*
 * Holds read_decimal_text and read_decimal_prefix to the reading std::from_chars gives. Values are
 * compared by their bits, so an error in the last place or a lost sign on zero fails. The fixed
 * list and the random decimals go through expect_same_bits, while the prefix test applies the same
 * reference to the part of the text that was cut off.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "num/number_read.h"

namespace qv {
namespace {

// The correctly rounded reading that read_decimal_text must give.
double from_chars_reading(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  // from_chars takes no leading plus, so either sign is removed here and a minus is applied at the
  // end, which also turns 0 into -0.0.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // A value out of range sets an error here, so overflowing and underflowing texts are tested on
  // their own further down.
  EXPECT_EQ(ec, std::errc()) << text;
  EXPECT_EQ(end, text.data() + text.size()) << text;
  return negative ? -value : value;
}

void expect_same_bits(std::string_view text) {
  std::optional<double> got = read_decimal_text(text);
  ASSERT_TRUE(got) << text;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(from_chars_reading(text))) << text;
}

// Short decimals take a shortcut past from_chars; the two must agree to the
// bit, at the edges of the shortcut (2^53, 10^22, 19 digits) and beyond them.
TEST(ReadDecimalText, ShortDecimalsAgreeWithFromChars) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must round to the even one,
  // 9007199254740992. 10^22 is the largest power of ten a double holds exactly, hence the pairs
  // 1e22 and 1e23, 1e-22 and 1e-23.
  for (const char* text :
       {"0", "-0", "+0", "0.0", "-0.000", ".5", "5.", "27.7778", "3.4", "0.012", "1500", "1e0", "1E+2", "2.5e-3",
        "9007199254740992", "9007199254740993", "9007199254740991.5", "1e22", "1e23", "1e-22", "1e-23",
        "123456789012345678", "1234567890123456789", "12345678901234567890", "0.1234567890123456789",
        "00000000000000000000001.5", "1.0000000000000000000000", "4.9e-324", "1.7976931348623157e308",
        "0.30000000000000004", "8.98846567431158e307", "1e0022", "1e-0022", "1e00001", "123.456e-5",
        "0.000000000000000000001", "99999999999999999999e-20", "-2.2250738585072014e-308"}) {
    expect_same_bits(text);
  }
}

TEST(ReadDecimalText, RandomDecimalsAgreeWithFromChars) {
  std::mt19937_64 random(20261212);
  auto digits = [&](int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + random() % 10));
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    text += digits(static_cast<int>(random() % 12));
    if (random() % 3 != 0) text += "." + digits(static_cast<int>(random() % 12));
    // Both digit runs can come out empty, leaving "", "-" or "."; the added 7 makes a decimal of
    // them, such as ".7".
    if (text.find_first_of("0123456789") == std::string::npos) text += "7";
    // Exponents run from -30 to 29, and with at most 11 digits on either side of the point no
    // value leaves the range of double.
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    expect_same_bits(text);
  }
}

TEST(ReadDecimalText, NotDecimals) {
  // The whole text must be the number: spaces, underscores, hex, a second sign and digits of
  // another script are refused.
  for (const char* text : {"", ".", "-", "e5", ".e5", "1e", "1e+", "1.2.3", "1e5.0", "1 ", " 1", "0x10", "1_000",
                           "+-1", "--1", "1e99999999999999999999x", "١٢"}) {
    EXPECT_FALSE(read_decimal_text(text)) << text;
  }
  // A well-formed decimal beyond the range is not refused; it becomes infinity or a zero that
  // keeps its sign.
  EXPECT_EQ(read_decimal_text("1e99999"), INFINITY);
  EXPECT_EQ(read_decimal_text("-1e-99999"), -0.0);
  // Checked apart, because -0.0 == 0.0 and the line above would also pass for a positive zero.
  EXPECT_TRUE(std::signbit(*read_decimal_text("-1e-99999")));
  EXPECT_EQ(read_decimal_text("-Infinity"), -INFINITY);
  EXPECT_TRUE(std::isnan(*read_decimal_text("nAn")));
}

// A quantity's number is read off the front of its text: the prefix ends
// where the unit begins, and a short value, when given, is the correctly
// rounded reading of exactly that prefix.
TEST(ReadDecimalPrefix, EndsWhereTheUnitBeginsAndReadsExactly) {
  struct Case {
    const char* text;
    std::size_t end;
    bool short_value;
  };
  // An "e" without digits after it belongs to the unit, so "5e m" ends at 1. "1e23 m" ends at 4
  // but has no short value, since the power is past 10^22. Leading zeros do not count towards the
  // digit limit: the text of 23 characters holds a single significant digit and still has one.
  const Case cases[] = {
      {"27.7778 m/s", 7, true},  {"3.4m/s^2", 3, true},       {"5e m", 1, true},
      {"5e+ m", 1, true},        {"2.5e3km", 5, true},        {"2.5E-3 s", 6, true},
      {".5 h", 2, true},         {"5. h", 2, true},           {"1e12345 m", 7, false},
      {"1e0022 m", 6, true},     {"1e23 m", 4, false},        {"9007199254740993 m", 16, false},
      {"12345678901234567890", 20, false},                    {"0.000000000000000000001", 23, true},
      {"1.5.2", 3, true},        {"7", 1, true},              {"00012", 5, true},
  };
  for (const Case& c : cases) {
    const DecimalPrefix number = read_decimal_prefix(c.text);
    EXPECT_EQ(number.end, c.end) << c.text;
    EXPECT_EQ(number.short_value.has_value(), c.short_value) << c.text;
    if (number.short_value) {
      const double expected = from_chars_reading(std::string_view(c.text).substr(0, number.end));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*number.short_value), std::bit_cast<std::uint64_t>(expected)) << c.text;
    }
  }
  // An end of 0 means no number. A sign or a space in front is not skipped, so a caller has to
  // deal with those first.
  for (const char* text : {"", ".", ".e5", "e5", "-5", "+5", " 5", "m 5", "..5"}) {
    EXPECT_EQ(read_decimal_prefix(text).end, 0u) << text;
  }
}

}  // namespace
}  // namespace qv
