#include "procedures/network/furness.h"

#include <string>
#include <utility>

#include "num/sigfig.h"
#include "procedures/call_notes.h"
#include "procedures/checks.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/convert.h"
#include "py/repr.h"
#include "text/text_util.h"

namespace transport {

namespace {

PyResult<bool> is_positive(const PyValue& x) { return value_lt(PyValue::integer(0), x); }

// Row i scaled to its production: a new row List (the row's own List,
// changed in place, when no one else holds it).
PyStatus scale_row(PyValue& row, const PyValue& production) {
  PROC_TRY(PyValue total, qv::math_fsum(row));
  PROC_TRY(bool positive, is_positive(total));
  PROC_CHECK(require(positive, "every origin needs a positive entry"));
  PROC_TRY(PyValue factor, py_div(production, total));
  if (row.is(Kind::List) && row.refcount() == 1) {
    auto& list = row.payload<qv::ListObject>();
    qv::WriteBorrow write(list.borrow);
    for (PyValue& x : list.items) {
      PROC_TRY(PyValue scaled, py_mul(x, factor));
      x = std::move(scaled);
    }
    return qv::ok_status();
  }
  PROC_TRY(qv::ValueVec entries, qv::value_iter_collect(row));
  for (PyValue& x : entries) {
    PROC_TRY(PyValue scaled, py_mul(x, factor));
    x = std::move(scaled);
  }
  row = qv::new_list_value(std::move(entries));
  return qv::ok_status();
}

// row[j], read directly from a List long enough.
ValueResult column_entry(const PyValue& row, std::size_t j) {
  if (row.is(Kind::List)) {
    const qv::ValueVec& items = row.payload<qv::ListObject>().items;
    if (j < items.size()) return items[j];
  }
  return qv::value_getitem(row, PyValue::integer(static_cast<std::int64_t>(j)));
}

// Column j of the first n rows scaled to its attraction, in place.
PyStatus scale_column(const qv::ValueVec& rows, std::size_t n, std::size_t j, const PyValue& attraction) {
  qv::ValueVec column;
  column.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    PROC_TRY(PyValue x, column_entry(rows[i], j));
    column.push_back(std::move(x));
  }
  PROC_TRY(PyValue total, fsum_of(column));
  PROC_TRY(bool positive, is_positive(total));
  PROC_CHECK(require(positive, "every destination needs a positive entry"));
  PROC_TRY(PyValue factor, py_div(attraction, total));
  for (std::size_t i = 0; i < n; ++i) {
    PROC_TRY(PyValue scaled, py_mul(column[i], factor));
    PROC_CHECK(qv::py_set_item(rows[i], PyValue::integer(static_cast<std::int64_t>(j)), std::move(scaled)));
  }
  return qv::ok_status();
}

// The largest relative deviation of a row total from its production.
ValueResult largest_row_error(const qv::ValueVec& rows, const qv::ValueVec& productions) {
  PyValue err = PyValue::floating(0.0);
  for (std::size_t i = 0; i < productions.size(); ++i) {
    PROC_TRY(PyValue total, qv::math_fsum(rows[i]));
    PROC_TRY(PyValue deviation, py_sub(total, productions[i]));
    PROC_TRY(PyValue magnitude, qv::builtin_abs(deviation));
    PROC_TRY(PyValue relative, py_div(magnitude, productions[i]));
    const PyValue candidates[] = {err, relative};
    PROC_TRY(err, qv::builtin_minmax(candidates, true));
  }
  return err;
}

// The totals a refusal names, as the runtime writes them: enough digits to
// show how far apart they are.
std::string totals_refusal(const PyValue& produced, const PyValue& attracted) {
  return qv::concat({"total productions (", qv::value_str(produced), ") must equal total attractions (",
                     qv::value_str(attracted), ")"});
}

// Two totals as a note writes them: to the 12 significant digits of the
// outputs, or, where those are the same, with every digit as the runtime
// writes them.
PyResult<std::pair<std::string, std::string>> totals_text(const PyValue& first, const PyValue& second) {
  PROC_TRY(double x, qv::value_to_float(first));
  PROC_TRY(double y, qv::value_to_float(second));
  std::pair texts{qv::format_significant(12, x), qv::format_significant(12, y)};
  if (texts.first == texts.second) texts = {qv::value_str(first), qv::value_str(second)};
  return texts;
}

// The attractions scaled to the productions' total. Totals the check accepts
// may still differ by up to 1e-9 of it, which no balancing to 1e-13 can meet:
// the column totals always add up to the attractions' total.
ValueResult scaled_to_total(const PyValue& attractions, const PyValue& produced, const PyValue& attracted) {
  PROC_TRY(PyValue factor, py_div(produced, attracted));
  PROC_TRY(qv::ValueVec entries, qv::value_iter_collect(attractions));
  for (PyValue& x : entries) {
    PROC_TRY(PyValue scaled, py_mul(x, factor));
    x = std::move(scaled);
  }
  return qv::new_list_value(std::move(entries));
}

}  // namespace

ValueResult check_trip_totals(PyValue O, PyValue D, const TotalsWords& words) {
  PROC_TRY(PyValue productions,
           read_number_list("productions", std::move(O), PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue attractions,
           read_number_list("attractions", std::move(D), PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue produced, qv::builtin_sum(productions));
  PROC_TRY(PyValue attracted, qv::builtin_sum(attractions));
  PROC_TRY(PyValue difference, py_sub(produced, attracted));
  PROC_TRY(PyValue gap, qv::builtin_abs(difference));
  PROC_TRY(PyValue produced_again, qv::builtin_sum(productions));
  PROC_TRY(PyValue tolerance, py_mul(PyValue::floating(1e-9), produced_again));
  PROC_TRY(bool equal_totals, value_le(gap, tolerance));
  if (!equal_totals) return PyError::value(totals_refusal(produced, attracted));
  if (qv::value_eq(produced, attracted)) return qv::new_tuple_value({productions, attractions});
  PROC_TRY(PyValue balanced, scaled_to_total(attractions, produced, attracted));
  PROC_TRY(auto texts, totals_text(attracted, produced));
  note_for_answer(qv::concat({"the ", words.columns, " (sum ", texts.first, ") were first scaled to the ", words.rows,
                              "' sum (", texts.second, ")"}));
  return qv::new_tuple_value({productions, balanced});
}

ValueResult read_zone_matrix(std::string_view name, PyValue matrix, const PyValue& O, const PyValue& D) {
  PROC_TRY(PyValue row_count, qv::value_len(O));
  PROC_TRY(PyValue column_count, qv::value_len(D));
  return read_matrix(name, std::move(matrix), row_count, column_count, NonNegative{true}, Positive{false});
}

ValueResult furness(const PyValue& seed, const PyValue& O, const PyValue& D, const PyValue& tol,
                    const PyValue& max_iter) {
  PROC_TRY(qv::ValueVec productions, qv::value_iter_collect(O));
  PROC_TRY(qv::ValueVec attractions, qv::value_iter_collect(D));
  PROC_TRY(qv::ValueVec rows, copied_rows(seed));
  // The callers pass one seed row per production; a short seed fails as
  // indexing past its end would.
  if (rows.size() < productions.size()) return PyError::index_error(static_cast<std::int64_t>(rows.size()));
  PROC_TRY(std::int64_t iterations, qv::value_as_index(max_iter));
  for (std::int64_t r = 1; r <= iterations; ++r) {
    for (std::size_t i = 0; i < productions.size(); ++i) PROC_CHECK(scale_row(rows[i], productions[i]));
    for (std::size_t j = 0; j < attractions.size(); ++j) {
      PROC_CHECK(scale_column(rows, productions.size(), j, attractions[j]));
    }
    PROC_TRY(PyValue err, largest_row_error(rows, productions));
    PROC_TRY(bool converged, value_lt(err, tol));
    if (converged) return qv::new_list_value(std::move(rows));
  }
  return PyError::value("the balancing did not converge");
}

ValueResult rounded_rows(const PyValue& matrix) {
  PROC_TRY(qv::ValueVec rows, qv::value_iter_collect(matrix));
  for (PyValue& row : rows) {
    PROC_TRY(PyValue rounded, round_result(row));
    row = std::move(rounded);
  }
  return qv::new_list_value(std::move(rows));
}

ValueResult transport_furness_balancing(PyValue base, PyValue O, PyValue D) {
  PROC_TRY(PyValue totals, check_trip_totals(std::move(O), std::move(D), {"row totals", "column totals"}));
  PROC_TRY(qv::ValueVec O_and_D, unpack(totals, 2));
  PROC_TRY(PyValue base_matrix, read_zone_matrix("base", std::move(base), O_and_D[0], O_and_D[1]));
  PROC_TRY(PyValue T, furness(base_matrix, O_and_D[0], O_and_D[1], furness_tolerance(), furness_iteration_cap()));
  PROC_TRY(PyValue trips, rounded_rows(T));
  return outputs({{"trips", trips}});
}

}  // namespace transport
