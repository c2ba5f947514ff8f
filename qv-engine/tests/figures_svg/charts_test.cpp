// Bar and line charts: layout, value axes and the marker of the user's point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/charts.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;

BarSeries bars(std::string label, std::vector<std::optional<double>> values) {
  return BarSeries{std::move(label), std::move(values)};
}

std::vector<std::string> labels(std::size_t n, const std::string& stem = "category") {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

TEST(BarChart, ThreeBarsWithValueLabels) {
  const std::string out =
      bar_chart(std::vector<std::string>{"alpha", "beta", "a very long category"},
                std::vector<BarSeries>{bars("", {1, 2, 3})}, {}, "", "Value (m)", "");
  for (const char* x : {"x=\"134.0\"", "x=\"270.0\"", "x=\"406.0\""}) {
    EXPECT_NE(out.find(std::string("<rect class=\"qvp-b\" ") + x), std::string::npos) << x;
  }
  EXPECT_EQ(count_of(out, "width=\"59.0\""), 3);
  EXPECT_EQ(count_of(out, "<text class=\"qvp-bt\""), 3);
  EXPECT_NE(out.find(">a very...</text>"), std::string::npos);  // cut at a word boundary
  EXPECT_EQ(out.find("qvp-lt"), std::string::npos);  // one series: no legend
}

TEST(BarChart, ManyBarsDropValueLabelsAndThinCategoryLabels) {
  std::vector<std::optional<double>> ten(10, 1.0);
  const std::string two_series =
      bar_chart(labels(10), std::vector<BarSeries>{bars("one", ten), bars("two", ten)}, {}, "", "", "");
  EXPECT_EQ(count_of(two_series, "class=\"qvp-b2\""), 10 + 1);  // bars and the legend swatch
  EXPECT_EQ(count_of(two_series, "qvp-bt"), 0);
  EXPECT_EQ(count_of(two_series, "width=\"14.9\""), 20);

  std::vector<std::optional<double>> thirty(30, 1.0);
  const std::string many = bar_chart(labels(30, "cat"), std::vector<BarSeries>{bars("", thirty)}, {}, "", "", "");
  // Category labels at every third category, besides the value tick labels.
  EXPECT_EQ(count_of(many, "<text class=\"qvp-t\" x="), 10 + count_of(many, "text-anchor=\"end\""));
  EXPECT_NE(many.find(">cat3<"), std::string::npos);
  EXPECT_EQ(many.find(">cat1<"), std::string::npos);
  EXPECT_NE(many.find(">cat27<"), std::string::npos);
}

TEST(BarChart, ValueAxisIncludesZeroOrTurnsLogarithmic) {
  const std::string negative = bar_chart(labels(2), std::vector<BarSeries>{bars("", {-4, 4})}, {}, "", "", "");
  // Axis -4.48 to 4.48: zero at y 161; the negative bar hangs from it, its label 13 below its end.
  EXPECT_NE(negative.find("y=\"161.0\" width=\"59.0\" height=\"104.5\"/><text class=\"qvp-bt\" x=\"198.0\" "
                          "y=\"278.5\""),
            std::string::npos);
  EXPECT_NE(negative.find("y=\"56.5\" width=\"59.0\" height=\"104.5\"/><text class=\"qvp-bt\" x=\"402.0\" "
                          "y=\"55.0\""),
            std::string::npos);  // a label above the frame top stays at 55

  const std::string zeros = bar_chart(labels(2), std::vector<BarSeries>{bars("", {0, 0})}, {}, "", "", "");
  EXPECT_EQ(count_of(zeros, "height=\"0.5\""), 2);
  EXPECT_NE(zeros.find(">-1</text>"), std::string::npos);

  const std::string wide = bar_chart(labels(2), std::vector<BarSeries>{bars("", {1, 50000})}, {}, "", "", "");
  EXPECT_NE(wide.find(">1e+04</text>"), std::string::npos);  // decade ticks
  // Bars rise from the bottom of the frame on a logarithmic axis from 1/1.3 to 65000.
  EXPECT_NE(wide.find("y=\"272.6\" width=\"59.0\" height=\"5.4\""), std::string::npos);
  EXPECT_NE(wide.find("y=\"49.4\" width=\"59.0\" height=\"228.6\""), std::string::npos);
}

TEST(BarChart, HighlightsOnlyWithOneSeries) {
  const std::string one = bar_chart(labels(3), std::vector<BarSeries>{bars("", {1, 2, 3})},
                                    std::vector<std::uint64_t>{2}, "", "", "");
  EXPECT_EQ(count_of(one, "class=\"qvp-b4\""), 2);
  EXPECT_EQ(count_of(one, "class=\"qvp-b\""), 1);
  const std::string two = bar_chart(labels(3), std::vector<BarSeries>{bars("a", {1, 2, 3}), bars("b", {1, 2, 3})},
                                    std::vector<std::uint64_t>{2}, "", "", "");
  EXPECT_EQ(count_of(two, "class=\"qvp-b\""), 4);  // three bars and a swatch
}

TEST(BarChart, NothingToDraw) {
  EXPECT_EQ(bar_chart({}, std::vector<BarSeries>{bars("", {1})}, {}, "", "", ""), "");
  EXPECT_EQ(bar_chart(labels(2), std::vector<BarSeries>{bars("", {std::nullopt})}, {}, "", "", ""), "");
}

LineSeries series(std::string label, const std::vector<double>& xs, const std::vector<double>& ys) {
  LineSeries s{std::move(label), {}};
  for (std::size_t i = 0; i < xs.size(); ++i) s.points.push_back(PlotPoint{true, xs[i], ys[i]});
  return s;
}

std::vector<double> range(int from, int to) {
  std::vector<double> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(LineChart, DotsOnlyForFewPointsUnlessAsked) {
  LineChartSpec chart;
  chart.x_min = 1;
  chart.x_max = 5;
  chart.series = {series("d", range(1, 5), range(1, 5))};
  std::string out = line_chart(chart);
  EXPECT_EQ(count_of(out, "<path class=\"qvp-c\""), 1);
  EXPECT_EQ(count_of(out, "<circle class=\"qvp-d\""), 5);
  EXPECT_NE(out.find("<clipPath id=\"CLIPID\">"), std::string::npos);

  chart.series = {series("d", range(1, 13), range(1, 13))};
  EXPECT_EQ(count_of(line_chart(chart), "<circle"), 0);
  chart.series = {series("d", range(1, 100), range(1, 100))};
  chart.pad_and_dots = true;
  EXPECT_EQ(count_of(line_chart(chart), "<circle"), 64);
}

TEST(LineChart, AxisRangesWidenPadAndTurnLogarithmic) {
  LineChartSpec chart;
  chart.series = {series("", {0, 0}, {5, 5})};
  std::string flat = line_chart(chart);
  // 0 to 0 widens to -1 to 1 and pads to -1.12 to 1.12; value 5 to 4.5..5.5, padded 4.44..5.56.
  EXPECT_NE(flat.find(">-1</text>"), std::string::npos);
  EXPECT_NE(flat.find(">5.4</text>"), std::string::npos);

  chart.x_min = 2;
  chart.x_max = 50;
  chart.log_x_allowed = true;
  chart.series = {series("", {2, 50}, {1, 5000})};
  const std::string logs = line_chart(chart);
  EXPECT_NE(logs.find(">1000</text>"), std::string::npos);  // logarithmic value ticks
  EXPECT_NE(logs.find("d=\"M96.0,"), std::string::npos);  // 2 stands at the left edge, unpadded
  chart.pad_and_dots = true;
  EXPECT_EQ(line_chart(chart).find("d=\"M96.0,"), std::string::npos);
}

TEST(LineChart, OutliersAreTrimmedButTheUserPointStays) {
  LineChartSpec chart;
  chart.x_min = 1;
  chart.x_max = 20;
  std::vector<double> ys = range(1, 19);
  ys.push_back(1000);
  chart.series = {series("", range(1, 20), ys)};
  const std::string out = line_chart(chart);
  // Trimmed to 1..35, padded to -1.04..37.04: ticks every 10 up to 30.
  EXPECT_NE(out.find(">30</text>"), std::string::npos);
  EXPECT_EQ(out.find(">40</text>"), std::string::npos);
  chart.marker = ChartMarker{true, 20, 1000};
  EXPECT_NE(line_chart(chart).find(">1000</text>"), std::string::npos);
}

TEST(LineChart, MarkerLabelPlacement) {
  LineChartSpec chart;
  chart.x_min = 0;
  chart.x_max = 10;
  chart.series = {series("", {0, 10}, {0, 10})};
  chart.marker = ChartMarker{true, 10, 10};
  chart.marker_label = std::string(20, 'm');
  std::string out = line_chart(chart);
  // At the top right end of a rising line: no room to the right or above,
  // and the line crosses the nearer rows under it, so the label takes the
  // nearest row the line leaves free.
  EXPECT_NE(out.find("<circle class=\"qvp-m\" cx=\"504.0\" cy=\"56.5\" r=\"6\"/><text class=\"qvp-mt\" x=\"314.0\" "
                     "y=\"178.5\" text-anchor=\"start\">" + std::string(20, 'm')),
            std::string::npos)
      << out.substr(out.find("<circle class=\"qvp-m\""));

  // A long label finds its free row above the line's left end.
  chart.marker = ChartMarker{true, 5, 5};
  chart.marker_label = std::string(40, 'm');
  out = line_chart(chart);
  EXPECT_NE(out.find("x=\"102.0\" y=\"71.0\" text-anchor=\"start\""), std::string::npos)
      << out.substr(out.find("<circle class=\"qvp-m\""));

  // A rising line would cross the label above and to the right of the point
  // and on its row, so it stands under the line.
  chart.series = {series("", {0, 10}, {0, 10})};
  chart.marker = ChartMarker{true, 5, 5};
  chart.marker_label = "d = 5 at v = 5";
  out = line_chart(chart);
  EXPECT_NE(out.find("<circle class=\"qvp-m\" cx=\"300.0\" cy=\"161.0\" r=\"6\"/><text class=\"qvp-mt\" x=\"310.0\" "
                     "y=\"183.0\" text-anchor=\"start\">d = 5 at v = 5</text>"),
            std::string::npos)
      << out.substr(out.find("<circle class=\"qvp-m\""));

  // Lines everywhere leave no free place: the plain rule, centred above.
  std::vector<double> xs;
  std::vector<double> ys;
  for (int i = 0; i <= 200; ++i) {
    xs.push_back(i * 0.05);
    ys.push_back(i % 2 == 0 ? 0 : 10);
  }
  chart.series = {series("", xs, ys)};
  chart.marker_label = std::string(40, 'm');
  out = line_chart(chart);
  EXPECT_NE(out.find("x=\"300.0\" y=\"151.0\" text-anchor=\"middle\""), std::string::npos)
      << out.substr(out.find("<circle class=\"qvp-m\""));
}

TEST(LineChart, LegendAndBands) {
  LineChartSpec chart;
  chart.x_min = 0;
  chart.x_max = 3;
  chart.series = {series("first", {0, 3}, {0, 1}), series("second", {0, 3}, {1, 0})};
  chart.bands = {{0, "A"}, {1, "A"}, {2, "B"}, {3, "B"}};
  const std::string out = line_chart(chart);
  EXPECT_NE(out.find("<rect class=\"qvp-s\" x=\"96.0\" y=\"44\" width=\"204.0\" height=\"234\"/>"
                     "<rect class=\"qvp-s2\" x=\"300.0\" y=\"44\" width=\"204.0\" height=\"234\"/>"),
            std::string::npos);
  // The bands are named in the legend row above the frame, after the series,
  // each swatch in its band's hue.
  EXPECT_NE(out.find("<rect class=\"qvp-b2\" x=\"469.1\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"qvp-lt\" "
                     "x=\"485.1\" y=\"37\">B</text>"),
            std::string::npos);
  EXPECT_LT(out.find(">B</text>"), out.find(">A</text>"));
  EXPECT_LT(out.find(">A</text>"), out.find(">second</text>"));
  EXPECT_LT(out.find(">second</text>"), out.find(">first</text>"));
  EXPECT_NE(out.find("<rect class=\"qvp-b2\""), std::string::npos);

  chart.bands = {{0, "A"}, {1, "B"}, {2, "A"}};
  // Three bands, the third again in the colour of A.
  EXPECT_EQ(count_of(line_chart(chart), "<rect class=\"qvp-s\" x=\""), 2);
  EXPECT_EQ(count_of(line_chart(chart), "<rect class=\"qvp-s2\" x=\""), 1);
}

TEST(LineChart, WithoutValuesOnlyTheFrameRemains) {
  LineChartSpec chart;
  chart.x_min = 0;
  chart.x_max = 1;
  chart.series = {LineSeries{"", {PlotPoint{false, 0, 0}}}};
  const std::string out = line_chart(chart);
  EXPECT_EQ(out.find("clipPath"), std::string::npos);
  EXPECT_EQ(out.find("text-anchor=\"end\""), std::string::npos);
  EXPECT_NE(out.find("qvp-f"), std::string::npos);
}

}  // namespace
}  // namespace qv::fig
