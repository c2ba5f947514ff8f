#pragma once
// Turns a procedure's result into what the native runner hands back: output
// records, a message for the user, or the not-handled mark.
#include <string>

#include "native/native.h"
#include "procedures/convention.h"

namespace transport {

// A Value error becomes the user's message; a Dict becomes one output record
// per entry, in order; anything else is not handled. Errors of other kinds
// leave one "internal error: ..." line on standard error when QV_DEBUG is set.
// An output number that is not finite (also inside a list) gives an infinite
// check value, so the result is never accepted as solved.
qv::NativeResult procedure_outcome(const ValueResult& result);
// The same, stored in `out` in place of what it held.
void store_procedure_outcome(qv::NativeResult& out, const ValueResult& result);

// The diagnostic line for a procedure's internal failure, line feed included.
std::string internal_error_line(const PyError& error);

}  // namespace transport
