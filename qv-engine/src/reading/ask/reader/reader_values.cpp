// The value steps of the generic reader: named values, written lists and runs
// of numbers, list inputs, number inputs and choice inputs.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "ask/index/form_reader.h"
#include "ask/index/index.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/bounds.h"
#include "values/clause_words.h"
#include "values/number_words.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

// The words that every result of the given result's dimension has, when
// more than one result has that dimension.
std::vector<std::string> words_shared_by_dimension(const std::vector<StringSet>& output_words,
                                                   const std::vector<units::Dimension>& output_dims, std::size_t o) {
  std::vector<std::string> shared;
  std::size_t others = 0;
  for (std::size_t k = 0; k < output_words.size(); ++k) {
    if (k != o && units::dimension_eq(output_dims[k], output_dims[o])) ++others;
  }
  if (others == 0) return shared;
  for (const std::string& word : output_words[o]) {
    bool everywhere = true;
    for (std::size_t k = 0; k < output_words.size() && everywhere; ++k) {
      if (units::dimension_eq(output_dims[k], output_dims[o])) everywhere = output_words[k].count(word) != 0;
    }
    if (everywhere) shared.push_back(word);
  }
  return shared;
}


constexpr float kNumberMargin = 1.5f;
constexpr float kOnlyFittingInputBonus = 1.0f;
constexpr float kListMargin = 1.25f;
constexpr float kListUnitFit = 1.0f;
constexpr std::size_t kShortestRun = 3;
constexpr std::size_t kLongestRun = 2000;
// Semicolons part a run of at least this many entries; fewer are clauses.
constexpr std::size_t kShortestSemicolonRun = 3;

bool is_number_type(const std::string& type) { return type.empty() || type == "number" || type == "integer"; }

bool is_end_mark(const Token& token) {
  return token.text == "!" || token.text == "," || token.text == "." || token.text == ";" || token.text == "?" ||
         token.lower == "and";
}

bool follows_caret(const TokenList& tokens, std::size_t p) { return p > 0 && tokens[p - 1].text == "^"; }

std::string with_unit(const Token& number, const UnitReading& unit) { return number.text + " " + unit.text; }

std::size_t list_depth(const JsonValue& value) {
  const JsonArray* items = value.as_array();
  if (items == nullptr) return 0;
  if (items->empty() || !items->front().is_array()) return 1;
  return 1 + list_depth(items->front());
}

bool fits(const pack::InputSpec& input, const JsonArray& list) {
  const std::size_t depth = list_depth(JsonValue::array(list));
  if (input.type == "vector") return depth == 1;
  return (input.type == "matrix" || input.type == "edges") && depth == 2;
}

std::int64_t truncated_int(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (x <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

bool is_whole(double x) { return x - std::trunc(x) == 0.0; }

// "+2.5 and -1.5 %", "from 40 to 100 km/h", "speeds of 40, 50 and 60 km/h": a
// unit written once after the last value of a run applies to each value. The
// last value must follow "and", "to" or "or", so that "f 0.35, 60 km/h" keeps
// its bare number.
std::optional<UnitReading> unit_shared_by_run(const TokenList& tokens, std::size_t p) {
  std::size_t k = p;
  while (k + 2 < tokens.size()) {
    const Token& joint = tokens[k + 1];
    const bool last_joint = joint.lower == "and" || joint.lower == "to" || joint.lower == "or";
    if (!last_joint && joint.text != ",") return std::nullopt;
    std::size_t next = k + 2;
    if (joint.text == "," && tokens[next].lower == "and" && next + 1 < tokens.size()) ++next;  // "x, y, and z"
    if (tokens[next].kind != TokenKind::Number) return std::nullopt;
    if (last_joint || next != k + 2) return read_stated_unit(tokens, next);
    if (read_stated_unit(tokens, next)) return std::nullopt;  // "0.35, 60 km/h"
    k = next;
  }
  return std::nullopt;
}

}  // namespace

RawInput bare_fraction_value(const pack::InputSpec& input, double x, Reading& reading) {
  if (std::optional<std::string> doubt = bare_grade_doubt(input.symbol, input.meaning, x)) {
    doubt_value(reading, ValueDoubt{input.symbol, std::move(*doubt), {}});
  }
  std::optional<PercentReading> percent = bare_number_in_percent(input.symbol, input.meaning, x);
  if (!percent) return raw_float(x);
  reading.notes.push_back(std::move(percent->note));
  return raw_float(percent->fraction);
}

namespace {

struct MeaningUnit {
  units::Unit unit;
  bool in_words = false;  // written with letters ("in km/h"), not a mark alone ("in %")
};

std::vector<MeaningUnit> read_units_of_meaning(const std::string& meaning) {
  const TokenList tokens = tokenize_question(meaning);
  std::vector<MeaningUnit> named;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "in") continue;
    if (const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), i)) {
      named.push_back(MeaningUnit{unit->unit, tokens[i + 1].kind == TokenKind::Word});
    }
  }
  return named;
}

// "spot speeds in km/h": the units an input's meaning names after "in", in
// order. Meanings are few and asked of for every value: each thread keeps them.
const std::vector<MeaningUnit>& units_of_meaning(const std::string& meaning) {
  thread_local TextMemo<std::vector<MeaningUnit>> memo;
  return remembered(memo, meaning, read_units_of_meaning);
}

}  // namespace

std::optional<double> in_meaning_unit(const pack::InputSpec& input, const std::optional<UnitReading>& written, double x) {
  if (!written || units::is_dimensionless(written->unit.dim)) return std::nullopt;
  for (const auto& [unit, in_words] : units_of_meaning(input.meaning)) {
    if (in_words && unit.offset == 0.0 && units::dimension_eq(unit.dim, written->unit.dim)) {
      if (written->unit.scale == unit.scale) return x;  // "kmh" for km/h: the value as written
      return x * written->unit.scale / unit.scale;
    }
  }
  return std::nullopt;
}

namespace {

// Whether the input's meaning names a unit ("spot speeds in km/h").
bool meaning_names_unit(const pack::InputSpec& input) { return !units_of_meaning(input.meaning).empty(); }

// A list input whose meaning lets one value stand for all ("service times in
// s: one per customer, or one for all", "capacity of each interval, or one
// value for all") takes a single value ("each takes 12 s").
bool takes_one_for_all(const pack::InputSpec& input) {
  return input.type == "vector" && input.meaning.find(" for all") != std::string::npos;
}

// A rate input takes a time as its reciprocal where the meaning says its mean
// time is ("the mean service time is 1/mu": "each takes 12 s to serve"), or
// where the time is written as a period ("one arrival every 30 s"): the rate
// in 1/s, or none.
std::optional<std::string> rate_from_mean_time(const pack::InputSpec& input, const std::optional<units::Dimension>& dim,
                                               const std::optional<UnitReading>& written, double x,
                                               bool period = false) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  static const units::Dimension kRate = units::parse_unit("1/s").value().dim;
  if (!dim || !written || !units::dimension_eq(*dim, kRate) || !units::dimension_eq(written->unit.dim, kTime)) {
    return std::nullopt;
  }
  if (!period && input.meaning.find("time is 1/" + input.symbol) == std::string::npos) return std::nullopt;
  const double seconds = x * written->unit.scale;
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return std::nullopt;
  char text[40];
  std::snprintf(text, sizeof text, "%.17g 1/s", 1.0 / seconds);
  return std::string(text);
}

// "3% downgrade", "4 percent uphill", "1% falling grade": a slope direction
// of the context terms, right after a value, gives its sign: -1 downhill, +1 uphill.
int slope_direction_after(const pack::Pack& pack, const TokenList& tokens, std::size_t after) {
  if (after >= tokens.size() || tokens[after].kind != TokenKind::Word) return 0;
  const JsonValue* context = pack.terms.find("context");
  const JsonArray* entries = context ? context->as_array() : nullptr;
  if (entries == nullptr) return 0;
  for (const JsonValue& entry : *entries) {
    const std::string tag = pack::member_text(entry, "tag");
    if (tag != "downhill" && tag != "uphill") continue;
    // "3% downgrade", and "1% falling grade" in the words of a phrase.
    const std::vector<std::string> words = split_text(pack::member_text(entry, "phrase"), ' ');
    bool written = after + words.size() <= tokens.size();
    for (std::size_t k = 0; written && k < words.size(); ++k) written = tokens[after + k].lower == words[k];
    if (written) return tag == "downhill" ? -1 : 1;
  }
  return 0;
}

// "a falling grade of 2.5%", "a rising gradient of 3%": a slope direction
// phrase of the context terms ending the words right before a value gives its
// sign. A lone "downhill 5%" may name the road rather than this value.
int slope_direction_before(const pack::Pack& pack, const std::vector<std::string>& before) {
  const JsonValue* context = pack.terms.find("context");
  const JsonArray* entries = context ? context->as_array() : nullptr;
  if (entries == nullptr || before.empty()) return 0;
  for (const JsonValue& entry : *entries) {
    const std::string tag = pack::member_text(entry, "tag");
    if (tag != "downhill" && tag != "uphill") continue;
    const std::vector<std::string> words = content_words(pack::member_text(entry, "phrase"));
    if (words.size() < 2 || words.size() > before.size() ||
        !std::equal(words.begin(), words.end(), before.end() - static_cast<std::ptrdiff_t>(words.size()))) {
      continue;
    }
    return tag == "downhill" ? -1 : 1;
  }
  return 0;
}

// "a van at upwards of 70 km/h is going down a 5 % grade": the words that
// bound another value of the clause are that value's, never a direction of
// the value at p.
std::vector<bool> bounds_of_other_values(const TokenList& tokens, std::size_t p, std::size_t start, std::size_t end) {
  std::vector<bool> of_other(end - start, false);
  for (std::size_t q = start; q < end; ++q) {
    if (q == p || tokens[q].kind != TokenKind::Number) continue;
    if (const std::optional<BoundWords> bound = bound_before(tokens, q)) {
      for (std::size_t k = q - std::min(bound->length, q - start); k < q; ++k) of_other[k - start] = true;
    }
  }
  return of_other;
}

// The words a road goes down or up by.
const std::unordered_set<std::string_view> kDescentWords{"down",      "downhill", "downgrade", "downward", "downwards",
                                                         "descending", "descends", "descent",   "descend",  "falls",
                                                         "falling",    "drops",    "dropping"};
const std::unordered_set<std::string_view> kAscentWords{"up",     "uphill",    "upgrade", "upward", "upwards",
                                                        "climbing", "climbs",  "climb",   "ascending", "ascends",
                                                        "ascent", "rising",    "rises"};

// "the road climbs at 2 %", "the approach falls 3 %", "2 % up": a word of
// ascent or descent right beside a percentage is the way its road goes: +1
// up, -1 down. Before the value (an article, "at" or "of" between) it is
// said of a way that slopes ("sloping_ways" of the terms); "traffic is up
// 10 %", "demand falls by 5 %" say how much something else changed. "Slows
// down", "speeds up" are of the speed; "up to", "down to" bound or reach a
// value.
int slope_word_beside(const pack::Pack& pack, const TokenList& tokens, std::size_t p, std::size_t end) {
  const auto direction = [&](std::size_t k) {
    const std::string& word = tokens[k].lower;
    if (tokens[k].kind != TokenKind::Word) return 0;
    if ((word == "up" || word == "down") && k > 0 &&
        (tokens[k - 1].lower.starts_with("slow") || tokens[k - 1].lower.starts_with("speed"))) {
      return 0;
    }
    return kAscentWords.count(word) != 0 ? 1 : kDescentWords.count(word) != 0 ? -1 : 0;
  };
  const auto said_of_a_sloping_way = [&](std::size_t k) {
    const std::vector<std::string> ways = pack::member_text_list(pack.terms, "sloping_ways");
    return k > 0 && std::find(ways.begin(), ways.end(), normalize_word(tokens[k - 1].lower)) != ways.end();
  };
  std::size_t k = p;
  while (k > 0 && p - k < 2 && (tokens[k - 1].lower == "at" || tokens[k - 1].lower == "of" ||
                                tokens[k - 1].lower == "a" || tokens[k - 1].lower == "an")) {
    --k;
  }
  if (k > 0 && direction(k - 1) != 0 && said_of_a_sloping_way(k - 1)) return direction(k - 1);
  const std::size_t after = end + 1;
  if (after >= tokens.size() || direction(after) == 0) return 0;
  const bool bound_or_change =
      after + 1 < tokens.size() && (tokens[after + 1].lower == "to" || tokens[after + 1].lower == "from");
  return bound_or_change ? 0 : direction(after);
}

// "an upgrade of 2.5 % with a downgrade of 1.5 %": a word joined by "of", "at"
// or an article to a value after it, before the value at p, names that value.
bool names_the_value_after(const TokenList& tokens, std::size_t k, std::size_t p) {
  std::size_t q = k + 1;
  while (q < p && (tokens[q].lower == "of" || tokens[q].lower == "at" || tokens[q].lower == "a" || tokens[q].lower == "an")) ++q;
  return q < p && tokens[q].kind == TokenKind::Number;
}

// "the road is going down with 4 percent grade": a word of descent in the
// clause of a percentage, and none of ascent, makes it a downgrade. "Slows
// down", "down to 40 km/h" are of the speed, not the road.
bool descends_in_clause(const TokenList& tokens, std::size_t p) {
  // The point of a shortened hedge ("ca. 7 %", "approx. 7 %") is no end of
  // the clause: the direction reaches its value through it.
  auto ends_clause = [&](std::size_t k) {
    const Token& token = tokens[k];
    if (token.text == "." && !token.space_before && k > 0 && is_approximation(tokens[k - 1])) return false;
    if (token.text == "." && k > 0 && tokens[k - 1].lower == "c" && !token.space_before) return false;
    return is_sentence_end(token) || (token.kind == TokenKind::Symbol && (token.text == "," || token.text == ":"));
  };
  std::size_t start = p;
  while (start > 0 && !ends_clause(start - 1)) --start;
  std::size_t end = p;
  while (end < tokens.size() && !ends_clause(end)) ++end;
  bool down = false;
  const std::vector<bool> of_other = bounds_of_other_values(tokens, p, start, end);
  // "climbs at 4 percent and then falls at 3 percent", "2.5 % up then 1.5 %
  // down": a direction that a joining word parts from the value is another's,
  // and so is one in the remark of a value before it ("-4 % (down) / leaving
  // +3 %"), which a closing bracket or a slash set apart ends.
  auto goes_with_another = [&](std::size_t k) {
    if (k < p && names_the_value_after(tokens, k, p)) return true;
    for (std::size_t q = std::min(k, p) + 1; q < std::max(k, p); ++q) {
      const std::string& word = tokens[q].lower;
      if (word == "and" || word == "then" || word == "while" || word == "but") return true;
      const bool ends_remark = tokens[q].kind == TokenKind::Symbol &&
                               (word == ")" || word == "]" || (word == "/" && tokens[q].space_before));
      if (k < p && ends_remark) return true;
    }
    return false;
  };
  for (std::size_t k = start; k < end; ++k) {
    if (tokens[k].kind != TokenKind::Word || of_other[k - start] || goes_with_another(k)) continue;
    // "up to 7 %" is a bound, never the direction.
    if (tokens[k].lower == "up" && k + 1 < end && tokens[k + 1].lower == "to") continue;
    if (kAscentWords.count(tokens[k].lower) != 0) return false;
    if (kDescentWords.count(tokens[k].lower) == 0) continue;
    const bool of_speed = tokens[k].lower == "down" &&
                          ((k > start && tokens[k - 1].lower.starts_with("slow")) ||
                           (k + 1 < end && (tokens[k + 1].lower == "to" || tokens[k + 1].lower == "from")));
    down |= !of_speed;
  }
  return down;
}

// "1800 veh/h at 25 veh/km", "900 vph @ 20 veh/km", "800 vph with a density of
// 15 veh/km", "discharge at 1800 veh/h and 60 veh/km": the second value is
// written as the state of the first, so the words that name the first
// ("upstream", "arrivals") name it too. "and" joins only when nothing else
// stands between the two, and so does a comma ("upstream 1500 veh/h, 25 veh/km"),
// as does nothing at all ("upstream 1400 veh/h 20 veh/km").
bool joins_as_state(const TokenList& tokens, std::size_t first_end, std::size_t second) {
  constexpr std::size_t kMostJoiningWords = 5;
  if (second == first_end + 1) return true;
  if (second == first_end + 2 && (tokens[first_end + 1].lower == "and" || tokens[first_end + 1].text == ",")) return true;
  if (second <= first_end + 1 || second - first_end - 1 > kMostJoiningWords) return false;
  bool joined = false;
  for (std::size_t k = first_end + 1; k < second; ++k) {
    const Token& token = tokens[k];
    if (token.lower == "@" || token.lower == "at" || token.lower == "with") {
      joined = true;
    } else if (token.kind != TokenKind::Word || token.lower == "and") {
      return false;
    }
  }
  return joined;
}

// "a vehicle every 5 s", "one car arrives every 12 s": the words before
// "every" in its clause say what arrives at that period.
bool names_things_arriving(const TokenList& tokens, std::size_t every) {
  constexpr std::size_t kReach = 3;
  for (std::size_t k = every; k > 0 && every - k < kReach;) {
    const Token& word = tokens[--k];
    if (word.kind != TokenKind::Word) return false;
    if (word.lower == "one" || is_counted_thing(word.lower)) return true;
  }
  return false;
}

bool has_word(const std::vector<std::string>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// "a headway of 20 s", "minimum headway 10 s", "time between arrivals 30 s":
// a gap between arrivals, never the time a server takes.
bool names_gap(const std::vector<std::string>& words) {
  return has_word(words, "headway") || has_word(words, "interarrival") ||
         (has_word(words, "between") && has_word(words, "arrival"));
}

// "a mean headway of 20 s": the mean gap between arrivals, whose reciprocal
// is their rate; a minimum headway is no mean gap.
bool names_mean_gap(const std::vector<std::string>& words) {
  return names_gap(words) && !has_word(words, "min") && !has_word(words, "minimum");
}

// Only a grade whose meaning states its sign takes a direction in words.
bool signed_uphill(const pack::InputSpec& input) { return input.meaning.find("positive uphill") != std::string::npos; }

// "P(exactly n arrivals)": the words a result's meaning writes right before
// an input's symbol qualify that input's value ("exactly 3 cars"), not a result.
StringSet read_words_qualifying_symbol(std::string_view meaning, const std::string& symbol) {
  constexpr std::size_t kQualifierReach = 2;
  const TokenList tokens = tokenize_question(meaning);
  StringSet words;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || tokens[i].text != symbol) continue;
    for (std::size_t k = i; k > 0 && i - k < kQualifierReach && tokens[k - 1].kind == TokenKind::Word; --k) {
      add_content_words(words, tokens[k - 1].text);
    }
  }
  return words;
}

// Asked for every input against every result of every candidate capability:
// each thread keeps them, as it keeps the inputs' words.
const StringSet& words_qualifying_symbol(const std::string& meaning, const std::string& symbol) {
  thread_local std::unordered_map<std::string, StringSet> remembered;
  std::string key = symbol + '\n' + meaning;
  if (auto found = remembered.find(key); found != remembered.end()) return found->second;
  if (remembered.size() >= 4096) remembered.clear();
  return remembered.emplace(std::move(key), read_words_qualifying_symbol(meaning, symbol)).first->second;
}

constexpr std::size_t kNamePhraseReach = 4;
constexpr float kNamePhraseFactor = 2.0f;

// The content words written directly before a value, in written order
// ("an average passing speed of 90 km/h": average, passing, speed). "and"
// closes the clause before: "a 35 s effective red and a 25 s effective green"
// names the green's value by "effective green" alone.
std::vector<std::string> name_words_before(const TokenList& tokens, std::size_t p) {
  std::vector<std::string> words;
  for (std::size_t k = p; k > 0 && words.size() < kNamePhraseReach;) {
    const Token& token = tokens[--k];
    if (token.kind != TokenKind::Word || token.lower == "and") break;
    const std::string word = normalize_word(without_apostrophes(token.lower));
    if (!is_stop_word(word)) words.insert(words.begin(), word);
  }
  return words;
}

// An input's names: its meaning's phrases, split at brackets and commas
// ("average speed ... (passing speed, m/s)").
std::vector<std::string> name_phrases(const pack::InputSpec& input) {
  std::string meaning = input.meaning;
  for (char& c : meaning) {
    if (c == '(' || c == ')' || c == ',' || c == ';') c = '|';
  }
  return split_text(meaning, '|');
}

// Whether the words before a value end with the opening words (two or more)
// of one of the input's names ("passing speed").
bool written_name_of(const pack::InputSpec& input, const std::vector<std::string>& before) {
  for (const std::string& phrase : name_phrases(input)) {
    const std::vector<std::string> words = content_words(phrase);
    for (std::size_t n = std::min(words.size(), before.size()); n >= 2; --n) {
      if (std::equal(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n),
                     before.end() - static_cast<std::ptrdiff_t>(n))) {
        return true;
      }
    }
  }
  return false;
}

// A zero written without a unit on an input of a kind whose unit adds no
// offset, in that unit ("0 m/s"); none for a temperature or an unknown kind.
std::optional<std::string> zero_in_kind_unit(const ReaderContext& ctx, const pack::InputSpec& input) {
  const auto kind = ctx.pack.kinds.find(input.kind);
  if (kind == ctx.pack.kinds.end() || kind->second.unit.empty()) return std::nullopt;
  const auto unit = units::parse_unit(kind->second.unit);
  if (!unit.ok() || unit.value().offset != 0.0) return std::nullopt;
  return "0 " + kind->second.unit;
}

// Speeds, rates and densities, written as often per hour or per km as per
// second or per metre: a bare one is never given a unit it does not write.
bool written_per_hour_or_km(const units::Dimension& dim) {
  static const std::array<units::Dimension, 3> kWrittenOtherwise{units::parse_unit("m/s").value().dim,
                                                                units::parse_unit("1/m").value().dim,
                                                                units::parse_unit("1/s").value().dim};
  return std::any_of(kWrittenOtherwise.begin(), kWrittenOtherwise.end(),
                     [&](const units::Dimension& other) { return units::dimension_eq(dim, other); });
}

// "accel 1.0 and braking 1.2 m/s2", "leader decel 8, follower decel 6 m/s2",
// "a=1.1, b=1.3 m/s²": the unit written after the next value, where only its
// name (and an "=" or ":" after it) stands between the two; the caller keeps
// it only where the bare value's own words or symbol name an input of that
// unit's dimension.
std::optional<UnitReading> unit_of_next_named_value(const TokenList& tokens, std::size_t p) {
  constexpr std::size_t kMostNameWords = 3;
  std::size_t k = p + 1;
  if (k >= tokens.size() || (tokens[k].text != "," && tokens[k].lower != "and")) return std::nullopt;
  const std::size_t name = ++k;
  while (k < tokens.size() && k - name < kMostNameWords && tokens[k].kind == TokenKind::Word) ++k;
  if (k > name && k < tokens.size() && (tokens[k].text == "=" || tokens[k].text == ":")) ++k;
  if (k == name || k >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
  return read_stated_unit(tokens, k);
}

// "red for 50 seconds and green for 30", "it brakes at 8 m/s² but my car
// only 6": the unit of the value just before a bare one, where the two stand
// in one sentence joined by "and", "but" or a comma and no value between;
// none for a speed, a rate or a density, written as often per hour as per
// second. The caller keeps it only where the words say the bare value is of
// that unit's kind.
std::optional<UnitReading> unit_of_value_joined_before(const TokenList& tokens, std::size_t before_end,
                                                       const std::optional<UnitReading>& before_unit, std::size_t p) {
  static const StringSet kJoining{"and", "but", "while", "whereas"};
  if (!before_unit || units::is_dimensionless(before_unit->unit.dim) || written_per_hour_or_km(before_unit->unit.dim)) {
    return std::nullopt;
  }
  bool joined = false;
  for (std::size_t k = before_end + 1; k < p; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List || is_sentence_end(tokens[k])) {
      return std::nullopt;
    }
    joined |= tokens[k].text == "," || (tokens[k].kind == TokenKind::Word && kJoining.count(tokens[k].lower) != 0);
  }
  return joined ? before_unit : std::nullopt;
}

// The value a named number gives, or none after raising its doubt.
std::optional<RawInput> named_number(const ReaderContext& ctx, std::size_t j, const pack::InputSpec& input,
                                     ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
  const std::optional<UnitReading> unit = read_stated_unit(tokens, j);
  if (dim) {
    // "a=1.1, b=1.3 m/s²": a bare value takes the unit of the named value
    // after it where that unit is of this input's kind, but for a speed, a
    // rate or a density ("v1 = 10, v2 = 90 km/h" is asked back).
    if (const std::optional<UnitReading> next = unit ? std::nullopt : unit_of_next_named_value(tokens, j);
        next && unit_fits_dimension(*next, *dim) && !written_per_hour_or_km(*dim)) {
      return raw_text(with_unit(tokens[j], *next));
    }
    // "v2 = 0": nothing is the same in every unit of a kind without an offset.
    if (!unit && tokens[j].number == 0.0) {
      if (std::optional<std::string> zero = zero_in_kind_unit(ctx, input)) return raw_text(*zero);
    }
    if (!unit || !unit_fits_dimension(*unit, *dim)) {
      doubt_value(reading, ValueDoubt{input.symbol, input.symbol + " needs a unit of its kind", {}});
      return std::nullopt;
    }
    for (std::size_t k = 1; k <= unit->used && j + k < tokens.size(); ++k) state.used_tokens[j + k] = true;
    return raw_text(with_unit(tokens[j], *unit));
  }
  if (const std::optional<double> converted = in_meaning_unit(input, unit, tokens[j].number)) {
    for (std::size_t k = 1; k <= unit->used && j + k < tokens.size(); ++k) state.used_tokens[j + k] = true;
    return raw_float(*converted);
  }
  if (unit && !units::is_dimensionless(unit->unit.dim)) {
    doubt_value(reading, ValueDoubt{input.symbol, input.symbol + " is a pure number, but a unit is written after it", {}});
    return std::nullopt;
  }
  if (unit) {  // "5 %", "5 percent", "3 veh"
    for (std::size_t k = 1; k <= unit->used && j + k < tokens.size(); ++k) state.used_tokens[j + k] = true;
    return raw_float(tokens[j].number * unit->unit.scale);
  }
  return bare_fraction_value(input, tokens[j].number, reading);
}

// The unit a bare value named by its input's symbol is read in ("L 2.8",
// "tc 6.5", "kj 140, k2 100 veh/km"): the one unit the question writes for
// values of its dimension; where it writes none, the kind's unit, except for
// speeds, rates and densities, which are as often written per hour or per km
// as per second or per metre: those are asked back.
std::optional<std::string> unit_of_bare_named_value(const ReaderContext& ctx, const pack::InputSpec& input) {
  const auto kind = ctx.pack.kinds.find(input.kind);
  if (kind == ctx.pack.kinds.end() || units::is_dimensionless(kind->second.dim)) return std::nullopt;
  const units::Dimension& dim = kind->second.dim;
  std::optional<std::string> written;
  for (std::size_t p = 0; p < ctx.tokens.size(); ++p) {
    if (ctx.tokens[p].kind != TokenKind::Number) continue;
    const std::optional<UnitReading> unit = read_stated_unit(ctx.tokens, p);
    if (!unit || !units::dimension_eq(unit->unit.dim, dim)) continue;
    if (written && *written != unit->text) return std::nullopt;
    written = unit->text;
  }
  if (written) return written;
  if (written_per_hour_or_km(dim)) return std::nullopt;
  return kind->second.unit;
}

// Whether a bare value ends where it stands: at the end, before a mark that
// ends a clause or before another name. "accel 30 -> 70 mph", "30 to 70"
// run on to a value whose unit they share, and "2 x 3" to another factor.
bool stands_alone(const ReaderContext& ctx, std::size_t j) {
  const TokenList& tokens = ctx.tokens;
  if (j + 1 >= tokens.size()) return true;
  const Token& next = tokens[j + 1];
  // "5.0mss": a word joined to the number is a unit not read, never none;
  // "1.2 nsiokm", "2000 short tons": nor is a word apart, or one of the
  // words that run on after it, that this reader does not read.
  if (next.kind == TokenKind::Word) {
    for (std::size_t k = j + 2; k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
      if (!reads_word(ctx.index, tokens[k])) return false;
    }
    return next.space_before && reads_word(ctx.index, next) && next.lower != "to" && next.lower != "and" &&
           next.lower != "or" && next.lower != "x" && next.lower != "by";
  }
  return next.text == "," || next.text == ";" || next.text == "." || next.text == ")" || next.text == "?";
}

// A symbol written straight before its value, without "=" ("C_D 0.29",
// "l_f 1.1 m"): the value only when its unit fits the input, and no doubt.
std::optional<RawInput> symbol_value(const ReaderContext& ctx, std::size_t j, const pack::InputSpec& input,
                                     ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  if (!is_number_type(input.type)) return std::nullopt;
  const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
  const std::optional<UnitReading> unit = read_stated_unit(tokens, j);
  if (dim && !unit) {
    if (!stands_alone(ctx, j)) return std::nullopt;
    const std::optional<std::string> bare = unit_of_bare_named_value(ctx, input);
    if (!bare) return std::nullopt;
    reading.made_values.push_back(MadeValue{input.symbol, tokens[j].text});
    return raw_text(tokens[j].text + " " + *bare);
  }
  if (dim && !unit_fits_dimension(*unit, *dim)) return std::nullopt;
  if (!dim && unit && !units::is_dimensionless(unit->unit.dim)) return std::nullopt;
  if (unit) {
    for (std::size_t k = 1; k <= unit->used && j + k < tokens.size(); ++k) state.used_tokens[j + k] = true;
  }
  if (dim) return raw_text(with_unit(tokens[j], *unit));
  if (!unit) return bare_fraction_value(input, tokens[j].number, reading);
  return raw_float(tokens[j].number * unit->unit.scale);
}

std::optional<RawInput> named_value(const ReaderContext& ctx, std::size_t j, const pack::InputSpec& input,
                                    ReaderState& state, Reading& reading) {
  const Token& token = ctx.tokens[j];
  switch (token.kind) {
    case TokenKind::Word:
      if (input.type != "choice" && input.type != "text") return std::nullopt;
      if (j + 1 == ctx.tokens.size() || is_end_mark(ctx.tokens[j + 1])) return raw_text(token.text);
      doubt_value(reading, ValueDoubt{input.symbol, input.symbol + " is written as an expression this reader does not read", {}});
      return std::nullopt;
    case TokenKind::Number:
      if (!is_number_type(input.type) || token.unreadable) return std::nullopt;
      return named_number(ctx, j, input, state, reading);
    case TokenKind::List: {
      if (is_number_type(input.type)) return std::nullopt;
      std::optional<JsonArray> list = parse_number_list(token.text);
      if (!list) return std::nullopt;
      return raw_json(JsonValue::array(std::move(*list)));
    }
    case TokenKind::Symbol: return std::nullopt;
  }
  return std::nullopt;
}

// The one input a name written without underscores names ("lf", "emax").
const pack::InputSpec* input_of_joined_name(const pack::Procedure& procedure, const std::string& lower) {
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    const std::vector<std::string> names = joined_names(input);
    if (std::find(names.begin(), names.end(), lower) == names.end()) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// A symbol as letters and digits alone: "k_j" and "kj", "t₁" and "t1" are one symbol.
std::string plain_symbol(const std::string& lower) {
  static constexpr std::string_view kSubscriptDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
  std::string plain;
  for (std::size_t k = 0; k < lower.size();) {
    const std::size_t length = utf8_char_length_at(lower, k);
    const std::string_view piece(lower.data() + k, length);
    const auto* digit = std::find(std::begin(kSubscriptDigits), std::end(kSubscriptDigits), piece);
    if (digit != std::end(kSubscriptDigits)) {
      plain += static_cast<char>('0' + (digit - std::begin(kSubscriptDigits)));
    } else if (piece != "_") {
      plain += piece;
    }
    k += length;
  }
  return plain;
}

// The one input whose symbol the written one is, underscores and subscripts aside.
const pack::InputSpec* input_of_plain_symbol(const pack::Procedure& procedure, const std::string& lower) {
  const std::string written = plain_symbol(lower);
  if (written == lower) return nullptr;
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (plain_symbol(utf8_lower(input.symbol)) != written) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

const pack::InputSpec* input_of_exact_name(const pack::Procedure& procedure, const std::string& lower) {
  for (const pack::InputSpec& input : procedure.inputs) {
    if (utf8_lower(input.symbol) == lower) return &input;
  }
  if (const pack::InputSpec* input = input_of_plain_symbol(procedure, lower)) return input;
  return input_of_joined_name(procedure, lower);
}

// "μ_r" of mu_r, "λ" of lam: a name that opens with a Greek letter is that
// letter's spelled name with the rest, and a symbol that cuts the spelled
// name short ("lam") is that name too.
const pack::InputSpec* input_of_greek_name(const pack::Procedure& procedure, const std::string& lower) {
  constexpr std::size_t kShortestCut = 3;
  if (lower.empty() || static_cast<unsigned char>(lower[0]) < 0x80) return nullptr;
  const std::size_t letter = utf8_char_length_at(lower, 0);
  const std::string spelled = normalize_word(lower.substr(0, letter));
  if (spelled == lower.substr(0, letter)) return nullptr;
  const std::string name = spelled + lower.substr(letter);
  if (const pack::InputSpec* input = input_of_exact_name(procedure, name)) return input;
  if (letter != lower.size()) return nullptr;
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    const std::string symbol = utf8_lower(input.symbol);
    if (symbol.size() < kShortestCut || !spelled.starts_with(symbol)) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

const pack::InputSpec* input_named(const pack::Procedure& procedure, const std::string& lower) {
  if (const pack::InputSpec* input = input_of_exact_name(procedure, lower)) return input;
  return input_of_greek_name(procedure, lower);
}

// The one input whose meaning lists the word as its name ("lambda" of
// "arrival rate (lambda, ...)"), or none.
const pack::InputSpec* input_listing_name(const pack::Procedure& procedure, const std::string& lower) {
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    const std::vector<std::string> words = content_words(input.meaning);
    if (std::find(words.begin(), words.end(), lower) == words.end()) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// "mu = 0.55" of "friction coefficient (mu)": a symbol other capabilities use
// that the meaning of exactly one input here lists as its name.
const pack::InputSpec* input_aliased(const ReaderContext& ctx, const std::string& lower) {
  if (utf8_char_count(lower) < 2 || ctx.index.input_symbols.count(lower) == 0) return nullptr;
  return input_listing_name(ctx.procedure, lower);
}

// The one input a short form written before a value names ("hcg 0.55",
// "brk 1.2 m/s2"): a word no capability uses, of three letters or more, that
// shortens the name of that input and of no other.
const pack::InputSpec* input_short_named(const ReaderContext& ctx, const Token& word, bool bare) {
  const std::string& cut = word.lower;
  // A word of the model names a value by a cut only where no unit does ("acc 1.0").
  const bool known = ctx.index.term_weights.count(normalize_word(cut)) != 0;
  if (is_stop_word(cut) || (known && !bare)) return nullptr;
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (words_shortened(cut, content_words(input.meaning), known).empty()) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// Whether one of the input's names is the word alone ("cg" of "height of the
// centre of gravity (CG height, cg)", not of "CG to front axle").
bool named_by_word_alone(const pack::InputSpec& input, const std::string& normal) {
  const std::vector<std::string> phrases = name_phrases(input);
  return std::any_of(phrases.begin(), phrases.end(), [&](const std::string& phrase) {
    const std::vector<std::string> words = content_words(phrase);
    return words.size() == 1 && words.front() == normal;
  });
}

// "track 1.55", "wheelbase 2.6", "brake 1.0": the one input of a unit whose
// name holds the word written straight before a value without one, as
// written or as a form of it ("brake" of braking); where several hold it,
// the one that has it alone for a name. Such a value is placed by that word
// alone, since no unit tells its input.
const pack::InputSpec* input_of_name_word(const ReaderContext& ctx, const Token& word) {
  const std::string normal = normalize_word(word.lower);
  if (is_stop_word(normal) || is_generic_data_word(normal)) return nullptr;
  const std::vector<ContextWord> written{ContextWord{normal, 1.0f}};
  std::vector<const pack::InputSpec*> holding;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    const StringSet name = string_set_from_list(content_words(input.meaning));
    if (context_score(written, name, ctx.index.term_weights, WordForms::Inflected) > 0.0f) holding.push_back(&input);
  }
  if (holding.size() > 1) {
    std::erase_if(holding, [&](const pack::InputSpec* input) { return !named_by_word_alone(*input, normal); });
  }
  return holding.size() == 1 && ctx.kind_dimension(*holding.front()) ? holding.front() : nullptr;
}

// "qmaj 600vph": the one input whose symbol opens the word and one of whose
// name's words the rest cuts short ("maj" of major).
const pack::InputSpec* input_of_symbol_and_cut(const pack::Procedure& procedure, const std::string& lower) {
  constexpr std::size_t kShortestCut = 3;
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    const std::string symbol = joined_symbol(input.symbol);
    if (symbol.empty() || lower.size() < symbol.size() + kShortestCut || !lower.starts_with(symbol)) continue;
    if (words_shortened(lower.substr(symbol.size()), content_words(input.meaning)).empty()) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// "amber: v 60 kmh, prt 1s, a 3, G -2%": a stop word that opens an entry of
// a list and has a number right after it, which ends that entry, is no
// article nor preposition: no noun follows it.
bool opens_entry_before_its_value(const TokenList& tokens, std::size_t i) {
  const auto parts_entries = [](const Token& token) { return token.text == "," || token.text == ";" || token.text == ":"; };
  if (i > 0 && !parts_entries(tokens[i - 1])) return false;
  if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Number) return false;
  const std::optional<UnitReading> unit = read_stated_unit(tokens, i + 1);
  const std::size_t after = i + 2 + (unit ? unit->used : 0);
  return after >= tokens.size() || parts_entries(tokens[after]) || tokens[after].text == "?";
}

// The input a word written straight before a number names: a one-letter
// symbol as written ("A", not "a"), a longer one in any case; a stop word
// only where it opens an entry before its value.
const pack::InputSpec* input_symbol_before_value(const pack::Procedure& procedure, const TokenList& tokens,
                                                 std::size_t i) {
  const Token& word = tokens[i];
  if (is_stop_word(word.text) && !opens_entry_before_its_value(tokens, i)) return nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    const bool one_letter = utf8_char_count(input.symbol) == 1;
    if (one_letter ? input.symbol == word.text : utf8_lower(input.symbol) == word.lower) return &input;
  }
  if (const pack::InputSpec* input = input_of_joined_name(procedure, word.lower)) return input;
  if (const pack::InputSpec* input = input_of_symbol_and_cut(procedure, word.lower)) return input;
  return input_of_greek_name(procedure, word.lower);
}

// "and", or "&" written for it ("y 0.28 & 0.32").
bool is_list_and(const Token& token) { return token.lower == "and" || token.text == "&"; }

// "0.28 / 0.22 / 0.18": a slash set apart on both sides parts the entries of a run.
bool is_spaced_slash(const TokenList& tokens, std::size_t k) {
  return tokens[k].text == "/" && tokens[k].space_before && k + 1 < tokens.size() && tokens[k + 1].space_before;
}

// A run of bare numbers separated by commas or "and", or by spaces alone
// ("speeds 52 58 61 km/h"), from position i. "and" ends a run of commas with
// its last value ("0.3, 0.22, 0.18 and 0.1, lost time 14 s"); one value and
// another after "and" before a comma are a pair of their own ("productions
// 600 and 400, attractions ..."). Semicolons part a run of three entries or
// more, each after the last ("12,5; 14,0; 13,2" where commas are decimal);
// fewer are clauses of their own.
std::vector<std::size_t> number_run(const TokenList& tokens, const std::vector<bool>& used, std::size_t i) {
  std::vector<std::size_t> run{i};
  std::size_t semicolons = 0;
  auto semicolon_run = [&](std::size_t k) {
    return k + 1 < tokens.size() && tokens[k].text == ";" && semicolons + 1 == run.size() &&
           tokens[k + 1].kind == TokenKind::Number && !used[k + 1];
  };
  while (run.size() < kLongestRun) {
    if (semicolon_run(run.back() + 1)) {
      ++semicolons;
      run.push_back(run.back() + 2);
      continue;
    }
    if (semicolons > 0 && semicolons < kShortestSemicolonRun - 1) return {i};
    if (semicolons > 0) break;
    std::size_t k = run.back() + 1;
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k].space_before && !used[k]) {
      run.push_back(k);
      continue;
    }
    bool comma = false;
    bool and_seen = false;
    if (k < tokens.size() && (tokens[k].text == "," || is_spaced_slash(tokens, k))) {
      ++k;
      comma = true;
    }
    if (k < tokens.size() && is_list_and(tokens[k])) {
      ++k;
      and_seen = true;
      if (run.size() == 1 && k + 1 < tokens.size() && tokens[k + 1].text == ",") break;
      // "30, 45, 25 and then 20": a word of order before the last entry of a comma run.
      if (run.size() >= 2 && k + 1 < tokens.size() && (tokens[k].lower == "then" || tokens[k].lower == "finally")) ++k;
    }
    if (!comma && !and_seen) break;
    // "≈0.32 and ≈0.27", "0.3, about 0.25": each entry as written.
    if (k + 1 < tokens.size() && is_approximation(tokens[k])) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || used[k]) break;
    run.push_back(k);
    if (and_seen) break;
  }
  return run;
}

// "25 min and 40 min", "60 km/h, 72 km/h, 55 km/h": values each written with
// one unit, joined as a run of bare numbers is.
std::vector<std::size_t> unit_run(const TokenList& tokens, const std::vector<bool>& used, std::size_t i) {
  std::vector<std::size_t> run{i};
  const std::optional<UnitReading> unit = read_stated_unit(tokens, i);
  if (!unit) return run;
  std::size_t k = i + 1 + unit->used;
  while (run.size() < kLongestRun) {
    bool joined = false;
    if (k < tokens.size() && tokens[k].text == ",") {
      ++k;
      joined = true;
    }
    const bool and_seen = k < tokens.size() && is_list_and(tokens[k]);
    if (and_seen) ++k;
    if ((!joined && !and_seen) || k >= tokens.size() || tokens[k].kind != TokenKind::Number || used[k]) break;
    const std::optional<UnitReading> next = read_stated_unit(tokens, k);
    if (!next || next->text != unit->text) break;
    run.push_back(k);
    k += 1 + next->used;
    if (and_seen) break;
  }
  return run;
}

namespace {

// The noun a bare value counts, written right after it ("400 households"):
// a plain word of letters that is no unit nor stop word; none otherwise.
std::optional<std::string> counted_noun_after(const TokenList& tokens, std::size_t p) {
  const std::size_t k = p + 1;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) return std::nullopt;
  if (!std::all_of(tokens[k].lower.begin(), tokens[k].lower.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return std::nullopt;
  }
  if (read_stated_unit(tokens, p)) return std::nullopt;
  return normalize_word(tokens[k].lower);
}

// Whether the nouns are all written before `first`, first met in the order given.
bool nouns_named_before_in_order(const TokenList& tokens, std::size_t first, const std::vector<std::string>& nouns) {
  std::size_t last_seen = 0;
  for (std::size_t n = 0; n < nouns.size(); ++n) {
    std::size_t seen = first;
    for (std::size_t k = 0; k < first; ++k) {
      if (tokens[k].kind == TokenKind::Word && normalize_word(tokens[k].lower) == nouns[n]) {
        seen = k;
        break;
      }
    }
    if (seen == first || (n > 0 && seen <= last_seen)) return false;
    last_seen = seen;
  }
  return true;
}

}  // namespace

// "a zone with 400 households and 310 cars": values each counting an item of
// its own, joined as a run of bare numbers is, are a list where the items were
// all named earlier in this order ("trips on households and cars", "(households,
// cars)"), which says which entry is which; else each value stays alone.
std::vector<std::size_t> counted_items_run(const TokenList& tokens, const std::vector<bool>& used, std::size_t i) {
  std::vector<std::size_t> run{i};
  std::vector<std::string> nouns;
  for (std::size_t p = i;;) {
    const std::optional<std::string> noun = counted_noun_after(tokens, p);
    if (!noun || std::find(nouns.begin(), nouns.end(), *noun) != nouns.end()) return {i};
    nouns.push_back(*noun);
    std::size_t k = p + 2;
    const bool comma = k < tokens.size() && tokens[k].text == ",";
    if (comma) ++k;
    const bool and_seen = k < tokens.size() && is_list_and(tokens[k]);
    if (and_seen) ++k;
    if ((!comma && !and_seen) || k >= tokens.size() || tokens[k].kind != TokenKind::Number || used[k]) break;
    run.push_back(p = k);
    if (and_seen) {
      const std::optional<std::string> last = counted_noun_after(tokens, k);
      if (!last || std::find(nouns.begin(), nouns.end(), *last) != nouns.end()) return {i};
      nouns.push_back(*last);
      break;
    }
  }
  if (run.size() < 2 || nouns.size() != run.size() || !nouns_named_before_in_order(tokens, i, nouns)) return {i};
  return run;
}

std::optional<JsonArray> converted_list(const pack::InputSpec& input, const UnitReading& unit, const JsonArray& values) {
  JsonArray converted;
  for (const JsonValue& value : values) {
    if (const JsonArray* row = value.as_array()) {
      std::optional<JsonArray> inner = converted_list(input, unit, *row);
      if (!inner) return std::nullopt;
      converted.push_back(JsonValue::array(std::move(*inner)));
      continue;
    }
    const std::optional<double> x = value.as_double();
    const std::optional<double> in_unit = x ? in_meaning_unit(input, unit, *x) : std::nullopt;
    if (!in_unit) return std::nullopt;
    converted.push_back(JsonValue::from_double(*in_unit));
  }
  return converted;
}

// The list's values as the input takes them: a unit written after the list
// ("52 58 61 mph") or heading it converts them to the unit the input's meaning names ("spot
// speeds in km/h"), and one of another dimension leaves the list unplaced.
// "spot speeds km/h: 62 55 71", "speeds (mph): 52 58 61": the unit written
// right before the colon that opens a list.
std::optional<UnitReading> unit_heading_list(const TokenList& tokens, std::size_t first) {
  if (first < 2 || tokens[first - 1].text != ":") return std::nullopt;
  std::size_t end = first - 1;
  if (tokens[end - 1].text == ")") --end;
  std::size_t begin = end - 1;
  while (begin > 0 && !tokens[begin].space_before && tokens[begin - 1].text != "(") --begin;
  std::string text;
  for (std::size_t k = begin; k < end; ++k) text += tokens[k].text;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  if (text.empty() || !unit.ok() || units::is_dimensionless(unit.value().dim)) return std::nullopt;
  return UnitReading{text, unit.value(), 0};
}

// The unit written after the list or heading it; none for a unit without dimension.
std::optional<UnitReading> list_unit(const TokenList& tokens, const FoundList& found) {
  std::optional<UnitReading> unit = read_stated_unit(tokens, found.last);
  if (!unit) unit = unit_heading_list(tokens, found.first);
  if (!unit || units::is_dimensionless(unit->unit.dim)) return std::nullopt;
  return unit;
}

// "zonal predictors: one row per zone": a matrix whose meaning gives its rows
// and no columns takes a list of one entry per row as its one column
// ("zones with 120, 260 and 310 households").
bool takes_one_column(const pack::InputSpec& input) {
  return input.type == "matrix" && input.meaning.find("one row per") != std::string::npos &&
         input.meaning.find("column") == std::string::npos;
}

JsonArray as_one_column(const JsonArray& list) {
  JsonArray rows;
  for (const JsonValue& entry : list) rows.push_back(JsonValue::array(JsonArray{entry}));
  return rows;
}

std::optional<JsonArray> list_for_input(const TokenList& tokens, const pack::InputSpec& input, const FoundList& found) {
  if (takes_one_column(input) && list_depth(JsonValue::array(found.values)) == 1) {
    FoundList column = found;
    column.values = as_one_column(found.values);
    return list_for_input(tokens, input, column);
  }
  if (!fits(input, found.values)) return std::nullopt;
  const std::optional<UnitReading> unit = list_unit(tokens, found);
  if (!unit || !meaning_names_unit(input)) return found.values;
  return converted_list(input, *unit, found.values);
}

void put_values(ReaderState& state, const pack::InputSpec& input, const JsonArray& list) {
  put_input(state.read_inputs, input.symbol, raw_json(JsonValue::array(list)));
}

bool put_list(const TokenList& tokens, ReaderState& state, const pack::InputSpec& input, const FoundList& found) {
  const std::optional<JsonArray> list = list_for_input(tokens, input, found);
  if (!list) return false;
  put_values(state, input, *list);
  state.placed_lists.push_back(
      PlacedList{input.symbol, found.first, found.last, tokens[found.first].kind == TokenKind::List, found.doubt});
  return true;
}

void place_lists_in_order(const TokenList& tokens, ReaderState& state, const std::vector<const pack::InputSpec*>& inputs,
                          Reading& reading) {
  std::size_t q = 0;
  for (const FoundList& found : state.found_lists) {
    while (q < inputs.size() && !list_for_input(tokens, *inputs[q], found) && !inputs[q]->required) ++q;
    if (q < inputs.size() && put_list(tokens, state, *inputs[q], found)) {
      ++q;
    } else {
      ++reading.unread;
    }
  }
}

}  // namespace

namespace {

// "q3", "p2": a reference written as one word.
bool is_reference_label(const Token& token) {
  if (token.kind != TokenKind::Word || token.lower.size() < 2 || token.lower.size() > 4) return false;
  if (token.lower[0] != 'q' && token.lower[0] != 'p') return false;
  return std::all_of(token.lower.begin() + 1, token.lower.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the number at `p` closes its clause: a mark, the end, or another
// reference ("Homework 2 Q3:"); "4." ends a sentence by itself.
bool closes_reference(const TokenList& tokens, std::size_t p) {
  if (tokens[p].text.back() == '.') return true;
  if (p + 1 == tokens.size()) return true;
  const Token& next = tokens[p + 1];
  if (next.text == "," || next.text == ":" || next.text == "." || next.text == ";" || next.text == ")") return true;
  return is_reference_label(next) || (next.kind == TokenKind::Word && is_reference_word(next.lower));
}

}  // namespace

namespace {

constexpr double kMostListItems = 20.0;

// "bus (40 min, cost 2) and bike": a ")" that closes a bracket opened
// before it in its sentence.
bool closes_open_bracket(const TokenList& tokens, std::size_t p) {
  for (std::size_t k = p; k-- > 0 && !is_sentence_end(tokens[k]);) {
    if (tokens[k].text == ")") return false;
    if (tokens[k].text == "(") return true;
  }
  return false;
}

// "Data: 1) speed 100 km/h 2) reaction time 2.5 s": a small whole number
// closed by ")" and followed by the item's words marks a listed item; "n = 3)"
// and "(40 min, cost 2) and" are values.
bool is_item_number(const TokenList& tokens, std::size_t p) {
  const Token& number = tokens[p];
  if (number.kind != TokenKind::Number || number.number < 1.0 || number.number > kMostListItems ||
      number.number != std::floor(number.number) || number.text.find('.') != std::string::npos) {
    return false;
  }
  if (p + 2 >= tokens.size() || tokens[p + 1].text != ")" || tokens[p + 1].space_before) return false;
  if (tokens[p + 2].kind != TokenKind::Word || closes_open_bracket(tokens, p)) return false;
  return p == 0 || tokens[p - 1].text != "=";
}

}  // namespace

namespace {

void skip_label_numbers(const TokenList& tokens, ReaderState& state) {
  // An ordinal ranks or names something ("the 85th percentile speed"); no input takes a rank.
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    // A number that reads no one value is asked for in digits, never placed.
    if (tokens[p].unreadable || is_ordinal(tokens, p) || is_item_number(tokens, p)) state.used_tokens[p] = true;
  }
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !is_reference_word(tokens[i].lower)) continue;
    const Token& number = tokens[i + 1];
    if (number.kind != TokenKind::Number || number.number < 0.0 || !closes_reference(tokens, i + 1)) continue;
    state.used_tokens[i + 1] = true;
  }
}

// "15-min counts", "per 5 min interval", "four 15-minute periods": the
// length of the intervals a list is counted in; the token after the number
// where the time unit starts, or none.
std::optional<std::size_t> interval_length_unit(const TokenList& tokens, std::size_t p) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  static const StringSet kIntervalNouns{"interval", "intervals", "period", "periods", "count", "counts"};
  constexpr std::size_t kNounReach = 2;  // "15-min arrival counts"
  std::size_t k = p + 1;
  const bool joined = k < tokens.size() && tokens[k].text == "-" && !tokens[k].space_before;
  if (joined) ++k;
  if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word) return std::nullopt;
  const auto unit = units::parse_unit(tokens[k].text);
  if (!unit.ok() || !units::dimension_eq(unit.value().dim, kTime)) return std::nullopt;
  // "15-min arrivals" counts arrivals per interval; "20 s between arrivals" is a gap.
  if (joined && tokens[k + 1].lower == "arrivals") return k;
  // "arrivals per 5 min 20 35 40": the counts follow the length they are counted per.
  if (p > 0 && tokens[p - 1].lower == "per" && tokens[k + 1].kind == TokenKind::Number) return k;
  for (std::size_t n = k + 1; n < tokens.size() && n <= k + kNounReach && tokens[n].kind == TokenKind::Word; ++n) {
    if (kIntervalNouns.count(tokens[n].lower) != 0) return k;
  }
  return std::nullopt;
}

// Whether some input of the capability takes a time: as its kind, or in the
// unit its meaning names.
bool takes_a_time(const ReaderContext& ctx) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  static const UnitReading kSecond{"s", units::parse_unit("s").value(), 1};
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
    if (dim && units::dimension_eq(*dim, kTime)) return true;
    if (in_meaning_unit(input, kSecond, 1.0)) return true;
  }
  return false;
}

// "20 35 40 per 15 min", "capacity each 5 min is 50", "in each 5 minutes 30,
// 45": where the capability counts in intervals, a time a count is per is the
// length of one interval; the token where its unit starts, or none.
std::optional<std::size_t> time_counted_per(const TokenList& tokens, std::size_t p) {
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  if (p == 0 || !(tokens[p - 1].lower == "per" || tokens[p - 1].lower == "each" || tokens[p - 1].lower == "every")) {
    return std::nullopt;
  }
  if (p + 1 >= tokens.size() || tokens[p + 1].kind != TokenKind::Word) return std::nullopt;
  const auto unit = units::parse_unit(tokens[p + 1].text);
  if (!unit.ok() || !units::dimension_eq(unit.value().dim, kTime)) return std::nullopt;
  return p + 1;
}

bool counts_in_intervals(const pack::Procedure& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [](const pack::InputSpec& input) {
    return input.type == "vector" && lower_text(input.meaning).find("interval") != std::string::npos;
  });
}

bool same_interval_length(const TokenList& tokens, const std::vector<std::size_t>& lengths) {
  const auto seconds = [&](std::size_t p) {
    const std::size_t unit = interval_length_unit(tokens, p).value_or(p + 1);
    return tokens[p].number * units::parse_unit(tokens[unit].text).value().scale;
  };
  if (!std::all_of(lengths.begin(), lengths.end(), [&](std::size_t p) { return seconds(p) == seconds(lengths.front()); })) {
    return false;
  }
  // "capacity 100 per hour", "in each hour": a time a count is per without a
  // number is an interval of one unit, which must be the same length too.
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || !divides_by_time(tokens[k - 1].lower)) continue;
    const auto unit = units::parse_unit(tokens[k].text);
    if (unit.ok() && units::dimension_eq(unit.value().dim, kTime) && unit.value().scale != seconds(lengths.front())) {
      return false;
    }
  }
  return true;
}

void skip_interval_lengths(const ReaderContext& ctx, ReaderState& state) {
  const TokenList& tokens = ctx.tokens;
  const bool in_intervals = counts_in_intervals(ctx.procedure);
  std::vector<std::size_t> lengths;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind == TokenKind::Number && !state.used_tokens[p] &&
        (interval_length_unit(tokens, p) || (in_intervals && time_counted_per(tokens, p)))) {
      lengths.push_back(p);
    }
  }
  // Where an input takes a time, the length may be its value; intervals of
  // two lengths ("per 5 min ... per 15 min") are asked back, never merged.
  if (lengths.empty() || takes_a_time(ctx) || !same_interval_length(tokens, lengths)) return;
  for (std::size_t p : lengths) {
    const std::size_t unit = interval_length_unit(tokens, p).value_or(p + 1);
    for (std::size_t k = p; k <= unit; ++k) state.used_tokens[k] = true;
  }
}

}  // namespace

void skip_numbers_of_no_value(const ReaderContext& ctx, ReaderState& state) {
  skip_label_numbers(ctx.tokens, state);
  for (std::size_t p : percentiles_naming_results(ctx.procedure, ctx.tokens)) state.used_tokens[p] = true;
  skip_interval_lengths(ctx, state);
}

std::optional<units::Dimension> ReaderContext::kind_dimension(const pack::InputSpec& input) const {
  auto kind = pack.kinds.find(input.kind);
  if (kind == pack.kinds.end() || units::is_dimensionless(kind->second.dim)) return std::nullopt;
  return kind->second.dim;
}

namespace {

constexpr std::size_t kMostNamedElements = 12;

// The 1-based element number a word gives when it is the vector's symbol and
// a number ("y2" of y), and names no input itself.
std::optional<std::size_t> element_number(const pack::Procedure& procedure, const pack::InputSpec& vector,
                                          const Token& word) {
  const std::string symbol = utf8_lower(vector.symbol);
  if (word.kind != TokenKind::Word || word.lower.size() <= symbol.size() || word.lower.size() > symbol.size() + 2 ||
      word.lower.compare(0, symbol.size(), symbol) != 0 || input_named(procedure, word.lower) != nullptr) {
    return std::nullopt;
  }
  std::size_t k = 0;
  for (std::size_t c = symbol.size(); c < word.lower.size(); ++c) {
    if (word.lower[c] < '0' || word.lower[c] > '9') return std::nullopt;
    k = k * 10 + static_cast<std::size_t>(word.lower[c] - '0');
  }
  if (k == 0 || k > kMostNamedElements) return std::nullopt;
  return k;
}

// "y1 = 0.35, y2 = 0.25", "y1 .35 y2 .30": elements of the vector y named one
// by one, with plain numbers, numbered 1 to n once each.
void read_named_elements(const ReaderContext& ctx, const pack::InputSpec& vector, ReaderState& state) {
  const TokenList& tokens = ctx.tokens;
  std::vector<std::optional<double>> elements(kMostNamedElements + 1);
  std::vector<std::size_t> taken;
  std::size_t most = 0;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::optional<std::size_t> k = element_number(ctx.procedure, vector, tokens[i]);
    if (!k) continue;
    const std::size_t value_at = (tokens[i + 1].text == "=" || tokens[i + 1].text == ":") ? i + 2 : i + 1;
    if (value_at >= tokens.size() || tokens[value_at].kind != TokenKind::Number || state.used_tokens[value_at] ||
        read_stated_unit(tokens, value_at) || elements[*k]) {
      return;
    }
    elements[*k] = tokens[value_at].number;
    most = std::max(most, *k);
    for (std::size_t p = i; p <= value_at; ++p) taken.push_back(p);
  }
  if (most < 2) return;
  JsonArray list;
  for (std::size_t k = 1; k <= most; ++k) {
    if (!elements[k]) return;
    list.push_back(JsonValue::from_double(*elements[k]));
  }
  put_values(state, vector, list);
  for (std::size_t p : taken) state.used_tokens[p] = true;
}

// "1/μ = 5 s" of a service rate mu: the value of the input whose reciprocal
// is written, or none after raising its doubt. A time gives a rate, a bare
// number on a pure number its inverse.
std::optional<RawInput> reciprocal_value(const ReaderContext& ctx, std::size_t j, const pack::InputSpec& input,
                                         ReaderState& state, Reading& reading) {
  const Token& number = ctx.tokens[j];
  const bool readable = number.kind == TokenKind::Number && !number.unreadable && is_number_type(input.type);
  const std::optional<UnitReading> unit = readable ? read_stated_unit(ctx.tokens, j) : std::nullopt;
  std::optional<RawInput> value;
  if (readable) {
    if (std::optional<std::string> rate =
            rate_from_mean_time(input, ctx.kind_dimension(input), unit, number.number, true)) {
      value = raw_text(*rate);
    } else if (!ctx.kind_dimension(input) && !unit && number.number != 0.0) {
      value = raw_float(1.0 / number.number);
    }
  }
  if (!value) {
    doubt_value(reading, ValueDoubt{input.symbol, "1/" + input.symbol + " is written as a value this reader does not invert: write " +
                                                      input.symbol + " itself", {}});
    return std::nullopt;
  }
  for (std::size_t k = 1; unit && k <= unit->used && j + k < ctx.tokens.size(); ++k) state.used_tokens[j + k] = true;
  reading.made_values.push_back(MadeValue{input.symbol, number.text});
  return value;
}

// "1/μ =": the name after the "1/" that the value reader read as part of a name.
bool after_reciprocal_mark(const TokenList& tokens, std::size_t i) {
  return i >= 2 && tokens[i - 1].text == "/" && tokens[i - 2].kind == TokenKind::Word && tokens[i - 2].text == "1";
}

// "spot speeds: v = 61, 55, 49 km/h": a run after a symbol that names no
// input here, whose shared unit exactly one empty list input takes: the
// symbol names what the list holds, and the list readers place it.
// A written list of lists ("c = [[3, 10], [9, 4]] min") is a matrix's.
bool run_unit_names_one_list(const ReaderContext& ctx, const ReaderState& state, std::size_t last) {
  const std::optional<UnitReading> unit = read_stated_unit(ctx.tokens, last);
  if (!unit || units::is_dimensionless(unit->unit.dim)) return false;
  const std::optional<JsonArray> written =
      ctx.tokens[last].kind == TokenKind::List ? parse_number_list(ctx.tokens[last].text) : std::nullopt;
  const char* type = written && !written->empty() && written->front().is_array() ? "matrix" : "vector";
  std::size_t taking = 0;
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (input->type != type) continue;
    const std::optional<units::Dimension> dim = ctx.kind_dimension(*input);
    taking += dim ? unit_fits_dimension(*unit, *dim) : in_meaning_unit(*input, unit, 1.0).has_value();
  }
  return taking == 1;
}

// "m = 16 km/h" of m_diff, "t = 1.45 m" of t_w: a symbol of other
// capabilities that opens the symbol of an empty input here, before a value
// whose unit fits that input, is no other capability's: the placement weighs
// it among the value's names.
bool opens_symbol_of_empty_input(const ReaderContext& ctx, const ReaderState& state, std::size_t name,
                                 std::size_t value) {
  const TokenList& tokens = ctx.tokens;
  if (tokens[value].kind != TokenKind::Number) return false;
  const std::optional<UnitReading> unit = read_stated_unit(tokens, value);
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (!is_number_type(input.type) || state.read_inputs.count(input.symbol) != 0) continue;
    const std::vector<std::string> pieces = symbol_pieces(input.symbol);
    if (pieces.size() < 2 || pieces.front() != tokens[name].lower) continue;
    const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
    const bool fits = dim ? unit && unit_fits_dimension(*unit, *dim) : !unit || units::is_dimensionless(unit->unit.dim);
    if (fits) return true;
  }
  return false;
}

}  // namespace

void read_named_values(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  if (tokens.size() < 3) return;
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (input->type == "vector") read_named_elements(ctx, *input, state);
  }
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // The "h" of "60 km/h 2 s" ends a unit; it names no input.
    if (tokens[i].kind == TokenKind::Word && tokens[i + 1].kind == TokenKind::Number && !state.used_tokens[i + 1] &&
        (!unit_text[i] || tokens[i + 1].glued)) {
      const pack::InputSpec* input = input_symbol_before_value(ctx.procedure, tokens, i);
      if (input == nullptr && !is_stop_word(tokens[i].lower)) input = input_aliased(ctx, tokens[i].lower);
      const bool bare = !read_stated_unit(tokens, i + 1);
      if (input == nullptr) input = input_short_named(ctx, tokens[i], bare);
      if (input == nullptr && bare) input = input_of_name_word(ctx, tokens[i]);
      std::optional<RawInput> value;
      if (input != nullptr && state.read_inputs.count(input->symbol) == 0) value = symbol_value(ctx, i + 1, *input, state, reading);
      if (value) {
        put_input(state.read_inputs, input->symbol, std::move(*value));
        state.used_tokens[i] = state.used_tokens[i + 1] = true;
      } else if (tokens[i + 1].glued) {
        // "R250" where R names no empty input here: stated, and placed nowhere.
        state.used_tokens[i + 1] = true;
        ++reading.unread;
      }
      continue;
    }
    if (i + 2 >= tokens.size()) break;
    if (tokens[i].kind != TokenKind::Word || (tokens[i + 1].text != "=" && tokens[i + 1].text != ":")) continue;
    // "speeds km/h: 62 55 71": a unit before a colon heads the list after it; it names no input.
    if (unit_text[i]) continue;
    const pack::InputSpec* input = input_named(ctx.procedure, tokens[i].lower);
    if (input == nullptr) input = input_aliased(ctx, tokens[i].lower);
    if (after_reciprocal_mark(tokens, i)) {
      // The name after "1/" is a symbol: one the meaning lists names the input too.
      const std::string name = normalize_word(tokens[i].lower);
      if (input == nullptr) input = input_named(ctx.procedure, name);
      if (input == nullptr) input = input_listing_name(ctx.procedure, name);
      if (state.used_tokens[i + 2]) continue;
      if (input == nullptr || state.read_inputs.count(input->symbol) != 0) {
        // The inverse of no empty input: stated, and placed nowhere.
        state.used_tokens[i + 2] = true;
        ++reading.unread;
        continue;
      }
      if (std::optional<RawInput> value = reciprocal_value(ctx, i + 2, *input, state, reading)) {
        put_input(state.read_inputs, input->symbol, std::move(*value));
      }
      for (std::size_t k = i - 2; k <= i + 2; ++k) state.used_tokens[k] = true;
      continue;
    }
    const bool foreign = input == nullptr && ctx.index.input_symbols.count(tokens[i].lower) != 0 &&
                         !symbol_written_in_a_name(ctx.pack, tokens, i) &&
                         !opens_symbol_of_empty_input(ctx, state, i, i + 2);
    if (tokens[i + 2].kind == TokenKind::Number && !state.used_tokens[i + 2] &&
        (foreign || (input != nullptr && is_number_type(input->type)))) {
      // "v: 62 55 71 48": a list after the name of one value, or of a value
      // of another capability, is placed nowhere, none of its entries either.
      const std::vector<std::size_t> run = number_run(tokens, state.used_tokens, i + 2);
      if (run.size() >= kShortestRun && foreign && run_unit_names_one_list(ctx, state, run.back())) continue;
      if (run.size() >= kShortestRun) {
        for (const std::size_t k : run) state.used_tokens[k] = true;
        ++reading.unread;
        continue;
      }
    }
    if (input == nullptr) {
      // A symbol of another capability: its value is stated but cannot be placed here.
      const TokenKind kind = tokens[i + 2].kind;
      const bool names_a_list = kind == TokenKind::List && run_unit_names_one_list(ctx, state, i + 2);
      if (foreign && (kind == TokenKind::Number || kind == TokenKind::List) && !state.used_tokens[i + 2] &&
          !names_a_list) {
        state.used_tokens[i + 2] = true;
        ++reading.unread;
      }
      continue;
    }
    std::optional<RawInput> value = named_value(ctx, i + 2, *input, state, reading);
    if (!value) continue;
    if (state.read_inputs.count(input->symbol) != 0) doubt_value(reading, ValueDoubt{input->symbol, input->symbol + " is given twice", {}});
    put_input(state.read_inputs, input->symbol, std::move(*value));
    state.used_tokens[i] = state.used_tokens[i + 1] = state.used_tokens[i + 2] = true;
  }
}

namespace {

struct InitialAndFinal {
  const pack::InputSpec* initial;
  const pack::InputSpec* final;
};

// The one input whose words say "initial" and the one that says "final" among
// the candidates; none when either is missing or not alone. A change written
// "from A to B" also reads the state before a change ("normal capacity") as
// initial and the state it is changed to ("reduced capacity") as final.
std::optional<InitialAndFinal> initial_and_final(const std::vector<const pack::InputSpec*>& candidates,
                                                 bool change = false) {
  static const StringSet kBefore{"initial", "normal", "original"};
  static const StringSet kAfter{"final", "reduced"};
  auto says = [&](const StringSet& words, const StringSet& marks, const char* own) {
    if (!change) return words.count(own) != 0;
    return std::any_of(marks.begin(), marks.end(), [&](const std::string& mark) { return words.count(mark) != 0; });
  };
  InitialAndFinal pair{nullptr, nullptr};
  std::size_t initials = 0;
  std::size_t finals = 0;
  for (const pack::InputSpec* input : candidates) {
    const StringSet words = input_word_set(*input);
    if (says(words, kBefore, "initial")) {
      pair.initial = input;
      ++initials;
    }
    if (says(words, kAfter, "final")) {
      pair.final = input;
      ++finals;
    }
  }
  if (initials != 1 || finals != 1 || pair.initial == pair.final) return std::nullopt;
  return pair;
}

// "100 -> 60 km/h", "90 → 50": the tokens of an arrow at k, or 0.
std::size_t arrow_at(const TokenList& tokens, std::size_t k) {
  if (k < tokens.size() && tokens[k].text == "\u2192") return 1;
  if (k + 1 < tokens.size() && tokens[k].text == "-" && tokens[k + 1].text == ">" && !tokens[k + 1].space_before) return 2;
  return 0;
}

// "from [-1, -1.5] to [-1, -1.2]", "from (-1.0, -2.0) to (-1.0, -1.4)": the
// written list at i opens two lists written from one to another.
bool opens_lists_from_to(const TokenList& tokens, std::size_t i) {
  return i > 0 && i + 2 < tokens.size() && tokens[i - 1].lower == "from" && tokens[i].kind == TokenKind::List &&
         tokens[i + 1].lower == "to" && tokens[i + 2].kind == TokenKind::List;
}

// Two written lists, the first after "from" and the second after "to", whose
// words name the initial and final lists.
bool lists_written_from_to(const TokenList& tokens, const FoundList& a, const FoundList& b) {
  return a.first == a.last && b.first == b.last && b.first == a.first + 2 && opens_lists_from_to(tokens, a.first);
}

// Lists written from one to another go on the initial and final list inputs
// they fit, and are no longer left to place.
void place_lists_from_to(const ReaderContext& ctx, ReaderState& state) {
  std::vector<FoundList>& found = state.found_lists;
  for (std::size_t r = 0; r + 1 < found.size(); ++r) {
    if (!lists_written_from_to(ctx.tokens, found[r], found[r + 1])) continue;
    std::vector<const pack::InputSpec*> candidates;
    for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
      if (fits(*input, found[r].values) && fits(*input, found[r + 1].values)) candidates.push_back(input);
    }
    const std::optional<InitialAndFinal> pair = initial_and_final(candidates);
    if (!pair) continue;
    put_values(state, *pair->initial, found[r].values);
    put_values(state, *pair->final, found[r + 1].values);
    found.erase(found.begin() + static_cast<std::ptrdiff_t>(r), found.begin() + static_cast<std::ptrdiff_t>(r + 2));
  }
}

// "from 40 to 100 km/h", "from 90 down to 50 km/h", "100 -> 60 km/h": the
// value after "from" (or before the arrow) and the value after "to" (or after
// it), as their rows among the stated numbers; none where they are not so written.
bool written_from_to(const TokenList& tokens, std::size_t first, std::size_t first_end, std::size_t second) {
  std::size_t k = first_end + 1;
  if (first > 0 && tokens[first - 1].kind == TokenKind::Word && tokens[first - 1].lower == "from") {
    if (k < tokens.size() && (tokens[k].lower == "down" || tokens[k].lower == "up")) ++k;
    return k + 1 == second && tokens[k].lower == "to";
  }
  // "65 mph down to 45 mph": a change written without "from".
  if (k + 2 == second && tokens[k].lower == "down" && tokens[k + 1].lower == "to") return true;
  const std::size_t arrow = arrow_at(tokens, k);
  return arrow != 0 && k + arrow == second;
}

// "0-60 mph", "30 - 70 mph": a range written with a dash between two numbers,
// the second with its unit. It names a change only where the capability takes
// an initial and a final value of that unit's dimension.
bool written_as_range(const TokenList& tokens, std::size_t first_end, std::size_t second) {
  const std::size_t k = first_end + 1;
  return k + 1 == second && (tokens[k].text == "-" || tokens[k].text == "\u2013");
}

// Whether the capability takes an initial and a final input of the unit's dimension.
bool takes_a_change_of(const ReaderContext& ctx, const std::vector<const pack::InputSpec*>& inputs,
                       const UnitReading& unit) {
  std::vector<const pack::InputSpec*> candidates;
  for (const pack::InputSpec* input : inputs) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(*input);
    if (dim && unit_fits_dimension(unit, *dim)) candidates.push_back(input);
  }
  return initial_and_final(candidates).has_value();
}

// "down to 50", "roll to 40": the value at p is the one a change reaches.
bool reached_to(const TokenList& tokens, std::size_t p) {
  return p > 0 && tokens[p - 1].lower == "to" && (p < 2 || tokens[p - 2].kind != TokenKind::Number);
}

// Two values left unplaced that fit an initial and a final input left empty,
// with no other value left that fits either ("+3% to -2%", "grades of +2.5
// and -1.5 %"): the first written is the initial one.
template <typename Fits>
void place_initial_and_final_in_order(const std::vector<const pack::InputSpec*>& inputs, const Fits& fits,
                                      Assignment& assignment) {
  std::vector<const pack::InputSpec*> empty;
  for (std::size_t c : assignment.unassigned_columns) empty.push_back(inputs[c]);
  const std::optional<InitialAndFinal> pair = initial_and_final(empty);
  if (!pair) return;
  auto column_of = [&](const pack::InputSpec* input) {
    return static_cast<std::size_t>(std::find(inputs.begin(), inputs.end(), input) - inputs.begin());
  };
  const std::size_t initial = column_of(pair->initial);
  const std::size_t final = column_of(pair->final);
  std::vector<std::size_t> rows;
  for (std::size_t r : assignment.unassigned_rows) {
    const bool initial_fits = fits(r, initial);
    if (initial_fits != fits(r, final)) return;
    if (initial_fits) rows.push_back(r);
  }
  if (rows.size() != 2) return;  // rows are in written order
  assignment.pairs.emplace_back(rows[0], initial);
  assignment.pairs.emplace_back(rows[1], final);
  auto drop = [](std::vector<std::size_t>& list, std::size_t a, std::size_t b) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](std::size_t x) { return x == a || x == b; }), list.end());
  };
  drop(assignment.unassigned_rows, rows[0], rows[1]);
  drop(assignment.unassigned_columns, initial, final);
}

// "from rest to 100 km/h", "brakes to a stop": a speed of zero the words
// state, on the initial or final speed input they name.
void read_implied_speeds(const ReaderContext& ctx, ReaderState& state) {
  const JsonValue* implied = ctx.pack.terms.find("implied");
  const JsonArray* entries = implied ? implied->as_array() : nullptr;
  if (entries == nullptr) return;
  static const units::Dimension kSpeed = units::parse_unit("m/s").value().dim;
  std::vector<const pack::InputSpec*> speeds;
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::Number)) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(*input);
    if (dim && units::dimension_eq(*dim, kSpeed)) speeds.push_back(input);
  }
  const std::optional<InitialAndFinal> pair = initial_and_final(speeds);
  if (!pair) return;
  const std::vector<std::string> words = token_words(ctx.tokens);
  const pack::InputSpec* found = nullptr;
  for (const JsonValue& entry : *entries) {
    if (pack::member_text(entry, "kind") != "speed" || !phrase_occurs(words, pack::member_text(entry, "phrase"))) continue;
    const std::string role = pack::member_text(entry, "role");
    const pack::InputSpec* input = role == "initial" ? pair->initial : role == "final" ? pair->final : nullptr;
    if (input == nullptr || (found != nullptr && found != input)) return;  // both ends at rest: left to the asker
    found = input;
  }
  // An optional speed keeps its default, which the words only repeat.
  if (found != nullptr && found->required) put_input(state.read_inputs, found->symbol, raw_text("0 m/s"));
}

}  // namespace

namespace {

// A word that may label an item of a list ("car" of "car -0.5, bus -1.3"): a
// plain word of letters that names no input and is no unit; a pair of nodes
// ("A-B") is a link, not a label.
bool is_item_label(const Token& token, const StringSet& input_words) {
  if (token.kind != TokenKind::Word || utf8_char_count(token.lower) < 2 || is_stop_word(token.lower)) return false;
  if (!std::all_of(token.lower.begin(), token.lower.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return false;
  if (units::parse_unit(token.text).ok()) return false;
  return input_words.count(normalize_word(token.lower)) == 0;
}

// The label a token gives, its possessive dropped ("car's" of "the car's
// utility"); none where it labels no item.
std::optional<std::string> item_label_at(const Token& token, const StringSet& input_words) {
  Token label = token;
  // "V_car": an input's symbol with the item as its subscript.
  if (const std::size_t bar = label.lower.find('_'); bar != std::string::npos && bar > 0 &&
                                                     input_words.count(label.lower.substr(0, bar)) != 0) {
    label.lower = label.lower.substr(bar + 1);
  }
  for (const char* possessive : {"'s", "'"}) {
    if (label.lower.ends_with(possessive)) label.lower.resize(label.lower.size() - std::string_view(possessive).size());
  }
  if (!is_item_label(label, input_words)) return std::nullopt;
  return label.lower;
}

// A value the run may take: a number no step took, written without a unit;
// the last of a run may carry the run's unit ("car 3.0, bus 1.5 EUR").
bool bare_entry(const TokenList& tokens, const std::vector<bool>& used, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Number && !used[k] && !tokens[k].unreadable;
}

// A value named by the item it is of, and the token after the entry.
struct LabelledEntry {
  std::string label;
  std::size_t first = 0;  // the label's token where it stands before the value, else the value's
  std::size_t value = 0;
  std::size_t end = 0;
  StringSet names;  // the input names between the label and the value ("utility" of "car utility -0.5")
};

// The label a value is given after it: "-0.7 for car", "-0.7 as the car's
// utility", "-1.2 as the bus's", "-0.6 for drive alone", "0.5 (car)"; the
// words after the label may only name an input, and the label's clause ends
// there. After a first such entry the preposition may be left out before
// "the" ("-0.7 as the car's utility, -1.2 the bus's").
std::optional<LabelledEntry> entry_labelled_after(const TokenList& tokens, std::size_t value,
                                                  const StringSet& input_words, bool preposition_elided = false) {
  const auto ends_at = [&](std::size_t after) {
    return after == tokens.size() || tokens[after].text == "," || tokens[after].text == ";" ||
           is_list_and(tokens[after]) || is_end_mark(tokens[after]);
  };
  std::size_t k = value + 1;
  if (k + 2 < tokens.size() && tokens[k].text == "(" && tokens[k + 2].text == ")") {
    const std::optional<std::string> label = item_label_at(tokens[k + 1], input_words);
    if (!label || !ends_at(k + 3)) return std::nullopt;
    return LabelledEntry{*label, value, value, k + 3, {}};
  }
  const bool elided = preposition_elided && k < tokens.size() && tokens[k].lower == "the";
  if (!elided && (k >= tokens.size() || (tokens[k].lower != "for" && tokens[k].lower != "as"))) return std::nullopt;
  if (!elided) ++k;
  if (k < tokens.size() && tokens[k].lower == "the") ++k;
  if (k >= tokens.size()) return std::nullopt;
  const std::optional<std::string> label = item_label_at(tokens[k], input_words);
  if (!label) return std::nullopt;
  // "drive alone", "light rail": an item of two words.
  if (k + 1 < tokens.size() && item_label_at(tokens[k + 1], input_words)) ++k;
  while (++k < tokens.size() && tokens[k].kind == TokenKind::Word &&
         input_words.count(normalize_word(tokens[k].lower)) != 0) {
  }
  if (!ends_at(k)) return std::nullopt;
  return LabelledEntry{*label, value, value, k, {}};
}

// Words that join an item's label to its value: "driving at -0.6", "car has
// a utility of 0.2", "walking scores -1.5", "car = -1.1", "car ≈ -0.9"; an
// input's own names stand among them ("bus utility -0.3", "car V -0.5").
bool joins_label_to_value(const Token& token, const StringSet& input_words) {
  static const StringSet kJoining{"at", "is", "are", "was", "of", "has", "have", "had", "a", "an",
                                  "=", ":", "score", "scores", "scored", "gets"};
  return kJoining.count(token.lower) != 0 || is_approximation(token) ||
         (token.kind == TokenKind::Word && input_words.count(normalize_word(token.lower)) != 0);
}

// The label a value is given before it, from k: "car -1.2", "the bus at
// -1.1", "car has a utility of 0.2", "car (V = -0.5)".
std::optional<LabelledEntry> entry_labelled_before(const TokenList& tokens, const std::vector<bool>& used,
                                                   std::size_t k, const StringSet& input_words) {
  constexpr std::size_t kMostJoiningWords = 4;
  if (k < tokens.size() && tokens[k].lower == "the") ++k;
  if (k >= tokens.size()) return std::nullopt;
  const std::optional<std::string> label = item_label_at(tokens[k], input_words);
  if (!label) return std::nullopt;
  const std::size_t first = k;
  const bool bracket = ++k < tokens.size() && tokens[k].text == "(";
  if (bracket) ++k;
  StringSet names;
  for (std::size_t joined = 0; k < tokens.size() && tokens[k].kind != TokenKind::Number; ++k) {
    if (++joined > kMostJoiningWords || !joins_label_to_value(tokens[k], input_words)) return std::nullopt;
    if (input_words.count(normalize_word(tokens[k].lower)) != 0) names.insert(normalize_word(tokens[k].lower));
  }
  if (!bare_entry(tokens, used, k)) return std::nullopt;
  const std::size_t value = k++;
  if (bracket) {
    if (k >= tokens.size() || tokens[k].text != ")") return std::nullopt;
    ++k;
  }
  return LabelledEntry{*label, first, value, k, std::move(names)};
}

// The entry whose value is at i, its label before it within a few words.
std::optional<LabelledEntry> entry_ending_at(const TokenList& tokens, const std::vector<bool>& used, std::size_t i,
                                             const StringSet& input_words) {
  constexpr std::size_t kFarthestLabel = 6;
  for (std::size_t k = i; k-- > 0 && i - k <= kFarthestLabel;) {
    if (tokens[k].kind != TokenKind::Word && tokens[k].text != "(" && !joins_label_to_value(tokens[k], input_words)) {
      break;
    }
    const std::optional<LabelledEntry> entry = entry_labelled_before(tokens, used, k, input_words);
    if (entry && entry->value == i) return entry;
  }
  return std::nullopt;
}

// Values each named by the item they are of, in the order written, with the
// label before each ("utilities car -1.2 bus -0.8 rail -1.9", "scores driving
// at -0.6, the bus at -1.1 and cycling at -1.5") or after each ("-0.7 for car,
// -1.2 for bus"): two or more, each label once, the values without units but
// for the run's unit after the last. The first token of the run and its
// values; none where fewer than two are so named.
struct LabelledRun {
  std::size_t first = 0;
  std::vector<std::size_t> values;
  std::vector<std::string> labels;  // in the order of the values
};

LabelledRun item_labelled_run(const TokenList& tokens, const std::vector<bool>& used, std::size_t i,
                              const StringSet& input_words) {
  const auto next_entry = [&](std::size_t k, bool before) {
    if (k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";" || is_spaced_slash(tokens, k))) ++k;
    if (k < tokens.size() && is_list_and(tokens[k])) ++k;
    return before ? entry_labelled_before(tokens, used, k, input_words)
                  : (bare_entry(tokens, used, k) ? entry_labelled_after(tokens, k, input_words, true) : std::nullopt);
  };
  // "car 20 min, bus 30 min" may be times of no list the capability takes: only bare values gather.
  if (!bare_entry(tokens, used, i) || read_stated_unit(tokens, i)) return LabelledRun{i, {}, {}};
  for (const bool before : {true, false}) {
    std::optional<LabelledEntry> entry = before ? entry_ending_at(tokens, used, i, input_words)
                                                : entry_labelled_after(tokens, i, input_words);
    if (!entry) continue;
    LabelledRun run;
    run.first = entry->first;
    StringSet labels;
    // "car -0.5, bus -1.2, rail -0.9; travel costs 4, 2 and 3": an entry
    // named by an input the first did not name opens another list.
    const StringSet names = entry->names;
    const auto named_alike = [&](const LabelledEntry& next) {
      return std::all_of(next.names.begin(), next.names.end(), [&](const std::string& w) { return names.count(w) != 0; });
    };
    while (entry && run.values.size() < kLongestRun && named_alike(*entry) &&
           !string_set_insert(labels, entry->label)) {
      run.values.push_back(entry->value);
      run.labels.push_back(entry->label);
      // The run's unit after its last value ("car 3.0, bus 1.5 EUR").
      if (read_stated_unit(tokens, entry->value)) break;
      entry = next_entry(entry->end, before);
    }
    if (run.values.size() >= 2) return run;
  }
  return LabelledRun{i, {}, {}};
}

// "car, bus and tram utilities of -0.5, -1.2 and -1.0", "for car, bus and
// rail with utilities -0.6, -1.2 and -1.0": the items named as a run of their
// own, the nearest before the values in their sentence, label the values in
// that order where there are as many; none otherwise.
std::vector<std::string> items_named_before(const TokenList& tokens, std::size_t first, std::size_t count,
                                            const StringSet& input_words) {
  for (std::size_t k = first; k-- > 0 && !is_sentence_end(tokens[k]);) {
    std::vector<std::string> labels;
    for (std::size_t j = k;;) {
      const std::optional<std::string> label = item_label_at(tokens[j], input_words);
      if (!label) break;
      labels.push_back(*label);
      std::size_t joint = j;
      if (joint > 0 && is_list_and(tokens[joint - 1])) --joint;
      if (joint > 0 && tokens[joint - 1].text == ",") --joint;  // ", and"
      if (joint == j || joint == 0) break;
      j = joint - 1;
    }
    if (labels.size() < 2) continue;
    std::reverse(labels.begin(), labels.end());
    StringSet distinct(labels.begin(), labels.end());
    if (labels.size() != count || distinct.size() != count) return {};
    return labels;
  }
  return {};
}

// A value an item is given after the list of every item's: a number a few
// words after its label ("bus improves to -1.4", "the bus would be -1.1"),
// or the value it had where the words keep it ("car unchanged", "car's stays
// the same").
struct ItemValueAfter {
  bool kept = false;
  std::size_t value = 0;    // the number's token where not kept
  std::size_t mention = 0;  // the label's token
};

bool keeps_its_value(const Token& token) {
  return token.lower == "unchanged" || token.lower == "same" || token.lower == "unaltered";
}

// The one value the item's mentions after `from` give it; none where none
// gives one, where two give different ones, or where another item's label
// stands between a mention and its value ("car and bus improve to -1.4").
std::optional<ItemValueAfter> item_value_after(const TokenList& tokens, const std::vector<bool>& used,
                                               std::size_t from, const std::string& label,
                                               const std::vector<std::string>& labels, const StringSet& input_words) {
  constexpr std::size_t kMostWordsBetween = 5;
  std::optional<ItemValueAfter> found;
  for (std::size_t t = from; t < tokens.size(); ++t) {
    if (item_label_at(tokens[t], input_words) != label) continue;
    std::optional<ItemValueAfter> said;
    for (std::size_t k = t + 1; k < tokens.size() && k - t <= kMostWordsBetween + 1; ++k) {
      if (keeps_its_value(tokens[k])) {
        said = ItemValueAfter{true, 0, t};
        break;
      }
      if (tokens[k].kind == TokenKind::Number) {
        if (bare_entry(tokens, used, k) && !read_stated_unit(tokens, k)) said = ItemValueAfter{false, k, t};
        break;
      }
      const std::optional<std::string> other = item_label_at(tokens[k], input_words);
      if (tokens[k].kind != TokenKind::Word || (other && *other != label &&
                                                std::find(labels.begin(), labels.end(), *other) != labels.end())) {
        break;
      }
    }
    if (!said) continue;
    if (found && (found->kept != said->kept ||
                  (!said->kept && tokens[found->value].number != tokens[said->value].number))) {
      return std::nullopt;
    }
    if (!found) found = said;
  }
  return found;
}

// "Before: car -0.4, bus -1.3. After: bus -0.9, car unchanged": values given
// item by item after a labelled list of every item, each item once, are the
// list of the state after, in the order of the items' list; an item kept
// takes its value from it. None unless every item is given and one changes.
std::optional<FoundList> items_given_again(const TokenList& tokens, std::vector<bool>& used, const FoundList& items,
                                           const std::vector<std::string>& labels, const StringSet& input_words) {
  std::vector<ItemValueAfter> given;
  bool changed = false;
  for (const std::string& label : labels) {
    const std::optional<ItemValueAfter> value = item_value_after(tokens, used, items.last + 1, label, labels, input_words);
    if (!value) return std::nullopt;
    changed |= !value->kept;
    given.push_back(*value);
  }
  if (!changed) return std::nullopt;
  FoundList after{tokens.size(), 0, {}, {}};
  for (std::size_t n = 0; n < given.size(); ++n) {
    const ItemValueAfter& value = given[n];
    after.values.push_back(value.kept ? items.values[n] : JsonValue::from_double(tokens[value.value].number));
    after.first = std::min(after.first, value.mention);
    after.last = std::max(after.last, value.kept ? value.mention : value.value);
    if (!value.kept) used[value.value] = true;
  }
  return after;
}

// The words a list input is named by: its symbol, the head of its meaning
// before any description (up to ":" or a comma outside brackets) and the names
// in its brackets. "service times in s: one per customer, or one for all
// (service)" is named "service times", never "customer". Unit symbols name no
// list: the unit tells the dimension, which `list_for_input` checks.
StringSet list_name_words(const pack::InputSpec& input) {
  std::string named;
  int depth = 0;
  bool in_head = true;
  for (const char c : input.meaning) {
    if (c == '(' || c == '[') ++depth;
    if (depth == 0 && (c == ':' || c == ',' || c == ';')) in_head = false;
    if (in_head || depth > 0) named += c;
    if ((c == ')' || c == ']') && depth > 0) {
      --depth;
      named += ' ';
    }
  }
  StringSet words = input_word_set(named, input.symbol);
  std::erase_if(words, [](const std::string& word) { return units::parse_unit(word).ok(); });
  return words;
}

// "the direct and cross fare elasticities for utilities car -0.5, ...": where
// the words between "for" or "with" and the list name an input, the list is
// named there, and the words before are another phrase's (here the asked
// result's). The token the list's words start from.
std::size_t start_of_own_name(const TokenList& tokens, std::size_t start, std::size_t first,
                              const std::vector<StringSet>& names) {
  for (std::size_t k = first; k-- > start;) {
    if (tokens[k].lower != "for" && tokens[k].lower != "with") continue;
    for (std::size_t w = k + 1; w < first; ++w) {
      if (tokens[w].kind != TokenKind::Word) continue;
      const std::string word = normalize_word(tokens[w].lower);
      if (std::any_of(names.begin(), names.end(), [&](const StringSet& set) { return set.count(word) != 0; })) return k + 1;
    }
    return start;
  }
  return start;
}

// The words of a list's own clause, before its first value back to a mark and
// after its last and its unit ("customers arrive at 0, 10 and 15 s and need
// ..."), with the nouns its verbs name; no unit symbol among them. A colon
// right before the list heads it ("speeds (km/h): 60, 45"); an earlier one ends
// its words ("elasticities wrt cost: V 0.2, ..."), and so does a preposition
// after the list, which opens the next value's words ("60, 45 km/h at
// densities of 20, 35"), or a line of its own ("arrivals (s): 0 / 8" over
// "service (s): 12 / 10").
std::vector<ContextWord> list_context_words(const TokenList& tokens, const FoundList& found,
                                            const std::vector<StringSet>& names) {
  static const StringSet kOpensNextValue{"at", "with", "on", "against", "vs", "versus", "whereas", "while"};
  std::size_t start = found.first;
  if (start > 0 && tokens[start - 1].text == ":") --start;
  while (start > 0 && tokens[start - 1].text != ":") --start;
  start = start_of_own_name(tokens, start, found.first, names);
  const TokenList before(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                         tokens.begin() + static_cast<std::ptrdiff_t>(found.first) + 1);
  std::vector<ContextWord> context = context_words_around(before, before.size() - 1, 0);
  const std::optional<UnitReading> unit = read_stated_unit(tokens, found.last);
  const std::size_t end = found.last + (unit ? unit->used : 0);
  std::size_t stop = end + 1;
  while (stop < tokens.size() && kOpensNextValue.count(tokens[stop].lower) == 0 && !tokens[stop].line_before) ++stop;
  const TokenList after(tokens.begin() + static_cast<std::ptrdiff_t>(end), tokens.begin() + static_cast<std::ptrdiff_t>(stop));
  for (ContextWord& word : context_words_around(after, 0, 0)) context.push_back(std::move(word));
  // "700, 1300 and 2100 trips a day": what a rate in words counts names the
  // list as the word right after it would.
  for (std::size_t k = found.last + 1; k <= end && k < tokens.size(); ++k) {
    if (is_counted_thing(tokens[k].lower)) context.push_back(ContextWord{normalize_word(tokens[k].lower), 1.5f});
  }
  std::erase_if(context, [](const ContextWord& word) { return units::parse_unit(word.word).ok(); });
  const std::size_t written = context.size();
  for (std::size_t k = 0; k < written; ++k) {
    for (const StringSet& input_names : names) {
      if (std::optional<std::string> noun = noun_of_verb(context[k].word, input_names)) {
        context.push_back(ContextWord{std::move(*noun), context[k].weight});
      }
    }
  }
  return context;
}

void complete_short_names(const std::vector<std::vector<std::string>>& names, const std::vector<StringSet>& words,
                          const AskIndex& index, std::vector<ContextWord>& context);

// "productions 500 and 300", "critical flow ratios of 0.35 and 0.40": two
// bare values are a list only where the words written just before them name a
// list input and no single-value input; elsewhere they stay two values.
bool pair_names_list(const ReaderContext& ctx, const TokenList& tokens, const std::vector<std::size_t>& run) {
  const pack::Procedure& procedure = ctx.procedure;
  // "40 and 60 km/h" may be two values of one unit; "25 min and 40 min" is written as a list.
  const bool each_with_unit = run.size() == 2 && read_stated_unit(tokens, run.front());
  if (run.size() != 2 || (read_stated_unit(tokens, run.back()) && !each_with_unit)) return false;
  // "flow ratios ≈0.32 and ≈0.27": the name stands before the approximation.
  const std::size_t first = run.front() > 0 && is_approximation(tokens[run.front() - 1]) ? run.front() - 1 : run.front();
  std::vector<std::string> before = name_words_before(tokens, first);
  const auto names_input = [&](const std::vector<std::string>& words) {
    return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
      const StringSet& input_words = input_word_set(input);
      return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return input_words.count(w) != 0; });
    });
  };
  // "prod 400 600": a name cut short names the list as its whole word does.
  if (!before.empty() && !names_input(before)) {
    std::vector<std::vector<std::string>> input_names;
    std::vector<StringSet> input_words;
    for (const pack::InputSpec& input : procedure.inputs) {
      input_names.push_back(content_words(input.meaning));
      input_words.push_back(input_word_set(input));
    }
    std::vector<ContextWord> written;
    for (const std::string& word : before) written.push_back(ContextWord{word, 1.0f});
    complete_short_names(input_names, input_words, ctx.index, written);
    for (std::size_t k = before.size(); k < written.size(); ++k) before.push_back(written[k].word);
  }
  // "the utilities of car and transit are -2.1 and -2.6 respectively": where the
  // words right before name nothing, the words of the pair's own clause do.
  if (!names_input(before)) {
    std::vector<StringSet> names;
    for (const pack::InputSpec& input : procedure.inputs) names.push_back(input_word_set(input));
    before.clear();
    for (const ContextWord& word : list_context_words(tokens, FoundList{first, run.back(), {}, {}}, names)) {
      before.push_back(word.word);
    }
  }
  std::erase_if(before, [](const std::string& word) { return is_generic_data_word(word); });
  bool list_named = false;
  for (const pack::InputSpec& input : procedure.inputs) {
    const StringSet& words = input_word_set(input);
    const bool named = std::any_of(before.begin(), before.end(), [&](const std::string& w) { return words.count(w) != 0; });
    if (!named) continue;
    if (is_number_type(input.type)) return false;
    list_named |= input.type == "vector";
  }
  return list_named;
}

// "-1.0 and -2.0 ... -1.0 and -1.5", "productions 400 and 600, attractions
// 500 and 500": two or more bare pairs joined by "and", written alike, are
// lists where the capability has a list input left for each; the first of
// each pair, or none.
std::vector<std::size_t> parallel_pairs(const pack::Procedure& procedure, const TokenList& tokens,
                                        const std::vector<bool>& used) {
  std::vector<std::size_t> pairs;
  for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Number || used[k]) continue;
    // "25 and 40", or "25 min and 40 min" with one unit written after each.
    const std::optional<UnitReading> unit = read_stated_unit(tokens, k);
    const std::size_t joint = k + 1 + (unit ? unit->used : 0);
    const std::size_t second = joint + 1;
    if (second >= tokens.size() || !is_list_and(tokens[joint]) || tokens[second].kind != TokenKind::Number ||
        used[second]) {
      continue;
    }
    const std::optional<UnitReading> second_unit = read_stated_unit(tokens, second);
    if (unit && (!second_unit || second_unit->text != unit->text)) continue;
    const std::size_t after = second + 1 + (unit ? second_unit->used : 0);
    const bool longer = (k > 0 && (tokens[k - 1].text == "," || tokens[k - 1].kind == TokenKind::Number)) ||
                        (after + 1 < tokens.size() && tokens[after].text == "," &&
                         tokens[after + 1].kind == TokenKind::Number);
    if (!longer) pairs.push_back(k);
  }
  const auto lists = std::count_if(procedure.inputs.begin(), procedure.inputs.end(),
                                   [](const pack::InputSpec& input) { return input.type == "vector"; });
  if (pairs.size() < 2 || pairs.size() > static_cast<std::size_t>(lists)) pairs.clear();
  return pairs;
}

}  // namespace

namespace {

// "[max 0.3, 0.25]": the doubt for a written list that an entry's bound keeps
// from reading, or none.
std::optional<std::string> bounded_entry_doubt(const std::string& list) {
  const TokenList tokens = tokenize_list_entries(list);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number) continue;
    if (const std::optional<BoundWords> bound = bound_before(tokens, p); bound && bound->bound != Bound::Exactly) {
      return list_entry_bound_doubt(written_tokens(tokens, p - bound->length, p + 1));
    }
  }
  return std::nullopt;
}

// "(42, 35)": two values in round brackets that no "=" names, as a point
// is written; "λ = (0.6, 0.8)" and "nests (1, 1, 2, 2)" are lists.
bool is_written_point(const TokenList& tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::List || tokens[i].text.front() != '(') return false;
  if (i > 0 && tokens[i - 1].text == "=") return false;
  const std::optional<JsonArray> entries = parse_number_list(tokens[i].text);
  return entries && entries->size() == 2;
}

// "(200, 150), (350, 300) and (120, 80)", "car [20, 6], bus [35, 2]": written
// lists of one length, two entries or more each, one after another (apart by
// a comma, a semicolon or "and", each after a label where the first is) are
// the rows of one matrix; the last token of the run, or none.
std::optional<std::size_t> written_rows_at(const TokenList& tokens, const std::vector<bool>& used, std::size_t i,
                                          const StringSet& input_words, JsonArray& rows) {
  constexpr std::size_t kFewestRows = 2;
  constexpr std::size_t kShortestRow = 2;
  const bool labelled = i > 0 && is_item_label(tokens[i - 1], input_words);
  std::size_t last = i;
  rows.clear();
  for (std::size_t k = i; k < tokens.size() && tokens[k].kind == TokenKind::List && !used[k];) {
    std::optional<JsonArray> row = parse_number_list(tokens[k].text);
    if (!row || row->size() < kShortestRow || row->front().is_array() ||
        (!rows.empty() && row->size() != rows.front().as_array()->size())) {
      break;
    }
    rows.push_back(JsonValue::array(std::move(*row)));
    last = k++;
    if (k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";")) ++k;
    if (k < tokens.size() && is_list_and(tokens[k])) ++k;
    if (labelled && k < tokens.size() && is_item_label(tokens[k], input_words)) ++k;
  }
  if (rows.size() < kFewestRows) return std::nullopt;
  return last;
}

}  // namespace

namespace {

// "today the utilities are -0.6 and -1.8; afterwards they are -0.6 and
// -1.2": a word of a state between a list and the value or sentence before it
// says whether the list is of the state before a change or after it; none
// where a state word also follows the list before the next value, as it may
// be that word's ("-0.6 and -1.8 before the change and -0.6 and -1.2 after").
std::optional<bool> state_word_in(const TokenList& tokens, std::size_t k) {
  static const StringSet kBefore{"before", "today", "currently", "existing", "base"};
  static const StringSet kAfter{"after", "afterwards", "afterward", "future"};
  if (kBefore.count(tokens[k].lower) != 0) return true;
  if (kAfter.count(tokens[k].lower) != 0) return false;
  return std::nullopt;
}

// A comma ends it too: "after the change, V0 [...]" may name the list after it otherwise.
bool ends_state_clause(const Token& token) {
  return is_sentence_end(token) || token.text == "," || token.kind == TokenKind::Number ||
         token.kind == TokenKind::List;
}

// "afterwards -1.0 and -1.1", "V before -0.5, -1.1": a word of a state in
// the clause before a value, back to the value or sentence before it.
bool state_named_before(const TokenList& tokens, std::size_t p) {
  for (std::size_t k = p; k-- > 0 && !ends_state_clause(tokens[k]);) {
    if (state_word_in(tokens, k)) return true;
  }
  return false;
}

}  // namespace

namespace {

// A group named with its number ("nest 2"): the number's token and the group.
struct GroupPhrase {
  std::size_t number = 0;
  double group = 0;
};

std::vector<GroupPhrase> group_phrases(const TokenList& tokens, const std::vector<bool>& used, const std::string& word) {
  std::vector<GroupPhrase> phrases;
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    const Token& number = tokens[k + 1];
    if (normalize_word(tokens[k].lower) != word || number.kind != TokenKind::Number || used[k + 1] ||
        !is_whole(number.number) || number.number < 1 || read_stated_unit(tokens, k + 1)) {
      continue;
    }
    phrases.push_back(GroupPhrase{k + 1, number.number});
  }
  return phrases;
}

// Where the words that may name a group's items start: after the sentence or
// clause ("car V -0.6, bus V -1.1; car alone in nest 1"), the group named
// before it and the labelled list of values.
std::size_t start_of_group_words(const TokenList& tokens, std::size_t word, std::size_t after) {
  std::size_t k = word;
  while (k > after && !is_sentence_end(tokens[k - 1]) && tokens[k - 1].text != ";" && tokens[k - 1].text != ":") --k;
  return k;
}

// "bus and rail form nest 2 and car is alone in nest 1", "car V = -0.6 in
// nest 1, bus and rail in nest 2": the group of each labelled item, read from
// the items named in the words before each group's number, in the order of
// the labels. None unless every item is named in exactly one group's words.
std::optional<JsonArray> groups_of_items(const TokenList& tokens, const std::vector<GroupPhrase>& phrases,
                                         const FoundList& items, const std::vector<std::string>& labels,
                                         const StringSet& input_words) {
  std::vector<std::optional<double>> groups(labels.size());
  std::size_t after = 0;
  for (const GroupPhrase& phrase : phrases) {
    const std::size_t from = std::max(after, items.last < phrase.number ? items.last + 1 : std::size_t{0});
    for (std::size_t k = start_of_group_words(tokens, phrase.number - 1, from); k + 1 < phrase.number; ++k) {
      const std::optional<std::string> label = item_label_at(tokens[k], input_words);
      const auto at = label ? std::find(labels.begin(), labels.end(), *label) : labels.end();
      if (at == labels.end()) continue;
      std::optional<double>& group = groups[static_cast<std::size_t>(at - labels.begin())];
      if (group && *group != phrase.group) return std::nullopt;
      group = phrase.group;
    }
    after = phrase.number + 1;
  }
  JsonArray list;
  for (const std::optional<double>& group : groups) {
    if (!group) return std::nullopt;
    list.push_back(JsonValue::from_double(*group));
  }
  return list;
}

// The value a group's number is followed by within a few joining words, the
// input's own names among them ("nest 2 with λ = 0.5", "nest 1 (lambda 1)",
// "lambda nest 1 = 1", "nest 2 with 0.5"), or that names the group after it
// ("0.5 for nest 2"); none where a word of another input or another item
// stands between.
std::optional<std::size_t> value_of_group(const TokenList& tokens, const std::vector<bool>& used, std::size_t number,
                                          const StringSet& own_words) {
  constexpr std::size_t kMostJoiningWords = 4;
  static const StringSet kJoining{"(", ",", "=", ":", "with", "has", "a", "an", "of", "is"};
  // The input's own names are no joining words: "nest 1 with a dissimilarity parameter of 1.0".
  std::size_t joining = 0;
  for (std::size_t k = number + 1; k < tokens.size() && joining <= kMostJoiningWords; ++k) {
    if (tokens[k].kind == TokenKind::Number) {
      if (!bare_entry(tokens, used, k) || read_stated_unit(tokens, k)) return std::nullopt;
      return k;
    }
    if (own_words.count(normalize_word(tokens[k].lower)) != 0) continue;
    if (kJoining.count(tokens[k].lower) == 0) break;
    ++joining;
  }
  const std::size_t word = number - 1;
  if (word >= 2 && tokens[word - 1].lower == "for" && bare_entry(tokens, used, word - 2) &&
      !read_stated_unit(tokens, word - 2)) {
    return word - 2;
  }
  return std::nullopt;
}

// "bus and rail form nest 2 with λ = 0.5 and car is alone in nest 1 with λ =
// 1": a list input of each group ("dissimilarity parameter of each nest")
// takes the value each group's number names, in the groups' order; none
// unless every group from 1 to the last has exactly one.
void read_values_of_groups(const ReaderContext& ctx, ReaderState& state, const std::string& word,
                           const std::vector<GroupPhrase>& phrases) {
  double last = 0;
  for (const GroupPhrase& phrase : phrases) last = std::max(last, phrase.group);
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (input->type != "vector" || input->meaning.find("of each " + word) == std::string::npos) continue;
    const StringSet own_words = input_word_set(*input);
    std::vector<std::optional<std::size_t>> values(static_cast<std::size_t>(last));
    for (const GroupPhrase& phrase : phrases) {
      const std::optional<std::size_t> value = value_of_group(ctx.tokens, state.used_tokens, phrase.number, own_words);
      if (!value) continue;
      std::optional<std::size_t>& slot = values[static_cast<std::size_t>(phrase.group) - 1];
      if (slot && ctx.tokens[*slot].number != ctx.tokens[*value].number) return;
      slot = value;
    }
    JsonArray list;
    for (const std::optional<std::size_t>& value : values) {
      if (!value) return;
      list.push_back(JsonValue::from_double(ctx.tokens[*value].number));
    }
    for (const std::optional<std::size_t>& value : values) state.used_tokens[*value] = true;
    put_values(state, *input, list);
    return;
  }
}

// The groups of the items of the one labelled list whose items the words
// put each in a group, placed on the input numbering them; the groups'
// numbers are taken.
void read_groups_of_items(const ReaderContext& ctx, ReaderState& state,
                          const std::vector<std::pair<std::size_t, std::vector<std::string>>>& labelled_lists,
                          const StringSet& input_words) {
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    const std::optional<std::string> word = group_word_of(*input);
    if (!word) continue;
    const std::vector<GroupPhrase> phrases = group_phrases(ctx.tokens, state.used_tokens, *word);
    if (phrases.size() < 2) return;
    std::optional<JsonArray> read;
    for (const auto& [index, labels] : labelled_lists) {
      std::optional<JsonArray> groups =
          groups_of_items(ctx.tokens, phrases, state.found_lists[index], labels, input_words);
      if (groups && read) return;
      if (groups) read = std::move(groups);
    }
    if (!read) return;
    for (const GroupPhrase& phrase : phrases) state.used_tokens[phrase.number] = true;
    put_values(state, *input, *read);
    read_values_of_groups(ctx, state, *word, phrases);
    return;
  }
}

}  // namespace

namespace {

// "prod [400, 600], attr [500, 500]": a word the model does not know that
// cuts short a word of an input's name is that name, no item's label.
void add_names_cut_short(const ReaderContext& ctx, StringSet& input_words) {
  StringSet cut_short;
  for (const Token& token : ctx.tokens) {
    if (token.kind != TokenKind::Word) continue;
    const std::string cut = normalize_word(token.lower);
    if (input_words.count(cut) != 0 || ctx.index.term_weights.count(cut) != 0) continue;
    if (cuts_short_a_word_of(cut, input_words)) cut_short.insert(cut);
  }
  for (const std::string& cut : cut_short) input_words.insert(cut);
}

// What tells which attribute a column of values or a coefficient is of: the
// unit it is written in (a coefficient's is per its attribute's unit) and the
// words that name it ("times", "per unit of cost").
struct AttributeTag {
  std::optional<units::Unit> unit;
  StringSet words;
};

// A coefficient written with what it is per: "-0.05 per min", "-0.3 per
// unit of cost"; `end` is the token after it.
struct TaggedCoefficient {
  std::size_t value = 0;
  std::size_t end = 0;
  AttributeTag tag;
};

// A column of one attribute, value by value in the items' order: "times of
// 20 and 35 min", "costs of 4, 2 and 2.5".
struct AttributeColumn {
  std::vector<std::size_t> values;
  AttributeTag tag;
};

std::optional<TaggedCoefficient> per_attribute_coefficient(const TokenList& tokens, const std::vector<bool>& used,
                                                           std::size_t p) {
  constexpr std::size_t kPerWordsReach = 3;
  if (p >= tokens.size() || tokens[p].kind != TokenKind::Number || used[p]) return std::nullopt;
  if (const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
      unit && !units::is_dimensionless(unit->unit.dim)) {
    return TaggedCoefficient{p, p + 1 + unit->used, AttributeTag{unit->unit, {}}};
  }
  if (p + 1 >= tokens.size() || tokens[p + 1].lower != "per") return std::nullopt;
  TaggedCoefficient coefficient{p, p + 2, {}};
  for (; coefficient.end < tokens.size() && coefficient.end < p + 2 + kPerWordsReach &&
         tokens[coefficient.end].kind == TokenKind::Word && !is_list_and(tokens[coefficient.end]);
       ++coefficient.end) {
    const std::string word = normalize_word(tokens[coefficient.end].lower);
    if (!is_stop_word(word)) coefficient.tag.words.insert(word);
  }
  if (coefficient.tag.words.empty()) return std::nullopt;
  return coefficient;
}

// "coefficients of -0.05 per minute and -0.3 per dollar": two coefficients or
// more, each with what it is per, apart by a comma or "and".
std::vector<TaggedCoefficient> tagged_coefficient_run(const TokenList& tokens, const std::vector<bool>& used,
                                                      std::size_t i) {
  std::vector<TaggedCoefficient> run;
  for (std::size_t k = i;;) {
    std::optional<TaggedCoefficient> entry = per_attribute_coefficient(tokens, used, k);
    if (!entry) break;
    k = entry->end;
    run.push_back(std::move(*entry));
    const bool comma = k < tokens.size() && tokens[k].text == ",";
    if (comma) ++k;
    const bool and_seen = k < tokens.size() && is_list_and(tokens[k]);
    if (and_seen) ++k;
    if (!comma && !and_seen) break;
  }
  if (run.size() < 2) run.clear();
  return run;
}

// "the time coefficient is -0.05 per min and the cost coefficient -0.3",
// "coefficients time -0.05, cost -0.4": coefficients each named by a word of
// the coefficients and an attribute's word, or following such a one after a
// comma or "and" with an attribute's word of its own, in written order.
std::vector<TaggedCoefficient> named_coefficients(const TokenList& tokens, const std::vector<bool>& used,
                                                  const StringSet& coefficient_words, const StringSet& model_words) {
  constexpr std::size_t kNameReach = 4;
  std::vector<TaggedCoefficient> named;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (!bare_entry(tokens, used, p)) continue;
    // "beta_time = -0.05", "time: -0.05": the mark after the name.
    const std::size_t name_end = p > 0 && (tokens[p - 1].text == "=" || tokens[p - 1].text == ":") ? p - 1 : p;
    std::size_t start = name_end;
    while (start > 0 && name_end - start < kNameReach && tokens[start - 1].kind == TokenKind::Word &&
           !is_list_and(tokens[start - 1])) {
      --start;
    }
    bool of_coefficients = false;
    TaggedCoefficient entry{p, p + 1, {}};
    for (std::size_t k = start; k < name_end; ++k) {
      std::string word = normalize_word(tokens[k].lower);
      // "beta_time": the coefficients' symbol with the attribute as its subscript.
      if (const std::size_t bar = word.find('_');
          bar != std::string::npos && coefficient_words.count(word.substr(0, bar)) != 0) {
        of_coefficients = true;
        word = normalize_word(word.substr(bar + 1));
      }
      if (coefficient_words.count(word) != 0) of_coefficients = true;
      if (!is_stop_word(word) && model_words.count(word) == 0) entry.tag.words.insert(word);
    }
    // "Coefficients: time -0.05": the coefficients' word heading the entries.
    if (start >= 2 && tokens[start - 1].text == ":" &&
        coefficient_words.count(normalize_word(tokens[start - 2].lower)) != 0) {
      of_coefficients = true;
    }
    // "..., cost -0.4" after a coefficient so named.
    const bool follows_named = !named.empty() && start >= 1 &&
                               (tokens[start - 1].text == "," || is_list_and(tokens[start - 1])) &&
                               (named.back().end == start - 1 ||
                                (start >= 2 && tokens[start - 2].text == "," && named.back().end == start - 2));
    if ((!of_coefficients && !follows_named) || entry.tag.words.empty()) continue;
    if (std::optional<TaggedCoefficient> per = per_attribute_coefficient(tokens, used, p)) {
      entry.end = per->end;
      entry.tag.unit = per->tag.unit;
      entry.tag.words.insert(per->tag.words.begin(), per->tag.words.end());
    } else if (read_stated_unit(tokens, p)) {
      continue;
    }
    named.push_back(std::move(entry));
  }
  if (named.size() < 2) named.clear();
  return named;
}

// The word right before a run of values names its attribute where it names
// neither an input nor a result of the capability: "utilities" or
// "coefficients" are no attribute of the items.
std::optional<AttributeColumn> attribute_column(const TokenList& tokens, const std::vector<bool>& used, std::size_t i,
                                                const StringSet& model_words) {
  std::vector<std::size_t> run = number_run(tokens, used, i);
  if (run.size() < 2) run = unit_run(tokens, used, i);
  // "costs of 4 and 2, and coefficients ...": a pair before a comma.
  if (run.size() < 2 && i + 2 < tokens.size() && is_list_and(tokens[i + 1]) &&
      tokens[i + 2].kind == TokenKind::Number && !used[i + 2]) {
    run.push_back(i + 2);
  }
  if (run.size() < 2) return std::nullopt;
  const std::vector<std::string> before = name_words_before(tokens, i);
  if (before.empty() || model_words.count(before.back()) != 0) return std::nullopt;
  AttributeColumn column{std::move(run), {}};
  column.tag.words.insert(before.back());
  if (const std::optional<UnitReading> unit = read_stated_unit(tokens, column.values.back());
      unit && !units::is_dimensionless(unit->unit.dim)) {
    column.tag.unit = unit->unit;
  }
  return column;
}

// "time" of a column in minutes: the names of the model's kinds of one
// word whose dimension the column's unit has.
void add_kind_names(const pack::Pack& pack, AttributeTag& column) {
  if (!column.unit) return;
  for (const auto& [name, kind] : pack.kinds) {
    if (name.find('_') == std::string::npos && units::dimension_eq(kind.dim, column.unit->dim)) {
      column.words.insert(name);
    }
  }
}

// A coefficient per minute is of a column in minutes: per a unit of the
// column's dimension and scale, or named by one of the column's words.
bool coefficient_of_column(const AttributeTag& coefficient, const AttributeTag& column) {
  if (coefficient.unit && column.unit) {
    const std::optional<units::Dimension> product = units::dimension_add(coefficient.unit->dim, column.unit->dim);
    constexpr double kScaleTolerance = 1e-9;
    return product && units::is_dimensionless(*product) &&
           std::abs(coefficient.unit->scale * column.unit->scale - 1.0) < kScaleTolerance;
  }
  return std::any_of(coefficient.words.begin(), coefficient.words.end(),
                     [&](const std::string& word) { return column.words.count(word) != 0; });
}

// The column of each coefficient, in the coefficients' order: each told by
// its unit or words, and the one left, where one coefficient and one column
// are left, by elimination; none unless each column is one coefficient's.
std::optional<std::vector<std::size_t>> columns_of_coefficients(const std::vector<TaggedCoefficient>& coefficients,
                                                                const std::vector<AttributeColumn>& columns) {
  if (coefficients.size() != columns.size()) return std::nullopt;
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> of(coefficients.size(), kNone);
  std::vector<bool> taken(columns.size(), false);
  for (std::size_t c = 0; c < coefficients.size(); ++c) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      if (!coefficient_of_column(coefficients[c].tag, columns[j].tag)) continue;
      if (of[c] != kNone || taken[j]) return std::nullopt;
      of[c] = j;
      taken[j] = true;
    }
  }
  const auto left = std::count(of.begin(), of.end(), kNone);
  if (left > 1) return std::nullopt;
  if (left == 1) {
    const auto c = static_cast<std::size_t>(std::find(of.begin(), of.end(), kNone) - of.begin());
    const auto j = static_cast<std::size_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
    // A unit of each that does not fit the other's is no pair left over.
    if (coefficients[c].tag.unit && columns[j].tag.unit) return std::nullopt;
    of[c] = j;
  }
  return of;
}

// A mark written beside an attribute's value that is no unit the reader
// knows ("$4", "5 €"): it tags the value's column as a word does.
bool is_value_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text != "," && token.text != ";" && token.text != "(" &&
         token.text != ")" && !is_end_mark(token) && token.text != "=" && token.text != ":" && token.text != "-";
}

// One value of an item's group with what tags it: a word before it ("cost
// 4"), a mark before or after it ("$4", "6 $") or its unit ("25 min");
// `end` is the token after it. Words are read only inside brackets.
struct GroupEntry {
  std::size_t value = 0;
  std::size_t end = 0;
  AttributeTag tag;
  std::string unit_text;
};

std::optional<GroupEntry> group_entry_at(const TokenList& tokens, const std::vector<bool>& used, std::size_t k,
                                         bool bracketed) {
  GroupEntry entry;
  // "car takes 20 min and costs 5": outside brackets a word after a comma is the next item's.
  const bool may_name = bracketed || (k > 0 && tokens[k - 1].text != "," && tokens[k - 1].text != ";");
  if (may_name && k < tokens.size() && tokens[k].kind == TokenKind::Word && !is_list_and(tokens[k])) {
    entry.tag.words.insert(normalize_word(tokens[k].lower));
    ++k;
  }
  if (k < tokens.size() && is_value_mark(tokens[k])) entry.tag.words.insert(tokens[k++].text);
  if (!bare_entry(tokens, used, k)) return std::nullopt;
  entry.value = k++;
  if (const std::optional<UnitReading> unit = read_stated_unit(tokens, entry.value)) {
    if (units::is_dimensionless(unit->unit.dim)) return std::nullopt;
    entry.tag.unit = unit->unit;
    entry.unit_text = unit->text;
    k += unit->used;
  } else if (k < tokens.size() && is_value_mark(tokens[k])) {
    entry.tag.words.insert(tokens[k++].text);
  }
  entry.end = k;
  return entry;
}

// "car (25 min, cost 4)", "car 20 min and 6 $", "car: 20 min, $4": an item's
// label and its values in order, apart by a comma, "and", "at" or nothing;
// the token after it.
struct ItemGroup {
  std::string label;
  std::vector<GroupEntry> entries;
  std::size_t end = 0;
};

std::optional<ItemGroup> item_group_at(const TokenList& tokens, const std::vector<bool>& used, std::size_t k,
                                       const StringSet& input_words) {
  const std::optional<std::string> label = item_label_at(tokens[k], input_words);
  if (!label) return std::nullopt;
  ItemGroup group{*label, {}, 0};
  const bool bracketed = ++k < tokens.size() && tokens[k].text == "(";
  if (bracketed || (k < tokens.size() && tokens[k].text == ":")) ++k;
  // "car has time 25 min", "car with 20 min": words that join an item to its values.
  static const StringSet kJoining{"has", "have", "is", "with", "at", "="};
  if (!bracketed && k < tokens.size() && kJoining.count(tokens[k].lower) != 0) ++k;
  for (std::optional<GroupEntry> entry; (entry = group_entry_at(tokens, used, k, bracketed));) {
    k = entry->end;
    group.entries.push_back(std::move(*entry));
    const bool comma = k < tokens.size() && tokens[k].text == ",";
    if (comma) ++k;
    if (k < tokens.size() && (is_list_and(tokens[k]) || tokens[k].lower == "at")) ++k;
  }
  if (bracketed) {
    if (k >= tokens.size() || tokens[k].text != ")") return std::nullopt;
    ++k;
  } else if (!group.entries.empty() && k > 0 && (tokens[k - 1].text == "," || is_list_and(tokens[k - 1]))) {
    // The comma or "and" after the last value parts the groups.
    --k;
  }
  constexpr std::size_t kFewestAttributes = 2;
  if (group.entries.size() < kFewestAttributes) return std::nullopt;
  group.end = k;
  return group;
}

// Whether two items' values at one place tell the same attribute: the same
// unit or none, and no word of one that the other contradicts.
bool entries_alike(const GroupEntry& a, const GroupEntry& b) {
  if (a.unit_text != b.unit_text) return false;
  return a.tag.words.empty() || b.tag.words.empty() || a.tag.words == b.tag.words;
}

// "car (25 min, cost 4), bus (40 min, cost 2) and bike (35 min, cost 0)":
// groups of as many values each, one item after another, are the rows of the
// items' attributes; their columns with the tags each place's values carry.
std::vector<AttributeColumn> item_group_columns(const TokenList& tokens, const std::vector<bool>& used,
                                                const StringSet& input_words) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::vector<ItemGroup> groups;
    StringSet labels;
    for (std::size_t k = i; k < tokens.size();) {
      std::optional<ItemGroup> group = item_group_at(tokens, used, k, input_words);
      if (!group || (!groups.empty() && group->entries.size() != groups.front().entries.size())) break;
      if (string_set_insert(labels, group->label)) break;
      k = group->end;
      groups.push_back(std::move(*group));
      if (k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";")) ++k;
      if (k < tokens.size() && is_list_and(tokens[k])) ++k;
    }
    if (groups.size() < 2) continue;
    std::vector<AttributeColumn> columns(groups.front().entries.size());
    for (std::size_t j = 0; j < columns.size(); ++j) {
      for (const ItemGroup& group : groups) {
        const GroupEntry& entry = group.entries[j];
        if (!entries_alike(entry, groups.front().entries[j])) return {};
        columns[j].values.push_back(entry.value);
        if (entry.tag.unit) columns[j].tag.unit = entry.tag.unit;
        columns[j].tag.words.insert(entry.tag.words.begin(), entry.tag.words.end());
      }
    }
    return columns;
  }
  return {};
}

void place_tagged(const TokenList& tokens, ReaderState& state, const pack::InputSpec& input, JsonArray list,
                  std::size_t first, std::size_t last) {
  put_values(state, input, list);
  state.placed_lists.push_back(PlacedList{input.symbol, first, last, tokens[first].kind == TokenKind::List, {}});
}

// "car and bus with times of 20 and 35 min, costs of 4 and 2, and
// coefficients of -0.05 per minute and -0.3 per unit of cost": where the
// capability takes a matrix of one column per attribute and a coefficient of
// each, lists named by an attribute's word are the columns, in the items'
// order, where the coefficients written with what they are per tell each
// column's coefficient; the coefficients are that input's list. Anything
// less clear is left to the other lists' placing, and asked back.
void read_attribute_columns(const ReaderContext& ctx, ReaderState& state, const StringSet& input_words) {
  static constexpr std::string_view kColumnPer = "one column per ";
  const pack::InputSpec* matrix = nullptr;
  const pack::InputSpec* coefficients_input = nullptr;
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (input->type == "matrix" && input->meaning.find(kColumnPer) != std::string::npos) matrix = input;
  }
  if (matrix == nullptr) return;
  const std::string_view after_per = std::string_view(matrix->meaning).substr(matrix->meaning.find(kColumnPer) + kColumnPer.size());
  const std::string column_word(after_per.substr(0, after_per.find_first_of(" ,;()")));
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (input->type == "vector" && input->meaning.find("of each " + column_word) != std::string::npos) {
      coefficients_input = input;
    }
  }
  if (coefficients_input == nullptr) return;
  StringSet model_words = input_words;
  for (const pack::OutputSpec& output : ctx.procedure.outputs) {
    for (const std::string& word : output_word_set(output)) model_words.insert(word);
  }
  const TokenList& tokens = ctx.tokens;
  std::vector<TaggedCoefficient> coefficients;
  for (std::size_t i = 0; i < tokens.size() && coefficients.empty(); ++i) {
    coefficients = tagged_coefficient_run(tokens, state.used_tokens, i);
  }
  if (coefficients.empty()) {
    StringSet coefficient_words = input_word_set(*coefficients_input);
    for (const std::string& word : input_word_set(*matrix)) coefficient_words.erase(word);
    coefficients = named_coefficients(tokens, state.used_tokens, coefficient_words, model_words);
  }
  if (coefficients.empty()) return;
  std::vector<bool> used = state.used_tokens;
  for (const TaggedCoefficient& coefficient : coefficients) used[coefficient.value] = true;
  std::vector<AttributeColumn> columns;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number || used[i]) continue;
    std::optional<AttributeColumn> column = attribute_column(tokens, used, i, model_words);
    if (!column) continue;
    i = column->values.back();
    columns.push_back(std::move(*column));
  }
  std::vector<AttributeColumn> of_items = item_group_columns(tokens, used, model_words);
  if (!of_items.empty() && !columns.empty()) return;
  if (!of_items.empty()) columns = std::move(of_items);
  for (AttributeColumn& column : columns) add_kind_names(ctx.pack, column.tag);
  const std::optional<std::vector<std::size_t>> order = columns_of_coefficients(coefficients, columns);
  if (!order) return;
  const std::size_t items = columns.front().values.size();
  if (std::any_of(columns.begin(), columns.end(), [&](const AttributeColumn& c) { return c.values.size() != items; })) {
    return;
  }
  JsonArray rows;
  for (std::size_t r = 0; r < items; ++r) {
    JsonArray row;
    for (const std::size_t j : *order) row.push_back(JsonValue::from_double(tokens[columns[j].values[r]].number));
    rows.push_back(JsonValue::array(std::move(row)));
  }
  JsonArray betas;
  for (const TaggedCoefficient& coefficient : coefficients) {
    betas.push_back(JsonValue::from_double(tokens[coefficient.value].number));
    state.used_tokens[coefficient.value] = true;
  }
  for (const AttributeColumn& column : columns) {
    for (const std::size_t k : column.values) state.used_tokens[k] = true;
  }
  place_tagged(tokens, state, *matrix, std::move(rows), columns.front().values.front(), columns.back().values.back());
  place_tagged(tokens, state, *coefficients_input, std::move(betas), coefficients.front().value,
               coefficients.back().value);
}

}  // namespace

void read_written_lists(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  bool has_list_input = false;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    has_list_input |= input.type == "vector" || input.type == "matrix" || input.type == "edges";
  }
  // Two bracketed lists written from one to another, where initial and final
  // lists are taken, are no points.
  const std::vector<const pack::InputSpec*> lists_left = unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List);
  const bool from_to_taken = initial_and_final(lists_left).has_value();
  const bool matrix_left = std::any_of(lists_left.begin(), lists_left.end(),
                                       [](const pack::InputSpec* input) { return input->type == "matrix"; });
  StringSet input_words;
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    for (const std::string& word : input_word_set(input)) input_words.insert(word);
  }
  add_names_cut_short(ctx, input_words);
  read_attribute_columns(ctx, state, input_words);
  // Rows of a matrix the capability takes are no points.
  JsonArray rows;
  const auto rows_at = [&](std::size_t i) {
    return matrix_left ? written_rows_at(tokens, state.used_tokens, i, input_words, rows) : std::nullopt;
  };
  std::size_t pairs = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (from_to_taken && opens_lists_from_to(tokens, i)) {
      i += 2;
      continue;
    }
    if (const std::optional<std::size_t> last = rows_at(i)) {
      i = *last;
      continue;
    }
    pairs += is_written_point(tokens, i);
  }
  // The found lists labelled item by item, with their labels.
  std::vector<std::pair<std::size_t, std::vector<std::string>>> labelled_lists;
  const std::vector<std::size_t> pairs_alike = parallel_pairs(ctx.procedure, tokens, state.used_tokens);
  const auto is_pair_alike = [&](const std::vector<std::size_t>& run) {
    return run.size() == 2 && std::find(pairs_alike.begin(), pairs_alike.end(), run.front()) != pairs_alike.end();
  };
  for (std::size_t i = 0; i < tokens.size();) {
    const Token& token = tokens[i];
    if (token.kind == TokenKind::List && !state.used_tokens[i]) {
      if (const std::optional<std::size_t> last = rows_at(i)) {
        const std::size_t first = i > 0 && is_item_label(tokens[i - 1], input_words) ? i - 1 : i;
        std::fill(state.used_tokens.begin() + static_cast<std::ptrdiff_t>(i),
                  state.used_tokens.begin() + static_cast<std::ptrdiff_t>(*last) + 1, true);
        state.found_lists.push_back(FoundList{first, *last, std::move(rows), {}});
        i = *last + 1;
        continue;
      }
      std::string doubt;
      if (is_written_point(tokens, i) && pairs >= 2) {
        doubt = "points written as pairs are read only by a documented form";
        reading.doubts.push_back(doubt);
      }
      if (std::optional<JsonArray> list = parse_number_list(token.text)) {
        state.found_lists.push_back(FoundList{i, i, std::move(*list), std::move(doubt)});
      } else {
        reading.doubts.push_back(bounded_entry_doubt(token.text).value_or("a list that is not a list of numbers"));
      }
      state.used_tokens[i] = true;
      ++i;
      continue;
    }
    if (token.kind == TokenKind::Number && !state.used_tokens[i] && has_list_input) {
      LabelledRun named = item_labelled_run(tokens, state.used_tokens, i, input_words);
      std::vector<std::size_t> run = std::move(named.values);
      const std::size_t first = named.first;
      if (!run.empty()) labelled_lists.emplace_back(state.found_lists.size(), std::move(named.labels));
      const bool labelled = !run.empty();
      if (!labelled) run = number_run(tokens, state.used_tokens, i);
      // "afterwards -1.0 and -1.1": two values of a state before or after a
      // change are a list where the capability takes both states.
      const bool of_state = from_to_taken && !labelled && state_named_before(tokens, i);
      if (run.size() == 1) run = unit_run(tokens, state.used_tokens, i);
      bool counted = false;
      if (run.size() == 1) {
        run = counted_items_run(tokens, state.used_tokens, i);
        counted = run.size() >= 2;
      }
      // "productions 600 and 400, attractions ...": the run stops before the comma.
      if (run.size() == 1 && i + 2 < tokens.size() && is_list_and(tokens[i + 1]) &&
          tokens[i + 2].kind == TokenKind::Number && !state.used_tokens[i + 2]) {
        const std::vector<std::size_t> pair{i, i + 2};
        if (pair_names_list(ctx, tokens, pair) || is_pair_alike(pair) || of_state) run = pair;
      }
      if (labelled || counted || run.size() >= kShortestRun || is_pair_alike(run) || pair_names_list(ctx, tokens, run) ||
          (of_state && run.size() == 2)) {
        JsonArray values;
        for (std::size_t k : run) {
          values.push_back(JsonValue::from_double(tokens[k].number));
          state.used_tokens[k] = true;
        }
        state.found_lists.push_back(FoundList{first, run.back(), std::move(values), {}});
        i = run.back() + 1;
        continue;
      }
    }
    ++i;
  }
  // Unlabelled lists whose items were named before them may put their items in groups too.
  std::vector<std::pair<std::size_t, std::vector<std::string>>> lists_of_items = labelled_lists;
  for (std::size_t f = 0; f < state.found_lists.size(); ++f) {
    const FoundList& found = state.found_lists[f];
    const bool labelled = std::any_of(labelled_lists.begin(), labelled_lists.end(), [&](const auto& l) { return l.first == f; });
    if (labelled || (tokens[found.first].kind != TokenKind::Number && tokens[found.first].kind != TokenKind::List)) continue;
    std::vector<std::string> labels = items_named_before(tokens, found.first, found.values.size(), input_words);
    if (!labels.empty()) lists_of_items.emplace_back(f, std::move(labels));
  }
  read_groups_of_items(ctx, state, lists_of_items, input_words);
  // "Before: car -0.4, bus -1.3. After: bus -0.9, car unchanged": the state
  // after a change, given item by item, where the capability takes both.
  if (!from_to_taken) return;
  std::vector<FoundList> given_again;
  for (const auto& [index, labels] : labelled_lists) {
    std::optional<FoundList> after =
        items_given_again(tokens, state.used_tokens, state.found_lists[index], labels, input_words);
    if (after) given_again.push_back(std::move(*after));
  }
  for (FoundList& after : given_again) {
    const auto later = std::find_if(state.found_lists.begin(), state.found_lists.end(),
                                    [&](const FoundList& found) { return found.first > after.first; });
    state.found_lists.insert(later, std::move(after));
  }
}

namespace {

// "utilities -1.2, -0.8 and -1.5 ... with respect to cost ..., costs of 4, 2.5
// and 6": a list whose words fit an input another list took by a clear margin
// goes to the input left that its words name, where that one leads every
// other input left, and no other list left names it as well.
void place_lists_named_once_others_taken(const ScoreMatrix& scores, float margin, Assignment& assignment) {
  for (bool placed = true; placed;) {
    placed = false;
    for (const std::size_t r : assignment.unassigned_rows) {
      std::optional<std::size_t> best;
      float best_score = 0.0f;
      float runner_up = 0.0f;
      for (const std::size_t c : assignment.unassigned_columns) {
        if (scores[r][c] > best_score) {
          runner_up = best_score;
          best_score = scores[r][c];
          best = c;
        } else {
          runner_up = std::max(runner_up, scores[r][c]);
        }
      }
      if (!best || runner_up * margin > best_score) continue;
      // A taken input this list fits as well must have gone to a list its words name more.
      const bool taken_clearly = std::all_of(assignment.pairs.begin(), assignment.pairs.end(), [&](const auto& pair) {
        return scores[r][pair.second] * margin <= best_score || scores[pair.first][pair.second] > scores[r][pair.second] * margin;
      });
      const bool named_once = std::all_of(assignment.unassigned_rows.begin(), assignment.unassigned_rows.end(),
                                          [&](std::size_t other) { return other == r || scores[other][*best] * margin <= best_score; });
      if (!taken_clearly || !named_once) continue;
      assignment.pairs.emplace_back(r, *best);
      std::erase(assignment.unassigned_rows, r);
      std::erase(assignment.unassigned_columns, *best);
      placed = true;
      break;
    }
  }
}

// "trucks are due at 0, 3, 5 s, service times 8, 6, 9 s", "zones (200, 150),
// (350, 300) ..., trips 900, 1600 ...": once the words have placed every
// other list, the one list left takes the one required input left of its
// shape (a list or a matrix), when no words around it named any input. A
// list whose words named inputs alike was left for a reason and stays
// unplaced.
void take_last_list(const std::vector<const pack::InputSpec*>& inputs, const std::vector<FoundList>& found,
                    const ScoreMatrix& scores, Assignment& assignment) {
  if (assignment.pairs.empty() || assignment.unassigned_rows.size() != 1) return;
  const std::size_t r = assignment.unassigned_rows.front();
  std::vector<std::size_t> of_its_shape;
  for (const std::size_t c : assignment.unassigned_columns) {
    if (fits(*inputs[c], found[r].values)) of_its_shape.push_back(c);
  }
  if (of_its_shape.size() != 1) return;
  const std::size_t c = of_its_shape.front();
  if (!inputs[c]->required) return;
  if (std::any_of(scores[r].begin(), scores[r].end(), [](float score) { return score > 0.0f; })) return;
  // Another list's words that named the input left as well leave the placing in doubt.
  if (std::any_of(scores.begin(), scores.end(), [&](const std::vector<float>& row) { return row[c] > 0.0f; })) return;
  assignment.pairs.emplace_back(r, c);
  assignment.unassigned_rows.clear();
  std::erase(assignment.unassigned_columns, c);
}

}  // namespace

namespace {

// "from 40 km/h", "reach 90 km/h", "drops it to 2000 vph": the word right
// before a value names the state it is of, before or after a change, wherever
// the two values stand; the words are those the inputs of such pairs are named by.
void add_change_words(const TokenList& tokens, std::size_t p, std::size_t end, std::vector<ContextWord>& context) {
  static const StringSet kReaching{"reach", "reaches", "reaching", "reached", "to"};
  constexpr float kChangeWeight = 1.5f;
  // "-2% to +3%", "40 to 100 km/h": the value written before "to" and another value is the first state.
  const bool before_to = end + 2 < tokens.size() && tokens[end + 1].lower == "to" &&
                         tokens[end + 2].kind == TokenKind::Number;
  if (before_to && !(p > 0 && tokens[p - 1].lower == "from")) {
    for (const char* word : {"initial", "normal", "original"}) context.push_back(ContextWord{word, kChangeWeight});
  }
  if (p == 0 || tokens[p - 1].kind != TokenKind::Word) return;
  const std::string& before = tokens[p - 1].lower;
  // "up to 7 %" bounds the value; it is no end of a change.
  if (before == "to" && p >= 2 && tokens[p - 2].lower == "up") return;
  if (before == "from") {
    for (const char* word : {"initial", "normal", "original"}) context.push_back(ContextWord{word, kChangeWeight});
  } else if (kReaching.count(before) != 0) {
    for (const char* word : {"final", "reduced"}) context.push_back(ContextWord{word, kChangeWeight});
  }
}

// "Arrival counts in six consecutive 15-min intervals are 120, 150, ...": an
// interval length is no value, so it does not end the words that name the
// list; those past it, back to the start of its clause, count at a lower weight.
void add_words_past_interval_length(const TokenList& tokens, std::size_t first, std::vector<ContextWord>& context) {
  constexpr float kFarWeight = 0.5f;
  bool past_length = false;
  for (std::size_t k = first; k-- > 0;) {
    const Token& token = tokens[k];
    if (is_sentence_end(token) || token.text == "," || token.text == ";" || token.text == ":" ||
        token.kind == TokenKind::List) {
      return;
    }
    if (token.kind == TokenKind::Number) {
      if (!interval_length_unit(tokens, k)) return;
      past_length = true;
      continue;
    }
    if (!past_length || token.kind != TokenKind::Word || is_stop_word(token.lower)) continue;
    context.push_back(ContextWord{normalize_word(token.lower), kFarWeight});
  }
}

void add_state_words(const TokenList& tokens, std::size_t first, std::size_t last, std::vector<ContextWord>& context) {
  constexpr float kStateWeight = 1.5f;
  for (std::size_t k = last + 1; k < tokens.size() && !ends_state_clause(tokens[k]); ++k) {
    if (state_word_in(tokens, k)) return;
  }
  for (std::size_t k = first; k-- > 0 && !ends_state_clause(tokens[k]);) {
    // "after the upgrade they go from ... to ...": "from" and "to" tell the states themselves.
    if (tokens[k].lower == "from" || tokens[k].lower == "to") return;
    const std::optional<bool> before = state_word_in(tokens, k);
    if (!before) continue;
    const std::vector<const char*> words =
        *before ? std::vector<const char*>{"initial", "base"} : std::vector<const char*>{"final", "new"};
    for (const char* word : words) context.push_back(ContextWord{word, kStateWeight});
    return;
  }
}
}  // namespace

namespace {

// "nests 1 2 2" names the nests, not "nest parameters": the word right
// before a list that is the whole name of one list input names that input
// alone, never another by a word of a longer name; the words each input is
// named by for that list.
std::vector<StringSet> words_naming_list(const TokenList& tokens, const FoundList& found,
                                         const std::vector<StringSet>& whole, std::vector<StringSet> words) {
  std::size_t k = found.first;
  while (k > 0 && (tokens[k - 1].text == ":" || tokens[k - 1].text == "=")) --k;
  if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return words;
  const std::string word = normalize_word(tokens[k - 1].lower);
  const auto named = std::count_if(whole.begin(), whole.end(), [&](const StringSet& names) { return names.count(word) != 0; });
  if (named != 1) return words;
  for (std::size_t c = 0; c < words.size(); ++c) {
    if (whole[c].count(word) == 0) words[c].erase(word);
  }
  return words;
}

}  // namespace

namespace {

// The first word of a meaning ("predictors" of "zonal predictors: ..." is its second).
StringSet head_words(const std::string& meaning) {
  StringSet words;
  add_content_words(words, short_meaning(meaning));
  return words;
}

// "zones with 200, 350 and 500 households ... a new zone with 450
// households": where a matrix of one column was read from values counting
// one noun, the one value left counting that noun is the one entry of the
// list input of the same things of another row ("predictors of a zone to
// forecast" beside "zonal predictors").
void read_entry_of_one_column(const ReaderContext& ctx, ReaderState& state) {
  const TokenList& tokens = ctx.tokens;
  for (const PlacedList& placed : state.placed_lists) {
    const pack::InputSpec* matrix = input_of_symbol(ctx.procedure, placed.symbol);
    if (matrix == nullptr || !takes_one_column(*matrix)) continue;
    const std::optional<std::string> noun = counted_noun_after(tokens, placed.last);
    if (!noun) return;
    const StringSet matrix_words = head_words(matrix->meaning);
    for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
      const StringSet words = head_words(input->meaning);
      const bool same_things = input->type == "vector" &&
                               std::any_of(words.begin(), words.end(), [&](const std::string& w) { return matrix_words.count(w) != 0; });
      if (!same_things) continue;
      std::optional<std::size_t> entry;
      for (std::size_t p = placed.last + 1; p < tokens.size(); ++p) {
        if (!bare_entry(tokens, state.used_tokens, p) || counted_noun_after(tokens, p) != noun) continue;
        if (entry) return;
        entry = p;
      }
      if (!entry) return;
      state.used_tokens[*entry] = true;
      put_values(state, *input, JsonArray{JsonValue::from_double(tokens[*entry].number)});
      return;
    }
  }
}

}  // namespace

namespace {

// The lists found, each on the input its words or its shape give.
void place_found_lists(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  place_lists_from_to(ctx, state);
  const std::vector<const pack::InputSpec*> inputs = unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List);
  if (state.found_lists.size() >= 2 && inputs.size() >= 2) {
    std::vector<StringSet> words;
    std::vector<StringSet> whole;
    std::vector<std::vector<std::string>> names;  // which a short name may cut ("prod" of productions)
    for (const pack::InputSpec* input : inputs) {
      words.push_back(list_name_words(*input));
      whole.push_back(whole_names(*input));
      names.push_back(content_words(input->meaning));
    }
    ScoreMatrix matrix = repeat_score_row(std::vector<float>(inputs.size(), 0.0f), state.found_lists.size());
    bool any_score = false;
    for (std::size_t r = 0; r < state.found_lists.size(); ++r) {
      const FoundList& found = state.found_lists[r];
      // "100, 200 and 300 households make 520, 980 and 1510 trips".
      auto context = list_context_words(ctx.tokens, found, words);
      // "go from -1.0 and -2.0 to -1.0 and -1.5": the lists before and after a change.
      add_change_words(ctx.tokens, found.first, found.last, context);
      add_state_words(ctx.tokens, found.first, found.last, context);
      add_words_past_interval_length(ctx.tokens, found.first, context);
      complete_short_names(names, words, ctx.index, context);
      const std::vector<StringSet> naming = words_naming_list(ctx.tokens, found, whole, words);
      for (std::size_t c = 0; c < inputs.size(); ++c) {
        // A unit of another dimension than the input's rules it out.
        if (!list_for_input(ctx.tokens, *inputs[c], found)) continue;
        matrix[r][c] = context_score(context, naming[c], ctx.index.term_weights, WordForms::Inflected);
        // "k = 15, 30 veh/km": a written unit of the input's own dimension counts as a word naming it.
        if (meaning_names_unit(*inputs[c]) && list_unit(ctx.tokens, found)) matrix[r][c] += kListUnitFit;
        any_score |= matrix[r][c] > 0.0f;
      }
    }
    Assignment assignment = assign_by_margin(matrix, kListMargin);
    place_lists_named_once_others_taken(matrix, kListMargin, assignment);
    take_last_list(inputs, state.found_lists, matrix, assignment);
    if (assignment.unassigned_rows.empty() && assignment.pairs.size() == state.found_lists.size()) {
      for (const auto& [r, c] : assignment.pairs) {
        if (!put_list(ctx.tokens, state, *inputs[c], state.found_lists[r])) ++reading.unread;
      }
      state.found_lists.clear();
      return;
    }
    if (any_score) {
      // Placed in order all the same, for the checks that follow; no form takes them.
      place_lists_in_order(ctx.tokens, state, inputs, reading);
      state.found_lists.clear();
      std::vector<std::string> placed;
      for (const pack::InputSpec* input : inputs) {
        if (state.read_inputs.count(input->symbol) != 0) placed.push_back(input->symbol);
      }
      doubt_values(reading, placed, "which list is which is not clear from the words before them");
      return;
    }
  }
  place_lists_in_order(ctx.tokens, state, inputs, reading);
  state.found_lists.clear();
}

}  // namespace

void read_list_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  place_found_lists(ctx, state, reading);
  read_entry_of_one_column(ctx, state);
}

namespace {

void drop_index(std::vector<std::size_t>& list, std::size_t x) { std::erase(list, x); }

// Pairs the row with the column where the column is still open; its rows are left as they are.
void take_open_column(Assignment& assignment, std::size_t r, std::size_t c) {
  const auto open = std::find(assignment.unassigned_columns.begin(), assignment.unassigned_columns.end(), c);
  if (open == assignment.unassigned_columns.end()) return;
  assignment.pairs.emplace_back(r, c);
  assignment.unassigned_columns.erase(open);
}

// The words of a column that none of the other columns holds.
StringSet words_only_of(const std::vector<StringSet>& words, std::size_t c, const std::vector<std::size_t>& others) {
  StringSet own;
  for (const std::string& word : words[c]) {
    const bool shared = std::any_of(others.begin(), others.end(), [&](std::size_t k) { return k != c && words[k].count(word) != 0; });
    if (!shared) own.insert(word);
  }
  return own;
}

// Values left unplaced because two inputs fitted them nearly as well: one
// whose other inputs were taken meanwhile takes the one left ("capacity 4000
// veh/h, reduced to 1800 veh/h"), and one whose words name only one of the
// inputs left by a word the others lack takes it ("front cornering stiffness
// 80000 N/rad"). An input that two values would take stays open.
std::optional<std::size_t> left_input_for(const ScoreMatrix& matrix, float margin, const std::vector<StringSet>& words,
                                          const std::vector<bool>& required, const std::vector<ContextWord>& context,
                                          const TermWeights& weights, std::size_t r,
                                          const std::vector<std::size_t>& columns) {
  std::vector<std::size_t> fitting;
  for (std::size_t c : columns) {
    if (matrix[r][c] > 0.0f) fitting.push_back(c);
  }
  if (fitting.empty()) return std::nullopt;
  std::sort(fitting.begin(), fitting.end(), [&](std::size_t a, std::size_t b) { return matrix[r][a] > matrix[r][b]; });
  if (fitting.size() == 1 || matrix[r][fitting[1]] * margin <= matrix[r][fitting[0]]) return fitting[0];
  std::optional<std::size_t> told;
  for (std::size_t c : fitting) {
    if (context_score(context, words_only_of(words, c, fitting), weights, WordForms::Inflected) <= 0.0f) continue;
    if (told) return std::nullopt;
    told = c;
  }
  if (told) return told;
  // No word tells them apart: an optional input keeps its default unless named
  // ("a headway of at least 8 s" is the headway, not the minimum headway).
  std::optional<std::size_t> only_required;
  for (std::size_t c : fitting) {
    if (!required[c]) continue;
    if (only_required) return std::nullopt;
    only_required = c;
  }
  return only_required;
}

void place_left_values(const ScoreMatrix& matrix, float margin, const std::vector<StringSet>& words,
                       const std::vector<bool>& required, const std::vector<std::vector<ContextWord>>& contexts,
                       const TermWeights& weights, Assignment& assignment) {
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<std::pair<std::size_t, std::size_t>> choices;
    for (std::size_t r : assignment.unassigned_rows) {
      if (const std::optional<std::size_t> c =
              left_input_for(matrix, margin, words, required, contexts[r], weights, r, assignment.unassigned_columns)) {
        choices.emplace_back(r, *c);
      }
    }
    for (const auto& [r, c] : choices) {
      const auto same = std::count_if(choices.begin(), choices.end(), [&](const auto& other) { return other.second == c; });
      if (same != 1) continue;
      assignment.pairs.emplace_back(r, c);
      drop_index(assignment.unassigned_rows, r);
      drop_index(assignment.unassigned_columns, c);
      changed = true;
    }
  }
}

// Whether the symbol is written, as typed, among the words of the sentence before p.
bool symbol_written_before(const TokenList& tokens, std::size_t p, const std::string& symbol) {
  for (std::size_t k = p; k-- > 0;) {
    if (is_sentence_end(tokens[k])) return false;
    if (tokens[k].kind == TokenKind::Word && tokens[k].text == symbol) return true;
  }
  return false;
}

// Whose a value is, by the road user its clause speaks of: the asker ("my
// old truck only at 6 m/s²", "I brake at 6") or another ("it can brake at 8
// m/s²", "the car ahead"). None where the clause names both or neither.
enum class RoadUser { none, asker, other, third };

bool ends_users_clause(const Token& token) {
  static const StringSet kJoining{"and", "but", "while", "whereas"};
  if (is_sentence_end(token) || token.text == "," || token.text == ";" || token.text == ":" || token.text == "/") return true;
  return token.kind == TokenKind::Word &&
         (kJoining.count(token.lower) != 0 ||
          (opens_next_thought(token.lower) && token.lower != "with" && token.lower != "than"));
}

// "can only brake", "managed": a clause that opens with a modal or a verb in
// the past has no subject of its own.
bool opens_with_verb(const TokenList& tokens, std::size_t first) {
  static const StringSet kModals{"can", "could", "will", "would", "may", "might", "must", "should", "only", "then"};
  if (first >= tokens.size() || tokens[first].kind != TokenKind::Word) return false;
  const std::string& word = tokens[first].lower;
  return kModals.count(word) != 0 || word.ends_with("ed");
}

bool opens_noun_group(const Token& token) {
  static const StringSet kDeterminers{"a", "an", "the", "my", "our", "your", "their", "this", "that"};
  return token.kind == TokenKind::Word && kDeterminers.count(token.lower) != 0;
}

// The words the terms give road users by ("car", "lorry", "cyclist"), normalised.
const StringSet& road_user_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local StringSet words;
  if (read == &pack) return words;
  words.clear();
  const JsonValue* group = pack.terms.find("another_thing");
  const JsonValue* parties = group != nullptr && group->is_object() ? group->find("parties") : nullptr;
  std::vector<const JsonValue*> pending{parties};
  while (!pending.empty()) {
    const JsonValue* value = pending.back();
    pending.pop_back();
    if (value == nullptr) continue;
    if (const std::string* text = value->as_string(); text != nullptr && text->find(' ') == std::string::npos) {
      words.insert(normalize_word(*text));
    }
    if (const JsonArray* items = value->as_array()) {
      for (const JsonValue& item : *items) pending.push_back(&item);
    }
  }
  read = &pack;
  return words;
}

bool places_asker(const std::string& word) {
  static const StringSet kPlacing{"of", "beside", "behind", "near", "past", "alongside", "by"};
  return kPlacing.count(word) != 0;
}

// "the one behind takes 1.5 s": "behind" with no one after it says who
// follows; "behind the truck", "behind it" say whom.
bool follows_unnamed(const TokenList& tokens, std::size_t k) {
  static const StringSet kWhom{"me", "us", "him", "her", "it", "them", "you"};
  if (tokens[k].lower != "behind") return false;
  return k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word ||
         (!opens_noun_group(tokens[k + 1]) && kWhom.count(tokens[k + 1].lower) == 0);
}

RoadUser road_user_of_clause(const TokenList& tokens, std::size_t p, std::size_t end, const StringSet& other_words,
                             const StringSet& asker_words, const StringSet& road_users) {
  static const StringSet kAsker{"i", "my", "me", "mine", "we", "our", "us", "ours"};
  static const StringSet kOther{"it", "its", "he", "his", "him", "she", "her", "they", "their", "them", "someone", "somebody"};
  // "we both brake at 7 m/s²": said of the two alike.
  static const StringSet kBoth{"both"};
  std::size_t first = p;
  while (first > 0 && !ends_users_clause(tokens[first - 1])) --first;
  // "someone who can brake at 8 m/s²": the one a relative clause is said of.
  static const StringSet kRelative{"who", "which", "that"};
  if (first >= 2 && kRelative.count(tokens[first - 1].lower) != 0) first -= 2;
  // "the one behind takes 1.5 s to react and can only brake at 6.5 m/s²": a
  // clause after "and" that opens with its verb is said of the one before it.
  if (first >= 2 && tokens[first - 1].lower == "and" && opens_with_verb(tokens, first)) {
    --first;
    while (first > 0 && !ends_users_clause(tokens[first - 1])) --first;
  }
  std::size_t last = end + 1;
  while (last < tokens.size() && !ends_users_clause(tokens[last])) ++last;
  bool asker = false;
  bool other = false;
  bool third = false;
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    const std::string word = tokens[k].lower.substr(0, tokens[k].lower.find('\''));
    if (kBoth.count(word) != 0) return RoadUser::none;
    // "the car ahead of me", "a cyclist beside me": the asker only places the one the clause is said of.
    if (k > first && places_asker(tokens[k - 1].lower) && (word == "me" || word == "us")) continue;
    const std::string normal = normalize_word(word);
    const bool of_asker = kAsker.count(word) != 0 || asker_words.count(normal) != 0 || follows_unnamed(tokens, k);
    const bool of_other = kOther.count(word) != 0 || other_words.count(normal) != 0;
    // "a cyclist beside me at 3 m/s²": a road user who is neither.
    if (!of_asker && !of_other && road_users.count(normal) != 0) third = true;
    asker |= of_asker;
    other |= of_other;
  }
  if (third && !asker && !other) return RoadUser::third;
  if (asker == other) return RoadUser::none;
  return asker ? RoadUser::asker : RoadUser::other;
}

// The nouns a question gives the two road users of a following: the one
// asked about, who stays behind ("our sweeper keep behind", "should a bus
// driver stay behind"), and the one followed ("behind the lead truck",
// "behind a car at 90 km/h"). A noun given to both names neither.
struct PartyNouns {
  StringSet asked;
  StringSet followed;
};

// The words of the noun group that opens at `first`, up to the first stop word
// or mark, before `end` ("lead truck" of "the lead truck at 50 km/h").
std::vector<std::string> noun_group_at(const TokenList& tokens, std::size_t first, std::size_t end) {
  constexpr std::size_t kMostWords = 3;
  std::vector<std::string> group;
  for (std::size_t k = first; k < end && k - first < kMostWords; ++k) {
    if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) break;
    group.push_back(normalize_word(tokens[k].lower));
  }
  return group;
}

// Who stays behind whom: the noun group that opens before "behind" or
// "follows" (less the verb right before it: "our sweeper keep behind") and the
// asker's own ("my old car"), and the one right after it.
PartyNouns party_nouns(const TokenList& tokens) {
  constexpr std::size_t kMostWordsBack = 4;
  PartyNouns nouns;
  static const StringSet kFollowing{"behind", "following", "follows", "follow", "tailing"};
  for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
    // "my old car": the asker's own, whatever else the question calls so.
    if (tokens[k].lower == "my" || tokens[k].lower == "our") {
      const std::vector<std::string> own = noun_group_at(tokens, k + 1, tokens.size());
      nouns.asked.insert(own.begin(), own.end());
    }
    if (kFollowing.count(tokens[k].lower) == 0 || !opens_noun_group(tokens[k + 1])) continue;
    const std::vector<std::string> followed = noun_group_at(tokens, k + 2, tokens.size());
    if (followed.empty()) continue;
    nouns.followed.insert(followed.back());
    for (std::size_t j = k; j > 1 && k - j < kMostWordsBack && tokens[j - 1].kind == TokenKind::Word; --j) {
      if (!opens_noun_group(tokens[j - 2])) continue;
      std::vector<std::string> asked = noun_group_at(tokens, j - 1, k);
      if (asked.size() > 1 && j - 1 + asked.size() == k) asked.pop_back();
      nouns.asked.insert(asked.begin(), asked.end());
      break;
    }
  }
  for (const std::string& word : StringSet(nouns.asked)) {
    if (nouns.followed.erase(word) != 0) nouns.asked.erase(word);
  }
  return nouns;
}

// The first word of a meaning's words that the set holds.
std::optional<std::string> first_word_in(const std::vector<std::string>& meaning_words, const StringSet& set) {
  for (const std::string& word : meaning_words) {
    if (set.count(normalize_word(word)) != 0) return normalize_word(word);
  }
  return std::nullopt;
}

// "it can brake at 8 m/s² but mine only 6": a bare value said of one road
// user, after a value said of the other in the same sentence, is of that
// value's kind and written in its unit. Whether it took it.
template <typename StatedValue>
bool take_unit_of_other_party(const TokenList& tokens, const std::vector<std::size_t>& numbers,
                              const std::vector<std::pair<std::size_t, RoadUser>>& users, std::size_t r,
                              RoadUser user, std::vector<StatedValue>& stated) {
  const auto told = [](RoadUser u) { return u == RoadUser::asker || u == RoadUser::other; };
  if (!told(user) || stated[r].unit || stated[r].percent || users.empty()) return false;
  const auto& [q, other] = users.back();
  if (!told(other) || other == user) return false;
  if (!unit_of_value_joined_before(tokens, stated[q].end, stated[q].unit, numbers[r])) return false;
  stated[r].unit = stated[q].unit;
  stated[r].dim = stated[q].dim;
  stated[r].scale = stated[q].scale;
  return true;
}

// "behind me", "following me": the asker is followed, not following.
bool asker_followed(const TokenList& tokens) {
  static const StringSet kFollowing{"behind", "following", "follows", "tailgating", "after"};
  static const StringSet kAsker{"me", "us"};
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if (kAsker.count(tokens[k].lower) != 0 && kFollowing.count(tokens[k - 1].lower) != 0) return true;
  }
  return false;
}

// "x and y of the point 80 m along the spiral", "offset y from the tangent at
// 150 ft along the spiral": the words right after a value that name its input
// by a word no result of the value's dimension holds say where the results
// named before it are asked.
bool after_words_name_input_alone(const std::vector<ContextWord>& after, const StringSet& input_words,
                                  const std::vector<const StringSet*>& result_words) {
  return std::any_of(after.begin(), after.end(), [&](const ContextWord& w) {
    return input_words.count(w.word) != 0 &&
           std::none_of(result_words.begin(), result_words.end(), [&](const StringSet* words) {
             return words->count(w.word) != 0;
           });
  });
}

// "The y offset is 2.5 m": a copula or a mark between the nearest word of the
// result before the value and the value states the result's value.
bool result_stated_before(const TokenList& tokens, std::size_t p, const StringSet& result_words,
                          const std::string& symbol) {
  static const StringSet kStating{"is", "are", "was", "were", "equals", "=", ":"};
  for (std::size_t k = p; k-- > 0;) {
    if (is_sentence_end(tokens[k])) return false;
    if (kStating.count(tokens[k].lower) != 0) return true;
    if (tokens[k].text == symbol || result_words.count(normalize_word(tokens[k].lower)) != 0) return false;
  }
  return false;
}

// "speeds up at 1.2 m/s2 and brakes at 1.2 m/s2": once the words have placed
// the others, a value said with a unit and words of its own that fits exactly
// one required input left, which no other value left fits, is that input's,
// unless its words name another input it fits. A value with no words of its
// own ("at 50 km/h 0.5 m") may be anything, and is asked back.
template <typename Fits>
void place_last_by_unit(const std::vector<const pack::InputSpec*>& inputs, const std::vector<bool>& said,
                        const ScoreMatrix& matrix, const Fits& fits, Assignment& assignment) {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t r : assignment.unassigned_rows) {
      std::vector<std::size_t> columns;
      for (std::size_t c : assignment.unassigned_columns) {
        if (fits(r, c)) columns.push_back(c);
      }
      if (!said[r] || columns.size() != 1 || !inputs[columns.front()]->required) continue;
      const std::size_t c = columns.front();
      const bool contested = std::any_of(assignment.unassigned_rows.begin(), assignment.unassigned_rows.end(),
                                         [&](std::size_t other) { return other != r && fits(other, c); });
      bool names_another = false;
      for (std::size_t k = 0; k < inputs.size(); ++k) names_another |= k != c && matrix[r][k] > 0.0f;
      if (contested || names_another) continue;
      assignment.pairs.emplace_back(r, c);
      drop_index(assignment.unassigned_rows, r);
      drop_index(assignment.unassigned_columns, c);
      changed = true;
      break;
    }
  }
}

// "front and rear cornering stiffnesses of 80000 and 90000 N/rad": two
// values joined by "and" under one unit, with two names joined by "and" earlier in their
// clause, each name the words of one of the inputs alone: the names say
// whose each value is, in the order written. None where the clause writes no
// such names.
std::optional<std::pair<std::size_t, std::size_t>> inputs_named_in_order(const TokenList& tokens, std::size_t first,
                                                                         const std::vector<StringSet>& words,
                                                                         const std::vector<std::size_t>& columns) {
  auto only_input_of = [&](const Token& name) -> std::optional<std::size_t> {
    if (name.kind != TokenKind::Word || is_stop_word(name.lower)) return std::nullopt;
    // "accelerates and brakes": a verb names its input as its noun does.
    const std::string word = motion_word_family(normalize_word(name.lower));
    std::optional<std::size_t> found;
    for (std::size_t c : columns) {
      if (words[c].count(word) == 0) continue;
      if (found) return std::nullopt;
      found = c;
    }
    return found;
  };
  for (std::size_t k = first; k-- > 1;) {
    const Token& token = tokens[k];
    // "seventy and 80 kN/rad": a number left in words is a value of its own.
    if (token.kind == TokenKind::Number || number_word_value(token.lower) || is_sentence_end(token) ||
        token.text == "," || token.text == ";" || token.text == ":") {
      return std::nullopt;
    }
    // "front/rear cornering stiffness of ...": a slash joins the names as "and" does.
    if ((token.lower != "and" && token.text != "/") || k + 1 >= first) continue;
    const std::optional<std::size_t> a = only_input_of(tokens[k - 1]);
    const std::optional<std::size_t> b = only_input_of(tokens[k + 1]);
    if (a && b && *a != *b) return std::make_pair(*a, *b);
  }
  return std::nullopt;
}

// "cap 4000 veh/h", "acc 1.0", "brk 1.2 m/s2", "prt 2.5 s": a word of three
// letters or more that is no word of any capability, nor of the inputs'
// names, and shortens the name of exactly one input, stands for the words it
// shortens. Written right before or after the value, it names the value as
// those words would.
void complete_short_names(const std::vector<std::vector<std::string>>& names, const std::vector<StringSet>& words,
                          const AskIndex& index, std::vector<ContextWord>& context) {
  const std::size_t given = context.size();
  for (std::size_t k = 0; k < given; ++k) {
    const std::string cut = context[k].word;
    if (is_stop_word(cut)) continue;
    const bool known = index.term_weights.count(cut) != 0;
    std::optional<std::vector<std::string>> whole;
    bool several = false;
    for (std::size_t c = 0; c < names.size() && !several; ++c) {
      if (words[c].count(cut) != 0) {
        several = true;
        break;
      }
      std::vector<std::string> shortened = words_shortened(cut, names[c], known);
      if (shortened.empty()) continue;
      several = whole && *whole != shortened;
      whole = std::move(shortened);
    }
    if (!whole || several) continue;
    for (const std::string& word : *whole) context.push_back(ContextWord{word, context[k].weight});
  }
}

// "C_αf = 60000 N/rad", "h_cg = 0.5 m": a symbol written with a subscript
// names its value as its pieces and its joined form do ("c", "cf"; "h",
// "cg"); a Greek letter within is the quantity's usual mark ("α" of a slip
// angle), not a name of its own.
void add_symbol_forms(std::vector<ContextWord>& context) {
  const std::size_t given = context.size();
  for (std::size_t k = 0; k < given; ++k) {
    const std::string written = context[k].word;
    if (written.find('_') == std::string::npos) continue;
    const float weight = context[k].weight;
    for (std::string& piece : symbol_pieces(written)) context.push_back(ContextWord{std::move(piece), weight});
    const std::string joined = joined_symbol(written);
    std::string latin;
    for (const char ch : joined) {
      if (static_cast<unsigned char>(ch) < 0x80) latin += ch;
    }
    context.push_back(ContextWord{joined, weight});
    if (!latin.empty() && latin != joined) context.push_back(ContextWord{latin, weight});
  }
}

constexpr std::size_t kCountedNounReach = 2;  // "three loading bays"

// A word of the input among the next words after the number word, before any
// value, symbol or unit.
bool counts_input_noun(const TokenList& tokens, std::size_t p, const StringSet& words) {
  for (std::size_t k = p + 1; k < tokens.size() && k <= p + kCountedNounReach; ++k) {
    if (tokens[k].kind != TokenKind::Word || read_stated_unit(tokens, k - 1)) return false;
    const std::string normal = normalize_word(tokens[k].lower);
    if (!is_generic_data_word(normal) && words.count(normal) != 0) return true;
  }
  return false;
}

// "Three buses pull in at 0, 300 and 480 s": a count as long as a list read
// counts that list's entries.
bool counts_a_read_list(const ReaderState& state, int count) {
  return std::any_of(state.read_inputs.begin(), state.read_inputs.end(), [&](const auto& entry) {
    const auto* list = std::get_if<JsonValue>(&entry.second);
    const JsonArray* entries = list == nullptr ? nullptr : list->as_array();
    return entries != nullptr && entries->size() == static_cast<std::size_t>(count);
  });
}

// A count written as a word ("two") that no input took, from two upwards:
// "one" also reads as "a", and "zero" counts nothing.
std::optional<std::string> unplaced_count_word(const TokenList& tokens, const ReaderState& state) {
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Word || state.used_tokens[p]) continue;
    const std::optional<int> value = number_word_value(tokens[p].lower);
    if (value && *value >= 2 && !counts_a_read_list(state, *value)) return tokens[p].text;
  }
  return std::nullopt;
}

// "three servers", "twenty spaces", "exactly four cars": a number word
// before a noun of an empty whole-number input (or after a word that
// qualifies that input in a result) is a count, placed as any value is; two
// such counts of one input are neither. The question's tokens with those
// words read as numbers; none where there are none.
std::optional<TokenList> with_counts_in_words(const ReaderContext& ctx, const ReaderState& state,
                                              const std::vector<const pack::InputSpec*>& inputs) {
  const TokenList& tokens = ctx.tokens;
  std::optional<TokenList> counted;
  for (const pack::InputSpec* input : inputs) {
    if (input->type != "integer" || ctx.kind_dimension(*input)) continue;
    const StringSet& words = input_word_set(*input);
    StringSet qualifying;
    for (const pack::OutputSpec& output : ctx.procedure.outputs) {
      for (const std::string& word : words_qualifying_symbol(output.meaning, input->symbol)) qualifying.insert(word);
    }
    std::vector<std::pair<std::size_t, int>> counts;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      if (tokens[p].kind != TokenKind::Word || state.used_tokens[p]) continue;
      const std::optional<int> value = number_word_value(tokens[p].lower);
      if (!value) continue;
      const bool qualified = p > 0 && qualifying.count(normalize_word(tokens[p - 1].lower)) != 0;
      if (qualified || counts_input_noun(tokens, p, words)) counts.emplace_back(p, *value);
    }
    // Two counts of the input's noun ("two lanes then three lanes") leave it to the asker.
    if (counts.size() != 1) continue;
    if (!counted) counted = tokens;
    Token& number = (*counted)[counts.front().first];
    number.kind = TokenKind::Number;
    number.number = counts.front().second;
  }
  return counted;
}

}  // namespace

namespace {

// "Cars arrive at random, sixty an hour": a value whose own clause names
// nothing is said of the clause before it, where that clause states no value
// of its own, and a time "for" another value is said of that value's words;
// those words, or none.
// The inputs the words score highest on; none where no input scores.
// "0.33 and 2.0 m^2 of frontal area": the value after the one at `p` has a
// name of its own after its unit, so it is an entry of its own.
bool next_value_named_after_unit(const TokenList& tokens, std::size_t p) {
  std::size_t k = p + 1;
  while (k < tokens.size() && tokens[k].kind != TokenKind::Number) ++k;
  if (k >= tokens.size()) return false;
  const std::optional<UnitReading> unit = read_stated_unit(tokens, k);
  k += 1 + (unit ? unit->used : 0);
  if (k < tokens.size() && tokens[k].lower == "of") ++k;
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower) &&
         !is_clause_word(tokens[k].lower) && !opens_next_thought(tokens[k].lower);
}

std::vector<std::size_t> best_named_inputs(const std::vector<ContextWord>& context, const std::vector<StringSet>& words,
                                           const TermWeights& weights) {
  std::vector<std::size_t> best;
  float best_score = 0.0f;
  for (std::size_t c = 0; c < words.size(); ++c) {
    const float score = context_score(context, words[c], weights, WordForms::Inflected);
    if (score > best_score) best.clear();
    if (score > 0.0f && score >= best_score) {
      best.push_back(c);
      best_score = score;
    }
  }
  return best;
}

// "I need 1.5 to react": the words beside a value name only inputs other than those.
bool names_another_input(const std::vector<ContextWord>& context, const std::vector<StringSet>& words,
                         const TermWeights& weights, const std::vector<std::size_t>& those) {
  const std::vector<std::size_t> named = best_named_inputs(context, words, weights);
  return !named.empty() && std::none_of(named.begin(), named.end(), [&](std::size_t c) {
    return std::find(those.begin(), those.end(), c) != those.end();
  });
}

std::vector<ContextWord> words_of_clause_before(const TokenList& tokens, std::size_t p,
                                               const std::vector<bool>& unit_text) {
  // "accelerates at 0.64 m/s² for 3.6 s": how long is said of the value just before.
  if (p >= 3 && tokens[p - 1].lower == "for" && unit_text[p - 2]) {
    std::size_t earlier = p - 2;
    while (earlier > 0 && unit_text[earlier]) --earlier;
    if (tokens[earlier].kind == TokenKind::Number) {
      return context_words_around(tokens, earlier, tokens.size() - earlier, &unit_text);
    }
  }
  constexpr std::size_t kMostOwnWords = 2;  // "about", "roughly"
  std::size_t k = p;
  while (k > 0 && p - k < kMostOwnWords && tokens[k - 1].kind == TokenKind::Word) --k;
  if (k == 0 || tokens[k - 1].text != ",") return {};
  const std::size_t comma = k - 1;
  for (std::size_t i = comma; i > 0; --i) {
    const Token& token = tokens[i - 1];
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return {};
    if (is_sentence_end(token) || token.text == "," || token.text == ";" || token.text == ":") break;
  }
  return context_words_around(tokens, comma, tokens.size() - comma);
}

}  // namespace

namespace {

// "Cd 0.30 A 2.2 m2", "ay 6 h 0.55": a letter after a value that is a unit
// ("A" amperes, "h" hours) and the symbol, written as the capability writes
// it, of one of its inputs, with a number right after it, names that number
// where the capability takes no quantity of the unit's dimension: the value
// before it is bare.
bool unit_is_symbol_of_next_value(const ReaderContext& ctx, const TokenList& tokens, std::size_t p,
                                  const UnitReading& unit) {
  const std::size_t at = p + 1;
  if (unit.used != 1 || at + 1 >= tokens.size() || tokens[at].kind != TokenKind::Word ||
      tokens[at + 1].kind != TokenKind::Number || !tokens[at + 1].space_before) {
    return false;
  }
  const auto& inputs = ctx.procedure.inputs;
  const bool symbol = std::any_of(inputs.begin(), inputs.end(),
                                  [&](const pack::InputSpec& input) { return input.symbol == tokens[at].text; });
  const bool unit_taken = std::any_of(inputs.begin(), inputs.end(), [&](const pack::InputSpec& input) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
    return dim && unit_fits_dimension(unit, *dim);
  });
  return symbol && !unit_taken && !units::is_dimensionless(unit.unit.dim);
}

// "the CG 1.2 m behind the front axle and 0.55 m up": a length whose clause
// ends on "up" is how high the thing stands, as "0.55 m high" says.
bool length_said_up(const TokenList& tokens, std::size_t end, const std::optional<UnitReading>& unit) {
  static const units::Dimension kLength = units::parse_unit("m").value().dim;
  const std::size_t at = end + 1;
  if (!unit || !units::dimension_eq(unit->unit.dim, kLength) || at >= tokens.size() || tokens[at].lower != "up") {
    return false;
  }
  const std::size_t next = at + 1;
  return next == tokens.size() || is_sentence_end(tokens[next]) || tokens[next].text == "," ||
         tokens[next].text == ";" || tokens[next].text == ")" || tokens[next].lower == "and";
}

}  // namespace

namespace {

// "M/M/3": the number written for the server letter of a queue's notation,
// where the capability's name writes that notation with the letter ("M/M/c").
std::optional<std::pair<std::size_t, std::int64_t>> servers_in_notation(const pack::Procedure& procedure,
                                                                       const TokenList& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (!is_queue_notation(token) || token.lower.back() != 'c') continue;
    std::size_t digits = token.text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(token.text[digits - 1])) != 0) --digits;
    if (digits == token.text.size() || token.text.size() - digits > 3) continue;
    const TokenList name = tokenize_question(procedure.name);
    const bool named = std::any_of(name.begin(), name.end(), [&](const Token& word) { return word.lower == token.lower; });
    if (named) return std::make_pair(i, static_cast<std::int64_t>(std::stoll(token.text.substr(digits))));
  }
  return std::nullopt;
}

// "M/M/3, λ = 500/h, μ = 200/h per server": the server count the notation
// writes is the value of the input its letter is the symbol of, where no
// value was placed there; one placed there that differs is asked back.
void read_servers_in_notation(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const auto written = servers_in_notation(ctx.procedure, ctx.tokens);
  if (!written) return;
  const std::string& notation = ctx.tokens[written->first].text;
  const std::string symbol(1, ctx.tokens[written->first].lower.back());
  const auto input = std::find_if(ctx.procedure.inputs.begin(), ctx.procedure.inputs.end(),
                                  [&](const pack::InputSpec& i) { return i.symbol == symbol && i.type == "integer"; });
  if (input == ctx.procedure.inputs.end() || written->second < 1) return;
  const auto placed = state.read_inputs.find(symbol);
  if (placed == state.read_inputs.end()) {
    put_input(state.read_inputs, symbol, raw_int(written->second));
    reading.notes.push_back(symbol + " = " + std::to_string(written->second) + " read from '" + notation + "'");
    return;
  }
  const auto* n = std::get_if<std::int64_t>(&placed->second);
  if (n == nullptr || *n != written->second) {
    doubt_value(reading, ValueDoubt{symbol, "'" + notation + "' and the " + symbol + " stated differ: write " + symbol +
                                                " once",
                                    {}});
  }
}

// The number at `p` says again the value at `q`, with the same unit.
bool same_value_at(const TokenList& tokens, std::size_t p, std::size_t q) {
  if (tokens[p].number != tokens[q].number) return false;
  const std::optional<UnitReading> one = read_stated_unit(tokens, p);
  const std::optional<UnitReading> other = read_stated_unit(tokens, q);
  return one.has_value() == other.has_value() && (!one || one->text == other->text);
}

// "N >= 5", "at least 5", "8 s or more": the number at `p` is a bound.
bool bounds_value_at(const TokenList& tokens, std::size_t p) {
  const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
  return bound_before(tokens, p).has_value() || bound_after(tokens, p + 1 + (unit ? unit->used : 0)).has_value();
}

// "n = 5, P(N >= 5) = ?", "h = 4 s -> P(H >= 4 s)?": a value said again in
// the asked phrase, as the bound of the event asked, is the value placed
// already on the other side of it, not one more to place.
// `asked` is the asked phrase, [first, end).
bool said_again_when_asked(const TokenList& tokens, const std::pair<std::size_t, std::size_t>& asked_phrase,
                           const std::vector<std::size_t>& placed, std::size_t p) {
  auto asked = [&](std::size_t k) { return k >= asked_phrase.first && k < asked_phrase.second; };
  // Only a bound of the event ("N >= 5", "at least 5"): a value of the asked
  // phrase that states an input of its own ("the end of the spiral (s = 80
  // m)") is one more value, equal or not.
  return std::any_of(placed.begin(), placed.end(), [&](std::size_t q) {
    const std::size_t in_asked = asked(p) ? p : q;
    return asked(p) != asked(q) && bounds_value_at(tokens, in_asked) && same_value_at(tokens, p, q);
  });
}

// The numbers that the value reader placed by their names before.
std::vector<std::size_t> numbers_placed_before(const TokenList& tokens, const std::vector<bool>& used) {
  std::vector<std::size_t> placed;
  for (std::size_t p = 0; used.size() == tokens.size() && p < tokens.size(); ++p) {
    if (used[p] && tokens[p].kind == TokenKind::Number) placed.push_back(p);
  }
  return placed;
}

// Of the numbers left unplaced, those said again in or out of the asked
// phrase where the other was placed.
void drop_values_said_again_when_asked(const TokenList& tokens, const std::vector<std::size_t>& numbers,
                                       Assignment& assignment) {
  if (assignment.unassigned_rows.empty()) return;
  std::vector<std::size_t> placed;
  for (const auto& pair : assignment.pairs) placed.push_back(numbers[pair.first]);
  const std::pair<std::size_t, std::size_t> asked = find_question_word(tokens);
  std::erase_if(assignment.unassigned_rows,
                [&](std::size_t r) { return said_again_when_asked(tokens, asked, placed, numbers[r]); });
}

constexpr std::size_t kMostWordsOfCountedNoun = 2;

// "timed on 8 days: 15, 18, ... and 19 minutes": a whole number whose noun
// the run of that many numbers follows counts the run's entries.
bool counts_the_run_after(const TokenList& tokens, std::size_t p) {
  const double count = tokens[p].number;
  if (!is_whole(count) || count < 2) return false;
  std::size_t k = p + 1;
  while (k < tokens.size() && tokens[k].kind == TokenKind::Word && k - p <= kMostWordsOfCountedNoun) ++k;
  if (k == p + 1) return false;  // a noun says what is counted
  if (k < tokens.size() && tokens[k].text == ":") ++k;
  std::size_t run = 0;
  while (k < tokens.size() && tokens[k].kind == TokenKind::Number) {
    ++run;
    ++k;
    if (k < tokens.size() && tokens[k].text == ",") ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
  }
  return static_cast<double>(run) == count;
}

void drop_counts_of_runs(const TokenList& tokens, const std::vector<std::size_t>& numbers, Assignment& assignment) {
  std::erase_if(assignment.unassigned_rows, [&](std::size_t r) { return counts_the_run_after(tokens, numbers[r]); });
}

}  // namespace

void read_number_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  read_implied_speeds(ctx, state);
  std::vector<const pack::InputSpec*> inputs = unread_inputs(ctx.procedure, state.read_inputs, InputFamily::Number);
  std::optional<TokenList> counted = with_counts_in_words(ctx, state, inputs);
  // A grade of zero the words state is a value of this placement, at the word that says it.
  const std::vector<WordValue> said_values = grades_said_level(ctx.procedure, ctx.tokens, inputs);
  for (const WordValue& said : said_values) {
    if (!counted) counted = ctx.tokens;
    (*counted)[said.at].kind = TokenKind::Number;
    (*counted)[said.at].number = 0.0;
  }
  const TokenList& tokens = counted ? *counted : ctx.tokens;
  const auto said_value_at = [&](std::size_t p) -> const WordValue* {
    const auto found = std::find_if(said_values.begin(), said_values.end(), [&](const WordValue& v) { return v.at == p; });
    return found == said_values.end() ? nullptr : &*found;
  };
  std::vector<std::size_t> numbers;
  const std::vector<std::size_t> placed_before = numbers_placed_before(tokens, state.used_tokens);
  const std::pair<std::size_t, std::size_t> asked =
      placed_before.empty() ? std::pair<std::size_t, std::size_t>{0, 0} : find_question_word(tokens);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind == TokenKind::Number && !state.used_tokens[p] && !follows_caret(tokens, p) &&
        !said_again_when_asked(tokens, asked, placed_before, p)) {
      numbers.push_back(p);
    }
  }
  // One value for all needs the list of all it stands for ("arrivals at 0, 10 and 15 s").
  const bool list_read = std::any_of(ctx.procedure.inputs.begin(), ctx.procedure.inputs.end(), [&](const pack::InputSpec& input) {
    return input.type == "vector" && state.read_inputs.count(input.symbol) != 0;
  });
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::List)) {
    if (list_read && takes_one_for_all(*input)) inputs.push_back(input);
  }
  std::vector<StringSet> words;
  for (const pack::InputSpec* input : inputs) {
    words.push_back(input_word_set(*input));
    // "exactly 3 cars" names n of "P(exactly n arrivals)".
    for (const pack::OutputSpec& output : ctx.procedure.outputs) {
      for (const std::string& word : words_qualifying_symbol(output.meaning, input->symbol)) words.back().insert(word);
    }
  }
  // The words of each input's meaning, which a short name may cut ("acc" of acceleration).
  std::vector<std::vector<std::string>> names;
  for (const pack::InputSpec* input : inputs) names.push_back(content_words(input->meaning));
  const std::vector<bool> unit_text = unit_text_tokens(tokens);

  struct Stated {
    std::optional<UnitReading> unit;
    bool percent = false;   // "%" or "percent"
    double scale = 1.0;     // of a unit without dimension ("%", "veh")
    units::Dimension dim;   // of the unit; all zero for a bare number
    std::vector<ContextWord> context;
    int slope = 0;          // "downgrade" -1, "upgrade" +1
    bool period = false;    // "every 30 s"
    bool period_of_things = false;  // "a vehicle every 5 s": only a rate where an input takes one
    bool gap = false;       // "a mean headway of 20 s": a period of arrivals only
    bool any_gap = false;   // "minimum headway 10 s" too: never a service time
    std::size_t end = 0;    // the last token of the value and its unit
  };
  std::vector<Stated> stated;
  std::vector<const WordValue*> said_as(numbers.size(), nullptr);
  for (std::size_t p : numbers) {
    Stated s;
    // No unit, no sign: only its own words and the name of what it is.
    if (const WordValue* said = said_value_at(p)) {
      said_as[stated.size()] = said;
      s.context = context_words_around(tokens, p, 0, &unit_text);
      s.context.push_back(ContextWord{said->name, kNamePhraseFactor});
      s.end = p;
      stated.push_back(std::move(s));
      continue;
    }
    s.unit = read_stated_unit(tokens, p);
    if (s.unit && unit_is_symbol_of_next_value(ctx, tokens, p, *s.unit)) s.unit.reset();
    std::size_t extra = s.unit ? s.unit->used : 0;
    const bool unit_of_run = !s.unit && !(p + 1 < tokens.size() && tokens[p + 1].text == "%");
    if (unit_of_run) s.unit = unit_shared_by_run(tokens, p);
    if (s.unit) {
      s.dim = s.unit->unit.dim;
      if (units::is_dimensionless(s.dim)) s.scale = s.unit->unit.scale;
    }
    s.percent = (p + 1 < tokens.size() && tokens[p + 1].text == "%") || (s.unit && s.scale == 0.01);
    if (extra == 0 && p + 1 < tokens.size() && tokens[p + 1].text == "%") extra = 1;
    s.context = context_words_around(tokens, p, extra, &unit_text);
    add_change_words(tokens, p, p + extra, s.context);
    if (length_said_up(tokens, p + extra, s.unit)) s.context.push_back(ContextWord{"high", 1.5f});
    // "15 km/h faster than the car it passes": a comparison states a difference.
    if (p + extra + 2 < tokens.size() && tokens[p + extra + 2].lower == "than" &&
        tokens[p + extra + 1].lower.ends_with("er")) {
      s.context.push_back(ContextWord{"difference", 1.5f});
    }
    complete_short_names(names, words, ctx.index, s.context);
    add_symbol_forms(s.context);
    // "40 arrivals per hour": the thing counted says which rate.
    // "30 cars arrive per hour": so does what they do, written within the rate.
    // "300 arrive each hour": or what they do alone, in a rate read from words.
    const bool rate_in_words = s.unit && s.unit->text.starts_with("1/") && tokens[p + 1].kind == TokenKind::Word;
    if (s.unit && s.unit->used >= 2 && (is_counted_thing(tokens[p + 1].lower) || rate_in_words)) {
      for (std::size_t k = p + 1; k < p + s.unit->used; ++k) {
        const std::string& word = tokens[k].lower;
        if (tokens[k].kind != TokenKind::Word || word == "per" || word == "a" || word == "an") continue;
        s.context.push_back(ContextWord{normalize_word(word), 1.5f});
      }
    }
    const bool names_nothing = std::none_of(words.begin(), words.end(), [&](const StringSet& input_words) {
      return context_score(s.context, input_words, ctx.index.term_weights, WordForms::Inflected) > 0.0f;
    });
    if (names_nothing) {
      for (ContextWord& word : words_of_clause_before(tokens, p, unit_text)) s.context.push_back(std::move(word));
    }
    // "a drag coefficient of 0.33 and 2.0 m^2 of frontal area": a unit written
    // after the next value, which is named after it, is not this one's where
    // its own words name only inputs of another dimension.
    if (s.unit && unit_of_run && next_value_named_after_unit(tokens, p)) {
      const std::vector<std::size_t> named = best_named_inputs(s.context, words, ctx.index.term_weights);
      const bool of_another_dimension = !named.empty() && std::none_of(named.begin(), named.end(), [&](std::size_t c) {
        const std::optional<units::Dimension> dim = ctx.kind_dimension(*inputs[c]);
        return dim ? unit_fits_dimension(*s.unit, *dim) : units::is_dimensionless(s.dim);
      });
      if (of_another_dimension) {
        s.unit.reset();
        s.dim = units::Dimension{};
        s.scale = 1.0;
        s.percent = false;
      }
    }
    if (!s.unit && !s.percent) {
      if (const std::optional<UnitReading> next = unit_of_next_named_value(tokens, p)) {
        const std::vector<std::size_t> named = best_named_inputs(s.context, words, ctx.index.term_weights);
        const bool all_of_its_dimension = std::all_of(named.begin(), named.end(), [&](std::size_t c) {
          const std::optional<units::Dimension> dim = ctx.kind_dimension(*inputs[c]);
          return dim && unit_fits_dimension(*next, *dim);
        });
        if (!named.empty() && all_of_its_dimension) {
          s.unit = next;
          s.dim = next->unit.dim;
        }
      }
    }
    // "red for 50 seconds and green for 30": a bare value after a value of
    // the same kind takes its unit where its own words name an input of
    // that kind best ("green" may name the flow while green as well), but
    // not where they also name one that takes a bare number ("1.5 s for the
    // reaction time and 0.45 for the braking friction").
    if (!s.unit && !s.percent && !stated.empty()) {
      if (const std::optional<UnitReading> before =
              unit_of_value_joined_before(tokens, stated.back().end, stated.back().unit, p)) {
        const std::vector<std::size_t> named = best_named_inputs(s.context, words, ctx.index.term_weights);
        const auto named_dim = [&](std::size_t c) { return ctx.kind_dimension(*inputs[c]); };
        const bool names_its_kind = std::any_of(named.begin(), named.end(), [&](std::size_t c) {
          const std::optional<units::Dimension> dim = named_dim(c);
          return dim && unit_fits_dimension(*before, *dim);
        });
        const bool names_a_bare_number = std::any_of(named.begin(), named.end(), [&](std::size_t c) {
          const std::optional<units::Dimension> dim = named_dim(c);
          return !dim || units::is_dimensionless(*dim);
        });
        if (names_its_kind && !names_a_bare_number) {
          s.unit = before;
          s.dim = before->unit.dim;
        }
      }
    }
    if (!s.unit || units::is_dimensionless(s.dim)) {
      s.slope = slope_direction_after(ctx.pack, tokens, p + extra + 1);
      if (s.slope == 0) s.slope = slope_direction_before(ctx.pack, name_words_before(tokens, p));
      if (s.slope == 0 && s.percent) s.slope = slope_word_beside(ctx.pack, tokens, p, p + extra);
      if (s.slope == 0 && s.percent && tokens[p].number > 0.0 && descends_in_clause(tokens, p)) s.slope = -1;
      // "-2% upgrade" contradicts itself: left for the asker.
      if (s.slope > 0 && tokens[p].number < 0.0) s.slope = 0;
      if (s.slope != 0) s.context.push_back(ContextWord{"grade", 1.5f});
    }
    s.end = p + extra;
    const bool timed = s.unit && !units::is_dimensionless(s.dim);
    // "one each 10 min" is "one every 10 min": "each" only after what arrives.
    const bool every = p > 0 && (tokens[p - 1].lower == "every" ||
                                 (tokens[p - 1].lower == "each" && names_things_arriving(tokens, p - 1)));
    s.period = every && timed;
    s.period_of_things = s.period && names_things_arriving(tokens, p - 1);
    // "a headway exceeds 6.5 s": a gap a bound compares is a threshold, no mean gap.
    s.gap = timed && names_mean_gap(name_words_before(tokens, p)) && !bound_before(tokens, p);
    s.any_gap = timed && names_gap(name_words_before(tokens, p));
    stated.push_back(std::move(s));
  }
  for (std::size_t r = 1; r < numbers.size(); ++r) {
    if (!joins_as_state(tokens, stated[r - 1].end, numbers[r])) continue;
    if (!stated[r - 1].unit || !stated[r].unit || units::dimension_eq(stated[r - 1].dim, stated[r].dim)) continue;
    const std::size_t prev = numbers[r - 1];
    for (ContextWord& word : context_words_around(tokens, prev, tokens.size() - prev, &unit_text)) {
      stated[r].context.push_back(std::move(word));
    }
  }
  // "it can brake at 8 m/s² but my old truck only at 6": where the capability
  // takes a value of another road user beside the asker's own of its kind, the
  // road user a value's clause speaks of names it as the input's own word
  // does, and it is not the other one's.
  std::vector<std::vector<std::size_t>> not_whose(numbers.size());
  if (!asker_followed(tokens)) {
    std::optional<PartyNouns> nouns;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      if (!input_of_other_user(*inputs[c])) continue;
      if (!nouns) nouns = party_nouns(tokens);
      for (std::size_t a = 0; a < inputs.size(); ++a) {
        if (a == c || input_of_other_user(*inputs[a]) || inputs[a]->kind != inputs[c]->kind) continue;
        StringSet other_words = words_only_of(words, c, {a});
        StringSet asker_words = words_only_of(words, a, {c});
        const std::optional<std::string> others = first_word_in(names[c], other_words);
        const std::optional<std::string> askers = first_word_in(names[a], asker_words);
        if (!others || !askers) continue;
        // "the truck can brake at 6 m/s² and the sweeper only at 4": the
        // nouns the question gives each road user name it as its words do.
        other_words.insert(nouns->followed.begin(), nouns->followed.end());
        asker_words.insert(nouns->asked.begin(), nouns->asked.end());
        // Only where every value of their kind is said of one of the two, and
        // of both between them: "cars typically stop at 8 m/s²" is neither's.
        const std::optional<units::Dimension> dim = ctx.kind_dimension(*inputs[c]);
        std::vector<std::pair<std::size_t, RoadUser>> users;
        for (std::size_t r = 0; dim && r < numbers.size(); ++r) {
          const RoadUser user =
              road_user_of_clause(tokens, numbers[r], stated[r].end, other_words, asker_words, road_user_words(ctx.pack));
          if (stated[r].unit && unit_fits_dimension(*stated[r].unit, *dim)) {
            users.emplace_back(r, user);
          } else if (!names_another_input(stated[r].context, words, ctx.index.term_weights, {a, c}) &&
                     take_unit_of_other_party(tokens, numbers, users, r, user, stated)) {
            users.emplace_back(r, user);
          }
        }
        const auto said_of = [&](RoadUser user) {
          return std::any_of(users.begin(), users.end(), [&](const auto& u) { return u.second == user; });
        };
        // A value said of a third road user is neither one's.
        for (const auto& [r, user] : users) {
          if (user == RoadUser::third) not_whose[r].insert(not_whose[r].end(), {a, c});
        }
        std::erase_if(users, [](const auto& u) { return u.second == RoadUser::third; });
        if (said_of(RoadUser::none) || !said_of(RoadUser::asker) || !said_of(RoadUser::other)) continue;
        for (const auto& [r, user] : users) {
          stated[r].context.push_back(ContextWord{user == RoadUser::asker ? *askers : *others, 1.0f});
          not_whose[r].push_back(user == RoadUser::asker ? c : a);
        }
      }
    }
  }
  // "from 40 to 100 km/h", "100 -> 60 km/h": the first value takes the
  // second's unit where it writes none.
  std::vector<std::pair<std::size_t, std::size_t>> from_to;
  for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
    Stated& first = stated[r];
    const Stated& second = stated[r + 1];
    if (!second.unit) continue;
    const bool range = written_as_range(tokens, first.end, numbers[r + 1]);
    if (!range && !written_from_to(tokens, numbers[r], first.end, numbers[r + 1])) continue;
    if (first.unit && !units::dimension_eq(first.dim, second.dim)) continue;
    if (range && !takes_a_change_of(ctx, inputs, *second.unit)) continue;
    if (!first.unit) {
      first.unit = second.unit;
      first.dim = second.dim;
      first.scale = second.scale;
      first.percent = second.percent;
    }
    from_to.emplace_back(r, r + 1);
  }
  // "coast at 90 km/h ... until I'm down to 50": a bare value reached "to" is
  // the final state of the one other value of a dimension the capability
  // takes as an initial and a final input, and is written in its unit.
  for (std::size_t b = 0; b < numbers.size(); ++b) {
    if (stated[b].unit || stated[b].percent || !reached_to(tokens, numbers[b])) continue;
    if (std::any_of(from_to.begin(), from_to.end(), [&](const auto& pair) { return pair.second == b; })) continue;
    std::optional<std::size_t> initial;
    std::size_t changing = 0;
    for (std::size_t a = 0; a < numbers.size(); ++a) {
      if (a == b || !stated[a].unit || units::is_dimensionless(stated[a].dim)) continue;
      if (!takes_a_change_of(ctx, inputs, *stated[a].unit)) continue;
      initial = a;
      ++changing;
    }
    if (changing != 1) continue;
    stated[b].unit = stated[*initial].unit;
    stated[b].dim = stated[*initial].dim;
    from_to.emplace_back(*initial, b);
  }
  // A mean gap between arrivals is the period of an arrival rate, never of a service rate.
  auto period_for = [](const Stated& s, const pack::InputSpec& input) {
    return s.period || (s.gap && input.meaning.find("arrival") != std::string::npos &&
                        input.meaning.find("time is 1/") == std::string::npos);
  };
  // The rate a stated time gives an input, as its period or its mean time; a
  // gap between arrivals is no mean service time.
  auto rate_of = [&](const Stated& s, const pack::InputSpec& input, double x) -> std::optional<std::string> {
    const bool period = period_for(s, input);
    if (s.any_gap && !period) return std::nullopt;
    return rate_from_mean_time(input, ctx.kind_dimension(input), s.unit, x, period);
  };
  // "a vehicle every 5 s" is the rate of the vehicles: no time input takes
  // it where an input takes that rate.
  std::vector<bool> rate_only(stated.size(), false);
  for (std::size_t r = 0; r < stated.size(); ++r) {
    rate_only[r] = stated[r].period_of_things &&
                   std::any_of(inputs.begin(), inputs.end(), [&](const pack::InputSpec* input) {
                     return rate_of(stated[r], *input, 1.0).has_value();
                   });
  }
  auto unit_fits = [&](const Stated& s, const pack::InputSpec& input) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
    if (dim) {
      if (!s.unit) return false;
      if (rate_of(s, input, 1.0)) return true;
      return unit_fits_dimension(*s.unit, *dim) && !rate_only[static_cast<std::size_t>(&s - stated.data())];
    }
    return !s.unit || units::is_dimensionless(s.unit->unit.dim) || in_meaning_unit(input, s.unit, 1.0).has_value();
  };
  ScoreMatrix matrix = repeat_score_row(std::vector<float>(inputs.size(), 0.0f), numbers.size());
  // Whether the value may be the input's at all, whatever its words.
  auto can_take = [&](std::size_t r, std::size_t c) {
    const double x = tokens[numbers[r]].number;
    if (!unit_fits(stated[r], *inputs[c])) return false;
    if (stated[r].slope != 0 && !signed_uphill(*inputs[c])) return false;
    if (said_as[r] != nullptr && said_as[r]->input != inputs[c]) return false;
    return inputs[c]->type != "integer" || (is_whole(x) && !stated[r].percent);
  };
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    // A value whose unit's dimension fits exactly one empty input goes there
    // unless its words clearly say otherwise, as the relation reader places quantities.
    // Among several, the one required input it fits is the one when the others are optional.
    std::size_t fitting = 0;
    std::size_t fitting_required = 0;
    if (!units::is_dimensionless(stated[r].dim)) {
      for (const pack::InputSpec* input : inputs) {
        fitting += unit_fits(stated[r], *input);
        fitting_required += input->required && unit_fits(stated[r], *input);
      }
    }
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      if (!can_take(r, c)) continue;
      matrix[r][c] = context_score(stated[r].context, words[c], ctx.index.term_weights, WordForms::Inflected);
      if (fitting == 1 || (fitting_required == 1 && inputs[c]->required)) {
        matrix[r][c] = matrix[r][c] + kOnlyFittingInputBonus;
      }
    }
  }
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    for (std::size_t c : not_whose[r]) matrix[r][c] = 0.0f;
  }
  std::vector<bool> named_in_order(numbers.size(), false);
  for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
    // One unit written after both, or each its own unit where the words
    // after the second name nothing ("80000 N/rad and 90000 N/rad"): a value
    // whose nearest words name an input is named by them instead.
    const std::size_t joint = stated[r].end + 1;
    if (numbers[r + 1] != joint + 1 || tokens[joint].lower != "and") continue;
    const bool second_names_nothing =
        std::all_of(matrix[r + 1].begin(), matrix[r + 1].end(), [](float cell) { return cell == 0.0f; });
    if (joint != numbers[r] + 1 && !second_names_nothing) continue;
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      if (can_take(r, c) && can_take(r + 1, c)) columns.push_back(c);
    }
    const auto pair = columns.size() >= 2 ? inputs_named_in_order(tokens, numbers[r], words, columns) : std::nullopt;
    if (!pair) continue;
    for (std::vector<float>& row : matrix) row[pair->first] = row[pair->second] = 0.0f;
    std::fill(matrix[r].begin(), matrix[r].end(), 0.0f);
    std::fill(matrix[r + 1].begin(), matrix[r + 1].end(), 0.0f);
    matrix[r][pair->first] = matrix[r + 1][pair->second] = 1.0f;
    named_in_order[r] = named_in_order[r + 1] = true;
  }
  // A value written right after the compound name of exactly one input it
  // fits ("speed difference", "passing speed") is that input's.
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    const std::vector<std::string> before = name_words_before(tokens, numbers[r]);
    if (before.size() < 2) continue;
    std::optional<std::size_t> named;
    std::size_t count = 0;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      if (matrix[r][c] > 0.0f && written_name_of(*inputs[c], before)) {
        named = c;
        ++count;
      }
    }
    if (count == 1) matrix[r][*named] = matrix[r][*named] * kNamePhraseFactor;
  }
  // "from" and "to" name the initial and the final input of the pair the two
  // values fit (or the state before and after a change: "normal", "reduced"),
  // above any other words.
  std::vector<bool> named_by_from_to(numbers.size(), false);
  for (const auto& [a, b] : from_to) {
    std::vector<const pack::InputSpec*> candidates;
    for (const pack::InputSpec* input : inputs) {
      if (unit_fits(stated[a], *input) && unit_fits(stated[b], *input)) candidates.push_back(input);
    }
    std::optional<InitialAndFinal> pair = initial_and_final(candidates);
    if (!pair) pair = initial_and_final(candidates, true);
    if (!pair) continue;
    const auto column_of = [&](const pack::InputSpec* input) {
      return static_cast<std::size_t>(std::find(inputs.begin(), inputs.end(), input) - inputs.begin());
    };
    const std::size_t initial = column_of(pair->initial);
    const std::size_t final = column_of(pair->final);
    for (std::vector<float>& row : matrix) row[initial] = row[final] = 0.0f;
    std::fill(matrix[a].begin(), matrix[a].end(), 0.0f);
    std::fill(matrix[b].begin(), matrix[b].end(), 0.0f);
    matrix[a][initial] = matrix[b][final] = 1.0f;
    named_by_from_to[a] = named_by_from_to[b] = true;
  }
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    if (said_as[r] != nullptr) std::fill(matrix[r].begin(), matrix[r].end(), 0.0f);
  }
  Assignment assignment = assign_by_margin(matrix, kNumberMargin);
  {
    std::vector<std::vector<ContextWord>> contexts;
    for (const Stated& s : stated) contexts.push_back(s.context);
    std::vector<bool> required;
    for (const pack::InputSpec* input : inputs) required.push_back(input->required);
    place_left_values(matrix, kNumberMargin, words, required, contexts, ctx.index.term_weights, assignment);
  }
  // A value said in words goes to its input once the stated values are
  // placed, where none took it ("grade -3 % on the level stretch" is -3 %);
  // a zero stated for that input too ("on the flat, 0 % grade") is the same
  // value, and one its input did not take says nothing more.
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    if (said_as[r] == nullptr) continue;
    const auto placed = std::find_if(assignment.pairs.begin(), assignment.pairs.end(), [&](const auto& pair) { return pair.first == r; });
    if (placed != assignment.pairs.end()) {
      assignment.unassigned_columns.push_back(placed->second);
      assignment.pairs.erase(placed);
    }
    const std::size_t c = static_cast<std::size_t>(std::find(inputs.begin(), inputs.end(), said_as[r]->input) - inputs.begin());
    take_open_column(assignment, r, c);
  }
  std::erase_if(assignment.unassigned_rows, [&](std::size_t r) {
    return said_as[r] != nullptr ||
           (tokens[numbers[r]].number == 0.0 && std::any_of(assignment.pairs.begin(), assignment.pairs.end(), [&](const auto& pair) {
              return said_as[pair.first] != nullptr && can_take(r, pair.second);
            }));
  });
  place_initial_and_final_in_order(inputs, [&](std::size_t r, std::size_t c) { return unit_fits(stated[r], *inputs[c]); },
                                   assignment);
  {
    // A rate left alone with one rate input goes there once the other side
    // of a queue was placed ("10 s service each" of mu leaves "900 veh/h in"
    // to lam); two rates left are never told apart by order.
    std::vector<bool> said;
    for (const Stated& s : stated) said.push_back(s.unit && !units::is_dimensionless(s.dim) && !s.context.empty());
    place_last_by_unit(inputs, said, matrix, [&](std::size_t r, std::size_t c) { return can_take(r, c); },
                       assignment);
  }

  // "accelerates and brakes at 1.2 m/s²", "front and rear cornering
  // stiffness 80000 N/rad": one value after two names joined by "and", each
  // the name of one input alone, is the value of both. Not where a second
  // value follows it in the same way, as the names are then said in order.
  for (std::size_t r = 0; r < numbers.size(); ++r) {
    if (named_in_order[r] || named_by_from_to[r]) continue;
    if (r + 1 < numbers.size() && named_in_order[r + 1]) continue;
    const auto placed = std::find_if(assignment.pairs.begin(), assignment.pairs.end(),
                                     [&](const auto& pair) { return pair.first == r; });
    const bool left = std::find(assignment.unassigned_rows.begin(), assignment.unassigned_rows.end(), r) !=
                      assignment.unassigned_rows.end();
    if (placed == assignment.pairs.end() && !left) continue;
    std::vector<std::size_t> columns;
    for (std::size_t c : assignment.unassigned_columns) {
      if (can_take(r, c)) columns.push_back(c);
    }
    if (placed != assignment.pairs.end()) columns.push_back(placed->second);
    const auto both = columns.size() >= 2 ? inputs_named_in_order(tokens, numbers[r], words, columns) : std::nullopt;
    if (!both) continue;
    const std::size_t own = placed != assignment.pairs.end() ? placed->second : both->first;
    if (own != both->first && own != both->second) continue;
    for (const std::size_t c : {both->first, both->second}) take_open_column(assignment, r, c);
    drop_index(assignment.unassigned_rows, r);
  }

  // One number with no words left for the one required input that says nothing of its own.
  std::vector<std::size_t> required_left;
  for (std::size_t c : assignment.unassigned_columns) {
    if (inputs[c]->required) required_left.push_back(c);
  }
  if (assignment.unassigned_rows.size() == 1 && required_left.size() == 1) {
    const std::size_t r = assignment.unassigned_rows.front();
    const std::size_t c = required_left.front();
    const pack::InputSpec& input = *inputs[c];
    const double x = tokens[numbers[r]].number;
    bool all_zero = true;
    for (float cell : matrix[r]) all_zero &= cell == 0.0f;
    bool meaning_silent = true;
    for (const std::string& word : content_words(input.meaning)) {
      if (!is_generic_data_word(word) && utf8_char_count(word) >= 2) meaning_silent = false;
    }
    bool names_output = false;
    for (const pack::OutputSpec& output : ctx.procedure.outputs) {
      if (context_score(stated[r].context, string_set_from_list(content_words(output.meaning)),
                        ctx.index.term_weights) > 0.0f) {
        names_output = true;
        break;
      }
    }
    const bool unitless = !stated[r].unit || units::is_dimensionless(stated[r].unit->unit.dim);
    if (all_zero && !ctx.kind_dimension(input) && (input.type != "integer" || is_whole(x)) && unitless &&
        meaning_silent && !names_output) {
      assignment.pairs.emplace_back(r, c);
      assignment.unassigned_rows.clear();
    }
  }

  // The words written before a value (not those after it, nor those of the
  // asked phrase) describe a result only when they fit a result of the value's
  // dimension better than the input.
  std::vector<bool> before_stop = unit_text;
  if (const std::optional<std::size_t> start = asked_phrase_start(tokens)) {
    const std::size_t end = asked_phrase_end(tokens, *start, find_question_word(tokens).second, &unit_text);
    for (std::size_t i = *start; i < end && i < before_stop.size(); ++i) before_stop[i] = true;
  }
  std::vector<StringSet> output_words;
  std::vector<units::Dimension> output_dims;
  for (const pack::OutputSpec& output : ctx.procedure.outputs) {
    output_words.push_back(output_word_set(output));
    auto kind = ctx.pack.kinds.find(output.kind);
    output_dims.push_back(kind == ctx.pack.kinds.end() ? units::Dimension{} : kind->second.dim);
  }
  for (const auto& [r, c] : assignment.pairs) {
    // "a truck every 4 min": the thing named before a period arrives; it describes no result.
    if (named_by_from_to[r] || named_in_order[r] || stated[r].period_of_things || said_as[r] != nullptr) continue;
    const std::size_t p = numbers[r];
    const std::vector<ContextWord> before = context_words_around(tokens, p, tokens.size() - p, &before_stop);
    const StringSet& input_words = input_word_set(*inputs[c]);
    const float own_before = context_score(before, input_words, ctx.index.term_weights, WordForms::Inflected);
    // "3 booths", "40 m along the spiral": the words right after a value name it as those before do.
    const float own_named = std::max(
        own_before, context_score(stated[r].context, input_words, ctx.index.term_weights, WordForms::Inflected));
    // A mean gap read as its rate is a value of the rate's dimension.
    const std::optional<units::Dimension> input_dim = ctx.kind_dimension(*inputs[c]);
    const bool as_rate = rate_of(stated[r], *inputs[c], 1.0).has_value();
    const units::Dimension value_dim = as_rate ? *input_dim : stated[r].dim;
    std::vector<const StringSet*> results_of_dimension;
    for (std::size_t o = 0; o < output_words.size(); ++o) {
      if (units::dimension_eq(output_dims[o], value_dim)) results_of_dimension.push_back(&output_words[o]);
    }
    std::vector<ContextWord> after = context_words_after(tokens, p, stated[r].end - p);
    // "40 m along a 90 m spiral": the noun the next value is of, after its
    // article, is what this one runs along.
    const std::size_t next = stated[r].end + 2;
    if (next + 1 < tokens.size() && tokens[next - 1].kind == TokenKind::Word && tokens[next - 1].lower != "and" &&
        tokens[next - 1].lower != "or" && (tokens[next].lower == "a" || tokens[next].lower == "an")) {
      const auto of_next = std::find(numbers.begin(), numbers.end(), next + 1);
      if (of_next != numbers.end()) {
        const Stated& s = stated[static_cast<std::size_t>(of_next - numbers.begin())];
        for (ContextWord& word : context_words_after(tokens, next + 1, s.end - next - 1)) after.push_back(std::move(word));
      }
    }
    const bool asked_at_value = after_words_name_input_alone(after, input_words, results_of_dimension);
    for (std::size_t o = 0; o < output_words.size(); ++o) {
      if (!units::dimension_eq(output_dims[o], value_dim)) continue;
      const StringSet qualifiers = words_qualifying_symbol(ctx.procedure.outputs[o].meaning, inputs[c]->symbol);
      // "exactly 3 cars" holds only where that result is the one asked; the
      // words all such results share ("probability of") qualify none of them.
      const bool qualified = std::any_of(before.begin(), before.end(), [&](const ContextWord& w) {
        return qualifiers.count(w.word) != 0;
      });
      // "Give x and y of the point 60 m along": a result named by its own
      // symbol before the value is asked there, whatever names the value after it.
      const float own = qualified || symbol_written_before(tokens, p, ctx.procedure.outputs[o].symbol) ? own_before
                                                                                                        : own_named;
      if (context_score(before, output_words[o], ctx.index.term_weights) <= own) continue;
      if (asked_at_value && !qualified &&
          !result_stated_before(tokens, p, output_words[o], ctx.procedure.outputs[o].symbol)) {
        continue;
      }
      StringSet result_words = output_words[o];
      for (const std::string& word : qualifiers) result_words.erase(word);
      // Words every result of this dimension shares ("probability" of P(exactly n),
      // P(at most n), P(at least n)) tell no result from another.
      for (const std::string& word : words_shared_by_dimension(output_words, output_dims, o)) result_words.erase(word);
      const std::string doubt =
          "the words before " + tokens[numbers[r]].text + " describe a result, not " + inputs[c]->symbol;
      if (context_score(before, result_words, ctx.index.term_weights) <= own) {
        if (qualified) {
          state.qualified_values.push_back(QualifiedValue{ctx.procedure.outputs[o].symbol, inputs[c]->symbol, doubt});
        }
        continue;
      }
      doubt_value(reading, ValueDoubt{inputs[c]->symbol, doubt, {}});
      break;
    }
  }
  for (const auto& [r, c] : assignment.pairs) {
    const pack::InputSpec& input = *inputs[c];
    if (const WordValue* said = said_as[r]) {
      put_input(state.read_inputs, input.symbol, raw_float(0.0));
      reading.notes.push_back(input.symbol + " = 0 read from '" +
                              written_tokens(ctx.tokens, said->words.first, said->words.second + 1) + "'");
      continue;
    }
    const Token& number = tokens[numbers[r]];
    const double x = stated[r].slope == 0 ? number.number : stated[r].slope * std::fabs(number.number);
    RawInput value;
    if (std::optional<std::string> rate = rate_of(stated[r], input, x)) {
      value = raw_text(*rate);
      reading.made_values.push_back(MadeValue{input.symbol, number.text});
    } else if (ctx.kind_dimension(input)) {
      value = raw_text(with_unit(number, *stated[r].unit));
    } else if (const std::optional<double> converted = in_meaning_unit(input, stated[r].unit, x)) {
      value = raw_float(*converted);
    } else if (stated[r].percent && lower_text(input.meaning).find("percent") != std::string::npos) {
      value = input.type == "integer" ? raw_int(truncated_int(x)) : raw_float(x);
    } else if (stated[r].scale != 1.0) {
      // "-0.02 per cent" of a value per money unit may be per cent coin as well as a percentage.
      if (words_at(tokens, numbers[r] + 1, {"per", "cent"}) &&
          lower_text(input.meaning).find("money") != std::string::npos) {
        const std::string doubt = "'" + number.text + " per cent' may be a percentage or a value per cent of money: write " +
                                  input.symbol + " as a percentage or per money unit";
        doubt_value(reading, ValueDoubt{input.symbol, doubt, {}});
      }
      value = raw_float(x * stated[r].scale);
    } else if (input.type == "integer") {
      value = raw_int(truncated_int(x));
    } else {
      value = stated[r].unit ? raw_float(x) : bare_fraction_value(input, x, reading);
    }
    if (const double* one = std::get_if<double>(&value); one != nullptr && takes_one_for_all(input)) {
      value = raw_json(JsonValue::array(JsonArray{JsonValue::from_double(*one)}));
    }
    // A grade signed by its direction in words is still the number written.
    if (x != number.number) reading.made_values.push_back(MadeValue{input.symbol, number.text});
    put_input(state.read_inputs, input.symbol, std::move(value));
  }
  drop_values_said_again_when_asked(tokens, numbers, assignment);
  drop_counts_of_runs(tokens, numbers, assignment);
  reading.unread += assignment.unassigned_rows.size();
  for (std::size_t r : assignment.unassigned_rows) state.unplaced_numbers.push_back(numbers[r]);
  // An optional count left to its default while the question counts
  // something in words ("two ticket windows") may be that count: ask.
  for (const pack::InputSpec* input : inputs) {
    if (input->required || input->type != "integer" || ctx.kind_dimension(*input) ||
        state.read_inputs.count(input->symbol) != 0) {
      continue;
    }
    if (const std::optional<std::string> word = unplaced_count_word(tokens, state)) {
      reading.doubts.push_back("the count '" + *word + "' could not be placed; give " + input->symbol +
                               " as a number");
    }
  }
  read_servers_in_notation(ctx, state, reading);
}

namespace {

// Whether a stated number placed nowhere could be the input's value, or an
// entry of its list: a unit of its kind, or a bare number on an input
// without one.
bool could_be_value_of(const ReaderContext& ctx, const pack::InputSpec& input, const RawInput& value,
                       const std::optional<UnitReading>& unit, double x) {
  if (const std::optional<units::Dimension> dim = ctx.kind_dimension(input)) {
    return unit && unit_fits_dimension(*unit, *dim);
  }
  if (unit && !units::is_dimensionless(unit->unit.dim)) return false;
  if (input.type == "integer" && !is_whole(x)) return false;
  if (const auto* list = std::get_if<JsonValue>(&value)) {
    return list->is_array() && list_depth(*list) == 1;
  }
  return std::holds_alternative<double>(value) || std::holds_alternative<std::int64_t>(value);
}

// Stated numbers placed nowhere: left over by the number inputs, or stopped
// by a word beside them that no reader reads ("100 km/h, actually 110 km/h",
// "or rather", "no wait"), which may take an earlier value back.
std::vector<std::size_t> numbers_placed_nowhere(const TokenList& tokens, const ReaderState& state) {
  std::vector<std::size_t> numbers;
  for (std::size_t p : state.unplaced_numbers) {
    if (!tokens[p].unreadable) numbers.push_back(p);
  }
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind == TokenKind::Number && tokens[p].stopped) numbers.push_back(p);
  }
  return numbers;
}

// "100 km/h, er, 110": a bare number a few words after a value with a unit,
// no other number between, may say that value again in its unit.
std::optional<UnitReading> unit_of_value_just_before(const TokenList& tokens, std::size_t p) {
  constexpr std::size_t kWidestGap = 4;  // ", or rather", "- scratch that,"
  for (std::size_t q = p; q-- > 0;) {
    if (is_sentence_end(tokens[q]) || tokens[q].text == ";") return std::nullopt;
    if (tokens[q].kind != TokenKind::Number) continue;
    std::optional<UnitReading> unit = read_stated_unit(tokens, q);
    const std::size_t end = q + 1 + (unit ? unit->used : 0);
    return unit && end <= p && p - end <= kWidestGap ? unit : std::nullopt;
  }
  return std::nullopt;
}

// A stated value that could be an input's and was placed nowhere speaks
// against the value the input holds ("42 m, I mean 46 m"; "100 km/h,
// actually 110 km/h"; a list that leaves out an entry): the reading is
// incomplete already, and the form gets neither value.
void hold_back_contested_values(const ReaderContext& ctx, const ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  for (std::size_t p : numbers_placed_nowhere(tokens, state)) {
    std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    if (!unit) unit = unit_of_value_just_before(tokens, p);
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    for (const pack::InputSpec& input : ctx.procedure.inputs) {
      const auto placed = state.read_inputs.find(input.symbol);
      if (placed == state.read_inputs.end() || !could_be_value_of(ctx, input, placed->second, unit, tokens[p].number)) {
        continue;
      }
      const bool list = std::holds_alternative<JsonValue>(placed->second);
      hold_back_value(reading, input.symbol,
                      // Unquoted: a grade signed by its direction is no longer as written.
                      written_tokens(tokens, p, after) + " was stated too and placed nowhere: it may be " +
                          (list ? "an entry of " : "the value of ") + input.symbol + "; write the one meant");
    }
  }
}

}  // namespace

void check_placed_lists(const ReaderContext& ctx, const ReaderState& state, Reading& reading) {
  constexpr std::size_t kWidestGap = 2;  // "-0.5, bus -1.2": a comma and an item's label
  const TokenList& tokens = ctx.tokens;
  // Nothing but a comma, "and", a bracket or a label between the two.
  auto joined = [&](std::size_t from, std::size_t to) {
    if (to - from > kWidestGap) return false;
    for (std::size_t k = from; k < to; ++k) {
      if (tokens[k].kind == TokenKind::Number || is_sentence_end(tokens[k]) || tokens[k].text == ":") return false;
    }
    return true;
  };
  // Numbers no input took: left over by the number inputs, or unreadable
  // ("350 vehicels": asked back for the word).
  std::vector<std::size_t> left = state.unplaced_numbers;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind == TokenKind::Number && tokens[p].unreadable) left.push_back(p);
  }
  for (const PlacedList& run : state.placed_lists) {
    if (!run.doubt.empty()) hold_back_value(reading, run.symbol, run.doubt);  // its doubt is said already
    if (run.bracketed) continue;
    for (std::size_t p : left) {
      const bool next_to_run = p < run.first ? joined(p + 1, run.first) : p > run.last && joined(run.last + 1, p);
      if (!next_to_run) continue;
      const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
      // A quantity of its own, unless the value reader stopped it: then it may
      // be the run's last entry with the run's unit ("47, 71 km/h <zorp>").
      if (!tokens[p].stopped && unit && !units::is_dimensionless(unit->unit.dim)) continue;
      doubt_value(reading, ValueDoubt{run.symbol,
                                      "the list read for " + run.symbol + " may leave out " + tokens[p].text +
                                          ", which was placed nowhere: write the list in brackets",
                                      {}});
      break;
    }
  }
  // After the lists' own doubts, which say more.
  hold_back_contested_values(ctx, state, reading);
}

namespace {

// A named method may be written possessive ("Siegloch's formula"): its word
// is the name itself.
std::vector<std::string> words_without_possessive(const TokenList& tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    const bool possessive = token.lower.size() > 2 && token.lower.ends_with("'s");
    const std::string_view name = std::string_view(token.lower).substr(0, token.lower.size() - (possessive ? 2 : 0));
    for (const std::string& piece : split_text(name, '-')) {
      if (!piece.empty()) words.push_back(without_apostrophes(piece));
    }
  }
  return words;
}

// "FWD" for "front-wheel drive": the initials of a phrase of several words
// in the input's meaning that holds the choice's name name that choice too.
bool initials_name_choice(const std::vector<std::string>& words, const pack::InputSpec& input,
                          const std::string& choice) {
  std::string phrase;
  auto check = [&]() {
    std::vector<std::string> pieces;
    for (const std::string& word : split_text(phrase, ' ')) {
      for (const std::string& piece : split_text(word, '-')) {
        if (!piece.empty()) pieces.push_back(piece);
      }
    }
    phrase.clear();
    if (pieces.size() < 2 || std::find(pieces.begin(), pieces.end(), choice) == pieces.end()) return false;
    std::string initials;
    for (const std::string& piece : pieces) initials += piece.front();
    return std::find(words.begin(), words.end(), initials) != words.end();
  };
  for (const char c : utf8_lower(input.meaning)) {
    if (std::string_view("(),;:").find(c) == std::string_view::npos) {
      phrase += c;
    } else if (check()) {
      return true;
    }
  }
  return check();
}

// "rear-wheel-drive car ... front axle": of several choices written, the one
// written in a phrase of several words of the input's meaning ("rear-wheel
// drive"); none when no such phrase or several are written.
std::optional<std::string> choice_named_in_phrase(const std::vector<std::string>& words, const pack::InputSpec& input,
                                                  const std::vector<const std::string*>& matches) {
  std::string meaning = utf8_lower(input.meaning);
  for (char& c : meaning) {
    if (std::string_view("(),;:").find(c) != std::string_view::npos) c = '|';
  }
  std::optional<std::string> found;
  auto name = [&](const std::string& choice) {
    if (found && *found != choice) return false;
    found = choice;
    return true;
  };
  for (const std::string& phrase : split_text(meaning, '|')) {
    const std::vector<std::string> pieces = phrase_words(phrase);
    if (pieces.size() < 2) continue;
    for (const std::string* choice : matches) {
      if (std::find(pieces.begin(), pieces.end(), *choice) == pieces.end()) continue;
      // The phrase whole, or its choice word and its head alone ("rear drive", "rear-drive").
      const bool written = contains_run(words, pieces) || contains_run(words, {*choice, pieces.back()});
      if (written && !name(*choice)) return std::nullopt;
    }
  }
  // Its initials ("RWD") name it as the phrase does.
  for (const std::string* choice : matches) {
    if (initials_name_choice(words, input, *choice) && !name(*choice)) return std::nullopt;
  }
  return found;
}

}  // namespace

void read_choice_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const std::vector<std::string> words = words_without_possessive(ctx.tokens);
  for (const pack::InputSpec* input : unread_inputs(ctx.procedure, state.read_inputs, InputFamily::Choice)) {
    std::vector<const std::string*> matches;
    for (const std::string& choice : input->choices) {
      if (phrase_occurs(words, choice) || initials_name_choice(words, *input, choice)) matches.push_back(&choice);
    }
    if (matches.size() == 1) {
      put_input(state.read_inputs, input->symbol, raw_text(*matches.front()));
    } else if (const std::optional<std::string> named = choice_named_in_phrase(words, *input, matches);
               matches.size() > 1 && named) {
      put_input(state.read_inputs, input->symbol, raw_text(*named));
    } else if (matches.size() > 1) {
      reading.doubts.push_back("several values of " + input->symbol + " are written");
    }
  }
}

}  // namespace qv::ask
