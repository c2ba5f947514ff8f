#include "py/convert.h"

#include <mpfr.h>

#include <bit>
#include <cmath>
#include <limits>

namespace qv {
namespace {

static_assert(GMP_NUMB_BITS == 64, "one limb must hold a double's significand");

// An MPFR number of at most 64 bits on the stack, so the conversions never
// allocate for the rounding itself.
class SmallFloat {
 public:
  explicit SmallFloat(mpfr_prec_t precision) {
    mpfr_custom_init(&limb_, precision);
    mpfr_custom_init_set(x_, MPFR_NAN_KIND, 0, precision, &limb_);
  }
  mpfr_ptr get() { return x_; }

 private:
  mp_limb_t limb_ = 0;
  mpfr_t x_;
};

// MPFR's exponent E (value in [2^(E-1), 2^E)) of the smallest normal double
// and of the smallest subnormal one.
constexpr mpfr_exp_t kMinNormalExponent = -1021;
constexpr mpfr_exp_t kMinSubnormalExponent = -1073;

// Bits that a double of MPFR exponent E has below its leading bit, counted
// with it: 53 for normal doubles, fewer in the subnormal range.
long double_bits_at(mpfr_exp_t exponent) {
  if (exponent >= kMinNormalExponent) return 53;
  return static_cast<long>(exponent - kMinSubnormalExponent) + 1;
}

// The MPFR exponent of a ratio (truncation never changes it).
mpfr_exp_t ratio_exponent(const Rational& q) {
  SmallFloat x(2);
  mpfr_set_q(x.get(), q.get_mpq_t(), MPFR_RNDZ);
  return mpfr_get_exp(x.get());
}

// True when |q| is exactly 2^-1075, half the smallest subnormal.
bool is_half_smallest_subnormal(const Rational& q) {
  mpz_srcptr den = q.get_den_mpz_t();
  return mpz_cmpabs_ui(q.get_num_mpz_t(), 1) == 0 && mpz_scan1(den, 0) == 1075 && mpz_sizeinbase(den, 2) == 1076;
}

}  // namespace

double bigint_to_double(const BigInt& z) {
  SmallFloat x(53);
  mpfr_set_z(x.get(), z.get_mpz_t(), MPFR_RNDN);
  return mpfr_get_d(x.get(), MPFR_RNDN);
}

double rational_to_double(const Rational& q) {
  int sign = sgn(q);
  if (sign == 0) return 0.0;
  // Round at the precision the double has at this magnitude, so a subnormal
  // result is rounded once. The exponent is the bit-length difference or one
  // more: far from the subnormal range 53 bits apply without finding it.
  long numerator_bits = static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2));
  long denominator_bits = static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2));
  long precision = 53;
  if (numerator_bits - denominator_bits < kMinNormalExponent + 1) {
    precision = double_bits_at(ratio_exponent(q));
    if (precision <= 0) {
      // Below half the smallest subnormal: zero. At exactly half: a tie that
      // goes to the even zero. Between half and the smallest: the smallest.
      double magnitude =
          precision == 0 && !is_half_smallest_subnormal(q) ? std::numeric_limits<double>::denorm_min() : 0.0;
      return sign < 0 ? -magnitude : magnitude;
    }
  }
  SmallFloat x(precision);
  mpfr_set_q(x.get(), q.get_mpq_t(), MPFR_RNDN);
  return mpfr_get_d(x.get(), MPFR_RNDN);  // exact, or an infinity beyond the range
}

PyResult<double> value_to_float_slow(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool: return v.as_bool() ? 1.0 : 0.0;
    case Kind::Int: return static_cast<double>(v.as_int());
    case Kind::Float: return v.as_float();
    case Kind::BigInt: {
      double d = bigint_to_double(v.payload<BigIntObject>().z);
      if (std::isinf(d)) return PyError::overflow();
      return d;
    }
    case Kind::Fraction: return rational_to_double(v.payload<FractionObject>().q);
    default: break;
  }
  if (const OpaquePayload* payload = library_payload(v)) return payload->to_float(v);
  return PyError::type("a number is required");
}

std::optional<ComplexParts> value_to_complex(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Complex: return ComplexParts{v.real(), v.imag()};
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction: break;
    default:
      // A library kind is a real number when it has a float.
      if (!is_library_kind(v.kind())) return std::nullopt;
      break;
  }
  auto d = value_to_float(v);
  if (!d) return std::nullopt;
  return ComplexParts{*d, 0.0};
}

std::optional<Rational> value_to_rational(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return Rational(value_to_bigint(v));
    case Kind::Fraction: return v.payload<FractionObject>().q;
    default: return std::nullopt;
  }
}

PyResult<Rational> float_as_integer_ratio(double x) {
  if (std::isnan(x)) return PyError::value("cannot convert NaN to integer ratio");
  if (std::isinf(x)) return PyError::overflow();
  if (x == 0.0) return Rational(0);
  int exponent = 0;
  double fraction = std::frexp(std::fabs(x), &exponent);  // |x| = fraction * 2^exponent
  // 53 bits of significand as an integer; subnormals simply have fewer.
  auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int power = exponent - 53;
  int trailing = std::countr_zero(significand);
  significand >>= trailing;
  power += trailing;
  Rational q;
  mpz_set_ui(q.get_num_mpz_t(), significand);
  if (power >= 0) {
    mpz_mul_2exp(q.get_num_mpz_t(), q.get_num_mpz_t(), static_cast<mp_bitcnt_t>(power));
  } else {
    // The numerator is now odd, so the ratio is already in lowest terms.
    mpz_mul_2exp(q.get_den_mpz_t(), q.get_den_mpz_t(), static_cast<mp_bitcnt_t>(-power));
  }
  if (x < 0) mpz_neg(q.get_num_mpz_t(), q.get_num_mpz_t());
  return q;
}

double mpf_to_f64(const MpfParts& v) {
  switch (v.cls) {
    case MpfParts::Class::NaN: return std::numeric_limits<double>::quiet_NaN();
    case MpfParts::Class::Infinite:
      return v.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    case MpfParts::Class::Finite: break;
  }
  bool all_zero = true;
  for (std::uint64_t w : v.words) all_zero = all_zero && w == 0;
  if (all_zero) return 0.0;

  std::uint64_t top = v.words.back();
  bool lower_words_nonzero = false;
  for (std::size_t i = 0; i + 1 < v.words.size(); ++i) lower_words_nonzero = lower_words_nonzero || v.words[i] != 0;
  // 53 bits kept, 11 dropped from the top word.
  std::uint64_t kept = top >> 11;
  std::uint64_t dropped = top & 0x7FF;
  constexpr std::uint64_t half = 0x400;
  bool above_half = dropped > half || (dropped == half && lower_words_nonzero);
  bool tie = dropped == half && !lower_words_nonzero;
  if (above_half || (tie && (kept & 1) != 0)) ++kept;  // may carry to 2^53

  // scalbn takes an int; beyond these bounds the result is 0 or infinite anyway.
  std::int64_t scale = v.exponent - 53;
  if (scale > 100000) scale = 100000;
  if (scale < -100000) scale = -100000;
  double magnitude = std::scalbn(static_cast<double>(kept), static_cast<int>(scale));
  return v.negative ? -magnitude : magnitude;
}

}  // namespace qv
