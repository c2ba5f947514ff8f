#include "ask/reader/target.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "ask/reader/reader_sets.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "values/chars.h"
#include "values/clause_words.h"
#include "values/tokens_memo.h"
#include "text/utf8.h"
#include "units/dimension.h"
#include "units/units.h"

namespace qv::ask {

namespace {

// The connectives that join an asked phrase to what it is asked for.
const std::unordered_set<std::string_view> kAskedFor{"for", "from", "at", "with", "on",    "when", "if",
                                                     "given", "to", "in", "under", "over", "of"};

const std::unordered_set<std::string_view> kGenericDataWords{
    "above",  "below",   "collection", "data",   "dataset", "entry",  "figure", "following", "given",
    "group",  "item",    "list",       "measurement", "number", "observation", "point", "reading", "record",
    "result", "sample",  "score",      "series", "set",     "these",  "those",  "value"};

bool word_in(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool counts_as_asked(const std::string& word) { return !is_stop_word(word) && !is_generic_data_word(word); }

std::vector<std::string> read_asked_head_words(const TokenList& tokens) {
  std::vector<std::string> out;
  for (const std::string& word : asked_words(tokens)) {
    std::string normal = normalize_word(word);
    if (counts_as_asked(normal)) out.push_back(std::move(normal));
    if (word.find('-') == std::string::npos) continue;
    for (const std::string& part : split_text(word, '-')) {
      if (part.empty()) continue;
      std::string piece = normalize_word(part);
      if (counts_as_asked(piece)) out.push_back(std::move(piece));
    }
  }
  return out;
}

// Asked of one question's tokens for every output of every capability tried.
std::vector<std::string> asked_head_words(const TokenList& tokens) {
  thread_local TokensMemo<std::vector<std::string>> memo;
  return memo.remembered(tokens, [&] { return read_asked_head_words(tokens); });
}

}  // namespace

const pack::OutputSpec* output_named(const pack::Procedure& procedure, const std::optional<std::string>& symbol) {
  if (!symbol) return nullptr;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == *symbol) return &output;
  }
  return nullptr;
}

const pack::InputSpec* input_of_symbol(const pack::Procedure& procedure, const std::string& symbol) {
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

bool is_plural_head(const TokenList& tokens, const std::string& head) {
  const StringSet heads{head};
  for (const std::string& word : asked_words(tokens)) {
    const std::string singular = normalize_word(word);
    if (word == head || word == singular) continue;
    // "natural freqs": a plural cut short is a plural of the word it cuts.
    if (singular == head || near_or_abbreviated_word(heads, singular) != nullptr) return true;
  }
  return false;
}

namespace {

// The words a result is named by, read once per thread: the readers of the
// asked words ask them of every output many times per question. The
// reference holds until the next call.
const StringSet& head_branch_words(const pack::OutputSpec& output) {
  thread_local TextMemo<StringSet> memo;
  thread_local std::string key;
  key.assign(output.symbol).append(1, '\n').append(output.meaning);
  return remembered(memo, key, [&](const std::string&) {
    StringSet set = string_set_from_list(content_words(output.meaning));
    for (std::string& piece : symbol_pieces(output.symbol)) set.insert(std::move(piece));
    set.insert(normalize_word(utf8_lower(output.symbol)));
    set.insert(joined_symbol(output.symbol));
    return set;
  });
}

// The phrases a meaning gives in brackets after its own words, each a name of
// the same result: "mean waiting time (average wait, delay)", "passing sight
// distance (PSD, overtaking sight distance; dist)".
std::vector<std::string> bracketed_synonyms(std::string_view meaning) {
  std::vector<std::string> phrases;
  const std::size_t open = meaning.find('(');
  const std::size_t close = meaning.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return phrases;
  for (const std::string& group : split_text(std::string(meaning.substr(open + 1, close - open - 1)), ';')) {
    for (const std::string& piece : split_text(group, ',')) phrases.push_back(piece);
  }
  return phrases;
}

bool ends_with_head(std::string_view phrase, const std::string& head) {
  const std::vector<std::string> words = meaning_head_words(phrase);
  return !words.empty() && normalize_word(words.back()) == head;
}

// The nouns a meaning's names end on, its own and each bracketed synonym's,
// read once per thread. The reference holds until the next call.
const StringSet& name_heads(const std::string& meaning) {
  thread_local TextMemo<StringSet> memo;
  return remembered(memo, meaning, [](const std::string& text) {
    StringSet heads;
    std::vector<std::string> names = bracketed_synonyms(text);
    names.push_back(text);
    for (const std::string& name : names) {
      const std::vector<std::string> words = meaning_head_words(name);
      if (!words.empty()) heads.insert(normalize_word(words.back()));
    }
    return heads;
  });
}

bool names_head(const pack::OutputSpec& output, const std::string& head) {
  if (name_heads(output.meaning).count(head) != 0) return true;
  for (const std::string& piece : symbol_pieces(output.symbol)) {
    if (piece == head) return true;
  }
  return false;
}

// The head nouns of an output's names: its meaning's, and each bracketed
// synonym's, as written and before a formula the name carries ("utilisation
// lam / mu").
StringSet name_heads(const pack::OutputSpec& output) {
  StringSet heads;
  std::vector<std::string> names = bracketed_synonyms(output.meaning);
  names.push_back(short_meaning(output.meaning));
  for (const std::string& name : names) {
    for (const std::string& part : {name, name.substr(0, name.find(" / "))}) {
      const std::vector<std::string> words = meaning_head_words(part);
      if (!words.empty()) heads.insert(normalize_word(words.back()));
      // "utilisation lam / mu": the name's own noun before the formula.
      if (part.size() < name.size() && words.size() > 1) heads.insert(normalize_word(words[words.size() - 2]));
    }
  }
  return heads;
}

// A terse clause's head names an output as a question's head does, also by
// its symbol written without "_" ("qmax") or cut short ("blocking prob").
bool terse_head_names(const pack::OutputSpec& output, const std::string& head) {
  if (names_head(output, head) || head == joined_symbol(output.symbol)) return true;
  return near_or_abbreviated_word(name_heads(output), head) != nullptr;
}

std::optional<std::string> primary_or_only(const pack::Procedure& procedure) {
  if (procedure.outputs.empty()) return std::nullopt;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == procedure.primary) return procedure.primary;
  }
  if (procedure.outputs.size() == 1) return procedure.outputs.front().symbol;
  return std::nullopt;
}

// "undamped natural frequency (rad/s)" and "undamped natural frequency (Hz)":
// one name, of two kinds, is one quantity in two units.
bool one_name_two_kinds(const pack::OutputSpec& a, const pack::OutputSpec& b) {
  if (a.kind == b.kind) return false;
  const std::vector<std::string> head = meaning_head_words(a.meaning);
  return !head.empty() && head == meaning_head_words(b.meaning);
}

// The outputs that tie for the best score name one of them only when they are
// one quantity in two units (v and v_kmh): then the primary, else the first.
std::optional<std::string> among_tied(const pack::Procedure& procedure, const std::vector<std::size_t>& tied) {
  if (tied.empty()) return std::nullopt;
  if (tied.size() == 1) return procedure.outputs[tied.front()].symbol;
  for (std::size_t a = 0; a < tied.size(); ++a) {
    for (std::size_t b = a + 1; b < tied.size(); ++b) {
      const pack::OutputSpec& first = procedure.outputs[tied[a]];
      const pack::OutputSpec& second = procedure.outputs[tied[b]];
      if (!same_quantity(first, second) && !one_name_two_kinds(first, second)) return std::nullopt;
    }
  }
  for (std::size_t k : tied) {
    if (procedure.outputs[k].symbol == procedure.primary) return procedure.primary;
  }
  return procedure.outputs[tied.front()].symbol;
}

// The asked head noun names the capability itself when it ends the asked
// phrase of its name or of one of its keywords ("Greenberg fit", "spot speed
// percentiles"): its primary output (or its only one) is the result.
bool names_capability(const pack::Procedure& procedure, const std::string& head) {
  auto ends_with_head = [&](std::string_view text) {
    const std::vector<std::string> words = meaning_head_words(text);
    return !words.empty() && normalize_word(words.back()) == head;
  };
  if (ends_with_head(procedure.name)) return true;
  return std::any_of(procedure.keywords.begin(), procedure.keywords.end(), ends_with_head);
}

// Among outputs tied on the asked head noun, the one a word of the asking
// sentence tells from the primary ("how much of the distance is covered during
// the reaction": reaction distance); the first told in the sentence leads.
std::optional<std::size_t> told_by_sentence(const pack::Procedure& procedure, const std::vector<std::size_t>& tied,
                                            const std::vector<std::string>& sentence) {
  const pack::OutputSpec* primary = nullptr;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == procedure.primary) primary = &output;
  }
  if (primary == nullptr) return std::nullopt;
  // The primary's words tell nothing from it only where it is among the tied.
  const bool primary_tied = std::any_of(tied.begin(), tied.end(), [&](std::size_t k) { return &procedure.outputs[k] == primary; });
  const StringSet primary_words = primary_tied ? head_branch_words(*primary) : StringSet{};
  // A word every tied output has ("logsum" of the logsum before and after)
  // tells none of them, unless they are one quantity in two units.
  const bool one_quantity = among_tied(procedure, tied).has_value();
  auto in_every_tied = [&](const std::string& word) {
    return !one_quantity && std::all_of(tied.begin(), tied.end(), [&](std::size_t k) {
      return head_branch_words(procedure.outputs[k]).count(word) != 0;
    });
  };
  std::optional<std::size_t> first;
  std::vector<std::size_t> holding_all;  // the tied outputs that hold every telling word so far
  bool told_any = false;
  for (std::size_t w = 0; w < sentence.size(); ++w) {
    const std::string& word = sentence[w];
    // A short word tells only as the unit asked in ("natural frequency in Hz").
    const bool asked_unit = w > 0 && sentence[w - 1] == "in" && utf8_char_count(word) >= 2;
    if ((utf8_char_count(word) < 3 && !asked_unit) || is_stop_word(word) || primary_words.count(word) != 0 ||
        in_every_tied(word)) {
      continue;
    }
    std::vector<std::size_t> told;
    for (std::size_t k : tied) {
      if (procedure.outputs[k].symbol != procedure.primary && head_branch_words(procedure.outputs[k]).count(word) != 0) {
        told.push_back(k);
      }
    }
    if (told.empty()) continue;
    if (!first) first = told.front();
    if (!told_any) holding_all = told;
    std::erase_if(holding_all, [&](std::size_t k) { return std::find(told.begin(), told.end(), k) == told.end(); });
    told_any = true;
  }
  // "the average number of vehicles waiting in line": words that tell
  // different results (number, line) and no one result holding them all
  // tell none.
  if (one_quantity) return first;
  if (told_any && holding_all.empty()) return std::nullopt;
  if (holding_all.size() == 1) return holding_all.front();
  return first;
}

// "the logsum after the change": tied outputs whose meanings differ only in a
// small word ("logsum before", "logsum after") are told by that word in the
// asking sentence, when it names one of them alone.
std::optional<std::size_t> told_by_small_word(const pack::Procedure& procedure, const std::vector<std::size_t>& tied,
                                              const std::vector<std::string>& sentence) {
  static const std::unordered_set<std::string_view> kTelling{"before", "after", "over", "under"};
  std::optional<std::size_t> told;
  for (const std::string& word : sentence) {
    if (kTelling.count(word) == 0) continue;
    for (std::size_t k : tied) {
      const std::vector<std::string> words = phrase_words(procedure.outputs[k].meaning);
      if (std::find(words.begin(), words.end(), word) == words.end()) continue;
      if (told && *told != k) return std::nullopt;
      told = k;
    }
  }
  return told;
}

// Among tied outputs, the one alone in holding the most words of the asking
// sentence ("the average number of cars waiting": mean number waiting).
std::optional<std::size_t> most_named_by_sentence(const pack::Procedure& procedure, const std::vector<std::size_t>& tied,
                                                  const std::vector<std::string>& sentence) {
  std::optional<std::size_t> best;
  std::size_t best_count = 0;
  bool alone = false;
  for (std::size_t k : tied) {
    const StringSet words = head_branch_words(procedure.outputs[k]);
    StringSet named;
    for (const std::string& word : sentence) {
      if (utf8_char_count(word) >= 3 && !is_stop_word(word) && words.count(word) != 0) named.insert(word);
    }
    if (!best || named.size() > best_count) {
      best = k;
      best_count = named.size();
      alone = true;
    } else if (named.size() == best_count) {
      alone = false;
    }
  }
  if (!alone || best_count == 0) return std::nullopt;
  return best;
}

// The places words name: the word after "in" or "at" and its article ("in the
// queue", "in line", "at the booth").
StringSet places_named(const std::vector<std::string>& words) {
  static const std::unordered_set<std::string_view> kArticles{"the", "a", "an"};
  StringSet places;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != "in" && words[i] != "at") continue;
    const std::size_t place = kArticles.count(words[i + 1]) != 0 ? i + 2 : i + 1;
    if (place < words.size()) places.insert(normalize_word(words[place]));
  }
  return places;
}

// The places an output's meaning names ("in the system", "in line"), read once per thread.
const StringSet& places_of(const pack::OutputSpec& output) {
  thread_local TextMemo<StringSet> memo;
  return remembered(memo, output.meaning, [](const std::string& meaning) { return places_named(phrase_words(meaning)); });
}

// Results that differ by where their time or count is spent ("in the queue",
// "in the system") are told by the place the asked words name: where one of
// them names it, those that name only other places are out of the running,
// whatever other words of the question they share ("time one spends").
void keep_at_asked_place(std::vector<const pack::OutputSpec*>& among, const std::vector<std::string>& sentence) {
  StringSet held;
  for (const std::string& place : places_named(sentence)) {
    const bool named = std::any_of(among.begin(), among.end(), [&](const pack::OutputSpec* output) {
      return places_of(*output).count(place) != 0;
    });
    if (named) held.insert(place);
  }
  if (held.empty()) return;
  std::erase_if(among, [&](const pack::OutputSpec* output) {
    const StringSet& places = places_of(*output);
    return !places.empty() && std::none_of(held.begin(), held.end(), [&](const std::string& p) { return places.count(p) != 0; });
  });
}

// "the waiting time of each arrival": a result given once per item says so.
bool gives_per_item(const pack::OutputSpec& output) {
  const std::vector<std::string> words = phrase_words(output.meaning);
  return std::find(words.begin(), words.end(), "each") != words.end();
}

std::optional<std::string> by_head_word(const pack::Procedure& procedure, const std::vector<std::string>& asked,
                                        const std::string& head, bool plural, bool per_item,
                                        const std::vector<std::string>& sentence) {
  std::vector<const pack::OutputSpec*> candidates;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (names_head(output, head)) candidates.push_back(&output);
  }
  if (candidates.empty()) {
    // No output is named by the head noun, but the capability is ("signal
    // queue shock wave"): a word deeper in some output's meaning does not make
    // that output the asked one, unless its words hold every asked word
    // ("critical speed": characteristic or critical speed).
    bool covered = false;
    for (const pack::OutputSpec& output : procedure.outputs) {
      const StringSet words = head_branch_words(output);
      covered |= std::all_of(asked.begin(), asked.end(), [&](const std::string& w) { return words.count(w) != 0; });
    }
    if (!covered && names_capability(procedure, head)) return primary_or_only(procedure);
    for (const pack::OutputSpec& output : procedure.outputs) candidates.push_back(&output);
  }
  keep_at_asked_place(candidates, sentence);
  std::vector<std::size_t> best;
  std::size_t best_count = 0;
  for (const pack::OutputSpec* output : candidates) {
    const StringSet words = head_branch_words(*output);
    if (words.count(head) == 0) continue;
    std::size_t score = 0;
    for (const std::string& word : asked) score += words.count(word);
    if (per_item && gives_per_item(*output)) ++score;
    const auto index = static_cast<std::size_t>(output - procedure.outputs.data());
    if (best.empty() || score > best_count) {
      best_count = score;
      best.assign(1, index);
    } else if (score == best_count) {
      best.push_back(index);
    }
  }
  if (best.size() > 1 && plural) {
    // "natural frequencies", "elasticities": several results are asked for;
    // the answer shows them all, led by the primary when it is one of them.
    for (std::size_t k : best) {
      if (procedure.outputs[k].symbol == procedure.primary) return procedure.primary;
    }
    return procedure.outputs[best.front()].symbol;
  }
  if (best.size() > 1) {
    if (const std::optional<std::size_t> named = most_named_by_sentence(procedure, best, sentence)) {
      return procedure.outputs[*named].symbol;
    }
    if (const std::optional<std::size_t> told = told_by_sentence(procedure, best, sentence)) {
      return procedure.outputs[*told].symbol;
    }
    if (const std::optional<std::size_t> told = told_by_small_word(procedure, best, sentence)) {
      return procedure.outputs[*told].symbol;
    }
  }
  if (best.size() > 1 && names_capability(procedure, head)) {
    // "quarter car transmissibility": the capability's own name asks for its primary result.
    for (std::size_t k : best) {
      if (procedure.outputs[k].symbol == procedure.primary) return procedure.primary;
    }
  }
  if (!best.empty()) return among_tied(procedure, best);
  if (names_capability(procedure, head)) return primary_or_only(procedure);
  return std::nullopt;
}

// "queued", "waiting": the noun or verb an -ed or -ing form is made from,
// when it is a word of some output.
std::string output_word_of_form(const pack::Procedure& procedure, const std::string& word) {
  std::vector<std::string> stems;
  if (word.ends_with("ed")) {
    stems.push_back(word.substr(0, word.size() - 1));  // queued: queue
    stems.push_back(word.substr(0, word.size() - 2));  // waited: wait
  }
  if (word.ends_with("ing")) {
    stems.push_back(word.substr(0, word.size() - 3));        // waiting: wait
    stems.push_back(word.substr(0, word.size() - 3) + "e");  // queuing: queue
  }
  // transferred: transfer, stopping: stop (a doubled last consonant).
  if (!stems.empty()) {
    const std::string& bare = stems.back().ends_with('e') ? stems[stems.size() - 2] : stems.back();
    const std::size_t n = bare.size();
    if (n >= 2 && bare[n - 1] == bare[n - 2] && std::string_view("aeiouyls").find(bare[n - 1]) == std::string_view::npos) {
      stems.push_back(bare.substr(0, n - 1));
    }
  }
  for (const std::string& stem : stems) {
    if (utf8_char_count(stem) < 4) continue;
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (head_branch_words(output).count(stem) != 0) return stem;
    }
  }
  return word;
}

// "on a 2% grade", "at 80 km/h speed": the word right after a stated value
// (and its unit) names that value, not the asked result.
bool names_stated_value(const TokenList& tokens, const std::vector<bool>& unit_text, std::size_t i) {
  std::size_t k = i;
  while (k > 0 && (unit_text[k - 1] || (tokens[k - 1].kind == TokenKind::Symbol && tokens[k - 1].text == "%"))) --k;
  return k > 0 && tokens[k - 1].kind == TokenKind::Number;
}

// "a braking friction of 0.35": the words of one input's name right before its
// value (joined by "of", "is" or "=") name that value, not a result that shares
// a word with it; after "during" or "while" they name the phase a part of the
// result is asked of ("during a reaction time of 2 s").
bool names_input_before_value(const pack::Procedure& procedure, const TokenList& tokens, std::size_t i) {
  constexpr std::size_t kMostNameWords = 3;
  static const std::unordered_set<std::string_view> kJoins{"of", "is", "=", ":"};
  std::size_t before = i;
  while (before > 0 && (tokens[before - 1].lower == "a" || tokens[before - 1].lower == "an" || tokens[before - 1].lower == "the")) {
    --before;
  }
  if (before > 0 && (tokens[before - 1].lower == "during" || tokens[before - 1].lower == "while")) return false;
  std::size_t value = i;
  while (value < tokens.size() && value < i + kMostNameWords && tokens[value].kind == TokenKind::Word &&
         kJoins.count(tokens[value].lower) == 0) {
    ++value;
  }
  const std::size_t name_end = value;
  if (name_end == i) return false;
  if (value < tokens.size() && kJoins.count(tokens[value].lower) != 0) ++value;
  if (value >= tokens.size() || tokens[value].kind != TokenKind::Number) return false;
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    const StringSet words = input_word_set(input);
    for (std::size_t k = i; k < name_end; ++k) {
      if (words.count(normalize_word(tokens[k].lower)) == 0) return false;
    }
    return true;
  });
}

// Among the given outputs (all when empty), the one the words of the asked
// sentence name most.
std::optional<std::string> by_question_words(const pack::Procedure& procedure, const TokenList& tokens,
                                             const std::vector<std::size_t>& among = {}) {
  auto [question, end] = find_question_word(tokens);
  // "how far to stop including the reaction time": what a result includes or
  // leaves out is a part of it, not the result asked.
  static const std::unordered_set<std::string_view> kParts{"incl",     "including", "excl",      "excluding",
                                                           "ignoring", "neglecting", "without"};
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  StringSet q;
  std::vector<std::string> said;
  bool of_part = false;
  for (std::size_t i = question; i < end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word) said.push_back(tokens[i].lower);
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].text == ",") of_part = false;
    of_part |= kParts.count(tokens[i].lower) != 0;
    // "..., 1.5 s reaction": a word that names a stated value names no result.
    if (of_part || tokens[i].kind != TokenKind::Word || names_stated_value(tokens, unit_text, i) ||
        names_input_before_value(procedure, tokens, i)) {
      continue;
    }
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (counts_as_asked(word)) q.insert(output_word_of_form(procedure, word));
  }
  if (procedure.outputs.empty()) return std::nullopt;
  std::vector<const pack::OutputSpec*> running;
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    if (among.empty() || std::find(among.begin(), among.end(), k) != among.end()) running.push_back(&procedure.outputs[k]);
  }
  const std::size_t in_running = running.size();
  keep_at_asked_place(running, said);
  if (running.size() == 1 && in_running > 1) return running.front()->symbol;
  std::vector<std::pair<std::size_t, std::size_t>> scores;  // (score, output index)
  for (const pack::OutputSpec* output : running) {
    const auto k = static_cast<std::size_t>(output - procedure.outputs.data());
    StringSet words = string_set_from_list(content_words(procedure.outputs[k].meaning));
    words.insert(normalize_word(utf8_lower(procedure.outputs[k].symbol)));
    scores.emplace_back(count_common_words(q, words), k);
  }
  if (scores.empty()) return std::nullopt;
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (scores.front().first == 0) return std::nullopt;
  std::vector<std::size_t> tied;
  for (const auto& [score, k] : scores) {
    if (score == scores.front().first) tied.push_back(k);
  }
  return among_tied(procedure, tied);
}

}  // namespace

std::optional<HowLabel> how_label(const pack::Pack& pack, const TokenList& tokens) {
  const auto [question, end] = find_question_word(tokens);
  if (question >= tokens.size() || tokens[question].lower != "how") return std::nullopt;
  const TokenList span(tokens.begin() + static_cast<std::ptrdiff_t>(question),
                       tokens.begin() + static_cast<std::ptrdiff_t>(std::min(end, tokens.size())));
  const std::vector<std::string> words = token_words(span);
  std::optional<HowLabel> found;
  for (const auto& [phrase, target] : pack.labels) {
    std::vector<std::string> label = phrase_words(phrase);
    if (label.size() < 2 || label.front() != "how" || label.size() > words.size()) continue;
    if (!std::equal(label.begin(), label.end(), words.begin())) continue;
    const bool longer = !found || label.size() > found->words.size();
    // Equal lengths: the smaller kind, so that no map order decides.
    const bool same_length_first = found && label.size() == found->words.size() &&
                                   std::tie(target.kind, target.role) < std::tie(found->target.kind, found->target.role);
    if (longer || same_length_first) found = HowLabel{target, std::move(label)};
  }
  return found;
}

namespace {

std::optional<units::Dimension> kind_dimension(const pack::Pack& pack, const std::string& kind) {
  auto found = pack.kinds.find(kind);
  if (found == pack.kinds.end() || units::is_dimensionless(found->second.dim)) return std::nullopt;
  return found->second.dim;
}

bool kind_of_dimension(const pack::Pack& pack, const std::string& kind, const units::Dimension& dim) {
  const std::optional<units::Dimension> own = kind_dimension(pack, kind);
  return own && units::dimension_eq(*own, dim);
}

// Among the outputs of the asked kind or dimension: the only one, else the
// one the asked sentence names, else the primary.
std::optional<std::string> among_outputs(const pack::Procedure& procedure, const std::vector<std::size_t>& of_kind,
                                         const TokenList& tokens) {
  if (of_kind.empty()) return std::nullopt;
  if (of_kind.size() == 1) return procedure.outputs[of_kind.front()].symbol;
  if (std::optional<std::string> named = by_question_words(procedure, tokens, of_kind)) return named;
  if (std::optional<std::string> one = among_tied(procedure, of_kind)) return one;
  for (std::size_t k : of_kind) {
    if (procedure.outputs[k].symbol == procedure.primary) return procedure.primary;
  }
  return std::nullopt;
}

// The outputs of the asked label's kind, else of its dimension.
std::vector<std::size_t> outputs_of_label(const pack::Pack& pack, const pack::Procedure& procedure,
                                          const pack::LabelTarget& label) {
  std::vector<std::size_t> of_kind;
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    if (procedure.outputs[k].kind == label.kind) of_kind.push_back(k);
  }
  if (of_kind.empty()) {
    if (const std::optional<units::Dimension> dim = kind_dimension(pack, label.kind)) {
      for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
        const std::optional<units::Dimension> own = kind_dimension(pack, procedure.outputs[k].kind);
        if (own && units::dimension_eq(*own, *dim)) of_kind.push_back(k);
      }
    }
  }
  return of_kind;
}

// The outputs whose dimension is the asked label's, of its kind or not.
std::vector<std::size_t> outputs_of_label_dimension(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const pack::LabelTarget& label) {
  std::vector<std::size_t> of_dim;
  const std::optional<units::Dimension> dim = kind_dimension(pack, label.kind);
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    if (procedure.outputs[k].kind == label.kind || (dim && kind_of_dimension(pack, procedure.outputs[k].kind, *dim))) {
      of_dim.push_back(k);
    }
  }
  return of_dim;
}

// Among several outputs of the asked label's kind, the one the asked sentence
// names, else the primary. A result of the label's dimension but another kind
// that the sentence names by what it measures ("how many hours do drivers
// lose": the total delay in vehicle-hours, not the queue's duration) wins over
// the label's kind.
std::optional<std::string> by_how_label(const pack::Pack& pack, const pack::Procedure& procedure,
                                        const pack::LabelTarget& label, const TokenList& tokens) {
  const std::vector<std::size_t> of_kind = outputs_of_label(pack, procedure, label);
  const std::vector<std::size_t> of_dim = outputs_of_label_dimension(pack, procedure, label);
  if (of_dim.size() > of_kind.size()) {
    const std::optional<std::string> named = by_question_words(procedure, tokens, of_dim);
    // A result in another unit ("how fast in km/h": v_kmh of v) is the label's
    // own quantity, which the label's kind answers.
    auto same_as_of_kind = [&](const pack::OutputSpec& output) {
      return std::any_of(of_kind.begin(), of_kind.end(), [&](std::size_t k) {
        return same_quantity(procedure.outputs[k], output) || one_name_two_kinds(procedure.outputs[k], output);
      });
    };
    if (named && !same_as_of_kind(*output_named(procedure, named))) return named;
  }
  return among_outputs(procedure, of_kind, tokens);
}

}  // namespace

bool gives_result_asked_how(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens) {
  const std::optional<HowLabel> label = how_label(pack, tokens);
  if (!label || !outputs_of_label(pack, procedure, label->target).empty()) return true;
  // "How long is the run": a time as often as a length.
  return label->words.size() >= 2 && label->words[1] == "long" &&
         (!outputs_of_label(pack, procedure, pack::LabelTarget{"time", "plain"}).empty() ||
          !outputs_of_label(pack, procedure, pack::LabelTarget{"length", "plain"}).empty());
}

std::optional<std::string> qualified_output_symbol(const pack::Procedure& procedure, const std::string& word) {
  const std::vector<std::string> pieces = split_text(word, '_');
  if (pieces.size() < 2 || std::any_of(pieces.begin() + 1, pieces.end(), [](const std::string& piece) {
        return !is_result_qualifier(piece) && !is_result_qualifier(normalize_word(piece));
      })) {
    return std::nullopt;
  }
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (utf8_lower(output.symbol) == pieces.front()) return normalize_word(pieces.front());
  }
  return std::nullopt;
}

bool is_generic_data_word(std::string_view word) { return kGenericDataWords.count(word) != 0; }

bool names_the_capability(const pack::Procedure& procedure, const std::string& head) {
  return names_capability(procedure, head);
}

bool head_names_output(const pack::OutputSpec& output, const std::string& head) { return names_head(output, head); }

bool names_place_of_output(const pack::OutputSpec& output, const std::vector<std::string>& words) {
  const StringSet& places = places_of(output);
  for (const std::string& place : places_named(words)) {
    if (places.count(place) != 0) return true;
  }
  return false;
}

namespace {

// The head noun of the asked words: the only one, else the last of more than
// one character, passing over a qualifier written after it ("distance needed").
std::optional<std::string> head_of(const std::vector<std::string>& asked) {
  if (asked.size() == 1) return asked.front();
  std::optional<std::string> last;
  for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
    if (utf8_char_count(*it) <= 1) continue;
    if (!is_result_qualifier(*it)) return *it;
    if (!last) last = *it;
  }
  return last;
}

}  // namespace

std::optional<std::string> asked_head_noun(const TokenList& tokens) { return head_of(asked_head_words(tokens)); }

bool question_names_output(const TokenList& tokens, const pack::OutputSpec& output) {
  const std::optional<std::string> noun = asked_head_noun(tokens);
  return noun && head_branch_words(output).count(*noun) != 0;
}

namespace {

// "undamped natural frequency (yaw natural frequency, rad/s; freq)": the
// meaning without the unit its bracket names, after the last comma.
std::string meaning_without_unit(const std::string& meaning) {
  const std::size_t open = meaning.rfind('(');
  const std::size_t comma = meaning.rfind(',');
  if (open == std::string::npos || comma == std::string::npos || comma < open) return meaning;
  return meaning.substr(0, comma);
}

}  // namespace

bool same_quantity(const pack::OutputSpec& a, const pack::OutputSpec& b) {
  if (a.symbol != b.symbol && a.kind != b.kind && meaning_without_unit(a.meaning) != a.meaning &&
      meaning_without_unit(a.meaning) == meaning_without_unit(b.meaning)) {
    return true;
  }
  const std::string& shorter = a.symbol.size() < b.symbol.size() ? a.symbol : b.symbol;
  const std::string& longer = a.symbol.size() < b.symbol.size() ? b.symbol : a.symbol;
  if (longer.size() <= shorter.size() + 1 || longer.compare(0, shorter.size(), shorter) != 0 ||
      longer[shorter.size()] != '_') {
    return false;
  }
  const TokenList ta = tokenize_question(a.meaning);
  const TokenList tb = tokenize_question(b.meaning);
  const AskedPhrase pa = asked_phrase_words(ta, 0, ta.size());
  const AskedPhrase pb = asked_phrase_words(tb, 0, tb.size());
  auto normalised = [](std::vector<std::string> words) {
    for (std::string& word : words) word = normalize_word(word);
    return words;
  };
  return !pa.head.empty() && normalised(pa.head) == normalised(pb.head) &&
         normalised(pa.qualifiers) == normalised(pb.qualifiers);
}

namespace {

bool is_punctuation_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && std::string_view(",.?;:!").find(token.text) != std::string_view::npos;
}

// Where the clause opened at `start` ends: at its first mark of punctuation.
std::size_t clause_end(const TokenList& tokens, std::size_t start) {
  std::size_t end = start;
  while (end < tokens.size() && !is_punctuation_mark(tokens[end])) ++end;
  return end;
}

// "be", and the verbs that say what a thing comes to be ("how long does the
// queue get", "how long will it become").
bool ends_in_copula(const Token& token) {
  return token.lower == "be" || token.lower == "get" || token.lower == "become" || token.lower == "grow";
}

// Where the clause of a "how" label ends: at its first mark of punctuation,
// or right after a copula that a condition follows ("how long must a sag
// curve be when the grade changes ...").
std::size_t copula_clause_end(const TokenList& tokens, std::size_t question) {
  static const std::unordered_set<std::string_view> kConditions{"when", "if", "for", "to", "so", "given", "where"};
  const std::size_t end = clause_end(tokens, question);
  for (std::size_t i = question + 1; i + 1 < end; ++i) {
    if (ends_in_copula(tokens[i]) && kConditions.count(tokens[i + 1].lower) != 0) return i + 1;
  }
  return end;
}

// "How long must the acceleration lane be": a "how" label whose clause ends
// in "be" asks what its subject is, so the words of that clause name the
// output when they name one alone, whatever the label's kind ("how long
// should the amber be" still names the amber time).
std::optional<std::string> named_by_copula_clause(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::size_t question = find_question_word(tokens).first;
  const std::size_t end = copula_clause_end(tokens, question);
  if (end == question || !ends_in_copula(tokens[end - 1])) return std::nullopt;
  // "How long does the queue get": what a thing comes to is its extreme, the
  // label's superlative ("longest queue").
  const bool reaches = tokens[end - 1].lower != "be";
  StringSet clause;
  for (std::size_t i = question; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (reaches && i == question + 1) clause.insert(word + (word.ends_with('e') ? "st" : "est"));
    if (counts_as_asked(word)) clause.insert(std::move(word));
  }
  // Of outputs the clause names alike, the one whose head noun it holds is
  // the thing that comes to be ("the queue": the longest queue, not the time
  // to the longest queue).
  auto headed_by_clause = [&](const pack::OutputSpec& output) {
    return std::any_of(clause.begin(), clause.end(), [&](const std::string& word) { return names_head(output, word); });
  };
  const pack::OutputSpec* found = nullptr;
  std::size_t best = 0;
  for (const pack::OutputSpec& output : procedure.outputs) {
    const std::size_t common = count_common_words(clause, head_branch_words(output));
    const std::size_t score = common == 0 ? 0 : 2 * common + (headed_by_clause(output) ? 1 : 0);
    if (score > best) {
      best = score;
      found = &output;
    } else if (score == best && found != nullptr && !same_quantity(output, *found)) {
      found = nullptr;
    }
  }
  if (found == nullptr) return std::nullopt;
  return found->symbol;
}

// The subject of a "how" clause that ends in "be": its words between the
// label and "be", without the verb of "need to be", "have to be".
std::vector<std::string> copula_subject_words(const TokenList& tokens, const HowLabel& label) {
  const std::size_t question = find_question_word(tokens).first;
  const std::size_t end = copula_clause_end(tokens, question);
  std::vector<std::string> words;
  // "How long an acceleration lane to go from 40 to 100 km/h": the label
  // before an article asks the quantity of the noun that follows, as "how
  // long is" does.
  const std::size_t article = question + label.words.size();
  if (article + 1 < tokens.size() && (tokens[article].lower == "a" || tokens[article].lower == "an")) {
    for (std::size_t i = article + 1; i < tokens.size() && tokens[i].kind == TokenKind::Word; ++i) {
      if (kAskedFor.count(tokens[i].lower) != 0 || is_stop_word(tokens[i].lower)) break;
      std::string word = normalize_word(without_apostrophes(tokens[i].lower));
      if (counts_as_asked(word)) words.push_back(std::move(word));
    }
    return words;
  }
  if (end == question || !ends_in_copula(tokens[end - 1])) return words;
  std::size_t last = end - 1;
  if (last >= 2 && tokens[last - 1].lower == "to") last -= 2;
  for (std::size_t i = question + label.words.size(); i < last; ++i) {
    if (tokens[i].kind != TokenKind::Word || is_stop_word(tokens[i].lower)) continue;  // "does" is no plural
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (counts_as_asked(word)) words.push_back(std::move(word));
  }
  return words;
}

bool phrase_holds(std::string_view phrase, const std::string& word) {
  const std::vector<std::string> words = content_words(phrase);
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether the word names a quantity of the dimension: the head of a label
// phrase of it ("green" of "effective green") or a word of such an output.
bool names_quantity_of(const pack::Pack& pack, const pack::Procedure& procedure, const units::Dimension& dim,
                       const std::string& word) {
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (kind_of_dimension(pack, output.kind, dim) && head_branch_words(output).count(word) != 0) return true;
  }
  for (const auto& [phrase, target] : pack.labels) {
    if (kind_of_dimension(pack, target.kind, dim) && ends_with_head(phrase, word)) return true;
  }
  return false;
}

// Whether the word names a thing that has a quantity of the dimension: a word
// of a label phrase of it ("queue length"), of such an output's meaning, or of
// a keyword or the name of the capability whose head word is such a label
// ("acceleration lane length").
bool has_quantity_of(const pack::Pack& pack, const pack::Procedure& procedure, const units::Dimension& dim,
                     const std::string& word) {
  auto headed_by_dimension = [&](std::string_view phrase) {
    const std::vector<std::string> head = meaning_head_words(phrase);
    if (head.empty()) return false;
    const auto label = pack.labels.find(utf8_lower(head.back()));
    return label != pack.labels.end() && kind_of_dimension(pack, label->second.kind, dim);
  };
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (kind_of_dimension(pack, output.kind, dim) && head_branch_words(output).count(word) != 0) return true;
  }
  for (const auto& [phrase, target] : pack.labels) {
    if (kind_of_dimension(pack, target.kind, dim) && phrase_holds(phrase, word)) return true;
  }
  for (const std::string& keyword : procedure.keywords) {
    if (headed_by_dimension(keyword) && phrase_holds(keyword, word)) return true;
  }
  return headed_by_dimension(procedure.name) && phrase_holds(procedure.name, word);
}

// "How long does the lane need to be": a "how" label whose clause ends in
// "be" asks what the label followed by "is" asks ("how long is": a length)
// when its subject is a thing that has such a quantity ("lane", "sag curve")
// and no quantity of the label's own kind ("how long should the green be"
// still asks a time; "the manoeuvre" is left to the label).
std::optional<pack::LabelTarget> copula_label(const pack::Pack& pack, const pack::Procedure& procedure,
                                              const TokenList& tokens, const HowLabel& label) {
  const std::vector<std::string> subject = copula_subject_words(tokens, label);
  std::string phrase;
  for (const std::string& word : label.words) phrase += word + " ";
  const auto found = pack.labels.find(phrase + "is");
  if (subject.empty() || found == pack.labels.end()) return std::nullopt;
  const std::optional<units::Dimension> own = kind_dimension(pack, label.target.kind);
  const std::optional<units::Dimension> asked = kind_dimension(pack, found->second.kind);
  if (!own || !asked || units::dimension_eq(*own, *asked)) return std::nullopt;
  const bool of_own = std::any_of(subject.begin(), subject.end(), [&](const std::string& word) {
    return names_quantity_of(pack, procedure, *own, word);
  });
  const bool has_asked = std::any_of(subject.begin(), subject.end(), [&](const std::string& word) {
    return has_quantity_of(pack, procedure, *asked, word);
  });
  if (of_own || !has_asked) return std::nullopt;
  return found->second;
}

bool copula_follows_unit(const TokenList& tokens, std::size_t in) {
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), in);
  const std::size_t next = in + 1 + (unit ? unit->used : 0);
  return unit && next < tokens.size() && (tokens[next].lower == "is" || tokens[next].lower == "was");
}

// "How long does the queue get (m)?", "how long in km is the route": a unit
// written in brackets, or after "in" right after the "how" label, says which
// quantity it asks: "how long is", a length, here.
std::optional<pack::LabelTarget> bracketed_unit_label(const pack::Pack& pack, const TokenList& tokens,
                                                      const HowLabel& label) {
  std::string phrase;
  for (const std::string& word : label.words) phrase += word + " ";
  const auto found = pack.labels.find(phrase + "is");
  if (found == pack.labels.end()) return std::nullopt;
  const std::optional<units::Dimension> own = kind_dimension(pack, label.target.kind);
  const std::optional<units::Dimension> asked = kind_dimension(pack, found->second.kind);
  if (!own || !asked || units::dimension_eq(*own, *asked)) return std::nullopt;
  const std::size_t question = find_question_word(tokens).first;
  for (std::size_t k = question; k < clause_end(tokens, question); ++k) {
    // "how long in km is the route": the unit, then the copula of "how long is".
    const bool in_after_label = k == question + label.words.size() && tokens[k].lower == "in" &&
                                copula_follows_unit(tokens, k);
    if (tokens[k].text != "(" && !in_after_label) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
    const std::size_t close = k + 1 + (unit ? unit->used : 0);
    const bool closed = in_after_label || (close < tokens.size() && tokens[close].text == ")");
    if (unit && closed && units::dimension_eq(unit->unit.dim, *asked)) return found->second;
  }
  return std::nullopt;
}

// "How many metres", "how much kW", "at what mph": the unit asked for after
// "how many", "how much" or "what" names the dimension of the result.
struct AskedUnit {
  std::string word;  // as written, lower-case and normalised
  units::Dimension dim;
};

// After "what" a unit of one or two letters is as often a symbol ("what t",
// "what L"), and "min" or "max" says which extreme.
constexpr std::size_t kShortestUnitAfterWhat = 3;

std::optional<std::size_t> asked_unit_position(const TokenList& tokens) {
  const std::size_t question = find_question_word(tokens).first;
  if (question + 1 >= tokens.size()) return std::nullopt;
  if (tokens[question].lower == "what") {
    const std::string& word = tokens[question + 1].lower;
    if (utf8_char_count(word) < kShortestUnitAfterWhat || extreme_sense(word)) return std::nullopt;
    return question + 1;
  }
  if (question + 2 >= tokens.size() || tokens[question].lower != "how") return std::nullopt;
  if (tokens[question + 1].lower != "many" && tokens[question + 1].lower != "much") return std::nullopt;
  return question + 2;
}

std::optional<AskedUnit> how_many_unit(const TokenList& tokens) {
  const std::optional<std::size_t> position = asked_unit_position(tokens);
  if (!position) return std::nullopt;
  const Token& unit = tokens[*position];
  if (unit.kind != TokenKind::Word) return std::nullopt;
  std::string word = normalize_word(unit.lower);
  if (std::optional<units::Dimension> dim = unit_word_dimension(word)) return AskedUnit{std::move(word), *dim};
  if (const TextResult<units::Unit> written = units::parse_unit(unit.text); written.ok()) {
    return AskedUnit{std::move(word), written.value().dim};
  }
  return std::nullopt;
}

// The output has no dimension: a number of things.
bool is_count_output(const pack::Pack& pack, const pack::Procedure& procedure, const std::string& symbol) {
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == symbol) return !kind_dimension(pack, output.kind);
  }
  return false;
}

// "How many cars per hour", "how many vehicles an hour": a count over a time
// is a rate, which results with a dimension answer.
bool names_a_rate(const TokenList& tokens) {
  for (std::size_t i = find_question_word(tokens).first; i < tokens.size(); ++i) {
    if (tokens[i].lower == "per" || tokens[i].text == "/") return true;
    if (i + 1 < tokens.size() && (tokens[i].lower == "an" || tokens[i].lower == "a" || tokens[i].lower == "each") &&
        unit_word_dimension(normalize_word(tokens[i + 1].lower))) {
      return true;
    }
  }
  return false;
}

bool asks_how_many(const TokenList& tokens) {
  const std::size_t question = find_question_word(tokens).first;
  return question + 1 < tokens.size() && tokens[question].lower == "how" && tokens[question + 1].lower == "many";
}

// The outputs named by the unit itself ("kW" of P_kW), else those of its dimension.
std::optional<std::string> by_asked_unit(const pack::Pack& pack, const pack::Procedure& procedure,
                                         const AskedUnit& unit, const TokenList& tokens) {
  std::vector<std::size_t> of_dim;
  std::vector<std::size_t> named;
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    if (head_branch_words(procedure.outputs[k]).count(unit.word) != 0) named.push_back(k);
    if (kind_of_dimension(pack, procedure.outputs[k].kind, unit.dim)) of_dim.push_back(k);
  }
  return among_outputs(procedure, named.empty() ? of_dim : named, tokens);
}

// "how long must it be", "how long should the sag curve be": after "how
// long", only words of asking, "it" or words of the capability's name and
// keywords, and "be" last.
bool asks_how_long_it_is(const pack::Procedure& procedure, const TokenList& tokens) {
  static const std::unordered_set<std::string_view> kAsking{"must", "should", "would", "will", "need", "needs",
                                                            "has",  "have",   "to",    "it",   "be"};
  StringSet own;
  add_content_words(own, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(own, keyword);
  const std::size_t question = find_question_word(tokens).first;
  if (question + 2 >= tokens.size() || tokens[question + 1].lower != "long") return false;
  std::size_t last = tokens.size();
  while (last > question + 2 && tokens[last - 1].kind == TokenKind::Symbol) --last;
  if (last <= question + 2 || tokens[last - 1].lower != "be") return false;
  for (std::size_t k = question + 2; k < last; ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (tokens[k].kind != TokenKind::Word) return false;
    if (kAsking.count(tokens[k].lower) == 0 && !is_stop_word(word) && own.count(word) == 0) return false;
  }
  return true;
}

// "how long is ride between stations": the noun the "how long" clause asks
// about, its last word before a word of grammar; empty where none stands
// there ("how long will it take").
std::string subject_after_how_long(const TokenList& tokens, std::size_t question) {
  std::string subject;
  for (std::size_t k = question + 2; k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
    const std::string word = normalize_word(without_apostrophes(tokens[k].lower));
    if (!is_stop_word(word) && !is_result_qualifier(word)) {
      subject = word;
    } else if (!subject.empty()) {
      break;
    }
  }
  return subject;
}

// "how long is the run from stop to stop", "how long is the average wait":
// after "how long", the words of the clause name a result that is a time by
// a word of its meaning ("run" of the running time, "wait" of the waiting
// time), the thing asked about is one of the time's other names ("how long
// is ride between stations": a ride time), or none is named and the
// capability gives one time ("how long will it take"), where the capability
// gives no length to ask instead.
bool names_a_time_after_how_long(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens) {
  if (!outputs_of_label(pack, procedure, pack::LabelTarget{"length", "plain"}).empty()) return false;
  const std::size_t question = find_question_word(tokens).first;
  if (question + 1 >= tokens.size() || tokens[question + 1].lower != "long") return false;
  StringSet said;
  for (std::size_t k = question + 2;
       k < tokens.size() && !is_sentence_end(tokens[k]) && tokens[k].text != "," && tokens[k].lower != "and"; ++k) {
    const std::string word = normalize_word(without_apostrophes(tokens[k].lower));
    if (tokens[k].kind == TokenKind::Word && !is_stop_word(word) && !is_result_qualifier(word)) said.insert(word);
  }
  const std::vector<std::size_t> times = outputs_of_label(pack, procedure, pack::LabelTarget{"time", "plain"});
  for (const std::size_t k : times) {
    for (const std::string& word : content_words(short_meaning(procedure.outputs[k].meaning))) {
      if (utf8_char_count(word) >= 3 && says_word(said, word)) return true;
    }
  }
  // "how long is the ride" where the time's meaning names rides; "how long will it take" of its one time.
  const std::string subject = subject_after_how_long(tokens, question);
  if (subject.empty()) return times.size() == 1;
  // Only a name's head words count: "the queue" of "time in the queue" is where the time is spent.
  return std::any_of(times.begin(), times.end(), [&](std::size_t k) {
    const std::string& meaning = procedure.outputs[k].meaning;
    std::vector<std::string> names = bracketed_synonyms(meaning);
    names.push_back(short_meaning(meaning));
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      std::vector<std::string> heads = meaning_head_words(name);
      for (std::string& word : heads) word = normalize_word(word);
      return says_word(string_set_from_list(std::move(heads)), subject);
    });
  });
}


// A kind of quantity that a question word asks whatever the capability ("how
// likely": a probability, "how many": a count, "how many ... an hour": a
// rate), from the model's terms ("asked_quantities"): the phrases that ask it,
// and what makes an output one of it: a word of a dimensionless output's
// meaning, or its kind's dimension.
struct AskedQuantity {
  std::vector<std::vector<std::string>> asked_by;
  StringSet meaning_words;
  std::optional<units::Dimension> dim;
  bool asked_by_a_count_over_time = false;
};

std::vector<std::string> normal_words(std::string_view text) {
  std::vector<std::string> words = phrase_words(text);
  for (std::string& word : words) word = normalize_word(word);
  return words;
}

std::vector<AskedQuantity> read_asked_quantities(const pack::Pack& pack) {
  std::vector<AskedQuantity> quantities;
  const JsonValue* listed = pack.terms.find("asked_quantities");
  if (listed == nullptr || !listed->is_array()) return quantities;
  for (const JsonValue& entry : *listed->as_array()) {
    AskedQuantity quantity;
    for (const std::string& phrase : pack::member_text_list(entry, "asked_by")) quantity.asked_by.push_back(normal_words(phrase));
    for (const std::string& word : pack::member_text_list(entry, "meaning_words")) quantity.meaning_words.insert(normalize_word(word));
    if (const JsonValue* unit = entry.find("unit"); unit != nullptr && unit->as_string() != nullptr) {
      if (const TextResult<units::Unit> parsed = units::parse_unit(*unit->as_string()); parsed.ok()) quantity.dim = parsed.value().dim;
    }
    if (const JsonValue* flag = entry.find("asked_by_a_count_over_time"); flag != nullptr) {
      quantity.asked_by_a_count_over_time = flag->as_bool().value_or(false);
    }
    quantities.push_back(std::move(quantity));
  }
  return quantities;
}

// Read once per model and thread: the reader asks for them for every capability it reads.
const std::vector<AskedQuantity>& asked_quantities(const pack::Pack& pack) {
  thread_local const JsonValue* read_of = nullptr;
  thread_local std::vector<AskedQuantity> quantities;
  if (const JsonValue* listed = pack.terms.find("asked_quantities"); read_of != listed || listed == nullptr) {
    quantities = read_asked_quantities(pack);
    read_of = listed;
  }
  return quantities;
}

// The words of the asked clause, from its question word on, normalised.
std::vector<std::string> asked_clause_words(const TokenList& tokens) {
  const auto [question, end] = find_question_word(tokens);
  std::vector<std::string> words;
  for (std::size_t i = question; i < end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word) words.push_back(normalize_word(without_apostrophes(tokens[i].lower)));
  }
  return words;
}

// Whether the phrase's words stand together in the clause; with `opening`,
// as the question word that opens it ("how likely"), not as a word after it
// ("the elasticities of the probabilities").
bool clause_holds_phrase(const std::vector<std::string>& clause, const std::vector<std::string>& phrase, bool opening) {
  if (phrase.empty() || phrase.size() > clause.size()) return false;
  if (opening) return std::equal(phrase.begin(), phrase.end(), clause.begin());
  return std::search(clause.begin(), clause.end(), phrase.begin(), phrase.end()) != clause.end();
}

// "How many cars an hour": a count over a time asks a rate, not a count.
bool asks_quantity(const AskedQuantity& quantity, const std::vector<std::string>& clause, bool over_time, bool opening) {
  if (quantity.asked_by_a_count_over_time && over_time) return true;
  const bool a_count = !quantity.meaning_words.empty() && !quantity.dim;
  return std::any_of(quantity.asked_by.begin(), quantity.asked_by.end(), [&](const std::vector<std::string>& phrase) {
    const bool how_many = phrase == std::vector<std::string>{"how", "many"};
    return clause_holds_phrase(clause, phrase, opening) && !(how_many && a_count && over_time);
  });
}

// The quantity an output is of: the first whose meaning words a
// dimensionless output's meaning holds, or the one of its kind's dimension.
std::optional<std::size_t> quantity_of_output(const pack::Pack& pack, const std::vector<AskedQuantity>& quantities,
                                              const pack::OutputSpec& output) {
  const std::optional<units::Dimension> own = kind_dimension(pack, output.kind);
  std::vector<std::string> meaning = content_words(output.meaning);
  for (std::string& word : meaning) word = normalize_word(word);
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    const AskedQuantity& quantity = quantities[q];
    if (quantity.dim) {
      if (own && units::dimension_eq(*own, *quantity.dim)) return q;
      continue;
    }
    if (own || output.kind == "text") continue;
    if (std::any_of(meaning.begin(), meaning.end(), [&](const std::string& w) { return quantity.meaning_words.count(w) != 0; })) {
      return q;
    }
  }
  return std::nullopt;
}

// The outputs of the kind of quantity the question word asks, if it asks one.
std::optional<std::vector<std::size_t>> outputs_of_asked_quantity(const pack::Pack& pack, const pack::Procedure& procedure,
                                                                  const TokenList& tokens, bool opening = false) {
  const std::vector<AskedQuantity>& quantities = asked_quantities(pack);
  const std::vector<std::string> clause = asked_clause_words(tokens);
  const bool over_time = asks_how_many(tokens) && names_a_rate(tokens);
  std::vector<bool> asked(quantities.size(), false);
  bool any = false;
  for (std::size_t q = 0; q < quantities.size(); ++q) any |= asked[q] = asks_quantity(quantities[q], clause, over_time, opening);
  if (!any) return std::nullopt;
  std::vector<std::size_t> of_asked;
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    const std::optional<std::size_t> q = quantity_of_output(pack, quantities, procedure.outputs[k]);
    if (q && asked[*q]) of_asked.push_back(k);
  }
  return of_asked;
}

}  // namespace

StringSet asked_quantity_words(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens) {
  const std::vector<AskedQuantity>& quantities = asked_quantities(pack);
  const std::vector<std::string> clause = asked_clause_words(tokens);
  std::vector<bool> gives(quantities.size(), false);  // the quantities the capability gives a result of
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (const std::optional<std::size_t> q = quantity_of_output(pack, quantities, output)) gives[*q] = true;
  }
  StringSet words;
  for (std::size_t q = 0; q < quantities.size(); ++q) {
    if (!gives[q]) continue;
    for (const std::vector<std::string>& phrase : quantities[q].asked_by) {
      if (clause_holds_phrase(clause, phrase, false)) words.insert(phrase.begin(), phrase.end());
    }
  }
  return words;
}

namespace {

// "How likely is it ...", where the words chose a count: a result the
// question word that opens the clause asks no kind of, where the capability
// gives one of that kind.
bool contradicts_asked_quantity(const pack::Pack& pack, const pack::Procedure& procedure, const std::string& target,
                                const TokenList& tokens) {
  const std::optional<std::vector<std::size_t>> of_asked = outputs_of_asked_quantity(pack, procedure, tokens, true);
  if (!of_asked || of_asked->empty()) return false;
  return std::none_of(of_asked->begin(), of_asked->end(), [&](std::size_t k) { return procedure.outputs[k].symbol == target; });
}

// "probability the queue is empty": a word of the clause that another
// result's meaning holds and the chosen one's does not says the kind's only
// result may not be the one meant.
bool clause_names_another_result(const pack::Procedure& procedure, const std::vector<std::string>& clause,
                                 std::size_t chosen) {
  auto holds = [&](std::size_t k, const std::string& word) {
    for (const std::string& m : content_words(procedure.outputs[k].meaning)) {
      if (normalize_word(m) == word) return true;
    }
    return false;
  };
  for (const std::string& word : clause) {
    if (!counts_as_asked(word) || holds(chosen, word)) continue;
    for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
      if (k != chosen && holds(k, word)) return true;
    }
  }
  return false;
}

// Of the outputs of the asked kind of quantity, the only one where no word of
// the clause names another result, else the one the other words of the
// clause name; where they name two or none, no result, and it is asked back.
std::optional<std::string> by_asked_quantity(const pack::Pack& pack, const pack::Procedure& procedure,
                                             const TokenList& tokens) {
  const std::optional<std::vector<std::size_t>> of_asked = outputs_of_asked_quantity(pack, procedure, tokens);
  if (!of_asked || of_asked->empty()) return std::nullopt;
  if (of_asked->size() == 1) {
    if (clause_names_another_result(procedure, asked_clause_words(tokens), of_asked->front())) return std::nullopt;
    return procedure.outputs[of_asked->front()].symbol;
  }
  return by_question_words(procedure, tokens, *of_asked);
}
}  // namespace

namespace {

const StringSet& words_naming_the_given(const pack::Procedure& procedure);

// A terse question asks by no word: "find", "what" or "how" anywhere makes it another kind.
bool holds_a_question_word(const TokenList& tokens) {
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const Token& token) { return token.kind == TokenKind::Word && is_question_word(token.lower); });
}

// The words of one of an output's names, as asked words are compared:
// its own name and each bracketed synonym ("top speed", "amber time").
std::vector<std::vector<std::string>> words_of_output_names(const pack::OutputSpec& output) {
  std::vector<std::string> names = bracketed_synonyms(output.meaning);
  names.push_back(short_meaning(output.meaning));
  std::vector<std::vector<std::string>> out;
  for (const std::string& name : names) {
    std::vector<std::string> words;
    for (const std::string& word : meaning_head_words(name)) {
      std::string normal = normalize_word(word);
      if (counts_as_asked(normal)) words.push_back(std::move(normal));
    }
    // A name of words, not a unit or a symbol ("s", "T95/T_free"), and of
    // two words at least: one noun alone ("queue", "time") may be any result's.
    const bool worded = std::all_of(words.begin(), words.end(), [](const std::string& word) {
      return word.size() > 1 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    });
    if (words.size() >= 2 && worded) out.push_back(std::move(words));
  }
  return out;
}

// How many of the asked words, from the first, spell one of the output's
// names whole; 0 where none does.
std::size_t name_opening_the_words(const pack::OutputSpec& output, const std::vector<std::string>& asked) {
  std::size_t longest = 0;
  for (const std::vector<std::string>& name : words_of_output_names(output)) {
    if (name.size() > asked.size() || name.size() <= longest) continue;
    if (std::equal(name.begin(), name.end(), asked.begin())) longest = name.size();
  }
  return longest;
}

// "top speed van 3500 kg ...", "rollover speed tanker ...", "buffer index
// port corridor runs ...": a result's whole name that opens the asked words
// asks that result, where every word after it says only which vehicle,
// traffic or place it is of (the model's arrival subjects) or names what the
// question gives. A word of another result after it, or a name that opens
// with the words of two results, leaves the question asked back.
std::optional<std::string> result_named_before_its_subject(const pack::Pack& pack, const pack::Procedure& procedure,
                                                           const TokenList& tokens) {
  // Only a terse question's head: the words that open it, with no question word anywhere.
  if (holds_a_question_word(tokens) || asked_phrase_start(tokens) != std::optional<std::size_t>(0)) return std::nullopt;
  const std::vector<std::string> asked = asked_head_words(tokens);
  std::size_t longest = 0;
  std::vector<std::size_t> named;
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    const std::size_t length = name_opening_the_words(procedure.outputs[k], asked);
    if (length == 0 || length < longest) continue;
    if (length > longest) named.clear();
    longest = length;
    named.push_back(k);
  }
  const std::optional<std::string> chosen = among_tied(procedure, named);
  const pack::OutputSpec* output = output_named(procedure, chosen);
  if (output == nullptr) return std::nullopt;
  const StringSet& subjects = arrival_subject_words(pack);
  const StringSet& given = words_naming_the_given(procedure);
  for (std::size_t k = longest; k < asked.size(); ++k) {
    const std::string& word = asked[k];
    const bool of_another_result = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& o) {
      return &o != output && !same_quantity(o, *output) && head_branch_words(o).count(word) != 0 &&
             head_branch_words(*output).count(word) == 0;
    });
    if (of_another_result) return std::nullopt;
    if (subjects.count(word) == 0 && given.count(word) == 0) return std::nullopt;
  }
  return chosen;
}

}  // namespace

namespace {

// "how long is t to stop", "what is L?": an output's symbol right after the
// question word, its label and a copula names that output, whatever quantity
// the label asks of it.
std::optional<std::string> symbol_after_asked_copula(const pack::Procedure& procedure, const TokenList& tokens) {
  static const std::unordered_set<std::string_view> kCopulas{"is", "are", "was"};
  const std::size_t question = find_question_word(tokens).first;
  if (question >= tokens.size()) return std::nullopt;
  std::size_t copula = question + 1;
  if (tokens[question].lower == "how") ++copula;
  if (copula + 1 >= tokens.size() || kCopulas.count(tokens[copula].lower) == 0) return std::nullopt;
  const Token& symbol = tokens[copula + 1];
  if (symbol.kind != TokenKind::Word || is_stop_word(symbol.lower)) return std::nullopt;
  const std::size_t after = copula + 2;
  const bool ends_phrase = after == tokens.size() || tokens[after].kind != TokenKind::Word || is_stop_word(tokens[after].lower);
  return ends_phrase ? output_of_typed_symbol(procedure, symbol.text) : std::nullopt;
}

}  // namespace

std::optional<std::string> choose_target(const pack::Pack& pack, const pack::Procedure& procedure,
                                         const TokenList& question) {
  return choose_target(pack, procedure, read_result_clause(procedure, question));
}

std::optional<std::string> choose_target(const pack::Pack& pack, const pack::Procedure& procedure,
                                         const ResultClause& clause) {
  // Several results asked at once: the first leads, and the answer shows them all.
  if (clause.opening) return choose_target(pack, procedure, clause.tokens);
  const TokenList& tokens = clause.tokens;
  if (std::optional<std::string> typed = symbol_after_asked_copula(procedure, tokens)) return typed;
  if (const std::optional<HowLabel> label = how_label(pack, tokens)) {
    if (std::optional<std::string> named = named_by_copula_clause(procedure, tokens)) return named;
    if (const std::optional<pack::LabelTarget> copula = copula_label(pack, procedure, tokens, *label)) {
      if (std::optional<std::string> target = by_how_label(pack, procedure, *copula, tokens)) return target;
    }
    if (const std::optional<pack::LabelTarget> told = bracketed_unit_label(pack, tokens, *label)) {
      if (std::optional<std::string> target = by_how_label(pack, procedure, *told, tokens)) return target;
    }
    if (std::optional<std::string> target = by_how_label(pack, procedure, label->target, tokens)) return target;
    // "sag curve ..., how long must it be?": "how long" asks a length of a
    // capability that gives no time, of a thing it names.
    if (label->words == std::vector<std::string>{"how", "long"} && asks_how_long_it_is(procedure, tokens)) {
      if (std::optional<std::string> target = by_how_label(pack, procedure, pack::LabelTarget{"length", "plain"}, tokens)) {
        return target;
      }
    }
    if (names_a_time_after_how_long(pack, procedure, tokens)) {
      if (std::optional<std::string> target = by_how_label(pack, procedure, pack::LabelTarget{"time", "plain"}, tokens)) {
        return target;
      }
    }
  }
  if (const std::optional<AskedUnit> unit = how_many_unit(tokens)) {
    if (std::optional<std::string> target = by_asked_unit(pack, procedure, *unit, tokens)) return target;
  }
  std::optional<std::string> target = choose_target(procedure, tokens);
  if (!target) target = result_named_before_its_subject(pack, procedure, tokens);
  if (asks_how_many(tokens) && !(target && is_count_output(pack, procedure, *target)) && !names_a_rate(tokens)) {
    // "How many cars will be queued": a count, among the results that are
    // counts, though a word of the question ("green") also names a time.
    std::vector<std::size_t> counts;
    for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
      if (!kind_dimension(pack, procedure.outputs[k].kind)) counts.push_back(k);
    }
    if (!counts.empty()) target = by_question_words(procedure, tokens, counts);
  }
  return target && !contradicts_asked_quantity(pack, procedure, *target, tokens) ? target
                                                                                  : by_asked_quantity(pack, procedure, tokens);
}

namespace {

// "the fastest a car can take", "the busiest", "the most cars the road can
// carry": a superlative asks for the output described by its base word ("how
// fast", "how busy"), or by "maximum" or "minimum" for one of quantity.
std::optional<std::string> superlative_base(const StringSet& output_words, const std::string& word) {
  std::vector<std::string> bases;
  if (std::optional<std::string> extreme = extreme_sense(word)) bases.push_back(std::move(*extreme));
  if (word.ends_with("iest") && utf8_char_count(word) >= 6) bases.push_back(word.substr(0, word.size() - 4) + "y");
  if (word.ends_with("est") && utf8_char_count(word) >= 6) bases.push_back(word.substr(0, word.size() - 3));
  for (const std::string& base : bases) {
    if (output_words.count(base) != 0) return base;
  }
  return std::nullopt;
}

// A misspelt or abbreviated asked word ("distnace", "freq") read as the word
// of an output it is one edit from or cut from.
// "longest" of "long": the word's superlative, not the word cut short.
bool is_superlative_of(const std::string& superlative, const std::string& word) {
  return superlative == word + "est" || superlative == word + "st";
}

// "how long do they wait": a "how" label before "do" asks how long a thing is
// done, not its extreme; "how small can the radius be" and "how long is the
// queue" ask the smallest radius and the longest queue.
bool asks_how_it_is_done(const TokenList& tokens) {
  for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
    if (tokens[k].lower != "how" || tokens[k + 1].kind != TokenKind::Word) continue;
    const std::string& verb = tokens[k + 2].lower;
    if (verb == "do" || verb == "does" || verb == "did") return true;
  }
  return false;
}

std::vector<std::string> spelled_as_outputs(const pack::Procedure& procedure, std::vector<std::string> asked,
                                            bool extreme_asked = true) {
  StringSet output_words;
  for (const pack::OutputSpec& output : procedure.outputs) {
    for (const std::string& word : head_branch_words(output)) output_words.insert(word);
  }
  for (std::string& word : asked) {
    if (output_words.count(word) != 0) continue;
    const std::string* near = near_or_abbreviated_word(output_words, word);
    if (near != nullptr && !extreme_asked && is_superlative_of(*near, word)) near = nullptr;
    if (std::optional<std::string> symbol = qualified_output_symbol(procedure, word)) word = *symbol;
    else if (near != nullptr) word = *near;
    else if (std::optional<std::string> base = superlative_base(output_words, word)) word = *base;
  }
  // "How many cars", "in metres": what the result is counted on or measured
  // in, unless an output is named by it, says nothing of which result it is.
  asked.erase(std::remove_if(asked.begin(), asked.end(), [&](const std::string& word) {
                return output_words.count(word) == 0 && is_subject_or_unit_word(word);
              }),
              asked.end());
  return asked;
}

// "prob of waiting, Wq": a symbol listed after a clause of words that states
// no value comes second among the asked results.
bool follows_worded_clause(const TokenList& tokens, std::size_t symbol_at) {
  if (symbol_at < 2 || (tokens[symbol_at - 1].text != "," && tokens[symbol_at - 1].lower != "and")) return false;
  bool has_word = false;
  for (std::size_t k = symbol_at - 1; k-- > 0;) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Symbol && (token.text == "." || token.text == "," || token.text == ":" ||
                                            token.text == ";" || token.text == "?")) {
      break;
    }
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return false;
    has_word |= token.kind == TokenKind::Word;
  }
  return has_word;
}

// "the reaction and braking distances of the SSD": a result written after
// "of (the)" that follows words naming other results says what they belong
// to; it is not asked itself. Those words reach back to the last value or
// mark of punctuation.
bool owns_asked_results(const pack::Procedure& procedure, const pack::OutputSpec& owner, const TokenList& tokens,
                        std::size_t written_at) {
  std::size_t of = written_at;
  if (of > 0 && tokens[of - 1].lower == "the") --of;
  if (of < 2 || tokens[of - 1].lower != "of" || tokens[of - 2].kind != TokenKind::Word) return false;
  of -= 1;
  auto other_output = [&](auto&& says) {
    return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                       [&](const pack::OutputSpec& output) { return &output != &owner && says(output); });
  };
  // The word just before "of" is the head noun of the results it follows.
  const std::string head = normalize_word(without_apostrophes(tokens[of - 1].lower));
  if (!other_output([&](const pack::OutputSpec& output) { return names_head(output, head); })) return false;
  const StringSet own = head_branch_words(owner);
  for (std::size_t k = of; k-- > 0;) {
    const Token& token = tokens[k];
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List || is_punctuation_mark(token)) return false;
    if (token.kind != TokenKind::Word || is_stop_word(token.lower)) continue;
    const std::string word = normalize_word(without_apostrophes(token.lower));
    if (own.count(word) == 0 &&
        other_output([&](const pack::OutputSpec& output) { return head_branch_words(output).count(word) != 0; })) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string symbol_without_marks(std::string_view symbol) {
  std::string plain;
  for (std::size_t at = 0; at < symbol.size();) {
    const char32_t c = utf8_decode_next(symbol, at);
    if (c >= U'\u2080' && c <= U'\u2089') plain.push_back(static_cast<char>('0' + (c - U'\u2080')));
    else if (std::optional<int> digit = superscript_digit(c)) plain.push_back(static_cast<char>('0' + *digit));
    else if (c != U'_') utf8_append(plain, c);
  }
  return plain;
}

namespace {

// The symbol as written, or with the letter O written for its zero ("Co" for C0).
bool writes_symbol(std::string_view text, std::string_view symbol) {
  // "R²" of r2, "k₂" of k2: digits written as marks, in either case.
  const std::string plain = symbol_without_marks(text);
  if (plain != text && text.find('_') == std::string_view::npos) {
    return utf8_lower(plain) == utf8_lower(symbol_without_marks(symbol));
  }
  if (text.size() != symbol.size()) return false;
  // "ssf", "pti": an initialism of three capitals or more, written in lower case.
  constexpr std::size_t kShortestInitialism = 3;
  const bool initialism = symbol.size() >= kShortestInitialism &&
                          std::all_of(symbol.begin(), symbol.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (initialism && utf8_lower(text) == utf8_lower(symbol)) return true;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != symbol[k] && !(symbol[k] == '0' && (text[k] == 'o' || text[k] == 'O'))) return false;
  }
  return true;
}

// "what S does the crest give", "which L?": a capital letter that is the whole
// asked phrase, right after "what" or "which" and before a word of grammar or
// a mark, is a symbol asked for, not an article or a pronoun.
bool asked_by_letter_alone(const TokenList& tokens, std::size_t i) {
  if (i == 0 || (tokens[i - 1].lower != "what" && tokens[i - 1].lower != "which")) return false;
  const std::vector<char32_t> chars = decode_chars(tokens[i].text);
  if (chars.size() != 1 || !is_uppercase(chars.front()) || tokens[i].lower == "i") return false;
  return i + 1 == tokens.size() || tokens[i + 1].kind != TokenKind::Word || is_stop_word(tokens[i + 1].lower);
}

// The one output whose symbol of two or more characters the question writes
// as it is ("Lq", "SSD"), not as the name of a stated value ("d3 = 60 m"),
// nor as what other asked results belong to: the question names it.
std::optional<std::string> written_output_symbol(const pack::Procedure& procedure, const TokenList& tokens) {
  std::optional<std::string> found;
  std::optional<std::string> only;  // "PSD, d1 only": the one symbol said to be the only one asked
  bool several_only = false;
  for (const pack::OutputSpec& output : procedure.outputs) {
    // A symbol in lower-case letters only ("queue") is also an ordinary word.
    const bool word_like = std::all_of(output.symbol.begin(), output.symbol.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    // A one-letter symbol is also a letter of the text: it names its output
    // only right after that output's head noun ("tangent offset y").
    const bool one_letter = utf8_char_count(output.symbol) == 1;
    if (!one_letter && word_like) continue;
    bool written = false;
    std::size_t symbol_at = 0;
    for (std::size_t i = 0; i < tokens.size() && !written; ++i) {
      const bool names_value = i + 1 < tokens.size() && (tokens[i + 1].text == "=" || tokens[i + 1].text == ":" ||
                                                         tokens[i + 1].kind == TokenKind::Number);
      // The head noun is looked up only for a token that writes the symbol:
      // it reads the output's meaning, too slow to do for every token.
      auto after_head = [&] {
        return i > 0 && tokens[i - 1].kind == TokenKind::Word &&
               names_head(output, normalize_word(without_apostrophes(tokens[i - 1].lower)));
      };
      written = tokens[i].kind == TokenKind::Word && writes_symbol(tokens[i].text, output.symbol) && !names_value &&
                (!one_letter || after_head() || asked_by_letter_alone(tokens, i));
      symbol_at = i;
    }
    if (!written || owns_asked_results(procedure, output, tokens, symbol_at)) continue;
    if (symbol_at + 1 < tokens.size() && tokens[symbol_at + 1].lower == "only") {
      several_only |= only.has_value();
      only = output.symbol;
    }
    if (found || follows_worded_clause(tokens, symbol_at)) found = "";
    else found = output.symbol;
  }
  if (only && !several_only) return only;
  if (found && found->empty()) return std::nullopt;
  return found;
}

}  // namespace

std::vector<std::string> spellings_of_typed_symbol(const std::string& text) {
  static const std::unordered_map<char32_t, std::vector<std::string>> kLatin{
      {U'\u03C9', {"w", "omega"}}, {U'\u0394', {"d", "delta"}}, {U'\u03B4', {"d", "delta"}},
      {U'\u03BB', {"lam", "lambda"}}, {U'\u03BC', {"mu"}},       {U'\u00B5', {"mu"}},
      {U'\u03B6', {"zeta"}},          {U'\u03C1', {"rho"}},      {U'\u03C4', {"tau"}},
      {U'\u03C3', {"sigma"}},         {U'\u03B8', {"theta"}},    {U'\u03B1', {"alpha"}},
      {U'\u03B2', {"beta"}},          {U'\u03B7', {"eta"}}};
  std::vector<std::string> spellings{text};
  std::size_t after = 0;
  const char32_t first = utf8_decode_next(text, after);
  if (const auto latin = kLatin.find(first); latin != kLatin.end()) {
    for (const std::string& lead : latin->second) spellings.push_back(lead + text.substr(after));
  }
  for (std::size_t k = 0, n = spellings.size(); k < n; ++k) {
    const std::string& spelled = spellings[k];
    if (spelled.size() > 2 && (spelled.ends_with("_i") || spelled.ends_with("_j"))) {
      spellings.push_back(spelled.substr(0, spelled.size() - 2));
    }
  }
  return spellings;
}

namespace {

// The subscript abbreviates the output's meaning: a word of it starts with
// the subscript ("min" of minimum, "ch" of characteristic), or the
// subscript is the initials of words in a row ("sw" of shock wave).
bool abbreviates_meaning(const pack::OutputSpec& output, const std::string& subscript, bool by_initials = true) {
  const std::vector<std::string> words = content_words(output.meaning);
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k].starts_with(subscript)) return true;
    if (!by_initials) continue;
    std::string initials;
    for (std::size_t m = k; m < words.size() && initials.size() < subscript.size(); ++m) initials.push_back(words[m].front());
    if (initials == subscript) return true;
  }
  return false;
}

// "L_min" of L, "v_ch" of v_c, "P_B" of P_block, "t_c" of t_clear, "θ_s" of
// theta: a symbol typed with a subscript of its own names the output of that
// letter whose own subscript it shortens or lengthens and whose meaning it
// abbreviates.
bool subscript_names_output(const pack::OutputSpec& output, const std::string& base, const std::string& subscript,
                            bool any_case) {
  const std::size_t mark = output.symbol.find('_');
  const std::string own_base = output.symbol.substr(0, mark);
  if (any_case ? utf8_lower(own_base) != utf8_lower(base) : own_base != base) return false;
  // A subscript where the output has none: one letter starts a whole word
  // of its meaning ("s" of spiral, "w" of wave), not a unit ("s").
  if (mark == std::string::npos) {
    if (utf8_char_count(subscript) >= 2) return abbreviates_meaning(output, subscript);
    const std::vector<std::string> words = content_words(output.meaning);
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w.size() > 2 && w.starts_with(subscript); });
  }
  const std::string own = utf8_lower(output.symbol.substr(mark + 1));
  if (!own.starts_with(subscript) && !subscript.starts_with(own)) return false;
  return abbreviates_meaning(output, subscript);
}

// "d" of "d_uniform": the symbol's letters before its subscript.
std::string output_base(const pack::OutputSpec& output) { return output.symbol.substr(0, output.symbol.find('_')); }

// "Lmin", "vmax": an output's symbol of one letter with no subscript of its
// own, and after it, unmarked, the extreme its meaning names.
bool names_output_unmarked(const pack::OutputSpec& output, const std::string& typed) {
  const auto split = letter_and_extreme(typed);
  return split && output.symbol == split->first && abbreviates_meaning(output, split->second, false);
}

// The one output that `names` holds for, or none.
template <typename Names>
std::optional<std::string> only_output(const pack::Procedure& procedure, Names&& names) {
  std::optional<std::string> found;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (!names(output)) continue;
    if (found) return std::nullopt;
    found = output.symbol;
  }
  return found;
}

// One spelling of a typed symbol ("ω_n" as "w_n"): the output it names with
// its marks read otherwise, its subscript cut short, or none.
std::optional<std::string> output_of_spelling(const pack::Procedure& procedure, const std::string& typed) {
  const std::string plain = symbol_without_marks(typed);
  const std::size_t mark = typed.find('_');
  const bool subscripted = mark != std::string::npos && mark > 0 && mark + 1 < typed.size();
  const std::string base = subscripted ? typed.substr(0, mark) : std::string();
  const std::string subscript = subscripted ? utf8_lower(symbol_without_marks(typed.substr(mark + 1))) : std::string();
  // As typed first; then in either case, as a symbol written in a lower-cased phrase is.
  for (const bool any_case : {false, true}) {
    auto same = [&](const std::string& a, const std::string& b) { return any_case ? utf8_lower(a) == utf8_lower(b) : a == b; };
    if (std::optional<std::string> found =
            only_output(procedure, [&](const pack::OutputSpec& o) { return same(symbol_without_marks(o.symbol), plain); })) {
      return found;
    }
    if (!subscripted) continue;
    if (std::optional<std::string> found = only_output(procedure, [&](const pack::OutputSpec& o) {
          return subscript_names_output(o, base, subscript, any_case);
        })) {
      return found;
    }
  }
  // "d_avg" of d_uniform: a qualifier after the letter ("avg", "max") names
  // no other output, and the letter names its own.
  if (subscripted && !is_result_qualifier(subscript) && !is_result_qualifier(normalize_word(subscript))) {
    return std::nullopt;
  }
  const std::string letter = subscripted ? base : typed;
  if (letter.find_first_of("_") != std::string::npos) return std::nullopt;
  if (!subscripted) {
    if (std::optional<std::string> found =
            only_output(procedure, [&](const pack::OutputSpec& o) { return names_output_unmarked(o, typed); })) {
      return found;
    }
  }
  // "d = ?" of d_uniform: a letter alone, as typed, names the one output
  // written with that letter and a subscript.
  if (utf8_char_count(letter) != 1) return std::nullopt;
  if (subscripted) {
    if (std::optional<std::string> found =
            only_output(procedure, [&](const pack::OutputSpec& o) { return o.symbol == letter; })) {
      return found;
    }
  }
  return only_output(procedure, [&](const pack::OutputSpec& o) { return output_base(o) == letter; });
}

bool written_with_notation(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return c == '_' || std::isdigit(u) || std::isupper(u);
  });
}

// The names a meaning lists that are written with a mark of notation, read
// once per thread: every output's meaning is asked of every typed symbol.
// The reference holds until the next call.
const std::vector<std::string>& names_with_notation(const std::string& meaning) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, meaning, [](const std::string& text) {
    constexpr std::string_view kBetweenNames = " ,;()";
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find_first_of(kBetweenNames, start), text.size());
      const std::string_view listed = std::string_view(text).substr(start, end - start);
      if (written_with_notation(listed)) names.emplace_back(listed);
      start = end + 1;
    }
    return names;
  });
}

}  // namespace

// "T_ij", "c_ij", "T0": a symbol written with a mark of notation ("_", a
// digit, a capital) that a meaning lists among the other names of its
// quantity ("trip matrix (trip table, T_ij)") names that quantity as its own
// symbol does, and so does its letter without the subscript ("T", "c").
// Plain words of a meaning ("in min") are no symbols.
bool meaning_lists_symbol(const std::string& meaning, const std::string& typed) {
  if (typed.empty()) return false;
  const std::vector<std::string>& names = names_with_notation(meaning);
  return std::any_of(names.begin(), names.end(), [&](const std::string& listed) {
    const bool letter_of = listed.size() > typed.size() + 1 && listed.starts_with(typed) && listed[typed.size()] == '_';
    return listed == typed || letter_of;
  });
}

// "PTI" of the planning time index: capitals typed for the first letters of
// a result's name, every word of it from its start.
bool capitals_of_name(const pack::OutputSpec& output, const std::string& typed) {
  if (typed.size() < 2 || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return false;
  }
  std::string initials;
  // The name's words end where its formula or symbol starts ("T95/T_free").
  for (const std::string& piece : split_text(short_meaning(output.meaning), ' ')) {
    if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; })) {
      break;
    }
    for (const std::string& part : split_text(piece, '-')) {
      if (!part.empty()) initials.push_back(part.front());
    }
  }
  return initials == utf8_lower(typed);
}

namespace {

// "Pb" of P_block: the output's letter with the start of its subscript
// written straight after it, without the "_".
bool subscript_cut_to_its_start(const pack::OutputSpec& output, const std::string& typed) {
  const std::size_t mark = output.symbol.find('_');
  if (mark == std::string::npos || mark == 0 || typed.size() <= mark || typed.find('_') != std::string::npos) return false;
  const std::string subscript = utf8_lower(output.symbol.substr(mark + 1));
  const std::string start = utf8_lower(typed.substr(mark));
  return typed.compare(0, mark, output.symbol, 0, mark) == 0 && start.size() < subscript.size() &&
         subscript.compare(0, start.size(), start) == 0;
}

}  // namespace

std::optional<std::string> output_of_typed_symbol(const pack::Procedure& procedure, const std::string& typed) {
  const std::vector<std::string> spellings = spellings_of_typed_symbol(typed);
  for (const std::string& spelled : spellings) {
    const std::string lower = utf8_lower(spelled);
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (writes_symbol(spelled, output.symbol)) return output.symbol;
      if (utf8_char_count(output.symbol) > 1 && utf8_lower(output.symbol) == lower) return output.symbol;
    }
  }
  // The symbol of a stated value names no result.
  if (input_of_symbol(procedure, typed) != nullptr) return std::nullopt;
  for (const std::string& spelled : spellings) {
    if (std::optional<std::string> found = output_of_spelling(procedure, spelled)) return found;
  }
  if (std::optional<std::string> listed =
          only_output(procedure, [&](const pack::OutputSpec& o) { return meaning_lists_symbol(o.meaning, typed); })) {
    return listed;
  }
  if (std::optional<std::string> initial = only_output(procedure, [&](const pack::OutputSpec& o) {
        return subscript_cut_to_its_start(o, typed);
      })) {
    return initial;
  }
  return only_output(procedure, [&](const pack::OutputSpec& o) { return capitals_of_name(o, typed); });
}

namespace {

bool is_mark(const TokenList& tokens, std::size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

// "= ?", "=?", "= ??", "?": a blank to fill right after the symbol at `i`.
bool blank_follows(const TokenList& tokens, std::size_t i) {
  const std::size_t mark = is_mark(tokens, i + 1, "=") ? i + 2 : i + 1;
  return is_mark(tokens, mark, "?");
}

// "What is ωn for m = 1500 kg, ...?": a symbol right after "what is" that
// ends its clause, or that a phrase of what it is asked for follows, is asked.
bool asked_by_what_is(const TokenList& tokens, std::size_t i) {
  if (i < 2 || tokens[i - 1].lower != "is" || tokens[i - 2].lower != "what") return false;
  if (i + 1 == tokens.size() || is_sentence_end(tokens[i + 1]) || blank_follows(tokens, i)) return true;
  return tokens[i + 1].kind == TokenKind::Word &&
         (is_phrase_opener(tokens[i + 1].lower) || opens_next_thought(tokens[i + 1].lower));
}

// "find S", "fnd e", "calc L", "→ C0", "-> Pb": a verb or an arrow that asks
// for the symbol after it, which ends the question or its sentence.
bool asked_by_word_before(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kAskingVerbs{"find", "fnd", "calc", "calculate", "compute", "determine"};
  if (i == 0) return false;
  const Token& before = tokens[i - 1];
  const bool asks = before.kind == TokenKind::Word ? kAskingVerbs.count(before.lower) != 0
                                                   : before.text == ">" || before.text == "\u2192";
  const bool ends = i + 1 == tokens.size() || is_sentence_end(tokens[i + 1]) || blank_follows(tokens, i);
  return (asks && ends) || asked_by_what_is(tokens, i);
}

// A symbol stands alone where it opens the question, or follows a value, a
// mark or an asking word: "backlog?" after "longest" is a word of a phrase.
bool stands_alone(const TokenList& tokens, std::size_t i) {
  return i == 0 || tokens[i - 1].kind != TokenKind::Word || asked_by_word_before(tokens, i);
}

}  // namespace

std::optional<std::string> output_typed_in_terse_heading(const pack::Procedure& procedure, const TokenList& tokens) {
  if (holds_a_question_word(tokens)) return std::nullopt;
  StringSet own;
  add_content_words(own, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_content_words(own, keyword);
  std::size_t end = 0;
  while (end < tokens.size() && tokens[end].kind == TokenKind::Word) ++end;
  // The name of the first value ("g1 +3%") states it.
  if (end > 0 && end < tokens.size() && input_of_symbol(procedure, tokens[end - 1].text) != nullptr) --end;
  std::optional<std::string> typed;
  bool names_capability = false;
  for (std::size_t k = 0; k < end; ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (is_stop_word(word)) continue;
    if (own.count(word) != 0) {
      names_capability = true;
      continue;
    }
    const std::optional<std::string> output = output_of_typed_symbol(procedure, tokens[k].text);
    if (!output || typed) return std::nullopt;
    typed = output;
  }
  // A symbol alone ("V=60 km/h; ...") is a value's name, no heading.
  return names_capability ? typed : std::nullopt;
}

std::optional<std::string> output_asked_by_blank(const pack::Procedure& procedure, const TokenList& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !stands_alone(tokens, i)) continue;
    // "ω_n, ζ = ?", "g1, g2, g3 = ?": the first of symbols listed before one blank leads.
    std::size_t last = i;
    while (is_mark(tokens, last + 1, ",") && last + 2 < tokens.size() && tokens[last + 2].kind == TokenKind::Word) last += 2;
    if (!blank_follows(tokens, last) && !(last == i && asked_by_word_before(tokens, i))) continue;
    std::optional<std::string> output = output_of_typed_symbol(procedure, tokens[i].text);
    if (!output) output = qualified_output_symbol(procedure, tokens[i].lower);
    if (output) return output;
  }
  return std::nullopt;
}

bool spells_output_symbol(const pack::Procedure& procedure, const std::string& typed) {
  return output_of_typed_symbol(procedure, typed).has_value();
}

// "V_car = -0.6, ... → P_car": a symbol asked with the subscript of a given
// entry of a list input ("V_car" of V) asks for that entry of the output of its letter.
std::optional<std::string> output_of_asked_entry(const pack::Procedure& procedure, const TokenList& tokens,
                                                 const std::string& typed) {
  const std::size_t mark = typed.find('_');
  if (mark == std::string::npos || mark == 0 || mark + 1 >= typed.size()) return std::nullopt;
  const std::string subscript = typed.substr(mark);
  const bool entry_given = std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
    if (input.type == "number") return false;
    const std::string entry = input.symbol + subscript;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
      if (tokens[k].text == entry && tokens[k + 1].text == "=") return true;
    }
    return false;
  });
  return entry_given ? output_of_typed_symbol(procedure, typed.substr(0, mark)) : std::nullopt;
}

namespace {

// "v_max in km/h = ?": of one quantity given in two units, the output whose
// meaning writes the unit the symbol is asked in, right after it.
std::string in_asked_unit(const pack::Procedure& procedure, const pack::OutputSpec& output, const TokenList& tokens,
                          std::size_t after) {
  // "in km/h", or bracketed: "u_w (m/s) = ?".
  const bool bracketed = after < tokens.size() && tokens[after].text == "(";
  if (after + 1 >= tokens.size() || (tokens[after].lower != "in" && !bracketed)) return output.symbol;
  std::string unit;
  // The unit's pieces are written without spaces between them ("km/h").
  for (std::size_t k = after + 1; k < tokens.size() && (k == after + 1 || !tokens[k].space_before); ++k) {
    if (tokens[k].text == "=" || tokens[k].text == "?" || tokens[k].text == "," || tokens[k].text == ")") break;
    unit += tokens[k].text;
  }
  auto writes_unit = [&](const pack::OutputSpec& o) { return !unit.empty() && o.meaning.find(unit) != std::string::npos; };
  if (writes_unit(output)) return output.symbol;
  for (const pack::OutputSpec& other : procedure.outputs) {
    if (&other != &output && same_quantity(other, output) && writes_unit(other)) return other.symbol;
  }
  return output.symbol;
}

// "theta, x, y?": outputs' symbols listed before the one at `at` ask with it,
// the first written leading, though spelled out too long to look like symbols.
std::size_t first_listed_output_symbol(const pack::Procedure& procedure, const TokenList& tokens, std::size_t at) {
  if (at == 0) return at;
  // The units' words ("km" of veh/km) are no symbols, whatever output they spell.
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  std::size_t first = at;
  while (first > 0) {
    std::size_t before = first - 1;
    if (before > 0 && (tokens[before].text == "," || tokens[before].lower == "and")) --before;
    if (tokens[before].kind != TokenKind::Word || in_unit[before] || !output_of_typed_symbol(procedure, tokens[before].text)) break;
    first = before;
  }
  return first;
}

// "... h2 = 0.6 m -> S?", "... -> ωn, ζ?": the output whose symbol is written
// after the stated values as the asked result, one letter or more.
std::optional<std::string> output_written_after_values(const pack::Procedure& procedure, const TokenList& tokens) {
  std::optional<std::size_t> at = symbol_asked_after_values(tokens);
  if (!at || tokens[*at].kind != TokenKind::Word) return std::nullopt;
  at = first_listed_output_symbol(procedure, tokens, *at);
  // "P(nest)": a subscript written in brackets after the symbol, where it names an output.
  const bool bracketed = *at + 3 < tokens.size() && tokens[*at + 1].text == "(" && !tokens[*at + 1].space_before &&
                         tokens[*at + 2].kind == TokenKind::Word && tokens[*at + 3].text == ")";
  if (bracketed) {
    const std::string subscripted = tokens[*at].text + "_" + tokens[*at + 2].text;
    if (std::optional<std::string> typed = output_of_typed_symbol(procedure, subscripted)) return typed;
  }
  std::optional<std::string> typed = output_of_typed_symbol(procedure, tokens[*at].text);
  if (!typed) typed = output_of_asked_entry(procedure, tokens, tokens[*at].text);
  std::size_t symbol_at = *at;
  // "→ shockwave u_w = ?": a word of the result's name before its symbol.
  if (!typed && *at + 1 < tokens.size() && tokens[*at + 1].kind == TokenKind::Word) {
    const std::optional<std::string> next = output_of_typed_symbol(procedure, tokens[*at + 1].text);
    const pack::OutputSpec* output = output_named(procedure, next);
    const std::vector<std::string> words = output ? content_words(output->meaning) : std::vector<std::string>{};
    if (std::find(words.begin(), words.end(), normalize_word(tokens[*at].lower)) != words.end()) {
      typed = next;
      symbol_at = *at + 1;
    }
  }
  if (const pack::OutputSpec* output = output_named(procedure, typed)) {
    return in_asked_unit(procedure, *output, tokens, symbol_at + 1);
  }
  return typed;
}

// "sag curve, headlight SD 150 m, -3% to +2%, min L?": a result's symbol
// after a qualifier, the whole last clause before the closing question mark,
// once values were stated, asks for that result.
std::optional<std::string> qualified_symbol_closing(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::size_t n = tokens.size();
  if (n < 4 || tokens[n - 1].text != "?") return std::nullopt;
  const Token& symbol = tokens[n - 2];
  const Token& qualifier = tokens[n - 3];
  const Token& mark = tokens[n - 4];
  if (symbol.kind != TokenKind::Word || qualifier.kind != TokenKind::Word || !is_result_qualifier(qualifier.lower)) {
    return std::nullopt;
  }
  // A symbol, not a word that is also one ("longest queue"): a capital, a
  // digit or "_" marks it.
  if (std::none_of(symbol.text.begin(), symbol.text.end(), [](char c) {
        return c == '_' || std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c));
      })) {
    return std::nullopt;
  }
  if (mark.text != "," && mark.text != ";" && mark.text != ":") return std::nullopt;
  const bool values_before = std::any_of(tokens.begin(), tokens.end() - 4, [](const Token& token) {
    return token.kind == TokenKind::Number || token.kind == TokenKind::List;
  });
  if (!values_before || input_of_symbol(procedure, symbol.text) != nullptr) return std::nullopt;
  return output_of_typed_symbol(procedure, symbol.text);
}

// The ranks written in tokens [from, to) ("85th", "15th"), as written.
std::vector<std::string> ranks_in(const TokenList& tokens, std::size_t from, std::size_t to) {
  std::vector<std::string> ranks;
  for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
    if (is_ordinal(tokens, i)) ranks.push_back(tokens[i].text + tokens[i + 1].lower);
  }
  return ranks;
}

// The one output whose meaning writes the rank ("15th"), or none.
const pack::OutputSpec* output_of_rank(const pack::Procedure& procedure, const std::string& rank) {
  const pack::OutputSpec* named = nullptr;
  for (const pack::OutputSpec& output : procedure.outputs) {
    const TokenList meaning = tokenize_question(output.meaning);
    const std::vector<std::string> own = ranks_in(meaning, 0, meaning.size());
    if (std::find(own.begin(), own.end(), rank) == own.end()) continue;
    if (named != nullptr) return nullptr;
    named = &output;
  }
  return named;
}

// "85%", "85 percent", "85 of every 100", "17 out of 20": a share written
// from the number at `at`, in percent, and the position of its last number.
struct WrittenShare {
  double percent = 0.0;
  std::size_t last = 0;
};

std::optional<WrittenShare> share_written_at(const TokenList& tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Number || tokens[at].unreadable) return std::nullopt;
  if (at + 1 < tokens.size() && (tokens[at + 1].text == "%" || tokens[at + 1].lower == "percent")) {
    return WrittenShare{tokens[at].number, at};
  }
  // "of every", "out of", "out of every", "in every": of a whole written after.
  std::size_t k = at + 1;
  if (k < tokens.size() && tokens[k].lower == "out") ++k;
  if (k >= tokens.size() || (tokens[k].lower != "of" && tokens[k].lower != "in")) return std::nullopt;
  const bool every = k + 1 < tokens.size() && tokens[k + 1].lower == "every";
  if (!every && tokens[at + 1].lower != "out") return std::nullopt;
  const std::size_t whole = k + 1 + (every ? 1 : 0);
  if (whole >= tokens.size() || tokens[whole].kind != TokenKind::Number || tokens[whole].unreadable ||
      tokens[whole].number <= tokens[at].number || read_stated_unit(tokens, whole)) {
    return std::nullopt;
  }
  return WrittenShare{100.0 * tokens[at].number / tokens[whole].number, whole};
}

// "what is the speed only 15% of them go below?", "the speed 15% drive
// faster than": a share in the asking sentence, with the side of the value
// it lies on, names a percentile: the share itself below it, the rest above.
// Without a side the share says no rank.
std::optional<std::string> output_of_share_on_a_side(const pack::Procedure& procedure, const TokenList& tokens) {
  static const std::unordered_set<std::string_view> kBelow{"below", "under", "beneath", "slower", "lower"};
  static const std::unordered_set<std::string_view> kAbove{"above", "over", "exceed", "exceeds", "faster", "higher"};
  const auto [question, end] = find_question_word(tokens);
  // "Below what speed do 15% drive": the side may open the sentence.
  std::size_t from = std::min(question, tokens.size());
  while (from > 0 && !is_sentence_end(tokens[from - 1])) --from;
  std::optional<double> share;
  std::optional<bool> below;
  for (std::size_t i = from; i < end && i < tokens.size(); ++i) {
    if (const std::optional<WrittenShare> written = share_written_at(tokens, i)) {
      if (share) return std::nullopt;
      share = written->percent;
      i = written->last;
      continue;
    }
    if (kBelow.count(tokens[i].lower) != 0 || kAbove.count(tokens[i].lower) != 0) {
      const bool side = kBelow.count(tokens[i].lower) != 0;
      if (below && *below != side) return std::nullopt;
      below = side;
    }
  }
  if (!share || !below || *share <= 0 || *share >= 100 || *share != std::floor(*share)) return std::nullopt;
  const auto rank = static_cast<int>(*below ? *share : 100 - *share);
  const pack::OutputSpec* named = output_of_rank(procedure, std::to_string(rank) + "th");
  return named != nullptr ? std::optional<std::string>(named->symbol) : std::nullopt;
}

// "the 15th percentile", "85th percentile speed": a rank written in the asked
// phrase names the one output whose meaning writes that rank. Outputs that
// share a head noun ("percentile") differ only in it.
std::optional<std::string> output_of_asked_rank(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return std::nullopt;
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  const std::size_t end = asked_phrase_end(tokens, *start, find_question_word(tokens).second, &unit_text);
  for (const std::string& rank : ranks_in(tokens, *start, end)) {
    if (const pack::OutputSpec* named = output_of_rank(procedure, rank)) return named->symbol;
  }
  return output_of_share_on_a_side(procedure, tokens);
}

// How a count or a length compares with a stated bound.
enum class Comparison { AtLeast, MoreThan, AtMost, LessThan, Exactly };

struct ComparisonAt {
  Comparison comparison;
  std::size_t length;  // tokens
};

bool is_more_word(std::string_view word) { return word_in(word, {"more", "longer", "greater", "larger", "higher"}); }
bool is_less_word(std::string_view word) { return word_in(word, {"less", "fewer", "shorter", "smaller", "lower"}); }

// The comparison that the tokens at i open, if any: "at least", "5 or more",
// "longer than", "exceeds", ">=", "exactly". A word alone ("over", "under")
// says none: it is as often a place or a condition.
std::optional<ComparisonAt> comparison_at(const TokenList& tokens, std::size_t i) {
  const std::string& word = tokens[i].lower;
  auto at = [&](std::size_t k) { return i + k < tokens.size() ? tokens[i + k].lower : std::string(); };
  if (tokens[i].kind == TokenKind::Symbol) {
    if (word == "\u2265") return ComparisonAt{Comparison::AtLeast, 1};
    if (word == "\u2264") return ComparisonAt{Comparison::AtMost, 1};
    if (word != ">" && word != "<") return std::nullopt;
    if (word == ">" && i > 0 && tokens[i - 1].text == "-" && !tokens[i].space_before) return std::nullopt;  // "->"
    const bool or_equal = at(1) == "=" && !tokens[i + 1].space_before;
    if (word == ">") return ComparisonAt{or_equal ? Comparison::AtLeast : Comparison::MoreThan, or_equal ? 2u : 1u};
    return ComparisonAt{or_equal ? Comparison::AtMost : Comparison::LessThan, or_equal ? 2u : 1u};
  }
  if (tokens[i].kind != TokenKind::Word) return std::nullopt;
  if (word == "at" && at(1) == "least") return ComparisonAt{Comparison::AtLeast, 2};
  if (word == "at" && at(1) == "most") return ComparisonAt{Comparison::AtMost, 2};
  if (word == "exactly") return ComparisonAt{Comparison::Exactly, 1};
  if (word_in(word, {"exceed", "exceeds", "exceeding"})) return ComparisonAt{Comparison::MoreThan, 1};
  if (word_in(word, {"no", "not"}) && at(2) == "than") {
    if (is_more_word(at(1))) return ComparisonAt{Comparison::AtMost, 3};
    if (is_less_word(at(1))) return ComparisonAt{Comparison::AtLeast, 3};
  }
  if (word == "or" && (is_more_word(at(1)) || at(1) == "above")) return ComparisonAt{Comparison::AtLeast, 2};
  if (word == "or" && (is_less_word(at(1)) || at(1) == "below")) return ComparisonAt{Comparison::AtMost, 2};
  if (at(1) != "than" || (i > 0 && word_in(tokens[i - 1].lower, {"no", "not"}))) return std::nullopt;
  if (is_more_word(word)) return ComparisonAt{Comparison::MoreThan, 2};
  if (is_less_word(word)) return ComparisonAt{Comparison::LessThan, 2};
  return std::nullopt;
}

// "P(0 arrivals)", "P(n = 2)", "P(n)": P written straight before brackets
// that hold a number, or the symbol of a whole-number input, and no comparison.
bool probability_of_a_count(const pack::Procedure& procedure, const TokenList& tokens) {
  auto counts = [&](const Token& token) {
    return std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& input) {
      return input.type == "integer" && token.kind == TokenKind::Word && token.text == input.symbol;
    });
  };
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].text != "P" || tokens[i + 1].text != "(" || tokens[i + 1].space_before) continue;
    bool count = false;
    for (std::size_t k = i + 2; k < tokens.size() && tokens[k].text != ")"; ++k) {
      if (comparison_at(tokens, k) || tokens[k].text == "(") return false;
      count |= tokens[k].kind == TokenKind::Number || counts(tokens[k]);
    }
    return count;
  }
  return false;
}

// The comparisons a meaning makes. Meanings are few and asked for again and
// again: each thread keeps them.
const std::vector<Comparison>& comparisons_made(const std::string& meaning) {
  thread_local std::unordered_map<std::string, std::vector<Comparison>> remembered;
  if (auto found = remembered.find(meaning); found != remembered.end()) return found->second;
  if (remembered.size() >= 4096) remembered.clear();
  const TokenList tokens = tokenize_question(meaning);
  std::vector<Comparison> made;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const std::optional<ComparisonAt> at = comparison_at(tokens, i)) made.push_back(at->comparison);
  }
  return remembered.emplace(meaning, std::move(made)).first->second;
}

}  // namespace

namespace {

// "a gap over 6 s", "headways under 3 s": a preposition before a value
// compares with it only where one result makes that comparison; elsewhere
// ("arrivals over 10 min") it says when, and compares nothing.
std::optional<ComparisonAt> preposition_comparing_value(const TokenList& tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word || i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Number) {
    return std::nullopt;
  }
  if (word_in(tokens[i].lower, {"over", "above"})) return ComparisonAt{Comparison::MoreThan, 1};
  if (word_in(tokens[i].lower, {"under", "below"})) return ComparisonAt{Comparison::LessThan, 1};
  return std::nullopt;
}

}  // namespace

AskedComparison asked_comparison(const pack::Procedure& procedure, const TokenList& tokens) {
  std::vector<const std::vector<Comparison>*> made;
  std::size_t comparing = 0;
  for (const pack::OutputSpec& output : procedure.outputs) {
    made.push_back(&comparisons_made(output.meaning));
    comparing += made.back()->empty() ? 0 : 1;
  }
  if (comparing < 2) return {};
  AskedComparison result;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::optional<ComparisonAt> asked = comparison_at(tokens, i);
    const bool by_preposition = !asked;
    if (by_preposition) asked = preposition_comparing_value(tokens, i);
    if (!asked) continue;
    std::optional<std::string> by_this;
    bool several = false;
    for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
      if (std::find(made[k]->begin(), made[k]->end(), asked->comparison) == made[k]->end()) continue;
      several |= by_this.has_value();
      by_this = procedure.outputs[k].symbol;
    }
    if (by_preposition && (!by_this || several)) continue;
    // Every comparison the question makes must name the same one output: a
    // result compared otherwise is not one this capability gives.
    if (!by_this || several || (result.output && *result.output != *by_this)) {
      for (std::size_t k = i; k < i + asked->length; ++k) result.unmatched += (k > i ? " " : "") + tokens[k].text;
      result.output.reset();
      return result;
    }
    result.output = by_this;
    i += asked->length - 1;
  }
  if (!result.output && probability_of_a_count(procedure, tokens)) {
    // "P(0 arrivals)", "P(n = 2)": a count written in the brackets of P alone is exactly that count.
    for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
      if (std::find(made[k]->begin(), made[k]->end(), Comparison::Exactly) == made[k]->end()) continue;
      if (result.output) return {};
      result.output = procedure.outputs[k].symbol;
    }
  }
  return result;
}

namespace {

// "S < L, S > L": a meaning that writes the signs names their words too ("is S
// greater or less than L").
bool meaning_holds_word(const pack::OutputSpec& output, const std::vector<std::string>& words, const std::string& word) {
  if (std::find(words.begin(), words.end(), word) != words.end()) return true;
  if (is_more_word(word)) return output.meaning.find(" > ") != std::string::npos;
  if (is_less_word(word)) return output.meaning.find(" < ") != std::string::npos;
  return false;
}

}  // namespace

std::optional<std::string> alternatives_asked_first(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::optional<std::string> named = output_of_named_alternatives(procedure, tokens);
  const pack::OutputSpec* output = output_named(procedure, named);
  if (output == nullptr) return std::nullopt;
  const std::vector<std::string> words = content_words(output->meaning);
  auto names = [&](const Token& token) { return meaning_holds_word(*output, words, normalize_word(token.lower)); };
  // Another result is asked after the alternatives: by a question word, or
  // by a question of its own after theirs ("understeer or oversteer? Critical speed if any?").
  auto asks_later = [&](std::size_t from) {
    for (std::size_t k = from; k < tokens.size(); ++k) {
      if (tokens[k].kind == TokenKind::Word && is_question_word(tokens[k].lower)) return true;
      if (tokens[k].text == "?" && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word) return true;
    }
    return false;
  };
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower == "or" && names(tokens[i - 1]) && names(tokens[i + 1])) return asks_later(i + 2) ? named : std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The alternatives a result's meaning lists before its brackets ("S < L or S >
// L"), each without its spaces, in lower case.
std::vector<std::string> written_alternatives(const pack::OutputSpec& output) {
  const std::string plain = utf8_lower(output.meaning.substr(0, output.meaning.find('(')));
  std::vector<std::string> alternatives;
  for (const std::string& listed : split_text(plain, ',')) {
    std::size_t at = 0;
    while (at <= listed.size()) {
      const std::size_t found = std::min(listed.find(" or ", at), listed.size());
      std::string alternative = listed.substr(at, found - at);
      std::erase(alternative, ' ');
      if (!alternative.empty()) alternatives.push_back(std::move(alternative));
      at = found + 4;
    }
  }
  return alternatives;
}

// The tokens from `from` to `to` as one text without spaces, in lower case.
std::string joined_lower(const TokenList& tokens, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t k = from; k < to; ++k) text += tokens[k].lower;
  return text;
}

// "S<L or S>L": two of a result's listed alternatives written as its meaning
// writes them, symbols and marks alike, on either side of "or".
bool writes_two_alternatives(const pack::OutputSpec& output, const TokenList& tokens, std::size_t or_at) {
  constexpr std::size_t kLongestAlternative = 3;  // "S", "<", "L"
  const std::vector<std::string> alternatives = written_alternatives(output);
  if (alternatives.size() < 2) return false;
  auto listed = [&](const std::string& text) {
    return std::find(alternatives.begin(), alternatives.end(), text) != alternatives.end();
  };
  std::optional<std::string> before;
  for (std::size_t n = kLongestAlternative; n >= 2 && !before; --n) {
    if (or_at >= n && listed(joined_lower(tokens, or_at - n, or_at))) before = joined_lower(tokens, or_at - n, or_at);
  }
  if (!before) return false;
  for (std::size_t n = kLongestAlternative; n >= 2; --n) {
    if (or_at + 1 + n > tokens.size()) continue;
    const std::string after = joined_lower(tokens, or_at + 1, or_at + 1 + n);
    if (after != *before && listed(after)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> output_of_named_alternatives(const pack::Procedure& procedure, const TokenList& tokens) {
  std::optional<std::string> named;
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "or") continue;
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (!writes_two_alternatives(output, tokens, i)) continue;
      if (named && *named != output.symbol) return std::nullopt;
      named = output.symbol;
    }
    if (tokens[i - 1].kind != TokenKind::Word || tokens[i + 1].kind != TokenKind::Word) continue;
    const std::string a = normalize_word(tokens[i - 1].lower);
    const std::string b = normalize_word(tokens[i + 1].lower);
    if (a == b || is_stop_word(a) || is_stop_word(b)) continue;
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (output.kind != "text") continue;
      const std::vector<std::string> words = content_words(output.meaning);
      if (!meaning_holds_word(output, words, a) || !meaning_holds_word(output, words, b)) continue;
      if (named && *named != output.symbol) return std::nullopt;
      named = output.symbol;
    }
  }
  return named;
}

namespace {

// "the waiting time of each vehicle": "each" in the asked phrase asks for the
// result given per item.
bool asks_per_item(const TokenList& tokens) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return false;
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  const std::size_t end = asked_phrase_end(tokens, *start, find_question_word(tokens).second, &unit_text);
  for (std::size_t i = *start; i < end && i < tokens.size(); ++i) {
    if (tokens[i].lower == "each") return true;
  }
  return false;
}

// The words of the asking sentence up to the "and" or comma after the asked
// head noun: a result asked after it ("... and the mean wait") must not
// decide which one the first asked phrase names.
std::vector<std::string> sentence_of_first_result(const TokenList& tokens, const std::string& head) {
  const auto [question, end] = find_question_word(tokens);
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  std::vector<std::string> sentence;
  bool head_seen = false;
  bool before_phase = false;
  for (std::size_t i = question; i < end && i < tokens.size(); ++i) {
    if (head_seen && (tokens[i].lower == "and" || tokens[i].text == ",")) break;
    // "the distance travelled before braking": what follows "before" or
    // "until" is the phase after the result, so its words name no result.
    if (before_phase || tokens[i].kind != TokenKind::Word || names_stated_value(tokens, unit_text, i)) continue;
    before_phase = tokens[i].lower == "before" || tokens[i].lower == "until";
    sentence.push_back(normalize_word(without_apostrophes(tokens[i].lower)));
    head_seen |= sentence.back() == head;
  }
  return sentence;
}

// "how much weight is transferred": the -ed or -ing form, right after the
// asked noun, of the word that heads a result ("weight transfer") with the
// asked noun among its words names that result.
std::optional<std::string> named_with_verb_form(const pack::Procedure& procedure, const std::string& head,
                                                const std::vector<std::string>& sentence) {
  static const std::unordered_set<std::string_view> kCopulas{"is", "are", "was", "were", "be", "being", "been", "get", "gets"};
  const auto at = std::find(sentence.begin(), sentence.end(), head);
  if (at == sentence.end()) return std::nullopt;
  auto verb = at + 1;
  while (verb != sentence.end() && kCopulas.count(*verb) != 0) ++verb;
  if (verb == sentence.end() || (!verb->ends_with("ed") && !verb->ends_with("ing"))) return std::nullopt;
  const std::string stem = output_word_of_form(procedure, *verb);
  if (stem == *verb || stem == head) return std::nullopt;
  std::optional<std::string> named;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (!names_head(output, stem) || head_branch_words(output).count(head) == 0) continue;
    if (named && *named != output.symbol) return std::nullopt;
    named = output.symbol;
  }
  return named;
}

// "resistance force", "drag force": a head noun that names no result but only
// the kind of some ("force") leaves the word before it to name the result.
std::optional<std::string> head_before_kind_word(const pack::Procedure& procedure, const std::vector<std::string>& asked) {
  std::optional<std::string> head = head_of(asked);
  if (!head || asked.size() < 2 || asked.back() != *head) return head;
  const bool names_a_result = std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                                          [&](const pack::OutputSpec& o) { return names_head(o, *head); });
  const bool names_a_kind = std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                                        [&](const pack::OutputSpec& o) { return o.kind == *head; });
  if (names_a_result || !names_a_kind) return head;
  const std::string& before = asked[asked.size() - 2];
  if (utf8_char_count(before) <= 1 || is_result_qualifier(before)) return head;
  const bool before_names_a_result = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& o) {
    return o.kind == *head && names_head(o, before);
  });
  return before_names_a_result ? before : *head;
}

// "how much load shifts onto the front axle": a verb right after the asked
// noun that the words of one result hold with that noun ("load transfer ...,
// weight that moves, shifts or transfers forward") names that result, where
// no result the noun heads holds it (the front axle load).
std::optional<std::string> named_by_verb_after_noun(const pack::Procedure& procedure, const std::string& head,
                                                    const std::vector<std::string>& sentence, const TokenList& tokens) {
  const auto at = std::find(sentence.begin(), sentence.end(), head);
  if (at == sentence.end() || at + 1 == sentence.end()) return std::nullopt;
  const std::string& verb = *(at + 1);
  // Written right after the noun, no mark between ("give the capacity: speeds 60, 45 ..." names values).
  bool adjacent = false;
  for (std::size_t i = 0; i + 1 < tokens.size() && !adjacent; ++i) {
    adjacent = tokens[i].kind == TokenKind::Word && tokens[i + 1].kind == TokenKind::Word &&
               normalize_word(tokens[i].lower) == head && normalize_word(tokens[i + 1].lower) == verb;
  }
  if (!adjacent) return std::nullopt;
  if (is_stop_word(verb) || is_phrase_opener(verb) || !is_clause_word(verb)) return std::nullopt;
  // A word that heads a result's main name is its noun ("capacity + speed at capacity"), not a verb.
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (ends_with_head(output.meaning, verb)) return std::nullopt;
  }
  std::optional<std::string> named;
  for (const pack::OutputSpec& output : procedure.outputs) {
    const StringSet words = head_branch_words(output);
    if (words.count(verb) == 0) continue;
    if (names_head(output, head) || words.count(head) == 0) return std::nullopt;
    if (named) return std::nullopt;
    named = output.symbol;
  }
  return named;
}

// "Greenshields fit for max flow: speeds ...": after an asked noun that names
// the capability, "for" and words up to the values that name one result by
// its head noun, and hold no word of another result's alone, ask for that
// result.
std::optional<std::string> result_named_after_capability(const pack::Procedure& procedure, const TokenList& tokens,
                                                         const std::string& head) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  std::size_t at = start.value_or(tokens.size());
  while (at < tokens.size() && !(tokens[at].kind == TokenKind::Word && normalize_word(tokens[at].lower) == head)) ++at;
  if (at + 2 >= tokens.size() || tokens[at + 1].lower != "for") return std::nullopt;
  std::vector<std::string> words;
  std::size_t k = at + 2;
  for (; k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
    // "for m = 1500 kg", "for v = 70 km/h": the name of a stated value.
    if (input_of_symbol(procedure, tokens[k].text) != nullptr || utf8_char_count(tokens[k].text) < 2) return std::nullopt;
    const std::string word = normalize_word(without_apostrophes(tokens[k].lower));
    if (!is_stop_word(word)) words.push_back(word);
  }
  // The words end the clause before the values: at a colon or the question mark.
  if (words.empty() || k >= tokens.size() || (tokens[k].text != ":" && tokens[k].text != "?")) return std::nullopt;
  words = spelled_as_outputs(procedure, words);
  if (words.empty()) return std::nullopt;
  std::optional<std::string> named;
  for (const pack::OutputSpec& output : procedure.outputs) {
    const StringSet own = head_branch_words(output);
    const bool holds = std::all_of(words.begin(), words.end(), [&](const std::string& w) { return own.count(w) != 0; });
    if (!holds || !names_head(output, words.back())) continue;
    if (named && !same_quantity(*output_named(procedure, named), output)) return std::nullopt;
    if (!named) named = output.symbol;
  }
  return named;
}

}  // namespace

// "lost per h?": the asked words, every one, are an output's symbol spelled
// out word by word.
std::optional<std::string> symbol_spelled_in_words(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::vector<std::string> words = asked_words(tokens);
  if (words.size() < 2) return std::nullopt;
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : "_") + word;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (utf8_lower(output.symbol) == joined) return output.symbol;
  }
  return std::nullopt;
}

namespace {

// "Trip generation regression:": a heading of words alone that opens the
// question and ends at a colon.
bool opens_with_heading(const TokenList& tokens) {
  const std::size_t colon = static_cast<std::size_t>(
      std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.text == ":"; }) - tokens.begin());
  return colon > 0 && colon < tokens.size() &&
         std::all_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](const Token& t) { return t.kind == TokenKind::Word; });
}

// "Trip generation regression: zones ... . Forecast trips for a zone with
// ...": where a heading only names the capability, the last sentence that
// asks for one of its results by name asks for it; one that adds a result
// ("Also the power required") leaves the heading leading.
std::optional<std::string> result_named_by_last_sentence(const pack::Procedure& procedure, const TokenList& tokens) {
  static const StringSet kAdding{"also", "too", "plus", "separately"};
  if (!opens_with_heading(tokens)) return std::nullopt;
  std::size_t end = tokens.size();
  while (end > 0 && is_sentence_end(tokens[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !is_sentence_end(tokens[start - 1])) --start;
  if (start == 0) return std::nullopt;
  const TokenList last(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.end());
  if (std::any_of(last.begin(), last.end(), [](const Token& t) { return kAdding.count(t.lower) != 0; })) return std::nullopt;
  const std::vector<std::string> heads = spelled_as_outputs(procedure, asked_head_words(last), true);
  if (heads.empty()) return std::nullopt;
  const std::optional<std::string> head = head_before_kind_word(procedure, heads);
  if (!head) return std::nullopt;
  const std::optional<std::string> named = choose_target(procedure, last);
  const pack::OutputSpec* output = output_named(procedure, named);
  if (output == nullptr || !question_names_output(last, *output)) return std::nullopt;
  return named;
}

// "max acceleration front wheel drive 1300 kg", "minor rd capacity major
// flow 700 vph": a phrase that runs on past the result it names into the
// name of an input, with no mark between, ends at that result's noun. It is
// cut only where its last word is no word of any result, the noun ends a name
// of a result (not a symbol's piece: "body" of f_body), and every word after
// it is a word of the inputs' names.
bool ends_a_result_name(const pack::Procedure& procedure, const std::string& word) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const pack::OutputSpec& o) { return name_heads(o.meaning).count(word) != 0; });
}

// Words read from a capability's model, kept by a thread for each capability
// by its key; read again where the key now names another model's capability.
struct KeptWords {
  const pack::Procedure* procedure = nullptr;
  StringSet words;
};
using WordsByCapability = std::unordered_map<std::string, KeptWords>;

template <typename Read>
const StringSet& words_of_capability(WordsByCapability& kept_by_key, const pack::Procedure& procedure, Read&& read) {
  KeptWords& kept = kept_by_key[procedure.key];
  if (kept.procedure == &procedure) return kept.words;
  kept.procedure = &procedure;
  kept.words.clear();
  read(kept.words);
  return kept.words;
}

// The words that name what a question gives rather than asks: the inputs'
// names, and the words of the results' names that qualify and end none
// ("horiz curve" of a horizontal sightline offset and a curve radius). A
// name of the capability itself ("greenshields") is none: a headline reads
// it. Asked for many readings: each thread keeps them, by the capability's key.
const StringSet& words_naming_the_given(const pack::Procedure& procedure) {
  thread_local WordsByCapability remembered;
  return words_of_capability(remembered, procedure, [&](StringSet& words) {
    for (const pack::InputSpec& input : procedure.inputs) {
      for (const std::string& word : input_word_set(input)) words.insert(word);
    }
    for (const pack::OutputSpec& output : procedure.outputs) {
      for (const std::string& word : head_branch_words(output)) {
        if (!ends_a_result_name(procedure, word)) words.insert(word);
      }
    }
  });
}

}  // namespace

std::vector<std::string> up_to_last_result_noun(const pack::Procedure& procedure, std::vector<std::string> asked) {
  if (asked.size() < 2) return asked;
  // "mm1 avg wait lam 240 veh/h": an input's symbol names the value after it,
  // though a result's meaning writes it in its formula ("utilisation lam /
  // mu"). A symbol that is a word of the input's meaning ("speeds") is a word.
  const bool last_is_input_symbol = std::any_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const pack::InputSpec& i) {
    const std::string symbol = normalize_word(utf8_lower(i.symbol));
    return symbol == asked.back() && !input_word_set(i.meaning, "").count(symbol);
  });
  const bool last_is_result_word = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& o) {
    return head_branch_words(o).count(asked.back()) != 0;
  });
  if (last_is_result_word && !last_is_input_symbol) return asked;
  std::size_t noun = asked.size() - 1;
  while (noun-- > 0 && !ends_a_result_name(procedure, asked[noun])) {}
  if (noun >= asked.size()) {
    // "mm1 lam 240 veh/h ... avg wait": the symbol names what is given, and no result.
    if (last_is_input_symbol) asked.pop_back();
    return asked;
  }
  const StringSet& given = words_naming_the_given(procedure);
  const bool rest_names_given = std::all_of(asked.begin() + static_cast<std::ptrdiff_t>(noun) + 1, asked.end(),
                                            [&](const std::string& word) {
                                              return given.count(word) != 0 || has_near_or_abbreviated_word(given, word);
                                            });
  if (rest_names_given) asked.resize(noun + 1);
  return asked;
}

// "x y theta?", "Wf, Wr and dW?": a clause of outputs' symbols alone asks
// their results together, and the first written leads.
std::optional<std::string> first_of_symbols_alone(const pack::Procedure& procedure, const TokenList& tokens) {
  std::optional<std::string> first;
  std::size_t listed = 0;
  for (const Token& token : tokens) {
    if (token.text == "," || token.lower == "and" || is_sentence_end(token)) continue;
    if (token.kind != TokenKind::Word || is_stop_word(token.lower)) return std::nullopt;
    std::optional<std::string> output = output_of_typed_symbol(procedure, token.text);
    if (!output) return std::nullopt;
    if (listed++ == 0) first = std::move(output);
  }
  return listed >= 2 ? first : std::nullopt;
}

std::optional<std::string> choose_target(const pack::Procedure& procedure, const TokenList& tokens) {
  if (std::optional<std::string> after = output_written_after_values(procedure, tokens)) return after;
  if (std::optional<std::string> listed = first_of_symbols_alone(procedure, tokens)) return listed;
  if (std::optional<std::string> spelled = symbol_spelled_in_words(procedure, tokens)) return spelled;
  if (std::optional<std::string> closing = qualified_symbol_closing(procedure, tokens)) return closing;
  if (std::optional<std::string> written = written_output_symbol(procedure, tokens)) return written;
  if (std::optional<std::string> ranked = output_of_asked_rank(procedure, tokens)) return ranked;
  if (std::optional<std::string> compared = asked_comparison(procedure, tokens).output) return compared;
  // "Determine whether S is shorter or longer than L": a verdict asked by its alternatives.
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (start && *start > 0 && tokens[*start - 1].lower == "whether") {
    if (std::optional<std::string> chosen = output_of_named_alternatives(procedure, tokens)) return chosen;
  }
  const std::vector<std::string> asked =
      up_to_last_result_noun(procedure, spelled_as_outputs(procedure, asked_head_words(tokens), !asks_how_it_is_done(tokens)));
  if (!asked.empty()) {
    if (const std::optional<std::string> head = head_before_kind_word(procedure, asked)) {
      // A filler that is a word of some output's meaning tells outputs of one head noun apart ("total resistance").
      std::vector<std::string> scored = asked;
      for (const std::string& filler : asked_filler_words(tokens)) {
        const std::string word = normalize_word(filler);
        const bool describes = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& o) {
          return head_branch_words(o).count(word) != 0;
        });
        if (describes && counts_as_asked(word)) scored.push_back(word);
      }
      if (names_capability(procedure, *head)) {
        if (std::optional<std::string> named = result_named_after_capability(procedure, tokens, *head)) return named;
        if (std::optional<std::string> named = result_named_by_last_sentence(procedure, tokens)) return named;
      }
      const std::vector<std::string> sentence = sentence_of_first_result(tokens, *head);
      if (std::optional<std::string> named = named_with_verb_form(procedure, *head, sentence)) return named;
      if (std::optional<std::string> named = named_by_verb_after_noun(procedure, *head, sentence, tokens)) return named;
      return by_head_word(procedure, scored, *head, is_plural_head(tokens, *head), asks_per_item(tokens), sentence);
    }
  }
  // No asked phrase ("Does it move upstream or downstream?"): the values named may say.
  if (std::optional<std::string> chosen = output_of_named_alternatives(procedure, tokens)) return chosen;
  return by_question_words(procedure, tokens);
}

namespace {

bool is_clause_or_sentence_mark(const Token& token) {
  return is_sentence_end(token) || (token.kind == TokenKind::Symbol && (token.text == "," || token.text == ":"));
}

// "braking distance from 90 km/h", "the queue length at the end of red": the
// asked phrase of the opening is joined to what it is asked for by a
// connective. A name straight before its value ("clearance 70 m", "the
// clearance of 70 m") states an input instead.
bool asks_for_something(const TokenList& opening) {
  const std::optional<std::size_t> start = asked_phrase_start(opening);
  if (!start) return false;
  std::size_t end = *start;
  while (end < opening.size() && opening[end].kind == TokenKind::Word && kAskedFor.count(opening[end].lower) == 0) ++end;
  if (end == *start || end + 1 >= opening.size() || opening[end].kind != TokenKind::Word) return false;
  if (opening[end].lower == "of" && opening[end + 1].kind == TokenKind::Number) return false;
  // "Free-flow speed on our section is 65 mph", "the traffic has a flow of
  // 1800 veh/h": a copula or "has" states the value.
  static const std::unordered_set<std::string_view> kStating{"is", "are", "was", "were", "equals", "=", "has", "have", "had"};
  return std::none_of(opening.begin(), opening.end(), [](const Token& token) { return kStating.count(token.lower) != 0; });
}

// "..., and the braking time?", "; also the static stability factor?": a
// result added to the opening by "and", "also", "plus" or "then", named by a
// phrase rather than asked with a question word of its own ("and how long
// does the queue take to clear" asks a question of its own).
bool adds_a_result(const TokenList& tokens, std::size_t opening_end, std::size_t question) {
  if (question <= opening_end || question >= tokens.size()) return false;
  static const std::unordered_set<std::string_view> kAdding{"and", "also", "plus", "then"};
  std::size_t after = question;
  if (kAdding.count(tokens[after].lower) != 0) ++after;
  else if (kAdding.count(tokens[question - 1].lower) == 0) return false;
  if (after >= tokens.size() || tokens[after].kind != TokenKind::Word) return false;
  // "..., and also how much of it is the reaction distance": "also" adds
  // even a question of its own.
  const bool also = tokens[after - 1].lower == "also";
  return also || !is_question_word(tokens[after].lower);
}

// The output the opening names by its head noun, not one chosen for it; none
// where it names none.
const pack::OutputSpec* result_named_by_opening(const pack::Procedure& procedure, const TokenList& opening, bool by_head) {
  const pack::OutputSpec* output = output_named(procedure, choose_target(procedure, opening));
  if (output == nullptr) return nullptr;
  const std::optional<std::string> noun = asked_head_noun(opening);
  // A verdict's values ("upstream", "understeer") name where or how, not the result asked.
  const bool named = by_head ? output->kind != "text" && noun && names_head(*output, *noun)
                             : question_names_output(opening, *output);
  return named ? output : nullptr;
}

// "Could you tell me the ...", "I'd like to know the ...": the person's own
// words before the asked phrase end with "me", "us" or "know".
std::size_t past_courtesy(const TokenList& tokens, std::size_t end) {
  constexpr std::size_t kCourtesyReach = 6;
  for (std::size_t k = 0; k < end && k < kCourtesyReach && tokens[k].kind == TokenKind::Word; ++k) {
    if (tokens[k].lower == "me" || tokens[k].lower == "us" || tokens[k].lower == "know") return k + 1;
  }
  return 0;
}

// Where the sentence [start, end) asks with a question word: at its start, or
// after "and" or a comma ("Fit the model and find the free-flow speed").
std::optional<std::size_t> asking_word_in(const TokenList& tokens, std::size_t start, std::size_t end) {
  for (std::size_t q = start; q < end; ++q) {
    if (tokens[q].kind != TokenKind::Word || !is_question_word(tokens[q].lower)) continue;
    if (q == start || tokens[q - 1].lower == "and" || tokens[q - 1].text == ",") return q;
  }
  return std::nullopt;
}

// "Braking from 90 km/h at 6 m/s2. What distance is needed? How long does it
// take?", "(a) Find the braking distance. (b) Find the braking time.": of
// several sentences that ask with a question word, the first that names a
// result by its head noun, or asks "how long" or "how far", leads.
std::optional<TokenList> earlier_asking_sentence(const pack::Procedure& procedure, const TokenList& tokens,
                                                 std::size_t question) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < question; ++k) {
    if (!is_sentence_end(tokens[k])) continue;
    if (const std::optional<std::size_t> asking = asking_word_in(tokens, start, k)) {
      TokenList sentence(tokens.begin() + static_cast<std::ptrdiff_t>(*asking), tokens.begin() + static_cast<std::ptrdiff_t>(k + 1));
      const bool by_label = tokens[k].text == "?" && sentence.size() > 2 && sentence[0].lower == "how" &&
                            sentence[1].kind == TokenKind::Word && sentence[1].lower != "many" && sentence[1].lower != "much";
      if (by_label || result_named_by_opening(procedure, sentence, true)) return sentence;
    }
    start = k + 1;
  }
  return std::nullopt;
}

// "... stays at 3000 veh/h. Maximum queue, and how long does the queue
// last?": a phrase of words alone that names a result, listed before the
// question of its sentence, is asked first ("At capacity, what ..." sets a
// condition instead).
std::optional<TokenList> result_listed_before_question(const pack::Procedure& procedure, const TokenList& tokens,
                                                        std::size_t question) {
  std::size_t mark = question - 1;
  if (tokens[mark].lower == "and" && mark > 0) --mark;
  if (tokens[mark].text != ",") return std::nullopt;
  std::size_t start = mark;
  while (start > 0 && !is_sentence_end(tokens[start - 1])) --start;
  if (start == mark || is_opener(tokens[start].lower) || is_question_word(tokens[start].lower)) return std::nullopt;
  for (std::size_t k = start; k < mark; ++k) {
    if (tokens[k].kind != TokenKind::Word || kAskedFor.count(tokens[k].lower) != 0) return std::nullopt;
  }
  TokenList listed = ended_by_question_mark(tokens, mark);
  listed.erase(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(start));
  if (asked_phrase_start(listed) != std::optional<std::size_t>(0)) return std::nullopt;
  const pack::OutputSpec* output = result_named_by_opening(procedure, listed, true);
  if (output == nullptr) return std::nullopt;
  // Only the result's own words, or its qualifiers: "Assuming Poisson
  // arrivals, find ..." sets a condition.
  StringSet own;
  add_content_words(own, output->meaning);
  for (std::size_t k = start; k < mark; ++k) {
    const std::string word = normalize_word(tokens[k].lower);
    if (!is_stop_word(tokens[k].lower) && own.count(word) == 0 && !is_result_qualifier(word)) return std::nullopt;
  }
  return listed;
}

// "...: wheelbase 2.55 m, ... . Understeer or oversteer?": a sentence that
// only names the alternatives of a verdict asks as a yes-or-no question does.
bool asks_between_alternatives(const pack::Procedure& procedure, const TokenList& tokens, std::size_t question) {
  if (!is_sentence_end(tokens[question - 1]) || is_question_word(tokens[question].lower)) return false;
  const TokenList sentence(tokens.begin() + static_cast<std::ptrdiff_t>(question), tokens.end());
  return output_of_named_alternatives(procedure, sentence).has_value();
}

}  // namespace

std::optional<TokenList> opening_asked_first(const pack::Procedure& procedure, const TokenList& tokens) {
  static const std::unordered_set<std::string_view> kYesNoOpeners{"is", "are", "does", "do", "will", "would", "can", "could", "should"};
  const std::size_t question = find_question_word(tokens).first;
  if (question == 0 || question >= tokens.size()) return std::nullopt;
  // "..., Cr = 90000 N/rad - and is it understeer or oversteer?": a clause
  // of its own, after a mark, asks yes or no too.
  const std::size_t asking = tokens[question].lower == "and" && question + 1 < tokens.size() ? question + 1 : question;
  const Token& mark = tokens[question - 1];
  const bool after_clause_mark = mark.kind == TokenKind::Symbol && (mark.text == "," || (mark.text == "-" && mark.space_before));
  const bool yes_no = (kYesNoOpeners.count(tokens[asking].lower) != 0 && (is_sentence_end(mark) || after_clause_mark)) ||
                      asks_between_alternatives(procedure, tokens, question);
  if (yes_no) {
    std::size_t first_end = 0;
    while (first_end < question && !is_sentence_end(tokens[first_end])) ++first_end;
    if (!is_sentence_end(mark)) first_end = question - 1;
    if (first_end == 0 || tokens.front().kind != TokenKind::Word) return std::nullopt;
    // "m = 1500 kg, ...": an opening that states a value names no result.
    if (first_end > 1 && (tokens[1].text == "=" || tokens[1].kind == TokenKind::Number)) return std::nullopt;
    TokenList opening = ended_by_question_mark(tokens, first_end);
    if (asked_phrase_start(opening) != std::optional<std::size_t>(0)) return std::nullopt;
    if (result_named_by_opening(procedure, opening, false)) return opening;
    return std::nullopt;
  }
  // "the braking distance for a car at 25 m/s ..., and the braking time?":
  // an opening that asks for a named result with the values leads a result
  // added to it. A later sentence asks a question of its own ("Queue at a
  // signal with ... . How long does the queue take to clear?"): the opening
  // named the topic.
  if (std::optional<TokenList> earlier = earlier_asking_sentence(procedure, tokens, question)) return earlier;
  if (std::optional<TokenList> listed = result_listed_before_question(procedure, tokens, question)) return listed;
  std::size_t first_end = 0;
  while (first_end < question && !is_clause_or_sentence_mark(tokens[first_end])) ++first_end;
  if (first_end == 0 || first_end >= question || tokens[first_end].text == ":" ||
      !adds_a_result(tokens, first_end, question)) {
    return std::nullopt;
  }
  std::size_t sentence_end = first_end;
  while (sentence_end < tokens.size() && !is_sentence_end(tokens[sentence_end])) ++sentence_end;
  if (!states_a_value(tokens, 0, sentence_end)) return std::nullopt;
  const std::size_t start = past_courtesy(tokens, first_end);
  if (start >= first_end || tokens[start].kind != TokenKind::Word) return std::nullopt;
  TokenList opening = ended_by_question_mark(tokens, first_end);
  opening.erase(opening.begin(), opening.begin() + static_cast<std::ptrdiff_t>(start));
  if (!asks_for_something(opening) || !result_named_by_opening(procedure, opening, true)) return std::nullopt;
  return opening;
}

std::optional<std::string> opening_result_beside_unnamed_ask(const pack::Procedure& procedure, const TokenList& tokens,
                                                              const ResultClause& clause, const std::string& target) {
  if (clause.opening) return std::nullopt;
  const std::size_t question = find_question_word(tokens).first;
  if (question == 0 || question >= tokens.size()) return std::nullopt;
  std::size_t first_end = 0;
  while (first_end < question && !is_clause_or_sentence_mark(tokens[first_end])) ++first_end;
  if (first_end == 0 || first_end >= question || tokens.front().kind != TokenKind::Word) return std::nullopt;
  // Only a question of its own, after the sentence that stated the values.
  if (std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(first_end),
                   tokens.begin() + static_cast<std::ptrdiff_t>(question), is_sentence_end) ||
      !states_a_value(tokens, 0, question)) {
    return std::nullopt;
  }
  // The later question names its own result by a noun ("How long does the
  // queue take to clear?"): the opening named the topic.
  for (std::size_t k = question; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) continue;
    const std::string word = normalize_word(tokens[k].lower);
    for (const pack::OutputSpec& output : procedure.outputs) {
      if (names_head(output, word)) return std::nullopt;
    }
  }
  const TokenList opening = ended_by_question_mark(tokens, first_end);
  if (!asks_for_something(opening)) return std::nullopt;
  const pack::OutputSpec* named = result_named_by_opening(procedure, opening, true);
  if (named == nullptr || named->symbol == target) return std::nullopt;
  return named->symbol;
}

namespace {

// "Greenberg fit, jam density?", "spot speed percentiles, median?": a name of
// the capability listed before the result asked names no result of its own;
// the clause listed after it asks, as a question of its own.
std::optional<TokenList> clause_listed_after_name(const pack::Procedure& procedure, const TokenList& question) {
  const std::optional<std::string> head = asked_head_noun(question);
  const std::optional<std::size_t> start = asked_phrase_start(question);
  if (!head || !start || !names_capability(procedure, *head)) return std::nullopt;
  // Only a name no result's own words share ("static stability factor" is a
  // result); the "fit" of "coefficient of determination of the fit" is what
  // that result is of, so "fit the model, capacity?" still lists a result.
  StringSet result_words;
  for (const pack::OutputSpec& output : procedure.outputs) {
    for (const std::string& word : meaning_head_words(output.meaning)) result_words.insert(normalize_word(word));
  }
  for (const std::string& word : asked_words(question)) {
    if (result_words.count(normalize_word(word)) != 0) return std::nullopt;
  }
  const std::size_t end = std::min(find_question_word(question).second, question.size());
  for (std::size_t k = *start; k + 1 < end; ++k) {
    if (question[k].text != ",") continue;
    TokenList listed(question.begin() + static_cast<std::ptrdiff_t>(k + 1), question.begin() + static_cast<std::ptrdiff_t>(end));
    // A listed result states no value ("nest = [1, 2]" is an input).
    if (std::any_of(listed.begin(), listed.end(), [](const Token& t) {
          return t.kind == TokenKind::Number || t.kind == TokenKind::List || t.text == "=";
        })) {
      return std::nullopt;
    }
    Token mark;
    mark.text = mark.lower = "?";
    listed.push_back(std::move(mark));
    const std::optional<std::string> noun = asked_head_noun(listed);
    if (!noun || *noun == *head) continue;
    const pack::OutputSpec* output = output_named(procedure, choose_target(procedure, listed));
    if (output != nullptr && names_head(*output, *noun)) return listed;
  }
  return std::nullopt;
}

// "Time to clear an intersection: yellow interval for 40 mph approach, ...,
// level grade", "speed_kmh 54 61 ... median speed please": where the phrase
// the layout puts first names no result (a heading, an input's words, a
// pasted column's heading), a phrase elsewhere that names one asks for it. A
// phrase opens the question, a clause or the words after a value, and reads
// to the end of its clause; the name written straight before a value
// ("reaction 1 s", "median speed 58") or joined to it by "=" or "is" states
// that value and asks nothing. Phrases that name different results leave
// the question asked back.
// A clause of names alone ("qmax", "blocking prob", "T95 and buffer index"):
// the output its head names, the first of several joined by "and" leading.
const pack::OutputSpec* result_named_tersely(const pack::Procedure& procedure, const TokenList& clause) {
  const auto joined = std::find_if(clause.begin(), clause.end(), [](const Token& token) { return token.lower == "and"; });
  TokenList first(clause.begin(), joined);
  if (joined != clause.end()) first.push_back(clause.back());
  const pack::OutputSpec* output = output_named(procedure, choose_target(procedure, first));
  const std::optional<std::string> noun = asked_head_noun(first);
  return output != nullptr && output->kind != "text" && noun && terse_head_names(*output, *noun) ? output : nullptr;
}

std::optional<TokenList> clause_naming_a_result(const pack::Procedure& procedure, const TokenList& question) {
  const std::vector<bool> unit_text = unit_text_tokens(question);
  // "85th" names a rank, not a value.
  auto is_value = [](const TokenList& tokens, std::size_t k) {
    return tokens[k].kind == TokenKind::List || (tokens[k].kind == TokenKind::Number && !is_ordinal(tokens, k));
  };
  auto opens_phrase = [&](std::size_t k) {
    if (question[k].kind != TokenKind::Word || unit_text[k] || (k > 0 && is_ordinal(question, k - 1))) return false;
    return k == 0 || is_punctuation_mark(question[k - 1]) || is_value(question, k - 1) || unit_text[k - 1];
  };
  std::optional<TokenList> found;
  const pack::OutputSpec* named = nullptr;
  for (std::size_t k = 0; k < question.size(); ++k) {
    if (!opens_phrase(k)) continue;
    TokenList clause(question.begin() + static_cast<std::ptrdiff_t>(k),
                     question.begin() + static_cast<std::ptrdiff_t>(clause_end(question, k)));
    Token mark;
    mark.text = mark.lower = "?";
    clause.push_back(std::move(mark));
    bool states_value = false;
    for (std::size_t m = 0; m < clause.size(); ++m) states_value |= is_value(clause, m);
    if (!asked_phrase_start(clause) || (states_value && !asks_for_something(clause))) continue;
    const pack::OutputSpec* output = result_named_by_opening(procedure, clause, true);
    if (output == nullptr) output = result_named_tersely(procedure, clause);
    if (output == nullptr) continue;
    if (named != nullptr && output != named && !same_quantity(*output, *named)) return std::nullopt;
    if (named == nullptr) {
      named = output;
      found = std::move(clause);
    }
  }
  return found;
}

// "..., and the braking time too?": a question mark after a clause that
// states no value marks what is asked. One after values ("speed_kmh 54 61
// ... 57 median speed?") does not say which of the words is.
bool marks_a_value_free_clause(const TokenList& question) {
  for (std::size_t mark = 0; mark < question.size(); ++mark) {
    if (question[mark].kind != TokenKind::Symbol || question[mark].text != "?") continue;
    std::size_t start = mark;
    while (start > 0 && !is_punctuation_mark(question[start - 1])) --start;
    if (!states_a_value(question, start, mark)) return true;
  }
  return false;
}

// The leading asked clause, unless the question asks with neither a question
// word nor a question mark after a clause of words alone, and that clause
// names no result while another phrase of the question names one.
TokenList leading_or_named_clause(const pack::Procedure& procedure, const TokenList& question) {
  TokenList leading = leading_asked_clause(question);
  const std::size_t asking = find_question_word(leading).first;
  if (marks_a_value_free_clause(question) || (asking < leading.size() && is_question_word(leading[asking].lower)) || choose_target(procedure, leading)) {
    return leading;
  }
  if (std::optional<TokenList> named = clause_naming_a_result(procedure, question)) return std::move(*named);
  return leading;
}

}  // namespace

std::vector<std::size_t> percentiles_naming_results(const pack::Procedure& procedure, const TokenList& tokens) {
  std::vector<std::size_t> naming;
  const auto [question, end] = find_question_word(tokens);
  for (std::size_t p = question; p < end && p + 1 < tokens.size(); ++p) {
    const std::optional<WrittenShare> share = share_written_at(tokens, p);
    if (!share || share->percent != std::floor(share->percent)) continue;
    const std::string ordinal = std::to_string(static_cast<int>(share->percent)) + "th";
    const bool names = std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& output) {
      return output.meaning.rfind(ordinal + " ", 0) == 0 || output.meaning.rfind(ordinal + "-", 0) == 0 ||
             output.meaning.find("(" + ordinal + " ") != std::string::npos;
    });
    if (!names) continue;
    naming.push_back(p);
    if (share->last != p) naming.push_back(share->last);
    p = share->last;
  }
  return naming;
}

namespace {

// Every word the model names a quantity or a capability by: the words of each
// capability's name, topic and keywords and of each input's and result's
// meaning, and their symbols. Read once per thread for the model.
const StringSet& model_name_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local StringSet words;
  if (read == &pack) return words;
  words.clear();
  auto add = [&](std::string_view text) {
    for (std::string& word : content_words(text)) words.insert(std::move(word));
  };
  for (const pack::Procedure& procedure : pack.procedures) {
    add(procedure.name);
    add(procedure.topic);
    for (const std::string& keyword : procedure.keywords) add(keyword);
    for (const pack::InputSpec& input : procedure.inputs) {
      add(input.meaning);
      words.insert(normalize_word(utf8_lower(input.symbol)));
    }
    for (const pack::OutputSpec& output : procedure.outputs) {
      add(output.meaning);
      words.insert(normalize_word(utf8_lower(output.symbol)));
    }
  }
  read = &pack;
  return words;
}

// A word of the name of some result of the capability, or one cut short or
// mistyped from it.
bool names_a_result_of(const pack::Procedure& procedure, const std::string& word) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [&](const pack::OutputSpec& output) {
    const StringSet& words = head_branch_words(output);
    return words.count(word) != 0 || has_near_or_abbreviated_word(words, word);
  });
}

// "holds", "formed": a verb of the clause, written in the form it takes after
// its subject, that no name of the model holds.
bool verb_of_no_model_word(const pack::Pack& pack, const std::string& lower) {
  const bool after_subject = (lower.ends_with('s') && !lower.ends_with("ss") && !lower.ends_with("us") &&
                              !lower.ends_with("is")) ||
                             lower.ends_with("ed");
  if (!after_subject || is_stop_word(normalize_word(lower)) || !is_clause_word(lower)) return false;
  const StringSet& model = model_name_words(pack);
  return model.count(normalize_word(lower)) == 0 && model.count(lower) == 0;
}

// "ends up", "works out": a verb with its particle is a verb of the clause
// though the model names a thing by the verb's word ("end"), where no result
// of this capability does.
bool phrasal_verb_of_no_result(const pack::Procedure& procedure, const TokenList& tokens, std::size_t i) {
  if (i + 1 >= tokens.size() || !word_in(tokens[i + 1].lower, {"up", "out", "off", "down"})) return false;
  const std::string& lower = tokens[i].lower;
  const bool after_subject = (lower.ends_with('s') && !lower.ends_with("ss")) || lower.ends_with("ed");
  return after_subject && is_clause_word(lower) && !is_stop_word(normalize_word(lower)) &&
         !names_a_result_of(procedure, normalize_word(lower));
}

// What follows a verb, not a noun: a value, a mark, a preposition, an article,
// a pronoun or another word of grammar ("holds on", "suits a", "builds up").
bool opens_what_a_verb_takes(const TokenList& tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Word) return true;
  const std::string& lower = tokens[at].lower;
  return is_stop_word(lower) || is_phrase_opener(lower) || opens_next_thought(lower);
}

bool is_subject_pronoun(std::string_view lower) {
  return word_in(lower, {"it", "they", "we", "you", "i", "he", "she"});
}

// The words of the capability's name and keywords ("nothing" of all-or-nothing),
// read once per thread for each capability.
const StringSet& own_name_words(const pack::Procedure& procedure) {
  thread_local WordsByCapability remembered;
  return words_of_capability(remembered, procedure, [&](StringSet& words) {
    add_content_words(words, procedure.name);
    for (const std::string& keyword : procedure.keywords) add_content_words(words, keyword);
  });
}

// Whether every piece of the word is a word of grammar, of the capability's
// name or of its results; `names` is set where one names a result.
bool only_result_words(const pack::Procedure& procedure, const std::string& lower, bool& names) {
  for (const std::string& piece : hyphen_pieces(lower)) {
    if (is_stop_word(piece) || is_generic_data_word(piece)) continue;
    if (names_a_result_of(procedure, piece)) {
      names = true;
      continue;
    }
    if (!is_result_qualifier(piece) && own_name_words(procedure).count(piece) == 0) return false;
  }
  return true;
}

// "What maximum safe speed holds on a 220 m bend?", "the sight distance it
// provides": after the words that name a result of the capability, the verb
// of the clause, or the pronoun that opens one, names nothing of the model;
// the asked phrase ends there, and what follows says where or of what. Its
// position; none where a word before it names anything else, or where the
// verb is a word of the model, which may name another quantity ("loads").
std::optional<std::size_t> verb_after_result_name(const pack::Pack& pack, const pack::Procedure& procedure,
                                                  const TokenList& tokens) {
  const auto [question, end] = find_question_word(tokens);
  // After "how" ("how often", "how much") a word says the kind of the result itself.
  if (question >= tokens.size() || !is_question_word(tokens[question].lower) || tokens[question].lower == "how") {
    return std::nullopt;
  }
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return std::nullopt;
  bool named = false;
  for (std::size_t i = *start; i < end && i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind != TokenKind::Word) return std::nullopt;
    if (named && verb_of_no_model_word(pack, token.lower) && opens_what_a_verb_takes(tokens, i + 1)) return i;
    if (named && phrasal_verb_of_no_result(procedure, tokens, i) && opens_what_a_verb_takes(tokens, i + 2)) return i;
    // "the sight distance it provides": the pronoun opens the verb's clause.
    if (named && is_subject_pronoun(token.lower) && i + 1 < tokens.size() &&
        verb_of_no_model_word(pack, tokens[i + 1].lower)) {
      return i;
    }
    const std::string word = normalize_word(without_apostrophes(token.lower));
    if (is_stop_word(word)) {
      if (named) return std::nullopt;  // the phrase ends on a word of grammar, as read
      continue;
    }
    if (!only_result_words(procedure, without_apostrophes(token.lower), named)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ResultClause read_result_clause(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& question) {
  ResultClause clause = read_result_clause(procedure, question);
  if (const std::optional<std::size_t> verb = verb_after_result_name(pack, procedure, clause.tokens)) {
    clause.tokens = ended_by_question_mark(clause.tokens, *verb);
  }
  return clause;
}

ResultClause read_result_clause(const pack::Procedure& procedure, const TokenList& question) {
  if (std::optional<TokenList> opening = opening_asked_first(procedure, question)) return {std::move(*opening), true};
  if (std::optional<TokenList> listed = clause_listed_after_name(procedure, question)) return {std::move(*listed), false};
  return {leading_or_named_clause(procedure, question), false};
}

TokenList asked_result_clause(const pack::Procedure& procedure, const TokenList& question) {
  return read_result_clause(procedure, question).tokens;
}

std::optional<std::string> how_many_unit_word(const TokenList& tokens) {
  if (std::optional<AskedUnit> unit = how_many_unit(tokens)) return std::move(unit->word);
  return std::nullopt;
}

bool input_of_other_user(const pack::InputSpec& input) {
  static const StringSet kOther{"lead", "leader", "leading", "ahead", "preceding"};
  for (const std::string& word : content_words(input.meaning)) {
    if (kOther.count(word) != 0) return true;
  }
  return false;
}

std::optional<std::string> output_of_written_rank(const pack::Procedure& procedure, const TokenList& tokens) {
  return output_of_asked_rank(procedure, tokens);
}

}  // namespace qv::ask
