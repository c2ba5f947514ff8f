#include "ask/index/form_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <unordered_set>
#include <limits>

#include "ask/words/words.h"
#include "coerce/coerce.h"
#include "json/read.h"
#include "num/float_text.h"
#include "num/number_read.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMaxListEntries = 2000;
constexpr std::size_t kMaxLenientDepth = 3;
constexpr std::size_t kMaxElementDepth = 2;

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

// A stated gravity is checked against standard gravity; the procedures
// themselves compute with 9.81 m/s^2, within 0.04 % of it.
constexpr double kStandardGravity = 9.80665;  // m/s^2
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

namespace {

// "v^2/(2g (f + G))", "v²/2g": a factor of g written in a formula's
// denominator or before its bracket is the formula's, no deceleration of 2 g.
bool gravity_factor_of_formula(const TokenList& tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Number || i + 1 >= tokens.size() || tokens[i + 1].text != "g" ||
      tokens[i + 1].space_before) {
    return false;
  }
  const bool divided = i > 0 && (tokens[i - 1].text == "/" || (tokens[i - 1].text == "(" && i > 1 && tokens[i - 2].text == "/"));
  const bool before_bracket = i + 2 < tokens.size() && tokens[i + 2].text == "(";
  return divided || before_bracket;
}

}  // namespace

TokenList without_gravity_statements(TokenList tokens, std::vector<std::string>& doubts) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (gravity_factor_of_formula(tokens, i)) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
      i = i == 0 ? 0 : i - 1;
      continue;
    }
    if (tokens[i].kind != TokenKind::Word) continue;
    std::optional<GravityStatement> statement = gravity_statement_at(tokens, i);
    if (!statement) continue;
    if (!near_gravity(statement->si, kGravityTolerance)) {
      doubts.push_back("'" + statement->written + "' is not the standard gravity (9.80665 m/s^2): the "
                       "capabilities compute with g = 9.81 m/s^2; remove it to compute with that value");
    }
    widen_statement(tokens, *statement);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(statement->first),
                 tokens.begin() + static_cast<std::ptrdiff_t>(statement->end));
    i = statement->first == 0 ? 0 : statement->first - 1;
  }
  return tokens;
}

namespace {

// A grade, superelevation or slope: its meaning says it is a decimal fraction.
bool is_decimal_fraction(std::string_view meaning) {
  const std::vector<std::string> words = content_words(meaning);
  return std::find(words.begin(), words.end(), "decimal") != words.end();
}

// No road is steeper than this as a fraction: a bare grade above it and below
// 1 ("grade 0.5") may as well be a percentage written without its sign.
constexpr double kSteepestRoadGrade = 0.2;

}  // namespace

std::optional<PercentReading> bare_number_in_percent(const std::string& symbol, std::string_view meaning, double x) {
  if (!std::isfinite(x) || std::fabs(x) < 1.0 || !is_decimal_fraction(meaning)) return std::nullopt;
  const std::string written = complex_part_text(x);
  return PercentReading{x / 100.0, symbol + " = " + written + " read as " + written + " %"};
}

std::optional<std::string> bare_grade_doubt(const std::string& symbol, std::string_view meaning, double x) {
  if (!std::isfinite(x) || std::fabs(x) <= kSteepestRoadGrade || std::fabs(x) >= 1.0) return std::nullopt;
  if (!is_decimal_fraction(meaning)) return std::nullopt;
  const std::string written = complex_part_text(x);
  return symbol + " = " + written + " may be " + written + " % or " + complex_part_text(x * 100.0) +
         " %: write it with its % sign";
}

namespace {

// A number as JSON writes it: "+45" as "45", ".5" as "0.5".
std::optional<JsonValue> json_number(const Token& number) {
  std::string_view digits = number.text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  return JsonValue::from_number_text(concat({negative ? "-" : "", digits.starts_with('.') ? "0" : "", digits}));
}

// The entries of a flat list as the tokenizer reads its numbers and commas,
// the one rule a question's lists follow ("[2,5, 3,5]" is two decimals,
// "[60,70,80]" three entries). `unclear` when an entry reads no one value
// ("[0,2, -0.4]"); none when the list is not numbers between commas.
std::optional<JsonArray> flat_list_entries(std::string_view list, bool& unclear) {
  // The entries' words as the value reader reads them: "minus 0.4" is -0.4,
  // "about 0.2" is 0.2, and any other word beside an entry leaves no one list.
  std::vector<std::string> doubts;
  TokenList tokens = with_values_read(tokenize_list_entries(list), [](const Token&) { return false; }, doubts);
  unclear = !doubts.empty() ||
            std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.unreadable; });
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Word && is_approximation_word(tokens[k].lower) &&
        tokens[k + 1].kind == TokenKind::Number) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  if (unclear || tokens.size() % 2 == 0) return std::nullopt;
  JsonArray entries;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (k % 2 == 1) {
      if (token.kind != TokenKind::Symbol || token.text != ",") return std::nullopt;
      continue;
    }
    if (token.kind != TokenKind::Number) return std::nullopt;
    std::optional<JsonValue> number = json_number(token);
    if (!number) return std::nullopt;
    entries.push_back(std::move(*number));
  }
  return entries;
}

// Matrix rows as a matrix field reads them ("1 2; 3 4", "[100 200; 300 100]",
// rows on lines of their own): the one reader of typed matrices.
std::optional<JsonArray> matrix_rows(std::string_view text) {
  pack::InputSpec spec;
  spec.symbol = "matrix";
  spec.type = "matrix";
  const CoerceResult read = coerce_input(spec, raw_text(std::string(text)));
  const InputValue* value = std::get_if<InputValue>(&read);
  const InputMatrix* matrix = value == nullptr ? nullptr : std::get_if<InputMatrix>(value);
  if (matrix == nullptr || matrix->size() > kMaxListEntries) return std::nullopt;
  JsonArray rows;
  for (const InputVector& row : *matrix) {
    if (row.size() > kMaxListEntries) return std::nullopt;
    JsonArray items;
    for (const double x : row) items.push_back(JsonValue::from_double(x));
    rows.push_back(JsonValue::array(std::move(items)));
  }
  return rows;
}

// "[100 200; 300 100]", or rows on lines of their own: a line that ends with a
// comma wraps a flat list instead ("[60, 70,\n80]").
bool written_as_rows(std::string_view list) {
  if (list.find('[', 1) != std::string_view::npos) return false;
  if (list.find(';') != std::string_view::npos) return true;
  bool broken = false;
  for (std::size_t at = list.find('\n'); at != std::string_view::npos; at = list.find('\n', at + 1)) {
    const std::string_view before = trim_white_space(list.substr(0, at));
    if (before.ends_with(',') || before.ends_with('[')) return false;
    broken = true;
  }
  return broken;
}

}  // namespace

std::optional<JsonArray> parse_number_list(std::string_view text) {
  std::string list(trim_white_space(text));
  if (list.size() >= 2 && list.front() == '(' && list.back() == ')') {
    list = concat({"[", std::string_view(list).substr(1, list.size() - 2), "]"});
  }
  // Rows of one entry each ("[60; 70; 80]") are read as the flat list they are
  // written as elsewhere.
  if (list.size() >= 2 && list.front() == '[' && list.back() == ']' && written_as_rows(list)) {
    std::optional<JsonArray> rows = matrix_rows(list);
    if (rows && rows->size() >= 2 && rows->front().as_array()->size() >= 2) return rows;
  }
  if (list.size() >= 2 && list.front() == '[' && list.back() == ']' && list.find('[', 1) == std::string::npos) {
    bool unclear = false;
    std::optional<JsonArray> entries = flat_list_entries(list, unclear);
    if (unclear) return std::nullopt;
    if (entries) return elements_pass(*entries, 0) ? entries : std::nullopt;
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
  return matrix_rows(text);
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
