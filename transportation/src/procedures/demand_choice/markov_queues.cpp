/*
 * Computes steady-state figures for four waiting-line models from an arrival rate, a service rate
 * and, for two of them, a server count. Each entry point validates its inputs first, then derives
 * the load and the measures through the runtime's operators, and rounds only when packing the
 * outputs, so no rounded figure feeds a later formula. Any failing step returns its error at once.
 * The single-server models and the waiting multi-server model require a utilisation below 1
 * because they divide by one minus it; the loss model has no such condition and works through a
 * recursion over the servers.
 */
#include "procedures/demand_choice/markov_queues.h"

#include "procedures/checks.h"
#include "procedures/demand_choice/server_count.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"

namespace transport {

namespace {

constexpr const char* kBelowServiceRate = "the arrival rate must be below the service rate (rho < 1)";

const PyValue kOne = PyValue::integer(1);
const PyValue kTwo = PyValue::integer(2);

// The rates first: every rate finite, then every rate positive.
PyStatus check_rates(const PyValue& lam, const PyValue& mu) { return check_positive({{"lam", lam}, {"mu", mu}}); }

// An error raised by the comparison itself is passed on as it is; the given message is used only
// when the count was compared, or refused for its kind, and found unfit.
PyStatus check_servers(const PyValue& c, std::int64_t upper, const char* message) {
  PROC_TRY(bool whole, is_server_count(c, PyValue::integer(upper)));
  return require(whole, message);
}

// A single server is stable only while arrivals come slower than services.
PyStatus check_single_server_stable(const PyValue& lam, const PyValue& mu) {
  // The comparison is strict: at lam equal to mu both 1 - rho and mu - lam would be zero, and the
  // callers divide by them.
  PROC_TRY(bool stable, value_lt(lam, mu));
  return require(stable, kBelowServiceRate);
}

// B(k) = a B / (k + a B) for k = 1 .. stop - 1 from B = 1.0, on the doubles
// of a Float a: the same four counted steps per server, in the same order,
// and the same double results as the operators on Float values give.
PyResult<double> erlang_b_of_float(double a, std::int64_t stop) {
  // B is the blocking probability with the servers counted so far, starting from none. For a = 2
  // and stop = 3 it goes 1, then 2 / (1 + 2) = 0.6667, then 1.3333 / (2 + 1.3333) = 0.4.
  double B = 1.0;
  for (std::int64_t k = 1; k < stop; ++k) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double numerator = a * B;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    // The product is formed and counted a second time because the general recursion multiplies
    // twice; reusing the numerator would move the point at which the work limit is reached.
    const double a_B = a * B;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double denominator = static_cast<double>(k) + a_B;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    // Mirrors the division operator's error. For a load that is not negative the denominator is at
    // least k, hence at least 1.
    if (denominator == 0.0) return PyError::zero_division();
    B = numerator / denominator;
  }
  return B;
}

// The same recursion on any numbers (an exact a stays exact).
ValueResult erlang_b_of(const PyValue& a, std::int64_t stop) {
  if (a.is(Kind::Float)) {
    PROC_TRY(const double B, erlang_b_of_float(a.as_float(), stop));
    return PyValue::floating(B);
  }
  PyValue B = PyValue::floating(1.0);
  // Every operator call here can fail, so B is replaced only by a completed division; stop - 1
  // rounds are made, one per server.
  for (std::int64_t k = 1; k < stop; ++k) {
    PROC_TRY(PyValue numerator, py_mul(a, B));
    PROC_TRY(PyValue a_B, py_mul(a, B));
    PROC_TRY(PyValue denominator, py_add(PyValue::integer(k), a_B));
    PROC_TRY(B, py_div(numerator, denominator));
  }
  return B;
}

}  // namespace

// For lam = 2 and mu = 4: rho = 0.5, L = 0.5 / 0.5 = 1, Lq = 0.25 / 0.5 = 0.5, W = 1 / 2 = 0.5, Wq
// = 0.5 / 2 = 0.25 and P0 = 0.5. L = lam W holds, which is a quick check after any change.
ValueResult transport_mm1_queue(PyValue lam, PyValue mu) {
  PROC_CHECK(check_rates(lam, mu));
  PROC_CHECK(check_single_server_stable(lam, mu));
  PROC_TRY(PyValue rho, py_div(lam, mu));
  PROC_TRY(PyValue idle, py_sub(kOne, rho));
  PROC_TRY(PyValue L, py_div(rho, idle));
  PROC_TRY(PyValue rho_squared, py_mul(rho, rho));
  // The difference is taken anew for each formula instead of being shared: operators count work
  // steps, so merging the repeats would change the number of steps a call uses.
  PROC_TRY(PyValue idle_again, py_sub(kOne, rho));
  PROC_TRY(PyValue Lq, py_div(rho_squared, idle_again));
  PROC_TRY(PyValue spare_rate, py_sub(mu, lam));
  PROC_TRY(PyValue W, py_div(kOne, spare_rate));
  PROC_TRY(PyValue spare_rate_again, py_sub(mu, lam));
  PROC_TRY(PyValue Wq, py_div(rho, spare_rate_again));
  PROC_TRY(PyValue P0, py_sub(kOne, rho));
  PROC_TRY(PyValue rho_out, round_result(rho));
  PROC_TRY(PyValue L_out, round_result(L));
  PROC_TRY(PyValue Lq_out, round_result(Lq));
  PROC_TRY(PyValue W_out, round_result(W));
  PROC_TRY(PyValue Wq_out, round_result(Wq));
  PROC_TRY(PyValue P0_out, round_result(P0));
  return outputs({{"rho", rho_out}, {"L", L_out}, {"Lq", Lq_out}, {"W", W_out}, {"Wq", Wq_out}, {"P0", P0_out}});
}

// For lam = 2 and mu = 4, rho is 0.5 and Lq = 0.25 / 1 = 0.25, Wq = 0.5 / 4 = 0.125, W = 1.5 / 4 =
// 0.375 and L = 0.25 + 0.5 = 0.75. The queue and the wait are half those of exponential service at
// the same rates.
ValueResult transport_md1_queue(PyValue lam, PyValue mu) {
  PROC_CHECK(check_rates(lam, mu));
  PROC_CHECK(check_single_server_stable(lam, mu));
  PROC_TRY(PyValue rho, py_div(lam, mu));
  // Lq = rho^2 / (2 (1 - rho))
  PROC_TRY(PyValue rho_squared, py_mul(rho, rho));
  PROC_TRY(PyValue idle, py_sub(kOne, rho));
  PROC_TRY(PyValue twice_idle, py_mul(kTwo, idle));
  PROC_TRY(PyValue Lq, py_div(rho_squared, twice_idle));
  // Wq = rho / ((2 mu) (1 - rho))
  PROC_TRY(PyValue twice_mu, py_mul(kTwo, mu));
  PROC_TRY(PyValue idle_for_Wq, py_sub(kOne, rho));
  PROC_TRY(PyValue Wq_denominator, py_mul(twice_mu, idle_for_Wq));
  PROC_TRY(PyValue Wq, py_div(rho, Wq_denominator));
  // W = (2 - rho) / ((2 mu) (1 - rho))
  PROC_TRY(PyValue W_numerator, py_sub(kTwo, rho));
  PROC_TRY(PyValue twice_mu_for_W, py_mul(kTwo, mu));
  PROC_TRY(PyValue idle_for_W, py_sub(kOne, rho));
  PROC_TRY(PyValue W_denominator, py_mul(twice_mu_for_W, idle_for_W));
  PROC_TRY(PyValue W, py_div(W_numerator, W_denominator));
  PROC_TRY(PyValue L, py_add(Lq, rho));
  PROC_TRY(PyValue Lq_out, round_result(Lq));
  PROC_TRY(PyValue Wq_out, round_result(Wq));
  PROC_TRY(PyValue W_out, round_result(W));
  PROC_TRY(PyValue L_out, round_result(L));
  return outputs({{"Lq", Lq_out}, {"Wq", Wq_out}, {"W", W_out}, {"L", L_out}});
}

ValueResult transport_mmc_queue(PyValue lam, PyValue mu, PyValue c) {
  PROC_CHECK(check_rates(lam, mu));
  PROC_CHECK(check_servers(c, 200, "the number of servers must be a whole number from 1 to 200"));
  PROC_TRY(PyValue a, py_div(lam, mu));
  PROC_TRY(PyValue rho, py_div(a, c));
  // Stability is judged on the computed rho itself, the very value subtracted from 1 below, so
  // that difference cannot be zero.
  PROC_TRY(bool stable, value_lt(rho, kOne));
  PROC_CHECK(require(stable, "the arrival rate must be below c mu (rho < 1)"));
  // The Erlang sum of a^k/k! for k < c, each term from the one before, so
  // no factorial or power is ever formed.
  PyValue term = PyValue::floating(1.0);
  // Both start at the k = 0 term, which is 1, so a single server skips the loop and keeps total =
  // 1.
  PyValue total = PyValue::floating(1.0);
  PROC_TRY(const std::int64_t servers, qv::value_as_index(c));
  for (std::int64_t k = 1; k < servers; ++k) {
    PROC_TRY(PyValue ratio, py_div(a, PyValue::integer(k)));
    PROC_TRY(term, py_mul(term, ratio));
    PROC_TRY(total, qv::value_iadd(total, term));
  }
  // The loop leaves term at a^(c-1)/(c-1)!, and one more factor a / c completes the last term. For
  // lam = 3, mu = 2, c = 2: a = 1.5, total = 2.5, tail = 1.125, the weight is 1.125 / 0.25 = 4.5
  // and P_wait = 4.5 / 7 = 0.6429.
  PROC_TRY(PyValue term_times_a, py_mul(term, a));
  PROC_TRY(PyValue tail, py_div(term_times_a, c));  // a^c / c!
  // P_wait = (tail / (1 - rho)) / (total + tail / (1 - rho))
  PROC_TRY(PyValue idle, py_sub(kOne, rho));
  PROC_TRY(PyValue waiting_weight, py_div(tail, idle));
  PROC_TRY(PyValue idle_again, py_sub(kOne, rho));
  PROC_TRY(PyValue waiting_weight_again, py_div(tail, idle_again));
  PROC_TRY(PyValue all_weights, py_add(total, waiting_weight_again));
  PROC_TRY(PyValue P_wait, py_div(waiting_weight, all_weights));
  PROC_TRY(PyValue P_wait_rho, py_mul(P_wait, rho));
  PROC_TRY(PyValue idle_for_Lq, py_sub(kOne, rho));
  PROC_TRY(PyValue Lq, py_div(P_wait_rho, idle_for_Lq));
  // Little's law turns queue length into waiting time; lam was checked positive, so the division
  // is defined. L then adds a, the mean number of busy servers, to Lq.
  PROC_TRY(PyValue Wq, py_div(Lq, lam));
  PROC_TRY(PyValue service_time, py_div(kOne, mu));
  PROC_TRY(PyValue W, py_add(Wq, service_time));
  PROC_TRY(PyValue L, py_add(Lq, a));
  PROC_TRY(PyValue P_wait_out, round_result(P_wait));
  PROC_TRY(PyValue Lq_out, round_result(Lq));
  PROC_TRY(PyValue Wq_out, round_result(Wq));
  PROC_TRY(PyValue W_out, round_result(W));
  PROC_TRY(PyValue L_out, round_result(L));
  return outputs({{"P_wait", P_wait_out}, {"Lq", Lq_out}, {"Wq", Wq_out}, {"W", W_out}, {"L", L_out}});
}

ValueResult transport_erlang_b_blocking(PyValue lam, PyValue mu, PyValue c) {
  PROC_CHECK(check_rates(lam, mu));
  PROC_CHECK(check_servers(c, 1000, "the number of servers must be a whole number from 1 to 1000"));
  PROC_TRY(PyValue a, py_div(lam, mu));
  // B(0) = 1: with no server every arrival is turned away.
  PROC_TRY(PyValue end, py_add(c, kOne));
  PROC_TRY(const std::int64_t stop, qv::value_as_index(end));
  PROC_TRY(PyValue B, erlang_b_of(a, stop));
  PROC_TRY(PyValue unblocked, py_sub(kOne, B));
  PROC_TRY(PyValue carried, py_mul(a, unblocked));
  PROC_TRY(PyValue lost, py_mul(lam, B));
  PROC_TRY(PyValue P_block_out, round_result(B));
  PROC_TRY(PyValue carried_out, round_result(carried));
  // lost is in the unit of lam, per second, so it goes through per_hour to match the name of its
  // output.
  PROC_TRY(PyValue lost_out, per_hour(lost));
  return outputs({{"P_block", P_block_out}, {"carried", carried_out}, {"lost_per_h", lost_out}});
}

}  // namespace transport
