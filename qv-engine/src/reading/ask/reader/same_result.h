#pragma once
// Capabilities that compute one result from the same stated values by
// different formulas (the exact curve balance and the simplified e + f one,
// M/M/1 and M/D/1): found from the model, so a question that does not say
// which is asked back for every phrasing, not only the words tested.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/same_result_pairs.h"
#include "ask/reader/reading.h"
#include "values/tokens.h"
#include "ask/words/words.h"
#include "pack/pack.h"

namespace qv::ask {

// The capabilities that give the asked result of a reading from exactly the
// values it read: each value on an input of theirs, and none of their
// required inputs left without one. One pair for each, in pack order.
std::vector<SameResult> same_result_rivals(const pack::Pack& pack, const std::vector<SameResult>& pairs,
                                           const Reading& reading);

// Every capability is some formula, method or model: naming one tells none apart.
bool is_method_word(std::string_view word);

// The symbols-and-sign runs of a text ("e + f"), each as its three lower-case tokens.
std::vector<std::string> sign_runs(const TokenList& tokens);

// The hyphenated words of a text ("point-mass"), each in its pieces: written
// in the question, with or without the hyphen, those of a capability's name
// and method name it.
std::vector<std::vector<std::string>> compound_words(std::string_view text);

// Whether a value the question writes in a unit that some input of `own`
// takes and no input of `other` does ("at 0, 10 and 15 minutes" of arrival
// times, no speeds) tells the two apart: an input takes a unit of its kind's
// dimension, or, on a pure number, one its meaning names ("times in s").
bool units_tell_apart(const pack::Pack& pack, const TokenList& tokens, const pack::Procedure& own,
                      const pack::Procedure& other);
// The question as the telling rule reads it.
struct QuestionWords {
  const TokenList& tokens;
  const std::vector<std::string>& text;  // token_words, in order
};

// What tells `own` from `other` (capabilities with the same inputs, or with
// the asked result from the same values) and whether the question says it.
// `word` names it where it is not said: a word of own's name that the
// other's texts lack, as the name writes it ("random", "Greenberg"), the
// first in byte order of the plain words, a mark written with signs
// ("M/M/1") only where no plain word tells them apart; none where no word
// of own's name does.
// The question says it with such a word, a word of own's keywords that the
// other's texts lack, a keyword of several words written whole, or a sign run
// ("e + f") or hyphenated word ("point-mass") of own's name and method that
// the other's lack; and, where own's asked result is given, a word of its
// meaning or its symbol that the other's texts lack ("smallest", "Rmin").
// An extreme ("max") tells own only where the question does not name the
// other. Where the other gives `asked` too and its keywords repeat one of
// own's with words added ("toll booth with a constant service time"), own is
// the plain case, said unless the other's telling words are.
struct Telling {
  std::optional<std::string> word;
  bool said = false;
};
Telling telling_word(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question,
                     const pack::OutputSpec* asked = nullptr);

// A keyword of own's of several words written whole that the other's name
// and keywords lack ("logarithmic speed-density model"), where no word of the
// other's own is said: it names what is assumed where nothing says otherwise
// ("service rate" of the random queue), so "constant service rate" tells nothing.
bool writes_telling_keyword(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question);

}  // namespace qv::ask
