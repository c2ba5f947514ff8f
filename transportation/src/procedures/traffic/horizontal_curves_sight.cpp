// The sight line across the inside of a circular curve: the chord of length
// S between two points on the lane's centreline clears an obstruction at the
// middle ordinate M = R (1 - cos(S / (2R))).
#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/horizontal_curves.h"
#include "py/power.h"

namespace transport {

ValueResult transport_sight_distance_from_offset(PyValue R, PyValue M) {
  PROC_CHECK(check_positive({{"R", R}, {"M", M}}));
  PROC_TRY(bool inside, value_lt(M, R));
  PROC_CHECK(require(inside, "the offset must be less than the radius"));
  // S = (2 R) acos(1 - M / R); the argument lies in (0, 1) here.
  PROC_TRY(PyValue twice_R, py_mul(PyValue::integer(2), R));
  PROC_TRY(PyValue relative_offset, py_div(M, R));
  PROC_TRY(PyValue cosine, py_sub(PyValue::integer(1), relative_offset));
  PROC_TRY(PyValue angle, math_call(qv::MathFunction::Acos, cosine));
  PROC_TRY(PyValue S, py_mul(twice_R, angle));
  PROC_TRY(PyValue S_out, round_result(S));
  return outputs({{"S", S_out}});
}

ValueResult transport_horizontal_sight_offset(PyValue R, PyValue S) {
  PROC_CHECK(check_positive({{"R", R}, {"S", S}}));
  PROC_TRY(PyValue half_circumference, py_mul(PyValue::floating(3.141592653589793), R));
  PROC_TRY(bool shorter, value_lt(S, half_circumference));
  PROC_CHECK(require(shorter, "the sight distance must be shorter than half the circumference"));
  // The half-angle form (2 R) sin^2(S / (4 R)) keeps its digits for short
  // sight distances, where 1 - cos(S / (2R)) would cancel.
  PROC_TRY(PyValue twice_R, py_mul(PyValue::integer(2), R));
  PROC_TRY(PyValue four_R, py_mul(PyValue::integer(4), R));
  PROC_TRY(PyValue quarter_angle, py_div(S, four_R));
  PROC_TRY(PyValue sine, math_call(qv::MathFunction::Sin, quarter_angle));
  PROC_TRY(PyValue sine_squared, qv::value_square(sine));
  PROC_TRY(PyValue M, py_mul(twice_R, sine_squared));
  PROC_TRY(PyValue M_out, round_result(M));
  return outputs({{"M", M_out}});
}

}  // namespace transport
