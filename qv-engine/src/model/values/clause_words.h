#pragma once
// The words that end a value by beginning what follows it in prose: a verb
// whose subject or object the value is ("40 veh/km meets ...", "110 kW take
// ...", "250 m measured to ..."), in any of its forms, and the joining words
// of a sentence ("... 4000 veh/h but only ..."). The value reader knows them
// beside a value; a word that is neither these nor a word of the model stops
// the value.
#include <string_view>

namespace qv::ask {

// `lower`: the word in lower case.
bool is_clause_word(std::string_view lower);

// A preposition, an article or a joining word: it opens a phrase of its own
// after a value's words (a place, a time, another value), which is not said
// of that value ("100 km/h measured at the site", "- zorp on a 300 m radius").
bool is_phrase_opener(std::string_view lower);

// A word that opens the next thought after a value's words ("4 s with each
// phase green", "... on a wet road while ..."): what follows it is not said of
// the value.
bool opens_next_thought(std::string_view lower);

// A word of a remark that leaves a value as written: where it comes from or
// how it was got ("measured", "design", "as given"). A remark in the value's
// clause may hold it; a word of no table there doubts the value.
bool is_remark_word(std::string_view lower);

}  // namespace qv::ask
