/*
 * Checks how formulas are measured and made to fit a given width. measure_formula yields either a
 * size or an error text, break_equation splits an equation into lines and picks a font size for
 * each, and condition_size only picks a size. Expected results are derived from widths laid out
 * with the same fixture fonts, so no glyph width is hard-coded.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/write.h"
#include "math/view.h"
#include "math_fixture.h"

namespace torvyn {
namespace {

using MeasureTest = MathTest;

TEST_F(MeasureTest, ReportsSizesOrWhyAFormulaCannotBeTypeset) {
  MeasureResult space = measure_formula(fonts_, json("[\"s\", 1.0]"), 21);
  ASSERT_TRUE(space.size.has_value());
  EXPECT_FLOAT_EQ(space.size->width, 21);
  EXPECT_FLOAT_EQ(space.size->height, 0);
  // Having no height is fine, as the space above shows, but the width must be positive: an empty
  // group gives 0, and a -1 em space at size 21 gives -21.
  EXPECT_EQ(measure_formula(fonts_, json("[\"g\", []]"), 21).error, "empty or not finite: 0 x 0+0");
  EXPECT_EQ(measure_formula(fonts_, json("[\"s\", -1.0]"), 21).error, "empty or not finite: -21 x 0+0");
  EXPECT_EQ(measure_formula(fonts_, json("[\"i\"]"), 21).error, "i: text");
  EXPECT_EQ(measure_formula(fonts_, json("[\"i\", \"x\"]"), 12.5f).error, "");
}

const char* kBraking =
    "[\"g\", [[\"i\", \"d\"], [\"o\", \"=\"], [\"f\", [\"g\", [[\"^\", [\"i\", \"v\"], [\"g\", [[\"n\", \"2\"]]]]]], "
    "[\"g\", [[\"n\", \"2\"], [\"i\", \"a\"]]]], [\"p\", \",\"], [\"s\", 1.0], [\"i\", \"t\"], [\"o\", \"=\"], "
    "[\"f\", [\"g\", [[\"i\", \"v\"]]], [\"g\", [[\"i\", \"a\"]]]]]]";

TEST_F(MeasureTest, EquationsBreakAtWideSpacesThenShrink) {
  const qv::JsonValue tree = json(kBraking);
  const float whole = lay(kBraking).width;
  const auto wide = break_equation(tree, ink_, whole + 1);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].node, tree);

  // One unit too narrow is enough to break at the 1.0 em space. That space is dropped, so the
  // second line starts at t, and each segment is wrapped in a group of its own.
  auto lines = break_equation(tree, ink_, whole - 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(qv::json_write(lines[1].node),
            "[\"g\",[[\"g\",[[\"i\",\"t\"],[\"o\",\"=\"],[\"f\",[\"g\",[[\"i\",\"v\"]]],[\"g\",[[\"i\",\"a\"]]]]]]]]");
  EXPECT_FLOAT_EQ(lines[0].size, kEquationSize);

  // A single segment wider than the page shrinks, but never below 0.7 of its size.
  std::string unbreakable = "[\"g\", [[\"i\", \"d\"], [\"o\", \"=\"]";
  // Spaces of 0.25 em are too narrow to break at, which keeps this a single segment.
  for (int i = 0; i < 12; ++i) unbreakable += ", [\"i\", \"v\"], [\"s\", 0.25]";
  unbreakable += "]]";
  const float w = lay(unbreakable).width;
  // Above 160, 0.9 * w stays clear of the minimum of 80 used below, and 80 / w is under one half,
  // so the last case must land on the 0.7 floor: 14.7.
  ASSERT_GT(w, 160);
  auto shrunk = break_equation(json(unbreakable), ink_, 0.9f * w);
  ASSERT_EQ(shrunk.size(), 1u);
  EXPECT_NEAR(shrunk[0].size, 0.9f * w / w * 21, 1e-3);
  // Available widths below 80 count as 80.
  auto tiny = break_equation(json(unbreakable), ink_, 50);
  EXPECT_NEAR(tiny[0].size, 0.7f * 21, 1e-3);
}

TEST_F(MeasureTest, LeadingWideSpaceStaysInTheFirstSegment) {
  // The leading space opens no empty line of its own; only the later 1.0 em space separates
  // segments.
  const char* tree = "[\"g\", [[\"s\", 2.0], [\"i\", \"x\"], [\"s\", 1.0], [\"i\", \"y\"]]]";
  auto lines = break_equation(json(tree), ink_, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(qv::json_write(lines[0].node), "[\"g\",[[\"g\",[[\"s\",2.0],[\"i\",\"x\"]]]]]");
}

TEST_F(MeasureTest, ConditionsShrinkToThreeQuartersAtMost) {
  std::string nodes;
  for (int i = 0; i < 40; ++i) nodes += std::string(i ? "," : "") + "[\"i\", \"x\"]";
  const qv::JsonValue tree = json("[\"g\", [" + nodes + "]]");
  const float w = layout_math_node(tree, ink_, MathStyle{15.5f, 15.5f, false}).width;
  ASSERT_GT(w, 240);
  EXPECT_FLOAT_EQ(condition_size(tree, ink_, w + 1), 15.5f);
  EXPECT_NEAR(condition_size(tree, ink_, 0.9f * w), 0.9f * 15.5f, 1e-3);
  // A third of the width would ask for about 5.17, so the floor applies: 0.75 * 15.5 = 11.625.
  EXPECT_FLOAT_EQ(condition_size(tree, ink_, w / 3), 11.625f);
}

}  // namespace
}  // namespace torvyn
