/*
 * Solves a linear least-squares problem by Householder QR: each column is reflected in turn to
 * clear it below the diagonal, the right-hand side gets the same reflections, and back
 * substitution reads the coefficients off the upper triangle. The work runs on plain doubles when
 * all values are Floats and the shapes suffice, and otherwise on runtime values. Both forms do the
 * same arithmetic in the same order, and the double form also checks for a refused step at each
 * counted operation, so a change to one needs its twin in the other. Both work on copies of the
 * inputs.
 */
#include "procedures/network/least_squares.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "procedures/checks.h"
#include "procedures/network/sequences.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

// Shared by the norm test and the zero-diagonal test of both forms, so a refusal reads the same
// whichever form ran.
constexpr const char* kCollinear = "the predictors are collinear";

PyValue I(std::int64_t i) { return PyValue::integer(i); }

// R[i][j] of the working rows, read directly from a List row long enough.
ValueResult entry(const qv::ValueVec& R, std::int64_t i, std::int64_t j) {
  const PyValue& row = R[static_cast<std::size_t>(i)];
  // A negative j must not reach the cast below, where it would become a huge index; value_getitem
  // handles it, as it does short rows and other kinds.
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
  // Rows above k are left out because they already belong to the finished triangle.
  qv::ValueVec squares;
  for (std::int64_t i = k; i < m; ++i) {
    PROC_TRY(PyValue x, entry(R, i, k));
    PROC_TRY(PyValue square, qv::value_pow(x, I(2)));
    squares.push_back(std::move(square));
  }
  PROC_TRY(PyValue sum, fsum_of(std::move(squares)));
  return math_call(qv::MathFunction::Sqrt, sum);
}

// max(1.0, the largest |R[i][k]| over every row): the collinearity test's
// scale, never below 1 so that tiny columns meet an absolute floor.
ValueResult column_scale(const qv::ValueVec& R, std::int64_t k, std::int64_t m) {
  qv::ValueVec magnitudes;
  // Unlike column_norm this includes the rows above k. Reflections keep a column's length, so a
  // column that depends on earlier ones has its size up there and almost nothing left below; the
  // remainder has to be judged against the whole. A largest entry of 5000 gives a threshold of
  // 5e-9.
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
  // The sum is finished before any entry is written, so s comes from the unreflected column. For v
  // = (8, 4), vv = 80 and target (3, 4), the sum is 40 and s is 1, which leaves (-5, 0).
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
  // This must pass before row k is read. With more columns than rows, step k = m sums no squares,
  // the norm is 0, and the refusal comes before R[k] would run past the end. Passing also keeps vv
  // above zero, since v[k] is at least as large as the norm.
  PROC_TRY(bool independent, value_lt(threshold, norm));
  PROC_CHECK(require(independent, kCollinear));

  PROC_TRY(PyValue diagonal, entry(R, k, k));
  PROC_TRY(bool non_negative, value_le(I(0), diagonal));
  // alpha, the new diagonal entry, takes the sign opposite to the old one, so that diagonal -
  // alpha adds magnitudes and loses no digits to cancellation. Column (3, 4) has norm 5, so alpha
  // is -5 and v[k] is 8; a diagonal of -3 would give 5 and -8.
  PyValue alpha = norm;
  if (non_negative) {
    PROC_TRY(alpha, py_neg(norm));
  }
  // v has m entries, with zeros before k, so it can be indexed by row number like R and b.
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

  // Starts at k because the columns to the left are already cleared. Column k is itself
  // overwritten in the first pass, which is harmless only because v holds its old entries
  // separately.
  for (std::int64_t j = k; j < n; ++j) {
    PROC_CHECK(reflect(
        v, vv, k, m, [&](std::int64_t i) { return entry(R, i, j); },
        [&](std::int64_t i, PyValue x) {
          return qv::py_set_item(R[static_cast<std::size_t>(i)], I(j), std::move(x));
        }));
  }
  // b must go through the same reflection as R, or the triangle and the right-hand side would no
  // longer describe the same problem.
  return reflect(
      v, vv, k, m, [&](std::int64_t i) { return qv::value_getitem(b, I(i)); },
      [&](std::int64_t i, PyValue x) { return qv::py_set_item(b, I(i), std::move(x)); });
}

// Solves the upper triangle of R for x, from the last coefficient up.
ValueResult back_substitute(const qv::ValueVec& R, const PyValue& b, std::int64_t n) {
  // Row k needs the coefficients after it, hence the downward loop. With rows (2, 1) and (0, 4)
  // and b = (4, 8), x[1] = 8 / 4 = 2, then x[0] = (4 - 1 * 2) / 2 = 1. Entries of b from n on
  // belong to the residual and are not read.
  PROC_TRY(PyValue x, zeros(n));
  for (std::int64_t k = n - 1; k >= 0; --k) {
    PROC_TRY(PyValue diagonal, entry(R, k, k));
    PROC_TRY(PyValue magnitude, qv::builtin_abs(diagonal));
    // Written as 0 < |d|, the test turns away NaN as well as zero.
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

// The same solve on doubles, for a matrix whose rows are Lists of Floats and
// a List of Floats: every counted operation of the runtime form in the same
// order, its errors where it raises them. R is m x n, row by row.
class DoubleSolve {
 public:
  DoubleSolve(std::vector<double> R, std::vector<double> b, std::size_t m, std::size_t n)
      : R_(std::move(R)), b_(std::move(b)), m_(m), n_(n) {}

  // Overwrites R_ and b_ as it goes, so an object can solve only once.
  ValueResult solve() {
    for (std::size_t k = 0; k < n_; ++k) PROC_CHECK(eliminate_column(k));
    return back_substitute();
  }

 private:
  // Row-major: with n_ = 4, at(1, 2) is element 6.
  double& at(std::size_t i, std::size_t j) { return R_[i * n_ + j]; }

  // Asked once for each operation the runtime form would count, before the arithmetic is done; a
  // refusal ends the solve with the work limit error.
  static bool step_refused() { return qv::operation_step_refused(); }

  PyResult<double> column_norm(std::size_t k) {
    terms_.clear();
    for (std::size_t i = k; i < m_; ++i) {
      // float_square can return an error, as value_pow can in the runtime form; a plain product
      // would let an overflow pass as infinity.
      PROC_TRY(const double x2, qv::float_square(at(i, k)));
      terms_.push_back(x2);
    }
    PROC_TRY(const double sum, qv::fsum_of_doubles(terms_));
    PROC_TRY(PyValue root, math_call(qv::MathFunction::Sqrt, PyValue::floating(sum)));
    return root.as_float();
  }

  // max() keeps the first largest; each comparison counts.
  static PyResult<double> larger(double best, double candidate) {
    if (step_refused()) return qv::work_limit_error();
    // A tie, or a NaN candidate, leaves best in place.
    return best < candidate ? candidate : best;
  }

  PyResult<double> column_scale(std::size_t k) {
    // Starting from row 0 gives m - 1 comparisons, plus the one against 1.0.
    double largest = std::fabs(at(0, k));
    for (std::size_t i = 1; i < m_; ++i) {
      PROC_TRY(largest, larger(largest, std::fabs(at(i, k))));
    }
    return larger(1.0, largest);
  }

  // The reflection of one column (read and written through `entry`).
  template <class Entry>
  PyStatus reflect(double vv, std::size_t k, Entry entry) {
    terms_.clear();
    for (std::size_t i = k; i < m_; ++i) {
      if (step_refused()) return qv::work_limit_error();
      terms_.push_back(v_[i] * entry(i));
    }
    PROC_TRY(const double sum, qv::fsum_of_doubles(terms_));
    if (step_refused()) return qv::work_limit_error();
    const double twice = 2.0 * sum;
    if (step_refused()) return qv::work_limit_error();
    // Division by zero in C++ would quietly yield an infinity or NaN, so the error of the runtime
    // division is raised by hand.
    if (vv == 0.0) return PyError::zero_division();
    const double s = twice / vv;
    for (std::size_t i = k; i < m_; ++i) {
      // Two checks per entry, one for the product and one for the subtraction, matching py_mul and
      // py_sub in the runtime form.
      if (step_refused()) return qv::work_limit_error();
      const double step = s * v_[i];
      if (step_refused()) return qv::work_limit_error();
      entry(i) = entry(i) - step;
    }
    return qv::ok_status();
  }

  PyStatus eliminate_column(std::size_t k) {
    PROC_TRY(const double norm, column_norm(k));
    PROC_TRY(const double scale, column_scale(k));
    if (step_refused()) return qv::work_limit_error();
    const double threshold = 1e-12 * scale;
    if (step_refused()) return qv::work_limit_error();
    // As in the runtime form, this has to come before at(k, k) is read, since k can equal m_ when
    // there are more columns than rows.
    PROC_CHECK(require(threshold < norm, kCollinear));

    const double diagonal = at(k, k);
    if (step_refused()) return qv::work_limit_error();
    const double alpha = 0.0 <= diagonal ? -norm : norm;
    if (step_refused()) return qv::work_limit_error();  // the zeros List [0.0] * m
    v_.assign(m_, 0.0);
    if (step_refused()) return qv::work_limit_error();
    v_[k] = diagonal - alpha;
    // The column is copied out before the reflections below overwrite it.
    for (std::size_t i = k + 1; i < m_; ++i) v_[i] = at(i, k);
    terms_.clear();
    for (std::size_t i = k; i < m_; ++i) {
      if (step_refused()) return qv::work_limit_error();
      terms_.push_back(v_[i] * v_[i]);
    }
    PROC_TRY(const double vv, qv::fsum_of_doubles(terms_));
    // The lambda returns a reference, so reflect updates R_ in place; the call for b_ after the
    // loop works the same way.
    for (std::size_t j = k; j < n_; ++j) {
      PROC_CHECK(reflect(vv, k, [&](std::size_t i) -> double& { return at(i, j); }));
    }
    return reflect(vv, k, [&](std::size_t i) -> double& { return b_[i]; });
  }

  ValueResult back_substitute() {
    if (step_refused()) return qv::work_limit_error();  // the zeros List [0.0] * n
    std::vector<double> x(n_, 0.0);
    // Counts from n_ - 1 down to 0. The decrement sits in the test because k is unsigned and k >=
    // 0 would always hold.
    for (std::size_t k = n_; k-- > 0;) {
      const double diagonal = at(k, k);
      if (step_refused()) return qv::work_limit_error();
      PROC_CHECK(require(0.0 < std::fabs(diagonal), kCollinear));
      terms_.clear();
      for (std::size_t j = k + 1; j < n_; ++j) {
        if (step_refused()) return qv::work_limit_error();
        terms_.push_back(at(k, j) * x[j]);
      }
      PROC_TRY(const double known_sum, qv::fsum_of_doubles(terms_));
      if (step_refused()) return qv::work_limit_error();
      const double rest = b_[k] - known_sum;
      if (step_refused()) return qv::work_limit_error();
      x[k] = rest / diagonal;
    }
    return qv::new_float_list_value(x);
  }

  // After elimination only the diagonal and what lies above it is meaningful; entries below hold
  // rounding residue and are not read.
  std::vector<double> R_;
  // May be longer than m_; only the first m_ entries take part.
  std::vector<double> b_;
  std::size_t m_, n_;
  // The reflection vector of the current step, rebuilt by eliminate_column and read by each
  // reflect call of that step.
  std::vector<double> v_;
  // Scratch space for the sums. Each user clears it first and must finish its sum before calling
  // another method that fills it.
  std::vector<double> terms_;
};

// The rows of A (each at least n Floats) and y (at least m Floats) as
// doubles, when every value is a Float; nothing otherwise.
std::optional<DoubleSolve> double_solve(const PyValue& A, const PyValue& y) {
  // An empty result is no failure here: it sends the problem to the runtime form, which then gives
  // the answer or the error.
  if (!A.is(Kind::List)) return std::nullopt;
  const qv::ValueVec& rows = A.payload<qv::ListObject>().items;
  if (rows.empty() || !rows[0].is(Kind::List)) return std::nullopt;
  const std::size_t m = rows.size();
  const std::size_t n = rows[0].payload<qv::ListObject>().items.size();
  std::vector<double> R;
  R.reserve(m * n);
  std::vector<double> row;
  for (const PyValue& item : rows) {
    row.clear();
    // The first row sets n. A longer row is cut to n, as the runtime form also ignores the extra
    // entries, while a shorter one is left to that form.
    if (!qv::float_list_items(item, row) || row.size() < n) return std::nullopt;
    R.insert(R.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<double> b;
  if (!qv::float_list_items(y, b) || b.size() < m) return std::nullopt;
  return DoubleSolve(std::move(R), std::move(b), m, n);
}

}  // namespace

ValueResult least_squares_qr(const PyValue& A, const PyValue& y) {
  // A single integer, such as 1 in place of 1.0, is enough to send the whole problem to the
  // runtime form.
  if (std::optional<DoubleSolve> on_doubles = double_solve(A, y)) {
    // value_len and the row copies of the runtime form count no step.
    return on_doubles->solve();
  }
  return detail::least_squares_qr_on_values(A, y);
}

ValueResult detail::least_squares_qr_on_values(const PyValue& A, const PyValue& y) {
  PROC_TRY(PyValue row_count, qv::value_len(A));
  PROC_TRY(PyValue first_row, qv::value_getitem(A, I(0)));
  PROC_TRY(PyValue column_count, qv::value_len(first_row));
  PROC_TRY(const std::int64_t m, qv::value_as_index(row_count));
  PROC_TRY(const std::int64_t n, qv::value_as_index(column_count));

  PROC_TRY(qv::ValueVec R, copied_rows(A));
  // A slice without bounds copies y, which is needed because elimination writes into b.
  PROC_TRY(PyValue b, qv::value_slice(y, std::nullopt, std::nullopt));

  // Columns go strictly left to right: step k counts on the earlier ones being cleared and leaves
  // the rows above k alone.
  for (std::int64_t k = 0; k < n; ++k) PROC_CHECK(eliminate_column(R, b, k, m, n));
  return back_substitute(R, b, n);
}

}  // namespace transport
