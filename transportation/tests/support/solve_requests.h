#pragma once
// For tests that run capabilities through the whole solve: a record's
// structured example read into named inputs, a request of texts, the record
// of a key, and the two expectations every capability meets (its structured
// example solves to its worked example; a refusal reaches the user as
// "{display name}: {message}."). Header only, so this folder builds no binary.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "coerce/raw_input.h"
#include "engine/solve.h"
#include "json/read.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {

// The end of a bracketed list starting at `open`, nested lists included.
inline std::size_t closing_bracket(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == '[') ++depth;
    if (text[at] == ']' && --depth == 0) return at;
  }
  throw std::logic_error("unclosed list in " + text);
}

// The named arguments of "solve('key', v='27.7778 m/s', f_r=0.012,
// y=[0.3, 0.25])": quoted ones as texts, bare numbers and lists as the JSON
// values a request would carry.
inline std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  std::size_t at = example.find(',');
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos) break;
    std::string name = example.substr(name_start, equals - name_start);
    const std::size_t value_start = equals + 1;
    std::size_t value_end = 0;  // one past the value
    if (example[value_start] == '\'') {
      value_end = example.find('\'', value_start + 1) + 1;
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(value_start + 1, value_end - value_start - 2)));
    } else {
      value_end = example[value_start] == '[' ? closing_bracket(example, value_start) + 1
                                              : example.find_first_of(",)", value_start);
      qv::JsonReadResult value = qv::json_read(example.substr(value_start, value_end - value_start));
      if (!value.ok()) throw std::logic_error("unreadable value in " + example);
      inputs.emplace_back(std::move(name), qv::raw_input_from_json(value.value));
    }
    at = example.find(',', value_end);
  }
  return inputs;
}

// Inputs given as texts with their units, such as {"v", "100 km/h"}.
inline std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : texts) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

inline const qv::pack::Procedure& record(const std::string& key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  if (procedure == nullptr) throw std::logic_error("no record for " + key);
  return *procedure;
}

// An output as tests write it: a number's JSON text ("25.0"), a text output
// itself ("understeer"), anything else as compact JSON ("[1.0,2.5]").
inline std::string output_text(const qv::JsonValue& value) {
  if (const std::string* number = value.number_text()) return *number;
  if (const std::string* text = value.as_string()) return *text;
  return qv::json_write(value);
}

struct SolvedOutput {
  std::string symbol;
  std::string text;  // as output_text writes it
  std::string unit;
};

inline qv::SolveResponse solve_structured_example(const std::string& key) {
  return qv::solve(model_accessor(), key, structured_example_inputs(record(key).structured_example));
}

// Solves the key's structured example: SOLVED with these outputs in order,
// and the answer's own value is the first (primary) output's.
inline void expect_structured_example(const std::string& key, const std::vector<SolvedOutput>& expected) {
  SCOPED_TRACE(key);
  qv::SolveResponse response = solve_structured_example(key);
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  ASSERT_EQ(response.values.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const qv::OutputValue& value = response.values[i];
    EXPECT_EQ(value.name, expected[i].symbol);
    EXPECT_EQ(output_text(value.value), expected[i].text) << value.name;
    EXPECT_EQ(value.unit, expected[i].unit) << value.name;
  }
  EXPECT_EQ(response.value, response.values.front().value.as_double());
}

// The procedure's message reaches the user as INVALID_INPUT with the
// capability's display name in front and a full stop after it.
inline void expect_refusal(const std::string& key, const std::vector<qv::NamedInput>& inputs,
                           const std::string& message) {
  SCOPED_TRACE(key);
  qv::SolveResponse response = qv::solve(model_accessor(), key, inputs);
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  EXPECT_EQ(response.message, record(key).name + ": " + message + ".");
}

}  // namespace transport::testing
