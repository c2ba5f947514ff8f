#pragma once
// Correctly rounded references for the kernel tests, from MPFR at a working
// precision far above double's.
#include <mpfr.h>

#include <cmath>
#include <limits>

namespace qv::testing_support {

inline constexpr mpfr_prec_t kWorkPrec = 256;

// An MPFR number that frees itself.
class Big {
 public:
  explicit Big(mpfr_prec_t prec = kWorkPrec) { mpfr_init2(v_, prec); }
  explicit Big(double d, mpfr_prec_t prec = kWorkPrec) : Big(prec) { mpfr_set_d(v_, d, MPFR_RNDN); }
  ~Big() { mpfr_clear(v_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  double to_double() const { return mpfr_get_d(v_, MPFR_RNDN); }

 private:
  mpfr_t v_;
};

using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Distance of a kernel's result from the exact value, in units of the last
// place of the exact value as a double (subnormal spacing at the bottom).
// Infinite or NaN results count as 0 when the rounded exact value is the
// same, and as infinity otherwise.
inline double ulp_error(double result, const Big& exact) {
  const double rounded = exact.to_double();
  if (std::isnan(rounded)) return std::isnan(result) ? 0.0 : std::numeric_limits<double>::infinity();
  if (std::isinf(rounded) || std::isinf(result) || mpfr_zero_p(exact.get())) {
    return result == rounded ? 0.0 : std::numeric_limits<double>::infinity();
  }
  long exp = mpfr_get_exp(exact.get());  // exact = m * 2^exp with 0.5 <= m < 1
  long ulp_exp = exp - 53;
  if (ulp_exp < -1074) ulp_exp = -1074;
  Big diff;
  mpfr_sub_d(diff.get(), exact.get(), result, MPFR_RNDN);
  mpfr_abs(diff.get(), diff.get(), MPFR_RNDN);
  mpfr_mul_2si(diff.get(), diff.get(), -ulp_exp, MPFR_RNDN);
  return diff.to_double();
}

inline void reference_unary(Unary f, double x, Big& out) {
  Big in(x);
  f(out.get(), in.get(), MPFR_RNDN);
}

inline void reference_pow(double x, double y, Big& out) {
  Big bx(x);
  Big by(y);
  mpfr_pow(out.get(), bx.get(), by.get(), MPFR_RNDN);
}

}  // namespace qv::testing_support
