#pragma once
// The one reader of the values a question states, shared by every path that
// takes a value from a question (documented-question slots, the generic
// reader, lists, counts, links) and by a field that holds one value. It reads
// each number with the words that touch it: a sign written in words or set
// apart ("minus 2", "= - 2 %"), a direction after a grade ("3 % down"). A
// value stands only where the reader knows the word right before the number
// and the word right after it or its unit, after a name and "=" and in prose
// alike. A word it does not know there stops the value, and the question is
// asked back naming that word.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "values/tokens.h"
#include "values/units_after.h"

namespace qv::ask {

// Whether a word of the question is one its readers read (a name, a word of
// the model's vocabulary, a stop word); the value reader adds its own words of
// sign, approximation and direction.
using KnownWord = std::function<bool(const Token& word)>;

// "about", "approx", "roughly", ...: a word before a value that leaves it as
// written; readers of structures skip it before a link's number.
bool is_approximation_word(std::string_view lower);

// An approximation word or mark ("about", "~", "≈").
bool is_approximation(const Token& token);

// The question's tokens with its values read: a sign in words or set apart
// is folded into its number, a direction word after a grade signs it, and a
// number beside a word that neither `known` nor the reader knows becomes
// unreadable and `stopped`, with a doubt naming that word added to `doubts`.
TokenList with_values_read(TokenList tokens, const KnownWord& known, std::vector<std::string>& doubts);

// The doubt that asks for an unreadable Number token in digits, naming both
// readings of a comma that may group thousands; none for any other token, nor
// for one the value reader stopped (its doubt is already said).
std::optional<std::string> unreadable_number_doubt(const Token& token);

// One value written on its own, as a field holds it ("-2 %", "minus 2 %",
// "point 7", "1'500 kg", "100 km/h").
struct ValueText {
  double number = 0.0;
  std::string text;                 // the number as read ("-2", "0.7", "1500")
  std::optional<UnitReading> unit;  // "%" is a unit too
};

// The value, or why it is not one (the words that stop it, in the words the
// question reader asks back with).
struct ValueTextReading {
  std::optional<ValueText> value;
  std::string doubt;
};

ValueTextReading read_value_text(std::string_view text);

// "=", ":", "→", "⇒", "->", "=>" at `k`: a mark that parts a name (a link)
// from its value, as "=" and ":" part a value from its name; how many tokens
// it takes, or 0.
std::size_t separator_mark_at(const TokenList& tokens, std::size_t k);

// The value written after a name and what stands between them ("3", ": 3",
// "→ about 3", "< 3", "± 3"), as the reader reads that mark before any value:
// a separator is passed over, a bound bounds the value rather than states it
// and is the doubt, two signs are the doubt.
ValueTextReading read_value_after_name(std::string_view text);

}  // namespace qv::ask
