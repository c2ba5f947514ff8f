/*
 * Turns value ranges and points into SVG chart parts: ticks, grid lines, a frame, titles, a top
 * note, curve paths and a legend row. Grid lines and curves both get their coordinates from
 * Axis::position, so they line up when given the same axes. The drawing functions append to the
 * caller's string, and their fixed numbers assume a frame from x 96 to 504 and y 44 to 278.
 * Titles, notes and legend labels are shortened before they are XML-escaped, so a cut cannot split
 * an entity.
 */
#include "figures/axes.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "figures/svg.h"
#include "figures/text.h"
#include "figures/values.h"
#include "num/sigfig.h"
#include "text/utf8.h"

namespace qv::fig {

// Needs max to differ from min and, on a log axis, v above 0. With min 1 and max 100 on a log
// axis, 10 gives t = 0.5, the middle. pixel_min may exceed pixel_max, which is how a vertical axis
// points upwards.
double Axis::position(double v) const {
  double t = log ? (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min)) : (v - min) / (max - min);
  return pixel_min + t * (pixel_max - pixel_min);
}

std::string_view bar_class(std::size_t index) {
  static constexpr std::string_view kClasses[] = {"qvp-b", "qvp-b2", "qvp-b3", "qvp-b4"};
  return kClasses[index % 4];
}
std::string_view line_class(std::size_t index) {
  static constexpr std::string_view kClasses[] = {"qvp-c", "qvp-c2", "qvp-c3", "qvp-c4"};
  return kClasses[index % 4];
}
std::string_view dot_class(std::size_t index) {
  static constexpr std::string_view kClasses[] = {"qvp-d", "qvp-d2", "qvp-d3", "qvp-d4"};
  return kClasses[index % 4];
}
std::string_view band_class(std::size_t index) {
  static constexpr std::string_view kClasses[] = {"qvp-s", "qvp-s2", "qvp-s3", "qvp-s4"};
  return kClasses[index % 4];
}

namespace {

// Converting a double outside the range of int is undefined behaviour, so NaN and both infinities
// are dealt with before the cast.
int saturating_int(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

double power_of_ten(int k) {
  double r = 1.0;
  for (int i = 0; i < (k < 0 ? -k : k); ++i) r *= 10.0;
  return k < 0 ? 1.0 / r : r;
}

std::vector<double> log_ticks(const Axis& axis) {
  const int lo = saturating_int(std::ceil(std::log10(axis.min)));
  const int hi = saturating_int(std::floor(std::log10(axis.max)));
  // No whole power of ten lies inside the range, so the geometric mean is the single tick: 2 to 5
  // gives lo 1 and hi 0, and a tick near 3.16.
  if (hi < lo) return {std::sqrt(axis.max / axis.min) * axis.min};
  long long span = static_cast<long long>(hi) - lo + 1;
  if (span < 2) span = 1;
  // Rounds span / 6 up, which keeps the ticks to six at most: 13 decades give a step of 3 and five
  // ticks.
  const long long step = std::max<long long>((span + 5) / 6, 1);
  std::vector<double> ticks;
  for (long long k = lo; k <= hi; k += step) ticks.push_back(power_of_ten(static_cast<int>(k)));
  return ticks;
}

std::vector<double> linear_ticks(const Axis& axis) {
  const double r = axis.max - axis.min;
  if (!std::isfinite(r) || !(r > 0.0)) return {axis.min};
  const double raw = r / 5.0;
  // The raw step is rounded to 1, 2, 5 or 10 times a power of ten. For 0 to 23, raw is 4.6, mag 1
  // and the factor 5, so the ticks are 0, 5, 10, 15 and 20.
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / mag;
  const double factor = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
  const double step = mag * factor;
  const double eps = 1e-9 * step;
  std::vector<double> ticks;
  // The eps margin keeps a last tick that accumulated rounding pushed just past max. The cap of 12
  // also ends the loop if step is too small to change t.
  for (double t = std::ceil(axis.min / step) * step; t <= axis.max + eps && ticks.size() < 12; t += step) {
    // A rounding residue near zero, or a negative zero from ceil, becomes a plain 0 for the label.
    ticks.push_back(std::fabs(t) < eps ? 0.0 : t);
  }
  return ticks;
}

}  // namespace

std::vector<double> nice_ticks(const Axis& axis) { return axis.log ? log_ticks(axis) : linear_ticks(axis); }

namespace {

constexpr double kTickFont = 14.0;   // qvp-t, monospace
constexpr double kTitleFont = 15.0;  // qvp-l, bold
constexpr double kNoteFont = 15.0;   // qvp-mt, monospace
constexpr double kLegendFont = 13.0; // qvp-lt

// The widest a centred horizontal title can be inside the view box, and the
// longest a vertical title centred on y 161 can be.
constexpr double kHorizontalTitleWidth = 2.0 * (520.0 - 300.0) - 8.0;
constexpr double kVerticalTitleWidth = 2.0 * 161.0 - 12.0;

// Horizontal tick labels: kept inside the view box, and every other one left
// out while neighbours would touch.
void draw_horizontal_ticks(std::string& out, const Axis& axis) {
  const std::vector<double> ticks = nice_ticks(axis);
  std::vector<std::pair<double, std::string>> labels;
  double widest = 0.0;
  for (double tick : ticks) {
    labels.emplace_back(axis.position(tick), tick_label(tick));
    widest = std::max(widest, text_width(labels.back().second, Face::Mono, kTickFont));
  }
  // Ticks are evenly spaced, so the first gap stands for all of them. With ticks 40 apart and a
  // widest label of 50, 56 is needed and every becomes 2. It stops at the number of labels, where
  // only the first is written.
  std::size_t every = 1;
  if (labels.size() > 1) {
    const double spacing = std::fabs(labels[1].first - labels[0].first);
    while (every < labels.size() && spacing * static_cast<double>(every) < widest + 6.0) ++every;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string px = f1(labels[i].first);
    out += "<line class=\"qvp-g\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
    // The grid line above is drawn for every tick; only the text is left out.
    if (i % every != 0) continue;
    const double half = text_width(labels[i].second, Face::Mono, kTickFont) / 2.0;
    // Only the text shifts at the edges; its grid line stays at the true position.
    const double x = std::clamp(labels[i].first, 2.0 + half, 518.0 - half);
    out += "<text class=\"qvp-t\" x=\"" + f1(x) + "\" y=\"298\" text-anchor=\"middle\">" +
           xml_escape(labels[i].second) + "</text>";
  }
}

}  // namespace

std::string tick_label(double tick) { return fs4(tick); }

void draw_axes(std::string& out, const std::optional<Axis>& horizontal, const std::optional<Axis>& vertical,
               std::string_view horizontal_title, std::string_view vertical_title, std::string_view note) {
  if (horizontal) draw_horizontal_ticks(out, *horizontal);
  if (vertical) {
    for (double tick : nice_ticks(*vertical)) {
      // The text baseline sits 5 below the line, so the label looks centred on it.
      const double py = vertical->position(tick);
      out += "<line class=\"qvp-g\" x1=\"96\" y1=\"" + f1(py) + "\" x2=\"504\" y2=\"" + f1(py) +
             "\"/><text class=\"qvp-t\" x=\"90\" y=\"" + f1(py + 5) + "\" text-anchor=\"end\">" +
             xml_escape(tick_label(tick)) + "</text>";
    }
  }
  // SVG paints in document order, so the frame comes after the grid lines to lie over their ends.
  out += "<rect class=\"qvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
  if (!horizontal_title.empty()) {
    out += "<text class=\"qvp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" +
           xml_escape(fit_label(horizontal_title, 62, kHorizontalTitleWidth, Face::Bold, kTitleFont)) +
           "</text>";
  }
  if (!vertical_title.empty()) {
    out += "<text class=\"qvp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
           xml_escape(fit_label(vertical_title, 34, kVerticalTitleWidth, Face::Bold, kTitleFont)) +
           "</text>";
  }
  draw_top_note(out, note);
}

std::string fit_label(std::string_view label, std::size_t max_chars, double max_width, Face face, double size) {
  // A closing bracketed unit (short, unlike a note such as "(positive
  // uphill)") stays whole; the words before it are shortened.
  if (!label.empty() && label.back() == ')') {
    const std::size_t open = label.rfind(" (");
    const std::size_t unit_chars = open == std::string_view::npos ? 0 : utf8_char_count(label.substr(open));
    // The unit's 14 characters include its leading space, and the second bound leaves the body at
    // least 9. In "Speed (m/s)" the unit counts 6, so a limit of 34 leaves 28 for the body.
    if (open != std::string_view::npos && open > 0 && unit_chars <= 14 && unit_chars + 8 < max_chars) {
      const std::string_view unit = label.substr(open);
      const double room = max_width - text_width(unit, face, size);
      const std::string body = truncate_label(label.substr(0, open), max_chars - unit_chars);
      // A unit taking half the width or more is not kept apart; the label is then cut as a whole
      // below.
      if (room > max_width / 2.0) return fit_width(body, room, face, size) + std::string(unit);
    }
  }
  return fit_width(truncate_label(label, max_chars), max_width, face, size);
}

namespace {
constexpr double kTopNoteWidth = 520.0 - 96.0 - 6.0;
}  // namespace

void draw_top_note(std::string& out, std::string_view note) {
  if (note.empty()) return;
  out += "<text class=\"qvp-mt\" x=\"96\" y=\"20\">" + xml_escape(fit_width(note, kTopNoteWidth, Face::Mono, kNoteFont)) +
         "</text>";
}

// Uses the same face, size and width as draw_top_note, so the two must change together.
bool top_note_fits(std::string_view note) { return text_width(note, Face::Mono, kNoteFont) <= kTopNoteWidth; }

std::string path_data(std::span<const PlotPoint> points, const Axis& horizontal, const Axis& vertical) {
  std::string out;
  bool previous_drawn = false;
  bool started = false;
  double last_y = 0.0;
  double last_py = 0.0;
  for (const PlotPoint& p : points) {
    // A value at or below zero has no place on a log axis. Such a point breaks the curve, and the
    // next drawable one starts a new subpath with M.
    const bool skipped = !p.present || (horizontal.log && p.x <= 0.0) || (vertical.log && p.y <= 0.0);
    const double px = skipped ? 0.0 : horizontal.position(p.x);
    const double py = skipped ? 0.0 : vertical.position(p.y);
    if (skipped || !std::isfinite(px) || !std::isfinite(py)) {
      previous_drawn = false;
      continue;
    }
    // A jump across zero of more than six tenths of the frame starts a new
    // subpath, so a pole is not drawn as a vertical line.
    const bool jump = started && last_y * p.y < 0.0 && std::fabs(py - last_py) > 140.4;
    out += (!previous_drawn || jump) ? "M" : "L";
    out += f1(px) + "," + f1(py) + " ";
    previous_drawn = true;
    started = true;
    last_y = p.y;
    last_py = py;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void legend_entry(std::string& out, std::span<const LegendItem> items) {
  // The entries drawn, last first, each shortened so that the row fits the
  // width of the frame.
  std::vector<const LegendItem*> drawn;
  // Entries are placed from the right, so walking backwards leaves them in their given order from
  // left to right. Beyond four labelled entries, the earliest are dropped.
  for (auto it = items.rbegin(); it != items.rend() && drawn.size() < 4; ++it) {
    if (!it->label.empty()) drawn.push_back(&*it);
  }
  if (drawn.empty()) return;
  // The 26 covers the 12 wide swatch, 4 before the text and 10 between entries. Four entries get
  // 76 of text each, filling 408 at most.
  const double room = 408.0 / static_cast<double>(drawn.size()) - 26.0;
  double x = 504.0;
  for (const LegendItem* item : drawn) {
    const std::string lab = fit_width(truncate_label(item->label, 22), room, Face::Sans, kLegendFont);
    x -= text_width(lab, Face::Sans, kLegendFont) + 26.0;
    out += "<rect class=\"" + std::string(item->cls) + "\" x=\"" + f1(x) +
           "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"qvp-lt\" x=\"" + f1(x + 16) + "\" y=\"37\">" +
           xml_escape(lab) + "</text>";
  }
}

std::vector<double> pick_evenly(std::span<const double> values, std::size_t count) {
  const std::size_t len = values.size();
  // Returning early for a count below 2 also keeps the divisor count - 1 from being zero.
  if (count >= len || count < 2) return std::vector<double>(values.begin(), values.end());
  std::vector<double> out;
  out.reserve(count);
  // Multiplying before dividing makes the last index exactly len - 1: 4 of 10 values takes indices
  // 0, 3, 6 and 9.
  for (std::size_t i = 0; i < count; ++i) out.push_back(values[i * (len - 1) / (count - 1)]);
  return out;
}

std::optional<std::string> current_value_label(std::span<const FigureValue> values,
                                               const std::optional<std::string>& name) {
  if (!name || values.empty()) return std::nullopt;
  // The first value with a matching name wins.
  for (const FigureValue& v : values) {
    if (v.name == *name) return short_value_label(v.value);
  }
  return std::nullopt;
}

Axis padded_linear_axis(double a, double b, double pixel_min, double pixel_max) {
  // Written as a negation so that NaN also lands here. With a and b both 50, the range becomes 45
  // to 55, and the margins make it 44.4 to 55.6.
  if (!(a < b && std::isfinite(b - a))) {
    const double p = a == 0.0 ? 1.0 : std::fabs(a) * 0.1;
    a -= p;
    b += p;
  }
  const double d = (b - a) * 0.06;
  return Axis{a - d, b + d, pixel_min, pixel_max, false};
}

std::pair<double, double> value_extremes(std::span<const double> values) {
  // Starting from opposite infinities lets the first number replace both, and leaves lo above hi
  // when there was none.
  double lo = INFINITY;
  double hi = -INFINITY;
  for (double v : values) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

namespace {

// A degenerate range widened by 1 (around 0) or 10 % on both sides.
std::pair<double, double> widened(double lo, double hi) {
  if (!(hi > lo && std::isfinite(hi - lo))) {
    const double p = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= p;
    hi += p;
  }
  return {lo, hi};
}

}  // namespace

PlaneAxes equal_scale_axes(std::span<const double> xs, std::span<const double> ys) {
  const auto [xmin, xmax] = value_extremes(xs);
  const auto [ymin, ymax] = value_extremes(ys);
  // The tiny floor keeps the span above zero when all points coincide.
  const double span = std::max({xmax - xmin, ymax - ymin, 1e-300});
  const double cx = (xmin + xmax) / 2.0;
  const double cy = (ymin + ymax) / 2.0;
  // 0.58 is half the span plus the 8 % margin.
  const double half = span * 0.58;
  // Stretching by the frame's proportions gives both axes the same units per pixel. For x 0 to 10
  // and y 0 to 4, half is 5.8 and half_x about 10.11, so each pixel covers about 0.0496 either
  // way.
  const double half_x = half * 408.0 / 234.0;
  // Around a large centre a tiny half can vanish in rounding: points all at 5 give 5 to 5, which
  // widened turns into 4.5 to 5.5.
  const auto [x_lo, x_hi] = widened(cx - half_x, cx + half_x);
  const auto [y_lo, y_hi] = widened(cy - half, cy + half);
  // The vertical axis runs from 278 to 44 because SVG y grows downwards.
  return PlaneAxes{Axis{x_lo, x_hi, 96, 504, false}, Axis{y_lo, y_hi, 278, 44, false}};
}

}  // namespace qv::fig
