// Least squares runs on doubles when the matrix and the right-hand side hold
// Floats alone. That form must agree with the runtime form in the solution,
// in its refusals and errors, in the counted steps and in where a work limit
// stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/network/least_squares.h"

namespace transport::testing {
namespace {

using qv::PyValue;

// Solves the same least squares systems through least_squares_qr and through
// detail::least_squares_qr_on_values and requires equal outcomes. Each System holds Floats alone,
// which lets the first call run on doubles. solve wraps either call in call_counted, so that
// results, errors and steps are compared together, first without a tight limit and then under each
// limit.
PyValue floats(std::initializer_list<double> values) {
  return qv::new_float_list_value(std::vector<double>(values));
}

PyValue rows(std::initializer_list<PyValue> items) { return qv::new_list_value(qv::ValueVec(items)); }

struct System {
  const char* what;
  PyValue A, y;
};

std::vector<System> systems() {
  // Besides two solvable systems these hold the awkward ones: a second column twice the first, too
  // few rows, a column of zeros, rows and y longer than needed, and no columns at all. The square
  // of 1e200 would be 1e400, beyond the largest double, so both forms must meet the overflow
  // alike.
  return {
      {"trip generation",
       rows({floats({1.0, 120.0, 300.0}), floats({1.0, 250.0, 420.0}), floats({1.0, 400.0, 380.0}),
             floats({1.0, 180.0, 600.0}), floats({1.0, 520.0, 700.0}), floats({1.0, 300.0, 250.0}),
             floats({1.0, 450.0, 520.0})}),
       floats({1450.0, 2300.0, 3100.0, 2050.0, 4200.0, 2200.0, 3600.0})},
      {"negative diagonal", rows({floats({-2.0, 1.0}), floats({1.0, 3.0}), floats({0.5, -1.0})}),
       floats({1.0, -2.0, 0.25})},
      {"longer rows and y", rows({floats({1.0, 2.0, 9.0}), floats({3.0, 5.0})}), floats({1.0, 2.0, 7.0})},
      {"collinear columns", rows({floats({1.0, 2.0}), floats({2.0, 4.0}), floats({3.0, 6.0})}),
       floats({1.0, 2.0, 3.0})},
      {"fewer rows than columns", rows({floats({1.0, 2.0, 3.0}), floats({4.0, 5.0, 6.0})}), floats({1.0, 2.0})},
      {"zero column", rows({floats({0.0, 1.0}), floats({0.0, 2.0})}), floats({1.0, 2.0})},
      {"squares overflow", rows({floats({1e200, 1.0}), floats({1.0, 2.0})}), floats({1.0, 2.0})},
      {"no columns", rows({floats({}), floats({})}), floats({1.0, 2.0})},
  };
}

CountedCall solve(const System& s, bool on_values, std::uint64_t allowance = UINT64_MAX) {
  return call_counted(
      [&] { return on_values ? detail::least_squares_qr_on_values(s.A, s.y) : least_squares_qr(s.A, s.y); },
      allowance);
}

TEST(LeastSquaresPaths, DoublesAndValuesAgreeInSolutionsErrorsAndSteps) {
  for (const System& s : systems()) {
    SCOPED_TRACE(s.what);
    expect_same_counted_call(solve(s, false), solve(s, true));
  }
}

TEST(LeastSquaresPaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const System& s : systems()) {
    SCOPED_TRACE(s.what);
    // The helper's flag means doubles while solve's means runtime values, hence the negation;
    // without it the two forms would swap places.
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return solve(s, !on_doubles, allowance); });
  }
}

TEST(LeastSquaresPaths, TheInputsAreLeftUnchanged) {
  const System s = systems().front();
  ASSERT_TRUE(solve(s, false).result.ok());
  // Compared with a freshly built system, because comparing s with itself would pass even if the
  // solve had changed it.
  EXPECT_TRUE(qv::value_eq(s.A, systems().front().A));
  EXPECT_TRUE(qv::value_eq(s.y, systems().front().y));
}

}  // namespace
}  // namespace transport::testing
