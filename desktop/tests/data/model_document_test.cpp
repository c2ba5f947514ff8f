/*
 * Checks how JSON model documents become ModelDocument records. Record 0 of the built-in table is
 * read through model_document and compared with known values and with rules that hold across its
 * capabilities. Short inline JSON texts go through load_model to pin defaults, the positional
 * array form, repeated keys and the refusal of faulty input. A fault leaves an empty document
 * rather than a partial one, so the tests look for empty fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "data/model_document.h"
#include "units/units.h"

namespace torvyn {
namespace {

TEST(ModelDocument, EmbeddedDocumentReads) {
  const ModelDocument& document = model_document(0);
  EXPECT_EQ(document.id, "transportation");
  EXPECT_EQ(document.dist, "transportation-torvyn");
  EXPECT_EQ(document.display, "Transportation");
  EXPECT_EQ(document.version, "1.0.3");
  // ASSERT ends the test if the key is absent, because the at() below would throw. The size checks
  // further down guard the indexing after them.
  ASSERT_TRUE(document.caps.count("transport_braking_distance"));

  const CapData& cap = document.caps.at("transport_braking_distance");
  EXPECT_EQ(cap.name, "Braking distance from speed and deceleration");
  EXPECT_EQ(cap.kind, "procedure");
  ASSERT_EQ(cap.eq.size(), 3u);
  EXPECT_EQ(cap.eq[0].text, "d = v");
  EXPECT_EQ(cap.eq[1].flag, 1);
  EXPECT_EQ(cap.eq[2].text, "/2a,    t = v/a");
  ASSERT_EQ(cap.conditions.size(), 2u);
  EXPECT_EQ(*cap.conditions[1].as_string(), "a > 0");
  ASSERT_EQ(cap.cond_math.size(), 2u);
  EXPECT_TRUE(cap.cond_math[0].has_value());
  ASSERT_EQ(cap.outputs.size(), 2u);
  EXPECT_EQ(cap.outputs[0].meaning, "braking distance (m)");
  EXPECT_EQ(cap.outputs[1].unit, "s");
  EXPECT_EQ(cap.question, "Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2.");
  EXPECT_EQ(cap.example.at("v").value, "100");
  EXPECT_EQ(cap.example.at("v").unit, "km/h");
  EXPECT_EQ(cap.example.at("a").unit, "");
  EXPECT_FALSE(cap.target.has_value());
  ASSERT_TRUE(cap.math.has_value());
  EXPECT_EQ(*(*cap.math->as_array())[0].as_string(), "g");

  EXPECT_TRUE(document.explain.at("transport_braking_distance").short_text.has_value());
  EXPECT_FALSE(document.caps.count("transport_no_such_thing"));
  EXPECT_FALSE(document.explain.count("transport_no_such_thing"));
  EXPECT_TRUE(document.caps.count("transport_crest_curve_length"));
  EXPECT_TRUE(document.explain.count("transport_crest_curve_length"));
}

TEST(ModelDocument, EveryRecordIsConsistent) {
  for (const auto& [key, cap] : model_document(0).caps) {
    SCOPED_TRACE(key);
    EXPECT_EQ(key.rfind("transport_", 0), 0u);
    EXPECT_FALSE(cap.name.empty());
    EXPECT_TRUE(cap.math.has_value());
    // Trees pair with conditions by index, so a nonempty list needs the same length. load_model
    // itself does not demand this: kMinimal loads with two cond_math entries and no conditions.
    EXPECT_TRUE(cap.cond_math.empty() || cap.cond_math.size() == cap.conditions.size());
    // A worked example's unit is empty (the kind's own) or one the unit reader takes.
    for (const auto& [symbol, example] : cap.example)
      EXPECT_TRUE(example.unit.empty() || qv::units::parse_unit(example.unit).ok()) << symbol << " " << example.unit;
    EXPECT_GE(cap.question.size(), 54u);
  }
}

constexpr const char* kMinimal =
    R"({"id":"m","display":"M","caps":{"k":{"name":"N","cond_math":[null,["g",[]]]}},"explain":{"k":["S"]}})";

TEST(ModelDocument, RecordsReadAsObjectsOrArraysWithDefaults) {
  const ModelDocument document = load_model(kMinimal);
  ASSERT_TRUE(document.caps.count("k"));
  const CapData& cap = document.caps.at("k");
  EXPECT_EQ(cap.kind, "");
  ASSERT_EQ(cap.cond_math.size(), 2u);
  EXPECT_FALSE(cap.cond_math[0].has_value());
  EXPECT_TRUE(cap.cond_math[1].has_value());
  // In the array form the first explanation slot is standard, although the embedded text writes
  // short first.
  EXPECT_EQ(document.explain.at("k").standard, "S");
  EXPECT_FALSE(document.explain.at("k").short_text.has_value());

  // An array gives a capability's members by position: the fourth element is eq and the eighth
  // outputs. It may stop early, as the output ["d"] also does, and the rest take defaults. A field
  // member that is not a string is no fault.
  const ModelDocument positional = load_model(
      R"({"id":"m","display":"M","caps":{"k":["N","procedure","p",[["x",2]],null,[],[],[["d"]]]},"field":{"a":1}})");
  ASSERT_TRUE(positional.caps.count("k"));
  EXPECT_EQ(positional.caps.at("k").eq[0].flag, 2);
  EXPECT_EQ(positional.caps.at("k").outputs[0].symbol, "d");
  EXPECT_EQ(positional.caps.at("k").outputs[0].unit, "");
}

// Repetition is accepted among the keys of caps, where the later record replaces the earlier. A
// repeated member name, such as id, is a fault, as the next test shows.
TEST(ModelDocument, LaterRecordOfARepeatedKeyWins) {
  const ModelDocument document =
      load_model(R"({"id":"m","display":"M","caps":{"k":{"name":"first"},"k":{"name":"second"}}})");
  EXPECT_EQ(document.caps.at("k").name, "second");
}

TEST(ModelDocument, AnyFaultGivesTheEmptyDocument) {
  // Flag 2 loads in the positional record above, while 256, one more than eight bits hold, is
  // refused, as are -1 and 1.0. An example needs its unit element, unlike an output, whose unit
  // may be left out.
  const char* faulty[] = {
      R"({"id":"m","id":"m","display":"M","caps":{}})",
      R"({"id":"m","caps":{}})",
      R"({"id":"m","display":"M","caps":{"k":{"kind":"procedure"}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","eq":[["x",256]]}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","eq":[["x",1.0]]}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","eq":[["x",-1]]}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","eq":[["x",0,1]]}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","name":"N"}}})",
      R"({"id":"m","display":"M","caps":{"k":{"name":"N","example":{"v":["1"]}}}})",
      R"({"id":"m","display":"M","caps":{"k":["N","","","",null,[],[],[],"",null,{},1]}})",
      R"({"id":"m","display":"M","caps":{}} x)",
      R"({"id":"m","display":"M","caps":[]})",
      R"({"id":7,"display":"M","caps":{}})",
  };
  for (const char* text : faulty) {
    SCOPED_TRACE(text);
    const ModelDocument document = load_model(text);
    EXPECT_TRUE(document.id.empty());
    EXPECT_TRUE(document.caps.empty());
  }
}

TEST(ModelDocument, ConcurrentFirstCallersShareOneRecord) {
  const ModelDocument* seen[4] = {};
  std::thread threads[4];
  // Each thread writes its own slot, so no lock is needed, and join makes the writes visible to
  // the comparison below. i is captured by value because the loop goes on changing it.
  for (int i = 0; i < 4; ++i) threads[i] = std::thread([&seen, i] { seen[i] = &model_document(0); });
  for (auto& thread : threads) thread.join();
  for (const ModelDocument* document : seen) EXPECT_EQ(document, seen[0]);
  EXPECT_EQ(&model_document(7), &model_document(8));  // outside the table: the empty document
  EXPECT_TRUE(model_document(7).caps.empty());
}

}  // namespace
}  // namespace torvyn
