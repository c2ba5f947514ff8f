// A matrix of numbers in the result, drawn as a heat map of its entries.
#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

std::optional<FigureBody> matrix_heat_map(const FigureContext& context) {
  for (const FigureValue& v : context.values) {
    // Edge lists of a network are drawn by the network figure instead.
    if (v.name.find("edge") != std::string::npos) continue;
    std::optional<std::vector<std::vector<double>>> rows = json_number_matrix(v.value);
    if (!rows || rows->size() * rows->front().size() <= 1) continue;
    std::vector<std::string> row_labels;
    for (std::size_t r = 1; r <= rows->size(); ++r) row_labels.push_back(std::to_string(r));
    std::vector<std::string> column_labels;
    for (std::size_t c = 1; c <= rows->front().size(); ++c) column_labels.push_back(std::to_string(c));
    const std::string name = truncate_label(v.meaning.empty() ? v.name : v.meaning, 60);
    FigureBody body;
    body.svg_body = heat_map(*rows, row_labels, column_labels, context.answer_text);
    body.title = computed_title(name) + " (" + row_labels.back() + " x " + column_labels.back() + ")";
    body.caption = "Each cell is one entry of " + name + " for your inputs (row by row; shade by size and sign).";
    return body;
  }
  return std::nullopt;
}

}  // namespace qv::fig
