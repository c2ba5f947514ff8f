#pragma once
// The word sets the generic reader compares a question with: an input's or
// output's words, a capability name's telling words, the asked words; and the
// walks over the inputs that still have no value.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/index/index.h"
#include "ask/reader/reading.h"
#include "ask/words/words.h"
#include "pack/pack.h"
#include "units/dimension.h"
#include "values/tokens.h"

namespace qv::ask {

// Words that turn an asked quantity into a combination of quantities.
bool is_operation_word(std::string_view word);

// The content words of the meaning and the normalised "_" pieces of the symbol.
StringSet input_word_set(std::string_view meaning, std::string_view symbol);
// A symbol and the underscored names its meaning gives, written without the
// underscore as engineers write them ("lf" for l_f, "emax" for e_max).
std::vector<std::string> joined_names(const pack::InputSpec& input);
StringSet input_word_set(const pack::InputSpec& input);
// The names an input is called by whole, folded: its symbol and the one-word
// names in its meaning's brackets ("nest" and "nests" of "nest number ... (nests)").
StringSet whole_names(const pack::InputSpec& input);
// The word naming the groups a vector input numbers item by item ("nest" of
// "nest number (1, 2, ...) of each alternative"); none for any other input.
std::optional<std::string> group_word_of(const pack::InputSpec& input);
// The model's arrival subjects ("cars", "lane", "truck"), normalised: what
// traffic or a result is of. Built once per pack and thread.
const StringSet& arrival_subject_words(const pack::Pack& pack);
// An optional grade or superelevation: left out or said to be none, the road is level.
bool is_slope_input(const pack::InputSpec& input);
// A value the words state without a number: where it is said, the input it
// can only be and the word that names that input.
struct WordValue {
  const pack::InputSpec* input;
  std::size_t at;                             // the token that stands for the value
  std::pair<std::size_t, std::size_t> words;  // first and last token of what says it
  std::string name;
};
// "level grade", "on the flat", "the road is level": a grade of 0 on the
// capability's one road grade; "no banking", "without any grade": 0 on that
// optional slope. Only on the empty inputs given; "level of service", "sea
// level" and a curve's two grades are no such words.
std::vector<WordValue> grades_said_level(const pack::Procedure& procedure, const TokenList& tokens,
                                         const std::vector<const pack::InputSpec*>& empty);
StringSet output_word_set(const pack::OutputSpec& output);

// Content words of at least 3 characters without "-" that do not name data.
StringSet name_word_set(std::string_view text);

void add_asked_word(StringSet& set, std::string_view word);

// Words that qualify an asked result without naming one ("max", "required",
// "avg", "how many") and number words up to twenty: no capability needs to
// have them for a question to ask for its result.
bool is_result_qualifier(std::string_view word);

// "maximum" for a word that names the greatest of a kind ("biggest",
// "longest", "top"), "minimum" for the least ("smallest", "shortest").
std::optional<std::string> extreme_sense(std::string_view word);

// Whether the words say `word`: as written, as the verb its "-ing" form is
// made of ("mean wait" of the mean waiting time, "run" of running), or by
// another word for the same extreme ("biggest" of the longest queue).
bool says_word(const StringSet& words, const std::string& word);

// The things results are counted on ("car", "driver", "vehicle"), normalised.
bool is_counted_subject(std::string_view word);

// "vc" of "crest vertical curve length", "aon" of "all or nothing": the
// word is the initials of words that stand together in the text.
bool is_initialism_of(std::string_view word, std::string_view text);

// The dimension of a unit written as a word ("metre", "feet", "secs" as
// "sec", "mph"); none for words of under three letters that are not spelled
// out, which are symbols of results as often as units.
std::optional<units::Dimension> unit_word_dimension(std::string_view word);

// A counted subject or a unit: words of an asked phrase that say what a
// result is counted on or measured in, never which result it is.
bool is_subject_or_unit_word(std::string_view word);

// A word of five or more letters that is one edit (a dropped, added, changed
// or swapped letter) from a word of the set counts as that word.
bool has_near_word(const StringSet& set, std::string_view word);

// The word of the set that the word is one edit from; the first found.
const std::string* near_word(const StringSet& set, std::string_view word);

// The capability the words of a question rank first; none where no word fits one.
using CapabilityOfWords = std::function<std::optional<std::size_t>(const TokenList&)>;

// A word of six letters or more that no reader reads ("lenght",
// "decelaration", "vehicels"), a typing slip from exactly one word of the
// model's vocabulary with its first letter, read as that word; a slip from
// several ("frction") is read as the one of them that the capability the
// question's words choose holds. The tokens otherwise as they are. Each word
// so read is said in `said`.
TokenList with_misspellings_read(const AskIndex& index, TokenList tokens, std::vector<std::string>& said,
                                 const CapabilityOfWords& capability_of_words);

// near_word, else the one word of the set that the word abbreviates by
// cutting its end ("dist", "freq"); none when it abbreviates several.
const std::string* near_or_abbreviated_word(const StringSet& set, std::string_view word);

// Whether the word is near a word of the set or abbreviates one or more ("accel").
bool has_near_or_abbreviated_word(const StringSet& set, std::string_view word);

// The normalised words of a written word: its hyphenated parts, and a Greek
// letter glued to a word ("μarrival") as the letter's name and the word.
std::vector<std::string> hyphen_pieces(std::string_view word);

enum class InputFamily { Number, List, Choice };

// The inputs of the family without a value yet, in input order.
std::vector<const pack::InputSpec*> unread_inputs(const pack::Procedure& procedure, const ReadInputMap& read,
                                                   InputFamily family);

bool is_capability_term(const AskIndex& index, std::size_t position, const std::string& word);

// A term of the capability, or a misspelling of one (has_near_word).
bool is_capability_term_or_near(const AskIndex& index, std::size_t position, const std::string& word);

// A term of some capability of the index, a misspelling of one, or cut from one.
bool is_term_of_any_capability(const AskIndex& index, const std::string& word);

}  // namespace qv::ask
