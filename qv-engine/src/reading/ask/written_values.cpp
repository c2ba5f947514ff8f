#include "ask/form_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <unordered_set>
#include <limits>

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

// The words a cardinal is built of, beyond the ones `number_word_value` reads alone.
std::optional<double> scale_word_value(std::string_view word) {
  if (word == "hundred") return 100.0;
  if (word == "thousand") return 1e3;
  if (word == "million") return 1e6;
  return std::nullopt;
}

bool is_number_part(std::string_view part) {
  return number_word_value(part) || scale_word_value(part) || part == "point" || part == "and";
}

// A word token all of whose hyphenated parts are words of a number ("twenty-five",
// "one-hundred-and-ten"); its parts, or none.
std::optional<std::vector<std::string>> number_parts(const Token& token) {
  if (token.kind != TokenKind::Word) return std::nullopt;
  if (token.lower.find('-') == std::string::npos) {
    if (!is_number_part(token.lower)) return std::nullopt;  // most words: no allocation
    return std::vector<std::string>{token.lower};
  }
  std::vector<std::string> parts = split_text(token.lower, '-');
  for (const std::string& part : parts) {
    if (!is_number_part(part)) return std::nullopt;
  }
  return parts;
}

std::string float_repr_integer(double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

// What the word before a part of a cardinal was.
enum class Place : std::uint8_t { Start, Units, Teens, Tens, TensAndUnits, Hundred, Scale, And };

// A cardinal in words ("three hundred fifty", "two thousand and five",
// "twenty five"), optionally with decimals after "point" one digit word each
// ("zero point zero one five"); none unless every word takes its place.
std::optional<double> cardinal_value(const std::vector<std::string>& parts) {
  double total = 0.0;
  double group = 0.0;
  double last_scale = 1e300;
  Place place = Place::Start;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    const bool last = k + 1 == parts.size();
    if (part == "point") {
      if (place == Place::Start || place == Place::And || last) return std::nullopt;
      // Read as the digits would be, so that "three point four" is the 3.4 of "3.4".
      std::string digits = float_repr_integer(total + group) + ".";
      for (std::size_t d = k + 1; d < parts.size(); ++d) {
        const std::optional<int> digit = number_word_value(parts[d]);
        if (!digit || *digit > 9) return std::nullopt;
        digits += static_cast<char>('0' + *digit);
      }
      return read_decimal_text(digits);
    }
    if (part == "a") {
      if (k != 0 || last || !scale_word_value(parts[k + 1])) return std::nullopt;
      group = 1.0;
      place = Place::Units;
      continue;
    }
    if (part == "and") {
      if ((place != Place::Hundred && place != Place::Scale) || last) return std::nullopt;
      place = Place::And;
      continue;
    }
    if (const std::optional<double> scale = scale_word_value(part)) {
      if (*scale == 100.0) {
        if (place != Place::Units || group < 1.0 || group > 9.0) return std::nullopt;
        group *= 100.0;
        place = Place::Hundred;
        continue;
      }
      const bool after_number = place == Place::Units || place == Place::Teens || place == Place::Tens ||
                                place == Place::TensAndUnits || place == Place::Hundred;
      if (!after_number || group <= 0.0 || *scale >= last_scale) return std::nullopt;
      total += group * *scale;
      group = 0.0;
      last_scale = *scale;
      place = Place::Scale;
      continue;
    }
    const int value = *number_word_value(part);
    const bool opens_group = place == Place::Start || place == Place::Hundred || place == Place::Scale || place == Place::And;
    if (value == 0) {
      // "zero" is a whole number alone, or the whole part of a decimal.
      if (place != Place::Start || !(last || parts[k + 1] == "point")) return std::nullopt;
      place = Place::Units;
      continue;
    }
    if (value <= 9) {
      if (place == Place::Tens) {
        place = Place::TensAndUnits;
      } else if (opens_group) {
        place = Place::Units;
      } else {
        return std::nullopt;
      }
      group += value;
      continue;
    }
    if (!opens_group) return std::nullopt;
    group += value;
    place = value < 20 ? Place::Teens : (value % 10 == 0 ? Place::Tens : Place::TensAndUnits);
  }
  if (place == Place::And) return std::nullopt;
  return total + group;
}

// A number written in words from token i: its value (NaN when its words make
// no one number) and the tokens it takes. `compound` when it takes more than
// one word, so that it is a number wherever it stands.
struct WordedNumber {
  double value = 0.0;
  std::size_t tokens = 0;
  bool compound = false;
};

std::optional<WordedNumber> worded_number_at(const TokenList& tokens, std::size_t i) {
  if (tokens[i].lower == "half" && (words_at(tokens, i + 1, {"a"}) || words_at(tokens, i + 1, {"an"}))) {
    return WordedNumber{0.5, 2, false};
  }
  std::vector<std::string> parts;
  std::size_t k = i;
  if (tokens[i].lower == "a" && i + 1 < tokens.size() && scale_word_value(tokens[i + 1].lower)) {
    parts.push_back("a");
    ++k;
  }
  for (; k < tokens.size(); ++k) {
    std::optional<std::vector<std::string>> more = number_parts(tokens[k]);
    if (!more) break;
    // "and" and "point" join only when a number word follows them.
    const std::string& word = more->front();
    if (more->size() == 1 && (word == "and" || word == "point")) {
      if (parts.empty() || k + 1 >= tokens.size() || !number_parts(tokens[k + 1])) break;
      // "five and ten" are two numbers; "and" goes on a cardinal only after its scale word.
      if (word == "and" && !scale_word_value(parts.back())) break;
    }
    if (parts.empty() && (word == "and" || word == "point")) break;
    parts.insert(parts.end(), more->begin(), more->end());
  }
  if (parts.empty() || (parts.size() == 1 && parts.front() == "a")) return std::nullopt;
  const std::size_t taken = k - i;
  std::optional<double> value = cardinal_value(parts);
  // "one and a half seconds", "two and a quarter hours".
  std::size_t fraction_words = 0;
  if (value && words_at(tokens, k, {"and", "a", "half"})) {
    *value += 0.5;
    fraction_words = 3;
  } else if (value && words_at(tokens, k, {"and", "a", "quarter"})) {
    *value += 0.25;
    fraction_words = 3;
  }
  const bool compound = taken + fraction_words > 1 || parts.size() > 2 ||
                        std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return !number_word_value(p); });
  if (!value && taken == 1 && !compound) return std::nullopt;
  return WordedNumber{value.value_or(std::numeric_limits<double>::quiet_NaN()), taken + fraction_words, compound};
}

bool is_clause_mark(const Token& token) {
  return token.text == "," || token.text == ";" || token.text == "." || token.text == "?" || token.text == "!";
}

// A single number word is a value where a unit of measure or a percent sign
// follows it ("twenty minutes", "a four % upgrade"), where it is written as a
// named value ("n = three"), as an entry of a run of numbers ("sixty, 72, 55")
// or at the end of a clause ("B-D fifteen."). Elsewhere it may count ("two
// servers", "queue: one arrival every 30 s") or be an article ("one of").
bool single_word_is_value(const TokenList& tokens, std::size_t i, std::size_t last) {
  if (i > 0 && tokens[i - 1].text == "=") return true;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), last);
  if (unit && (!units::is_dimensionless(unit->unit.dim) || unit->unit.scale != 1.0)) return true;
  const bool number_before = i >= 2 && tokens[i - 1].text == "," && tokens[i - 2].kind == TokenKind::Number;
  const bool number_after = last + 2 < tokens.size() && tokens[last + 1].text == "," &&
                            tokens[last + 2].kind == TokenKind::Number;
  if (number_before || number_after) return true;
  return tokens[i].lower != "one" && (last + 1 == tokens.size() || is_clause_mark(tokens[last + 1]));
}

}  // namespace

TokenList with_number_words_read(TokenList tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const std::optional<WordedNumber> worded = worded_number_at(tokens, i);
    if (!worded) continue;
    const std::size_t last = i + worded->tokens - 1;
    if (!worded->compound && !single_word_is_value(tokens, i, last)) continue;
    Token& number = tokens[i];
    number.kind = TokenKind::Number;
    number.number = worded->value;
    if (std::isnan(worded->value)) {
      // The words as written, for the question that asks for them in digits.
      for (std::size_t k = i + 1; k <= last; ++k) number.text += " " + tokens[k].text;
      number.unreadable = true;
    } else {
      number.text = complex_part_text(worded->value);  // "1.5", "110"
    }
    number.lower = utf8_lower(number.text);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  }
  return tokens;
}

namespace {

constexpr double kStandardGravity = 9.80665;  // m/s^2, as the procedures use it
constexpr double kGravityTolerance = 0.01;    // 9.8, 9.81 and 32.2 ft/s^2 are all within 0.1 %
// A bare "g = 10" or "g = 32" is gravity in m/s^2 or ft/s^2; "g = 30" is no gravity.
constexpr double kBareGravityWindow = 0.03;

bool near_gravity(double si, double tolerance) {
  return std::fabs(si - kStandardGravity) <= kStandardGravity * tolerance;
}

// Where the name of gravity ends when one starts at i: "g", "gravity",
// "acceleration due to gravity", "gravitational acceleration"; 0 when none.
std::size_t gravity_name_length(const TokenList& tokens, std::size_t i, bool& symbol) {
  symbol = tokens[i].text == "g";
  if (symbol || tokens[i].lower == "gravity") return 1;
  if (words_at(tokens, i, {"acceleration", "due", "to", "gravity"})) return 4;
  if (words_at(tokens, i, {"gravitational", "acceleration"})) return 2;
  return 0;
}

bool is_stating_word(const Token& token) {
  return token.text == "=" || token.text == ":" || token.lower == "is" || token.lower == "of" || token.lower == "as";
}

// "taking g = 9.81": words that belong to the statement wherever it stands.
bool is_stating_verb(const Token& token) {
  static const std::unordered_set<std::string_view> kWords{"taking", "take", "using", "use", "assume",
                                                           "assuming", "let", "the"};
  return token.kind == TokenKind::Word && kWords.count(token.lower) != 0;
}

// ", with g = 9.81.": words that join it to the question where it ends a clause.
bool is_joining_word(const Token& token) {
  static const std::unordered_set<std::string_view> kWords{"with", "and", "where", "for"};
  return token.kind == TokenKind::Word && kWords.count(token.lower) != 0;
}

bool is_separator(const Token& token) { return token.text == "," || token.text == ";"; }

bool ends_clause(const TokenList& tokens, std::size_t k) {
  return k >= tokens.size() || tokens[k].text == "." || tokens[k].text == "?" || tokens[k].text == "!" ||
         is_separator(tokens[k]);
}

struct GravityStatement {
  std::size_t first = 0;
  std::size_t end = 0;  // one past its last token
  double si = 0.0;
  std::string written;
};

// "g = 9.81 m/s2", "gravity 9.81", "g = 32.2 ft/s2": a bare value after the
// symbol g counts only when it is near gravity in m/s^2 or ft/s^2, so that
// "g = 30 s" stays a green time.
std::optional<GravityStatement> gravity_statement_at(const TokenList& tokens, std::size_t i) {
  static const units::Dimension kAcceleration = units::parse_unit("m/s^2").value().dim;
  static const double kFoot = units::parse_unit("ft").value().scale;
  bool symbol = false;
  const std::size_t name = gravity_name_length(tokens, i, symbol);
  if (name == 0) return std::nullopt;
  std::size_t k = i + name;
  if (k < tokens.size() && is_stating_word(tokens[k])) ++k;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || tokens[k].unreadable) return std::nullopt;
  if (symbol && tokens[k - 1].text != "=" && tokens[k - 1].text != ":") return std::nullopt;
  const double x = tokens[k].number;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
  GravityStatement statement{i, k + 1, x, ""};
  if (unit && units::dimension_eq(unit->unit.dim, kAcceleration)) {
    statement.si = x * unit->unit.scale;
    statement.end = k + 1 + unit->used;
  } else if (unit && !units::is_dimensionless(unit->unit.dim)) {
    return std::nullopt;
  } else if (near_gravity(x * kFoot, kBareGravityWindow)) {
    statement.si = x * kFoot;  // "g = 32.2": feet per second squared
  } else if (symbol && !near_gravity(x, kBareGravityWindow)) {
    return std::nullopt;
  }
  for (std::size_t t = i; t < statement.end; ++t) {
    statement.written += (t > i && tokens[t].space_before ? " " : "") + tokens[t].text;
  }
  return statement;
}

// The tokens a statement takes with it: its brackets, the separator after it
// when the question goes on, or the words that lead to it at the end of a clause.
void widen_statement(const TokenList& tokens, GravityStatement& statement) {
  while (statement.first > 0 && is_stating_verb(tokens[statement.first - 1])) --statement.first;
  if (statement.first > 0 && tokens[statement.first - 1].text == "(" && statement.end < tokens.size() &&
      tokens[statement.end].text == ")") {
    --statement.first;
    ++statement.end;
    return;
  }
  if (!ends_clause(tokens, statement.end) || (statement.end < tokens.size() && is_separator(tokens[statement.end]) &&
                                              statement.end + 1 < tokens.size() && !ends_clause(tokens, statement.end + 1))) {
    if (statement.end < tokens.size() && (is_separator(tokens[statement.end]) || tokens[statement.end].lower == "and")) {
      ++statement.end;
    }
    return;
  }
  while (statement.first > 0 && is_joining_word(tokens[statement.first - 1])) --statement.first;
  if (statement.first > 0 && is_separator(tokens[statement.first - 1])) --statement.first;
}

}  // namespace

TokenList without_gravity_statements(TokenList tokens, std::vector<std::string>& doubts) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::optional<GravityStatement> statement = gravity_statement_at(tokens, i);
    if (!statement) continue;
    if (!near_gravity(statement->si, kGravityTolerance)) {
      doubts.push_back("'" + statement->written + "' is not the standard gravity (9.80665 m/s^2) that the "
                       "capabilities use; remove it to compute with the standard value");
    }
    widen_statement(tokens, *statement);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(statement->first),
                 tokens.begin() + static_cast<std::ptrdiff_t>(statement->end));
    i = statement->first == 0 ? 0 : statement->first - 1;
  }
  return tokens;
}

std::optional<std::string> unreadable_number_doubt(const Token& token) {
  if (!token.unreadable) return std::nullopt;
  const std::size_t comma = token.text.find(',');
  if (comma == std::string::npos) {
    return "'" + token.text + "' cannot be read as one number: write it in digits";
  }
  std::string thousands = token.text;
  thousands.erase(comma, 1);
  std::string decimal = token.text;
  decimal[comma] = '.';
  return "'" + token.text + "' may be " + thousands + " or " + decimal +
         ": write it without the comma, or with a decimal point";
}

std::optional<PercentReading> bare_number_in_percent(const std::string& symbol, std::string_view meaning, double x) {
  if (!std::isfinite(x) || std::fabs(x) < 1.0) return std::nullopt;
  const std::vector<std::string> words = content_words(meaning);
  if (std::find(words.begin(), words.end(), "decimal") == words.end()) return std::nullopt;
  const std::string written = complex_part_text(x);
  return PercentReading{x / 100.0, symbol + " = " + written + " read as " + written + " %"};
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
