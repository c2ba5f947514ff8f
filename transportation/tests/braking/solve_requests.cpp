/*
 * Turns the model's records and plain texts into solve requests and checks the refusals that come
 * back. A record is looked up by key, its structured example is split into named inputs, and these
 * go to the solver together with the shared model. A key without a record throws, which ends the
 * test that asked for it.
 */
#include "solve_requests.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "lib/registry.h"

namespace transport::testing {

std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  // Starting at the first comma skips the quoted key, which has no name of its own.
  std::size_t at = example.find(',');
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos) break;
    std::string name = example.substr(name_start, equals - name_start);
    const char opening = example[equals + 1];
    if (opening == '\'' || opening == '[') {
      // The text is taken without its delimiters, so speeds=[52, 61] gives "52, 61". The search
      // for the next argument starts at the closing mark, so that commas inside the text do not
      // split it.
      const std::size_t close = example.find(opening == '[' ? ']' : '\'', equals + 2);
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(equals + 2, close - equals - 2)));
      at = example.find(',', close);
    } else {
      const std::size_t end = example.find_first_of(",)", equals);
      const std::string number = example.substr(equals + 1, end - equals - 1);
      // A point or an exponent makes the number a float: n=2 becomes an integer, while 0.012 and
      // 1e3 become floats.
      const bool whole = number.find_first_of(".eE") == std::string::npos;
      inputs.emplace_back(std::move(name), whole ? qv::raw_int(std::stoll(number)) : qv::raw_float(std::stod(number)));
      at = example.find(',', equals);
    }
  }
  return inputs;
}

std::vector<qv::NamedInput> request(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : texts) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

const qv::pack::Procedure& record(const std::string& key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  if (procedure == nullptr) throw std::logic_error("no record for " + key);
  return *procedure;
}

qv::SolveResponse solve_structured_example(const std::string& key) {
  return qv::solve(model_accessor(), key, structured_example_inputs(record(key).structured_example));
}

void expect_refusal(const std::string& key, const std::vector<qv::NamedInput>& request, const std::string& message) {
  SCOPED_TRACE(key);
  qv::SolveResponse response = qv::solve(model_accessor(), key, request);
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  // The message is passed without its full stop, which is added here along with the display name.
  EXPECT_EQ(response.message, record(key).name + ": " + message + ".");
}

}  // namespace transport::testing
