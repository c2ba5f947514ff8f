#include "procedures/traffic/arrivals.h"

#include <cstdint>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/value_kinds.h"
#include "py/builtins.h"
#include "py/containers.h"

namespace transport {

namespace {

// k ↦ log P(k) = k log(mu) - mu - lgamma(k + 1). log(mu) counts no step
// and gives the same value every time, so it is taken once; its error, if
// any, is still returned by every evaluation, where log(mu) stood first.
class PoissonLogPmf {
 public:
  explicit PoissonLogPmf(PyValue mu) : mu_(std::move(mu)), log_mu_(math_call(qv::MathFunction::Log, mu_)) {}

  ValueResult operator()(const PyValue& k) const {
    if (!log_mu_) return log_mu_.error();
    if (on_doubles() && k.is(Kind::Int) && k.as_int() < INT64_MAX) {
      PROC_TRY(const double log_p, at(k.as_int()));
      return PyValue::floating(log_p);
    }
    PROC_TRY(PyValue k_log_mu, py_mul(k, log_mu_.value()));
    PROC_TRY(PyValue less_mu, py_sub(k_log_mu, mu_));
    PROC_TRY(PyValue k_plus_one, py_add(k, PyValue::integer(1)));
    PROC_TRY(PyValue log_factorial, math_call(qv::MathFunction::Lgamma, k_plus_one));
    return py_sub(less_mu, log_factorial);
  }

  // Whether at() may stand in for the call: a Float mu with its logarithm.
  bool on_doubles() const { return mu_.is(Kind::Float) && log_mu_ && log_mu_.value().is(Kind::Float); }

  // The same steps on doubles for an Int k below the largest Int (k + 1
  // stays an Int): each counted operation spends its step first, as the
  // operators do, and gives the double they give.
  PyResult<double> at(std::int64_t k) const {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double k_log_mu = static_cast<double>(k) * log_mu_.value().as_float();
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double less_mu = k_log_mu - mu_.as_float();
    if (qv::operation_step_refused()) return qv::work_limit_error();
    PROC_TRY(PyValue log_factorial, math_call(qv::MathFunction::Lgamma, PyValue::integer(k + 1)));
    if (qv::operation_step_refused()) return qv::work_limit_error();
    return less_mu - log_factorial.as_float();
  }

 private:
  PyValue mu_;
  ValueResult log_mu_;
};

ValueResult probability_at(const PoissonLogPmf& log_pmf, const PyValue& k) {
  PROC_TRY(PyValue log_p, log_pmf(k));
  return math_call(qv::MathFunction::Exp, log_p);
}

// P(k) for k = 0 .. n, summed with compensation. Past the expected count
// the terms only fall, so once one is 0.0 the rest add nothing: the sum
// stops there, which keeps a huge n from costing time and memory. The test
// is no counted operation: where it does not fire, the steps are the same.
ValueResult lower_sum(const PoissonLogPmf& log_pmf, const PyValue& mu, const PyValue& n) {
  PROC_TRY(PyValue stop, py_add(n, PyValue::integer(1)));
  PROC_TRY(std::int64_t count, qv::value_as_index(stop));
  PROC_TRY(PyValue mu_float, qv::builtin_float(mu));
  const double expected = mu_float.as_float();
  qv::ValueVec terms;
  for (std::int64_t k = 0; k < count; ++k) {
    PROC_TRY(PyValue term, probability_at(log_pmf, PyValue::integer(k)));
    const bool vanished = term.is(Kind::Float) && term.as_float() == 0.0 && static_cast<double>(k) > expected;
    terms.push_back(std::move(term));
    if (vanished) break;
  }
  return qv::builtin_sum(qv::new_list_value(std::move(terms)));
}

constexpr std::int64_t kMaxTailTerms = 100000;

// The upper tail below on doubles, for a Float mu and an Int n that leaves
// room for every k: the same counted steps in the same order, the same
// doubles.
PyResult<double> upper_tail_on_doubles(const PoissonLogPmf& log_pmf, double mu, std::int64_t n) {
  double tail = 0.0;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  std::int64_t k = n + 1;
  while (true) {
    PROC_TRY(const double log_p, log_pmf.at(k));
    PROC_TRY(const PyValue term_value, math_call(qv::MathFunction::Exp, PyValue::floating(log_p)));
    const double term = term_value.as_float();
    if (qv::operation_step_refused()) return qv::work_limit_error();
    tail = tail + term;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    if (mu < static_cast<double>(k)) {
      if (qv::operation_step_refused()) return qv::work_limit_error();
      const double reference = tail < 1e-300 ? 1e-300 : tail;
      if (qv::operation_step_refused()) return qv::work_limit_error();
      const double negligible = 1e-18 * reference;
      if (qv::operation_step_refused()) return qv::work_limit_error();
      if (term < negligible) break;
    }
    if (qv::operation_step_refused()) return qv::work_limit_error();
    k = k + 1;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const std::int64_t last = n + kMaxTailTerms;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    if (last < k) break;
  }
  return tail;
}

// P(k) for k = n + 1, n + 2, ... until k has passed the expected count and
// a term no longer counts against the tail so far; at most 100000 terms.
ValueResult upper_tail(const PoissonLogPmf& log_pmf, const PyValue& mu, const PyValue& n) {
  if (log_pmf.on_doubles() && n.is(Kind::Int) && n.as_int() < INT64_MAX - 2 * kMaxTailTerms) {
    PROC_TRY(const double tail, upper_tail_on_doubles(log_pmf, mu.as_float(), n.as_int()));
    return PyValue::floating(tail);
  }
  PyValue tail = PyValue::floating(0.0);
  PROC_TRY(PyValue k, py_add(n, PyValue::integer(1)));
  while (true) {
    PROC_TRY(PyValue term, probability_at(log_pmf, k));
    PROC_TRY(tail, qv::value_iadd(tail, term));
    PROC_TRY(bool past_expected, value_lt(mu, k));
    if (past_expected) {
      PROC_TRY(PyValue reference, max_of(tail, PyValue::floating(1e-300)));
      PROC_TRY(PyValue negligible, py_mul(PyValue::floating(1e-18), reference));
      PROC_TRY(bool converged, value_lt(term, negligible));
      if (converged) break;
    }
    PROC_TRY(k, qv::value_iadd(k, PyValue::integer(1)));
    PROC_TRY(PyValue last, py_add(n, PyValue::integer(kMaxTailTerms)));
    PROC_TRY(bool capped, value_lt(last, k));
    if (capped) break;
  }
  return tail;
}

}  // namespace

ValueResult poisson_terms(PyValue mu, PyValue n) {
  const PoissonLogPmf log_pmf(mu);
  PROC_TRY(PyValue p_n, probability_at(log_pmf, n));
  PROC_TRY(PyValue p_le, lower_sum(log_pmf, mu, n));
  PROC_TRY(PyValue tail, upper_tail(log_pmf, mu, n));
  return qv::new_tuple_value({std::move(p_n), std::move(p_le), std::move(tail)});
}

ValueResult transport_poisson_arrivals(PyValue q, PyValue t, PyValue n) {
  PROC_CHECK(check_positive({{"q", q}, {"t", t}}));
  bool whole = false;
  if (is_whole_kind(n)) {
    PROC_TRY(whole, value_le(PyValue::integer(0), n));
  }
  PROC_CHECK(require(whole, "n must be a whole number >= 0"));
  PROC_TRY(PyValue mu, py_mul(q, t));
  PROC_TRY(bool bounded, value_le(mu, PyValue::integer(1000)));
  PROC_CHECK(require(bounded, "the expected count q t must be at most 1000"));
  PROC_TRY(PyValue terms, poisson_terms(mu, n));
  PROC_TRY(qv::ValueVec parts, qv::value_iter_collect(terms));
  const PyValue& p_n = parts[0];
  PROC_TRY(PyValue at_least, py_add(p_n, parts[2]));
  PROC_TRY(PyValue p_n_out, round_result(p_n));
  PROC_TRY(PyValue p_le_out, round_result(parts[1]));
  PROC_TRY(PyValue p_ge_out, round_result(at_least));
  return outputs({{"P_n", p_n_out}, {"P_le", p_le_out}, {"P_ge", p_ge_out}});
}

}  // namespace transport
