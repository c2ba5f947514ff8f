/*
 * Adds up the distance needed to overtake on a two-lane road from four parts and reports the total
 * with each part. Inputs are checked first, because the first part relies on the passed vehicle
 * having a positive speed.
 */
#include "procedures/traffic/passing_sight.h"

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

// With v = 25, m_diff = 5, a = 0.6, t1 = 4, t2 = 9 and d3 = 60, the mean speed is 20 + 1.2 = 21.2,
// so d1 = 84.8, d2 = 225, d4 = 150 and PSD = 519.8.
ValueResult transport_passing_sight_distance(PyValue v, PyValue m_diff, PyValue a, PyValue t1, PyValue t2, PyValue d3) {
  PROC_CHECK(check_positive({{"v", v}, {"a", a}, {"t1", t1}, {"t2", t2}}));
  // These two are tested only for being finite here; their ranges are checked below with messages
  // of their own.
  PROC_CHECK(check_finite({{"m_diff", m_diff}, {"d3", d3}}));
  PROC_TRY(bool gains, value_lt(PyValue::integer(0), m_diff));
  bool difference_fits = gains;
  if (difference_fits) {
    // Equality is refused too, as it would mean passing a standing vehicle.
    PROC_TRY(bool below_speed, value_lt(m_diff, v));
    difference_fits = below_speed;
  }
  PROC_CHECK(require(difference_fits, "the speed difference must be positive and below the passing speed"));
  PROC_TRY(bool clearance_given, value_le(PyValue::integer(0), d3));
  PROC_CHECK(require(clearance_given, "the clearance distance must be zero or positive"));
  // d1: the initial manoeuvre, accelerating from the passed vehicle's speed.
  PROC_TRY(PyValue passed_speed, py_sub(v, m_diff));
  PROC_TRY(PyValue a_t1, py_mul(a, t1));
  PROC_TRY(PyValue speed_gain, py_div(a_t1, PyValue::integer(2)));
  PROC_TRY(PyValue mean_speed, py_add(passed_speed, speed_gain));
  PROC_TRY(PyValue d1, py_mul(t1, mean_speed));
  PROC_TRY(PyValue d2, py_mul(v, t2));
  // d4: the opposing vehicle covers two thirds of d2 meanwhile.
  PROC_TRY(PyValue twice_d2, py_mul(PyValue::integer(2), d2));
  PROC_TRY(PyValue d4, py_div(twice_d2, PyValue::integer(3)));
  PROC_TRY(PyValue d1_d2, py_add(d1, d2));
  PROC_TRY(PyValue d1_d2_d3, py_add(d1_d2, d3));
  PROC_TRY(PyValue PSD, py_add(d1_d2_d3, d4));
  // The total is rounded from unrounded parts, so it can differ in the last digit from the sum of
  // the rounded ones.
  PROC_TRY(PyValue PSD_out, round_result(PSD));
  PROC_TRY(PyValue d1_out, round_result(d1));
  PROC_TRY(PyValue d2_out, round_result(d2));
  PROC_TRY(PyValue d3_out, round_result(d3));
  PROC_TRY(PyValue d4_out, round_result(d4));
  return outputs({{"PSD", PSD_out}, {"d1", d1_out}, {"d2", d2_out}, {"d3", d3_out}, {"d4", d4_out}});
}

}  // namespace transport
