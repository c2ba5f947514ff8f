#pragma once
// Lookups shared by the figure kinds: records by name, the text inputs of a
// request, and small text helpers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/axes.h"
#include "figures/budget.h"
#include "figures/records.h"

namespace qv::fig {

// The first value of that name, or nullptr.
const FigureValue* value_named(std::span<const FigureValue> values, std::string_view name);

// A request input of type "text" with its value text.
struct NamedText {
  std::string name;
  std::string text;
};
// The request's text inputs in request order.
std::vector<NamedText> text_inputs(const FigureContext& context);

// Horizontal and vertical axes of one scale around points of the plane, the
// data centred in the frame; NaN values are ignored. Both lists non-empty.
std::pair<Axis, Axis> equal_scale_axes(std::span<const double> xs, std::span<const double> ys);

// One evaluation under the budget and the number the reference names in its
// result; nothing when refused, failed or not a finite number.
std::optional<double> evaluated_number(FigureBudget& budget, std::span<const NamedInput> inputs, const ValueRef& ref);

// Opens the group that clips plotted data to the frame; the caller closes it.
void open_frame_clip(std::string& svg);

std::string joined(std::span<const std::string> parts, std::string_view separator);
std::string ascii_lower(std::string_view text);
inline bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace qv::fig
