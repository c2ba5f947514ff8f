#include "ask/answer/value_qualifiers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ask/answer/result_checks.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "num/float_text.h"
#include "units/units.h"
#include "values/bounds.h"
#include "values/number_words.h"
#include "values/qualifiers.h"

namespace qv::ask {

namespace {

// A count of items the question gives: "four phases", the entries of a list
// "of each phase", the number of servers read.
struct ItemCount {
  double count = 0.0;
  std::string items;  // plural, for the note ("phases", "servers")
};

// "phase": "phases", "approach": "approaches"; a word already plural stays.
std::string plural(const std::string& noun) {
  if (noun.ends_with("s")) return noun;
  return noun + (noun.ends_with("ch") || noun.ends_with("sh") || noun.ends_with("x") ? "es" : "s");
}

// Money is counted in its units: "per dollar", "per euro" are per money unit.
constexpr std::array<std::string_view, 7> kMoneyWords{"dollar", "euro", "cent", "yen", "yuan", "rupee", "franc"};

std::string item_name(const std::string& word) {
  std::string name = normalize_word(word);
  if (std::find(kMoneyWords.begin(), kMoneyWords.end(), name) != kMoneyWords.end()) return "money";
  if (name == "period") return "interval";  // a counting period is an interval
  return name;
}

bool same_item(const std::string& a, const std::string& b) { return item_name(a) == item_name(b); }

// The words of a meaning in order, lower case.
std::vector<std::string> meaning_words(const std::string& meaning) {
  std::vector<std::string> words;
  for (const Token& token : tokenize_question(meaning)) {
    if (token.kind == TokenKind::Word) words.push_back(token.lower);
  }
  return words;
}

bool is_total(const pack::InputSpec& input) {
  const std::vector<std::string> words = meaning_words(short_meaning(input.meaning));
  return std::find(words.begin(), words.end(), "total") != words.end();
}

// A meaning that says what the value is of ("cornering stiffness of the front axle").
bool of_a_whole(const std::vector<std::string>& words) {
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    if (words[k] == "of" && (words[k + 1] == "the" || words[k + 1] == "a" || words[k + 1] == "an")) return true;
  }
  return false;
}

bool names_item(const std::vector<std::string>& words, const std::string& item) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return same_item(w, item); });
}

// "train mass" of "each car weighs 45 t": the meaning names a counted thing
// other than the counted item, a whole the item may be one of.
bool names_whole_apart(const std::vector<std::string>& words, const std::string& item) {
  if (!is_counted_thing(normalize_word(item)) && !is_counted_thing(item)) return false;
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return is_counted_thing(w) && !same_item(w, item); });
}

const RawInput* read_value(const Reading& reading, const std::string& symbol) {
  for (const auto& [name, value] : reading.inputs) {
    if (name == symbol) return &value;
  }
  return nullptr;
}

// The input that counts items ("number of servers (booths, lanes ...)") and
// what it counts.
bool is_count_input(const pack::InputSpec& input) { return input.meaning.rfind("number of ", 0) == 0; }

// The count of `item` (any item of `input` where empty) the reading or the
// question gives.
std::optional<ItemCount> count_of(const pack::Procedure& procedure, const Reading& reading, const TokenList& tokens,
                                  const pack::InputSpec& input, const std::string& item) {
  std::vector<std::string> items = items_of_meaning(input.meaning);
  if (!item.empty()) items = {item};
  auto wanted = [&](const std::vector<std::string>& words) {
    return std::any_of(items.begin(), items.end(), [&](const std::string& i) { return names_item(words, i); });
  };
  for (const pack::InputSpec& other : procedure.inputs) {
    if (&other == &input) continue;
    const RawInput* value = read_value(reading, other.symbol);
    if (value == nullptr) continue;
    if (is_count_input(other) && (item.empty() || wanted(meaning_words(other.meaning)))) {
      const std::string counted = other.label.rfind("number of ", 0) == 0 ? other.label.substr(10) : "items";
      if (const auto* n = std::get_if<std::int64_t>(value)) return ItemCount{static_cast<double>(*n), counted};
      if (const auto* x = std::get_if<double>(value)) return ItemCount{*x, counted};
    }
    // "critical flow ratio of each phase": one entry per phase.
    const std::vector<std::string> of_each = items_of_meaning(other.meaning);
    const auto* list = std::get_if<JsonValue>(value);
    if (list != nullptr && list->as_array() != nullptr && wanted(of_each)) {
      const std::string counted = plural(item.empty() ? of_each.front() : item);
      return ItemCount{static_cast<double>(list->as_array()->size()), counted};
    }
  }
  // "four phases", "5 booths", "three-phase".
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    std::optional<double> n;
    if (tokens[k].kind == TokenKind::Number && !tokens[k].unreadable) n = tokens[k].number;
    if (tokens[k].kind == TokenKind::Word) {
      if (const std::optional<int> word = number_word_value(tokens[k].lower)) n = *word;
    }
    if (!n || *n < 1.0 || *n != std::floor(*n)) continue;
    std::size_t noun = k + 1;
    if (tokens[noun].text == "-" && !tokens[noun].space_before && noun + 1 < tokens.size()) ++noun;
    if (tokens[noun].kind == TokenKind::Word && wanted({tokens[noun].lower})) {
      return ItemCount{*n, plural(item.empty() ? tokens[noun].lower : item)};
    }
  }
  return std::nullopt;
}

std::optional<RawInput> scaled(const RawInput& value, const Token& number, double factor, std::string& shown) {
  const double x = number.number * factor;
  if (const auto* text = std::get_if<std::string>(&value); text != nullptr && text->rfind(number.text, 0) == 0) {
    shown = complex_part_text(x) + text->substr(number.text.size());
    return RawInput{shown};
  }
  if (const auto* y = std::get_if<double>(&value)) {
    shown = complex_part_text(*y * factor);
    return RawInput{*y * factor};
  }
  return std::nullopt;
}

// "whats the max flow the lane can carry", "Capacity per lane?": the asked
// phrase, written after the value and its qualifier and before any value
// of its own, names the item, so the result is asked of one such item.
bool asked_of_one(const TokenList& tokens, const ValueQualifier& qualifier) {
  const TokenList leading = leading_asked_clause(tokens);  // "... a lane can carry, and at what speed?"
  const std::optional<std::size_t> start = asked_phrase_start(leading);
  if (!start) return false;
  const std::size_t end = std::max(*start, find_question_word(leading).second);
  for (std::size_t k = *start; k < end && k < leading.size(); ++k) {
    if (leading[k].kind == TokenKind::Number || leading[k].kind == TokenKind::List) return false;
    // The value's own qualifier ("0.15 - per approach?") asks nothing of one.
    if (k < qualifier.last) continue;
    if (leading[k].kind == TokenKind::Word && same_item(leading[k].lower, qualifier.noun)) return true;
  }
  return false;
}

// "200 veh/mi", "1800 veh/h": a value whose unit counts things over a length
// or a time (every exponent of its dimension negative or none), which a
// count of items shares out; not a speed, a length, a mass or a time.
bool counts_things_over(const TokenList& tokens, std::size_t p) {
  const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
  if (!unit || units::is_dimensionless(unit->unit.dim)) return false;
  const auto& exps = unit->unit.dim.exps;
  return std::all_of(exps.begin(), exps.end(), [](const units::Ratio& e) { return e.num <= 0; });
}

// What to do with the value at `p` placed on `input`.
struct Verdict {
  std::optional<std::string> doubt = std::nullopt;
  double factor = 1.0;
  std::optional<ItemCount> count = std::nullopt;
};

// "Four phases, 3 s lost each" of a total lost time: an "each" without an
// item of its own is of the items counted before the value, where the
// capability's inputs are of such items (a flow ratio "of each phase").
std::optional<std::string> capability_item_counted_before(const pack::Procedure& procedure, const TokenList& tokens,
                                                          std::size_t p) {
  const std::optional<std::string> item = item_counted_before(tokens, p);
  if (!item) return std::nullopt;
  const bool of_capability = std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& i) {
    return names_item(items_of_meaning(i.meaning + "; " + i.note), *item);
  });
  return of_capability ? item : std::nullopt;
}

Verdict judge(const pack::Procedure& procedure, const Reading& reading, const TokenList& tokens,
              const pack::InputSpec& input, const ValueQualifier& qualifier, const std::string& written, bool before,
              std::size_t p) {
  const std::string named = input.symbol + " (" + short_meaning(input.meaning) + ")";
  const std::string quoted = "'" + written + "'";
  // The note says what the meaning leaves out ("per cycle" of a total lost time).
  const std::vector<std::string> own_items = items_of_meaning(input.meaning + "; " + input.note);
  const bool total = is_total(input);
  if (qualifier.kind == QualifierKind::source) return {};
  if (qualifier.kind == QualifierKind::all) {
    if (total) return {};
    if (own_items.empty()) {
      if (before) return {};
      return {quoted + " is for all of them, and " + named + " is not a total: write it as " + input.symbol + " is meant"};
    }
    std::optional<ItemCount> count = count_of(procedure, reading, tokens, input, qualifier.noun);
    if (!count) {
      return {quoted + " is for all of them, and " + named + " is of each: write how many there are, or " +
              input.symbol + " of each"};
    }
    return {std::nullopt, 1.0 / count->count, count};
  }
  // Of one item.
  const std::vector<std::string> meaning = meaning_words(input.meaning);
  // "12 s per cycle" of a "total lost time per cycle"; "3.5 m per lane" of a lane width.
  const bool meant_so = qualifier.noun.empty() ? !total
                                               : names_item(own_items, qualifier.noun) ||
                                                     (!total && names_item(meaning, qualifier.noun));
  if (meant_so) return {};
  // "jam density 200 veh/mi per lane, whats the max flow the lane can carry":
  // a count over a length or a time of one item where the result is asked
  // of one, and no count of them is given, is the value of the item asked
  // of; not where the input is of a whole the item is a part of, nor per a
  // thing that arrives or is served ("20 s per car": whose time it is, the
  // question's subject does not tell), nor a speed ("95 km/h /lane").
  const bool counted_thing = is_counted_thing(qualifier.noun) || is_counted_thing(normalize_word(qualifier.noun));
  if (!total && !qualifier.noun.empty() && !counted_thing && counts_things_over(tokens, p) && !of_a_whole(meaning) &&
      !names_whole_apart(meaning, qualifier.noun) && asked_of_one(tokens, qualifier) &&
      !count_of(procedure, reading, tokens, input, qualifier.noun)) {
    return {};
  }
  if (total && qualifier.noun.empty() && !before) {
    if (const std::optional<std::string> item = capability_item_counted_before(procedure, tokens, p)) {
      ValueQualifier of_item = qualifier;
      of_item.noun = *item;
      return judge(procedure, reading, tokens, input, of_item, written, before, p);
    }
  }
  if (total && !qualifier.noun.empty()) {
    if (std::optional<ItemCount> count = count_of(procedure, reading, tokens, input, qualifier.noun)) {
      return {std::nullopt, count->count, count};
    }
    return {quoted + " is per " + qualifier.noun + ", and " + named + " is a total: write how many " +
            plural(qualifier.noun) + ", or " + input.symbol + " in total"};
  }
  // An item the capability counts, named before the value ("each booth serves").
  if (!own_items.empty() && count_of(procedure, reading, tokens, input, qualifier.noun)) return {};
  // "each front tyre provides 45 kN/rad" of a stiffness "of the front axle":
  // the item may be a part of what the value is of.
  if (before && !of_a_whole(meaning) && !names_whole_apart(meaning, qualifier.noun)) return {};
  return {quoted + " says what the value is per, and " + named + " is not per " +
          (qualifier.noun.empty() ? "item" : qualifier.noun) + ": write " + input.symbol + " without it"};
}

// "3 % per km": "per" and a unit of a dimension after the unit the reading
// took with the value. The value is no value of that unit; whatever input holds it is
// asked back.
void doubt_unit_left_unread(Reading& reading, const TokenList& tokens, std::size_t p, std::size_t after) {
  if (after + 1 >= tokens.size() || tokens[after].lower != "per" || tokens[after + 1].kind != TokenKind::Word) return;
  // "3 s per veh": per an item counted, the value of one item.
  const TextResult<units::Unit> per = units::parse_unit(tokens[after + 1].text);
  if (!per.ok() || units::is_dimensionless(per.value().dim)) return;
  const std::string written = written_tokens(tokens, p, after + 2);
  for (const std::string* symbol : inputs_holding_number(reading, tokens[p])) {
    doubt_value(reading, ValueDoubt{*symbol, "'" + written + "' is read as " + written_tokens(tokens, p, after) +
                                                 ", and 'per " + tokens[after + 1].text + "' is no part of its unit: write " +
                                                 *symbol + " in one unit, or without 'per " + tokens[after + 1].text + "'",
                                    {}});
  }
}

// "150, 170, 120": a number written between others of a run is an entry of
// a list, not a value of its own.
bool written_as_run_entry(const TokenList& tokens, std::size_t p) {
  auto joins = [](const Token& t) { return t.text == "," || t.text == ";" || t.lower == "and"; };
  const bool after_entry = p >= 2 && joins(tokens[p - 1]) && tokens[p - 2].kind == TokenKind::Number;
  const bool before_entry = p + 2 < tokens.size() && joins(tokens[p + 1]) && tokens[p + 2].kind == TokenKind::Number;
  return after_entry || before_entry;
}

// A value that is one number: a single value, or a list of one entry ("one
// value for all").
bool holds_one_number(const Reading& reading, const std::string& symbol) {
  const RawInput* value = read_value(reading, symbol);
  const auto* json = value == nullptr ? nullptr : std::get_if<JsonValue>(value);
  if (json == nullptr) return value != nullptr;
  const JsonArray* entries = json->as_array();
  return entries == nullptr || (entries->size() == 1 && entries->front().as_array() == nullptr);
}

// "arrivals 150, 170, 120 veh and a capacity of 170 veh per interval": a
// number written on its own is the value of the one input holding it alone,
// not an entry of a list that holds an equal number written elsewhere.
std::vector<const std::string*> inputs_holding_qualified(const Reading& reading, const TokenList& tokens, std::size_t p) {
  std::vector<const std::string*> symbols = inputs_holding_number(reading, tokens[p]);
  if (symbols.size() < 2 || written_as_run_entry(tokens, p)) return symbols;
  std::vector<const std::string*> alone;
  for (const std::string* symbol : symbols) {
    if (holds_one_number(reading, *symbol)) alone.push_back(symbol);
  }
  return alone.size() == 1 ? alone : symbols;
}

// "arrive at 0, 1 and 4 min per flurb": a list whose input's meaning names
// another unit ("arrival times in s") holds the entries converted to it.
std::vector<const std::string*> lists_holding_converted(const pack::Procedure& procedure, const Reading& reading,
                                                        const Token& number, const UnitReading& unit) {
  std::vector<const std::string*> symbols;
  for (const auto& [symbol, value] : reading.inputs) {
    const auto* list = std::get_if<JsonValue>(&value);
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (list == nullptr || !list->is_array() || input == nullptr) continue;
    const std::optional<double> converted = in_meaning_unit(*input, unit, number.number);
    if (converted && holds_entry(*list, *converted)) symbols.push_back(&symbol);
  }
  return symbols;
}

// "bus and tram together in nest 2": the number of a group the capability
// puts items in names the group; what is said of its items before it is no
// count of it (a remark after it still is asked back).
bool numbers_a_group(const pack::Procedure& procedure, const TokenList& tokens, std::size_t p) {
  if (p == 0) return false;
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    return group_word_of(input) == normalize_word(tokens[p - 1].lower);
  });
}

}  // namespace

void read_value_qualifiers(const pack::Procedure& procedure, Reading& reading, const TokenList& tokens) {
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    // The value reader marked the values it found a qualifier of.
    if (tokens[p].kind != TokenKind::Number || tokens[p].unreadable || !tokens[p].qualified) continue;
    if (p > 0 && tokens[p - 1].text == "^") continue;  // a power of a unit ("N*s^2/m^2")
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    const std::optional<ClauseQualifier> clause = qualifier_of_value(tokens, p, after, unit.has_value());
    if (!clause) {
      if (unit) doubt_unit_left_unread(reading, tokens, p, after);
      continue;
    }
    const std::optional<ValueQualifier> qualifier = clause->qualifier;
    const bool before = clause->before;
    if (before && numbers_a_group(procedure, tokens, p)) continue;
    // A list's entries and their shared unit, a rate made from a mean time:
    // the qualifier is the value's whatever input took it.
    std::vector<const std::string*> symbols = inputs_holding_qualified(reading, tokens, p);
    if (symbols.empty() && unit) symbols = lists_holding_converted(procedure, reading, tokens[p], *unit);
    if (symbols.empty()) continue;
    const std::string* symbol = symbols.front();
    const std::string written_after = written_tokens(tokens, p, before ? after : qualifier->last);
    if (symbols.size() > 1) {  // "60 veh/h" taken twice: whose qualifier is not told
      if (before || qualifier->kind == QualifierKind::source) continue;
      const std::string doubt = "'" + written_after + "' says what the value is per or of, and more than one input "
                                "holds " + tokens[p].text + ": write each value with its name";
      std::vector<std::string> taken;
      for (const std::string* symbol_taken : symbols) taken.push_back(*symbol_taken);
      doubt_values(reading, taken, doubt);
      continue;
    }
    const auto input = std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                                    [&](const pack::InputSpec& i) { return i.symbol == *symbol; });
    if (input == procedure.inputs.end()) continue;
    // "takes 4 min per car": a mean time is the time of one item served,
    // whatever rate it is made into.
    if (qualifier->kind == QualifierKind::each && made_from_number(reading.made_values, *symbol, tokens[p], false) &&
        is_counted_thing(qualifier->noun)) {
      continue;
    }
    // A value scaled once by its count is not scaled again by a later look at the same reading.
    if (made_from_number(reading.made_values, *symbol, tokens[p], true)) continue;
    const std::string written =
        before ? written_tokens(tokens, qualifier->first, after) : written_tokens(tokens, p, qualifier->last);
    const Verdict verdict = judge(procedure, reading, tokens, *input, *qualifier, written, before, p);
    auto placed = std::find_if(reading.inputs.begin(), reading.inputs.end(), [&](const auto& v) { return v.first == *symbol; });
    if (verdict.doubt) {
      doubt_value(reading, ValueDoubt{*symbol, *verdict.doubt, {}});
      continue;
    }
    if (!verdict.count) continue;
    std::string shown;
    std::optional<RawInput> value = scaled(placed->second, tokens[p], verdict.factor, shown);
    if (!value) {
      doubt_value(reading, ValueDoubt{*symbol, "'" + written + "' is read per item, and " + input->symbol + " cannot be converted", {}});
      continue;
    }
    placed->second = std::move(*value);
    reading.made_values.push_back(MadeValue{*symbol, tokens[p].text, true});
    reading.notes.push_back(input->symbol + " = " + shown + " read from '" + written + "' " +
                            (verdict.factor >= 1.0 ? "\u00D7 " : "\u00F7 ") + complex_part_text(verdict.count->count) +
                            " " + verdict.count->items);
  }
}

std::optional<FieldQualifierReading> read_field_qualifier(const pack::Procedure& procedure, const std::string& symbol,
                                                          std::string_view typed, const std::string& unit_box,
                                                          const ReadInputs& others) {
  TokenList tokens = tokenize_question(typed);
  if (tokens.empty() || tokens.front().kind != TokenKind::Number) return std::nullopt;
  const std::optional<UnitReading> unit = read_stated_unit(tokens, 0);
  const std::size_t after = 1 + (unit ? unit->used : 0);
  const std::optional<ValueQualifier> qualifier = qualifier_after(tokens, after);
  if (!qualifier || qualifier->last != tokens.size()) return std::nullopt;
  tokens.front().qualified = true;
  FieldQualifierReading field{written_tokens(tokens, 0, after), "", ""};
  const std::string boxed = unit || unit_box.empty() ? "" : " " + unit_box;  // the unit box's, where none is typed
  Reading reading;
  reading.capability = procedure.key;
  reading.inputs = others;
  reading.inputs.emplace_back(symbol, RawInput{field.value + boxed});
  read_value_qualifiers(procedure, reading, tokens);
  if (!reading.doubts.empty()) {
    field.doubt = reading.doubts.front();
    return field;
  }
  for (const auto& [name, value] : reading.inputs) {
    const auto* text = std::get_if<std::string>(&value);
    if (name != symbol || text == nullptr || reading.notes.empty()) continue;
    field.value = text->substr(0, text->size() - boxed.size());
    field.note = reading.notes.front();
  }
  return field;
}

}  // namespace qv::ask
