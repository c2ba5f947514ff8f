#include "ask/answer/answer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "ask/answer/answer_records.h"
#include "ask/answer/result_checks.h"
#include "ask/answer/value_qualifiers.h"
#include "ask/index/form_match.h"
#include "ask/index/form_reader.h"
#include "ask/layout/labelled_lines.h"
#include "ask/layout/pasted_table.h"
#include "ask/layout/set_aside.h"
#include "ask/reader/evidence.h"
#include "ask/reader/field.h"
#include "ask/reader/generic_reader.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/reader/relation_reader.h"
#include "ask/reader/same_result.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "engine/solve.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/value_reader.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMostFormMatches = 17;
constexpr std::size_t kMostRankingWords = 60;
constexpr float kCandidateShare = 0.3f;
constexpr std::size_t kMostCandidatesRead = 12;
constexpr std::size_t kMostDebugLines = 8;
constexpr std::size_t kMostAlternatives = 4;
constexpr float kTopLead = 1.5f;
// How far a reading held back by a value's doubt must rank above a complete
// one for the question to be asked back rather than answered by the other.
constexpr float kHeldBackLead = 1.25f;
constexpr std::size_t kLeastSubscriptWordChars = 3;

const std::unordered_set<std::string_view> kNegationWords{
    "anticlockwise", "arent",   "cannot",    "cant",    "clockwise", "counterclockwise", "doesnt",
    "dont",          "except",  "excluding", "ignore",  "ignoring",  "instead",          "isnt",
    "neglect",       "neglecting", "neither", "never",  "no",        "nor",              "not",
    "omit",          "omitting", "rather",   "shouldnt", "skip",     "skipped",          "skipping",
    "skips",         "without",  "wont"};

constexpr std::size_t kOwnNegationWords = 3;

// "no waiting" of a capability named "... with no waiting room": the
// negation is the capability's own wording when one of its phrases (name or
// keywords), from the negation word on (at most three words), is written there.
bool capability_says(const pack::Procedure* procedure, const std::vector<std::string>& words, std::size_t at) {
  if (procedure == nullptr) return false;
  std::vector<std::string> phrases = procedure->keywords;
  phrases.push_back(procedure->name);
  // "with no traffic" of a free-flow time, "no more than n" of P(at most n):
  // the words of an input's or a result's meaning read the negation too.
  for (const pack::InputSpec& input : procedure->inputs) phrases.push_back(input.meaning);
  for (const pack::OutputSpec& output : procedure->outputs) phrases.push_back(output.meaning);
  // The question may end inside the phrase ("... so she's almost never late?"
  // of "almost never late, min"), where two words of it say it still.
  for (const std::string& phrase : phrases) {
    const std::vector<std::string> own = phrase_words(phrase);
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (own[k] != words[at]) continue;
      const std::size_t length = std::min(kOwnNegationWords, own.size() - k);
      std::size_t said = 0;
      while (said < length && at + said < words.size() && own[k + said] == words[at + said]) ++said;
      if (said >= 2 && (said == length || at + said == words.size())) return true;
    }
  }
  return false;
}

// "avg no. in system", "no. 3": "no." written before a lower-case word or a
// number is the abbreviation of number.
bool number_abbreviation(const TokenList& tokens, std::size_t i) {
  if (tokens[i].lower != "no" || i + 2 >= tokens.size()) return false;
  if (tokens[i + 1].text != "." || tokens[i + 1].space_before) return false;
  const Token& next = tokens[i + 2];
  return next.kind == TokenKind::Number ||
         (next.kind == TokenKind::Word && next.text.front() >= 'a' && next.text.front() <= 'z');
}

StringSet input_words(const pack::Pack& pack, const std::string& key);
StringSet output_words(const pack::Pack& pack, const std::string& key);

// "Does it stop in time, and if not, how fast ...", "whether or not": a
// negation with nothing after it answers a yes-or-no the question asks; the
// case it computes stays the same.
bool negates_a_verdict(const TokenList& tokens, std::size_t i) {
  if (tokens[i].lower != "not" || i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
  if (tokens[i - 1].lower != "if" && tokens[i - 1].lower != "or") return false;
  return i + 1 == tokens.size() || tokens[i + 1].kind == TokenKind::Symbol;
}

// The word a negation is about, past the words that lead to it ("not
// counting the stop", "no banking", "without any grade").
std::optional<std::string> negated_word(const std::vector<std::string>& words, std::size_t at) {
  static const std::unordered_set<std::string_view> kLeading{"a",         "an",       "the",  "any",     "counting",
                                                              "including", "allowing", "for",  "need",    "needed",
                                                              "taking",    "into",     "with", "account", "accounting"};
  for (std::size_t w = at + 1; w < words.size() && w <= at + 3; ++w) {
    if (kLeading.count(words[w]) == 0) return normalize_word(words[w]);
  }
  return std::nullopt;
}

// "no banking", "without any grade": a slope the capability reads as none.
bool names_a_slope_input(const pack::Procedure& procedure, const std::string& word) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    if (!is_slope_input(input)) return false;
    const StringSet own = input_word_set(input);
    return std::any_of(own.begin(), own.end(), [&](const std::string& w) { return normalize_word(w) == word; });
  });
}

// "pure braking distance, no reaction time": the negation leaves out what
// another capability takes and this one does not, so it agrees with the
// capability chosen; a word this one names, or no capability's, may change it.
bool leaves_out_only_anothers_input(const pack::Pack& pack, const pack::Procedure& procedure, const std::string& word) {
  if (input_words(pack, procedure.key).count(word) != 0 || output_words(pack, procedure.key).count(word) != 0 ||
      name_word_set(procedure.name).count(word) != 0) {
    return false;
  }
  return std::any_of(pack.procedures.begin(), pack.procedures.end(), [&](const pack::Procedure& other) {
    return other.key != procedure.key && input_words(pack, other.key).count(word) != 0;
  });
}

// Whether the capability reads the negation at word `w` of the question.
bool reads_negation(const pack::Pack& pack, const pack::Procedure* procedure, const std::vector<std::string>& words,
                    std::size_t w) {
  if (procedure == nullptr) return false;
  if (capability_says(procedure, words, w)) return true;
  const std::optional<std::string> about = negated_word(words, w);
  if (!about || is_stop_word(*about)) return false;
  return names_a_slope_input(*procedure, *about) || leaves_out_only_anothers_input(pack, *procedure, *about);
}

// The marks that bound a remark of the asker's own: a sentence's or a
// clause's end, a bracket, a dash between words.
bool bounds_remark(const Token& token) {
  if (token.kind != TokenKind::Symbol) return false;
  return is_sentence_end(token) || token.text == "," || token.text == ":" || token.text == "(" || token.text == ")" ||
         ((token.text == "-" || token.text == "\u2013" || token.text == "\u2014") && token.space_before);
}

// Whether the remark's words from `from` to `to` judge a value: a noun of a
// value ("not sure the figure is right"), or a word that judges with nothing
// named but by a pronoun ("not sure that is right"); "I have the formula
// right" judges the formula.
bool judges_a_value(const NotKnownWords& doubts, const TokenList& tokens, std::size_t from, std::size_t to) {
  bool judged = false;
  bool named = false;
  for (std::size_t k = from; k < to; ++k) {
    if (tokens[k].kind != TokenKind::Word) continue;
    const std::string& word = tokens[k].lower;
    if (doubts.nouns.count(word) != 0) return true;
    judged |= doubts.judging.count(word) != 0;
    named |= doubts.judging.count(word) == 0 && !is_stop_word(word);
  }
  return judged && !named;
}

// Whether the words from `from` to `to` name an input of the capability or
// one of its results that is a quantity (a worded verdict, "which case
// applies", is what the answer shows whatever the doubt).
bool names_a_quantity_of(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                         std::size_t from, std::size_t to) {
  const StringSet inputs = input_words(pack, procedure.key);
  StringSet results;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.kind == "text") continue;
    for (const std::string& word : name_word_set(output.meaning)) results.insert(word);
    results.insert(utf8_lower(output.symbol));
  }
  for (std::size_t k = from; k < to; ++k) {
    if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) continue;
    const std::string word = normalize_word(without_apostrophes(tokens[k].lower));
    if (inputs.count(tokens[k].lower) != 0 || inputs.count(word) != 0 || results.count(word) != 0 ||
        has_near_or_abbreviated_word(inputs, word) || has_near_or_abbreviated_word(results, word)) {
      return true;
    }
  }
  return false;
}

// "(not sure if that changes much)", "I'm not sure I have the formula
// right": the asker doubting their own knowing, in a remark that goes on
// past the doubt for a few words, states no value, names no input or
// quantity of the capability, weighs no alternatives ("or") and asks nothing,
// changes nothing asked. A doubt of a value ("20 s, not sure", "not sure how
// much", "not sure that is right"), or one that names an input ("not sure
// about the grade"), is no such remark.
bool hedges_own_knowing(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens,
                        std::size_t i) {
  constexpr std::size_t kMostWordsToDoubt = 2;
  const NotKnownWords& doubts = not_known_words(pack);
  const StringSet& unsure = doubts.unsure;
  std::size_t doubt = i + 1;
  while (doubt < tokens.size() && doubt - i <= kMostWordsToDoubt && tokens[doubt].kind == TokenKind::Word &&
         unsure.count(tokens[doubt].lower) == 0) {
    ++doubt;
  }
  if (doubt >= tokens.size() || unsure.count(tokens[doubt].lower) == 0) return false;
  std::size_t start = i;
  while (start > 0 && !bounds_remark(tokens[start - 1])) --start;
  std::size_t end = doubt + 1;
  while (end < tokens.size() && !bounds_remark(tokens[end])) ++end;
  constexpr std::size_t kFewestWordsPastDoubt = 3;
  if (end < doubt + 1 + kFewestWordsPastDoubt) return false;
  for (std::size_t k = start; k < end; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].lower == "or" || asks_at(tokens, k)) return false;
  }
  return !judges_a_value(doubts, tokens, doubt + 1, end) && !names_a_quantity_of(pack, procedure, tokens, start, end);
}

// The first negation word of the question that this capability does not
// itself read; only that one counts.
std::optional<std::string> negation_not_read(const pack::Pack& pack, const Reading& reading, const TokenList& tokens,
                                             const std::vector<std::string>& words) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  std::size_t at = 0;  // the first of this token's words in `words`
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const std::size_t first = at;
    at += token_words(TokenList{tokens[i]}).size();
    if (number_abbreviation(tokens, i) || negates_a_verdict(tokens, i)) continue;
    if (procedure != nullptr && hedges_own_knowing(pack, *procedure, tokens, i)) continue;
    for (std::size_t w = first; w < at && w < words.size(); ++w) {
      // Shown as typed ("isn't"), not as the words are compared ("isnt").
      if (kNegationWords.count(words[w]) != 0 && !reads_negation(pack, procedure, words, w)) {
        return at - first == 1 ? tokens[i].lower : words[w];
      }
    }
  }
  return std::nullopt;
}

struct FormMatch {
  const FormReader* reader;
  NamedInputs values;
};

JsonValue record(JsonObject object) { return JsonValue::object(std::move(object)); }

// Every answer record is made here, after the last check of the reading
// against the question's own words, so that no way of reading gives an
// answer or fills a form past it. `weighed`: the capabilities the reading
// was weighed against.
JsonObject checked_answer(const pack::Pack& pack, const TokenList& tokens, const std::vector<std::string>& weighed,
                          Reading reading, std::string_view reading_word, JsonArray alternatives) {
  hold_back_against_words(pack, weighed, reading, tokens);
  return answer_json(pack, reading, reading_word, std::move(alternatives));
}

std::vector<std::string> capabilities_of(const std::vector<Reading>& readings) {
  std::vector<std::string> keys;
  for (const Reading& reading : readings) keys.push_back(reading.capability);
  return keys;
}

JsonObject without_member(const JsonObject& object, std::string_view key) {
  JsonObject out;
  for (const auto& [name, value] : object) {
    if (name != key) out.set(name, value);
  }
  return out;
}

std::string form_key(const FormMatch& match) {
  return match.reader->key.empty() ? "!" + match.reader->outcome : match.reader->key;
}

bool same_values(const NamedInputs& a, const NamedInputs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].first != b[k].first || raw_input_json(a[k].second) != raw_input_json(b[k].second)) return false;
  }
  return true;
}

// Every slot of the matched template holds the documented text.
bool takes_its_own_values(const FormReader& reader, const Token* tokens) {
  for (const FormInput& input : reader.inputs) {
    const auto* slot = std::get_if<FormSlot>(&input.value);
    if (slot != nullptr &&
        strip_whitespace(tokens[slot->position].text) != strip_whitespace(reader.template_tokens[slot->position].text)) {
      return false;
    }
  }
  return true;
}

// "grade = 3" typed into a template of "grade = 0.05": a bare number of a
// decimal-fraction input is read as the generic reader reads it.
void read_bare_fractions(const pack::Procedure& procedure, const FormReader& reader, Reading& reading) {
  for (const FormInput& form_input : reader.inputs) {
    const auto* slot = std::get_if<FormSlot>(&form_input.value);
    if (slot == nullptr || !std::holds_alternative<PlainNumber>(slot->written)) continue;
    const pack::InputSpec* input = input_of_symbol(procedure, form_input.name);
    for (auto& [name, value] : reading.inputs) {
      const double* x = std::get_if<double>(&value);
      if (input != nullptr && name == form_input.name && x != nullptr) {
        value = bare_fraction_value(*input, *x, reading);
      }
    }
  }
}

std::optional<JsonValue> answer_from_forms(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                                           std::size_t start, std::size_t end, const std::string& set_aside,
                                           const std::vector<std::string>& question_notes) {
  std::vector<FormMatch> matches;
  for (const FormReader& reader : index.form_readers) {
    if (std::optional<NamedInputs> values = match_form_reader(reader, tokens.data() + start, end - start)) {
      matches.push_back(FormMatch{&reader, std::move(*values)});
      if (matches.size() == kMostFormMatches) break;
    }
  }
  if (matches.empty()) return std::nullopt;
  // A documented question typed as written gets its documented outcome,
  // though another template takes its words in a slot ("destination = A").
  auto as_written = [&](const FormMatch& match) { return takes_its_own_values(*match.reader, tokens.data() + start); };
  if (std::any_of(matches.begin(), matches.end(), as_written)) {
    matches.erase(std::remove_if(matches.begin(), matches.end(), [&](const FormMatch& m) { return !as_written(m); }),
                  matches.end());
  }
  std::vector<std::string> keys;
  for (const FormMatch& match : matches) keys.push_back(form_key(match));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  bool agree = keys.size() == 1;
  for (const FormMatch& match : matches) {
    agree = agree && match.reader->target == matches.front().reader->target &&
            same_values(match.values, matches.front().values);
  }
  if (!agree) {
    JsonObject out = outcome_json("AMBIGUOUS",
                                  "This question matches documented questions of different capabilities, or reads its "
                                  "values differently: choose one.");
    std::vector<std::string> named;
    for (const std::string& key : keys) {
      if (key.front() != '!') named.push_back(key);
    }
    out.set("alternatives", JsonValue::array(alternatives_json(pack, named)));
    out.set("reading", JsonValue::text("form"));
    return record(std::move(out));
  }
  const FormReader& reader = *matches.front().reader;
  if (reader.key.empty()) {
    JsonObject out = outcome_json(reader.outcome.empty() ? "UNRECOGNIZED_FORMAT" : reader.outcome,
                                  "This documented question is not answered by the package: see the capability's "
                                  "guide for what it computes.");
    out.set("reading", JsonValue::text("form"));
    return record(std::move(out));
  }
  Reading reading;
  reading.capability = reader.key;
  reading.inputs.assign(matches.front().values.begin(), matches.front().values.end());
  reading.target = reader.target;
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reader.key)) {
    reading.target = choose_target(pack, *procedure, tokens);
    read_bare_fractions(*procedure, reader, reading);
    read_value_qualifiers(*procedure, reading, tokens);
    for (std::string& note : bound_notes(*procedure, reading, tokens)) reading.notes.push_back(std::move(note));
  }
  reading.notes.insert(reading.notes.end(), question_notes.begin(), question_notes.end());
  reading.set_aside = set_aside;
  return record(checked_answer(pack, tokens, keys, std::move(reading), "form", {}));
}

std::vector<MatchList> ranking_words(const TokenList& tokens, std::size_t start, std::size_t end) {
  std::vector<MatchList> lists;
  StringSet taken;
  for (std::size_t i = start; i < end && lists.size() < kMostRankingWords; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (is_stop_word(word) || string_set_insert(taken, word)) continue;
    lists.push_back(MatchList{TermMatch{word, kExactMatch}});
    // "V_car", "P_block": the words of a symbol's subscript name what it is of.
    const std::vector<std::string> pieces = split_text(word, '_');
    for (std::size_t k = 1; k < pieces.size() && lists.size() < kMostRankingWords; ++k) {
      const std::string piece = normalize_word(pieces[k]);
      if (utf8_char_count(piece) < kLeastSubscriptWordChars || is_stop_word(piece) || string_set_insert(taken, piece)) {
        continue;
      }
      lists.push_back(MatchList{TermMatch{piece, kExactMatch}});
    }
  }
  return lists;
}

// The capability the question's words rank first, as the answer ranks them.
std::optional<std::size_t> capability_ranked_first(const AskIndex& index, const TokenList& tokens) {
  const std::vector<RankedCapability> ranked = rank_capabilities(index, ranking_words(tokens, 0, tokens.size()));
  if (ranked.empty()) return std::nullopt;
  return ranked.front().index;
}

std::string debug_quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string debug_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t k = 0; k < texts.size(); ++k) out += (k ? ", " : "") + debug_quoted(texts[k]);
  return out + "]";
}

void write_diagnostics(const std::vector<Reading>& readings) {
  const char* flag = std::getenv("QV_ASK_DEBUG");
  if (flag == nullptr || std::string_view(flag) != "1") return;
  for (std::size_t k = 0; k < readings.size() && k < kMostDebugLines; ++k) {
    const Reading& r = readings[k];
    std::string key = r.capability;
    if (utf8_char_count(key) < 40) key.append(40 - utf8_char_count(key), ' ');
    char score[64];
    std::snprintf(score, sizeof score, "%7.3f", static_cast<double>(r.score));
    std::cerr << key << " score " << score << " complete " << (r.complete() ? "true" : "false") << " needs "
              << debug_list(r.needs) << " unread " << r.unread << " doubt " << debug_list(r.doubts) << " target "
              << (r.target ? "Some(" + debug_quoted(*r.target) + ")" : std::string("None")) << "\n";
  }
}

JsonValue out_of_scope(const pack::Pack& pack, const AskIndex& index, const std::vector<RankedCapability>& candidates,
                       const std::string& detail) {
  JsonObject out = outcome_json("OUT_OF_SCOPE", "No capability of this model reads this question" + detail +
                                                    ". Search the capabilities, or use a documented example.");
  out.set("alternatives", JsonValue::array(alternatives_json(pack, candidate_keys(candidates, index))));
  return record(std::move(out));
}

// The asked result of a complete reading as its solve gives it: (unit, value).
std::optional<std::pair<std::string, double>> asked_result(const pack::Pack& pack, const Reading& reading) {
  if (!reading.target) return std::nullopt;
  const bool formula = capability_title(pack, reading.capability).kind == "formula";
  const std::vector<NamedInput> named(reading.inputs.begin(), reading.inputs.end());
  const SolveResponse response = solve(pack, reading.capability, named, formula ? reading.target : std::nullopt);
  if (response.outcome != "SOLVED") return std::nullopt;
  for (const OutputValue& output : response.values) {
    if (output.name != *reading.target) continue;
    const std::optional<double> x = finite_json_number(output.value);
    if (x) return std::make_pair(output.unit, *x);
  }
  return std::nullopt;
}

// Two complete readings that compute the same asked result answer the
// question alike; only readings whose results differ compete.
bool gives_another_result(const pack::Pack& pack, const std::optional<std::pair<std::string, double>>& best,
                          const Reading& other) {
  const std::optional<std::pair<std::string, double>> theirs = asked_result(pack, other);
  return !best || !theirs || best->first != theirs->first || !numbers_close(best->second, theirs->second, 1e-9);
}

// The words of a capability's inputs: a word that names what a rival reads
// ("radius", "speed") says nothing of the rival's method.
StringSet input_words(const pack::Pack& pack, const std::string& key) {
  StringSet words;
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    for (const pack::InputSpec& input : procedure->inputs) {
      for (const std::string& word : input_word_set(input)) words.insert(normalize_word(word));
    }
  }
  return words;
}

// The words of the meanings of all a capability's outputs.
StringSet output_words(const pack::Pack& pack, const std::string& key) {
  StringSet words;
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    for (const pack::OutputSpec& output : procedure->outputs) {
      for (const std::string& word : name_word_set(output.meaning)) words.insert(word);
    }
  }
  return words;
}

// The words of the meaning of the output a reading asks for ("reaction distance").
StringSet asked_output_words(const pack::Pack& pack, const Reading& reading) {
  StringSet words;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure == nullptr || !reading.target) return words;
  for (const pack::OutputSpec& output : procedure->outputs) {
    if (output.symbol != *reading.target) continue;
    words = name_word_set(output.meaning);
  }
  return words;
}

bool contains_text(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The hyphenated words of a capability's name and method ("point-mass"), each
// in its pieces: written in the question, with or without the hyphen, they name it.
std::vector<std::vector<std::string>> compound_words(const pack::Pack& pack, const std::string& key) {
  std::string text = capability_title(pack, key).name;
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) text += " " + procedure->method;
  return qv::ask::compound_words(text);
}

// Whether the question says a telling word of the reading's capability name
// that no rival's name has ("simplified", "minimum"), or a sign between two
// symbols of it ("e + f"): it tells that reading apart. A word a rival reads
// as an input ("radius") tells only when it also names the asked result
// ("reaction" of a reaction distance). So does a keyword of several words
// said whole that the rival's lack ("logarithmic speed-density model").
bool question_tells_apart(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                          const StringSet& question_words, const Reading& reading,
                          const std::vector<std::string>& rivals) {
  const std::string& name = capability_title(pack, reading.capability).name;
  const StringSet own = name_word_set(name);
  const StringSet asked = asked_output_words(pack, reading);
  const std::vector<std::string> words = token_words(tokens);
  const std::vector<std::vector<std::string>> own_compounds = compound_words(pack, reading.capability);
  const std::vector<std::string> question_runs = sign_runs(tokens);
  const std::vector<std::string> own_runs = sign_runs(tokenize_question(name));
  const pack::Procedure* own_procedure = pack::find_procedure(pack.procedures, reading.capability);
  for (const std::string& rival : rivals) {
    if (rival == reading.capability) continue;
    const StringSet theirs = name_word_set(capability_title(pack, rival).name);
    const std::vector<std::vector<std::string>> their_compounds = compound_words(pack, rival);
    const StringSet their_inputs = input_words(pack, rival);
    const std::vector<std::string> their_runs = sign_runs(tokenize_question(capability_title(pack, rival).name));
    bool told = false;
    for (const std::string& run : own_runs) {
      told |= contains_text(question_runs, run) && !contains_text(their_runs, run);
    }
    for (const std::vector<std::string>& compound : own_compounds) {
      told |= contains_run(words, compound) &&
              std::find(their_compounds.begin(), their_compounds.end(), compound) == their_compounds.end();
    }
    for (const std::string& word : own) {
      told |= theirs.count(word) == 0 && (their_inputs.count(word) == 0 || asked.count(word) != 0) &&
              question_words.count(word) != 0 && !is_method_word(word) && is_telling_word(index, word);
    }
    // The words of the asked result's meaning ("smallest" of the minimum
    // radius) tell it too, where no name or result of the rival has them.
    const StringSet their_results = output_words(pack, rival);
    for (const std::string& word : asked) {
      told |= theirs.count(word) == 0 && their_results.count(word) == 0 && their_inputs.count(word) == 0 &&
              question_words.count(word) != 0 && !is_method_word(word) && is_telling_word(index, word);
    }
    const pack::Procedure* their_procedure = pack::find_procedure(pack.procedures, rival);
    if (!told && own_procedure != nullptr && their_procedure != nullptr) {
      told = writes_telling_keyword(*own_procedure, *their_procedure, QuestionWords{tokens, words});
    }
    if (!told) return false;
  }
  return true;
}

// A complete reading however far behind that computes a result in the same
// unit with another value ("curve radius" by the exact and the simplified
// formula) competes: its lower score is no reason to hide the difference.
bool differs_in_value(const pack::Pack& pack, const std::optional<std::pair<std::string, double>>& best,
                      const Reading& other) {
  if (!best) return false;
  const std::optional<std::pair<std::string, double>> theirs = asked_result(pack, other);
  return theirs && theirs->first == best->first && !numbers_close(best->second, theirs->second, 1e-9);
}

// Every value the reading placed is one the other reading placed too.
bool reads_no_other_values(const Reading& reading, const Reading& other) {
  for (const auto& [symbol, value] : reading.inputs) {
    const JsonValue json = raw_input_json(value);
    auto same = [&](const std::pair<std::string, RawInput>& input) { return raw_input_json(input.second) == json; };
    if (std::none_of(other.inputs.begin(), other.inputs.end(), same)) return false;
  }
  return !reading.inputs.empty();
}

// The output of the procedure whose meaning says all the words of `asked`.
const pack::OutputSpec* output_saying(const pack::Procedure& procedure, const StringSet& asked) {
  for (const pack::OutputSpec& output : procedure.outputs) {
    const StringSet words = name_word_set(output.meaning);
    if (std::all_of(asked.begin(), asked.end(), [&](const std::string& w) { return words.count(w) != 0; })) {
      return &output;
    }
  }
  return nullptr;
}

// A reading that took the same values but doubts what is asked and would
// give the asked result (its words, its unit) with another value ("the curve
// radius" by the exact formula, whose result is the "minimum curve radius"):
// the complete reading cannot be answered alone.
bool doubted_rival_differs(const pack::Pack& pack, const std::optional<std::pair<std::string, double>>& best,
                           const Reading& best_reading, const Reading& other) {
  if (!best || other.complete() || !other.needs.empty() || other.unread != 0) return false;
  // Doubted only for not being told from the best reading, which the question
  // did tell from it ("exactly 4 minutes" of a constant service): no rival.
  if (other.doubts.size() == other.untold_from.size() &&
      std::any_of(other.untold_from.begin(), other.untold_from.end(),
                  [&](const UntoldFrom& untold) { return untold.key == best_reading.capability; })) {
    return false;
  }
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, other.capability);
  const StringSet asked = asked_output_words(pack, best_reading);
  if (procedure == nullptr || asked.empty() || !reads_no_other_values(other, best_reading)) return false;
  const pack::OutputSpec* output = output_saying(*procedure, asked);
  if (output == nullptr) return false;
  Reading rival = other;
  rival.target = output->symbol;
  const std::optional<std::pair<std::string, double>> theirs = asked_result(pack, rival);
  return theirs && theirs->first == best->first && !numbers_close(best->second, theirs->second, 1e-9);
}

// Readings, by capabilities not read yet, that take nothing but inputs the
// complete reading filled and give its asked result too: the exact curve
// formula for a radius asked of the simplified one by its symbol ("R for
// 80 km/h, e 0.06, f 0.14"), though its words ranked it low.
std::vector<Reading> sibling_readings(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                                      const std::vector<Reading>& readings, const Reading& best) {
  std::vector<Reading> siblings;
  const StringSet asked = asked_output_words(pack, best);
  if (asked.empty() || capability_title(pack, best.capability).kind == "formula") return siblings;
  auto filled = [&](const pack::InputSpec& input) {
    return std::any_of(best.inputs.begin(), best.inputs.end(),
                       [&](const auto& read) { return read.first == input.symbol; });
  };
  for (const pack::Procedure& procedure : pack.procedures) {
    const bool read = std::any_of(readings.begin(), readings.end(),
                                  [&](const Reading& r) { return r.capability == procedure.key; });
    if (read || procedure.inputs.empty() || !std::all_of(procedure.inputs.begin(), procedure.inputs.end(), filled)) continue;
    if (output_saying(procedure, asked) == nullptr) continue;
    siblings.push_back(read_with_capability(pack, index, procedure, tokens));
  }
  return siblings;
}

// Whether the asked words name the result the reading chose, in no word the
// capability lacks.
bool names_its_result(const pack::Pack& pack, const TokenList& asked, const Reading& reading) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure == nullptr || !reading.target || asks_in_foreign_words(reading)) return false;
  return std::any_of(procedure->outputs.begin(), procedure->outputs.end(), [&](const pack::OutputSpec& output) {
    return output.symbol == *reading.target && question_names_output(asked, output);
  });
}

// Every stated value placed and no input missing: only a doubt keeps it from solving.
bool placed_everything(const Reading& reading) {
  return reading.needs.empty() && reading.unread == 0 && !reading.inputs.empty();
}

// A reading that left no stated value unplaced and placed more values than
// the complete one, a count the complete one leaves as a word ("five
// inspection lanes" of the multi-server queue, where the single-server one
// reads the rates alone), read more of the question: doubted, it cannot say
// that the complete one is right.
bool doubted_reads_more(const pack::Pack& pack, const std::optional<std::pair<std::string, double>>& best_result,
                        const Reading& best, const Reading& other) {
  if (other.complete() || !placed_everything(other) || other.inputs.size() <= best.inputs.size()) return false;
  // Only where it gives the asked result ("one booth" of the multi-server
  // queue gives the single server's), and with another value or none.
  const pack::Procedure* own = pack::find_procedure(pack.procedures, best.capability);
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, other.capability);
  if (own == nullptr || procedure == nullptr) return false;
  const pack::OutputSpec* asked = output_named(*own, best.target);
  const pack::OutputSpec* theirs = output_named(*procedure, best.target);
  if (asked == nullptr || theirs == nullptr || theirs->label != asked->label) return false;
  Reading rival = other;
  rival.target = best.target;
  const std::optional<std::pair<std::string, double>> value = asked_result(pack, rival);
  return !best_result || !value || value->first != best_result->first ||
         !numbers_close(best_result->second, value->second, 1e-9);
}

// The question's normalised words as they tell capabilities apart.
StringSet telling_question_words(const TokenList& tokens) {
  StringSet words;
  for (const std::string& word : token_words(tokens)) {
    words.insert(normalize_word(extreme_of_symbol(word).value_or(word)));
    // An adverb says its adjective: "safely" names a safe speed.
    if (const std::optional<std::string> adjective = adjective_of_adverb(word)) words.insert(normalize_word(*adjective));
  }
  return words;
}

// AMBIGUOUS between the reading's capability and the others, its solve not shown.
JsonValue ambiguous_between(const pack::Pack& pack, const TokenList& tokens, const std::vector<std::string>& weighed,
                            const Reading& reading, const std::vector<std::string>& others) {
  JsonObject out = checked_answer(pack, tokens, weighed, reading, "reader", alternatives_json(pack, others));
  std::string keys = reading.capability;
  for (const std::string& key : others) keys += ", " + key;
  out.set("outcome", JsonValue::text("AMBIGUOUS"));
  out = without_member(out, "answer");
  out.set("message", JsonValue::text("This question can be read by several capabilities (" + keys + "): choose one."));
  return record(std::move(out));
}

// The capabilities that give the complete reading's asked result from the
// values it read, by another formula, whose telling words the question says
// too. The reading was told from them, or it would not be complete.
std::vector<std::string> same_result_rivals_named(const pack::Pack& pack, const AskIndex& index,
                                                  const TokenList& tokens, const Reading& reading) {
  std::vector<std::string> named;
  const pack::Procedure* own = pack::find_procedure(pack.procedures, reading.capability);
  if (own == nullptr) return named;
  const std::vector<std::string> text = token_words(tokens);
  const QuestionWords question{tokens, text};
  for (const SameResult& pair : same_result_rivals(pack, index.same_results, reading)) {
    const pack::Procedure* rival = pack::find_procedure(pack.procedures, pair.rival);
    if (rival == nullptr) continue;
    if (telling_word(*rival, *own, question, output_named(*rival, pair.rival_output)).said) named.push_back(pair.rival);
  }
  return named;
}

// Complete but for the capabilities with the same inputs, or the same
// result from the same values, that the question does not tell it from.
bool complete_but_untold(const Reading& reading) {
  return reading.needs.empty() && reading.unread == 0 && !reading.untold_from.empty() &&
         reading.doubts.size() == reading.untold_from.size();
}

// The reading of a capability for the question: the one weighed, else read now.
Reading reading_of(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                   const std::vector<Reading>& readings, const std::string& key) {
  const auto read = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.capability == key; });
  if (read != readings.end()) return *read;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key);
  return procedure == nullptr ? Reading{} : read_with_capability(pack, index, *procedure, tokens);
}

// The capabilities a reading complete but untold from them could be, each
// read as completely: the question reads as any of them.
std::vector<std::string> untold_alike(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                                      const std::vector<Reading>& readings, const Reading& reading) {
  std::vector<std::string> alike;
  if (!complete_but_untold(reading)) return alike;
  for (const UntoldFrom& untold : reading.untold_from) {
    if (complete_but_untold(reading_of(pack, index, tokens, readings, untold.key))) alike.push_back(untold.key);
  }
  return alike;
}

// What a capability's computation says of a reading's values: its outcome and message.
SolveResponse solved(const pack::Pack& pack, const Reading& reading) {
  const std::vector<NamedInput> named(reading.inputs.begin(), reading.inputs.end());
  return solve(pack, reading.capability, named, std::nullopt);
}

// Why a capability's computation refuses values, without its name before
// it and the full stop after it ("a sag curve needs g2 > g1").
std::string refusal_reason(const pack::Pack& pack, const std::string& key, std::string message) {
  const std::string opening = capability_title(pack, key).name + ": ";
  if (message.rfind(opening, 0) == 0) message.erase(0, opening.size());
  while (!message.empty() && message.back() == '.') message.pop_back();
  return message;
}

// Where the words fit several capabilities alike, the values may still tell
// them: a crest curve needs the grade to fall, a sag curve to rise. A
// reading complete but for rivals that read the very values too and whose
// computation refuses them, while its own takes them, is told from them: the
// answer says why each rival was not read, and the rivals are no readings
// of the question. Where a rival takes the values too, nothing changes: the
// question is asked back as before.
// Whether the rival's inputs could hold every value the reading placed: an
// input of the same kind, or of the kind's dimension, for each, one apiece.
bool inputs_hold_values_of(const pack::Pack& pack, const pack::Procedure& rival, const Reading& reading) {
  const pack::Procedure* own = pack::find_procedure(pack.procedures, reading.capability);
  if (own == nullptr) return true;
  auto alike = [&](const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto first = pack.kinds.find(a);
    const auto second = pack.kinds.find(b);
    return first != pack.kinds.end() && second != pack.kinds.end() && units::dimension_eq(first->second.dim, second->second.dim);
  };
  std::vector<bool> used(rival.inputs.size(), false);
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::InputSpec* placed = input_of_symbol(*own, symbol);
    if (placed == nullptr) return true;
    bool held = false;
    for (std::size_t k = 0; k < rival.inputs.size() && !held; ++k) {
      if (used[k] || rival.inputs[k].type != placed->type || !alike(rival.inputs[k].kind, placed->kind)) continue;
      used[k] = true;
      held = true;
    }
    if (!held) return false;
  }
  return true;
}

// A complete rival read after the answered reading that read every value it
// read, and whose computation refuses them ("the final speed must exceed the
// initial speed" of a stop "to rest"), is no reading of the question: of the
// two the words fit, only the answered one takes the values given. Why, for
// the answer's note.
std::optional<std::string> values_refused_by(const pack::Pack& pack, const Reading& best, const Reading& rival) {
  if (!placed_everything(rival) || !reads_no_other_values(best, rival)) return std::nullopt;
  const SolveResponse theirs = solved(pack, rival);
  if (theirs.outcome != "INVALID_INPUT") return std::nullopt;
  return "the values do not fit " + capability_title(pack, rival.capability).name + ": " +
         refusal_reason(pack, rival.capability, theirs.message);
}

void tell_apart_by_values(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                          std::vector<Reading>& readings) {
  std::vector<std::string> refused;
  for (Reading& reading : readings) {
    if (!complete_but_untold(reading) || solved(pack, reading).outcome != "SOLVED") continue;
    std::vector<std::string> notes;
    for (const UntoldFrom& untold : reading.untold_from) {
      const Reading rival = reading_of(pack, index, tokens, readings, untold.key);
      // Of the two the words fit, only this one's inputs take every value given.
      const pack::Procedure* other = pack::find_procedure(pack.procedures, untold.key);
      if (!rival.capability.empty() && rival.unread > 0 && other != nullptr &&
          !inputs_hold_values_of(pack, *other, reading)) {
        notes.push_back("the values do not fit " + capability_title(pack, rival.capability).name +
                        ": it has no input for every value given");
        continue;
      }
      // The rival read the very values, each where its own inputs take it.
      if (rival.capability.empty() || !reads_no_other_values(rival, reading)) break;
      std::optional<std::string> refused_note = values_refused_by(pack, reading, rival);
      if (!refused_note) break;
      notes.push_back(std::move(*refused_note));
    }
    if (notes.size() != reading.untold_from.size()) continue;
    for (const UntoldFrom& untold : reading.untold_from) {
      std::erase(reading.doubts, untold.doubt);
      refused.push_back(untold.key);
    }
    reading.untold_from.clear();
    reading.notes.insert(reading.notes.end(), notes.begin(), notes.end());
  }
  std::erase_if(readings, [&](const Reading& r) { return contains_text(refused, r.capability); });
}

// "one every 3 s; vf 80 km/h, kj 120 veh/km. which densities give that
// flow?": of complete rivals the words do not tell apart, the one that read
// every value each other read and more, which no other's inputs could hold,
// is answered, saying why each other was not read.
std::optional<Reading> only_one_taking_every_value(const pack::Pack& pack, const std::vector<Reading>& readings,
                                                   const std::vector<std::string>& rivals) {
  std::vector<const Reading*> complete;
  for (const Reading& reading : readings) {
    if (reading.complete() && contains_text(rivals, reading.capability)) complete.push_back(&reading);
  }
  if (complete.size() != rivals.size()) return std::nullopt;
  std::optional<Reading> taking;
  for (const Reading* reading : complete) {
    std::vector<std::string> notes;
    for (const Reading* other : complete) {
      if (other == reading) continue;
      const pack::Procedure* theirs = pack::find_procedure(pack.procedures, other->capability);
      if (theirs == nullptr || other->inputs.size() >= reading->inputs.size() || !reads_no_other_values(*other, *reading) ||
          inputs_hold_values_of(pack, *theirs, *reading)) {
        break;
      }
      notes.push_back("the values do not fit " + capability_title(pack, other->capability).name +
                      ": it has no input for every value given");
    }
    if (notes.size() + 1 != complete.size()) continue;
    if (taking) return std::nullopt;
    taking = *reading;
    taking->notes.insert(taking->notes.end(), notes.begin(), notes.end());
  }
  return taking;
}

// A reading ranked well above the complete one that placed every stated
// value and is held back only by its doubts about values the complete one
// reads too ("110 km/h per approach" is no design speed, yet an approach
// speed): what a value is per or of never chooses the capability, so the
// question is asked back with that reading's doubts.
const Reading* held_back_above(const std::vector<Reading>& readings, std::vector<Reading>::const_iterator complete) {
  for (auto it = readings.begin(); it != complete; ++it) {
    if (it->score < complete->score * kHeldBackLead) continue;
    const bool only_value_doubts = !it->doubted.empty() && it->doubts.size() <= it->doubted.size();
    if (!placed_everything(*it) || !only_value_doubts) continue;
    const bool read_alike = std::all_of(it->doubted.begin(), it->doubted.end(), [&](const DoubtedInput& doubted) {
      const auto held = std::find_if(it->inputs.begin(), it->inputs.end(),
                                     [&](const auto& input) { return input.first == doubted.symbol; });
      return held != it->inputs.end() &&
             std::any_of(complete->inputs.begin(), complete->inputs.end(), [&](const auto& input) {
               return raw_input_text(input.second) == raw_input_text(held->second);
             });
    });
    if (read_alike) return &*it;
  }
  return nullptr;
}

// "c_s = 1500 N·s/m", "f 1.5 Hz": a value written after the symbol of an input.
bool labels_a_value(const TokenList& tokens, const std::string& symbol) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || tokens[i].text != symbol) continue;
    const std::size_t value = tokens[i + 1].text == "=" || tokens[i + 1].text == ":" ? i + 2 : i + 1;
    if (value < tokens.size() && tokens[value].kind == TokenKind::Number) return true;
  }
  return false;
}

// The values tell the complete reading from one ahead of it: the one ahead
// left a stated value unplaced where the complete one, which the words fit
// (its result named, its capability in evidence), took every value given ("five or more go by in one
// minute": the count of arrivals). A bound the
// question sets on the result ("five or more") is a value given too: a
// complete reading whose results compare nothing did not take it, where the
// reading ahead did ("a bay of 5 cars ... five or more arrive"). Or the
// complete one has an input of a symbol the question writes a value with
// ("c_s = 1500") that the one ahead lacks.
bool values_tell_apart(const pack::Pack& pack, const TokenList& tokens, const Reading& complete, bool complete_fits,
                       const Reading& ahead) {
  if (ahead.unread == 0) return false;
  const pack::Procedure* own = pack::find_procedure(pack.procedures, complete.capability);
  const pack::Procedure* theirs = pack::find_procedure(pack.procedures, ahead.capability);
  if (own == nullptr || theirs == nullptr) return false;
  if (complete_fits && (!asked_comparison(*theirs, tokens).output || asked_comparison(*own, tokens).output)) return true;
  return std::any_of(own->inputs.begin(), own->inputs.end(), [&](const pack::InputSpec& input) {
    return input_of_symbol(*theirs, input.symbol) == nullptr && labels_a_value(tokens, input.symbol);
  });
}

JsonValue decide(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                 const std::vector<RankedCapability>& candidates, std::vector<Reading>& readings) {
  const std::vector<std::string> weighed = capabilities_of(readings);
  auto first_complete =
      std::find_if(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); });
  if (first_complete == readings.end()) {
    // Only a capability that the question gives evidence for is offered.
    // A question about a vehicle, road or trip that names the result a reading
    // gives and states values it placed ("a car brakes from 70 mph: how far?")
    // is that capability's, though it lacks an input.
    const bool own_subject = names_own_subject(tokens);
    auto asks_its_result = [&](const Reading& r) {
      return own_subject && r.target && !r.inputs.empty() && r.unread == 0 && r.doubts.empty();
    };
    auto offerable = [&](const Reading& r) {
      return (has_own_evidence(pack, index, tokens, r) || asks_its_result(r)) &&
             !is_about_another_field(pack, index, tokens, r);
    };
    auto offered = std::find_if(readings.begin(), readings.end(), offerable);
    // One close behind that placed every stated value and needs no more
    // reads the question better than one that lacks inputs or values, and
    // of two alike, one whose result the asked words name ("how long must
    // the curve be": its length).
    if (offered != readings.end()) {
      const float lead = offered->score;
      const TokenList asked = leading_asked_clause(tokens);
      auto fit = [&](const Reading& r) { return 2 * placed_everything(r) + names_its_result(pack, asked, r); };
      for (auto it = offered + 1; it != readings.end(); ++it) {
        if (it->score * kTopLead > lead && fit(*it) > fit(*offered) && offerable(*it)) offered = it;
      }
    }
    if (offered == readings.end()) {
      return out_of_scope(pack, index, candidates, "");
    }
    // Read whole by capabilities the question does not tell apart: it asks which.
    if (const std::vector<std::string> alike = untold_alike(pack, index, tokens, readings, *offered); !alike.empty()) {
      return ambiguous_between(pack, tokens, weighed, *offered, alike);
    }
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < readings.size() && keys.size() < kMostAlternatives; ++k) {
      if (readings[k].capability != offered->capability) keys.push_back(readings[k].capability);
    }
    return record(checked_answer(pack, tokens, weighed, *offered, "reader", alternatives_json(pack, keys)));
  }
  if (const Reading* above = held_back_above(readings, first_complete)) {
    return record(checked_answer(pack, tokens, weighed, *above, "reader", alternatives_json(pack, {first_complete->capability})));
  }
  const Reading& best = *first_complete;
  std::vector<std::string> competing;
  std::optional<std::optional<std::pair<std::string, double>>> best_result;  // solved once, when needed
  for (auto it = readings.begin(); it != readings.end(); ++it) {
    if (it == first_complete) continue;
    if (!best_result) best_result = asked_result(pack, best);
    if (doubted_rival_differs(pack, *best_result, best, *it) || doubted_reads_more(pack, *best_result, best, *it)) {
      competing.push_back(it->capability);
      continue;
    }
    if (!it->complete() || it < first_complete) continue;
    if (*best_result) {
      if (std::optional<std::string> refused = values_refused_by(pack, best, *it)) {
        first_complete->notes.push_back(std::move(*refused));
        continue;
      }
    }
    if (is_alternative(pack, best, *it) ? gives_another_result(pack, *best_result, *it)
                                        : differs_in_value(pack, *best_result, *it)) {
      competing.push_back(it->capability);
    }
  }
  for (const Reading& sibling : sibling_readings(pack, index, tokens, readings, best)) {
    if (!best_result) best_result = asked_result(pack, best);
    if (doubted_rival_differs(pack, *best_result, best, sibling) ||
        (sibling.complete() && differs_in_value(pack, *best_result, sibling))) {
      competing.push_back(sibling.capability);
    }
  }
  // A capability that gives the asked result from the very values read, by
  // another formula, and that the question names too ("safe speed by e +
  // f"): the question names both, and the user chooses.
  const std::vector<std::string> named_too = same_result_rivals_named(pack, index, tokens, best);
  if (!named_too.empty()) {
    for (const std::string& key : named_too) {
      if (!contains_text(competing, key)) competing.push_back(key);
    }
    return ambiguous_between(pack, tokens, weighed, best, competing);
  }
  if (!competing.empty()) {
    // The one reading whose name the question tells from every rival's is the answer.
    std::vector<std::string> rivals = competing;
    rivals.insert(rivals.begin(), best.capability);
    const StringSet question_words = telling_question_words(tokens);
    std::vector<const Reading*> told;
    for (const Reading& reading : readings) {
      const bool rival = std::find(rivals.begin(), rivals.end(), reading.capability) != rivals.end();
      if (rival && reading.complete() && question_tells_apart(pack, index, tokens, question_words, reading, rivals)) {
        told.push_back(&reading);
      }
    }
    if (told.size() == 1) return record(checked_answer(pack, tokens, weighed, *told.front(), "reader", {}));
    if (std::optional<Reading> taking = only_one_taking_every_value(pack, readings, rivals)) {
      return record(checked_answer(pack, tokens, weighed, std::move(*taking), "reader", {}));
    }
    return ambiguous_between(pack, tokens, weighed, best, competing);
  }
  // Only a reading ahead that names the asked result and took some of the
  // stated values rivals the complete one; one that does neither is no
  // reading of this question ("aerodynamic drag" is no stopping distance).
  // One far ahead that placed every stated value and doubts only which result
  // is asked rivals it too, when the asked words do not name the complete
  // one's result ("tram stops 2 km apart, ... how long is the run": a running
  // time that lacks the braking rate, not an overtaking).
  const bool best_named = names_its_result(pack, leading_asked_clause(tokens), best);
  // The words fit the complete reading: they name its result and give evidence of its capability.
  const bool best_fits = best_named && has_own_evidence(pack, index, tokens, best);
  auto rival = std::find_if(readings.begin(), first_complete, [&](const Reading& r) {
    if (r.inputs.empty() || values_tell_apart(pack, tokens, best, best_fits, r)) return false;
    if (r.target) return true;
    // Nor one with no result of the kind a "how" question asks ("how far": a
    // headway is no length).
    const pack::Procedure* procedure = pack::find_procedure(pack.procedures, r.capability);
    if (procedure != nullptr && !gives_result_asked_how(pack, *procedure, tokens)) return false;
    return !best_named && r.unread == 0 && r.doubts.size() <= 1 && r.score > kTopLead * best.score;
  });
  if (rival == first_complete || best.score * kTopLead > rival->score) {
    return record(checked_answer(pack, tokens, weighed, best, "reader", {}));
  }
  const Reading& top_rival = *rival;
  // A question that names the reading ahead ("yellow") and not the complete
  // one asks back for what the reading ahead lacks.
  const StringSet question_words = telling_question_words(tokens);
  const std::vector<std::string> pair{top_rival.capability, best.capability};
  if (question_tells_apart(pack, index, tokens, question_words, top_rival, pair) &&
      !question_tells_apart(pack, index, tokens, question_words, best, pair)) {
    return record(checked_answer(pack, tokens, weighed, top_rival, "reader", alternatives_json(pack, {best.capability})));
  }
  // Told by neither's words, the only one whose inputs take every value
  // given is read (its asked words are its own, or it would not be
  // complete), and the answer names it: the one ahead lacks inputs, left a
  // value whose unit none of its inputs takes, and doubts nothing else. Where
  // both could take them, or the one ahead lacks only a place for a value
  // ("what distance is covered after the brakes are applied" beside a
  // reaction time) or doubts what is asked, it asks.
  const pack::Procedure* own = pack::find_procedure(pack.procedures, best.capability);
  const pack::Procedure* theirs = pack::find_procedure(pack.procedures, top_rival.capability);
  const bool lacks_and_leaves = top_rival.unread > 0 && !top_rival.needs.empty() && top_rival.doubts.empty();
  if (lacks_and_leaves && own != nullptr && theirs != nullptr && units_tell_apart(pack, tokens, *own, *theirs)) {
    Reading taking = best;
    taking.notes.push_back("the values do not fit " + capability_title(pack, top_rival.capability).name +
                           ": it has no input for every value given");
    return record(checked_answer(pack, tokens, weighed, std::move(taking), "reader",
                                 alternatives_json(pack, {top_rival.capability})));
  }
  JsonObject out = checked_answer(pack, tokens, weighed, top_rival, "reader", alternatives_json(pack, {best.capability}));
  out.set("outcome", JsonValue::text("AMBIGUOUS"));
  out = without_member(out, "answer");
  out.set("message", JsonValue::text("This could be " + capability_title(pack, top_rival.capability).name + " or " +
                                     capability_title(pack, best.capability).name + ": choose one."));
  return record(std::move(out));
}

// "hi, need the SSD ...": a greeting that opens the question names nothing
// asked; read from the word after it (and its comma or colon).
TokenList without_greeting(TokenList tokens) {
  static const std::unordered_set<std::string_view> greetings{"hi", "hello", "hey", "hiya", "greetings"};
  if (tokens.size() < 3 || tokens[0].kind != TokenKind::Word || greetings.count(tokens[0].lower) == 0) return tokens;
  std::size_t cut = 1;
  // "Hi Jo, ...", "Hello Dr Smith: ...": the name greeted, up to its mark.
  auto capitalised = [](const Token& word) {
    std::size_t at = 0;
    return word.kind == TokenKind::Word && is_uppercase(utf8_decode_next(word.text, at));
  };
  std::size_t name = 1;
  while (name < 3 && name + 1 < tokens.size() && capitalised(tokens[name])) ++name;
  if (name > 1 && (tokens[name].text == "," || tokens[name].text == ":" || tokens[name].text == "!")) cut = name;
  if (tokens[cut].kind == TokenKind::Symbol &&
      (tokens[cut].text == "," || tokens[cut].text == ":" || tokens[cut].text == "!")) {
    ++cut;
  }
  tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(cut));
  tokens.front().space_before = true;
  return tokens;
}

// The marks of an exam's parts, each sequence in order.
const std::vector<std::vector<std::string_view>> kPartMarks{{"a", "b", "c", "d", "e", "f"},
                                                            {"i", "ii", "iii", "iv", "v", "vi"},
                                                            {"1", "2", "3", "4", "5", "6"}};

// The mark after this one in its sequence ("b" after "a", "ii" after "i").
std::string_view next_part_mark(std::string_view mark) {
  for (const std::vector<std::string_view>& marks : kPartMarks) {
    const auto at = std::find(marks.begin(), marks.end(), mark);
    if (at != marks.end() && at + 1 != marks.end()) return *(at + 1);
  }
  return {};
}

struct PartMark {
  std::size_t length = 0;  // tokens: 3 for "(a)", 2 for "a)"
  std::string_view mark;
  bool inside_clause = false;  // "... Poisson (b) service ...": it parts two clauses
};

// "(a)", "b)", "(ii)", "(2)" before a word: the mark of an exam's part, where
// a clause opens (at the start, after a sentence's end, a comma, a colon,
// "and" or a question word), or wherever the mark after the last one stands
// ("... Poisson (b) service rate ...").
PartMark part_mark_at(const TokenList& tokens, std::size_t i, std::string_view expected) {
  auto mark_of = [&](const Token& token) -> std::string_view {
    for (const std::vector<std::string_view>& marks : kPartMarks) {
      const auto at = std::find(marks.begin(), marks.end(), token.lower);
      if (at != marks.end() && (token.kind == TokenKind::Word || token.kind == TokenKind::Number)) return *at;
    }
    return {};
  };
  auto closes = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Symbol && tokens[k].text == ")"; };
  PartMark found;
  if (tokens[i].text == "(" && i + 2 < tokens.size() && !mark_of(tokens[i + 1]).empty() && closes(i + 2)) {
    found = PartMark{3, mark_of(tokens[i + 1])};
  } else if (!mark_of(tokens[i]).empty() && closes(i + 1) && (i == 0 || tokens[i - 1].text != "(")) {
    found = PartMark{2, mark_of(tokens[i])};
  }
  if (found.length == 0 || i + found.length >= tokens.size() || tokens[i + found.length].kind != TokenKind::Word) {
    return {};
  }
  if (i == 0) return found;
  const Token& before = tokens[i - 1];
  // "... 6.5 m/s^2. (a) Find": the full stop may end the number before it.
  const bool number_ends = before.kind == TokenKind::Number && before.text.ends_with('.');
  const bool opens = is_sentence_end(before) || number_ends ||
                     (before.kind == TokenKind::Symbol && (before.text == "," || before.text == ":")) ||
                     (before.kind == TokenKind::Word && (before.lower == "and" || is_question_word(before.lower)));
  if (opens) return found;
  if (found.mark != expected) return {};
  found.inside_clause = true;
  return found;
}

// "A car brakes ... . (a) Find the braking distance. (b) Find the braking
// time.", "find (a) the SSD and (b) the reaction distance": the marks of an
// exam's parts name nothing; each part reads as the clause it is.
TokenList without_part_marks(const TokenList& tokens) {
  TokenList kept;
  kept.reserve(tokens.size());
  std::string_view expected;
  bool spaced = false;  // the space before a dropped mark, for the word after it
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const PartMark mark = part_mark_at(tokens, i, expected); mark.length != 0) {
      expected = next_part_mark(mark.mark);
      spaced = tokens[i].space_before || kept.empty();
      if (mark.inside_clause) {
        Token comma = tokens[i];
        comma.kind = TokenKind::Symbol;
        comma.text = comma.lower = ",";
        comma.space_before = false;
        kept.push_back(std::move(comma));
        spaced = true;
      }
      i += mark.length - 1;
      continue;
    }
    kept.push_back(tokens[i]);
    if (spaced) kept.back().space_before = true;
    spaced = false;
  }
  return kept;
}

}  // namespace

namespace {

// A question read into tokens, with what every reading of it shares; or the
// record of a question that cannot be read at all.
struct PreparedQuestion {
  std::optional<JsonValue> refused;
  std::shared_ptr<const AskIndex> index;
  TokenList tokens;
  std::size_t start = 0;
  std::size_t end = 0;
  // Doubts of the whole question: a number that reads no one value, a gravity
  // other than the one the capabilities use. No reading is solved with them.
  std::vector<std::string> question_doubts;
  std::string set_aside_said;
  // What the question's writer took back or struck out, said with every answer.
  std::vector<std::string> question_notes;
};

PreparedQuestion prepare_question(const pack::Pack& pack, std::string_view question) {
  PreparedQuestion prepared;
  if (utf8_char_count(question) > kLongestQuestion) {
    prepared.refused = record(outcome_json("INVALID_INPUT", "The question is longer than 2000 characters."));
    return prepared;
  }
  std::vector<std::string>& question_doubts = prepared.question_doubts;
  prepared.index = ask_index_for_model(pack);
  const std::shared_ptr<const AskIndex>& index = prepared.index;
  // Every path below reads the values as the value reader has read them, a
  // pasted table as the lists of its columns, and none reads a number that is
  // no quantity (a date, a phone number, an e-mail's header): the answer says
  // what was set aside.
  std::vector<std::string> set_aside;
  std::vector<std::string>& question_notes = prepared.question_notes;
  const std::string text =
      with_mail_layout_read(without_struck_text(plain_typography(question), question_notes), set_aside);
  prepared.tokens = with_values_read(
      without_part_marks(without_greeting(without_values_taken_back(
          without_temperatures_no_input_takes(pack, without_labels_of_parts(pack, without_numbers_not_quantities(without_formulas_of_blanks(
              without_gravity_statements(
                  with_chained_names_stated(with_number_words_read(with_glued_names_parted(
                      with_misspellings_read(*index, tokenize_question(with_pasted_tables_read(
                          pack, with_labelled_lines_read(pack, text, question_doubts), question_doubts)), question_notes,
                          [&index](const TokenList& typed) { return capability_ranked_first(*index, typed); }),
                      [&index](std::string_view letters, const Token& word, const Token* before) {
                        return glued_name_of_value(*index, letters, word, before);
                      }))),
                  question_doubts),
              set_aside), set_aside), set_aside), set_aside),
          question_notes, question_doubts))),
      [&index](const Token& word) { return reads_word(*index, word); }, question_doubts);
  prepared.set_aside_said = set_aside_note(set_aside);
  for (const Token& token : prepared.tokens) {
    if (std::optional<std::string> doubt = unreadable_number_doubt(token)) question_doubts.push_back(std::move(*doubt));
  }
  if (prepared.tokens.size() >= kMaxTokens) {
    prepared.refused = record(outcome_json("INVALID_INPUT", "The question is too long to read."));
  } else if (prepared.tokens.empty()) {
    prepared.refused =
        record(outcome_json("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."));
  } else {
    std::tie(prepared.start, prepared.end) = trim_question_tokens(prepared.tokens);
  }
  return prepared;
}

// One generic reading of the question for a procedure, with the relation
// reader's wording notes.
Reading generic_reading(const pack::Pack& pack, const PreparedQuestion& prepared, const pack::Procedure& procedure,
                        float score, const std::vector<std::string>& notes) {
  Reading reading = read_with_capability(pack, *prepared.index, procedure, prepared.tokens);
  reading.score = score + reading.fit;
  for (const std::string& note : notes) {
    if (note.rfind("the wording", 0) == 0) reading.doubts.push_back(note);
  }
  return reading;
}

// What the whole question says against every reading of it: a negation, its
// own doubts, what it set aside.
void add_question_doubts(const pack::Pack& pack, const PreparedQuestion& prepared, const std::vector<std::string>& words,
                         Reading& reading) {
  if (std::optional<std::string> word = negation_not_read(pack, reading, prepared.tokens, words)) {
    reading.doubts.push_back("the word '" + *word + "' changes the meaning in a way this reader does not read");
  }
  reading.doubts.insert(reading.doubts.end(), prepared.question_doubts.begin(), prepared.question_doubts.end());
  reading.notes.insert(reading.notes.end(), prepared.question_notes.begin(), prepared.question_notes.end());
  reading.set_aside = prepared.set_aside_said;
}

// The checks of the values a reading placed: a bound the result does not
// give, a bound on a list entry, a value named as another input of its kind.
struct ValueChecks {
  std::optional<ValueDoubt> bound_not_of_result;
  std::optional<ValueDoubt> bound_on_list_entry;
  std::optional<ValueDoubt> named_as_sibling;
};

ValueChecks check_values(const pack::Pack& pack, const PreparedQuestion& prepared, const pack::Procedure& procedure,
                         const Reading& reading) {
  const TokenList& tokens = prepared.tokens;
  return ValueChecks{bound_not_of_result(procedure, reading, tokens), bound_on_list_entry(procedure, reading, tokens),
                     value_named_as_sibling_input(procedure, *prepared.index, pack, reading, tokens)};
}

// The checks of a reading's values against the question: qualifiers beside
// them; for a reading otherwise complete, the asked result, bounds and values
// named as another input. A reading already incomplete keeps its doubts as
// they are, for the choice between readings, but a value the checks doubt is
// still no input's ("free-flow speed" read as Greenberg's optimum speed), and
// its field says why.
void check_read_values(const pack::Pack& pack, const PreparedQuestion& prepared, Reading& reading) {
  const TokenList& tokens = prepared.tokens;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure == nullptr) return;
  // Complete or not: a value read with a qualifier it cannot apply fills no form.
  read_value_qualifiers(*procedure, reading, tokens);
  // Every check sees the reading as it was read; their doubts are added after.
  ValueChecks values = check_values(pack, prepared, *procedure, reading);
  if (!reading.complete()) {
    for (const std::optional<ValueDoubt>* doubt :
         {&values.bound_not_of_result, &values.bound_on_list_entry, &values.named_as_sibling}) {
      if (*doubt) hold_back_value(reading, (*doubt)->symbol, (*doubt)->said_beside());
    }
    return;
  }
  const std::optional<std::string> asked_doubts[] = {asked_unit_not_of_result(pack, *procedure, reading, tokens),
                                                     asked_words_name_another_result(*procedure, reading, tokens),
                                                     asked_head_names_another_result(pack, *procedure, reading, tokens),
                                                     asked_words_contradict_result(*procedure, reading, tokens),
                                                     asked_alternative_not_of_result(*procedure, reading, tokens),
                                                     asked_words_name_another_quantity(pack, *procedure, reading, tokens),
                                                     ordinal_not_of_result(*procedure, reading, tokens),
                                                     choice_named_but_unread(*procedure, reading, tokens),
                                                     one_pair_of_a_matrix(*procedure, reading, tokens),
                                                     earlier_question_asks_another_result(*procedure, reading, tokens),
                                                     result_named_as_reference(pack, *procedure, reading, tokens)};
  if (values.bound_not_of_result) doubt_value(reading, *values.bound_not_of_result);
  if (values.bound_on_list_entry) doubt_value(reading, *values.bound_on_list_entry);
  for (const std::optional<std::string>& doubt : asked_doubts) {
    if (doubt) reading.doubts.push_back(*doubt);
  }
  if (values.named_as_sibling) doubt_value(reading, *values.named_as_sibling);
  for (std::string& note : bound_notes(*procedure, reading, tokens)) reading.notes.push_back(std::move(note));
}

void check_bare_numbers(const pack::Pack& pack, const PreparedQuestion& prepared, Reading& reading) {
  if (reading.complete() && read_from_bare_numbers(pack, *prepared.index, prepared.tokens, reading)) {
    reading.doubts.push_back("the question states no unit and no word of this capability");
  }
}

}  // namespace

// A capability the words rank too low to be read is read last of those read.
void read_among_candidates(std::size_t capability, std::vector<RankedCapability>& candidates) {
  std::size_t read = 0;
  while (read < candidates.size() && read < kMostCandidatesRead &&
         candidates[read].score >= candidates.front().score * kCandidateShare) {
    if (candidates[read].index == capability) return;
    ++read;
  }
  std::erase_if(candidates, [&](const RankedCapability& candidate) { return candidate.index == capability; });
  const std::size_t at = std::min(read, kMostCandidatesRead - 1);
  const float score = at == 0 ? 1.0f : candidates[at - 1].score;
  candidates.insert(candidates.begin() + static_cast<std::ptrdiff_t>(at), RankedCapability{capability, score});
}

JsonValue answer_question(const pack::Pack& pack, std::string_view question) {
  const PreparedQuestion prepared = prepare_question(pack, question);
  if (prepared.refused) return *prepared.refused;
  const AskIndex& index = *prepared.index;
  const TokenList& tokens = prepared.tokens;
  if (prepared.question_doubts.empty()) {
    if (std::optional<JsonValue> documented =
            answer_from_forms(pack, index, tokens, prepared.start, prepared.end, prepared.set_aside_said,
                              prepared.question_notes)) {
      return *documented;
    }
  }

  std::vector<RankedCapability> candidates = rank_capabilities(index, ranking_words(tokens, prepared.start, prepared.end));
  // A queue named by its notation ("M/D/1") is the capability read.
  const std::optional<std::size_t> named = capability_named_by_notation(index, tokens);
  if (named) candidates = {RankedCapability{*named, candidates.empty() ? 1.0f : candidates.front().score}};
  // The one capability whose symbols the question writes ("lf = 1.05 m ... → Wf") is read, whatever its words.
  if (const std::optional<std::size_t> symbols = capability_of_written_symbols(pack, index, tokens); symbols && !named) {
    read_among_candidates(*symbols, candidates);
  }
  if (candidates.empty()) {
    return record(outcome_json("UNRECOGNIZED_FORMAT",
                               "No capability of this model matches these words. Search the capabilities or use one "
                               "of the documented examples."));
  }
  // Values and units fit inputs of any field: a question about a turbine or a
  // file transfer is refused whatever its numbers would fill.
  if (!named) {
    if (const std::optional<std::string> subject = subject_of_another_field(index, tokens)) {
      return out_of_scope(pack, index, candidates,
                          " (it speaks of '" + *subject + "' and of no vehicle, road, traffic or trip)");
    }
  }
  // Relation readings come first; a model without relations has none.
  std::vector<Reading> readings;
  std::vector<std::string> notes;
  if (!pack.relations.empty()) {
    RelationReadings relation_readings = read_context_terms(pack, index, tokens, candidates);
    readings = std::move(relation_readings.readings);
    notes = std::move(relation_readings.notes);
  }
  const float threshold = candidates.front().score * kCandidateShare;
  for (std::size_t k = 0; k < candidates.size() && k < kMostCandidatesRead; ++k) {
    if (candidates[k].score < threshold) break;
    const pack::Procedure* procedure = pack::find_procedure(pack.procedures, index.capabilities[candidates[k].index].key);
    if (procedure == nullptr) continue;
    readings.push_back(generic_reading(pack, prepared, *procedure, candidates[k].score, notes));
  }
  if (readings.size() >= 2) sort_readings(readings);
  const std::vector<std::string> words = token_words(tokens);
  for (Reading& reading : readings) add_question_doubts(pack, prepared, words, reading);
  if (!pack.relations.empty() && !readings.empty()) {
    auto is_relation = [&](const Reading& r) { return capability_title(pack, r.capability).kind == "formula"; };
    for (const Reading& reading : readings) {
      if (reading.complete() && is_relation(reading)) {
        readings.erase(std::remove_if(readings.begin(), readings.end(), [&](const Reading& r) { return !is_relation(r); }),
                       readings.end());
        break;
      }
    }
  }
  for (Reading& reading : readings) check_read_values(pack, prepared, reading);
  for (Reading& reading : readings) check_bare_numbers(pack, prepared, reading);
  tell_apart_by_values(pack, index, tokens, readings);
  write_diagnostics(readings);
  if (readings.empty()) {
    std::string detail;
    if (!notes.empty()) {
      detail = " (";
      for (std::size_t k = 0; k < notes.size(); ++k) detail += (k ? "; " : "") + notes[k];
      detail += ")";
    }
    return out_of_scope(pack, index, candidates, detail);
  }
  return decide(pack, index, tokens, candidates, readings);
}

JsonValue answer_question_as(const pack::Pack& pack, std::string_view question, std::string_view key) {
  const PreparedQuestion prepared = prepare_question(pack, question);
  if (prepared.refused) return *prepared.refused;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key);
  if (procedure == nullptr) {
    const CapabilityTitle title = capability_title(pack, key);
    if (title.kind.empty()) {
      return record(outcome_json("INVALID_INPUT", "No capability of this model is called '" + std::string(key) + "'."));
    }
    // A relation is read among the question's relation readings; the choice keeps only its own.
    JsonValue answer = answer_question(pack, question);
    const JsonValue* capability = answer.find("capability");
    if (capability != nullptr && capability->is_string() && *capability->as_string() == key) return answer;
    return record(outcome_json("NEEDS_INPUT", "The question does not read as " + title.name +
                                                  ": give its values in the form."));
  }
  // The documented question of this capability, typed in its shape, reads as documented.
  if (prepared.question_doubts.empty()) {
    std::optional<JsonValue> documented =
        answer_from_forms(pack, *prepared.index, prepared.tokens, prepared.start, prepared.end, prepared.set_aside_said,
                              prepared.question_notes);
    const JsonValue* capability = documented ? documented->find("capability") : nullptr;
    if (capability != nullptr && capability->is_string() && *capability->as_string() == key) return *documented;
  }
  Reading reading = generic_reading(pack, prepared, *procedure, 0.0f, {});
  // Chosen by name, the capability is told from those the question alone did not tell it from.
  for (const UntoldFrom& untold : reading.untold_from) {
    const auto said = std::find(reading.doubts.begin(), reading.doubts.end(), untold.doubt);
    if (said != reading.doubts.end()) reading.doubts.erase(said);
  }
  reading.untold_from.clear();
  add_question_doubts(pack, prepared, token_words(prepared.tokens), reading);
  check_read_values(pack, prepared, reading);
  check_bare_numbers(pack, prepared, reading);
  return record(checked_answer(pack, prepared.tokens, {std::string(key)}, std::move(reading), "reader", {}));
}

}  // namespace qv::ask
