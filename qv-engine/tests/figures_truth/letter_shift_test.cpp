// Letter-shift bars of a text input against a text output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/kinds.h"
#include "kinds_pack.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::request;
using test::texts;

// Each bar label joins a letter with the one at its place in the cipher: "Hello, World" becomes
// "Khoor, Zruog", hence HK, eh and WZ. Its comma and space get no bar, which leaves 10 bars for 12
// characters.
TEST(LetterShiftBars, OneBarPerLetterPairWithItsShift) {
  struct Case {
    std::string plain;
    int bars;
    std::vector<std::string> labels;  // some category labels
    std::string caption_end;
  };
  // Five letters past the limit of 40 bars, so the caption must say that it was cut. The case of
  // exactly 40 letters must keep the ordinary ending.
  const std::string forty_five(45, 'a');
  const std::vector<Case> cases = {
      {"abc", 3, {">ad<", ">be<", ">cf<"}, "it moved."},
      {"Hello, World", 10, {">HK<", ">eh<", ">WZ<"}, "it moved."},
      {"xyz", 3, {">xa<", ">yb<", ">zc<"}, "it moved."},
      {std::string(40, 'q'), 40, {">qt<"}, "it moved."},
      {forty_five, 40, {">ad<"}, "it moved (first 40 letters)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    const auto inputs = texts({{"plain", c.plain.c_str()}});
    auto r = request("kt_shift", inputs);
    auto body = letter_shift_bars(r.context);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->title, "How far each letter of plain moves");
    EXPECT_EQ(body->caption,
              "For each letter of plain and the same position of cipher: how many places along the "
              "alphabet (A to Z, wrapping round) " +
                  c.caption_end);
    EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b\""), c.bars);
    for (const std::string& label : c.labels) EXPECT_NE(body->svg_body.find(label), std::string::npos) << label;
    EXPECT_NE(body->svg_body.find(">Shift in the alphabet</text>"), std::string::npos);
    EXPECT_NE(body->svg_body.find(">Letter (in, out)</text>"), std::string::npos);
  }
}

TEST(LetterShiftBars, ShiftsWrapAndIgnoreCase) {
  const auto inputs = texts({{"plain", "Hello"}});
  auto r = request("kt_shift", inputs);
  auto body = letter_shift_bars(r.context);
  ASSERT_TRUE(body);
  // Five bars, each labelled with its shift of 3.
  EXPECT_EQ(count_of(body->svg_body, "text-anchor=\"middle\">3</text>"), 5);

  // Only the gathered cipher is replaced; nothing is solved again. The shift is the letter
  // distance modulo 26 without regard to case: H to a is 0 - 7 + 26 = 19, and l to c is 2 - 11 +
  // 26 = 17.
  r.context.values[2].value = JsonValue::text("abcde");  // H->a wraps to 19, e->b 23, ...
  body = letter_shift_bars(r.context);
  ASSERT_TRUE(body);
  for (const char* shift : {">19</text>", ">23</text>", ">17</text>", ">18</text>", ">16</text>"}) {
    EXPECT_NE(body->svg_body.find(shift), std::string::npos) << shift;
  }
}

TEST(LetterShiftBars, NoFigureWithoutMatchingTexts) {
  // Only one letter is left once the exclamation mark is ignored, too few for a figure.
  const auto one_letter = texts({{"plain", "z!"}});
  auto r = request("kt_shift", one_letter);
  EXPECT_FALSE(letter_shift_bars(r.context));

  const auto inputs = texts({{"plain", "abc"}});
  auto other = request("kt_shift", inputs);
  // Neither text output now fits the three letters of plain: the cipher has two and echo has four.
  other.context.values[2].value = JsonValue::text("ab");  // one letter short, like echo is one too long
  EXPECT_FALSE(letter_shift_bars(other.context));
  other.context.input_specs[0].type_word = "choice";
  // The lengths match again, so only the changed type word of the input can be what prevents the
  // figure.
  other.context.values[2].value = JsonValue::text("bcd");
  EXPECT_FALSE(letter_shift_bars(other.context));
}

}  // namespace
}  // namespace qv::fig
