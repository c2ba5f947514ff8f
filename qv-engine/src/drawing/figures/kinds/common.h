#pragma once
// Lookups of the truth-table figure: values by name, the text inputs of a
// request, and small text helpers.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/records.h"
#include "text/ascii.h"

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

std::string joined(std::span<const std::string> parts, std::string_view separator);

}  // namespace qv::fig
