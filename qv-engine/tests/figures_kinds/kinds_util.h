#pragma once
// Contexts of hand-written values for the figure kinds that draw the result
// itself, without evaluating anything.
#include <string>
#include <vector>

#include "../figures_support/markup.h"
#include "figures/records.h"
#include "json/read.h"

namespace qv::fig::test {

inline FigureValue value(std::string name, const std::string& json, std::string unit = "", std::string meaning = "") {
  return FigureValue{std::move(name), std::move(unit), std::move(meaning), json_read(json).value};
}

// An input record with a spec copy of the given type, as the builders read it.
inline FigureInputSpec typed_spec(std::string name, std::string type, std::string unit = "") {
  pack::InputSpec input;
  input.symbol = name;
  input.kind = "number";
  input.type = type;
  FigureInputSpec out;
  out.spec = input;
  out.name = std::move(name);
  out.type_word = std::move(type);
  out.unit = std::move(unit);
  return out;
}

inline FigureContext context_with(std::vector<FigureValue> values, std::string answer_text = "") {
  FigureContext context;
  context.values = std::move(values);
  context.answer_text = std::move(answer_text);
  return context;
}

}  // namespace qv::fig::test
