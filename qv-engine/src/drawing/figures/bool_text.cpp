/*
 * Reads short texts in one pass from left to right and gives up with nullopt at the first thing
 * that does not fit. Both parsers work on byte offsets into the text they are given, so the
 * positions they return hold for that exact text only. They share the size limit, the limit on
 * names and the ASCII rules for what a name is.
 */
#include "figures/bool_text.h"

#include <algorithm>

#include "text/ascii.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::fig {
namespace {

constexpr std::size_t kMaxTextBytes = 400;
constexpr std::size_t kMaxNames = 6;

bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_ascii_digit(c); }
// Leaves out the underscore, which may stand in a name but not in a truth value.
bool is_ascii_alnum(char c) { return is_name_char(c) && c != '_'; }
// Not the vertical tab.
bool is_assignment_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool is_separator(char c) { return is_assignment_space(c) || c == ',' || c == ';'; }

bool is_truth_literal(std::string_view value) {
  const std::string v = ascii_lower(value);
  return v == "0" || v == "1" || v == "f" || v == "t" || v == "true" || v == "false";
}

bool is_operator_word(const std::string& word) {
  static constexpr std::string_view kWords[] = {"and", "or", "not", "xor", "iff", "nor", "nand", "xnor", "implies"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Besides the ASCII signs, these are the Unicode signs for not, and, or and circled plus, and the
// single and double arrows for implication and equivalence.
bool is_operator_char(char32_t c) {
  switch (c) {
    case '!': case '&': case '^': case '|': case '~':
    case 0x00AC: case 0x2192: case 0x2194: case 0x21D2: case 0x21D4: case 0x2227: case 0x2228: case 0x2295:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each round reads one name, a sign and one value. "a = 1, b=0" gives a with bytes 4 to 5 and b
// with bytes 9 to 10, the end being exclusive.
std::optional<std::vector<Assignment>> parse_assignments(std::string_view text) {
  if (text.empty() || text.size() > kMaxTextBytes) return std::nullopt;
  std::vector<Assignment> list;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && is_separator(text[at])) ++at;
    // Trailing separators are accepted, but a text of nothing except separators is no list.
    if (at == text.size()) return list.empty() ? std::nullopt : std::optional(std::move(list));
    if (!is_name_start(text[at])) return std::nullopt;
    const std::size_t name_start = at;
    while (at < text.size() && is_name_char(text[at])) ++at;
    std::string name(text.substr(name_start, at - name_start));
    while (at < text.size() && is_assignment_space(text[at])) ++at;
    if (at == text.size() || (text[at] != '=' && text[at] != ':')) return std::nullopt;
    ++at;
    while (at < text.size() && is_assignment_space(text[at])) ++at;
    const std::size_t value_start = at;
    while (at < text.size() && is_ascii_alnum(text[at])) ++at;
    // The whole run of letters and digits must be a truth value, so "a = 10" is refused and not
    // read as 1.
    if (at == value_start || !is_truth_literal(text.substr(value_start, at - value_start))) return std::nullopt;
    // Names are compared with their case, so a and A may both be assigned; a second a, or a
    // seventh name, refuses the whole text.
    const bool repeated = std::any_of(list.begin(), list.end(), [&](const Assignment& a) { return a.name == name; });
    if (repeated || list.size() == kMaxNames) return std::nullopt;
    list.push_back(Assignment{std::move(name), value_start, at});
    if (at == text.size()) return list;
  }
}

// Checks the tokens but not the grammar: unbalanced brackets or two operators in a row still pass.
std::optional<BoolFormula> parse_bool_formula(std::string_view text) {
  if (text.size() > kMaxTextBytes) return std::nullopt;
  BoolFormula formula;
  int operators = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char byte = text[at];
    if (is_name_start(byte)) {
      while (at < text.size() && is_name_char(text[at])) ++at;
      const std::string word(text.substr(start, at - start));
      const std::string lower = ascii_lower(word);
      // Operator words and constants are recognised in any case, while a variable keeps its
      // spelling, so A and a count as two.
      if (is_operator_word(lower)) {
        ++operators;
      } else if (lower != "true" && lower != "false") {
        formula.occurrences.push_back(VariableOccurrence{start, at, word});
      }
      continue;
    }
    if (byte == '0' || byte == '1') {
      ++at;
      // Refuses numbers such as 10 or 1.5, and names starting with a digit. An underscore is let
      // through and begins the next name.
      if (at < text.size() && (text[at] == '.' || is_name_char(text[at])) && text[at] != '_') return std::nullopt;
      continue;
    }
    if (byte == '-' || byte == '=') {
      // A lone minus or equals sign means arithmetic or an assignment, so only the arrows -> and
      // => get past here.
      if (at + 1 >= text.size() || text[at + 1] != '>') return std::nullopt;
      at += 2;
      ++operators;
      continue;
    }
    if (byte == '<') {
      const std::string_view rest = text.substr(at);
      if (!rest.starts_with("<->") && !rest.starts_with("<=>")) return std::nullopt;
      at += 3;
      ++operators;
      continue;
    }
    // This call moves at past the character, which is what lets the loop go on.
    const char32_t c = utf8_decode_next(text, at);
    if (is_white_space(c) || c == '(' || c == ')') continue;
    if (is_operator_char(c)) {
      ++operators;
      continue;
    }
    return std::nullopt;
  }
  for (const VariableOccurrence& o : formula.occurrences) formula.variables.push_back(o.name);
  // std::unique drops only neighbouring duplicates, so the names must be sorted first.
  std::sort(formula.variables.begin(), formula.variables.end());
  formula.variables.erase(std::unique(formula.variables.begin(), formula.variables.end()), formula.variables.end());
  // Without an operator, any single word would count as a formula.
  if (operators == 0 || formula.variables.empty() || formula.variables.size() > kMaxNames) return std::nullopt;
  return formula;
}

}  // namespace qv::fig
