/*
 * Drives solve() with named raw inputs and compares the outcome code, the exact message text, the
 * converted SI values and, in places, the serialized JSON. Requests go to one shared pack: the
 * bundled one with fake_runner as its native runner and three demo procedures added. A request is
 * checked and converted first, then handed to the runner, whose check value decides whether the
 * result may be shown. The pack is built once and stays const, so a test that needs another runner
 * changes a copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "coerce/json_to_raw_input.h"
#include "coerce/text_forms.h"
#include "engine/solve.h"
#include "engine_test_util.h"
#include "json/read.h"

namespace qv {
namespace {

using test::input;
using test::request;

// Both steps throw on a mismatch: at() when the symbol is absent, std::get when the value is not
// held as a double. The runner can therefore use this only for inputs that solve() has already
// required and converted.
double number_input(const std::map<std::string, InputValue>& inputs, const char* symbol) {
  return std::get<double>(inputs.at(symbol));
}

// Stands in for the model's runner: the braking formulas, with the check
// value made NaN when an output is not finite.
void fake_runner(NativeResult& result, std::string_view key, const std::map<std::string, InputValue>& inputs) {
  if (key == "transport_braking_distance") {
    const double v = number_input(inputs, "v");
    const double a = number_input(inputs, "a");
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // values; a <= 0 would let NaN through.
    if (!(a > 0)) {
      result = NativeResult::message("a must be positive");
      return;
    }
    const double d = v * v / (2 * a);
    const double t = v / a;
    // With v = 1e200 and a = 1e-200, v * v and v / a both overflow to infinity, so the check
    // becomes NaN and solve() must withhold the result.
    const double check = std::isfinite(d) && std::isfinite(t) ? 0.0 : NAN;
    result = NativeResult::outputs({{"d", JsonValue::from_double(d)}, {"t", JsonValue::from_double(t)}}, check);
    return;
  }
  if (key == "demo_echo") {
    // The check value is the input c, so tests choose it.
    const auto c = inputs.find("c");
    // c is optional, so its absence means a passing check of 0.0.
    const double check = c == inputs.end() ? 0.0 : std::get<double>(c->second);
    result = NativeResult::outputs({{"y", JsonValue::from_int(1)}}, check);
    return;
  }
  // Anything else: not handled (the result stays as it came).
}

// Fills nothing at all.
void silent_runner(NativeResult&, std::string_view, const std::map<std::string, InputValue>&) {}

// Each demo procedure has the single output y, which is also its primary. The structured example
// is what the missing-input message quotes, so changing it changes the expected texts below.
pack::Procedure demo_procedure(std::string key, std::vector<pack::InputSpec> inputs, bool native = true) {
  pack::Procedure procedure;
  procedure.key = std::move(key);
  procedure.name = "Demo";
  procedure.primary = "y";
  procedure.inputs = std::move(inputs);
  procedure.outputs = {test::output("y", "length", "result")};
  procedure.structured_example = "solve('demo')";
  procedure.native = native;
  return procedure;
}

const pack::Pack& solve_pack() {
  // A function-local static is initialised once, even when several threads arrive together, and
  // the threaded test shares this same object.
  static const pack::Pack pack = [] {
    pack::Pack pack = test::bundled_pack();
    // Set before any solve() call, so the braking procedure from the bundled pack is computed by
    // fake_runner.
    pack.native_runner = &fake_runner;
    pack::InputSpec mode = input("mode", "number", "mode", "choice");
    // The capital F matters: requests send "fast", and a later test expects the declared spelling
    // "Fast" back.
    mode.choices = {"Fast", "slow"};
    // The declaration order shows up in results: the missing-input message lists names in this
    // order. The kinds differ so that one procedure covers offsets, whole numbers, an unknown
    // kind, choices, edges and text.
    pack.procedures.push_back(demo_procedure(
        "demo_echo", {input("T", "temperature", "temperature"), input("dT", "temperature_difference", "rise"),
                      input("n", "number", "count"), input("k", "integer", "whole count"),
                      input("q", "no_such_kind", "plain"), input("c", "number", "check value", "number", false),
                      mode, input("net", "number", "network", "edges", false),
                      input("label", "number", "label", "text", false)}));
    pack.procedures.push_back(demo_procedure("demo_formula", {input("xs", "number", "values", "vector")}, false));
    // fake_runner has no branch for this key, so its result stays untouched and the engine-defect
    // path is reached.
    pack.procedures.push_back(demo_procedure("demo_unhandled", {input("x", "number", "x")}));
    return pack;
  }();
  return pack;
}

SolveResponse solve_text(std::string_view key, std::initializer_list<std::pair<const char*, RawInput>> items) {
  return solve(solve_pack(), key, request(items));
}

// Uses EXPECT rather than ASSERT, so a mismatch is recorded and a calling loop still goes on to
// its remaining cases.
void expect_refused(const SolveResponse& response, std::string_view outcome, std::string_view message) {
  EXPECT_EQ(response.outcome, outcome);
  EXPECT_EQ(response.message, message);
}

TEST(Solve, UnknownCapability) {
  SolveResponse response = solve_text("nope", {{"v", raw_int(1)}});
  expect_refused(response, "INVALID_INPUT", "unknown capability 'nope'");
  // A refusal still carries the value and unit keys, both as null, rather than leaving them out.
  EXPECT_EQ(solve_response_json(response),
            R"({"outcome":"INVALID_INPUT","message":"unknown capability 'nope'","value":null,"unit":null})");
}

TEST(Solve, BrakingDistanceSolved) {
  SolveResponse response = solve_text("transport_braking_distance",
                                      {{"v", raw_text("100 km/h")}, {"a", raw_text("3.4 m/s^2")}});
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  EXPECT_EQ(response.si, (SiList{{"v", 27.77777777777778}, {"a", 3.4}}));
  const double v = 27.77777777777778;
  // Repeats the runner's expression with the same grouping, so the rounding is identical and exact
  // equality is a fair demand. 100 km/h is 100 / 3.6 = 27.77777777777778 m/s.
  EXPECT_EQ(response.value, v * v / (2 * 3.4));
  EXPECT_EQ(response.unit, "m");
  EXPECT_EQ(response.name, "Braking distance from speed and deceleration");
  // The echoed input is the converted value in its SI unit, not the text "100 km/h" that was sent.
  EXPECT_EQ(response.given[0], (GivenInput{"v", "m/s", v, ""}));
}

// None of these requests is complete, yet the answer is INVALID_INPUT and not NEEDS_INPUT, because
// bad inputs are reported before missing ones.
TEST(Solve, InputChecksInRequestOrderBeforeMissingInputs) {
  const std::string takes =
      "'colour' is not an input of transport_braking_distance. It takes: v (initial speed (v0)), "
      "a (deceleration (magnitude)).";
  expect_refused(solve_text("transport_braking_distance", {{"colour", raw_int(3)}}), "INVALID_INPUT", takes);
  // Both inputs are bad; v comes first in the request, so its message wins over the one for the
  // unknown name.
  expect_refused(solve_text("transport_braking_distance", {{"v", raw_text("fast")}, {"colour", raw_int(3)}}),
                 "INVALID_INPUT",
                 "cannot read v='fast': give a number and a unit of speed (e.g. '3 m/s').");
  // Input names are case-sensitive: V is unknown even though v exists.
  expect_refused(solve_text("transport_braking_distance", {{"v", raw_int(3)}, {"V", raw_int(3)}}), "INVALID_INPUT",
                 "'V' is not an input of transport_braking_distance. It takes: v (initial speed (v0)), "
                 "a (deceleration (magnitude)).");
}

TEST(Solve, QuantitiesAndTheirUnits) {
  struct Case {
    RawInput raw;
    std::string message;  // empty: accepted with the SI value
    double si = 0.0;
  };
  // A bare number is taken to be in SI already, and a space before the unit is optional. A known
  // unit of the wrong dimension (kg) gets its own message, while an unknown unit, an unfinished
  // exponent, blank text, a boolean or a list is reported as unreadable.
  const Case cases[] = {
      {raw_text("100 km/h"), "", 27.77777777777778},
      {raw_int(27), "", 27.0},
      {raw_float(2.5), "", 2.5},
      {raw_text(" 3.4m/s"), "", 3.4},
      {raw_text("27"), "", 27.0},
      {raw_text(".5 m/s"), "", 0.5},
      {raw_text("100 kg"), "v is a speed: its unit must be like m/s, not 'kg'."},
      {raw_text("5e m/s"), "cannot read v='5e m/s': give a number and a unit of speed (e.g. '3 m/s')."},
      {raw_text("fast"), "cannot read v='fast': give a number and a unit of speed (e.g. '3 m/s')."},
      {raw_text("   "), "cannot read v='   ': give a number and a unit of speed (e.g. '3 m/s')."},
      {raw_text("3 furlongs"), "cannot read v='3 furlongs': give a number and a unit of speed (e.g. '3 m/s')."},
      {raw_json(JsonValue::boolean(true)), "cannot read v=True: give a number and a unit of speed (e.g. '3 m/s')."},
      {raw_json(json_read("[1]").value), "cannot read v=[1]: give a number and a unit of speed (e.g. '3 m/s')."},
  };
  for (const Case& c : cases) {
    SolveResponse response = solve(solve_pack(), "transport_braking_distance", {{"v", c.raw}, {"a", raw_int(2)}});
    if (c.message.empty()) {
      ASSERT_EQ(response.outcome, "SOLVED") << response.message;
      // v is sent first and the SI list follows the request order, so front() is v.
      EXPECT_EQ(response.si.front().value, c.si);
    } else {
      expect_refused(response, "INVALID_INPUT", c.message);
      // An input that cannot be converted leaves no SI values behind, unlike a refusal that comes
      // after conversion, such as the whole-number check below.
      EXPECT_TRUE(response.si.empty());
    }
  }
}

// Inputs for demo_echo around one changed value.
std::vector<NamedInput> echo_request(const char* name, RawInput raw) {
  std::vector<NamedInput> inputs = request({{"T", raw_int(300)},
                                            {"dT", raw_int(1)},
                                            {"n", raw_int(1)},
                                            {"k", raw_int(2)},
                                            {"q", raw_int(1)},
                                            {"mode", raw_text("fast")}});
  // Replaces the value in place, so the request order is kept and the name is not repeated. Names
  // outside the default list, such as c, net and label, are appended.
  for (NamedInput& item : inputs) {
    if (item.first == name) {
      item.second = std::move(raw);
      return inputs;
    }
  }
  inputs.emplace_back(name, std::move(raw));
  return inputs;
}

double si_of(const SolveResponse& response, std::string_view symbol) {
  for (const SiValue& item : response.si) {
    if (item.symbol == symbol) return item.value;
  }
  // Records a failure without stopping; the NaN returned equals nothing, so the caller's
  // comparison fails as well.
  ADD_FAILURE() << "no " << symbol << " in " << response.message;
  return NAN;
}

// The same text gives two results: as a temperature, 10 degC becomes 10 + 273.15 = 283.15 K, while
// as a temperature difference it stays 10 K because only the scale applies.
TEST(Solve, TemperatureOffsetOnlyForAbsoluteKinds) {
  SolveResponse response = solve(solve_pack(), "demo_echo", echo_request("T", raw_text("10 degC")));
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  EXPECT_DOUBLE_EQ(si_of(response, "T"), 283.15);
  response = solve(solve_pack(), "demo_echo", echo_request("dT", raw_text("10 degC")));
  EXPECT_EQ(si_of(response, "dT"), 10.0);
}

TEST(Solve, PlainNumbers) {
  struct Case {
    RawInput raw;
    double value;  // NaN: refused with the "not a number" message
  };
  // A fraction needs finite parts and a finite quotient. 1/inf would be 0 but is refused for its
  // part, while 1/1e-320 and 1e308/1e-308 would give 1e320 and 1e616, beyond the range of a
  // double. A boolean counts as 1 or 0 here, although it is refused as a speed.
  const Case cases[] = {
      {raw_text("1/4"), 0.25},
      {raw_text(" 3 / 4 "), 0.75},
      {raw_text("1 000"), 1000.0},
      {raw_text("2.5e3"), 2500.0},
      {raw_text("-.5"), -0.5},
      {raw_json(JsonValue::boolean(true)), 1.0},
      {raw_json(JsonValue::boolean(false)), 0.0},
      {raw_int(-4), -4.0},
      {raw_text("1/0"), NAN},
      {raw_text("3 apples"), NAN},
      {raw_text("10 m"), NAN},
      {raw_text("inf"), NAN},
      {raw_text("nan"), NAN},
      {raw_text("\xC3\xA9"), NAN},
      {raw_text(""), NAN},
      {raw_text("1/nan"), NAN},
      {raw_text("1/inf"), NAN},
      {raw_text("1/1e-320"), NAN},
      {raw_text("nan/1"), NAN},
      {raw_text("inf/2"), NAN},
      {raw_text("1e308/1e-308"), NAN},
      {raw_text("1e999"), NAN},
      {raw_json(JsonValue::null()), NAN},
  };
  for (const Case& c : cases) {
    SolveResponse response = solve(solve_pack(), "demo_echo", echo_request("n", c.raw));
    // NaN marks a refusal in the table. It has to be tested with isnan, since NaN does not compare
    // equal to itself.
    if (std::isnan(c.value)) {
      expect_refused(response, "INVALID_INPUT", "n=" + raw_input_shown_text(c.raw) + " is not a number.");
    } else {
      ASSERT_EQ(response.outcome, "SOLVED") << response.message;
      EXPECT_EQ(si_of(response, "n"), c.value);
    }
  }
  // A Float reaches the procedure unchanged, even when it is not finite.
  SolveResponse response = solve(solve_pack(), "demo_echo", echo_request("q", raw_float(INFINITY)));
  EXPECT_EQ(si_of(response, "q"), INFINITY);
}

TEST(Solve, RepeatedInputKeepsItsFirstPlace) {
  // v is sent as 10 and then as 20: the later value wins, but v stays ahead of a in the SI list.
  std::vector<NamedInput> inputs = request({{"v", raw_int(10)}, {"a", raw_int(2)}, {"v", raw_int(20)}});
  SolveResponse response = solve(solve_pack(), "transport_braking_distance", inputs);
  ASSERT_EQ(response.outcome, "SOLVED");
  EXPECT_EQ(response.si, (SiList{{"v", 20.0}, {"a", 2.0}}));
}

TEST(Solve, MissingRequiredInputsWithTheExample) {
  // The message gives the missing names first and their labels in parentheses; with several
  // missing, names are joined by commas and labels by semicolons.
  expect_refused(solve_text("transport_braking_distance", {{"v", raw_text("100 km/h")}}), "NEEDS_INPUT",
                 "transport_braking_distance needs a (deceleration (magnitude)). Example: "
                 "solve('transport_braking_distance', v='27.7778 m/s', a='3.4 m/s^2').");
  // Optional inputs (c, net, label) never appear.
  expect_refused(solve_text("demo_echo", {{"n", raw_int(1)}}), "NEEDS_INPUT",
                 "demo_echo needs T, dT, k, q, mode (temperature; rise; whole count; plain; mode). "
                 "Example: solve('demo').");
  SolveResponse response = solve_text("transport_braking_distance", {});
  EXPECT_EQ(solve_response_json(response),
            R"({"outcome":"NEEDS_INPUT","message":"transport_braking_distance needs v, a (initial speed (v0); )"
            R"(deceleration (magnitude)). Example: solve('transport_braking_distance', v='27.7778 m/s', )"
            R"(a='3.4 m/s^2').","value":null,"unit":null})");
}

TEST(Solve, WholeNumberKinds) {
  SolveResponse response = solve(solve_pack(), "demo_echo", echo_request("k", raw_text("2.5")));
  expect_refused(response, "INVALID_INPUT", "Demo: k must be a whole number.");
  // The whole-number check runs after the conversion, so the refusal still reports T, dT, n, k and
  // q, including the refused 2.5.
  EXPECT_EQ(response.si.size(), 5u);
  EXPECT_EQ(response.solved_for, "y");
  EXPECT_EQ(solve(solve_pack(), "demo_echo", echo_request("k", raw_text("-3"))).outcome, "SOLVED");
  // A NaN passes the conversion as a float, so this check has to reject it too. Negative whole
  // numbers such as -3 are accepted.
  expect_refused(solve(solve_pack(), "demo_echo", echo_request("k", raw_float(NAN))), "INVALID_INPUT",
                 "Demo: k must be a whole number.");
}

// The runner returns just "a must be positive"; solve() puts the procedure name in front and
// reports it as INVALID_INPUT. The SI values and the solved-for symbol are kept.
TEST(Solve, RunnerMessageNamesTheProcedure) {
  SolveResponse response = solve_text("transport_braking_distance", {{"v", raw_int(10)}, {"a", raw_int(-3)}});
  expect_refused(response, "INVALID_INPUT", "Braking distance from speed and deceleration: a must be positive.");
  EXPECT_EQ(response.si, (SiList{{"v", 10.0}, {"a", -3.0}}));
  EXPECT_EQ(response.solved_for, "d");
}

TEST(Solve, NonFiniteOutputIsNeverSolved) {
  SolveResponse response =
      solve_text("transport_braking_distance", {{"v", raw_text("1e200 m/s")}, {"a", raw_text("1e-200 m/s^2")}});
  expect_refused(response, "INTERNAL_ERROR",
                 "I computed a value but it did not pass the checks, so I am not showing it.");
  // The computed numbers must be withheld entirely, not merely accompanied by an error outcome.
  EXPECT_FALSE(response.value);
  EXPECT_TRUE(response.values.empty());
}

TEST(Solve, CheckValueDecidesTheOutcome) {
  struct Case {
    double check;
    const char* outcome;
  };
  // The limit is inclusive: 1e-9 passes and 1.1e-9 does not. NaN must fail as well, which a test
  // of the form "check > limit" would miss.
  for (const Case& c : {Case{0.0, "SOLVED"}, Case{1e-9, "SOLVED"}, Case{1.1e-9, "INTERNAL_ERROR"},
                        Case{NAN, "INTERNAL_ERROR"}}) {
    SolveResponse response = solve(solve_pack(), "demo_echo", echo_request("c", raw_float(c.check)));
    EXPECT_EQ(response.outcome, c.outcome) << c.check;
  }
}

// Three ways to end with no result give the same message: a runner that does not know the key, no
// runner at all, and a runner that fills in nothing.
TEST(Solve, EngineDefects) {
  const std::string defect =
      "Internal error: this is a defect in the engine, not a property of your question. Please report it with "
      "the question.";
  expect_refused(solve_text("demo_unhandled", {{"x", raw_int(1)}}), "INTERNAL_ERROR", defect);
  // A copy, because changing the shared pack would affect the other tests.
  pack::Pack without_runner = solve_pack();
  without_runner.native_runner = nullptr;
  expect_refused(solve(without_runner, "transport_braking_distance", request({{"v", raw_int(1)}, {"a", raw_int(1)}})),
                 "INTERNAL_ERROR", defect);
  pack::Pack silent = solve_pack();
  silent.native_runner = &silent_runner;
  expect_refused(solve(silent, "transport_braking_distance", request({{"v", raw_int(1)}, {"a", raw_int(1)}})),
                 "INTERNAL_ERROR", defect);
}

TEST(Solve, CoercedInputs) {
  expect_refused(solve(solve_pack(), "demo_echo", echo_request("net", raw_int(5))), "INVALID_INPUT",
                 "net: expected a edges, got 5.");
  // An edge needs two ends, so a lone A is refused with a hint at the two accepted spellings.
  expect_refused(solve(solve_pack(), "demo_echo", echo_request("net", raw_text("A"))), "INVALID_INPUT",
                 "net: cannot read the edge 'A'; write 'A-B 4' or 'A B 4'.");
  expect_refused(solve(solve_pack(), "demo_echo", echo_request("mode", raw_text("medium"))), "INVALID_INPUT",
                 "mode: one of Fast, slow; got 'medium'.");
  expect_refused(solve(solve_pack(), "demo_formula", request({{"xs", raw_text("1 2")}})), "INVALID_INPUT",
                 "xs: a vector input is not supported by this build.");

  // Adds label and then net behind the default inputs, so mode precedes label in the request.
  std::vector<NamedInput> inputs = echo_request("label", raw_text("north"));
  inputs.emplace_back("net", raw_text("A-B 2"));
  SolveResponse response = solve(solve_pack(), "demo_echo", inputs);
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  // Number inputs first in their order, then the text inputs.
  ASSERT_EQ(response.given.size(), 7u);
  EXPECT_EQ(response.given[0], (GivenInput{"T", "K", 300.0, ""}));
  EXPECT_EQ(response.given[3].unit, "");
  // Five numbers plus label and mode make the seven entries; the net input is not echoed. Label
  // comes before mode although both the request and the declaration have mode first.
  EXPECT_EQ(response.given[5].text, "north");
  EXPECT_EQ(response.given[6].name, "mode");
  EXPECT_EQ(response.given[6].text, "Fast");
}

TEST(Solve, JsonRequestValues) {
  JsonValue body = json_read(R"({"v": "100 km/h", "a": 3.4})").value;
  std::vector<NamedInput> inputs;
  // Covers both JSON forms: a string that carries its unit and a bare number taken as SI.
  for (const auto& [name, value] : *body.as_object()) inputs.emplace_back(name, json_to_raw_input(value));
  EXPECT_EQ(solve(solve_pack(), "transport_braking_distance", inputs).outcome, "SOLVED");
}

// Every thread reads the shared pack; the edge patterns come from each
// thread's own pattern cache.
TEST(Solve, SharedPackOnManyThreads) {
  const std::vector<NamedInput> braking = request({{"v", raw_text("100 km/h")}, {"a", raw_text("3.4 m/s^2")}});
  std::vector<NamedInput> echo = echo_request("net", raw_text("A-B 2, B-C 3.5"));
  echo.emplace_back("label", raw_text("north"));
  auto solve_both = [&] {
    return solve_response_json(solve(solve_pack(), "transport_braking_distance", braking)) +
           solve_response_json(solve(solve_pack(), "demo_echo", echo));
  };
  // Computed on this thread before any worker starts, so the workers have a fixed text to compare
  // with.
  const std::string expected = solve_both();
  // Without this, equal results could simply be equal refusals.
  ASSERT_NE(expected.find("SOLVED"), std::string::npos);
  // Sized up front and not resized while the threads run. Each thread writes its own element, so
  // no lock is needed.
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < results.size(); ++i) {
    // i is captured by value because the loop changes it; the rest is captured by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 50; ++round) {
        results[i] = solve_both();
        // Stops at the first difference so that the wrong text stays in the slot; a later good
        // round would overwrite it.
        if (results[i] != expected) return;
      }
    });
  }
  // Joining has to come before the comparison, both to finish the writes and because destroying a
  // joinable std::thread terminates the program.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace qv
