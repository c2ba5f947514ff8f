/*
 * Builds specs and JSON values for the coercion tests and unpacks results, recording a test
 * failure when JSON does not parse or a result is a refusal.
 */
#pragma once
// Small builders for coercion tests.
#include <gtest/gtest.h>

#include <string>

#include "coerce/coerce.h"
#include "json/read.h"

namespace qv::test {

inline JsonValue json(std::string_view text) {
  JsonReadResult read = json_read(text);
  EXPECT_TRUE(read.ok()) << read.error;
  return read.value;
}

inline pack::InputSpec spec_of(std::string type, std::string symbol = "x") {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.type = std::move(type);
  return spec;
}

// The message of a refusal, "<WrongShape>" for WrongShape, "<ok>" otherwise.
inline std::string refusal(const CoerceResult& result) {
  const auto* error = std::get_if<CoerceError>(&result);
  if (!error) return "<ok>";
  return error->message.value_or("<WrongShape>");
}

// Returns a reference into result, so with a temporary it must be used within the same expression.
// The static fallback keeps the reference valid after a failure.
inline const InputValue& accepted(const CoerceResult& result) {
  static const InputValue kNone;
  const auto* value = std::get_if<InputValue>(&result);
  EXPECT_TRUE(value) << refusal(result);
  return value ? *value : kNone;
}

}  // namespace qv::test
