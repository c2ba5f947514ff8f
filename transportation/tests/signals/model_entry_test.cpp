// The model-document entries of these capabilities agree with their
// distribution records: members in the document's order, outputs in the
// procedure's order, a worked example that solves from its form texts, and
// explanation templates that fill from that solve.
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
namespace {

const char* const kEntries[] = {
    "traffic_signals/transport_yellow_change_interval",
    "traffic_signals/transport_webster_optimum_cycle",
    "traffic_signals/transport_signal_green_splits",
    "traffic_signals/transport_signal_queue_uniform_delay",
    "traffic_signals/transport_signal_queue_shockwave",
    "highway_geometry/transport_sag_curve_headlight",
    "highway_geometry/transport_crest_curve_sight_distance",
    "highway_geometry/transport_crest_curve_length",
    "highway_geometry/transport_passing_sight_distance",
};

qv::JsonValue read_entry(const std::string& name) {
  const std::string path = std::string(TORVYN_TEST_DATA_DIR) + "/../../../data/model/caps/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  qv::JsonReadResult read = qv::json_read(text.str());
  EXPECT_TRUE(read.ok()) << path << ": " << read.error;
  return read.value;
}

std::vector<std::string> member_names(const qv::JsonValue& object) {
  std::vector<std::string> names;
  for (const auto& member : *object.as_object()) names.push_back(member.first);
  return names;
}

std::string kind_unit(const qv::pack::Pack& pack, const std::string& kind) {
  auto found = pack.kinds.find(kind);
  if (found == pack.kinds.end() || found->second.unit == "1") return "";
  return found->second.unit;
}

TEST(ModelEntries, AgreeWithTheRecordsAndFillTheirExplanations) {
  const qv::pack::Pack& pack = model_accessor();
  for (const char* name : kEntries) {
    SCOPED_TRACE(name);
    const qv::JsonValue entry = read_entry(name);
    ASSERT_TRUE(entry.is_object());
    const std::string key = *entry.find("key")->as_string();
    const qv::pack::Procedure* procedure = &record(key);
    const qv::JsonValue& cap = *entry.find("cap");
    EXPECT_EQ(member_names(cap), (std::vector<std::string>{"name", "kind", "purpose", "eq", "conditions", "outputs",
                                                           "question", "math", "cond_math", "example"}));
    EXPECT_EQ(*cap.find("name")->as_string(), procedure->name);
    EXPECT_EQ(*cap.find("question")->as_string(), procedure->questions.front());
    const qv::JsonArray& outputs = *cap.find("outputs")->as_array();
    ASSERT_EQ(outputs.size(), procedure->outputs.size());
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      EXPECT_EQ(*outputs[i].find("symbol")->as_string(), procedure->outputs[i].symbol);
    }
    EXPECT_EQ(cap.find("conditions")->size(), cap.find("cond_math")->size());

    // The worked example as the form sends it: each value text in its kind's unit.
    std::vector<qv::NamedInput> request;
    qv::JsonObject explained_inputs;
    for (const auto& [symbol, pair] : *cap.find("example")->as_object()) {
      const std::string& text = *(*pair.as_array())[0].as_string();
      const qv::pack::InputSpec* input = nullptr;
      for (const qv::pack::InputSpec& spec : procedure->inputs) {
        if (spec.symbol == symbol) input = &spec;
      }
      ASSERT_NE(input, nullptr) << symbol;
      const std::string unit = kind_unit(pack, input->kind);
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
    if (key == "transport_crest_curve_length") {
      EXPECT_EQ(explain, nullptr);
      continue;
    }
    ASSERT_NE(explain, nullptr);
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
}

}  // namespace
}  // namespace transport::testing
