/*
 * Checks a list or matrix input and rebuilds it with Float entries. The container is tested first,
 * then the entries in order, then a number list's count, and the new list is built only when all
 * have passed. The matrix reader sends its rows one by one through the number list reader, then
 * compares widths, row count and column count. The first failed test decides the message, so the
 * order of tests is part of the behaviour.
 */
#include "procedures/readers.h"

#include <cmath>
#include <string>

#include "procedures/checks.h"  // is_finite_number
#include "procedures/value_kinds.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/repr.h"

namespace transport {

namespace {

// The refusal, its text made of the parts joined; built only when refusing.
PyError refusal(std::string_view first, std::string_view second, std::string_view third = {},
                std::string_view fourth = {}) {
  std::string text(first);
  text += second;
  text += third;
  text += fourth;
  return PyError::value(std::move(text));
}

// A List or Tuple with 0 < len: the one comparison counts a step.
PyResult<bool> is_non_empty_sequence(const PyValue& value) {
  if (!is_sequence(value)) return false;
  PROC_TRY(PyValue length, qv::value_len(value));
  return qv::value_lt(PyValue::integer(0), length);
}

// len(value) == required, unless required is None.
PyResult<bool> has_required_count(const PyValue& value, const PyValue& required) {
  if (required.is(Kind::None)) return true;
  PROC_TRY(PyValue length, qv::value_len(value));
  return qv::value_eq(length, required);
}

// Finiteness is settled before any sign test, so an infinite entry is refused as not finite
// whatever the flags, and no comparison below meets a NaN.
PyStatus check_entry(std::string_view name, const PyValue& x, Positive positive, NonNegative non_negative) {
  const PyValue zero = PyValue::integer(0);
  // A Float, the usual entry, is answered inline.
  bool finite = x.is(Kind::Float) && std::isfinite(x.as_float());
  // A Float that failed isfinite is already answered; only the other kinds go on to
  // is_finite_number.
  if (!finite && !x.is(Kind::Float)) {
    PROC_TRY(bool finite_number, is_finite_number(x));
    finite = finite_number;
  }
  if (!finite) return refusal(name, " must hold finite numbers");
  // Zero is refused here, since 0 < 0 is false, but passes the non-negative rule below, since 0 <=
  // 0 is true.
  if (positive.on) {
    PROC_TRY(bool above_zero, qv::value_lt(zero, x));
    if (!above_zero) return refusal("every entry of ", name, " must be positive");
  }
  if (non_negative.on) {
    PROC_TRY(bool not_below_zero, qv::value_le(zero, x));
    if (!not_below_zero) return refusal("every entry of ", name, " must be zero or positive");
  }
  return qv::ok_status();
}

}  // namespace

ValueResult read_number_list(std::string_view name, PyValue value, PyValue length, Positive positive,
                             NonNegative non_negative) {
  PROC_TRY(bool non_empty, is_non_empty_sequence(value));
  if (!non_empty) return refusal(name, " must be a list of numbers");
  PROC_TRY(qv::ValueVec entries, qv::value_iter_collect(value));
  for (const PyValue& x : entries) PROC_CHECK(check_entry(name, x, positive, non_negative));
  // The count comes after the entries: with length 3 and `positive` on, [1, -2] is refused for its
  // -2, not for having two entries.
  PROC_TRY(bool counted, has_required_count(value, length));
  if (!counted) return refusal(name, " must have ", qv::value_str(length), " entries");
  qv::ValueVec floats;
  floats.reserve(entries.size());
  for (const PyValue& x : entries) {
    if (x.is(Kind::Float)) {
      floats.push_back(x);  // float(x) is x itself
      continue;
    }
    PROC_TRY(PyValue f, qv::builtin_float(x));
    floats.push_back(std::move(f));
  }
  return qv::new_list_value(std::move(floats));
}

ValueResult read_matrix(std::string_view name, PyValue value, PyValue rows, PyValue columns, NonNegative non_negative,
                        Positive positive) {
  PROC_TRY(bool non_empty, is_non_empty_sequence(value));
  if (!non_empty) return refusal(name, " must be a matrix");
  PROC_TRY(qv::ValueVec given_rows, qv::value_iter_collect(value));
  qv::ValueVec read_rows;
  read_rows.reserve(given_rows.size());
  for (PyValue& row : given_rows) {
    // None skips the count for a single row, as widths are compared later. A refusal inside a row
    // carries the matrix's name.
    PROC_TRY(PyValue read, read_number_list(name, std::move(row), PyValue::none(), positive, non_negative));
    read_rows.push_back(std::move(read));
  }
  // Every row read is a non-empty List of its own.
  const std::size_t width = read_rows.front().payload<qv::ListObject>().items.size();
  bool rectangular = true;
  for (const PyValue& row : read_rows) rectangular = rectangular && row.payload<qv::ListObject>().items.size() == width;
  if (!rectangular) return refusal(name, " must be rectangular");
  PyValue matrix = qv::new_list_value(std::move(read_rows));
  // A 2 by 3 matrix asked for as 3 by 2 is refused here for its rows, before its columns are
  // looked at.
  PROC_TRY(bool row_count_ok, has_required_count(matrix, rows));
  if (!row_count_ok) return refusal(name, " must have ", qv::value_str(rows), " rows");
  // All widths are equal by now, so the first row's length stands for the column count.
  PyValue first_row = matrix.payload<qv::ListObject>().items.front();
  PROC_TRY(bool column_count_ok, has_required_count(first_row, columns));
  if (!column_count_ok) return refusal(name, " must have ", qv::value_str(columns), " columns");
  return matrix;
}

}  // namespace transport
