// The coefficient of determination of the trip regression runs on doubles
// when the rows, trips and coefficients are Lists of Floats. That form must
// agree with the runtime form in the value and errors, in the counted steps
// and in where a work limit stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/network/regression.h"

namespace transport::testing {
namespace {

using qv::PyValue;

PyValue floats(std::initializer_list<double> values) {
  return qv::new_float_list_value(std::vector<double>(values));
}

PyValue rows(std::initializer_list<PyValue> items) { return qv::new_list_value(qv::ValueVec(items)); }

struct Fit {
  const char* what;
  PyValue A, y, coef;
};

std::vector<Fit> fits() {
  const PyValue zones = rows({floats({1.0, 120.0, 300.0}), floats({1.0, 250.0, 420.0}), floats({1.0, 400.0, 380.0}),
                              floats({1.0, 180.0, 600.0})});
  return {
      {"four zones", zones, floats({1450.0, 2300.0, 3100.0, 2050.0}), floats({112.5, 6.25, 1.875})},
      {"fewer coefficients than columns", zones, floats({1450.0, 2300.0, 3100.0, 2050.0}), floats({100.0, 7.0})},
      {"more trips than rows", zones, floats({1450.0, 2300.0, 3100.0, 2050.0, 99.0}), floats({112.5, 6.25, 1.875})},
      {"equal trips", zones, floats({5.0, 5.0, 5.0, 5.0}), floats({5.0, 0.0, 0.0})},
      {"squares overflow", rows({floats({1.0}), floats({2.0})}), floats({1e300, -1e300}), floats({1.0})},
  };
}

CountedCall r2(const Fit& f, bool doubles_allowed, std::uint64_t allowance = UINT64_MAX) {
  return call_counted([&] { return detail::coefficient_of_determination(f.A, f.y, f.coef, doubles_allowed); },
                      allowance);
}

TEST(RegressionPaths, DoublesAndValuesAgreeInR2ErrorsAndSteps) {
  for (const Fit& f : fits()) {
    SCOPED_TRACE(f.what);
    expect_same_counted_call(r2(f, true), r2(f, false));
  }
}

TEST(RegressionPaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const Fit& f : fits()) {
    SCOPED_TRACE(f.what);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return r2(f, on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
