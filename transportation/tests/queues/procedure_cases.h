#pragma once
// Table rows for the queueing and mode-choice procedure tests: the inputs of
// one call through the native dispatcher and what must come back, each
// output as its compact JSON text ("0.8", "[0.0,3.0]"), or the refusal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coerce/input_value.h"
#include "engine/native.h"
#include "procedures/dispatch.h"

namespace transport::testing {

struct ExpectedOutput {
  std::string symbol;
  std::string json;  // compact JSON text of the value
};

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

// Input makers: a vector, a matrix and an integer as the solve pipeline
// hands them on (a bare 5 would otherwise be a number, a Float).
inline qv::InputValue vec(std::initializer_list<double> items) { return qv::InputVector(items); }
inline qv::InputValue mat(std::initializer_list<qv::InputVector> rows) { return qv::InputMatrix(rows); }
inline qv::InputValue whole(std::int64_t n) { return n; }

// A rate in vehicles per hour as the SI value (per second) the solve
// pipeline hands on.
inline double per_h(double value) { return value / 3600; }

qv::NativeResult dispatch(std::string_view key, const NativeInputs& inputs);

// Runs the case through native_dispatch and checks every output's JSON
// text, the message byte for byte, and the work steps where pinned.
void expect_case(std::string_view key, const ProcedureCase& c);

// The work limit set to `allowance` steps stops the case as not handled
// (never as a user message), and with one step more it computes.
void expect_stopped_by_work_limit(std::string_view key, const NativeInputs& inputs, std::uint64_t allowance);

}  // namespace transport::testing
