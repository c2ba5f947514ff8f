#pragma once
// What the model's native runner hands back to the solve pipeline.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.h"

namespace qv {

// One computed output: the output's symbol and its JSON form (a number, a
// list, or an object with "re" and "im" for a complex number).
struct OutputRecord {
  std::string name;
  JsonValue value;
};

// The procedure computed its outputs. The check value is the largest
// residual the runner found; anything above 1e-9, or NaN, is not shown.
struct NativeOutputs {
  std::vector<OutputRecord> records;
  double check = 0.0;
};

// The procedure refused its inputs ("a must be positive").
struct NativeMessage {
  std::string text;
};

// The runner does not know the key, lacks a required input, or the
// procedure failed unexpectedly.
struct NativeNotHandled {};

struct NativeResult {
  std::variant<NativeNotHandled, NativeOutputs, NativeMessage> state;

  static NativeResult outputs(std::vector<OutputRecord> records, double check) {
    return NativeResult{NativeOutputs{std::move(records), check}};
  }
  static NativeResult message(std::string text) { return NativeResult{NativeMessage{std::move(text)}}; }
  static NativeResult not_handled() { return NativeResult{}; }
};

}  // namespace qv
