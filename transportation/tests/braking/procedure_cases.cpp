/*
 * Runs transport procedures through the native dispatcher and checks a table case against the
 * outcome. The dispatch function turns the dispatcher's out-parameter into a return value, and the
 * other two functions build on it. The step counter and the work limit live outside these
 * functions, so steps are taken as a difference around one run, and an armed allowance is disarmed
 * after its run.
 */
#include "procedure_cases.h"

#include <gtest/gtest.h>

#include <variant>

#include "json/write.h"
#include "procedures/dispatch.h"
#include "py/work_limit.h"

namespace transport::testing {

qv::NativeResult dispatch(std::string_view key, const NativeInputs& inputs) {
  qv::NativeResult result;
  native_dispatch(result, key, inputs);
  return result;
}

LimitedDispatch dispatch_with_allowance(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance) {
  qv::work_limit_arm_allowance(allowance);
  LimitedDispatch run{dispatch(key, inputs), false};
  // The hit is read after the dispatch and before the disarm; the false above only fills the field
  // until then.
  run.limit_hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return run;
}

void expect_case(std::string_view key, const ProcedureCase& c) {
  SCOPED_TRACE(std::string(key) + ": " + c.label);
  const std::uint64_t steps_before = qv::work_steps();
  qv::NativeResult result = dispatch(key, c.inputs);
  const std::uint64_t steps = qv::work_steps() - steps_before;

  // A case with a message returns from this branch, so its work steps are not compared.
  if (c.message) {
    const auto* message = std::get_if<qv::NativeMessage>(&result.state);
    ASSERT_NE(message, nullptr) << "expected the message: " << *c.message;
    EXPECT_EQ(message->text, *c.message);
    return;
  }
  const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
  ASSERT_NE(outputs, nullptr) << (std::holds_alternative<qv::NativeMessage>(result.state)
                                      ? std::get<qv::NativeMessage>(result.state).text
                                      : std::string("not handled"));
  EXPECT_EQ(outputs->check, 0.0);
  // The loop indexes both lists by position, so the sizes must agree first, and the order of the
  // outputs counts as well as their names.
  ASSERT_EQ(outputs->records.size(), c.outputs.size());
  for (std::size_t i = 0; i < c.outputs.size(); ++i) {
    const qv::OutputRecord& record = outputs->records[i];
    EXPECT_EQ(record.name, c.outputs[i].symbol);
    EXPECT_EQ(qv::json_write(record.value), c.outputs[i].json) << record.name;
  }
  if (c.work_steps) {
    EXPECT_EQ(steps, *c.work_steps);
  }
}

}  // namespace transport::testing
