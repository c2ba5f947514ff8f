#pragma once
// Table rows for the network and demand procedures: typed inputs for one
// call through the native dispatcher and what must come back, each output
// as its compact JSON text (numbers, lists of rows, texts) or a refusal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "procedures/dispatch.h"

namespace transport::testing {

struct NetworkCase {
  std::string label;
  NativeInputs inputs;
  std::vector<std::pair<std::string, std::string>> outputs;  // symbol, JSON text
  std::optional<std::string> message;
  std::optional<std::uint64_t> work_steps;  // counted operations, where pinned
};

inline NetworkCase solved(std::string label, NativeInputs inputs,
                          std::vector<std::pair<std::string, std::string>> outputs,
                          std::optional<std::uint64_t> work_steps = std::nullopt) {
  return {std::move(label), std::move(inputs), std::move(outputs), std::nullopt, work_steps};
}

inline NetworkCase refused(std::string label, NativeInputs inputs, std::string message) {
  return {std::move(label), std::move(inputs), {}, std::move(message), std::nullopt};
}

// Edges written as the text form reads them: "A-B 4, A-C 2.5" or "A-B, B-C".
qv::InputEdges edges(std::string_view text);

// Runs the case through native_dispatch and checks every output's JSON text
// or the message byte for byte, and the work steps where the case pins
// them.
void expect_case(std::string_view key, const NetworkCase& c);

}  // namespace transport::testing
