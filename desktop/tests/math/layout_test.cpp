/*
 * Checks the geometry that formula trees get from layout. The fixture's lay() parses a JSON tree
 * and lays it out at size 21 unless told otherwise, and width() measures a single piece of text in
 * the same font, so expected values are measured widths plus fixed fractions of the type size. The
 * tests go from single atoms through rows, scripts, fractions, roots, accents and large operators
 * to delimiters and matrices, and end with malformed trees. Coordinates start at the left end of
 * the baseline with y growing downwards, and items are read by their order in the box, so a change
 * in drawing order breaks these tests too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "math_fixture.h"

namespace torvyn {
namespace {

constexpr float kTol = 1e-3f;

using AtomTest = MathTest;

// Extents depend on the kind of character, not on the glyph. At size 21 the tall class is 0.74 em
// (15.54) and the low one 0.54 em (11.34); depth is 0.22 em (4.62) with a descender or bracket and
// 0.02 em (0.42) otherwise. Empty text counts as a low letter.
TEST_F(AtomTest, HeightAndDepthComeFromCharacterClasses) {
  const std::vector<std::tuple<std::string, float, float>> cases = {
      {"x", 11.34f, 0.42f}, {"y", 11.34f, 4.62f}, {"d", 15.54f, 0.42f}, {"A", 15.54f, 0.42f},
      {"7", 15.54f, 0.42f}, {"(", 15.54f, 4.62f}, {"ω", 11.34f, 0.42f},  {"", 11.34f, 0.42f},
      {"Δ", 15.54f, 0.42f}, {"μ", 11.34f, 4.62f},
  };
  for (const auto& [text, height, depth] : cases) {
    MathBox box = layout_text_atom(text, MathFamily::MathIt, 21, IM_COL32_WHITE, fonts_);
    EXPECT_NEAR(box.height, height, kTol) << text;
    EXPECT_NEAR(box.depth, depth, kTol) << text;
    // A bare atom is not marked single even for one letter; the mark appears when an "i" node is
    // laid out, as the next test shows.
    EXPECT_FALSE(box.single);
  }
}

TEST_F(AtomTest, TextSitsOnTheBaselineAndOnlyOneLetterIdentifiersAreSingle) {
  MathBox box = lay("[\"i\", \"v\"]");
  ASSERT_EQ(box.items.size(), 1u);
  const auto& text = std::get<TextItem>(box.items[0]);
  ImFont* font = fonts_.math_it;
  // Text is placed by its top left corner, so the top sits one scaled ascent above the baseline at
  // y = 0.
  EXPECT_NEAR(text.pos.y, -font->Ascent * 21 / font->FontSize, kTol);
  EXPECT_TRUE(box.single);
  EXPECT_FALSE(lay("[\"i\", \"vw\"]").single);
  EXPECT_FALSE(lay("[\"g\", [[\"i\", \"v\"]]]").single);
  EXPECT_NEAR(std::get<TextItem>(lay("[\"t\", \"if\"]").items[0]).text->size, 0.94f * 21, kTol);
}

TEST_F(AtomTest, SpacesAreEmsOfTheStyleSize) {
  EXPECT_NEAR(lay("[\"s\", 1.0]").width, 21, kTol);
  EXPECT_NEAR(lay("[\"s\", -0.5]").width, -10.5f, kTol);
  // A space whose argument is not a number has no width.
  EXPECT_NEAR(lay("[\"s\", \"x\"]").width, 0, kTol);
  MathBox empty = lay("[\"g\", []]");
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
  EXPECT_EQ(empty.depth, 0);
}

using RowTest = MathTest;

// A relation such as = takes 0.28 em on both sides and a binary sign 0.22 em, so a − b gains 2 *
// 0.22 * 21 = 9.24. A sign at the start of a row, after another operator or after an opening
// bracket is a prefix and gets no gap.
TEST_F(RowTest, OperatorGapsFollowTheClassOfThePreviousAtom) {
  const float a = width("a", 21, MathFamily::MathIt), b = width("b", 21, MathFamily::MathIt);
  const float eq = width("="), minus = width("−"), plus = width("+");
  struct Case {
    std::string row;
    float expected;
  };
  const std::vector<Case> cases = {
      // a = −b: the minus follows an operator, so it is a prefix sign.
      {"[[\"i\",\"a\"],[\"o\",\"=\"],[\"o\",\"−\"],[\"i\",\"b\"]]", a + 2 * 0.28f * 21 + eq + minus + b},
      {"[[\"i\",\"a\"],[\"o\",\"−\"],[\"i\",\"b\"]]", a + 2 * 0.22f * 21 + minus + b},
      {"[[\"o\",\"−\"],[\"i\",\"b\"]]", minus + b},
      {"[[\"r\",\"(\"],[\"o\",\"−\"],[\"i\",\"b\"]]", width("(") + minus + b},
      // a bare string or number in the list is skipped without changing the class
      {"[\"junk\", 4, [\"o\",\"+\"],[\"i\",\"b\"]]", plus + b},
  };
  for (const auto& c : cases) EXPECT_NEAR(lay("[\"g\", " + c.row + "]").width, c.expected, kTol) << c.row;
}

// Outside display style a size below the base shrinks operator gaps to 0.6 of their value: 0.44 *
// 14.91 = 6.56 becomes 3.94. In the last case 1.17 is the explicit space of 1 em plus 0.17 em
// after the comma, which is not shrunk.
TEST_F(RowTest, ReducedSizesShrinkOperatorGapsButNotPunctuation) {
  const float s = 14.91f;  // script size of a formula at 21
  const float a = width("a", s, MathFamily::MathIt), plus = width("+", s);
  MathBox reduced = lay("[\"g\", [[\"i\",\"a\"],[\"o\",\"+\"],[\"i\",\"a\"]]]", s, false, 21);
  EXPECT_NEAR(reduced.width, 2 * a + plus + 2 * 0.22f * 0.6f * s, kTol);
  MathBox display = lay("[\"g\", [[\"i\",\"a\"],[\"o\",\"+\"],[\"i\",\"a\"]]]", s, true, 21);
  EXPECT_NEAR(display.width, 2 * a + plus + 2 * 0.22f * s, kTol);
  const float comma = width(",", s);
  MathBox punct = lay("[\"g\", [[\"p\",\",\"],[\"s\",1.0],[\"i\",\"a\"]]]", s, false, 21);
  EXPECT_NEAR(punct.width, comma + 1.17f * s + a, kTol);
}

TEST_F(RowTest, FunctionWordsGetThinSpacesOnlyBesideOperands) {
  const float sin = width("sin"), theta = width("θ", 21, MathFamily::MathIt), eq = width("=");
  const float x = width("x", 21, MathFamily::MathIt), close = width(")"), ln = width("ln");
  EXPECT_NEAR(lay("[\"g\", [[\"r\",\"sin\"],[\"i\",\"θ\"]]]").width, sin + 0.2f * 21 + theta, kTol);
  // The whole 0.56 em belongs to the =, 0.28 em on each side even at the start of a row. The
  // function word adds no thin space of its own next to an operator.
  EXPECT_NEAR(lay("[\"g\", [[\"o\",\"=\"],[\"r\",\"sin\"]]]").width, eq + 0.56f * 21 + sin, kTol);
  EXPECT_NEAR(lay("[\"g\", [[\"r\",\")\"],[\"r\",\"ln\"]]]").width, close + 0.2f * 21 + ln, kTol);
  // An "r" node that is not a function word gets no thin space.
  EXPECT_NEAR(lay("[\"g\", [[\"i\",\"x\"],[\"r\",\"Δ\"]]]").width, x + width("Δ"), kTol);
}

using StructureTest = MathTest;

// The script is set at 0.71 of the size (14.91) and raised by 0.42 em (8.82). It starts 0.02 em
// after the base, plus 0.04 em when the base is a single letter, making 1.26, and 0.84 of space
// follows it.
TEST_F(StructureTest, SuperscriptOfASingleLetter) {
  MathBox box = lay("[\"^\", [\"i\", \"v\"], [\"g\", [[\"n\", \"2\"]]]]");
  const float w = width("v", 21, MathFamily::MathIt), sup = width("2", 14.91f);
  ASSERT_EQ(box.items.size(), 2u);
  const auto& two = std::get<TextItem>(box.items[1]);
  EXPECT_NEAR(two.text->size, 14.91f, kTol);
  EXPECT_NEAR(two.pos.x, w + 1.26f, kTol);
  ImFont* f = fonts_.math;
  EXPECT_NEAR(two.pos.y, -8.82f - f->Ascent * 14.91f / f->FontSize, kTol);
  EXPECT_NEAR(box.width, w + 1.26f + sup + 0.84f, kTol);
  // A group base loses the single-letter kern.
  MathBox grouped = lay("[\"^\", [\"g\", [[\"i\", \"v\"]]], [\"g\", [[\"n\", \"2\"]]]]");
  EXPECT_NEAR(std::get<TextItem>(grouped.items[1]).pos.x, w + 0.42f, kTol);
}

TEST_F(StructureTest, SubscriptAndBothScriptsKeepTheirClearance) {
  MathBox sub = lay("[\"_\", [\"i\", \"t\"], [\"g\", [[\"n\", \"1\"]]]]");
  EXPECT_NEAR(sub.depth, 3.78f + 0.02f * 14.91f, kTol);
  EXPECT_NEAR(std::get<TextItem>(sub.items[1]).pos.x, width("t", 21, MathFamily::MathIt) + 0.42f, kTol);
  // With a superscript present the subscript drops to 5.25 instead of the 3.78 it has alone. Its
  // top is then 0.74 * 14.91 - 5.25 = 5.78 above the baseline, which leaves 2.74 below the
  // superscript.
  MathBox both = lay("[\"^_\", [\"i\", \"v\"], [\"g\", [[\"n\", \"1\"]]], [\"g\", [[\"n\", \"2\"]]]]");
  // u = 8.82, sup depth 0.298; v starts at 5.25, and the gap 8.52 - (11.03 - 5.25) keeps v.
  EXPECT_NEAR(both.depth, 5.25f + 0.02f * 14.91f, kTol);
}

TEST_F(StructureTest, PrimesSitBesideTheBaseAndTheRestBecomesTheSuperscript) {
  const float f = width("f", 21, MathFamily::MathIt), prime = width("′", 0.92f * 21);
  MathBox alone = lay("[\"^\", [\"i\", \"f\"], [\"r\", \"′\"]]");
  ASSERT_EQ(alone.items.size(), 2u);
  EXPECT_NEAR(std::get<TextItem>(alone.items[1]).pos.x, f + 0.17f * 21, kTol);
  EXPECT_NEAR(alone.width, f + 0.17f * 21 + prime, kTol);
  // The prime is taken out of the group and set at its own size and place beside f. Only the 2
  // remains as a superscript and starts after the prime, hence three items.
  MathBox more = lay("[\"^\", [\"i\", \"f\"], [\"g\", [[\"r\", \"′\"], [\"n\", \"2\"]]]]");
  ASSERT_EQ(more.items.size(), 3u);
  EXPECT_NEAR(std::get<TextItem>(more.items[2]).pos.x, f + 0.17f * 21 + prime + 0.02f * 21, kTol);
}

TEST_F(StructureTest, FractionPartsAndBar) {
  struct Case {
    float size;
    bool display;
    float thickness, part_size;
  };
  for (const Case c : {Case{21, true, 1.155f, 21}, Case{10, true, 1.0f, 10}, Case{21, false, 1.155f, 14.91f}}) {
    MathBox box = lay("[\"f\", [\"n\", \"1\"], [\"n\", \"2\"]]", c.size, c.display, 21);
    ASSERT_EQ(box.items.size(), 3u);
    const auto& bar = std::get<FilledRectItem>(box.items[2]);
    EXPECT_NEAR(bar.max.y - bar.min.y, c.thickness, kTol);
    EXPECT_NEAR(std::get<TextItem>(box.items[0]).text->size, c.part_size, kTol);
    EXPECT_NEAR(box.width, 0.24f * c.size + width("1", c.part_size), kTol);
  }
  // A fourth argument of 0 leaves out the bar, so only the two parts remain.
  EXPECT_EQ(lay("[\"f\", [\"n\", \"1\"], [\"n\", \"2\"], 0]").items.size(), 2u);
}

TEST_F(StructureTest, RootSignSlidesUnderAWideIndex) {
  MathBox plain = lay("[\"q\", [\"i\", \"x\"]]");
  EXPECT_NEAR(std::get<PolylineItem>(plain.items[0]).points[0].x, 0, kTol);
  MathBox indexed = lay("[\"q\", [\"i\", \"x\"], [\"n\", \"333\"]]");
  // The index is set at 0.71 of the script size but not below 10.5; here 14.91 * 0.71 = 10.59 is
  // used.
  const float index_width = width("333", nan_max(14.91f * 0.71f, 10.5f));
  // The sign tucks 0.217 em (4.56) under the index. The index must be wider than that for the
  // start position expected below to be positive.
  ASSERT_GT(index_width, 0.217f * 21);
  EXPECT_NEAR(std::get<PolylineItem>(indexed.items[1]).points[0].x, index_width - 0.217f * 21, kTol);
  EXPECT_NEAR(indexed.width, index_width - 0.217f * 21 + 0.62f * 21 + width("x", 21, MathFamily::MathIt) + 0.16f * 21,
              kTol);
}

TEST_F(StructureTest, AccentWidthIsClampedAndSkewedOnlyForSingleLetters) {
  const float h = width("h", 21, MathFamily::MathIt);
  MathBox group = lay("[\"a\", \"bar\", [\"g\", [[\"i\", \"h\"]]]]");
  const auto& bar = std::get<FilledRectItem>(group.items[1]);
  // Half the bar is 0.45 of the base width, held between 0.18 em (3.78) and 2 em (42).
  const float half = std::min(std::max(0.45f * h, 0.18f * 21), 42.0f);
  EXPECT_NEAR((bar.min.x + bar.max.x) / 2, h / 2, kTol);
  EXPECT_NEAR(bar.max.x - bar.min.x, 2 * half, kTol);
  MathBox letter = lay("[\"a\", \"hat\", [\"i\", \"h\"]]");
  // The middle point is the tip of the hat. Over a single letter it moves 0.08 em (1.68) right of
  // the centre, while the bar over a group above stays centred.
  EXPECT_NEAR(std::get<PolylineItem>(letter.items[1]).points[1].x, h / 2 + 0.08f * 21, kTol);
  EXPECT_NEAR(letter.height, 15.54f + 0.1f * 21 + 0.22f * 21, kTol);
  EXPECT_EQ(std::get<PolylineItem>(lay("[\"a\", \"wave\", [\"i\", \"h\"]]").items[1]).points.size(), 13u);
}

// In display style a sum grows to 1.45 em with its limit below; inline it is 1.1 em with the limit
// at its right edge. An integral keeps its limits aside even in display style, and a word such as
// min keeps the text size and its limit below even inline.
TEST_F(StructureTest, LargeOperatorsStackOrSetTheirLimitsAside) {
  const char* sum = "[\"L\", \"∑\", [\"g\", [[\"i\", \"m\"]]], null]";
  MathBox display = lay(sum, 21, true);
  EXPECT_NEAR(std::get<TextItem>(display.items[0]).text->size, 1.45f * 21, kTol);
  const auto& low = std::get<TextItem>(display.items[1]);
  EXPECT_GT(low.pos.y, 0);  // below the sign
  MathBox inline_sum = lay(sum, 21, false);
  EXPECT_NEAR(std::get<TextItem>(inline_sum.items[0]).text->size, 1.1f * 21, kTol);
  EXPECT_NEAR(std::get<TextItem>(inline_sum.items[1]).pos.x, width("∑", 1.1f * 21), kTol);
  MathBox integral = lay("[\"L\", \"∫\", [\"n\", \"0\"], [\"n\", \"1\"]]", 21, true);
  EXPECT_NEAR(std::get<TextItem>(integral.items[0]).text->size, 1.75f * 21, kTol);
  // This limit starts 0.18 em (3.78) inside the right edge of the integral sign.
  EXPECT_NEAR(std::get<TextItem>(integral.items[2]).pos.x, width("∫", 1.75f * 21) - 0.18f * 21, kTol);
  MathBox word = lay("[\"L\", \"min\", [\"g\", [[\"i\", \"t\"]]], null]", 21, false);
  EXPECT_NEAR(std::get<TextItem>(word.items[0]).text->size, 21, kTol);
  EXPECT_GT(std::get<TextItem>(word.items[1]).pos.y, 0);
  // A script on a large operator becomes its limit.
  MathBox scripted = lay("[\"_\", [\"L\", \"∑\", null, null], [\"i\", \"m\"]]", 21, true);
  EXPECT_NEAR(scripted.width, display.width, kTol);
}

using DelimiterTest = MathTest;

// A low body gets ordinary text brackets with 0.04 em (0.84) of space on both sides. Around a
// fraction the bracket becomes a drawn curve, but a slash stays text at that height as well.
TEST_F(DelimiterTest, ShortBodiesKeepTextDelimitersTallOnesStretch) {
  MathBox low = lay("[\"d\", \"(\", \")\", [\"i\", \"x\"]]");
  EXPECT_TRUE(std::holds_alternative<TextItem>(low.items[0]));
  EXPECT_NEAR(low.width, 2 * width("(") + 2 * 0.84f + width("x", 21, MathFamily::MathIt), kTol);
  MathBox tall = lay("[\"d\", \"(\", \")\", [\"f\", [\"n\", \"1\"], [\"n\", \"2\"]]]");
  const auto& curve = std::get<PolylineItem>(tall.items[0]);
  EXPECT_EQ(curve.points.size(), 17u);
  EXPECT_NEAR(curve.stroke, 1.575f, kTol);
  MathBox missing = lay("[\"d\", \"\", \")\", [\"i\", \"x\"]]");
  // An empty delimiter still takes 0.05 em, and the space beside it remains.
  EXPECT_NEAR(missing.width, 0.05f * 21 + 2 * 0.84f + width("x", 21, MathFamily::MathIt) + width(")"), kTol);
  MathBox slash = lay("[\"d\", \"/\", \"/\", [\"f\", [\"n\", \"1\"], [\"n\", \"2\"]]]");
  EXPECT_TRUE(std::holds_alternative<TextItem>(slash.items[0]));
  MathBox angle = lay("[\"d\", \"⟨\", \"⟩\", [\"f\", [\"n\", \"1\"], [\"n\", \"2\"]]]");
  const auto& open = std::get<PolylineItem>(angle.items[0]);
  ASSERT_EQ(open.points.size(), 3u);
  EXPECT_NEAR(open.points[1].y, (open.points[2].y + open.points[0].y) / 2, kTol);
}

TEST_F(DelimiterTest, ColumnVectorAndMatrixShapes) {
  MathBox vector = lay(
      "[\"m\", [[[\"g\", [[\"n\", \"0\"]]]], [[\"g\", [[\"_\", [\"i\", \"k\"], [\"g\", [[\"i\", \"t\"]]]]]]]], \"[\", "
      "\"]\", \"c\"]");
  const auto& bracket = std::get<PolylineItem>(vector.items[0]);
  EXPECT_EQ(bracket.points.size(), 4u);
  // The tolerance of half an em pins only the rough place of the first entry behind the bracket.
  EXPECT_NEAR(std::get<TextItem>(vector.items[1]).pos.x, 0.45f * 21 + 3.78f + 0, 0.5f * 21);
  MathBox empty = lay("[\"m\", [], \"\", \"\"]");
  EXPECT_EQ(empty.width, 0);
  EXPECT_NEAR(empty.height, 0.3f * 21, kTol);
  EXPECT_EQ(empty.depth, 0);
  const float one = width("1");
  MathBox rl = lay("[\"m\", [[[\"n\",\"1\"],[\"n\",\"1\"],[\"n\",\"1\"],[\"n\",\"1\"]]], \"\", \"\", \"rl\"]");
  // The three gaps between the four columns add up to 2 em, or 42.
  EXPECT_NEAR(rl.width, 4 * one + 2 * 21, kTol);
  // A short row is accepted: its only cell, the third item, lines up with the first column.
  MathBox ragged = lay("[\"m\", [[[\"n\",\"1\"],[\"n\",\"1\"]], [[\"n\",\"1\"]]], \"\", \"\"]");
  EXPECT_NEAR(std::get<TextItem>(ragged.items[2]).pos.x, std::get<TextItem>(ragged.items[0]).pos.x, kTol);
}

}  // namespace
}  // namespace torvyn

namespace torvyn {
namespace {

using FaultyTreeTest = MathTest;

// Layout is only given valid trees, but a faulty one must not stop the program.
TEST_F(FaultyTreeTest, InvalidTreesLayOutAsSomethingHarmless) {
  // These are valid JSON with missing arguments, arguments of the wrong type, an unknown tag or no
  // tag at all. They go straight to layout without validate_math, so layout has to cope with them
  // by itself.
  for (const char* tree : {R"(["_", ["L", 5, null, null], ["n", "1"]])", R"(["L"])", R"(["f"])", R"(["^_", 1, 2, 3])",
                           R"(["d"])", R"(["m", 7])", R"(["q"])", R"(["a"])", R"(["i", 5])", R"(["s"])",
                           R"(["g", [["o"], ["r", 3], ["p"]]])", R"(["xy", 1])", R"([])"}) {
    MathBox box = lay(tree);
    EXPECT_TRUE(std::isfinite(box.width)) << tree;
  }
}

}  // namespace
}  // namespace torvyn
