#pragma once
// Whether a question gives evidence of its own for a capability that read it
// incompletely, before the answer offers that capability ("This looks like
// ...").
#include "ask/index.h"
#include "ask/reading.h"
#include "ask/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

// A value placed on one of its inputs, one of its symbols written as such, a
// keyword, two words of its name, or a word that no other capability uses.
// One ordinary word it shares with the question ("station", "radius") is no
// evidence.
bool has_own_evidence(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens, const Reading& reading);

}  // namespace qv::ask
