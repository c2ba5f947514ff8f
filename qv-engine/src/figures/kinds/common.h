#pragma once
// Lookups shared by the figure kinds: records by name, the text inputs of a
// request, and small text helpers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coerce/input_value.h"
#include "figures/axes.h"
#include "figures/records.h"

namespace qv::fig {

// The first record of that name, or nullptr.
const FigureInputSpec* input_spec_named(std::span<const FigureInputSpec> specs, std::string_view name);
const FigureValue* value_named(std::span<const FigureValue> values, std::string_view name);

// A request input of type "text" with its value text.
struct NamedText {
  std::string name;
  std::string text;
};
// The request's text inputs in request order.
std::vector<NamedText> text_inputs(const FigureContext& context);

// The typed value of a request input through its procedure spec; nothing
// when the input has no spec or does not coerce.
std::optional<InputValue> coerced_input(const FigureContext& context, const NamedInput& input);

// Horizontal and vertical axes of one scale around points of the plane, the
// data centred in the frame; NaN values are ignored. Both lists non-empty.
std::pair<Axis, Axis> equal_scale_axes(std::span<const double> xs, std::span<const double> ys);

std::string joined(std::span<const std::string> parts, std::string_view separator);
std::string ascii_lower(std::string_view text);

}  // namespace qv::fig
