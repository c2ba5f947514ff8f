// The quarter-car natural frequencies are computed on doubles for Float
// inputs. That form must agree with the runtime form in the outputs and
// errors, in the counted steps and in where a work limit stops it.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/counted_call.h"
#include "procedures/vehicle/dynamics.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Car {
  const char* what;
  double m_s, m_u, k_s, k_t;
};

const Car kCars[] = {
    {"passenger car", 400.0, 40.0, 20000.0, 200000.0},
    {"soft tyre", 250.5, 35.25, 15000.0, 9000.0},
    {"tiny masses", 1e-170, 1e-170, 1.0, 1.0},
    {"huge stiffness", 1.0, 1.0, 1e200, 1.0},
};

CountedCall frequencies(const Car& c, bool doubles_allowed, std::uint64_t allowance = UINT64_MAX) {
  return call_counted(
      [&] {
        return detail::quarter_car_frequencies(PyValue::floating(c.m_s), PyValue::floating(c.m_u),
                                               PyValue::floating(c.k_s), PyValue::floating(c.k_t), doubles_allowed);
      },
      allowance);
}

TEST(QuarterCarPaths, DoublesAndValuesAgreeInOutputsErrorsAndSteps) {
  for (const Car& c : kCars) {
    SCOPED_TRACE(c.what);
    expect_same_counted_call(frequencies(c, true), frequencies(c, false));
  }
}

TEST(QuarterCarPaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const Car& c : kCars) {
    SCOPED_TRACE(c.what);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return frequencies(c, on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
