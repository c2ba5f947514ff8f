#pragma once
// What a value is per, for or of ("3 s per phase", "1100 veh/h together"),
// read against the meaning of the input that took it: alike where the input
// is meant so, multiplied or divided by the count the question gives where
// the input is a total or is per item, and asked back otherwise.
#include "ask/reading.h"
#include "pack/pack.h"
#include "values/tokens.h"

namespace qv::ask {

// Applies the qualifier of each value of the complete `reading`: a value
// converted by a count gets its note ("L = 12 s read from '3 s per phase' ×
// 4 phases"); a qualifier it cannot apply becomes a doubt naming it, and the
// input is left out, so that no form or alternative is filled with it.
void read_value_qualifiers(const pack::Procedure& procedure, Reading& reading, const TokenList& tokens);

}  // namespace qv::ask
