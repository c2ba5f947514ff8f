#include <gtest/gtest.h>

#include <string>

#include "app/style.h"

namespace torvyn {
namespace {

// A stand-in for the toolkit's word wrap: every character one unit wide, a
// break after a space or after punctuation, as the toolkit allows.
const char* fixed_width_wrap(const char* s, const char* end, float width) {
  const char* last_break = nullptr;
  const char* at = s;
  for (; at < end && at - s < static_cast<long>(width); ++at) {
    if (*at == '\n') return at;
    if (*at == ' ') last_break = at;
    if ((*at == '.' || *at == ',') && at + 1 < end && at[1] != ' ') last_break = at + 1;
  }
  if (at >= end) return end;
  return last_break && last_break > s ? last_break : at;
}

TEST(WrappedText, NumbersAreNeverBrokenAtTheirDecimalPoint) {
  const struct {
    const char* text;
    float width;
    const char* expected;
  } cases[] = {
      // The toolkit would break after "113."; the number moves to the next line whole.
      {"distance 113.471 m", 13, "distance\n113.471 m"},
      {"flows 1,200 and 800", 8, "flows\n1,200\nand 800"},
      // Nor is an ellipsis torn apart.
      {"centre of... varies", 11, "centre\nof...\nvaries"},
      // A sentence's full stop before a space is still a place to break.
      {"It stops. Then it waits", 10, "It stops.\nThen it\nwaits"},
      {"short", 40, "short"},
      {"line one\nline two", 40, "line one\nline two"},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped_text(c.text, c.width, fixed_width_wrap), c.expected) << c.text;
}

TEST(WrappedText, AWrapPositionInsideANumberMovesToTheSpaceBeforeIt) {
  const std::string text = "is 113.471 m";
  const char* begin = text.data();
  const char* end = begin + text.size();
  EXPECT_EQ(keep_numbers_whole(begin, begin + 7, end), begin + 2);  // after "113."
  EXPECT_EQ(keep_numbers_whole(begin, begin + 3, end), begin + 3);  // at the number's start
  const std::string whole = "113.471";
  EXPECT_EQ(keep_numbers_whole(whole.data(), whole.data() + 4, whole.data() + whole.size()), whole.data() + 4);
}

}  // namespace
}  // namespace torvyn
