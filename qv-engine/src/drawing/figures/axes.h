#pragma once
// Chart primitives shared by every plotted figure: axes and their ticks, the
// frame and titles, path data of a series, the legend row.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/records.h"
#include "figures/text.h"

namespace qv::fig {

struct Axis {
  double min = 0.0;
  double max = 1.0;
  double pixel_min = 0.0;
  double pixel_max = 0.0;
  bool log = false;  // then min > 0

  // The canvas coordinate of v; nothing is clamped.
  double position(double v) const;
};

struct PlotPoint {
  bool present = false;
  double x = 0.0;
  double y = 0.0;
};

struct LegendItem {
  std::string label;
  std::string_view cls;
};

// Classes of the series families by series index (modulo 4).
std::string_view bar_class(std::size_t index);
std::string_view line_class(std::size_t index);
std::string_view dot_class(std::size_t index);
std::string_view band_class(std::size_t index);

std::vector<double> nice_ticks(const Axis& axis);
void draw_axes(std::string& out, const std::optional<Axis>& horizontal, const std::optional<Axis>& vertical,
               std::string_view horizontal_title, std::string_view vertical_title, std::string_view note);
std::string path_data(std::span<const PlotPoint> points, const Axis& horizontal, const Axis& vertical);
// The legend row above the frame, laid out leftwards from x 504 by the
// entries' real widths.
void legend_entry(std::string& out, std::span<const LegendItem> items);
// A tick's label: four significant digits, whole numbers below a million in
// plain digits.
std::string tick_label(double tick);
// A label shortened at a word boundary to at most max_chars characters and a
// width, a closing bracketed unit kept whole.
std::string fit_label(std::string_view label, std::size_t max_chars, double max_width, Face face, double size);
void draw_top_note(std::string& out, std::string_view note);
// True when the note stands whole above the frame; a longer one is cut.
bool top_note_fits(std::string_view note);
// At most `count` elements, evenly spaced, first and last included.
std::vector<double> pick_evenly(std::span<const double> values, std::size_t count);
// The short label of the named value, when it has one.
std::optional<std::string> current_value_label(std::span<const FigureValue> values,
                                               const std::optional<std::string>& name);

// The smallest and largest of the values, NaN ignored (infinity and minus
// infinity when none is left).
std::pair<double, double> value_extremes(std::span<const double> values);

// An axis of padded ends around [a, b]: a degenerate range widened by 1
// (around 0) or 10 %, then 6 % margins on both sides.
Axis padded_linear_axis(double a, double b, double pixel_min, double pixel_max);

// Axes of one scale in both directions around the points (x, y), the data
// centred in the frame with 8 % of the larger extent to spare on each side.
struct PlaneAxes {
  Axis h;
  Axis v;
};
PlaneAxes equal_scale_axes(std::span<const double> xs, std::span<const double> ys);

}  // namespace qv::fig
