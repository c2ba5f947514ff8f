#pragma once
// Inputs beyond what the arithmetic can carry: a procedure whose arithmetic
// overflowed (a float, or an integer past 64 bits), divided by a value that
// underflowed to zero, took the logarithm of one, or left a non-finite
// output was given an input of extreme magnitude. That is the user's to change, so the answer names the
// input instead of reporting an engine defect.
#include <optional>
#include <span>
#include <string>

#include "engine/native.h"
#include "procedures/convention.h"
#include "procedures/dispatch.h"

namespace transport {

// Float arithmetic that overflows gives an infinity without an error, and a
// later step can turn it into a finite number that is wrong (a mass of 1e308
// kg coasting to rest in 0 s). This watches the calling thread's overflow
// flag over one procedure call.
class FloatOverflowWatch {
 public:
  FloatOverflowWatch();
  bool overflowed() const;
};

// The message for the user when `result` (with `outcome`, what the outcome
// adapter made of it) is such a failure, or outputs computed after a silent
// overflow, and one of the given inputs is of extreme magnitude: it names
// the most extreme input(s) and says which way to change them. None
// otherwise, and the outcome stands. `given` holds the given input of each
// input of the row, in row order; null where none was given.
std::optional<std::string> out_of_range_message(const ValueResult& result, const qv::NativeResult& outcome,
                                                bool overflowed, const ProcedureRow& row,
                                                std::span<const qv::InputValue* const> given);

}  // namespace transport
