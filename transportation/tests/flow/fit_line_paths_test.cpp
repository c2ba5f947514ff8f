// The least-squares line of the speed-density fits runs on doubles when both
// lists hold Floats alone. That form must agree with the runtime form in the
// line, in its refusals and errors, in the counted steps and in where a work
// limit stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/traffic/speed_density.h"

namespace transport::testing {
namespace {

using qv::PyValue;

PyValue floats(std::initializer_list<double> values) {
  return qv::new_float_list_value(std::vector<double>(values));
}

struct Data {
  const char* what;
  PyValue x, y;
};

std::vector<Data> data_sets() {
  return {
      {"falling speeds", floats({10.0, 25.0, 40.0, 55.0, 70.0, 85.0}), floats({88.0, 79.5, 66.0, 54.25, 41.0, 30.5})},
      {"rising line", floats({0.1, 0.2, 0.3}), floats({0.30000000000000004, 0.6, 0.9})},
      {"no spread in x", floats({4.0, 4.0, 4.0}), floats({1.0, 2.0, 3.0})},
      {"no spread in y", floats({1.0, 2.0, 3.0}), floats({7.0, 7.0, 7.0})},
      {"squares overflow", floats({1e200, -1e200, 3.0}), floats({1.0, 2.0, 3.0})},
      {"spreads underflow", floats({1e-100, 2e-100, 3e-100}), floats({1e-100, 3e-100, 2e-100})},
      {"one pair", floats({1.0}), floats({2.0})},
  };
}

CountedCall line(const Data& d, bool on_values, std::uint64_t allowance = UINT64_MAX) {
  return call_counted([&] { return on_values ? detail::fit_line_on_values(d.x, d.y) : fit_line(d.x, d.y); },
                      allowance);
}

TEST(FitLinePaths, DoublesAndValuesAgreeInLinesErrorsAndSteps) {
  for (const Data& d : data_sets()) {
    SCOPED_TRACE(d.what);
    expect_same_counted_call(line(d, false), line(d, true));
  }
}

TEST(FitLinePaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const Data& d : data_sets()) {
    SCOPED_TRACE(d.what);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return line(d, !on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
