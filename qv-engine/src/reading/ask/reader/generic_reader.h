#pragma once
// Reads a typed question as if it were asked of one procedure: the values it
// can place on inputs by name or by the words around them, the inputs still
// missing, the values left over, every doubt, the asked output and how well
// the asked quantity fits.
#include "ask/index/index.h"
#include "ask/reader/reading.h"
#include "values/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

Reading read_with_capability(const pack::Pack& pack, const AskIndex& index, const pack::Procedure& procedure,
                             const TokenList& tokens);

}  // namespace qv::ask
