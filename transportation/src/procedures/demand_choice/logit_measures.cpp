/*
 * Derives two measures from the logit model: how strongly shares respond to an attribute, and what
 * a change of utilities is worth in money. Both procedures check their inputs, run logit_core on
 * unrounded utilities and combine its shares or logsums with a coefficient. Results small enough
 * to be rounding residue are then chopped, and rounding for output comes last.
 */
#include "procedures/demand_choice/logit_measures.h"

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/demand_choice/logit.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"

namespace transport {

namespace {

using qv::ValueVec;

// Elasticities are noise below 1e-12: a probability of exactly 1 or a zero
// coefficient must show 0.0, never a rounding residue or -0.0.
ValueResult chopped(const PyValue& elasticity) { return chop(elasticity, PyValue::floating(1.0)); }

}  // namespace

ValueResult transport_logit_elasticities(PyValue V, PyValue x, PyValue beta) {
  PROC_TRY(V, read_number_list("utilities", V, PyValue::none(), Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(V));
  PROC_TRY(x, read_number_list("x", x, n, Positive{false}, NonNegative{false}));
  // Only finiteness is asked of beta, so zero and either sign are accepted; a zero coefficient
  // gives zero elasticities.
  PROC_CHECK(check_finite({{"beta", beta}}));
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give at least two alternatives"));
  PROC_TRY(PyValue core, logit_core(V));
  // P keeps the List alive while shares refers to its items, and it stays unrounded until both
  // loops have used it.
  const PyValue P = logit_shares(core);
  const ValueVec& attribute = list_items(x);
  const ValueVec& shares = list_items(P);

  ValueVec direct;
  direct.reserve(shares.size());
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // The direct elasticity is beta * x_i * (1 - P_i), the response of an alternative's share to
    // its own attribute. With V = [0, 0], x = [10, 20] and beta = -0.1, both shares are 0.5 and
    // the results are -0.5 and -1.0.
    PROC_TRY(PyValue beta_x, py_mul(beta, attribute[i]));
    PROC_TRY(PyValue others, py_sub(PyValue::integer(1), shares[i]));
    PROC_TRY(PyValue e, py_mul(beta_x, others));
    PROC_TRY(PyValue item, chopped(e));
    direct.push_back(std::move(item));
  }
  ValueVec cross;
  cross.reserve(shares.size());
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // The cross elasticity is -beta * x_i * P_i, the response of any other alternative's share to
    // attribute i. In the logit model it is the same for all the others, so one number per
    // alternative is enough. The example above gives 0.5 and 1.0.
    PROC_TRY(PyValue minus_beta, py_neg(beta));
    PROC_TRY(PyValue minus_beta_x, py_mul(minus_beta, attribute[i]));
    PROC_TRY(PyValue c, py_mul(minus_beta_x, shares[i]));
    PROC_TRY(PyValue item, chopped(c));
    cross.push_back(std::move(item));
  }
  PROC_TRY(PyValue P_out, round_result(P));
  PROC_TRY(PyValue direct_out, round_result(qv::new_list_value(std::move(direct))));
  PROC_TRY(PyValue cross_out, round_result(qv::new_list_value(std::move(cross))));
  return outputs({{"P", P_out}, {"direct", direct_out}, {"cross", cross_out}});
}

ValueResult transport_logsum_user_benefit(PyValue V0, PyValue V1, PyValue beta_cost) {
  PROC_TRY(V0, read_number_list("V0", V0, PyValue::none(), Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(V0));
  // V1 must match V0 in length, as both describe the same alternatives. Two are not required: with
  // a single one the logsum is its utility, and the change is simply V1 - V0.
  PROC_TRY(V1, read_number_list("V1", V1, n, Positive{false}, NonNegative{false}));
  PROC_CHECK(check_finite({{"beta_cost", beta_cost}}));
  // Zero is refused too, which keeps the divisor -beta_cost strictly positive, so a gain in logsum
  // always comes out as a positive benefit.
  PROC_TRY(bool negative, value_lt(beta_cost, PyValue::integer(0)));
  PROC_CHECK(require(negative, "the cost coefficient must be negative (utility falls as cost rises)"));
  PROC_TRY(PyValue core0, logit_core(V0));
  PROC_TRY(PyValue core1, logit_core(V1));
  const PyValue logsum0 = logit_logsum(core0);
  const PyValue logsum1 = logit_logsum(core1);
  // For V0 = [0, 0], V1 = [1, 1] and beta_cost = -0.5, the logsums are 0.6931 and 1.6931, their
  // change is 1, and dividing by 0.5 gives a benefit of 2.
  PROC_TRY(PyValue change, py_sub(logsum1, logsum0));
  PROC_TRY(PyValue money_per_utility, py_neg(beta_cost));
  PROC_TRY(PyValue d, py_div(change, money_per_utility));
  // The surplus change is noise when the logsums differ by no more than
  // 1e-12 of the larger of them (or of 1), in money units.
  PROC_TRY(PyValue magnitude1, qv::builtin_abs(logsum1));
  PROC_TRY(PyValue magnitude0, qv::builtin_abs(logsum0));
  const PyValue candidates[] = {magnitude1, magnitude0, PyValue::floating(1.0)};
  // The 1.0 keeps the noise scale from shrinking to nothing when both logsums are near zero. In
  // the example the largest is 1.6931.
  PROC_TRY(PyValue largest, qv::builtin_minmax(candidates, true));
  PROC_TRY(PyValue money_per_utility_again, py_neg(beta_cost));
  // The scale is divided by the same amount as the change, so the noise test does not depend on
  // the size of beta_cost: here 1.6931 / 0.5 = 3.3863 is set against d = 2, which is kept.
  PROC_TRY(PyValue scale, py_div(largest, money_per_utility_again));
  PROC_TRY(PyValue dCS, chop(d, scale));
  PROC_TRY(PyValue dCS_out, round_result(dCS));
  PROC_TRY(PyValue logsum0_out, round_result(logsum0));
  PROC_TRY(PyValue logsum1_out, round_result(logsum1));
  return outputs({{"dCS", dCS_out}, {"logsum0", logsum0_out}, {"logsum1", logsum1_out}});
}

}  // namespace transport
