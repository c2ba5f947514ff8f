#pragma once
// The bar chart and the line chart: bodies of every bar and line figure.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/axes.h"

namespace qv::fig {

struct BarSeries {
  std::string label;
  std::vector<std::optional<double>> values;  // element k belongs to category k
};

// Empty when there is no category or no present value.
std::string bar_chart(std::span<const std::string> categories, std::span<const BarSeries> series,
                      std::span<const std::uint64_t> highlights, std::string_view horizontal_title,
                      std::string_view value_title, std::string_view note);

struct LineSeries {
  std::string label;
  std::vector<PlotPoint> points;
};

// One sample position for the shaded bands, in increasing x order.
struct BandSample {
  double x = 0.0;
  std::optional<std::string> label;
};

struct ChartMarker {
  bool present = false;
  double x = 0.0;
  double y = 0.0;
};

struct LineChartSpec {
  std::vector<LineSeries> series;
  std::vector<BandSample> bands;
  std::string horizontal_title;
  double x_min = 0.0;
  double x_max = 0.0;
  std::string value_title;
  ChartMarker marker;
  std::string marker_label;
  std::string note;
  bool pad_and_dots = false;
  bool log_x_allowed = false;
  // The page's order of answer labels, which gives each band its colour; a
  // chart of its own when null.
  std::vector<std::string>* category_order = nullptr;
};

std::string line_chart(const LineChartSpec& chart);

// The dark grey of a heat-map cell's number, which the dark theme swaps for
// a light one.
inline constexpr std::string_view kHeatTextDark = "#3d3a45";

// One square cell per entry, pink for non-negative and violet for negative
// values, opacity by magnitude; at least one row. Each number is written in
// the colour that reads best on its cell.
std::string heat_map(std::span<const std::vector<double>> rows, std::span<const std::string> row_labels,
                     std::span<const std::string> column_labels, std::string_view note);

}  // namespace qv::fig
