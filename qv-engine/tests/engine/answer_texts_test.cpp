// An answer's name, equation, phrase and assumptions are made once per
// procedure or relation when the pack is loaded and shared by every answer:
// they must outlive the pack, never be changed through one answer for the
// others, and never be taken from a record they were not made for.
#include <gtest/gtest.h>

#include <memory>

#include "engine/solve.h"
#include "engine_test_util.h"

namespace qv {
namespace {

using test::request;

constexpr const char* kDocument = R"DOC({
  "kinds": {
    "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
    "force": {"dim": ["1", "1", "-2"], "unit": "N"},
    "mass": {"dim": ["1"], "unit": "kg"},
    "acceleration": {"dim": ["0", "1", "-2"], "unit": "m/s^2"}
  },
  "relations": [{
    "key": "push", "name": "Push on the level", "equation": "F = m a", "lhs": "F", "order": ["F", "m", "a"],
    "symbols": {"F": {"kind": "force", "desc": "net force"}, "m": {"kind": "mass", "desc": "mass"},
                "a": {"kind": "acceleration", "desc": "acceleration"}},
    "forms": {"F": [{"form": {"*": [{"s": "m"}, {"s": "a"}]}, "variants": [], "terms": [], "bounded_terms": []}]},
    "residual_terms": [{"s": "F"}, {"*": [{"n": -1}, {"*": [{"s": "m"}, {"s": "a"}]}]}],
    "residual_bounded": [], "dimensions_consistent": true,
    "assumptions": ["rigid body"], "requires": ["level_ground"]
  }],
  "procedures": [{
    "key": "echo", "name": "Speed echoed back unchanged", "method": "y = v (no change at all)", "primary": "y",
    "native": true, "assumptions": ["v is measured", "nothing else moves"],
    "structured_example": "solve('echo', v='1 m/s')",
    "inputs": [{"symbol": "v", "kind": "speed", "meaning": "speed"}],
    "outputs": [{"symbol": "y", "kind": "speed", "meaning": "the speed given, echoed back"}]
  }]
})DOC";

void echo_runner(NativeResult& result, std::string_view, const std::map<std::string, InputValue>& inputs) {
  result = NativeResult::outputs({{"y", JsonValue::from_double(std::get<double>(inputs.at("v")))}}, 0.0);
}

std::unique_ptr<pack::Pack> load_document() {
  TextResult<pack::Pack> loaded = pack::load_pack_from_text(kDocument);
  if (!loaded) {
    ADD_FAILURE() << loaded.error();
    return nullptr;
  }
  auto pack = std::make_unique<pack::Pack>(std::move(loaded).value());
  pack->native_runner = &echo_runner;
  return pack;
}

const std::vector<std::string> kEchoAssumptions{"v is measured", "nothing else moves"};

TEST(AnswerTexts, SharedByEveryAnswerAndKeptAfterThePackIsGone) {
  std::unique_ptr<pack::Pack> pack = load_document();
  ASSERT_TRUE(pack);
  const pack::AnswerTexts& made = pack->procedures.at(0).texts;
  SolveResponse first = solve(*pack, "echo", request({{"v", raw_text("3 m/s")}}));
  SolveResponse second = solve(*pack, "echo", request({{"v", raw_text("4 m/s")}}));
  ASSERT_EQ(first.outcome, "SOLVED");
  ASSERT_EQ(second.outcome, "SOLVED");
  // The very texts the loader made, not copies of them.
  for (const SolveResponse* response : {&first, &second}) {
    EXPECT_EQ(&response->name.str(), &made.name.str());
    EXPECT_EQ(&response->equation.str(), &made.equation.str());
    EXPECT_EQ(&response->phrase.str(), &made.phrase.str());
    EXPECT_EQ(&response->assumptions.list(), &made.assumptions.list());
  }
  const std::string json = solve_response_json(first);

  pack.reset();
  EXPECT_EQ(first.name, "Speed echoed back unchanged");
  EXPECT_EQ(first.equation, "y = v (no change at all)");
  EXPECT_EQ(first.phrase, "the speed given, echoed back");
  EXPECT_EQ(second.assumptions, kEchoAssumptions);
  EXPECT_EQ(solve_response_json(first), json);
  EXPECT_NE(json.find(R"("phrase":"the speed given, echoed back","assumptions":["v is measured",)"
                      R"("nothing else moves"],"name":"Speed echoed back unchanged","equation":)"),
            std::string::npos)
      << json;
  // A failed assertion shows the texts themselves.
  EXPECT_EQ(::testing::PrintToString(first.assumptions), R"({ "v is measured", "nothing else moves" })");
  EXPECT_EQ(::testing::PrintToString(first.name), "Speed echoed back unchanged");
}

// A copy of a procedure, changed or not, answers with its own texts: those
// it carries were made for the procedure it was copied from.
TEST(AnswerTexts, ACopiedProcedureAnswersWithItsOwnTexts) {
  std::unique_ptr<pack::Pack> pack = load_document();
  ASSERT_TRUE(pack);
  pack::Pack copy = *pack;
  const SolveResponse original = solve(*pack, "echo", request({{"v", raw_text("3")}}));
  const SolveResponse unchanged = solve(copy, "echo", request({{"v", raw_text("3")}}));
  EXPECT_EQ(solve_response_json(unchanged), solve_response_json(original));

  copy.procedures[0].name = "Renamed";
  copy.procedures[0].method = "y = v";
  copy.procedures[0].outputs[0].meaning = "speed";
  copy.procedures[0].assumptions = {"none"};
  const SolveResponse renamed = solve(copy, "echo", request({{"v", raw_text("3")}}));
  EXPECT_EQ(renamed.name, "Renamed");
  EXPECT_EQ(renamed.equation, "y = v");
  EXPECT_EQ(renamed.phrase, "speed");
  EXPECT_EQ(renamed.assumptions, std::vector<std::string>{"none"});
  EXPECT_EQ(original.assumptions, kEchoAssumptions);
  EXPECT_EQ(pack->procedures[0].texts.name, "Speed echoed back unchanged");
}

// The situation a relation requires is added to one answer's own copy of
// the relation's assumptions; the relation's list stays as loaded.
TEST(AnswerTexts, ARelationAddsAssumptionsToItsOwnCopy) {
  std::unique_ptr<pack::Pack> pack = load_document();
  ASSERT_TRUE(pack);
  const pack::AnswerTexts& made = pack->relations.at(0).texts;
  const std::vector<std::string> expected{"rigid body", "the situation is: level ground"};
  for (int i = 0; i < 2; ++i) {
    SolveResponse r = solve(*pack, "push", request({{"m", raw_text("2")}, {"a", raw_text("3")}}));
    ASSERT_EQ(r.outcome, "SOLVED") << r.message;
    EXPECT_EQ(r.assumptions, expected) << i;
    EXPECT_EQ(&r.name.str(), &made.name.str());
    EXPECT_EQ(&r.equation.str(), &made.equation.str());
    EXPECT_EQ(r.phrase, "net force");
  }
  EXPECT_EQ(made.assumptions, std::vector<std::string>{"rigid body"});

  // Adding to a shared list leaves every other holder's list as it was.
  SharedTexts shared = made.assumptions;
  SharedTexts added = shared;
  added.push_back("more");
  EXPECT_EQ(shared, made.assumptions);
  EXPECT_EQ(&shared.list(), &made.assumptions.list());
  EXPECT_EQ(added, (std::vector<std::string>{"rigid body", "more"}));
}

}  // namespace
}  // namespace qv
