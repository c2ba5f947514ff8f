#pragma once
// Requests for tests that go through the whole solve: a procedure's record,
// the named inputs of its structured example, and a request written as the
// texts a form sends ("100 km/h").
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
      const std::size_t close = example.find(']', value_start);
      if (close == std::string::npos) break;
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

}  // namespace transport::testing
