// Complex evaluation of formula trees.
#include <cmath>

#include "expr/eval.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

// x^(1/3) and x^(-1/3) are written as Rational exponents; a non-negative real
// base takes the real cube root so that 8^(1/3) is exactly 2.
bool is_cube_root_exponent(const Expr& exponent) {
  // The test looks at the stored numerator and denominator, so an unreduced 2/6 or a Number close
  // to 1/3 does not match and takes the general power path.
  return exponent.tag == ExprTag::Rational && exponent.y == 3.0 && (exponent.x == 1.0 || exponent.x == -1.0);
}

// The exponent is matched as a node before it is evaluated, because 1/3 rounded to a double can no
// longer be told from a nearby Number.
TextResult<Complex> eval_pow(const Expr& e, const SymbolValues& values) {
  const Expr& exponent_node = e.exponent();
  auto base = eval_complex(e.base(), values);
  if (!base) return base;
  if (is_cube_root_exponent(exponent_node)) {
    Complex b = base.value();
    if (b.re >= 0.0 && b.im == 0.0) {
      double c = std::cbrt(b.re);
      // A zero base with exponent -1/3 gives an infinity here, not a failure.
      return Complex{exponent_node.x == 1.0 ? c : 1.0 / c, 0.0};
    }
    // std::cbrt would return the real root -2 for a base of -8; negative and non-real bases go
    // through complex_pow instead.
    return complex_pow(b, {exponent_node.x / 3.0, 0.0});
  }
  auto exponent = eval_complex(exponent_node, values);
  if (!exponent) return exponent;
  return complex_pow(base.value(), exponent.value());
}

// log(b^e) for a positive real base is e log(b): no overflow of b^e on the way.
TextResult<Complex> eval_log_of_pow(const Expr& pow, const SymbolValues& values) {
  auto base = eval_complex(pow.base(), values);
  if (!base) return base;
  auto exponent = eval_complex(pow.exponent(), values);
  if (!exponent) return exponent;
  Complex b = base.value();
  Complex x = exponent.value();
  // With b = 10 and x = 400 this returns 400 log(10), about 921.03, though 10^400 exceeds the
  // double range. The identity needs all three conditions: with other bases or exponents it can
  // land on a different branch of the logarithm.
  if (b.re > 0.0 && b.im == 0.0 && x.im == 0.0) return Complex{x.re * float_log(b.re), 0.0};
  return complex_log(complex_pow(b, x));
}

// Divides sin by cos by multiplying both with the conjugate of cos, which leaves the real
// denominator n = |cos z|^2.
Complex complex_tan(Complex z) {
  Complex s = complex_sin(z);
  Complex c = complex_cos(z);
  double n = c.re * c.re + c.im * c.im;
  return {(s.re * c.re + s.im * c.im) / n, (s.im * c.re - s.re * c.im) / n};
}

TextResult<Complex> apply_function(ExprFunction function, Complex z) {
  switch (function) {
    case ExprFunction::Sin: return complex_sin(z);
    case ExprFunction::Cos: return complex_cos(z);
    case ExprFunction::Tan: return complex_tan(z);
    case ExprFunction::Asin: return complex_asin(z);
    case ExprFunction::Acos: return complex_acos(z);
    case ExprFunction::Atan:
      if (z.im != 0.0) return text_failure("complex atan");
      return Complex{std::atan(z.re), 0.0};
    case ExprFunction::Exp: return complex_exp(z);
    case ExprFunction::Expm1: {
      // At z = 1e-20 the exponential rounds to 1 and subtracting 1 would leave 0, so real
      // arguments use the dedicated kernel.
      if (z.im == 0.0) return Complex{float_expm1(z.re), 0.0};
      Complex w = complex_exp(z);
      return Complex{w.re - 1.0, w.im};
    }
    case ExprFunction::Log: return complex_log(z);
    case ExprFunction::Log1p:
      if (z.re > -1.0 && z.im == 0.0) return Complex{float_log1p(z.re), 0.0};
      return complex_log({1.0 + z.re, z.im});
    case ExprFunction::Abs: return Complex{float_hypot(z.re, z.im), 0.0};
    // The hyperbolic functions use the real part only.
    case ExprFunction::Sinh: return Complex{float_sinh(z.re), 0.0};
    case ExprFunction::Cosh: return Complex{float_cosh(z.re), 0.0};
    case ExprFunction::Tanh: return Complex{float_tanh(z.re), 0.0};
    case ExprFunction::LambertW:
    case ExprFunction::LambertWLower: {
      // The allowed imaginary part is 1e-12 up to |re| = 1 and grows with |re| beyond that: re =
      // 1000 tolerates 1e-9. Within the limit it is dropped, so a small rounding residue does not
      // cause a failure.
      if (std::fabs(z.im) > std::fmax(std::fabs(z.re), 1.0) * 1e-12) {
        return text_failure("LambertW of a complex number");
      }
      auto w = lambert_w_real(z.re, function == ExprFunction::LambertWLower);
      if (!w) return text_failure(w.take_error());
      return Complex{w.value(), 0.0};
    }
  }
  return text_failure("unsupported function");
}

TextResult<Complex> eval_function(const Expr& e, const SymbolValues& values) {
  if (e.children.empty()) return text_failure(kMissingArgumentError);
  const Expr& argument = e.children.front();
  // This check has to come before the argument is evaluated, since evaluating the Pow first could
  // already overflow.
  if (e.function == ExprFunction::Log && argument.tag == ExprTag::Pow) return eval_log_of_pow(argument, values);
  auto z = eval_complex(argument, values);
  if (!z) return z;
  return apply_function(e.function, z.value());
}

}  // namespace

// Walks the tree depth first; the first child that fails ends the evaluation and its error is
// passed up.
TextResult<Complex> eval_complex(const Expr& e, const SymbolValues& values) {
  switch (e.tag) {
    case ExprTag::Number: return Complex{e.x, 0.0};
    case ExprTag::Rational: return Complex{e.x / e.y, 0.0};
    case ExprTag::Complex: return Complex{e.x, e.y};
    case ExprTag::Symbol: {
      auto found = values.find(e.symbol);
      if (found == values.end()) return text_failure("no value for " + e.symbol);
      return Complex{found->second, 0.0};
    }
    case ExprTag::Add: {
      // An Add without children evaluates to 0, and a Mul without children to 1.
      Complex sum{0.0, 0.0};
      for (const Expr& term : e.children) {
        auto z = eval_complex(term, values);
        if (!z) return z;
        sum.re += z->re;
        sum.im += z->im;
      }
      return sum;
    }
    case ExprTag::Mul: {
      Complex product{1.0, 0.0};
      for (const Expr& factor : e.children) {
        auto z = eval_complex(factor, values);
        if (!z) return z;
        product = complex_mul(product, z.value());
      }
      return product;
    }
    case ExprTag::Pow: return eval_pow(e, values);
    case ExprTag::Function: return eval_function(e, values);
  }
  return text_failure("unknown expression node");
}

}  // namespace qv
