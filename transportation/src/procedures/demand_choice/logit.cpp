/*
 * Turns a list of utilities into choice shares and their logsum. Both procedures read and check
 * their inputs first, then pass unrounded utilities to logit_core, whose two-item Tuple is taken
 * apart by logit_shares and logit_logsum. One procedure takes the utilities as given; the other
 * first builds them row by row from attributes, coefficients and optional constants. Rounding
 * comes last, and the first failing step ends the call with its error.
 */
#include "procedures/demand_choice/logit.h"

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"

namespace transport {

using qv::ValueVec;

ValueResult logit_core(const PyValue& V) {
  PROC_TRY(PyValue m, largest_item(V));
  PROC_TRY(ValueVec utilities, qv::value_iter_collect(V));
  ValueVec exponentials;
  exponentials.reserve(utilities.size());
  for (const PyValue& v : utilities) {
    // For finite utilities the largest one shifts to 0 and contributes exp(0) = 1, so the sum s is
    // at least 1 and the division below cannot meet a zero. A utility far below the largest may
    // underflow to a share of 0.
    PROC_TRY(PyValue shifted, py_sub(v, m));
    PROC_TRY(PyValue e, math_call("exp", shifted));
    exponentials.push_back(std::move(e));
  }
  PROC_TRY(PyValue s, fsum_of(exponentials));
  ValueVec shares;
  shares.reserve(exponentials.size());
  for (const PyValue& e : exponentials) {
    PROC_TRY(PyValue share, py_div(e, s));
    shares.push_back(std::move(share));
  }
  // Adding m back undoes the shift: for V = [1, 3], m is 3, s = exp(-2) + 1 = 1.1353, the shares
  // are 0.1192 and 0.8808, and the logsum is 3 + 0.1269 = 3.1269.
  PROC_TRY(PyValue log_s, math_call("log", s));
  PROC_TRY(PyValue logsum, py_add(m, log_s));
  return qv::new_tuple_value({qv::new_list_value(std::move(shares)), std::move(logsum)});
}

// The payload is read without a check, so core must be a successful logit_core result; the index
// follows the order in which that Tuple is built.
PyValue logit_shares(const PyValue& core) { return core.payload<qv::TupleObject>().items[0]; }
PyValue logit_logsum(const PyValue& core) { return core.payload<qv::TupleObject>().items[1]; }

ValueResult transport_logit_mode_shares(PyValue V) {
  PROC_TRY(V, read_number_list("utilities", V, PyValue::none(), Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(V));
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give the utilities of at least two alternatives"));
  PROC_TRY(PyValue core, logit_core(V));
  PROC_TRY(PyValue P_out, round_result(logit_shares(core)));
  PROC_TRY(PyValue logsum_out, round_result(logit_logsum(core)));
  return outputs({{"P", P_out}, {"logsum", logsum_out}});
}

ValueResult transport_logit_from_attributes(PyValue X, PyValue beta, PyValue asc) {
  PROC_TRY(X, read_matrix("X", X, PyValue::none(), PyValue::none(), NonNegative{false}, Positive{false}));
  const ValueVec& rows = list_items(X);
  // The first row sets how many coefficients beta must have. This runs before the two-row check,
  // so it relies on read_matrix returning at least one row.
  PROC_TRY(PyValue columns, qv::value_len(rows.front()));
  PROC_TRY(beta, read_number_list("beta", beta, columns, Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(X));
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give at least two alternatives (rows)"));
  if (!qv::value_is(asc, PyValue::none())) {
    PROC_TRY(asc, read_number_list("asc", asc, n, Positive{false}, NonNegative{false}));
  } else {
    // Repeating [0.0] n times gives one zero per row, so the loop below can add a constant without
    // asking whether asc was given.
    PROC_TRY(asc, py_mul(qv::new_list_value({PyValue::floating(0.0)}), n));
  }
  const ValueVec& coefficients = list_items(beta);
  const ValueVec& constants = list_items(asc);
  ValueVec utilities;
  utilities.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ValueVec& attributes = list_items(rows[i]);
    ValueVec terms;
    terms.reserve(coefficients.size());
    // Row items are indexed by the length of beta, which was read to match the first row, so every
    // row must be that long. With row [2, 3], beta [-0.5, 1] and constant 0.2, the terms are -1
    // and 3 and the utility is 2.2.
    for (std::size_t j = 0; j < coefficients.size(); ++j) {
      PROC_TRY(PyValue term, py_mul(attributes[j], coefficients[j]));
      terms.push_back(std::move(term));
    }
    PROC_TRY(PyValue weighted, fsum_of(std::move(terms)));
    PROC_TRY(PyValue utility, py_add(constants[i], weighted));
    utilities.push_back(std::move(utility));
  }
  PyValue V = qv::new_list_value(std::move(utilities));
  PROC_TRY(PyValue core, logit_core(V));
  // V is rounded only for output, after the shares were computed from its full values.
  PROC_TRY(PyValue V_out, round_result(V));
  PROC_TRY(PyValue P_out, round_result(logit_shares(core)));
  return outputs({{"V", V_out}, {"P", P_out}});
}

}  // namespace transport
