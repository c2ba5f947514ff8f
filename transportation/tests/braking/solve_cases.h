#pragma once
// Tests that go through the whole solve: a record's structured example as
// named inputs, named texts as a request, a record by key, and the two checks
// every capability gets (its worked example solves, a refusal reads
// "{display name}: {message}.").
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {

// The named arguments of a structured example "solve('key', v='27.7778 m/s',
// f_r=0.012)", quoted ones as texts and bare ones as numbers.
inline std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  std::size_t at = example.find(',');
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos) break;
    std::string name = example.substr(name_start, equals - name_start);
    if (example[equals + 1] == '\'') {
      const std::size_t close = example.find('\'', equals + 2);
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(equals + 2, close - equals - 2)));
      at = example.find(',', close);
    } else {
      const std::size_t end = example.find_first_of(",)", equals);
      inputs.emplace_back(std::move(name), qv::raw_float(std::stod(example.substr(equals + 1, end - equals - 1))));
      at = example.find(',', equals);
    }
  }
  return inputs;
}

// The model's record of a procedure; a missing one fails the test loudly.
inline const qv::pack::Procedure& record(const std::string& key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  if (procedure == nullptr) throw std::logic_error("no record for " + key);
  return *procedure;
}

// Inputs written as texts with their units, e.g. {{"v", "100 km/h"}}.
inline std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : texts) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

struct SolveOutput {
  std::string symbol;
  std::string text;  // a number's JSON text, or a text output itself
  std::string unit;
};

struct SolveCase {
  std::string key;
  std::vector<SolveOutput> worked_example;  // the structured example's outputs
  std::vector<qv::NamedInput> refused_request;
  std::string refusal;  // the procedure's own message
};

// The record's structured example is SOLVED with the worked example's
// outputs, in order, with their units; the answer's value is the first.
inline void expect_structured_example_solves(const SolveCase& c) {
  SCOPED_TRACE(c.key);
  qv::SolveResponse response =
      qv::solve(model_accessor(), c.key, structured_example_inputs(record(c.key).structured_example));
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  ASSERT_EQ(response.values.size(), c.worked_example.size());
  for (std::size_t i = 0; i < c.worked_example.size(); ++i) {
    const qv::OutputValue& value = response.values[i];
    const SolveOutput& expected = c.worked_example[i];
    EXPECT_EQ(value.name, expected.symbol);
    const std::string* text = value.value.is_string() ? value.value.as_string() : value.value.number_text();
    ASSERT_NE(text, nullptr) << value.name;
    EXPECT_EQ(*text, expected.text) << value.name;
    EXPECT_EQ(value.unit, expected.unit) << value.name;
  }
  EXPECT_EQ(response.value, response.values.front().value.as_double());
}

// The refused request is INVALID_INPUT with the display name before the
// procedure's message and a full stop after it.
inline void expect_refusal(const SolveCase& c) {
  SCOPED_TRACE(c.key);
  qv::SolveResponse response = qv::solve(model_accessor(), c.key, c.refused_request);
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  EXPECT_EQ(response.message, record(c.key).name + ": " + c.refusal + ".");
}

}  // namespace transport::testing
