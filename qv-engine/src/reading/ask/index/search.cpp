/*
 * Turns the text of a search box into a JSON array of ranked capabilities. The text is cut, split
 * into words and looked up in the model's index, giving a match list for each term searched. Those
 * lists feed the base ranking, the name bonus and the choice of snippet. Bonuses change scores in
 * place, so the sort has to follow them, and the limit applies only while hits are written.
 */
#include "ask/index/search.h"

#include <cmath>

#include "values/chars.h"
#include "ask/index/index.h"
#include "ask/index/rank.h"
#include "values/tokens.h"
#include "ask/words/words.h"
#include "json/write.h"
#include "num/float_text.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

constexpr std::size_t kMaxSearchChars = 200;
constexpr std::size_t kMaxQueryWords = 12;
constexpr std::size_t kSnippetChars = 160;
constexpr float kNameWordBonus = 3.0f;
constexpr float kKeyBonus = 10.0f;
constexpr float kNameTextBonus = 3.0f;

// Decodes whole characters, so white space longer than one byte is seen too. Empty text gives
// false.
bool ends_in_white_space(std::string_view text) {
  const std::vector<char32_t> chars = decode_chars(text);
  return !chars.empty() && is_white_space(chars.back());
}

std::vector<std::string> query_words(const TokenList& tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    // Only Word tokens count towards the cap; numbers and symbols use none of it.
    if (words.size() == kMaxQueryWords) break;
    words.push_back(without_apostrophes(token.lower));
  }
  return words;
}

// A hyphenated word is looked up whole and then by its parts of two bytes or more: "x-ray" gives
// one list for the whole and one for "ray". Parts are never looked up as still being typed, even
// in the last word.
std::vector<MatchList> query_matches(const AskIndex& index, const std::vector<std::string>& words, bool prefix_mode) {
  std::vector<MatchList> lists;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool typed = prefix_mode && i + 1 == words.size();
    // A stop word still being typed is kept, as it may be the start of a longer word.
    if (!typed && is_stop_word(word)) continue;
    lists.push_back(lookup_term(index.terms, normalize_word(word), typed));
    if (word.find('-') == std::string::npos) continue;
    for (const std::string& part : split_text(word, '-')) {
      if (part.size() >= 2) lists.push_back(lookup_term(index.terms, normalize_word(part), false));
    }
  }
  return lists;
}

// Takes the strongest match, not the sum, so a term found by several lists counts once; a term in
// none gives 0.
float best_strength_of(const std::vector<MatchList>& lists, const std::string& term) {
  float best = 0.0f;
  for (const MatchList& list : lists) {
    for (const TermMatch& match : list) {
      if (match.term == term) best = std::max(best, match.strength);
    }
  }
  return best;
}

// Expects q trimmed and in lower case. The name bonus is averaged over the name's words: one of
// two matched at strength 1 adds 1 * 3 / 2 = 1.5.
void add_search_bonuses(const AskIndex& index, const std::vector<MatchList>& lists, const std::string& q,
                        std::vector<RankedCapability>& ranking) {
  std::string q_as_key = q;
  for (char& c : q_as_key) {
    if (c == ' ') c = '_';
  }
  const bool long_enough = utf8_char_count(q) >= 3;
  for (RankedCapability& entry : ranking) {
    const IndexedCapability& cap = index.capabilities[entry.index];
    const NameWords& name = index.name_words[entry.index];
    if (!name.words.empty()) {
      float covered = 0.0f;
      for (const std::string& word : name.words) covered = covered + best_strength_of(lists, word);
      entry.score = entry.score + (covered * kNameWordBonus) / static_cast<float>(name.words.size());
    }
    if (q.empty()) continue;
    // A key match excludes the name text bonus, so an entry gets one or the other.
    if (utf8_lower(cap.key) == q_as_key) entry.score = entry.score + kKeyBonus;
    else if (long_enough && utf8_lower(cap.name).find(q) != std::string::npos) entry.score = entry.score + kNameTextBonus;
  }
}

// The first line holding a matched term wins, even if a later one holds more.
std::string snippet_of(const IndexedCapability& cap, const StringSet& matched_terms) {
  const std::string* chosen = &cap.fallback_snippet;
  for (const std::string& line : cap.snippet_lines) {
    bool hit = false;
    for (const std::string& word : content_words(line)) {
      if (matched_terms.count(word) != 0) {
        hit = true;
        break;
      }
    }
    if (hit) {
      chosen = &line;
      break;
    }
  }
  std::string snippet = first_chars(*chosen, kSnippetChars);
  // The ellipsis comes on top of the 160 characters kept.
  if (snippet.size() < chosen->size()) snippet += "\u2026";
  return snippet;
}

// 2.34567 becomes 2346 / 1000 = 2.346. Sorting has already used the unrounded scores, so hits
// shown as equal may still differ.
double rounded_score(float score) {
  return std::round(static_cast<double>(score) * 1000.0) / 1000.0;  // halves away from zero
}

void write_hit(std::string& out, const IndexedCapability& cap, float score, const std::string& snippet) {
  out += "{\"key\":";
  json_write_string(out, cap.key);
  out += ",\"name\":";
  json_write_string(out, cap.name);
  out += ",\"kind\":";
  json_write_string(out, cap.kind);
  out += ",\"topic\":";
  json_write_string(out, cap.topic);
  out += ",\"score\":";
  append_float_repr(out, rounded_score(score));
  out += ",\"snippet\":";
  json_write_string(out, snippet);
  out += "}";
}

}  // namespace

std::string search_capabilities(const pack::Pack& pack, std::string_view text, std::size_t limit) {
  std::shared_ptr<const AskIndex> index = ask_index_for_model(pack);
  const std::string cut = first_chars(text, kMaxSearchChars);
  // Must look at the text before it is trimmed, or the closing white space would be lost.
  const bool prefix_mode = !ends_in_white_space(cut);
  const std::vector<MatchList> lists = query_matches(*index, query_words(tokenize_question(cut)), prefix_mode);
  const std::string q = lower_text(trim_white_space(cut));  // the text may hold stray bytes
  std::vector<RankedCapability> ranking = rank_capabilities(*index, lists);
  add_search_bonuses(*index, lists, q, ranking);
  sort_ranking(*index, ranking);
  // Holds the terms as the index matched them, not the words as typed, for comparison with the
  // snippet lines' content words.
  StringSet matched_terms;
  for (const MatchList& list : lists) {
    for (const TermMatch& match : list) matched_terms.insert(match.term);
  }
  std::string out = "[";
  for (std::size_t k = 0; k < ranking.size() && k < limit; ++k) {
    if (k > 0) out += ",";
    const IndexedCapability& cap = index->capabilities[ranking[k].index];
    write_hit(out, cap, ranking[k].score, snippet_of(cap, matched_terms));
  }
  out += "]";
  return out;
}

}  // namespace qv::ask
