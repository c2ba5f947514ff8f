#pragma once
// The model-document entry of a capability agrees with its distribution
// record: members in the document's order, outputs in the procedure's order,
// a worked example that solves from its form texts, and explanation
// templates that fill from that solve. Entries are named by topic folder and
// key, as "traffic_signals/transport_yellow_change_interval".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "explain/explain.h"
#include "json/read.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {

inline qv::JsonValue read_model_entry(const std::string& name) {
  const std::string path = std::string(TORVYN_TEST_DATA_DIR) + "/../../../data/model/caps/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  qv::JsonReadResult read = qv::json_read(text.str());
  EXPECT_TRUE(read.ok()) << path << ": " << read.error;
  return read.value;
}

inline std::vector<std::string> member_names(const qv::JsonValue& object) {
  std::vector<std::string> names;
  for (const auto& member : *object.as_object()) names.push_back(member.first);
  return names;
}

inline std::string kind_unit(const qv::pack::Pack& pack, const std::string& kind) {
  auto found = pack.kinds.find(kind);
  if (found == pack.kinds.end() || found->second.unit == "1") return "";
  return found->second.unit;
}

inline void expect_model_entry_agrees(const std::string& name) {
  SCOPED_TRACE(name);
  const qv::pack::Pack& pack = model_accessor();
  const qv::JsonValue entry = read_model_entry(name);
  ASSERT_TRUE(entry.is_object());
  const std::string key = *entry.find("key")->as_string();
  const qv::pack::Procedure* procedure = &record(key);
  const qv::JsonValue& cap = *entry.find("cap");
  // cond_math may be left out; where it is there it types every condition.
  const qv::JsonValue* cond_math = cap.find("cond_math");
  std::vector<std::string> members{"name", "kind", "purpose", "eq", "conditions", "outputs", "question", "math"};
  if (cond_math != nullptr) members.push_back("cond_math");
  members.push_back("example");
  EXPECT_EQ(member_names(cap), members);
  EXPECT_EQ(*cap.find("name")->as_string(), procedure->name);
  EXPECT_EQ(*cap.find("question")->as_string(), procedure->questions.front());
  const qv::JsonArray& outputs = *cap.find("outputs")->as_array();
  ASSERT_EQ(outputs.size(), procedure->outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    EXPECT_EQ(*outputs[i].find("symbol")->as_string(), procedure->outputs[i].symbol);
  }
  if (cond_math != nullptr) {
    EXPECT_EQ(cap.find("conditions")->size(), cond_math->size());
  }

  // The worked example as the form sends it: each value text in its unit.
  std::vector<qv::NamedInput> request;
  qv::JsonObject explained_inputs;
  for (const auto& [symbol, pair] : *cap.find("example")->as_object()) {
    const std::string& text = *(*pair.as_array())[0].as_string();
    const qv::pack::InputSpec* input = nullptr;
    for (const qv::pack::InputSpec& spec : procedure->inputs) {
      if (spec.symbol == symbol) input = &spec;
    }
    ASSERT_NE(input, nullptr) << symbol;
    // The example's own unit where it writes one ("100", "km/h"), else the kind's.
    const std::string& own_unit = *(*pair.as_array())[1].as_string();
    const std::string unit = own_unit.empty() ? kind_unit(pack, input->kind) : own_unit;
    request.emplace_back(symbol, qv::raw_text(unit.empty() ? text : text + " " + unit));
    qv::JsonObject value;
    auto number = qv::JsonValue::from_number_text(text);
    value.set("value", number ? *number : qv::JsonValue::text(text));
    value.set("unit", qv::JsonValue::text(unit));
    explained_inputs.set(symbol, qv::JsonValue::object(std::move(value)));
  }
  qv::SolveResponse response = qv::solve(pack, key, request);
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;

  const qv::JsonValue* explain = entry.find("explain");
  ASSERT_NE(explain, nullptr);  // every capability explains its answer
  EXPECT_EQ(member_names(*explain), (std::vector<std::string>{"short", "standard"}));
  qv::JsonObject explained_outputs;
  for (const qv::OutputValue& output : response.values) {
    qv::JsonObject value;
    value.set("value", output.value);
    value.set("unit", qv::JsonValue::text(output.unit));
    explained_outputs.set(output.name, qv::JsonValue::object(std::move(value)));
  }
  qv::JsonObject data;
  data.set("inputs", qv::JsonValue::object(std::move(explained_inputs)));
  data.set("outputs", qv::JsonValue::object(std::move(explained_outputs)));
  const qv::JsonValue values = qv::JsonValue::object(std::move(data));
  for (const char* which : {"short", "standard"}) {
    EXPECT_TRUE(qv::fill_explanation(*explain->find(which)->as_string(), values).has_value()) << which;
  }
}

}  // namespace transport::testing
