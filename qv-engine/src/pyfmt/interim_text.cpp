/*
 * Writes numbers and simple values as text and rounds exact numbers to doubles. value_str picks
 * the form by kind and hands floats to float_repr, which the complex forms also build on. The two
 * conversions to double share round_to_double, which needs the ternary result of the MPFR call
 * that set the value.
 */
#include "pyfmt/interim_text.h"

#include <mpfr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "pyfmt/format_number.h"

namespace qv::interim {

std::string float_repr(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";
  char buffer[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same double. The
  // code below only lays them out again: 1234.5 arrives as 1.2345e+03, giving digits 12345 and
  // exponent 3.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  (void)error;
  std::string text(buffer, end);
  const std::size_t e_at = text.find('e');
  const int e = std::atoi(text.c_str() + e_at + 1);
  std::string digits;
  for (std::size_t i = 0; i < e_at; ++i) {
    if (text[i] != '.') digits.push_back(text[i]);
  }
  std::string out = std::signbit(x) ? "-" : "";
  // Exponents from -4 to 15 are written in positional form, so 0.0001 stays as it is while 1e16
  // becomes 1e+16.
  if (e < -4 || e > 15) {
    out.push_back(digits[0]);
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out += e < 0 ? "e-" : "e+";
    // The exponent has at least two digits, as in 1e-05.
    if (std::abs(e) < 10) out.push_back('0');
    out += std::to_string(std::abs(e));
  } else if (e >= 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(e) + 1;
    if (integer_digits < digits.size()) {
      out.append(digits, 0, integer_digits).append(".").append(digits, integer_digits);
    } else {
      // Zeros fill the places the digits do not reach: 100.0 has digit 1 and exponent 2, so two
      // zeros are added before the ".0".
      out.append(digits).append(integer_digits - digits.size(), '0').append(".0");
    }
  } else {
    // For 0.00123 the exponent is -3, so two zeros stand between the point and 123.
    out.append("0.").append(static_cast<std::size_t>(-e - 1), '0').append(digits);
  }
  return out;
}

PyResult<std::string> bigint_to_decimal(const BigInt& z) {
  if (exceeds_int_digit_limit(abs(z))) return PyError::value(int_digit_limit_message());
  return z.get_str(10);
}

namespace {

std::string complex_part_text(double x) {
  std::string text = float_repr(x);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

std::string complex_str(double re, double im) {
  const std::string imag = complex_part_text(im);
  std::string text;
  // Only a positive zero real part is dropped, giving 2j; a negative zero is kept, giving (-0+2j).
  if (re == 0.0 && !std::signbit(re)) {
    text = imag;
    text.push_back('j');
    return text;
  }
  text.push_back('(');
  text += complex_part_text(re);
  if (imag[0] != '-') text.push_back('+');
  text += imag;
  text += "j)";
  return text;
}

}  // namespace

std::string value_str(const PyValue& v) {
  switch (v.kind()) {
    case Kind::None: return "None";
    case Kind::Bool: return v.as_bool() ? "True" : "False";
    case Kind::Int: return std::to_string(v.as_int());
    case Kind::BigInt: {
      const BigInt& z = v.payload<BigIntObject>().z;
      PyResult<std::string> text = bigint_to_decimal(z);
      if (text) return std::move(text).value();
      // This function has no way to return an error, so an integer past the digit limit is
      // described by its size in bits.
      return "<int of " + std::to_string(mpz_sizeinbase(z.get_mpz_t(), 2)) + " bits>";
    }
    case Kind::Float: return float_repr(v.as_float());
    case Kind::Complex: return complex_str(v.real(), v.imag());
    case Kind::Fraction: {
      const Rational& q = v.payload<FractionObject>().q;
      if (q.get_den() == 1) return q.get_num().get_str(10);
      return q.get_num().get_str(10) + "/" + q.get_den().get_str(10);
    }
    case Kind::Str: return std::string(str_view(v));
    default: return std::string("<") + kind_name(v.kind()) + ">";
  }
}

namespace {

// Rounds an MPFR value, already set with its ternary result, into a double
// with a single rounding also in the subnormal range.
double round_to_double(mpfr_t value, int ternary) {
  const mpfr_exp_t saved_min = mpfr_get_emin();
  const mpfr_exp_t saved_max = mpfr_get_emax();
  // MPFR significands lie in [1/2, 1), so the smallest subnormal, 2^-1074, has exponent -1073, and
  // the largest finite double has exponent 1024.
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  // The range check must come first, and the ternary value tells mpfr_subnormalize which way the
  // first rounding went, so that a tie is not rounded twice.
  ternary = mpfr_check_range(value, ternary, MPFR_RNDN);
  mpfr_subnormalize(value, ternary, MPFR_RNDN);
  const double result = mpfr_get_d(value, MPFR_RNDN);
  // The exponent range is MPFR state that outlives this call, so it is put back for other users.
  mpfr_set_emin(saved_min);
  mpfr_set_emax(saved_max);
  return result;
}

}  // namespace

double rational_to_double(const Rational& q) {
  mpfr_t value;
  mpfr_init2(value, 53);
  const int ternary = mpfr_set_q(value, q.get_mpq_t(), MPFR_RNDN);
  const double result = round_to_double(value, ternary);
  mpfr_clear(value);
  return result;
}

double bigint_to_double(const BigInt& z) {
  mpfr_t value;
  mpfr_init2(value, 53);
  const int ternary = mpfr_set_z(value, z.get_mpz_t(), MPFR_RNDN);
  const double result = round_to_double(value, ternary);
  mpfr_clear(value);
  return result;
}

}  // namespace qv::interim
