#pragma once
// The two evaluators of formula trees: a complex value of doubles, and the
// same value with an upper estimate of its absolute rounding error. Errors are
// plain texts; non-finite intermediate values are not errors and propagate,
// so callers test finiteness themselves.
#include <map>
#include <string>

#include "expr/complex.h"
#include "expr/expr.h"
#include "text/text_result.h"

namespace qv {

// The environment of an evaluation: symbol name to value (SI units).
using SymbolValues = std::map<std::string, double>;

// A value with a bound on its absolute error (possibly +inf).
struct BoundedValue {
  double re = 0.0;
  double im = 0.0;
  double bound = 0.0;

  Complex value() const { return {re, im}; }
};

TextResult<Complex> eval_complex(const Expr& e, const SymbolValues& values);
TextResult<BoundedValue> eval_bounded(const Expr& e, const SymbolValues& values);

// The real LambertW function on branch 0, or on branch -1 when
// `lower_branch` is set.
TextResult<double> lambert_w_real(double x, bool lower_branch);

// A Function node read without arguments is outside the document format; the
// evaluators refuse it with this text.
inline constexpr const char* kMissingArgumentError = "a function needs an argument";

// eps = 2^-52: the relative rounding of one double operation, doubled.
inline constexpr double kExprEps = 2.220446049250313e-16;
inline constexpr double kSmallestNormal = 2.2250738585072014e-308;

}  // namespace qv
