#pragma once
// Table rows for vehicle-dynamics procedure tests: the SI inputs of one call
// through the native dispatcher and what must come back, each output as the
// text its JSON value prints as (a number at 12 significant digits at most,
// or a text output such as "understeer"), or a refusal's message.
#include <cstdint>
#include <initializer_list>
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
  std::string text;      // the JSON number's text ("25.0"), or the text itself
  bool is_text = false;  // a JSON string rather than a number
};

// A text output, e.g. {"behaviour", "understeer"}.
inline ExpectedOutput text_output(std::string symbol, std::string text) {
  return {std::move(symbol), std::move(text), true};
}

struct ProcedureCase {
  std::string label;
  NativeInputs inputs;
  std::vector<ExpectedOutput> outputs;      // when the procedure computes
  std::optional<std::string> message;       // when it refuses
  std::optional<std::uint64_t> work_steps;  // counted operations, where pinned
};

inline ProcedureCase solved(std::string label, NativeInputs inputs, std::vector<ExpectedOutput> outputs,
                            std::optional<std::uint64_t> work_steps = std::nullopt) {
  return {std::move(label), std::move(inputs), std::move(outputs), std::nullopt, work_steps};
}

inline ProcedureCase refused(std::string label, NativeInputs inputs, std::string message) {
  return {std::move(label), std::move(inputs), {}, std::move(message), std::nullopt};
}

// Number inputs by symbol, every value a Float as the solve pipeline hands
// numbers on (a bare 1500 would otherwise arrive as an integer).
inline NativeInputs numbers(std::initializer_list<std::pair<const char*, double>> values) {
  NativeInputs inputs;
  for (const auto& [symbol, value] : values) inputs.emplace(symbol, value);
  return inputs;
}

// Runs the case through native_dispatch and checks every output, the message
// byte for byte, and the work steps where the case pins them.
void expect_case(std::string_view key, const ProcedureCase& c);

}  // namespace transport::testing
