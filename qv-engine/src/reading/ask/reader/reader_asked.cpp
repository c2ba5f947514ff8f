// The steps of the generic reader on what the question asks for: the asked
// output, words this capability does not have, capabilities with the same
// inputs, and the asked quantity with its fit.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "values/bounds.h"
#include "values/chars.h"
#include "values/clause_words.h"
#include "ask/index/form_reader.h"
#include "ask/reader/field.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/reader/same_result.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "text/ascii.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"

namespace qv::ask {

namespace {

constexpr float kPrimaryBonus = 1.5f;
constexpr std::size_t kMaxSameInputs = 64;
constexpr std::size_t kMostWordsOfANounAfter = 4;  // "a 200 m long crest vertical curve"

std::optional<std::size_t> capability_position(const AskIndex& index, const std::string& key) {
  for (std::size_t k = 0; k < index.capabilities.size(); ++k) {
    if (index.capabilities[k].key == key) return k;
  }
  return std::nullopt;
}

bool is_operator_sign(const Token& token) {
  return token.kind == TokenKind::Symbol &&
         (token.text == "/" || token.text == "+" || token.text == "*" || token.text == "|");
}

// "understeer gradient + characteristic speed": a "+" written apart between
// two words (not symbols such as e + f) asks for both results, as "and" does.
bool joins_two_results(const TokenList& tokens, std::size_t i) {
  auto word = [&](std::size_t k) { return tokens[k].kind == TokenKind::Word && utf8_char_count(tokens[k].text) >= 3; };
  return tokens[i].text == "+" && i > 0 && i + 1 < tokens.size() && tokens[i].space_before &&
         tokens[i + 1].space_before && word(i - 1) && word(i + 1);
}

// Every character an uppercase letter or an ASCII digit, at least two of them.
bool is_capitalised(const Token& token, bool needs_letter) {
  const std::vector<char32_t> chars = decode_chars(token.text);
  if (chars.size() < 2) return false;
  bool letter = false;
  for (char32_t c : chars) {
    const bool digit = is_ascii_digit(c);
    if (!digit && !is_uppercase(c)) return false;
    letter |= !digit;
  }
  return letter || !needs_letter;
}

// The symbol's "_" pieces and the whole symbol, normalised.
void add_symbol_words(StringSet& set, const std::string& symbol) {
  for (std::string& piece : symbol_pieces(symbol)) set.insert(std::move(piece));
  set.insert(normalize_word(utf8_lower(symbol)));
  set.insert(joined_symbol(symbol));
}

// "VC" for the vertical curve, "AON" for all-or-nothing: the initials of
// words of the capability's name or of a keyword.
bool names_by_initials(const pack::Procedure& procedure, const std::string& word) {
  if (is_initialism_of(word, procedure.name)) return true;
  return std::any_of(procedure.keywords.begin(), procedure.keywords.end(),
                     [&](const std::string& keyword) { return is_initialism_of(word, keyword); });
}

// "the capacity of the lane", "the buffer index of a route", "the SSF of a
// pickup": the traffic, the vehicle or the road a result belongs to (the
// model's arrival subjects) names no other result.
bool is_place_word(const pack::Pack& pack, const std::string& word) {
  return arrival_subject_words(pack).count(word) != 0;
}

// "top speed" of the highest speed reached: a word for the extreme that the
// chosen result's meaning names.
bool names_extreme_of_result(const pack::Procedure& procedure, const Reading& reading, const std::string& word) {
  const pack::OutputSpec* output = output_named(procedure, reading.target);
  return output != nullptr && extreme_sense(word) &&
         says_word(string_set_from_list(content_words(output->meaning)), word);
}

// "plow truck stopping dist", "snow plow truck ...": words no capability
// uses, right before a vehicle or place of this model's field, say which one;
// a word of the model there may name another result ("arriving vehicle"), and
// beside a carrier of another field ("elevator car") the vehicle is not ours.
bool says_which_vehicle(const ReaderContext& ctx, const std::vector<std::string>& heads, std::size_t at) {
  for (std::size_t k = at; k + 1 < heads.size(); ++k) {
    const std::string word = normalize_word(heads[k]);
    if (is_term_of_any_capability(ctx.index, word) || is_carrier_of_another_field(word)) return false;
    if (is_place_word(ctx.pack, normalize_word(heads[k + 1]))) return names_own_subject(ctx.tokens);
  }
  return false;
}

// "direct fare elasticities": an input's word before the result's own word
// says what the result is taken of or with respect to, where the question
// names that input's value by it too ("fares 3, 2 and 2.5").
bool names_input_before_result(const pack::Procedure& procedure, const TokenList& question,
                               const std::vector<std::string>& heads, std::size_t at, const StringSet& vocabulary) {
  if (at + 1 >= heads.size() || vocabulary.count(normalize_word(heads.back())) == 0) return false;
  const std::string word = normalize_word(heads[at]);
  const auto written = std::count_if(question.begin(), question.end(), [&](const Token& token) {
    return token.kind == TokenKind::Word && normalize_word(token.lower) == word;
  });
  return written > 1 && std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
           return input_word_set(input).count(word) != 0;
         });
}

// The capability's own input and output symbols are its terms too ("SSD", "C_D").
bool is_own_term(const ReaderContext& ctx, std::size_t position, const std::string& word) {
  if (is_result_qualifier(word) || is_subject_or_unit_word(word) || is_place_word(ctx.pack, word) ||
      is_capability_term_or_near(ctx.index, position, word)) {
    return true;
  }
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (normalize_word(utf8_lower(input.symbol)) == word) return true;
  }
  for (const pack::OutputSpec& output : ctx.procedure.outputs) {
    if (normalize_word(utf8_lower(output.symbol)) == word || joined_symbol(output.symbol) == word) return true;
  }
  return names_by_initials(ctx.procedure, word) || spells_output_symbol(ctx.procedure, word);
}

// "delay/veh", "benefit/trip", "trains/h": a slash written tight between a
// word and what is counted or a unit is "per", no division.
bool slash_reads_per(const TokenList& tokens, std::size_t slash) {
  if (slash == 0 || slash + 1 >= tokens.size() || tokens[slash].space_before || tokens[slash + 1].space_before) return false;
  const Token& before = tokens[slash - 1];
  const Token& after = tokens[slash + 1];
  return before.kind == TokenKind::Word && utf8_char_count(before.text) >= 2 && after.kind == TokenKind::Word &&
         (is_subject_or_unit_word(normalize_word(after.lower)) || units::parse_unit(after.text).ok());
}

// "M/D/1", "M/M/c": queue notation, three or more single letters or numbers
// joined by "/" without spaces, is no division.
bool in_queue_notation(const TokenList& tokens, std::size_t slash) {
  if (slash == 0) return false;
  auto joined = [&](std::size_t at) {  // tokens[at] is "/" written between two parts
    return at + 1 < tokens.size() && tokens[at].text == "/" && !tokens[at].space_before && !tokens[at + 1].space_before;
  };
  std::size_t first = slash - 1;
  while (first >= 2 && joined(first - 1)) first -= 2;
  std::size_t parts = 0;
  for (std::size_t i = first;; i += 2) {
    const Token& part = tokens[i];
    const bool short_part = (part.kind == TokenKind::Word && decode_chars(part.text).size() == 1) ||
                            part.kind == TokenKind::Number;
    if (!short_part) return false;
    ++parts;
    if (!joined(i + 1)) break;
  }
  return parts >= 3;
}

// The words of a "how" label phrase that opens the question ("how far",
// "how many minutes"): they say what is asked, in words no capability has.
StringSet how_label_words(const ReaderContext& ctx, const TokenList& tokens) {
  // "how far ahead", "how far back", "how long before": the way or the side
  // the label asks in is still the label.
  static const std::unordered_set<std::string_view> kWays{"ahead", "back", "away", "forward", "out", "along", "down",
                                                          "up",    "before", "after"};
  StringSet words;
  // "how many hp", "how many ft": the unit asked in is no name of a result.
  if (std::optional<std::string> unit = how_many_unit_word(tokens)) words.insert(std::move(*unit));
  words.merge(asked_quantity_words(ctx.pack, ctx.procedure, tokens));
  if (std::optional<HowLabel> label = how_label(ctx.pack, tokens)) {
    for (const std::string& word : label->words) words.insert(normalize_word(word));
    const std::size_t after = find_question_word(tokens).first + label->words.size();
    if (after < tokens.size() && kWays.count(tokens[after].lower) != 0) words.insert(tokens[after].lower);
    // "how fast am I still going": the verb of the label's own clause, after
    // its subject, is how the label asks, not a result's name.
    std::size_t verb = after;
    while (verb < tokens.size() && tokens[verb].kind == TokenKind::Word &&
           (is_stop_word(tokens[verb].lower) || tokens[verb].lower == "still")) {
      ++verb;
    }
    if (verb > after && verb < tokens.size() && tokens[verb].kind == TokenKind::Word &&
        tokens[verb].lower.ends_with("ing")) {
      words.insert(normalize_word(tokens[verb].lower));
    }
  }
  return words;
}

std::vector<std::string> normalised_head(std::string_view meaning) {
  std::vector<std::string> head = meaning_head_words(meaning);
  for (std::string& word : head) word = normalize_word(word);
  return head;
}

// The last head word of an output meaning's asked phrase, normalised.
std::string meaning_head_noun(const pack::OutputSpec& output) {
  const std::vector<std::string> head = meaning_head_words(output.meaning);
  return head.empty() ? std::string() : normalize_word(head.back());
}

}  // namespace

namespace {

// "braking", "brakes", "braked": one stem, so a phase names the result of its word.
std::string phase_stem(std::string word) {
  for (std::string_view end : {"ing", "ed", "es", "s", "e"}) {
    if (word.size() > end.size() + 3 && word.ends_with(end)) return word.substr(0, word.size() - end.size());
  }
  return word;
}

StringSet output_stems(const pack::OutputSpec& output) {
  StringSet stems;
  for (const std::string& word : content_words(output.meaning)) stems.insert(phase_stem(word));
  return stems;
}

// "how far does the car go before the brakes start working": a phase word in
// the asked clause before a word of another result ("brakes" of the braking
// distance) asks for a part of what the primary result sums, unnamed.
std::optional<std::string> phase_of_another_result(const pack::Procedure& procedure, const TokenList& tokens,
                                                   const std::string& target, const std::string& part_head = "") {
  static const std::unordered_set<std::string_view> kPhaseWords{"before", "while", "during", "after", "once", "until"};
  const pack::OutputSpec* primary = output_named(procedure, target);
  if (primary == nullptr || target != procedure.primary) return std::nullopt;
  const StringSet primary_stems = output_stems(*primary);
  StringSet part_stems;  // of the results that are parts of the primary, not the primary again
  for (const pack::OutputSpec& other : procedure.outputs) {
    if (&other == primary || same_quantity(other, *primary)) continue;
    // With a part's head noun, only the results of that noun are parts ("reaction distance").
    if (!part_head.empty() && meaning_head_noun(other) != part_head) continue;
    for (const std::string& stem : output_stems(other)) part_stems.insert(stem);
  }
  constexpr std::size_t kPhaseReach = 4;  // "before the brakes even start"
  for (std::size_t i = find_question_word(tokens).first; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || kPhaseWords.count(tokens[i].lower) == 0) continue;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + kPhaseReach && tokens[k].kind == TokenKind::Word; ++k) {
      const std::string stem = phase_stem(normalize_word(tokens[k].lower));
      if (stem.size() < 4 || is_stop_word(tokens[k].lower) || primary_stems.count(stem) != 0) continue;
      if (part_stems.count(stem) != 0) return written_tokens(tokens, i, k + 1);
    }
  }
  return std::nullopt;
}

// "what distance is covered after the brakes are applied": the one asked
// word is the head noun of the primary and of another result, so it does not
// name the primary itself; a phase may still ask for a part of it. The noun,
// or none.
std::string head_shared_with_a_part(const pack::Procedure& procedure, const TokenList& tokens,
                                    const pack::OutputSpec& primary) {
  std::vector<std::string> asked;
  for (const std::string& word : asked_words(tokens)) {
    std::string normal = normalize_word(word);
    if (!is_stop_word(normal) && !is_result_qualifier(normal)) asked.push_back(std::move(normal));
  }
  if (asked.size() != 1 || meaning_head_noun(primary) != asked.front()) return "";
  const bool shared = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& other) {
    return &other != &primary && !same_quantity(other, primary) && meaning_head_noun(other) == asked.front();
  });
  return shared ? asked.front() : "";
}

// The asked clause up to the first result it asks for: "the maximum queue,
// the time to clear it after the start of green" asks no phase of the queue.
TokenList first_result_only(const TokenList& tokens) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return tokens;
  std::size_t end = *start;
  while (end < tokens.size() && tokens[end].text != "," && tokens[end].lower != "and" && tokens[end].text != ";") ++end;
  return TokenList(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

// The results nearest to what the asked clause says, for the user to choose
// from: those that share the most of its words first, in output order, one
// unit of each quantity ("v", not "v_kmh" too), at most three.
std::string nearest_results(const pack::Procedure& procedure, const TokenList& tokens) {
  constexpr std::size_t kMostNamed = 3;
  StringSet asked;  // the words from the asked phrase on, up to the first value
  std::size_t end = std::min(asked_phrase_start(tokens).value_or(0), tokens.size());
  const std::size_t start = end;
  while (end < tokens.size() && tokens[end].kind != TokenKind::Number && tokens[end].kind != TokenKind::List) ++end;
  const TokenList phrase(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(end));
  for (const std::string& word : token_words(phrase)) add_asked_word(asked, word);
  std::vector<std::pair<std::size_t, const pack::OutputSpec*>> ranked;
  for (const pack::OutputSpec& output : procedure.outputs) {
    const std::string meaning = short_meaning(output.meaning);  // the same in each unit
    if (std::any_of(ranked.begin(), ranked.end(), [&](const auto& r) { return short_meaning(r.second->meaning) == meaning; })) {
      continue;
    }
    const std::vector<std::string> words = content_words(output.meaning);
    ranked.emplace_back(std::count_if(words.begin(), words.end(), [&](const std::string& w) { return asked.count(w) != 0; }),
                        &output);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string named;
  for (std::size_t k = 0; k < ranked.size() && k < kMostNamed; ++k) {
    named += (k == 0 ? "" : ", ") + ranked[k].second->symbol + " (" + short_meaning(ranked[k].second->meaning) + ")";
  }
  return named;
}

// Why no result was chosen: the asked noun heads several results ("logsum":
// before and after) and the question does not say which, or it names none,
// and then the nearest it gives are named.
std::string unnamed_result_doubt(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::optional<std::string> noun = asked_head_noun(tokens);
  std::string named;
  std::size_t count = 0;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (!noun || meaning_head_noun(output) != *noun) continue;
    named += (count++ == 0 ? "" : ", ") + short_meaning(output.meaning);
  }
  if (count < 2) {
    std::string doubt = "the question does not name a result this capability gives";
    if (!procedure.outputs.empty()) doubt += ": say which one is meant, e.g. " + nearest_results(procedure, tokens);
    return doubt;
  }
  return "the asked '" + *noun + "' is any of " + named + ": say which one the question asks for";
}

// The stated input that the chosen result is, in some unit (the curve radius
// R that the simplified formula takes or gives): answered, the result would
// only repeat the value the question states.
const pack::InputSpec* stated_input_asked(const pack::Procedure& procedure, const Reading& reading,
                                          const pack::OutputSpec& chosen) {
  for (const auto& [symbol, value] : reading.inputs) {
    const pack::OutputSpec* same = output_named(procedure, symbol);
    if (same != nullptr && (same == &chosen || same_quantity(*same, chosen))) return input_of_symbol(procedure, symbol);
  }
  return nullptr;
}

constexpr std::size_t kLeastHeadingWords = 2;

// "buffer index for ...": the heading's words hold every word of a result's
// meaning other than the main one (its words before any "(", the plain ones),
// so they ask that result, not the capability's main one.
bool names_other_result(const pack::Procedure& procedure, const StringSet& named) {
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == procedure.primary) continue;
    std::vector<std::string> words;
    for (const std::string& piece : split_text(output.meaning.substr(0, output.meaning.find('(')), ' ')) {
      const std::string lower = utf8_lower(piece);
      if (!lower.empty() && std::all_of(lower.begin(), lower.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; })) {
        words.push_back(normalize_word(lower));
      }
    }
    if (!words.empty() &&
        std::all_of(words.begin(), words.end(), [&](const std::string& word) { return named.count(word) != 0; })) {
      return true;
    }
  }
  return false;
}

// The words of the results other than the primary that the primary's own
// meaning does not hold: a word that may ask for one of them.
StringSet words_of_other_results(const pack::Procedure& procedure) {
  const pack::OutputSpec* primary = output_named(procedure, procedure.primary);
  StringSet own;
  if (primary != nullptr) add_content_words(own, primary->meaning);
  StringSet words;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (&output == primary || (primary != nullptr && same_quantity(output, *primary))) continue;
    for (const std::string& word : content_words(output.meaning)) {
      if (own.count(word) == 0) words.insert(word);
    }
  }
  return words;
}

// "sag curve headlight S 150 m, g1 -4%, g2 +2%", "fit greenshields: speeds
// ..., densities ...": a question that asks nothing (no question word, no
// question mark), names the capability by at least two words of its name or
// keywords that name none of its inputs, and says no other word than its
// inputs' names and symbols and the place it is of, asks for the capability itself: its primary
// result. Where it opens with those words as its heading ("passing sight
// dist: passer avg 50 mph, ...") or says them in a sentence of their own
// ("... Balance the matrix using the Furness method."), other words may
// describe the case beside its values, as long as none is a word of another
// result; words in a clause of their own may ask for something else.
bool only_names_the_capability(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens) {
  if (procedure.primary.empty()) return false;
  StringSet own;
  add_content_words(own, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(own, keyword);
  StringSet inputs;
  for (const pack::InputSpec& input : procedure.inputs) {
    for (const std::string& word : input_word_set(input)) inputs.insert(word);
    inputs.insert(utf8_lower(input.symbol));
  }
  const StringSet other_results = words_of_other_results(procedure);
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  StringSet named;
  std::size_t named_in_heading = 0;
  bool heading_ends_in_colon = false;
  bool value_seen = false;
  bool describes_case = false;
  // The current sentence: the capability's words it says, and whether it
  // says a value or any other word.
  std::size_t sentence_named = 0;
  bool sentence_other = false;
  bool sentence_names_it = false;
  auto end_sentence = [&] {
    sentence_names_it |= sentence_named >= kLeastHeadingWords && !sentence_other;
    sentence_named = 0;
    sentence_other = false;
  };
  // The current clause: whether it states a value, and whether it says a
  // word that is none of the capability's.
  bool clause_value = false;
  bool clause_stray = false;
  bool stray_without_value = false;
  auto end_clause = [&] {
    stray_without_value |= clause_stray && !clause_value;
    clause_value = false;
    clause_stray = false;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == TokenKind::Symbol && token.text == "?") return false;
    if (is_sentence_end(token)) end_sentence();
    if (is_sentence_end(token) || token.text == "," || token.text == ":") end_clause();
    heading_ends_in_colon |= token.text == ":" && !value_seen && !describes_case;
    const bool value = token.kind == TokenKind::Number || token.kind == TokenKind::List;
    value_seen |= value;
    sentence_other |= value;
    clause_value |= value;
    if (token.kind != TokenKind::Word || in_unit[i]) continue;
    if (is_question_word(token.lower)) return false;
    const std::string word = normalize_word(without_apostrophes(token.lower));
    if (is_stop_word(word)) continue;
    // "prod 400 600": an input's name cut short is that name.
    const bool input_word =
        inputs.count(word) != 0 || inputs.count(token.lower) != 0 || cuts_short_a_word_of(word, inputs);
    // "avg stay 30 min": a qualifier of an input's name is part of that name.
    const bool qualifies_input = is_result_qualifier(word) && i + 1 < tokens.size() &&
                                 inputs.count(normalize_word(tokens[i + 1].lower)) != 0;
    if (qualifies_input) continue;
    if (own.count(word) != 0 && !input_word) {
      named.insert(word);
      ++sentence_named;
      if (!value_seen && !describes_case) ++named_in_heading;
      continue;
    }
    // "bus corridor capacity greenshields ...": the place it is of names no result.
    if (!input_word && is_place_word(pack, word)) continue;
    if (!input_word) {
      // A unit spelled out ("1000 vehicles per hour") is the unit reader's to read.
      const bool unit_in_words = unit_word_dimension(word) || (i > 0 && tokens[i - 1].kind == TokenKind::Number);
      if (other_results.count(word) != 0 || unit_in_words) return false;
      describes_case = true;
      sentence_other = true;
      clause_stray = true;
    }
  }
  end_sentence();
  end_clause();
  const bool heading = heading_ends_in_colon && named_in_heading >= kLeastHeadingWords;
  if (describes_case && (stray_without_value || (!heading && !sentence_names_it))) {
    return false;
  }
  return named.size() >= kLeastHeadingWords && !names_other_result(procedure, named);
}

// "How well (R²) does the model fit": the asked result's symbol written in
// brackets names it.
bool brackets_result_symbol(const pack::Procedure& procedure, const TokenList& tokens,
                            const std::optional<std::string>& target) {
  if (!target) return false;
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i - 1].text == "(" && tokens[i + 1].text == ")" && tokens[i].kind == TokenKind::Word &&
        output_of_typed_symbol(procedure, tokens[i].text) == target) {
      return true;
    }
  }
  return false;
}

// "→ Wf", "Cmin?": the asked words type the output's symbol.
bool asks_by_typed_symbol(const pack::Procedure& procedure, const TokenList& tokens, const pack::OutputSpec& output) {
  return std::any_of(tokens.begin(), tokens.end(), [&](const Token& token) {
    return token.kind == TokenKind::Word && output_of_typed_symbol(procedure, token.text) == output.symbol;
  });
}

}  // namespace

void check_asked_output(const ReaderContext& ctx, const StringSet& question_words, Reading& reading) {
  reading.target = choose_target(ctx.pack, ctx.procedure, ctx.asked);
  if (!reading.target) reading.target = output_asked_by_blank(ctx.procedure, ctx.tokens);
  if (!reading.target) reading.target = output_typed_in_terse_heading(ctx.procedure, ctx.tokens);
  if (!reading.target && only_names_the_capability(ctx.pack, ctx.procedure, ctx.tokens)) {
    reading.target = ctx.procedure.primary;
    reading.notes.push_back("the question names no result: the main result of " + ctx.procedure.name + " is given");
  }
  const TokenList& tokens = ctx.asked.tokens;
  if (const std::string unmatched = asked_comparison(ctx.procedure, tokens).unmatched; !unmatched.empty()) {
    reading.doubts.push_back("the question asks for '" + unmatched + "', which no single result of this capability gives");
    return;
  }
  if (!reading.target) {
    reading.doubts.push_back(unnamed_result_doubt(ctx.procedure, tokens));
    return;
  }
  // "Does it move upstream or downstream, and how fast?", "Does it
  // understeer or oversteer, and what is its critical speed?": a verdict asked
  // first and another result after it. Writers lead with either, the one
  // asked first or the one named by its noun: whichever leads is a guess.
  const std::optional<std::string> alternatives = alternatives_asked_first(ctx.procedure, ctx.tokens);
  const pack::OutputSpec* verdict = output_named(ctx.procedure, alternatives);
  const pack::OutputSpec* asked = output_named(ctx.procedure, reading.target);
  if (verdict != nullptr && asked != nullptr && verdict != asked) {
    reading.doubts.push_back("the question asks for the " + short_meaning(verdict->meaning) + " (" + verdict->symbol +
                             ") and the " + short_meaning(asked->meaning) + " (" + asked->symbol +
                             "): ask for one of them, and the answer gives both");
    return;
  }
  if (const pack::OutputSpec* chosen = output_named(ctx.procedure, reading.target)) {
    if (const pack::InputSpec* stated = stated_input_asked(ctx.procedure, reading, *chosen)) {
      reading.doubts.push_back("the asked quantity is the input " + stated->symbol +
                               ", whose value the question states: say which one is meant, e.g. " +
                               nearest_results(ctx.procedure, tokens));
      return;
    }
  }
  const std::optional<std::string> opening =
      opening_result_beside_unnamed_ask(ctx.procedure, ctx.tokens, ctx.asked, *reading.target);
  if (opening) {
    const pack::OutputSpec* first = output_named(ctx.procedure, opening);
    const pack::OutputSpec* later = output_named(ctx.procedure, reading.target);
    if (first != nullptr && later != nullptr) {
      reading.doubts.push_back("the question names the " + short_meaning(first->meaning) + " (" + first->symbol +
                               ") first and then asks for the " + short_meaning(later->meaning) + " (" + later->symbol +
                               "): ask for the one wanted by its name");
      return;
    }
  }
  // Only a result asked by "how far" or "how long" alone, or by words other
  // results share ("what distance"), leaves the part unnamed.
  const pack::OutputSpec* chosen = output_named(ctx.procedure, reading.target);
  const bool primary = chosen != nullptr && *reading.target == ctx.procedure.primary;
  std::optional<std::string> phase;
  if (primary && how_label(ctx.pack, tokens)) {
    phase = phase_of_another_result(ctx.procedure, tokens, *reading.target);
  } else if (primary) {
    const std::string part_head = head_shared_with_a_part(ctx.procedure, tokens, *chosen);
    if (!part_head.empty()) phase = phase_of_another_result(ctx.procedure, first_result_only(tokens), *reading.target, part_head);
  }
  if (phase) {
    reading.doubts.push_back("the question asks about a part ('" + *phase + "') of a result, not the whole: say which result it asks for");
    return;
  }
  const pack::OutputSpec* output = output_named(ctx.procedure, reading.target);
  if (output == nullptr) return;
  const std::vector<std::string> head = meaning_head_words(output->meaning);
  if (head.size() < 2) return;
  // The qualifying words tell this result from another only when another
  // output (not the same quantity in another unit) has the same head noun; a
  // question that names the result by its symbol, asks for several results,
  // or says one of the words that only this result has, has told them apart.
  const std::string noun = normalize_word(head.back());
  StringSet others;
  bool shared = false;
  for (const pack::OutputSpec& other : ctx.procedure.outputs) {
    if (&other == output || same_quantity(other, *output) || meaning_head_noun(other) != noun) continue;
    shared = true;
    add_content_words(others, other.meaning);
  }
  if (!shared || question_words.count(normalize_word(utf8_lower(output->symbol))) != 0 ||
      asks_by_typed_symbol(ctx.procedure, tokens, *output) ||
      is_plural_head(tokens, noun) || !question_names_output(tokens, *output) ||
      asked_comparison(ctx.procedure, tokens).output == output->symbol ||
      output_of_written_rank(ctx.procedure, tokens) == output->symbol) {
    return;
  }
  // "Quarter-car transmissibility", "spot speed percentiles": a question that
  // asks for the capability by its own name asks for its primary result.
  const std::optional<std::string> asked_noun = asked_head_noun(tokens);
  if (output->symbol == ctx.procedure.primary && asked_noun && names_the_capability(ctx.procedure, *asked_noun)) return;
  for (const std::string& word : content_words(output->meaning)) {
    if (question_words.count(word) != 0 && others.count(word) == 0) return;  // "harmonic" mean speed
  }
  for (std::size_t k = 0; k + 1 < head.size(); ++k) {
    for (const std::string& piece : hyphen_pieces(head[k])) {
      if (utf8_char_count(piece) < 3 || is_stop_word(piece) || is_generic_data_word(piece) ||
          says_word(question_words, piece)) {
        continue;
      }
      reading.doubts.push_back("the result is the '" + piece + "' one, which the question does not say");
      return;
    }
  }
}

namespace {

// The letter that follows `name` in the text ("Erlang B"), if any.
std::vector<std::string> letters_after(std::string_view text, const std::string& name) {
  std::vector<std::string> letters;
  const TokenList tokens = tokenize_question(text);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower == name && tokens[i + 1].kind == TokenKind::Word && tokens[i + 1].text.size() == 1) {
      letters.push_back(tokens[i + 1].lower);
    }
  }
  return letters;
}

// "Erlang C" where this capability is "Erlang B": a name followed by the
// letter of a variant names another capability.
std::optional<std::string> other_named_variant(const pack::Procedure& procedure, const TokenList& tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& letter = tokens[i + 1];
    if (tokens[i].kind != TokenKind::Word || letter.kind != TokenKind::Word || letter.text.size() != 1 ||
        letter.text[0] < 'A' || letter.text[0] > 'Z' || tokens[i].text.size() < 3 || tokens[i].text[0] < 'A' ||
        tokens[i].text[0] > 'Z') {
      continue;
    }
    std::vector<std::string> own = letters_after(procedure.name, tokens[i].lower);
    for (const std::string& keyword : procedure.keywords) {
      for (std::string& l : letters_after(keyword, tokens[i].lower)) own.push_back(std::move(l));
    }
    if (!own.empty() && std::find(own.begin(), own.end(), letter.lower) == own.end()) {
      return tokens[i].text + " " + letter.text;
    }
  }
  return std::nullopt;
}

}  // namespace

void check_asked_part(const ReaderContext& ctx, float threshold, Reading& reading) {
  if (const std::optional<std::string> variant = other_named_variant(ctx.procedure, ctx.tokens)) {
    reading.doubts.push_back("the question asks about '" + *variant + "', which this capability does not mention");
    return;
  }
  const std::optional<std::size_t> position = capability_position(ctx.index, ctx.procedure.key);
  if (!position) return;
  auto foreign = [&](const std::string& word) {
    return !is_own_term(ctx, *position, word) && !names_extreme_of_result(ctx.procedure, reading, word);
  };
  auto raise = [&](const std::string& word) {
    reading.doubts.push_back("the question asks about '" + word + "', which this capability does not mention");
  };
  // Only the asked phrase of the leading result is judged, and unit text in it is no word of it.
  const TokenList& tokens = ctx.asked.tokens;
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const StringSet label_words = how_label_words(ctx, tokens);
  const std::size_t sentence_end = std::min(find_question_word(tokens).second, tokens.size());
  std::size_t end = asked_phrase_end(tokens, *start, sentence_end, &in_unit);
  if (end < sentence_end && is_operator_sign(tokens[end])) ++end;  // "what is a / b"
  for (std::size_t i = *start; i < end; ++i) {
    const Token& token = tokens[i];
    if (in_unit[i]) continue;  // the slash of km/h is no division
    if (is_operator_sign(token)) {
      if (token.text == "/" && (in_queue_notation(tokens, i) || slash_reads_per(tokens, i))) continue;
      if (joins_two_results(tokens, i)) continue;
      raise(token.text);
      return;
    }
    // "V_i = ?": an output's symbol as typed is its own.
    if (token.kind != TokenKind::Word || spells_output_symbol(ctx.procedure, token.text)) continue;
    // "the time until it stops": the phase after the result is no word of it.
    if (token.lower == "until" || token.lower == "before") return;
    if (is_capitalised(token, true)) {
      const std::string word = normalize_word(token.lower);
      if (ctx.index.term_weights.count(word) != 0 && foreign(word)) {
        raise(token.text);
        return;
      }
    }
    const bool capitalised = is_capitalised(token, false);
    // Compared folded ("ratios" as ratio), named as typed.
    const std::vector<std::string> pieces = split_text(token.lower, '-');
    const std::vector<std::string> typed = split_text(token.text, '-');
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const std::string word = normalize_word(without_apostrophes(pieces[k]));
      const std::string& shown = typed.size() == pieces.size() ? typed[k] : token.text;
      if (is_stop_word(word) || utf8_char_count(word) < 2 || label_words.count(word) != 0) continue;
      if (capitalised || is_operation_word(word)) {
        if (foreign(word)) {
          raise(shown);
          return;
        }
        continue;
      }
      auto weight = ctx.index.term_weights.find(word);
      if (weight != ctx.index.term_weights.end() && weight->second >= threshold && foreign(word)) {
        raise(shown);
        return;
      }
    }
  }
}

namespace {

// The name a value is written with, right before it ("vf 95 km/h", "kj =
// 130", "a jam density of 130 veh/km"): its nearest word and the one before
// it, up to a word of grammar. Empty where one stands there ("at 95 km/h").
std::vector<std::string> value_name_before(const TokenList& tokens, std::size_t p) {
  std::size_t k = p;
  while (k > 0 && (tokens[k - 1].text == "=" || tokens[k - 1].text == ":")) --k;
  if (k > 0 && (tokens[k - 1].lower == "of" || tokens[k - 1].lower == "is")) --k;
  std::vector<std::string> name;
  for (; k > 0 && name.size() < 2; --k) {
    const Token& word = tokens[k - 1];
    if (word.kind != TokenKind::Word || is_stop_word(word.lower)) break;
    name.insert(name.begin(), word.lower);
  }
  return name;
}

// Whether an input of the capability is named so: by its symbol or a name
// joined from its meaning ("vf", "v_f"), or by every word of the name being a word of
// its meaning before its brackets ("jam density"); the brackets' words
// ("arriving at random") describe, and tell no input from another.
bool takes_value_named(const pack::Procedure& procedure, const std::vector<std::string>& name,
                       const Reading* filled = nullptr, const std::function<bool(const pack::InputSpec&)>& holds = {}) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    if (filled != nullptr && std::none_of(filled->inputs.begin(), filled->inputs.end(),
                                          [&](const auto& read) { return read.first == input.symbol; })) {
      return false;
    }
    if (holds && !holds(input)) return false;
    const std::vector<std::string> joined = joined_names(input);
    // "v_f" is the symbol "vf" written with its subscript; "β_cost" is beta_cost.
    for (const std::string& spelled : spellings_of_typed_symbol(name.back())) {
      const std::string written = joined_symbol(spelled);
      if (utf8_lower(input.symbol) == spelled || std::find(joined.begin(), joined.end(), written) != joined.end()) {
        return true;
      }
    }
    const std::vector<std::string> meaning = content_words(short_meaning(input.meaning));
    return std::all_of(name.begin(), name.end(), [&](const std::string& word) {
      const std::vector<std::string> pieces = content_words(word);
      return !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
        return std::find(meaning.begin(), meaning.end(), piece) != meaning.end();
      });
    });
  });
}

// The noun a value with a unit is of, written after it ("180 m of sight
// distance", "a 200 m long crest curve"): the last word of the run of words
// after its unit (and "of"), up to a word of grammar or a verb ("a 250 m
// crest curve joining ..."). Empty where none stands there.
std::vector<std::string> value_noun_after(const TokenList& tokens, std::size_t p, std::optional<UnitReading>& unit) {
  unit = read_stated_unit(tokens, p);
  if (!unit) return {};
  std::size_t k = p + 1 + unit->used;
  const bool linked = k < tokens.size() && tokens[k].lower == "of";
  // "at 100 km/h free flow", "and 120 veh/km jam": after a preposition or a
  // joining word the value is a state and the words after it describe it;
  // after an article or a verb, or linked by "of", it is of the noun ("a 200
  // m curve", "need 250 m sight distance", "for 250 m of sight distance").
  if (!linked && p > 0 && tokens[p - 1].kind == TokenKind::Word) {
    const std::string& before = tokens[p - 1].lower;
    if (is_phrase_opener(before) && before != "a" && before != "an" && before != "the") return {};
  }
  if (linked) ++k;
  std::string noun;
  for (std::size_t words = 0; k < tokens.size() && words < kMostWordsOfANounAfter; ++k, ++words) {
    const std::string& word = tokens[k].lower;
    if (tokens[k].kind != TokenKind::Word || is_stop_word(word) || is_clause_word(word) || is_phrase_opener(word)) break;
    noun = word;
  }
  if (noun.empty()) return {};
  return {noun};
}

// "Max flow for vf 95 km/h and kj 130 veh/km": of two capabilities with the
// same inputs, the one whose inputs take every value by the name it is written
// with is the one the question gives values for; where the other takes a
// name this one does not, this one does not take every value given. Only the
// inputs this reading filled count for it ("curve radius 100 km/h" names the
// asked radius, not the speed); any of the other's may.
bool values_tell_it_from(const pack::Pack& pack, const pack::Procedure& own, const Reading& reading,
                         const pack::Procedure& other, const TokenList& tokens) {
  bool own_only = false;
  bool other_only = false;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    const bool value = tokens[p].kind == TokenKind::List || (tokens[p].kind == TokenKind::Number && !tokens[p].unreadable);
    if (!value) continue;
    const std::vector<std::string> name = value_name_before(tokens, p);
    if (!name.empty()) {
      const bool own_takes = takes_value_named(own, name, &reading);
      const bool other_takes = takes_value_named(other, name);
      own_only = own_only || (own_takes && !other_takes);
      other_only = other_only || (other_takes && !own_takes);
    }
    // The noun after the value names it only through an input of its unit's
    // kind: "a 200 m crest curve" is a curve's length, not its grade.
    std::optional<UnitReading> unit;
    const std::vector<std::string> noun = value_noun_after(tokens, p, unit);
    if (noun.empty()) continue;
    auto holds = [&](const pack::InputSpec& input) {
      const auto kind = pack.kinds.find(input.kind);
      return kind != pack.kinds.end() && units::dimension_eq(kind->second.dim, unit->unit.dim);
    };
    const bool own_takes = takes_value_named(own, noun, &reading, holds);
    const bool other_takes = takes_value_named(other, noun, nullptr, holds);
    own_only = own_only || (own_takes && !other_takes);
    other_only = other_only || (other_takes && !own_takes);
  }
  return own_only && !other_only;
}

// "q = 900 veh/h, ...", "q 900vph": the symbol of an input written before its
// value names what is given, not what is asked.
bool names_a_given_input(const pack::Procedure& procedure, const TokenList& tokens, const std::string& word) {
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || normalize_word(tokens[k].lower) != word) continue;
    const pack::InputSpec* input = input_of_symbol(procedure, tokens[k].text);
    if (input == nullptr) continue;
    std::size_t value = tokens[k + 1].text == "=" || tokens[k + 1].text == ":" ? k + 2 : k + 1;
    // "V car -1.2 bus -1.8": a list's symbol before its first entry's label.
    if (input->type == "vector" && value == k + 1 && tokens[value].kind == TokenKind::Word) ++value;
    if (value < tokens.size() && tokens[value].kind == TokenKind::Number) return true;
  }
  return false;
}

// "ride frequency quarter car sprung 300 kg ...": a word of an input's name
// written right before a value, as a terse question lists its values, names
// that value, not the asked result.
bool names_a_given_value(const pack::Procedure& procedure, const TokenList& tokens, const std::string& word) {
  for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || normalize_word(tokens[k].lower) != word) continue;
    const std::size_t value = tokens[k + 1].text == "=" || tokens[k + 1].text == ":" ? k + 2 : k + 1;
    if (value >= tokens.size() || tokens[value].kind != TokenKind::Number) continue;
    if (std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                    [&](const pack::InputSpec& input) { return input_word_set(input).count(word) != 0; })) {
      return true;
    }
  }
  return false;
}

// "Five trucks reach the dock at 0, 10 and 15 minutes": where the reading
// placed every stated value, a unit only its inputs take tells it from the other.
bool units_tell_it_from(const ReaderContext& ctx, const Reading& reading, const pack::Procedure& other) {
  return reading.unread == 0 && !reading.inputs.empty() && units_tell_apart(ctx.pack, ctx.tokens, ctx.procedure, other);
}

bool asks_how_of_own_kind_only(const ReaderContext& ctx, const pack::Procedure& other) {
  return gives_result_asked_how(ctx.pack, ctx.procedure, ctx.tokens) &&
         !gives_result_asked_how(ctx.pack, other, ctx.tokens);
}

}  // namespace

void check_same_inputs(const ReaderContext& ctx, Reading& reading) {
  InputSignature all = input_kind_pairs(ctx.procedure.inputs, false);
  all.emplace_back("*", "all");
  std::vector<std::string> keys;
  const InputSignature required = input_kind_pairs(ctx.procedure.inputs, true);
  const InputSignature* signatures[] = {&required, &all};
  for (const InputSignature* signature : signatures) {
    auto found = ctx.index.input_signatures.find(*signature);
    if (found == ctx.index.input_signatures.end()) continue;
    for (const std::string& key : found->second) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  // Capabilities that give the asked result from the very values read, by another formula.
  std::vector<std::string> same_result;
  for (const SameResult& pair : same_result_rivals(ctx.pack, ctx.index.same_results, reading)) {
    same_result.push_back(pair.rival);
    if (std::find(keys.begin(), keys.end(), pair.rival) == keys.end()) keys.push_back(pair.rival);
  }
  if (std::all_of(keys.begin(), keys.end(), [&](const std::string& key) { return key == ctx.procedure.key; })) return;
  const std::vector<std::string> question_text = token_words(ctx.tokens);
  const QuestionWords question{ctx.tokens, question_text};
  // The result the question itself names (its asked head noun is the
  // target's), not one chosen for it.
  std::optional<std::vector<std::string>> asked_head;
  if (const pack::OutputSpec* target = output_named(ctx.procedure, reading.target)) {
    // "V_car = ... → P_car": an entry of the result asked by its symbol names it too.
    const std::optional<std::size_t> entry_at = symbol_asked_after_values(ctx.tokens);
    const bool entry_asked =
        entry_at && output_of_asked_entry(ctx.procedure, ctx.tokens, ctx.tokens[*entry_at].text) == target->symbol;
    if (entry_asked || question_names_output(ctx.asked.tokens, *target)) asked_head = normalised_head(target->meaning);
  }
  std::size_t examined = 0;
  for (const std::string& key : keys) {
    if (key == ctx.procedure.key) continue;
    if (examined++ == kMaxSameInputs) break;
    const pack::Procedure* other = pack::find_procedure(ctx.pack.procedures, key);
    if (other == nullptr) continue;
    // A question that asks for a result the other capability does not give
    // already tells the two apart.
    const bool gives_it = std::find(same_result.begin(), same_result.end(), key) != same_result.end();
    if (asked_head && !gives_it && std::none_of(other->outputs.begin(), other->outputs.end(), [&](const pack::OutputSpec& o) {
          return normalised_head(o.meaning) == *asked_head;
        })) {
      continue;
    }
    // So does a "how" question of a kind only this one gives ("how long does
    // a driver stand in line": a time, which no loss system gives).
    if (!gives_it && asks_how_of_own_kind_only(ctx, *other)) continue;
    const Telling told = telling_word(ctx.procedure, *other, question, gives_it ? output_named(ctx.procedure, reading.target) : nullptr);
    if (told.word && !told.said && !values_tell_it_from(ctx.pack, ctx.procedure, reading, *other, ctx.tokens) &&
        !units_tell_it_from(ctx, reading, *other)) {
      std::string doubt = "the question does not say '" + *told.word + "', which tells this capability from " + other->name;
      reading.doubts.push_back(doubt);
      reading.untold_from.push_back(UntoldFrom{other->key, std::move(doubt)});
    }
  }
}

void check_asked_quantity(const ReaderContext& ctx, Reading& reading) {
  const TokenList& tokens = ctx.asked.tokens;
  const pack::Procedure& procedure = ctx.procedure;
  // Step: the asked quantity and the fit.
  const std::size_t end = find_question_word(tokens).second;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  AskedPhrase phrase;
  if (const std::optional<std::size_t> start = asked_phrase_start(tokens)) {
    phrase = asked_phrase_words(tokens, *start, end, &in_unit);
  }
  std::vector<std::string> normal_head;
  for (const std::string& word : phrase.head) normal_head.push_back(normalize_word(word));
  phrase.head.resize(up_to_last_result_noun(procedure, std::move(normal_head)).size());
  // "Does it move upstream or downstream?" says which quantity by its values;
  // a question that names only the capability asks for its main result.
  const bool names_only_capability =
      reading.target == procedure.primary && only_names_the_capability(ctx.pack, procedure, ctx.tokens);
  if (phrase.head.empty() && !names_only_capability &&
      !(reading.target && output_of_named_alternatives(procedure, tokens) == reading.target)) {
    // "Could you check the stopping sight distance …": it names the quantity,
    // but to verify a value of it, which is not computing one.
    const std::optional<std::string> verb = verifying_verb(tokens);
    reading.doubts.push_back(verb ? "'" + *verb +
                                        "' asks to verify a value, which this program does not do: ask for the "
                                        "value itself and compare it yourself"
                                  : "the question does not say which quantity it asks for");
  }
  StringSet asked;
  for (const std::string& word : phrase.head) add_asked_word(asked, word);
  for (const std::string& word : phrase.qualifiers) add_asked_word(asked, word);
  if (reading.target) {
    StringSet target_words;
    const pack::OutputSpec* chosen = output_named(procedure, reading.target);
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (output.symbol == *reading.target) add_content_words(target_words, output.meaning);
      // "v (km/h) = ?": the symbol of the same quantity in another unit names it too.
      if (&output == chosen || (chosen != nullptr && same_quantity(output, *chosen))) {
        target_words.insert(normalize_word(utf8_lower(output.symbol)));
      }
    }
    const std::size_t common = count_common_words(asked, target_words);
    // The words that describe the asked result after its head ("the
    // probability the system is empty") make it fit better, never worse.
    StringSet described;
    for (const std::string& word : phrase.described) add_asked_word(described, word);
    const std::size_t told = count_common_words(described, target_words);
    reading.fit = static_cast<float>(common + told) + (*reading.target == procedure.primary ? kPrimaryBonus : 0.0f);
    // A question that asks for the capability by its name asks for no input.
    const std::optional<std::string> noun = asked_head_noun(tokens);
    const bool names_capability = noun && names_the_capability(procedure, *noun);
    // "the share of gaps shorter than 3 s": the quantity compared with its
    // bound is the input; the comparison names the result.
    const bool compared = asked_comparison(procedure, tokens).output == reading.target;
    for (const pack::InputSpec& input : procedure.inputs) {
      if (names_capability || compared) break;
      if (count_common_words(input_word_set(input), asked) > common) {
        reading.doubts.push_back("the asked quantity is the input " + input.symbol +
                                 ": say which one is meant, e.g. " + nearest_results(procedure, tokens));
        break;
      }
    }
  }

  // Step: the head words must be words of this capability; a symbol of the
  // result in brackets names it whatever words describe it.
  StringSet vocabulary;
  add_content_words(vocabulary, procedure.name);
  add_content_words(vocabulary, procedure.topic);
  for (const std::string& keyword : procedure.keywords) add_content_words(vocabulary, keyword);
  // With no result chosen, a word of any result is still a word of this capability.
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (reading.target && output.symbol != *reading.target) continue;
    add_content_words(vocabulary, output.meaning);
    add_symbol_words(vocabulary, output.symbol);
  }
  auto passes = [&](const std::string& piece) {
    return utf8_char_count(piece) < 3 || is_stop_word(piece) || is_generic_data_word(piece) || vocabulary.count(piece);
  };
  const StringSet label_words = how_label_words(ctx, tokens);
  const std::vector<std::string> heads = brackets_result_symbol(procedure, tokens, reading.target) ? std::vector<std::string>{} : phrase.head;
  for (std::size_t at = 0; at < heads.size(); ++at) {
    const std::string& head = heads[at];
    const std::string word = normalize_word(head);
    if (is_stop_word(word) || is_generic_data_word(word) || label_words.count(word) != 0) continue;
    if (says_which_vehicle(ctx, heads, at)) continue;
    if (vocabulary.count(word) != 0 || names_by_initials(procedure, word)) continue;  // "Erlang B", "VC": names
    if (noun_of_verb(word, vocabulary)) continue;  // "an arriving car" of "an arrival"
    if (qualified_output_symbol(procedure, word) || spells_output_symbol(procedure, head)) continue;  // "v_max", "ωn"
    // "V_i": the symbol as typed, in its case.
    if (std::any_of(tokens.begin(), tokens.end(), [&](const Token& token) {
          return token.kind == TokenKind::Word && normalize_word(token.lower) == word &&
                 (spells_output_symbol(procedure, token.text) || output_of_asked_entry(procedure, tokens, token.text));
        })) {
      continue;
    }
    if (is_result_qualifier(word) || is_subject_or_unit_word(word) || is_place_word(ctx.pack, word) ||
        names_extreme_of_result(procedure, reading, word) || has_near_or_abbreviated_word(vocabulary, word) ||
        names_input_before_result(procedure, ctx.tokens, heads, at, vocabulary)) {
      continue;
    }
    // "q_a = 1000 veh/h, ... L_max = ??": the symbol of a stated input names what is given.
    if (names_a_given_input(procedure, ctx.tokens, word) || names_a_given_value(procedure, ctx.tokens, word)) continue;
    if (utf8_char_count(word) < 3) {
      std::string with_zero = word;  // "Co" written for C0
      std::replace(with_zero.begin(), with_zero.end(), 'o', '0');
      if (with_zero != word && vocabulary.count(with_zero) != 0) continue;
      reading.doubts.push_back("the asked quantity is written as the symbol '" + typed_word(tokens, word) + "'");
      break;
    }
    if (head.find('-') != std::string::npos) {
      const std::vector<std::string> pieces = hyphen_pieces(head);
      if (std::all_of(pieces.begin(), pieces.end(), passes)) continue;
    }
    reading.doubts.push_back("the asked '" + typed_word(tokens, word) + "' is not a word of this capability");
    break;
  }

  // Step: the qualifying and describing words must name something of this capability.
  if (phrase.qualifiers.empty() && phrase.described.empty()) return;
  StringSet names;
  add_content_words(names, procedure.name);
  for (const pack::OutputSpec& output : procedure.outputs) {
    add_content_words(names, output.meaning);
    names.insert(normalize_word(utf8_lower(output.symbol)));
    names.insert(joined_symbol(output.symbol));  // "Xc" for X_c
  }
  for (const pack::InputSpec& input : procedure.inputs) add_content_words(names, input.meaning);
  for (const std::string& keyword : procedure.keywords) add_content_words(names, keyword);
  std::vector<std::string> qualifiers = phrase.qualifiers;
  qualifiers.insert(qualifiers.end(), phrase.described.begin(), phrase.described.end());
  for (std::size_t at = 0; at < qualifiers.size(); ++at) {
    // "a ring road", "the bus corridor": a word right before a place's name
    // says which place, as the place itself does.
    if (at + 1 < qualifiers.size() && is_place_word(ctx.pack, normalize_word(qualifiers[at + 1]))) continue;
    for (const std::string& piece : hyphen_pieces(qualifiers[at])) {
      if (is_stop_word(piece) || is_generic_data_word(piece) || is_result_qualifier(piece) ||
          is_subject_or_unit_word(piece) || is_place_word(ctx.pack, piece)) {
        continue;
      }
      if (names.count(piece) == 0 && !has_near_or_abbreviated_word(names, piece)) {
        reading.doubts.push_back("the question asks about a result of '" + typed_word(tokens, piece) +
                                 "', which this capability does not name");
        return;
      }
    }
  }
}

}  // namespace qv::ask
