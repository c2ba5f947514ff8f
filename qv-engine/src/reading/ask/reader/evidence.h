#pragma once
// What in a question tells a capability: the evidence needed before an
// incomplete reading offers it ("This looks like ..."), and a queue named by
// its Kendall notation.
#include <cstddef>
#include <optional>
#include <string>

#include "ask/index/index.h"
#include "ask/reader/reading.h"
#include "values/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

// Whether fewer than a quarter of the capabilities use the word: "braking"
// and "simplified" tell, "time", "speed" and "formula" do not.
bool is_telling_word(const AskIndex& index, const std::string& word);

// Values placed on its inputs (more than it left unplaced, or beside a word
// of its own), one of its symbols written as such, a keyword, a phrase or two
// telling words of its name, or a word that no other capability uses. One
// ordinary word it shares with the question ("station", "radius") is no
// evidence.
bool has_own_evidence(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens, const Reading& reading);

// Whether the reader doubted the asked words for this capability: a word of
// the asked phrase it does not have ("the asked 'pad' is not a word ...").
bool asks_in_foreign_words(const Reading& reading);

// Whether an incomplete reading is of another field than the question: it
// names no result the capability gives (or asks in words it lacks), and fewer
// than a third of the question's words are the capability's ("head loss in a
// pipe, D 0.2 m, v 2 m/s" is no curve radius, whatever its values fit).
bool is_about_another_field(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                            const Reading& reading);

// Whether a complete reading rests on nothing but plain numbers or lists: the
// question writes no unit, and no symbol, keyword or name phrase of the
// capability ("the mean of 4, 8 and 15" is no spot speed study).
bool read_from_bare_numbers(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                            const Reading& reading);

// "m=1350 kg, lf=1.05 m, L=2.55 m → Wf": the symbols a question writes as
// such, before "=" or ":" and a value, or asked ("→ Wf", "d = ?"), name their
// quantities as plainly as words do. They tell a capability where there are
// at least three and each given one is one of its inputs, each asked one one
// of its outputs.
bool written_symbols_tell(const pack::Procedure& procedure, const TokenList& tokens);

// The one capability the written symbols tell, where no other covers them.
std::optional<std::size_t> capability_of_written_symbols(const pack::Pack& pack, const AskIndex& index,
                                                         const TokenList& tokens);

// The capability whose name writes the queue notation of the question
// ("M/D/1"), when the question names exactly one.
std::optional<std::size_t> capability_named_by_notation(const AskIndex& index, const TokenList& tokens);

}  // namespace qv::ask
