#pragma once
// The elementary functions the integrator evaluates at its nodes.
#include <cmath>

namespace qv::quad_kernels {

inline double sinh(double x) { return std::sinh(x); }
inline double cosh(double x) { return std::cosh(x); }
inline double exp(double x) { return std::exp(x); }
inline double log2(double x) { return std::log2(x); }
inline double log10(double x) { return std::log10(x); }

}  // namespace qv::quad_kernels
