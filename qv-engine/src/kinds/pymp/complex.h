#pragma once
// complex(re, im), as the vehicle-dynamics procedures build complex numbers.
#include <span>

#include "py/value.h"

namespace qv {

// args holds exactly two values. The result is re + im * 1j, where a Complex
// argument brings its imaginary part in; real arguments pass signed zeros
// through (complex(1.0, -0.0) has imaginary part -0.0).
PyResult<PyValue> builtin_complex(std::span<const PyValue> args);

}  // namespace qv
