#pragma once
// Exact integers and rationals are GMP's C++ classes throughout the engine.
#include <gmpxx.h>

namespace qv {

using BigInt = mpz_class;
using Rational = mpq_class;

}  // namespace qv
