/*
 * Finds the output a question asks for by reducing the question to its asked words and taking the
 * last word longer than one character as the head. The outputs that carry this head are scored by
 * how many asked words they share, and the procedure's own name is tried when no output carries
 * it. Only a question without a head is matched through the words around its question word. On
 * both paths a tie for the best score names no output, so callers get none rather than a guess.
 */
#include "ask/target.h"

#include <algorithm>
#include <unordered_set>

#include "ask/reader_words.h"
#include "ask/words.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::ask {

namespace {

const std::unordered_set<std::string_view> kGenericDataWords{
    "above",  "below",   "collection", "data",   "dataset", "entry",  "figure", "following", "given",
    "group",  "item",    "list",       "measurement", "number", "observation", "point", "reading", "record",
    "result", "sample",  "score",      "series", "set",     "these",  "those",  "value"};

bool counts_as_asked(const std::string& word) { return !is_stop_word(word) && !is_generic_data_word(word); }

// A hyphenated word gives itself first and then its parts, so its last part comes last and can
// become the head in choose_target.
std::vector<std::string> asked_head_words(const TokenList& tokens) {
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

StringSet head_branch_words(const pack::OutputSpec& output) {
  StringSet set = string_set_from_list(content_words(output.meaning));
  for (std::string& piece : symbol_pieces(output.symbol)) set.insert(std::move(piece));
  set.insert(normalize_word(utf8_lower(output.symbol)));
  return set;
}

// Only the last word of the meaning's head counts: "stopping distance (m)" is named by "distance",
// not by "stopping". Any piece of the symbol will do.
bool names_head(const pack::OutputSpec& output, const std::string& head) {
  const std::vector<std::string> meaning_head = meaning_head_words(output.meaning);
  if (!meaning_head.empty() && normalize_word(meaning_head.back()) == head) return true;
  for (const std::string& piece : symbol_pieces(output.symbol)) {
    if (piece == head) return true;
  }
  return false;
}

// The primary symbol is returned only when an output really has it; otherwise a single output
// stands in for it.
std::optional<std::string> primary_or_only(const pack::Procedure& procedure) {
  if (procedure.outputs.empty()) return std::nullopt;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (output.symbol == procedure.primary) return procedure.primary;
  }
  if (procedure.outputs.size() == 1) return procedure.outputs.front().symbol;
  return std::nullopt;
}

std::optional<std::string> by_head_word(const pack::Procedure& procedure, const std::vector<std::string>& asked,
                                        const std::string& head) {
  std::vector<const pack::OutputSpec*> candidates;
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (names_head(output, head)) candidates.push_back(&output);
  }
  // With no output named by the head, all of them compete, but the loop below still requires the
  // head among an output's words.
  if (candidates.empty()) {
    for (const pack::OutputSpec& output : procedure.outputs) candidates.push_back(&output);
  }
  std::optional<std::size_t> best;
  std::size_t best_count = 0;
  bool scored = false;
  for (const pack::OutputSpec* output : candidates) {
    const StringSet words = head_branch_words(*output);
    if (words.count(head) == 0) continue;
    std::size_t score = 0;
    // For the asked words "stopping" and "distance", an output described by both scores 2 and one
    // described by "reaction distance" scores 1, so the first wins.
    for (const std::string& word : asked) score += words.count(word);
    if (!scored || score > best_count) {
      best_count = score;
      // The candidates point into procedure.outputs, so the pointer difference is the output's
      // index.
      best = static_cast<std::size_t>(output - procedure.outputs.data());
      scored = true;
    } else if (score == best_count) {
      // The best score stays in force, so a later output can still win: scores 2, 2, 3 name the
      // third output, while 2, 2, 1 name none.
      best.reset();  // a tie between outputs names none
    }
  }
  // A tie ends the search here, without a look at the procedure's name.
  if (scored) return best ? std::optional<std::string>(procedure.outputs[*best].symbol) : std::nullopt;
  const std::vector<std::string> name_head = meaning_head_words(procedure.name);
  if (!name_head.empty() && normalize_word(name_head.back()) == head) return primary_or_only(procedure);
  return std::nullopt;
}

std::optional<std::string> by_question_words(const pack::Procedure& procedure, const TokenList& tokens) {
  auto [question, end] = find_question_word(tokens);
  StringSet q;
  for (std::size_t i = question; i < end && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (counts_as_asked(word)) q.insert(std::move(word));
  }
  if (procedure.outputs.empty()) return std::nullopt;
  std::vector<std::pair<std::size_t, std::size_t>> scores;  // (score, output index)
  for (std::size_t k = 0; k < procedure.outputs.size(); ++k) {
    StringSet words = string_set_from_list(content_words(procedure.outputs[k].meaning));
    words.insert(normalize_word(utf8_lower(procedure.outputs[k].symbol)));
    scores.emplace_back(count_common_words(q, words), k);
  }
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (scores.front().first == 0) return std::nullopt;
  // The best score must be strictly ahead: 2, 1, 0 names the first, 2, 2, 0 names none.
  if (scores.size() > 1 && scores[1].first >= scores.front().first) return std::nullopt;
  return procedure.outputs[scores.front().second].symbol;
}

}  // namespace

bool is_generic_data_word(std::string_view word) { return kGenericDataWords.count(word) != 0; }

std::vector<std::string> meaning_head_words(std::string_view meaning) {
  const TokenList tokens = tokenize_question(meaning);
  return asked_phrase_words(tokens, 0, tokens.size()).head;
}

std::optional<std::string> choose_target(const pack::Procedure& procedure, const TokenList& tokens) {
  const std::vector<std::string> asked = asked_head_words(tokens);
  if (!asked.empty()) {
    std::optional<std::string> head;
    if (asked.size() == 1) {
      head = asked.front();
    } else {
      // Going backwards finds the last word of more than one character. If there is none, the head
      // stays empty and the question words decide; a sole asked word is taken above at any length.
      for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (utf8_char_count(*it) > 1) {
          head = *it;
          break;
        }
      }
    }
    if (head) return by_head_word(procedure, asked, *head);
  }
  return by_question_words(procedure, tokens);
}

}  // namespace qv::ask
