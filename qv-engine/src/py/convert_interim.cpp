/*
 * Converts runtime values to doubles, complex pairs and exact rationals, and adds a short text
 * form and a float parser. BigInt and Fraction values reach double through rational_to_double, and
 * value_to_complex builds on value_to_float. Functions returning PyResult say why they failed,
 * while those returning an optional are just empty.
 */
#include "py/convert_interim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

// den must be positive, since the sign is taken from num alone.
double rational_to_double(const BigInt& num, const BigInt& den) {
  if (sgn(num) == 0) return 0.0;
  const bool negative = sgn(num) < 0;
  BigInt a = abs(num);
  BigInt b = den;
  // The ratio lies between 2^(e-1) and 2^(e+1), so e > 1026 is certain to overflow.
  const long e = static_cast<long>(mpz_sizeinbase(a.get_mpz_t(), 2)) -
                 static_cast<long>(mpz_sizeinbase(b.get_mpz_t(), 2));
  const double inf = std::numeric_limits<double>::infinity();
  if (e > 1026) return negative ? -inf : inf;
  // Scaling by 2^-lsb gives a quotient of 55 or 56 bits, enough for 53 plus rounding bits. The
  // floor of -1076 keeps two bits below the smallest subnormal.
  const long lsb = std::max(e - 55, -1076L);
  if (lsb >= 0) mpz_mul_2exp(b.get_mpz_t(), b.get_mpz_t(), static_cast<unsigned long>(lsb));
  else mpz_mul_2exp(a.get_mpz_t(), a.get_mpz_t(), static_cast<unsigned long>(-lsb));
  BigInt q, r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  std::uint64_t m = mpz_get_ui(q.get_mpz_t());
  const bool sticky = sgn(r) != 0;
  const int bits = m == 0 ? 0 : 64 - __builtin_clzll(m);
  // drop is at least 2, so the shift for half is valid. For 1/3, lsb is -56 and drop is 2; the
  // dropped bits are 01, below half, so m is not raised.
  const long drop = std::max<long>(bits - 53, -1074 - lsb);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  const std::uint64_t rest = m & ((half << 1) - 1);
  m >>= drop;
  // A non-zero remainder puts the value above the halfway point; only an exact tie goes to the
  // even m. Since m is rounded to the final precision here, ldexp does not round a subnormal
  // again.
  if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
  const double magnitude = std::ldexp(static_cast<double>(m), static_cast<int>(lsb + drop));
  return negative ? -magnitude : magnitude;
}

PyResult<double> value_to_float(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.as_int());
    case Kind::Float: return v.as_float();
    case Kind::BigInt: {
      double d = rational_to_double(v.payload<BigIntObject>().z, BigInt(1));
      if (std::isinf(d)) return PyError::overflow();
      return d;
    }
    case Kind::Fraction: {
      const Rational& q = v.payload<FractionObject>().q;
      return rational_to_double(q.get_num(), q.get_den());
    }
    default: return PyError::type("a number is required");
  }
}

std::optional<std::pair<double, double>> value_to_complex(const PyValue& v) {
  if (v.is(Kind::Complex)) return std::pair{v.real(), v.imag()};
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction: {
      auto d = value_to_float(v);
      // A BigInt too large for a double ends up empty too, just like a value that is no number.
      if (!d) return std::nullopt;
      return std::pair{*d, 0.0};
    }
    default: return std::nullopt;
  }
}

std::optional<Rational> value_to_rational(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return Rational(value_to_bigint(v));
    case Kind::Fraction: return v.payload<FractionObject>().q;
    // Floats are refused here; float_as_integer_ratio converts them exactly, for example 0.75 to
    // 3/4.
    default: return std::nullopt;
  }
}

PyResult<Rational> float_as_integer_ratio(double x) {
  // NaN and infinities must be turned away before mpq_set_d, as no rational can hold them.
  if (std::isnan(x)) return PyError::value("cannot convert NaN to integer ratio");
  if (std::isinf(x)) return PyError::overflow();
  Rational q;
  mpq_set_d(q.get_mpq_t(), x);
  return q;
}

}  // namespace qv

namespace qv {
std::string value_repr(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Str: return "'" + std::string(str_view(v)) + "'";
    case Kind::Int: return std::to_string(v.as_int());
    case Kind::Bool: return v.as_bool() ? "True" : "False";
    case Kind::None: return "None";
    case Kind::BigInt: return v.payload<BigIntObject>().z.get_str();
    default: return kind_name(v.kind());
  }
}
}  // namespace qv

#include <cctype>
#include <cstdlib>
namespace qv {
std::optional<double> parse_float_text(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string cleaned;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      // An underscore needs a digit on both sides: "1_000" reads as 1000, while "_1" and "1__0"
      // are rejected.
      if (i == 0 || i + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text[i - 1])) ||
          !std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        return std::nullopt;
      }
      continue;
    }
    cleaned.push_back(text[i]);
  }
  // strtod would accept hexadecimal floats, so their letters are refused first.
  if (cleaned.empty() || cleaned.find_first_of("xXpP") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(cleaned.c_str(), &end);
  // strtod stops at the first character it cannot use, so trailing text makes the whole input
  // fail.
  if (end != cleaned.c_str() + cleaned.size()) return std::nullopt;
  return d;
}
}  // namespace qv
