/*
 * Builds the SVG body of a grouped bar chart. One pass over the values finds their range, which
 * fixes the vertical axis; a second pass gives each category an equal slot and sets the bars of
 * the series side by side in it. Vertical positions grow downwards, so a bar's top is the smaller
 * of its value's position and the baseline. Category labels, value labels and a legend are added
 * as the counts allow.
 */
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/svg.h"
#include "figures/text.h"

namespace qv::fig {
namespace {

// A linear axis is stretched to include zero, because its bars grow from there. Positive values
// spanning more than a factor of 10000 get a logarithmic axis instead: 1 and 20000 give limits of
// about 0.77 and 26000.
Axis bar_value_axis(double lo, double hi) {
  if (lo > 0.0 && hi / lo > 10000.0) return Axis{lo / 1.3, hi * 1.3, 278, 44, true};
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  return padded_linear_axis(lo, hi, 278, 44);
}

}  // namespace

std::string bar_chart(std::span<const std::string> categories, std::span<const BarSeries> series,
                      std::span<const std::uint64_t> highlights, std::string_view horizontal_title,
                      std::string_view value_title, std::string_view note) {
  bool any = false;
  double lo = INFINITY;
  double hi = -INFINITY;
  for (const BarSeries& s : series) {
    for (const std::optional<double>& v : s.values) {
      if (!v) continue;
      any = true;
      if (std::isnan(*v)) continue;
      lo = std::min(lo, *v);
      hi = std::max(hi, *v);
    }
  }
  // If all present values are NaN, lo and hi are still infinite here, and bar_value_axis turns
  // them into 0 and 0.
  if (categories.empty() || !any) return {};
  const Axis axis = bar_value_axis(lo, hi);
  std::string out;
  draw_axes(out, std::nullopt, axis, horizontal_title, value_title, note);

  const std::size_t n = categories.size();
  const std::size_t s = std::max<std::size_t>(series.size(), 1);
  const double slot = 408.0 / static_cast<double>(n);
  // The bars of one category share 78% of its slot. Four categories and two series give a slot of
  // 102 and bars 39.78 wide; the cap of 60 keeps a chart with few bars from showing huge blocks.
  const double bw = std::min(0.78 * slot / static_cast<double>(s), 60.0);
  const double drawn_width = std::max(bw - 1.0, 1.0);
  // A logarithmic axis has no position for zero, so its bars stand on the bottom edge of the plot.
  const double base = axis.log ? 278.0 : axis.position(0.0);
  // This is n / 14 rounded up, which limits the row to 14 labels: 30 categories give a step of 3
  // and 10 labels.
  const std::size_t label_step = std::max<std::size_t>((n + 13) / 14, 1);
  const std::size_t label_chars = n < 9 ? 12 : 6;
  const bool value_labels = s * n <= 16;
  // Highlighting takes over the bar's class, which several series need to tell themselves apart.
  const bool highlighting = series.size() < 2 && !highlights.empty();

  for (std::size_t k = 0; k < n; ++k) {
    const double cx = (static_cast<double>(k) + 0.5) * slot + 96.0;
    for (std::size_t j = 0; j < series.size(); ++j) {
      const std::vector<std::optional<double>>& values = series[j].values;
      if (k >= values.size() || !values[k]) continue;
      const double v = *values[k];
      // The group is centred on cx: with two series and a bw of 40, the bars start at cx - 40 and
      // cx.
      const double bx = cx - static_cast<double>(s) * bw / 2.0 + static_cast<double>(j) * bw;
      const double vy = axis.position(v);
      const double top = std::min(vy, base);
      const double h = std::fabs(vy - base);
      std::string_view cls = bar_class(j);
      if (highlighting) {
        cls = std::find(highlights.begin(), highlights.end(), k) != highlights.end() ? "qvp-b" : "qvp-b4";
      }
      out += "<rect class=\"" + std::string(cls) + "\" x=\"" + f1(bx) + "\" y=\"" + f1(top) + "\" width=\"" +
             f1(drawn_width) + "\" height=\"" + f1(std::max(h, 0.5)) + "\"/>";
      if (value_labels) {
        // The label of a negative bar goes below it, other labels above; the lower bound of 55
        // keeps a tall bar's label inside the plot.
        double ty = !axis.log && v < 0.0 ? top + h + 13.0 : top - 4.0;
        ty = std::max(ty, 55.0);
        out += "<text class=\"qvp-bt\" x=\"" + f1(bx + bw / 2.0) + "\" y=\"" + f1(ty) + "\" text-anchor=\"middle\">" +
               xml_escape(fs4(v)) + "</text>";
      }
    }
    if (k % label_step == 0) {
      out += "<text class=\"qvp-t\" x=\"" + f1(cx) + "\" y=\"298\" text-anchor=\"middle\">" +
             xml_escape(truncate_label(categories[k], label_chars)) + "</text>";
    }
  }
  if (series.size() > 1) {
    std::vector<LegendItem> items;
    for (std::size_t j = 0; j < series.size(); ++j) items.push_back(LegendItem{series[j].label, bar_class(j)});
    legend_entry(out, items);
  }
  return out;
}

}  // namespace qv::fig
