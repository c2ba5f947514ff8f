#pragma once
// Numeric conversions this module needs until the runtime's shared
// conversions are available here; same results for every numeric kind.
#include <optional>
#include <utility>

#include "py/value.h"

namespace qv::mpf_interim {

// A double of Bool, Int, BigInt (Overflow beyond the double range), Float,
// Fraction and Mpf; Type "a number is required" for every other kind.
PyResult<double> value_to_float(const PyValue& v);

// (real, imaginary) of a Complex, or (value_to_float, 0.0) of a real number.
std::optional<std::pair<double, double>> value_to_complex(const PyValue& v);

}  // namespace qv::mpf_interim
