#include "values/units_after.h"

#include <string>

namespace qv::ask {

namespace {

constexpr std::size_t kMaxUnitTokens = 12;  // N*s^2/m^2 takes 9

bool unit_symbol_allowed(const Token& token) {
  static constexpr std::string_view kUnitSymbols = "/^*()\u00B0\u00B2\u00B3%-";
  return kUnitSymbols.find(token.text) != std::string_view::npos;
}

bool ends_open(const std::string& buffer) {
  const char last = buffer.back();
  return last == '(' || last == '*' || last == '-' || last == '/' || last == '^';
}
}  // namespace

namespace {

// "a 6-second service", "5-min intervals": a unit of measure joined to its number by a hyphen.
std::optional<UnitReading> hyphenated_unit_after(const Token* tokens, std::size_t count, std::size_t start) {
  if (start + 2 >= count) return std::nullopt;
  const Token& hyphen = tokens[start + 1];
  const Token& word = tokens[start + 2];
  if (hyphen.text != "-" || hyphen.space_before || word.kind != TokenKind::Word || word.space_before) return std::nullopt;
  const TextResult<units::Unit> unit = units::parse_unit(word.text);
  if (!unit.ok() || units::is_dimensionless(unit.value().dim) || unit.value().offset != 0.0) return std::nullopt;
  return UnitReading{word.text, unit.value(), 2};
}

// "22 sq ft", "2 square m": an area written in words before a length unit.
std::optional<UnitReading> square_unit_after(const Token* tokens, std::size_t count, std::size_t start) {
  if (start + 2 >= count) return std::nullopt;
  const Token& square = tokens[start + 1];
  const Token& length = tokens[start + 2];
  if ((square.lower != "sq" && square.lower != "square") || length.kind != TokenKind::Word) return std::nullopt;
  const TextResult<units::Unit> linear = units::parse_unit(length.text);
  if (!linear.ok() || !units::dimension_eq(linear.value().dim, units::parse_unit("m").value().dim)) return std::nullopt;
  const std::string text = length.text + "^2";
  const TextResult<units::Unit> area = units::parse_unit(text);
  if (!area.ok()) return std::nullopt;
  return UnitReading{text, area.value(), 2};
}

}  // namespace

namespace {

// The longest unit written without spaces from tokens[start + first] on; its
// `used` counts from `start`.
std::optional<UnitReading> unspaced_unit(const Token* tokens, std::size_t count, std::size_t start, std::size_t first) {
  std::optional<UnitReading> best;
  std::string buffer;
  for (std::size_t i = first; i < first + kMaxUnitTokens; ++i) {
    if (start + i >= count) break;
    const Token& token = tokens[start + i];
    if (i > first && token.space_before) break;
    if (token.kind == TokenKind::List) break;
    if (token.kind == TokenKind::Symbol && !unit_symbol_allowed(token)) break;
    // A unit never begins with a number or an operator; a second factor may open a bracket.
    const bool opens = token.text == "%" || token.text == "\u00B0" || (first > 1 && token.text == "(");
    if (i == first && token.kind != TokenKind::Word && !(token.kind == TokenKind::Symbol && opens)) {
      break;
    }
    buffer += token.text;
    if (ends_open(buffer)) continue;
    TextResult<units::Unit> unit = units::parse_unit(buffer);
    if (unit.ok()) best = UnitReading{buffer, unit.value(), i};
  }
  return best;
}

// A second factor that cannot be a symbol of the next value: a quotient, a
// power marked as such, or a length to a power written with a digit ("m2",
// not "h2" or "y1").
bool shows_power_or_quotient(const UnitReading& unit) {
  const std::string& text = unit.text;
  if (text.find('/') != std::string::npos || text.find('^') != std::string::npos ||
      text.find("\u00B2") != std::string::npos || text.find("\u00B3") != std::string::npos) {
    return true;
  }
  const char last = text.back();
  if (last != '2' && last != '3') return false;
  const TextResult<units::Unit> length = units::parse_unit(text.substr(0, text.size() - 1));
  return length.ok() && units::dimension_eq(length.value().dim, units::parse_unit("m").value().dim);
}

// "100 N s/m", "2500 kg m\u00B2", "N.s/m": a product written with a space or a
// dot, whose second factor shows a power or a quotient, so that "10 s in the
// lane" keeps its seconds; "80 N per m/s", "100 kilometres per hour": "per"
// divides, as "a" or "an" before a time does.
std::optional<UnitReading> compound_unit_after(const Token* tokens, std::size_t count, std::size_t start,
                                               const UnitReading& head) {
  const std::size_t joint_at = head.used + 1;
  if (start + joint_at + 1 >= count) return std::nullopt;
  const Token& joint = tokens[start + joint_at];
  // "100 kilometres an hour": an article before a time divides as "per" does.
  const bool per_time = joint.lower == "a" || joint.lower == "an";
  const bool per = joint.lower == "per" || per_time;
  const bool dot = joint.text == "." && !joint.space_before && !tokens[start + joint_at + 1].space_before;
  if (!per && !dot && (!joint.space_before || joint.kind != TokenKind::Word)) return std::nullopt;
  const std::optional<UnitReading> tail = unspaced_unit(tokens, count, start, per || dot ? joint_at + 1 : joint_at);
  if (!tail || units::is_dimensionless(tail->unit.dim) || (!per && !shows_power_or_quotient(*tail))) return std::nullopt;
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  if (per_time && !units::dimension_eq(tail->unit.dim, kTime)) return std::nullopt;
  const std::string text = per ? head.text + "/(" + tail->text + ")" : head.text + "*" + tail->text;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  if (!unit.ok()) return std::nullopt;
  return UnitReading{text, unit.value(), tail->used};
}

}  // namespace

std::optional<UnitReading> read_unit_after(const Token* tokens, std::size_t count, std::size_t start) {
  if (std::optional<UnitReading> hyphenated = hyphenated_unit_after(tokens, count, start)) return hyphenated;
  if (std::optional<UnitReading> square = square_unit_after(tokens, count, start)) return square;
  std::optional<UnitReading> head = unspaced_unit(tokens, count, start, 1);
  if (!head || units::is_dimensionless(head->unit.dim)) return head;
  if (std::optional<UnitReading> compound = compound_unit_after(tokens, count, start, *head)) return compound;
  return head;
}

}  // namespace qv::ask
