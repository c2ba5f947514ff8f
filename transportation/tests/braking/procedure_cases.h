#pragma once
// Table rows for procedure tests: the inputs of one call through the native
// dispatcher and what must come back, each output as its compact JSON text
// (a number at 12 significant digits at most, or a list of them) or a
// refusal's message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/native.h"
#include "procedures/dispatch.h"

namespace transport::testing {

struct ExpectedOutput {
  std::string symbol;
  std::string json;  // the value's compact JSON text, e.g. "113.471496006", "25.0" or "[0.0,3.0]"
};

struct ProcedureCase {
  std::string label;
  NativeInputs inputs;
  std::vector<ExpectedOutput> outputs;    // when the procedure computes
  std::optional<std::string> message;     // when it refuses
  std::optional<std::uint64_t> work_steps;  // counted operations, where pinned
};

inline ProcedureCase solved(std::string label, NativeInputs inputs, std::vector<ExpectedOutput> outputs,
                            std::optional<std::uint64_t> work_steps = std::nullopt) {
  return {std::move(label), std::move(inputs), std::move(outputs), std::nullopt, work_steps};
}

inline ProcedureCase refused(std::string label, NativeInputs inputs, std::string message) {
  return {std::move(label), std::move(inputs), {}, std::move(message), std::nullopt};
}

// native_dispatch with a result of its own.
qv::NativeResult dispatch(std::string_view key, const NativeInputs& inputs);

// One call under the figure sampler's limit of `allowance` counted
// operations, the limit disarmed again afterwards.
struct LimitedDispatch {
  qv::NativeResult result;
  bool limit_hit = false;
};
LimitedDispatch dispatch_with_allowance(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance);

// Runs the case through native_dispatch and checks every output's JSON text,
// the message byte for byte, and the work steps where the case pins them.
void expect_case(std::string_view key, const ProcedureCase& c);

// A speed in km/h as the SI value the solve pipeline hands on.
inline double kmh(double value) { return value / 3.6; }

}  // namespace transport::testing
