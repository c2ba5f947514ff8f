// Dynamic axle loads of a two-axle vehicle braking at a constant rate.
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/bicycle.h"
#include "procedures/vehicle/dynamics.h"
#include "py/arith.h"
#include "py/compare.h"

namespace transport {

using qv::py_add;
using qv::py_div;
using qv::py_mul;
using qv::py_sub;
using qv::value_lt;

namespace {

// The braking moment's load on the front axle, m a h / L.
ValueResult transferred_load(const PyValue& m, const PyValue& a, const PyValue& h, const PyValue& L) {
  // Multiplies in the same order as the moment term inside W_f, so dW reports the same load that
  // W_f already includes.
  PROC_TRY(PyValue m_a, py_mul(m, a));
  PROC_TRY(PyValue m_a_h, py_mul(m_a, h));
  return py_div(m_a_h, L);
}

}  // namespace

ValueResult transport_braking_weight_transfer(PyValue m, PyValue a, PyValue h, PyValue L, PyValue l_f) {
  PROC_CHECK(check_positive({{"m", m}, {"a", a}, {"h", h}}));
  // Also establishes that L is positive before it is used as a divisor.
  PROC_CHECK(check_axle_position(L, l_f));
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue W, py_mul(m, g));
  PROC_TRY(PyValue l_r, py_sub(L, l_f));
  // W_f = (W l_r + m a h) / L
  PROC_TRY(PyValue static_moment, py_mul(W, l_r));
  PROC_TRY(PyValue m_a, py_mul(m, a));
  PROC_TRY(PyValue m_a_h, py_mul(m_a, h));
  PROC_TRY(PyValue front_moment, py_add(static_moment, m_a_h));
  // If W = 10000, L = 2.5, l_r = 1.5 and m a h = 2500, then W_f = 17500 / 2.5 = 7000: 6000 at rest
  // plus 1000 transferred.
  PROC_TRY(PyValue W_f, py_div(front_moment, L));
  // Taken as the remainder, so the two axle loads add up to W apart from rounding.
  PROC_TRY(PyValue W_r, py_sub(W, W_f));
  // Strict, so a rear load of exactly zero is refused, unlike the lateral procedure, which accepts
  // zero on the inner wheels.
  PROC_TRY(bool rear_on_ground, value_lt(PyValue::integer(0), W_r));
  PROC_CHECK(require(rear_on_ground, "the rear axle would lift off at this deceleration"));
  PROC_TRY(PyValue dW, transferred_load(m, a, h, L));
  PROC_TRY(PyValue front_share, py_div(W_f, W));

  PROC_TRY(PyValue W_f_out, round_result(W_f));
  PROC_TRY(PyValue W_r_out, round_result(W_r));
  PROC_TRY(PyValue dW_out, round_result(dW));
  PROC_TRY(PyValue front_share_out, round_result(front_share));
  return outputs({{"W_f", W_f_out}, {"W_r", W_r_out}, {"dW", dW_out}, {"front_share", front_share_out}});
}

}  // namespace transport
