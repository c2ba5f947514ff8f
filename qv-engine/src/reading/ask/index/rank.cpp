/*
 * Scores an index's capabilities against the words of a query in two steps. lookup_term turns one
 * query word into a list of index terms with strengths, and rank_capabilities takes one such list
 * per word, adds up the best hit of each and then rewards names the query spells out. Nothing is
 * kept between calls: the index is only read, and its name_words must run parallel to its
 * capabilities.
 */
#include "ask/index/rank.h"

#include <algorithm>
#include <optional>

#include "values/chars.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

constexpr std::size_t kNearMissChars = 40;
constexpr float kNameCoverageBonus = 4.0f;

std::u32string first_code_points(std::string_view text, std::size_t n) {
  std::vector<char32_t> chars = decode_chars(text);
  if (chars.size() > n) chars.resize(n);
  return std::u32string(chars.begin(), chars.end());
}

bool starts_with(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

// Both sides are cut to the same number of characters, so long words that differ only past the cut
// have distance 0 and still count as near, not exact. The length check comes first because the
// distance is at least the difference in length.
std::optional<float> near_miss(const std::u32string& word, std::string_view term, std::size_t bound) {
  const std::u32string candidate = first_code_points(term, kNearMissChars);
  const std::size_t a = word.size();
  const std::size_t b = candidate.size();
  if ((a > b ? a - b : b - a) > bound) return std::nullopt;
  std::optional<std::size_t> distance = edit_distance_within(word, candidate, bound);
  if (!distance) return std::nullopt;  // farther than the bound
  return *distance <= 1 ? kNearMatch : kFarMatch;
}

// Short words match strictly, since one edit would turn them into unrelated words: one character
// matches only exactly, two also as a prefix while being typed, three as a prefix. From four
// characters one edit is allowed, from seven two.
std::optional<float> match_strength(std::string_view word, std::size_t word_chars, const std::u32string& head,
                                    const std::string& term, bool typed) {
  if (term == word) return kExactMatch;
  const float prefix = typed ? kTypedPrefixMatch : kPrefixMatch;
  if (word_chars <= 1) return std::nullopt;
  if (word_chars <= 3) {
    if (word_chars == 2 && !typed) return std::nullopt;
    if (term.size() > word.size() && starts_with(term, word)) return prefix;
    return std::nullopt;
  }
  if (starts_with(term, word)) return prefix;
  return near_miss(head, term, word_chars <= 6 ? 1 : 2);
}

}  // namespace

std::optional<std::size_t> edit_distance_within(const std::u32string& word, const std::u32string& term,
                                                std::size_t bound) {
  // After pass i, row[j] is the distance between the first i characters of word and the first j of
  // term; two rows are enough.
  std::vector<std::size_t> row(term.size() + 1);
  for (std::size_t j = 0; j <= term.size(); ++j) row[j] = j;
  std::vector<std::size_t> next(term.size() + 1);
  for (std::size_t i = 1; i <= word.size(); ++i) {
    next[0] = i;
    std::size_t least = next[0];
    for (std::size_t j = 1; j <= term.size(); ++j) {
      const std::size_t substitution = row[j - 1] + (word[i - 1] == term[j - 1] ? 0 : 1);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, substitution});
      least = std::min(least, next[j]);
    }
    // Each cell adds zero or more to a cell above or to its left, so a row's least value never
    // falls. With "abcd" against "wxyz" and bound 1, the second row's least is 2 and the scan
    // stops.
    if (least > bound) return std::nullopt;  // no later row can come back under the bound
    row.swap(next);
  }
  if (row.back() > bound) return std::nullopt;
  return row.back();
}

MatchList lookup_term(const std::vector<std::string>& terms, std::string_view word, bool typed) {
  MatchList matches;
  const std::size_t word_chars = utf8_char_count(word);
  const std::u32string head = first_code_points(word, kNearMissChars);
  for (const std::string& term : terms) {
    if (std::optional<float> strength = match_strength(word, word_chars, head, term, typed)) {
      matches.push_back(TermMatch{term, *strength});
    }
  }
  // Sorted before the cut, so the weakest matches are dropped and ties fall the same way on every
  // call.
  std::sort(matches.begin(), matches.end(), [](const TermMatch& a, const TermMatch& b) {
    if (a.strength != b.strength) return a.strength > b.strength;
    return a.term < b.term;
  });
  if (matches.size() > kMaxMatchesPerWord) matches.resize(kMaxMatchesPerWord);
  return matches;
}

void sort_ranking(const AskIndex& index, std::vector<RankedCapability>& ranking) {
  std::stable_sort(ranking.begin(), ranking.end(), [&](const RankedCapability& a, const RankedCapability& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.capabilities[a.index].key < index.capabilities[b.index].key;
  });
}

std::vector<RankedCapability> rank_capabilities(const AskIndex& index, const std::vector<MatchList>& match_lists) {
  std::vector<RankedCapability> ranking;
  if (index.capabilities.empty() || match_lists.empty()) return ranking;
  for (std::size_t c = 0; c < index.capabilities.size(); ++c) {
    float total = 0.0f;
    for (const MatchList& list : match_lists) {
      // A query word counts once per capability, by its best term and field: weight 2, strength
      // 0.7 and term weight 1.5 give 2.1, however many weaker hits there are.
      float best = 0.0f;
      for (const TermMatch& match : list) {
        const float weight = term_weight(index, match.term);
        for (const TermField& field : index.capabilities[c].fields) {
          if (field.terms.count(match.term) == 0) continue;
          best = std::max(best, (field.weight * match.strength) * weight);
        }
      }
      total = total + best;
    }
    if (total > 0.0f) ranking.push_back(RankedCapability{c, total});
  }
  StringSet exact_terms;
  for (const MatchList& list : match_lists) {
    for (const TermMatch& match : list) {
      if (match.strength >= kExactMatch) exact_terms.insert(match.term);
    }
  }
  for (RankedCapability& candidate : ranking) {
    const NameWords& name = index.name_words[candidate.index];
    // Also keeps the division below from a zero total.
    if (!(name.total_weight > 0.0f)) continue;
    float covered = 0.0f;
    for (const std::string& word : name.words) {
      if (exact_terms.count(word) != 0) covered = covered + term_weight(index, word);
    }
    // With name words weighing 3 and 1 and only the first matched exactly, the bonus is 3 * 4 / 4
    // = 3.
    candidate.score = candidate.score + (covered * kNameCoverageBonus) / name.total_weight;
  }
  sort_ranking(index, ranking);
  return ranking;
}

}  // namespace qv::ask
