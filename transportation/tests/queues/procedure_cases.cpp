// The work-limit check of the queue and logit tests.
#include "procedure_cases.h"

#include <gtest/gtest.h>

#include <variant>

namespace transport::testing {

// Pins a computation's exact step count by dispatching the same inputs twice, at an allowance that
// must run out and at one step more. Counting a step more or fewer fails one of the two halves.
void expect_stopped_by_work_limit(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance) {
  SCOPED_TRACE(std::string(key) + " under the work limit");
  const LimitedDispatch stopped = dispatch_with_allowance(key, inputs, allowance);
  EXPECT_TRUE(stopped.limit_hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(stopped.result.state));

  const LimitedDispatch computed = dispatch_with_allowance(key, inputs, allowance + 1);
  EXPECT_FALSE(computed.limit_hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(computed.result.state));
}

}  // namespace transport::testing
