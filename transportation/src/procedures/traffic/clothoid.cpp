// Coordinates along a clothoid by the power series of the Fresnel integrals
// in the deflection angle theta = s^2 / (2 R L_s):
//   x / s = sum (-1)^n theta^(2n)   / ((4n + 1) (2n)!)
//   y / s = sum (-1)^n theta^(2n+1) / ((4n + 3) (2n + 1)!)
// Up to theta = pi / 2 the terms fall below 1e-18 within a dozen steps.
#include "procedures/traffic/clothoid.h"

#include <cstdint>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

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

}  // namespace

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

  PyValue sum_x = PyValue::floating(0.0);
  PyValue sum_y = PyValue::floating(0.0);
  PROC_TRY(PyValue minus_one, py_neg(PyValue::integer(1)));
  for (std::int64_t index = 0; index < kMaxSeriesTerms; ++index) {
    const PyValue n = PyValue::integer(index);
    PROC_TRY(PyValue sign, qv::value_pow(minus_one, n));
    PROC_TRY(PyValue power_x, py_mul(PyValue::integer(2), n));
    PROC_TRY(PyValue factor_x, linear_index(4, n, 1));
    PROC_TRY(PyValue term_x, fresnel_term(sign, theta, power_x, factor_x));
    PROC_TRY(PyValue power_y, linear_index(2, n, 1));
    PROC_TRY(PyValue factor_y, linear_index(4, n, 3));
    PROC_TRY(PyValue term_y, fresnel_term(sign, theta, power_y, factor_y));
    PROC_TRY(sum_x, qv::value_iadd(sum_x, term_x));
    PROC_TRY(sum_y, qv::value_iadd(sum_y, term_y));
    // The terms of the stopping step are already in the sums.
    PROC_TRY(bool x_done, negligible(term_x));
    if (x_done) {
      PROC_TRY(bool y_done, negligible(term_y));
      if (y_done) break;
    }
  }

  PROC_TRY(PyValue x, py_mul(s, sum_x));
  PROC_TRY(PyValue y, py_mul(s, sum_y));
  PROC_TRY(PyValue theta_degrees, math_call(qv::MathFunction::Degrees, theta));
  PROC_TRY(PyValue x_out, round_result(x));
  PROC_TRY(PyValue y_out, round_result(y));
  PROC_TRY(PyValue theta_out, round_result(theta_degrees));
  return outputs({{"x", x_out}, {"y", y_out}, {"theta", theta_out}});
}

}  // namespace transport
