#include <gtest/gtest.h>

#include <string>

#include "text/text_util.h"
#include "text/unicode.h"

namespace qv {
namespace {

// ASCII texts are lowered without ICU; ICU must agree on every character.
TEST(LowerText, AsciiAgreesWithUnicodeLowercase) {
  std::string every;
  for (int c = 1; c < 0x80; ++c) every.push_back(static_cast<char>(c));
  EXPECT_EQ(lower_text(every), utf8_lower(every));
  EXPECT_EQ(lower_text("REAR Wheel"), "rear wheel");
  EXPECT_EQ(lower_text("ÄRGER"), "ärger");
  EXPECT_EQ(lower_text("A\xFFZ"), "a\xFFz");  // not UTF-8: ASCII letters only
}

// ASCII characters are decided without decoding, unless a stray
// continuation byte makes them part of one character.
TEST(TrimWhiteSpace, AsciiUnicodeAndBrokenBytes) {
  struct Case {
    std::string text;
    std::string trimmed;
    std::string leading_trimmed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", "", ""},
           {" \t\r\n\v\f", "", ""},
           {"  m/s  ", "m/s", "m/s  "},
           {"\xC2\xA0km/h\xE2\x80\x83", "km/h", "km/h\xE2\x80\x83"},  // no-break space, em space
           {"\x1Fx\x1F", "\x1Fx\x1F", "\x1Fx\x1F"},                    // not White_Space
           {" \x80x", " \x80x", " \x80x"},  // the space and the stray byte read as one character
           {"x \x80", "x \x80", "x \x80"},
           {"\t\xC2\xA0 a b \xC2\xA0\t", "a b", "a b \xC2\xA0\t"},
       }) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
    EXPECT_EQ(trim_leading_white_space(c.text), c.leading_trimmed) << c.text;
  }
}

}  // namespace
}  // namespace qv
