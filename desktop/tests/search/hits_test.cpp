/*
 * Checks how a search engine's JSON reply becomes a list of hits: which entries survive, how they
 * are ordered, and where their names and topics come from. The expected name and topic of a known
 * capability are looked up in the loaded catalogue, so that check follows the catalogue's data.
 * The last test covers queries made of blanks alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/hits.h"
#include "data/catalogue.h"

namespace torvyn {
namespace {

// The catalogue's name and topic of a capability.
std::pair<std::string, std::string> catalogue_entry(std::string_view key) {
  for (const auto& model : load_catalog())
    for (const auto& topic : model.topics)
      for (const auto& cap : topic.caps)
        if (cap.key == key) return {cap.name, topic.name};
  return {};
}

std::vector<std::string> keys(const std::vector<SearchHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.key);
  return out;
}

TEST(SearchHits, RepliesAreSortedByScoreThenKeyKeepingTheEngineOrderOfEqualHits) {
  // Six of the eight entries survive: the one without a key and the one with a numeric key are
  // dropped despite their score of 9, while a repeated key stays. At 1.5, impact comes before skid
  // by key. The overflowing 1e999 and the text "high" both count as 0, so aaa comes before zzz.
  const std::string reply =
      R"([{"key":"transport_skid_speed","score":1.5},)"
      R"({"key":"transport_braking_distance","score":2},)"
      R"({"key":"transport_impact_speed","score":1.5},)"
      R"({"name":"no key","score":9},)"
      R"({"key":5,"score":9},)"
      R"({"key":"transport_impact_speed","score":1.5,"name":"again"},)"
      R"({"key":"transport_zzz","score":"high"},)"
      R"({"key":"transport_aaa","score":1e999}])";
  auto hits = hits_from_reply(reply, 60);
  EXPECT_EQ(keys(hits), (std::vector<std::string>{"transport_braking_distance", "transport_impact_speed",
                                                  "transport_impact_speed", "transport_skid_speed", "transport_aaa",
                                                  "transport_zzz"}));
  EXPECT_FLOAT_EQ(hits[0].score, 2);
  EXPECT_FLOAT_EQ(hits[4].score, 0);  // not finite
  EXPECT_FLOAT_EQ(hits[5].score, 0);  // not a number
  EXPECT_EQ(keys(hits_from_reply(reply, 2)).size(), 2u);
}

TEST(SearchHits, RepliesThatAreNotArraysGiveNoHits) {
  // The unfinished array "[1, 2" shows that a reply cut short is dropped whole.
  for (const char* reply : {"", "not json", "{}", "null", "[1, 2"}) EXPECT_TRUE(hits_from_reply(reply, 60).empty());
}

TEST(SearchHits, TheCatalogueNamesAndPlacesAKnownCapability) {
  // None of the entries has a score, so they tie and the key decides: named moves ahead of
  // unlisted, though the reply gives them the other way round.
  auto hits = hits_from_reply(R"([{"key":"transport_braking_distance","name":"other","topic":"elsewhere"},
                                 {"key":"transport_unlisted","topic":"given"},
                                 {"key":"transport_named","name":"Named"}])",
                              60);
  ASSERT_EQ(hits.size(), 3u);
  auto [name, topic] = catalogue_entry("transport_braking_distance");
  EXPECT_EQ(hits[0].name, name);
  EXPECT_EQ(hits[0].topic, topic);
  EXPECT_EQ(hits[0].model_id, "transportation");
  EXPECT_EQ(hits[0].model_display, model_display_name("transportation"));
  EXPECT_EQ(hits[1].key, "transport_named");
  EXPECT_EQ(hits[1].name, "Named");
  EXPECT_EQ(hits[2].name, "transport_unlisted");  // no name: the key stands in
  EXPECT_EQ(hits[2].topic, "given");
  EXPECT_EQ(model_display_name("chemistry"), "chemistry");
}

TEST(SearchHits, BlankQueriesAskNothing) {
  // The last query is a no-break space, two bytes in UTF-8, so a check for ASCII blanks alone
  // would not find it blank.
  for (const char* q : {"", "   ", "\t\n", "\u00a0"}) EXPECT_TRUE(search_hits(q, 60).empty());
}

}  // namespace
}  // namespace torvyn
