#pragma once
// Text of doubles as Python's repr() writes them: the shortest digits that
// read back exactly, in plain or exponent form.
#include <string>

namespace qv {

// nan, inf, -inf, 0.0, -0.0, 1.5, 1e+16, 1000000000000000.0, 1e-05, 0.0001.
std::string float_repr(double x);
void append_float_repr(std::string& out, double x);

// One part of a complex number: float_repr without a final ".0".
std::string complex_part_text(double x);

// (1+2j), 2j, -0j, (-0+1j), (1.5+nanj).
std::string complex_repr(double re, double im);

}  // namespace qv
