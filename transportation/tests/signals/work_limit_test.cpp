// Under the figure sampler's work limit every counted step may be the one
// that stops: the limit's error must leave each procedure unchanged, so the
// capability is not handled rather than answered with a partial result.
#include <gtest/gtest.h>

#include <cstdint>
#include <variant>

#include "../dynamics/procedure_cases.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

// Stops each listed procedure at every step it counts and checks that no answer comes out. An
// example pairs a capability key with inputs that solve; the test first runs it without a limit to
// learn its step count, then repeats it with each smaller allowance. The work limit is state
// outside the result, so a run must arm it, dispatch, take the hit and disarm, in that order.
struct Example {
  const char* key;
  NativeInputs inputs;
};

// The ratios add up to 0.7, below the limits of 0.95 and 1 at which the two signal timing
// procedures refuse.
NativeInputs with_ratios(NativeInputs inputs) {
  inputs.emplace("y", qv::InputVector{0.3, 0.25, 0.15});
  return inputs;
}

TEST(SignalsAndCurvesUnderTheWorkLimit, EveryStepCanStopTheProcedure) {
  // The three curve examples use inputs that the vertical curve cases solve in the "S > L" form.
  const Example examples[] = {
      {"transport_yellow_change_interval", numbers({{"v", 13.88888888888889}, {"t_r", 1}, {"a", 3.05}})},
      {"transport_webster_optimum_cycle", with_ratios(numbers({{"L", 12}}))},
      {"transport_signal_green_splits", with_ratios(numbers({{"C", 90}, {"L", 10}}))},
      {"transport_signal_queue_uniform_delay", numbers({{"lam", 600 / 3600.0}, {"s", 0.5}, {"r", 40}, {"g", 30}})},
      {"transport_signal_queue_shockwave",
       numbers({{"q_a", 1000 / 3600.0}, {"k_a", 0.02}, {"k_j", 0.14}, {"q_s", 0.5}, {"k_s", 0.05}, {"r", 40}})},
      {"transport_sag_curve_headlight", numbers({{"g1", -0.02}, {"g2", 0.02}, {"S", 100}})},
      {"transport_crest_curve_sight_distance", numbers({{"g1", 0.02}, {"g2", -0.01}, {"L", 60}})},
      {"transport_crest_curve_length", numbers({{"g1", 0.01}, {"g2", -0.015}, {"S", 200}})},
      {"transport_passing_sight_distance",
       numbers({{"v", 25}, {"m_diff", 4.166666666666667}, {"a", 0.64}, {"t1", 4.3}, {"t2", 10.4}, {"d3", 60}})},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.key);
    qv::NativeResult result;
    const std::uint64_t before = qv::work_steps();
    native_dispatch(result, example.key, example.inputs);
    // The counter is read before and after, since only the difference belongs to this dispatch.
    const std::uint64_t steps = qv::work_steps() - before;
    // A refusal would end early and give a step count that leaves the later steps untested.
    ASSERT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
    // The range stops short of the full count, because an allowance equal to it lets the procedure
    // finish.
    for (std::uint64_t allowance = 0; allowance < steps; ++allowance) {
      qv::work_limit_arm_allowance(allowance);
      qv::NativeResult limited;
      native_dispatch(limited, example.key, example.inputs);
      const bool hit = qv::work_limit_take_hit();
      // Disarmed before the expectations, so the limit does not carry over into the next unlimited
      // run.
      qv::work_limit_disarm();
      EXPECT_TRUE(hit) << allowance;
      EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(limited.state)) << allowance;
    }
  }
}

}  // namespace
}  // namespace transport::testing
