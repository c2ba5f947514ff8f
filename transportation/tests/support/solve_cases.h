#pragma once
// Tests that go through the whole solve: a procedure's record, the named
// inputs of its structured example, a request written as the texts a form
// sends ("100 km/h"), and the checks of one capability's solved example and
// refusal.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {

inline const qv::pack::Procedure& record(const std::string& key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  if (procedure == nullptr) throw std::logic_error("no record for " + key);
  return *procedure;
}

inline std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : texts) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

// The named arguments of "solve('key', v='27.7778 m/s', f_r=0.012,
// speeds=[82, 70, 58])": a quoted value as its text, a bracketed list as the
// text of the list, a bare value as a number.
inline std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  std::size_t at = example.find(',');  // the one after the key
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos || equals + 1 >= example.size()) break;
    std::string name = example.substr(name_start, equals - name_start);
    const std::size_t value_start = equals + 1;
    std::size_t end = std::string::npos;  // one past the value
    if (example[value_start] == '\'') {
      const std::size_t close = example.find('\'', value_start + 1);
      if (close == std::string::npos) break;
      end = close + 1;
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(value_start + 1, close - value_start - 1)));
    } else if (example[value_start] == '[') {
      // The matching bracket: a matrix is a list of bracketed rows.
      std::size_t close = value_start;
      for (int depth = 0; close < example.size(); ++close) {
        depth += example[close] == '[' ? 1 : example[close] == ']' ? -1 : 0;
        if (depth == 0) break;
      }
      if (close == example.size()) break;
      end = close + 1;
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(value_start, end - value_start)));
    } else {
      end = example.find_first_of(",)", value_start);
      if (end == std::string::npos) break;
      inputs.emplace_back(std::move(name), qv::raw_float(std::stod(example.substr(value_start, end - value_start))));
    }
    at = example.find(',', end);
  }
  return inputs;
}

struct SolveOutput {
  std::string symbol;
  std::string text;  // a number's JSON text ("25.0"), a list's compact JSON, or a text output itself
  std::string unit;
};

struct SolveCase {
  std::string key;
  std::vector<SolveOutput> worked_example;  // the structured example's outputs
  std::vector<qv::NamedInput> refused_request;
  std::string refusal;  // the procedure's own message
};

// The record's structured example solves to the case's outputs and units,
// and the answer's own value is the primary output, the first one.
inline void expect_structured_example_solved(const SolveCase& c) {
  SCOPED_TRACE(c.key);
  qv::SolveResponse response =
      qv::solve(model_accessor(), c.key, structured_example_inputs(record(c.key).structured_example));
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  ASSERT_EQ(response.values.size(), c.worked_example.size());
  for (std::size_t i = 0; i < c.worked_example.size(); ++i) {
    const qv::OutputValue& value = response.values[i];
    const SolveOutput& expected = c.worked_example[i];
    EXPECT_EQ(value.name, expected.symbol);
    if (value.value.as_array() != nullptr) {
      EXPECT_EQ(qv::json_write(value.value), expected.text) << value.name;  // "[[0.0,4.0],[4.0,0.0]]"
    } else {
      const std::string* text = value.value.is_string() ? value.value.as_string() : value.value.number_text();
      ASSERT_NE(text, nullptr) << value.name;
      EXPECT_EQ(*text, expected.text) << value.name;
    }
    EXPECT_EQ(value.unit, expected.unit) << value.name;
  }
  if (response.values.front().value.number_text() != nullptr) {
    EXPECT_EQ(response.value, response.values.front().value.as_double());
  }
}

// The refused request reaches the user as "{display name}: {message}.".
inline void expect_refused_with_display_name(const SolveCase& c) {
  SCOPED_TRACE(c.key);
  qv::SolveResponse response = qv::solve(model_accessor(), c.key, c.refused_request);
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  EXPECT_EQ(response.message, record(c.key).name + ": " + c.refusal + ".");
}

}  // namespace transport::testing
