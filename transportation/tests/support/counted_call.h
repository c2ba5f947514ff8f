#pragma once
// One procedure call with its counted work steps, for tests that run the same
// computation on two forms (plain doubles and runtime values) and require
// them to agree in result, in steps and in where a work limit stops them.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "py/compare.h"
#include "py/value.h"
#include "py/work_limit.h"

namespace transport::testing {

struct CountedCall {
  qv::PyResult<qv::PyValue> result;
  std::uint64_t steps;
  bool limit_hit;
};

// Runs `call` under a limit of `allowance` counted operations when one is given.
template <class Call>
CountedCall call_counted(Call&& call, std::uint64_t allowance = UINT64_MAX) {
  if (allowance != UINT64_MAX) qv::work_limit_arm_allowance(allowance);
  const std::uint64_t before = qv::work_steps();
  qv::PyResult<qv::PyValue> result = std::forward<Call>(call)();
  const std::uint64_t steps = qv::work_steps() - before;
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return {std::move(result), steps, hit};
}

// Value equality compares the doubles inside exactly.
inline void expect_same_counted_call(const CountedCall& on_doubles, const CountedCall& on_values) {
  EXPECT_EQ(on_doubles.steps, on_values.steps);
  EXPECT_EQ(on_doubles.limit_hit, on_values.limit_hit);
  ASSERT_EQ(on_doubles.result.ok(), on_values.result.ok());
  if (on_doubles.result.ok()) {
    EXPECT_TRUE(qv::value_eq(*on_doubles.result, *on_values.result));
  } else {
    EXPECT_EQ(on_doubles.result.error(), on_values.result.error());
  }
}

// Every work limit from none to the whole run stops the doubles form at the
// step where it stops the values form. `call(on_doubles, allowance)` makes
// one counted call of either form.
template <class Call>
void expect_same_stop_under_every_limit(Call&& call) {
  const std::uint64_t total = call(false, UINT64_MAX).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const CountedCall on_doubles = call(true, allowance);
    EXPECT_EQ(on_doubles.limit_hit, allowance < total);
    expect_same_counted_call(on_doubles, call(false, allowance));
  }
}

}  // namespace transport::testing
