#pragma once
// What a word is for the index and every lookup: the normalised form (Greek
// letters by name, plurals folded by suffix rules) and the stop words that
// are never indexed or looked up.
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "values/tokens.h"  // split_text

namespace qv::ask {

using StringSet = std::unordered_set<std::string>;

// One of the 110 stop words (byte comparison).
bool is_stop_word(std::string_view word);

std::string normalize_word(std::string_view word);

// "mu", "lambda": the name normalize_word gives a Greek letter.
bool is_greek_letter_name(std::string_view word);

// "Lmin", "vmax": the word of an extreme a symbol is written with, unmarked,
// after its letter; the letter and its extreme, or none.
std::optional<std::pair<std::string, std::string>> letter_and_extreme(std::string_view word);

// "v_max", "vmax", "R_min": the extreme a symbol is written with ("max",
// "min"), as a word says it; none for a word that is no such symbol.
std::optional<std::string> extreme_of_symbol(std::string_view word);

// The normalised content words of a text in order, duplicates kept; a
// hyphenated word also gives its parts right after itself.
std::vector<std::string> content_words(std::string_view text);

// The words of a name a short form stands for, in the order written: the
// word it opens ("cap" of "capacity"); for a form of three or four letters
// without a vowel also the words in a row it gives the initials of ("prt" of
// "perception reaction time"), or the word whose letters it keeps in order
// from the first ("brk" of "braking"). Empty where it shortens none. A form
// that is itself a word of the model ("psd") is only ever a word cut short:
// `opening_only`.
std::vector<std::string> words_shortened(std::string_view cut, const std::vector<std::string>& name,
                                         bool opening_only = false);

// "prod" of "productions": whether the word cuts short one of the set's
// words, three letters or more of its opening.
bool cuts_short_a_word_of(std::string_view cut, const StringSet& words);

// "brk" of "braking", "pctl" of "percentile": a short form without vowels
// that keeps the word's letters in order from its first, not its opening.
bool is_consonant_form_of(std::string_view form, const std::string& word);

// The content words of the text go into the set.
void add_content_words(StringSet& set, std::string_view text);

// Inserts the text; true when it was already present.
bool string_set_insert(StringSet& set, std::string text);

// The normalised non-empty "_" pieces of a lower-cased symbol (F_max: f, max).
std::vector<std::string> symbol_pieces(std::string_view symbol);

// The lower-cased symbol written without its "_" (q_max: qmax, R_min: rmin).
std::string joined_symbol(std::string_view symbol);

// The lower-case text of a word token with its apostrophes removed.
std::string without_apostrophes(std::string_view lower);

// "produce" of "productions", "arrive" (or "arriving") of "arrival",
// "attract" of "attractions": the word of the set that names the noun of a
// verb, where it is the verb's stem with a noun's ending; none otherwise.
std::optional<std::string> noun_of_verb(const std::string& verb, const StringSet& names);

// "linearly" of "linear", "heavily" of "heavy": the adjective an adverb says;
// none for a word that is no adverb or whose adjective is shorter than four
// letters ("only", "daily"), too short to tell one by.
std::optional<std::string> adjective_of_adverb(const std::string& word);

}  // namespace qv::ask
