#include "figures/kinds/common.h"

#include "coerce/coerce.h"
#include "figures/values.h"

namespace qv::fig {

const FigureInputSpec* input_spec_named(std::span<const FigureInputSpec> specs, std::string_view name) {
  for (const FigureInputSpec& s : specs) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const FigureValue* value_named(std::span<const FigureValue> values, std::string_view name) {
  for (const FigureValue& v : values) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

std::vector<NamedText> text_inputs(const FigureContext& context) {
  std::vector<NamedText> out;
  for (const auto& [name, raw] : context.inputs) {
    const FigureInputSpec* spec = input_spec_named(context.input_specs, name);
    if (spec == nullptr || spec->type_word != "text") continue;
    if (std::optional<std::string> text = input_value_text(raw)) out.push_back({name, std::move(*text)});
  }
  return out;
}

std::optional<InputValue> coerced_input(const FigureContext& context, const NamedInput& input) {
  const FigureInputSpec* spec = input_spec_named(context.input_specs, input.first);
  if (spec == nullptr || !spec->spec) return std::nullopt;
  CoerceResult result = coerce_input(*spec->spec, input.second);
  if (InputValue* value = std::get_if<InputValue>(&result)) return std::move(*value);
  return std::nullopt;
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
