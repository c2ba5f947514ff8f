#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Bytes above 0x7F are negative chars here: none may pass for a digit.
TEST(Ascii, OnlyZeroToNineAreDigitsAmongAllBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(is_ascii_digit(c), byte >= '0' && byte <= '9') << byte;
  }
  EXPECT_FALSE(is_ascii_digit(U'\u0663'));  // ARABIC-INDIC DIGIT THREE
  EXPECT_FALSE(is_ascii_digit(U'\uFF11'));  // FULLWIDTH DIGIT ONE
}

TEST(Ascii, AllDigitsNeedsOneAndTakesNothingElse) {
  struct Case {
    std::string text;
    bool digits;
  };
  const Case cases[] = {
      {"0", true},         {"007", true},    {"", false},     {"-1", false},      {"1 ", false},
      {"1.0", false},      {"\xd9\xa3", false},  {"1\xef\xbc\x91", false},
  };
  for (const Case& c : cases) EXPECT_EQ(all_ascii_digits(c.text), c.digits) << c.text;
}

TEST(Ascii, LowerChangesOnlyAsciiCapitals) {
  EXPECT_EQ(ascii_lower("InFinity"), "infinity");
  EXPECT_EQ(ascii_lower("\xc3\x84@[Z"), "\xc3\x84@[z");  // Ä stays, '@' and '[' border A and Z
  EXPECT_EQ(ascii_lower(""), "");
}

}  // namespace
}  // namespace qv
