#pragma once
// Query words matched against the index's terms (exact, prefix, near miss)
// and capabilities ranked by the matches of all query words.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"

namespace qv::ask {

struct TermMatch {
  std::string term;
  float strength = 0.0f;
};

using MatchList = std::vector<TermMatch>;

struct RankedCapability {
  std::size_t index = 0;  // into AskIndex::capabilities
  float score = 0.0f;
};

// Match strengths.
inline constexpr float kExactMatch = 1.0f;
inline constexpr float kTypedPrefixMatch = 0.85f;
inline constexpr float kPrefixMatch = 0.7f;
inline constexpr float kNearMatch = 0.65f;
inline constexpr float kFarMatch = 0.5f;

inline constexpr std::size_t kMaxMatchesPerWord = 40;

// `typed`: the word is the one the user is still typing.
MatchList lookup_term(const std::vector<std::string>& terms, std::string_view word, bool typed);

// The edit distance of two character sequences when it is at most `bound`.
std::optional<std::size_t> edit_distance_within(const std::u32string& word, const std::u32string& term,
                                                std::size_t bound);

// Best first; ties in byte order of the capability keys.
std::vector<RankedCapability> rank_capabilities(const AskIndex& index, const std::vector<MatchList>& match_lists);

// Score descending, then key ascending; stable.
void sort_ranking(const AskIndex& index, std::vector<RankedCapability>& ranking);

}  // namespace qv::ask
