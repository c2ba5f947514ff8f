#include "ask/answer/result_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <iterator>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "ask/index/form_match.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"
#include "values/bounds.h"
#include "values/clause_words.h"
#include "values/number_words.h"
#include "values/units_after.h"

namespace qv::ask {

namespace {

// The bounds a result's meaning states ("P(at least n arrivals)").
std::vector<Bound> bounds_of_meaning(const std::string& meaning) {
  const TokenList tokens = tokenize_question(meaning);
  std::vector<Bound> bounds;
  for (std::size_t i = 0; i <= tokens.size(); ++i) {
    const std::optional<BoundWords> bound = bound_before(tokens, i);
    if (bound && std::find(bounds.begin(), bounds.end(), bound->bound) == bounds.end()) bounds.push_back(bound->bound);
  }
  return bounds;
}

// The inputs a result's meaning bounds, by their symbols: h of "P(headway <
// h)", n of "P(at least n arrivals)"; none where it names none.
StringSet bounded_inputs(const pack::Procedure& procedure, const std::string& meaning) {
  const TokenList tokens = tokenize_question(meaning);
  StringSet symbols;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!bound_before(tokens, i)) continue;
    for (const pack::InputSpec& input : procedure.inputs) {
      if (input.symbol == tokens[i].text) symbols.insert(input.symbol);
    }
  }
  return symbols;
}

std::vector<Bound> read_one_way_bounds(const std::string& meaning) {
  std::vector<Bound> stated = bounds_of_meaning(meaning);
  const bool lower = std::any_of(stated.begin(), stated.end(), is_lower);
  const bool upper = std::any_of(stated.begin(), stated.end(), is_upper);
  if (lower && upper) stated.clear();
  return stated;
}

// The bounds of a result that bounds one way; none for one that bounds
// nothing or both ways ("S < L or S > L"). The checks ask of every result's
// meaning for each answer: each thread reads a meaning once.
const std::vector<Bound>& one_way_bounds(const std::string& meaning) {
  thread_local TextMemo<std::vector<Bound>> memo;
  return remembered(memo, meaning, read_one_way_bounds);
}

}  // namespace

std::vector<const std::string*> inputs_of_number(const Reading& reading, const Token& number) {
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
  std::vector<const std::string*> symbols;
  for (const auto& [symbol, value] : reading.inputs) {
    bool took = false;
    if (const auto* text = std::get_if<std::string>(&value)) {
      took = *text == number.text || text->rfind(number.text + " ", 0) == 0;
    } else if (const auto* x = std::get_if<double>(&value)) {
      took = near(*x, number.number) || near(*x, number.number / 100.0);
    } else if (const auto* n = std::get_if<std::int64_t>(&value)) {
      took = near(static_cast<double>(*n), number.number);
    }
    if (took) symbols.push_back(&symbol);
  }
  // "service time 6 s" made a service rate: the number is still that input's.
  for (const MadeValue& made : reading.made_values) {
    if (made.number != number.text) continue;
    for (const auto& [symbol, value] : reading.inputs) {
      if (symbol == made.symbol && std::find(symbols.begin(), symbols.end(), &symbol) == symbols.end()) {
        symbols.push_back(&symbol);
      }
    }
  }
  return symbols;
}

bool holds_entry(const JsonValue& value, double number) {
  if (const JsonArray* entries = value.as_array()) {
    return std::any_of(entries->begin(), entries->end(), [&](const JsonValue& entry) { return holds_entry(entry, number); });
  }
  const std::optional<double> y = value.as_double();
  return y && std::fabs(*y - number) <= 1e-12 * std::max(1.0, std::fabs(number));
}

namespace {

// A network's links or a matrix written as text ("P-Q 4, Q-R 3, P-R 9")
// that holds the number as one of its entries.
bool holds_written_entry(const std::string& text, const std::string& number) {
  auto digit = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  for (std::size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
    const bool starts = at > 0 && (text[at - 1] == ' ' || text[at - 1] == '[' || text[at - 1] == ',');
    const std::size_t end = at + number.size();
    if (starts && (end == text.size() || !digit(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::vector<const std::string*> inputs_holding_number(const Reading& reading, const Token& number) {
  std::vector<const std::string*> symbols = inputs_of_number(reading, number);
  for (const auto& [symbol, value] : reading.inputs) {
    if (std::find(symbols.begin(), symbols.end(), &symbol) != symbols.end()) continue;
    const auto* json = std::get_if<JsonValue>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    if (json != nullptr && json->is_string()) text = json->as_string();
    if ((json != nullptr && json->is_array() && holds_entry(*json, number.number)) ||
        (text != nullptr && holds_written_entry(*text, number.text))) {
      symbols.push_back(&symbol);
    }
  }
  return symbols;
}

bool made_from_number(const std::vector<MadeValue>& made, const std::string& symbol, const Token& number,
                      bool counted_only) {
  return std::any_of(made.begin(), made.end(), [&](const MadeValue& m) {
    return m.symbol == symbol && m.number == number.text && (m.counted || !counted_only);
  });
}

const std::string* input_of_number(const Reading& reading, const Token& number) {
  const std::vector<const std::string*> symbols = inputs_of_number(reading, number);
  return symbols.empty() ? nullptr : symbols.front();
}

namespace {

// For a measured value (with a unit) a strict and a loose bound of one side
// are the same result; for a count they differ by one.
bool agrees(Bound asked, Bound stated, bool measured) {
  if (asked == stated) return true;
  return measured && ((is_lower(asked) && is_lower(stated)) || (is_upper(asked) && is_upper(stated)));
}

const pack::OutputSpec* target_output(const pack::Procedure& procedure, const Reading& reading) {
  if (!reading.target) return nullptr;
  const auto output = std::find_if(procedure.outputs.begin(), procedure.outputs.end(),
                                   [&](const pack::OutputSpec& o) { return o.symbol == *reading.target; });
  return output == procedure.outputs.end() ? nullptr : &*output;
}

// The unit written after "in" at `at` ("in metres", "in km/h"), by its
// dimension: a unit spelled as a word, or a run of symbols joined by "/" or
// "^" ("veh/h", "m/s^2"). A short word alone ("in m", "in a") is left alone.
std::optional<std::pair<std::string, units::Dimension>> unit_after_in(const TokenList& tokens, std::size_t at) {
  if (at + 1 >= tokens.size() || tokens[at].lower != "in" || tokens[at + 1].kind != TokenKind::Word) return std::nullopt;
  if (at > 0 && tokens[at - 1].kind == TokenKind::Number) return std::nullopt;
  std::string run = tokens[at + 1].text;
  std::optional<std::pair<std::string, units::Dimension>> found;
  if (const std::optional<units::Dimension> dim = unit_word_dimension(tokens[at + 1].lower)) {
    found = std::make_pair(tokens[at + 1].text, *dim);
  }
  bool joined = false;
  for (std::size_t k = at + 2; k < tokens.size() && !tokens[k].space_before; ++k) {
    if (tokens[k].kind == TokenKind::List) break;
    run += tokens[k].text;
    joined |= tokens[k].text == "/" || tokens[k].text == "^";
    if (!joined) continue;
    const TextResult<units::Unit> unit = units::parse_unit(run);
    if (unit.ok()) found = std::make_pair(run, unit.value().dim);
  }
  return found;
}

// "travel times in minutes: 22, 25, ...": a unit that values follow in its
// clause is the unit of those values, not of the asked result.
bool values_follow(const TokenList& tokens, std::size_t from) {
  for (std::size_t k = from; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return true;
    if (token.kind == TokenKind::Symbol && (token.text == "," || token.text == ";" || token.text == "." ||
                                            token.text == "?" || token.text == "!")) {
      return false;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> asked_unit_not_of_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const Reading& reading, const TokenList& tokens) {
  const pack::OutputSpec* output = target_output(procedure, reading);
  if (output == nullptr) return std::nullopt;
  // A plain number ("number", a count or a share) has no dimension.
  const auto kind = pack.kinds.find(output->kind);
  if (kind == pack.kinds.end() && output->kind != "number") return std::nullopt;
  const units::Dimension dim = kind == pack.kinds.end() ? units::Dimension{} : kind->second.dim;
  const TokenList asked = asked_result_clause(procedure, tokens);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const auto unit = unit_after_in(asked, i);
    if (!unit || units::is_dimensionless(unit->second) || values_follow(asked, i + 2)) continue;
    if (!units::dimension_eq(unit->second, dim)) {
      return "the question asks for the result in " + unit->first + ", and '" + short_meaning(output->meaning) +
             "' is not measured in it";
    }
  }
  return std::nullopt;
}

namespace {

// The leading asked clause, where its asked phrase starts, and its unit text.
struct AskedClause {
  TokenList tokens;
  std::size_t start = 0;
  std::vector<bool> in_unit;
};

std::optional<AskedClause> asked_clause(const pack::Procedure& procedure, const TokenList& question) {
  AskedClause clause{asked_result_clause(procedure, question), 0, {}};
  const std::optional<std::size_t> start = asked_phrase_start(clause.tokens);
  if (!start) return std::nullopt;
  clause.start = *start;
  clause.in_unit = unit_text_tokens(clause.tokens);
  return clause;
}

StringSet result_words(const pack::OutputSpec& output) {
  StringSet words;
  add_content_words(words, output.meaning);
  words.insert(normalize_word(utf8_lower(output.symbol)));
  // "lost per h": the words a symbol joins ("lost_per_h") name its result too.
  for (const std::string& part : split_text(utf8_lower(output.symbol), '_')) {
    if (part.size() >= 3) words.insert(normalize_word(part));
  }
  return words;
}

bool holds_all(const StringSet& words, const StringSet& asked) {
  return std::all_of(asked.begin(), asked.end(), [&](const std::string& word) { return words.count(word) != 0; });
}

// "PSD, d1 only": the question writes the output's symbol as the only result
// asked, whatever other words name.
bool asks_only_output(const pack::Procedure& procedure, const TokenList& question, const pack::OutputSpec& output) {
  for (std::size_t i = 0; i + 1 < question.size(); ++i) {
    if (question[i].kind == TokenKind::Word && question[i + 1].lower == "only" &&
        output_of_typed_symbol(procedure, question[i].text) == output.symbol) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> asked_head_names_another_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                           const Reading& reading, const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr || chosen->symbol != procedure.primary) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause || how_label(pack, clause->tokens) || asks_only_output(procedure, question, *chosen) ||
      output_of_written_rank(procedure, clause->tokens) == chosen->symbol) {
    return std::nullopt;
  }
  const std::optional<std::string> head = asked_head_noun(clause->tokens);
  if (!head || head_names_output(*chosen, *head)) return std::nullopt;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (&output == chosen || same_quantity(output, *chosen) || !head_names_output(output, *head)) continue;
    return "the asked '" + typed_word(clause->tokens, *head) + "' names the result '" + short_meaning(output.meaning) +
           "', not '" + short_meaning(chosen->meaning) + "'";
  }
  return std::nullopt;
}

std::optional<std::string> asked_words_name_another_result(const pack::Procedure& procedure, const Reading& reading,
                                                           const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause || asks_only_output(procedure, question, *chosen)) return std::nullopt;
  const TokenList& tokens = clause->tokens;
  // "whether the sight distance is shorter or longer than the curve": the
  // words after "whether" are what the verdict its alternatives name is on.
  if (clause->start > 0 && tokens[clause->start - 1].lower == "whether" &&
      output_of_named_alternatives(procedure, tokens) == chosen->symbol) {
    return std::nullopt;
  }
  const AskedPhrase phrase =
      asked_phrase_words(tokens, clause->start, find_question_word(tokens).second, &clause->in_unit);
  StringSet asked;
  for (const std::vector<std::string>* words : {&phrase.head, &phrase.qualifiers}) {
    for (const std::string& word : *words) {
      if (is_result_qualifier(normalize_word(word)) || is_subject_or_unit_word(normalize_word(word))) continue;
      add_asked_word(asked, word);
    }
  }
  if (asked.empty() || holds_all(result_words(*chosen), asked)) return std::nullopt;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (&output == chosen || same_quantity(output, *chosen)) continue;
    if (holds_all(result_words(output), asked)) {
      return "the asked words name the result '" + short_meaning(output.meaning) + "', not '" +
             short_meaning(chosen->meaning) + "'";
    }
  }
  return std::nullopt;
}

namespace {

constexpr std::size_t kMostNearResults = 3;

bool is_value(const TokenList& tokens, std::size_t k) {
  return k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List);
}

// "serves 240 veh/h", "times = [30, 33]", "ratios of 0.4": the word names a value.
bool names_value(const TokenList& tokens, std::size_t i) {
  const bool joined = i + 1 < tokens.size() && (tokens[i + 1].text == "=" || tokens[i + 1].text == ":" ||
                                               tokens[i + 1].lower == "of");
  return tokens[i].kind == TokenKind::Word && (is_value(tokens, i + 1) || (joined && is_value(tokens, i + 2)));
}

// Where the words that describe the leading asked result end: at a value or
// the word that names it, at the words that open values ("for 100 km/h",
// "between grades"), and at the next result or clause ("and", "+", ",").
bool ends_description(const TokenList& tokens, std::size_t i) {
  static const StringSet kOpeners{"for", "at", "with", "from", "given", "if",      "when",
                                  "on",  "and", "or",  "by",   "than",  "between", "assuming"};
  const Token& token = tokens[i];
  if (is_value(tokens, i)) return true;
  if (token.kind == TokenKind::Symbol) return token.text != "'" && token.text != "/";
  return names_value(tokens, i) || kOpeners.count(token.lower) != 0;
}

struct DescribingWord {
  std::string word;
  bool next_to_head = false;  // "number served", not "share of the time gaps"
  std::size_t at = 0;         // its token
};

// The words that describe the asked result after the word it is asked by
// ("probability [a customer has to wait]", "number [served per minute]"), as
// they may name a result: no stop, data, qualifier, subject, unit or question
// word, nothing shorter than three letters, and no word that names the
// capability itself. None where no word of the clause asks for the result.
std::optional<std::vector<DescribingWord>> describing_words(const pack::Procedure& procedure, const AskedClause& clause,
                                                            const StringSet& asked_by) {
  const TokenList& tokens = clause.tokens;
  const std::size_t end = std::min(find_question_word(tokens).second, tokens.size());
  std::size_t head = clause.start;
  while (head < end && (tokens[head].kind != TokenKind::Word || asked_by.count(normalize_word(tokens[head].lower)) == 0)) {
    ++head;
  }
  if (head >= end) return std::nullopt;
  // "average number served": the asked words run on to the last of them.
  auto asks = [&](std::size_t k) {
    const std::string word = normalize_word(tokens[k].lower);
    return tokens[k].kind == TokenKind::Word && (asked_by.count(word) != 0 || is_result_qualifier(word));
  };
  while (head + 1 < end && asks(head + 1)) ++head;
  StringSet naming;
  add_content_words(naming, procedure.name);
  add_content_words(naming, procedure.topic);
  for (const std::string& keyword : procedure.keywords) add_content_words(naming, keyword);
  std::vector<DescribingWord> words;
  std::size_t i = head + 1;
  for (; i < end && !ends_description(tokens, i); ++i) {
    if (tokens[i].kind != TokenKind::Word || clause.in_unit[i]) continue;
    for (const std::string& piece : hyphen_pieces(tokens[i].lower)) {
      const std::string word = normalize_word(without_apostrophes(piece));
      if (utf8_char_count(word) < 3 || is_stop_word(word) || is_generic_data_word(word) || is_result_qualifier(word) ||
          is_subject_or_unit_word(word) || is_question_word(word) || naming.count(word) != 0) {
        continue;
      }
      words.push_back(DescribingWord{word, i == head + 1, i});
    }
  }
  // "a cycle that can handle critical v/s ratios of 0.4": the words run up
  // to the word that names a value name it with that word.
  if (i < end && names_value(tokens, i)) {
    std::size_t run = i;
    while (run > head + 1 && (tokens[run - 1].kind == TokenKind::Word || tokens[run - 1].text == "/") &&
           !is_stop_word(tokens[run - 1].lower)) {
      --run;
    }
    std::erase_if(words, [&](const DescribingWord& word) { return word.at >= run; });
  }
  return words;
}

// The word, or the verb it is a form of ("served": serve, "waited": wait), is in the set.
bool holds_word_or_verb(const StringSet& words, const std::string& word) {
  if (words.count(word) != 0) return true;
  for (std::string_view end : {"ed", "ing", "es", "s"}) {
    if (word.size() <= end.size() + 2 || !word.ends_with(end)) continue;
    const std::string stem = word.substr(0, word.size() - end.size());
    if (words.count(stem) != 0 || words.count(stem + "e") != 0) return true;
  }
  return false;
}

// The words of a meaning, a hyphenated one also in its pieces ("perception-reaction").
void add_meaning_words(StringSet& words, const std::string& meaning) {
  for (const std::string& word : content_words(meaning)) {
    for (const std::string& piece : hyphen_pieces(word)) words.insert(normalize_word(piece));
    words.insert(word);
  }
}

StringSet output_words(const pack::OutputSpec& output) {
  StringSet words;
  add_meaning_words(words, output.meaning);
  words.insert(joined_symbol(output.symbol));
  return words;
}

// The chosen result's words and those of the outputs that are it in another unit.
StringSet own_result_words(const pack::Procedure& procedure, const pack::OutputSpec& chosen) {
  StringSet own;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (&output == &chosen || same_quantity(output, chosen)) {
      for (const std::string& word : output_words(output)) own.insert(word);
    }
  }
  return own;
}

}  // namespace

std::optional<std::string> asked_words_contradict_result(const pack::Procedure& procedure, const Reading& reading,
                                                         const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  // The chosen result's words, in each of its units ("v", "v_kmh").
  const StringSet own = own_result_words(procedure, *chosen);
  // The words the result is asked by ("probability", "number") name it no more than its neighbours.
  StringSet asked_by;
  for (const std::string& word : meaning_head_words(chosen->meaning)) asked_by.insert(normalize_word(word));
  if (const std::optional<std::string> noun = asked_head_noun(clause->tokens)) asked_by.insert(*noun);
  StringSet other_results;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (own.count(joined_symbol(output.symbol)) == 0) add_meaning_words(other_results, output.meaning);
  }
  // An input's word names another quantity only right after the asked word
  // ("number served"): further on it says what the result is of ("the share
  // of time gaps", "during the reaction time").
  StringSet inputs;
  for (const pack::InputSpec& input : procedure.inputs) add_meaning_words(inputs, input.meaning);
  const std::optional<std::vector<DescribingWord>> describing = describing_words(procedure, *clause, asked_by);
  if (!describing) return std::nullopt;
  // A word of its own past the word it is asked by names the chosen result ("the system is empty").
  for (const DescribingWord& described : *describing) {
    if (holds_word_or_verb(own, described.word)) return std::nullopt;
  }
  // So does the place its meaning names ("time one spends in the queue"), a
  // word of the capability's name though it is.
  const std::size_t end = std::min(find_question_word(clause->tokens).second, clause->tokens.size());
  const TokenList described(clause->tokens.begin() + static_cast<std::ptrdiff_t>(std::min(clause->start, end)),
                            clause->tokens.begin() + static_cast<std::ptrdiff_t>(end));
  if (names_place_of_output(*chosen, token_words(described))) return std::nullopt;
  // The last word says what is asked of the subject before it ("a customer
  // has to wait", "a rear-wheel-drive car ... limited").
  if (describing->empty()) return std::nullopt;
  const DescribingWord& last = describing->back();
  if (!holds_word_or_verb(other_results, last.word) && !(last.next_to_head && holds_word_or_verb(inputs, last.word))) {
    return std::nullopt;
  }
  // "direct cost elasticities ... costs 6 and 3": the result's own word after
  // it names the result, and the word says of which value it is taken.
  const auto written = std::count_if(question.begin(), question.end(), [&](const Token& token) {
    return token.kind == TokenKind::Word && normalize_word(token.lower) == last.word;
  });
  for (std::size_t k = last.at + 1; written > 1 && k < clause->tokens.size() && !ends_description(clause->tokens, k); ++k) {
    const Token& token = clause->tokens[k];
    if (token.kind == TokenKind::Word && holds_word_or_verb(own, normalize_word(token.lower))) return std::nullopt;
  }
  const std::optional<std::string> contradicting = last.word;
  // The nearest results: the chosen one, then those that have the word.
  std::string nearest = chosen->symbol + " (" + short_meaning(chosen->meaning) + ")";
  std::size_t named = 1;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (named == kMostNearResults) break;
    if (own.count(joined_symbol(output.symbol)) != 0 || !holds_word_or_verb(output_words(output), *contradicting)) continue;
    nearest += ", " + output.symbol + " (" + short_meaning(output.meaning) + ")";
    ++named;
  }
  return "the asked '" + typed_word(clause->tokens, *contradicting) + "' is no word of the result '" +
         short_meaning(chosen->meaning) +
         "', and no result of this capability is asked in these words: say which one is meant, e.g. " + nearest;
}

namespace {

// "react", "reacts", "reaction"; "stop", "stopping": one word of a family,
// so that a verb in the question meets the noun of a quantity's name.
std::string family_stem(std::string word) {
  constexpr std::size_t kShortestStem = 4;
  for (std::string_view end : {"ions", "ion", "ing", "ed", "es", "s", "e"}) {
    if (word.size() >= end.size() + kShortestStem && word.ends_with(end)) {
      word.resize(word.size() - end.size());
      break;
    }
  }
  const std::size_t n = word.size();
  if (n > kShortestStem && word[n - 1] == word[n - 2] && std::string_view("aeiou").find(word[n - 1]) == std::string_view::npos) {
    word.pop_back();  // "stopp" of stopping
  }
  return word;
}

// The token of the word an "or" joins on its right, past "being", articles
// and other stop words ("queued or being served"); none where another
// question or a value follows.
std::optional<std::size_t> word_after_or(const TokenList& tokens, std::size_t at) {
  for (std::size_t k = at + 1; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word) return std::nullopt;
    const std::string word = normalize_word(tokens[k].lower);
    if (is_question_word(word)) return std::nullopt;
    if (word != "being" && !is_stop_word(word)) return k;
  }
  return std::nullopt;
}

// The word or one of its family begins a word of the set ("served": service).
bool holds_word_of_family(const StringSet& words, const std::string& word) {
  if (holds_word_or_verb(words, word)) return true;
  const std::string stem = family_stem(word);
  return stem.size() >= 4 &&
         std::any_of(words.begin(), words.end(), [&](const std::string& own) { return own.starts_with(stem); });
}

// Both alternatives are the values of a verdict ("understeer or oversteer",
// "upstream or downstream"): the question asks that verdict, which the checks
// of verdicts weigh.
bool alternatives_of_verdict(const pack::Procedure& procedure, const std::string& left, const std::string& right) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& output) {
    if (output.kind != "text") return false;
    const StringSet words = output_words(output);
    return holds_word_of_family(words, left) && holds_word_of_family(words, right);
  });
}

}  // namespace

std::optional<std::string> asked_alternative_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                                           const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  const TokenList& tokens = clause->tokens;
  const StringSet own = own_result_words(procedure, *chosen);
  StringSet others;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (own.count(joined_symbol(output.symbol)) == 0) add_meaning_words(others, output.meaning);
  }
  for (const pack::InputSpec& input : procedure.inputs) add_meaning_words(others, input.meaning);
  for (std::size_t i = clause->start + 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "or" || tokens[i - 1].kind != TokenKind::Word || clause->in_unit[i - 1]) continue;
    const std::string left = normalize_word(tokens[i - 1].lower);
    const std::optional<std::size_t> right_at = word_after_or(tokens, i);
    if (!right_at || is_stop_word(left)) continue;
    const std::string right = normalize_word(tokens[*right_at].lower);
    const bool left_own = holds_word_of_family(own, left);
    if (left_own == holds_word_of_family(own, right)) continue;
    if (!holds_word_or_verb(others, left_own ? right : left) ||
        alternatives_of_verdict(procedure, left, right)) {
      continue;
    }
    std::string asked = tokens[i - 1].text;
    for (std::size_t k = i; k <= *right_at; ++k) asked += " " + tokens[k].text;
    return "the asked '" + asked + "' names more than the result '" + short_meaning(chosen->meaning) +
           "': say which result is meant";
  }
  return std::nullopt;
}

namespace {

// The names a meaning gives one quantity: its words up to the brackets and
// each phrase in or after them ("perception-reaction time (reaction time,
// PRT), brake reaction time").
std::vector<std::string> quantity_names(const std::string& meaning) {
  std::vector<std::string> names;
  std::string name;
  for (char c : meaning) {
    if (c == '(' || c == ')' || c == ',' || c == ';') {
      names.push_back(std::move(name));
      name.clear();
    } else {
      name += c;
    }
  }
  names.push_back(std::move(name));
  std::erase_if(names, [](const std::string& n) { return n.find_first_not_of(' ') == std::string::npos; });
  return names;
}

// The stems of the words that qualify a name before its head noun
// ("reaction" of "reaction time"), with that noun.
struct QualifiedName {
  std::vector<std::string> stems;
  std::string noun;
};

QualifiedName qualified_name(const std::string& name) {
  QualifiedName qualified;
  const std::vector<std::string> head = meaning_head_words(name);
  if (head.size() < 2) return qualified;
  qualified.noun = normalize_word(head.back());
  for (std::size_t k = 0; k + 1 < head.size(); ++k) {
    for (const std::string& piece : hyphen_pieces(head[k])) {
      const std::string word = normalize_word(piece);
      if (!is_stop_word(word) && !is_result_qualifier(word)) qualified.stems.push_back(family_stem(word));
    }
  }
  return qualified;
}

// The stems of every word the model names the chosen result by: its own
// meaning and every meaning of the same name in any capability ("braking
// distance (stopping distance; ...)" names a braking distance too).
StringSet names_of_result(const pack::Pack& pack, const pack::OutputSpec& chosen) {
  const std::string own = short_meaning(chosen.meaning);
  StringSet stems;
  auto add = [&](const std::string& meaning) {
    for (const std::string& word : content_words(meaning)) {
      for (const std::string& piece : hyphen_pieces(word)) stems.insert(family_stem(normalize_word(piece)));
    }
  };
  add(chosen.meaning);
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (short_meaning(output.meaning) == own) add(output.meaning);
    }
  }
  return stems;
}

// A quantity of the model whose name the word, with one of the nouns, makes:
// "react" with "time" names the "perception-reaction time". Its short
// meaning, or none.
std::optional<std::string> quantity_named_by(const pack::Pack& pack, const std::string& stem, const StringSet& nouns) {
  auto names_it = [&](const std::string& meaning) {
    // Most meanings hold no such word: only those that do are read.
    if (meaning.find(stem) == std::string::npos) return false;
    for (const std::string& name : quantity_names(meaning)) {
      const QualifiedName qualified = qualified_name(name);
      if (nouns.count(qualified.noun) != 0 &&
          std::find(qualified.stems.begin(), qualified.stems.end(), stem) != qualified.stems.end()) {
        return true;
      }
    }
    return false;
  };
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      if (names_it(input.meaning)) return short_meaning(input.meaning);
    }
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (names_it(output.meaning)) return short_meaning(output.meaning);
    }
  }
  return std::nullopt;
}

// The results of the capability for the user to choose from: the chosen one
// first, then the others, one unit of each quantity.
std::string results_to_choose(const pack::Procedure& procedure, const pack::OutputSpec& chosen) {
  std::vector<const pack::OutputSpec*> listed{&chosen};
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (listed.size() == kMostNearResults) break;
    const bool repeated = std::any_of(listed.begin(), listed.end(), [&](const pack::OutputSpec* earlier) {
      return earlier == &output || same_quantity(*earlier, output);
    });
    if (!repeated) listed.push_back(&output);
  }
  std::string text;
  for (const pack::OutputSpec* output : listed) {
    text += (text.empty() ? "" : ", ") + output->symbol + " (" + short_meaning(output->meaning) + ")";
  }
  return text;
}

}  // namespace

std::optional<std::string> asked_words_name_another_quantity(const pack::Pack& pack, const pack::Procedure& procedure,
                                                             const Reading& reading, const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  // The noun the result is asked by, the chosen result's own and that of its
  // kind ("how long" of a yellow interval: a time).
  StringSet nouns{normalize_word(split_text(chosen->kind, '_').front())};
  StringSet asked_by;
  for (const std::string& word : meaning_head_words(chosen->meaning)) asked_by.insert(normalize_word(word));
  if (const std::vector<std::string> head = meaning_head_words(chosen->meaning); !head.empty()) {
    nouns.insert(normalize_word(head.back()));
  }
  if (const std::optional<std::string> noun = asked_head_noun(clause->tokens)) {
    asked_by.insert(*noun);
    nouns.insert(*noun);
  }
  const std::optional<std::vector<DescribingWord>> describing = describing_words(procedure, *clause, asked_by);
  if (!describing || describing->empty()) return std::nullopt;
  // The last word says what is asked ("the time the driver needs to react").
  const std::string stem = family_stem(describing->back().word);
  if (names_of_result(pack, *chosen).count(stem) != 0) return std::nullopt;
  const std::optional<std::string> quantity = quantity_named_by(pack, stem, nouns);
  if (!quantity) return std::nullopt;
  return "the asked '" + typed_word(clause->tokens, describing->back().word) + "' names the " + *quantity +
         ", which is no result of this capability: " +
         "say which one is meant, e.g. " + results_to_choose(procedure, *chosen);
}

namespace {

constexpr std::size_t kMostNameWords = 4;

// "the effective green of a 90 s cycle", "top speed of a 1500 kg car": an
// article right before a value opens the noun the value is said of, and the
// words before the article name that noun's thing, not the value. Written
// as a capital there it is a symbol ("brake force A 6 kN").
bool opens_noun_of_value(const TokenList& tokens, std::size_t p) {
  static const StringSet kArticles{"a", "an", "the"};
  return tokens[p].kind == TokenKind::Number && p > 0 && tokens[p - 1].kind == TokenKind::Word &&
         kArticles.count(tokens[p - 1].text) != 0;
}

// The content words that name the value at `p`: the words written right
// before it, past "=", "of", "is" and articles ("jam density = 150", "a
// jam density of 150"); another small word ("on a 300 m radius") or a unit
// ends them.
// In order from the value outwards, so that the first is the head noun ("density" of "jam density 150").
// `first`, where given, is set to the first token of the words; `qualifiers`
// keeps the words that qualify a result ("minimum headway"), which a name of
// another quantity may hold.
std::vector<std::string> naming_words_before(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                             std::size_t* first = nullptr, bool qualifiers = false) {
  static const StringSet kJoining{"of", "is", "a", "an", "the"};
  std::vector<std::string> words;
  std::size_t k = p;
  if (first != nullptr) *first = p;
  if (opens_noun_of_value(tokens, p)) return words;
  // A colon ends a clause as often as it names ("a constant service time: 300 veh/h arrive").
  while (k > 0 && tokens[k - 1].kind == TokenKind::Symbol && tokens[k - 1].text == "=") --k;
  std::size_t taken = 0;
  while (k > 0 && taken < kMostNameWords && tokens[k - 1].kind == TokenKind::Word && !in_unit[k - 1]) {
    const std::string word = normalize_word(tokens[--k].lower);
    if (kJoining.count(word) != 0 && taken == 0) continue;
    // "a curve whose sight distance ...": a relative word opens the name after it.
    if (is_stop_word(word) || opens_next_thought(word)) break;
    if (is_result_qualifier(word) && !qualifiers) continue;
    const std::vector<std::string> pieces = hyphen_pieces(word);
    // "peak-hour", "rush-hour": a word joined to a unit says when, as one word, not what.
    if (pieces.size() > 1 && unit_word_dimension(pieces.back())) {
      words.push_back(word);
    } else {
      for (const std::string& piece : pieces) words.push_back(normalize_word(piece));
    }
    ++taken;
    if (first != nullptr) *first = k;
  }
  return words;
}

// Whether the input took the value written at `p`: its text starts with the
// number as written ("150 veh/km"), or it is that plain number.
bool took_value(const RawInput& value, const Token& number) {
  const JsonValue json = raw_input_json(value);
  if (const std::string* text = json.as_string()) {
    return text->rfind(number.text, 0) == 0 && (text->size() == number.text.size() || (*text)[number.text.size()] == ' ');
  }
  const std::optional<double> x = json.as_double();
  return x && *x == number.number;
}

// "bend" for "curve": a one-word phrase of the context terms stands for the
// word its tag is, read once per pack.
const std::map<std::string, std::string>& context_word_tags(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::map<std::string, std::string> tags;
  if (read == &pack) return tags;
  tags.clear();
  const JsonValue* context = pack.terms.find("context");
  if (const JsonArray* entries = context ? context->as_array() : nullptr) {
    for (const JsonValue& entry : *entries) {
      const std::string phrase = pack::member_text(entry, "phrase");
      if (!phrase.empty() && phrase.find(' ') == std::string::npos) tags.emplace(phrase, pack::member_text(entry, "tag"));
    }
  }
  read = &pack;
  return tags;
}

// Whether `words` hold each of `named`, a one-word context phrase read as its
// tag; looked up word by word, with no set of the tags made per value.
bool holds_all_as_tags(const pack::Pack& pack, const StringSet& words, const StringSet& named) {
  const std::map<std::string, std::string>& tags = context_word_tags(pack);
  return std::all_of(named.begin(), named.end(), [&](const std::string& word) {
    const auto found = tags.find(word);
    return words.count(found == tags.end() || found->second.empty() ? word : found->second) != 0;
  });
}

StringSet words_of_input(const pack::InputSpec& input) {
  StringSet words = input_word_set(input);
  words.insert(normalize_word(utf8_lower(input.symbol)));
  return words;
}

// The capability and those with the same inputs, by key, the capability first.
std::vector<std::string> keys_of_same_inputs(const AskIndex& index, const pack::Procedure& procedure) {
  std::vector<std::string> keys{procedure.key};
  const auto found = index.input_signatures.find(input_kind_pairs(procedure.inputs, true));
  if (found == index.input_signatures.end()) return keys;
  for (const std::string& key : found->second) {
    if (key != procedure.key) keys.push_back(key);
  }
  return keys;
}

// The other inputs of the kind: the capability's own, and those of the
// capabilities with the same inputs.
std::vector<const pack::InputSpec*> sibling_inputs(const pack::Pack& pack, const std::vector<std::string>& keys,
                                                   const pack::InputSpec& of) {
  std::vector<const pack::InputSpec*> inputs;
  const std::string of_name = short_meaning(of.meaning);
  for (const std::string& key : keys) {
    const pack::Procedure* owner = pack::find_procedure(pack.procedures, key);
    if (owner == nullptr) continue;
    for (const pack::InputSpec& input : owner->inputs) {
      // The same quantity in a sibling model (its lam, its vf) is no other input.
      const bool same = input.symbol == of.symbol || short_meaning(input.meaning) == of_name;
      if (&input != &of && !same && input.kind == of.kind) inputs.push_back(&input);
    }
  }
  return inputs;
}

// The words after the value at `p` that name it ("45 m of sight", "a 35 s
// effective red"), as the quantities of the capabilities of `keys` are named;
// defined with the names of quantities below.
std::vector<std::string> naming_words_after_of(const pack::Pack& pack, const std::vector<std::string>& keys,
                                               const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p);

// "front and rear cornering stiffness of 75000 and 82000", "front/rear ...":
// a word of the input joined by "and" or "/" right before the words that name
// the first value of a pair ("75000 and 82000", one unit after both) shares
// them, and names that value.
bool shares_name_with_own_word(const TokenList& tokens, std::size_t first, std::size_t p, const StringSet& own) {
  const bool pair_follows = p + 2 < tokens.size() && tokens[p + 1].lower == "and" &&
                            tokens[p + 2].kind == TokenKind::Number;
  if (!pair_follows || first < 2 || (tokens[first - 1].lower != "and" && tokens[first - 1].text != "/")) return false;
  const Token& word = tokens[first - 2];
  return word.kind == TokenKind::Word && own.count(normalize_word(word.lower)) != 0;
}

}  // namespace

std::optional<ValueDoubt> value_named_as_sibling_input(const pack::Procedure& procedure, const AskIndex& index,
                                                        const pack::Pack& pack, const Reading& reading,
                                                        const TokenList& tokens) {
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const std::vector<std::string> keys = keys_of_same_inputs(index, procedure);
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    // Plain numbers (utilities, coefficients, counts) are not quantities one model names apart from another.
    if (input == nullptr || pack.kinds.count(input->kind) == 0) continue;
    const std::vector<const pack::InputSpec*> siblings = sibling_inputs(pack, keys, *input);
    if (siblings.empty()) continue;
    const StringSet own = words_of_input(*input);
    // The siblings' words, read once per input when a value is first weighed against them.
    std::vector<StringSet> sibling_words;
    // The sibling input that the words before or after a value of this input
    // name instead; the value written twice ("3.5 ft ... 3.5 ft") is this
    // input's if any of its places names it so.
    auto sibling_named = [&](const StringSet& named, std::size_t first, std::size_t p) -> const pack::InputSpec* {
      if (named.empty() || holds_all(own, named) || shares_name_with_own_word(tokens, first, p, own)) return nullptr;
      // "a 60 m bend": the words may name a sibling by a word the terms read as its own ("curve").
      if (holds_all_as_tags(pack, own, named)) return nullptr;
      if (sibling_words.empty()) {
        for (const pack::InputSpec* sibling : siblings) sibling_words.push_back(words_of_input(*sibling));
      }
      for (std::size_t s = 0; s < siblings.size(); ++s) {
        if (holds_all(sibling_words[s], named) || holds_all_as_tags(pack, sibling_words[s], named)) return siblings[s];
      }
      return nullptr;
    };
    // The sibling named at `p`, and where its naming words stand.
    struct NamedSibling {
      const pack::InputSpec* input = nullptr;
      std::string where;
    };
    auto named_as_sibling = [&](std::size_t p) -> NamedSibling {
      std::size_t first = p;
      const std::vector<std::string> naming = naming_words_before(tokens, in_unit, p, &first);
      StringSet named(naming.begin(), naming.end());
      const std::string before = "the words before " + tokens[p].text;
      if (const pack::InputSpec* sibling = sibling_named(named, first, p)) return {sibling, before};
      // "μ arrival flow = 0.6": a letter before a name is a symbol; the name's
      // own words say what the value is.
      const std::size_t words = named.size();
      std::erase_if(named, [](const std::string& word) { return is_greek_letter_name(word); });
      if (named.size() < words) return {sibling_named(named, first, p), before};
      // Words before it that name it are its name; else the words after it may
      // name it ("we want 45 m of sight").
      if (!named.empty() && holds_all(own, named)) return {};
      const std::vector<std::string> after = naming_words_after_of(pack, keys, tokens, in_unit, p);
      std::string words_after;
      for (const std::string& word : after) {
        if (!words_after.empty()) words_after += ' ';
        words_after += word;
      }
      return {sibling_named(StringSet(after.begin(), after.end()), p, p),
              "the words '" + words_after + "' after " + tokens[p].text};
    };
    std::optional<ValueDoubt> doubt;
    bool read_as_its_own = false;
    for (std::size_t p = 0; p < tokens.size() && !read_as_its_own; ++p) {
      if (tokens[p].kind != TokenKind::Number || !took_value(value, tokens[p])) continue;
      const NamedSibling sibling = named_as_sibling(p);
      read_as_its_own = sibling.input == nullptr;
      if (sibling.input != nullptr && !doubt) {
        const std::string named = short_meaning(sibling.input->meaning);
        doubt = ValueDoubt{symbol,
                           sibling.where + " name the " + named + ", not the " + short_meaning(input->meaning),
                           raw_input_text(value) + " was given as the " + named + "; this capability takes the " +
                               short_meaning(input->meaning)};
      }
    }
    if (doubt && !read_as_its_own) return doubt;
  }
  return std::nullopt;
}

namespace {

bool is_ordinal_suffix(std::string_view text) { return text == "st" || text == "nd" || text == "rd" || text == "th"; }

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits of an ordinal at `i`: "15th" as one word, or "15" and "th" written together.
std::optional<std::string> ordinal_at(const TokenList& tokens, std::size_t i) {
  const Token& token = tokens[i];
  if (token.kind == TokenKind::Word && token.lower.size() > 2 &&
      is_ordinal_suffix(std::string_view(token.lower).substr(token.lower.size() - 2))) {
    const std::string digits = token.lower.substr(0, token.lower.size() - 2);
    if (all_digits(digits)) return digits;
  }
  if (token.kind == TokenKind::Number && all_digits(token.text) && i + 1 < tokens.size() &&
      !tokens[i + 1].space_before && tokens[i + 1].kind == TokenKind::Word && is_ordinal_suffix(tokens[i + 1].lower)) {
    return token.text;
  }
  return std::nullopt;
}

// Whether the text writes the digits as a number of their own ("p85", "85th", not "185").
bool writes_digits(const std::string& text, const std::string& digits) {
  for (std::size_t at = text.find(digits); at != std::string::npos; at = text.find(digits, at + 1)) {
    const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + digits.size();
    const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
    if (!before && !after) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ordinal_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                                 const TokenList& question) {
  const pack::OutputSpec* output = target_output(procedure, reading);
  if (output == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  const TokenList& tokens = clause->tokens;
  const std::vector<bool>& in_unit = clause->in_unit;
  bool named_a_result = false;  // a word since the last value
  for (std::size_t i = clause->start; i < tokens.size(); ++i) {
    // Only the leading asked result: "the median and the 15th percentile" leads with the median.
    if ((tokens[i].lower == "and" || tokens[i].text == ",") && named_a_result) break;
    if (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::List) named_a_result = false;
    if (tokens[i].kind == TokenKind::Word && !in_unit[i] && tokens[i].lower != "and") named_a_result = true;
    const std::optional<std::string> digits = ordinal_at(tokens, i);
    if (digits && !writes_digits(output->meaning + " " + output->symbol, *digits)) {
      return "the asked phrase writes " + *digits + ", which '" + short_meaning(output->meaning) + "' does not";
    }
  }
  return std::nullopt;
}

namespace {

constexpr std::size_t kChoiceNameReach = 2;

// Every content word of the capability's texts and its inputs' choices.
StringSet capability_words(const pack::Procedure& procedure) {
  StringSet words;
  add_content_words(words, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(words, keyword);
  for (const pack::InputSpec& input : procedure.inputs) {
    add_content_words(words, input.meaning);
    for (const std::string& choice : input.choices) add_content_words(words, choice);
  }
  for (const pack::OutputSpec& output : procedure.outputs) add_content_words(words, output.meaning);
  return words;
}

// The words that name a choice input ("deterrence", "drive", "formula"): its
// meaning's words that are not its choices, nor "default", nor words of the
// capability's name or results, which a question writes for other reasons.
StringSet choice_naming_words(const pack::Procedure& procedure, const pack::InputSpec& input) {
  StringSet asked;
  add_content_words(asked, procedure.name);
  for (const pack::OutputSpec& output : procedure.outputs) add_content_words(asked, output.meaning);
  StringSet words;
  add_content_words(words, input.meaning);
  for (const std::string& choice : input.choices) words.erase(normalize_word(choice));
  words.erase("default");
  for (const std::string& word : asked) words.erase(word);
  return words;
}

// "c^-β", "c_ij^(−β)": a power to a symbol, not to a number as a unit's
// ("m/s^2") is: a formula the reader does not read, which may be what
// chooses an input left to its default (power against exponential).
bool writes_symbolic_exponent(const TokenList& tokens) {
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].text != "^") continue;
    std::size_t next = k + 1;
    while (next < tokens.size() && tokens[next].kind == TokenKind::Symbol &&
           (tokens[next].text == "(" || tokens[next].text == "-" || tokens[next].text == "\u2212")) {
      ++next;
    }
    if (next < tokens.size() && tokens[next].kind == TokenKind::Word) return true;
  }
  return false;
}

std::string choices_text(const pack::InputSpec& input) {
  std::string choices;
  for (const std::string& choice : input.choices) {
    if (!choices.empty()) choices.append(", ");
    choices.append(choice);
  }
  return choices;
}

}  // namespace

std::optional<std::string> choice_named_but_unread(const pack::Procedure& procedure, const Reading& reading,
                                                   const TokenList& tokens) {
  const std::vector<std::string> words = token_words(tokens);
  std::optional<StringSet> own;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.choices.empty() || input.required) continue;
    const bool read = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                  [&](const auto& value) { return value.first == input.symbol; });
    if (read) continue;
    if (writes_symbolic_exponent(tokens)) {
      return "the question writes a formula with a power that may choose " + input.symbol + ", which takes one of: " +
             choices_text(input);
    }
    const StringSet naming = choice_naming_words(procedure, input);
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (naming.count(normalize_word(words[w])) == 0) continue;
      if (!own) own = capability_words(procedure);
      // The word before it that is not the capability's own names the choice ("Tanner deterrence").
      for (std::size_t k = w; k > 0 && w - k < kChoiceNameReach;) {
        const std::string before = normalize_word(words[--k]);
        if (is_stop_word(before) || all_digits(before)) break;
        if (own->count(before) != 0) continue;
        return "the question writes '" + words[k] + "' for " + input.symbol + ", which takes one of: " +
               choices_text(input);
      }
    }
  }
  return std::nullopt;
}

std::optional<ValueDoubt> bound_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                              const TokenList& tokens) {
  const pack::OutputSpec* output = target_output(procedure, reading);
  if (output == nullptr) return std::nullopt;
  const std::vector<Bound> stated = one_way_bounds(output->meaning);
  if (stated.empty()) return std::nullopt;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    std::optional<BoundWords> written = bound_before(tokens, p);
    if (!written) written = bound_after(tokens, after);
    if (!written) continue;
    // "a minimum of 1 s" read onto another input than the one the result bounds is that input's own.
    const StringSet bounded = bounded_inputs(procedure, output->meaning);
    const std::string* input = input_of_number(reading, tokens[p]);
    if (input != nullptr && !bounded.empty() && bounded.count(*input) == 0) continue;
    const Bound asked = written->bound;
    const bool measured = unit && !units::is_dimensionless(unit->unit.dim);
    if (std::none_of(stated.begin(), stated.end(), [&](Bound b) { return agrees(asked, b, measured); })) {
      // The value with its bound is no value of the input it was read onto.
      return ValueDoubt{input != nullptr ? *input : std::string(),
                        "the question asks for a bound on " + tokens[p].text + " that the result '" +
                            output->meaning + "' does not give",
                        {}};
    }
  }
  return std::nullopt;
}

namespace {

// A number written with a bound: the tokens of the value and its unit, and
// of the value with its bound.
struct BoundedValue {
  std::size_t number = 0;
  std::size_t after = 0;  // past the value's unit
  std::size_t first = 0;  // the bound's first token, or the number
  std::size_t last = 0;   // past the bound written after the value, or `after`
};

std::vector<BoundedValue> bounded_values(const TokenList& tokens) {
  std::vector<BoundedValue> values;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || tokens[p].unreadable) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    const std::size_t after = p + 1 + (unit ? unit->used : 0);
    BoundedValue value{p, after, p, after};
    if (const std::optional<BoundWords> before = bound_before(tokens, p); before && before->bound != Bound::Exactly) {
      value.first = p - before->length;
    } else if (const std::optional<BoundWords> behind = bound_after(tokens, after)) {
      value.last = after + behind->length;
    } else {
      continue;
    }
    values.push_back(value);
  }
  return values;
}

bool results_read_bounds(const pack::Procedure& procedure) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [](const pack::OutputSpec& output) { return !one_way_bounds(output.meaning).empty(); });
}

// Whether the bound on the input is a result's own: every input where a
// result that reads a bound does not name the one it bounds.
bool bound_is_results(const pack::Procedure& procedure, const std::string& input) {
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (one_way_bounds(output.meaning).empty()) continue;
    const StringSet bounded = bounded_inputs(procedure, output.meaning);
    if (bounded.empty() || bounded.count(input) != 0) return true;
  }
  return false;
}

// Whether a list read as an input holds the number.
// The list input whose list holds x, if any.
const std::string* list_holding(const Reading& reading, double x) {
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
  for (const auto& [symbol, value] : reading.inputs) {
    const auto* json = std::get_if<JsonValue>(&value);
    if (json == nullptr || !json->is_array()) continue;
    for (const JsonValue& entry : *json->as_array()) {
      if (const std::optional<double> y = entry.as_double(); y && near(*y, x)) return &symbol;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> bound_notes(const pack::Procedure& procedure, const Reading& reading,
                                     const TokenList& tokens) {
  std::vector<std::string> notes;
  for (const BoundedValue& v : bounded_values(tokens)) {
    if (const std::string* symbol = input_of_number(reading, tokens[v.number]);
        symbol != nullptr && !bound_is_results(procedure, *symbol)) {
      notes.push_back(bound_note(*symbol, written_tokens(tokens, v.number, v.after), written_tokens(tokens, v.first, v.last)));
    }
  }
  return notes;
}

std::optional<ValueDoubt> bound_on_list_entry(const pack::Procedure& procedure, const Reading& reading,
                                              const TokenList& tokens) {
  if (results_read_bounds(procedure)) return std::nullopt;
  for (const BoundedValue& v : bounded_values(tokens)) {
    const Token& number = tokens[v.number];
    if (input_of_number(reading, number) != nullptr) continue;
    const std::string* list = list_holding(reading, number.number);
    if (list == nullptr) continue;
    return ValueDoubt{*list, list_entry_bound_doubt(written_tokens(tokens, v.first, v.last)), {}};
  }
  return std::nullopt;
}

namespace {

// One quantity a value's words may name: an input or an output of a
// capability, with the words that name it and its dimension.
// A set of words with their families ("arrive" meets "arriving").
struct WordFamily {
  StringSet words;
  StringSet stems;
};

WordFamily word_family(StringSet words) {
  StringSet stems;
  for (const std::string& word : words) stems.insert(family_stem(word));
  return WordFamily{std::move(words), std::move(stems)};
}

// One name a meaning gives its quantity ("effective red", "red time"): its
// words, and its head noun, the last before any phrase after it ("speed" of
// "speed of the back of the queue").
struct QuantityName {
  WordFamily words;
  std::string head;
  bool bare = false;  // no word before its head ("headway", "density at capacity")
  StringSet before_head;  // the words before its head but those that qualify a result ("braking" of "braking time")
};

struct Quantity {
  std::string meaning;  // short, as said to the user
  WordFamily words;     // every word of its meaning and its symbol
  std::vector<QuantityName> names;  // the first its main one
  WordFamily heads;                 // of its names
  std::optional<units::Dimension> dim;  // none for plain numbers
};

std::optional<units::Dimension> dimension_of(const pack::Pack& pack, const std::string& kind) {
  const auto found = pack.kinds.find(kind);
  if (found == pack.kinds.end()) return std::nullopt;
  return found->second.dim;
}

// Plain numbers (counts, probabilities, coefficients) are not quantities one
// name tells apart from another: only values of one dimension are compared.
bool same_measure(const Quantity& a, const Quantity& b) {
  return a.dim && b.dim && units::dimension_eq(*a.dim, *b.dim);
}

std::vector<QuantityName> read_names_of_quantity(const std::string& meaning) {
  std::vector<QuantityName> names;
  for (const std::string& name : quantity_names(meaning)) {
    const std::vector<std::string> head = meaning_head_words(name);
    if (head.empty()) continue;
    StringSet words;
    for (const std::string& word : content_words(name)) {
      for (const std::string& piece : hyphen_pieces(word)) words.insert(normalize_word(piece));
    }
    // The head's words may leave out a verb's form before it ("braking time"): the name's own words are read.
    StringSet before_head;
    for (const std::string& word : content_words(name)) {
      if (normalize_word(word) == normalize_word(head.back())) break;
      for (const std::string& piece : hyphen_pieces(word)) {
        const std::string w = normalize_word(piece);
        if (!is_stop_word(w) && !is_result_qualifier(w)) before_head.insert(w);
      }
    }
    names.push_back(QuantityName{word_family(std::move(words)), normalize_word(head.back()), head.size() == 1,
                                 std::move(before_head)});
  }
  return names;
}

// Meanings are few and read for every answer: each thread keeps their names.
const std::vector<QuantityName>& names_of_quantity(const std::string& meaning) {
  thread_local TextMemo<std::vector<QuantityName>> memo;
  return remembered(memo, meaning, read_names_of_quantity);
}

Quantity quantity(const pack::Pack& pack, const std::string& meaning, StringSet words, const std::string& kind) {
  std::vector<QuantityName> names = names_of_quantity(meaning);
  StringSet heads;
  for (const QuantityName& name : names) heads.insert(name.head);
  return Quantity{short_meaning(meaning), word_family(std::move(words)), std::move(names),
                  word_family(std::move(heads)), dimension_of(pack, kind)};
}

Quantity input_quantity(const pack::Pack& pack, const pack::InputSpec& input) {
  return quantity(pack, input.meaning, words_of_input(input), input.kind);
}

Quantity output_quantity(const pack::Pack& pack, const pack::OutputSpec& output) {
  StringSet words = output_word_set(output);
  words.insert(normalize_word(utf8_lower(output.symbol)));
  return quantity(pack, output.meaning, std::move(words), output.kind);
}

using QuantityRefs = std::vector<std::reference_wrapper<const Quantity>>;

StringSet capability_words_all(const pack::Procedure& procedure);

// The quantities of one capability and all its words, in its inputs' and
// outputs' order.
struct CapabilityQuantities {
  std::vector<Quantity> inputs;
  std::vector<Quantity> outputs;
  WordFamily words;
};

// Every answer weighs the quantities of the capabilities it was read
// against: each thread reads a capability's once.
const CapabilityQuantities& capability_quantities(const pack::Pack& pack, const pack::Procedure& procedure) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::unordered_map<const pack::Procedure*, CapabilityQuantities> remembered;
  if (read != &pack) {
    remembered.clear();
    read = &pack;
  }
  if (auto found = remembered.find(&procedure); found != remembered.end()) return found->second;
  CapabilityQuantities quantities;
  for (const pack::InputSpec& input : procedure.inputs) quantities.inputs.push_back(input_quantity(pack, input));
  for (const pack::OutputSpec& output : procedure.outputs) quantities.outputs.push_back(output_quantity(pack, output));
  quantities.words = word_family(capability_words_all(procedure));
  return remembered.emplace(&procedure, std::move(quantities)).first->second;
}

// The quantity of an input of the capability.
const Quantity& own_quantity(const pack::Pack& pack, const pack::Procedure& procedure, const pack::InputSpec& input) {
  return capability_quantities(pack, procedure).inputs[static_cast<std::size_t>(&input - procedure.inputs.data())];
}

// "ht", "spd", "wt": a word cut to its consonants.
bool is_consonant_cut(const std::string& word) {
  return word.size() >= 2 && word.find_first_of("aeiouy") == std::string::npos &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The cut's letters in the word's order, from its first letter to its last ("ht" of height).
bool cut_from(const std::string& cut, const std::string& word) {
  if (word.size() <= cut.size() || word.front() != cut.front() || word.back() != cut.back()) return false;
  std::size_t at = 0;
  for (char c : word) {
    if (at < cut.size() && c == cut[at]) ++at;
  }
  return at == cut.size();
}

// The word, a word of its family ("arrive", "arriving"), or a word it is cut
// from ("dist" of distance, "decel").
constexpr std::size_t kShortestNamingWord = 4;

bool names_word(const WordFamily& family, const std::string& word) {
  const StringSet& words = family.words;
  if (words.count(word) != 0) return true;
  if (is_consonant_cut(word)) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return cut_from(word, w); });
  }
  if (utf8_char_count(word) < kShortestNamingWord) return false;
  if (family.stems.count(family_stem(word)) != 0) return true;
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return w.size() > word.size() && w.compare(0, word.size(), word) == 0; });
}

template <typename Quantities>
bool names_any_quantity(const Quantities& quantities, const std::string& word) {
  return std::any_of(quantities.begin(), quantities.end(), [&](const Quantity& q) { return names_word(q.words, word); });
}

// "80 m long", "3.6 m wide", "1.5 m apart": a word that says which measure a
// value is, not what it measures.
bool is_measure_word(const std::string& word) {
  static const StringSet kMeasures{"long", "high", "wide", "deep", "tall", "thick", "broad", "apart", "away", "across"};
  return kMeasures.count(word) != 0;
}

// Prepositions no stop word or phrase opener holds.
bool is_preposition(const std::string& word) {
  static const StringSet kPrepositions{"around", "along",  "beyond", "behind", "near",  "within", "toward", "towards",
                                       "onto",   "upon",   "past",   "via",    "beside", "below",  "above",  "against",
                                       "among",  "across", "ahead",  "beneath", "throughout"};
  return kPrepositions.count(word) != 0;
}

bool before_article(const TokenList& tokens, std::size_t k) {
  static const StringSet kArticles{"a", "an", "the"};
  return k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word && kArticles.count(tokens[k + 1].lower) != 0;
}

// "stopping sight distance", "passing lane": a verb's "-ing" form right before
// a word of a quantity's name is a word of that name, not a verb.
bool modifies_name_after(const TokenList& tokens, std::size_t k, const QuantityRefs& quantities) {
  return tokens[k].lower.ends_with("ing") && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word &&
         names_any_quantity(quantities, normalize_word(tokens[k + 1].lower));
}

// "kj 130 veh/km capacity", "12 s, cycle length?": words at the end of a
// question that asks in no other way (no question word, no "?" before them)
// may be the asked result, not the name of the value before them.
bool ends_terse_question(const TokenList& tokens, std::size_t k) {
  const std::size_t end = k;
  const bool asks_here = k < tokens.size() && tokens[k].text == "?";
  while (k < tokens.size() && is_sentence_end(tokens[k])) ++k;
  if (!asks_here && k < tokens.size()) return false;
  for (std::size_t i = 0; i < end; ++i) {
    if (tokens[i].text == "?" || asks_at(tokens, i)) return false;
  }
  return true;
}

// The words that name the value at `p` after it and its unit, in its own
// clause ("a 90 s cycle", "180 m sight dist", "35 s of effective red"), its
// head noun last. None where they run into a value, whose name they are
// ("speed 100 km/h deceleration 3.4 m/s2"), or are asked ("12 s, cycle
// length?", "kj 130 veh/km capacity"). A verb or joining word ends them ("... then 45 s"), unless it is
// a word of a quantity's name ("passing sight distance", "arrival flow").
std::vector<std::string> naming_words_after(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                            const QuantityRefs& quantities, bool named_before) {
  std::size_t k = p + 1;
  while (k < tokens.size() && (in_unit[k] || (tokens[k].kind == TokenKind::Symbol && tokens[k].text == "%"))) ++k;
  if (k < tokens.size() && tokens[k].lower == "of") ++k;
  std::vector<std::string> words;
  bool opens_with_verb = false;
  for (; k < tokens.size() && words.size() < kMostNameWords; ++k) {
    const Token& token = tokens[k];
    if (token.kind != TokenKind::Word || in_unit[k] || (k > p + 1 && token.line_before)) break;
    const std::string word = normalize_word(token.lower);
    if (is_stop_word(word) || is_phrase_opener(token.lower) || opens_next_thought(token.lower)) break;
    if (is_clause_word(token.lower) && !names_any_quantity(quantities, word) &&
        !modifies_name_after(tokens, k, quantities)) {
      break;
    }
    // "spots a stalled car": a word before an article is a verb, and what follows is no name;
    // a preposition ("sight distance around it") opens what the name is of.
    if (before_article(tokens, k) || is_preposition(token.lower)) break;
    if (is_result_qualifier(word) || is_measure_word(word)) continue;
    opens_with_verb = opens_with_verb || (words.empty() && is_clause_word(token.lower));
    for (const std::string& piece : hyphen_pieces(word)) words.push_back(normalize_word(piece));
  }
  // A verb alone right after the value says what it does ("500 veh/h arrive");
  // before a noun it is part of a name ("reduced capacity").
  if (opens_with_verb && words.size() == 1) words.clear();
  // "e=0.07 f=?": words before "=" name what follows it, a value or the asked "?".
  const bool names_next = k < tokens.size() && (is_value(tokens, k) || tokens[k].text == "=" ||
                                                (tokens[k].text == ":" && is_value(tokens, k + 1)));
  // At the end of a terse question they may be the asked result; words
  // with no head of a name ("120 veh/km jam?") ask nothing and still name it.
  const bool has_head = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::any_of(quantities.begin(), quantities.end(), [&](const Quantity& q) { return names_word(q.heads, word); });
  });
  // Without a "?" only a value its own name before it names ("kj 130 veh/km
  // capacity") leaves them to ask; "for 180 m sight dist" is still named by them.
  const bool asked_after = k < tokens.size() && tokens[k].text == "?";
  if (names_next || (has_head && (asked_after || named_before) && ends_terse_question(tokens, k))) words.clear();
  return words;
}

// The name of a quantity a phrase gives: its head noun is the name's head
// ("cycle" of "Webster cycle", "ht" of "eye height"), and each other word is
// the name's or of no quantity weighed.
bool phrase_gives_name(const std::vector<std::string>& phrase, const std::string& head, const QuantityName& name,
                       const QuantityRefs& weighed) {
  return names_word(word_family({name.head}), head) && std::all_of(phrase.begin(), phrase.end(), [&](const std::string& word) {
           return names_word(name.words, word) || !names_any_quantity(weighed, word);
         });
}

// The quantity, other than the one the value fills and of its dimension,
// that a phrase naming the value names ("35 s of effective red" on the
// effective green, "a 90 s cycle" on the lost time). None where a word of the
// phrase is the head of a name of the filled input ("500-ft radius loop
// ramp" on the curve radius), or the other is a kind of it ("SSD" on the
// required sight distance: both are distances).
const Quantity* other_named(const std::vector<std::string>& phrase, const std::string& head, const Quantity& own,
                            const QuantityRefs& others) {
  if (phrase.empty() || names_word(own.words, head)) return nullptr;
  for (const std::string& word : phrase) {
    if (names_word(own.heads, word)) return nullptr;
  }
  for (const Quantity& other : others) {
    if (other.meaning == own.meaning || !same_measure(other, own)) continue;
    if (!other.names.empty() && own.heads.words.count(other.names.front().head) != 0) continue;
    for (const QuantityName& name : other.names) {
      if (phrase_gives_name(phrase, head, name, others)) return &other;
    }
  }
  return nullptr;
}

// The inputs and outputs of the capabilities: the answer's and those it was weighed against.
QuantityRefs quantities_of(const pack::Pack& pack, const std::vector<std::string>& keys) {
  QuantityRefs quantities;
  for (const std::string& key : keys) {
    const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key);
    if (procedure == nullptr) continue;
    const CapabilityQuantities& capability = capability_quantities(pack, *procedure);
    quantities.insert(quantities.end(), capability.inputs.begin(), capability.inputs.end());
    quantities.insert(quantities.end(), capability.outputs.begin(), capability.outputs.end());
  }
  return quantities;
}

std::vector<std::string> naming_words_after_of(const pack::Pack& pack, const std::vector<std::string>& keys,
                                               const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  return naming_words_after(tokens, in_unit, p, quantities_of(pack, keys), false);
}

// The words as the question types them ("λ", not "lambda"), for a message to quote.
std::string written_phrase(const TokenList& tokens, const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + typed_word(tokens, word);
  return text;
}


// "now", "right now", "currently": words before `end` that say when a value
// holds, not what it is. Where they start (`end` where there are none).
std::size_t past_time_words(const TokenList& tokens, std::size_t end) {
  static const StringSet kNow{"now", "currently", "presently", "today", "nowadays", "tonight", "meanwhile"};
  static const StringSet kLeadingNow{"right", "just"};  // "right now"
  std::size_t k = end;
  while (k > 0 && tokens[k - 1].kind == TokenKind::Word && kNow.count(tokens[k - 1].lower) != 0) --k;
  if (k < end && k > 0 && tokens[k - 1].kind == TokenKind::Word && kLeadingNow.count(tokens[k - 1].lower) != 0) --k;
  return k;
}

// "our cycle is 100 s", "density measured at 40 veh/km": a value after a
// link, "is", a participle with "at", "as" or "to", or one that says how it
// was had ("speed observed 60 km/h"), is named by the link's subject. Where the link starts; none where the value follows no link.
std::optional<std::size_t> link_before(const TokenList& tokens, std::size_t p) {
  static const StringSet kBe{"is", "are", "was", "were", "be"};
  static const StringSet kLinking{"at", "as", "to"};
  auto in = [&](std::size_t k, const StringSet& set) {
    return tokens[k].kind == TokenKind::Word && set.count(tokens[k].lower) != 0;
  };
  // "the density is currently 45 veh/km": the link before the word that says when.
  p = past_time_words(tokens, p);
  if (p >= 1 && in(p - 1, kBe)) return p - 1;
  // "the braking itself takes 4 s": what takes or lasts the time is what the time is of.
  static const StringSet kLasting{"takes", "took", "lasts", "lasted"};
  if (p >= 2 && in(p - 1, kLasting)) return p - 1;
  // A participle ("measured at"), not a verb whose subject acts ("cars arrive at 30 an hour").
  if (p >= 2 && in(p - 1, kLinking) && tokens[p - 2].kind == TokenKind::Word && tokens[p - 2].lower.ends_with("ed") &&
      is_clause_word(tokens[p - 2].lower)) {
    std::size_t at = p - 2;
    if (at >= 1 && in(at - 1, kBe)) --at;
    return at;
  }
  // "mean speed observed 60 km/h": a participle that says how the value was
  // had, right after a noun, leaves the noun before it to name the value.
  if (p >= 2 && tokens[p - 1].kind == TokenKind::Word && is_remark_word(tokens[p - 1].lower) &&
      is_clause_word(tokens[p - 1].lower) && tokens[p - 2].kind == TokenKind::Word && !is_stop_word(tokens[p - 2].lower)) {
    return p - 1;
  }
  return std::nullopt;
}

// The words of the link's subject, its head first. Where they are the object
// of a preposition, the subject is the noun the preposition follows ("the flow
// on a road is 600 veh/h" names the flow; "the minimum headway in the major
// stream is 2 s", the minimum headway). Words that say when ("the density
// right now is") are no part of it.
std::vector<std::string> subject_of_link(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t link,
                                         bool qualifiers) {
  static const StringSet kDeterminers{"a", "an", "the", "our", "my", "their", "its", "this", "that", "your", "his", "her"};
  static const StringSet kReflexive{"itself", "themselves", "alone"};  // "the braking itself"
  static const StringSet kPersons{"we", "i", "they", "you"};  // "the density we observed was"
  std::size_t k = past_time_words(tokens, link);
  while (k > 0 && tokens[k - 1].kind == TokenKind::Word && kReflexive.count(tokens[k - 1].lower) != 0) --k;
  if (k > 1 && tokens[k - 1].kind == TokenKind::Word && tokens[k - 1].lower.ends_with("ed") &&
      kPersons.count(tokens[k - 2].lower) != 0) {
    k -= 2;
  }
  std::vector<std::string> words = naming_words_before(tokens, in_unit, k, &k, qualifiers);
  if (k > 0 && kDeterminers.count(tokens[k - 1].lower) != 0) --k;
  const bool object = k > 0 && tokens[k - 1].kind == TokenKind::Word && is_phrase_opener(tokens[k - 1].lower) &&
                      tokens[k - 1].lower != "and" && tokens[k - 1].lower != "or";
  if (object) words = naming_words_before(tokens, in_unit, k - 1, nullptr, qualifiers);
  return words;
}

bool ends_clause_here(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text.size() == 1 && std::string_view(",;.?!").find(token.text) != std::string_view::npos;
}

// A word that sets what follows against what was said before it.
bool is_contrast_word(const Token& token) {
  static const StringSet kContrast{"but", "however", "yet", "though", "although", "whereas", "instead"};
  return token.kind == TokenKind::Word && kContrast.count(token.lower) != 0;
}

// The words of the value's clause that are not units: from the clause's
// start to its end or to a word that sets what follows against it ("... at
// 7 m/s2 in an emergency but we need the comfortable rate"), past other
// values ("upstream flow 1200 veh/h and density 25 veh/km").
std::vector<std::string> clause_words_of_value(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::vector<std::string> words;
  auto add = [&](std::size_t k) {
    if (tokens[k].kind != TokenKind::Word || in_unit[k]) return;
    for (const std::string& piece : hyphen_pieces(tokens[k].lower)) {
      const std::string word = normalize_word(piece);
      if (!is_stop_word(word)) words.push_back(word);
    }
  };
  for (std::size_t k = p; k > 0 && !ends_clause_here(tokens[k - 1]) && !tokens[k].line_before; --k) add(k - 1);
  for (std::size_t k = p + 1; k < tokens.size() && !ends_clause_here(tokens[k]) && !tokens[k].line_before &&
                          !is_contrast_word(tokens[k]);
       ++k) {
    add(k);
  }
  return words;
}

// The value's clause as written.
std::string written_clause(const TokenList& tokens, std::size_t p) {
  std::size_t first = p;
  while (first > 0 && !ends_clause_here(tokens[first - 1]) && !tokens[first].line_before) --first;
  std::size_t last = p + 1;
  while (last < tokens.size() && !ends_clause_here(tokens[last]) && !tokens[last].line_before) ++last;
  return written_tokens(tokens, first, last);
}

// The words said of the value after it and its unit, up to the next value,
// mark, verb or word that opens the next thing said ("1.5 m ahead of the rear
// axle", not "- what is the speed in the congested regime").
std::vector<std::string> words_said_after(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                          const std::vector<Quantity>& model) {
  // A verb, a moment ("before entering") or the next thing said is not said of
  // the value; a verb that is a word of a quantity's name ("rear") is.
  static const StringSet kNextThing{"and", "or", "then", "to", "but", "after", "before", "during", "until"};
  std::vector<std::string> words;
  std::size_t own_words = 0;    // the words before the last run of small words ("from its normal 3600")
  std::size_t earlier_own = 0;  // the same before the run of small words before that
  bool after_small = false;
  std::size_t k = p + 1;
  for (; k < tokens.size() && !tokens[k].line_before; ++k) {
    if (in_unit[k]) continue;
    const Token& token = tokens[k];
    if (token.kind != TokenKind::Word || kNextThing.count(token.lower) != 0 || opens_next_thought(token.lower) ||
        is_question_word(token.lower) ||
        (is_clause_word(token.lower) && !names_any_quantity(model, normalize_word(token.lower)))) {
      break;
    }
    for (const std::string& piece : hyphen_pieces(token.lower)) {
      const std::string word = normalize_word(piece);
      if (is_stop_word(word)) {
        if (!after_small) earlier_own = std::exchange(own_words, words.size());
        after_small = true;
        continue;
      }
      after_small = false;
      if (!is_measure_word(word)) words.push_back(word);
    }
  }
  // Words that run into the next value are its name ("to 2000 veh/h from its normal 3600 veh/h"),
  // through the small words that join them to it as well ("between an upstream density of 30 veh/km").
  if (k < tokens.size() && is_value(tokens, k)) words.resize(after_small ? earlier_own : own_words);
  return words;
}

// Every quantity of the model once: the inputs and outputs of all its capabilities.
const std::vector<Quantity>& model_quantities(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::vector<Quantity> quantities;
  if (read == &pack) return quantities;
  quantities.clear();
  auto add = [&](Quantity quantity) {
    const bool known = std::any_of(quantities.begin(), quantities.end(),
                                   [&](const Quantity& q) { return q.meaning == quantity.meaning && q.dim && quantity.dim && units::dimension_eq(*q.dim, *quantity.dim); });
    if (!known) quantities.push_back(std::move(quantity));
  };
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) add(input_quantity(pack, input));
    for (const pack::OutputSpec& output : procedure.outputs) add(output_quantity(pack, output));
  }
  read = &pack;
  return quantities;
}

// What names_word says of a family of the one word, without building it:
// this runs for every pair of words the checks compare.
bool names_the_word(const std::string& own, const std::string& word) {
  if (own == word) return true;
  if (is_consonant_cut(word)) return cut_from(word, own);
  if (utf8_char_count(word) < kShortestNamingWord) return false;
  if (family_stem(own) == family_stem(word)) return true;
  return own.size() > word.size() && own.compare(0, word.size(), word) == 0;
}

// One word, or one of the other's family or cut from it ("decel", "deceleration").
bool same_word(const std::string& a, const std::string& b) { return names_the_word(a, b) || names_the_word(b, a); }

// The words of the phrase that name some quantity of the model, other than its head.
std::vector<std::string> naming_qualifiers(const std::vector<std::string>& phrase, const std::string& head,
                                           const std::vector<Quantity>& model) {
  std::vector<std::string> qualifiers;
  for (const std::string& word : phrase) {
    if (!same_word(head, word) && names_any_quantity(model, word)) qualifiers.push_back(word);
  }
  return qualifiers;
}

// Whether the words give a name of the quantity with the head: a name that
// is the head alone, or the head with a word of that name's own, written in
// the phrase or elsewhere in the value's clause ("upstream: ... density 25 veh/km").
bool gives_own_name(const std::vector<std::string>& words, const std::string& head, const Quantity& own) {
  for (const QuantityName& name : own.names) {
    if (!same_word(name.head, head)) continue;
    if (name.bare) return true;
    for (const std::string& word : words) {
      if (!same_word(name.head, word) && names_word(name.words, word)) return true;
    }
  }
  return false;
}

// The quantity of the model, other than the one the value fills and of its
// dimension, that a phrase with a head of the filled input's names names
// better than that input: the phrase has a word of the other's name and none
// of the input's own ("lost time 4 s" on the effective red: the total lost
// time; "minimum headway 2 s" on the follow-up headway), or it is the head
// alone, every name of the input needs a word before it, and a result of the
// capability is named by the head alone ("density 40 veh/km" on the jam
// density: the density at capacity). None where the words give the input's
// own name, in the phrase or in its clause.
const Quantity* named_better_elsewhere(const std::vector<std::string>& phrase, const std::string& head,
                                       const std::vector<std::string>& clause, const Quantity& own,
                                       const std::vector<Quantity>& model, const std::vector<Quantity>& results) {
  if (phrase.empty() || !names_word(own.heads, head)) return nullptr;
  std::vector<std::string> words = phrase;
  words.insert(words.end(), clause.begin(), clause.end());
  if (gives_own_name(words, head, own)) return nullptr;
  const std::vector<std::string> qualifiers = naming_qualifiers(phrase, head, model);
  auto other_of_measure = [&](const Quantity& other) { return other.meaning != own.meaning && same_measure(other, own); };
  if (qualifiers.empty()) {
    for (const Quantity& result : results) {
      if (!other_of_measure(result)) continue;
      for (const QuantityName& name : result.names) {
        if (name.bare && same_word(name.head, head)) return &result;
      }
    }
    return nullptr;
  }
  for (const Quantity& other : model) {
    if (!other_of_measure(other)) continue;
    for (const QuantityName& name : other.names) {
      if (!same_word(name.head, head)) continue;
      const bool has_its_word = std::any_of(qualifiers.begin(), qualifiers.end(), [&](const std::string& word) {
        return !names_word(own.words, word) && names_word(name.words, word);
      });
      const bool all_its = std::all_of(phrase.begin(), phrase.end(), [&](const std::string& word) {
        return names_word(name.words, word) || !names_any_quantity(model, word);
      });
      if (has_its_word && all_its) return &other;
    }
  }
  return nullptr;
}

// The quantity of the model, other than the one the value fills and of its
// dimension, that words after the value name by the words before their head,
// the head left to the unit ("120 veh/km jam" on the optimum density: the jam
// density; "100 km/h free flow" on the optimum speed). Every word of the
// phrase that names a quantity is a word of that name before its head, none
// is the input's own, and none is the head of a name of the value's measure
// ("flow" of "free flow" heads flows, not speeds).
const Quantity* named_by_qualifiers_alone(const std::vector<std::string>& phrase, const Quantity& own,
                                          const std::vector<Quantity>& model) {
  std::vector<std::string> naming;
  for (const std::string& word : phrase) {
    if (!names_any_quantity(model, word)) continue;
    if (names_word(own.words, word)) return nullptr;
    const bool a_head = std::any_of(model.begin(), model.end(),
                                    [&](const Quantity& q) { return same_measure(q, own) && names_word(q.heads, word); });
    if (a_head) return nullptr;
    naming.push_back(word);
  }
  if (naming.empty()) return nullptr;
  for (const Quantity& other : model) {
    if (other.meaning == own.meaning || !same_measure(other, own)) continue;
    for (const QuantityName& name : other.names) {
      const bool all_its = std::all_of(naming.begin(), naming.end(), [&](const std::string& word) {
        return !same_word(name.head, word) && names_word(name.words, word);
      });
      if (all_its) return &other;
    }
  }
  return nullptr;
}

// A word written as a name's word: the same, one cut short from the other
// ("decel", "deceleration"), or the written word cut to its consonants ("ht"
// of height; a name's "CG" is no cut of "cutting"), but not two words of a
// family ("brake", "braking").
bool written_alike(const std::string& written, const std::string& name_word) {
  constexpr std::size_t kShortestCut = 4;
  if (written == name_word) return true;
  if (is_consonant_cut(written)) return cut_from(written, name_word);
  const std::string& shorter = written.size() < name_word.size() ? written : name_word;
  const std::string& longer = written.size() < name_word.size() ? name_word : written;
  return !is_consonant_cut(shorter) && utf8_char_count(shorter) >= kShortestCut && longer.starts_with(shorter);
}

bool has_word_written(const StringSet& words, const std::string& word) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return written_alike(word, w); });
}

// "min headway at a station: 400 ft trains, 50 mph approach": a noun right
// after a value and its unit names it, so a colon before the value heads the
// entries after it and does not name this one ("jam density: 150 veh/km" does).
bool named_after_its_unit(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::size_t k = p + 1;
  while (k < tokens.size() && (in_unit[k] || tokens[k].text == "%")) ++k;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k].line_before) return false;
  const std::string& lower = tokens[k].lower;
  return !is_stop_word(lower) && !is_phrase_opener(lower) && !opens_next_thought(lower) && !is_clause_word(lower) &&
         !is_measure_word(lower) && !is_preposition(lower) && !is_remark_word(lower);
}

// The words right before the value at `p` that may name it, from the value
// outwards, past "=" and an article: a word that qualifies a result
// ("minimum") is left out, and a verb ends them ("how much sight distance
// does a 200 m ...") unless it is an "-ing" form, which may be a word of a
// name ("braking friction").
std::vector<std::string> name_words_before(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  static const StringSet kArticles{"a", "an", "the", "of"};
  std::vector<std::string> phrase;
  if (opens_noun_of_value(tokens, p)) return phrase;
  const bool heading = named_after_its_unit(tokens, in_unit, p);
  std::size_t k = p;
  while (k > 0 && tokens[k - 1].kind == TokenKind::Symbol &&
         (tokens[k - 1].text == "=" || (tokens[k - 1].text == ":" && !heading))) {
    --k;
  }
  if (k > 0 && tokens[k - 1].kind == TokenKind::Word && kArticles.count(tokens[k - 1].lower) != 0) --k;
  for (; k > 0 && phrase.size() < kMostNameWords && tokens[k - 1].kind == TokenKind::Word && !in_unit[k - 1]; --k) {
    const std::string& lower = tokens[k - 1].lower;
    if (is_stop_word(lower) || opens_next_thought(lower) || (is_clause_word(lower) && !lower.ends_with("ing"))) break;
    for (const std::string& piece : hyphen_pieces(normalize_word(lower))) {
      const std::string word = normalize_word(piece);
      if (!is_result_qualifier(word)) phrase.push_back(word);
    }
  }
  return phrase;
}

// Whether a phrase holds every word of a name before its head, as written
// ("braking" of "braking time", not "brake" of "brake reaction time"), the
// head left to the value's unit or written too; a name of its head alone is
// given by no such words.
bool gives_name_as_written(const std::vector<std::string>& phrase, const QuantityName& name) {
  return !name.before_head.empty() &&
         std::all_of(name.before_head.begin(), name.before_head.end(), [&](const std::string& word) {
           return std::any_of(phrase.begin(), phrase.end(), [&](const std::string& w) { return written_alike(w, word); });
         });
}

bool in_names(const std::vector<QuantityName>& names, const std::string& word) {
  return std::any_of(names.begin(), names.end(),
                     [&](const QuantityName& name) { return has_word_written(name.words.words, word); });
}

// The quantity of the model, other than the one the value fills and of its
// measure, whose name the words before the value give with a word that no
// name of the input holds: "the braking itself takes 4 s" on the
// perception-reaction time (the braking time), "amber 3 s" on the lost time
// (the amber time), "longitudinal braking friction 0.35" on the side friction
// factor. None where a word of theirs is the input's symbol, heads one of its
// names or a name of another measure ("amber time 60 km/h" is a heading), or
// they give a name of the input too; nor a name that lacks a word of theirs
// the input's names hold ("comfortable braking" on the comfortable deceleration).
const Quantity* named_by_a_word_the_input_lacks(const std::vector<std::string>& words, const Quantity& own,
                                                const std::string& own_symbol, const std::vector<Quantity>& model) {
  std::vector<std::string> phrase;
  for (const std::string& word : words) {
    if (!is_subject_or_unit_word(word) && !is_counted_subject(word)) phrase.push_back(word);
  }
  if (phrase.empty() || !own.dim) return nullptr;
  const std::string symbol = normalize_word(utf8_lower(own_symbol));
  // "amber time 60 km/h": the word next to the value heads the main name of a quantity of another measure.
  const bool heads_other_measure = std::any_of(model.begin(), model.end(), [&](const Quantity& q) {
    return !same_measure(q, own) && !q.names.empty() && written_alike(phrase.front(), q.names.front().head);
  });
  if (heads_other_measure) return nullptr;
  for (const std::string& word : phrase) {
    if (word == symbol || has_word_written(own.heads.words, word)) return nullptr;
  }
  for (const QuantityName& name : own.names) {
    if (gives_name_as_written(phrase, name)) return nullptr;
  }
  // Of several, the one that shares the most words with them ("longitudinal friction", not "braking efficiency").
  const Quantity* named = nullptr;
  std::size_t most_shared = 0;
  for (const Quantity& other : model) {
    if (other.meaning == own.meaning || !same_measure(other, own)) continue;
    for (const QuantityName& name : other.names) {
      if (!gives_name_as_written(phrase, name)) continue;
      auto of_name = [&](const std::string& word) { return has_word_written(name.words.words, word); };
      const bool lacked = std::any_of(phrase.begin(), phrase.end(), [&](const std::string& word) {
        return of_name(word) && !in_names(own.names, word);
      });
      const bool holds_own_word = std::any_of(phrase.begin(), phrase.end(), [&](const std::string& word) {
        return !of_name(word) && in_names(own.names, word);
      });
      const auto shared = static_cast<std::size_t>(std::count_if(phrase.begin(), phrase.end(), of_name));
      if (lacked && !holds_own_word && shared > most_shared) {
        named = &other;
        most_shared = shared;
      }
    }
  }
  return named;
}

// The words of a capability: its name, keywords, inputs and results, and
// their symbols as written ("q_max").
StringSet capability_words_all(const pack::Procedure& procedure) {
  StringSet words;
  add_content_words(words, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(words, keyword);
  for (const pack::InputSpec& input : procedure.inputs) {
    for (const std::string& word : words_of_input(input)) words.insert(word);
    words.insert(utf8_lower(input.symbol));
  }
  for (const pack::OutputSpec& output : procedure.outputs) {
    words.insert(utf8_lower(output.symbol));
    for (const std::string& word : output_words(output)) words.insert(word);
  }
  return words;
}

// "long" of "a platform 150 m long": the noun a measure word after a value
// makes its words the name of, or none.
std::optional<std::string> noun_of_measure(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  static const std::unordered_map<std::string, std::string> kNouns{
      {"long", "length"}, {"high", "height"}, {"tall", "height"}, {"wide", "width"},
      {"broad", "width"}, {"deep", "depth"},  {"thick", "thickness"}};
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k == p + 1 || k >= tokens.size() || tokens[k].kind != TokenKind::Word) return std::nullopt;
  const auto found = kNouns.find(tokens[k].lower);
  if (found == kNouns.end()) return std::nullopt;
  return found->second;
}

// "the curve is 300 m long" on the radius: a measure word after a length
// ("long", "high", "wide") says which length it is, and an input none of
// whose names is that length is not it. The measure word as written and
// the length it names, or none.
std::optional<std::pair<std::string, std::string>> measure_not_of_input(const pack::Pack& pack, const pack::InputSpec& input, const Quantity& own,
                                                const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  const std::optional<std::string> noun = noun_of_measure(tokens, in_unit, p);
  if (!noun || names_word(own.words, *noun)) return std::nullopt;
  const std::optional<units::Dimension> dim = dimension_of(pack, input.kind);
  const std::optional<units::Dimension> length = dimension_of(pack, "length");
  if (!dim || !length || !units::dimension_eq(*dim, *length)) return std::nullopt;
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  return std::make_pair(tokens[k].text, *noun);
}

// "The minibus that skidded is 7.5 m long" on the skid length: a measure
// word after the value makes the subject of the link before it the thing
// measured, and a subject none of whose words the input or its capability
// says (up to a relative pronoun) is another thing than the input's. The
// subject as written, or none.
std::optional<std::string> thing_measured_otherwise(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                                    const Quantity& own, const WordFamily& capability) {
  static const StringSet kRelative{"that", "which", "who"};
  const std::optional<std::size_t> link = noun_of_measure(tokens, in_unit, p) ? link_before(tokens, p) : std::nullopt;
  if (!link) return std::nullopt;
  std::size_t first = *link;
  while (first > 0 && !ends_clause_here(tokens[first - 1]) && tokens[first - 1].kind != TokenKind::Number &&
         !tokens[first].line_before) {
    --first;
  }
  std::size_t end = first;
  while (end < *link && !(tokens[end].kind == TokenKind::Word && kRelative.count(tokens[end].lower) != 0)) ++end;
  bool named = false;
  for (std::size_t k = first; k < end; ++k) {
    if (tokens[k].kind != TokenKind::Word || in_unit[k] || is_stop_word(tokens[k].lower)) continue;
    const std::string word = normalize_word(tokens[k].lower);
    if (names_word(own.words, word) || names_word(capability, word)) return std::nullopt;
    named = true;
  }
  if (!named) return std::nullopt;
  return written_tokens(tokens, first, end);
}

// The verb whose rate a value after "at" is: the word right before "at",
// or before a manner word ending in "ly" there ("brake comfortably at
// 2.5 m/s2" is a braking rate as "brake at" is). None where no word is there.
std::optional<std::size_t> verb_before_at(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  if (p < 2 || tokens[p - 1].lower != "at") return std::nullopt;
  auto is_plain_word = [&](std::size_t k) { return tokens[k].kind == TokenKind::Word && !in_unit[k]; };
  std::size_t k = p - 2;
  if (!is_plain_word(k)) return std::nullopt;
  if (k > 0 && tokens[k].lower.size() > 4 && tokens[k].lower.ends_with("ly") && is_plain_word(k - 1)) --k;
  return k;
}

// "pulls away at 1.2 m/s2 and brakes at 1.3 m/s2" with 1.3 on the
// acceleration: the verb right before "at" and the value names another input
// of the capability of the value's measure, and not this one. None where that
// input holds the same number too ("accelerates and brakes at 1.2 m/s2").
const Quantity* input_named_by_verb_before_at(const pack::Pack& pack, const pack::Procedure& procedure,
                                              const Reading& reading, const TokenList& tokens,
                                              const std::vector<bool>& in_unit, std::size_t p, const Quantity& own) {
  const std::optional<std::size_t> at_verb = verb_before_at(tokens, in_unit, p);
  if (!at_verb) return nullptr;
  const std::string verb = normalize_word(tokens[*at_verb].lower);
  if (is_stop_word(verb) || names_word(own.words, verb)) return nullptr;
  const std::vector<const std::string*> holding = inputs_holding_number(reading, tokens[p]);
  const std::vector<Quantity>& inputs = capability_quantities(pack, procedure).inputs;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const Quantity& other = inputs[k];
    if (other.meaning == own.meaning || !same_measure(other, own) || !names_word(other.words, verb)) continue;
    const bool holds_it_too = std::any_of(holding.begin(), holding.end(), [&](const std::string* symbol) {
      return *symbol == procedure.inputs[k].symbol;
    });
    return holds_it_too ? nullptr : &other;
  }
  return nullptr;
}

// "the car can brake at 6 m/s2" on an acceleration: the verb right before
// "at" and the value says what the value is the rate or the pace of. Where
// its family is no word of the input nor of its capability, and is a word of
// another quantity of the value's measure ("braking rate"), that quantity
// is named; none otherwise ("accelerates at 2 m/s2", "brakes at 6 m/s2" on
// a braking distance).
const Quantity* named_by_verb_before_at(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                        const Quantity& own, const WordFamily& capability,
                                        const std::vector<Quantity>& model) {
  const std::optional<std::size_t> at_verb = verb_before_at(tokens, in_unit, p);
  if (!at_verb) return nullptr;
  const std::string verb = normalize_word(tokens[*at_verb].lower);
  if (is_stop_word(verb) || names_word(own.words, verb) || names_word(capability, verb)) return nullptr;
  const std::string stem = family_stem(verb);
  if (utf8_char_count(stem) < kShortestNamingWord) return nullptr;
  // A quantity the verb names that shares a word of a name with the input
  // ("braking rate (decel)" and a deceleration; "approach speed" and a design
  // speed) is said by the verb as well as the input is: none then.
  auto shares_a_name_word = [&](const Quantity& other) {
    return std::any_of(other.names.begin(), other.names.end(), [&](const QuantityName& name) {
      return std::any_of(own.names.begin(), own.names.end(), [&](const QuantityName& its) {
        return std::any_of(name.words.words.begin(), name.words.words.end(),
                           [&](const std::string& word) { return its.words.words.count(word) != 0; });
      });
    });
  };
  const Quantity* named = nullptr;
  for (const Quantity& other : model) {
    if (other.meaning == own.meaning || !same_measure(other, own)) continue;
    const bool of_family = std::any_of(other.names.begin(), other.names.end(), [&](const QuantityName& name) {
      return std::any_of(name.before_head.begin(), name.before_head.end(),
                         [&](const std::string& word) { return family_stem(word) == stem; });
    });
    if (!of_family) continue;
    if (shares_a_name_word(other)) return nullptr;
    if (named == nullptr) named = &other;
  }
  return named;
}

bool word_in(const TokenList& tokens, std::size_t k, const StringSet& words);
bool ends_stated_clause(const Token& token);

// The places the terms say are one whatever word names them ("front
// wheels" are where the front axle is), each group's words normalised, a
// phrase's words joined ("centre line" as "centreline").
const std::vector<StringSet>& places_named_alike(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::vector<StringSet> groups;
  if (read == &pack) return groups;
  groups.clear();
  const JsonValue* group = pack.terms.find("another_thing");
  const JsonValue* list = group != nullptr ? group->find("one_place_named_otherwise") : nullptr;
  for (const JsonValue& alike : list != nullptr && list->as_array() != nullptr ? *list->as_array() : JsonArray{}) {
    StringSet words;
    for (const JsonValue& phrase : alike.as_array() != nullptr ? *alike.as_array() : JsonArray{}) {
      const std::string* text = phrase.as_string();
      if (text == nullptr) continue;
      std::string joined;
      for (const std::string& piece : split_text(*text, ' ')) joined += piece;
      words.insert(normalize_word(joined));
    }
    groups.push_back(std::move(words));
  }
  read = &pack;
  return groups;
}

// Whether the input names the place its head word says, by that word or by
// another word of the same place.
bool input_names_place(const pack::Pack& pack, const Quantity& own, const std::string& head) {
  if (names_word(own.words, head)) return true;
  return std::any_of(places_named_alike(pack).begin(), places_named_alike(pack).end(), [&](const StringSet& alike) {
    return alike.count(head) != 0 &&
           std::any_of(alike.begin(), alike.end(), [&](const std::string& w) { return names_word(own.words, w); });
  });
}

// Whether the input names the place its words say: a word of them past the
// first where there are several (the first says which: "front" of "the
// front bumper"), or two of them written as one ("centre line").
bool names_place_of(const pack::Pack& pack, const Quantity& own, const std::vector<std::string>& place) {
  for (std::size_t i = place.size() > 1 ? 1 : 0; i < place.size(); ++i) {
    if (input_names_place(pack, own, place[i])) return true;
  }
  for (std::size_t i = 0; i + 1 < place.size(); ++i) {
    if (input_names_place(pack, own, place[i] + place[i + 1])) return true;
  }
  return false;
}

// A place's name rather than a word of what it is: a letter or a word in
// capitals ("station B", "the A1 junction").
bool is_place_name(const Token& token) {
  return std::none_of(token.text.begin(), token.text.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// "skid marks end 14 m past the stop line", "a hedge 9 m back from the edge
// of the pavement", "the CG 2.1 m behind the front bumper": a length said
// right after its unit to be from, past, beyond or behind a place locates
// something from that place. The place is what its head word says ("edge"
// of "the edge of the inside shoulder", "bumper" of "the front bumper"):
// where the input names no such word, it measures from elsewhere or is no
// distance from a place at all. The words of the place as written, or none.
std::optional<std::string> place_measured_from(const pack::Pack& pack, const TokenList& tokens, const std::vector<bool>& in_unit,
                                               std::size_t p, const Quantity& own) {
  static const StringSet kFrom{"from", "past", "beyond", "behind"};
  static const StringSet kLeads{"back", "away", "short", "off", "clear"};
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k == p + 1) return std::nullopt;
  while (word_in(tokens, k, kLeads)) ++k;
  if (!word_in(tokens, k, kFrom)) return std::nullopt;
  const std::size_t opens = k++;
  std::vector<std::string> head;  // the words before any "of": those after it say whose the place is, not what
  bool of_said = false;
  std::size_t place_words = 0;
  constexpr std::size_t kMostPlaceWords = 4;
  for (; k < tokens.size() && tokens[k].kind == TokenKind::Word && !tokens[k].line_before && place_words < kMostPlaceWords;
       ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (is_question_word(word) || word == "and" || word == "but") break;
    // "behind the front axle at a height of": the place ends at a word that joins another.
    if (!head.empty() && is_stop_word(word) && word != "of" && !of_said) break;
    of_said = of_said || (!head.empty() && word == "of");
    if (is_stop_word(word)) continue;
    ++place_words;
    if (!of_said && (head.empty() || !is_place_name(tokens[k]))) head.push_back(word);
  }
  if (head.empty() || names_place_of(pack, own, head)) return std::nullopt;
  return written_tokens(tokens, opens, k);
}

// "I cut back in 20 m ahead of the car I passed" on the clearance to the
// opposing vehicle: a length said right after its unit to lie ahead of or
// behind a party that a word of another input of the capability names as
// written ("passed" of the speed difference between passing and passed
// vehicles), and no word of the input, is measured from another party than
// the input is. The words of the party as written, or none.
std::optional<std::string> party_measured_from(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                               const Quantity& own, const CapabilityQuantities& capability) {
  static const StringSet kSides{"ahead", "behind", "front"};
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k == p + 1) return std::nullopt;
  const std::size_t opens = k;
  if (word_in(tokens, k, StringSet{"in"})) ++k;  // "in front of"
  if (!word_in(tokens, k, kSides) || !word_in(tokens, k + 1, StringSet{"of"})) return std::nullopt;
  constexpr std::size_t kMostPartyWords = 5;
  bool of_another_input = false;
  for (k += 2; k < tokens.size() && k < opens + 3 + kMostPartyWords && tokens[k].kind == TokenKind::Word && !tokens[k].line_before;
       ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (is_question_word(word) || word == "and" || word == "but") break;
    if (is_stop_word(word)) continue;
    if (own.words.words.count(word) != 0) return std::nullopt;
    of_another_input = of_another_input || std::any_of(capability.inputs.begin(), capability.inputs.end(), [&](const Quantity& input) {
                         return input.meaning != own.meaning && input.words.words.count(word) != 0;
                       });
  }
  if (!of_another_input) return std::nullopt;
  return written_tokens(tokens, opens, k);
}

// "front tyres 52 kN/rad each" on the front axle's stiffness: a value said
// "each" of things the input's meaning does not name, where the meaning
// names what it is "of" ("of the front axle"), is one part's and not the
// whole's. The part's word as written, or none.
std::optional<std::string> part_of_whole(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                         const pack::InputSpec& input, const Quantity& own) {
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k == p + 1 || !word_in(tokens, k, StringSet{"each", "apiece"})) return std::nullopt;
  const std::vector<std::string> meaning = content_words(short_meaning(input.meaning));
  if (std::find(meaning.begin(), meaning.end(), "of") == meaning.end() && short_meaning(input.meaning).find(" of ") == std::string::npos) {
    return std::nullopt;
  }
  // The things the value is said of: the last word of its clause before it, a
  // plural noun no name of the input holds ("tyres"; not "cars travel at").
  for (std::size_t j = p; j > 0 && !ends_stated_clause(tokens[j - 1]) && tokens[j - 1].kind == TokenKind::Word; --j) {
    const std::string& written = tokens[j - 1].lower;
    if (is_stop_word(normalize_word(written)) || in_unit[j - 1]) continue;
    const bool plural_noun = written.ends_with("s") && !written.ends_with("ss") && !is_clause_word(written);
    if (!plural_noun || names_word(own.words, normalize_word(written)) || utf8_char_count(written) < kShortestNamingWord) {
      return std::nullopt;
    }
    return tokens[j - 1].text;
  }
  return std::nullopt;
}

// A word that says which of its head's kind a value is and that no name of
// the input, nor the capability, says ("arc" of "arc length 120 m" on the
// spiral length; "platform" of "a platform 150 m long" on the train length).
// A word that may say which quantity a value is: a plain word of three
// letters or more, other than the head, that says nothing of how the value
// was had or what it is counted on, and is no word of the input's own.
bool is_qualifying_word_not_own(const std::string& word, const std::string& head, const Quantity& own) {
  constexpr std::size_t kShortest = 3;
  return utf8_char_count(word) >= kShortest &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) && !same_word(word, head) &&
         !is_stop_word(word) && !is_result_qualifier(word) && !is_remark_word(word) && !is_clause_word(word) &&
         !is_measure_word(word) && !is_subject_or_unit_word(word) && !is_counted_subject(word) &&
         !names_word(own.words, word) &&
         std::none_of(own.words.words.begin(), own.words.words.end(),
                      [&](const std::string& w) { return w.size() > word.size() && w.starts_with(word); });  // "eff"
}

bool is_stranger_word(const std::string& word, const std::string& head, const Quantity& own, const WordFamily& capability) {
  return is_qualifying_word_not_own(word, head, own) && !names_word(capability, word);
}

// "tangent length 120 m" on the spiral length, where the capability gives the
// distance along the tangent: a word of the name of another of the
// capability's quantities says which length the value is.
bool names_sibling_quantity(const std::string& word, const std::string& head, const Quantity& own,
                            const CapabilityQuantities& capability) {
  if (!is_qualifying_word_not_own(word, head, own)) return false;
  auto named = [&](const Quantity& q) {
    return q.meaning != own.meaning &&
           std::any_of(q.names.begin(), q.names.end(), [&](const QuantityName& name) { return names_word(name.words, word); });
  };
  return std::any_of(capability.inputs.begin(), capability.inputs.end(), named) ||
         std::any_of(capability.outputs.begin(), capability.outputs.end(), named);
}

// The words of a value that name another of the kind its input is: their
// head is a head of the input's names, every name of the input with that
// head needs a word before it, no word of the phrase or the clause gives it,
// and a word of the phrase is a stranger to the input and its capability
// ("arc length 120 m" on the spiral length). A stranger word before the head
// must be what its clause is about, said in it again ("Circular arc of radius
// 250 m and arc length 120 m"): said once it may only say where ("freeway
// capacity"). The stranger word, or none.
std::optional<std::string> names_another_of_its_kind(const std::vector<std::string>& phrase, const std::string& head,
                                                     const std::vector<std::string>& clause, const Quantity& own,
                                                     const CapabilityQuantities& capability, bool measured) {
  if (phrase.empty() || own.names.empty() || !names_word(own.heads, head)) return std::nullopt;
  if (std::any_of(own.names.begin(), own.names.end(),
                  [&](const QuantityName& name) { return name.bare && same_word(name.head, head); })) {
    return std::nullopt;
  }
  std::vector<std::string> words = phrase;
  words.insert(words.end(), clause.begin(), clause.end());
  if (gives_own_name(words, head, own)) return std::nullopt;
  for (const std::string& word : phrase) {
    if (names_sibling_quantity(word, head, own, capability)) return word;
    if (!is_stranger_word(word, head, own, capability.words)) continue;
    if (measured || std::count(clause.begin(), clause.end(), word) >= 2) return word;
  }
  return std::nullopt;
}

// Two words that tell two quantities of one capability and one dimension
// apart, their names the same but for that word before the head ("front" and
// "rear" of the axle loads, "upstream" and "downstream", "red" and "green").
struct WordPair {
  std::string its;    // of one name
  std::string other;  // of the other
};
using WordPairs = std::vector<WordPair>;

std::vector<std::string> name_word_list(const std::string& name) {
  std::vector<std::string> words;
  for (const std::string& word : content_words(name)) {
    for (const std::string& piece : hyphen_pieces(word)) words.push_back(normalize_word(piece));
  }
  return words;
}

void add_pairs_of_names(WordPairs& pairs, const std::string& a, const std::string& b) {
  const std::vector<std::string> x = name_word_list(a);
  const std::vector<std::string> y = name_word_list(b);
  const std::vector<std::string> head = meaning_head_words(a);
  if (x.size() != y.size() || x.size() < 2 || head.empty()) return;
  std::size_t differ = x.size();
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    if (differ != x.size()) return;  // two words differ
    differ = i;
  }
  if (differ == x.size()) return;
  const std::string& u = x[differ];
  const std::string& v = y[differ];
  // Only a word before the head, and no symbol or unit.
  if (u == normalize_word(head.back()) || utf8_char_count(u) < 3 || utf8_char_count(v) < 3 || same_word(u, v)) return;
  for (const auto& [its, other] : {std::make_pair(u, v), std::make_pair(v, u)}) {
    const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const WordPair& pair) {
      return pair.its == its && pair.other == other;
    });
    if (!known) pairs.push_back(WordPair{its, other});
  }
}

// Words the model's terms say tell quantities apart though it names only
// one of them ("yaw", "pitch", "roll"; "along", "off"): unlike words of
// two names, they tell apart wherever they stand in the value's clause.
const WordPairs& contrasting_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local WordPairs pairs;
  if (read == &pack) return pairs;
  pairs.clear();
  if (const JsonValue* groups = pack.terms.find("contrasting_words"); groups != nullptr && groups->as_array() != nullptr) {
    for (const JsonValue& group : *groups->as_array()) {
      std::vector<std::string> words;
      if (const JsonArray* items = group.as_array()) {
        for (const JsonValue& item : *items) {
          if (const std::string* word = item.as_string()) words.push_back(*word);
        }
      }
      for (const std::string& its : words) {
        for (const std::string& other : words) {
          if (its != other) pairs.push_back(WordPair{its, other});
        }
      }
    }
  }
  read = &pack;
  return pairs;
}

const WordPairs& opposite_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local WordPairs pairs;
  if (read == &pack) return pairs;
  pairs.clear();
  for (const pack::Procedure& procedure : pack.procedures) {
    struct Named {
      std::string name;
      std::optional<units::Dimension> dim;
      const std::string* meaning;
    };
    std::vector<Named> names;
    auto add = [&](const std::string& meaning, const std::string& kind) {
      for (const std::string& name : quantity_names(meaning)) names.push_back(Named{name, dimension_of(pack, kind), &meaning});
    };
    for (const pack::InputSpec& input : procedure.inputs) add(input.meaning, input.kind);
    for (const pack::OutputSpec& output : procedure.outputs) add(output.meaning, output.kind);
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t j = i + 1; j < names.size(); ++j) {
        const Named& a = names[i];
        const Named& b = names[j];
        // Two names of one quantity ("braking distance", "stopping distance") tell nothing apart.
        if (a.meaning == b.meaning || *a.meaning == *b.meaning) continue;
        if (a.dim && b.dim && units::dimension_eq(*a.dim, *b.dim)) add_pairs_of_names(pairs, a.name, b.name);
      }
    }
  }
  const WordPairs& contrasted = contrasting_words(pack);
  pairs.insert(pairs.end(), contrasted.begin(), contrasted.end());
  read = &pack;
  return pairs;
}

// "CG 1.5 m ahead of the rear axle" on the distance from the front axle: the
// value's words hold the other word of a pair whose word the input's name
// holds, and not that word. The pair, or none.
std::optional<std::pair<std::string, std::string>> opposite_word_written(const std::vector<std::string>& words,
                                                                         const std::vector<std::string>& clause,
                                                                         const Quantity& own, const WordPairs& pairs) {
  auto written = [&](const std::string& word) { return std::find(words.begin(), words.end(), word) != words.end(); };
  auto in_clause = [&](const std::string& word) { return std::find(clause.begin(), clause.end(), word) != clause.end(); };
  // A pair of one dimension tells apart any two ("front" and "rear" of the axle loads, and of the
  // distances to them).
  if (!own.dim) return std::nullopt;
  for (const WordPair& pair : pairs) {
    if (own.words.words.count(pair.its) != 0 &&
        own.words.words.count(pair.other) == 0 && written(pair.other) && !written(pair.its) &&
        !in_clause(pair.its)) {  // "front and rear ... of 70000 and 85000": names in order, not the other one
      return std::make_pair(pair.its, pair.other);
    }
  }
  return std::nullopt;
}

// A weight is written as a mass ("axle load 18 t") as often as a force: where
// a value's words are matched to a name, the two measures are one.
bool weighs_alike(const pack::Pack& pack, const Quantity& a, const Quantity& b) {
  const std::optional<units::Dimension> mass = dimension_of(pack, "mass");
  const std::optional<units::Dimension> force = dimension_of(pack, "force");
  if (!a.dim || !b.dim || !mass || !force) return false;
  auto is = [](const units::Dimension& x, const units::Dimension& y) { return units::dimension_eq(x, y); };
  return (is(*a.dim, *mass) && is(*b.dim, *force)) || (is(*a.dim, *force) && is(*b.dim, *mass));
}

// Whether the phrase, head first, is the whole of a name: its head next to
// the value, every word of the name as written and no other, but for a word that tells
// the name from its pair ("axle load" of "front axle load" and "rear axle load").
bool phrase_is_whole_name(const std::vector<std::string>& phrase, const QuantityName& name, const WordPairs& pairs) {
  // Word for word: a verb ("take") is no cut of a name's word ("taken").
  auto in_phrase = [&](const std::string& word) { return std::find(phrase.begin(), phrase.end(), word) != phrase.end(); };
  if (phrase.front() != name.head || !std::all_of(phrase.begin(), phrase.end(), [&](const std::string& word) {
        return name.words.words.count(word) != 0;
      })) {
    return false;
  }
  std::size_t left_out = 0;
  for (const std::string& word : name.words.words) {
    if (in_phrase(word)) continue;
    const bool of_a_pair = std::any_of(pairs.begin(), pairs.end(), [&](const WordPair& pair) { return pair.its == word; });
    if (!of_a_pair || ++left_out > 1) return false;
  }
  return true;
}

// The quantity of the model, other than the one the value fills, whose whole
// name the words right before the value are ("time gap 2 s" on a reaction
// time: the headway; "axle load 18 t" on a train's mass), of the value's
// measure, under a head none of the input's names has. Two words at least,
// and none where they give a name of the input or write its symbol: a word
// of the input among them ("time") does not make them its name.
const Quantity* named_whole_elsewhere(const pack::Pack& pack, const std::vector<std::string>& words, const Quantity& own,
                                      const std::string& own_symbol, const std::vector<Quantity>& model) {
  std::vector<std::string> phrase;
  for (const std::string& word : words) {
    if (!is_subject_or_unit_word(word) && !is_counted_subject(word)) phrase.push_back(word);
  }
  // Under a head of the input's own names ("design speed" on an initial
  // speed) a qualifier is weighed against those names, not here.
  if (phrase.size() < 2 || !own.dim || has_word_written(own.heads.words, phrase.front()) ||
      gives_own_name(phrase, phrase.front(), own)) {
    return nullptr;
  }
  const std::string symbol = normalize_word(utf8_lower(own_symbol));
  if (std::find(phrase.begin(), phrase.end(), symbol) != phrase.end()) return nullptr;
  for (const QuantityName& name : own.names) {
    if (gives_name_as_written(phrase, name)) return nullptr;
  }
  const WordPairs& pairs = opposite_words(pack);
  for (const Quantity& other : model) {
    if (other.meaning == own.meaning || !(same_measure(other, own) || weighs_alike(pack, other, own))) continue;
    for (const QuantityName& name : other.names) {
      if (phrase_is_whole_name(phrase, name, pairs)) return &other;
    }
  }
  return nullptr;
}

// "doors open 3 s after stopping": a time written after or before another
// moment is the time between the two, named by the clause's own words, and
// none of them is a word of the input it would fill.
bool offset_named_otherwise(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                            const std::vector<std::string>& clause, const Quantity& own) {
  static const StringSet kMoment{"after", "before", "later", "earlier"};
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  if (!unit || !units::dimension_eq(unit->unit.dim, kTime)) return false;
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k >= tokens.size() || kMoment.count(tokens[k].lower) == 0 || k == p + 1) return false;
  return !clause.empty() &&
         std::none_of(clause.begin(), clause.end(), [&](const std::string& word) {
           return kMoment.count(word) == 0 && names_word(own.words, word);
         });
}

// "λ = 720 veh/h" on lam: the value is written after the input's own symbol,
// or after the Greek letter whose spelled name the symbol cuts short, which
// names that input whatever other capabilities call it.
bool writes_symbol_of(const TokenList& tokens, std::size_t p, const pack::InputSpec& input) {
  constexpr std::size_t kShortestCut = 3;
  std::size_t k = p;
  while (k > 0 && tokens[k - 1].kind == TokenKind::Symbol && (tokens[k - 1].text == "=" || tokens[k - 1].text == ":")) --k;
  if (k == 0 || k == p || tokens[k - 1].kind != TokenKind::Word) return false;
  const std::string written = utf8_lower(tokens[k - 1].text);
  const std::string symbol = utf8_lower(input.symbol);
  if (written == symbol) return true;
  const std::string spelled = normalize_word(written);
  return spelled != written && symbol.size() >= kShortestCut && spelled.starts_with(symbol);
}

// The role the model's labels give a name written in these words ("approach
// speed": an initial speed), or none; a plain one tells nothing apart.
std::optional<std::string> label_role(const pack::Pack& pack, const std::vector<std::string>& words) {
  std::string phrase;
  for (const std::string& word : words) phrase += (phrase.empty() ? "" : " ") + word;
  const auto found = pack.labels.find(phrase);
  if (found == pack.labels.end() || found->second.role == "plain") return std::nullopt;
  return found->second.role;
}

// Whether the labels give the words the role of a name of the input
// ("approach speed" and "initial speed"; "mean speed" is no free-flow speed).
bool labelled_as_own(const pack::Pack& pack, const std::vector<std::string>& words, const std::string& meaning) {
  const std::optional<std::string> role = label_role(pack, words);
  if (!role) return false;
  for (const std::string& name : quantity_names(meaning)) {
    if (label_role(pack, name_word_list(name)) == role) return true;
  }
  return false;
}

// "mean speed on the section 62 km/h", "speed over the link 55 km/h": the
// words right before the value are a place it was had at, which names no
// quantity of its measure; the name before that place names the value. So
// does the name before the thing it is "of" where the value ends its clause
// ("tractive effort of the loco 400 kN,"; not "the point 50 m along the
// spiral", which the value places). The words before the place, or the words
// as read where there is no such place.
std::vector<std::string> name_past_place(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                         bool qualifiers, const Quantity& own, const std::vector<Quantity>& model) {
  static const StringSet kDeterminers{"a", "an", "the", "this", "that", "each", "every"};
  static const StringSet kPlaces{"on", "over", "along", "at", "in", "during", "across", "through", "within", "near"};
  static const StringSet kOwner{"of"};
  std::size_t k = p;
  std::vector<std::string> words = naming_words_before(tokens, in_unit, p, &k, qualifiers);
  const bool names_its_measure = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::any_of(model.begin(), model.end(), [&](const Quantity& q) { return same_measure(q, own) && names_word(q.words, word); });
  });
  if (words.empty() || names_its_measure) return words;
  auto in = [&](std::size_t at, const StringSet& set) { return tokens[at].kind == TokenKind::Word && set.count(tokens[at].lower) != 0; };
  while (k > 0 && in(k - 1, kDeterminers)) --k;
  std::size_t after = p + 1;
  while (after < tokens.size() && in_unit[after]) ++after;
  const bool ends_its_clause = after == tokens.size() || ends_clause_here(tokens[after]);
  if (k == 0 || !(in(k - 1, kPlaces) || (ends_its_clause && in(k - 1, kOwner)))) return words;
  std::vector<std::string> named = naming_words_before(tokens, in_unit, k - 1, nullptr, qualifiers);
  return named.empty() ? words : named;
}

// The words that name the value before it, past a place it was had at, and
// without a remark on how it was had ("observed mean speed": a mean speed).
std::vector<std::string> name_before_value(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                           bool qualifiers, const Quantity& own, const std::vector<Quantity>& model) {
  std::vector<std::string> words = name_past_place(tokens, in_unit, p, qualifiers, own, model);
  std::erase_if(words, [](const std::string& word) { return is_remark_word(word); });
  return words;
}

// The words of the value's clause before it, back to its start or to
// another value ("pitch moment of inertia 2400 kg m2"): a word that tells
// quantities apart may stand apart from the value.
std::vector<std::string> clause_words_before(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::vector<std::string> words;
  for (std::size_t k = p; k > 0 && !ends_clause_here(tokens[k - 1]) && !tokens[k].line_before; --k) {
    const Token& token = tokens[k - 1];
    if (token.kind == TokenKind::Number) break;
    if (token.kind != TokenKind::Word || in_unit[k - 1]) continue;
    for (const std::string& piece : hyphen_pieces(token.lower)) {
      const std::string word = normalize_word(piece);
      if (!is_stop_word(word)) words.push_back(word);
    }
  }
  return words;
}

// The words after the value at `p` to its clause's end or the next value,
// past its unit: where it is measured ("measured on the outer edge", "to
// where the car came to rest after rolling over").
std::vector<std::string> clause_words_after(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::vector<std::string> words;
  for (std::size_t k = p + 1; k < tokens.size() && !ends_clause_here(tokens[k]) && !tokens[k].line_before; ++k) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Number) break;
    if (token.kind != TokenKind::Word || in_unit[k]) continue;
    for (const std::string& piece : hyphen_pieces(token.lower)) {
      const std::string word = normalize_word(piece);
      if (!is_stop_word(word)) words.push_back(word);
    }
  }
  return words;
}

bool names_a_road_user(const pack::Pack& pack, const std::string& word);
bool holds_another_quantitys_name(const pack::Pack& pack, const std::vector<std::string>& words);
const std::vector<std::string>& model_phrase_words(const std::string& text);

// "the roof is 2.6 m": the value is what its link's subject is, plainly
// (not what it took or measured, nor a difference "15 km/h faster than").
bool said_to_be(const TokenList& tokens, std::optional<std::size_t> link, std::size_t p) {
  static const StringSet kBe{"is", "are", "was", "were"};
  if (!link || tokens[*link].kind != TokenKind::Word || kBe.count(tokens[*link].lower) == 0) return false;
  for (std::size_t k = p + 1; k < tokens.size() && !ends_clause_here(tokens[k]); ++k) {
    if (tokens[k].kind == TokenKind::Word && tokens[k].lower == "than") return false;
  }
  return true;
}

// "shoulder width 2.5 m" filled as the sightline offset: the words before
// the value are headed by a measure noun ("width", "length") and none of
// them is a word of the input or of its capability, so they name something
// this input is not. "The van's roof is 2.6 m above the road": the subject
// a link gives the value is such a name too where its head is a thing the
// model reads (a part, a load) and not the vehicle or road the case is of.
bool names_nothing_of_input(const std::vector<std::string>& phrase, const Quantity& own, const WordFamily& capability,
                            bool linked, const std::vector<Quantity>& model) {
  static const StringSet kMeasureNouns{"length", "width", "height", "depth", "thickness", "breadth"};
  std::vector<std::string> words;
  for (const std::string& word : phrase) {
    if (!is_subject_or_unit_word(word) && !is_counted_subject(word)) words.push_back(word);
  }
  if (words.empty() || !own.dim) return false;
  auto of_input = [&](const std::string& word) { return names_word(own.words, word) || names_word(capability, word); };
  auto names_no_quantity = [&](const std::string& word) {
    return std::none_of(model.begin(), model.end(), [&](const Quantity& q) { return names_word(q.words, word) || names_word(q.heads, word); });
  };
  // The head is a thing's own noun where no quantity of the model is named by it either.
  const bool read_head = linked && names_no_quantity(words.front());
  if ((kMeasureNouns.count(words.front()) != 0 || read_head) && std::none_of(words.begin(), words.end(), of_input)) return true;
  // "deck height 1.2 m" on the CG height: a measure noun said of a thing of
  // its own, a word no quantity of the model, the input or its capability has.
  const bool measure_of_a_thing = kMeasureNouns.count(words.front()) != 0 &&
                                  words.size() > 1 && std::all_of(words.begin() + 1, words.end(), names_no_quantity) &&
                                  std::none_of(words.begin() + 1, words.end(), of_input);
  return measure_of_a_thing;
}

// "overtaking a 16.5 m articulated truck" on the distance to gain: a length
// whose words after it end in a road user measures that road user, which an
// input whose meaning names no road user is not.
bool measures_a_road_user(const pack::Pack& pack, const std::vector<std::string>& after, const Quantity& own,
                          const pack::InputSpec& input) {
  const std::optional<units::Dimension> length = dimension_of(pack, "length");
  if (after.empty() || !own.dim || !length || !units::dimension_eq(*own.dim, *length)) return false;
  if (!names_a_road_user(pack, after.back())) return false;
  const std::vector<std::string>& meaning = model_phrase_words(input.meaning);
  return std::none_of(meaning.begin(), meaning.end(), [&](const std::string& word) { return names_a_road_user(pack, word); });
}

// A value filled into an input whose own words, before or after it, name
// another quantity of the capabilities weighed: the doubt, or none. A verb
// next to the value ("each booth serves 300 veh/h") is no name of it.
std::optional<ValueDoubt> value_named_otherwise(const pack::Pack& pack, const pack::Procedure& procedure,
                                                const QuantityRefs& others, const TokenList& tokens,
                                                const std::vector<bool>& in_unit, const std::string& symbol,
                                                const RawInput& value, const Reading& reading) {
  const std::vector<MadeValue>& made = reading.made_values;
  const pack::InputSpec* input = input_of_symbol(procedure, symbol);
  if (input == nullptr) return std::nullopt;
  const Quantity& own = own_quantity(pack, procedure, *input);
  const std::vector<Quantity>& model = model_quantities(pack);
  const std::vector<Quantity>& results = capability_quantities(pack, procedure).outputs;
  std::optional<ValueDoubt> doubt;
  bool named_own = false;
  for (std::size_t p = 0; p < tokens.size() && !named_own; ++p) {
    if (tokens[p].kind != TokenKind::Number) continue;
    if (!took_value(value, tokens[p]) && !made_from_number(made, symbol, tokens[p], true)) continue;
    const std::optional<std::size_t> link = link_before(tokens, p);
    // The words before it, and the same with the words that qualify a result ("minimum").
    std::vector<std::string> before = link ? subject_of_link(tokens, in_unit, *link, false) : naming_words_before(tokens, in_unit, p);
    std::vector<std::string> qualified =
        link ? subject_of_link(tokens, in_unit, *link, true) : naming_words_before(tokens, in_unit, p, nullptr, true);
    // The subject of a link is a noun phrase even where its head is a verb's "-ing" form ("the braking takes 4 s").
    const std::vector<std::string> subject = link ? qualified : std::vector<std::string>{};
    // A verb next to the value names nothing; before a remark on how the
    // value was had, or after a word that qualifies it ("mean speed 60
    // km/h"), a noun may be a verb's form where it heads a name of the
    // value's measure ("mean speed observed 60 km/h").
    const bool remarked = link && is_remark_word(tokens[*link].lower);
    auto a_verb = [&](const std::vector<std::string>& words) {
      return !words.empty() && is_clause_word(words.front()) &&
             (!(remarked || (words.size() > 1 && is_result_qualifier(words[1]))) || std::none_of(model.begin(), model.end(), [&](const Quantity& q) {
               return (same_measure(q, own) || weighs_alike(pack, q, own)) && names_word(q.heads, words.front());
             }));
    };
    if (!link) {
      before = name_before_value(tokens, in_unit, p, false, own, model);
      qualified = name_before_value(tokens, in_unit, p, true, own, model);
    }
    // "braking 3 mph/s" on the braking rate: a verb's form that is a word of the input's own name names it.
    const bool verb_of_own_name = a_verb(before) && names_word(own.words, before.front());
    if (a_verb(before)) before.clear();
    if (a_verb(qualified)) qualified.clear();
    // The input's own symbol is the name before the value; words after it may still name another.
    const bool own_symbol = writes_symbol_of(tokens, p, *input);
    if (own_symbol) {
      before.clear();
      qualified.clear();
    }
    const bool own_name_before = own_symbol || (!before.empty() && names_word(own.words, before.front()));
    const std::vector<std::string> after = naming_words_after(tokens, in_unit, p, others, own_name_before);
    const Quantity* named = before.empty() ? nullptr : other_named(before, before.front(), own, others);
    // Words before the value that name another quantity are not undone by a word of the input after it
    // ("whose sight distance a 300 m radius").
    const bool named_before = named != nullptr;
    std::vector<std::string> words(before.rbegin(), before.rend());
    // After the value its name may lead the words ("a 300 ft radius curve") or end them ("a 90 s cycle").
    if (named == nullptr && !after.empty()) {
      named = other_named(after, after.back(), own, others);
      // A name that leads them ("a 300 ft radius bend") is read alone: the words after it are what it measures.
      if (named == nullptr) named = other_named({after.front()}, after.front(), own, others);
      words = after;
    }
    // The value written twice is the input's if any of its places names it so.
    // A name leading the words after the value is a head of the input's names ("300 ft radius curve"),
    // not a word it shares with another ("35 s of effective red" on the effective green).
    named_own = own_symbol || verb_of_own_name || (!before.empty() && names_word(own.words, before.front())) ||
                (!after.empty() && !named_before &&
                 (names_word(own.words, after.back()) || names_word(own.heads, after.front())));
    // Any quantity of the model may be the one the words name better than the input.
    const std::vector<std::string> clause = clause_words_of_value(tokens, in_unit, p);
    std::string reason;
    if (named == nullptr) {
      if (!qualified.empty()) {
        named = named_better_elsewhere(qualified, qualified.front(), clause, own, model, results);
        if (named != nullptr) words.assign(qualified.rbegin(), qualified.rend());
      }
      if (named == nullptr && !after.empty()) {
        named = named_better_elsewhere(after, after.back(), clause, own, model, results);
        if (named == nullptr) named = named_by_qualifiers_alone(after, own, model);
        if (named != nullptr) words = after;
      }
      const std::vector<std::string> name_before = link ? subject : name_words_before(tokens, in_unit, p);
      if (named == nullptr && !own_symbol) {
        named = named_by_a_word_the_input_lacks(name_before, own, symbol, model);
        if (named != nullptr) words.assign(name_before.rbegin(), name_before.rend());
      }
      // A verb may head the name ("axle load"): all the words before the value are read,
      // but none before an article, which opens a noun of the value's own ("resistance of a 1500 kg car").
      const bool after_article = p > 0 && (tokens[p - 1].lower == "a" || tokens[p - 1].lower == "an");
      const std::vector<std::string> whole = link ? subject
                                             : after_article ? std::vector<std::string>{}
                                                             : naming_words_before(tokens, in_unit, p, nullptr, true);
      if (named == nullptr && !own_symbol) {
        named = named_whole_elsewhere(pack, whole, own, symbol, model);
        if (named != nullptr) words.assign(whole.rbegin(), whole.rend());
      }
      // The whole name may follow the value ("keep a 1.5 s time gap").
      if (named == nullptr && !own_symbol && !after.empty()) {
        named = named_whole_elsewhere(pack, std::vector<std::string>(after.rbegin(), after.rend()), own, symbol, model);
        if (named != nullptr) words = after;
      }
    }
    if (named == nullptr) {
      const CapabilityQuantities& capability = capability_quantities(pack, procedure);
      std::vector<std::string> phrase = qualified;
      std::string head = qualified.empty() ? std::string() : qualified.front();
      const std::optional<std::string> noun = noun_of_measure(tokens, in_unit, p);
      if (noun && !qualified.empty()) {
        head = *noun;
        phrase.push_back(*noun);
      }
      std::optional<std::string> stranger =
          names_another_of_its_kind(phrase, head, clause, own, capability, noun.has_value());
      if (!stranger && !after.empty()) {
        head = after.back();
        stranger = names_another_of_its_kind(after, head, clause, own, capability, false);
      }
      if (stranger) {
        reason = "the word '" + typed_word(tokens, *stranger) + "' beside " + tokens[p].text + " names another " + head +
                 " than the " + own.meaning + " it would fill";
      }
    }
    if (named == nullptr && reason.empty()) {
      // The words said of the value itself: its name before it, and what follows it.
      std::vector<std::string> said(qualified.begin(), qualified.end());
      for (std::string& word : words_said_after(tokens, in_unit, p, model)) said.push_back(std::move(word));
      std::optional<std::pair<std::string, std::string>> pair = opposite_word_written(said, clause, own, opposite_words(pack));
      if (!pair && !link) pair = opposite_word_written(clause_words_before(tokens, in_unit, p), clause, own, contrasting_words(pack));
      // Words the labels give the input's role ("top speed" as a maximum speed) tell nothing apart.
      if (pair && labelled_as_own(pack, std::vector<std::string>(qualified.rbegin(), qualified.rend()), input->meaning)) {
        pair.reset();
      }
      // Where the value is measured, said after it ("measured on the outer edge"), is no label of its name.
      if (!pair) pair = opposite_word_written(clause_words_after(tokens, in_unit, p), clause, own, contrasting_words(pack));
      // "its luggage rack is 2.9 m": what a plain link gives a thing other than the vehicle itself.
      const bool plainly_said_of_a_part = !named_own && said_to_be(tokens, link, p) && !qualified.empty() &&
                                          !names_a_road_user(pack, qualified.front());
      if (pair) {
        reason = "the word '" + typed_word(tokens, pair->second) + "' beside " + tokens[p].text + " names the " +
                 pair->second + " one, and the " + own.meaning + " it would fill is the " + pair->first + " one";
      } else if (offset_named_otherwise(tokens, in_unit, p, clause, own)) {
        reason = "the words '" + written_clause(tokens, p) + "' beside " + tokens[p].text +
                 " say when something happens, and do not name the " + own.meaning + " it would fill";
      } else if (!own_symbol && names_nothing_of_input(qualified, own, capability_quantities(pack, procedure).words,
                                                       plainly_said_of_a_part, model) &&
                 !holds_another_quantitys_name(pack, qualified)) {
        reason = "the words '" + written_phrase(tokens, std::vector<std::string>(qualified.rbegin(), qualified.rend())) +
                 "' beside " + tokens[p].text + " name nothing of the " + own.meaning + " it would fill";
      } else if (!own_symbol && measures_a_road_user(pack, after, own, *input)) {
        reason = "the word '" + typed_word(tokens, after.back()) + "' after " + tokens[p].text + " says it measures the " +
                 after.back() + ", not the " + own.meaning + " it would fill";
      } else if (const auto measured = measure_not_of_input(pack, *input, own, tokens, in_unit, p)) {
        reason = "the word '" + measured->first + "' after " + tokens[p].text + " says it is a " + measured->second +
                 ", not the " + own.meaning + " it would fill";
      } else if (const auto thing = own_symbol ? std::nullopt
                                               : thing_measured_otherwise(tokens, in_unit, p, own, capability_quantities(pack, procedure).words)) {
        reason = "the words '" + *thing + "' say " + tokens[p].text + " measures them, not the " + own.meaning + " it would fill";
      } else if (const Quantity* rate = named_by_verb_before_at(tokens, in_unit, p, own,
                                                                  capability_quantities(pack, procedure).words, model)) {
        reason = "the word '" + tokens[*verb_before_at(tokens, in_unit, p)].text + "' before " + tokens[p].text + " says it is the " + rate->meaning +
                 ", not the " + own.meaning + " it would fill";
      } else if (const Quantity* sibling =
                     input_named_by_verb_before_at(pack, procedure, reading, tokens, in_unit, p, own)) {
        reason = "the word '" + tokens[*verb_before_at(tokens, in_unit, p)].text + "' before " + tokens[p].text + " says it is the " +
                 sibling->meaning + ", not the " + own.meaning + " it would fill";
      } else if (const auto place = own_symbol ? std::nullopt : place_measured_from(pack, tokens, in_unit, p, own);
                 place && dimension_of(pack, "length") && own.dim && units::dimension_eq(*own.dim, *dimension_of(pack, "length"))) {
        reason = "the words '" + *place + "' after " + tokens[p].text + " say where it is measured from, which the " +
                 own.meaning + " it would fill is not";
      } else if (const auto party = own_symbol ? std::nullopt
                                               : party_measured_from(tokens, in_unit, p, own, capability_quantities(pack, procedure));
                 party && dimension_of(pack, "length") && own.dim && units::dimension_eq(*own.dim, *dimension_of(pack, "length"))) {
        reason = "the words '" + *party + "' after " + tokens[p].text + " say whom it is measured from, which the " +
                 own.meaning + " it would fill is not";
      } else if (const auto part = part_of_whole(tokens, in_unit, p, *input, own)) {
        reason = "the word 'each' after " + tokens[p].text + " says it is of each of the " + *part + ", and the " +
                 own.meaning + " it would fill is of them together";
      }
    }
    // Words the model's labels give the input's own role name it, whatever other quantity they name too.
    if (named != nullptr && labelled_as_own(pack, words, input->meaning)) named = nullptr;
    if (named != nullptr && reason.empty()) {
      reason = "the words '" + written_phrase(tokens, words) + "' beside " + tokens[p].text + " name the " + named->meaning +
               ", not the " + own.meaning + " it would fill";
    }
    if (reason.empty()) continue;
    named_own = false;
    if (!doubt) {
      const std::string note = named != nullptr ? raw_input_text(value) + " was written as the " + named->meaning +
                                                      "; this field is the " + own.meaning
                                                : raw_input_text(value) + " may not be the " + own.meaning;
      doubt = ValueDoubt{symbol, reason, note};
    }
  }
  return named_own ? std::nullopt : doubt;
}

// "see", "seen", "saw": the verb of a sight ("how far ahead can drivers see"); none for another word.
std::optional<std::string> noun_of_verb(const std::string& word) {
  static const StringSet kSee{"see", "sees", "seeing", "seen", "saw"};
  if (kSee.count(word) != 0) return std::string("sight");
  return std::nullopt;
}

// The word itself or one of its family, not a longer word it begins ("sight", not "sightline").
bool has_word_of_family(const WordFamily& family, const std::string& word) {
  return family.words.count(word) != 0 || family.stems.count(family_stem(word)) != 0;
}

// "how far ahead can drivers see" answered with the sightline offset, the
// sight distance given: after a helping verb and its subject, the verb's noun
// names an input of the capability and no result of it. The verb and the input's meaning, or none.
bool is_helping_verb(const Token& token) {
  static const StringSet kHelping{"can", "could", "does", "do", "did", "will", "would", "must", "should"};
  return token.kind == TokenKind::Word && kHelping.count(token.lower) != 0;
}

std::optional<std::pair<std::string, std::string>> asked_verb_names_input(const pack::Procedure& procedure, const TokenList& tokens,
                                                  std::size_t start, std::size_t end) {
  std::size_t k = start;
  while (k < end && !is_helping_verb(tokens[k])) ++k;
  for (++k; k < end && tokens[k].kind == TokenKind::Word; ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (is_stop_word(word) || is_subject_or_unit_word(word) || is_counted_subject(word)) continue;
    const std::optional<std::string> noun = noun_of_verb(word);
    if (!noun) return std::nullopt;
    for (const pack::OutputSpec& output : procedure.outputs) {
      StringSet words = output_word_set(output);
      if (has_word_of_family(word_family(std::move(words)), *noun)) return std::nullopt;
    }
    for (const pack::InputSpec& input : procedure.inputs) {
      if (has_word_of_family(word_family(words_of_input(input)), *noun)) {
        return std::make_pair(tokens[k].text, short_meaning(input.meaning));
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// A word that opens a condition ("if", "given", "with"): the words after it
// say of what case a result is asked, not which result.
bool opens_condition(const Token& token) {
  static const StringSet kConditions{"if", "when", "given", "assuming", "with", "for", "where", "whose", "which"};
  return token.kind == TokenKind::Word && kConditions.count(token.lower) != 0;
}

// The words that ask, in order, as names are matched: from the asked
// phrase's start to the end of the asked clause, up to a value or a word
// that opens a condition ("if", "given", "with"), which says of what.
std::vector<std::string> asking_words(const AskedClause& clause) {
  const TokenList& tokens = clause.tokens;
  const std::size_t end = std::min(find_question_word(tokens).second, tokens.size());
  std::vector<std::string> words;
  for (std::size_t k = clause.start; k < end; ++k) {
    if (is_value(tokens, k) || opens_condition(tokens[k])) break;
    if (tokens[k].kind != TokenKind::Word || clause.in_unit[k]) continue;
    for (const std::string& piece : hyphen_pieces(tokens[k].lower)) {
      const std::string word = normalize_word(piece);
      if (!is_stop_word(word)) words.push_back(word);
    }
  }
  return words;
}


// Quantities the questions name that no capability takes or gives ("survey
// length"), listed in the terms with their kind: a value named by one of them
// fills no input of the model.
const std::vector<Quantity>& quantities_of_no_capability(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::vector<Quantity> quantities;
  if (read == &pack) return quantities;
  quantities.clear();
  const JsonValue* listed = pack.terms.find("quantities_of_no_capability");
  if (listed != nullptr && listed->as_array() != nullptr) {
    for (const JsonValue& entry : *listed->as_array()) {
      const JsonArray* pair = entry.as_array();
      if (pair == nullptr || pair->size() != 2 || (*pair)[0].as_string() == nullptr || (*pair)[1].as_string() == nullptr) continue;
      const std::string& meaning = *(*pair)[0].as_string();
      StringSet words;
      for (const std::string& word : content_words(meaning)) {
        for (const std::string& piece : hyphen_pieces(word)) words.insert(normalize_word(piece));
      }
      quantities.push_back(quantity(pack, meaning, std::move(words), *(*pair)[1].as_string()));
    }
  }
  read = &pack;
  return quantities;
}

// The words that name the value before it: the subject of a link before it
// ("the average speed we observed was 62 km/h"), or the name right before
// it, read through an aside in brackets ("longitudinal (braking) friction").
std::vector<std::string> name_of_value_before(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                              const std::vector<Quantity>& model) {
  if (const std::optional<std::size_t> link = link_before(tokens, p)) {
    // The subject runs back to the clause's start, or to a word that opens it ("when the speed ... is").
    std::vector<std::string> subject;
    for (std::size_t k = *link; k > 0 && !ends_clause_here(tokens[k - 1]) && tokens[k - 1].kind != TokenKind::Number; --k) {
      if (tokens[k - 1].kind != TokenKind::Word || in_unit[k - 1]) continue;
      if (opens_next_thought(tokens[k - 1].lower) || is_question_word(tokens[k - 1].lower)) break;
      for (const std::string& piece : hyphen_pieces(tokens[k - 1].lower)) subject.push_back(normalize_word(piece));
    }
    return subject;
  }
  std::size_t first = p;
  std::vector<std::string> words = naming_words_before(tokens, in_unit, p, &first, true);
  // "the major road carries 900 veh/h": the value is a verb's object, which the words before the verb do not name.
  if (!words.empty() && is_clause_word(words.front()) && !names_any_quantity(model, words.front())) return {};
  while (first > 0 && tokens[first - 1].text == ")") {
    std::size_t open = first - 1;
    while (open > 0 && tokens[open].text != "(") --open;
    std::size_t inner_first = first - 1;
    const std::vector<std::string> inner = naming_words_before(tokens, in_unit, first - 1, &inner_first, true);
    if (tokens[open].text != "(" || inner.empty() || inner_first != open + 1) break;
    words.insert(words.end(), inner.begin(), inner.end());
    first = open;
    const std::vector<std::string> outer = naming_words_before(tokens, in_unit, open, &first, true);
    words.insert(words.end(), outer.begin(), outer.end());
  }
  return words;
}

// The words said of the value in its own clause: its name before it, the
// words after it up to the next thing said, and the noun a measure word
// after it makes ("the arc is 200 m long": arc, length). Subjects and units
// name no quantity apart.
std::vector<std::string> words_said_of_value(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p,
                                             const std::vector<Quantity>& model) {
  std::vector<std::string> words = name_of_value_before(tokens, in_unit, p, model);
  for (std::string& word : words_said_after(tokens, in_unit, p, model)) words.push_back(std::move(word));
  if (const std::optional<std::string> noun = noun_of_measure(tokens, in_unit, p)) words.push_back(*noun);
  std::erase_if(words, [](const std::string& word) {
    return is_stop_word(word) || is_subject_or_unit_word(word) || is_counted_subject(word);
  });
  return words;
}

// Every word the model gives a quantity under any of its meanings ("turn
// radius (curve radius)" and a plain "turn radius" are one quantity).
const WordFamily& words_of_every_meaning(const pack::Pack& pack, const std::string& short_name) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::unordered_map<std::string, WordFamily> families;
  if (read != &pack) {
    families.clear();
    std::unordered_map<std::string, StringSet> words;
    for (const pack::Procedure& procedure : pack.procedures) {
      for (const pack::InputSpec& input : procedure.inputs) {
        const StringSet its = words_of_input(input);
        words[short_meaning(input.meaning)].insert(its.begin(), its.end());
      }
      for (const pack::OutputSpec& output : procedure.outputs) {
        const StringSet its = output_word_set(output);
        words[short_meaning(output.meaning)].insert(its.begin(), its.end());
      }
    }
    for (auto& [name, set] : words) families.emplace(name, word_family(std::move(set)));
    read = &pack;
  }
  static const WordFamily kNone = word_family({});
  const auto found = families.find(short_name);
  return found == families.end() ? kNone : found->second;
}

// Whether two names speak of one thing: the same head, or a word of both
// that is no qualifier of results ("friction" of the side friction factor
// and the braking friction).
bool names_alike(const QuantityName& a, const QuantityName& b) {
  if (same_word(a.head, b.head)) return true;
  return std::any_of(a.words.words.begin(), a.words.words.end(), [&](const std::string& word) {
    return b.words.words.count(word) != 0 && !is_result_qualifier(word) && !is_stop_word(word) &&
           !is_subject_or_unit_word(word);
  });
}

// The words a name of the input tells it from the other quantity by: those
// before its head, or the head of a name that is that word alone, that the
// other's meaning lacks ("side" of the side friction factor against the
// longitudinal friction coefficient; "red" against the yellow time).
std::vector<std::string> words_telling_apart(const QuantityName& name, const WordFamily& other) {
  std::vector<std::string> telling;
  for (const std::string& word : name.before_head) {
    if (!names_word(other, word)) telling.push_back(word);
  }
  if (name.bare && !names_word(other, name.head)) telling.push_back(name.head);
  return telling;
}

// A word of the other quantity's name, not its head, that is no word of the
// input and is written among the value's words, with every other word of
// that name before its head, and the head written or a head of the input's
// names ("yellow 4 s" on the red time: the yellow time; not "time" alone for
// the time-mean speed). A word that qualifies results ("average") gives the
// name only with its head written ("average speed"); one that also remarks
// how a value was had ("design") names none apart. The word, or none.
std::optional<std::string> word_giving_other_name(const std::vector<std::string>& said, const Quantity& own,
                                                  const QuantityName& name) {
  auto written = [&](const std::string& word) {
    return std::any_of(said.begin(), said.end(), [&](const std::string& w) { return same_word(w, word); });
  };
  for (const std::string& word : said) {
    if (names_word(own.words, word) || same_word(word, name.head) || name.words.words.count(word) == 0) continue;
    const bool qualifies_results = is_result_qualifier(word);
    // Words after the head say what the quantity is of ("distance from the front axle"), not which it is.
    if ((qualifies_results && is_remark_word(word)) || (!qualifies_results && name.before_head.count(word) == 0)) continue;
    const bool all_written = std::all_of(name.words.words.begin(), name.words.words.end(), [&](const std::string& other) {
      return other == word || same_word(other, name.head) || is_subject_or_unit_word(other) || is_stop_word(other) ||
             is_measure_word(other) || written(other);
    });
    const bool head_given = written(name.head) || (!qualifies_results && names_word(own.heads, name.head));
    if (all_written && head_given) return word;
  }
  return std::nullopt;
}

// The quantity of the model, of the input's measure and not the input, whose
// name the words said of the value give, where a name of the input alike to
// it has a word that tells the two apart and no such word of the input is
// written; with the word that gives it, or none.
std::optional<std::pair<const Quantity*, std::string>> quantity_said_instead(const pack::Pack& pack,
                                                                             const std::vector<std::string>& said,
                                                                             const std::vector<std::string>& clause,
                                                                             const Quantity& own,
                                                                             const std::string& own_meaning) {
  auto written = [&](const std::string& word) {
    return std::any_of(said.begin(), said.end(), [&](const std::string& w) { return same_word(w, word); });
  };
  // Only a said word that is no word of the input can give another name: most values have none, and
  // the weighing below is the costly part of the checks.
  std::vector<std::string> not_own;
  std::copy_if(said.begin(), said.end(), std::back_inserter(not_own), [&](const std::string& w) { return !names_word(own.words, w); });
  if (not_own.empty()) return std::nullopt;
  auto may_give_a_name = [&](const Quantity& other) {
    return std::any_of(other.names.begin(), other.names.end(), [&](const QuantityName& name) {
      return std::any_of(not_own.begin(), not_own.end(), [&](const std::string& w) { return name.words.words.count(w) != 0; });
    });
  };
  for (const std::vector<Quantity>* quantities : {&model_quantities(pack), &quantities_of_no_capability(pack)}) {
    for (const Quantity& other : *quantities) {
      if (other.meaning == own.meaning || !same_measure(other, own) || !may_give_a_name(other)) continue;
      const WordFamily& every = words_of_every_meaning(pack, other.meaning);
      const WordFamily& other_words = every.words.empty() ? other.words : every;
      // Names in order ("front and rear stiffnesses of 80000 and 90000"): a word of the input anywhere in the clause names it.
      bool own_named = false;
      for (const QuantityName& name : own.names) {
        const std::vector<std::string> telling = words_telling_apart(name, other_words);
        own_named = own_named || std::any_of(telling.begin(), telling.end(), [&](const std::string& word) {
                      return written(word) || std::any_of(clause.begin(), clause.end(), [&](const std::string& w) { return same_word(w, word); });
                    });
      }
      if (own_named) continue;
      for (const QuantityName& name : other.names) {
        const std::optional<std::string> word = word_giving_other_name(said, own, name);
        if (!word) continue;
        const bool told_apart = std::any_of(own.names.begin(), own.names.end(), [&](const QuantityName& own_name) {
          return names_alike(own_name, name) && !words_telling_apart(own_name, other_words).empty();
        });
        // The labels may give the name the input's own role ("approach speed" as an initial speed).
        if (told_apart && !labelled_as_own(pack, {*word, name.head}, own_meaning)) return std::make_pair(&other, *word);
      }
    }
  }
  return std::nullopt;
}

// "longitudinal friction 0.35" on the side friction factor, "saturation flow
// 1800 veh/h" on the traffic flow: the words said of the value, in its own
// clause, name another quantity of the model in the input's measure and none
// of the words that tell the input from it. Only held back: which value the
// input takes is the user's to say.
std::optional<ValueDoubt> value_said_as_another_quantity(const pack::Pack& pack, const pack::Procedure& procedure,
                                                         const TokenList& tokens, const std::vector<bool>& in_unit,
                                                         const std::string& symbol, const RawInput& value) {
  const pack::InputSpec* input = input_of_symbol(procedure, symbol);
  if (input == nullptr) return std::nullopt;
  const Quantity& own = own_quantity(pack, procedure, *input);
  if (!own.dim) return std::nullopt;
  const std::vector<Quantity>& model = model_quantities(pack);
  std::optional<ValueDoubt> doubt;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || !took_value(value, tokens[p])) continue;
    // The value written twice is the input's if any of its places names it so.
    if (writes_symbol_of(tokens, p, *input)) return std::nullopt;
    const std::vector<std::string> said = words_said_of_value(tokens, in_unit, p, model);
    const std::optional<std::pair<const Quantity*, std::string>> other =
        quantity_said_instead(pack, said, clause_words_of_value(tokens, in_unit, p), own, input->meaning);
    if (!other) return std::nullopt;
    if (!doubt) {
      const std::string& named = other->first->meaning;
      doubt = ValueDoubt{symbol,
                         "the word '" + typed_word(tokens, other->second) + "' beside " + tokens[p].text + " names the " +
                             named + ", not the " + own.meaning + " it would fill",
                         raw_input_text(value) + " was written as the " + named + "; this field is the " + own.meaning};
    }
  }
  return doubt;
}

}  // namespace

std::optional<std::string> asked_qualifier_names_another_result(const pack::Pack& pack, const Reading& reading,
                                                                const TokenList& question) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const pack::OutputSpec* chosen = procedure == nullptr ? nullptr : target_output(*procedure, reading);
  if (chosen == nullptr || asks_only_output(*procedure, question, *chosen)) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(*procedure, question);
  if (!clause) return std::nullopt;
  const std::vector<std::string> asked = asking_words(*clause);
  if (asked.empty()) return std::nullopt;
  // The chosen result's names, in each of its units.
  std::vector<QuantityName> own;
  for (const pack::OutputSpec& output : procedure->outputs) {
    if (&output != chosen && !same_quantity(output, *chosen)) continue;
    const std::vector<QuantityName>& names = names_of_quantity(output.meaning);
    own.insert(own.end(), names.begin(), names.end());
  }
  if (std::any_of(own.begin(), own.end(), [&](const QuantityName& name) { return gives_name_as_written(asked, name); })) {
    return std::nullopt;
  }
  const Quantity& result = output_quantity(pack, *chosen);
  auto written = [&](const std::string& word) {
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& w) { return written_alike(w, word); });
  };
  for (const pack::OutputSpec& output : procedure->outputs) {
    if (&output == chosen || same_quantity(output, *chosen) || !same_measure(output_quantity(pack, output), result)) continue;
    const std::vector<QuantityName>& names = names_of_quantity(output.meaning);
    // A word of the chosen result's names that the other's lack, asked too, asks for both ("body and wheel-hop").
    const bool chosen_asked_too = std::any_of(own.begin(), own.end(), [&](const QuantityName& name) {
      return std::any_of(name.before_head.begin(), name.before_head.end(),
                         [&](const std::string& word) { return written(word) && !in_names(names, word); });
    });
    if (chosen_asked_too) continue;
    for (const QuantityName& name : names) {
      // Its head asked, and every word before it, one of which no name of the chosen result holds.
      if (!gives_name_as_written(asked, name) || !written(name.head)) continue;
      for (const std::string& word : name.before_head) {
        if (in_names(own, word)) continue;
        return "the asked '" + typed_word(clause->tokens, word) + "' names the " + short_meaning(output.meaning) +
               ", not the " + short_meaning(chosen->meaning) + ": say which result is meant, e.g. " +
               results_to_choose(*procedure, *chosen);
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> asked_word_contrasts_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                       const Reading& reading, const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  // Every word from a word that asks to the end of its sentence, short of its
  // values and conditions, small ones too ("off").
  StringSet asked;
  const TokenList& tokens = question;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    if (!asks_at(tokens, at)) continue;
    for (std::size_t k = at; k < tokens.size() && !is_sentence_end(tokens[k]); ++k) {
      if (is_value(tokens, k) || opens_condition(tokens[k])) break;
      if (tokens[k].kind == TokenKind::Word) asked.insert(normalize_word(tokens[k].lower));
    }
  }
  const StringSet& own = output_quantity(pack, *chosen).words.words;
  for (const WordPair& pair : contrasting_words(pack)) {
    if (own.count(pair.its) == 0 || own.count(pair.other) != 0) continue;
    if (asked.count(pair.other) == 0 || asked.count(pair.its) != 0) continue;
    return "the asked '" + typed_word(tokens, pair.other) + "' names another result than the " +
           short_meaning(chosen->meaning) + " (" + pair.its + "): say which result is meant, e.g. " +
           results_to_choose(procedure, *chosen);
  }
  return std::nullopt;
}

std::optional<std::string> asked_words_name_no_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                      const Reading& reading, const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  const TokenList& tokens = clause->tokens;
  const std::size_t end = find_question_word(tokens).second;
  if (const auto verb = asked_verb_names_input(procedure, tokens, clause->start, std::min(end, tokens.size()))) {
    return "the asked '" + verb->first + "' names the " + verb->second +
           ", which this capability takes and does not give: say which result is meant, e.g. " +
           results_to_choose(procedure, *chosen);
  }
  AskedPhrase phrase = asked_phrase_words(tokens, clause->start, end, &clause->in_unit);
  // "how long is the wait in line": what is asked is the subject after the verb.
  std::size_t subject = asked_phrase_end(tokens, clause->start, end, &clause->in_unit);
  if (subject < tokens.size() && (tokens[subject].lower == "is" || tokens[subject].lower == "are")) {
    while (++subject < tokens.size() && (tokens[subject].lower == "the" || tokens[subject].lower == "a")) {
    }
    const AskedPhrase after_verb = asked_phrase_words(tokens, subject, end, &clause->in_unit);
    phrase.head.insert(phrase.head.end(), after_verb.head.begin(), after_verb.head.end());
    phrase.qualifiers.insert(phrase.qualifiers.end(), after_verb.qualifiers.begin(), after_verb.qualifiers.end());
  }
  // "how long", "how far", "how much road": the words of a "how" label, or
  // the word after "how", ask what kind of value, not which.
  StringSet after_how;
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].lower == "how") after_how.insert(normalize_word(tokens[k + 1].lower));
  }
  if (const std::optional<HowLabel> label = how_label(pack, tokens)) {
    for (const std::string& word : label->words) after_how.insert(normalize_word(word));
  }
  std::vector<std::string> asked;
  for (const std::vector<std::string>* words : {&phrase.head, &phrase.qualifiers}) {
    for (const std::string& word : *words) {
      const std::string normal = normalize_word(word);
      if (utf8_char_count(normal) < 3 || is_stop_word(normal) || is_result_qualifier(normal) ||
          is_subject_or_unit_word(normal) || is_question_word(normal) || after_how.count(normal) != 0) {
        continue;
      }
      asked.push_back(normal);
    }
  }
  if (asked.empty()) return std::nullopt;
  const WordFamily& own = capability_quantities(pack, procedure).words;
  if (std::any_of(asked.begin(), asked.end(), [&](const std::string& word) {
        return names_word(own, word) || holds_word_or_verb(own.words, word);
      })) {
    return std::nullopt;
  }
  // Only words that give a name of a result elsewhere in the model, its head
  // among them, say it was asked; the shortest such name is said.
  const pack::OutputSpec* named = nullptr;
  std::size_t fewest_words = 0;
  for (const pack::Procedure& other : pack.procedures) {
    if (other.key == procedure.key) continue;
    for (const pack::OutputSpec& output : other.outputs) {
      for (const QuantityName& name : names_of_quantity(output.meaning)) {
        const bool all = std::all_of(asked.begin(), asked.end(), [&](const std::string& w) { return names_word(name.words, w); });
        const bool head = std::find(asked.begin(), asked.end(), name.head) != asked.end();
        if (!all || !head || (named != nullptr && name.words.words.size() >= fewest_words)) continue;
        named = &output;
        fewest_words = name.words.words.size();
      }
    }
  }
  if (named == nullptr) return std::nullopt;
  return "the asked '" + written_phrase(tokens, asked) + "' names the " + short_meaning(named->meaning) +
         ", which is no result of this capability: say which one is meant, e.g. " +
         results_to_choose(procedure, *chosen);
}

namespace {

constexpr std::size_t kMostSupposingWords = 8;

bool ends_clause(const Token& token) {
  return token.kind == TokenKind::Symbol && std::string_view(",;.?!").find(token.text) != std::string_view::npos &&
         token.text.size() == 1;
}

// "The friction would have been 0.7 if the surface had been dry, but it was
// icy": a value said with "would" is of a case the question supposes, not of
// the one it states, where its sentence ties the "would" to that case.

// A mark that ends a clause: also ":" and a dash set apart.
bool ends_stated_clause(const Token& token) {
  return ends_clause(token) ||
         (token.kind == TokenKind::Symbol && (token.text == ":" || token.text == "\u2013" || token.text == "\u2014" ||
                                              (token.text == "-" && token.space_before)));
}

bool ends_span(const Token& token, bool sentence) { return sentence ? is_sentence_end(token) : ends_stated_clause(token); }

// The first token of the clause, or with `sentence` of the sentence, the token at `k` is in.
std::size_t span_first(const TokenList& tokens, std::size_t k, bool sentence) {
  std::size_t first = k;
  while (first > 0 && !ends_span(tokens[first - 1], sentence) && !tokens[first].line_before) --first;
  return first;
}

// [first, last) of the clause, or with `sentence` of the sentence, around the token at `k`.
std::pair<std::size_t, std::size_t> span_around(const TokenList& tokens, std::size_t k, bool sentence) {
  auto ends = [&](const Token& token) { return ends_span(token, sentence); };
  const std::size_t first = span_first(tokens, k, sentence);
  std::size_t last = k + 1;
  while (last < tokens.size() && !ends(tokens[last]) && !tokens[last].line_before) ++last;
  return {first, last};
}

bool word_in(const TokenList& tokens, std::size_t k, const StringSet& words) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && words.count(tokens[k].lower) != 0;
}

// "it", "the", "she": a word that opens the subject of a verb put before it ("would it stop", "had she been").
const StringSet& subject_openers() {
  static const StringSet kOpeners{"it",  "the", "a",    "an",   "she", "he",  "they", "we",    "you",
                                  "i",   "there", "this", "that", "its", "her", "his",  "their", "our"};
  return kOpeners;
}

// The clause of the "would" at `k` asks for the case it supposes ("what would
// the braking distance be at 80 km/h", "how far would it travel", "would it
// stop in time?").
bool asks_with_would(const TokenList& tokens, std::size_t k) {
  const auto [first, last] = span_around(tokens, k, false);
  if (word_in(tokens, k + 1, subject_openers())) return true;
  if (last < tokens.size() && tokens[last].text == "?") return true;
  for (std::size_t i = first; i < last; ++i) {
    if (asks_at(tokens, i)) return true;
  }
  return false;
}

// Where the "if" clause at `opens` ends: at its mark, or at the "would" it is
// tied to ("if it were dry the friction would be 0.7").
std::size_t if_clause_end(const TokenList& tokens, std::size_t opens) {
  std::size_t k = opens + 1;
  while (k < tokens.size() && !ends_stated_clause(tokens[k]) && !tokens[k].line_before && tokens[k].lower != "would") ++k;
  return k;
}

// "if the surface were new", "if she had been alert", "if it had no roof
// box": an "if" clause in the past tense, which supposes what is not so ("if
// the speed is 80 km/h" states the case). Not one that asks.
bool supposes_in_past(const TokenList& tokens, std::size_t opens) {
  static const StringSet kPast{"were", "was",  "had",  "did",  "could", "might", "should", "went", "saw",
                               "took", "got",  "drove", "ran", "came",  "knew",  "made",   "fell", "rose"};
  static const StringSet kPassive{"is", "are", "be", "get", "gets"};
  const std::size_t ends = if_clause_end(tokens, opens);
  bool past = false;
  for (std::size_t k = opens + 1; k < ends; ++k) {
    if (asks_at(tokens, k)) return false;
    const bool regular = tokens[k].kind == TokenKind::Word && tokens[k].lower.size() > 4 && tokens[k].lower.ends_with("ed") &&
                         !word_in(tokens, k - 1, kPassive);
    past = past || word_in(tokens, k, kPast) || regular;
  }
  return past;
}

// "had the surface been dry", "were it dry": a supposition put before its subject.
bool inverted_supposition_at(const TokenList& tokens, std::size_t k) {
  constexpr std::size_t kMostWordsBeforeBeen = 4;
  static const StringSet kPronouns{"it", "she", "he", "they", "we", "you", "i", "there"};
  if (tokens[k].lower == "were") return word_in(tokens, k + 1, kPronouns);
  if (tokens[k].lower != "had" || !word_in(tokens, k + 1, subject_openers())) return false;
  for (std::size_t j = k + 2; j < tokens.size() && j <= k + kMostWordsBeforeBeen && tokens[j].kind == TokenKind::Word; ++j) {
    if (tokens[j].lower == "been") return true;
  }
  return false;
}

// A sentence that ties a "would" to a case that is not so: a past "if"
// clause, "otherwise", or a supposition put before its subject.
bool sentence_supposes(const TokenList& tokens, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    if ((tokens[k].lower == "if" && supposes_in_past(tokens, k)) || tokens[k].lower == "otherwise" ||
        inverted_supposition_at(tokens, k)) {
      return true;
    }
  }
  return false;
}

// A "would" that states a value of a case the question supposes: its
// sentence, and what it says from the "would" to the words that end it.
struct SupposedStatement {
  std::size_t sentence_first;
  std::size_t sentence_last;
  std::size_t said_first;
  std::size_t said_last;
};

std::vector<SupposedStatement> supposed_statements(const TokenList& tokens) {
  // Not "otherwise": "the follow-up time would otherwise be 3 s" says the value after it.
  static const StringSet kEndsSaid{"if",     "unless", "but",   "had",     "were",  "though",
                                   "although", "whereas", "yet", "while", "because", "since"};
  std::vector<SupposedStatement> statements;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || tokens[k].lower != "would" || asks_with_would(tokens, k)) continue;
    const auto [sentence_first, sentence_last] = span_around(tokens, k, true);
    if (!sentence_supposes(tokens, sentence_first, sentence_last)) continue;
    const std::size_t clause_last = span_around(tokens, k, false).second;
    std::size_t said_last = k + 1;
    while (said_last < clause_last && !word_in(tokens, said_last, kEndsSaid) && !asks_at(tokens, said_last)) ++said_last;
    if (!states_a_value(tokens, k + 1, said_last)) continue;
    statements.push_back(SupposedStatement{sentence_first, sentence_last, k + 1, said_last});
  }
  return statements;
}

bool in_supposed_sentence(const std::vector<SupposedStatement>& statements, std::size_t k) {
  return std::any_of(statements.begin(), statements.end(),
                     [&](const SupposedStatement& s) { return k >= s.sentence_first && k < s.sentence_last; });
}

// A clause that supposes what is not so ("if the marks had been 30 m",
// "suppose it were 80 km/h", "had it been 30 m"): [opens, ends).
struct Counterfactual {
  std::size_t opens;
  std::size_t ends;
};

bool opens_supposition(const Token& token) {
  return token.kind == TokenKind::Word && (token.lower == "if" || token.lower == "suppose" || token.lower == "supposing");
}

bool is_modal_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kModals{"would", "could", "might"};
  return word_in(tokens, k, kModals);
}

// "what would the SSD be", "could it stop in time?": a modal that asks of a supposed case.
bool asks_with_modal(const TokenList& tokens, std::size_t k) { return is_modal_at(tokens, k) && asks_with_would(tokens, k); }

// "we would be done", "it could stop": a modal in [first, last) that says
// what a case would give, not one that asks.
bool states_with_modal(const TokenList& tokens, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k < last; ++k) {
    if (is_modal_at(tokens, k) && !asks_with_would(tokens, k)) return true;
  }
  return false;
}

// Whether [first, last) asks: a question word, a modal that asks, or the "?" that ends it.
bool asks_in(const TokenList& tokens, std::size_t first, std::size_t last) {
  if (last < tokens.size() && tokens[last].text == "?") return true;
  for (std::size_t k = first; k < last; ++k) {
    if (asks_at(tokens, k) || asks_with_modal(tokens, k)) return true;
  }
  return false;
}

// "take", "use", "assume": a word of [first, last) that adopts a value to answer with.
bool adopts_in(const TokenList& tokens, std::size_t first, std::size_t last) {
  static const StringSet kAdopting{"take", "taking", "use", "using", "assume", "assuming", "adopt", "adopting"};
  for (std::size_t k = first; k < last; ++k) {
    if (word_in(tokens, k, kAdopting)) return true;
  }
  return false;
}

// "but", "however": a word that says the case is not the one supposed before
// it, in [first, last) or opening the sentence after it ("... were 80 km/h.
// But it was raised").
bool contrast_follows(const TokenList& tokens, std::size_t first, std::size_t last) {
  // "actually" too: "... were 80 km/h; actually it is 90".
  auto contrasts = [&](std::size_t k) {
    return k < tokens.size() && (is_contrast_word(tokens[k]) || tokens[k].lower == "actually");
  };
  for (std::size_t k = first; k < last; ++k) {
    if (contrasts(k)) return true;
  }
  std::size_t next = last;
  while (next < tokens.size() && is_sentence_end(tokens[next])) ++next;
  return contrasts(next);
}

// The clause a supposing word at `k` opens where its shape says it is not so:
// a "were" or a "had" in it ("if it were", "if they had been"), a past tense
// tied to a stating "would" of its sentence, or a verb put before its subject.
std::optional<Counterfactual> counterfactual_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kNotSo{"were", "had"};
  if (inverted_supposition_at(tokens, k)) return Counterfactual{k, if_clause_end(tokens, k)};
  if (!opens_supposition(tokens[k])) return std::nullopt;
  const std::size_t ends = if_clause_end(tokens, k);
  if (asks_in(tokens, k + 1, ends)) return std::nullopt;
  bool not_so = false;
  for (std::size_t j = k + 1; j < ends; ++j) not_so = not_so || word_in(tokens, j, kNotSo);
  const auto [first, last] = span_around(tokens, k, true);
  if (!not_so && !(supposes_in_past(tokens, k) && states_with_modal(tokens, first, last))) return std::nullopt;
  return Counterfactual{k, ends};
}

// The suppositions whose case the question does not ask: nothing in their
// sentence asks, no "what would ..." asks of a supposed case anywhere, and
// the sentence says what the supposed case would give ("we would be done")
// or that the case is otherwise ("but the road was upgraded").
std::vector<Counterfactual> suppositions_not_asked(const TokenList& tokens) {
  std::vector<Counterfactual> found;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (asks_with_modal(tokens, k)) return found;
  }
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::optional<Counterfactual> clause = counterfactual_at(tokens, k);
    if (!clause) continue;
    const auto [first, last] = span_around(tokens, k, true);
    if (asks_in(tokens, first, last)) continue;
    if (contrast_follows(tokens, clause->ends, last) || states_with_modal(tokens, first, clause->opens) ||
        states_with_modal(tokens, clause->ends, last)) {
      found.push_back(*clause);
    }
  }
  return found;
}

bool opens_one_of(const std::vector<Counterfactual>& clauses, std::size_t k) {
  return std::any_of(clauses.begin(), clauses.end(), [&](const Counterfactual& c) { return c.opens == k; });
}

// One flag per token: it is said of a supposed case, in what a "would" of a
// supposed statement says, in a past "if" clause of its sentence, or in a
// supposition whose case the question does not ask.
std::vector<bool> said_of_supposed_case(const TokenList& tokens) {
  std::vector<bool> supposed(tokens.size(), false);
  for (const Counterfactual& clause : suppositions_not_asked(tokens)) {
    std::fill(supposed.begin() + static_cast<std::ptrdiff_t>(clause.opens),
              supposed.begin() + static_cast<std::ptrdiff_t>(clause.ends), true);
  }
  for (const SupposedStatement& statement : supposed_statements(tokens)) {
    std::fill(supposed.begin() + static_cast<std::ptrdiff_t>(statement.said_first),
              supposed.begin() + static_cast<std::ptrdiff_t>(statement.said_last), true);
    for (std::size_t k = statement.sentence_first; k < statement.sentence_last; ++k) {
      if (tokens[k].lower != "if" || !supposes_in_past(tokens, k)) continue;
      const std::size_t ends = if_clause_end(tokens, k);
      std::fill(supposed.begin() + static_cast<std::ptrdiff_t>(k), supposed.begin() + static_cast<std::ptrdiff_t>(ends),
                true);
    }
  }
  return supposed;
}

// The inputs that hold a value said only of a supposed case ("Her reaction
// time would have been 1.5 s if she had been alert"), a doubt for each.
std::vector<ValueDoubt> values_of_supposed_case(const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts;
  const std::vector<bool> supposed = said_of_supposed_case(tokens);
  auto is_number = [&](std::size_t k) { return tokens[k].kind == TokenKind::Number && !tokens[k].unreadable; };
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!supposed[k] || !is_number(k)) continue;
    // Stated of the case asked too, the same number gives the same answer.
    bool stated_too = false;
    for (std::size_t j = 0; j < tokens.size(); ++j) stated_too = stated_too || (!supposed[j] && is_number(j) && tokens[j].text == tokens[k].text);
    if (stated_too) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
    const std::string value = tokens[k].text + (unit ? " " + unit->text : std::string());
    const auto [first, last] = span_around(tokens, k, false);
    for (const std::string* symbol : inputs_holding_number(reading, tokens[k])) {
      const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == *symbol; });
      if (said || is_doubted(reading, *symbol)) continue;
      doubts.push_back(ValueDoubt{*symbol,
                                  "the words '" + written_tokens(tokens, first, last) + "' give " + value +
                                      " for a case the question supposes, not the case asked: write the value of the "
                                      "case asked",
                                  value + " is of a case the question supposes, not of the one asked"});
    }
  }
  return doubts;
}

// "6 m high", "0.5 m long": the measure word after the value at `p`, where
// it stands, and the noun of the measure it says, or none.
std::optional<std::pair<std::size_t, std::string>> measure_said_at(const TokenList& tokens, const std::vector<bool>& in_unit,
                                                                   std::size_t p) {
  const std::optional<std::string> noun = noun_of_measure(tokens, in_unit, p);
  if (!noun) return std::nullopt;
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  return std::make_pair(k, *noun);
}

bool names_one_of(const Quantity& quantity, const StringSet& words) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return quantity.words.words.count(w) != 0; });
}

// A measure that contradicts what the input is: a height or depth filled
// into an input none of whose words is vertical (an offset, a radius), or a
// length or width into a height that none of its words makes a length too.
bool measure_contradicts(const std::string& noun, const Quantity& own) {
  static const StringSet kVertical{"height", "high", "tall", "depth", "deep", "elevation", "vertical", "thickness", "thick"};
  static const StringSet kAlong{"length", "long", "width", "wide", "broad", "distance", "offset"};
  const bool vertical_measure = noun == "height" || noun == "depth";
  const bool along_measure = noun == "length" || noun == "width";
  return (vertical_measure && !names_one_of(own, kVertical)) ||
         (along_measure && names_one_of(own, kVertical) && !names_one_of(own, kAlong));
}

// "a cut slope 6 m high" filled as the sightline offset: where every place
// the value is written says by its measure word that it is another measure
// than the input's, the doubt, or none.
std::optional<ValueDoubt> value_measured_otherwise(const pack::Pack& pack, const pack::Procedure& procedure,
                                                   const TokenList& tokens, const std::vector<bool>& in_unit,
                                                   const std::string& symbol, const RawInput& value) {
  const pack::InputSpec* input = input_of_symbol(procedure, symbol);
  if (input == nullptr) return std::nullopt;
  const Quantity& own = own_quantity(pack, procedure, *input);
  std::optional<ValueDoubt> doubt;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || !took_value(value, tokens[p])) continue;
    const auto measure = measure_said_at(tokens, in_unit, p);
    if (!measure || !measure_contradicts(measure->second, own)) return std::nullopt;
    if (!doubt) {
      doubt = ValueDoubt{symbol,
                         "the word '" + tokens[measure->first].text + "' after " + written_tokens(tokens, p, measure->first) +
                             " says it is a " + measure->second +
                             ", not the " + own.meaning + " it would fill: write the " + own.meaning,
                         raw_input_text(value) + " may not be the " + own.meaning};
    }
  }
  return doubt;
}

// A clause that supposes a case other than the one stated ("if ... were"):
// its "if", its "were" and the mark that ends it.
struct Supposing {
  std::size_t opens;
  std::size_t were;
  std::size_t ends;
};

// "If a fourth booth opened, what would ...", "what would it be if the
// speed rose to 90 km/h?": an "if" clause whose sentence asks with "would"
// supposes as "were" does; where the clause ends, or none.
std::optional<std::size_t> if_clause_of_would(const TokenList& tokens, std::size_t i) {
  std::size_t ends = i + 1;
  while (ends < tokens.size() && !ends_clause(tokens[ends])) ++ends;
  std::size_t first = i;
  while (first > 0 && !is_sentence_end(tokens[first - 1])) --first;
  std::size_t last = ends;
  while (last < tokens.size() && !is_sentence_end(tokens[last])) ++last;
  for (std::size_t k = first; k < last; ++k) {
    if (k > i && k < ends) continue;
    if (tokens[k].kind == TokenKind::Word && tokens[k].lower == "would") return ends;
  }
  return std::nullopt;
}

std::vector<Supposing> supposing_clauses(const TokenList& tokens) {
  std::vector<Supposing> clauses;
  const std::vector<SupposedStatement> statements = supposed_statements(tokens);
  const std::vector<Counterfactual> not_asked = suppositions_not_asked(tokens);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || tokens[i].lower != "if") continue;
    // A supposition said with a value of its own, or whose case is not
    // asked, replaces no value of the case asked.
    if (in_supposed_sentence(statements, i) || opens_one_of(not_asked, i)) continue;
    std::size_t were = i + 1;
    while (were < tokens.size() && were - i <= kMostSupposingWords && !ends_clause(tokens[were]) &&
           tokens[were].lower != "were") {
      ++were;
    }
    if (were < tokens.size() && tokens[were].lower == "were") {
      std::size_t ends = were + 1;
      while (ends < tokens.size() && !ends_clause(tokens[ends])) ++ends;
      clauses.push_back(Supposing{i, were, ends});
    } else if (std::optional<std::size_t> ends = if_clause_of_would(tokens, i)) {
      clauses.push_back(Supposing{i, i, *ends});
    }
  }
  return clauses;
}

bool in_supposing_clause(const std::vector<Supposing>& clauses, std::size_t k) {
  return std::any_of(clauses.begin(), clauses.end(), [&](const Supposing& c) { return k > c.opens && k < c.ends; });
}

// "If P-R were upgraded to 90 km/h": the values of a supposing clause, each
// with its dimension.
std::vector<std::pair<std::size_t, units::Dimension>> supposed_values(const TokenList& tokens) {
  std::vector<std::pair<std::size_t, units::Dimension>> values;
  for (const Supposing& clause : supposing_clauses(tokens)) {
    for (std::size_t k = clause.were + 1; k < clause.ends; ++k) {
      if (tokens[k].kind != TokenKind::Number || tokens[k].unreadable) continue;
      if (std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k)) {
        values.emplace_back(k, unit->unit.dim);
      }
    }
  }
  return values;
}

// A whole number with no unit, or a unit of no dimension ("2 booths", "two
// booths"): the count as a number token, or none.
std::optional<Token> count_at(const TokenList& tokens, std::size_t k) {
  Token count = tokens[k];
  if (count.kind == TokenKind::Word) {
    const std::optional<int> value = number_word_value(count.lower);
    if (!value) return std::nullopt;
    count.kind = TokenKind::Number;
    count.number = *value;
    count.text = count.lower = std::to_string(*value);
  }
  if (count.kind != TokenKind::Number || count.unreadable || count.number != std::floor(count.number)) return std::nullopt;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
  if (unit && !units::is_dimensionless(unit->unit.dim)) return std::nullopt;
  return count;
}

// "If a third were opened", "if two more booths were open", "if another lane
// were added": the words of a supposing clause that change a count, or none.
std::optional<std::string> supposed_count(const TokenList& tokens, const Supposing& clause) {
  static const StringSet kOneMore{"second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth",
                                  "tenth",  "another", "extra", "additional"};
  static const StringSet kMore{"more", "extra", "additional", "fewer", "less"};
  for (std::size_t k = clause.opens + 1; k < clause.ends; ++k) {
    if (tokens[k].kind == TokenKind::Word && kOneMore.count(tokens[k].lower) != 0) return tokens[k].text;
    if (count_at(tokens, k) && k + 1 < clause.ends && kMore.count(tokens[k + 1].lower) != 0) {
      return tokens[k].text + " " + tokens[k + 1].text;
    }
  }
  return std::nullopt;
}

// The counts stated outside any supposition that a supposing clause changes,
// with the inputs that hold them ("Two booths are open today. If a third
// were opened, ...": the 2 booths).
std::vector<ValueDoubt> counts_replaced_by_supposition(const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts;
  const std::vector<Supposing> clauses = supposing_clauses(tokens);
  for (const Supposing& clause : clauses) {
    const std::optional<std::string> written = supposed_count(tokens, clause);
    if (!written) continue;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (in_supposing_clause(clauses, k)) continue;
      const std::optional<Token> count = count_at(tokens, k);
      if (!count) continue;
      for (const std::string* symbol : inputs_holding_number(reading, *count)) {
        const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == *symbol; });
        if (said || is_doubted(reading, *symbol)) continue;
        doubts.push_back(ValueDoubt{*symbol,
                                    "the question supposes '" + *written + "' in place of the stated '" + tokens[k].text + "'" +
                                        ": write the values of the case asked",
                                    "'" + tokens[k].text + "' is of the case the question replaces with '" + *written + "'"});
      }
    }
  }
  return doubts;
}

// The number at `k` as a token an input may hold: a numeral, or a count
// written as a word ("two booths"); none for another token.
std::optional<Token> number_at(const TokenList& tokens, std::size_t k) {
  if (tokens[k].kind == TokenKind::Number) {
    if (tokens[k].unreadable) return std::nullopt;
    return tokens[k];
  }
  return count_at(tokens, k);
}

// The inputs that hold a number of [first, last) that is written nowhere
// else, each doubted once with the reason and the note the callers word.
template <typename Reason>
void doubt_numbers_in(const Reading& reading, const TokenList& tokens, std::size_t first, std::size_t last,
                      const Reason& reason, std::vector<ValueDoubt>& doubts) {
  for (std::size_t k = first; k < last; ++k) {
    const std::optional<Token> number = number_at(tokens, k);
    if (!number) continue;
    // Written again outside, the same number is of the case asked too.
    bool stated_too = false;
    for (std::size_t j = 0; j < tokens.size() && !stated_too; ++j) {
      const std::optional<Token> other = (j >= first && j < last) ? std::nullopt : number_at(tokens, j);
      stated_too = other && other->text == number->text;
    }
    if (stated_too) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
    const std::string value = number->text + (unit ? " " + unit->text : std::string());
    for (const std::string* symbol : inputs_holding_number(reading, *number)) {
      const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == *symbol; });
      if (said || is_doubted(reading, *symbol)) continue;
      const auto [message, note] = reason(value, k, unit);
      doubts.push_back(ValueDoubt{*symbol, message, note});
    }
  }
}

// "raised", "expanding", "upgraded": a verb that says a quantity is made other than it was.
bool is_change_verb(const std::string& word) {
  static const StringSet kChange{
      "raise",    "raised",    "raising",   "lower",     "lowered",    "lowering",  "increase",  "increased",
      "increasing", "decrease", "decreased", "decreasing", "reduce",   "reduced",   "reducing",  "expand",
      "expanded", "expanding", "expansion", "extend",    "extended",   "extending", "widen",     "widened",
      "widening", "narrowed",  "narrowing", "upgrade",   "upgraded",   "upgrading", "downgrade", "downgraded",
      "change",   "changed",   "changing",  "replace",   "replaced",   "replacing", "rebuilt",   "rebuild",
      "realigned", "shortened", "lengthened", "steepened", "tightened", "add",      "added",     "adding",
      "remove",   "removed",   "removing",  "cut",       "halved",     "doubled",   "resurfaced", "relaxed",
      "alter",    "alters",    "altered",   "altering",  "changes",    "raises",    "lowers",    "increases",
      "decreases", "reduces",  "expands",   "extends",   "widens",     "replaces",  "adds",      "removes",
      "switched",  "disabled", "deactivated", "resurfacing", "broken",  "failed",    "inoperative", "rise",
      "rises",     "rising",   "risen",     "grow",      "grows",      "growing",   "grew"};
  return kChange.count(word) != 0;
}

// "more", "tighter", "slower": a comparison that says a quantity is other
// than one stated; a word in "-er" only where "than" or a word of degree
// ("much slower", "far heavier") makes it one.
bool is_comparison_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kComparisons{"more",    "fewer",   "less",   "tighter", "sharper", "gentler", "flatter",
                                      "steeper", "slower",  "faster", "quicker", "higher",  "larger",  "smaller",
                                      "bigger",  "longer",  "shorter", "wider",  "narrower", "heavier", "lighter",
                                      "busier",  "greater", "lower"};
  static const StringSet kDegree{"much", "far", "even", "lot", "bit", "way", "considerably", "somewhat", "slightly"};
  if (tokens[k].kind != TokenKind::Word) return false;
  const std::string& word = tokens[k].lower;
  if (kComparisons.count(word) != 0) return true;
  return word.size() > 4 && word.ends_with("er") && (word_in(tokens, k + 1, StringSet{"than"}) || (k > 0 && word_in(tokens, k - 1, kDegree)));
}

// A clause opened by a word that sets it against what was said before it:
// "but", "however", "so" ("so they will open more").
bool opens_contrast(const Token& token) {
  return is_contrast_word(token) || (token.kind == TokenKind::Word && token.lower == "so");
}

// "... rail -1.0. The fare change alters bus utility.": a sentence of its
// own after values that says, with a verb of change, that their case is
// changed, as a contrast would. A comparison alone there ("heavy vehicles
// are more common") says nothing of a change.
bool opens_sentence_of_change(const TokenList& tokens, std::size_t k) {
  if (k == 0 || tokens[k].kind != TokenKind::Word || !is_sentence_end(tokens[k - 1])) return false;
  // "lane changes", "a cut", "the expansion": a word of change that is as
  // often a noun is a verb only after a word that leads a verb.
  static const StringSet kAlsoNouns{"change", "changes", "cut", "add", "expansion", "increase", "decrease", "upgrade"};
  static const StringSet kVerbLeads{"will", "to", "would", "has", "have", "had", "was", "were", "is", "are", "be",
                                    "been", "it", "they", "we", "i", "you", "shall", "may", "might", "could"};
  const std::size_t last = span_around(tokens, k, false).second;
  for (std::size_t j = k; j < last; ++j) {
    if (tokens[j].kind != TokenKind::Word || !is_change_verb(tokens[j].lower)) continue;
    if (kAlsoNouns.count(tokens[j].lower) == 0 || (j > k && word_in(tokens, j - 1, kVerbLeads))) return true;
  }
  return false;
}

// Where the clause opened at `k` says, with no value of its own and
// without asking, that the case said before it is changed ("but the limit
// was raised last month"): the word that says so, or none.
std::optional<std::size_t> change_said_in(const TokenList& tokens, std::size_t k) {
  const std::size_t last = span_around(tokens, k, false).second;
  if (asks_in(tokens, k + 1, last)) return std::nullopt;
  // "the CG is 1.1 m up when empty, but it's fully loaded now", "kerb weight
  // 1900 kg, but today it's full of people": the present set against a value
  // says the value was of another time.
  static const StringSet kPresent{"now", "today", "currently", "nowadays"};
  const bool contrast = is_contrast_word(tokens[k]);
  std::optional<std::size_t> change;
  for (std::size_t j = k + 1; j < last; ++j) {
    if (number_at(tokens, j)) return std::nullopt;
    if (!change && (is_comparison_at(tokens, j) || (tokens[j].kind == TokenKind::Word && is_change_verb(tokens[j].lower)) ||
                    (contrast && word_in(tokens, j, kPresent)))) {
      change = j;
    }
  }
  return change;
}

// "Before the widening the free-flow time was 18 min", "before the upgrade
// it ran a 90 s cycle": a value whose clause places it before a change is of
// the case the change ended, unless the words that ask ask of that time
// too. A doubt for each input that holds one.
std::vector<ValueDoubt> values_before_a_change(const Reading& reading, const TokenList& tokens) {
  static const StringSet kPointing{"the", "its", "this", "that", "their", "our"};
  std::vector<ValueDoubt> doubts;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    // "before the", "prior to the": the words that place a time before another.
    const std::size_t after = word_in(tokens, k, StringSet{"before"}) ? k + 1
                              : word_in(tokens, k, StringSet{"prior"}) && word_in(tokens, k + 1, StringSet{"to"}) ? k + 2
                                                                                                               : k;
    if (after == k) continue;
    const std::size_t change = word_in(tokens, after, kPointing) ? after + 1 : after;
    if (change >= tokens.size() || tokens[change].kind != TokenKind::Word || !is_change_verb(tokens[change].lower)) continue;
    const auto [first, last] = span_around(tokens, k, false);
    bool asked_before = false;
    for (std::size_t j = 0; j < tokens.size() && !asked_before;) {
      const auto [from, to] = span_around(tokens, j, false);
      j = to + 1;
      asked_before = from != first && asks_in(tokens, from, to) &&
                     std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.begin() + static_cast<std::ptrdiff_t>(to),
                                 [](const Token& t) { return t.lower == "before"; });
    }
    if (asked_before || asks_in(tokens, first, last)) continue;
    const std::string said = written_tokens(tokens, k, change + 1);
    doubt_numbers_in(reading, tokens, first, last,
                     [&](const std::string& value, std::size_t, const std::optional<UnitReading>&) {
                       return std::make_pair("the words '" + said + "' say " + value +
                                                 " was of the case before a change: write the value of the case asked",
                                             value + " is of the case before a change");
                     },
                     doubts);
  }
  return doubts;
}

// "today the lot has 10 spaces, but they are expanding it", "R = 250 m, but
// the curve was built tighter than that": a value said before a clause that
// says its case is changed, and gives no new value, is of a case the
// question does not ask. The values from the sentence's start, or of the
// sentence before one the contrast opens; a doubt for each input that holds one.
// "If we put in the faster barrier, what would the wait become?", "what
// would it be if the lane were widened?": a supposition that asks and says
// a change with no value of its own leaves the changed value untold. The
// word that says the change, or none.
std::optional<std::size_t> change_supposed_untold(const TokenList& tokens, const Supposing& clause) {
  // "if nothing changes", "if it isn't widened": a change denied supposes the case stated.
  static const StringSet kDenials{"not", "no", "nothing", "never", "none"};
  std::optional<std::size_t> change;
  for (std::size_t k = clause.opens + 1; k < clause.ends; ++k) {
    if (number_at(tokens, k) || word_in(tokens, k, kDenials) || tokens[k].lower.ends_with("n't")) return std::nullopt;
    const bool changes = is_comparison_at(tokens, k) || (tokens[k].kind == TokenKind::Word && is_change_verb(tokens[k].lower));
    if (!change && changes) change = k;
  }
  return change;
}

// The values said before such a supposition, from the sentence before its
// own, are of the case it replaces; a doubt for each input that holds one.
void values_replaced_untold(const Reading& reading, const TokenList& tokens, std::vector<ValueDoubt>& doubts) {
  for (const Supposing& clause : supposing_clauses(tokens)) {
    if (!change_supposed_untold(tokens, clause)) continue;
    std::size_t first = span_around(tokens, clause.opens, true).first;
    if (first > 0) first = span_around(tokens, first - 1 > 0 ? first - 2 : 0, true).first;
    const std::string supposed = written_tokens(tokens, clause.opens, clause.ends);
    doubt_numbers_in(reading, tokens, first, clause.opens,
                     [&](const std::string& value, std::size_t, const std::optional<UnitReading>&) {
                       return std::make_pair("the words '" + supposed + "' suppose a change whose value is not given, and " +
                                                 value + " is of the case it replaces: write the value of the case asked",
                                             value + " is of the case the question replaces");
                     },
                     doubts);
  }
}

std::vector<ValueDoubt> values_of_changed_case(const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts = values_before_a_change(reading, tokens);
  values_replaced_untold(reading, tokens, doubts);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!opens_contrast(tokens[k]) && !opens_sentence_of_change(tokens, k)) continue;
    const std::optional<std::size_t> change = change_said_in(tokens, opens_contrast(tokens[k]) ? k : k - 1);
    if (!change) continue;
    std::size_t first = span_around(tokens, k, true).first;
    std::size_t last = k;
    if (first == k && k > 0) {
      last = k - 1;
      first = span_around(tokens, last > 0 ? last - 1 : 0, true).first;
    }
    const std::size_t said_last = span_around(tokens, k, false).second;
    const std::string change_words = written_tokens(tokens, k, said_last);
    doubt_numbers_in(reading, tokens, first, last,
                     [&](const std::string& value, std::size_t, const std::optional<UnitReading>&) {
                       return std::make_pair("the words '" + change_words + "' say the case of " + value +
                                                 " is changed: write the value of the case asked",
                                             value + " is of a case the question says is changed");
                     },
                     doubts);
  }
  return doubts;
}

// A road user other than the one asked about ("the car in front", "the
// lead truck", "behind a car that ..."): where the words that say so start
// and end, or none at `k`.
std::optional<std::pair<std::size_t, std::size_t>> other_road_user_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kUsers{"car",   "vehicle", "truck",    "lorry",  "bus",     "van",    "train",
                                "tram",  "driver",  "motorist", "cyclist", "motorcycle", "coach", "cars",
                                "vehicles", "trucks"};
  static const StringSet kBefore{"lead", "leading", "preceding", "front", "other"};
  static const StringSet kBehind{"behind", "following", "tailing", "tailgating"};
  static const StringSet kArticles{"a", "an", "the", "that", "this"};
  if (word_in(tokens, k, StringSet{"leader"})) return std::make_pair(k, k + 1);
  if (!word_in(tokens, k, kUsers)) return std::nullopt;
  if (k > 0 && word_in(tokens, k - 1, kBefore)) return std::make_pair(k - 1, k + 1);
  if (word_in(tokens, k + 1, StringSet{"ahead"})) return std::make_pair(k, k + 2);
  if (word_in(tokens, k + 1, StringSet{"in"}) && word_in(tokens, k + 2, StringSet{"front"})) return std::make_pair(k, k + 3);
  // "behind a loaded truck": the user the driver follows, past an article and a word or two.
  constexpr std::size_t kMostWordsBetween = 3;
  for (std::size_t j = k; j > 0 && k - j < kMostWordsBetween && tokens[j - 1].kind == TokenKind::Word; --j) {
    if (word_in(tokens, j - 1, kBehind) && word_in(tokens, j, kArticles)) return std::make_pair(j - 1, k + 1);
  }
  return std::nullopt;
}

// "the car behind him", "the van following me": a road user placed behind the
// one asked about, a third one where the asked one is a follower. Where the
// words that say so start and end, or none at `k` (the word "behind").
std::optional<std::pair<std::size_t, std::size_t>> road_user_behind_the_asked(const TokenList& tokens, std::size_t k) {
  static const StringSet kBehind{"behind", "following", "tailing", "tailgating"};
  static const StringSet kAsked{"me", "us", "him", "her", "them"};
  if (k == 0 || tokens[k - 1].kind != TokenKind::Word || !word_in(tokens, k, kBehind) || !word_in(tokens, k + 1, kAsked)) {
    return std::nullopt;
  }
  return std::make_pair(k - 1, k + 2);
}

// "a car following a truck at 70 km/h accelerates at 1.2 m/s²": a road user
// named after "behind" or "following", with no words of its own after it (no
// "that ...", "who ...", "with ...", nor "braking at ..."), is what the
// subject follows, and the verb after it is the subject's.
bool followed_as_object(const TokenList& tokens, std::pair<std::size_t, std::size_t> user) {
  static const StringSet kBehind{"behind", "following", "tailing", "tailgating"};
  static const StringSet kRelative{"that", "which", "who", "whose", "with"};
  if (!word_in(tokens, user.first, kBehind) || user.second >= tokens.size()) return false;
  const Token& next = tokens[user.second];
  return next.kind != TokenKind::Word || (kRelative.count(next.lower) == 0 && !next.lower.ends_with("ing"));
}

// Past the state said right after a road user's words ("at 70 km/h", "doing 60 km/h"): where it ends.
std::size_t end_of_state_after(const TokenList& tokens, std::size_t k) {
  if (!word_in(tokens, k, StringSet{"at", "doing"}) || k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Number) {
    return k;
  }
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k + 1);
  return k + 2 + (unit ? unit->used : 0);
}

// "the car in front of the truck ahead of me": a road user placed ahead of the
// one that is itself ahead, a third one. Where the words that say so start and
// end, or none at `k` (the road user's word).
std::optional<std::pair<std::size_t, std::size_t>> road_user_ahead_of_the_followed(const TokenList& tokens,
                                                                                   std::size_t k) {
  static const StringSet kAhead{"ahead", "front"};
  static const StringSet kArticles{"a", "an", "the", "that", "this"};
  if (tokens[k].kind != TokenKind::Word) return std::nullopt;
  const std::size_t ahead = word_in(tokens, k + 1, StringSet{"in"}) ? k + 2 : k + 1;
  if (!word_in(tokens, ahead, kAhead) || !word_in(tokens, ahead + 1, StringSet{"of"}) ||
      !word_in(tokens, ahead + 2, kArticles)) {
    return std::nullopt;
  }
  constexpr std::size_t kMostWords = 3;
  for (std::size_t j = ahead + 3; j < tokens.size() && j < ahead + 3 + kMostWords && tokens[j].kind == TokenKind::Word;
       ++j) {
    if (!word_in(tokens, j, kAhead)) continue;
    // "... ahead of me": the asker that places the one ahead is part of the words.
    const bool of_asker = word_in(tokens, j + 1, StringSet{"of"}) && word_in(tokens, j + 2, StringSet{"me", "us"});
    return std::make_pair(k, of_asker ? j + 3 : j + 1);
  }
  return std::nullopt;
}

// "faster than it", "much slower": the question says two speeds differ.
bool speeds_compared(const TokenList& tokens) {
  static const StringSet kOfSpeed{"faster", "slower", "quicker"};
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (word_in(tokens, k, kOfSpeed) && is_comparison_at(tokens, k)) return true;
  }
  return false;
}

// "the car in front slammed on its brakes at 7 m/s2", "behind a car that
// can brake at 8 m/s2": a value said after words of another road user in
// their clause, before "and", "but" or the asker's own words, is that
// user's, and fills no input of a capability that has none said of it.
std::vector<ValueDoubt> values_of_another_road_user(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const Reading& reading, const TokenList& tokens) {
  static const StringSet kEndsSaid{"and", "but", "while", "whereas", "if", "when", "i", "my", "me", "we", "our", "mine"};
  std::vector<ValueDoubt> doubts;
  // A capability with an input of the other user reads whose each value of
  // that input's kind is; its other inputs are checked as any.
  StringSet kinds_told_apart;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input_of_other_user(input)) kinds_told_apart.insert(input.kind);
  }
  // A distance there is the one between the two; a speed the one both keep while one follows the other.
  // Unless the question says the two go at other speeds ("I was going faster than it").
  std::vector<units::Dimension> shared;
  for (const char* kind : {"length", "speed"}) {
    if (std::string_view(kind) == "speed" && speeds_compared(tokens)) continue;
    if (const std::optional<units::Dimension> dim = dimension_of(pack, kind)) shared.push_back(*dim);
  }
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    // A third road user, behind the one asked about, is no party of any input.
    auto third = road_user_behind_the_asked(tokens, k);
    if (!third) third = road_user_ahead_of_the_followed(tokens, k);
    const auto user = third ? third : other_road_user_at(tokens, k);
    if (!user) continue;
    std::size_t last = user->second;
    const std::size_t clause_last = span_around(tokens, third ? last : k, false).second;
    if (followed_as_object(tokens, *user)) {
      last = end_of_state_after(tokens, last);
    } else {
      while (last < clause_last && !word_in(tokens, last, kEndsSaid)) ++last;
    }
    const std::string words = written_tokens(tokens, user->first, user->second);
    std::vector<ValueDoubt> found;
    doubt_numbers_in(reading, tokens, user->second, last,
                     [&](const std::string& value, std::size_t, const std::optional<UnitReading>&) {
                       return std::make_pair("the words '" + words + "' say " + value +
                                                 " is of another road user than the one asked: write the value of "
                                                 "the one asked",
                                             value + " is of another road user");
                     },
                     found);
    for (ValueDoubt& doubt : found) {
      const pack::InputSpec* input = input_of_symbol(procedure, doubt.symbol);
      if (input == nullptr || (!third && kinds_told_apart.count(input->kind) != 0)) continue;
      const std::optional<units::Dimension> dim = dimension_of(pack, input->kind);
      if (!third && dim &&
          std::any_of(shared.begin(), shared.end(), [&](const units::Dimension& d) { return units::dimension_eq(*dim, d); })) {
        continue;
      }
      const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == doubt.symbol; });
      if (!said) doubts.push_back(std::move(doubt));
    }
    k = user->second - 1;
  }
  return doubts;
}

// The words the terms give of another thing than the case asked: marks of
// another party, place or time ("oncoming", "next", "cross street"), things
// carried with the case that are not it ("trailer", "payload"), and words
// that set a part apart from its whole ("alone"). Each as its words,
// normalised.
struct AnotherThingWords {
  std::vector<std::vector<std::string>> marks;
  std::vector<std::vector<std::string>> parts;
  std::vector<std::vector<std::string>> before_a_party;  // marks only right before a party's word ("the lead driver")
  std::vector<std::vector<std::string>> after_a_place;   // marks only right after a place's word ("the junction up the road")
  std::vector<std::vector<std::string>> alone;  // a part said apart from the whole it moves with ("the tractor alone")
  std::vector<StringSet> kinds;  // of road users, each with its other words ("truck", "lorry")
  StringSet whole;               // the traffic as a whole ("vehicle", "car")
  std::vector<std::vector<std::string>> on_foot;      // road users who are no vehicle ("pedestrian")
  std::vector<std::vector<std::string>> in_vehicles;  // words of a case of vehicles ("vehicle", "stream")
  std::vector<std::vector<std::string>> carried;      // what a vehicle carries, named after "of" ("of passengers")
  std::vector<std::vector<std::string>> constants;    // of a model, not seen at a moment ("jam density")
  std::vector<std::vector<std::string>> moments;      // when a value was seen ("at the peak", "this morning")
  StringSet part_items;                               // one of several alike a whole is made of ("lane", "booth")
  StringSet said_of_one;                              // before a part's word: one of them ("one lane", "a single booth")
  std::vector<std::vector<std::string>> said_of_all;  // beside a part's plural: all of them ("all three lanes", "together")
  std::vector<std::vector<std::string>> wholes;       // the whole itself ("the carriageway")
};

const AnotherThingWords& another_thing_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local AnotherThingWords words;
  if (read == &pack) return words;
  words = AnotherThingWords{};
  auto phrases = [&](const JsonValue& group, const char* name, std::vector<std::vector<std::string>>& into) {
    for (const std::string& phrase : pack::member_text_list(group, name)) {
      std::vector<std::string> pieces;
      for (const std::string& piece : split_text(phrase, ' ')) {
        if (!piece.empty()) pieces.push_back(normalize_word(piece));
      }
      if (!pieces.empty()) into.push_back(std::move(pieces));
    }
  };
  if (const JsonValue* group = pack.terms.find("another_thing"); group != nullptr && group->is_object()) {
    phrases(*group, "marks", words.marks);
    phrases(*group, "parts", words.parts);
    // What acts on the case from outside it ("a headwind") is as much another thing as a part is.
    phrases(*group, "surroundings", words.parts);
    phrases(*group, "on_foot", words.on_foot);
    phrases(*group, "in_vehicles", words.in_vehicles);
    phrases(*group, "carried", words.carried);
    phrases(*group, "of_a_part_alone", words.alone);
    phrases(*group, "marks_before_a_party", words.before_a_party);
    phrases(*group, "marks_after_a_place", words.after_a_place);
    phrases(*group, "constants_of_a_model", words.constants);
    phrases(*group, "moments_observed", words.moments);
    if (const JsonValue* parts = group->find("parts_of_a_whole"); parts != nullptr && parts->is_object()) {
      for (const std::string& item : pack::member_text_list(*parts, "parts")) words.part_items.insert(normalize_word(item));
      for (const std::string& word : pack::member_text_list(*parts, "said_of_one")) words.said_of_one.insert(word);
      phrases(*parts, "said_of_all", words.said_of_all);
      phrases(*parts, "wholes", words.wholes);
    }
    if (const JsonValue* kinds = group->find("road_user_kinds"); kinds != nullptr && kinds->as_array() != nullptr) {
      for (const JsonValue& kind : *kinds->as_array()) {
        StringSet names;
        if (const JsonArray* items = kind.as_array()) {
          for (const JsonValue& item : *items) {
            if (const std::string* name = item.as_string()) names.insert(normalize_word(*name));
          }
        }
        if (!names.empty()) words.kinds.push_back(std::move(names));
      }
    }
    for (const std::string& name : pack::member_text_list(*group, "road_users_as_a_whole")) words.whole.insert(normalize_word(name));
  }
  read = &pack;
  return words;
}

// "me plus bike is 90 kg": a kind of road user names the thing the case is of, not a part of it.
bool names_a_road_user(const pack::Pack& pack, const std::string& word) {
  const AnotherThingWords& words = another_thing_words(pack);
  return words.whole.count(word) != 0 ||
         std::any_of(words.kinds.begin(), words.kinds.end(), [&](const StringSet& kind) { return kind.count(word) != 0; });
}

// A word as a thing is named by it: "street's", "drivers'" are "street", "driver".
std::string thing_word(const Token& token) {
  std::string lower = token.lower;
  if (lower.ends_with("'s")) lower.resize(lower.size() - 2);
  return normalize_word(without_apostrophes(lower));
}

// The words right after the value at `p` and its unit, up to a word that
// joins ("a 750 kg trailer, ...", "a 12 t payload at ..."): the noun it is of.
std::vector<std::size_t> noun_after_value(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  constexpr std::size_t kMostNounWords = 3;
  std::vector<std::size_t> noun;
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  for (; k < tokens.size() && noun.size() < kMostNounWords && !tokens[k].line_before; ++k) {
    if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) break;
    noun.push_back(k);
  }
  return noun;
}

// The words that tie the value at `p` to a thing: the words of its clause
// before it, back to the clause's start or to the value before it (past the
// noun that value names: "a 12 t payload at 90 km/h"), and the noun right
// after its unit. Token positions.
std::vector<std::size_t> tie_positions(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::vector<std::size_t> tie = noun_after_value(tokens, in_unit, p);
  std::size_t first = p;
  while (first > 0 && !ends_stated_clause(tokens[first - 1]) && !tokens[first].line_before &&
         tokens[first - 1].kind != TokenKind::Number) {
    --first;
  }
  // "trucks: 60 an hour": the label before a colon the value opens the clause after.
  if (first == p && first > 0 && tokens[first - 1].text == ":") {
    --first;
    while (first > 0 && !ends_stated_clause(tokens[first - 1]) && !tokens[first].line_before &&
           tokens[first - 1].kind != TokenKind::Number) {
      --first;
    }
  }
  std::vector<std::size_t> of_value_before;
  // An ordinal is no value before ("85th percentile speeds 88, ..."): the words after it are the value's.
  if (first > 0 && tokens[first - 1].kind == TokenKind::Number && !ordinal_at(tokens, first - 1)) {
    of_value_before = noun_after_value(tokens, in_unit, first - 1);
  }
  for (std::size_t k = first; k < p; ++k) {
    const bool its_noun = std::find(of_value_before.begin(), of_value_before.end(), k) != of_value_before.end();
    if (tokens[k].kind == TokenKind::Word && !in_unit[k] && !its_noun) tie.push_back(k);
  }
  std::sort(tie.begin(), tie.end());
  return tie;
}

// The words of the clauses that ask, as things are named by them.
// The words of the clauses that ask, each as `word_at` reads the token at a
// position (none where it reads no word there).
template <typename WordAt>
StringSet words_of_asking_clauses(const TokenList& tokens, WordAt word_at) {
  StringSet words;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [first, last] = span_around(tokens, k, false);
    if (asks_in(tokens, first, last)) {
      for (std::size_t j = first; j < last; ++j) {
        if (const std::optional<std::string> word = word_at(tokens, j)) words.insert(*word);
      }
    }
    k = last + 1;
  }
  return words;
}

StringSet asked_thing_words(const TokenList& tokens) {
  return words_of_asking_clauses(tokens, [](const TokenList& all, std::size_t j) -> std::optional<std::string> {
    if (all[j].kind != TokenKind::Word) return std::nullopt;
    return thing_word(all[j]);
  });
}

// The words a text of the model (a capability's name, an input's meaning or
// label) gives its case, read once per thread: every value asks them. The
// reference holds until the next call.
const StringSet& model_case_words(const std::string& text) {
  thread_local TextMemo<StringSet> memo;
  return remembered(memo, text, [](const std::string& key) {
    StringSet words;
    add_content_words(words, key);
    // What the case runs between ("between stations"), kept as such: each end of it is the case's.
    const TokenList said = tokenize_question(key);
    for (std::size_t k = 0; k + 1 < said.size(); ++k) {
      if (said[k].lower == "between" && said[k + 1].kind == TokenKind::Word) words.insert("between " + thing_word(said[k + 1]));
    }
    // A hyphened word says each of its pieces: "space-mean speeds" are mean speeds.
    for (const Token& token : said) {
      const std::vector<std::string> pieces = hyphen_pieces(token.lower);
      if (token.kind == TokenKind::Word && pieces.size() > 1) {
        for (const std::string& piece : pieces) words.insert(normalize_word(piece));
      }
    }
    return words;
  });
}

// The words the model gives the case the capability computes: its name and
// the meaning and label of the input filled.
StringSet case_words(const pack::Procedure& procedure, const pack::InputSpec& input) {
  StringSet words;
  for (const std::string* text : {&procedure.name, &input.meaning, &input.label}) {
    const StringSet& of_text = model_case_words(*text);
    words.insert(of_text.begin(), of_text.end());
  }
  return words;
}

// The tie's words as pieces, a hyphened word as its pieces ("cross-street"
// for "cross street"), read once for all the phrases sought among them.
struct TiePiece {
  std::string word;
  std::size_t token;
  bool opens;   // the first piece of its token
  bool closes;  // the last piece of its token
};

std::vector<TiePiece> tie_pieces(const TokenList& tokens, const std::vector<std::size_t>& tie) {
  std::vector<TiePiece> pieces;
  for (const std::size_t k : tie) {
    const std::vector<std::string> parts = hyphen_pieces(tokens[k].lower);
    if (parts.size() < 2) {
      pieces.push_back(TiePiece{thing_word(tokens[k]), k, true, true});
      continue;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      pieces.push_back(TiePiece{normalize_word(without_apostrophes(parts[i])), k, i == 0, i + 1 == parts.size()});
    }
  }
  return pieces;
}

// Where the phrase's words stand in a row among the tie's pieces: the first
// token and the one after the last, or none.
std::optional<std::pair<std::size_t, std::size_t>> phrase_at(const std::vector<TiePiece>& pieces,
                                                             const std::vector<std::string>& phrase) {
  // A phrase names a hyphened word only whole: "trailer" is not "tractor-trailer".
  for (std::size_t i = 0; i + phrase.size() <= pieces.size() && !phrase.empty(); ++i) {
    const TiePiece& first = pieces[i];
    const TiePiece& last = pieces[i + phrase.size() - 1];
    bool all = first.opens && last.closes;
    for (std::size_t j = 0; j < phrase.size() && all; ++j) {
      const TiePiece& piece = pieces[i + j];
      all = (j == 0 || piece.token == pieces[i + j - 1].token || piece.token == pieces[i + j - 1].token + 1) &&
            piece.word == phrase[j];
    }
    if (all) return std::make_pair(first.token, last.token + 1);
  }
  return std::nullopt;
}

// "5000 kg of passengers": the value and its unit said "of" what a vehicle
// carries is the load's measure, not the vehicle's. Where those words stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> carried_load_of(const pack::Pack& pack, const TokenList& tokens,
                                                                   const std::vector<bool>& in_unit, std::size_t p) {
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  if (k == p + 1 || !word_in(tokens, k, StringSet{"of"})) return std::nullopt;
  const std::vector<std::size_t> noun = noun_after_value(tokens, in_unit, k);
  const std::vector<TiePiece> pieces = tie_pieces(tokens, noun);
  for (const std::vector<std::string>& phrase : another_thing_words(pack).carried) {
    if (phrase_at(pieces, phrase)) return std::make_pair(k, noun.back() + 1);
  }
  return std::nullopt;
}

// The words among the tie that name another thing than the case: a mark or
// a part of the terms, or the word a contrasting pair sets against a word of
// the case ("sag" where the case is a crest), none of them a word of the
// case. Their first and last positions, or none.
std::optional<std::pair<std::size_t, std::size_t>> another_thing_in(const pack::Pack& pack, const TokenList& tokens,
                                                                    const std::vector<std::size_t>& tie,
                                                                    const StringSet& own, std::size_t p) {
  const AnotherThingWords& words = another_thing_words(pack);
  auto of_case = [&](const std::vector<std::string>& phrase) {
    return std::all_of(phrase.begin(), phrase.end(), [&](const std::string& w) { return own.count(w) != 0; });
  };
  const std::vector<TiePiece> pieces = tie_pieces(tokens, tie);
  // A mark says of which thing the noun after it is ("the next junction"); a part is the noun.
  auto found = [&](const std::vector<std::vector<std::string>>& phrases,
                   bool with_noun) -> std::optional<std::pair<std::size_t, std::size_t>> {
    for (const std::vector<std::string>& phrase : phrases) {
      if (of_case(phrase)) continue;
      const std::optional<std::pair<std::size_t, std::size_t>> at = phrase_at(pieces, phrase);
      if (!at) continue;
      std::size_t last = at->second;
      if (with_noun && std::find(tie.begin(), tie.end(), last) != tie.end() && !is_stop_word(tokens[last].lower)) ++last;
      return std::make_pair(at->first, last);
    }
    return std::nullopt;
  };
  // "the upstream signal has 10 s", "the lead driver has 1.5 s": the party
  // the value's clause opens with; not "upstream demand" nor "leading into
  // the curve", nor a party the words after the value meet.
  const std::vector<std::size_t> before(tie.begin(), std::lower_bound(tie.begin(), tie.end(), p));
  const std::vector<TiePiece> pieces_before = tie_pieces(tokens, before);
  for (const std::vector<std::string>& phrase : words.before_a_party) {
    if (of_case(phrase)) continue;
    const std::optional<std::pair<std::size_t, std::size_t>> at = phrase_at(pieces_before, phrase);
    const bool party_next = at && at->second < tokens.size() && tokens[at->second].kind == TokenKind::Word &&
                            arrival_subject_words(pack).count(thing_word(tokens[at->second])) != 0;
    if (party_next) return std::make_pair(at->first, at->second + 1);
  }
  // "the junction up the road runs 100 s": the place the value's clause
  // opens with lies elsewhere; not "climbing up the road".
  for (const std::vector<std::string>& phrase : words.after_a_place) {
    if (of_case(phrase)) continue;
    const std::optional<std::pair<std::size_t, std::size_t>> at = phrase_at(pieces_before, phrase);
    const bool place_before = at && at->first > 0 && tokens[at->first - 1].kind == TokenKind::Word &&
                              arrival_subject_words(pack).count(thing_word(tokens[at->first - 1])) != 0;
    if (place_before) return std::make_pair(at->first - 1, at->second);
  }
  if (auto mark = found(words.marks, true)) {
    // "the next station" where the case runs between stations is one of the case's ends.
    const bool spanned = mark->second > mark->first && own.count("between " + thing_word(tokens[mark->second - 1])) != 0;
    if (!spanned) return mark;
  }
  // A part names the thing where it heads its words: "freight train" is a
  // train, "a container terminal" a terminal; not "a container sits on it".
  if (auto part = found(words.parts, false)) {
    const std::size_t next = part->second;
    const auto names_a_thing = [&](const Token& token) {
      return is_counted_thing(thing_word(token)) || (!is_stop_word(token.lower) && !is_clause_word(token.lower));
    };
    const bool modifies = next < tokens.size() && tokens[next].kind == TokenKind::Word &&
                          !tokens[part->first].lower.ends_with("'s") && names_a_thing(tokens[next]);
    if (!modifies) return part;
  }
  if (auto alone = found(words.alone, false)) return alone;
  // "the pedestrian red", "the pedestrian critical gap": a party on foot where the case is one of vehicles.
  if (std::any_of(words.in_vehicles.begin(), words.in_vehicles.end(), of_case)) {
    if (auto walker = found(words.on_foot, false)) return walker;
  }
  for (const WordPair& pair : contrasting_words(pack)) {
    if (own.count(pair.its) == 0 || own.count(pair.other) != 0) continue;
    if (auto contrast = found({{pair.other}}, true)) return contrast;
  }
  return std::nullopt;
}

// A word written as a name ("Elm", "Oak"): a capital, then small letters;
// not a word in capitals ("PHF"), which is a term's short form.
bool written_as_name(const Token& token) {
  const std::string& text = token.text;
  return token.kind == TokenKind::Word && !text.empty() && std::isupper(static_cast<unsigned char>(text.front())) != 0 &&
         std::any_of(text.begin(), text.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// The prepositions that place what the words that ask ask ("at the
// terminus", "on the ramp curve", "along the spiral").
const StringSet& asked_place_prepositions() {
  static const StringSet kAsked{"at", "on", "onto", "into", "along", "off"};
  return kAsked;
}

// The prepositions that place a value at a place of its own: "at" one, or
// "onto"/"into" one a thing goes to from where it was ("leave the ramp onto
// the access road at 50 km/h"). "on a level road", "off the ground" say
// what the case's own stands on or above.
const StringSet& value_place_prepositions() {
  static const StringSet kValue{"at", "onto", "into"};
  return kValue;
}

// The words of the place one of `prepositions` names at `k` after an
// article or a pointing word ("at the terminus", "onto the access road")
// or as a name ("at Elm St"), up to a word of no place; none where neither
// follows ("at roughly 360", "at what speed").
std::vector<std::size_t> place_after_at(const TokenList& tokens, std::size_t k,
                                        const StringSet& prepositions = value_place_prepositions()) {
  static const StringSet kPointing{"the", "a", "an", "that", "this"};
  constexpr std::size_t kMostPlaceWords = 3;
  std::vector<std::size_t> place;
  if (!word_in(tokens, k, prepositions)) return place;
  const bool named = k + 1 < tokens.size() && written_as_name(tokens[k + 1]) && !is_stop_word(tokens[k + 1].lower);
  if (!named && !word_in(tokens, k + 1, kPointing)) return place;
  for (std::size_t j = k + (named ? 1 : 2); j < tokens.size() && tokens[j].kind == TokenKind::Word && place.size() < kMostPlaceWords;
       ++j) {
    if (!is_stop_word(normalize_word(tokens[j].lower))) {
      place.push_back(j);
    } else if (!place.empty()) {
      break;  // a stop word before the place is how it is placed ("the through station")
    }
  }
  return place;
}

bool any_word_in(const TokenList& tokens, const std::vector<std::size_t>& at, const StringSet& words) {
  return std::any_of(at.begin(), at.end(), [&](std::size_t k) { return words.count(thing_word(tokens[k])) != 0; });
}

// The tie with the place "at the" names right after the value's unit or
// noun ("400 m radius at the start", "300 m at the bridge"): where the
// value is said to be.
std::vector<std::size_t> placed_at(const TokenList& tokens, const std::vector<bool>& in_unit,
                                   const std::vector<std::size_t>& tie, std::size_t p) {
  std::vector<std::size_t> placed = tie;
  const std::vector<std::size_t> noun = noun_after_value(tokens, in_unit, p);
  std::size_t at = p + 1;
  while (at < tokens.size() && in_unit[at]) ++at;
  if (!noun.empty()) at = noun.back() + 1;
  // "run at a line speed of" says how, not where.
  if (!word_in(tokens, at + 1, StringSet{"the"})) return placed;
  const std::vector<std::size_t> place = place_after_at(tokens, at);
  if (place.empty()) return placed;
  placed.push_back(at);
  placed.insert(placed.end(), place.begin(), place.end());
  return placed;
}

// "on", "at", "in" at `k`: a word that places the case in or at a thing
// ("on the adjacent lane", "in sport mode").
bool places_case_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kPlacing{"on", "at", "in"};
  return word_in(tokens, k, kPlacing);
}

// "Friction 0.8 was measured on the adjacent lane": later in the value's
// clause, a place it was had at ("on", "at", "in" and an article) opens with
// a mark of another place than the case's ("adjacent", "next"). Where the
// mark and the word after it stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> marked_place_after(const pack::Pack& pack, const TokenList& tokens,
                                                                      const std::vector<bool>& in_unit, std::size_t p,
                                                                      const StringSet& own) {
  std::size_t k = p + 1;
  while (k < tokens.size() && in_unit[k]) ++k;
  for (; k + 2 < tokens.size() && !ends_stated_clause(tokens[k]) && !tokens[k].line_before && tokens[k].kind != TokenKind::Number;
       ++k) {
    if (!places_case_at(tokens, k) || !before_article(tokens, k)) continue;
    const std::vector<TiePiece> place = tie_pieces(tokens, {k + 2});
    for (const std::vector<std::string>& mark : another_thing_words(pack).marks) {
      const bool of_case = std::all_of(mark.begin(), mark.end(), [&](const std::string& w) { return own.count(w) != 0; });
      if (!of_case && phrase_at(place, mark)) return std::make_pair(k + 2, k + 3);
    }
  }
  return std::nullopt;
}

// "I weigh 75 kg and I'm freewheeling on my road bike": the asker
// themself is what the value at `p` weighs ("I weigh 75 kg", "I'm 75 kg";
// not "I put my 1100 kg car"), where the input is the mass of a road user
// that carries them ("vehicle mass"): the asker is a part of it. Where the
// asker's words stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> asker_weighed_in_vehicle(const pack::Pack& pack, const TokenList& tokens,
                                                                            const std::vector<std::size_t>& tie,
                                                                            const pack::InputSpec& input, std::size_t p) {
  const AnotherThingWords& words = another_thing_words(pack);
  const std::vector<std::string> meaning = content_words(input.meaning);
  const bool of_road_user = std::any_of(meaning.begin(), meaning.end(), [&](const std::string& w) {
    return words.whole.count(w) != 0 ||
           std::any_of(words.kinds.begin(), words.kinds.end(), [&](const StringSet& kind) { return kind.count(w) != 0; });
  });
  if (!of_road_user) return std::nullopt;
  auto is = [&](std::size_t k, std::string_view word) {
    return k < tokens.size() && without_apostrophes(tokens[k].lower) == without_apostrophes(std::string(word));
  };
  for (const std::size_t k : tie) {
    if (!is(k, "i") && !is(k, "i'm")) continue;
    const bool weighs = k + 1 < tokens.size() && tokens[k + 1].lower.starts_with("weigh");
    const bool is_the_value = (is(k, "i'm") && k + 1 == p) || (is(k, "i") && is(k + 1, "am") && k + 2 == p);
    if (weighs || is_the_value) return std::make_pair(k, k + (weighs ? 2 : 1));
  }
  return std::nullopt;
}

bool holds_number(const TokenList& tokens, std::size_t first, std::size_t last);

// "Our lot by the station has 80 spaces ... chance our lot is full?": the
// word of a thing the asker calls theirs ("our lot") both where a value is
// stated and where it is asked, at `j` of an asking clause; or none. A
// quantity the asker calls theirs ("what's my speed?") is seldom stated so.
std::optional<std::string> asker_thing_at(const TokenList& tokens, std::size_t j) {
  static const StringSet kAskers{"my", "our"};
  auto thing_after = [&](std::size_t k) -> std::optional<std::string> {
    if (!word_in(tokens, k, kAskers) || k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word) return std::nullopt;
    const std::string thing = thing_word(tokens[k + 1]);
    if (is_stop_word(thing)) return std::nullopt;
    return thing;
  };
  const std::optional<std::string> asked = thing_after(j);
  if (!asked) return std::nullopt;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [first, last] = span_around(tokens, k, false);
    k = last + 1;
    if (asks_in(tokens, first, last) || !holds_number(tokens, first, last)) continue;
    for (std::size_t i = first; i < last; ++i) {
      if (thing_after(i) == asked) return asked;
    }
  }
  return std::nullopt;
}

// Whether the place "at" names at `at` is named after an article ("at the
// terminus"), not by its name alone ("at Kings Cross").
bool placed_by_article(const std::vector<std::size_t>& place, std::size_t at) { return !place.empty() && place.front() != at + 1; }

// The name a place is called by: its first word written as a name ("Oak"
// of "the Oak Road site"), which tells it from others of its kind ("the
// Elm Road site"); or none.
std::optional<std::string> name_of_place(const TokenList& tokens, const std::vector<std::size_t>& place) {
  for (const std::size_t k : place) {
    if (written_as_name(tokens[k])) return thing_word(tokens[k]);
  }
  return std::nullopt;
}

// "dwell at the terminus is 4 min; ... headway at the through station?",
// "at the downtown garage the average stay is 2 h ... chance our lot is
// full?": the words that ask place what they ask at a place ("at the rock
// cut") or at the asker's own, and the tie places the value at one that
// shares no word with it nor with the case, or one another name calls
// ("at Elm St" where "at Oak St" is asked): the value is of another place.
// Where "at" and the place stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> place_other_than_asked(const TokenList& tokens,
                                                                          const std::vector<std::size_t>& tie,
                                                                          const StringSet& capability,
                                                                          bool by_name_only = false) {
  StringSet asked_places;
  StringSet asked_names;
  bool asks_at_the_case = false;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [first, last] = span_around(tokens, k, false);
    if (asks_in(tokens, first, last)) {
      for (std::size_t j = first; j < last; ++j) {
        const std::vector<std::size_t> place = place_after_at(tokens, j, asked_place_prepositions());
        if (const std::optional<std::string> name = name_of_place(tokens, place)) asked_names.insert(*name);
        if (placed_by_article(place, j)) {
          for (const std::size_t w : place) asked_places.insert(thing_word(tokens[w]));
          asks_at_the_case = true;
        }
        if (const std::optional<std::string> own = asker_thing_at(tokens, j)) {
          asked_places.insert(*own);
          asks_at_the_case = true;
        }
      }
    }
    k = last + 1;
  }
  if (!asks_at_the_case && asked_names.empty()) return std::nullopt;
  for (const std::size_t k : tie) {
    const std::vector<std::size_t> place = place_after_at(tokens, k);
    if (place.empty() || std::find(tie.begin(), tie.end(), place.front()) == tie.end()) continue;
    const std::optional<std::string> name = name_of_place(tokens, place);
    const bool named_otherwise = name && !asked_names.empty() && asked_names.count(*name) == 0;
    // Places told apart by their words, not their names, only where both are named by their kind ("at the terminus").
    const bool shares_nothing = asks_at_the_case && placed_by_article(place, k) && !any_word_in(tokens, place, capability) &&
                                !any_word_in(tokens, place, asked_places);
    if (named_otherwise || (!by_name_only && shares_nothing)) {
      return std::make_pair(k, place.back() + 1);
    }
  }
  return std::nullopt;
}

// "trucks: 60 an hour ... probability of 2 cars": the tie names one kind of
// road user and the words that ask name the traffic as a whole or another
// kind, never that one: the value is of a part of the traffic asked about.
// The word of the kind's position, or none.
std::optional<std::size_t> kind_other_than_asked(const pack::Pack& pack, const TokenList& tokens,
                                                 const std::vector<std::size_t>& tie, const StringSet& asked) {
  const AnotherThingWords& words = another_thing_words(pack);
  auto asks_of = [&](const StringSet& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& w) { return asked.count(w) != 0; });
  };
  for (const std::size_t k : tie) {
    const std::string word = thing_word(tokens[k]);
    const auto kind = std::find_if(words.kinds.begin(), words.kinds.end(), [&](const StringSet& names) { return names.count(word) != 0; });
    if (kind == words.kinds.end() || asks_of(*kind)) continue;
    const bool asks_other = asks_of(words.whole) || std::any_of(words.kinds.begin(), words.kinds.end(), [&](const StringSet& names) {
                              return &names != &*kind && asks_of(names);
                            });
    if (asks_other) return k;
  }
  return std::nullopt;
}

// The words that ask ask of the asker's own case: "my", "our", "mine",
// "ours", "for me", "for us"; not "tell me" nor "do we need", said by one
// who asks of another's case as well.
bool asks_of_askers_own(const TokenList& tokens, std::size_t first, std::size_t last) {
  static const StringSet kOwn{"my", "our", "mine", "ours"};
  static const StringSet kAsker{"me", "us"};
  for (std::size_t k = first; k < last; ++k) {
    if (word_in(tokens, k, kOwn) || (k > first && word_in(tokens, k, kAsker) && word_in(tokens, k - 1, StringSet{"for"}))) {
      return true;
    }
  }
  return false;
}

// A third person's own thing: "his" or "her" before the word of the thing ("her reaction time").
bool third_persons_own_at(const TokenList& tokens, std::size_t k) {
  static const StringSet kTheirs{"his", "her"};
  return word_in(tokens, k, kTheirs) && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word &&
         !is_stop_word(normalize_word(tokens[k + 1].lower));
}

// "My passenger tested her reaction time at 0.9 s ... what's my stopping
// distance?": the words that ask name the asker and no one else, and the
// tie gives the value to a third person's own thing. Where "his" or "her"
// and its word stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> another_person_than_asker(const TokenList& tokens,
                                                                             const std::vector<std::size_t>& tie) {
  bool asks_of_asker = false;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [first, last] = span_around(tokens, k, false);
    k = last + 1;
    if (!asks_in(tokens, first, last)) continue;
    for (std::size_t j = first; j < last; ++j) {
      if (third_persons_own_at(tokens, j)) return std::nullopt;
    }
    asks_of_asker = asks_of_asker || asks_of_askers_own(tokens, first, last);
  }
  if (!asks_of_asker) return std::nullopt;
  for (const std::size_t k : tie) {
    if (third_persons_own_at(tokens, k)) return std::make_pair(k, k + 2);
  }
  return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>> placed_against_asker(const pack::Pack& pack, const TokenList& tokens,
                                                                        const std::vector<std::size_t>& tie);

// Whether the number is an entry of the list the input took.
bool list_entry_of(const Reading& reading, const std::string& symbol, const Token& number) {
  const std::vector<const std::string*> holding = inputs_holding_number(reading, number);
  return std::any_of(holding.begin(), holding.end(), [&](const std::string* s) { return *s == symbol; });
}

ValueDoubt doubt_of_another_thing(const TokenList& tokens, std::size_t p, std::pair<std::size_t, std::size_t> other,
                                  const std::string& symbol, const pack::InputSpec& input) {
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  const std::string written = tokens[p].text + (unit ? " " + unit->text : std::string());
  const std::string tie = written_tokens(tokens, other.first, other.second);
  return ValueDoubt{symbol,
                    "the words '" + tie + "' say " + written + " is of another thing than the one asked: write " + symbol +
                        " (" + short_meaning(input.meaning) + ") of the one asked",
                    written + " is of another thing than the one asked"};
}

// "hauls a 40 ft container", "a 12 m trailer behind": a value no input took
// whose own words name a part (not "container truck", a kind of the case)
// says the case carries or tows a thing of its own, which a mass stated
// elsewhere may leave out. Where the part's words stand, or none.
std::optional<std::pair<std::size_t, std::size_t>> part_measured_apart(const pack::Pack& pack, const Reading& reading,
                                                                       const TokenList& tokens,
                                                                       const std::vector<bool>& in_unit) {
  const AnotherThingWords& words = another_thing_words(pack);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || !inputs_holding_number(reading, tokens[p]).empty()) continue;
    const std::vector<TiePiece> pieces = tie_pieces(tokens, tie_positions(tokens, in_unit, p));
    for (const std::vector<std::string>& part : words.parts) {
      const std::optional<std::pair<std::size_t, std::size_t>> at = phrase_at(pieces, part);
      if (!at) continue;
      const std::size_t next = at->second;
      const bool modifies = next < tokens.size() && tokens[next].kind == TokenKind::Word &&
                            is_counted_thing(thing_word(tokens[next]));
      if (!modifies) return at;
    }
  }
  return std::nullopt;
}

ValueDoubt doubt_of_part_left_out(const TokenList& tokens, std::size_t p, std::pair<std::size_t, std::size_t> part,
                                  const std::string& symbol, const pack::InputSpec& input) {
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  const std::string written = tokens[p].text + (unit ? " " + unit->text : std::string());
  const std::string named = written_tokens(tokens, part.first, part.second);
  return ValueDoubt{symbol,
                    "the question names a " + named + " that " + written + " may leave out: write " + symbol + " (" +
                        short_meaning(input.meaning) + ") of the whole",
                    written + " may leave out the " + named};
}

// "the cross street gets 35 s of green", "an oncoming car at 80 km/h",
// "towing a 750 kg trailer", "the sag curve after it is 200 m long": a value
// whose own words tie it to another party, place or thing than the case the
// capability computes fills none of its inputs. An input whose meaning is
// itself of another party ("speed of the opposing vehicle") reads such values.
std::vector<ValueDoubt> values_of_another_thing(const pack::Pack& pack, const pack::Procedure& procedure,
                                                const Reading& reading, const TokenList& tokens) {
  static const char* const kTrafficKinds[] = {"vehicle_flow", "vehicle_density"};
  std::vector<ValueDoubt> doubts;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const AnotherThingWords& words = another_thing_words(pack);
  // The words of the clauses that ask ("load on the trailer's outer
  // wheels?" makes the trailer the case), read once for every value.
  const StringSet asked = asked_thing_words(tokens);
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr || is_doubted(reading, symbol)) continue;
    const std::vector<std::string> meaning = content_words(input->meaning);
    const bool of_another = std::any_of(words.marks.begin(), words.marks.end(), [&](const std::vector<std::string>& mark) {
      return std::all_of(mark.begin(), mark.end(), [&](const std::string& w) {
        return std::find(meaning.begin(), meaning.end(), w) != meaning.end();
      });
    });
    if (of_another || input_of_other_user(*input)) continue;
    const StringSet of_model = case_words(procedure, *input);
    // The case's words: the model's and those the question asks with.
    StringSet own = of_model;
    own.insert(asked.begin(), asked.end());
    // Only a count of traffic is of a kind of road user ("trucks: 60 an hour"); a speed or a time is the user's own.
    const std::optional<units::Dimension> dim = dimension_of(pack, input->kind);
    const bool of_traffic = dim && std::any_of(std::begin(kTrafficKinds), std::end(kTrafficKinds), [&](const char* kind) {
      const std::optional<units::Dimension> traffic = dimension_of(pack, kind);
      return traffic && units::dimension_eq(*dim, *traffic);
    });
    // A length said of a party placed against another is the distance between the two.
    const std::optional<units::Dimension> length = dimension_of(pack, "length");
    const bool of_length = dim && length && units::dimension_eq(*dim, *length);
    const std::optional<units::Dimension> mass = dimension_of(pack, "mass");
    const bool of_mass = dim && mass && units::dimension_eq(*dim, *mass);
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      // A value made from the number is of the number's thing ("the average stay is 2 h" as a rate).
      if (tokens[p].kind != TokenKind::Number) continue;
      const bool its = took_value(value, tokens[p]) || made_from_number(reading.made_values, symbol, tokens[p], false);
      // A list's entries are all of the place its first is said at, where the places are told apart
      // by name ("at Elm St gave 45, 50, ... at Oak St?"); a place named by its kind may be the case's own.
      if (!its && list_entry_of(reading, symbol, tokens[p])) {
        const std::vector<std::size_t> tied = tie_positions(tokens, in_unit, p);
        // "85th percentile speeds 88, 80, ..." where the case's are mean speeds: the list's words name another quantity.
        auto other = another_thing_in(pack, tokens, tied, own, p);
        if (!other) other = place_other_than_asked(tokens, tied, of_model, true);
        if (other) {
          doubts.push_back(doubt_of_another_thing(tokens, p, *other, symbol, *input));
          break;
        }
        continue;
      }
      if (!its) continue;
      const std::vector<std::size_t> tied = tie_positions(tokens, in_unit, p);
      std::optional<std::pair<std::size_t, std::size_t>> other = another_thing_in(pack, tokens, tied, own, p);
      if (!other) {
        other = place_other_than_asked(tokens, placed_at(tokens, in_unit, tied, p), of_model);
      }
      if (!other) other = marked_place_after(pack, tokens, in_unit, p, own);
      if (!other) other = another_person_than_asker(tokens, tied);
      if (!other && of_mass) other = carried_load_of(pack, tokens, in_unit, p);
      if (!other && of_mass) other = asker_weighed_in_vehicle(pack, tokens, tied, *input, p);
      if (!other && of_mass) {
        if (const auto part = part_measured_apart(pack, reading, tokens, in_unit)) {
          doubts.push_back(doubt_of_part_left_out(tokens, p, *part, symbol, *input));
          break;
        }
      }
      if (!other && !of_length) other = placed_against_asker(pack, tokens, tied);
      if (!other && of_traffic) {
        // A count's unit may name what is counted ("800 pedestrians an hour").
        std::vector<std::size_t> counted = tied;
        for (std::size_t k = p + 1; k < tokens.size() && in_unit[k]; ++k) counted.push_back(k);
        if (const std::optional<std::size_t> kind = kind_other_than_asked(pack, tokens, counted, asked)) other = std::make_pair(*kind, *kind + 1);
      }
      if (!other) continue;
      doubts.push_back(doubt_of_another_thing(tokens, p, *other, symbol, *input));
      break;
    }
  }
  return doubts;
}

// A member of a group the terms set against each other ("dry" against
// "raining", "van" against "car"): its phrases, each as its words.
using GroupMember = std::vector<std::vector<std::string>>;
using MemberGroup = std::vector<GroupMember>;

// How the question says which member the case is.
enum class CaseSaid {
  anywhere,     // a state or version: where asked, by the asker, or by a clause of no value ("it's raining")
  where_asked,  // a stream, direction, moment, place or one of several alike: where asked or by the asker
                // ("in the southbound stream?", "after it opens?", "on the second curve?")
  as_subject,   // a road user: as the subject asked about ("how fast was the car going?")
};

struct CaseContrasts {
  std::vector<std::pair<MemberGroup, CaseSaid>> groups;
  std::vector<std::vector<std::string>> of_such_cases;  // "typically": a value of cases of the kind, not of this one
  std::vector<std::vector<std::string>> between;        // "ahead": a length after it lies between two parties
  std::vector<std::vector<std::string>> another_quantity;  // "overall" height: another of the head's kind
  std::vector<std::vector<std::string>> limits;            // "limit": a bound set on a quantity, not its value
  std::vector<std::vector<std::string>> only_some;         // "only some staffed": a count of which a part is in use
  std::vector<std::vector<std::string>> streams_together;  // "both directions": the case is every stream at once
};

// A meaning's marks stay off its words: "traffic on the main road; veh/s" says "road".
std::vector<std::string> phrase_words(const std::string& phrase) {
  auto is_mark = [](char c) { return std::string_view(",;:()[]\"").find(c) != std::string_view::npos; };
  std::vector<std::string> words;
  for (const std::string& piece : split_text(phrase, ' ')) {
    for (std::string part : hyphen_pieces(piece)) {
      while (!part.empty() && is_mark(part.back())) part.pop_back();
      while (!part.empty() && is_mark(part.front())) part.erase(part.begin());
      if (!part.empty()) words.push_back(normalize_word(part));
    }
  }
  return words;
}

// The words of a text of the model (a meaning, a name), read once per
// thread: the checks ask them of every input for every value. The
// reference holds until the next call.
const std::vector<std::string>& model_phrase_words(const std::string& text) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, text, [](const std::string& key) { return phrase_words(key); });
}

std::vector<MemberGroup> member_groups(const JsonValue& terms, const char* name) {
  std::vector<MemberGroup> groups;
  const JsonValue* list = terms.find(name);
  if (list == nullptr || list->as_array() == nullptr) return groups;
  for (const JsonValue& group : *list->as_array()) {
    MemberGroup members;
    for (const JsonValue& member : group.as_array() != nullptr ? *group.as_array() : JsonArray{}) {
      GroupMember phrases;
      for (const JsonValue& phrase : member.as_array() != nullptr ? *member.as_array() : JsonArray{}) {
        if (const std::string* text = phrase.as_string()) phrases.push_back(phrase_words(*text));
      }
      if (!phrases.empty()) members.push_back(std::move(phrases));
    }
    if (members.size() > 1) groups.push_back(std::move(members));
  }
  return groups;
}

const CaseContrasts& case_contrasts(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local CaseContrasts contrasts;
  if (read == &pack) return contrasts;
  contrasts = CaseContrasts{};
  if (const JsonValue* group = pack.terms.find("another_thing"); group != nullptr && group->is_object()) {
    for (const auto& [name, said] : {std::pair{"states", CaseSaid::anywhere}, std::pair{"streams", CaseSaid::where_asked},
                                     std::pair{"moments", CaseSaid::where_asked}, std::pair{"places", CaseSaid::where_asked},
                                     std::pair{"instances", CaseSaid::where_asked}, std::pair{"roles", CaseSaid::where_asked},
                                     std::pair{"parties", CaseSaid::as_subject}}) {
      for (MemberGroup& members : member_groups(*group, name)) contrasts.groups.emplace_back(std::move(members), said);
    }
    for (const std::string& phrase : pack::member_text_list(*group, "of_such_cases")) {
      contrasts.of_such_cases.push_back(phrase_words(phrase));
    }
    for (const std::string& phrase : pack::member_text_list(*group, "lying_between_parties")) {
      contrasts.between.push_back(phrase_words(phrase));
    }
    for (const std::string& phrase : pack::member_text_list(*group, "naming_another_quantity")) {
      contrasts.another_quantity.push_back(phrase_words(phrase));
    }
    for (const std::string& phrase : pack::member_text_list(*group, "naming_a_limit")) {
      contrasts.limits.push_back(phrase_words(phrase));
    }
    for (const std::string& phrase : pack::member_text_list(*group, "only_some_in_use")) {
      contrasts.only_some.push_back(phrase_words(phrase));
    }
    for (const std::string& phrase : pack::member_text_list(*group, "streams_together")) {
      contrasts.streams_together.push_back(phrase_words(phrase));
    }
  }
  read = &pack;
  return contrasts;
}

// "overall height": the words hold a name the terms give another quantity
// of its head's kind, which the checks of other things name as written.
bool holds_another_quantitys_name(const pack::Pack& pack, const std::vector<std::string>& words) {
  const auto& phrases = case_contrasts(pack).another_quantity;
  return std::any_of(phrases.begin(), phrases.end(), [&](const std::vector<std::string>& phrase) {
    return std::all_of(phrase.begin(), phrase.end(),
                       [&](const std::string& w) { return std::find(words.begin(), words.end(), w) != words.end(); });
  });
}

// The question's words one by one, hyphened ones in their pieces
// ("cross-street" is "cross", "street"), each with its token; no unit's.
struct PlacedWord {
  std::string word;
  std::size_t token;
};

std::vector<PlacedWord> placed_words(const TokenList& tokens, const std::vector<bool>& in_unit) {
  std::vector<PlacedWord> words;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || in_unit[k]) continue;
    for (const std::string& piece : hyphen_pieces(without_apostrophes(tokens[k].lower))) {
      if (!piece.empty()) words.push_back(PlacedWord{normalize_word(piece), k});
    }
  }
  return words;
}

// The phrase stands at the i-th word, a hyphened word named whole ("cross-street", not the "trailer" of
// "tractor-trailer") or by its first piece, which says what the rest is of ("dry" of "dry-test deceleration").
bool phrase_starts_at(const std::vector<PlacedWord>& words, std::size_t i, const std::vector<std::string>& phrase) {
  if (phrase.empty() || i + phrase.size() > words.size()) return false;
  if (i > 0 && words[i - 1].token == words[i].token) return false;
  for (std::size_t j = 0; j < phrase.size(); ++j) {
    if (words[i + j].word != phrase[j]) return false;
  }
  return true;
}

// Where each member of the group is named among the tokens [first, last): (member, token).
std::vector<std::pair<std::size_t, std::size_t>> members_named(const std::vector<PlacedWord>& words,
                                                               const MemberGroup& group, std::size_t first,
                                                               std::size_t last) {
  std::vector<std::pair<std::size_t, std::size_t>> named;
  // The words stand in the order of their tokens: only those in the span are looked at.
  const auto from = std::lower_bound(words.begin(), words.end(), first,
                                     [](const PlacedWord& word, std::size_t token) { return word.token < token; });
  for (auto i = static_cast<std::size_t>(from - words.begin()); i < words.size() && words[i].token < last; ++i) {
    for (std::size_t m = 0; m < group.size(); ++m) {
      const bool here = std::any_of(group[m].begin(), group[m].end(),
                                    [&](const std::vector<std::string>& phrase) { return phrase_starts_at(words, i, phrase); });
      if (here) named.emplace_back(m, words[i].token);
    }
  }
  return named;
}

// The tokens of the value at `p`'s own stretch: its clause, cut at any other value.
std::pair<std::size_t, std::size_t> own_stretch(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  std::size_t first = p;
  while (first > 0 && !ends_clause_here(tokens[first - 1]) && !tokens[first].line_before &&
         tokens[first - 1].kind != TokenKind::Number) {
    --first;
  }
  std::size_t last = p + 1;
  while (last < tokens.size() && (in_unit[last] || (!ends_clause_here(tokens[last]) && !tokens[last].line_before &&
                                                    tokens[last].kind != TokenKind::Number))) {
    ++last;
  }
  return {first, last};
}

// "The old machine, scrapped in May, did 5 buses per hour": a stretch that
// names no member is said of its sentence's subject, the words from the
// sentence's start, with no value among them; the member named last there.
std::optional<std::size_t> member_of_sentence_subject(const TokenList& tokens, const std::vector<PlacedWord>& words,
                                                      const MemberGroup& group, std::size_t p, std::size_t stretch_first) {
  const std::size_t sentence_first = span_first(tokens, p, true);
  if (sentence_first >= stretch_first || holds_number(tokens, sentence_first, stretch_first)) return std::nullopt;
  const auto named = members_named(words, group, sentence_first, stretch_first);
  if (named.empty()) return std::nullopt;
  return named.back().first;
}

// "The only reaction time we measured, 0.8 s, was for the leading driver": a
// value set off by commas whose sentence goes on with a verb of being and no
// other value is of the member those words name.
std::optional<std::size_t> member_of_value_set_off(const TokenList& tokens, const std::vector<PlacedWord>& words,
                                                   const MemberGroup& group, std::size_t stretch_last) {
  static const StringSet kBeing{"is", "was", "are", "were"};
  if (stretch_last + 1 >= tokens.size() || tokens[stretch_last].text != "," || !word_in(tokens, stretch_last + 1, kBeing)) {
    return std::nullopt;
  }
  const std::size_t sentence_last = span_around(tokens, stretch_last + 1, true).second;
  if (holds_number(tokens, stretch_last + 1, sentence_last)) return std::nullopt;
  const auto named = members_named(words, group, stretch_last + 1, sentence_last);
  if (named.empty()) return std::nullopt;
  return named.front().first;
}

// The member the value at `p` is said of: the one named nearest it in its
// own stretch, one before it where two stand as near ("the van left 18 m of
// skid marks before hitting the car": the van's). After it only where no
// other value follows in its clause: "a driver at 90 km/h sees a stalled
// truck 70 m ahead" names the truck for the 70 m. None where none is named.
std::optional<std::size_t> member_of_value(const TokenList& tokens, const std::vector<bool>& in_unit,
                                           const std::vector<PlacedWord>& words, const MemberGroup& group, std::size_t p) {
  static const StringSet kRelative{"that", "which", "who"};
  const auto [first, last] = own_stretch(tokens, in_unit, p);
  const bool ends_clause = last >= tokens.size() || tokens[last].kind != TokenKind::Number;
  const auto named = members_named(words, group, first, ends_clause ? last : p);
  // "the car that hit our bus left 24 m": a member a relative word follows
  // heads the clause, and those named in what the relative word opens are not whose the value is.
  for (const auto& [member, at] : named) {
    if (at < p && word_in(tokens, at + 1, kRelative)) return member;
  }
  std::optional<std::size_t> nearest;
  std::size_t best = tokens.size() * 2 + 2;
  for (const auto& [member, at] : named) {
    const std::size_t distance = at < p ? 2 * (p - at) : 2 * (at - p) + 1;
    if (distance < best) {
      best = distance;
      nearest = member;
    }
  }
  if (!nearest) nearest = member_of_sentence_subject(tokens, words, group, p, first);
  if (!nearest) nearest = member_of_value_set_off(tokens, words, group, last);
  return nearest;
}

bool holds_number(const TokenList& tokens, std::size_t first, std::size_t last) {
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.begin() + static_cast<std::ptrdiff_t>(last),
                     [](const Token& t) { return t.kind == TokenKind::Number; });
}

bool names_the_asker(const TokenList& tokens, std::size_t first, std::size_t last) {
  static const StringSet kAsker{"i", "my", "me", "mine", "we", "our", "us"};
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    // "we're", "I've": the asker before the verb joined to it.
    const std::string& lower = tokens[k].lower;
    const std::size_t joined = std::min(lower.find('\''), lower.find("\u2019"));
    if (kAsker.count(thing_word(tokens[k])) != 0 || (joined != std::string::npos && kAsker.count(lower.substr(0, joined)) != 0)) return true;
  }
  return false;
}

// The members a question word's subject names: those named within a few
// words after it ("how fast was the car going") or after the helping verb
// that follows it ("what braking distance did our car need", "how much side
// friction do the trucks demand").
void members_asked_of(const std::vector<PlacedWord>& words, const MemberGroup& group, const TokenList& tokens,
                      std::size_t first, std::size_t last, std::set<std::size_t>& into) {
  constexpr std::size_t kSubjectWords = 4;
  bool asked = false;
  for (std::size_t k = first; k < last; ++k) {
    const bool question_word = tokens[k].kind == TokenKind::Word && is_question_word(tokens[k].lower);
    const bool subject_opens = question_word || (asked && is_helping_verb(tokens[k]));
    asked = asked || question_word;
    if (!subject_opens) continue;
    for (const auto& named : members_named(words, group, k + 1, std::min(last, k + 1 + kSubjectWords))) into.insert(named.first);
  }
}

// "The old plan ran a 120 s cycle but we're retiming": of a clause that
// names the asker, only the part the asker is named in, between words of
// contrast, says the asker's case.
void members_of_askers_part(const TokenList& tokens, const std::vector<PlacedWord>& words, const MemberGroup& group,
                            std::size_t first, std::size_t last, std::set<std::size_t>& into) {
  for (std::size_t from = first; from < last;) {
    std::size_t to = from + 1;
    while (to < last && !is_contrast_word(tokens[to])) ++to;
    if (names_the_asker(tokens, from, to)) {
      for (const auto& named : members_named(words, group, from, to)) into.insert(named.first);
    }
    from = to;
  }
}

// "The old machine, scrapped in May, did 5 buses per hour", "Speeds on
// Monday: 30, 24, ...": a clause that opens its sentence's values names
// what they are of, not the case.
bool opens_a_values_sentence(const TokenList& tokens, std::size_t first, std::size_t last) {
  const auto [from, to] = span_around(tokens, first, true);
  return !holds_number(tokens, from, first) && holds_number(tokens, last, to);
}

// "During the evening shift, what's the chance ...?": a clause that opens a
// sentence asking after it says the case asked.
bool opens_an_asking_sentence(const TokenList& tokens, std::size_t first, std::size_t last) {
  const auto [from, to] = span_around(tokens, first, true);
  return from == first && last + 1 < to && asks_in(tokens, last + 1, to);
}

// "Cr 95 kN/rad is for the summer tyres but winter tyres were on the rear":
// a part of a clause that a word of contrast opens and that states no value
// says the case, as a clause of its own would.
void members_stated_after_contrast(const TokenList& tokens, const std::vector<PlacedWord>& words, const MemberGroup& group,
                                   std::size_t first, std::size_t last, std::set<std::size_t>& into) {
  for (std::size_t k = first; k < last; ++k) {
    if (!is_contrast_word(tokens[k])) continue;
    std::size_t to = k + 1;
    while (to < last && !is_contrast_word(tokens[to])) ++to;
    if (!holds_number(tokens, k + 1, to)) {
      for (const auto& named : members_named(words, group, k + 1, to)) into.insert(named.first);
    }
    k = to - 1;
  }
}

// The members the case is said to be, as `said` allows: those the words
// that ask (or the clause opening their sentence) name; failing those, those the asker's own clauses name ("for
// our approach", "mine's the diesel"); failing those, those a clause that
// states no value names ("it's raining today").
std::set<std::size_t> members_of_case(const TokenList& tokens, const std::vector<PlacedWord>& words,
                                      const MemberGroup& group, CaseSaid said) {
  std::array<std::set<std::size_t>, 3> found;  // asked, the asker's, stated
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [first, last] = span_around(tokens, k, false);
    k = last + 1;
    if (said == CaseSaid::as_subject) {
      if (asks_in(tokens, first, last)) members_asked_of(words, group, tokens, first, last, found[0]);
      continue;
    }
    std::optional<std::size_t> rank;
    if (asks_in(tokens, first, last) || opens_an_asking_sentence(tokens, first, last)) {
      rank = 0;
    } else if (names_the_asker(tokens, first, last)) {
      members_of_askers_part(tokens, words, group, first, last, found[1]);
      continue;
    } else if (said == CaseSaid::anywhere && !holds_number(tokens, first, last) && !opens_a_values_sentence(tokens, first, last)) {
      rank = 2;
    } else if (said == CaseSaid::anywhere) {
      members_stated_after_contrast(tokens, words, group, first, last, found[2]);
      continue;
    }
    if (rank) {
      for (const auto& named : members_named(words, group, first, last)) found[*rank].insert(named.first);
    }
  }
  for (const std::set<std::size_t>& members : found) {
    if (!members.empty()) return members;
  }
  return {};
}

bool meaning_names_member(const pack::InputSpec& input, const GroupMember& member) {
  const std::vector<std::string>& meaning = model_phrase_words(input.meaning);
  return std::any_of(member.begin(), member.end(), [&](const std::vector<std::string>& phrase) {
    return std::search(meaning.begin(), meaning.end(), phrase.begin(), phrase.end()) != meaning.end();
  });
}

// The member of the group the input's meaning names ("traffic on the main road"), or none.
std::optional<std::size_t> member_meant(const pack::InputSpec& input, const MemberGroup& group) {
  for (std::size_t m = 0; m < group.size(); ++m) {
    if (meaning_names_member(input, group[m])) return m;
  }
  return std::nullopt;
}

// "a major flow of 800 veh/h", "minor st cap, major 800 veh/h": the value's
// tie names it by a word of the input's meaning that is no word of the
// member its clause names, so it is the input's whatever that member is.
bool tie_names_input(const TokenList& tokens, const std::vector<std::size_t>& tie, const pack::InputSpec& input,
                     const GroupMember& own) {
  const std::vector<std::string>& meaning = model_phrase_words(input.meaning);
  auto of_own = [&](const std::string& word) {
    return std::any_of(own.begin(), own.end(), [&](const std::vector<std::string>& phrase) {
      return std::find(phrase.begin(), phrase.end(), word) != phrase.end();
    });
  };
  return std::any_of(tie.begin(), tie.end(), [&](std::size_t k) {
    const std::string word = thing_word(tokens[k]);
    return !is_stop_word(word) && !of_own(word) && std::find(meaning.begin(), meaning.end(), word) != meaning.end();
  });
}

// An input said of a road user itself ("speed of the overtaken vehicle",
// "traffic flow") is of the one its meaning names, not of the one asked
// about; one said to lie between two ("relative distance to gain") is of
// neither alone.
bool meaning_names_road_user(const pack::Pack& pack, const pack::InputSpec& input, const MemberGroup& group) {
  const StringSet& whole = another_thing_words(pack).whole;
  // A copy: meaning_names_member below reads the same memo.
  const std::vector<std::string> meaning = model_phrase_words(input.meaning);
  const bool names_whole = std::any_of(meaning.begin(), meaning.end(), [&](const std::string& w) { return whole.count(w) != 0; });
  const auto& between = case_contrasts(pack).between;
  const bool lies_between = std::any_of(between.begin(), between.end(), [&](const std::vector<std::string>& phrase) {
    return std::search(meaning.begin(), meaning.end(), phrase.begin(), phrase.end()) != meaning.end();
  });
  return names_whole || lies_between ||
         std::any_of(group.begin(), group.end(), [&](const GroupMember& m) { return meaning_names_member(input, m); });
}

// "a stalled truck 70 m ahead": the words right after the value's unit say
// it lies between two parties, so it is of neither alone.
bool lies_between(const pack::Pack& pack, const TokenList& tokens, const std::vector<bool>& in_unit,
                  const std::vector<PlacedWord>& words, std::size_t p) {
  std::size_t after = p + 1;
  while (after < tokens.size() && in_unit[after]) ++after;
  const auto at = std::find_if(words.begin(), words.end(), [&](const PlacedWord& w) { return w.token == after; });
  if (at == words.end()) return false;
  const std::size_t i = static_cast<std::size_t>(at - words.begin());
  const auto& between = case_contrasts(pack).between;
  return std::any_of(between.begin(), between.end(), [&](const std::vector<std::string>& phrase) { return phrase_starts_at(words, i, phrase); });
}

std::string member_name(const GroupMember& member) {
  std::string name;
  for (const std::string& word : member.front()) name += (name.empty() ? "" : " ") + word;
  return name;
}

// The words the question names a member by, as typed ("older tractors" names
// "old" by 'older'): the naming nearest the token `near`. Where the question
// writes none (the input's meaning names it), the member's own name.
std::string member_written(const TokenList& tokens, const std::vector<PlacedWord>& words, const GroupMember& member,
                           std::size_t near) {
  std::optional<std::string> nearest;
  std::size_t best = tokens.size() + 1;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const std::vector<std::string>& phrase : member) {
      if (!phrase_starts_at(words, i, phrase)) continue;
      const std::size_t at = words[i].token;
      const std::size_t distance = at < near ? near - at : at - near;
      if (distance < best) {
        best = distance;
        nearest = written_tokens(tokens, at, words[i + phrase.size() - 1].token + 1);
      }
    }
  }
  return nearest.value_or(member_name(member));
}

// The first of the phrases the question writes, among the tokens [first, last), as written; or none.
std::optional<std::string> phrase_written(const TokenList& tokens, const std::vector<PlacedWord>& words,
                                          const std::vector<std::vector<std::string>>& phrases, std::size_t first = 0,
                                          std::size_t last = SIZE_MAX) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].token < first || words[i].token >= last) continue;
    for (const std::vector<std::string>& phrase : phrases) {
      if (phrase_starts_at(words, i, phrase)) return written_tokens(tokens, words[i].token, words[i + phrase.size() - 1].token + 1);
    }
  }
  return std::nullopt;
}

// "crosses both directions of the main road. Eastbound we counted 450
// veh/h": the value's own stretch names one direction of travel (a word in
// "-bound") where the question takes the streams together. That direction
// and the words that take them together, or none.
std::optional<std::pair<std::string, std::string>> one_stream_of_all(const pack::Pack& pack, const TokenList& tokens,
                                                                     const std::vector<bool>& in_unit,
                                                                     const std::vector<PlacedWord>& words, std::size_t p) {
  constexpr std::string_view kBound = "bound";
  const std::optional<std::string> together = phrase_written(tokens, words, case_contrasts(pack).streams_together);
  if (!together) return std::nullopt;
  const auto [first, last] = own_stretch(tokens, in_unit, p);
  for (std::size_t k = first; k < last; ++k) {
    const std::string& word = tokens[k].lower;
    if (tokens[k].kind == TokenKind::Word && word.size() > kBound.size() + 1 && word.ends_with(kBound)) {
      return std::make_pair(tokens[k].text, *together);
    }
  }
  return std::nullopt;
}

// "hit the barrier at 30 km/h ... braking distance from its original
// speed?", "passed the platform end at 40 km/h while already braking ...
// from the line speed?": the words that ask name the speed a run starts from
// by a word of their own, and the clause of the value read as the initial
// speed does not say it, so the value is a speed at another moment. The
// asking words, or none.
std::optional<std::string> start_speed_asked_otherwise(const pack::InputSpec& input, const TokenList& tokens, std::size_t p) {
  static const StringSet kPointing{"its", "the", "their", "his", "her", "my", "our", "that"};
  const std::vector<std::string> meaning = content_words(input.meaning);
  const bool initial_speed = std::find(meaning.begin(), meaning.end(), "initial") != meaning.end() &&
                             std::find(meaning.begin(), meaning.end(), "speed") != meaning.end();
  if (!initial_speed) return std::nullopt;
  const auto [first, last] = span_around(tokens, p, false);
  auto said_in_value_clause = [&](const std::string& word) {
    for (std::size_t k = first; k < last; ++k) {
      if (tokens[k].kind == TokenKind::Word && tokens[k].lower == word) return true;
    }
    return false;
  };
  for (std::size_t k = 0; k + 3 < tokens.size(); ++k) {
    if (tokens[k].lower != "from" || !word_in(tokens, k + 1, kPointing) || tokens[k + 3].lower != "speed") continue;
    const Token& named = tokens[k + 2];
    if (named.kind != TokenKind::Word || is_stop_word(named.lower)) continue;
    const auto [from, to] = span_around(tokens, k, false);
    if (from <= p && p < to) continue;
    if (asks_in(tokens, from, to) && !said_in_value_clause(named.lower)) return written_tokens(tokens, k, k + 4);
  }
  return std::nullopt;
}

// "In summer the side friction is about 0.17 ... max safe speed on
// packed snow?": the words that ask name a state of another group than the
// one the value is said of, and the value's own stretch names none of that
// group, so the value is not said of the state asked. That state's name, or none.
std::optional<std::string> state_asked_otherwise(const pack::Pack& pack, const TokenList& tokens,
                                                 const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words,
                                                 const MemberGroup& own_group, std::size_t p) {
  const auto [first, last] = own_stretch(tokens, in_unit, p);
  for (const auto& [group, said] : case_contrasts(pack).groups) {
    if (said != CaseSaid::anywhere || &group == &own_group || !members_named(words, group, first, last).empty()) continue;
    for (std::size_t k = 0; k < tokens.size();) {
      const auto [from, to] = span_around(tokens, k, false);
      k = to + 1;
      if (!asks_in(tokens, from, to)) continue;
      const auto asked = members_named(words, group, from, to);
      if (!asked.empty()) return member_written(tokens, words, group[asked.front().first], asked.front().second);
    }
  }
  return std::nullopt;
}

// A time of day the question writes by the clock ("at 2 am", "at 17:30"),
// set aside as no value, and the part of the day the terms say its hour is in.
struct ClockTime {
  std::string written;
  std::string part_of_day;
};

// The hour of a clock time as written ("2 am", "10:15 pm", "17:30"), or none.
std::optional<int> hour_of(const std::string& written) {
  constexpr int kNoon = 12;
  const TokenList said = tokenize_question(written);
  if (said.empty() || said.front().kind != TokenKind::Number) return std::nullopt;
  int hour = static_cast<int>(said.front().number);
  const bool pm = std::any_of(said.begin(), said.end(), [](const Token& t) { return t.lower == "pm" || t.lower == "p"; });
  const bool am = std::any_of(said.begin(), said.end(), [](const Token& t) { return t.lower == "am" || t.lower == "a"; });
  if (pm && hour < kNoon) hour += kNoon;
  if (am && hour == kNoon) hour = 0;
  return hour;
}

// The clock times the answer sets aside ("the time '2 am'"), each with its
// part of the day from `hours_of_the_day` of the terms' `another_thing`.
std::vector<ClockTime> clock_times_set_aside(const pack::Pack& pack, const Reading& reading) {
  static const std::string kTime = "the time '";
  std::vector<ClockTime> times;
  const JsonValue* group = pack.terms.find("another_thing");
  const JsonValue* hours = group != nullptr ? group->find("hours_of_the_day") : nullptr;
  if (hours == nullptr || hours->as_object() == nullptr) return times;
  for (std::size_t at = reading.set_aside.find(kTime); at != std::string::npos; at = reading.set_aside.find(kTime, at + 1)) {
    const std::size_t from = at + kTime.size();
    const std::size_t to = reading.set_aside.find('\'', from);
    if (to == std::string::npos) break;
    const std::string written = reading.set_aside.substr(from, to - from);
    const std::optional<int> hour = hour_of(written);
    if (!hour) continue;
    for (const auto& [part, span] : *hours->as_object()) {
      const JsonArray* bounds = span.as_array();
      if (bounds == nullptr || bounds->size() != 2) continue;
      const std::optional<double> start = (*bounds)[0].as_double();
      const std::optional<double> end = (*bounds)[1].as_double();
      if (!start || !end) continue;
      const bool within = *start < *end ? (*hour >= *start && *hour < *end) : (*hour >= *start || *hour < *end);
      if (within) times.push_back(ClockTime{written, part});
    }
  }
  return times;
}

// The member of each group each value is said of, found once per question:
// every value is weighed against the values of all the other inputs.
class MembersOfValues {
 public:
  MembersOfValues(const TokenList& tokens, const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words)
      : tokens_(tokens), in_unit_(in_unit), words_(words) {}

  std::optional<std::size_t> of(const MemberGroup& group, std::size_t p) {
    const auto key = std::make_pair(reinterpret_cast<std::uintptr_t>(&group), p);
    if (const auto found = found_.find(key); found != found_.end()) return found->second;
    return found_[key] = member_of_value(tokens_, in_unit_, words_, group, p);
  }

 private:
  const TokenList& tokens_;
  const std::vector<bool>& in_unit_;
  const std::vector<PlacedWord>& words_;
  std::map<std::pair<std::uintptr_t, std::size_t>, std::optional<std::size_t>> found_;
};

using ContrastGroups = std::vector<std::pair<MemberGroup, CaseSaid>>;

// A single capital letter written as a label ("A" of "site A"); not "I".
bool is_letter_label(const Token& token) {
  return token.kind == TokenKind::Word && token.text.size() == 1 && token.text != "I" &&
         std::isupper(static_cast<unsigned char>(token.text.front())) != 0;
}

// A word of a thing's name: a word, no stop word nor a unit's.
bool names_a_thing(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && !in_unit[k] && !is_stop_word(tokens[k].lower) &&
         !is_letter_label(tokens[k]);
}

// "Radar at site A: ... 85th percentile at site B?", "damping 1500 N·s/m in
// comfort mode ... in sport mode?": things of one kind told apart by a
// letter after their word, or by the word before it where "in", "on" or "at"
// places the case in them, are members of a group of the question's own,
// each as its two words, grouped by the word of their kind.
ContrastGroups groups_told_by_letters(const TokenList& tokens, const std::vector<bool>& in_unit) {
  std::map<std::string, MemberGroup> by_word;
  auto add = [&](const std::string& kind, std::vector<std::string> member) {
    MemberGroup& group = by_word[kind];
    const bool known = std::any_of(group.begin(), group.end(), [&](const GroupMember& m) { return m.front() == member; });
    if (!known) group.push_back(GroupMember{std::move(member)});
  };
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (names_a_thing(tokens, in_unit, k) && is_letter_label(tokens[k + 1])) {
      const std::string kind = normalize_word(tokens[k].lower);
      add(kind, {kind, normalize_word(tokens[k + 1].lower)});
    }
    if (!places_case_at(tokens, k)) continue;
    const std::size_t told = before_article(tokens, k) ? k + 2 : k + 1;
    if (names_a_thing(tokens, in_unit, told) && names_a_thing(tokens, in_unit, told + 1) && !tokens[told + 1].line_before) {
      const std::string kind = normalize_word(tokens[told + 1].lower);
      add("in " + kind, {normalize_word(tokens[told].lower), kind});
    }
  }
  ContrastGroups groups;
  for (auto& [word, group] : by_word) {
    if (group.size() > 1) groups.emplace_back(std::move(group), CaseSaid::where_asked);
  }
  return groups;
}

// "Utilities: car -0.9, train -1.1, coach -1.8": a list whose entries are
// said of several members of the group is of them all, not of its first's.
bool entries_of_several_members(MembersOfValues& of_values, const MemberGroup& group, const std::vector<std::size_t>& entries,
                                std::size_t own) {
  return std::any_of(entries.begin(), entries.end(), [&](std::size_t q) {
    const std::optional<std::size_t> member = of_values.of(group, q);
    return member && *member != own;
  });
}

// The groups of states a case may be in anywhere the question says it
// ("dry"/"wet", "weekday"/"weekend"), read once per pack.
const ContrastGroups& state_groups(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local ContrastGroups groups;
  if (read == &pack) return groups;
  groups.clear();
  for (const auto& [group, said] : case_contrasts(pack).groups) {
    if (said == CaseSaid::anywhere) groups.emplace_back(group, said);
  }
  read = &pack;
  return groups;
}

// " km/h" after the number at `p`, or nothing where no unit follows.
std::string written_unit_after(const TokenList& tokens, std::size_t p) {
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  return unit ? " " + unit->text : std::string();
}

// The member of one of the groups the value at `p` is said of where the case
// is said to be another member of it, and that one's name; or none. The
// value may open a list, whose other entries stand at `entries`.
std::optional<std::pair<std::string, std::string>> member_against_case(const pack::Pack& pack, const ContrastGroups& groups,
                                                                       const TokenList& tokens,
                                                                       const std::vector<bool>& in_unit,
                                                                       const std::vector<PlacedWord>& words,
                                                                       const pack::InputSpec& input, std::size_t p,
                                                                       const std::vector<std::size_t>& entries,
                                                                       const std::vector<ClockTime>& clock,
                                                                       MembersOfValues& of_values) {
  for (const auto& [group, said] : groups) {
    if (said == CaseSaid::as_subject && lies_between(pack, tokens, in_unit, words, p)) continue;
    const std::optional<std::size_t> meant = member_meant(input, group);
    const bool of_road_user = said == CaseSaid::as_subject && meaning_names_road_user(pack, input, group);
    if (of_road_user && !meant) continue;
    const std::optional<std::size_t> own = of_values.of(group, p);
    if (!own || meaning_names_member(input, group[*own]) || entries_of_several_members(of_values, group, entries, *own)) {
      continue;
    }
    // "Side road demand is 250 veh/h" as the flow on the main road: the input says whose it is.
    if (meant && !tie_names_input(tokens, tie_positions(tokens, in_unit, p), input, group[*own])) {
      return std::make_pair(member_written(tokens, words, group[*own], p), member_name(group[*meant]));
    }
    if (of_road_user) continue;
    const std::set<std::size_t> of_case = members_of_case(tokens, words, group, said);
    if (!of_case.empty() && of_case.count(*own) == 0) {
      return std::make_pair(member_written(tokens, words, group[*own], p),
                            member_written(tokens, words, group[*of_case.begin()], tokens.size()));
    }
    if (of_case.empty() && said == CaseSaid::anywhere) {
      if (auto asked = state_asked_otherwise(pack, tokens, in_unit, words, group, p)) {
        return std::make_pair(member_written(tokens, words, group[*own], p), *asked);
      }
      // "1200 veh/h in the morning peak ... crossing at 2 am": a time of day the clock names.
      for (const ClockTime& time : clock) {
        const bool of_group = std::any_of(group.begin(), group.end(), [&](const GroupMember& m) { return member_name(m) == time.part_of_day; });
        if (of_group && member_name(group[*own]) != time.part_of_day) {
          return std::make_pair(member_written(tokens, words, group[*own], p), time.written);
        }
      }
    }
  }
  return std::nullopt;
}

// "the lorry in front of me was doing 70 km/h ... my braking distance?": the
// tie places its party ahead of, behind or beside the asker ("in front of
// me", "behind us"), so the party is not the asker. Where those words stand,
// or none.
std::optional<std::pair<std::size_t, std::size_t>> placed_against_asker(const pack::Pack& pack, const TokenList& tokens,
                                                                        const std::vector<std::size_t>& tie) {
  static const StringSet kAskerPlaced{"me", "us"};
  const std::vector<bool> no_unit(tokens.size(), false);
  const std::vector<PlacedWord> words = placed_words(tokens, no_unit);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (std::find(tie.begin(), tie.end(), words[i].token) == tie.end()) continue;
    for (const std::vector<std::string>& phrase : case_contrasts(pack).between) {
      if (!phrase_starts_at(words, i, phrase)) continue;
      std::size_t k = words[i + phrase.size() - 1].token + 1;
      if (word_in(tokens, k, StringSet{"of"})) ++k;
      if (word_in(tokens, k, kAskerPlaced)) return std::make_pair(words[i].token, k + 1);
    }
  }
  return std::nullopt;
}

// The party the observations of the input's kind are said of, for a party
// group: the first named in the own stretch of a number a list input took
// ("Peak car travel times (min): 18, 22, ...": car), or none. Two inputs of
// one value each are two parties' by design (the leader's and the follower's).
std::optional<std::size_t> member_of_other_values(const pack::Pack& pack, const pack::Procedure& procedure,
                                                  const Reading& reading, const TokenList& tokens,
                                                  const MemberGroup& group, const pack::InputSpec& input,
                                                  MembersOfValues& of_values) {
  for (std::size_t q = 0; q < tokens.size(); ++q) {
    if (tokens[q].kind != TokenKind::Number) continue;
    for (const std::string* symbol : inputs_holding_number(reading, tokens[q])) {
      const pack::InputSpec* other = input_of_symbol(procedure, *symbol);
      if (other == nullptr || other == &input || other->type != "vector" || other->kind != input.kind ||
          other->shown_unit != input.shown_unit || meaning_names_road_user(pack, *other, group)) {
        continue;
      }
      if (const std::optional<std::size_t> member = of_values.of(group, q)) return member;
    }
  }
  return std::nullopt;
}

// "Peak car travel times (min): 18, 22, ... The same trip by rail takes 15
// min": a value said of one party of a group where the reading's other values
// of its kind are said of another is that party's, not of the case the data
// give; its name and the case's, or none.
std::optional<std::pair<std::string, std::string>> member_against_other_values(
    const pack::Pack& pack, const pack::Procedure& procedure, const Reading& reading, const TokenList& tokens,
    const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words, const pack::InputSpec& input, std::size_t p,
    MembersOfValues& of_values) {
  for (const auto& [group, said] : case_contrasts(pack).groups) {
    if (said != CaseSaid::as_subject || meaning_names_road_user(pack, input, group) ||
        lies_between(pack, tokens, in_unit, words, p)) {
      continue;
    }
    const std::optional<std::size_t> own = of_values.of(group, p);
    if (!own) continue;
    const std::optional<std::size_t> of_data =
        member_of_other_values(pack, procedure, reading, tokens, group, input, of_values);
    if (of_data && *of_data != *own) {
      return std::make_pair(member_written(tokens, words, group[*own], p), member_written(tokens, words, group[*of_data], 0));
    }
  }
  return std::nullopt;
}

// The members the values of the reading's other inputs are said of, for a
// group: "skid marks 25 m on the cobbled yard" makes the cobbles the case's
// surface, "trams at 50 km/h" the tram its party. Inputs said of a road user
// themselves ("deceleration of the leader") tell nothing of the case.
std::set<std::size_t> members_of_other_inputs(const pack::Pack& pack, const pack::Procedure& procedure,
                                              const Reading& reading, const TokenList& tokens,
                                              const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words,
                                              const MemberGroup& group, const pack::InputSpec& input,
                                              MembersOfValues& of_values) {
  std::set<std::size_t> members;
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* other = input_of_symbol(procedure, symbol);
    if (other == nullptr || other == &input || meaning_names_road_user(pack, *other, group)) continue;
    for (std::size_t q = 0; q < tokens.size(); ++q) {
      // "a stalled truck 70 m ahead": a length between two parties is of neither alone.
      if (tokens[q].kind != TokenKind::Number || !took_value(value, tokens[q]) || lies_between(pack, tokens, in_unit, words, q)) continue;
      if (const std::optional<std::size_t> member = of_values.of(group, q)) members.insert(*member);
    }
  }
  return members;
}

// A value said of one member of a group where the question names no member
// as the case, does not open with it, and the values of the other inputs are
// said of others only ("the asphalt outside has friction 0.7" beside skid
// marks on the cobbled yard); its member and theirs, or none.
std::optional<std::pair<std::string, std::string>> member_against_other_inputs(
    const pack::Pack& pack, const pack::Procedure& procedure, const Reading& reading, const TokenList& tokens,
    const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words, const pack::InputSpec& input, std::size_t p,
    MembersOfValues& of_values) {
  for (const auto& [group, said] : case_contrasts(pack).groups) {
    if (said == CaseSaid::where_asked) continue;
    if (said == CaseSaid::as_subject && (meaning_names_road_user(pack, input, group) || lies_between(pack, tokens, in_unit, words, p))) {
      continue;
    }
    const std::optional<std::size_t> own = of_values.of(group, p);
    if (!own || meaning_names_member(input, group[*own]) || !members_of_case(tokens, words, group, said).empty()) continue;
    // The member the question opens with is the one it sets the scene of; the asker's own ("my car") is the case.
    const auto named = members_named(words, group, 0, tokens.size());
    const auto [first, last] = own_stretch(tokens, in_unit, p);
    if ((!named.empty() && named.front().first == *own) || names_the_asker(tokens, first, last)) continue;
    const std::set<std::size_t> others = members_of_other_inputs(pack, procedure, reading, tokens, in_unit, words, group, input, of_values);
    if (!others.empty() && others.count(*own) == 0) {
      return std::make_pair(member_written(tokens, words, group[*own], p),
                            member_written(tokens, words, group[*others.begin()], tokens.size()));
    }
  }
  return std::nullopt;
}

// The words before the value at `p` in its clause say it is of cases of the
// kind in general ("jam density on this type of road is typically 150
// veh/km"), not of this one, and the clause neither asks nor adopts it
// ("take a typical 2.5 s"): those words, or none.
std::optional<std::string> said_of_such_cases(const pack::Pack& pack, const TokenList& tokens,
                                              const std::vector<PlacedWord>& words, std::size_t p) {
  const auto [first, last] = span_around(tokens, p, false);
  if (asks_in(tokens, first, last) || adopts_in(tokens, first, last)) return std::nullopt;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].token < first || words[i].token >= p) continue;
    for (const std::vector<std::string>& phrase : case_contrasts(pack).of_such_cases) {
      if (phrase_starts_at(words, i, phrase)) return tokens[words[i].token].text;
    }
  }
  return std::nullopt;
}

// "8 booths, only some staffed overnight": a whole number whose sentence
// says after it that only some of those things are in use counts them all,
// not those at work. The words that say so, or none.
std::optional<std::string> count_of_which_some_in_use(const pack::Pack& pack, const pack::InputSpec& input,
                                                      const TokenList& tokens, const std::vector<PlacedWord>& words,
                                                      std::size_t p) {
  if (input.type != "integer") return std::nullopt;
  const std::size_t last = span_around(tokens, p, true).second;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].token <= p || words[i].token >= last) continue;
    for (const std::vector<std::string>& phrase : case_contrasts(pack).only_some) {
      if (phrase_starts_at(words, i, phrase)) return written_tokens(tokens, words[i].token, words[i + phrase.size() - 1].token + 1);
    }
  }
  return std::nullopt;
}

// The tokens of the value at `p`'s sentence between the values stated before
// and after it (numbers with a unit; a label's number, "lane 1", is none).
std::pair<std::size_t, std::size_t> sentence_stretch(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  auto other_value = [&](std::size_t k) {
    return k != p && tokens[k].kind == TokenKind::Number && k + 1 < tokens.size() && in_unit[k + 1];
  };
  const auto [first, last] = span_around(tokens, p, true);
  std::size_t from = p;
  while (from > first && !other_value(from - 1)) --from;
  std::size_t to = p + 1;
  while (to < last && !other_value(to)) ++to;
  return {from, to};
}

// "this morning we measured 35 veh/km at the peak" placed as the jam density:
// a value its own stretch says is of a moment (the peak, the morning) is what
// was seen then, not a constant of the model (jam density, free-flow speed,
// capacity), unless its words name the input ("free-flow 45 km/h", "kj").
// The moment's words as typed, or none.
std::optional<std::string> seen_at_a_moment(const pack::Pack& pack, const pack::InputSpec& input, const TokenList& tokens,
                                            const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words,
                                            std::size_t p) {
  const AnotherThingWords& terms = another_thing_words(pack);
  const std::vector<std::string>& named = model_phrase_words(short_meaning(input.meaning));
  const auto constant = std::find_if(terms.constants.begin(), terms.constants.end(), [&](const std::vector<std::string>& c) {
    return std::search(named.begin(), named.end(), c.begin(), c.end()) != named.end();
  });
  if (constant == terms.constants.end()) return std::nullopt;
  const auto [first, last] = sentence_stretch(tokens, in_unit, p);
  // The head of a constant of several words ("density") names a value seen at any moment.
  const std::string head = constant->size() > 1 ? constant->back() : std::string();
  const std::vector<std::string>& own = model_phrase_words(input.meaning);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].token < first || words[i].token >= last || is_stop_word(words[i].word) || words[i].word == head) continue;
    if (std::find(own.begin(), own.end(), words[i].word) != own.end()) return std::nullopt;
  }
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].text == input.symbol) return std::nullopt;
  }
  return phrase_written(tokens, words, terms.moments, first, last);
}

// The years the answer sets aside ("the year '2019'"), each at the token
// after it: the set-aside numbers leave their places marked in order. None
// where the marks and the notes do not pair up.
std::vector<std::pair<std::size_t, std::string>> years_set_aside(const Reading& reading, const TokenList& tokens) {
  static const std::string kYear = "the year ";
  std::vector<std::string> notes;
  const std::string& said = reading.set_aside;
  for (std::size_t open = said.find('\''); open != std::string::npos; open = said.find('\'', open + 1)) {
    const std::size_t close = said.find('\'', open + 1);
    if (close == std::string::npos) break;
    const bool year = open >= kYear.size() && said.compare(open - kYear.size(), kYear.size(), kYear) == 0;
    notes.push_back(year ? said.substr(open + 1, close - open - 1) : std::string());
    open = close;
  }
  std::vector<std::size_t> marks;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].after_set_aside) marks.push_back(k);
  }
  std::vector<std::pair<std::size_t, std::string>> years;
  if (marks.size() != notes.size()) return years;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (!notes[i].empty()) years.emplace_back(marks[i], notes[i]);
  }
  return years;
}

// The first of the years set aside at [first, last], or none.
std::optional<std::string> year_said_in(const std::vector<std::pair<std::size_t, std::string>>& years, std::size_t first,
                                        std::size_t last) {
  for (const auto& [at, year] : years) {
    if (at >= first && at <= last) return year;
  }
  return std::nullopt;
}

// "Travel times on the 2019 network are ... 2026 trip table?": a value whose
// sentence names a year, where the words that ask name another, is of its
// year, not of the one asked. Both years, or none.
std::optional<std::pair<std::string, std::string>> year_against_asked(
    const TokenList& tokens, const std::vector<std::pair<std::size_t, std::string>>& years, std::size_t p) {
  if (years.size() < 2) return std::nullopt;
  const auto [first, last] = span_around(tokens, p, true);
  const std::optional<std::string> own = year_said_in(years, first, last);
  if (!own) return std::nullopt;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [from, to] = span_around(tokens, k, false);
    k = to + 1;
    if (!asks_in(tokens, from, to)) continue;
    const std::optional<std::string> asked = year_said_in(years, from, to);
    if (asked && *asked != *own) return std::make_pair(*own, *asked);
  }
  return std::nullopt;
}

// The first number a list written as one token holds ("[[5, 14], ...]": 5), or none.
std::optional<double> first_number_of_list(const Token& token) {
  const std::size_t at = token.text.find_first_of("-.0123456789");
  if (at == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double x = std::strtod(token.text.c_str() + at, &end);
  if (end == token.text.c_str() + at) return std::nullopt;
  return x;
}

// The value at `p` is the one the input took: its number, or a list holding it.
bool value_written_at(const Reading& reading, const std::string& symbol, const RawInput& value, const TokenList& tokens,
                      std::size_t p) {
  if (tokens[p].kind == TokenKind::Number) return took_value(value, tokens[p]) || list_entry_of(reading, symbol, tokens[p]);
  if (tokens[p].kind != TokenKind::List) return false;
  const std::optional<double> first = first_number_of_list(tokens[p]);
  const JsonValue json = raw_input_json(value);
  return first && json.is_array() && holds_entry(json, *first);
}

// A value said of another year than the one asked, for each input.
std::vector<ValueDoubt> values_of_another_year(const pack::Pack& /*pack*/, const pack::Procedure& procedure,
                                               const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts;
  const std::vector<std::pair<std::size_t, std::string>> years = years_set_aside(reading, tokens);
  if (years.size() < 2) return doubts;
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr || is_doubted(reading, symbol)) continue;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      if (!value_written_at(reading, symbol, value, tokens, p)) continue;
      const auto other = year_against_asked(tokens, years, p);
      if (!other) continue;
      const std::string wanted = symbol + " (" + short_meaning(input->meaning) + ")";
      doubts.push_back(ValueDoubt{symbol,
                                  tokens[p].text + " is said of " + other->first + ", and the question asks of " +
                                      other->second + ": write " + wanted + " for " + other->second,
                                  tokens[p].text + " is of " + other->first + ", not of " + other->second});
      break;
    }
  }
  return doubts;
}

// Where a question says one part of a whole ("lane 1", "one booth", "a single
// axle") or the whole ("all three lanes", "the booths together", "the
// carriageway"): the tokens [first, last) of the words.
struct PartOrWhole {
  std::size_t first = 0;
  std::size_t last = 0;
  bool part = false;
  std::string item;     // the part's word, none for a whole named by its own noun
  std::string written;  // as typed
};

// "lane 1" set aside as a label where a token says one was: the labels of
// parts the answer's note quotes, in order ("Not read as values: 'lane 1'").
std::vector<std::pair<std::string, std::string>> part_labels_set_aside(const AnotherThingWords& terms,
                                                                       const std::string& note) {
  std::vector<std::pair<std::string, std::string>> labels;  // item, label
  for (std::size_t open = note.find('\''); open != std::string::npos; open = note.find('\'', open + 1)) {
    const std::size_t close = note.find('\'', open + 1);
    if (close == std::string::npos) break;
    const std::string label = note.substr(open + 1, close - open - 1);
    const std::string word = normalize_word(utf8_lower(label.substr(0, label.find(' '))));
    if (terms.part_items.count(word) != 0) labels.emplace_back(word, label);
    open = close;
  }
  return labels;
}

// A part at `k` ("lane 1", "one lane", "a single lane") or none.
std::optional<PartOrWhole> part_at(const AnotherThingWords& terms, const TokenList& tokens, const std::vector<bool>& in_unit,
                                   std::size_t k) {
  const Token& token = tokens[k];
  if (token.kind != TokenKind::Word || in_unit[k] || terms.part_items.count(token.lower) == 0) return std::nullopt;
  // "lane 1", "lane one": its number, with no unit after it.
  const bool numbered = k + 1 < tokens.size() && (tokens[k + 1].kind == TokenKind::Number ||
                                                  (tokens[k + 1].kind == TokenKind::Word && number_word_value(tokens[k + 1].lower)));
  const bool label = numbered && (k + 2 >= tokens.size() || !in_unit[k + 2]);
  if (label) return PartOrWhole{k, k + 2, true, token.lower, written_tokens(tokens, k, k + 2)};
  static const StringSet kArticles{"a", "an", "the"};
  std::size_t before = k;
  while (before > 0 && k - before < 3 && (before == k || word_in(tokens, before, kArticles))) {
    --before;
    if (word_in(tokens, before, terms.said_of_one)) {
      return PartOrWhole{before, k + 1, true, token.lower, written_tokens(tokens, before, k + 1)};
    }
  }
  return std::nullopt;
}

// The parts and wholes the question says, in order.
std::vector<PartOrWhole> parts_and_wholes(const AnotherThingWords& terms, const Reading& reading, const TokenList& tokens,
                                          const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words) {
  constexpr std::size_t kNear = 3;  // words between "all" and the part's plural ("all three of the lanes")
  std::vector<PartOrWhole> found;
  const std::vector<std::pair<std::string, std::string>> labels = part_labels_set_aside(terms, reading.set_aside);
  std::size_t next_label = 0;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].after_set_aside && next_label < labels.size()) {
      const auto& [item, label] = labels[next_label++];
      found.push_back(PartOrWhole{k, k + 1, true, item, label});
    }
    if (std::optional<PartOrWhole> part = part_at(terms, tokens, in_unit, k)) found.push_back(*part);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const std::vector<std::string>& whole : terms.wholes) {
      if (!phrase_starts_at(words, i, whole)) continue;
      const std::size_t end = words[i + whole.size() - 1].token + 1;
      found.push_back(PartOrWhole{words[i].token, end, false, "", written_tokens(tokens, words[i].token, end)});
    }
    // A part's plural ("lanes"): its normal form is the part's word.
    const Token& token = tokens[words[i].token];
    const auto item = terms.part_items.find(words[i].word);
    if (item == terms.part_items.end() || !token.lower.ends_with("s") || token.lower == *item) continue;
    for (std::size_t j = i >= kNear ? i - kNear : 0; j < std::min(words.size(), i + kNear + 1); ++j) {
      const auto all = std::find_if(terms.said_of_all.begin(), terms.said_of_all.end(),
                                    [&](const std::vector<std::string>& phrase) { return phrase_starts_at(words, j, phrase); });
      if (all == terms.said_of_all.end()) continue;
      const std::size_t end = words[j + all->size() - 1].token + 1;
      const std::size_t from = std::min(words[j].token, words[i].token);
      const std::size_t to = std::max(end, words[i].token + 1);
      found.push_back(PartOrWhole{from, to, false, *item, written_tokens(tokens, from, to)});
      break;
    }
  }
  std::sort(found.begin(), found.end(), [](const PartOrWhole& a, const PartOrWhole& b) { return a.first < b.first; });
  return found;
}

// A capability that reads parts itself ("service rate per server", "front axle load") says whose a value is.
bool capability_names_part(const pack::Procedure& procedure, const std::string& item) {
  auto names = [&](const std::string& text) {
    const std::vector<std::string>& words = model_phrase_words(text);
    return std::find(words.begin(), words.end(), item) != words.end();
  };
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const pack::InputSpec& input) { return names(input.meaning) || names(input.note); }) ||
         std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const pack::OutputSpec& output) { return names(output.meaning); });
}

// "Upstream, all three lanes together: 4200 veh/h ... Downstream we only got
// lane 1: 700 veh/h ... for the carriageway?": a value its sentence says is
// of one part where the question takes the whole elsewhere, or of the whole
// where the words that ask are of one part, mixes the two. The value's words
// and the others', as typed, or none.
std::optional<std::pair<std::string, std::string>> part_against_whole(const pack::Procedure& procedure,
                                                                      const TokenList& tokens,
                                                                      const std::vector<PartOrWhole>& said, std::size_t p) {
  const auto [first, last] = span_around(tokens, p, true);
  const PartOrWhole* own = nullptr;
  for (const PartOrWhole& at : said) {
    if (at.first < first || at.first >= last) continue;
    if (at.first < p || own == nullptr) own = &at;
    if (at.first > p) break;
  }
  if (own == nullptr || (!own->item.empty() && capability_names_part(procedure, own->item))) return std::nullopt;
  for (const PartOrWhole& other : said) {
    const bool elsewhere = other.first < first || other.first >= last;
    if (!elsewhere || other.part == own->part) continue;
    if (!other.item.empty() && capability_names_part(procedure, other.item)) continue;
    // A whole that asks of one part: only the words that ask tell the part.
    if (!own->part && !asks_in(tokens, span_around(tokens, other.first, true).first, span_around(tokens, other.first, true).second)) {
      continue;
    }
    return std::make_pair(own->written, other.written);
  }
  return std::nullopt;
}

// The phrase's words in order, each at most one word past the one before
// ("stopping sight distance" says "stopping distance").
bool says_phrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase) {
  constexpr std::size_t kMostWordsBetween = 1;
  for (std::size_t start = 0; start < words.size() && !phrase.empty(); ++start) {
    if (words[start] != phrase.front()) continue;
    std::size_t at = start;
    std::size_t matched = 1;
    for (std::size_t k = start + 1; k < words.size() && matched < phrase.size() && k - at <= kMostWordsBetween + 1; ++k) {
      if (words[k] == phrase[matched]) {
        at = k;
        ++matched;
      }
    }
    if (matched == phrase.size()) return true;
  }
  return false;
}

bool procedure_says(const pack::Procedure& procedure, const std::vector<std::string>& phrase) {
  auto says = [&](const std::string& text) { return says_phrase(model_phrase_words(text), phrase); };
  return says(procedure.name) ||
         std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& i) { return says(i.meaning); }) ||
         std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& o) { return says(o.meaning); });
}

// A word the terms give as naming another quantity among the tokens
// [first, last), where no quantity of the capability is said so; or none.
std::optional<std::string> named_another_quantity_in(const pack::Procedure& procedure, const TokenList& tokens,
                                                     const std::vector<PlacedWord>& words, std::size_t first,
                                                     std::size_t last, const std::vector<std::vector<std::string>>& phrases) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].token < first || words[i].token >= last) continue;
    for (const std::vector<std::string>& phrase : phrases) {
      if (!phrase_starts_at(words, i, phrase) || procedure_says(procedure, phrase)) continue;
      return written_tokens(tokens, words[i].token, words[i + phrase.size() - 1].token + 1);
    }
  }
  return std::nullopt;
}

// "overall height 3.8 m" on the height of the centre of gravity, "steering
// wheel turned 30°" on the wheels' steer angle: a word the terms give as
// naming another quantity of the head's kind (one of `phrases`) stands in the
// value's own words before it (back to its clause's start, another value or a
// joining word) or right after its unit, and no quantity of the capability is
// said so (its "natural frequency" may be the result asked). That word, or
// none.
std::optional<std::string> names_another_quantity(const pack::Procedure& procedure, const TokenList& tokens,
                                                  const std::vector<bool>& in_unit, const std::vector<PlacedWord>& words,
                                                  std::size_t p, const std::vector<std::vector<std::string>>& phrases) {
  static const StringSet kJoining{"and", "with", "while", "but", "or"};
  std::size_t first = p;
  while (first > 0 && !ends_stated_clause(tokens[first - 1]) && !tokens[first].line_before &&
         tokens[first - 1].kind != TokenKind::Number && !word_in(tokens, first - 1, kJoining)) {
    --first;
  }
  // "The total stopping distance, from when the driver saw the child ..., was
  // 52 m": a clause with no word of its own but stop words names its value by
  // the sentence's subject, up to the first mark after it.
  const bool unnamed = std::all_of(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.begin() + static_cast<std::ptrdiff_t>(p),
                                   [](const Token& t) { return t.kind != TokenKind::Word || is_stop_word(t.lower); });
  if (unnamed) {
    const std::size_t opening = span_around(tokens, p, true).first;
    std::size_t subject_end = opening;
    while (subject_end < p && !ends_stated_clause(tokens[subject_end]) && tokens[subject_end].kind != TokenKind::Number) ++subject_end;
    if (subject_end < p && tokens[subject_end].kind != TokenKind::Number) {
      const std::optional<std::string> named = named_another_quantity_in(procedure, tokens, words, opening, subject_end, phrases);
      if (named) return named;
    }
  }
  const std::vector<std::size_t> noun = noun_after_value(tokens, in_unit, p);
  const std::size_t last = noun.empty() ? p : noun.back() + 1;
  return named_another_quantity_in(procedure, tokens, words, first, last, phrases);
}

// "Speed limit 30 mph ... from the cyclist's speed": the quantity the limit
// in the value's clause bounds is named elsewhere as someone's own ("the
// cyclist's speed", "its speed") and given no value there, so the limit is not it.
bool limited_quantity_owned_elsewhere(const TokenList& tokens, std::size_t p) {
  static const StringSet kOwners{"its", "their", "his", "her", "my", "our", "your"};
  const auto [first, last] = span_around(tokens, p, false);
  std::string bounded;
  for (std::size_t k = first + 1; k < last && bounded.empty(); ++k) {
    if (tokens[k].lower == "limit" && tokens[k - 1].kind == TokenKind::Word) bounded = tokens[k - 1].lower;
  }
  if (bounded.empty()) return false;
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    if ((k >= first && k < last) || tokens[k].lower != bounded || tokens[k - 1].kind != TokenKind::Word) continue;
    const std::string& owner = tokens[k - 1].lower;
    const bool owned = kOwners.count(owner) != 0 || owner.ends_with("'s") || owner.ends_with("\u2019s");
    // "the cyclist's speed of 20 km/h", "its speed is 20": stated there.
    constexpr std::size_t kStatedWithin = 3;
    const std::size_t to = std::min({tokens.size(), k + 1 + kStatedWithin, span_around(tokens, k, false).second});
    if (owned && !holds_number(tokens, k + 1, to)) return true;
  }
  return false;
}

// The stretches "X to Y" written in the tokens [first, last), each as its
// two ends; each one's "to" where it is written.
std::vector<std::pair<std::string, std::string>> stretches_in(const TokenList& tokens, std::size_t first, std::size_t last,
                                                             std::vector<std::size_t>* at = nullptr) {
  std::vector<std::pair<std::string, std::string>> stretches;
  for (std::size_t k = first + 1; k + 1 < last; ++k) {
    if (tokens[k].lower != "to" || tokens[k - 1].kind != TokenKind::Word || tokens[k + 1].kind != TokenKind::Word) continue;
    const bool named = std::isupper(static_cast<unsigned char>(tokens[k - 1].text.front())) != 0 &&
                       std::isupper(static_cast<unsigned char>(tokens[k + 1].text.front())) != 0;
    if (!named) continue;
    stretches.emplace_back(tokens[k - 1].lower, tokens[k + 1].lower);
    if (at != nullptr) at->push_back(k);
  }
  return stretches;
}

// The word a place is named by among the tokens [first, last): its name
// where one is written ("station B"), else its last plain word ("the depot").
std::optional<std::string> place_word_in(const TokenList& tokens, std::size_t first, std::size_t last) {
  std::optional<std::string> word;
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    if (is_place_name(tokens[k])) return tokens[k].lower;
    if (!is_stop_word(normalize_word(tokens[k].lower))) word = tokens[k].lower;
  }
  return word;
}

// "The depot is 4.2 km from station B": a length between the thing its
// clause opens with and the place "from" names, its two ends, and where the
// place ends; or none.
std::optional<std::pair<std::pair<std::string, std::string>, std::size_t>> ends_of_length_from(const TokenList& tokens,
                                                                                                std::size_t first,
                                                                                                std::size_t p) {
  static const StringSet kBeing{"is", "lies", "sits", "stands", "was", "are"};
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  std::size_t k = p + 1 + (unit ? unit->used : 0);
  if (!unit || !word_in(tokens, k, StringSet{"from"})) return std::nullopt;
  const std::size_t opens = ++k;
  while (k < tokens.size() && tokens[k].kind == TokenKind::Word && !tokens[k].line_before &&
         (k == opens || is_place_name(tokens[k]) || !is_stop_word(normalize_word(tokens[k].lower)))) {
    ++k;
  }
  std::size_t verb = first;
  while (verb < p && !word_in(tokens, verb, kBeing)) ++verb;
  const std::optional<std::string> from = place_word_in(tokens, opens, k);
  const std::optional<std::string> subject = verb < p ? place_word_in(tokens, first, verb) : std::nullopt;
  if (!from || !subject) return std::nullopt;
  return std::make_pair(std::make_pair(*subject, *from), k);
}

// "A to C is 3.2 km ... running time from A to B?", "the depot is 4.2 km
// from station B ... from A to B?": the value's clause names a stretch
// between two places and the words that ask name only others between named
// places. The value's stretch as written, or none.
std::optional<std::string> stretch_other_than_asked(const TokenList& tokens, std::size_t p) {
  const auto [first, last] = span_around(tokens, p, false);
  std::vector<std::size_t> own_at;
  std::vector<std::pair<std::string, std::string>> own = stretches_in(tokens, first, last, &own_at);
  std::optional<std::size_t> from_ends;
  if (own.empty()) {
    const auto from = ends_of_length_from(tokens, first, p);
    if (!from) return std::nullopt;
    own.push_back(from->first);
    from_ends = from->second;
  }
  std::vector<std::pair<std::string, std::string>> asked;
  for (std::size_t k = 0; k < tokens.size();) {
    const auto [from, to] = span_around(tokens, k, false);
    k = to + 1;
    if (from == first || !asks_in(tokens, from, to)) continue;
    for (auto& stretch : stretches_in(tokens, from, to)) asked.push_back(std::move(stretch));
  }
  auto same = [](const auto& a, const auto& b) { return a == b || (a.first == b.second && a.second == b.first); };
  for (const auto& stretch : asked) {
    if (std::any_of(own.begin(), own.end(), [&](const auto& o) { return same(o, stretch); })) return std::nullopt;
  }
  if (asked.empty()) return std::nullopt;
  if (from_ends) return written_tokens(tokens, first, *from_ends);
  return written_tokens(tokens, own_at.front() - 1, own_at.front() + 2);
}

// Whether a phrase of the context terms tagged with a slope's direction
// ("downgrade", "uphill", "falling grade") is written in the question.
bool says_a_slope_direction(const pack::Pack& pack, const std::vector<PlacedWord>& words) {
  const JsonValue* context = pack.terms.find("context");
  const JsonArray* entries = context != nullptr ? context->as_array() : nullptr;
  if (entries == nullptr) return false;
  for (const JsonValue& entry : *entries) {
    const std::string tag = pack::member_text(entry, "tag");
    if (tag != "downhill" && tag != "uphill") continue;
    const std::vector<std::string> phrase = phrase_words(pack::member_text(entry, "phrase"));
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (phrase_starts_at(words, i, phrase)) return true;
    }
  }
  return false;
}

bool written_with_sign(const TokenList& tokens, std::size_t p) {
  auto sign = [](const std::string& text) { return text.starts_with("+") || text.starts_with("-") || text.starts_with("\u2212"); };
  return sign(tokens[p].text) || tokens[p].number < 0 || (p > 0 && tokens[p - 1].kind == TokenKind::Symbol && sign(tokens[p - 1].text));
}

// "Crest between a 3% and a 2% grade": a curve's grades all written without
// a sign or a word of direction are read as of one sign, which a curve that
// joins them seldom is. The last grade read is asked back, or none.
std::optional<ValueDoubt> grades_of_one_sign_unsaid(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const Reading& reading, const TokenList& tokens,
                                                    const std::vector<PlacedWord>& words) {
  const std::optional<units::Dimension> grade = dimension_of(pack, "grade");
  std::vector<std::string> read;
  for (const pack::InputSpec& input : procedure.inputs) {
    const auto value = std::find_if(reading.inputs.begin(), reading.inputs.end(),
                                    [&](const auto& entry) { return entry.first == input.symbol; });
    if (input.kind != "grade" || value == reading.inputs.end() || is_doubted(reading, input.symbol)) continue;
    const auto* x = std::get_if<double>(&value->second);
    if (x == nullptr || *x <= 0) return std::nullopt;
    bool unsigned_number = false;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      if (tokens[p].kind != TokenKind::Number) continue;
      const std::vector<const std::string*> holding = inputs_of_number(reading, tokens[p]);
      const bool its = std::any_of(holding.begin(), holding.end(), [&](const std::string* s) { return *s == input.symbol; });
      if (!its) continue;
      if (written_with_sign(tokens, p)) return std::nullopt;
      unsigned_number = true;
    }
    if (!unsigned_number) return std::nullopt;
    read.push_back(input.symbol);
  }
  if (!grade || read.size() < 2 || says_a_slope_direction(pack, words)) return std::nullopt;
  return ValueDoubt{read.back(),
                    "the grades are written without a sign or a word of direction, and read so they rise alike: write "
                    "each with its sign (+3%, -2%)",
                    "its sign is not written"};
}

// "μ is 0.8 on dry asphalt; it's raining today", "the van left 18 m of skid
// marks ... how fast was the car going?", "jam density on this type of road
// is typically 150 veh/km": a value said of one member of a contrast the
// terms give (a state, a version, a party, a direction) where the case is
// said to be another, or said of such cases in general, fills no input.
// "the 16-inch tyre": a number no input took, its unit joined to it and a
// word after that the size describes. The unit as written, without the joining
// mark, or none.
std::optional<std::string> size_written_at(const Reading& reading, const TokenList& tokens, std::size_t q) {
  if (tokens[q].kind != TokenKind::Number || q + 1 >= tokens.size() || tokens[q + 1].space_before) return std::nullopt;
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), q);
  const std::size_t after = q + 1 + (unit ? unit->used : 0);
  if (!unit || after >= tokens.size() || tokens[after].kind != TokenKind::Word || !inputs_holding_number(reading, tokens[q]).empty()) {
    return std::nullopt;
  }
  const std::size_t from = unit->text.find_first_not_of('-');
  return from == std::string::npos ? std::string() : unit->text.substr(from);
}

// "Tyre stiffness 250 kN/m is from the catalogue for the 16-inch tyre; the
// car had 19-inch ones": the value's clause says it is of one size of a
// thing, and another clause names another size in the same unit, so the
// value is of another version than the case. Both sizes as written, or none.
std::optional<std::pair<std::string, std::string>> size_against_case(const Reading& reading, const TokenList& tokens,
                                                                     std::size_t p) {
  const auto [first, last] = span_around(tokens, p, false);
  for (std::size_t q = first; q < last; ++q) {
    const std::optional<std::string> unit = q != p ? size_written_at(reading, tokens, q) : std::nullopt;
    if (!unit) continue;
    for (std::size_t r = 0; r < tokens.size(); ++r) {
      if (r >= first && r < last) continue;
      const std::optional<std::string> other = size_written_at(reading, tokens, r);
      if (other && *other == *unit && tokens[r].number != tokens[q].number) {
        return std::make_pair(tokens[q].text + "-" + *unit, tokens[r].text + "-" + *other);
      }
    }
  }
  return std::nullopt;
}

std::vector<ValueDoubt> values_of_another_member(const pack::Pack& pack, const pack::Procedure& procedure,
                                                 const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const std::vector<PlacedWord> words = placed_words(tokens, in_unit);
  if (std::optional<ValueDoubt> unsigned_grade = grades_of_one_sign_unsaid(pack, procedure, reading, tokens, words)) {
    doubts.push_back(std::move(*unsigned_grade));
  }
  const std::vector<ClockTime> clock = clock_times_set_aside(pack, reading);
  // The question's own groups live as long as the memo keyed by their address.
  const ContrastGroups lettered = groups_told_by_letters(tokens, in_unit);
  MembersOfValues of_values(tokens, in_unit, words);
  const std::vector<PartOrWhole> parts_said = parts_and_wholes(another_thing_words(pack), reading, tokens, in_unit, words);
  // A value alone is weighed, and a list by its first entry ("speeds on Monday: 30, 24, ..."): the
  // later entries are each of their own member ("-0.7 for car, -1.2 for bus").
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr || is_doubted(reading, symbol) || input_of_other_user(*input)) continue;
    bool list_weighed = raw_input_json(value).as_array() == nullptr;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      if (tokens[p].kind != TokenKind::Number) continue;
      const bool first_entry = !list_weighed && list_entry_of(reading, symbol, tokens[p]);
      list_weighed = list_weighed || first_entry;
      if (!first_entry && !took_value(value, tokens[p])) {
        // "Sunday we see one vehicle every 12 s" read as a flow: the state the
        // number it was made from is said of is the value's; its naming words
        // name the quantity it was made from, not the input.
        if (!made_from_number(reading.made_values, symbol, tokens[p], false)) continue;
        if (auto other = member_against_case(pack, state_groups(pack), tokens, in_unit, words, *input, p, {}, clock, of_values)) {
          const std::string written = tokens[p].text + written_unit_after(tokens, p);
          doubts.push_back(ValueDoubt{symbol,
                                      written + " is said of '" + other->first + "', and the question asks of '" +
                                          other->second + "': write " + symbol + " (" + short_meaning(input->meaning) +
                                          ") for '" + other->second + "'",
                                      written + " is of '" + other->first + "', not of '" + other->second + "'"});
          break;
        }
        continue;
      }
      const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
      const std::string written = tokens[p].text + (unit ? " " + unit->text : std::string());
      const std::string wanted = symbol + " (" + short_meaning(input->meaning) + ")";
      std::vector<std::size_t> entries;
      for (std::size_t q = p + 1; first_entry && q < tokens.size(); ++q) {
        if (tokens[q].kind == TokenKind::Number && list_entry_of(reading, symbol, tokens[q])) entries.push_back(q);
      }
      auto other = member_against_case(pack, case_contrasts(pack).groups, tokens, in_unit, words, *input, p, entries, clock,
                                       of_values);
      if (!other) other = member_against_case(pack, lettered, tokens, in_unit, words, *input, p, entries, clock, of_values);
      if (!other) other = member_against_other_values(pack, procedure, reading, tokens, in_unit, words, *input, p, of_values);
      if (!other) other = member_against_other_inputs(pack, procedure, reading, tokens, in_unit, words, *input, p, of_values);
      if (!other) other = size_against_case(reading, tokens, p);
      if (other) {
        doubts.push_back(ValueDoubt{symbol,
                                    written + " is said of '" + other->first + "', and the question asks of '" +
                                        other->second + "': write " + wanted + " for '" + other->second + "'",
                                    written + " is of '" + other->first + "', not of '" + other->second + "'"});
        break;
      }
      // "the cabs left at 35, 60, ...": a list named as another quantity is that one's, all its entries.
      if (const std::optional<std::string> named =
              names_another_quantity(procedure, tokens, in_unit, words, p, case_contrasts(pack).another_quantity)) {
        doubts.push_back(ValueDoubt{symbol,
                                    "'" + *named + "' beside " + written + " names another quantity than " + wanted +
                                        ": write the value of that one",
                                    written + " is the " + *named + " one, not " + symbol});
        break;
      }
      // A list's places are weighed with its other entries elsewhere.
      if (first_entry) continue;
      // Only the number written with the value's own unit is its ("line speed 120 km/h", not "B 120 N·s/m").
      const bool its_own = written == raw_input_text(value);
      if (const std::optional<std::string> start = its_own ? start_speed_asked_otherwise(*input, tokens, p) : std::nullopt) {
        doubts.push_back(ValueDoubt{symbol,
                                    "the words '" + *start + "' ask from a speed the words of " + written +
                                        " do not name: write " + wanted + " of the case asked",
                                    written + " is a speed at another moment than the one asked from"});
        break;
      }
      if (const auto stream = one_stream_of_all(pack, tokens, in_unit, words, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    written + " is said of " + stream->first + " and the question takes " + stream->second +
                                        ": write " + wanted + " of the case asked",
                                    written + " is of " + stream->first + " alone, not of the case asked"});
        break;
      }
      if (const std::optional<std::string> stretch = stretch_other_than_asked(tokens, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    written + " is said of " + *stretch + ", and the question asks of another stretch: write " +
                                        wanted + " of the one asked",
                                    written + " is of " + *stretch + ", not of the stretch asked"});
        break;
      }
      const CaseContrasts& contrasts = case_contrasts(pack);
      // "the limit is 50 km/h but buses cruise well below it": a limit the
      // question sets what is done against bounds the value; it is not it.
      if (const std::optional<std::string> limit = names_another_quantity(procedure, tokens, in_unit, words, p, contrasts.limits);
          limit && (contrast_follows(tokens, p + 1, span_around(tokens, p, true).second) ||
                    limited_quantity_owned_elsewhere(tokens, p))) {
        doubts.push_back(ValueDoubt{symbol,
                                    "'" + *limit + "' beside " + written + " names a limit, and the question sets what is "
                                        "done against it: write " + wanted + " itself",
                                    written + " is a limit, not " + symbol});
        break;
      }
      if (const std::optional<std::string> some = count_of_which_some_in_use(pack, *input, tokens, words, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    "the words '" + *some + "' say only some of the " + written +
                                        " are in use: write " + wanted + " of those in use",
                                    written + " counts them all, not those in use"});
        break;
      }
      if (const std::optional<std::string> general = said_of_such_cases(pack, tokens, words, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    "the word '" + *general + "' says " + written +
                                        " is of such cases in general: write " + wanted + " of this one",
                                    written + " is of such cases in general, not this case's"});
        break;
      }
      if (const std::optional<std::string> moment = seen_at_a_moment(pack, *input, tokens, in_unit, words, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    "'" + *moment + "' says " + written + " was seen at one moment, and " + wanted +
                                        " is a constant of the model: write " + wanted + " itself",
                                    written + " was seen at '" + *moment + "', not " + symbol});
        break;
      }
      if (const auto mixed = part_against_whole(procedure, tokens, parts_said, p)) {
        doubts.push_back(ValueDoubt{symbol,
                                    written + " is said of '" + mixed->first + "', and the question takes '" +
                                        mixed->second + "': write " + wanted + " of '" + mixed->second +
                                        "', or every value of '" + mixed->first + "'",
                                    written + " is of '" + mixed->first + "', not of '" + mixed->second + "'"});
        break;
      }
    }
  }
  return doubts;
}

}  // namespace

namespace {

// The words of the clause around `k` that may name a place or a thing ("P",
// "R" of "P–R 11 km"), not its units, numbers or stop words.
StringSet place_words_around(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t k) {
  StringSet words;
  const auto [first, last] = span_around(tokens, k, false);
  for (std::size_t j = first; j < last; ++j) {
    if (tokens[j].kind == TokenKind::Word && !in_unit[j] && !is_stop_word(tokens[j].lower)) words.insert(tokens[j].lower);
  }
  return words;
}

std::size_t shared_count(const StringSet& a, const StringSet& b) {
  return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.count(w) != 0; }));
}

}  // namespace

std::vector<ValueDoubt> values_replaced_by_supposition(const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts = values_of_supposed_case(reading, tokens);
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const std::vector<std::pair<std::size_t, units::Dimension>> supposed = supposed_values(tokens);
  for (const auto& [at, dim] : supposed) {
    const std::vector<const std::string*> holding_supposed = inputs_holding_number(reading, tokens[at]);
    const std::string written = tokens[at].text + " " + read_unit_after(tokens.data(), tokens.size(), at)->text;
    const StringSet supposed_places = place_words_around(tokens, in_unit, at);
    // Each input's replaced value: the stated one of the supposed value's
    // dimension whose clause shares most words with the supposition's
    // ("P–R ... 70 km/h" where "P–R" is upgraded), the first of equals.
    std::vector<ValueDoubt> found;
    std::vector<std::size_t> shared_of_found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const bool other_supposed = std::any_of(supposed.begin(), supposed.end(), [&](const auto& s) { return s.first == k; });
      if (tokens[k].kind != TokenKind::Number || tokens[k].unreadable || other_supposed) continue;
      const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
      if (!unit || !units::dimension_eq(unit->unit.dim, dim)) continue;
      const std::size_t shared = shared_count(place_words_around(tokens, in_unit, k), supposed_places);
      for (const std::string* symbol : inputs_holding_number(reading, tokens[k])) {
        const bool holds_supposed = std::any_of(holding_supposed.begin(), holding_supposed.end(),
                                                [&](const std::string* s) { return *s == *symbol; });
        const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == *symbol; });
        if (holds_supposed || said || is_doubted(reading, *symbol)) continue;
        ValueDoubt doubt{*symbol,
                         "the question supposes " + written + " in place of the stated " + tokens[k].text + " " +
                             unit->text + ": write the values of the case asked",
                         tokens[k].text + " " + unit->text + " is of the case the question replaces with " + written};
        const auto known = std::find_if(found.begin(), found.end(), [&](const ValueDoubt& d) { return d.symbol == *symbol; });
        if (known == found.end()) {
          found.push_back(std::move(doubt));
          shared_of_found.push_back(shared);
        } else if (const auto i = static_cast<std::size_t>(known - found.begin()); shared > shared_of_found[i]) {
          *known = std::move(doubt);
          shared_of_found[i] = shared;
        }
      }
    }
    for (ValueDoubt& doubt : found) doubts.push_back(std::move(doubt));
  }
  return doubts;
}

namespace {

// The places a value names ("A-B 2, B-C 3": A, B, C): its runs of letters and digits.
StringSet places_of(const std::string& text) {
  StringSet places;
  std::string place;
  for (char c : text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      place += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!place.empty()) {
      places.insert(std::exchange(place, std::string()));
    }
  }
  return places;
}

bool is_place_of(const Reading& reading, const std::string& place) {
  return std::any_of(reading.inputs.begin(), reading.inputs.end(), [&](const auto& input) {
    return places_of(raw_input_text(input.second)).count(place) != 0;
  });
}

}  // namespace

std::optional<std::string> one_pair_of_a_matrix(const pack::Procedure& procedure, const Reading& reading,
                                                const TokenList& tokens) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::vector<std::string> words = content_words(short_meaning(chosen->meaning));
  if (std::find(words.begin(), words.end(), "matrix") == words.end()) return std::nullopt;
  for (std::size_t k = 0; k + 3 < tokens.size(); ++k) {
    if (tokens[k].lower != "from" || tokens[k + 2].lower != "to") continue;
    const Token& origin = tokens[k + 1];
    const Token& destination = tokens[k + 3];
    if (origin.kind != TokenKind::Word || destination.kind != TokenKind::Word || origin.lower == destination.lower) continue;
    if (is_place_of(reading, origin.lower) && is_place_of(reading, destination.lower)) {
      return "the question asks for one pair of places ('" + written_tokens(tokens, k, k + 4) + "'), and " +
             chosen->symbol + " is the whole " + short_meaning(chosen->meaning) + ": ask for that pair's result";
    }
  }
  return std::nullopt;
}

namespace {

// "How long does the queue get", "how long will the jam grow": "how long"
// with a verb of extent after its subject asks how far a thing reaches, a
// length or a count, not how long it lasts; a doubt where the result
// answered is a time, or none ("how long does it take to get there").
std::optional<std::string> how_long_asks_an_extent(const pack::Pack& pack, const pack::Procedure& procedure,
                                                   const Reading& reading, const TokenList& tokens) {
  static const StringSet kExtent{"get", "gets", "grow", "grows", "become", "becomes", "stretch", "stretches", "reach",
                                 "reaches", "extend", "extends", "build", "builds"};
  static const StringSet kLasting{"take", "takes", "last", "lasts", "to", "for", "until", "before", "after"};
  constexpr std::size_t kMostSubjectWords = 5;
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  const std::optional<units::Dimension> time = dimension_of(pack, "time");
  if (chosen == nullptr || !time) return std::nullopt;
  const std::optional<units::Dimension> dim = dimension_of(pack, chosen->kind);
  if (!dim || !units::dimension_eq(*dim, *time)) return std::nullopt;
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].lower != "how" || tokens[k + 1].lower != "long") continue;
    for (std::size_t j = k + 2; j < tokens.size() && j <= k + 1 + kMostSubjectWords && tokens[j].kind == TokenKind::Word; ++j) {
      if (kLasting.count(tokens[j].lower) != 0) break;
      if (kExtent.count(tokens[j].lower) != 0) {
        return "the words '" + written_tokens(tokens, k, j + 1) + "' ask how far something reaches, and " +
               chosen->symbol + " (" + short_meaning(chosen->meaning) + ") is a time: say which result is meant";
      }
    }
  }
  return std::nullopt;
}

// "shock wave speed upstream 1500 veh/h ...", "MNL shares utilities car
// -0.8 ...": a word of the answered result that also names the value right
// after it is that value's name, where the word before it names another
// result and no input: that result may be the one asked.
std::optional<std::string> asked_result_named_by_a_values_name(const pack::Pack& pack, const pack::Procedure& procedure,
                                                              const Reading& reading, const TokenList& tokens) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const CapabilityQuantities& quantities = capability_quantities(pack, procedure);
  const Quantity& answered = quantities.outputs[static_cast<std::size_t>(chosen - procedure.outputs.data())];
  auto names_an_input = [&](const std::string& word) {
    return std::any_of(quantities.inputs.begin(), quantities.inputs.end(),
                       [&](const Quantity& input) { return names_word(input.words, word); });
  };
  constexpr std::size_t kMostWordsBeforeValue = 2;  // "utilities car -0.8"
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || tokens[k - 1].kind != TokenKind::Word || in_unit[k] || in_unit[k - 1]) {
      continue;
    }
    const std::string word = normalize_word(tokens[k].lower);
    if (!names_word(answered.words, word) || !names_an_input(word)) continue;
    bool value_follows = false;
    for (std::size_t n = k + 1; n < tokens.size() && n <= k + kMostWordsBeforeValue && !value_follows; ++n) {
      value_follows = tokens[n].kind == TokenKind::Number;
      if (tokens[n].kind != TokenKind::Word) break;
    }
    const std::string before = normalize_word(tokens[k - 1].lower);
    if (!value_follows || is_stop_word(before) || names_word(answered.words, before) || names_an_input(before)) continue;
    const auto other = std::find_if(quantities.outputs.begin(), quantities.outputs.end(), [&](const Quantity& output) {
      return output.meaning != answered.meaning && names_word(output.words, before);
    });
    if (other == quantities.outputs.end()) continue;
    return "the word '" + tokens[k].text + "' names the value after it, and '" + tokens[k - 1].text + "' before it names the " +
           other->meaning + ": say which result is meant, e.g. " + results_to_choose(procedure, *chosen);
  }
  return std::nullopt;
}

// "How many cars are lined up waiting": "how many" asks a count, never a
// probability; a doubt where the result answered is one ("how many percent"
// asks a share, which a probability may answer), or none.
std::optional<std::string> how_many_asks_a_count(const pack::Procedure& procedure, const Reading& reading,
                                                 const TokenList& tokens) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::string meaning = short_meaning(chosen->meaning);
  if (!meaning.starts_with("probability") && !meaning.starts_with("P(")) return std::nullopt;
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].lower != "how" || tokens[k + 1].lower != "many") continue;
    const bool share = k + 2 < tokens.size() && (tokens[k + 2].lower == "percent" || tokens[k + 2].text == "%");
    if (share) continue;
    return "the words 'how many' ask a count, and " + chosen->symbol + " (" + meaning +
           ") is a probability: say which result is meant";
  }
  return std::nullopt;
}

// "mm1 lam 300 veh/h mu 360 veh/h avg wait", "y offset at end": where the
// first result is answered, which is also the one answered for want of an
// asked one, a word of the question, none of the inputs', that names one
// other result alone ("wait": the mean waiting time), while no such word
// names the first, asks for that other one: a doubt naming the word, or none.
std::optional<std::string> unasked_first_result_against_words(const pack::Procedure& procedure, const Reading& reading,
                                                              const TokenList& tokens) {
  if (procedure.outputs.size() < 2) return std::nullopt;
  const pack::OutputSpec& first = procedure.outputs.front();
  if (reading.target && *reading.target != first.symbol) return std::nullopt;
  // Only a question that asks in no other way: no "?", no question word.
  const bool asks_otherwise = std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
    return token.text == "?" || (token.kind == TokenKind::Word && is_question_word(token.lower));
  });
  if (asks_otherwise) return std::nullopt;
  // The words of the inputs, and of the capability's name before the results
  // it lists in brackets, which say which capability; they name another
  // result only where they do not name the first too.
  StringSet of_inputs;
  for (const pack::InputSpec& input : procedure.inputs) {
    for (const std::string& word : words_of_input(input)) of_inputs.insert(word);
  }
  StringSet of_name;
  add_content_words(of_name, procedure.name.substr(0, procedure.name.find('(')));
  const StringSet first_words = output_words(first);
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  std::optional<std::pair<std::size_t, const pack::OutputSpec*>> other;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || in_unit[k]) continue;
    const std::string word = normalize_word(tokens[k].lower);
    if (tokens[k].text == first.symbol) return std::nullopt;
    if (is_stop_word(word) || is_result_qualifier(word) || of_inputs.count(word) != 0) continue;
    if (first_words.count(word) != 0) return std::nullopt;
    if (of_name.count(word) != 0) continue;
    // A short word names a result only as its symbol ("y").
    constexpr std::size_t kShortestWord = 3;
    const bool symbol = std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                                    [&](const pack::OutputSpec& output) { return joined_symbol(output.symbol) == word; });
    if (utf8_char_count(word) < kShortestWord && !symbol) continue;
    std::vector<const pack::OutputSpec*> naming;
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (output_words(output).count(word) != 0) naming.push_back(&output);
    }
    if (std::find(naming.begin(), naming.end(), &first) != naming.end()) return std::nullopt;
    if (naming.size() == 1 && !other) other = std::make_pair(k, naming.front());
  }
  if (!other) return std::nullopt;
  return "the word '" + tokens[other->first].text + "' names " + other->second->symbol + " (" +
         short_meaning(other->second->meaning) + "), and the answer would be " + first.symbol + " (" +
         short_meaning(first.meaning) + "): say which result is meant";
}

// The words a result is named by, one by one as a question writes them:
// its label, else its meaning before any bracket ("travel time").
std::vector<std::string> result_name_words(const pack::OutputSpec& output) {
  std::vector<std::string> words;
  for (const std::string& word : phrase_words(output.label.empty() ? short_meaning(output.meaning) : output.label)) {
    words.push_back(normalize_word(word));
  }
  return words;
}

// "fastest route A to D travel time": the asked phrase, what it is asked of
// ("A to D") and then, closing the clause with no value or mark between,
// the whole name of another result: the phrase before says which thing that
// result is of, so it may be the one asked. A name after an article ("...
// between all the places") or joined by "and" ("... and the jam density") is
// a phrase of its own. A doubt where the answered result is not so named, or
// none ("fastest route A to D route length" names the length, though its
// words hold the route's).
std::optional<std::string> closing_words_name_another_result(const pack::Procedure& procedure, const Reading& reading,
                                                             const TokenList& question) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<AskedClause> clause = asked_clause(procedure, question);
  if (!clause) return std::nullopt;
  const TokenList& tokens = clause->tokens;
  const std::size_t question_end = std::min(find_question_word(tokens).second, tokens.size());
  const std::size_t phrase_end = asked_phrase_end(tokens, clause->start, question_end, &clause->in_unit);
  // The words run from the asked phrase to a mark that ends their clause, or to the question's end.
  static const StringSet kJoining{"and", "or", "plus", "also", "then"};
  std::size_t end = phrase_end;
  for (; end < tokens.size() && tokens[end].kind == TokenKind::Word && !clause->in_unit[end]; ++end) {
    if (kJoining.count(tokens[end].lower) != 0) return std::nullopt;
  }
  const bool closed = end == tokens.size() || ends_clause_here(tokens[end]) || tokens[end].text == ":" ||
                      (tokens[end].text == "-" && tokens[end].space_before);
  // A connective and what it joins stand between the asked phrase and the closing words.
  constexpr std::size_t kLeastBetween = 2;
  if (end == phrase_end || !closed) return std::nullopt;
  const std::vector<std::string> closing = [&] {
    std::vector<std::string> words;
    for (const std::string& word : token_words(TokenList(tokens.begin() + static_cast<std::ptrdiff_t>(phrase_end),
                                                         tokens.begin() + static_cast<std::ptrdiff_t>(end)))) {
      words.push_back(normalize_word(word));
    }
    return words;
  }();
  auto closes_with = [&](const pack::OutputSpec& output) {
    const std::vector<std::string> name = result_name_words(output);
    return !name.empty() && closing.size() >= name.size() + kLeastBetween &&
           std::equal(name.rbegin(), name.rend(), closing.rbegin()) &&
           !is_stop_word(closing[closing.size() - name.size() - 1]);
  };
  for (const pack::OutputSpec& output : procedure.outputs) {
    if ((&output == chosen || same_quantity(output, *chosen)) && closes_with(output)) return std::nullopt;
  }
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (&output == chosen || same_quantity(output, *chosen) || !closes_with(output)) continue;
    const std::vector<std::string> name = result_name_words(output);
    return "the words '" + written_tokens(tokens, end - name.size(), end) + "' that close the asked phrase name " +
           output.symbol + " (" + short_meaning(output.meaning) + "), and the answer would be " + chosen->symbol + " (" +
           short_meaning(chosen->meaning) + "): say which result is meant";
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The first question where another follows it: up to the first "?" where
// a second one comes later, or the first of several requests of no value:
// [start, end) of its words with its closing mark, and what a message calls it.
struct FirstQuestion {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string called;
};

// "Fit a regression of trips on households and predict the trips ...": a
// sentence of no value that opens with a word of its own and joins an asking
// word to it by "and" makes two requests; where the one before "and" ends.
std::optional<std::size_t> request_joined_by_and(const TokenList& tokens, std::size_t start, std::size_t end) {
  if (end <= start + 1 || tokens[start].kind != TokenKind::Word || is_stop_word(tokens[start].lower)) return std::nullopt;
  for (std::size_t k = start + 1; k + 1 < end; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return std::nullopt;
    if (tokens[k].lower == "and" && asks_at(tokens, k + 1)) return k;
  }
  return std::nullopt;
}

std::optional<FirstQuestion> first_of_several_questions(const TokenList& tokens) {
  const auto first_mark = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.text == "?"; });
  if (first_mark != tokens.end() &&
      std::any_of(first_mark + 1, tokens.end(), [](const Token& t) { return t.text == "?"; })) {
    auto start = first_mark;
    while (start != tokens.begin() && !is_sentence_end(*(start - 1))) --start;
    return FirstQuestion{static_cast<std::size_t>(start - tokens.begin()),
                         static_cast<std::size_t>(first_mark - tokens.begin()) + 1, "question"};
  }
  // "(a) Find the mean queue. (b) Find the mean wait.": sentences of no value
  // that each open by asking.
  std::optional<FirstQuestion> opened;
  for (std::size_t start = 0; start < tokens.size();) {
    std::size_t end = start;
    while (end < tokens.size() && !is_sentence_end(tokens[end])) ++end;
    if (end > start && asks_at(tokens, start) && !states_a_value(tokens, start, end)) {
      if (opened) return opened;
      opened = FirstQuestion{start, std::min(end + 1, tokens.size()), "request"};
    }
    if (!opened) {
      if (const std::optional<std::size_t> joined = request_joined_by_and(tokens, start, end)) {
        return FirstQuestion{start, *joined, "request"};
      }
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> earlier_question_asks_another_result(const pack::Procedure& procedure, const Reading& reading,
                                                                const TokenList& tokens) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  const std::optional<FirstQuestion> asked = first_of_several_questions(tokens);
  if (!asked) return std::nullopt;
  const TokenList first(tokens.begin() + static_cast<std::ptrdiff_t>(asked->start),
                        tokens.begin() + static_cast<std::ptrdiff_t>(asked->end));
  // A request is read alone: one that reads as another result asks it,
  // whatever words it shares with the chosen one.
  if (asked->called != "request" && question_names_output(first, *chosen)) return std::nullopt;
  const pack::OutputSpec* named = output_named(procedure, choose_target(procedure, first));
  if (named == nullptr || named == chosen || !question_names_output(first, *named)) return std::nullopt;
  std::size_t end = asked->end;
  while (end > asked->start && is_sentence_end(tokens[end - 1])) --end;
  return "the first " + asked->called + " ('" + written_tokens(tokens, asked->start, end) + "') asks for " +
         named->symbol + " (" + short_meaning(named->meaning) + "), a later one for " + chosen->symbol +
         ": ask one at a time";
}

namespace {

// "as a fraction of", "relative to": phrases after which a question names what
// the asked quantity is measured against, read once per pack.
const std::vector<std::vector<std::string>>& measured_against_phrases(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::vector<std::vector<std::string>> phrases;
  if (read == &pack) return phrases;
  phrases.clear();
  if (const JsonValue* group = pack.terms.find("another_thing"); group != nullptr && group->is_object()) {
    for (const std::string& phrase : pack::member_text_list(*group, "measured_against")) phrases.push_back(phrase_words(phrase));
  }
  read = &pack;
  return phrases;
}

// Where one of the phrases ends at `k` in the words of the question: the token after it.
std::optional<std::size_t> end_of_phrase_at(const TokenList& tokens, std::size_t k, const std::vector<std::string>& phrase) {
  if (phrase.empty() || k + phrase.size() > tokens.size()) return std::nullopt;
  for (std::size_t i = 0; i < phrase.size(); ++i) {
    if (tokens[k + i].kind != TokenKind::Word || tokens[k + i].lower != phrase[i]) return std::nullopt;
  }
  return k + phrase.size();
}

}  // namespace

std::optional<std::string> result_named_as_reference(const pack::Pack& pack, const pack::Procedure& procedure,
                                                     const Reading& reading, const TokenList& tokens) {
  const pack::OutputSpec* chosen = target_output(procedure, reading);
  if (chosen == nullptr) return std::nullopt;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    for (const std::vector<std::string>& phrase : measured_against_phrases(pack)) {
      const std::optional<std::size_t> start = end_of_phrase_at(tokens, k, phrase);
      if (!start) continue;
      std::size_t end = *start;
      while (end < tokens.size() && !ends_clause_here(tokens[end]) && tokens[end].text != "?") ++end;
      const TokenList reference(tokens.begin() + static_cast<std::ptrdiff_t>(*start),
                                tokens.begin() + static_cast<std::ptrdiff_t>(end));
      if (reference.empty() || !question_names_output(reference, *chosen)) continue;
      return "the words '" + written_tokens(tokens, k, end) + "' name " + chosen->symbol + " (" +
             short_meaning(chosen->meaning) + ") as what the asked result is measured against, not as the result: say which result is meant";
    }
  }
  return std::nullopt;
}

const NotKnownWords& not_known_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local NotKnownWords words;
  if (read == &pack) return words;
  words = NotKnownWords{};
  if (const JsonValue* group = pack.terms.find("not_known"); group != nullptr && group->is_object()) {
    for (const auto& [name, into] :
         {std::pair{"found", &words.found}, std::pair{"nouns", &words.nouns}, std::pair{"denials", &words.denials},
          std::pair{"pending", &words.pending}, std::pair{"unsure", &words.unsure},
          std::pair{"judging", &words.judging}, std::pair{"said_alone", &words.alone}}) {
      for (const std::string& word : pack::member_text_list(*group, name)) into->insert(utf8_lower(word));
    }
  }
  read = &pack;
  return words;
}

namespace {

bool is_word_of(const Token& token, const StringSet& words) {
  return token.kind == TokenKind::Word && words.count(token.lower) != 0;
}

// "unknown", "hasn't been timed", "no data", "still being agreed": the word
// at `k` opens, before `last`, words that say a value is not had.
bool says_not_known_at(const TokenList& tokens, std::size_t k, std::size_t last, const NotKnownWords& words) {
  constexpr std::size_t kMostWordsToFinding = 3;
  const Token& token = tokens[k];
  if (token.kind != TokenKind::Word) return false;
  if (words.alone.count(token.lower) != 0) return true;
  if (token.lower.starts_with("un") && words.found.count(token.lower.substr(2)) != 0) return true;
  const bool denies = words.denials.count(token.lower) != 0 || token.lower.ends_with("n't");
  if (!denies && words.pending.count(token.lower) == 0) return false;
  for (std::size_t j = k + 1; j < last && j <= k + kMostWordsToFinding && tokens[j].kind == TokenKind::Word; ++j) {
    if (is_word_of(tokens[j], words.found) || (denies && is_word_of(tokens[j], words.nouns))) return true;
  }
  return false;
}

// Words that stand for a thing named before them ("the rear one", "ours",
// "it wasn't recorded", "there's no data", "the figure"): a clause of them
// says its words of the value stated last.
bool stands_for_thing_before(const Token& token) {
  static const StringSet kStandIns{"one",  "ones", "it",    "its",   "ours", "theirs", "mine", "yours", "hers",
                                   "his",  "they", "them",  "that",  "this", "there",  "figure", "value"};
  return token.kind == TokenKind::Word && (kStandIns.count(token.lower) != 0 || kStandIns.count(thing_word(token)) != 0);
}

// The inputs of the capability whose names' heads a word of [first, last)
// is, and whether a word there names any quantity of it (an output too).
struct NamedInClause {
  StringSet inputs;
  bool any = false;
};

NamedInClause named_in_clause(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                              const NotKnownWords& words, std::size_t first, std::size_t last, std::size_t marker) {
  const CapabilityQuantities& quantities = capability_quantities(pack, procedure);
  NamedInClause named;
  for (std::size_t k = first; k < last; ++k) {
    // The words that say it is not had name nothing ("hasn't been timed").
    if (k >= marker && (is_word_of(tokens[k], words.found) || is_word_of(tokens[k], words.nouns))) continue;
    if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) continue;
    const std::string word = thing_word(tokens[k]);
    for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
      if (names_word(quantities.inputs[i].heads, word)) named.inputs.insert(procedure.inputs[i].symbol);
    }
    named.any = named.any || !named.inputs.empty() ||
                std::any_of(quantities.outputs.begin(), quantities.outputs.end(),
                            [&](const Quantity& q) { return names_word(q.heads, word); });
  }
  return named;
}

// The words of [first, last) that may say which case it is: no stop word,
// no unit, no name of a quantity of the capability.
// "ours", "theirs": a stop word that says whose case it is.
bool names_whose(const std::string& word) {
  static const StringSet kWhose{"ours", "theirs", "mine", "yours", "hers"};
  return kWhose.count(word) != 0;
}

// The word at `k` as it may say which case is meant, or none for a stop word.
std::optional<std::string> case_word_at(const TokenList& tokens, std::size_t k) {
  if (tokens[k].kind != TokenKind::Word) return std::nullopt;
  if (names_whose(tokens[k].lower)) return tokens[k].lower;
  std::string word = thing_word(tokens[k]);
  if (is_stop_word(word)) return std::nullopt;
  return word;
}

// The word at `k` writes the unit of a value an input holds ("veh/km"), not
// a time of day ("4 pm").
bool in_unit_of_value(const Reading& reading, const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t k) {
  if (!in_unit[k]) return false;
  std::size_t j = k;
  while (j > 0 && in_unit[j]) --j;
  const std::optional<Token> number = number_at(tokens, j);
  return !number || !inputs_holding_number(reading, *number).empty();
}

StringSet case_words_in(const pack::Pack& pack, const pack::Procedure& procedure, const Reading& reading,
                        const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t first, std::size_t last) {
  const CapabilityQuantities& quantities = capability_quantities(pack, procedure);
  StringSet words;
  for (std::size_t k = first; k < last; ++k) {
    const std::optional<std::string> word = case_word_at(tokens, k);
    if (!word || in_unit_of_value(reading, tokens, in_unit, k)) continue;
    if (names_any_quantity(quantities.inputs, *word) || names_any_quantity(quantities.outputs, *word)) continue;
    words.insert(*word);
  }
  return words;
}

bool shares_a_word(const StringSet& a, const StringSet& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& word) { return b.count(word) != 0; });
}

// The number at `k` is written nowhere else in the question.
bool written_once(const TokenList& tokens, std::size_t k) {
  for (std::size_t j = 0; j < tokens.size(); ++j) {
    if (j == k) continue;
    const std::optional<Token> other = number_at(tokens, j);
    if (other && other->text == tokens[k].text) return false;
  }
  return true;
}

// The words that ask, as things are named by them: no stop word.
StringSet asked_case_words(const TokenList& tokens) { return words_of_asking_clauses(tokens, case_word_at); }

// One clause that says a value is not had ("the rear one's unknown"): its
// span, and what it names.
struct NotKnownClause {
  std::size_t first;
  std::size_t last;
  NamedInClause named;
  bool stands_in;  // a word of it stands for a thing named before
};

std::vector<NotKnownClause> not_known_clauses(const pack::Pack& pack, const pack::Procedure& procedure,
                                              const Reading& reading, const TokenList& tokens) {
  const NotKnownWords& words = not_known_words(pack);
  std::vector<NotKnownClause> clauses;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    auto [first, last] = span_around(tokens, k, false);
    if (!says_not_known_at(tokens, k, last, words)) continue;
    // "The limit's 50 km/h but real speeds haven't been measured": what is not had is said after the contrast.
    std::size_t opens = first;
    for (std::size_t j = first; j < k; ++j) {
      if (is_contrast_word(tokens[j])) opens = j;
    }
    const std::size_t marker = k;
    k = last;
    // "The line speed hasn't been set yet but trains can do 100 km/h": what is had is said after a contrast.
    for (std::size_t j = marker + 1; j < last; ++j) {
      if (is_contrast_word(tokens[j]) && words.pending.count(tokens[j].lower) == 0) {  // not the "yet" of "not ... yet"
        last = j;
        break;
      }
    }
    if (asks_in(tokens, opens, last)) continue;
    // A clause that states a value of an input says what it is: it is had.
    bool states = false;
    for (std::size_t j = opens; j < last && !states; ++j) {
      const std::optional<Token> number = number_at(tokens, j);
      states = number && !inputs_holding_number(reading, *number).empty();
    }
    if (states) continue;
    bool stands_in = false;
    for (std::size_t j = opens; j < last; ++j) stands_in = stands_in || stands_for_thing_before(tokens[j]);
    clauses.push_back(NotKnownClause{opens, last, named_in_clause(pack, procedure, tokens, words, opens, last, marker),
                                     stands_in});
  }
  return clauses;
}

// The value stated last before the clause that an input it may mean holds:
// one it names, or any where it names no quantity and stands for what was
// said before it (in its sentence or the one before). Its position and input.
std::optional<std::pair<std::size_t, std::string>> value_said_not_known(const Reading& reading, const TokenList& tokens,
                                                                         const NotKnownClause& clause) {
  if (clause.named.inputs.empty() && (clause.named.any || !clause.stands_in)) return std::nullopt;
  std::size_t sentences = 0;
  for (std::size_t p = clause.first; p-- > 0;) {
    if (is_sentence_end(tokens[p]) && clause.named.inputs.empty() && ++sentences > 1) break;
    const std::optional<Token> number = number_at(tokens, p);
    if (!number) continue;
    for (const std::string* symbol : inputs_holding_number(reading, *number)) {
      if (clause.named.inputs.empty() || clause.named.inputs.count(*symbol) != 0) return std::make_pair(p, *symbol);
    }
  }
  // "We haven't measured the approach speed yet; our buses are governed at
  // 70 km/h": a clause that names the input says it is missing, so a value
  // stated after it fills it with another quantity's.
  for (std::size_t p = clause.last; p < tokens.size() && !clause.named.inputs.empty(); ++p) {
    const std::optional<Token> number = number_at(tokens, p);
    if (!number) continue;
    for (const std::string* symbol : inputs_holding_number(reading, *number)) {
      if (clause.named.inputs.count(*symbol) != 0) return std::make_pair(p, *symbol);
    }
  }
  return std::nullopt;
}

// "to be confirmed": words at `k` that say a value is still to come.
bool says_still_to_come_at(const TokenList& tokens, std::size_t k, std::size_t last, const NotKnownWords& words) {
  return k + 2 < last && word_in(tokens, k, StringSet{"to"}) && word_in(tokens, k + 1, StringSet{"be"}) &&
         is_word_of(tokens[k + 2], words.found);
}

// "deceleration 7 m/s² (to be confirmed by the brake test)": a value its own
// clause says is still to come is not one to answer with; a doubt for each.
std::vector<ValueDoubt> values_still_to_come(const pack::Pack& pack, const Reading& reading, const TokenList& tokens) {
  const NotKnownWords& words = not_known_words(pack);
  std::vector<ValueDoubt> doubts;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const auto [first, last] = span_around(tokens, k, false);
    if (!says_still_to_come_at(tokens, k, last, words)) continue;
    for (std::size_t p = k; p-- > first && !is_contrast_word(tokens[p]);) {
      const std::optional<Token> number = number_at(tokens, p);
      if (!number) continue;
      const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
      const std::string written = tokens[p].text + (unit ? " " + unit->text : std::string());
      for (const std::string* symbol : inputs_holding_number(reading, *number)) {
        if (is_doubted(reading, *symbol)) continue;
        doubts.push_back(ValueDoubt{*symbol,
                                    "the words '" + written_tokens(tokens, k, last) + "' say " + written +
                                        " is still to come: write the value to answer with",
                                    written + " is still to come"});
      }
      break;
    }
    k = last;
  }
  return doubts;
}

// "Utilities: car -0.6, bus -1.2; park&ride depends on a fare we haven't
// set": a clause that names no quantity and says a value is not had, said
// straight after the entries of a list in its sentence, names one more
// alternative of the list with no value of its own: the list is incomplete.
std::optional<ValueDoubt> list_left_incomplete(const Reading& reading, const TokenList& tokens, const NotKnownClause& clause) {
  if (clause.named.any || clause.stands_in) return std::nullopt;
  // Only the marks that part the clause from the list's last entry stand between them.
  std::size_t p = clause.first;
  while (p > 0 && tokens[p - 1].kind == TokenKind::Symbol && tokens[p - 1].text != "?") --p;
  const std::optional<Token> number = p > 0 ? number_at(tokens, p - 1) : std::nullopt;
  if (!number) return std::nullopt;
  for (const auto& [symbol, value] : reading.inputs) {
    if (raw_input_json(value).as_array() == nullptr || !list_entry_of(reading, symbol, *number)) continue;
    if (is_doubted(reading, symbol)) return std::nullopt;
    const std::string said = written_tokens(tokens, clause.first, clause.last);
    return ValueDoubt{symbol,
                      "the words '" + said + "' name one more of the list's alternatives with no value of its own: "
                          "write " + symbol + " for every alternative",
                      "the list of " + symbol + " lacks the alternative '" + said + "'"};
  }
  return std::nullopt;
}

// "Operating speed 112 km/h; the design speed still has to be confirmed ...
// SSD at the design speed?": the words that ask name the input by a word the
// clause that says it is not known names it by, and the value's own clause
// does not, so the quantity asked is the one not known.
bool asks_by_clause_name(const TokenList& tokens, const StringSet& asked, const NotKnownClause& clause,
                         const std::string& symbol, std::size_t value_first, std::size_t value_last) {
  if (clause.named.inputs.count(symbol) == 0) return false;
  StringSet of_value;
  for (std::size_t k = value_first; k < value_last; ++k) {
    if (const std::optional<std::string> word = case_word_at(tokens, k)) of_value.insert(*word);
  }
  for (std::size_t k = std::max(clause.first, value_last); k < clause.last; ++k) {
    const std::optional<std::string> word = case_word_at(tokens, k);
    if (word && asked.count(*word) != 0 && of_value.count(*word) == 0) return true;
  }
  return false;
}

// "The front damper is 1800 N·s/m; the rear one's unknown", "ours hasn't been
// timed", "at the 4 pm crash there's no data": a clause that says a value is
// not had, of an input it names or of the thing said just before it, tells
// the value stated before it apart from the case it speaks of. Where the
// words that ask meet that case's words (or the clause names the input and
// sets itself against the value by "but") and not the value's own clause,
// the value is of another case than the one asked, and is asked for.
std::vector<ValueDoubt> values_said_not_known(const pack::Pack& pack, const pack::Procedure& procedure,
                                              const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts = values_still_to_come(pack, reading, tokens);
  const std::vector<NotKnownClause> clauses = not_known_clauses(pack, procedure, reading, tokens);
  if (clauses.empty()) return doubts;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const StringSet asked = asked_case_words(tokens);
  for (const NotKnownClause& clause : clauses) {
    if (std::optional<ValueDoubt> incomplete = list_left_incomplete(reading, tokens, clause)) {
      const bool already = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == incomplete->symbol; });
      if (!already) doubts.push_back(std::move(*incomplete));
      continue;
    }
    const auto said = value_said_not_known(reading, tokens, clause);
    if (!said) continue;
    const auto& [p, symbol] = *said;
    if (is_doubted(reading, symbol) || !written_once(tokens, p)) continue;
    auto [value_first, value_last] = span_around(tokens, p, false);
    if (clause.first > p && clause.first < value_last) value_last = clause.first;
    if (shares_a_word(asked, case_words_in(pack, procedure, reading, tokens, in_unit, value_first, value_last))) continue;
    const bool said_after = p >= clause.last;
    // "... yet, so take 60 km/h": a value the question adopts in its place is the one to answer with.
    if (said_after && adopts_in(tokens, value_first, value_last)) continue;
    const bool asked_case =
        shares_a_word(asked, case_words_in(pack, procedure, reading, tokens, in_unit, value_last, clause.last));
    bool set_against = false;
    for (std::size_t k = value_last; k < clause.last; ++k) set_against = set_against || is_contrast_word(tokens[k]);
    if (!said_after && !asked_case && !(set_against && !clause.named.inputs.empty()) &&
        !asks_by_clause_name(tokens, asked, clause, symbol, value_first, value_last)) {
      continue;
    }
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
    const std::string written = tokens[p].text + (unit ? " " + unit->text : std::string());
    const bool already = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == symbol; });
    if (already) continue;
    doubts.push_back(ValueDoubt{symbol,
                                "the words '" + written_tokens(tokens, clause.first, clause.last) + "' say " + symbol + " (" +
                                    short_meaning(input->meaning) + ") of the case asked is not known, and " + written +
                                    " is of another: write " + symbol + " of the case asked",
                                written + " is of another case than the one said not known"});
  }
  return doubts;
}

}  // namespace

namespace {

// "braked", "decelerating", "skidding": a word whose stem says speed is shed.
bool names_slowing(const std::string& word) {
  for (std::string_view stem : {"brak", "brake", "decel", "stopp", "slow", "skid", "halt"}) {
    if (word.starts_with(stem)) return true;
  }
  return false;
}

// "brakes", "decelerating", "stopping", "slows", "skid": a word that says the
// vehicle loses speed. "The stop", "bus stops" name a place instead.
bool says_slowing(const TokenList& tokens, std::size_t i) {
  const std::string& word = tokens[i].lower;
  static const std::unordered_set<std::string_view> kPlaceBefore{"the", "a", "bus", "tram", "each", "next", "between",
                                                                 "two", "its", "our", "every", "station"};
  if (word == "stop" || word == "stops") return i == 0 || kPlaceBefore.count(tokens[i - 1].lower) == 0;
  if (word == "rest" || word == "stand" || word == "standstill") return true;  // "comes to rest", "to a stand"
  return names_slowing(word);
}

// "coasting", "rolling out": a capability whose name and keywords say no
// slowing of its own runs before any braking.
bool capability_names_slowing(const pack::Procedure& procedure) {
  StringSet words;
  add_content_words(words, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(words, keyword);
  return std::any_of(words.begin(), words.end(), [](const std::string& word) { return names_slowing(word); });
}

// "began coasting at 80 km/h; the impact at 30 km/h came after the driver
// braked. Coast-down distance?": a value whose clause places it after
// braking, where the capability's own run does no braking, is of a later
// event than the end of the run asked.
void check_value_after_braking(const pack::Procedure& procedure, const TokenList& tokens, Reading& reading) {
  if (capability_names_slowing(procedure)) return;
  for (const auto& [symbol, value] : reading.inputs) {
    if (is_doubted(reading, symbol)) continue;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      if (tokens[p].kind != TokenKind::Number || !took_value(value, tokens[p]) || !written_once(tokens, p)) continue;
      const auto [first, last] = span_around(tokens, p, false);
      std::optional<std::size_t> after;
      for (std::size_t k = first; k < last; ++k) {
        if (word_in(tokens, k, StringSet{"after"})) after = k;
        if (!after || tokens[k].kind != TokenKind::Word || !says_slowing(tokens, k)) continue;
        doubt_value(reading, ValueDoubt{symbol,
                                        "the words '" + written_tokens(tokens, *after, k + 1) + "' place " + tokens[p].text +
                                            " after braking, a later event than the end of the run asked: write " +
                                            symbol + " at the end of that run",
                                        tokens[p].text + " is of a moment after braking, not of the run asked"});
        return;
      }
    }
  }
}

// "accelerates", "pulls away", "leaves": a word that says the vehicle gains speed.
bool says_speeding_up(const std::string& word) {
  static const std::unordered_set<std::string_view> kGaining{"pulls", "pull", "pulling", "leaves", "leaving", "departs"};
  return word.starts_with("accel") || kGaining.count(word) != 0;
}

void check_braking_stated(const pack::Procedure& procedure, const TokenList& tokens, Reading& reading) {
  bool speeding_up = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    if (says_slowing(tokens, i)) return;
    speeding_up |= says_speeding_up(tokens[i].lower);
  }
  if (!speeding_up) return;
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr) continue;
    if (input->meaning.starts_with("deceleration") || input->meaning.starts_with("braking")) {
      doubt_value(reading, ValueDoubt{symbol,
                                      "the question says the vehicle gains speed, where this capability's " + symbol +
                                          " is a deceleration",
                                      {}});
      return;
    }
  }
}

void check_start_from_rest(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                           Reading& reading) {
  std::optional<std::string> stated_start;
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr || !input->meaning.starts_with("initial speed")) continue;
    const std::string* text = std::get_if<std::string>(&value);
    if (text != nullptr && *text == "0 m/s") return;  // the start from rest is read
    stated_start = symbol;
  }
  // Only a stated starting speed can be at odds with the words: they are read for it alone.
  if (!stated_start) return;
  const JsonValue* implied = pack.terms.find("implied");
  const JsonArray* entries = implied ? implied->as_array() : nullptr;
  if (entries == nullptr) return;
  const std::vector<std::string> words = token_words(tokens);
  const bool starts_at_rest = std::any_of(entries->begin(), entries->end(), [&](const JsonValue& entry) {
    return pack::member_text(entry, "kind") == "speed" && pack::member_text(entry, "role") == "initial" &&
           phrase_occurs(words, pack::member_text(entry, "phrase"));
  });
  if (!starts_at_rest) return;
  doubt_value(reading, ValueDoubt{*stated_start,
                                  "the question starts from rest, where this capability starts at the speed " + *stated_start,
                                  {}});
}

// Whether a word of [first, last) says the vehicle loses speed, or gains it.
bool says_slowing_in(const TokenList& tokens, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind == TokenKind::Word && says_slowing(tokens, k)) return true;
  }
  return false;
}

bool says_speeding_up_in(const TokenList& tokens, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k < last; ++k) {
    if (tokens[k].kind == TokenKind::Word && says_speeding_up(tokens[k].lower)) return true;
  }
  return false;
}

// "Bus decelerated into the stop at 1.5 m/s². Pulling away, how far until
// it's back at 40 km/h?": a rate its clause says was of slowing, on an
// acceleration, where the sentence that asks gains speed, is of the other motion.
void check_slowing_rate_on_speeding_up(const pack::Procedure& procedure, const TokenList& tokens, Reading& reading) {
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* input = input_of_symbol(procedure, symbol);
    if (input == nullptr || !input->meaning.starts_with("acceleration") || is_doubted(reading, symbol)) continue;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      // "accel 3 mph/s, decel 3 mph/s": a number written twice may be the other one's.
      if (tokens[p].kind != TokenKind::Number || !took_value(value, tokens[p]) || !written_once(tokens, p)) continue;
      const auto [first, last] = span_around(tokens, p, false);
      if (!says_slowing_in(tokens, first, last) || says_speeding_up_in(tokens, first, last)) continue;
      for (std::size_t k = last; k < tokens.size();) {
        const auto [from, to] = span_around(tokens, k, true);
        k = to + 1;
        if (!asks_in(tokens, from, to) || !says_speeding_up_in(tokens, from, to)) continue;
        doubt_value(reading, ValueDoubt{symbol,
                                        "the words '" + written_tokens(tokens, first, last) + "' say " + tokens[p].text +
                                            " was a rate of slowing, and the question asks of gaining speed: write " +
                                            symbol + " (" + short_meaning(input->meaning) + ") of pulling away",
                                        tokens[p].text + " is a rate of slowing, not of gaining speed"});
        return;
      }
    }
  }
}

// A stated motion the capability does not take is a doubt: a start from rest
// where it starts at a stated speed ("pulls away ... reaches 50 km/h"), or
// gaining speed only where it takes a deceleration ("leaves the stop at 1 m/s2").
void check_motion_stated(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                         Reading& reading) {
  check_start_from_rest(pack, procedure, tokens, reading);
  check_braking_stated(procedure, tokens, reading);
  check_slowing_rate_on_speeding_up(procedure, tokens, reading);
  check_value_after_braking(procedure, tokens, reading);
}

}  // namespace

namespace {

// The terms' words that say a value is a bound (`bounds`): `said` beside a
// value ("at most", "governed", "comfort limit", "can take"; not a bare
// "limit", which a road's speed limit is read as) and, with those,
// `meant` by an input's meaning ("capacity", "service rate", "smallest");
// and the bounds the field reads as the value itself (`read_as_value`: a
// posted speed limit is the approach speed designed for).
struct BoundTermWords {
  std::vector<std::string> said;
  std::vector<std::string> meant;
  std::vector<std::string> read_as_value;
};

const BoundTermWords& bound_term_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local BoundTermWords words;
  if (read == &pack) return words;
  words = BoundTermWords{};
  if (const JsonValue* group = pack.terms.find("bounds"); group != nullptr && group->is_object()) {
    words.said = pack::member_text_list(*group, "said");
    words.meant = pack::member_text_list(*group, "meant");
    words.read_as_value = pack::member_text_list(*group, "read_as_value");
  }
  read = &pack;
  return words;
}

const std::string* phrase_among(const std::vector<std::string>& words, const std::vector<std::string>& phrases) {
  for (const std::string& phrase : phrases) {
    if (phrase_occurs(words, phrase)) return &phrase;
  }
  return nullptr;
}

// Whether the input's meaning is itself a bound (a maximum speed, a capacity,
// a minimum radius). Every value of every answer asks it: each thread reads a
// meaning once.
bool meaning_is_bound(const BoundTermWords& terms, const std::string& meaning) {
  thread_local const BoundTermWords* read = nullptr;
  thread_local TextMemo<bool> memo;
  if (read != &terms) memo.clear();
  read = &terms;
  return remembered(memo, meaning, [&](std::string_view text) {
    // "e_max" in a meaning names a maximum too.
    const std::vector<std::string> words = qv::ask::phrase_words(text);
    return phrase_among(words, terms.said) != nullptr || phrase_among(words, terms.meant) != nullptr;
  });
}

// Whether the words from `k` on name a result of the capability ("max safe
// speed", "min crest VC length"): a bound there is the asked result's, not
// the value's.
bool names_result_from(const pack::Procedure& procedure, const std::vector<std::string>& words, std::size_t k) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& output) {
    const StringSet named = result_words(output);
    return std::any_of(words.begin() + static_cast<std::ptrdiff_t>(std::min(k, words.size())), words.end(),
                       [&](const std::string& word) { return named.count(normalize_word(word)) != 0; });
  });
}

// The bound phrase said of the value at `p`: among the words before it back
// to its clause's start, and after it to its clause's end ("brakes at 7 m/s2
// max"). None in a sentence
// that asks, before a name of a result of the capability, or beside words
// that read the bound as the value.
const std::string* bound_said_of_value(const pack::Procedure& procedure, const BoundTermWords& terms,
                                       const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t p) {
  const auto [sentence_first, sentence_last] = span_around(tokens, p, true);
  if (asks_in(tokens, sentence_first, sentence_last)) return nullptr;
  // "braking distance at max 100 km/h ...": a sentence that opens with a result's name asks.
  if (names_result_from(procedure, token_words(TokenList{tokens[sentence_first]}), 0)) return nullptr;
  auto [first, last] = own_stretch(tokens, in_unit, p);
  // Words between two values may name the one before ("300 kN of maximum
  // tractive effort and 4000 kW"), words before a colon head a whole list
  // ("traction limit: 1250 kg, ..."), and words that run to the question's
  // end ask ("... k0 35 veh/km q max").
  if (first > 0 && tokens[first - 1].kind == TokenKind::Number) first = p;
  for (std::size_t k = first; k < p; ++k) {
    if (tokens[k].text == ":") first = k + 1;
  }
  if (last >= tokens.size() || tokens[last].kind == TokenKind::Number) last = p + 1;
  TokenList stretch;
  for (std::size_t k = first; k < last; ++k) {
    if (!in_unit[k]) stretch.push_back(tokens[k]);
  }
  const std::vector<std::string> words = token_words(stretch);
  if (phrase_among(words, terms.read_as_value) != nullptr) return nullptr;
  for (const std::string& phrase : terms.said) {
    const std::vector<std::string> run = qv::ask::phrase_words(phrase);
    for (std::size_t k = 0; k + run.size() <= words.size(); ++k) {
      if (std::equal(run.begin(), run.end(), words.begin() + static_cast<std::ptrdiff_t>(k)) &&
          !names_result_from(procedure, words, k + run.size())) {
        return &phrase;
      }
    }
  }
  return nullptr;
}

// Whether an input that is itself a bound takes the bound stated with `unit`:
// one stated in the input's own dimension. A bound on a duration bounds the
// rate it is read into the other way ("max stay 3 hours" is a least service
// rate, not the mean one).
bool input_takes_bound(const pack::Pack& pack, const BoundTermWords& terms, const pack::InputSpec& input,
                       const std::optional<UnitReading>& unit) {
  if (!meaning_is_bound(terms, input.meaning)) return false;
  if (!unit || units::is_dimensionless(unit->unit.dim)) return true;
  const std::optional<units::Dimension> dim = dimension_of(pack, input.kind);
  return !dim || units::is_dimensionless(*dim) || units::dimension_eq(*dim, unit->unit.dim);
}

// "Our stop can take 60 buses/h", "governed at 70 km/h", "a cycle of at most
// 120 s": a value its own words say is a bound, an allowance or a capacity
// fills only an input whose meaning is such a bound; the arrival rate, the
// approach speed or the cycle actually run may be anything within it.
std::vector<ValueDoubt> values_stated_as_bounds(const pack::Pack& pack, const pack::Procedure& procedure,
                                                const Reading& reading, const TokenList& tokens) {
  std::vector<ValueDoubt> doubts;
  const BoundTermWords& terms = bound_term_words(pack);
  if (terms.said.empty()) return doubts;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number || in_unit[p]) continue;
    const std::string* symbol = input_of_number(reading, tokens[p]);
    if (symbol == nullptr || is_doubted(reading, *symbol)) continue;
    const pack::InputSpec* input = input_of_symbol(procedure, *symbol);
    if (input == nullptr || bound_is_results(procedure, *symbol)) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    if (input_takes_bound(pack, terms, *input, unit)) continue;
    const std::string* said = bound_said_of_value(procedure, terms, tokens, in_unit, p);
    if (said == nullptr) continue;
    const std::string written = written_tokens(tokens, p, p + 1 + (unit ? unit->used : 0));
    doubts.push_back(ValueDoubt{*symbol,
                                "the words '" + *said + "' say " + written + " is a bound, not " + *symbol + " (" +
                                    short_meaning(input->meaning) + ") itself: write the " + *symbol + " of the case asked",
                                written + " is a bound ('" + *said + "'), not the value itself"});
  }
  return doubts;
}

}  // namespace

void hold_back_against_words(const pack::Pack& pack, const std::vector<std::string>& weighed, Reading& reading,
                             const TokenList& tokens) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure == nullptr) return;
  std::vector<std::string> keys{reading.capability};
  for (const std::string& key : weighed) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  const QuantityRefs others = quantities_of(pack, keys);
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  std::vector<ValueDoubt> doubts;
  for (const auto& [symbol, value] : reading.inputs) {
    if (is_doubted(reading, symbol)) continue;
    if (std::optional<ValueDoubt> doubt =
            value_named_otherwise(pack, *procedure, others, tokens, in_unit, symbol, value, reading)) {
      doubts.push_back(std::move(*doubt));
    } else if (std::optional<ValueDoubt> measured = value_measured_otherwise(pack, *procedure, tokens, in_unit, symbol, value)) {
      doubts.push_back(std::move(*measured));
    } else if (std::optional<ValueDoubt> said = value_said_as_another_quantity(pack, *procedure, tokens, in_unit, symbol, value)) {
      doubts.push_back(std::move(*said));
    }
  }
  for (ValueDoubt& doubt : values_replaced_by_supposition(reading, tokens)) {
    doubts.push_back(std::move(doubt));
  }
  for (ValueDoubt& doubt : counts_replaced_by_supposition(reading, tokens)) {
    doubts.push_back(std::move(doubt));
  }
  for (ValueDoubt& doubt : values_of_changed_case(reading, tokens)) doubts.push_back(std::move(doubt));
  for (ValueDoubt& doubt : values_of_another_road_user(pack, *procedure, reading, tokens)) doubts.push_back(std::move(doubt));
  for (auto* more : {&values_of_another_thing, &values_of_another_member, &values_of_another_year, &values_said_not_known,
                      &values_stated_as_bounds}) {
    for (ValueDoubt& doubt : (*more)(pack, *procedure, reading, tokens)) {
      const bool said = std::any_of(doubts.begin(), doubts.end(), [&](const ValueDoubt& d) { return d.symbol == doubt.symbol; });
      if (!said) doubts.push_back(std::move(doubt));
    }
  }
  for (const ValueDoubt& doubt : doubts) doubt_value(reading, doubt);
  check_motion_stated(pack, *procedure, tokens, reading);
  if (!reading.complete()) return;
  if (std::optional<std::string> doubt = asked_words_name_no_result(pack, *procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = one_pair_of_a_matrix(*procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = asked_qualifier_names_another_result(pack, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = asked_word_contrasts_result(pack, *procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = unasked_first_result_against_words(*procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = how_long_asks_an_extent(pack, *procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = how_many_asks_a_count(*procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = asked_result_named_by_a_values_name(pack, *procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  if (std::optional<std::string> doubt = closing_words_name_another_result(*procedure, reading, tokens)) {
    reading.doubts.push_back(std::move(*doubt));
  }
}

}  // namespace qv::ask
