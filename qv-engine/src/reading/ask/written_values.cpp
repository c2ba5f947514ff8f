#include "ask/form_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "ask/words.h"
#include "coerce/coerce.h"
#include "json/read.h"
#include "num/float_text.h"
#include "num/number_read.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMaxUnitTokens = 12;  // N*s^2/m^2 takes 9
constexpr std::size_t kMaxListEntries = 2000;
constexpr std::size_t kMaxLenientDepth = 3;
constexpr std::size_t kMaxElementDepth = 2;

bool unit_symbol_allowed(const Token& token) {
  static constexpr std::string_view kUnitSymbols = "/^*()\u00B0\u00B2\u00B3%-";
  return kUnitSymbols.find(token.text) != std::string_view::npos;
}

bool ends_open(const std::string& buffer) {
  const char last = buffer.back();
  return last == '(' || last == '*' || last == '-' || last == '/' || last == '^';
}

bool elements_pass(const JsonArray& items, std::size_t depth) {
  if (items.size() > kMaxListEntries) return false;
  for (const JsonValue& item : items) {
    if (item.is_number()) continue;
    if (!item.is_array() || depth + 1 > kMaxElementDepth || !elements_pass(*item.as_array(), depth + 1)) return false;
  }
  return true;
}

// "[1., +2, 3e1,]": numbers as any float reader takes them, a trailing comma allowed.
class LenientListReader {
 public:
  explicit LenientListReader(std::string_view text) : text_(text) {}

  std::optional<JsonArray> read_all() {
    std::optional<JsonArray> list = read_list(0);
    if (!list || at_ != text_.size()) return std::nullopt;
    return list;
  }

 private:
  void skip_white_space() {
    while (at_ < text_.size()) {
      std::size_t next = at_;
      if (!is_white_space(utf8_decode_next(text_, next))) return;
      at_ = next;
    }
  }

  static bool number_char(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
  }

  std::optional<JsonArray> read_list(std::size_t depth) {
    if (depth > kMaxLenientDepth || at_ >= text_.size() || text_[at_] != '[') return std::nullopt;
    ++at_;
    JsonArray items;
    while (true) {
      skip_white_space();
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return items;
      }
      if (at_ < text_.size() && text_[at_] == '[') {
        std::optional<JsonArray> inner = read_list(depth + 1);
        if (!inner) return std::nullopt;
        items.push_back(JsonValue::array(std::move(*inner)));
      } else {
        const std::size_t start = at_;
        while (at_ < text_.size() && number_char(text_[at_])) ++at_;
        std::optional<double> value = read_decimal_text(text_.substr(start, at_ - start));
        if (at_ == start || !value || !std::isfinite(*value)) return std::nullopt;
        items.push_back(JsonValue::from_double(*value));
      }
      if (items.size() > kMaxListEntries) return std::nullopt;
      skip_white_space();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return items;
      }
      return std::nullopt;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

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
// lane" keeps its seconds; "80 N per m/s", "100 kilometres per hour": "per" divides.
std::optional<UnitReading> compound_unit_after(const Token* tokens, std::size_t count, std::size_t start,
                                               const UnitReading& head) {
  const std::size_t joint_at = head.used + 1;
  if (start + joint_at + 1 >= count) return std::nullopt;
  const Token& joint = tokens[start + joint_at];
  const bool per = joint.lower == "per";
  const bool dot = joint.text == "." && !joint.space_before && !tokens[start + joint_at + 1].space_before;
  if (!per && !dot && (!joint.space_before || joint.kind != TokenKind::Word)) return std::nullopt;
  const std::optional<UnitReading> tail = unspaced_unit(tokens, count, start, per || dot ? joint_at + 1 : joint_at);
  if (!tail || units::is_dimensionless(tail->unit.dim) || (!per && !shows_power_or_quotient(*tail))) return std::nullopt;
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

std::optional<int> number_word_value(std::string_view word) {
  static constexpr std::array<std::string_view, 21> kWords{
      "zero",   "one",     "two",      "three",    "four",    "five",      "six",
      "seven",  "eight",   "nine",     "ten",      "eleven",  "twelve",    "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  for (std::size_t k = 0; k < kWords.size(); ++k) {
    if (kWords[k] == word) return static_cast<int>(k);
  }
  // "fifty", "twenty-five": the tens, alone or with a unit after a hyphen.
  static constexpr std::array<std::string_view, 8> kTens{"twenty", "thirty", "forty",   "fifty",
                                                         "sixty",  "seventy", "eighty", "ninety"};
  const std::size_t hyphen = word.find('-');
  const std::string_view tens = word.substr(0, hyphen);
  for (std::size_t k = 0; k < kTens.size(); ++k) {
    if (kTens[k] != tens) continue;
    const int value = static_cast<int>(20 + 10 * k);
    if (hyphen == std::string_view::npos) return value;
    const std::optional<int> unit = number_word_value(word.substr(hyphen + 1));
    if (unit && *unit >= 1 && *unit <= 9) return value + *unit;
  }
  return std::nullopt;
}

namespace {

bool words_at(const TokenList& tokens, std::size_t at, std::initializer_list<std::string_view> words) {
  if (at + words.size() > tokens.size()) return false;
  return std::equal(words.begin(), words.end(), tokens.begin() + static_cast<std::ptrdiff_t>(at),
                    [](std::string_view word, const Token& token) { return token.lower == word; });
}

// "one and a half seconds", "two and a quarter hours", "half a minute": a
// number in words with its fraction, and how many words after the first it
// takes; nothing where no number is written so.
struct WordedNumber {
  double value = 0.0;
  std::size_t extra_words = 0;
};

std::optional<WordedNumber> worded_number_at(const TokenList& tokens, std::size_t i) {
  if (tokens[i].lower == "half" && (words_at(tokens, i + 1, {"a"}) || words_at(tokens, i + 1, {"an"}))) {
    return WordedNumber{0.5, 1};
  }
  const std::optional<int> whole = number_word_value(tokens[i].lower);
  if (!whole) return std::nullopt;
  if (words_at(tokens, i + 1, {"and", "a", "half"})) return WordedNumber{*whole + 0.5, 3};
  if (words_at(tokens, i + 1, {"and", "a", "quarter"})) return WordedNumber{*whole + 0.25, 3};
  return WordedNumber{static_cast<double>(*whole), 0};
}

}  // namespace

TokenList with_number_words_read(TokenList tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const std::optional<WordedNumber> worded = worded_number_at(tokens, i);
    if (!worded) continue;
    const std::size_t last = i + worded->extra_words;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), last);
    if (!unit || units::is_dimensionless(unit->unit.dim)) continue;
    tokens[i].kind = TokenKind::Number;
    tokens[i].number = worded->value;
    tokens[i].text = complex_part_text(worded->value);  // "1.5", "2"
    tokens[i].lower = tokens[i].text;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  }
  return tokens;
}

std::optional<JsonArray> parse_number_list(std::string_view text) {
  std::string list(trim_white_space(text));
  if (list.size() >= 2 && list.front() == '(' && list.back() == ')') {
    list = concat({"[", std::string_view(list).substr(1, list.size() - 2), "]"});
  }
  JsonValue value;
  JsonReadResult read = json_read(list);
  if (read.ok()) {
    value = std::move(read.value);
  } else {
    std::optional<JsonArray> lenient = LenientListReader(trim_white_space(list)).read_all();
    if (!lenient) return std::nullopt;
    value = JsonValue::array(std::move(*lenient));
  }
  const JsonArray* items = value.as_array();
  if (items == nullptr || !elements_pass(*items, 0)) return std::nullopt;
  return *items;
}

std::string_view inside_brackets(std::string_view list) {
  list = trim_white_space(list);
  return list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string_view();
}

std::optional<NumberText> split_number_text(std::string_view text) {
  const TokenList parts = tokenize_question(text);
  if (parts.empty() || parts.front().kind != TokenKind::Number) return std::nullopt;
  const std::string_view trimmed = trim_white_space(text);
  const std::size_t cut = parts.front().text.size();
  if (cut > trimmed.size() || trimmed.substr(0, cut) != parts.front().text) return std::nullopt;
  return NumberText{parts.front().number, std::string(trim_white_space(trimmed.substr(cut)))};
}

std::optional<JsonArray> parse_row_list(std::string_view text) {
  if (text.find(';') == std::string_view::npos) return std::nullopt;
  JsonArray rows;
  for (const std::string& row : split_text(text, ';')) {
    JsonArray items;
    for (const std::string& item : split_list_text(row)) {
      std::optional<double> x = parse_float_text(item);
      if (!x || !std::isfinite(*x)) return std::nullopt;
      items.push_back(JsonValue::from_double(*x));
    }
    if (items.empty() || rows.size() == kMaxListEntries) return std::nullopt;
    rows.push_back(JsonValue::array(std::move(items)));
  }
  return rows;
}

std::optional<double> finite_json_number(const JsonValue& value) {
  const std::string* text = value.number_text();
  if (text == nullptr) return std::nullopt;
  std::optional<double> x = read_decimal_text(*text);
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

bool numbers_close(double x, double y, double tolerance) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  return std::fabs(x - y) <= std::max({std::fabs(x), std::fabs(y), 1e-300}) * tolerance;
}

bool json_values_close(const JsonValue& a, const JsonValue& b) {
  if (a.is_number() && b.is_number()) {
    std::optional<double> x = finite_json_number(a);
    std::optional<double> y = finite_json_number(b);
    return x && y && numbers_close(*x, *y, 1e-9);
  }
  if (a.is_array() && b.is_array()) {
    const JsonArray& left = *a.as_array();
    const JsonArray& right = *b.as_array();
    if (left.size() != right.size()) return false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      if (!json_values_close(left[k], right[k])) return false;
    }
    return true;
  }
  return false;
}

}  // namespace qv::ask
