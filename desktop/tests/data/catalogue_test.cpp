/*
 * Checks the reading of the catalogue, a JSON array of models with topics and capability triples.
 * Two tests compare the embedded catalogue with the model document record by record, in content
 * and in order. The others feed read_catalog short texts and look at either side of its result,
 * the list of models or an error message. Models the program does not carry are dropped from the
 * list, but their fields are still checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/catalogue.h"
#include "data/model_document.h"

namespace torvyn {
namespace {

// Turns both outcomes into one string, so a text that was read without error shows up as "(read)"
// in a failed comparison.
std::string error_of(const std::string& text) {
  auto read = read_catalog(text);
  const std::string* error = std::get_if<std::string>(&read);
  return error ? *error : std::string("(read)");
}

// A single model object without the enclosing array; the tests add the brackets. A capability is a
// triple of key, name and kind.
constexpr const char* kModel =
    R"({"id":"transportation","display":"Transportation","field":"Engineering","summary":"s","version":"1.0.3",)"
    R"("topics":[{"name":"T","caps":[["k","K","procedure"]]}]})";

TEST(Catalogue, EmbeddedDocumentKeepsTheTransportationModelMatchingTheModelDocument) {
  const auto& models = load_catalog();
  ASSERT_EQ(models.size(), 1u);
  // The same address on a second call shows that the catalogue is kept, so references into it such
  // as model below stay valid.
  EXPECT_EQ(&models, &load_catalog());
  const IndexModel& model = models[0];
  EXPECT_EQ(model.id, "transportation");
  EXPECT_EQ(model.display, "Transportation");
  EXPECT_EQ(model.field, "Engineering");
  EXPECT_EQ(model.version, "1.0.3");
  ASSERT_EQ(model.topics.size(), 13u);
  EXPECT_EQ(model.topics[0].name, "Braking and stopping");
  ASSERT_FALSE(model.topics[0].caps.empty());
  EXPECT_EQ(model.topics[0].caps[0].key, "transport_braking_distance");
  EXPECT_EQ(model.topics[0].caps[0].name, "Braking distance from speed and deceleration");

  const ModelDocument& document = model_document(0);
  std::size_t triples = 0;
  for (const IndexTopic& topic : model.topics) {
    for (const CapabilityTriple& cap : topic.caps) {
      ++triples;
      ASSERT_TRUE(document.caps.count(cap.key)) << cap.key;
      EXPECT_EQ(document.caps.at(cap.key).name, cap.name);
      EXPECT_EQ(cap.kind, "procedure");
    }
  }
  // Each key was found in the document above, so equal counts mean that no capability of the
  // document is left out. A repeated key would upset this, but the rising positions in the next
  // test rule that out.
  EXPECT_EQ(triples, document.caps.size());
}

TEST(Catalogue, TransportationTopicsFollowTheModelDocumentsOrder) {
  const IndexModel& model = load_catalog().at(0);
  EXPECT_EQ(model.summary,
            "vehicle dynamics, braking and stopping distances, traffic flow, highway geometry, railway operations, "
            "route planning and transit capacity");
  // The counts add up to 77 capabilities in 13 topics. Adding or moving a capability means
  // changing its topic's count here.
  const std::pair<const char*, std::size_t> topics[] = {
      {"Braking and stopping", 6}, {"Highway geometry", 12},   {"Mode choice", 5},         {"Queueing", 5},
      {"Railway operations", 4},   {"Route planning", 2},      {"Traffic flow", 14},       {"Traffic signals", 5},
      {"Traffic studies", 2},      {"Travel demand", 4},       {"Unsignalized intersections", 1},
      {"Vehicle dynamics", 9},     {"Vehicle performance", 8}};
  ASSERT_EQ(model.topics.size(), std::size(topics));
  // The model document writes its records in the same order, topic by topic.
  const std::string_view text = model_table()[0].document;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < model.topics.size(); ++i) {
    EXPECT_EQ(model.topics[i].name, topics[i].first);
    EXPECT_EQ(model.topics[i].caps.size(), topics[i].second) << topics[i].first;
    for (const CapabilityTriple& cap : model.topics[i].caps) {
      // The search includes the start of the record after the key, so a mere mention of the key
      // elsewhere in the document is not taken for its record.
      const std::size_t at = text.find("\"" + cap.key + "\":{\"name\":");
      ASSERT_NE(at, std::string_view::npos) << cap.key;
      // Positions must rise across topic borders too, since previous is not reset for each topic.
      EXPECT_GT(at, previous) << cap.key;
      previous = at;
    }
  }
}

TEST(Catalogue, ReadsOnlyCarriedModelsInOrder) {
  const std::string other = R"({"id":"optics","display":"O","field":"F","summary":"s","version":"1","topics":[]})";
  auto read = read_catalog("[" + other + "," + kModel + "," + kModel + "]");
  // std::get throws if the read gave an error, which fails the test. The reference points into
  // read, which therefore has to stay a named variable.
  const auto& models = std::get<std::vector<IndexModel>>(read);
  ASSERT_EQ(models.size(), 2u);
  // The same model given twice stays in the list twice, and the search returns the first.
  EXPECT_EQ(find_catalog_model(models, "transportation"), &models[0]);
  EXPECT_EQ(find_catalog_model(models, "optics"), nullptr);

  // A catalogue with no carried model is an empty list, not an error.
  auto without = read_catalog("[" + other + "]");
  EXPECT_TRUE(std::get<std::vector<IndexModel>>(without).empty());

  // Extra keys are skipped; a model may be given as an array of its fields.
  auto extra = read_catalog(
      R"([{"icon":[1,2],"id":"transportation","display":"D","field":"F","summary":"s","version":"1","topics":[]},)"
      R"(["transportation","D","F","s","1",[["T",[]]]]])");
  // In array form the six fields come in a fixed order: id, display, field, summary, version,
  // topics. A topic may be an array of name and capabilities as well.
  EXPECT_EQ(std::get<std::vector<IndexModel>>(extra).size(), 2u);
}

TEST(Catalogue, FaultsAreReported) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The texts are compared exactly. The duplicate field is found in a model with id "x", so a
  // fault counts even in a model that would be dropped.
  const Case cases[] = {
      {R"([{"id":"transportation","display":"D","field":"F","summary":"s","topics":[]}])", "missing field `version`"},
      {R"([{"id":"x","display":"D","display":"D","field":"F","summary":"s","version":"1","topics":[]}])",
       "duplicate field `display`"},
      {R"([["transportation","D","F"]])", "invalid length 3, expected struct IndexModel with 6 elements"},
      {R"([["transportation","D","F","s","1",[],7]])", "invalid length 7, expected struct IndexModel with 6 elements"},
      {R"([3])", "invalid type, expected struct IndexModel"},
      {R"([["transportation","D","F","s","1",[{"name":"T","caps":[["k","K"]]}]]])",
       "invalid length 2, expected a tuple of size 3"},
      {R"([["transportation","D","F","s","1",[{"name":"T","caps":[["k","K","p","x"]]}]]])",
       "invalid length 4, expected a tuple of size 3"},
      {R"([["transportation","D","F","s","1",[{"name":"T"}]]])", "missing field `caps`"},
      {R"({})", "invalid type, expected a sequence"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
  // For broken JSON only the fact of an error is checked, not its wording.
  EXPECT_NE(error_of("[} "), "(read)");
}

}  // namespace
}  // namespace torvyn
