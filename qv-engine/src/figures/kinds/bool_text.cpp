/*
 * Reads two kinds of short user text: lists of truth assignments such as "A=1, b:true", and
 * boolean formulas. Both parsers walk the bytes once from left to right and refuse the whole text
 * at the first thing they do not know, so callers get a full result or nothing. They record byte
 * offsets into the given text, which hold only for that same text. The formula reader recognises
 * tokens and collects variables; it does not check grammar or bracket balance.
 */
#include <algorithm>
#include <array>

#include "figures/bool_text.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::fig {

namespace {

constexpr std::size_t kMaxTextBytes = 400;
constexpr std::size_t kMaxAssignments = 6;
constexpr std::size_t kMaxVariables = 6;

bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Not the vertical tab: a user never types it between assignments.
bool is_assignment_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool is_assignment_separator(char c) { return is_assignment_space(c) || c == ',' || c == ';'; }

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Letter case is ignored, so "TRUE" and "T" count as well.
bool is_truth_literal(std::string_view value) {
  static constexpr std::array<std::string_view, 6> kLiterals{"0", "1", "f", "t", "true", "false"};
  const std::string lower = ascii_lower(value);
  return std::find(kLiterals.begin(), kLiterals.end(), lower) != kLiterals.end();
}

// Returns text.size() when the run reaches the end, so callers must compare before they index with
// the result.
std::size_t skip_while(std::string_view text, std::size_t at, bool (*pred)(char)) {
  while (at < text.size() && pred(text[at])) ++at;
  return at;
}

// The ASCII arrows are not listed here: parse_bool_formula consumes '-', '=' and '<' before it
// decodes a character.
bool is_operator_char(char32_t c) {
  switch (c) {
    case U'!': case U'&': case U'^': case U'|': case U'~':
    case 0x00AC: case 0x2192: case 0x2194: case 0x21D2: case 0x21D4: case 0x2227: case 0x2228: case 0x2295:
      return true;
    default:
      return false;
  }
}

bool is_operator_word(std::string_view lower) {
  static constexpr std::array<std::string_view, 9> kWords{"and", "or",  "not",  "xor",    "iff",
                                                          "nor", "nand", "xnor", "implies"};
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

}  // namespace

// For "A=1, b:true" the result is A with the value range 2 to 3 and b with 7 to 11, ends
// exclusive.
std::optional<std::vector<Assignment>> parse_assignments(std::string_view text) {
  if (text.empty() || text.size() > kMaxTextBytes) return std::nullopt;
  std::vector<Assignment> out;
  std::size_t at = 0;
  while (true) {
    // Runs of separators are skipped as one, also before the first name and after the last value.
    // Text made of separators alone yields nothing.
    at = skip_while(text, at, is_assignment_separator);
    if (at == text.size()) {
      if (out.empty()) return std::nullopt;
      return out;
    }
    if (!is_name_start(text[at])) return std::nullopt;
    const std::size_t name_end = skip_while(text, at, is_name_char);
    std::string name(text.substr(at, name_end - at));
    // White space may surround the sign, but a comma or semicolon there ends in refusal.
    at = skip_while(text, name_end, is_assignment_space);
    if (at == text.size() || (text[at] != '=' && text[at] != ':')) return std::nullopt;
    const std::size_t value_start = skip_while(text, at + 1, is_assignment_space);
    // Takes the whole run of letters and digits, so "1x" is refused as one word instead of being
    // read as 1 with a rest.
    const std::size_t value_end = skip_while(text, value_start, [](char c) { return is_ascii_letter(c) || is_digit(c); });
    if (value_end == value_start) return std::nullopt;
    if (!is_truth_literal(text.substr(value_start, value_end - value_start))) return std::nullopt;
    // Names are compared with their case, so "A" and "a" may both be assigned. A repeated name or
    // a seventh assignment refuses the text.
    const bool repeated = std::any_of(out.begin(), out.end(), [&](const Assignment& a) { return a.name == name; });
    if (repeated || out.size() == kMaxAssignments) return std::nullopt;
    out.push_back(Assignment{std::move(name), value_start, value_end});
    if (value_end == text.size()) return out;
    at = value_end;
  }
}

std::optional<BoolFormula> parse_bool_formula(std::string_view text) {
  if (text.size() > kMaxTextBytes) return std::nullopt;
  std::size_t operators = 0;
  std::vector<VariableOccurrence> occurrences;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char byte = text[at];
    if (is_name_start(byte)) {
      const std::size_t end = skip_while(text, at, is_name_char);
      std::string_view word = text.substr(start, end - start);
      const std::string lower = ascii_lower(word);
      if (is_operator_word(lower)) {
        ++operators;
      } else if (lower != "true" && lower != "false") {
        occurrences.push_back(VariableOccurrence{start, end, std::string(word)});
      }
      at = end;
      continue;
    }
    if (byte == '0' || byte == '1') {
      ++at;
      // "10", "0.5" and "1a" are no truth constants; "1)" and "1 " are.
      if (at < text.size() && (text[at] == '.' || is_ascii_letter(text[at]) || is_digit(text[at]))) return std::nullopt;
      continue;
    }
    if (byte == '-' || byte == '=') {
      // Accepts "->" and "=>"; a single '-' or '=' refuses the formula.
      if (at + 1 >= text.size() || text[at + 1] != '>') return std::nullopt;
      ++operators;
      at += 2;
      continue;
    }
    if (byte == '<') {
      std::string_view rest = text.substr(at);
      if (!rest.starts_with("<->") && !rest.starts_with("<=>")) return std::nullopt;
      ++operators;
      at += 3;
      continue;
    }
    // Decoding moves the position past the character, so the branches below must not advance it
    // again.
    const char32_t c = utf8_decode_next(text, at);
    if (c == U'(' || c == U')' || is_white_space(c)) continue;
    if (!is_operator_char(c)) return std::nullopt;
    ++operators;
  }
  std::vector<std::string> variables;
  variables.reserve(occurrences.size());
  // The variables become a sorted list without repeats, while the occurrences keep text order and
  // repeats: "b & A & b" gives the variables A, b and three occurrences.
  for (const VariableOccurrence& o : occurrences) variables.push_back(o.name);
  // std::string compares bytes as unsigned characters: byte-wise order.
  std::stable_sort(variables.begin(), variables.end());
  // std::unique drops only neighbouring repeats and therefore needs the sort before it.
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  // A lone name such as "A" has no operator and is not taken for a formula.
  if (operators == 0 || variables.empty() || variables.size() > kMaxVariables) return std::nullopt;
  return BoolFormula{std::move(variables), std::move(occurrences)};
}

}  // namespace qv::fig
