// The table-row runner the braking tests use, shared rather than copied,
// and the work-limit check of the queue and logit tests.
#include "procedure_cases.h"

#include <gtest/gtest.h>

#include <variant>

#include "../braking/procedure_cases.cpp"  // NOLINT(bugprone-suspicious-include)
#include "py/work_limit.h"

namespace transport::testing {

void expect_stopped_by_work_limit(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance) {
  SCOPED_TRACE(std::string(key) + " under the work limit");
  qv::work_limit_arm_allowance(allowance);
  qv::NativeResult stopped = dispatch(key, inputs);
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  EXPECT_TRUE(hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(stopped.state));

  qv::work_limit_arm_allowance(allowance + 1);
  qv::NativeResult computed = dispatch(key, inputs);
  const bool hit_again = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  EXPECT_FALSE(hit_again);
  EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(computed.state));
}

}  // namespace transport::testing
