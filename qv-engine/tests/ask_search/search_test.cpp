// The ask index, its cache and fingerprint, term lookup, ranking and the
// capability search JSON, on small hand-made models and on the bundled one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/rank.h"
#include "ask/index/search.h"
#include "ask/index/siphash.h"
#include "json/read.h"

namespace qv::ask {
namespace {

// Builds small packs by hand and checks each stage a question passes through: the pack becomes an
// index of weighted terms, a word is looked up among those terms, the matches rank the
// capabilities, and search writes the ranked hits as JSON. The later stages rest on the earlier
// ones, so the scores expected from search follow from the term weights and match strengths that
// the index and lookup tests pin down. The index cache is shared across tests and keys on the
// address of a pack, which is why packs given to the cache or to search are static.
pack::InputSpec input(std::string symbol, std::string kind, std::string type, bool required,
                      std::string meaning = "") {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.type = std::move(type);
  spec.required = required;
  spec.meaning = std::move(meaning);
  return spec;
}

// Leaves keywords, inputs and templates empty, so a test that needs them fills them in afterwards.
pack::Procedure procedure(std::string key, std::string name, std::string topic = "", std::string method = "") {
  pack::Procedure p;
  p.key = std::move(key);
  p.name = std::move(name);
  p.topic = std::move(topic);
  p.method = std::move(method);
  return p;
}

// Two capabilities that share only the word "road".
pack::Pack two_capabilities() {
  pack::Pack pack;
  pack.model = "fixture";
  pack.version = "1";
  // The empty topic and the lack of keywords and inputs are deliberate: the index test checks what
  // they turn into.
  pack.procedures.push_back(procedure("road_braking_distance", "Braking distance", "", "d = v^2/(2a)"));
  pack::Procedure queue = procedure("road_queue_length", "Queue length", "queues_and_delay", "L = q t");
  queue.keywords = {"standing queue"};
  // The capital "T" shows that symbols are lowered in the index, and the empty type of the second
  // input leaves the type unstated.
  queue.inputs = {input("q", "traffic_flow", "number", true, "arrival flow"), input("T", "time", "", true, "red time")};
  queue.templates = {"Queue length with arrival flow = 900 veh/h and red time = 40 s."};
  pack.procedures.push_back(queue);
  return pack;
}

TEST(SipHash13, MatchesReferenceValuesWithZeroKeys) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"abc", 13851880170939887858ULL},
      {"hello world, a longer text", 15329242142451958046ULL},
  };
  for (const auto& [text, expected] : cases) {
    SipHasher13 whole;
    whole.write(text);
    EXPECT_EQ(whole.finish(), expected) << text;
    // The split after one byte leaves the first piece short of an eight-byte block, so the hasher
    // has to carry bytes over from one write to the next.
    SipHasher13 pieces;  // the same bytes fed in pieces give the same hash
    std::string_view view(text);
    pieces.write(view.substr(0, 1));
    pieces.write(view.substr(1));
    EXPECT_EQ(pieces.finish(), expected) << text;
  }
}

TEST(AskIndex, GroupsWeightsAndNames) {
  const AskIndex index = build_ask_index(two_capabilities());
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(index.capabilities.size(), 2u);
  const IndexedCapability& braking = index.capabilities[0];
  // A missing topic is shown as "other" but adds no search terms, as the empty field 3 below
  // confirms.
  EXPECT_EQ(braking.topic, "other");
  EXPECT_EQ(braking.kind, "procedure");
  ASSERT_EQ(braking.fields.size(), 7u);
  EXPECT_TRUE(braking.fields[2].terms.empty());  // no keywords
  EXPECT_TRUE(braking.fields[3].terms.empty());  // no topic
  EXPECT_EQ(braking.fields[1].terms, (StringSet{"road", "braking", "distance"}));
  EXPECT_EQ(braking.snippet_lines, std::vector<std::string>{"d = v^2/(2a)"});
  const IndexedCapability& queue = index.capabilities[1];
  EXPECT_EQ(queue.topic, "queues and delay");
  // "queues" loses its plural and "and" is dropped as a stop word, while the displayed topic keeps
  // both.
  EXPECT_EQ(queue.fields[3].terms, (StringSet{"queue", "delay"}));
  EXPECT_EQ(queue.fields[4].terms, (StringSet{"arrival", "flow", "red", "time"}));

  EXPECT_TRUE(std::is_sorted(index.terms.begin(), index.terms.end()));
  EXPECT_EQ(index.terms.size(), index.term_weights.size());
  // A weight is ln(N/n + 1) for N capabilities of which n use the word: "road" is in both, giving
  // ln 2, and "braking" in one, giving ln 3. The comparison is exact, so the expected value is
  // worked out in float as well.
  EXPECT_EQ(index.term_weights.at("road"), std::log(2.0f / 2.0f + 1.0f));
  EXPECT_EQ(index.term_weights.at("braking"), std::log(2.0f / 1.0f + 1.0f));
  // Name words are held in alphabetical order, not in the order of the name "Queue length".
  EXPECT_EQ(index.name_words[1].words, (std::vector<std::string>{"length", "queue"}));
  EXPECT_EQ(index.name_words[1].total_weight, index.term_weights.at("length") + index.term_weights.at("queue"));
  EXPECT_EQ(index.input_symbols, (StringSet{"q", "t"}));
}

TEST(AskIndex, WeighsAWordByHowManyCapabilitiesUseIt) {
  pack::Pack pack;
  for (int k = 0; k < 77; ++k) {
    // Only the first of the 77 names holds "rare", so "common" weighs ln(77/77 + 1) = ln 2 and
    // "rare" weighs ln(77/1 + 1) = ln 78.
    pack.procedures.push_back(procedure("p" + std::to_string(k), "common word" + std::string(k == 0 ? " rare" : "")));
  }
  const AskIndex index = build_ask_index(pack);
  EXPECT_NEAR(index.term_weights.at("common"), 0.6931472f, 1e-6f);
  EXPECT_NEAR(index.term_weights.at("rare"), 4.3567088f, 1e-6f);
  EXPECT_TRUE(build_ask_index(pack::Pack{}).capabilities.empty());
}

TEST(AskIndex, GroupsProceduresByTheKindsOfTheirInputs) {
  pack::Pack pack;
  pack::Procedure first = procedure("first", "First");
  first.inputs = {input("v", "speed", "number", true), input("L", "length", "number", false),
                  input("t", "time", "", true)};
  pack::Procedure second = procedure("second", "Second");
  // The same two required kinds as in the first procedure but in the other order, and with
  // "number" written out where the first leaves the type of its time empty; both must still reach
  // one signature.
  second.inputs = {input("t", "time", "number", true), input("v", "speed", "number", true)};
  pack.procedures = {first, second};
  const AskIndex index = build_ask_index(pack);
  const InputSignature required{{"number", "speed"}, {"number", "time"}};
  // The pair of "*" and "all" marks a signature made from every input, required or not. Without it
  // the full signature of the second procedure would equal the required one, and the two groupings
  // would run together.
  const InputSignature all_first{{"number", "length"}, {"number", "speed"}, {"number", "time"}, {"*", "all"}};
  const InputSignature all_second{{"number", "speed"}, {"number", "time"}, {"*", "all"}};
  EXPECT_EQ(input_kind_pairs(first.inputs, true), required);
  EXPECT_EQ(index.input_signatures.at(required), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(index.input_signatures.at(all_first), std::vector<std::string>{"first"});
  EXPECT_EQ(index.input_signatures.at(all_second), std::vector<std::string>{"second"});
  // One shared required signature and one full signature for each procedure.
  EXPECT_EQ(index.input_signatures.size(), 3u);
}

TEST(AskIndex, FingerprintFollowsOnlyTheIdentifyingFields) {
  const pack::Pack base = two_capabilities();
  const std::uint64_t fingerprint = pack_fingerprint(base);
  // Applies one change to a fresh copy of the base and tells whether the fingerprint moved, so no
  // change carries over into the next check.
  auto changed = [&](auto change) {
    pack::Pack pack = base;
    change(pack);
    return pack_fingerprint(pack) != fingerprint;
  };
  EXPECT_FALSE(changed([](pack::Pack& p) { p.procedures[1].keywords.push_back("more"); }));
  EXPECT_FALSE(changed([](pack::Pack& p) { p.procedures[1].inputs[0].meaning = "other"; }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.procedures[0].name += "s"; }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.procedures[0].key += "s"; }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.version = "2"; }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.procedures[1].templates.push_back("x"); }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.procedures[1].inputs.pop_back(); }));
  EXPECT_TRUE(changed([](pack::Pack& p) { p.forms.push_back(JsonValue::null()); }));
}

TEST(AskIndex, IsBuiltOncePerModelRecord) {
  // Equal in content but at two addresses, so a cache that compared content would fail the last
  // check.
  static const pack::Pack first = two_capabilities();
  static const pack::Pack second = two_capabilities();
  const auto a = ask_index_for_model(first);
  const auto b = ask_index_for_model(first);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(ask_index_for_model(second).get(), a.get());  // another record, another entry
}

TEST(AskIndex, CacheKeepsTheLatest64Models) {
  static std::vector<pack::Pack> packs(66, two_capabilities());  // never resized: the cache keys on addresses
  // Holding the result keeps this index alive after the cache lets it go, so the rebuilt one
  // cannot land at the same address and pass for it.
  const auto first = ask_index_for_model(packs[0]);
  const auto second = ask_index_for_model(packs[1]);
  // After packs 0 to 65 have been asked for, the latest 64 are 2 to 65, which leaves out 0 and 1.
  for (std::size_t k = 2; k < packs.size(); ++k) ask_index_for_model(packs[k]);
  EXPECT_NE(ask_index_for_model(packs[0]).get(), first.get());  // dropped, built again
  // Building pack 0 again pushes out one more old entry, yet the newest must still be there.
  const auto latest = ask_index_for_model(packs[65]);
  EXPECT_EQ(ask_index_for_model(packs[65]).get(), latest.get());
  (void)second;
}

TEST(TermLookup, ForgivesTypingAndSpelling) {
  const std::vector<std::string> terms{"distance", "dt",    "flow",   "flows",   "slowly", "spacing",
                                       "speed",    "speedy", "x",     "xy",      "xyz"};
  struct Case {
    const char* word;
    bool typed;
    std::vector<TermMatch> matches;
  };
  // An exact term has strength 1. A term that begins with the word has 0.85 while the word is
  // still being typed and 0.7 once it is finished; "x" is too short for this when typed, and "xy"
  // when finished. Otherwise one edit gives 0.65 and two give 0.5, and two swapped letters count
  // as two edits.
  const Case cases[] = {
      {"x", true, {{"x", 1.0f}}},
      {"xy", false, {{"xy", 1.0f}}},
      {"xy", true, {{"xy", 1.0f}, {"xyz", 0.85f}}},
      {"spe", false, {{"speed", 0.7f}, {"speedy", 0.7f}}},
      {"spe", true, {{"speed", 0.85f}, {"speedy", 0.85f}}},
      {"dist", true, {{"distance", 0.85f}}},
      {"dist", false, {{"distance", 0.7f}}},
      {"flow", false, {{"flow", 1.0f}, {"flows", 0.7f}, {"slow", 0.0f}}},
      {"spwed", false, {{"speed", 0.65f}}},          // one edit at 5 characters
      {"spede", false, {}},                          // two edits at 5 characters
      {"spacnig", false, {{"spacing", 0.5f}}},       // two edits at 7 characters
      {"spcng", false, {}},                          // two edits at 5 characters
      {"distanc", false, {{"distance", 0.7f}}},      // a prefix, never a near miss
  };
  for (const Case& c : cases) {
    std::vector<TermMatch> expected;
    for (const TermMatch& m : c.matches) {
      // A strength of 0 in a case names a term that must not come back, so it is left out of the
      // expected list and the size check then catches it.
      if (m.strength > 0.0f) expected.push_back(m);
    }
    const MatchList got = lookup_term(terms, c.word, c.typed);
    ASSERT_EQ(got.size(), expected.size()) << c.word;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].term, expected[k].term) << c.word;
      EXPECT_EQ(got[k].strength, expected[k].strength) << c.word;
    }
  }
}

TEST(TermLookup, NearMissesOnLongWordsAndTheFortyBest) {
  const std::string stem(40, 'a');
  EXPECT_EQ(lookup_term({stem + "x"}, stem + "y", false).front().strength, 0.65f);  // first 40 characters agree
  // Seven characters allow two edits, but "sped" is three characters shorter.
  EXPECT_TRUE(lookup_term({"sped"}, "speedss", false).empty());  // shorter by more than the bound
  std::vector<std::string> many{"ab"};
  // Adds "ab100" to "ab158", which with "ab" makes 60 terms that all match. The exact one comes
  // first, then 39 of the equally strong prefixes in alphabetical order, ending at "ab138".
  for (int k = 0; k < 59; ++k) many.push_back("ab" + std::to_string(100 + k));
  std::sort(many.begin(), many.end());
  const MatchList got = lookup_term(many, "ab", true);
  ASSERT_EQ(got.size(), 40u);
  EXPECT_EQ(got[0].term, "ab");
  EXPECT_EQ(got[1].term, "ab100");
  EXPECT_EQ(got[39].term, "ab138");
  // Three edits: k to s, e to i, and an added g. Under a bound of 2 the answer is no value, not a
  // distance cut to the bound.
  EXPECT_EQ(edit_distance_within(U"kitten", U"sitting", 3), std::optional<std::size_t>(3));
  EXPECT_EQ(edit_distance_within(U"kitten", U"sitting", 2), std::nullopt);
}

TEST(Ranking, NameCoverageAndTies) {
  pack::Pack pack;
  // "b_two" stands before "a_one" so that the tie below can only be settled by key, not by the
  // order in the pack.
  pack.procedures = {procedure("b_two", "Shared"), procedure("a_one", "Shared"), procedure("c_three", "Other shared")};
  const AskIndex index = build_ask_index(pack);
  // No words, words without matches and a term the index lacks all give an empty list, not
  // capabilities with a score of zero.
  EXPECT_TRUE(rank_capabilities(index, {}).empty());
  EXPECT_TRUE(rank_capabilities(index, {{}, {}}).empty());
  EXPECT_TRUE(rank_capabilities(index, {{{"nowhere", 1.0f}}}).empty());

  const float shared = index.term_weights.at("shared");
  // The query holds one list of matches for each word asked; here a single word with a single
  // match.
  const auto exact = rank_capabilities(index, {{{"shared", 1.0f}}});
  ASSERT_EQ(exact.size(), 3u);
  EXPECT_EQ(index.capabilities[exact[0].index].key, "a_one");  // equal scores in key order
  EXPECT_EQ(index.capabilities[exact[1].index].key, "b_two");
  // "shared" is in all three names and weighs ln 2, so the score is 4 ln 2 + 4, about 6.77. The
  // first 4 is the weight of a name match, the second the reward for full coverage.
  EXPECT_EQ(exact[0].score, 4.0f * shared + 4.0f);  // every name word matched exactly
  EXPECT_EQ(index.capabilities[exact[2].index].key, "c_three");

  const auto prefix = rank_capabilities(index, {{{"shared", 0.85f}}});
  // The brackets matter: the floats are compared exactly, and another order of multiplying could
  // round differently.
  EXPECT_EQ(prefix[0].score, (4.0f * 0.85f) * shared);  // a prefix match earns no coverage
}

std::string search(const pack::Pack& pack, std::string_view text, std::size_t limit = 60) {
  return search_capabilities(pack, text, limit);
}

TEST(Search, WritesHitsAsCompactJson) {
  static const pack::Pack pack = two_capabilities();
  EXPECT_EQ(search(pack, ""), "[]");
  EXPECT_EQ(search(pack, "   "), "[]");
  EXPECT_EQ(search(pack, "the "), "[]");
  // Name words, the name-word bonus and the name text: 8 ln 3 + 4 + 3 + 3.
  EXPECT_EQ(search(pack, "braking distance "),
            R"([{"key":"road_braking_distance","name":"Braking distance","kind":"procedure","topic":"other",)"
            R"j("score":18.789,"snippet":"d = v^2/(2a)"}])j");
  // The key written with spaces earns 10 in place of the 3 of the name text:
  // 3.5 ln 2 + 8 ln 3 + 4 + 3 + 10.
  EXPECT_NE(search(pack, "road queue length").find(R"("score":28.215)"), std::string::npos);
  // A snippet line that holds a matched word is shown rather than the method.
  EXPECT_NE(search(pack, "arrival").find(R"("snippet":"Queue length with arrival flow)"), std::string::npos);
}

TEST(Search, TreatsTheLastWordAsTyped) {
  static const pack::Pack pack = two_capabilities();
  const std::string typed = search(pack, "braking dist");
  const std::string finished = search(pack, "braking dist ");
  // Reads the score of the first hit, so the text passed in must hold at least one.
  auto score = [](const std::string& json) {
    JsonReadResult read = json_read(json);
    return read.value.as_array()->front().find("score")->as_double().value();
  };
  // "dist" matches "distance" at 0.85 while typed and at 0.7 once a space follows. That strength
  // scales the word's 4 ln 3 and its half of the name-word bonus of 3, so the scores differ by
  // 0.15 × 5.894, about 0.884. The tolerance covers the rounding of both scores to three decimals.
  EXPECT_NEAR(score(typed) - score(finished), (0.85 - 0.7) * (4.0 * std::log(3.0) + 3.0 / 2.0), 2e-3);
  EXPECT_EQ(search(pack, "the"), "[]");  // typed, but no term begins with it
  // Both keys hold "road", so it is the limit of 1 that keeps the second capability out.
  EXPECT_NE(search(pack, "road", 1).find("road_braking_distance"), std::string::npos);
  EXPECT_EQ(search(pack, "road", 1).find("road_queue_length"), std::string::npos);
}

TEST(Search, CutsLongSnippets) {
  static pack::Pack pack;
  // One method above the limit of 160 characters and one exactly at it, to show that the limit
  // itself is still shown whole.
  pack.procedures = {procedure("long_one", "Long", "", std::string(200, 'm')),
                     procedure("exact_one", "Exact", "", std::string(160, 'm'))};
  EXPECT_NE(search(pack, "long ").find("\"snippet\":\"" + std::string(160, 'm') + "\u2026\""), std::string::npos);
  // The closing quote in the sought text proves that the snippet ends there with no ellipsis.
  EXPECT_NE(search(pack, "exact ").find("\"snippet\":\"" + std::string(160, 'm') + "\""), std::string::npos);
}

TEST(Search, FindsBundledCapabilitiesByKeyAndName) {
  static const pack::Pack bundled = pack::load_pack().value();
  JsonReadResult hits = json_read(search(bundled, "transport braking distance"));
  ASSERT_TRUE(hits.ok());
  // An empty list has no front, so the test must stop before reading the best hit.
  ASSERT_FALSE(hits.value.as_array()->empty());
  const JsonValue& best = hits.value.as_array()->front();
  EXPECT_EQ(*best.find("key")->as_string(), "transport_braking_distance");
  // The query is the key written with spaces, which alone earns 10, and the matched words must add
  // to that.
  EXPECT_GT(best.find("score")->as_double().value(), 10.0);
  EXPECT_LE(json_read(search(bundled, "energy", 1)).value.size(), 1u);
  // The string comes back through a pointer, so the index 0 reads the whole key, not its first
  // character.
  EXPECT_EQ(json_read(search(bundled, "skid marks speed")).value.as_array()->front().find("key")->as_string()[0],
            "transport_skid_speed");
}

}  // namespace
}  // namespace qv::ask
