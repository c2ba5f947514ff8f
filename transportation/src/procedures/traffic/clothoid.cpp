// Coordinates along a clothoid by the power series of the Fresnel integrals
// in the deflection angle theta = s^2 / (2 R L_s):
//   x / s = sum (-1)^n theta^(2n)   / ((4n + 1) (2n)!)
//   y / s = sum (-1)^n theta^(2n+1) / ((4n + 3) (2n + 1)!)
// Up to theta = pi / 2 the terms fall below 1e-18 within a dozen steps.
#include "procedures/traffic/clothoid.h"

#include <cmath>
#include <cstdint>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/power.h"
#include "pymath/kernels.h"

namespace transport {

using detail::FresnelSums;

namespace {

constexpr std::int64_t kMaxSeriesTerms = 60;  // a safeguard; accepted angles stop far sooner

// a n + b on the runtime's exact integers.
ValueResult linear_index(std::int64_t a, const PyValue& n, std::int64_t b) {
  PROC_TRY(PyValue a_n, py_mul(PyValue::integer(a), n));
  return py_add(a_n, PyValue::integer(b));
}

// One series term: sign theta^power / (odd_factor power!), the denominator
// an exact integer (beyond 64 bits from 21! on).
ValueResult fresnel_term(const PyValue& sign, const PyValue& theta, const PyValue& power,
                         const PyValue& odd_factor) {
  PROC_TRY(PyValue theta_power, qv::value_pow(theta, power));
  PROC_TRY(PyValue numerator, py_mul(sign, theta_power));
  PROC_TRY(PyValue factorial, qv::math_factorial(power));
  PROC_TRY(PyValue denominator, py_mul(odd_factor, factorial));
  return py_div(numerator, denominator);
}

// Whether a term no longer moves the sum: |term| < 1e-18.
PyResult<bool> negligible(const PyValue& term) {
  PROC_TRY(PyValue magnitude, qv::builtin_abs(term));
  return value_lt(magnitude, PyValue::floating(1e-18));
}

// Adds the terms of index n to the sums on runtime values; true once both
// terms are negligible.
PyResult<bool> add_terms_on_values(std::int64_t index, const PyValue& theta, FresnelSums& sums) {
  const PyValue n = PyValue::integer(index);
  PROC_TRY(PyValue minus_one, py_neg(PyValue::integer(1)));
  PROC_TRY(PyValue sign, qv::value_pow(minus_one, n));
  PROC_TRY(PyValue power_x, py_mul(PyValue::integer(2), n));
  PROC_TRY(PyValue factor_x, linear_index(4, n, 1));
  PROC_TRY(PyValue term_x, fresnel_term(sign, theta, power_x, factor_x));
  PROC_TRY(PyValue power_y, linear_index(2, n, 1));
  PROC_TRY(PyValue factor_y, linear_index(4, n, 3));
  PROC_TRY(PyValue term_y, fresnel_term(sign, theta, power_y, factor_y));
  PROC_TRY(sums.x, qv::value_iadd(sums.x, term_x));
  PROC_TRY(sums.y, qv::value_iadd(sums.y, term_y));
  // The terms of the stopping step are already in the sums.
  PROC_TRY(bool x_done, negligible(term_x));
  if (!x_done) return false;
  return negligible(term_y);
}

// Up to this index the denominators (4n + 3) (2n + 1)! are exact in 128 bits;
// angles up to 90 degrees stop by index 12.
constexpr std::int64_t kLastIndexOnDoubles = 15;

// The counted operations of one step before its sums are compared: 2n and
// 4n + 1 (3), the x term (3), 2n + 1 and 4n + 3 (4), the y term (3), the two
// sums (2).
constexpr int kStepsBeforeComparing = 15;

// The denominators (4n + 1) (2n)! and (4n + 3) (2n + 1)! of the steps on
// doubles, each exact integer rounded once to a double as the runtime's true
// division by an integer rounds it.
struct SeriesDenominators {
  double x[kLastIndexOnDoubles + 1];
  double y[kLastIndexOnDoubles + 1];
};

const SeriesDenominators& series_denominators() {
  static const SeriesDenominators table = [] {
    SeriesDenominators t{};
    unsigned __int128 factorial = 1;  // (2n)!
    for (std::int64_t n = 0; n <= kLastIndexOnDoubles; ++n) {
      if (n > 0) factorial *= static_cast<unsigned>(2 * n - 1) * static_cast<unsigned>(2 * n);
      t.x[n] = static_cast<double>(static_cast<unsigned>(4 * n + 1) * factorial);
      t.y[n] = static_cast<double>(static_cast<unsigned>(4 * n + 3) * factorial * static_cast<unsigned>(2 * n + 1));
    }
    return t;
  }();
  return table;
}

// sign theta^power / denominator as the runtime form computes it: Python's
// float power, then a division by the rounded denominator.
double term_on_doubles(double theta, std::int64_t power, double denominator, bool negative) {
  const double theta_power = power == 0 ? 1.0 : qv::float_pow(theta, static_cast<double>(power));
  const double numerator = negative ? -theta_power : theta_power;
  return numerator / denominator;
}

// The step of add_terms_on_values on doubles, for a Float theta in
// [0, pi/2] and n <= kLastIndexOnDoubles: equal sums and the same counted
// operations in the same order (nothing but the work limit can fail).
PyResult<bool> add_terms_on_doubles(std::int64_t index, double theta, FresnelSums& sums) {
  for (int step = 0; step < kStepsBeforeComparing; ++step) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
  }
  const SeriesDenominators& denominators = series_denominators();
  const bool negative = (index & 1) != 0;
  const double term_x = term_on_doubles(theta, 2 * index, denominators.x[index], negative);
  const double term_y = term_on_doubles(theta, 2 * index + 1, denominators.y[index], negative);
  sums.x = PyValue::floating(sums.x.as_float() + term_x);
  sums.y = PyValue::floating(sums.y.as_float() + term_y);
  if (qv::operation_step_refused()) return qv::work_limit_error();
  if (!(std::fabs(term_x) < 1e-18)) return false;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  return std::fabs(term_y) < 1e-18;
}

bool series_on_doubles(const PyValue& theta, const FresnelSums& sums) {
  return theta.is(Kind::Float) && theta.as_float() >= 0.0 && theta.as_float() <= 1.5707963267948966 &&
         sums.x.is(Kind::Float) && sums.y.is(Kind::Float);
}

}  // namespace

namespace detail {

PyResult<FresnelSums> clothoid_series(const PyValue& theta, SeriesForm form) {
  FresnelSums sums{PyValue::floating(0.0), PyValue::floating(0.0)};
  for (std::int64_t index = 0; index < kMaxSeriesTerms; ++index) {
    const bool on_doubles =
        form == SeriesForm::Fastest && index <= kLastIndexOnDoubles && series_on_doubles(theta, sums);
    PROC_TRY(bool done, on_doubles ? add_terms_on_doubles(index, theta.as_float(), sums)
                                   : add_terms_on_values(index, theta, sums));
    if (done) break;
  }
  return sums;
}

}  // namespace detail

ValueResult transport_clothoid_coordinates(PyValue R, PyValue L_s, PyValue s) {
  PROC_CHECK(check_positive({{"R", R}, {"L_s", L_s}}));
  if (qv::value_is(s, PyValue::none())) s = L_s;  // the end of the spiral
  PROC_CHECK(check_positive({{"s", s}}));
  // A station past L_s by float noise alone still lies on the spiral.
  PROC_TRY(PyValue tolerance, py_add(PyValue::integer(1), PyValue::floating(1e-12)));
  PROC_TRY(PyValue end, py_mul(L_s, tolerance));
  PROC_TRY(bool on_spiral, value_le(s, end));
  PROC_CHECK(require(on_spiral, "the station must lie on the spiral (s <= L_s)"));
  // theta = (s s) / (2 (R L_s)), in radians
  PROC_TRY(PyValue s_squared, py_mul(s, s));
  PROC_TRY(PyValue R_L_s, py_mul(R, L_s));
  PROC_TRY(PyValue twice_R_L_s, py_mul(PyValue::integer(2), R_L_s));
  PROC_TRY(PyValue theta, py_div(s_squared, twice_R_L_s));
  PROC_TRY(PyValue right_angle, py_div(PyValue::floating(3.141592653589793), PyValue::integer(2)));
  PROC_TRY(bool at_most_right, value_le(theta, right_angle));
  PROC_CHECK(require(at_most_right, "the tangent angle exceeds 90 degrees (spiral too long for this radius)"));

  PROC_TRY(FresnelSums sums, detail::clothoid_series(theta, detail::SeriesForm::Fastest));
  const PyValue& sum_x = sums.x;
  const PyValue& sum_y = sums.y;
  PROC_TRY(PyValue x, py_mul(s, sum_x));
  PROC_TRY(PyValue y, py_mul(s, sum_y));
  PROC_TRY(PyValue theta_degrees, math_call(qv::MathFunction::Degrees, theta));
  PROC_TRY(PyValue x_out, round_result(x));
  PROC_TRY(PyValue y_out, round_result(y));
  PROC_TRY(PyValue theta_out, round_result(theta_degrees));
  return outputs({{"x", x_out}, {"y", y_out}, {"theta", theta_out}});
}

}  // namespace transport
