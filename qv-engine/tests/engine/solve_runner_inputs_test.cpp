// What a native runner is handed: every input read, under its symbol, with
// the latest value of a name given twice; and the texts the answer lists.
// Also the split of written quantities, whose white space has fast paths.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/solve.h"
#include "engine_test_util.h"

namespace qv {
namespace {

using test::request;

constexpr const char* kDocument = R"DOC({
  "kinds": {
    "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"}
  },
  "relations": [],
  "procedures": [{
    "key": "demo", "name": "Demo", "method": "y = v", "primary": "y", "native": true,
    "assumptions": [], "structured_example": "solve('demo', v='1 m/s')",
    "inputs": [
      {"symbol": "v", "kind": "speed", "meaning": "speed"},
      {"symbol": "mode", "kind": "number", "meaning": "mode", "type": "choice", "choices": ["Fast", "slow"],
       "required": false},
      {"symbol": "n", "kind": "number", "meaning": "count", "required": false},
      {"symbol": "label", "kind": "number", "meaning": "label", "type": "text", "required": false},
      {"symbol": "a_label", "kind": "number", "meaning": "label", "type": "text", "required": false},
      {"symbol": "B", "kind": "speed", "meaning": "other speed", "required": false}
    ],
    "outputs": [{"symbol": "y", "kind": "speed", "meaning": "the speed again"}]
  }]
})DOC";

std::map<std::string, InputValue>& last_inputs() {
  static std::map<std::string, InputValue> inputs;
  return inputs;
}

void recording_runner(NativeResult& result, std::string_view, const std::map<std::string, InputValue>& inputs) {
  last_inputs() = inputs;
  auto v = inputs.find("v");
  if (v == inputs.end()) return;  // not handled
  result = NativeResult::outputs({{"y", JsonValue::from_double(std::get<double>(v->second))}}, 0.0);
}

pack::Pack demo_pack() {
  pack::Pack pack = pack::load_pack_from_text(kDocument).value();
  pack.native_runner = &recording_runner;
  return pack;
}

const std::vector<std::pair<const char*, RawInput>> kEveryKind = {
    {"label", raw_text("zeta")}, {"v", raw_text("2 m/s")},  {"a_label", raw_text("alpha")},
    {"n", raw_text("7")},        {"mode", raw_text("slow")}, {"B", raw_text("4 km/h")},
    {"v", raw_text("3 m/s")},    {"label", raw_text("omega")}};

SolveResponse solve_every_kind(const pack::Pack& pack) {
  std::vector<NamedInput> named;
  for (const auto& [name, raw] : kEveryKind) named.emplace_back(name, raw);
  return solve(pack, "demo", named);
}

void expect_every_kind_answer(const SolveResponse& response) {
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  ASSERT_EQ(response.si.size(), 3u);
  EXPECT_EQ(response.si[2].symbol, "B");
  const std::map<std::string, InputValue> expected = {{"B", InputValue(response.si[2].value)},
                                                      {"a_label", InputValue(std::string("alpha"))},
                                                      {"label", InputValue(std::string("omega"))},
                                                      {"mode", InputValue(std::string("slow"))},
                                                      {"n", InputValue(7.0)},
                                                      {"v", InputValue(3.0)}};
  EXPECT_NEAR(response.si[2].value, 4.0 / 3.6, 1e-12);
  EXPECT_EQ(last_inputs(), expected);
  ASSERT_EQ(response.given.size(), 6u);
  // Numbers in the order first given, then texts by symbol.
  const char* order[] = {"v", "n", "B", "a_label", "label", "mode"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(response.given[i].name, order[i]) << i;
  EXPECT_EQ(response.given[0], (GivenInput{"v", "m/s", 3.0, ""}));
  EXPECT_EQ(response.given[4].text, "omega");
  EXPECT_TRUE(std::isnan(response.given[4].value));
}

TEST(SolveRunnerInputs, EveryInputUnderItsSymbolWithItsLatestValue) {
  const pack::Pack pack = demo_pack();
  expect_every_kind_answer(solve_every_kind(pack));
}

TEST(SolveRunnerInputs, ACopyAndRenamedInputsAnswerAlike) {
  const pack::Pack loaded = demo_pack();
  const pack::Pack copy = loaded;  // resolves its kinds on each solve
  expect_every_kind_answer(solve_every_kind(copy));

  // Symbols renamed in place after loading: the loaded symbol order no
  // longer holds, and the runner must still see each input by its new name.
  pack::Pack renamed = demo_pack();
  renamed.procedures.front().inputs[0].symbol = "w";
  renamed.procedures.front().inputs[5].symbol = "a";
  SolveResponse response = solve(renamed, "demo", request({{"w", raw_text("2 m/s")}, {"a", raw_text("1 m/s")}}));
  EXPECT_EQ(response.outcome, "INTERNAL_ERROR");  // the runner reads "v", which is no longer given
  const std::map<std::string, InputValue> expected = {{"a", InputValue(1.0)}, {"w", InputValue(2.0)}};
  EXPECT_EQ(last_inputs(), expected);
}

TEST(SplitQuantityText, WhiteSpaceAroundNumberAndUnit) {
  struct Case {
    const char* text;
    double value;
    const char* unit;
  };
  const Case cases[] = {
      {"27.7778 m/s", 27.7778, "m/s"},
      {"3.4 m/s^2", 3.4, "m/s^2"},
      {"5", 5.0, "K"},
      {"5   ", 5.0, "K"},
      {"\t 5 km/h \n", 5.0, "km/h"},
      {"5km/h", 5.0, "km/h"},
      {"-2.5e1  m", -25.0, "m"},
      {"5\u00a0km/h", 5.0, "km/h"},         // no-break space
      {"\u2003 5 \u2009km/h\u3000", 5.0, "km/h"},  // em, thin and ideographic spaces
      {"5 \u00b0C", 5.0, "\u00b0C"},
      {"5 m\u00b5", 5.0, "m\u00b5"},
      {"5 x\x80", 5.0, "x\x80"},  // a stray continuation byte stays with the unit
  };
  for (const Case& c : cases) {
    const RawInput raw = raw_text(c.text);  // the split views it
    std::optional<QuantityView> quantity = split_quantity_text(raw, "K");
    ASSERT_TRUE(quantity) << c.text;
    EXPECT_EQ(quantity->value, c.value) << c.text;
    EXPECT_EQ(quantity->unit, c.unit) << c.text;
  }
  EXPECT_FALSE(split_quantity_text(raw_text("  m/s"), "K"));
  EXPECT_FALSE(split_quantity_text(raw_text(""), "K"));
}

}  // namespace
}  // namespace qv
