#pragma once
// Inputs beyond what the arithmetic can carry: a procedure whose arithmetic
// overflowed (a float, or an integer past 64 bits), divided by a value that
// underflowed to zero, took the logarithm of one, or left a non-finite
// output was given an input of extreme magnitude. That is the user's to change, so the answer names the
// input instead of reporting an engine defect.
#include <optional>
#include <string>

#include "engine/native.h"
#include "procedures/convention.h"
#include "procedures/dispatch.h"

namespace transport {

// The message for the user when `result` (with `outcome`, what the outcome
// adapter made of it) is such a failure and one of the given inputs is of
// extreme magnitude: it names the most extreme input(s) and says which way
// to change them. None otherwise, and the outcome stands.
std::optional<std::string> out_of_range_message(const ValueResult& result, const qv::NativeResult& outcome,
                                                const ProcedureRow& row, const NativeInputs& inputs);

}  // namespace transport
