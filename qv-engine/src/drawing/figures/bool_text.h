#pragma once
// Recognisers of truth-value texts: an assignment list ("a = 1, b = 0") and
// a boolean formula ("(a and not b) -> c"), with byte positions of every
// value and variable so that a figure can rewrite the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::fig {

struct Assignment {
  std::string name;
  std::uint64_t value_start = 0;
  std::uint64_t value_end = 0;
};

struct VariableOccurrence {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string name;
};

struct BoolFormula {
  std::vector<std::string> variables;  // 1 to 6, sorted by bytes, distinct
  std::vector<VariableOccurrence> occurrences;
};

std::optional<std::vector<Assignment>> parse_assignments(std::string_view text);
std::optional<BoolFormula> parse_bool_formula(std::string_view text);

}  // namespace qv::fig
