#pragma once
// Drawings of a truth table (up to four variables) and of a Karnaugh map
// (five or six), from answers already collected. Variable i is bit
// (n - 1 - i) of a row index: the first variable is the most significant.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::fig {

// One answer column; cell r belongs to row r and may be empty.
struct TruthColumn {
  std::string name;
  std::vector<std::optional<double>> cells;
};

// The body markup, beginning with the top note; the ringed row, if any.
std::string draw_truth_table(std::span<const std::string> variables, std::span<const TruthColumn> columns,
                             std::optional<std::uint64_t> ring, std::string_view note);
// Cells in Gray-code order: the first floor(n / 2) variables label the rows.
std::string draw_karnaugh_map(std::span<const std::string> variables, std::span<const std::optional<double>> cells,
                              std::optional<std::uint64_t> ring, std::string_view note);

}  // namespace qv::fig
