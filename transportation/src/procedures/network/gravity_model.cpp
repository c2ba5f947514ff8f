/*
 * Turns zone totals and a cost matrix into a trip matrix. The inputs are checked, each cost
 * becomes a deterrence weight, the weights times the attractions form a seed, and furness balances
 * that seed to both sets of totals. The totals check comes first because it may rescale the
 * attractions, and both the matrix reader and the seed must work from the lists it returns.
 */
#include "procedures/network/gravity_model.h"

#include "procedures/checks.h"
#include "procedures/network/furness.h"
#include "procedures/network/sequences.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

using Matrix = std::vector<qv::ValueVec>;

PyResult<Matrix> rows_of(const PyValue& matrix) {
  PROC_TRY(qv::ValueVec rows, qv::value_iter_collect(matrix));
  Matrix entries;
  entries.reserve(rows.size());
  for (const PyValue& row : rows) {
    PROC_TRY(qv::ValueVec items, qv::value_iter_collect(row));
    entries.push_back(std::move(items));
  }
  return entries;
}

// c^-beta needs every cost above zero; all costs are compared first.
PyStatus check_power_costs(const Matrix& costs) {
  // Starts true, so a matrix without entries passes. With beta 2, a zero cost would ask for 0^-2,
  // a division by zero, which is why the refusal comes before any power is taken.
  bool all_positive = true;
  for (const qv::ValueVec& row : costs) {
    for (const PyValue& c : row) {
      PROC_TRY(bool positive, value_lt(PyValue::integer(0), c));
      all_positive = all_positive && positive;
    }
  }
  return require(all_positive, "the power deterrence function needs positive costs");
}

// f(c) = c^-beta or exp(-beta c), entry by entry.
PyResult<Matrix> deterrence_matrix(const Matrix& costs, const PyValue& beta, bool power) {
  // Only the power form has this condition: a zero cost is fine in the exponential form, where
  // exp(0) gives weight 1.
  if (power) PROC_CHECK(check_power_costs(costs));
  PROC_TRY(PyValue minus_beta, py_neg(beta));
  Matrix F;
  F.reserve(costs.size());
  for (const qv::ValueVec& row : costs) {
    qv::ValueVec f_row;
    f_row.reserve(row.size());
    for (const PyValue& c : row) {
      if (power) {
        // A cost of 4 with beta 0.5 gives 4^-0.5 = 0.5.
        PROC_TRY(PyValue f, qv::value_pow(c, minus_beta));
        f_row.push_back(std::move(f));
      } else {
        PROC_TRY(PyValue exponent, py_mul(minus_beta, c));
        PROC_TRY(PyValue f, math_call("exp", exponent));
        f_row.push_back(std::move(f));
      }
    }
    F.push_back(std::move(f_row));
  }
  return F;
}

// seed_ij = f_ij D_j; the productions come in with the first row step.
ValueResult seed_of(const Matrix& F, const qv::ValueVec& attractions) {
  // Leaving the productions out changes nothing in the result: furness first divides each row by
  // its own total, so a constant factor on a row cancels. Weights 0.5 and 0.25 with attractions
  // 100 and 200 give the seed row 50, 50.
  qv::ValueVec seed;
  seed.reserve(F.size());
  for (const qv::ValueVec& f_row : F) {
    qv::ValueVec row;
    row.reserve(attractions.size());
    for (std::size_t j = 0; j < attractions.size(); ++j) {
      // Indexing f_row by j relies on read_zone_matrix having matched the cost columns to the
      // attractions.
      PROC_TRY(PyValue weight, py_mul(f_row[j], attractions[j]));
      row.push_back(std::move(weight));
    }
    seed.push_back(qv::new_list_value(std::move(row)));
  }
  return qv::new_list_value(std::move(seed));
}

}  // namespace

ValueResult transport_gravity_model(PyValue O, PyValue D, PyValue costs, PyValue beta, PyValue deterrence) {
  PROC_TRY(PyValue totals, check_trip_totals(std::move(O), std::move(D), {"productions", "attractions"}));
  PROC_TRY(qv::ValueVec O_and_D, unpack(totals, 2));
  PROC_TRY(PyValue cost_matrix, read_zone_matrix("costs", std::move(costs), O_and_D[0], O_and_D[1]));
  PROC_CHECK(check_finite({{"beta", beta}}));
  // Zero is allowed: every weight is then 1 and each seed row is simply the attractions.
  PROC_TRY(bool non_negative, value_le(PyValue::integer(0), beta));
  PROC_CHECK(require(non_negative, "beta must not be negative"));

  // Any value other than "power" selects the exponential form.
  const bool power = value_eq(deterrence, qv::new_str_value("power"));
  PROC_TRY(Matrix cost_rows, rows_of(cost_matrix));
  PROC_TRY(Matrix F, deterrence_matrix(cost_rows, beta, power));
  PROC_TRY(qv::ValueVec attractions, qv::value_iter_collect(O_and_D[1]));
  PROC_TRY(PyValue seed, seed_of(F, attractions));
  // A large beta times cost can underflow, as exp(-1000) is 0.0 in a double; if a whole row does,
  // furness refuses it for want of a positive entry.
  PROC_TRY(PyValue T, furness(seed, O_and_D[0], O_and_D[1], furness_tolerance(), furness_iteration_cap()));
  PROC_TRY(PyValue trips, rounded_rows(T));
  return outputs({{"trips", trips}});
}

}  // namespace transport
