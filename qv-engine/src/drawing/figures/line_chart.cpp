#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "text/utf8.h"

namespace qv::fig {
namespace {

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
  if (chart.marker.present) ys.push_back(chart.marker.y);
  return ys;
}

std::optional<Axis> value_axis(const LineChartSpec& chart) {
  std::vector<double> ys = value_list(chart);
  if (ys.empty()) return std::nullopt;
  auto [lo, hi] = value_extremes(ys);
  if (lo > 0.0 && hi / lo > 1000.0) return Axis{lo / 1.3, hi * 1.3, 278, 44, true};
  if (ys.size() >= 10) {
    // Trim far outliers so that one pole does not flatten the rest of the curve.
    std::vector<double> sorted = ys;
    std::sort(sorted.begin(), sorted.end(), [](double a, double b) {
      if (std::isnan(a)) return false;  // NaN last
      if (std::isnan(b)) return true;
      return a < b;
    });
    const std::size_t n = sorted.size();
    const double q1 = sorted[n / 10];
    const double q9 = sorted[9 * n / 10];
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

// The bands under the grid; gives the legend entries of their labels, each
// with the bar class of the band's colour (solid enough to read on a small
// swatch, the same hue as the band).
std::vector<LegendItem> draw_bands(std::string& out, const LineChartSpec& chart, const Axis& axis) {
  const std::vector<BandSample>& bands = chart.bands;
  std::vector<std::string> own_order;
  std::vector<std::string>& order = chart.category_order ? *chart.category_order : own_order;
  std::vector<std::string> distinct;
  auto color_of = [&](const std::string& label) {
    if (std::find(distinct.begin(), distinct.end(), label) == distinct.end()) distinct.push_back(label);
    return category_colour(order, label);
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
  std::vector<LegendItem> items;
  for (std::size_t k = 0; k < std::min<std::size_t>(distinct.size(), 4); ++k) {
    items.push_back(LegendItem{truncate_label(distinct[k], 40), bar_class(category_colour(order, distinct[k]))});
  }
  return items;
}

void draw_series(std::string& out, const LineChartSpec& chart, const Axis& h, const Axis& v) {
  out += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
         "<g clip-path=\"url(#CLIPID)\">";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const LineSeries& s = chart.series[i];
    const std::string d = path_data(s.points, h, v);
    if (!d.empty()) out += "<path class=\"" + std::string(line_class(i)) + "\" d=\"" + d + "\"/>";
    const auto present = std::count_if(s.points.begin(), s.points.end(), [](const PlotPoint& p) { return p.present; });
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

// Whether any drawn line of the chart passes through the box.
bool lines_cross(const LineChartSpec& chart, const Axis& h, const Axis& v, const TextBox& box) {
  for (const LineSeries& s : chart.series) {
    const PlotPoint* previous = nullptr;
    for (const PlotPoint& p : s.points) {
      if (!p.present) {
        previous = nullptr;
        continue;
      }
      const double px = h.position(p.x);
      const double py = v.position(p.y);
      if (!std::isfinite(px) || !std::isfinite(py)) {
        previous = nullptr;
        continue;
      }
      if (previous && segment_crosses(h.position(previous->x), v.position(previous->y), px, py, box)) return true;
      if (!previous && px >= box.x0 && px <= box.x1 && py >= box.y0 && py <= box.y1) return true;
      previous = &p;
    }
  }
  return false;
}

// The marker's label beside the point, on the first side where no line
// crosses it and it stays inside the frame; the plain rule of right, left or
// centre above the point when every side is crossed.
void draw_marker(std::string& out, const LineChartSpec& chart, const Axis& h, const Axis& v) {
  const double mx = h.position(chart.marker.x);
  const double my = v.position(chart.marker.y);
  const std::string lab = fit_width(truncate_label(chart.marker_label, 40), 400.0, Face::Mono, 15.0);
  const double w = text_width(lab, Face::Mono, 15.0);
  std::string_view anchor = "middle";
  double tx = std::clamp(300.0, 96.0 + w / 2.0, 504.0 - w / 2.0);
  double ty = my < 74.0 ? my + 22.0 : my - 10.0;
  if (mx + 10.0 + w <= 504.0) {
    anchor = "start";
    tx = mx + 10.0;
  } else if (mx - 10.0 - w >= 96.0) {
    anchor = "end";
    tx = mx - 10.0;
  }
  // Rows above and under the point, nearest first; in each row the label
  // slides from the point's right to its left until no line crosses it. It
  // stays inside the frame, whose line it would otherwise cross.
  constexpr double kRows[] = {-10, 22, -30, 42, -50, 62, -70, 82, -90, 102, -110, 122, -130, 142, -150, 162, -170, 182, -190, 202, -210, 222};
  bool placed = false;
  for (const double dy : kRows) {
    const double base = my + dy;
    for (double x0 = mx + 10.0; x0 >= mx - 10.0 - w && !placed; x0 -= 8.0) {
      const TextBox box{x0 - 2.0, base - 13.0, x0 + w + 2.0, base + 4.0};
      // Beside the disc's row the label must clear the disc itself.
      if (std::fabs(dy) < 16.0 && x0 < mx + 8.0 && x0 + w > mx - 8.0) continue;
      if (box.x0 < 96.0 || box.x1 > 504.0 || box.y0 < 46.0 || box.y1 > 276.0) continue;
      if (lines_cross(chart, h, v, box)) continue;
      anchor = "start";
      tx = x0;
      ty = base;
      placed = true;
    }
    if (placed) break;
  }
  out += "<circle class=\"qvp-m\" cx=\"" + f1(mx) + "\" cy=\"" + f1(my) + "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" +
         f1(tx) + "\" y=\"" + f1(ty) + "\" text-anchor=\"" + std::string(anchor) + "\">" + xml_escape(lab) + "</text>";
}

}  // namespace

std::string line_chart(const LineChartSpec& chart) {
  const Axis h = horizontal_axis(chart);
  const std::optional<Axis> v = value_axis(chart);
  std::string out;
  std::vector<LegendItem> band_items;
  if (!chart.bands.empty()) band_items = draw_bands(out, chart, h);
  draw_axes(out, h, v, chart.horizontal_title, chart.value_title, chart.note);
  // The legend row above the frame names the series, then the bands; it
  // never covers a line.
  std::vector<LegendItem> items;
  if (v && chart.series.size() > 1) {
    for (std::size_t i = 0; i < chart.series.size(); ++i) items.push_back(LegendItem{chart.series[i].label, bar_class(i)});
  }
  items.insert(items.end(), band_items.begin(), band_items.end());
  if (!v) {
    legend_entry(out, items);
    return out;
  }
  draw_series(out, chart, h, *v);
  legend_entry(out, items);
  if (chart.marker.present) draw_marker(out, chart, h, *v);
  return out;
}

}  // namespace qv::fig
