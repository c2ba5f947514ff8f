/*
 * Computes choice probabilities for alternatives grouped into nests. The nest numbers and
 * parameters are validated together, because the largest nest number fixes how many parameters are
 * needed. Each nest is then condensed into one inclusive value, the scaled inclusive values go
 * through the plain logit to give nest shares, and each alternative's probability is its share
 * within the nest times the nest's share. Nest numbers count from 1 while the lists holding
 * parameters, inclusive values and shares count from 0, so lookups subtract 1.
 */
#include "procedures/demand_choice/nested_logit.h"

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/demand_choice/logit.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"

namespace transport {

namespace {

using qv::ValueVec;

// Every number tested before the verdict: k == int(k), then 1 <= k.
PyResult<bool> all_nest_numbers_whole(const PyValue& nest) {
  bool all_whole = true;
  for (const PyValue& k : list_items(nest)) {
    // A value such as 2.5 truncates to 2 and fails the equality; 0 passes it but fails the lower
    // bound that follows.
    PROC_TRY(PyValue truncated, qv::builtin_int(k));
    bool passes = value_eq(k, truncated);
    if (passes) {
      PROC_TRY(passes, value_le(PyValue::integer(1), k));
    }
    // There is no early exit: a failed number only clears the flag, and the later ones are still
    // converted and compared, so an error among them still surfaces.
    all_whole = all_whole && passes;
  }
  return all_whole;
}

// Every parameter tested before the verdict: 0 < l, then l <= 1.
PyResult<bool> all_parameters_in_range(const PyValue& lam) {
  bool all_in_range = true;
  for (const PyValue& l : list_items(lam)) {
    // Zero must be refused because the utilities are divided by the parameter.
    PROC_TRY(bool passes, value_lt(PyValue::integer(0), l));
    if (passes) {
      PROC_TRY(passes, value_le(l, PyValue::integer(1)));
    }
    all_in_range = all_in_range && passes;
  }
  return all_in_range;
}

// I_k = m + ln sum exp(V_j / lam_k - m) over the members j of nest k, m the
// largest scaled utility, so no exponential overflows.
ValueResult inclusive_value(const PyValue& V, const PyValue& ks, const PyValue& lam, const PyValue& k) {
  // For members with utilities 1 and 2 and a parameter of 0.5, the scaled values are 2 and 4, m =
  // 4, the sum is exp(-2) + 1 = 1.1353 and the result is 4 + 0.1269 = 4.1269.
  const ValueVec& utilities = list_items(V);
  const ValueVec& nests = list_items(ks);
  ValueVec scaled;
  for (std::size_t i = 0; i < utilities.size(); ++i) {
    if (!value_eq(nests[i], k)) continue;
    PROC_TRY(PyValue index, py_sub(k, PyValue::integer(1)));
    PROC_TRY(PyValue lam_k, qv::value_getitem(lam, index));
    PROC_TRY(PyValue s, py_div(utilities[i], lam_k));
    scaled.push_back(std::move(s));
  }
  PyValue scaled_list = qv::new_list_value(std::move(scaled));
  // A largest item exists only if the nest has a member, which nested_logit_core has ensured for
  // every k from 1 to K.
  PROC_TRY(PyValue m, largest_item(scaled_list));
  ValueVec exponentials;
  for (const PyValue& t : list_items(scaled_list)) {
    PROC_TRY(PyValue shifted, py_sub(t, m));
    PROC_TRY(PyValue e, math_call("exp", shifted));
    exponentials.push_back(std::move(e));
  }
  PROC_TRY(PyValue total, fsum_of(std::move(exponentials)));
  // The largest member contributes exp(0) = 1, so the logarithm's argument does not vanish even
  // when the other terms underflow.
  PROC_TRY(PyValue log_total, math_call("log", total));
  return py_add(m, log_total);
}

}  // namespace

PyValue range_list(std::int64_t step, std::int64_t start, std::int64_t stop) {
  ValueVec values;
  // A zero step would never reach stop. With step -2, start 5 and stop 0 the loop below gives 5,
  // 3, 1.
  if (step == 0) return qv::new_list_value(std::move(values));
  for (std::int64_t v = start; step > 0 ? v < stop : v > stop;) {
    values.push_back(PyValue::integer(v));
    if (__builtin_add_overflow(v, step, &v)) break;  // the next value lies beyond any stop
  }
  return qv::new_list_value(std::move(values));
}

ValueResult nested_logit_core(PyValue nest, PyValue lam, const PyValue& n) {
  PROC_TRY(nest, read_number_list("nest", nest, n, Positive{false}, NonNegative{false}));
  PROC_TRY(bool whole, all_nest_numbers_whole(nest));
  PROC_CHECK(require(whole, "nest numbers must be whole numbers 1, 2, ..."));
  ValueVec nest_numbers;
  for (const PyValue& k : list_items(nest)) {
    // The numbers are known to be whole here, so the conversion only changes their kind, for
    // instance 2.0 to 2.
    PROC_TRY(PyValue number, qv::builtin_int(k));
    nest_numbers.push_back(std::move(number));
  }
  PyValue ks = qv::new_list_value(std::move(nest_numbers));
  PROC_TRY(PyValue K, largest_item(ks));
  // The length of lam is checked against K before the range 1..K is built, so one huge nest number
  // is refused here and not expanded into a huge list.
  PROC_TRY(lam, read_number_list("lam", lam, K, Positive{false}, NonNegative{false}));
  // lam has K entries, so K fits an index from here on.
  PROC_TRY(PyValue K_plus_one, py_add(K, PyValue::integer(1)));
  PROC_TRY(const std::int64_t stop, qv::value_as_index(K_plus_one));
  PROC_TRY(PyValue used, qv::builtin_set(ks));
  PROC_TRY(PyValue numbered, qv::builtin_set(range_list(1, 1, stop)));
  // Nests 1, 3, 3 give K = 3 and the set {1, 3}, which differs from {1, 2, 3}, so the gap at 2 is
  // refused.
  PROC_CHECK(require(value_eq(used, numbered), "every nest 1..K must hold at least one alternative"));
  PROC_TRY(bool in_range, all_parameters_in_range(lam));
  PROC_CHECK(require(in_range, "nest parameters must lie in (0, 1]"));
  return qv::new_tuple_value({std::move(ks), std::move(lam), std::move(K)});
}

ValueResult transport_nested_logit(PyValue V, PyValue nest, PyValue lam) {
  PROC_TRY(V, read_number_list("utilities", V, PyValue::none(), Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(V));
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give at least two alternatives"));
  PROC_TRY(PyValue core, nested_logit_core(std::move(nest), std::move(lam), n));
  // parts refers into the Tuple held by core, so core has to stay alive while parts is read.
  const ValueVec& parts = core.payload<qv::TupleObject>().items;
  const PyValue ks = parts[0];
  const PyValue parameters = parts[1];
  PROC_TRY(const std::int64_t nest_count, qv::value_as_index(parts[2]));

  PyValue I = qv::new_list_value({});
  for (std::int64_t k = 1; k <= nest_count; ++k) {
    PROC_TRY(PyValue I_k, inclusive_value(V, ks, parameters, PyValue::integer(k)));
    // Appending in nest order puts the inclusive value of nest k at index k - 1, where the later
    // lookups expect it.
    PROC_CHECK(append_item(I, std::move(I_k)));
  }
  ValueVec nest_utilities;
  for (std::int64_t k = 0; k < nest_count; ++k) {
    // Multiplying by the parameter undoes the scaling, so the nests compete in the upper logit in
    // the units of the utilities.
    PROC_TRY(PyValue W_k, py_mul(list_items(parameters)[k], list_items(I)[k]));
    nest_utilities.push_back(std::move(W_k));
  }
  PROC_TRY(PyValue upper, logit_core(qv::new_list_value(std::move(nest_utilities))));
  const PyValue P_nest = logit_shares(upper);

  // P_i = P(i | k) P(k), with P(i | k) = exp(V_i / lam_k - I_k).
  const ValueVec& utilities = list_items(V);
  ValueVec P;
  P.reserve(utilities.size());
  for (std::size_t i = 0; i < utilities.size(); ++i) {
    PROC_TRY(PyValue index, py_sub(list_items(ks)[i], PyValue::integer(1)));
    PROC_TRY(PyValue lam_k, qv::value_getitem(parameters, index));
    PROC_TRY(PyValue I_k, qv::value_getitem(I, index));
    PROC_TRY(PyValue P_k, qv::value_getitem(P_nest, index));
    PROC_TRY(PyValue scaled, py_div(utilities[i], lam_k));
    PROC_TRY(PyValue exponent, py_sub(scaled, I_k));
    // Continuing the example with 4.1269, the two members get exp(-2.1269) = 0.1192 and
    // exp(-0.1269) = 0.8808, which sum to 1 within the nest.
    PROC_TRY(PyValue conditional, math_call("exp", exponent));
    PROC_TRY(PyValue P_i, py_mul(conditional, P_k));
    P.push_back(std::move(P_i));
  }
  PROC_TRY(PyValue P_out, round_result(qv::new_list_value(std::move(P))));
  PROC_TRY(PyValue P_nest_out, round_result(P_nest));
  return outputs({{"P", P_out}, {"P_nest", P_nest_out}});
}

}  // namespace transport
