// Evaluation with a running bound on the absolute rounding error: first-order
// error propagation, each operation adding its own rounding.
#include <cmath>
#include <vector>

#include "expr/eval.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

constexpr double kTwoEps = 4.440892098500626e-16;
constexpr double kTwoE = 5.43656365691809;

BoundedValue exact_rounded(Complex z) { return {z.re, z.im, modulus(z) * kExprEps}; }

TextResult<BoundedValue> bounded_add(const Expr& e, const SymbolValues& values) {
  Complex sum{0.0, 0.0};
  double bounds = 0.0;
  double moduli = 0.0;
  for (const Expr& term : e.children) {
    auto t = eval_bounded(term, values);
    if (!t) return t;
    sum.re += t->re;
    sum.im += t->im;
    bounds += t->bound;
    moduli += modulus(t->value());
  }
  return BoundedValue{sum.re, sum.im, bounds + kExprEps * moduli};
}

// Relative errors add up; a zero factor contributes its absolute error times
// the other factors' moduli instead.
TextResult<BoundedValue> bounded_mul(const Expr& e, const SymbolValues& values) {
  std::vector<BoundedValue> factors;
  factors.reserve(e.children.size());
  for (const Expr& factor : e.children) {
    auto f = eval_bounded(factor, values);
    if (!f) return f;
    factors.push_back(f.value());
  }
  Complex product{1.0, 0.0};
  for (const BoundedValue& f : factors) product = complex_mul(product, f.value());

  double relative = 0.0;
  double absolute = 0.0;
  for (std::size_t j = 0; j < factors.size(); ++j) {
    double m = modulus(factors[j].value());
    if (m > 0.0) {
      relative += factors[j].bound / m;
      continue;
    }
    double others = 1.0;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      if (i != j) others *= modulus(factors[i].value());
    }
    absolute += factors[j].bound * others;
  }
  return BoundedValue{product.re, product.im, absolute + (relative + kExprEps) * modulus(product)};
}

TextResult<BoundedValue> bounded_pow(const Expr& e, const SymbolValues& values) {
  auto base = eval_bounded(e.base(), values);
  if (!base) return base;
  auto exponent = eval_bounded(e.exponent(), values);
  if (!exponent) return exponent;
  Complex a = base->value();
  Complex x = exponent->value();
  Complex p = complex_pow(a, x);
  double base_modulus = modulus(a);
  // A negative power of a base that may be zero has no bound.
  if (x.re < 0.0 && base->bound >= base_modulus) return BoundedValue{p.re, p.im, INFINITY};

  double p_modulus = modulus(p);
  double bound = p_modulus * kExprEps;
  if (base_modulus > 0.0) {
    bound += p_modulus * (exponent->bound * std::fabs(float_log(base_modulus)) +
                          base->bound * modulus(x) / base_modulus);
  } else if (base->bound > 0.0) {  // |a| is 0 or NaN
    bound += float_pow(base->bound, std::fmax(x.re, 0.0));
  }
  return BoundedValue{p.re, p.im, bound};
}

// The derivative's modulus at the argument, by which the argument's error
// is magnified.
double derivative_factor(ExprFunction function, Complex z, Complex f) {
  switch (function) {
    case ExprFunction::Sin:
    case ExprFunction::Cos:
    case ExprFunction::Abs:
    case ExprFunction::Tanh: return 1.0;
    case ExprFunction::Tan: {
      double m = modulus(f);
      return m * m + 1.0;
    }
    case ExprFunction::Asin:
    case ExprFunction::Acos: return 1.0 / std::fmax(std::sqrt(std::fabs(1.0 - z.re * z.re)), kSmallestNormal);
    case ExprFunction::Atan: return 1.0 / (z.re * z.re + 1.0);
    case ExprFunction::Exp: return modulus(f);
    case ExprFunction::Expm1: return std::fmax(modulus(f) + 1.0, float_exp(z.re));
    case ExprFunction::Log: return 1.0 / modulus(z);
    case ExprFunction::Log1p: return 1.0 / std::fmax(std::fabs(z.re + 1.0), kSmallestNormal);
    case ExprFunction::Sinh:
    case ExprFunction::Cosh: return float_cosh(z.re);
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower:
      return 1.0 / std::fmax(std::fabs((f.re + 1.0) * float_exp(f.re)), kSmallestNormal);
  }
  return INFINITY;
}

// Near the points where the derivative is infinite (asin and acos at +-1,
// LambertW at -1/e) the error grows like the square root of the argument's
// error instead: the smaller estimate holds. fmin lets a NaN side yield.
double propagated_error(ExprFunction function, double k, double b) {
  double linear = k * b;
  switch (function) {
    case ExprFunction::Asin:
    case ExprFunction::Acos: return std::fmin(linear, std::sqrt(2.0 * b));
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: return std::fmin(linear, std::sqrt(kTwoE * b));
    default: return linear;
  }
}

TextResult<BoundedValue> bounded_function(const Expr& e, const SymbolValues& values) {
  if (e.children.empty()) return text_failure(kMissingArgumentError);
  auto argument = eval_bounded(e.children.front(), values);
  if (!argument) return argument;
  auto value = eval_complex(e, values);
  if (!value) return text_failure(value.take_error());
  Complex f = value.value();
  double k = derivative_factor(e.function, argument->value(), f);
  double g = propagated_error(e.function, k, argument->bound);
  return BoundedValue{f.re, f.im, g + modulus(f) * kTwoEps};
}

}  // namespace

TextResult<BoundedValue> eval_bounded(const Expr& e, const SymbolValues& values) {
  switch (e.tag) {
    case ExprTag::Number: return exact_rounded({e.x, 0.0});
    case ExprTag::Rational: return exact_rounded({e.x / e.y, 0.0});
    case ExprTag::Complex: return exact_rounded({e.x, e.y});
    case ExprTag::Symbol: {
      auto found = values.find(e.symbol);
      if (found == values.end()) return text_failure("no value for " + e.symbol);
      return exact_rounded({found->second, 0.0});
    }
    case ExprTag::Add: return bounded_add(e, values);
    case ExprTag::Mul: return bounded_mul(e, values);
    case ExprTag::Pow: return bounded_pow(e, values);
    case ExprTag::Function: return bounded_function(e, values);
  }
  return text_failure("unknown expression node");
}

}  // namespace qv
