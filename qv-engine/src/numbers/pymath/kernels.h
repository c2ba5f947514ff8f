#pragma once
// The engine's own double kernels for exponentials, logarithms, powers and
// hyperbolic functions. Their results are fixed to the last bit (they never
// call the platform's libm, whose last bits differ between systems), so a
// printed answer is the same everywhere. None of them fails: out-of-range
// results are infinities, zeros or NaNs, and the callers decide what is an
// error.

namespace qv {

double float_exp(double x);
double float_log(double x);
double float_log2(double x);
double float_log10(double x);
double float_pow(double x, double y);
double float_expm1(double x);
double float_log1p(double x);
double float_sinh(double x);
double float_cosh(double x);
double float_tanh(double x);

}  // namespace qv
