#pragma once
// Requests for the solve tests of the procedure components: the named
// arguments of a record's structured example and its solve, requests of
// unit texts, and the bundled record of a key. Header only: this folder builds no binary.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {

// Where the list opened at `open` closes, nested brackets included.
inline std::size_t closing_bracket(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == '[') ++depth;
    if (text[at] == ']' && --depth == 0) return at;
  }
  throw std::logic_error("unbalanced brackets in " + text);
}

// The named arguments of a structured example such as "solve('key',
// v='27.7778 m/s', f_r=0.012, V=[-1.2, -0.8])": quoted ones and lists as
// texts, bare ones as numbers.
inline std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  std::size_t at = example.find(',');
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos) break;
    std::string name = example.substr(name_start, equals - name_start);
    const std::size_t value_start = equals + 1;
    std::size_t value_end;
    if (example[value_start] == '\'') {
      value_end = example.find('\'', value_start + 1);
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(value_start + 1, value_end - value_start - 1)));
    } else if (example[value_start] == '[') {
      value_end = closing_bracket(example, value_start);
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(value_start, value_end - value_start + 1)));
    } else {
      value_end = example.find_first_of(",)", value_start);
      inputs.emplace_back(std::move(name),
                          qv::raw_float(std::stod(example.substr(value_start, value_end - value_start))));
    }
    at = example.find(',', value_end);
  }
  return inputs;
}

// A request whose every input is a text, such as {"v", "100 km/h"}.
inline std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : texts) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

// The bundled record of a key; a missing one is a defect of the test data.
inline const qv::pack::Procedure& record(const std::string& key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  if (procedure == nullptr) throw std::logic_error("no record for " + key);
  return *procedure;
}

// The solve of a key's structured example, as its record writes it.
inline qv::SolveResponse solve_structured_example(const std::string& key) {
  return qv::solve(model_accessor(), key, structured_example_inputs(record(key).structured_example));
}

}  // namespace transport::testing
