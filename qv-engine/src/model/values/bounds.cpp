#include "values/bounds.h"

#include <array>

namespace qv::ask {

namespace {

// Comparatives that bound from below or from above before "than", and after
// "or" ("3 or more"); "no"/"not" before one turns it and takes the bound in
// ("no more than 3" is at most 3).
constexpr std::array<std::string_view, 13> kAboveWords{"more",    "greater", "longer",  "larger",  "higher",
                                                       "bigger",  "faster",  "heavier", "steeper", "wider",
                                                       "further", "farther", "later"};
constexpr std::array<std::string_view, 9> kBelowWords{"less",   "fewer",  "shorter",  "smaller", "lower",
                                                      "slower", "lighter", "narrower", "earlier"};

struct Phrase {
  std::array<std::string_view, 3> words;  // empty words unused
  Bound bound;
};

// Bounds before a value that are no comparative, longest first.
constexpr std::array<Phrase, 12> kBefore{{
    {{"in", "excess", "of"}, Bound::Above},
    {{"upwards", "of", ""}, Bound::AtLeast},
    {{"at", "least", ""}, Bound::AtLeast},
    {{"at", "most", ""}, Bound::AtMost},
    {{"up", "to", ""}, Bound::AtMost},
    {{"over", "", ""}, Bound::Above},
    {{"above", "", ""}, Bound::Above},
    {{"exceeding", "", ""}, Bound::Above},
    {{"exceeds", "", ""}, Bound::Above},
    {{"exceed", "", ""}, Bound::Above},
    {{"under", "", ""}, Bound::Below},
    {{"below", "", ""}, Bound::Below},
}};

// Words after "or"/"and" besides the comparatives ("3 or over"); "and up"
// is left alone, as "40 and up to 60" goes on to a value.
constexpr std::array<std::string_view, 2> kAfterAbove{"above", "over"};
constexpr std::array<std::string_view, 2> kAfterBelow{"below", "under"};

template <std::size_t N>
bool in(const std::array<std::string_view, N>& words, std::string_view word) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

bool word_at(const TokenList& tokens, std::size_t k, std::string_view word) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower == word;
}

std::optional<Bound> comparative(const Token& token) {
  if (token.kind != TokenKind::Word) return std::nullopt;
  if (in(kAboveWords, token.lower)) return Bound::Above;
  if (in(kBelowWords, token.lower)) return Bound::Below;
  return std::nullopt;
}

// "more than", "no fewer than" ending right before `at`.
std::optional<BoundWords> comparison_before(const TokenList& tokens, std::size_t at) {
  if (at < 2 || !word_at(tokens, at - 1, "than")) return std::nullopt;
  const std::optional<Bound> side = comparative(tokens[at - 2]);
  if (!side) return std::nullopt;
  if (at >= 3 && (word_at(tokens, at - 3, "no") || word_at(tokens, at - 3, "not"))) {
    return BoundWords{*side == Bound::Above ? Bound::AtMost : Bound::AtLeast, 3};
  }
  return BoundWords{*side, 2};
}

// ">", ">=", "≥", "<", "<=", "≤" right before `at` ("≥" is written ">=" by the tokenizer).
std::optional<BoundWords> sign_before(const TokenList& tokens, std::size_t at) {
  if (at == 0 || tokens[at - 1].kind != TokenKind::Symbol) return std::nullopt;
  const std::string& last = tokens[at - 1].text;
  const bool equal = last == "=" && at >= 2 && tokens[at - 2].kind == TokenKind::Symbol;
  const std::string& sign = equal ? tokens[at - 2].text : last;
  const std::size_t length = equal ? 2 : 1;
  if (sign == ">" || sign == "≥") return BoundWords{equal || sign == "≥" ? Bound::AtLeast : Bound::Above, length};
  if (sign == "<" || sign == "≤") return BoundWords{equal || sign == "≤" ? Bound::AtMost : Bound::Below, length};
  return std::nullopt;
}

}  // namespace

bool is_lower(Bound b) { return b == Bound::AtLeast || b == Bound::Above; }
bool is_upper(Bound b) { return b == Bound::AtMost || b == Bound::Below; }

std::optional<BoundWords> bound_before(const TokenList& tokens, std::size_t at) {
  if (std::optional<BoundWords> comparison = comparison_before(tokens, at)) return comparison;
  for (const Phrase& phrase : kBefore) {
    std::size_t n = 0;
    while (n < phrase.words.size() && !phrase.words[n].empty()) ++n;
    if (at < n) continue;
    bool all = true;
    for (std::size_t k = 0; k < n && all; ++k) all = word_at(tokens, at - n + k, phrase.words[k]);
    if (all) return BoundWords{phrase.bound, n};
  }
  if (at >= 1 && word_at(tokens, at - 1, "exactly")) return BoundWords{Bound::Exactly, 1};
  return sign_before(tokens, at);
}

std::optional<BoundWords> bound_after(const TokenList& tokens, std::size_t from) {
  for (std::size_t skip = 0; skip <= 1; ++skip) {
    const std::size_t at = from + skip;
    if (skip == 1 && (from >= tokens.size() || tokens[from].kind != TokenKind::Word)) break;
    if (at + 1 >= tokens.size() || !(word_at(tokens, at, "or") || word_at(tokens, at, "and"))) continue;
    const Token& word = tokens[at + 1];
    if (word.kind != TokenKind::Word) continue;
    const std::optional<Bound> side = comparative(word);
    // "and more" and "and less" join a list; "and over" bounds.
    const bool above = (side == Bound::Above && tokens[at].lower == "or") || in(kAfterAbove, word.lower);
    const bool below = (side == Bound::Below && tokens[at].lower == "or") || (tokens[at].lower == "or" && in(kAfterBelow, word.lower));
    if (above) return BoundWords{Bound::AtLeast, skip + 2};
    if (below) return BoundWords{Bound::AtMost, skip + 2};
  }
  return std::nullopt;
}

std::string written_tokens(const TokenList& tokens, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t k = first; k < last && k < tokens.size(); ++k) {
    if (k > first && tokens[k].space_before) out += ' ';
    out += tokens[k].text;
  }
  return out;
}

std::string bound_note(std::string_view symbol, std::string_view value, std::string_view written) {
  std::string note(symbol);
  note.append(" = ").append(value).append(" read from '").append(written).append("': the answer is for ").append(value);
  return note;
}

}  // namespace qv::ask
