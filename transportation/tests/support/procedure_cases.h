#pragma once
// Table rows for procedure tests: the inputs of one call through the native
// dispatcher and what must come back, each output as its compact JSON text
// (a number at 12 significant digits at most, a list of them, a quoted word)
// or, for a text output, the text itself; or a refusal's message. One runner
// serves every component's tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/write.h"
#include "native/native.h"
#include "procedures/dispatch.h"
#include "py/work_limit.h"

namespace transport::testing {

struct ExpectedOutput {
  std::string symbol;
  std::string text;      // the value's compact JSON text, e.g. "113.471496006", "25.0" or "[0.0,3.0]"
  bool is_text = false;  // a text output, compared as the text itself ("understeer")
};

// A text output, e.g. {"behaviour", "understeer"}.
inline ExpectedOutput text_output(std::string symbol, std::string text) {
  return {std::move(symbol), std::move(text), true};
}

struct ProcedureCase {
  std::string label;
  NativeInputs inputs;
  std::vector<ExpectedOutput> outputs;      // when the procedure computes
  std::optional<std::string> message = std::nullopt;       // when it refuses
  std::optional<std::uint64_t> work_steps = std::nullopt;  // counted operations, where pinned
};

inline ProcedureCase solved(std::string label, NativeInputs inputs, std::vector<ExpectedOutput> outputs,
                            std::optional<std::uint64_t> work_steps = std::nullopt) {
  return {std::move(label), std::move(inputs), std::move(outputs), std::nullopt, work_steps};
}

inline ProcedureCase refused(std::string label, NativeInputs inputs, std::string message) {
  return {std::move(label), std::move(inputs), {}, std::move(message), std::nullopt};
}

// native_dispatch with a result of its own.
inline qv::NativeResult dispatch(std::string_view key, const NativeInputs& inputs) {
  qv::NativeResult result;
  native_dispatch(result, key, inputs);
  return result;
}

// One call under the figure sampler's limit of `allowance` counted
// operations, the limit disarmed again afterwards.
struct LimitedDispatch {
  qv::NativeResult result;
  bool limit_hit = false;
};

inline LimitedDispatch dispatch_with_allowance(std::string_view key, const NativeInputs& inputs,
                                               std::uint64_t allowance) {
  qv::work_limit_arm_allowance(allowance);
  LimitedDispatch run{dispatch(key, inputs), false};
  run.limit_hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return run;
}

inline void expect_output(const qv::OutputRecord& record, const ExpectedOutput& expected) {
  EXPECT_EQ(record.name, expected.symbol);
  if (!expected.is_text) {
    EXPECT_EQ(qv::json_write(record.value), expected.text) << record.name;
    return;
  }
  const std::string* text = record.value.as_string();
  ASSERT_NE(text, nullptr) << record.name << " is not a text";
  EXPECT_EQ(*text, expected.text) << record.name;
}

// Runs the case through native_dispatch and checks every output, the message
// byte for byte, and the work steps where the case pins them.
inline void expect_case(std::string_view key, const ProcedureCase& c) {
  SCOPED_TRACE(std::string(key) + ": " + c.label);
  const std::uint64_t steps_before = qv::work_steps();
  qv::NativeResult result = dispatch(key, c.inputs);
  const std::uint64_t steps = qv::work_steps() - steps_before;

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
  ASSERT_EQ(outputs->records.size(), c.outputs.size());
  for (std::size_t i = 0; i < c.outputs.size(); ++i) expect_output(outputs->records[i], c.outputs[i]);
  if (c.work_steps) {
    EXPECT_EQ(steps, *c.work_steps);
  }
}

}  // namespace transport::testing
