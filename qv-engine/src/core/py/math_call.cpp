// Dispatch of the math functions: exact paths for big integers and
// fractions first, then everything through a double.
#include "py/math_call.h"

#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "py/builtins.h"
#include "py/convert.h"
#include "pymath/gamma.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

// Evaluates one-argument math functions on Python values, chosen by name or by enumerator. The
// name is resolved through a table, then math_call takes the exact paths: rounding of integers and
// fractions, and logarithms of integers too big for a double. What remains is converted to a
// double and handed to apply_to_double, which checks the domain and wraps the result. Errors are
// returned as values, with domain errors and overflow kept apart. The exact paths must come before
// the conversion, which can lose digits or fail.
struct NamedFunction {
  std::string_view name;
  MathFunction fn;
};

// The array size is part of the type, so a further entry needs a larger number here to compile.
constexpr std::array<NamedFunction, 32> kFunctions = {{
    {"ceil", MathFunction::Ceil},   {"floor", MathFunction::Floor},     {"trunc", MathFunction::Trunc},
    {"sqrt", MathFunction::Sqrt},   {"log", MathFunction::Log},         {"log2", MathFunction::Log2},
    {"log10", MathFunction::Log10}, {"log1p", MathFunction::Log1p},     {"exp", MathFunction::Exp},
    {"expm1", MathFunction::Expm1}, {"sin", MathFunction::Sin},         {"cos", MathFunction::Cos},
    {"tan", MathFunction::Tan},     {"asin", MathFunction::Asin},       {"acos", MathFunction::Acos},
    {"atan", MathFunction::Atan},   {"sinh", MathFunction::Sinh},       {"cosh", MathFunction::Cosh},
    {"tanh", MathFunction::Tanh},   {"asinh", MathFunction::Asinh},     {"acosh", MathFunction::Acosh},
    {"atanh", MathFunction::Atanh}, {"fabs", MathFunction::Fabs},       {"erf", MathFunction::Erf},
    {"erfc", MathFunction::Erfc},   {"gamma", MathFunction::Gamma},     {"lgamma", MathFunction::Lgamma},
    {"radians", MathFunction::Radians}, {"degrees", MathFunction::Degrees}, {"isnan", MathFunction::Isnan},
    {"isinf", MathFunction::Isinf}, {"isfinite", MathFunction::Isfinite},
}};

std::optional<MathFunction> function_by_name(std::string_view name) {
  // A quick refusal before the linear scan. The bounds are the shortest and longest names in the
  // table, such as log with 3 letters and isfinite with 8; a new name outside them would never be
  // found unless they are widened.
  if (name.size() < 3 || name.size() > 8) return std::nullopt;
  for (const NamedFunction& entry : kFunctions) {
    if (entry.name == name) return entry.fn;
  }
  return std::nullopt;
}

bool is_rounding(MathFunction fn) {
  return fn == MathFunction::Ceil || fn == MathFunction::Floor || fn == MathFunction::Trunc;
}

// These three have a path for integers beyond the double range. log1p is not among them, so such
// an integer fails with overflow in the conversion.
bool is_logarithm(MathFunction fn) {
  return fn == MathFunction::Log || fn == MathFunction::Log2 || fn == MathFunction::Log10;
}

PyError domain_error() { return PyError::value("math domain error"); }

PyResult<PyValue> float_result(double r) { return PyValue::floating(r); }

// exp, expm1, sinh, cosh: an infinity from a finite argument is an overflow.
PyResult<PyValue> with_range_rule(double x, double r) {
  if (std::isnan(r)) {
    // A NaN produced from a finite argument is a domain error; one that came from a NaN or
    // infinite argument is passed on.
    if (std::isfinite(x)) return domain_error();
    return float_result(r);
  }
  // Only a finite argument can overflow: an infinite result for an infinite argument is a proper
  // value and is returned.
  if (std::isfinite(x) && std::isinf(r)) return PyError::overflow();
  return float_result(r);
}

PyResult<PyValue> from_gamma(GammaOutcome outcome) {
  switch (outcome.status) {
    case GammaOutcome::Status::Ok: return float_result(outcome.value);
    case GammaOutcome::Status::DomainError: return domain_error();
    case GammaOutcome::Status::Overflow: return PyError::overflow();
  }
  return domain_error();
}

PyResult<PyValue> round_to_integer(MathFunction fn, double x) {
  // NaN and the infinities have no integer value, so they are refused before int_from_float, each
  // with its own kind of error.
  if (std::isnan(x)) return PyError::value("cannot convert float NaN to integer");
  if (std::isinf(x)) return PyError::overflow();
  switch (fn) {
    case MathFunction::Ceil: return int_from_float(std::ceil(x));
    case MathFunction::Floor: return int_from_float(std::floor(x));
    default: return int_from_float(std::trunc(x));
  }
}

// The function on a double. Each domain test is written so that a NaN fails
// it and passes through, except for asin and acos.
PyResult<PyValue> apply_to_double(MathFunction fn, double x) {
  switch (fn) {
    case MathFunction::Ceil:
    case MathFunction::Floor:
    case MathFunction::Trunc: return round_to_integer(fn, x);
    // Negative zero is not below 0.0, so it passes the test and its square root is negative zero.
    case MathFunction::Sqrt: return x < 0.0 ? PyResult<PyValue>(domain_error()) : float_result(std::sqrt(x));
    // Zero is refused along with the negatives for the three logarithms, so their pole gives an
    // error and not minus infinity. log1p has its pole at -1 and tests there.
    case MathFunction::Log: return x <= 0.0 ? PyResult<PyValue>(domain_error()) : float_result(float_log(x));
    case MathFunction::Log2: return x <= 0.0 ? PyResult<PyValue>(domain_error()) : float_result(float_log2(x));
    case MathFunction::Log10: return x <= 0.0 ? PyResult<PyValue>(domain_error()) : float_result(float_log10(x));
    case MathFunction::Log1p: return x <= -1.0 ? PyResult<PyValue>(domain_error()) : float_result(float_log1p(x));
    case MathFunction::Exp: return with_range_rule(x, float_exp(x));
    case MathFunction::Expm1: return with_range_rule(x, float_expm1(x));
    case MathFunction::Sinh: return with_range_rule(x, float_sinh(x));
    case MathFunction::Cosh: return with_range_rule(x, float_cosh(x));
    case MathFunction::Tanh: return float_result(float_tanh(x));
    // An infinite angle has no sine, cosine or tangent; the library would return a NaN, which the
    // test turns into a domain error.
    case MathFunction::Sin: return std::isinf(x) ? PyResult<PyValue>(domain_error()) : float_result(std::sin(x));
    case MathFunction::Cos: return std::isinf(x) ? PyResult<PyValue>(domain_error()) : float_result(std::cos(x));
    case MathFunction::Tan: return std::isinf(x) ? PyResult<PyValue>(domain_error()) : float_result(std::tan(x));
    case MathFunction::Asin:
      // The comparison is negated so that a NaN, for which it is false, gives a domain error too.
      // Writing it as fabs(x) > 1.0 would let the NaN through.
      return !(std::fabs(x) <= 1.0) ? PyResult<PyValue>(domain_error()) : float_result(std::asin(x));
    case MathFunction::Acos:
      return !(std::fabs(x) <= 1.0) ? PyResult<PyValue>(domain_error()) : float_result(std::acos(x));
    case MathFunction::Atan: return float_result(std::atan(x));
    case MathFunction::Asinh: return float_result(std::asinh(x));
    // Exactly 1 is allowed and gives 0, whereas atanh below excludes both -1 and 1, where it has
    // its poles.
    case MathFunction::Acosh: return x < 1.0 ? PyResult<PyValue>(domain_error()) : float_result(std::acosh(x));
    case MathFunction::Atanh:
      return std::fabs(x) >= 1.0 ? PyResult<PyValue>(domain_error()) : float_result(std::atanh(x));
    case MathFunction::Fabs: return float_result(std::fabs(x));
    case MathFunction::Erf: return float_result(std::erf(x));
    case MathFunction::Erfc: return float_result(std::erfc(x));
    case MathFunction::Gamma: return from_gamma(gamma_kernel(x));
    case MathFunction::Lgamma: return from_gamma(lgamma_kernel(x));
    case MathFunction::Radians: return float_result(x * 0.017453292519943295);
    // The product has no range check: a finite argument near the top of the double range gives an
    // infinity, not an overflow error.
    case MathFunction::Degrees: return float_result(x * 57.29577951308232);
    case MathFunction::Isnan: return PyValue::boolean(std::isnan(x));
    case MathFunction::Isinf: return PyValue::boolean(std::isinf(x));
    case MathFunction::Isfinite: return PyValue::boolean(std::isfinite(x));
  }
  return domain_error();
}

// log, log2 or log10 of a big integer beyond the double range:
// n = m * 2^e with 0.5 <= m < 1, so log(n) = log(m) + e * log(2).
PyResult<PyValue> bigint_log_beyond_double(MathFunction fn, const BigInt& n) {
  // Zero never gets here, because its double is finite and the caller sends only integers whose
  // double is infinite.
  if (sgn(n) < 0) return domain_error();
  mpfr_t rounded;
  // MPFR's exponent range is far wider than a double's, so the integer can be rounded to 53 bits
  // here without becoming infinite.
  mpfr_init2(rounded, 53);
  mpfr_set_z(rounded, n.get_mpz_t(), MPFR_RNDN);
  long e = 0;
  // A quotient that rounds up to 1.0 comes back as 0.5 with e + 1.
  const double m = mpfr_get_d_2exp(&e, rounded, MPFR_RNDN);
  // Freed before the switch, since each of its branches returns.
  mpfr_clear(rounded);
  const double de = static_cast<double>(e);
  switch (fn) {
    case MathFunction::Log: return float_result(float_log(m) + de * float_log(2.0));
    // For n = 2^1024, the first integer power of two beyond the double range, m is 0.5 and e is
    // 1025, so the sum is -1 + 1025 = 1024.
    case MathFunction::Log2: return float_result(float_log2(m) + de * 1.0);
    default: return float_result(float_log10(m) + de * 0.3010299956639812);
  }
}

// floor, ceil or trunc of an exact ratio n/d (d > 0).
PyValue round_fraction(MathFunction fn, const Rational& q) {
  BigInt result;
  const mpz_srcptr n = q.get_num_mpz_t();
  const mpz_srcptr d = q.get_den_mpz_t();
  // The three divisions differ only in direction: -7/2 gives -4 for floor, and -3 for both ceil
  // and trunc.
  switch (fn) {
    case MathFunction::Floor: mpz_fdiv_q(result.get_mpz_t(), n, d); break;
    case MathFunction::Ceil: mpz_cdiv_q(result.get_mpz_t(), n, d); break;
    default: mpz_tdiv_q(result.get_mpz_t(), n, d); break;
  }
  return new_int_value(result);
}

}  // namespace

PyResult<PyValue> math_call(std::string_view name, const PyValue& arg) {
  if (const std::optional<MathFunction> fn = function_by_name(name)) return math_call(*fn, arg);
  // The argument is converted even though the name is unknown, so a value that is not a number
  // reports its own error before the unsupported function does.
  PyResult<double> x = value_to_float(arg);
  if (!x) return std::move(x).error();
  return PyError::unsupported("math." + std::string(name));
}

PyResult<PyValue> math_call(MathFunction fn, const PyValue& arg) {
  if (arg.is(Kind::Float)) return apply_to_double(fn, arg.as_float());
  if (arg.is(Kind::BigInt)) {
    // An integer is its own floor, ceiling and truncation, so it is returned unchanged, whatever
    // its size.
    if (is_rounding(fn)) return arg;
    const BigInt& n = arg.payload<BigIntObject>().z;
    // An integer such as 10^400 becomes infinite as a double and takes the separate path; one that
    // still fits, such as 10^30, goes on to the ordinary logarithm.
    if (is_logarithm(fn) && !std::isfinite(bigint_to_double(n))) return bigint_log_beyond_double(fn, n);
  }
  // Rounding must use the exact ratio. (10^20 - 1)/10^20 becomes 1.0 as a double, whose floor is
  // 1, while the true floor is 0.
  if (is_rounding(fn) && arg.is(Kind::Fraction)) return round_fraction(fn, arg.payload<FractionObject>().q);

  PyResult<double> x = value_to_float(arg);
  if (!x) return std::move(x).error();
  // An Int is already whole; its double may have lost the low bits.
  if (is_rounding(fn) && arg.is(Kind::Int)) return arg;
  return apply_to_double(fn, *x);
}

}  // namespace qv
