// How far each letter moved between a text input and a text output.
#include <gtest/gtest.h>

#include "figures/kinds.h"
#include "kinds_util.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::value;

// Wraps one text input named message and the given values in a context and asks for the bars. The
// spec and the input must carry the same name, since the spec holds the type and the input holds
// the text.
std::optional<FigureBody> shifts(const std::string& in, const std::vector<FigureValue>& values) {
  FigureInputSpec text;
  text.name = "message";
  text.type_word = "text";
  const std::vector<NamedInput> inputs{{"message", raw_text(in)}};
  FigureContext context = test::context_with(values);
  context.input_specs = {text};
  context.inputs = inputs;
  return letter_shift_bars(context);
}

TEST(LetterShift, ShiftsAlongTheAlphabet) {
  // Each letter moves one place: a to b, b to c, c to d. The number n is no text, so cipher is
  // what message is compared with.
  std::optional<FigureBody> body = shifts("abc", {value("n", "3"), value("cipher", "\"bcd\"")});
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "How far each letter of message moves");
  EXPECT_EQ(body->caption,
            "For each letter of message and the same position of cipher: how many places along the alphabet "
            "(A to Z, wrapping round) it moved.");
  for (const char* label : {">ab</text>", ">bc</text>", ">cd</text>"}) {
    EXPECT_NE(body->svg_body.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(count_of(body->svg_body, "class=\"qvp-bt\" x=\""), 3);
  EXPECT_EQ(count_of(body->svg_body, ">1</text>"), 3 + 1);  // three bar values and the tick at 1

  // Twelve characters but ten letters: the comma and the space get no bar label. Capitals count
  // like small letters, H to K being 3.
  body = shifts("Hello, world", {value("c", "\"Khoor, zruog\"")});
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "text-anchor=\"middle\">3</text>"), 10);  // all value labels read 3
}

TEST(LetterShift, LimitsAndMismatches) {
  EXPECT_FALSE(shifts("z", {value("c", "\"a\"")}));
  EXPECT_FALSE(shifts("abc", {value("c", "\"bcde\"")}));
  // 45 letters are cut to 40 bars and the caption says so; exactly 40, below, is not a cut.
  const std::string long_text(45, 'a');
  std::optional<FigureBody> body = shifts(long_text, {value("c", "\"" + std::string(45, 'b') + "\"")});
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->caption.ends_with(" it moved (first 40 letters)."));
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b\""), 40);
  body = shifts(std::string(40, 'a'), {value("c", "\"" + std::string(40, 'b') + "\"")});
  EXPECT_TRUE(body->caption.ends_with(" it moved."));
}

}  // namespace
}  // namespace qv::fig
