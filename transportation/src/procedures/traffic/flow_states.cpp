/*
 * Solves streams whose model parameters are already known: the two states that carry a given flow,
 * the shock between two densities, and the capacity point of three speed-density models. The
 * procedures share no state and do not call one another. Each one checks its inputs, computes in
 * SI numbers through operations that can fail, and scales units only for the outputs, so no
 * rounded value feeds a later step.
 */
#include <array>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/flow_models.h"
#include "procedures/traffic/speed_density.h"
#include "py/compare.h"

namespace transport {

// Both densities are roots of the same quadratic, and each speed follows from the model line. With
// vf = 20, kj = 0.1 and q = 0.32, d = 1 - 1.28 / 2 = 0.36 and r = 0.6, giving k_1 = 0.02 with v_1
// = 16 and k_2 = 0.08 with v_2 = 4; both products return 0.32.
ValueResult transport_greenshields_speed_at_flow(PyValue vf, PyValue kj, PyValue q) {
  PROC_CHECK(check_positive({{"vf", vf}, {"kj", kj}, {"q", q}}));
  const PyValue one = PyValue::integer(1);
  const PyValue two = PyValue::integer(2);
  // d = 1 - 4q / (vf kj), the discriminant of q = vf k (1 - k / kj) in k.
  PROC_TRY(PyValue four_q, py_mul(PyValue::integer(4), q));
  PROC_TRY(PyValue vf_kj, py_mul(vf, kj));
  // Two positive factors can still underflow to a zero product, which would then be the divisor
  // below.
  PROC_CHECK(require(!qv::value_eq(vf_kj, PyValue::integer(0)), "vf kj is too small to compute the capacity"));
  PROC_TRY(PyValue ratio, py_div(four_q, vf_kj));
  PROC_TRY(PyValue d, py_sub(one, ratio));
  // A flow above capacity by rounding noise only still counts as capacity.
  PROC_TRY(PyValue noise, py_neg(PyValue::floating(1e-12)));
  PROC_TRY(bool within_capacity, value_le(noise, d));
  PROC_CHECK(require(within_capacity, "the flow exceeds the capacity vf kj / 4 of this traffic stream"));
  // The tolerance above lets d be slightly negative, so it is raised to zero before the square
  // root. Both roots then meet at kj / 2.
  const std::array<PyValue, 2> zero_or_d{PyValue::floating(0.0), d};
  PROC_TRY(PyValue clamped, qv::builtin_minmax(zero_or_d, true));
  PROC_TRY(PyValue r, math_call(qv::MathFunction::Sqrt, clamped));
  PROC_TRY(PyValue one_plus_r, py_add(one, r));
  // The smaller root as 2q / (vf (1 + r)), free of cancellation.
  PROC_TRY(PyValue two_q, py_mul(two, q));
  PROC_TRY(PyValue vf_one_plus_r, py_mul(vf, one_plus_r));
  PROC_TRY(PyValue k_1, py_div(two_q, vf_one_plus_r));
  // The larger root only adds positive terms, so its direct form needs no rearranging.
  PROC_TRY(PyValue kj_one_plus_r, py_mul(kj, one_plus_r));
  PROC_TRY(PyValue k_2, py_div(kj_one_plus_r, two));
  PROC_TRY(PyValue k_1_share, py_div(k_1, kj));
  PROC_TRY(PyValue v_1_factor, py_sub(one, k_1_share));
  PROC_TRY(PyValue v_1, py_mul(vf, v_1_factor));
  PROC_TRY(PyValue k_2_share, py_div(k_2, kj));
  PROC_TRY(PyValue v_2_factor, py_sub(one, k_2_share));
  PROC_TRY(PyValue v_2, py_mul(vf, v_2_factor));
  PROC_TRY(PyValue k_1_out, per_km(k_1));
  PROC_TRY(PyValue v_1_out, to_kmh(v_1));
  PROC_TRY(PyValue k_2_out, per_km(k_2));
  PROC_TRY(PyValue v_2_out, to_kmh(v_2));
  return outputs({{"k_1", k_1_out}, {"v_1", v_1_out}, {"k_2", k_2_out}, {"v_2", v_2_out}});
}

// The flow difference over the density difference reduces to vf (1 - (k1 + k2) / kj), so nothing
// is divided by k2 - k1. With vf = 20, kj = 0.1, k1 = 0.02 and k2 = 0.05, u = 20 (1 - 0.7) = 6
// m/s.
ValueResult transport_greenshields_shockwave(PyValue vf, PyValue kj, PyValue k1, PyValue k2) {
  PROC_CHECK(check_positive({{"vf", vf}, {"kj", kj}, {"k1", k1}, {"k2", k2}}));
  // k1 < k2 < kj, the second test only when the first holds.
  PROC_TRY(bool ordered, value_lt(k1, k2));
  if (ordered) {
    PROC_TRY(bool below_jam, value_lt(k2, kj));
    ordered = below_jam;
  }
  PROC_CHECK(require(ordered, "a Greenshields shock needs k1 < k2 < kj (a lighter state running into a denser one)"));
  PROC_TRY(PyValue k_sum, py_add(k1, k2));
  PROC_TRY(PyValue k_share, py_div(k_sum, kj));
  PROC_TRY(PyValue factor, py_sub(PyValue::integer(1), k_share));
  PROC_TRY(PyValue u_raw, py_mul(vf, factor));
  // A stationary shock (k1 + k2 = kj) comes out as rounding noise.
  PROC_TRY(PyValue u, chop(u_raw, vf));
  PROC_TRY(PyValue u_out, to_kmh(u));
  PROC_TRY(PyValue u_ms_out, round_result(u));
  return outputs({{"u", u_out}, {"u_ms", u_ms_out}});
}

ValueResult transport_greenshields_capacity(PyValue vf, PyValue kj) {
  PROC_CHECK(check_positive({{"vf", vf}, {"kj", kj}}));
  PROC_TRY(PyValue vf_kj, py_mul(vf, kj));
  PROC_TRY(PyValue q_max, py_div(vf_kj, PyValue::integer(4)));
  PROC_TRY(PyValue k_m, py_div(kj, PyValue::integer(2)));
  PROC_TRY(PyValue v_m, py_div(vf, PyValue::integer(2)));
  PROC_TRY(PyValue q_max_out, per_hour(q_max));
  PROC_TRY(PyValue k_m_out, per_km(k_m));
  PROC_TRY(PyValue v_m_out, to_kmh(v_m));
  return outputs({{"q_max", q_max_out}, {"k_m", k_m_out}, {"v_m", v_m_out}});
}

// The speed at capacity is v0 itself, since ln(kj / k) is 1 there, and it is not among the
// outputs.
ValueResult transport_greenberg_capacity(PyValue v0, PyValue kj) {
  PROC_CHECK(check_positive({{"v0", v0}, {"kj", kj}}));
  // v0 k ln(kj / k) is largest at k = kj / e.
  PROC_TRY(PyValue v0_kj, py_mul(v0, kj));
  PROC_TRY(PyValue q_max, py_div(v0_kj, euler_e()));
  PROC_TRY(PyValue k_m, py_div(kj, euler_e()));
  PROC_TRY(PyValue q_max_out, per_hour(q_max));
  PROC_TRY(PyValue k_m_out, per_km(k_m));
  return outputs({{"q_max", q_max_out}, {"k_m", k_m_out}});
}

ValueResult transport_underwood_capacity(PyValue vf, PyValue k0) {
  PROC_CHECK(check_positive({{"vf", vf}, {"k0", k0}}));
  // vf k exp(-k / k0) is largest at k = k0, where the speed is vf / e.
  PROC_TRY(PyValue vf_k0, py_mul(vf, k0));
  PROC_TRY(PyValue q_max, py_div(vf_k0, euler_e()));
  PROC_TRY(PyValue v_m, py_div(vf, euler_e()));
  PROC_TRY(PyValue q_max_out, per_hour(q_max));
  PROC_TRY(PyValue v_m_out, to_kmh(v_m));
  // The optimum density is the input k0, so it only needs scaling.
  PROC_TRY(PyValue k_m_out, per_km(k0));
  return outputs({{"q_max", q_max_out}, {"v_m", v_m_out}, {"k_m", k_m_out}});
}

}  // namespace transport
