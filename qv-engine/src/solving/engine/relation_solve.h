#pragma once
// The relation branch of the solve entry.
#include <optional>
#include <string>
#include <vector>

#include "engine/solve.h"
#include "pack/pack.h"

namespace qv {

// The relation with this key, or null.
const pack::Relation* find_relation(const std::vector<pack::Relation>& relations, std::string_view key);

// Reads the inputs (and the defaults of the symbols not given) in SI units,
// chooses the symbol to compute (the target, the only missing symbol, or the
// relation's left-hand side), finds its value and answers.
SolveResponse solve_relation(const pack::Pack& pack, const pack::Relation& relation,
                             const std::vector<NamedInput>& inputs, const std::optional<std::string>& target);

}  // namespace qv
