#pragma once
// The words that bound a value rather than state it: "more than 100 km/h",
// "at least 3", "> 4 s", "3 or more". The question reader reads a bounded
// input at its bound and says so with the answer; a result whose meaning
// states a bound ("P(at least n arrivals)") reads the bound as its own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "values/tokens.h"

namespace qv::ask {

enum class Bound : std::uint8_t { Exactly, AtLeast, Above, AtMost, Below };

bool is_lower(Bound b);
bool is_upper(Bound b);

// A bound and the number of tokens its words take.
struct BoundWords {
  Bound bound;
  std::size_t length = 0;
};

// A bound written right before position `at`: a comparison ("more than",
// "no fewer than", "at least", "up to", "over", "exceeding"), a sign of one
// (">", ">=", "≥", "<", "<=", "≤"), or before a number "max", "min",
// "maximum", "a minimum of", "max.".
std::optional<BoundWords> bound_before(const TokenList& tokens, std::size_t at);

// A bound written from `from` on, after a value and its unit, past at most
// one word ("100 km/h or more", "3 arrivals or fewer"), or a word that ends
// the value's clause ("100 km/h max.").
std::optional<BoundWords> bound_after(const TokenList& tokens, std::size_t from);

// "more", "higher", "fewer": a comparative, which compares a value with
// another rather than states it.
bool is_comparative_word(std::string_view lower);

// The tokens from `first` to before `last` as written, one space where one stood.
std::string written_tokens(const TokenList& tokens, std::size_t first, std::size_t last);

// The doubt for a bound written beside an entry of a list ("over 0.3" of
// "flow ratios over 0.3, 0.25"), which may bound that entry or the whole list.
std::string list_entry_bound_doubt(std::string_view written);

// The line said with an answer read at a bound: "v = 100 km/h read from
// 'more than 100 km/h': the answer is for 100 km/h".
std::string bound_note(std::string_view symbol, std::string_view value, std::string_view written);

}  // namespace qv::ask
