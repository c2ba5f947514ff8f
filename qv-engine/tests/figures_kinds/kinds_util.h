#pragma once
// Contexts of hand-written values for the figure kinds that draw the result
// itself, without evaluating anything.
#include <string>
#include <vector>

#include "figures/records.h"
#include "json/read.h"

namespace qv::fig::test {

inline FigureValue value(std::string name, const std::string& json, std::string unit = "", std::string meaning = "") {
  return FigureValue{std::move(name), std::move(unit), std::move(meaning), json_read(json).value};
}

inline FigureContext context_with(std::vector<FigureValue> values, std::string answer_text = "") {
  FigureContext context;
  context.values = std::move(values);
  context.answer_text = std::move(answer_text);
  return context;
}

inline int count_of(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace qv::fig::test
