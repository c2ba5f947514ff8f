/*
 * Builds the SVG content of a line chart from its series, optional shaded bands and an optional
 * marker. The two axes are worked out first, since everything else is placed through them; the
 * plot area spans 96 to 504 across and 44 to 278 down. Bands are written before the axes and
 * curves, and the marker last, because later SVG elements cover earlier ones. If there is no value
 * to scale by, the chart ends after the bands and axes.
 */
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "py/utf8.h"

namespace qv::fig {
namespace {

// A log scale needs permission and 0 < x_min < x_max. Its padding is a factor of 1.3 at each end,
// while a linear axis is widened by 6% of its range.
Axis horizontal_axis(const LineChartSpec& chart) {
  double a = chart.x_min;
  double b = chart.x_max;
  const bool log_x = chart.log_x_allowed && a > 0.0 && b > a;
  const bool pad6 = chart.pad_and_dots || a == b;
  if (log_x) {
    if (pad6) {
      a /= 1.3;
      b *= 1.3;
    }
    return Axis{a, b, 96, 504, true};
  }
  // Equal ends would leave no width to scale by. With both at 5, p is 0.5 and the range becomes
  // 4.5 to 5.5; pad6 was set before this change, so it then grows to 4.44 to 5.56.
  if (!(a < b && std::isfinite(b - a))) {
    const double p = a == 0.0 ? 1.0 : std::fabs(a) * 0.1;
    a -= p;
    b += p;
  }
  if (pad6) {
    const double d = (b - a) * 0.06;
    a -= d;
    b += d;
  }
  return Axis{a, b, 96, 504, false};
}

std::vector<double> value_list(const LineChartSpec& chart) {
  std::vector<double> ys;
  for (const LineSeries& s : chart.series) {
    for (const PlotPoint& p : s.points) {
      if (p.present) ys.push_back(p.y);
    }
  }
  // The marker counts as a value, so a chart with only a marker still gets a value axis.
  if (chart.marker.present) ys.push_back(chart.marker.y);
  return ys;
}

std::optional<Axis> value_axis(const LineChartSpec& chart) {
  std::vector<double> ys = value_list(chart);
  if (ys.empty()) return std::nullopt;
  auto [lo, hi] = value_extremes(ys);
  // Positive values that span more than a factor of 1000 get a log axis: 1 to 5000 does, 1 to 900
  // does not. The pixel ends run from 278 to 44 because SVG y grows downward.
  if (lo > 0.0 && hi / lo > 1000.0) return Axis{lo / 1.3, hi * 1.3, 278, 44, true};
  if (ys.size() >= 10) {
    // Trim far outliers so that one pole does not flatten the rest of the curve.
    std::vector<double> sorted = ys;
    // NaN compares false with everything, which would break the ordering std::sort requires, so it
    // is given a fixed place at the end.
    std::sort(sorted.begin(), sorted.end(), [](double a, double b) {
      if (std::isnan(a)) return false;  // NaN last
      if (std::isnan(b)) return true;
      return a < b;
    });
    const std::size_t n = sorted.size();
    const double q1 = sorted[n / 10];
    const double q9 = sorted[9 * n / 10];
    // Trims when the full range exceeds eight times the spread between the 10% and 90% values.
    // With q1 = 0, q9 = 10, lo = 0 and hi = 500, the axis ends at 20; a marker at 35 would raise
    // that to 35.
    if (q9 > q1 && hi - lo > 8.0 * (q9 - q1)) {
      lo = std::max(lo, q1 - (q9 - q1));
      hi = std::min(hi, q9 + (q9 - q1));
      if (chart.marker.present && !std::isnan(chart.marker.y)) {
        lo = std::min(lo, chart.marker.y);
        hi = std::max(hi, chart.marker.y);
      }
    }
  }
  return padded_linear_axis(lo, hi, 278, 44);
}

// Merges neighbouring samples with the same label into one rectangle. Colours go by first
// appearance, so a label that comes back later gets its earlier colour again.
void draw_bands(std::string& out, const std::vector<BandSample>& bands, const Axis& axis) {
  std::vector<std::string> distinct;
  auto color_of = [&](const std::string& label) {
    auto found = std::find(distinct.begin(), distinct.end(), label);
    if (found != distinct.end()) return static_cast<std::size_t>(found - distinct.begin());
    distinct.push_back(label);
    return distinct.size() - 1;
  };
  std::size_t m = 0;
  while (m < bands.size()) {
    if (!bands[m].label) {
      ++m;
      continue;
    }
    const std::string& label = *bands[m].label;
    std::size_t e = m + 1;
    while (e < bands.size() && bands[e].label && *bands[e].label == label) ++e;
    const std::size_t k = color_of(label);
    // A band changes halfway between two samples: with "A" at 1 and 2 and "B" at 3, "A" ends at
    // 2.5. The first and last samples have no neighbour beyond them, so a band there stops at the
    // sample itself.
    const double start = m == 0 ? bands[m].x : (bands[m - 1].x + bands[m].x) / 2.0;
    const double end = e < bands.size() ? (bands[e - 1].x + bands[e].x) / 2.0 : bands[e - 1].x;
    const double x0 = std::max(96.0, axis.position(start));
    const double x1 = std::min(504.0, axis.position(end));
    if (x1 > x0) {
      out += "<rect class=\"" + std::string(band_class(k)) + "\" x=\"" + f1(x0) + "\" y=\"44\" width=\"" + f1(x1 - x0) +
             "\" height=\"234\"/>";
    }
    m = e;
  }
  const std::size_t shown = std::min<std::size_t>(distinct.size(), 4);
  // The key grows upward from a fixed last row at 270: three labels start at 238, then 254 and
  // 270. Labels after the fourth are shaded but not listed.
  double y = 270.0 - 16.0 * static_cast<double>(shown == 0 ? 0 : shown - 1);
  for (std::size_t k = 0; k < shown; ++k, y += 16.0) {
    out += "<rect class=\"" + std::string(band_class(k)) + "\" x=\"104\" y=\"" + f1(y - 9) +
           "\" width=\"12\" height=\"10\"/><text class=\"qvp-lt\" x=\"120\" y=\"" + f1(y) + "\">" +
           xml_escape(truncate_label(distinct[k], 40)) + "</text>";
  }
}

// The clip is needed because value_axis may trim outliers, whose points then fall outside the
// frame.
void draw_series(std::string& out, const LineChartSpec& chart, const Axis& h, const Axis& v) {
  out += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
         "<g clip-path=\"url(#CLIPID)\">";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const LineSeries& s = chart.series[i];
    const std::string d = path_data(s.points, h, v);
    if (!d.empty()) out += "<path class=\"" + std::string(line_class(i)) + "\" d=\"" + d + "\"/>";
    const auto present = std::count_if(s.points.begin(), s.points.end(), [](const PlotPoint& p) { return p.present; });
    // Dots are left out on curves with more than 12 points unless pad_and_dots asks for them, and
    // even then only the first 64 are drawn.
    if (!chart.pad_and_dots && present > 12) continue;
    int dots = 0;
    for (const PlotPoint& p : s.points) {
      if (!p.present) continue;
      if (dots++ == 64) break;
      out += "<circle class=\"" + std::string(dot_class(i)) + "\" cx=\"" + f1(h.position(p.x)) + "\" cy=\"" +
             f1(v.position(p.y)) + "\" r=\"3\"/>";
    }
  }
  out += "</g>";
}

void draw_marker(std::string& out, const LineChartSpec& chart, const Axis& h, const Axis& v) {
  const double mx = h.position(chart.marker.x);
  const double my = v.position(chart.marker.y);
  const std::string lab = truncate_label(chart.marker_label, 40);
  const double w = 9.0 * static_cast<double>(utf8_char_count(lab));
  std::string_view anchor = "middle";
  // Centred text is the fallback when the label fits on neither side of the marker. At 9 units per
  // character, 40 characters take 360, so the bounds are 276 and 324 and stay in the order
  // std::clamp needs.
  double tx = std::clamp(300.0, 96.0 + w / 2.0, 504.0 - w / 2.0);
  if (mx + 10.0 + w <= 504.0) {
    anchor = "start";
    tx = mx + 10.0;
  } else if (mx - 10.0 - w >= 96.0) {
    anchor = "end";
    tx = mx - 10.0;
  }
  // Near the top edge the label goes below the marker, so that it does not run into the space
  // above the plot.
  const double ty = my < 74.0 ? my + 22.0 : my - 10.0;
  out += "<circle class=\"qvp-m\" cx=\"" + f1(mx) + "\" cy=\"" + f1(my) + "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" +
         f1(tx) + "\" y=\"" + f1(ty) + "\" text-anchor=\"" + std::string(anchor) + "\">" + xml_escape(lab) + "</text>";
}

}  // namespace

std::string line_chart(const LineChartSpec& chart) {
  const Axis h = horizontal_axis(chart);
  const std::optional<Axis> v = value_axis(chart);
  std::string out;
  if (!chart.bands.empty()) draw_bands(out, chart.bands, h);
  draw_axes(out, h, v, chart.horizontal_title, chart.value_title, chart.note);
  if (!v) return out;
  draw_series(out, chart, h, *v);
  if (chart.series.size() > 1) {
    std::vector<LegendItem> items;
    for (std::size_t i = 0; i < chart.series.size(); ++i) items.push_back(LegendItem{chart.series[i].label, bar_class(i)});
    legend_entry(out, items);
  }
  if (chart.marker.present) draw_marker(out, chart, h, *v);
  return out;
}

}  // namespace qv::fig
