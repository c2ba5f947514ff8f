// The top-speed search runs on doubles when every value in it is a Float and
// on runtime values otherwise (here an Int power and efficiency). Both must
// agree in every result, in the counted steps and in where a work limit
// stops them.
#include <gtest/gtest.h>

#include <cstdint>

#include "procedures/vehicle/performance.h"
#include "py/compare.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Outcome {
  qv::PyResult<PyValue> result;
  std::uint64_t steps;
  bool limit_hit;
};

// One call, under a limit of `allowance` counted operations when given.
Outcome top_speed(const PyValue& P, const PyValue& G, const PyValue& eta, std::uint64_t allowance = UINT64_MAX) {
  if (allowance != UINT64_MAX) qv::work_limit_arm_allowance(allowance);
  const std::uint64_t before = qv::work_steps();
  qv::PyResult<PyValue> result =
      transport_top_speed(PyValue::floating(1500.0), P, PyValue::floating(0.3), PyValue::floating(2.2),
                          PyValue::floating(1.225), PyValue::floating(0.015), G, eta);
  const std::uint64_t steps = qv::work_steps() - before;
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return {std::move(result), steps, hit};
}

void expect_same_outcome(const Outcome& on_doubles, const Outcome& on_values) {
  EXPECT_EQ(on_doubles.steps, on_values.steps);
  EXPECT_EQ(on_doubles.limit_hit, on_values.limit_hit);
  ASSERT_EQ(on_doubles.result.ok(), on_values.result.ok());
  if (on_doubles.result.ok()) {
    EXPECT_TRUE(qv::value_eq(*on_doubles.result, *on_values.result));
  } else {
    EXPECT_EQ(on_doubles.result.error(), on_values.result.error());
  }
}

TEST(TopSpeedPaths, FloatAndIntInputsAgreeInResultsAndSteps) {
  // Level, uphill, and downhill (where the upper end is doubled).
  for (const double grade : {0.0, 0.2, -0.1}) {
    SCOPED_TRACE(grade);
    const PyValue G = PyValue::floating(grade);
    const Outcome on_doubles = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0));
    const Outcome on_values = top_speed(PyValue::integer(100000), G, PyValue::integer(1));
    ASSERT_TRUE(on_doubles.result.ok());
    expect_same_outcome(on_doubles, on_values);
  }
}

TEST(TopSpeedPaths, AWorkLimitStopsBothAtTheSameStep) {
  const PyValue G = PyValue::floating(-0.1);
  const std::uint64_t total = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0)).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const Outcome on_doubles = top_speed(PyValue::floating(100000.0), G, PyValue::floating(1.0), allowance);
    const Outcome on_values = top_speed(PyValue::integer(100000), G, PyValue::integer(1), allowance);
    EXPECT_EQ(on_doubles.limit_hit, allowance < total);
    expect_same_outcome(on_doubles, on_values);
  }
}

}  // namespace
}  // namespace transport::testing
