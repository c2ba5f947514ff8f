// A loaded pack resolves each input's and output's kind once; a copy of it,
// like a procedure built by hand, resolves them on every solve. Both must
// answer every request alike.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/solve.h"
#include "engine_test_util.h"
#include "json/write.h"

namespace qv {
namespace {

using test::request;

// The inputs cover the ways a kind can resolve: a plain unit, a temperature with an offset and one
// that is a difference, number, integer, a kind missing from the table (q), and one whose
// dimension is length while its unit is s (o). Text and choice inputs have a kind too, though they
// hold no quantity. The outputs add an empty kind.
constexpr const char* kDocument = R"DOC({
  "kinds": {
    "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
    "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
    "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true},
    "integer": {"dim": [], "unit": "1"},
    "odd": {"dim": ["0", "1"], "unit": "s"}
  },
  "relations": [],
  "procedures": [{
    "key": "demo", "name": "Demo", "method": "y = v", "primary": "y", "native": true,
    "assumptions": ["none at all"], "structured_example": "solve('demo', v='1 m/s')",
    "inputs": [
      {"symbol": "v", "kind": "speed", "meaning": "speed"},
      {"symbol": "T", "kind": "temperature", "meaning": "temperature", "required": false},
      {"symbol": "dT", "kind": "temperature_difference", "meaning": "rise", "required": false},
      {"symbol": "n", "kind": "number", "meaning": "count", "required": false},
      {"symbol": "k", "kind": "integer", "meaning": "whole count", "required": false},
      {"symbol": "q", "kind": "no_such_kind", "meaning": "plain", "required": false},
      {"symbol": "o", "kind": "odd", "meaning": "odd unit", "required": false},
      {"symbol": "mode", "kind": "number", "meaning": "mode", "type": "choice", "choices": ["Fast", "slow"],
       "required": false},
      {"symbol": "label", "kind": "number", "meaning": "label", "type": "text", "required": false},
      {"symbol": "a_label", "kind": "number", "meaning": "label", "type": "text", "required": false}
    ],
    "outputs": [
      {"symbol": "y", "kind": "speed", "meaning": "the speed again"},
      {"symbol": "z", "kind": "number", "meaning": "one"},
      {"symbol": "w", "kind": "", "meaning": "two"}
    ]
  }]
})DOC";

// Answers y = v, and records for z, w and one the procedure does not list.
void echo_runner(NativeResult& result, std::string_view, const std::map<std::string, InputValue>& inputs) {
  // extra comes first, so each listed output sits one place later here than in the procedure.
  // Units matched by position instead of by name would give y the empty unit of z.
  result = NativeResult::outputs({{"extra", JsonValue::from_int(3)},
                                  {"y", JsonValue::from_double(std::get<double>(inputs.at("v")))},
                                  {"z", JsonValue::from_int(1)},
                                  {"w", JsonValue::from_int(2)}},
                                 0.0);
}

const pack::Pack& loaded_pack() {
  static const pack::Pack pack = [] {
    TextResult<pack::Pack> loaded = pack::load_pack_from_text(kDocument);
    if (!loaded) ADD_FAILURE() << loaded.error();
    // The pack is moved, not copied, on its way out: a copy resolves its kinds on each solve, and
    // the tests would no longer exercise the kinds resolved at load.
    pack::Pack moved = loaded ? std::move(loaded).value() : pack::Pack{};
    moved.native_runner = &echo_runner;
    return moved;
  }();
  return pack;
}

// Sixteen hex digits of the stored bits, so 1.0 gives 3ff0000000000000. Comparing these texts
// tells -0 from 0 and lets a NaN match a NaN of the same bits, neither of which == on doubles
// does.
std::string bits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return text;
}

// Every field, doubles to the bit (NaN included).
std::string shown(const SolveResponse& r) {
  // An absent optional prints as a dash, which keeps a unit that is not set apart from the empty
  // unit of a plain number.
  std::string out = r.outcome + "|" + r.message + "|" + (r.value ? bits(*r.value) : "-") + "|" + r.unit.value_or("-") +
                    "|" + r.solved_for.value_or("-") + "|" + r.target.value_or("-") + "|" + r.phrase + "|" + r.name +
                    "|" + r.equation + "|";
  for (const std::string& assumption : r.assumptions) out += assumption + ";";
  for (const SiValue& si : r.si) out += "si " + si.symbol + "=" + bits(si.value) + ";";
  for (const OutputValue& value : r.values) {
    out += "out " + value.name + " " + value.unit + "=";
    json_write_to(out, value.value);
    out += ";";
  }
  for (const GivenInput& given : r.given) {
    out += "given " + given.name + " " + given.unit + " " + bits(given.value) + " '" + given.text + "';";
  }
  return out;
}

SolveResponse solve_demo(const pack::Pack& pack, std::initializer_list<std::pair<const char*, RawInput>> items) {
  return solve(pack, "demo", request(items));
}

TEST(SolveWithLoadedKinds, ACopyOfThePackAnswersAlike) {
  // This has to stay a real copy; a reference would compare the loaded pack with itself.
  const pack::Pack copy = loaded_pack();
  // Requests that solve are mixed with ones that are refused, since messages and empty fields have
  // to match too. They include bare numbers, odd white space, grouped digits, negative zero, a
  // number beyond the double range, wrong and unknown units, v given twice or not at all, an
  // unlisted symbol and an unlisted choice.
  const std::vector<std::vector<NamedInput>> requests = {
      request({{"v", raw_text("100 km/h")}, {"T", raw_text("10 degC")}, {"dT", raw_text("10 degC")}}),
      request({{"v", raw_text("27.7778 m/s")}, {"T", raw_text("300 K")}, {"dT", raw_text("5 K")},
               {"n", raw_text("1 000")}, {"k", raw_int(3)}, {"q", raw_text("2.5")}, {"o", raw_text("2 s")},
               {"mode", raw_text("fast")}, {"label", raw_text("north")}, {"a_label", raw_text("south")}}),
      request({{"v", raw_int(10)}, {"T", raw_float(300.5)}, {"dT", raw_int(-4)}}),
      request({{"v", raw_text("  12.5\t m/s  ")}}),
      request({{"v", raw_text("12.5m/s")}}),
      request({{"v", raw_text("-0")}}),
      request({{"v", raw_text("1e400 m/s")}}),
      request({{"v", raw_text("10 kg")}}),
      request({{"v", raw_text("10 furlongs")}}),
      request({{"v", raw_text("fast")}}),
      request({{"v", raw_text("3 m/s")}, {"k", raw_text("2.5")}}),
      request({{"v", raw_text("3 m/s")}, {"v", raw_text("4 m/s")}, {"T", raw_text("1 K")}}),
      request({{"T", raw_text("1 K")}}),
      request({{"v", raw_text("3 m/s")}, {"x", raw_int(1)}}),
      request({{"v", raw_text("3 m/s")}, {"mode", raw_text("neither")}}),
  };
  // This tests agreement alone: a mistake made alike on both paths would pass here. The tests that
  // follow pin actual values and messages.
  for (const std::vector<NamedInput>& inputs : requests) {
    EXPECT_EQ(shown(solve(loaded_pack(), "demo", inputs)), shown(solve(copy, "demo", inputs)))
        << inputs.front().first;
  }
}

TEST(SolveWithLoadedKinds, UnitsOffsetsAndGivenInputs) {
  // The texts are placed first and between the numbers on purpose, to show that given and si do
  // not simply repeat the order of the request.
  SolveResponse response = solve_demo(loaded_pack(), {{"label", raw_text("north")},
                                                      {"v", raw_text("36 km/h")},
                                                      {"T", raw_text("10 degC")},
                                                      {"dT", raw_text("10 degC")},
                                                      {"a_label", raw_text("south")},
                                                      {"q", raw_int(7)}});
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  // 36 km/h is 36 / 3.6 = 10 m/s, which the runner echoes as y, the primary output.
  EXPECT_EQ(response.value, 10.0);
  EXPECT_EQ(response.unit, "m/s");
  // One entry for each record of the runner, in its order: extra, y, z, w.
  ASSERT_EQ(response.values.size(), 4u);
  EXPECT_EQ(response.values[0].unit, "");  // not an output of the procedure
  EXPECT_EQ(response.values[1].unit, "m/s");
  EXPECT_EQ(response.values[2].unit, "");  // kind "number"
  EXPECT_EQ(response.values[3].unit, "");  // no kind
  // The same text, 10 degC, is read in two ways. T is a temperature and takes the offset, 10 +
  // 273.15 = 283.15 K; dT is a difference, so it stays 10 K. The kind of q is not in the table, so
  // its 7 passes through without a unit.
  EXPECT_EQ(response.si, (SiList{{"v", 10.0}, {"T", 283.15}, {"dT", 10.0}, {"q", 7.0}}));
  ASSERT_EQ(response.given.size(), 6u);
  EXPECT_EQ(response.given[0], (GivenInput{"v", "m/s", 10.0, ""}));
  EXPECT_EQ(response.given[1], (GivenInput{"T", "K", 283.15, ""}));
  EXPECT_EQ(response.given[2], (GivenInput{"dT", "K", 10.0, ""}));
  EXPECT_EQ(response.given[3], (GivenInput{"q", "", 7.0, ""}));
  // Texts after the numbers, by symbol.
  EXPECT_EQ(response.given[4].name, "a_label");
  EXPECT_EQ(response.given[4].text, "south");
  EXPECT_EQ(response.given[5].name, "label");
  // NaN marks an entry that holds a text; it needs isnan, because NaN is not equal even to itself.
  EXPECT_TRUE(std::isnan(response.given[5].value));
}

TEST(SolveWithLoadedKinds, RefusalsKeepTheirMessages) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The first text has a known unit of the wrong dimension and gets a message of its own. An
  // unknown unit and a missing number share the other message, whose example uses the unit of the
  // kind.
  for (const Case& c : std::initializer_list<Case>{
           {"10 kg", "v is a speed: its unit must be like m/s, not 'kg'."},
           {"10 furlongs", "cannot read v='10 furlongs': give a number and a unit of speed (e.g. '3 m/s')."},
           {"m/s", "cannot read v='m/s': give a number and a unit of speed (e.g. '3 m/s')."},
       }) {
    SolveResponse response = solve_demo(loaded_pack(), {{"v", raw_text(c.text)}});
    EXPECT_EQ(response.outcome, "INVALID_INPUT") << c.text;
    EXPECT_EQ(response.message, c.message) << c.text;
  }
}

// A loaded procedure given another number of inputs is not read with the
// kinds resolved for the inputs it had.
TEST(SolveWithLoadedKinds, ProcedureWithOtherInputsResolvesAgain) {
  // The pack is loaded afresh because the test edits it, and edited in place because a copy would
  // resolve its kinds again anyway, leaving the changed number of inputs untested.
  pack::Pack pack = pack::load_pack_from_text(kDocument).value();
  pack.native_runner = &echo_runner;
  pack::Procedure& demo = pack.procedures.front();
  demo.inputs.erase(demo.inputs.begin() + 1);  // T goes: dT takes its place
  SolveResponse response = solve_demo(pack, {{"v", raw_text("1 m/s")}, {"dT", raw_text("10 degC")}});
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  // Kinds still matched by their old positions would read dT as the temperature T and give 283.15
  // K; 10 K shows that they were resolved again.
  EXPECT_EQ(response.given.back(), (GivenInput{"dT", "K", 10.0, ""}));
}

}  // namespace
}  // namespace qv
