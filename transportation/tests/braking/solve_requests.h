#pragma once
// Requests for tests that go through the whole solve: a record's structured
// example as named inputs, named texts as a request, and a record by key.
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

}  // namespace transport::testing
