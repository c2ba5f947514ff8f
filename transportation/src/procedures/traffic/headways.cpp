#include "procedures/traffic/headways.h"

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// e^(-q x), with the negation applied to q first.
ValueResult decay(const PyValue& q, const PyValue& x) {
  PROC_TRY(PyValue minus_q, py_neg(q));
  PROC_TRY(PyValue exponent, py_mul(minus_q, x));
  return math_call(qv::MathFunction::Exp, exponent);
}

// Harders: c = q e^(-q t_c) / (1 - e^(-q t_f)), the denominator through
// expm1 so that a light major stream keeps its digits.
ValueResult harders_capacity(const PyValue& q, const PyValue& t_c, const PyValue& t_f) {
  PROC_TRY(PyValue free_share, decay(q, t_c));
  PROC_TRY(PyValue numerator, py_mul(q, free_share));
  PROC_TRY(PyValue minus_q, py_neg(q));
  PROC_TRY(PyValue exponent, py_mul(minus_q, t_f));
  PROC_TRY(PyValue expm1, math_call(qv::MathFunction::Expm1, exponent));
  PROC_TRY(PyValue denominator, py_neg(expm1));
  // q t_f can underflow to zero only for absurdly small inputs; refuse them
  // rather than fail inside the division.
  PROC_CHECK(require(!value_eq(denominator, PyValue::integer(0)), "q t_f is too small to compute the capacity"));
  return py_div(numerator, denominator);
}

// Siegloch: c = e^(-q (t_c - t_f/2)) / t_f, for t_c > t_f / 2.
ValueResult siegloch_capacity(const PyValue& q, const PyValue& t_c, const PyValue& t_f) {
  PROC_TRY(PyValue half_follow_up, py_div(t_f, PyValue::integer(2)));
  PROC_TRY(bool gap_longer, value_lt(half_follow_up, t_c));
  PROC_CHECK(require(gap_longer, "Siegloch's model needs t_c > t_f / 2"));
  PROC_TRY(PyValue half_again, py_div(t_f, PyValue::integer(2)));
  PROC_TRY(PyValue lag, py_sub(t_c, half_again));
  PROC_TRY(PyValue free_share, decay(q, lag));
  return py_div(free_share, t_f);
}

}  // namespace

ValueResult transport_headway_probability(PyValue q, PyValue h, PyValue tau) {
  PROC_CHECK(check_positive({{"q", q}}));
  PROC_CHECK(check_non_negative({{"h", h}, {"tau", tau}}));
  PROC_TRY(PyValue mean_headway, py_div(PyValue::integer(1), q));
  PROC_TRY(bool shorter, value_lt(tau, mean_headway));
  PROC_CHECK(require(shorter, "the minimum headway must be shorter than the mean headway 1/q"));
  // Every headway is at least tau: exact certainties, not rounded values.
  PROC_TRY(bool within_minimum, value_le(h, tau));
  if (within_minimum) return outputs({{"P_ge", PyValue::floating(1.0)}, {"P_lt", PyValue::floating(0.0)}});
  PROC_TRY(PyValue excess, py_sub(h, tau));
  PROC_TRY(PyValue spread, py_sub(mean_headway, tau));
  PROC_TRY(PyValue x, py_div(excess, spread));
  PROC_TRY(PyValue minus_x, py_neg(x));
  PROC_TRY(PyValue survival, math_call(qv::MathFunction::Exp, minus_x));
  PROC_TRY(PyValue p_ge, round_result(survival));
  // The complement through expm1, so that a small P_lt keeps its digits.
  PROC_TRY(PyValue minus_x_again, py_neg(x));
  PROC_TRY(PyValue expm1, math_call(qv::MathFunction::Expm1, minus_x_again));
  PROC_TRY(PyValue shorter_share, py_neg(expm1));
  PROC_TRY(PyValue p_lt, round_result(shorter_share));
  return outputs({{"P_ge", p_ge}, {"P_lt", p_lt}});
}

ValueResult transport_gap_acceptance_capacity(PyValue q, PyValue t_c, PyValue t_f, PyValue model) {
  PROC_CHECK(check_positive({{"q", q}, {"t_c", t_c}, {"t_f", t_f}}));
  // A Str model is compared by its text, as equality of two Strs compares it.
  const bool harders =
      model.is(Kind::Str) ? qv::str_view(model) == "harders" : value_eq(model, qv::new_str_value("harders"));
  PROC_TRY(PyValue c, harders ? harders_capacity(q, t_c, t_f) : siegloch_capacity(q, t_c, t_f));
  PROC_TRY(PyValue c_out, per_hour(c));
  return outputs({{"c", c_out}});
}

}  // namespace transport
