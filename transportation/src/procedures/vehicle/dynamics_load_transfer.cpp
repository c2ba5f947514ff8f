// A rigid vehicle rolling about its outer wheels in a steady turn: the split
// of its weight between the sides, and the speed at which it rolls over.
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/dynamics.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// W / 2 - dW, the load left on the inner wheels.
ValueResult inner_load(const PyValue& W, const PyValue& dW) {
  PROC_TRY(PyValue half_W, py_div(W, PyValue::integer(2)));
  return py_sub(half_W, dW);
}

}  // namespace

ValueResult transport_lateral_load_transfer(PyValue m, PyValue a_y, PyValue h, PyValue t_w) {
  PROC_CHECK(check_positive({{"m", m}, {"a_y", a_y}, {"h", h}, {"t_w", t_w}}));
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue W, py_mul(m, g));
  PROC_TRY(PyValue m_a_y, py_mul(m, a_y));
  PROC_TRY(PyValue m_a_y_h, py_mul(m_a_y, h));
  PROC_TRY(PyValue dW, py_div(m_a_y_h, t_w));
  // Exactly zero on the inner wheels is the limit itself, still in contact.
  PROC_TRY(PyValue inner, inner_load(W, dW));
  PROC_TRY(bool in_contact, value_le(PyValue::integer(0), inner));
  PROC_CHECK(require(in_contact, "the inner wheels would lift off (rollover) at this lateral acceleration"));

  PROC_TRY(PyValue half_W, py_div(W, PyValue::integer(2)));
  PROC_TRY(PyValue outer, py_add(half_W, dW));
  PROC_TRY(PyValue W_out, round_result(outer));
  PROC_TRY(PyValue inner_again, inner_load(W, dW));
  PROC_TRY(PyValue inner_chopped, chop(inner_again, W));
  PROC_TRY(PyValue W_in, round_result(inner_chopped));
  PROC_TRY(PyValue dW_out, round_result(dW));
  return outputs({{"W_out", W_out}, {"W_in", W_in}, {"dW", dW_out}});
}

ValueResult transport_rollover_threshold(PyValue t_w, PyValue h, PyValue R, PyValue e) {
  PROC_CHECK(check_positive({{"t_w", t_w}, {"h", h}, {"R", R}}));
  // A bank may lean either way, or be absent.
  PROC_CHECK(check_finite({{"e", e}}));
  PROC_TRY(bool above_minus_one, value_lt(PyValue::integer(-1), e));
  bool within = above_minus_one;
  if (within) {
    PROC_TRY(bool below_one, value_lt(e, PyValue::integer(1)));
    within = below_one;
  }
  PROC_CHECK(require(within, "the superelevation rate must lie between -1 and 1"));
  PROC_TRY(PyValue twice_h, py_mul(PyValue::integer(2), h));
  PROC_TRY(PyValue SSF, py_div(t_w, twice_h));
  PROC_TRY(PyValue SSF_e, py_mul(SSF, e));
  PROC_TRY(bool can_roll, value_lt(SSF_e, PyValue::integer(1)));
  PROC_CHECK(require(can_roll, "this vehicle cannot roll over on this bank (SSF e >= 1)"));
  PROC_TRY(PyValue SSF_plus_e, py_add(SSF, e));
  PROC_TRY(bool upright, value_lt(PyValue::integer(0), SSF_plus_e));
  PROC_CHECK(require(upright, "the bank is so steep the vehicle tips inward at rest"));

  // v = sqrt(g R (SSF + e) / (1 - SSF e)); both factors were tested positive above.
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue g_R, py_mul(g, R));
  PROC_TRY(PyValue SSF_plus_e_again, py_add(SSF, e));
  PROC_TRY(PyValue numerator, py_mul(g_R, SSF_plus_e_again));
  PROC_TRY(PyValue SSF_e_again, py_mul(SSF, e));
  PROC_TRY(PyValue denominator, py_sub(PyValue::integer(1), SSF_e_again));
  PROC_TRY(PyValue radicand, py_div(numerator, denominator));
  PROC_TRY(PyValue v, math_call(qv::MathFunction::Sqrt, radicand));

  PROC_TRY(PyValue SSF_out, round_result(SSF));
  PROC_TRY(PyValue v_out, round_result(v));
  PROC_TRY(PyValue v_kmh_out, to_kmh(v));
  return outputs({{"SSF", SSF_out}, {"v_roll", v_out}, {"v_roll_kmh", v_kmh_out}});
}

}  // namespace transport
