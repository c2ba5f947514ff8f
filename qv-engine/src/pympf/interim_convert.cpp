/*
 * Converts numeric values to doubles and to pairs of doubles. value_to_complex sends every kind
 * but Complex through value_to_float and drops its error, so a wrong kind and an overflowing
 * BigInt both come back as an empty optional.
 */
#include "pympf/interim_convert.h"

#include <mpfr.h>

#include <cmath>

#include "pympf/mpf.h"

namespace qv::mpf_interim {

namespace {

// Nearest double of an exact rational, through a 53-bit MPFR float.
double nearest_double(const Rational& q) {
  mpfr_t x;
  mpfr_init2(x, 53);
  mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
  double d = mpfr_get_d(x, MPFR_RNDN);
  mpfr_clear(x);
  return d;
}

}  // namespace

PyResult<double> value_to_float(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.as_int());
    case Kind::Float: return v.as_float();
    case Kind::BigInt: {
      double d = nearest_double(Rational(v.payload<BigIntObject>().z));
      // A BigInt too large for a double rounds to infinity, which is reported as an overflow
      // instead of being passed on as a value.
      if (std::isinf(d)) return PyError::overflow();
      return d;
    }
    case Kind::Fraction: return nearest_double(v.payload<FractionObject>().q);
    case Kind::Mpf: return mpf_to_f64(mpf_of(v));
    default: return PyError::type("a number is required");
  }
}

std::optional<std::pair<double, double>> value_to_complex(const PyValue& v) {
  if (v.is(Kind::Complex)) return std::pair{v.real(), v.imag()};
  auto d = value_to_float(v);
  if (!d) return std::nullopt;
  return std::pair{*d, 0.0};
}

}  // namespace qv::mpf_interim
