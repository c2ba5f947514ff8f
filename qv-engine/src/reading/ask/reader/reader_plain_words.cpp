// Values a question gives in plain words rather than numbers, and stated
// values the chosen capability has no input for.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <variant>
#include <string>
#include <unordered_map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/words/reader_words.h"
#include "values/bounds.h"
#include "values/number_words.h"
#include "values/qualifiers.h"

namespace qv::ask {

namespace {

using Words = std::unordered_set<std::string_view>;

// What a grade is said of: the road, its grade, the ground it runs on.
const Words kGradedThings{"grade", "gradient", "slope", "road", "roadway", "terrain", "highway", "street",
                          "pavement", "track", "section", "stretch", "approach", "alignment", "ground", "surface"};
const Words kFlatWords{"level", "flat"};
// Words between a graded thing and what it is said to be ("the road is level").
const Words kLinkingWords{"is", "was", "are", "being", "=", ":"};

bool word_in(const Token& token, const Words& words) {
  return token.kind == TokenKind::Word ? words.count(token.lower) != 0 : words.count(token.text) != 0;
}

// "level grade", "flat-road", "zero gradient": the graded thing after the word.
bool flat_before_thing(const TokenList& tokens, std::size_t i) {
  std::size_t next = i + 1;
  if (next < tokens.size() && tokens[next].text == "-" && !tokens[next].space_before) ++next;
  return next < tokens.size() && word_in(tokens[next], kGradedThings);
}

// "on the level", "on the flat", "on level ground".
bool flat_as_place(const TokenList& tokens, std::size_t i) {
  if (i >= 2 && tokens[i - 2].lower == "on" && tokens[i - 1].lower == "the") return true;
  return i >= 1 && tokens[i - 1].lower == "on" && flat_before_thing(tokens, i);
}

// "the road is level", "grade: flat".
bool thing_said_flat(const TokenList& tokens, std::size_t i) {
  std::size_t k = i;
  for (std::size_t linking = 0; k > 0 && linking < 2 && word_in(tokens[k - 1], kLinkingWords); ++linking) --k;
  return k > 0 && word_in(tokens[k - 1], kGradedThings) && tokens[k - 1].lower != "ground" &&
         tokens[k - 1].lower != "surface";
}

// The words of the question that say its road is level, first and last
// token; none when it says no such thing. "level of service", "sea level"
// and "ground level" are no grade.
std::optional<std::pair<std::size_t, std::size_t>> flat_grade_words(const TokenList& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // "flat-grade", "level-road": one word of two pieces.
    const std::vector<std::string> pieces = hyphen_pieces(tokens[i].lower);
    if (pieces.size() == 2 && kFlatWords.count(pieces[0]) != 0 && kGradedThings.count(pieces[1]) != 0) {
      return std::pair{i, i};
    }
    const bool zero = tokens[i].lower == "zero" && flat_before_thing(tokens, i) && tokens[i + 1].lower != "road";
    if (!zero && !word_in(tokens[i], kFlatWords)) continue;
    if (i + 1 < tokens.size() && tokens[i + 1].lower == "of") continue;
    if (flat_before_thing(tokens, i)) {
      const std::size_t last = tokens[i + 1].text == "-" ? i + 2 : i + 1;
      return std::pair{i > 0 && tokens[i - 1].lower == "on" ? i - 1 : i, last};
    }
    if (zero) continue;
    if (flat_as_place(tokens, i)) return std::pair{i - 2, i};
    if (thing_said_flat(tokens, i)) {
      std::size_t first = i;
      while (first > 0 && !word_in(tokens[first], kGradedThings)) --first;
      return std::pair{first, i};
    }
  }
  return std::nullopt;
}

// "no banking", "without any grade": a negation before a word of the slope
// input's meaning says the road has none of it; first and last token.
std::optional<std::pair<std::size_t, std::size_t>> slope_said_none(const TokenList& tokens,
                                                                    const pack::InputSpec& input) {
  static const Words kNone{"no", "without", "zero"};
  static const Words kNotTheSlope{"decimal", "positive", "negative"};
  const StringSet own = string_set_from_list(content_words(input.meaning));
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!word_in(tokens[i], kNone)) continue;
    const std::size_t k = i + 2 < tokens.size() && tokens[i + 1].lower == "any" ? i + 2 : i + 1;
    if (tokens[k].kind != TokenKind::Word || kNotTheSlope.count(tokens[k].lower) != 0) continue;
    if (own.count(normalize_word(tokens[k].lower)) != 0) return std::pair{i, k};
  }
  return std::nullopt;
}

// The one input of the capability that is the road's grade.
const pack::InputSpec* road_grade_input(const pack::Procedure& procedure) {
  const pack::InputSpec* found = nullptr;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.kind != "grade" || input.meaning.rfind("grade", 0) != 0) continue;
    if (found != nullptr) return nullptr;  // two grades: which one is level is not said
    found = &input;
  }
  return found;
}

// A kind's name for a dimension, for what the answer says of a value:
// "mass", "force".
std::string dimension_name(const pack::Pack& pack, const units::Dimension& dim) {
  std::string best;
  for (const auto& [name, kind] : pack.kinds) {
    if (!units::dimension_eq(kind.dim, dim) || name.find('_') != std::string::npos) continue;
    if (best.empty() || name.size() < best.size() || (name.size() == best.size() && name < best)) best = name;
  }
  return best;
}

// Whether a value of this dimension could be any input's, as itself or as
// the rate or the time the reader turns it into.
bool some_input_takes(const ReaderContext& ctx, const units::Dimension& dim) {
  const std::optional<units::Dimension> inverse = units::dimension_scale(dim, units::Ratio{-1, 1});
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    const std::optional<units::Dimension> own = ctx.kind_dimension(input);
    if (!own) continue;
    if (units::dimension_eq(*own, dim) || (inverse && units::dimension_eq(*own, *inverse))) return true;
  }
  return false;
}


// "3 phases", "three-phase": a whole count written before a noun, and the
// token after its noun's joining "-".
struct WrittenCount {
  double count = 0.0;
  std::size_t noun = 0;
};

std::optional<WrittenCount> written_count_at(const TokenList& tokens, std::size_t k) {
  std::optional<double> n;
  if (tokens[k].kind == TokenKind::Number && !tokens[k].unreadable && !read_stated_unit(tokens, k)) n = tokens[k].number;
  if (tokens[k].kind == TokenKind::Word) {
    if (const std::optional<int> word = number_word_value(tokens[k].lower)) n = *word;
  }
  if (!n || *n < 1.0 || *n != std::floor(*n)) return std::nullopt;
  std::size_t noun = k + 1;
  if (noun < tokens.size() && tokens[noun].text == "-" && !tokens[noun].space_before) ++noun;
  if (noun >= tokens.size() || tokens[noun].kind != TokenKind::Word) return std::nullopt;
  return WrittenCount{*n, noun};
}

// The input whose meaning is of each of the item, and holds a list: one entry an item.
const pack::InputSpec* list_of_each(const pack::Procedure& procedure, const ReaderState& state, const std::string& item) {
  for (const pack::InputSpec& input : procedure.inputs) {
    const auto read = state.read_inputs.find(input.symbol);
    if (read == state.read_inputs.end()) continue;
    const auto* list = std::get_if<JsonValue>(&read->second);
    if (list == nullptr || list->as_array() == nullptr) continue;
    for (const std::string& own : items_of_meaning(input.meaning)) {
      if (normalize_word(own) == item) return &input;
    }
  }
  return nullptr;
}

// The items the question's values are said to be of one of ("4 s per
// phase": phase; "4 phases, 3 s lost each": phase), normalised.
std::vector<std::string> items_values_are_per(const TokenList& tokens) {
  std::vector<std::string> items;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || !tokens[p].qualified) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    const std::optional<ClauseQualifier> clause = qualifier_of_value(tokens, p, after, unit.has_value());
    if (!clause || clause->qualifier.kind != QualifierKind::each) continue;
    std::optional<std::string> item = clause->qualifier.noun;
    if (item->empty()) item = item_counted_before(tokens, p);
    const std::vector<std::string> noun = item ? phrase_words(*item) : std::vector<std::string>{};
    if (!noun.empty()) items.push_back(normalize_word(noun.back()));
  }
  return items;
}

// Only a capability of single values says which values it takes: a list, a
// matrix or a network may hold any of them.
bool takes_single_values(const pack::Procedure& procedure) {
  return std::all_of(procedure.inputs.begin(), procedure.inputs.end(), [](const pack::InputSpec& input) {
    return input.type.empty() || input.type == "number" || input.type == "integer" || input.type == "choice" ||
           input.type == "boolean";
  });
}

// Whether some capability takes values of every dimension given: then the
// question may be that capability's, and none of its values is set aside.
bool another_takes_all(const ReaderContext& ctx, const std::vector<units::Dimension>& given) {
  return std::any_of(ctx.pack.procedures.begin(), ctx.pack.procedures.end(), [&](const pack::Procedure& procedure) {
    if (&procedure == &ctx.procedure) return false;
    return std::all_of(given.begin(), given.end(), [&](const units::Dimension& dim) {
      return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
        const std::optional<units::Dimension> own = ctx.kind_dimension(input);
        return own && units::dimension_eq(*own, dim);
      });
    });
  });
}

}  // namespace

std::vector<std::string> items_of_meaning(const std::string& meaning) {
  // The model's meanings are few and read for every capability a question is
  // read as: each is tokenized once a thread.
  thread_local std::unordered_map<std::string, std::vector<std::string>> read_before;
  if (const auto found = read_before.find(meaning); found != read_before.end()) return found->second;
  std::vector<std::string> words;
  for (const Token& token : tokenize_question(meaning)) {
    if (token.kind == TokenKind::Word) words.push_back(token.lower);
  }
  std::vector<std::string> items;
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    if (words[k] == "per" || words[k] == "each" || words[k] == "every") items.push_back(words[k + 1]);
  }
  read_before.emplace(meaning, items);
  return items;
}

void read_written_counts(const ReaderContext& ctx, ReaderState& state, Reading& reading) {
  const TokenList& tokens = ctx.tokens;
  std::vector<std::string> counted;  // items the capability's inputs are of
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    for (const std::string& item : items_of_meaning(input.meaning + "; " + input.note)) counted.push_back(normalize_word(item));
  }
  const std::vector<std::string> qualified = items_values_are_per(tokens);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (state.used_tokens[k]) continue;
    const std::optional<WrittenCount> count = written_count_at(tokens, k);
    if (!count) continue;
    const std::string noun = normalize_word(tokens[count->noun].lower);
    if (std::find(counted.begin(), counted.end(), noun) == counted.end()) continue;
    const pack::InputSpec* list = list_of_each(ctx.procedure, state, noun);
    const bool needed = std::find(qualified.begin(), qualified.end(), noun) != qualified.end();
    // A count in digits is a stated value: where a value per item needs it or
    // a list of one entry an item is read, it is the count of those items.
    const auto unplaced = std::find(state.unplaced_numbers.begin(), state.unplaced_numbers.end(), k);
    if (tokens[k].kind == TokenKind::Number) {
      if (unplaced == state.unplaced_numbers.end() || (list == nullptr && !needed)) continue;
      state.unplaced_numbers.erase(unplaced);
      --reading.unread;
      state.used_tokens[k] = true;
    }
    if (list == nullptr) continue;
    const std::size_t entries = std::get<JsonValue>(state.read_inputs.at(list->symbol)).as_array()->size();
    if (static_cast<double>(entries) == count->count) continue;
    doubt_value(reading, ValueDoubt{list->symbol,
                                    "'" + written_tokens(tokens, k, count->noun + 1) + "' and the " +
                                        std::to_string(entries) + " entries of " + list->symbol +
                                        " differ: write one entry for each",
                                    {}});
  }
}

bool symbol_written_in_a_name(const pack::Pack& pack, const TokenList& tokens, std::size_t i) {
  if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
  const std::vector<std::string> pair{tokens[i - 1].lower, tokens[i].lower};
  return std::any_of(pack.procedures.begin(), pack.procedures.end(), [&](const pack::Procedure& procedure) {
    return contains_run(phrase_words(procedure.name), pair);
  });
}

namespace {

// The word of a level road's words that stands for its grade: "level",
// "flat", "zero" or the one word of two pieces ("flat-grade").
std::size_t flat_word_of(const TokenList& tokens, std::pair<std::size_t, std::size_t> words) {
  for (std::size_t k = words.first; k <= words.second; ++k) {
    const std::vector<std::string> pieces = hyphen_pieces(tokens[k].lower);
    if (word_in(tokens[k], kFlatWords) || tokens[k].lower == "zero" ||
        (pieces.size() == 2 && kFlatWords.count(pieces[0]) != 0)) {
      return k;
    }
  }
  return words.first;
}

}  // namespace

std::vector<WordValue> grades_said_level(const pack::Procedure& procedure, const TokenList& tokens,
                                         const std::vector<const pack::InputSpec*>& empty) {
  std::vector<WordValue> values;
  const auto is_empty = [&](const pack::InputSpec* input) {
    return input != nullptr && std::find(empty.begin(), empty.end(), input) != empty.end();
  };
  for (const pack::InputSpec* input : empty) {
    if (!is_slope_input(*input)) continue;
    if (const std::optional<std::pair<std::size_t, std::size_t>> words = slope_said_none(tokens, *input)) {
      values.push_back(WordValue{input, words->first, *words, normalize_word(tokens[words->second].lower)});
    }
  }
  const pack::InputSpec* grade = road_grade_input(procedure);
  if (!is_empty(grade)) return values;
  if (const std::optional<std::pair<std::size_t, std::size_t>> words = flat_grade_words(tokens)) {
    const std::size_t at = flat_word_of(tokens, *words);
    const bool taken = std::any_of(values.begin(), values.end(), [&](const WordValue& v) { return v.at == at; });
    if (!taken) values.push_back(WordValue{grade, at, *words, "grade"});
  }
  return values;
}

namespace {

// A plain number, or an angle, which may state a slope ("a 3 degree slope")
// or another ratio an input takes.
bool may_be_a_ratio(units::Dimension dim) {
  dim.exps[units::kRad] = units::Ratio{};
  return units::is_dimensionless(dim);
}

}  // namespace

void set_aside_values_not_used(const ReaderContext& ctx, const ReaderState& state, Reading& reading) {
  if (!reading.target || !reading.needs.empty() || !reading.doubts.empty() || reading.unread == 0 ||
      reading.unread != state.unplaced_numbers.size()) {
    return;
  }
  if (!takes_single_values(ctx.procedure)) return;
  std::vector<units::Dimension> given;  // of the values read and of those set aside
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    const std::optional<units::Dimension> dim = ctx.kind_dimension(input);
    const bool read = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                  [&](const auto& value) { return value.first == input.symbol; });
    if (dim && read) given.push_back(*dim);
  }
  std::vector<std::string> set_aside;
  for (std::size_t p : state.unplaced_numbers) {
    const Token& number = ctx.tokens[p];
    if (number.unreadable || number.qualified) return;
    const std::optional<UnitReading> unit = read_stated_unit(ctx.tokens, p);
    if (!unit || may_be_a_ratio(unit->unit.dim) || some_input_takes(ctx, unit->unit.dim)) return;
    given.push_back(unit->unit.dim);
    const std::string name = dimension_name(ctx.pack, unit->unit.dim);
    set_aside.push_back((name.empty() ? "" : name + " ") + written_tokens(ctx.tokens, p, p + 1 + unit->used));
  }
  if (another_takes_all(ctx, given)) return;
  std::string note = "Not used: ";
  for (std::size_t k = 0; k < set_aside.size(); ++k) note += (k > 0 ? ", " : "") + set_aside[k];
  reading.notes.push_back(std::move(note));
  reading.unread = 0;
}

}  // namespace qv::ask
