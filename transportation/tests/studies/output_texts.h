/*
 * Compares a procedure's outputs, whatever their type, through their JSON text. A table of cases
 * is walked one by one; each is dispatched, must succeed, and is then matched by name and text in
 * order.
 */
#pragma once
// Outputs that are lists or words as well as numbers: each output is
// compared by its JSON text ("[0.0,20.0]", "\"upstream\"", "68.6").
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "../braking/procedure_cases.h"
#include "json/write.h"

namespace transport::testing {

using OutputTexts = std::vector<std::pair<std::string, std::string>>;

// The expected list must name all outputs in the order the procedure returns them.
struct OutputCase {
  std::string label;
  NativeInputs inputs;
  OutputTexts expected;
};

inline void expect_output_texts(std::string_view key, const NativeInputs& inputs, const OutputTexts& expected) {
  qv::NativeResult result = dispatch(key, inputs);
  const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
  // A failure prints the refusal's message if there is one. The assertion returns from this
  // helper, so the pointer is not used when null.
  ASSERT_NE(outputs, nullptr) << (std::holds_alternative<qv::NativeMessage>(result.state)
                                      ? std::get<qv::NativeMessage>(result.state).text
                                      : std::string("not handled"));
  // Checked before the loop, which indexes both lists by the same position.
  ASSERT_EQ(outputs->records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(outputs->records[i].name, expected[i].first);
    EXPECT_EQ(qv::json_write(outputs->records[i].value), expected[i].second) << expected[i].first;
  }
}

inline void expect_output_cases(std::string_view key, std::span<const OutputCase> cases) {
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.label);
    expect_output_texts(key, c.inputs, c.expected);
  }
}

}  // namespace transport::testing
