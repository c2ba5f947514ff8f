// Every input of every capability given extreme and malformed values, one
// input at a time with the others at the worked example's values: each
// answer is an outcome with a message that says what to change, never an
// internal error, a crash or a run that does not end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "coerce/json_to_raw_input.h"
#include "engine/response.h"
#include "engine/solve.h"
#include "json/read.h"
#include "json/write.h"
#include "lib/registry.h"
#include "py/work_limit.h"

namespace transport {
namespace {

using qv::JsonValue;

JsonValue json(const char* text) { return qv::json_read(text).value; }

// Numbers at and past the ends of the double range, those whose squares
// leave it, and large integers.
const std::vector<JsonValue>& extreme_numbers() {
  static const std::vector<JsonValue> numbers = {
      json("0"),       json("-0.0"),   json("-1"),     json("1e308"),  json("-1e308"), json("5e-324"),
      json("1e-308"),  json("1e300"),  json("-1e300"), json("1e154"),  json("1e-162"),
      json("9223372036854775807"), json("9223372036854775808"), json("-9223372036854775808"),
      json("1000000000000000000000000000000")};
  return numbers;
}

JsonValue small_whole_numbers() {
  JsonValue many = JsonValue::array();
  for (int k = 0; k < 10000; ++k) many.as_array()->push_back(JsonValue::from_int(k % 7));
  return many;
}

// Everything else a request may carry for an input: texts that are not
// numbers, values of other JSON kinds and malformed lists and matrices.
const std::vector<JsonValue>& malformed_values() {
  static const std::vector<JsonValue> values = {
      json("1e999"), json("\"nan\""), json("\"inf\""), json("\"-inf m\""), json("\"1e999\""), json("\"1e999 m\""),
      json("\"\""), json("\"abc\""), json("\"3 parsecs\""), json("\"km/h/s\""), json("null"), json("true"),
      json("[]"), json("{}"), json("[[]]"), json("[[1,2],[3]]"), json("[[1,2,3],[4,5],[6]]"),
      json("[[0,1],[1,1],[0,1],[1,0]]"), json("[[\"a\",\"a\",1],[\"a\",\"b\",1],[\"a\",\"b\",1]]"),
      json("[-1,0,1e308]"), json("[\"x\", null, []]"), json("{\"a\":{\"a\":1}}"), small_whole_numbers()};
  return values;
}

// A list, matrix or edge list of this many entries: the documented entries
// repeated, so the values themselves are ordinary.
constexpr std::size_t kLongListEntries = 100000;

// Enough counted steps for every documented computation on a long list; a
// run past it is one that would not end.
constexpr std::uint64_t kProbeSteps = 50'000'000;

// The documented value with every number in it (at any depth) replaced.
JsonValue with_numbers_replaced(const JsonValue& value, const JsonValue& number, bool first_only, bool& replaced) {
  if (value.is_number()) {
    if (first_only && replaced) return value;
    replaced = true;
    return number;
  }
  if (!value.is_array()) return value;
  JsonValue out = JsonValue::array();
  for (const JsonValue& item : *value.as_array()) {
    out.as_array()->push_back(with_numbers_replaced(item, number, first_only, replaced));
  }
  return out;
}

JsonValue repeated_to(const JsonValue& list, std::size_t entries) {
  JsonValue out = JsonValue::array();
  const qv::JsonArray& items = *list.as_array();
  for (std::size_t k = 0; k < entries; ++k) out.as_array()->push_back(items[k % items.size()]);
  return out;
}

// An edge list written as text ("A-B 4, A-C 2.5") as the array of its
// [from, to, weight] entries, so its weights can be replaced one by one.
JsonValue edges_from_text(const std::string& text) {
  JsonValue edges = JsonValue::array();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    start = end + 1;
    item.erase(0, item.find_first_not_of(' '));
    const std::size_t dash = item.find('-');
    const std::size_t space = item.find(' ');
    JsonValue edge = JsonValue::array();
    edge.as_array()->push_back(JsonValue::text(item.substr(0, dash)));
    edge.as_array()->push_back(JsonValue::text(item.substr(dash + 1, space - dash - 1)));
    edge.as_array()->push_back(*JsonValue::from_number_text(item.substr(space + 1)));
    edges.as_array()->push_back(edge);
  }
  return edges;
}

// The documented value of a list, matrix or edge-list input as an array.
std::optional<JsonValue> documented_list(const qv::pack::InputSpec& input, const JsonValue* documented) {
  if (documented == nullptr) return std::nullopt;
  if (input.type == "edges" && documented->is_string()) return edges_from_text(*documented->as_string());
  if (documented->is_array() && documented->size() > 0) return *documented;
  return std::nullopt;
}

// The values tried for one input: every extreme number and malformed value,
// and for a documented list also that list with its numbers (all, or the
// first only) made extreme, and the list repeated to a long one.
std::vector<JsonValue> probe_values(const qv::pack::InputSpec& input, const JsonValue* documented) {
  std::vector<JsonValue> values = extreme_numbers();
  values.insert(values.end(), malformed_values().begin(), malformed_values().end());
  const std::optional<JsonValue> list = documented_list(input, documented);
  if (!list) return values;
  for (const JsonValue& number : extreme_numbers()) {
    for (bool first_only : {false, true}) {
      bool replaced = false;
      values.push_back(with_numbers_replaced(*list, number, first_only, replaced));
    }
  }
  values.push_back(repeated_to(*list, kLongListEntries));
  return values;
}

const JsonValue& documented_inputs(const qv::pack::Pack& pack, const std::string& key) {
  for (const JsonValue& form : pack.forms) {
    if (qv::pack::member_text(form, "key") == key && qv::pack::member_text(form, "outcome") == "SOLVED") {
      return *form.find("inputs");
    }
  }
  static const JsonValue none = JsonValue::object();
  return none;
}

// The worked example's inputs with one input given (or replaced by) a value.
std::vector<qv::NamedInput> example_with(const qv::pack::Pack& pack, const std::string& key, const std::string& name,
                                         const JsonValue& value) {
  std::vector<qv::NamedInput> inputs;
  for (const auto& [other, given] : *documented_inputs(pack, key).as_object()) {
    if (other != name) inputs.emplace_back(other, qv::json_to_raw_input(given));
  }
  inputs.emplace_back(name, qv::json_to_raw_input(value));
  return inputs;
}

std::string shown(const JsonValue& value) {
  std::string text = qv::json_write(value);
  return text.size() > 60 ? text.substr(0, 60) + "..." : text;
}

struct ProbeFindings {
  std::size_t cases = 0;
  std::string internal_errors;
  std::string unbounded_runs;
  std::string bad_answers;
};

void probe_case(const qv::pack::Pack& pack, const qv::pack::Procedure& procedure, const std::string& name,
                const JsonValue& value, ProbeFindings& findings) {
  qv::work_limit_arm_allowance(kProbeSteps);
  const qv::SolveResponse response = qv::solve(pack, procedure.key, example_with(pack, procedure.key, name, value));
  const bool unbounded = qv::work_limit_take_hit();
  qv::work_limit_disarm();

  ++findings.cases;
  const std::string where = procedure.key + " " + name + " = " + shown(value);
  if (unbounded) {
    findings.unbounded_runs += where + "\n";
  } else if (response.outcome == "INTERNAL_ERROR") {
    findings.internal_errors += where + ": " + response.message + "\n";
  } else if (response.outcome != "SOLVED" && (response.message.empty() || response.message.back() != '.')) {
    findings.bad_answers += where + ": " + response.outcome + " '" + response.message + "'\n";
  }
}

TEST(ExtremeInputs, EveryInputOfEveryCapabilityGetsAnAnswer) {
  const qv::pack::Pack& pack = model_accessor();
  ProbeFindings findings;
  for (const qv::pack::Procedure& procedure : pack.procedures) {
    const JsonValue& documented = documented_inputs(pack, procedure.key);
    ASSERT_GT(documented.size(), 0u) << procedure.key << " has no solved worked example";
    for (const qv::pack::InputSpec& input : procedure.inputs) {
      for (const JsonValue& value : probe_values(input, documented.find(input.symbol))) {
        probe_case(pack, procedure, input.symbol, value, findings);
      }
    }
  }
  RecordProperty("cases", static_cast<int>(findings.cases));
  EXPECT_EQ(findings.internal_errors, "");
  EXPECT_EQ(findings.unbounded_runs, "");
  EXPECT_EQ(findings.bad_answers, "");
}

// Inputs whose arithmetic overflows, divides by an underflowed zero or
// leaves a non-finite output: refused with a message that names the input
// and the way to change it. Where the message shows a value, it is that
// value's answer; the others stay as documented.
TEST(ExtremeInputs, ArithmeticOutOfRangeNamesTheInput) {
  const qv::pack::Pack& pack = model_accessor();
  const struct {
    const char* key;
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"transport_braking_distance", "v", "1e308", "the result is too large for these inputs: use a smaller v"},
      {"transport_braking_distance", "a", "5e-324", "the result is too large for these inputs: use a larger a"},
      {"transport_acceleration_under_power", "P", "1e308", "P is too large to compute with"},
      {"transport_braking_with_air_resistance", "A", "5e-324", "A is too small to compute with"},
      {"transport_braking_with_air_resistance", "rho", "5e-324", "rho is too small to compute with"},
      {"transport_coast_down", "A", "5e-324", "A is too small to compute with"},
      {"transport_coast_down", "rho", "5e-324", "rho is too small to compute with"},
      {"transport_top_speed", "A", "5e-324", "A is too small to compute with"},
      {"transport_top_speed", "rho", "5e-324", "rho is too small to compute with"},
      {"transport_yaw_natural_frequency", "L", "1e308", "L is too large to compute with"},
      {"transport_time_and_space_mean_speed", "speeds", "[1e308,1e308,1e308]",
       "an entry of speeds is too large to compute with"},
      {"transport_time_and_space_mean_speed", "speeds", "[1e-308,1e-308,1e-308]",
       "an entry of speeds is too small to compute with"},
      {"transport_trip_generation_regression", "y", "[1e300,2300,3100,2050,4200,2200,3600]",
       "an entry of y is too large to compute with"},
      {"transport_trip_generation_regression", "y", "[-1e300,-1e300,-1e300,-1e300,-1e300,-1e300,-1e300]",
       "an entry of y is too large to compute with"},
      {"transport_fastest_route", "speeds", "[1e-308,1e-308,1e-308,1e-308,1e-308,1e-308,1e-308]",
       "the result is too large for these inputs: use larger entries of speeds"},
      // The integration once failed with a defect here, and answered 0 m in 0 s for 1e300.
      {"transport_train_braking_distance", "v1", "1e308", "v1 is too large to compute with"},
      {"transport_train_braking_distance", "v1", "1e300", "v1 is too large to compute with"},
      {"transport_train_braking_distance", "C", "1e308", "C is too large to compute with"},
      // Once answered with the finite but wrong result of a silent overflow.
      {"transport_coast_down", "m", "1e308", "m is too large to compute with"},
      {"transport_braking_with_air_resistance", "m", "1e308", "m is too large to compute with"},
      {"transport_logsum_user_benefit", "V0", "[1e308,-0.8,-2.1]", "an entry of V0 is too large to compute with"},
      // Once the bare "math domain error" of a logarithm of zero.
      {"transport_poisson_arrivals", "t", "5e-324", "t is too small to compute with"},
      // Refused by the procedures' own rules before any arithmetic fails.
      {"transport_yaw_natural_frequency", "u", "5e-324", "m Iz u^2 is too small to compute the natural frequency"},
      {"transport_steady_state_cornering", "u", "1e308", "the yaw rate is too small to compute the turn radius"},
      {"transport_greenshields_speed_at_flow", "vf", "5e-324", "vf kj is too small to compute the capacity"},
  };
  for (const auto& c : cases) {
    const qv::SolveResponse response = qv::solve(pack, c.key, example_with(pack, c.key, c.name, json(c.value)));
    const std::string expected = qv::pack::find_procedure(pack.procedures, c.key)->name + ": " + c.message + ".";
    EXPECT_EQ(response.outcome, "INVALID_INPUT") << c.key << " " << c.name << " = " << c.value;
    EXPECT_EQ(response.message, expected) << c.key << " " << c.name << " = " << c.value;
  }
}

}  // namespace
}  // namespace transport
