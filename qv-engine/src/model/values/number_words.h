#pragma once
// Numbers written in words, read whole into Number tokens.
#include <optional>
#include <string_view>

#include "values/tokens.h"

namespace qv::ask {

// "three" is 3: the number words from zero to twenty, the tens to ninety,
// and the tens with a unit after a hyphen ("twenty-five").
std::optional<int> number_word_value(std::string_view word);

// What a traffic count or a queue counts ("vehicles", "cars", "customers",
// "arr" of "8 arr/min"):
// "400 vehicles per hour" is a flow like "400 per hour".
bool is_counted_thing(std::string_view lower);

// "per", or "a", "an", "each", "every" before a time: a rate's "per".
bool divides_by_time(std::string_view lower);

// Numbers written in words become Number tokens, read whole or not at all:
// "one hundred and ten", "three hundred fifty", "a hundred", "two thousand
// five hundred", "three point four", "point seven", "one and a half". A
// number of several words is a number wherever it stands; a single word only
// before a unit or a percent sign, after "=", as an entry of a run of numbers
// or at the end of a clause, so that "two servers" stays a count (the reader
// places it where an input counts servers). A number that leads a hyphenated
// word before its unit is that number ("a two-second reaction" as "a
// 2-second reaction"). "No car", "not a single car" and "none arrive" are a
// count of zero of what arrives. Words that make no one number ("five
// twenty") become one unreadable Number.
TokenList with_number_words_read(TokenList tokens);

}  // namespace qv::ask
