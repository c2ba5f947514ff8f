/*
 * Computes the arithmetic operators, power, negation and absolute value for multi-precision
 * floats. A binary operation reads both operands as MPFR numbers, works with an extra word of
 * precision and hands the result to mpf_to_value, which rounds it to the working precision. An
 * empty result means the form does not apply to the operands, which differs from an error. The
 * MpfObject methods at the end only forward to the free functions.
 */
#include "pympf/arith.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pympf/mpf.h"
#include "pympf/precision.h"

namespace qv {

namespace {

// Operations run one word above the working precision (never below 53 bits).
std::uint64_t operation_precision() {
  // 100 bits give 164, which MpFloat then rounds up to 192. The limit is tested by subtraction, as
  // adding to a huge precision could wrap around. Returning the cap is the signal on which
  // mpf_binary refuses the operation.
  std::uint64_t prec = std::max<std::uint64_t>(mp_prec(), 53);
  return prec > kMpfMaxPrecision - kMpfWordBits ? kMpfMaxPrecision : prec + kMpfWordBits;
}

PyError working_precision_too_large() {
  return PyError::unsupported("working precision beyond " + std::to_string(kMpfMaxPrecision) + " bits");
}

PyError complex_power_error() { return PyError::unsupported("a complex power (mpc) of a negative mpf"); }

MpFloat zero_at(std::uint64_t bits) {
  // A fresh MpFloat is NaN, so the zero must be set explicitly.
  MpFloat out(bits);
  mpfr_set_zero(out.get(), 1);
  return out;
}

// The exponent as an integer when it is integral and below 1e9 in magnitude.
std::optional<long> small_integral_exponent(mpfr_srcptr b) {
  if (!mpfr_integer_p(b)) return std::nullopt;  // false for NaN and infinities
  double value = mpf_to_f64(b);
  // The bound keeps the value exact as a double and lets both it and its negation fit a long, even
  // one of 32 bits.
  if (!(std::fabs(value) < 1e9)) return std::nullopt;
  return static_cast<long>(value);
}

// The order of the cases matters: small integral exponents come first because they accept negative
// bases, so (-2) ** 3 is -8, while (-8) ** 0.5 falls through to the complex power error.
PyResult<PyValue> mpf_power(mpfr_srcptr a, mpfr_srcptr b, std::uint64_t w) {
  if (auto k = small_integral_exponent(b)) {
    if (mpfr_zero_p(a) && *k < 0) return PyError::zero_division();
    MpFloat out(w);
    if (*k >= 0) {
      mpfr_pow_si(out.get(), a, *k, MPFR_RNDN);
    } else {
      // A negative power is the reciprocal of the positive one: 2 ** -3 computes 8, then 1 / 8. A
      // zero base has been turned away above.
      MpFloat positive(w);
      mpfr_pow_si(positive.get(), a, -*k, MPFR_RNDN);
      mpfr_ui_div(out.get(), 1, positive.get(), MPFR_RNDN);
    }
    return mpf_to_value(std::move(out));
  }
  // Zero is checked before the sign: a zero has no sign that matters here.
  if (mpfr_zero_p(a)) {
    // 0 ** -0.5 is a division by zero, while 0 ** 0.5 and 0 ** NaN give 0.
    if (!mpfr_nan_p(b) && mpfr_sgn(b) < 0) return PyError::zero_division();
    return mpf_to_value(zero_at(w));
  }
  // NaN is excluded first because it can carry a sign bit too.
  if (!mpfr_nan_p(a) && mpfr_signbit(a)) return complex_power_error();
  MpFloat out(w);
  // Covers mpfr_pow, which may use cached constants. The borrow lasts until the function returns,
  // so mpf_to_value runs under it and must not borrow as well.
  MpfConstantsBorrow constants;
  mpfr_pow(out.get(), a, b, MPFR_RNDN);
  return mpf_to_value(std::move(out));
}

}  // namespace

FormResult mpf_binary(const PyValue& a, const PyValue& b, std::string_view op) {
  if (!mpf_form_applies(a, b)) return std::nullopt;
  MpfOperand x(a);
  MpfOperand y(b);
  if (!x.ok() || !y.ok()) return PyError::type("unsupported operand type(s) for " + std::string(op));
  const std::uint64_t w = operation_precision();
  if (w >= kMpfMaxPrecision) return working_precision_too_large();
  // Whole texts are compared, so "**" is not mistaken for "*" and goes on to the power; the
  // default case below can only be "/".
  if (op == "+" || op == "-" || op == "*" || op == "/") {
    if (op == "/" && mpfr_zero_p(y.get())) return PyError::zero_division();
    MpFloat out(w);
    switch (op[0]) {
      case '+': mpfr_add(out.get(), x.get(), y.get(), MPFR_RNDN); break;
      case '-': mpfr_sub(out.get(), x.get(), y.get(), MPFR_RNDN); break;
      case '*': mpfr_mul(out.get(), x.get(), y.get(), MPFR_RNDN); break;
      default: mpfr_div(out.get(), x.get(), y.get(), MPFR_RNDN); break;
    }
    return mpf_to_value(std::move(out));
  }
  return mpf_power(x.get(), y.get(), w);
}

// Works on a copy, leaving the operand unchanged. The sign change is exact, but mpf_to_value still
// rounds: a 200-bit value negated at 100 bits comes back with 100.
PyValue mpf_neg(const PyValue& mpf) {
  MpFloat x = mpf_of(mpf).copy();
  mpfr_neg(x.get(), x.get(), MPFR_RNDN);
  return mpf_to_value(std::move(x));
}

PyValue mpf_abs(const PyValue& mpf) {
  MpFloat x = mpf_of(mpf).copy();
  mpfr_abs(x.get(), x.get(), MPFR_RNDN);
  return mpf_to_value(std::move(x));
}

FormResult MpfObject::binary_op(const PyValue& a, const PyValue& b, std::string_view op) const {
  return mpf_binary(a, b, op);
}
FormResult MpfObject::negative(const PyValue& self) const { return mpf_neg(self); }
FormResult MpfObject::absolute(const PyValue& self) const { return mpf_abs(self); }

}  // namespace qv
