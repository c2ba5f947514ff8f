#pragma once
// The shared table rows of the procedure tests, with makers for list and
// whole-number inputs and the work-limit check.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "../support/procedure_cases.h"
#include "native/input_value.h"

namespace transport::testing {

// A vector, a matrix and an integer as the solve pipeline hands them on (a
// bare 5 would otherwise be a number, a Float).
inline qv::InputValue vec(std::initializer_list<double> items) { return qv::InputVector(items); }
inline qv::InputValue mat(std::initializer_list<qv::InputVector> rows) { return qv::InputMatrix(rows); }
inline qv::InputValue whole(std::int64_t n) { return n; }

// A rate in vehicles per hour as the SI value (per second) the solve
// pipeline hands on.
inline double per_h(double value) { return value / 3600; }

// The work limit set to `allowance` steps stops the case as not handled
// (never as a user message), and with one step more it computes.
void expect_stopped_by_work_limit(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance);

}  // namespace transport::testing
