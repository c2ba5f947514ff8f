/*
 * Computes the ** operator by trying the operand kinds in a fixed order, from the quick Int and
 * Float pairs through library values, Complex, Fraction and integers to plain doubles. Integer
 * powers stay exact for exponents from zero up and turn into doubles below zero, while Fraction
 * powers with a small integral exponent stay exact both ways. Double powers can move on to the
 * complex power when a negative base meets a fractional exponent. Exact powers estimate the size
 * of their result first, so that an enormous one is refused rather than computed.
 */
#include "py/power.h"

#include <cmath>
#include <optional>

#include "py/arith_kinds.h"
#include "py/convert.h"
#include "pymath/hypot.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

// Largest |n| that fraction_pow_int accepts. Its error text spells out the same number, so the two
// must change together.
constexpr std::int64_t kExactPowerBound = 100000;
// Largest integral exponent, by absolute value, that py_complex_pow works out by repeated
// multiplication instead of the polar form.
constexpr std::int64_t kComplexRepeatBound = 100;

PyError unsupported_pow() { return PyError::type("unsupported operand for **"); }

// a to a non-negative integer power by repeated squaring.
ComplexParts complex_power_unsigned(ComplexParts a, std::uint64_t n) {
  ComplexParts r{1.0, 0.0};
  ComplexParts s = a;
  // Each set bit of n multiplies in the matching square. For n = 5 (binary 101), r takes a, then s
  // grows to a^2 and a^4, and r becomes a^5.
  while (n != 0) {
    if (n & 1) r = complex_product(r, s);
    n >>= 1;
    if (n != 0) s = ComplexParts{s.re * s.re - s.im * s.im, 2.0 * s.re * s.im};
  }
  return r;
}

bool all_finite(ComplexParts a, ComplexParts b) {
  return std::isfinite(a.re) && std::isfinite(a.im) && std::isfinite(b.re) && std::isfinite(b.im);
}

// The result of a small non-negative integer power in 64 bits, or nothing on
// overflow.
std::optional<std::int64_t> small_power(std::int64_t base, std::uint64_t e) {
  std::int64_t result = 1;
  std::int64_t running = base;
  while (true) {
    if ((e & 1) && __builtin_mul_overflow(result, running, &result)) return std::nullopt;
    e >>= 1;
    // Leaving before the next squaring matters: 2**40 to the power 1 fits, yet squaring it once
    // more would overflow and wrongly report no result.
    if (e == 0) return result;
    // A higher bit of e is still set here, so this square is a factor of the answer. If it does
    // not fit in 64 bits, neither does the answer.
    if (__builtin_mul_overflow(running, running, &running)) return std::nullopt;
  }
}

ValueResult small_int_pow(std::int64_t base, std::int64_t e) {
  if (e < 0) {
    if (base == 0) return PyError::zero_division();
    // A negative exponent gives a double, so 2 ** -1 is 0.5.
    return py_float_pow(static_cast<double>(base), static_cast<double>(e));
  }
  // Powers of -1, 0 and 1 never grow, so they are settled before the exponent limit; 0 ** 0 is 1.
  if (base == -1) return PyValue::integer((e & 1) ? -1 : 1);
  if (base == 0) return PyValue::integer(e == 0 ? 1 : 0);
  if (base == 1) return PyValue::integer(1);
  // The base is now at least 2 in absolute value, so such a power would have more than 2**32 bits.
  // It is refused before any multiplication.
  if (e >= (std::int64_t{1} << 32)) return integer_too_large_error();
  if (auto r = small_power(base, static_cast<std::uint64_t>(e))) return PyValue::integer(*r);
  // Reached when 64 bits are not enough: 10 ** 18 returns above, 10 ** 19 is computed here.
  return bigint_pow(BigInt(static_cast<long>(base)), static_cast<std::uint64_t>(e));
}

// The integer forms serve the exact power; the original values are passed along for the conversion
// to doubles, whose error is returned as it is. A zero base yields 0 without a look at a zero
// exponent, so 0 ** 0 must be settled earlier, as small_int_pow does for two small integers.
ValueResult big_int_pow(const BigInt& base, const BigInt& e, const PyValue& base_value, const PyValue& e_value) {
  if (sgn(e) < 0) {
    auto x = value_to_float(base_value);
    if (!x) return std::move(x).error();
    auto y = value_to_float(e_value);
    if (!y) return std::move(y).error();
    return py_float_pow(*x, *y);
  }
  if (sgn(base) == 0) return PyValue::integer(0);
  if (base == 1) return PyValue::integer(1);
  if (base == -1) return PyValue::integer(mpz_odd_p(e.get_mpz_t()) ? -1 : 1);
  if (!e.fits_ulong_p()) return integer_too_large_error();
  return bigint_pow(base, e.get_ui());
}

ValueResult float_path(const PyValue& base, const PyValue& exponent) {
  auto x = value_to_float(base);
  if (!x) return std::move(x).error();
  auto y = value_to_float(exponent);
  if (!y) return std::move(y).error();
  return py_float_pow(*x, *y);
}

// The exponent as a 64-bit integer when it is integral for the Fraction rule
// (Bool, Int, or a Fraction over 1); an error when such a Fraction's numerator
// does not fit; nothing when it is not integral.
std::optional<PyResult<std::int64_t>> integral_exponent(const PyValue& e) {
  if (is_small_int_kind(e.kind())) return PyResult<std::int64_t>(small_int_value(e));
  if (e.is(Kind::Fraction) && rational_of(e).get_den() == 1) {
    const BigInt& num = rational_of(e).get_num();
    if (!num.fits_slong_p()) return PyResult<std::int64_t>(integer_too_large_error());
    return PyResult<std::int64_t>(num.get_si());
  }
  // A BigInt exponent also ends here, so a Fraction raised to one is computed with doubles.
  return std::nullopt;
}

bool is_rational_kind(Kind k) { return is_integer_kind(k) || k == Kind::Fraction; }

ValueResult fraction_rule(const PyValue& base, const PyValue& exponent) {
  if (auto integral = integral_exponent(exponent)) {
    // Two layers are unpacked: an empty optional means a non-integral exponent, while an error
    // inside it means an integral one that is too large.
    if (!*integral) return std::move(*integral).error();
    const std::int64_t n = **integral;
    if (is_integer_kind(base.kind())) {
      // This cannot loop back here, because the exponent is now an Int and the base is an integer.
      if (n >= 0) return value_pow(base, PyValue::integer(n));
      // Unlike an Int exponent, a negative Fraction over 1 keeps the result exact: 2 **
      // Fraction(-2, 1) is 1/4, not 0.25.
      return fraction_pow_int(Rational(value_to_bigint(base)), n);
    }
    if (base.is(Kind::Fraction)) return fraction_pow_int(rational_of(base), n);
    if (base.is(Kind::Float) || base.is(Kind::Mpf)) return float_path(base, exponent);
    return unsupported_pow();
  }
  if (is_rational_kind(base.kind()) || base.is(Kind::Float) || base.is(Kind::Mpf)) return float_path(base, exponent);
  return unsupported_pow();
}

// Int and Float operands, the common case, skip the ordered forms: they would
// reach the same integer or double power after every other form declined.
std::optional<ValueResult> int_float_pow(const PyValue& base, const PyValue& exponent) {
  const Kind kb = base.kind();
  const Kind ke = exponent.kind();
  if (kb == Kind::Float) {
    if (ke == Kind::Float) return py_float_pow(base.as_float(), exponent.as_float());
    if (ke == Kind::Int) return py_float_pow(base.as_float(), static_cast<double>(exponent.as_int()));
  } else if (kb == Kind::Int) {
    if (ke == Kind::Float) return py_float_pow(static_cast<double>(base.as_int()), exponent.as_float());
    if (ke == Kind::Int) return small_int_pow(base.as_int(), exponent.as_int());
  }
  return std::nullopt;
}

}  // namespace

// The order of the tests decides the result. Complex comes before Fraction so that a mixed pair is
// computed as complex, and Fraction comes before the integer and float forms so that fraction_rule
// sees each remaining pair with a Fraction in it. Small integers are tested before the wider
// integer group that also covers BigInt.
ValueResult value_pow(const PyValue& base, const PyValue& exponent) {
  if (auto r = int_float_pow(base, exponent)) return std::move(*r);
  if (auto r = library_binary_form(base, exponent, "**")) return std::move(*r);
  if (base.is(Kind::Complex) || exponent.is(Kind::Complex)) {
    auto a = value_to_complex(base);
    auto b = value_to_complex(exponent);
    // If either side does not convert, the failure is dropped and the later forms get their turn.
    if (a && b) return py_complex_pow(*a, *b);
  }
  if (base.is(Kind::Fraction) || exponent.is(Kind::Fraction)) return fraction_rule(base, exponent);
  if (is_small_int_kind(base.kind()) && is_small_int_kind(exponent.kind())) {
    return small_int_pow(small_int_value(base), small_int_value(exponent));
  }
  if (is_integer_kind(base.kind()) && is_integer_kind(exponent.kind())) {
    return big_int_pow(value_to_bigint(base), value_to_bigint(exponent), base, exponent);
  }
  if (is_float_form_kind(base.kind()) && is_float_form_kind(exponent.kind())) return float_path(base, exponent);
  return unsupported_pow();
}

ValueResult py_float_pow(double x, double y) {
  // This precedes the NaN tests because nan ** 0.0 is 1.0; likewise 1.0 ** nan is 1.0 below.
  if (y == 0.0) return PyValue::floating(1.0);
  if (std::isnan(x)) return PyValue::floating(x);
  if (std::isnan(y)) return PyValue::floating(x == 1.0 ? 1.0 : y);
  // The comparison also matches -0.0. An exponent of minus infinity is left to the double power.
  if (x == 0.0 && y < 0.0 && std::isfinite(y)) return PyError::zero_division();
  // A negative base with a fractional exponent has no real power, so (-4.0) ** 0.5 becomes a
  // Complex near 2j.
  if (std::isfinite(y) && x < 0.0 && std::trunc(y) != y) return py_complex_pow({x, 0.0}, {y, 0.0});
  const double r = float_pow(x, y);
  // Infinity counts as overflow only when both operands were finite; inf ** 2.0 is simply inf.
  if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return PyError::overflow();
  return PyValue::floating(r);
}

PyResult<double> float_square(double x) {
  if (std::isfinite(x)) {
    const double r = float_pow(x, 2.0);
    if (std::isinf(r)) return PyError::overflow();
    return r;
  }
  ValueResult power = py_float_pow(x, 2.0);
  if (!power) return std::move(power).error();
  // With the exponent fixed at 2.0, neither the complex nor the zero-division branch can be taken,
  // so the value is a Float.
  return power->as_float();
}

ValueResult value_square(const PyValue& x) {
  if (!x.is(Kind::Float)) return value_pow(x, PyValue::integer(2));
  PyResult<double> square = float_square(x.as_float());
  if (!square) return std::move(square).error();
  return PyValue::floating(*square);
}

ValueResult py_complex_pow(ComplexParts a, ComplexParts b) {
  const auto [p, q] = a;
  const auto [c, d] = b;
  ComplexParts result;
  if (d == 0.0 && c == std::trunc(c) && std::fabs(c) <= static_cast<double>(kComplexRepeatBound)) {
    const auto n = static_cast<std::int64_t>(c);
    if (n > 0) {
      result = complex_power_unsigned(a, static_cast<std::uint64_t>(n));
    } else {
      // A negative n inverts the positive power, so a ** -2 is 1 / (a * a). For n = 0 the power is
      // 1 and so is its inverse. An empty quotient is reported as ZeroDivision.
      auto inverse = complex_quotient({1.0, 0.0}, complex_power_unsigned(a, static_cast<std::uint64_t>(-n)));
      if (!inverse) return PyError::zero_division();
      result = *inverse;
    }
  } else if (c == 0.0 && d == 0.0) {
    result = {1.0, 0.0};
  } else if (p == 0.0 && q == 0.0) {
    if (c < 0.0 || d != 0.0) return PyError::zero_division();
    result = {0.0, 0.0};
  } else {
    // Polar form: with length m and angle theta, the result has length m^c / e^(theta*d) and angle
    // theta*c + d*ln(m). For -4 to the power 0.5, m is 4 and theta is pi, giving length 2 and
    // angle pi/2. A zero base was handled above, so the logarithm of m is not taken at zero.
    const double m = float_hypot(p, q);
    double length = float_pow(m, c);
    const double theta = std::atan2(q, p);
    double phi = theta * c;
    if (d != 0.0) {
      length = length / float_exp(theta * d);
      phi = phi + d * float_log(m);
    }
    result = {length * std::cos(phi), length * std::sin(phi)};
  }
  const bool bad_part = !std::isfinite(result.re) || !std::isfinite(result.im);
  // Infinity or NaN that came in with an operand passes through; one that arose from finite
  // operands is an overflow.
  if (bad_part && all_finite(a, b)) return PyError::overflow();
  return PyValue::complex(result.re, result.im);
}

ValueResult bigint_pow(const BigInt& base, std::uint64_t e) {
  const std::uint64_t bits = bigint_bit_length(base);
  // |base| is at least 2^(bits-1), so the power has more than (bits-1)*e bits. For 10 ** 100 that
  // estimate is 3 * 100 = 300. The 128-bit product keeps a huge e from wrapping around and
  // slipping under the cap.
  if (bits > 1 && static_cast<unsigned __int128>(bits - 1) * e > kIntegerBitCap) return integer_too_large_error();
  if (e == 0) return PyValue::integer(1);
  if (bits <= 1) {  // 0, 1 or -1
    if (sgn(base) < 0 && (e & 1)) return PyValue::integer(-1);
    return PyValue::integer(sgn(base) == 0 ? 0 : 1);
  }
  BigInt result;
  mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), e);
  return new_int_value(result);
}

ValueResult fraction_pow_int(const Rational& r, std::int64_t n) {
  if (n > kExactPowerBound || n < -kExactPowerBound) return PyError::unsupported("an exact power beyond 100000");
  Rational x = r;
  if (n < 0) {
    if (sgn(x) == 0) return PyError::zero_division();
    // Zero must be excluded first, since GMP does not survive a division by zero. Negating n
    // afterwards cannot overflow because of the bound above.
    x = 1 / x;
    n = -n;
  }
  const auto e = static_cast<std::uint64_t>(n);
  // The same size cap as integer powers, so a huge exact power fails instead
  // of exhausting memory.
  for (const BigInt* part : {&x.get_num(), &x.get_den()}) {
    const std::uint64_t bits = bigint_bit_length(*part);
    if (bits > 1 && (bits - 1) * e > kIntegerBitCap) return integer_too_large_error();
  }
  // Powers of coprime numbers stay coprime, so a reduced x needs no new reduction: 2/3 to the
  // power -2 becomes 3/2, then 9/4.
  Rational out;
  mpz_pow_ui(out.get_num_mpz_t(), x.get_num_mpz_t(), e);
  mpz_pow_ui(out.get_den_mpz_t(), x.get_den_mpz_t(), e);
  return new_fraction_value(out);
}

}  // namespace qv
