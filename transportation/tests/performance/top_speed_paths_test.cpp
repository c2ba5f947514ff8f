// The top-speed search runs on doubles when every value in it is a Float and
// on runtime values otherwise (here an Int power and efficiency). Both must
// agree in every result, in the counted steps and in where a work limit
// stops them.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/counted_call.h"
#include "procedures/vehicle/performance.h"

namespace transport::testing {
namespace {

using qv::PyValue;

// One call, under a limit of `allowance` counted operations when given.
CountedCall top_speed(const PyValue& P, const PyValue& G, const PyValue& eta, std::uint64_t allowance = UINT64_MAX) {
  return call_counted(
      [&] {
        return transport_top_speed(PyValue::floating(1500.0), P, PyValue::floating(0.3), PyValue::floating(2.2),
                                   PyValue::floating(1.225), PyValue::floating(0.015), G, eta);
      },
      allowance);
}

TEST(TopSpeedPaths, FloatAndIntInputsAgreeInResultsAndSteps) {
  // Level, uphill, and downhill (where the upper end is doubled).
  for (const double grade : {0.0, 0.2, -0.1}) {
    SCOPED_TRACE(grade);
    const PyValue G = PyValue::floating(grade);
    const CountedCall on_doubles = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0));
    const CountedCall on_values = top_speed(PyValue::integer(100000), G, PyValue::integer(1));
    ASSERT_TRUE(on_doubles.result.ok());
    expect_same_counted_call(on_doubles, on_values);
  }
}

TEST(TopSpeedPaths, AWorkLimitStopsBothAtTheSameStep) {
  const PyValue G = PyValue::floating(-0.1);
  const std::uint64_t total = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0)).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const CountedCall on_doubles = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0), allowance);
    const CountedCall on_values = top_speed(PyValue::integer(100000), G, PyValue::integer(1), allowance);
    EXPECT_EQ(on_doubles.limit_hit, allowance < total);
    expect_same_counted_call(on_doubles, on_values);
  }
}

}  // namespace
}  // namespace transport::testing
