#include "procedures/traffic/signal_queues.h"

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// The speed of the wave between a moving state (q, k) and the jam density:
// -q / (k_j - k), negative because it runs upstream.
ValueResult wave_into_jam(const PyValue& q, const PyValue& k, const PyValue& k_j) {
  PROC_TRY(PyValue minus_q, py_neg(q));
  PROC_TRY(PyValue density_gap, py_sub(k_j, k));
  return py_div(minus_q, density_gap);
}

}  // namespace

ValueResult transport_signal_queue_uniform_delay(PyValue lam, PyValue s, PyValue r, PyValue g) {
  PROC_CHECK(check_positive({{"lam", lam}, {"s", s}, {"r", r}, {"g", g}}));
  PROC_TRY(bool undersaturated, value_lt(lam, s));
  PROC_CHECK(require(undersaturated, "the arrival flow must be below the saturation flow"));
  PROC_TRY(PyValue C, py_add(r, g));
  PROC_TRY(PyValue red_arrivals, py_mul(lam, r));
  PROC_TRY(PyValue discharge_margin, py_sub(s, lam));
  PROC_TRY(PyValue t_c, py_div(red_arrivals, discharge_margin));
  // lam C <= s g as a clearance time, with a relative tolerance on the green
  // so that a queue clearing exactly at its end is not lost to rounding.
  PROC_TRY(PyValue tolerance, py_add(PyValue::integer(1), PyValue::floating(1e-12)));
  PROC_TRY(PyValue green_limit, py_mul(g, tolerance));
  PROC_TRY(bool clears, value_le(t_c, green_limit));
  PROC_CHECK(require(clears, "the queue does not clear within the green (oversaturated: lam C > s g)"));
  PROC_TRY(PyValue x, py_div(lam, s));

  PROC_TRY(PyValue Q_max, py_mul(lam, r));
  PROC_TRY(PyValue Q_max_out, round_result(Q_max));
  PROC_TRY(PyValue t_clear_out, round_result(t_c));
  // Total delay: the triangle between arrivals and departures.
  PROC_TRY(PyValue queue_at_red_end, py_mul(lam, r));
  PROC_TRY(PyValue delay_numerator, py_mul(queue_at_red_end, r));
  PROC_TRY(PyValue spare, py_sub(PyValue::integer(1), x));
  PROC_TRY(PyValue delay_denominator, py_mul(PyValue::integer(2), spare));
  PROC_TRY(PyValue D_total, py_div(delay_numerator, delay_denominator));
  PROC_TRY(PyValue D_total_out, round_result(D_total));
  PROC_TRY(PyValue r_squared, py_mul(r, r));
  PROC_TRY(PyValue twice_C, py_mul(PyValue::integer(2), C));
  PROC_TRY(PyValue spare_again, py_sub(PyValue::integer(1), x));
  PROC_TRY(PyValue per_vehicle_denominator, py_mul(twice_C, spare_again));
  PROC_TRY(PyValue d_uniform, py_div(r_squared, per_vehicle_denominator));
  PROC_TRY(PyValue d_uniform_out, round_result(d_uniform));
  // Vehicles arriving during red or while the queue clears are stopped.
  PROC_TRY(PyValue stopping_window, py_add(r, t_c));
  PROC_TRY(PyValue P_stopped, py_div(stopping_window, C));
  PROC_TRY(PyValue P_stopped_out, round_result(P_stopped));
  return outputs({{"Q_max", Q_max_out},
                  {"t_clear", t_clear_out},
                  {"D_total", D_total_out},
                  {"d_uniform", d_uniform_out},
                  {"P_stopped", P_stopped_out}});
}

ValueResult transport_signal_queue_shockwave(PyValue q_a, PyValue k_a, PyValue k_j, PyValue q_s, PyValue k_s,
                                             PyValue r) {
  PROC_CHECK(check_positive({{"q_a", q_a}, {"k_a", k_a}, {"k_j", k_j}, {"q_s", q_s}, {"k_s", k_s}, {"r", r}}));
  PROC_TRY(bool arrivals_below_jam, value_lt(k_a, k_j));
  bool below_jam = arrivals_below_jam;
  if (below_jam) {
    PROC_TRY(bool discharge_below_jam, value_lt(k_s, k_j));
    below_jam = discharge_below_jam;
  }
  PROC_CHECK(require(below_jam, "the arrival and discharge densities must be below the jam density"));
  PROC_TRY(PyValue w1, wave_into_jam(q_a, k_a, k_j));
  PROC_TRY(PyValue w2, wave_into_jam(q_s, k_s, k_j));
  PROC_TRY(bool discharge_faster, value_lt(w2, w1));
  PROC_CHECK(require(discharge_faster,
                     "the discharge wave must be faster than the queue growth (q_s/(k_j - k_s) > q_a/(k_j - k_a))"));
  // The discharge wave leaves the stop line at the end of red and meets the
  // back of the queue at t after the start of red.
  PROC_TRY(PyValue head_start, py_mul(w2, r));
  PROC_TRY(PyValue closing_speed, py_sub(w2, w1));
  PROC_TRY(PyValue t, py_div(head_start, closing_speed));
  PROC_TRY(PyValue queue_speed, py_neg(w1));
  PROC_TRY(PyValue L_max, py_mul(queue_speed, t));
  PROC_TRY(PyValue L_max_out, round_result(L_max));
  PROC_TRY(PyValue t_max_out, round_result(t));
  PROC_TRY(PyValue w_queue_out, to_kmh(w1));
  PROC_TRY(PyValue w_discharge_out, to_kmh(w2));
  return outputs(
      {{"L_max", L_max_out}, {"t_max", t_max_out}, {"w_queue", w_queue_out}, {"w_discharge", w_discharge_out}});
}

}  // namespace transport
