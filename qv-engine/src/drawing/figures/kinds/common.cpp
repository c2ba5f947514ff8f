/*
 * Small stateless helpers for figure builders: finding a value by name, collecting the text inputs
 * and joining strings.
 */
#include "figures/kinds/common.h"

#include "figures/values.h"
#include "text/ascii.h"

namespace qv::fig {

// The first match wins, and null means none. The pointer leads into the caller's values, so it is
// good only while they stay in place.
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
    if (spec == nullptr || spec->type_word != "text") continue;
    if (std::optional<std::string> text = input_value_text(raw)) out.push_back({name, std::move(*text)});
  }
  return out;
}

std::string joined(std::span<const std::string> parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace qv::fig
