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
    // "0.02 /s": a rate written with its slash and no one is one per that unit.
    const bool per_unit = i == first && token.text == "/" && start + i + 1 < count &&
                          tokens[start + i + 1].kind == TokenKind::Word && !tokens[start + i + 1].space_before;
    if (i == first && token.kind != TokenKind::Word && !(token.kind == TokenKind::Symbol && opens) && !per_unit) {
      break;
    }
    if (per_unit) buffer += '1';
    // "lb/in": after a unit and a slash "in" is the inch, never the word; a
    // slash alone before it ("90 /in total") is a remark's.
    const bool inch = token.kind == TokenKind::Word && token.text == "in" && i >= first + 2 && buffer.back() == '/';
    buffer += inch ? "inch" : token.text;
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

// The position of "every" or "each" that divides a speed by the time after it ("per
// second every second", "per second of speed every second"), or 0.
std::size_t speed_change_joint(const Token* tokens, std::size_t count, std::size_t at, const std::string& text) {
  static const units::Dimension kSpeed = units::parse_unit("m/s").value().dim;
  std::size_t every = at;
  if (every + 2 < count && tokens[every].lower == "of" && tokens[every + 1].lower == "speed") every += 2;
  if (every + 1 >= count || (tokens[every].lower != "every" && tokens[every].lower != "each")) return 0;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  return unit.ok() && units::dimension_eq(unit.value().dim, kSpeed) ? every : 0;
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
  // "100 kilometres an hour": an article before a time divides as "per" does,
  // and so does "every" after a speed ("6 m/s every second").
  const std::size_t every = speed_change_joint(tokens, count, start + joint_at, head.text);
  const bool per_time = joint.lower == "a" || joint.lower == "an" || every != 0;
  const bool per = joint.lower == "per" || per_time;
  const bool dot = joint.text == "." && !joint.space_before && !tokens[start + joint_at + 1].space_before;
  if (!per && !dot && (!joint.space_before || joint.kind != TokenKind::Word)) return std::nullopt;
  const std::size_t tail_at = every != 0 ? every - start + 1 : (per || dot ? joint_at + 1 : joint_at);
  const std::optional<UnitReading> tail = unspaced_unit(tokens, count, start, tail_at);
  if (!tail || units::is_dimensionless(tail->unit.dim) || (!per && !shows_power_or_quotient(*tail))) return std::nullopt;
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  if (per_time && !units::dimension_eq(tail->unit.dim, kTime)) return std::nullopt;
  const std::string text = per ? head.text + "/(" + tail->text + ")" : head.text + "*" + tail->text;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  if (!unit.ok()) return std::nullopt;
  return UnitReading{text, unit.value(), tail->used};
}

}  // namespace

namespace {

std::optional<std::string_view> singular_unit_symbol(std::string_view word) { return units::symbol_of_unit_name(word); }

}  // namespace

std::optional<std::string_view> spelled_unit_symbol(std::string_view lower) {
  if (std::optional<std::string_view> symbol = singular_unit_symbol(lower)) return symbol;
  // "metres", "inches": the plural of a word of the table.
  for (std::string_view ending : {"s", "es"}) {
    if (lower.size() > ending.size() + 2 && lower.ends_with(ending)) {
      if (std::optional<std::string_view> symbol = singular_unit_symbol(lower.substr(0, lower.size() - ending.size()))) {
        return symbol;
      }
    }
  }
  return std::nullopt;
}

namespace {

// One factor of a unit written in words, as the unit parser's symbols: a unit
// word with its power in words ("square metres", "second squared", "cubic
// m"), or after the first factor a unit in symbols ("per m/s", "newtons
// s/m").
struct UnitFactor {
  std::string text;
  units::Unit unit;
  std::size_t next = 0;  // the token after it
  bool in_words = false;
};

std::optional<std::string_view> two_word_unit_symbol(const Token* tokens, std::size_t count, std::size_t at) {
  if (at + 1 >= count || tokens[at + 1].kind != TokenKind::Word) return std::nullopt;
  return spelled_unit_symbol(tokens[at].lower + " " + tokens[at + 1].lower);
}

std::optional<UnitFactor> word_factor_at(const Token* tokens, std::size_t count, std::size_t at) {
  int power = 1;
  if (at < count && (tokens[at].lower == "square" || tokens[at].lower == "sq")) power = 2;
  if (at < count && tokens[at].lower == "cubic") power = 3;
  if (power != 1) ++at;
  if (at >= count || tokens[at].kind != TokenKind::Word) return std::nullopt;
  // "short tons", "pound force": a unit whose name is two words.
  std::optional<std::string_view> spelled = two_word_unit_symbol(tokens, count, at);
  if (spelled) ++at;
  if (!spelled) spelled = spelled_unit_symbol(tokens[at].lower);
  std::string text = spelled ? std::string(*spelled) : tokens[at].text;
  ++at;
  if (power == 1 && at < count && (tokens[at].lower == "squared" || tokens[at].lower == "cubed")) {
    power = tokens[at].lower == "squared" ? 2 : 3;
    ++at;
  }
  const bool in_words = spelled || power != 1;
  if (power != 1) text.append(1, '^').append(std::to_string(power));
  const TextResult<units::Unit> unit = units::parse_unit(text);
  if (!unit.ok()) return std::nullopt;
  return UnitFactor{std::move(text), unit.value(), at, in_words};
}

std::optional<UnitFactor> unit_factor_at(const Token* tokens, std::size_t count, std::size_t at, bool first) {
  std::optional<UnitFactor> word = word_factor_at(tokens, count, at);
  if (first) return word;
  // Read from tokens[at] on: `used` counts from at - 2.
  const std::optional<UnitReading> symbols = unspaced_unit(tokens, count, at - 2, 2);
  if (!symbols || symbols->used - 1 <= 1 || (word && at + symbols->used - 1 <= word->next)) return word;
  const std::string text = "(" + symbols->text + ")";
  return UnitFactor{text, symbols->unit, at + symbols->used - 1, false};
}


// A unit in words composed as its symbols are: each unit word stands for its
// symbol, "per" (or "a", "an" before a time) for "/", "square", "squared" for a
// power, a space or a dot between factors for a product ("metres per second
// squared", "kilograms", "newton seconds per metre", "vehicles per hour per
// lane"). A factor in symbols joins by a space only where it shows a power or
// a quotient, as in symbols. A count ("vehicles", "lanes") is a unit only in a
// quotient, and only after a rate is it divided by one ("per lane").
std::optional<UnitReading> spelled_unit_after(const Token* tokens, std::size_t count, std::size_t start) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  std::optional<UnitReading> best;
  std::string text;
  std::size_t at = start + 1;
  while (at < count) {
    char joint = 0;  // '/' or '*'
    bool per_time = false;
    bool by_space = false;
    if (!text.empty()) {
      const Token& mark = tokens[at];
      per_time = mark.lower == "a" || mark.lower == "an";
      const bool dot = (mark.text == "." || mark.text == "*") && !mark.space_before && at + 1 < count &&
                       !tokens[at + 1].space_before;
      // "3 metres per second every second", "2 m/s of speed every second":
      // a speed gained or lost each time unit is an acceleration.
      const std::size_t every = speed_change_joint(tokens, count, at, text);
      if (every != 0) {
        per_time = true;
        at = every;
      }
      by_space = mark.space_before && mark.kind == TokenKind::Word && mark.lower != "per" && !per_time;
      if (mark.lower == "per" || per_time) {
        joint = '/';
        ++at;
      } else if (dot) {
        joint = '*';
        ++at;
      } else if (by_space) {
        joint = '*';
      } else {
        break;
      }
    }
    const std::optional<UnitFactor> factor = unit_factor_at(tokens, count, at, text.empty());
    if (!factor || (per_time && !units::dimension_eq(factor->unit.dim, kTime))) break;
    if (by_space && !factor->in_words && !shows_power_or_quotient(UnitReading{factor->text, factor->unit, 0})) break;
    // "2 m lane width": a count never multiplies, and divides only a rate.
    if (units::is_dimensionless(factor->unit.dim) && (joint == '*' || (joint == '/' && text.find('/') == std::string::npos))) {
      break;
    }
    if (joint != 0) text += joint;
    text += factor->text;
    at = factor->next;
    const TextResult<units::Unit> unit = units::parse_unit(text);
    if (!unit.ok()) break;
    if (!units::is_dimensionless(unit.value().dim)) best = UnitReading{text, unit.value(), at - start - 1};
  }
  return best;
}

// Whether a unit in words may follow the number: a unit word or a power word
// right after it, or a word that goes on composing after a unit in symbols
// ("m per s squared"). Most numbers have neither, and are spared the reading.
bool may_be_in_words(const Token* tokens, std::size_t count, std::size_t start, const std::optional<UnitReading>& symbols) {
  if (start + 1 >= count) return false;
  const std::string& first = tokens[start + 1].lower;
  if (tokens[start + 1].kind == TokenKind::Word && (first == "square" || first == "sq" || first == "cubic" ||
                                                     spelled_unit_symbol(first) || two_word_unit_symbol(tokens, count, start + 1))) {
    return true;
  }
  const std::size_t after = start + (symbols ? symbols->used : 0) + 1;
  if (!symbols || after >= count) return false;
  const std::string& next = tokens[after].lower;
  return next == "per" || next == "a" || next == "an" || next == "squared" || next == "cubed";
}

}  // namespace

std::optional<UnitReading> read_unit_after(const Token* tokens, std::size_t count, std::size_t start) {
  // "r30 g30": a number written joined to its name takes only a unit joined to it ("m1500kg").
  if (start < count && tokens[start].glued && start + 1 < count && tokens[start + 1].space_before) return std::nullopt;
  if (std::optional<UnitReading> hyphenated = hyphenated_unit_after(tokens, count, start)) return hyphenated;
  std::optional<UnitReading> symbols = unspaced_unit(tokens, count, start, 1);
  if (symbols && !units::is_dimensionless(symbols->unit.dim)) {
    if (std::optional<UnitReading> compound = compound_unit_after(tokens, count, start, *symbols)) symbols = compound;
  }
  // Written in words or in symbols, the unit that takes more tokens.
  std::optional<UnitReading> words;
  if (may_be_in_words(tokens, count, start, symbols)) words = spelled_unit_after(tokens, count, start);
  if (words && (!symbols || words->used > symbols->used)) return words;
  return symbols;
}

bool unit_fits_dimension(const UnitReading& unit, const units::Dimension& dim) {
  return units::dimension_eq(unit.unit.dim, dim) || units::gravity_in_place_of_mass(unit.text, dim).has_value();
}

}  // namespace qv::ask
