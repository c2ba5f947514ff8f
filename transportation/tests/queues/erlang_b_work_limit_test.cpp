// The Erlang B recursion on doubles: every one of its counted operations
// checks the work limit, so an allowance short by any number of steps stops
// the call with the limit's error, and the exact allowance lets it finish.
#include <gtest/gtest.h>

#include <cstdint>

#include "procedures/demand_choice/markov_queues.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Outcome {
  qv::PyResult<PyValue> outputs;
  std::uint64_t steps;
  bool limit_hit;
};

Outcome erlang_b(std::int64_t servers, std::uint64_t allowance) {
  qv::work_limit_arm_allowance(allowance);
  const std::uint64_t before = qv::work_steps();
  qv::PyResult<PyValue> result =
      transport_erlang_b_blocking(PyValue::floating(0.5), PyValue::floating(0.125), PyValue::integer(servers));
  const std::uint64_t steps = qv::work_steps() - before;
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return {std::move(result), steps, hit};
}

TEST(ErlangBWorkLimit, EveryStepOfTheRecursionIsCheckedAgainstTheLimit) {
  const std::uint64_t total = erlang_b(10, UINT64_MAX).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const Outcome run = erlang_b(10, allowance);
    const bool short_of_steps = allowance < total;
    EXPECT_EQ(run.limit_hit, short_of_steps);
    EXPECT_EQ(run.outputs.ok(), !short_of_steps);
    // A stopped call spends the allowance and the one step refused.
    EXPECT_EQ(run.steps, short_of_steps ? allowance + 1 : total);
    if (short_of_steps) {
      EXPECT_EQ(run.outputs.error(), qv::work_limit_error());
    }
  }
}

}  // namespace
}  // namespace transport::testing
