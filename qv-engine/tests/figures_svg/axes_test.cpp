// Ticks, paths, legends and axis markup shared by every chart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/axes.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;

// Ticks are multiples of a round step inside the range: 3 to 1000 has step 200 and so starts at
// 200, not at 3. An empty, infinite or NaN range gives one tick at its minimum.
TEST(FigureAxes, LinearTicks) {
  struct Case {
    double min, max;
    std::vector<double> ticks;
  };
  const std::vector<Case> cases{
      {0, 10, {0, 2, 4, 6, 8, 10}},
      {-1, 1, {-1, -0.5, 0, 0.5, 1}},
      {0, 1, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},  // repeated addition
      {3, 1000, {200, 400, 600, 800, 1000}},
      {5, 5, {5}},
      {1, INFINITY, {1}},
      {NAN, 2, {NAN}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = nice_ticks(Axis{c.min, c.max, 96, 504, false});
    // The sizes must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.min << " " << c.max;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      // NaN never equals itself, so an equality check would fail even on the right result.
      if (std::isnan(c.ticks[i])) {
        EXPECT_TRUE(std::isnan(ticks[i]));
      } else {
        // This comparison is exact, but it takes -0.0 as equal to 0; the sign of the middle tick
        // is therefore tested separately after the loop.
        EXPECT_EQ(ticks[i], c.ticks[i]) << c.min << " " << c.max << " tick " << i;
      }
    }
  }
  // The middle tick of a symmetric range is exactly zero, not a rounding residue.
  EXPECT_FALSE(std::signbit(nice_ticks(Axis{-1, 1, 96, 504, false})[2]));
}

// Ticks stand on powers of ten. From 0.001 to 1e9 there are 13 of them, thinned to every third.
// From 2 to 9 there is none, and the geometric middle, the root of 18, stands in.
TEST(FigureAxes, LogarithmicTicks) {
  EXPECT_EQ(nice_ticks(Axis{1, 1000, 96, 504, true}), (std::vector<double>{1, 10, 100, 1000}));
  EXPECT_EQ(nice_ticks(Axis{0.001, 1e9, 96, 504, true}), (std::vector<double>{0.001, 1, 1000, 1e6, 1e9}));
  const std::vector<double> middle = nice_ticks(Axis{2, 9, 96, 504, true});
  ASSERT_EQ(middle.size(), 1u);
  EXPECT_NEAR(middle[0], 4.2426, 1e-4);
}

// The vertical axis runs from 278 to 44 because SVG's y grows downwards: the minimum lies at the
// bottom of the frame.
TEST(FigureAxes, AxesMarkupWithLabelsTitlesAndNote) {
  std::string out;
  draw_axes(out, Axis{0, 1, 96, 504, false}, Axis{0, 25000, 278, 44, false}, std::string(70, 'h'),
            "Value < limit", "d = 1 m");
  EXPECT_NE(out.find("<line class=\"qvp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/><text class=\"qvp-t\" "
                     "x=\"96.0\" y=\"298\" text-anchor=\"middle\">0</text>"),
            std::string::npos);
  // The tick itself is 0.6000000000000001; the label is rounded for display.
  EXPECT_NE(out.find(">0.6</text>"), std::string::npos);
  EXPECT_NE(out.find("<line class=\"qvp-g\" x1=\"96\" y1=\"44.0\" x2=\"504\" y2=\"44.0\"/><text class=\"qvp-t\" "
                     "x=\"90\" y=\"49.0\" text-anchor=\"end\">2.5e+04</text>"),
            std::string::npos);
  EXPECT_NE(out.find("<rect class=\"qvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>"), std::string::npos);
  // Cut to the width a centred title has inside the view box.
  EXPECT_NE(out.find(">" + std::string(38, 'h') + "...</text>"), std::string::npos);
  // The title is centred on the frame's height, (44 + 278) / 2 = 161, and its "<" is escaped to
  // keep the markup valid.
  EXPECT_NE(out.find("<text class=\"qvp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">"
                     "Value &lt; limit</text>"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("<text class=\"qvp-mt\" x=\"96\" y=\"20\">d = 1 m</text>"));

  std::string bare;
  // Absent axes and empty texts add no elements, not even empty ones, so the frame is all that is
  // written.
  draw_axes(bare, std::nullopt, std::nullopt, "", "", "");
  EXPECT_EQ(bare, "<rect class=\"qvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>");
}

// One unit is 40.8 wide and 23.4 high here, so (2, 2) lands at 96 + 81.6 = 177.6 and 278 - 46.8 =
// 231.2. An invalid point is dropped, and the next valid one starts a new subpath.
TEST(FigureAxes, PathDataBreaksAtGapsAndPoles) {
  const Axis h{0, 10, 96, 504, false};
  const Axis v{0, 10, 278, 44, false};
  const std::vector<PlotPoint> line{{true, 0, 0}, {true, 2, 2}, {false, 0, 0}, {true, 4, 4}, {true, 6, 6}};
  EXPECT_EQ(path_data(line, h, v), "M96.0,278.0 L177.6,231.2 M259.2,184.4 L340.8,137.6");
  EXPECT_EQ(path_data(std::vector<PlotPoint>{{false, 1, 1}}, h, v), "");

  const Axis around_zero{-10, 10, 278, 44, false};
  // A sign change with a jump over 140.4 starts a new subpath; a small one does not.
  const std::vector<PlotPoint> pole{{true, 1, 9}, {true, 2, -9}, {true, 3, -8}, {true, 4, 1}};
  // One unit is now 11.7 high. From 9 to -9 the line would jump 210.6, so it breaks; from -8 to 1
  // the sign changes too, but 105.3 is below the limit and the line goes on.
  EXPECT_EQ(path_data(pole, h, around_zero), "M136.8,55.7 M177.6,266.3 L218.4,254.6 L259.2,149.3");
  const Axis log_x{1, 100, 96, 504, true};
  // Zero has no logarithm, so that point is skipped; 10 is halfway between 1 and 100 and lands at
  // 300.
  EXPECT_EQ(path_data(std::vector<PlotPoint>{{true, 0, 1}, {true, 10, 1}}, log_x, v), "M300.0,254.6");
}

TEST(FigureAxes, LegendRowRunsRightToLeft) {
  std::string one;
  legend_entry(one, std::vector<LegendItem>{{"speed", "qvp-b"}});
  EXPECT_EQ(one,
            "<rect class=\"qvp-b\" x=\"438.7\" y=\"28\" width=\"12\" height=\"10\"/>"
            "<text class=\"qvp-lt\" x=\"454.7\" y=\"37\">speed</text>");  // by the text's real width

  std::string five;
  // Of the six items four are drawn: the one with an empty label and the first, "a", are left out.
  legend_entry(five, std::vector<LegendItem>{{"a", "qvp-b"}, {"b", "qvp-b2"}, {"", "qvp-b3"}, {"d", "qvp-b4"},
                                             {"e", "qvp-b"}, {"f", "qvp-b2"}});
  EXPECT_EQ(count_of(five, "<rect"), 4);
  EXPECT_EQ(five.find(">a</text>"), std::string::npos);
  EXPECT_LT(five.find(">f</text>"), five.find(">b</text>"));  // the last item stands rightmost, written first
}

// A title too long for its place is cut at a word boundary; a closing unit
// stays whole, a closing note does not count as one.
TEST(FigureAxes, TitlesFitTheirPlaceAndKeepTheirUnit) {
  // With "order" the text would pass 34 characters. The unit is counted in the limit: the result
  // has 33.
  EXPECT_EQ(fit_label("Flow on each link in the order given (veh)", 34, 310.0, Face::Bold, 15.0),
            "Flow on each link in the... (veh)");
  EXPECT_EQ(fit_label("Grade before the curve, decimal (positive uphill)", 34, 310.0, Face::Bold, 15.0),
            "Grade before the curve, decimal...");
  EXPECT_EQ(fit_label("Braking distance (m)", 34, 310.0, Face::Bold, 15.0), "Braking distance (m)");
  // At 34 characters this is well under the limit of 62, so the width of 200 forces the cut. The
  // row of W has no space to cut at, yet the unit survives.
  const std::string cut = fit_label(std::string(30, 'W') + " (m)", 62, 200.0, Face::Bold, 15.0);
  EXPECT_TRUE(cut.ends_with("... (m)")) << cut;
  EXPECT_LE(text_width(cut, Face::Bold, 15.0), 200.0);
}

// Positions are rounded down: 24 / 10 gives steps of 2.4, so 4.8 picks 4 and 9.6 picks 9. A list
// no longer than the limit comes back unchanged.
TEST(FigureAxes, PickEvenlyKeepsBothEnds) {
  std::vector<double> values;
  for (int i = 0; i < 25; ++i) values.push_back(i);
  EXPECT_EQ(pick_evenly(values, 11), (std::vector<double>{0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24}));
  EXPECT_EQ(pick_evenly(values, 30), values);
}

}  // namespace
}  // namespace qv::fig
