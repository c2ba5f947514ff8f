#include "procedures/network/least_squares.h"

#include <cstdint>

#include "procedures/checks.h"
#include "procedures/network/sequences.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

constexpr const char* kCollinear = "the predictors are collinear";

PyValue I(std::int64_t i) { return PyValue::integer(i); }

// R[i][j] of the working rows, read directly from a List row long enough.
ValueResult entry(const qv::ValueVec& R, std::int64_t i, std::int64_t j) {
  const PyValue& row = R[static_cast<std::size_t>(i)];
  if (row.is(Kind::List) && j >= 0) {
    const qv::ValueVec& items = row.payload<qv::ListObject>().items;
    if (static_cast<std::size_t>(j) < items.size()) return items[static_cast<std::size_t>(j)];
  }
  return qv::value_getitem(row, I(j));
}

// The one-item List [0.0] repeated `count` times.
ValueResult zeros(std::int64_t count) { return py_mul(qv::new_list_value({PyValue::floating(0.0)}), I(count)); }

// sqrt of the sum of R[i][k]^2 over i = k .. m-1.
ValueResult column_norm(const qv::ValueVec& R, std::int64_t k, std::int64_t m) {
  qv::ValueVec squares;
  for (std::int64_t i = k; i < m; ++i) {
    PROC_TRY(PyValue x, entry(R, i, k));
    PROC_TRY(PyValue square, qv::value_pow(x, I(2)));
    squares.push_back(std::move(square));
  }
  PROC_TRY(PyValue sum, fsum_of(std::move(squares)));
  return math_call("sqrt", sum);
}

// max(1.0, the largest |R[i][k]| over every row): the collinearity test's
// scale, never below 1 so that tiny columns meet an absolute floor.
ValueResult column_scale(const qv::ValueVec& R, std::int64_t k, std::int64_t m) {
  qv::ValueVec magnitudes;
  for (std::int64_t i = 0; i < m; ++i) {
    PROC_TRY(PyValue x, entry(R, i, k));
    PROC_TRY(PyValue magnitude, qv::builtin_abs(x));
    magnitudes.push_back(std::move(magnitude));
  }
  const PyValue listed[] = {qv::new_list_value(std::move(magnitudes))};
  PROC_TRY(PyValue largest, qv::builtin_minmax(listed, true));
  const PyValue both[] = {PyValue::floating(1.0), largest};
  return qv::builtin_minmax(both, true);
}

// target[i] -= (2 sum(v[i] target[i]) / vv) v[i] for i = k .. m-1, where
// read(i) gives target[i] and write(i, value) stores it: the column reflected.
template <class Read, class Write>
PyStatus reflect(const qv::ValueVec& v, const PyValue& vv, std::int64_t k, std::int64_t m, Read read, Write write) {
  qv::ValueVec products;
  for (std::int64_t i = k; i < m; ++i) {
    PROC_TRY(PyValue x, read(i));
    PROC_TRY(PyValue product, py_mul(v[static_cast<std::size_t>(i)], x));
    products.push_back(std::move(product));
  }
  PROC_TRY(PyValue sum, fsum_of(std::move(products)));
  PROC_TRY(PyValue twice, py_mul(I(2), sum));
  PROC_TRY(PyValue s, py_div(twice, vv));
  for (std::int64_t i = k; i < m; ++i) {
    PROC_TRY(PyValue x, read(i));
    PROC_TRY(PyValue step, py_mul(s, v[static_cast<std::size_t>(i)]));
    PROC_TRY(PyValue reflected, py_sub(x, step));
    PROC_CHECK(write(i, std::move(reflected)));
  }
  return qv::ok_status();
}

// Step k: the Householder reflection that clears column k below the diagonal,
// applied to columns k .. n-1 of R and to b.
PyStatus eliminate_column(const qv::ValueVec& R, const PyValue& b, std::int64_t k, std::int64_t m, std::int64_t n) {
  PROC_TRY(PyValue norm, column_norm(R, k, m));
  PROC_TRY(PyValue scale, column_scale(R, k, m));
  PROC_TRY(PyValue threshold, py_mul(PyValue::floating(1e-12), scale));
  PROC_TRY(bool independent, value_lt(threshold, norm));
  PROC_CHECK(require(independent, kCollinear));

  PROC_TRY(PyValue diagonal, entry(R, k, k));
  PROC_TRY(bool non_negative, value_le(I(0), diagonal));
  PyValue alpha = norm;
  if (non_negative) {
    PROC_TRY(alpha, py_neg(norm));
  }
  PROC_TRY(PyValue v_list, zeros(m));
  PROC_TRY(qv::ValueVec v, qv::value_iter_collect(v_list));
  PROC_TRY(v[static_cast<std::size_t>(k)], py_sub(diagonal, alpha));
  for (std::int64_t i = k + 1; i < m; ++i) {
    PROC_TRY(v[static_cast<std::size_t>(i)], entry(R, i, k));
  }
  qv::ValueVec squares;
  for (std::int64_t i = k; i < m; ++i) {
    PROC_TRY(PyValue square, py_mul(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i)]));
    squares.push_back(std::move(square));
  }
  PROC_TRY(PyValue vv, fsum_of(std::move(squares)));

  for (std::int64_t j = k; j < n; ++j) {
    PROC_CHECK(reflect(
        v, vv, k, m, [&](std::int64_t i) { return entry(R, i, j); },
        [&](std::int64_t i, PyValue x) {
          return qv::py_set_item(R[static_cast<std::size_t>(i)], I(j), std::move(x));
        }));
  }
  return reflect(
      v, vv, k, m, [&](std::int64_t i) { return qv::value_getitem(b, I(i)); },
      [&](std::int64_t i, PyValue x) { return qv::py_set_item(b, I(i), std::move(x)); });
}

// Solves the upper triangle of R for x, from the last coefficient up.
ValueResult back_substitute(const qv::ValueVec& R, const PyValue& b, std::int64_t n) {
  PROC_TRY(PyValue x, zeros(n));
  for (std::int64_t k = n - 1; k >= 0; --k) {
    PROC_TRY(PyValue diagonal, entry(R, k, k));
    PROC_TRY(PyValue magnitude, qv::builtin_abs(diagonal));
    PROC_TRY(bool nonzero, value_lt(I(0), magnitude));
    PROC_CHECK(require(nonzero, kCollinear));
    qv::ValueVec known;
    for (std::int64_t j = k + 1; j < n; ++j) {
      PROC_TRY(PyValue r, entry(R, k, j));
      PROC_TRY(PyValue xj, qv::value_getitem(x, I(j)));
      PROC_TRY(PyValue product, py_mul(r, xj));
      known.push_back(std::move(product));
    }
    PROC_TRY(PyValue known_sum, fsum_of(std::move(known)));
    PROC_TRY(PyValue bk, qv::value_getitem(b, I(k)));
    PROC_TRY(PyValue rest, py_sub(bk, known_sum));
    PROC_TRY(PyValue xk, py_div(rest, diagonal));
    PROC_CHECK(qv::py_set_item(x, I(k), std::move(xk)));
  }
  return x;
}

}  // namespace

ValueResult least_squares_qr(const PyValue& A, const PyValue& y) {
  PROC_TRY(PyValue row_count, qv::value_len(A));
  PROC_TRY(PyValue first_row, qv::value_getitem(A, I(0)));
  PROC_TRY(PyValue column_count, qv::value_len(first_row));
  PROC_TRY(const std::int64_t m, qv::value_as_index(row_count));
  PROC_TRY(const std::int64_t n, qv::value_as_index(column_count));

  PROC_TRY(qv::ValueVec R, copied_rows(A));
  PROC_TRY(PyValue b, qv::value_slice(y, std::nullopt, std::nullopt));

  for (std::int64_t k = 0; k < n; ++k) PROC_CHECK(eliminate_column(R, b, k, m, n));
  return back_substitute(R, b, n);
}

}  // namespace transport
