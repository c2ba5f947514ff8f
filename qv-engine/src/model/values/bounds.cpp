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

// "max 100 km/h", "a minimum of 3 s", "min. 2": words that name a quantity
// elsewhere ("maximum speed", "minimum radius", "5 min") bound a value only
// right before its number, and "min" only where it is no unit of a number
// before it ("15 min 30 s").
constexpr std::array<Phrase, 8> kBeforeNumber{{
    {{"a", "maximum", "of"}, Bound::AtMost},
    {{"a", "minimum", "of"}, Bound::AtLeast},
    {{"maximum", "of", ""}, Bound::AtMost},
    {{"minimum", "of", ""}, Bound::AtLeast},
    {{"maximum", "", ""}, Bound::AtMost},
    {{"minimum", "", ""}, Bound::AtLeast},
    {{"max", "", ""}, Bound::AtMost},
    {{"min", "", ""}, Bound::AtLeast},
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

std::size_t phrase_length(const Phrase& phrase) {
  std::size_t n = 0;
  while (n < phrase.words.size() && !phrase.words[n].empty()) ++n;
  return n;
}

// The phrase's words ending right before `end`.
bool phrase_ends_at(const TokenList& tokens, const Phrase& phrase, std::size_t end) {
  const std::size_t n = phrase_length(phrase);
  if (end < n) return false;
  for (std::size_t k = 0; k < n; ++k) {
    if (!word_at(tokens, end - n + k, phrase.words[k])) return false;
  }
  return true;
}

// "max 100", "max. 100", "a maximum of 3 s" before the number at `at`.
std::optional<BoundWords> extreme_before(const TokenList& tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Number) return std::nullopt;
  // "max." "min.": the point of the shortened word.
  const bool point = at >= 2 && tokens[at - 1].text == "." && !tokens[at - 1].space_before &&
                     (word_at(tokens, at - 2, "max") || word_at(tokens, at - 2, "min"));
  const std::size_t end = point ? at - 1 : at;
  for (const Phrase& phrase : kBeforeNumber) {
    if (!phrase_ends_at(tokens, phrase, end)) continue;
    const std::size_t first = end - phrase_length(phrase);
    if (first > 0 && tokens[first - 1].kind == TokenKind::Number) return std::nullopt;  // "15 min 30 s"
    return BoundWords{phrase.bound, at - first};
  }
  return std::nullopt;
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
    if (phrase_ends_at(tokens, phrase, at)) return BoundWords{phrase.bound, phrase_length(phrase)};
  }
  if (std::optional<BoundWords> extreme = extreme_before(tokens, at)) return extreme;
  if (at >= 1 && word_at(tokens, at - 1, "exactly")) return BoundWords{Bound::Exactly, 1};
  return sign_before(tokens, at);
}

std::optional<BoundWords> bound_after(const TokenList& tokens, std::size_t from) {
  // "100 km/h max.", "3 s minimum, ...": the word ends the value's clause ("min" after a value is its unit).
  if (from < tokens.size() && (word_at(tokens, from, "max") || word_at(tokens, from, "maximum") ||
                               word_at(tokens, from, "minimum"))) {
    const bool ends = from + 1 == tokens.size() || word_at(tokens, from + 1, "and") ||
                      (tokens[from + 1].kind == TokenKind::Symbol &&
                       std::string_view(",.;:?!)").find(tokens[from + 1].text) != std::string_view::npos);
    if (ends) return BoundWords{tokens[from].lower == "minimum" ? Bound::AtLeast : Bound::AtMost, 1};
  }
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

bool is_comparative_word(std::string_view lower) { return in(kAboveWords, lower) || in(kBelowWords, lower); }

std::string written_tokens(const TokenList& tokens, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t k = first; k < last && k < tokens.size(); ++k) {
    if (k > first && tokens[k].space_before) out += ' ';
    out += tokens[k].text;
  }
  return out;
}

std::string list_entry_bound_doubt(std::string_view written) {
  std::string doubt("'");
  doubt.append(written).append("' bounds an entry of a list, or the whole list: write the list's entries alone");
  return doubt;
}

std::string bound_note(std::string_view symbol, std::string_view value, std::string_view written) {
  std::string note(symbol);
  note.append(" = ").append(value).append(" read from '").append(written).append("': the answer is for ").append(value);
  return note;
}

}  // namespace qv::ask
