// A matrix of numbers in the result, drawn as a heat map of its entries.
#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"
#include "text/text_util.h"

namespace qv::fig {

namespace {

// "A, B, C" or ["A", "B", "C"]: the names in a computed list of places.
std::vector<std::string> place_names(const JsonValue& value) {
  std::vector<std::string> names;
  if (const std::string* text = value.as_string()) {
    for (std::size_t at = 0; at <= text->size();) {
      std::size_t end = text->find(',', at);
      if (end == std::string::npos) end = text->size();
      names.emplace_back(trim_white_space(std::string_view(*text).substr(at, end - at)));
      at = end + 1;
    }
  } else if (const JsonArray* items = value.as_array()) {
    for (const JsonValue& item : *items) {
      const std::string* name = item.as_string();
      if (name == nullptr) return {};
      names.push_back(*name);
    }
  }
  return names;
}

// The rows and columns of a square matrix of places are named by the
// computed places ("places in the order of the matrix"), else 1..n.
std::vector<std::string> place_labels(const FigureContext& context, std::size_t n) {
  for (const FigureValue& v : context.values) {
    if (v.name != "places") continue;
    std::vector<std::string> names = place_names(v.value);
    if (names.size() == n) return names;
  }
  std::vector<std::string> labels;
  for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
  return labels;
}

}  // namespace

std::optional<FigureBody> matrix_heat_map(const FigureContext& context) {
  for (const FigureValue& v : context.values) {
    // Edge lists of a network are drawn by the network figure instead.
    if (v.name.find("edge") != std::string::npos) continue;
    std::optional<std::vector<std::vector<double>>> rows = json_number_matrix(v.value);
    if (!rows || rows->size() * rows->front().size() <= 1) continue;
    std::vector<std::string> row_labels = place_labels(context, rows->size());
    std::vector<std::string> column_labels = place_labels(context, rows->front().size());
    const std::string name = truncate_label(value_display_name(context.values, v.name), 60);
    FigureBody body;
    body.svg_body = heat_map(*rows, row_labels, column_labels, context.answer_text);
    // The size is the title's one bracket; the caption keeps the unit.
    body.title = computed_title(strip_parenthetical(name)) + " (" + std::to_string(row_labels.size()) + " x " +
                 std::to_string(column_labels.size()) + ")";
    body.caption = "Each cell is one entry of " + name + " for your inputs (row by row; shade by size and sign).";
    return body;
  }
  return std::nullopt;
}

}  // namespace qv::fig
