/*
 * Holds the helpers that several figure kinds share: lookups in the request, axes of equal scale,
 * a single evaluation under the budget, and text joining. The axis code goes from the extent of
 * the data to a centred range for the plot frame, then repairs ranges that cannot be drawn. Its
 * pixel bounds and the clip rectangle describe the same frame and must change together.
 */
#include "figures/kinds/common.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/values.h"

namespace qv::fig {

const FigureValue* value_named(std::span<const FigureValue> values, std::string_view name) {
  for (const FigureValue& v : values) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

std::vector<NamedText> text_inputs(const FigureContext& context) {
  std::vector<NamedText> out;
  for (const auto& [name, raw] : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, name);
    // An input without a spec is passed over like one of another type.
    if (spec == nullptr || spec->type_word != "text") continue;
    if (std::optional<std::string> text = input_value_text(raw)) out.push_back({name, std::move(*text)});
  }
  return out;
}

namespace {

// Smallest and largest value, NaN ignored; (+inf, -inf) when there is none.
std::pair<double, double> extent(std::span<const double> values) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (double v : values) {
    if (std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

// A range with no width, or no finite width, gets some on both sides.
void widen(double& lo, double& hi) {
  // Written so that a NaN bound also fails the test and reaches the padding. The range 5 to 5
  // becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
  if (hi > lo && std::isfinite(hi - lo)) return;
  const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
  lo -= pad;
  hi += pad;
}

}  // namespace

std::pair<Axis, Axis> equal_scale_axes(std::span<const double> xs, std::span<const double> ys) {
  const auto [x_lo, x_hi] = extent(xs);
  const auto [y_lo, y_hi] = extent(ys);
  const double span = std::max({x_hi - x_lo, y_hi - y_lo, 1e-300});
  // The vertical range is 1.16 times the larger extent, which leaves at least 8 percent of it free
  // above and below the data.
  const double half = span * 0.58;
  // 408 by 234 is the frame in pixels; this ratio gives one data unit the same length on both
  // axes.
  const double half_x = half * 408.0 / 234.0;
  const double cx = (x_lo + x_hi) / 2;
  const double cy = (y_lo + y_hi) / 2;
  Axis horizontal{cx - half_x, cx + half_x, 96.0, 504.0, false};
  // The pixel range runs from 278 up to 44 because y grows downwards in SVG.
  Axis vertical{cy - half, cy + half, 278.0, 44.0, false};
  // With all points at 5 the half width is far below the precision of 5, so both ends round to 5
  // and only this step gives the axis a width.
  widen(horizontal.min, horizontal.max);
  widen(vertical.min, vertical.max);
  return {horizontal, vertical};
}

std::optional<double> evaluated_number(FigureBudget& budget, std::span<const NamedInput> inputs, const ValueRef& ref) {
  std::optional<SolveResponse> response = budgeted_evaluate(budget, inputs);
  if (!response) return std::nullopt;
  return is_finite_number_value(gather_figure_values(*budget.pack, budget.key, *response), ref);
}

void open_frame_clip(std::string& svg) {
  // The rectangle covers x from 96 to 96 + 408 = 504 and y from 44 to 44 + 234 = 278, the same
  // bounds as in equal_scale_axes.
  svg +=
      "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
      "<g clip-path=\"url(#CLIPID)\">";
}

std::string joined(std::span<const std::string> parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace qv::fig
