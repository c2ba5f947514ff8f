#pragma once
// Inputs beyond what the arithmetic can carry: a procedure whose arithmetic
// overflowed (a float, or an integer past 64 bits), divided by a value that
// underflowed to zero, took the logarithm of one, or left a non-finite
// output was given an input of extreme magnitude. That is the user's to change, so the answer names the
// input instead of reporting an engine defect.
#include <cfenv>
#include <optional>
#include <span>
#include <string>

#include "native/native.h"
#include "procedures/convention.h"
#include "procedures/dispatch.h"

namespace transport {

// Float arithmetic that overflows gives an infinity without an error, and a
// later step can turn it into a finite number that is wrong (a mass of 1e308
// kg coasting to rest in 0 s). This watches the calling thread's overflow
// flag over one procedure call.
class FloatOverflowWatch {
 public:
  FloatOverflowWatch() {
    // Clearing rewrites the whole floating-point environment, which costs far
    // more than reading it, and the flag is seldom set.
    if (overflow_flag_raised()) clear_overflow_flag();
  }
  bool overflowed() const { return overflow_flag_raised(); }

 private:
  // On x86-64 only the SSE status word, read inline, as every dispatch reads
  // it twice: procedures compute doubles in SSE registers and never use the
  // x87 unit, whose status word (which fetestexcept reads too) is slow to
  // read: it cost a braking-distance dispatch a sixth of its bookkeeping.
  static bool overflow_flag_raised() {
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned int sse_status = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(sse_status)::"memory");
    return (sse_status & FE_OVERFLOW) != 0;
#else
    return std::fetestexcept(FE_OVERFLOW) != 0;
#endif
  }
  static void clear_overflow_flag();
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
