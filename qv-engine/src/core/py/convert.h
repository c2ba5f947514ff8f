#pragma once
// Numeric conversions between the value kinds: a double for float arithmetic,
// a complex pair for complex arithmetic, an exact rational for exact
// comparisons. Doubles are always the nearest one (round half to even).
#include <cstdint>
#include <optional>
#include <span>

#include "py/value.h"
#include "text/error.h"

namespace qv {

struct ComplexParts {
  double re;
  double im;
};

// The nearest double of an exact integer; an infinity when it is beyond the
// double range.
double bigint_to_double(const BigInt& z);

// The nearest double of an exact ratio (canonical: reduced, positive
// denominator), rounded once also in the subnormal range; an infinity beyond
// the double range, a signed zero below it.
double rational_to_double(const Rational& q);

// Bool, Int, BigInt, Float and Fraction as a double. A BigInt beyond the
// double range fails with Overflow; a Fraction beyond it gives an infinity.
PyResult<double> value_to_float_slow(const PyValue& v);
inline PyResult<double> value_to_float(const PyValue& v) {
  if (v.is(Kind::Float)) return v.as_float();
  if (v.is(Kind::Int)) return static_cast<double>(v.as_int());
  return value_to_float_slow(v);
}

// The complex pair of a number; no result for non-numbers.
std::optional<ComplexParts> value_to_complex(const PyValue& v);

// The exact rational of Bool, Int, BigInt and Fraction; no result for every
// other kind (Float included).
std::optional<Rational> value_to_rational(const PyValue& v);

// The exact binary value of a double, reduced, sign on the numerator.
PyResult<Rational> float_as_integer_ratio(double x);

// A multi-precision float as its parts: sign, mantissa words with the top bit
// of the most significant word set (least significant word first, as MPFR
// stores limbs), and the binary exponent e with value = 0.mantissa * 2^e.
struct MpfParts {
  enum class Class : std::uint8_t { Finite, NaN, Infinite };
  Class cls = Class::Finite;
  bool negative = false;
  std::span<const std::uint64_t> words;
  std::int64_t exponent = 0;
};

// Rounds to 53 bits (ties to even, every lower bit sticky), then scales into
// the double range, rounding again when the result is subnormal.
double mpf_to_f64(const MpfParts& v);

}  // namespace qv
