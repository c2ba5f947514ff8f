/*
 * Checks the step from computed values to a finished answer. finish_response uses the check figure
 * to decide whether values are shown, lead_with_output then moves an asked output to the front of
 * that response, and solve_response_json writes it out. The tests of these feed fixed numbers
 * through one hand-made procedure, so no runner takes part. Further tests cover refusals, units by
 * kind, copying a response, and the cache key made from a request.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/response.h"
#include "engine_test_util.h"
#include "figures/cache_key.h"
#include "json/read.h"

namespace qv {
namespace {

using test::output;

// Built by hand rather than loaded, so the name, method and meanings in an answer have to come
// from these fields. The primary d decides the headline value, its unit m and the phrase that the
// tests below expect.
pack::Procedure accelerate_procedure() {
  pack::Procedure procedure;
  procedure.key = "transport_acceleration_distance";
  procedure.name = "Distance and time to accelerate (acceleration lane length)";
  procedure.method = "d = (v2^2 - v1^2) / (2a), t = (v2 - v1) / a";
  procedure.primary = "d";
  procedure.inputs = {test::input("v1", "speed", "initial speed"), test::input("v2", "speed", "final speed"),
                      test::input("a", "acceleration", "acceleration")};
  procedure.outputs = {output("d", "length", "distance (m)"), output("t", "time", "time (s)")};
  procedure.assumptions = {"a > 0"};
  procedure.native = true;
  return procedure;
}

std::vector<OutputValue> distance_and_time() {
  return {{"d", JsonValue::from_double(27.5), "m"}, {"t", JsonValue::from_double(3.2), "s"}};
}

SolveResponse finish_with_check(double check, std::vector<OutputValue> values = distance_and_time()) {
  // This record is local and gone once the response is returned, so the response must own or share
  // its texts and not point into the record.
  const pack::Procedure procedure = accelerate_procedure();
  SiList si = {{"v1", 10.0}, {"a", 2.0}};
  // This map iterates a before v1, so the order of the given inputs cannot come from it; the si
  // list and the name list both put v1 first.
  const std::map<std::string, double> si_values = {{"v1", 10.0}, {"a", 2.0}};
  return finish_response(procedure, std::move(values), std::move(si), {"v1", "a"}, check, si_values,
                         {{"mode", "fast"}}, test::bundled_pack());
}

TEST(FinishResponse, SolvedWithinTheCheckTolerance) {
  // 1e-9 must still pass, while 1.1e-9 fails in the next test: the limit itself counts as within
  // tolerance.
  for (double check : {0.0, 1e-9}) {
    SolveResponse response = finish_with_check(check);
    EXPECT_EQ(response.outcome, "SOLVED");
    EXPECT_EQ(response.message, "");
    EXPECT_EQ(response.value, 27.5);
    EXPECT_EQ(response.unit, "m");
    EXPECT_EQ(response.solved_for, "d");
    EXPECT_EQ(response.target, "d");
    EXPECT_EQ(response.values, distance_and_time());
    EXPECT_EQ(response.phrase, "distance (m)");
    EXPECT_EQ(response.name, "Distance and time to accelerate (acceleration lane length)");
    ASSERT_EQ(response.given.size(), 3u);
    EXPECT_EQ(response.given[0], (GivenInput{"v1", "m/s", 10.0, ""}));
    EXPECT_EQ(response.given[1], (GivenInput{"a", "m/s^2", 2.0, ""}));
    EXPECT_EQ(response.given[2].name, "mode");
    // A text input carries NaN as its number. NaN does not equal itself, so the fields of this
    // entry are checked one by one.
    EXPECT_TRUE(std::isnan(response.given[2].value));
    EXPECT_EQ(response.given[2].text, "fast");
  }
}

TEST(FinishResponse, FailedCheckHidesTheValues) {
  // NaN matters here: a condition written as check > limit is false for it and would let the
  // values through.
  for (double check : std::initializer_list<double>{1.1e-9, 2e-9, NAN, INFINITY}) {
    SolveResponse response = finish_with_check(check);
    EXPECT_EQ(response.outcome, "INTERNAL_ERROR") << check;
    EXPECT_EQ(response.message, "I computed a value but it did not pass the checks, so I am not showing it.");
    EXPECT_FALSE(response.value);
    EXPECT_TRUE(response.values.empty());
    // The results are withheld, but the inputs as read and the procedure's texts stay, so the
    // answer still tells what was tried.
    EXPECT_EQ(response.si, (SiList{{"v1", 10.0}, {"a", 2.0}}));
    EXPECT_EQ(response.name, "Distance and time to accelerate (acceleration lane length)");
    EXPECT_EQ(response.equation, "d = (v2^2 - v1^2) / (2a), t = (v2 - v1) / a");
    EXPECT_EQ(response.phrase, "distance (m)");
    EXPECT_EQ(response.assumptions, std::vector<std::string>{"a > 0"});
    EXPECT_EQ(solve_response_json(response).find("\"values\""), std::string::npos);
  }
}

TEST(FinishResponse, PrimaryThatIsNotAFiniteNumberGivesNoValue) {
  const JsonValue complex = json_read(R"({"re":1.5,"im":-2})").value;
  // None of these is one finite number: a complex pair, a list, null, and 1e400, which is valid
  // number text but beyond the double range of about 1.8e308. The outcome stays SOLVED and the
  // entry stays in values; the headline number alone is absent.
  for (JsonValue primary : {complex, JsonValue::array({JsonValue::from_int(1)}), JsonValue::null(),
                            *JsonValue::from_number_text("1e400")}) {
    SolveResponse response = finish_with_check(0.0, {{"d", primary, "m"}});
    EXPECT_EQ(response.outcome, "SOLVED");
    EXPECT_FALSE(response.value);
    EXPECT_EQ(response.values.size(), 1u);
  }
}

TEST(InvalidInputResponse, NamesTheProcedure) {
  SolveResponse response = invalid_input_response(accelerate_procedure(), {{"v1", 1.0}}, "a must be positive");
  EXPECT_EQ(response.outcome, "INVALID_INPUT");
  // The colon and the closing full stop are added to the reason, so callers pass it without end
  // punctuation.
  EXPECT_EQ(response.message, "Distance and time to accelerate (acceleration lane length): a must be positive.");
  EXPECT_EQ(response.solved_for, "d");
  EXPECT_FALSE(response.unit);
  EXPECT_FALSE(response.target);
  EXPECT_EQ(response.si, (SiList{{"v1", 1.0}}));
}

TEST(KindUnit, NumberAndUnknownKindsHaveNoUnit) {
  pack::Pack pack;
  pack.kinds["speed"] = pack::Kind{"speed", "m/s", {}, false};
  // The stored unit 1 comes back as an empty string, the same as for a kind the pack does not
  // have.
  pack.kinds["number"] = pack::Kind{"number", "1", {}, false};
  EXPECT_EQ(kind_unit(pack, "speed"), "m/s");
  EXPECT_EQ(kind_unit(pack, "number"), "");
  EXPECT_EQ(kind_unit(pack, "colour"), "");
}

TEST(CollectNativeOutputs, UnitsByOutputKindInRecordOrder) {
  // The records are in neither the procedure's order nor limited to its outputs. The result must
  // follow the records, and extra is kept with an empty unit instead of being dropped.
  std::vector<OutputRecord> records = {{"t", JsonValue::from_int(3)}, {"extra", JsonValue::from_int(1)},
                                       {"d", JsonValue::from_int(2)}};
  std::vector<OutputValue> values =
      collect_native_outputs(std::move(records), accelerate_procedure(), test::bundled_pack());
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].unit, "s");
  EXPECT_EQ(values[1].unit, "");
  EXPECT_EQ(values[2].unit, "m");
  EXPECT_EQ(values[2].name, "d");
}

TEST(ResponseJson, MembersInOrderWithOmissions) {
  // An absent value or unit is written as null, while other members without content, such as si or
  // phrase, are left out.
  EXPECT_EQ(solve_response_json(make_failure_response("NEEDS_INPUT", "k needs \"a\"")),
            R"({"outcome":"NEEDS_INPUT","message":"k needs \"a\"","value":null,"unit":null})");
  EXPECT_EQ(solve_response_json(internal_error_response()),
            R"({"outcome":"INTERNAL_ERROR","message":"Internal error: this is a defect in the engine, not a )"
            R"(property of your question. Please report it with the question.","value":null,"unit":null})");
  // This response has three given inputs, yet the JSON has no member for them. Whole doubles lose
  // their decimal point: 10.0 is written as 10.
  EXPECT_EQ(solve_response_json(finish_with_check(0.0)),
            R"J({"outcome":"SOLVED","message":"","value":27.5,"unit":"m","solved_for":"d",)J"
            R"J("si":[["v1",10],["a",2]],"values":[["d",27.5,"m"],["t",3.2,"s"]],"target":"d",)J"
            R"J("phrase":"distance (m)","assumptions":["a > 0"],)J"
            R"J("name":"Distance and time to accelerate (acceleration lane length)",)J"
            R"J("equation":"d = (v2^2 - v1^2) / (2a), t = (v2 - v1) / a"})J");
  // JSON has no infinity or NaN, so both become null; the si entry still keeps its symbol.
  SolveResponse odd = make_failure_response("SOLVED", "");
  odd.value = INFINITY;
  odd.si = {{"x", NAN}};
  EXPECT_EQ(solve_response_json(odd), R"({"outcome":"SOLVED","message":"","value":null,"unit":null,"si":[["x",null]]})");
}

TEST(ResponseJson, AssumptionsField) {
  std::string out;
  // The flag says whether this is the first member: true writes no comma, false puts one before
  // the name. An empty list is still written as [] here.
  serialize_assumptions_field(out, {"a", "b\n"}, true);
  EXPECT_EQ(out, R"("assumptions":["a","b\n"])");
  out = "{\"x\":1";
  serialize_assumptions_field(out, {}, false);
  EXPECT_EQ(out, R"({"x":1,"assumptions":[])");
}

TEST(CloneSolveResponse, DeepCopy) {
  SolveResponse original = finish_with_check(0.0);
  SolveResponse copy = clone_solve_response(original);
  // The original is changed after the copy is made, so storage shared between the two would show
  // up in the copy.
  original.values[0].value = JsonValue::text("changed");
  original.given.clear();
  EXPECT_EQ(copy.values, distance_and_time());
  EXPECT_EQ(copy.given.size(), 3u);
}

// What a response leads with: value, unit, solved_for, target, phrase, then the value names in order.
std::string headline(const SolveResponse& response) {
  // std::to_string prints six decimals, hence 27.500000 in the expected texts.
  std::string text = (response.value ? std::to_string(*response.value) : "none") + " " + response.unit.value_or("-") +
                     " " + response.solved_for.value_or("-") + " " + response.target.value_or("-") + " (" +
                     response.phrase.str() + ")";
  for (const OutputValue& value : response.values) text += " " + value.name;
  return text;
}

TEST(LeadWithOutput, TheAskedOutputLeadsAndTheOthersKeepTheirOrder) {
  pack::Procedure procedure = accelerate_procedure();
  procedure.outputs.push_back(output("v", "speed", "speeds passed (m/s)"));
  const std::vector<OutputValue> three = {{"d", JsonValue::from_double(27.5), "m"},
                                          {"t", JsonValue::from_double(3.2), "s"},
                                          {"v", JsonValue::array({JsonValue::from_int(1)}), "m/s"}};
  const std::string as_computed = "27.500000 m d d (distance (m)) d t v";
  struct Case {
    const char* asked;
    std::vector<OutputValue> values;
    std::string expected;
  };
  // The case for v shows that the asked value is moved, not swapped with the first: d t v becomes
  // v d t, where a swap would give v t d.
  const Case cases[] = {
      {"t", three, "3.200000 s t t (time (s)) t d v"},
      {"d", three, as_computed},
      {"v", three, "none m/s v v (speeds passed (m/s)) v d t"},  // a list leads without a headline number
      {"colour", three, as_computed},                           // names no output: nothing moves
      {"T", three, as_computed},                                // symbols differ by case
      {"t", {}, "none m d d (distance (m))"},                    // a failed check shows no values to lead with
  };
  for (const Case& c : cases) {
    // An empty list stands for a failed check. The three values are still passed in, with a check
    // of 1.0, so that finish_response itself drops them before lead_with_output runs.
    const bool solved = !c.values.empty();
    SolveResponse response = finish_response(procedure, std::vector<OutputValue>(solved ? c.values : three), {}, {},
                                              solved ? 0.0 : 1.0, "m");
    lead_with_output(response, procedure, c.asked);
    EXPECT_EQ(headline(response), c.expected) << c.asked;
  }
}

TEST(RequestCacheKey, KeyInputsAndTarget) {
  auto key_of = [](std::string_view text) { return request_cache_key(json_read(text).value); };
  EXPECT_EQ(key_of(R"({"key":"k","inputs":{}})"), R"(["k",{},null])");
  // The key has a fixed order of key, inputs and target, and x is ignored, so requests that differ
  // in the order of these members or in unknown ones share a key.
  EXPECT_EQ(key_of(R"({"target":"d","inputs":{"v":{"value":"1","unit":"m/s"}},"key":"k","x":1})"),
            R"(["k",{"v":{"value":"1","unit":"m/s"}},"d"])");
  EXPECT_EQ(key_of("{}"), "[null,null,null]");
  // Member order inside the inputs is part of the key.
  EXPECT_NE(key_of(R"({"key":"k","inputs":{"a":1,"b":2}})"), key_of(R"({"key":"k","inputs":{"b":2,"a":1}})"));
}

}  // namespace
}  // namespace qv
