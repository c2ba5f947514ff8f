// Capabilities that give one result from the same stated values, found from a
// small hand-made model: what makes two results one, and two inputs one value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/reader/same_result.h"
#include "ask/words/reader_words.h"

namespace qv::ask {
namespace {

pack::InputSpec input(std::string symbol, std::string kind, std::string meaning, bool required = true) {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  spec.type = "number";
  spec.required = required;
  return spec;
}

pack::OutputSpec output(std::string symbol, std::string kind, std::string meaning) {
  pack::OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  return spec;
}

pack::Procedure procedure(std::string key, std::vector<pack::InputSpec> inputs, std::vector<pack::OutputSpec> outputs) {
  pack::Procedure p;
  p.key = p.name = std::move(key);
  p.inputs = std::move(inputs);
  p.outputs = std::move(outputs);
  return p;
}

pack::Pack model() {
  pack::Kind speed;
  speed.dim = units::Dimension::of_integers({0, 1, -1, 0, 0, 0, 0, 0});
  pack::Kind length;
  length.dim = units::Dimension::of_integers({0, 1, 0, 0, 0, 0, 0, 0});
  pack::Pack p;
  p.kinds = {{"speed", speed}, {"length", length}};
  const pack::InputSpec radius = input("R", "length", "curve radius (m)");
  const pack::InputSpec rate = input("e", "superelevation_rate", "superelevation rate, decimal");
  p.procedures = {
      procedure("exact", {radius, rate}, {output("v", "speed", "maximum safe speed (m/s)")}),
      // The same value on an input of another kind and symbol of one dimension and head; R optional.
      procedure("simple", {input("x", "grade", "superelevation rate"), input("R", "length", "curve radius", false)},
                {output("v", "speed", "speed (m/s)"), output("R", "length", "curve radius")}),
      // Needs a value neither of the others takes.
      procedure("skid", {radius, rate, input("d", "length", "skid-mark length")}, {output("v", "speed", "speed")}),
      // Same inputs, but a speed of another head noun, and a "speed" of another dimension.
      procedure("design", {radius, rate}, {output("u", "speed", "wave celerity"), output("t", "length", "speed")}),
  };
  return p;
}

TEST(SameResults, OneResultFromTheSameValuesIsFoundBothWays) {
  const pack::Pack pack = model();
  std::vector<std::string> found;
  for (const SameResult& pair : find_same_results(pack)) {
    found.push_back(pair.key + "." + pair.output + " ~ " + pair.rival + "." + pair.rival_output);
  }
  const std::vector<std::string> expected{"exact.v ~ simple.v", "simple.v ~ exact.v"};
  EXPECT_EQ(found, expected);
}

TEST(SameResults, ARivalTakesEveryValueReadAndNeedsNoOther) {
  const pack::Pack pack = model();
  const std::vector<SameResult> pairs = find_same_results(pack);
  Reading reading;
  reading.capability = "simple";
  reading.target = "v";
  reading.inputs = {{"x", raw_float(0.06)}, {"R", raw_text("300 m")}};
  ASSERT_EQ(same_result_rivals(pack, pairs, reading).size(), 1u);
  EXPECT_EQ(same_result_rivals(pack, pairs, reading).front().rival, "exact");
  // Without the radius the exact formula lacks a value; asked for another result, there is no rival.
  reading.inputs.pop_back();
  EXPECT_TRUE(same_result_rivals(pack, pairs, reading).empty());
  reading.inputs.emplace_back("R", raw_text("300 m"));
  reading.target = "R";
  EXPECT_TRUE(same_result_rivals(pack, pairs, reading).empty());
}

TEST(SameResults, TheQuestionSaysWhatTellsACapabilityFromItsRival) {
  pack::Procedure exact = procedure("exact", {input("R", "length", "curve radius")},
                                    {output("R_min", "length", "minimum curve radius (smallest radius)")});
  exact.name = "Minimum radius of a horizontal curve";
  pack::Procedure simple = procedure("simple", {input("R", "length", "curve radius")}, {output("R", "length", "curve radius")});
  simple.name = "Curve radius by the simplified e + f formula";
  simple.method = "R = v^2 / (g (e + f)) (point-mass form)";
  auto said = [&](const pack::Procedure& own, const pack::Procedure& other, const std::string& question) {
    const TokenList tokens = tokenize_question(question);
    const std::vector<std::string> text = token_words(tokens);
    return telling_word(own, other, QuestionWords{tokens, text}, &own.outputs.front()).said;
  };
  EXPECT_TRUE(said(exact, simple, "minimum radius for 100 km/h"));
  EXPECT_TRUE(said(exact, simple, "min radius for 100 km/h"));
  EXPECT_TRUE(said(exact, simple, "R_min for 100 km/h"));
  EXPECT_TRUE(said(exact, simple, "smallest radius for 100 km/h"));
  EXPECT_FALSE(said(exact, simple, "curve radius for 100 km/h by the formula"));
  EXPECT_TRUE(said(simple, exact, "radius by e + f for 100 km/h"));
  EXPECT_TRUE(said(simple, exact, "point mass radius for 100 km/h"));
  EXPECT_FALSE(said(simple, exact, "R for 100 km/h, e 0.06, f 0.12"));
  EXPECT_EQ(telling_word(simple, exact, QuestionWords{TokenList{}, {}}).word, "simplified");
}

// What tells two capabilities apart is named as the name writes it, a plain
// word before a mark written with signs, never as the words are compared.
TEST(SameResults, TheTellingWordIsShownAsTheNameWritesIt) {
  const pack::InputSpec rate = input("lam", "flow", "arrival rate");
  auto named = [&](std::string name) {
    pack::Procedure p = procedure("q", {rate}, {output("L", "number", "mean number in the system")});
    p.name = std::move(name);
    return p;
  };
  auto shown = [](const pack::Procedure& own, const pack::Procedure& other) {
    return telling_word(own, other, QuestionWords{TokenList{}, {}}).word.value_or("<none>");
  };
  const struct {
    const char* own;
    const char* other;
    const char* word;
  } cases[] = {
      {"Single-server random queue (M/M/1)", "Single server queue (M/D/1)", "random"},
      {"Single server queue (M/M/1)", "Single server queue (M/D/1)", "M/M/1"},
      {"Multi-server queue (M/M/c)", "Queue with blocking", "Multi-server"},
      {"Queue of booths", "Queue", "booths"},
      {"Greenberg model: capacity", "Greenshields model: capacity", "Greenberg"},
      {"Queue", "Queue (M/D/1)", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(named(c.own), named(c.other)), c.word) << c.own;
}

}  // namespace
}  // namespace qv::ask
