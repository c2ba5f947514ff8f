// Each route-planning and travel-demand capability through the whole solve:
// the record's structured example is solved with the documented outputs, and
// one refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/solve.h"
#include "json/read.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {
namespace {

// The named arguments of a structured example "solve('key', roads='A-B 4',
// speeds=[60, 50], beta=0.1)": quoted ones as texts, bracketed ones as JSON
// lists, bare ones as numbers.
std::vector<qv::NamedInput> structured_example_inputs(const std::string& example) {
  std::vector<qv::NamedInput> inputs;
  std::size_t at = example.find(',');
  while (at != std::string::npos) {
    const std::size_t name_start = example.find_first_not_of(", ", at);
    const std::size_t equals = example.find('=', name_start);
    if (equals == std::string::npos) break;
    std::string name = example.substr(name_start, equals - name_start);
    const char opening = example[equals + 1];
    std::size_t end = 0;
    if (opening == '\'') {
      end = example.find('\'', equals + 2) + 1;
      inputs.emplace_back(std::move(name), qv::raw_text(example.substr(equals + 2, end - equals - 3)));
    } else if (opening == '[') {
      int depth = 0;
      end = equals + 1;
      do {
        depth += example[end] == '[' ? 1 : example[end] == ']' ? -1 : 0;
        ++end;
      } while (depth > 0);
      inputs.emplace_back(std::move(name), qv::raw_json(qv::json_read(example.substr(equals + 1, end - equals - 1)).value));
    } else {
      end = example.find_first_of(",)", equals);
      inputs.emplace_back(std::move(name), qv::raw_float(std::stod(example.substr(equals + 1, end - equals - 1))));
    }
    at = example.find(',', end);
  }
  return inputs;
}

struct Output {
  std::string symbol;
  std::string json;  // the value's compact JSON text
  std::string unit;
};

struct SolveCase {
  std::string key;
  std::vector<Output> worked_example;
  std::vector<qv::NamedInput> refused_request;
  std::string refusal;
};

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

const std::vector<SolveCase>& solve_cases() {
  static const std::vector<SolveCase> cases{
      {"transport_travel_time_skim",
       {{"places", "\"A, B, C, D, E\"", ""},
        {"times",
         "[[0.0,4.0,3.0,7.75,9.66666666667],[4.0,0.0,1.8,3.75,6.15],[3.0,1.8,0.0,4.8,6.66666666667],"
         "[7.75,3.75,4.8,0.0,2.4],[9.66666666667,6.15,6.66666666667,2.4,0.0]]",
         ""}},
       request({{"roads", "A-B 4, C-D 3"}, {"speeds", "60, 50"}}),
       "every place must be reachable from every other"},
      {"transport_fastest_route",
       {{"route", "\"A-C-E\"", ""}, {"time", "9.66666666667", "min"}, {"distance", "12.5", "km"}},
       request({{"roads", "A-B 3"}, {"speeds", "60"}, {"origin", "B"}, {"destination", "A"}, {"directed", "yes"}}),
       "the destination cannot be reached from the origin"},
      {"transport_all_or_nothing_assignment",
       {{"flows", "[0.0,0.0,800.0,300.0,800.0,300.0,0.0,0.0,300.0,1000.0]", ""}, {"VHT", "150.0", "h"}},
       request({{"network", "A-B 5, B-C 4"}, {"od", "C-A 100"}}),
       "A cannot be reached from C"},
      {"transport_furness_balancing",
       {{"trips",
         "[[128.005362822,275.799789296,196.194847882],[361.892088736,129.955182633,308.15272863],"
         "[60.1025484415,194.24502807,245.652423488]]",
         ""}},
       request({{"base", "100 200 150; 300 100 250; 50 150 200"}, {"O", "600, 800, 500"}, {"D", "550, 600, 751"}}),
       "total productions must equal total attractions"},
      {"transport_gravity_model",
       {{"trips",
         "[[585.291609215,216.598390059,198.110000726],[494.749778142,550.037708887,455.212512971],"
         "[119.958612642,133.363901055,546.677486303]]",
         ""}},
       request({{"O", "500, 700"}, {"D", "600, 600"}, {"costs", "0 9; 8 3"}, {"beta", "2"}, {"deterrence", "Power"}}),
       "the power deterrence function needs positive costs"},
      {"transport_trip_generation_regression",
       {{"coef", "[258.227672282,5.71819751176,1.38738416969]", ""},
        {"r2", "0.994433953978", ""},
        {"y_new", "2953.28888624", ""}},
       request({{"X", "120 300; 250 420"}, {"y", "1450, 2300"}}),
       "need more zones than coefficients"},
  };
  return cases;
}

TEST(NetworkSolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) {
    SCOPED_TRACE(c.key);
    const qv::pack::Procedure& procedure = record(c.key);
    qv::SolveResponse response =
        qv::solve(model_accessor(), c.key, structured_example_inputs(procedure.structured_example));
    ASSERT_EQ(response.outcome, "SOLVED") << response.message;
    ASSERT_EQ(response.values.size(), c.worked_example.size());
    for (std::size_t i = 0; i < c.worked_example.size(); ++i) {
      const qv::OutputValue& value = response.values[i];
      EXPECT_EQ(value.name, c.worked_example[i].symbol);
      EXPECT_EQ(qv::json_write(value.value), c.worked_example[i].json) << value.name;
      EXPECT_EQ(value.unit, c.worked_example[i].unit) << value.name;
    }
  }
}

TEST(NetworkSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) {
    SCOPED_TRACE(c.key);
    qv::SolveResponse response = qv::solve(model_accessor(), c.key, c.refused_request);
    EXPECT_EQ(response.outcome, "INVALID_INPUT");
    EXPECT_EQ(response.message, record(c.key).name + ": " + c.refusal + ".");
  }
}

}  // namespace
}  // namespace transport::testing
