/*
 * Gives the figure tests a small pack whose answers can be worked out by hand. figure_pack()
 * declares the procedures and points to runner(), which picks a branch by key, spends its work
 * steps and writes a result. Tests turn texts into inputs with named(), solve them against that
 * pack and receive a context, with or without a budget. The keys, symbols and types in the pack
 * must match what runner() looks up, so change both together. The pack and the fake clock are
 * static and shared by the tests of one program.
 */
#pragma once
// Hand-made procedures for the figure tests: each answers from plain doubles
// and spends a chosen number of counted work steps, so that budgets, limits
// and sampled ranges are known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/solve.h"
#include "figures/budget.h"
#include "figures/planner.h"
#include "figures/records.h"
#include "figures/values.h"
#include "json/read.h"
#include "native/native.h"
#include "pack/pack.h"
#include "py/work_limit.h"

namespace qv::fig::test {

// Spends `steps` counted steps; false when the work limit stopped it.
inline bool spend(std::uint64_t steps) {
  for (std::uint64_t i = 0; i < steps; ++i) {
    // Stops at the first refused step, so a caller that gets false must return without writing an
    // answer.
    if (work_step_exceeds_limit()) return false;
  }
  return true;
}

// Reads a numeric input whichever way it is stored, since an integer input such as k may arrive as
// std::int64_t. A missing name or a value of another type throws, so a branch may ask just for
// inputs its procedure declares as numeric.
inline double number(const std::map<std::string, InputValue>& inputs, const char* name) {
  const InputValue& v = inputs.at(name);
  if (const double* d = std::get_if<double>(&v)) return *d;
  return static_cast<double>(std::get<std::int64_t>(v));
}

// Leaves result as the caller passed it when the work limit stops a branch or when no branch knows
// the key. A refusal by the procedure itself is written as a message instead, so the two cases can
// be told apart.
inline void runner(NativeResult& result, std::string_view key, const std::map<std::string, InputValue>& inputs) {
  auto answer = [&](std::vector<OutputRecord> records) { result = NativeResult::outputs(std::move(records), 0.0); };
  if (key == "fig_cost") {
    // Costs as many steps as its input n asks.
    const double n = number(inputs, "n");
    // Must come before the cast below, because converting a negative double to an unsigned integer
    // is undefined. The refusal costs five steps of its own.
    if (n < 0) {
      spend(5);
      result = NativeResult::message("n must not be negative");
      return;
    }
    if (!spend(static_cast<std::uint64_t>(n))) return;  // stopped: not handled
    answer({{"y", JsonValue::from_double(n)}});
    return;
  }
  if (key == "fig_window") {
    // Answers only for 18 <= x <= 22.
    const double x = number(inputs, "x");
    // The steps are spent before the range is checked, so a refused position costs as much as an
    // answered one. Both ends, 18 and 22, are answered.
    if (!spend(10)) return;
    if (x < 18 || x > 22) {
      result = NativeResult::message("x must lie between 18 and 22");
      return;
    }
    answer({{"y", JsonValue::from_double(x * x)}});
    return;
  }
  if (key == "fig_lines") {
    // Two lengths of one unit, a count, and a text that changes at x = 3.
    const double x = number(inputs, "x");
    const double k = number(inputs, "k");
    // Positions from 500 to 600 take far longer than the others.
    if (!spend(50 + (x >= 500 && x < 600 ? 100000 : 0))) return;
    // For x = 4 and k = 2 this gives d = 10, e = 5, far = 5000 and "high". The factor of 1000 puts
    // far on another scale than d and e, although all three are lengths.
    answer({{"d", JsonValue::from_double(2 * x + k)},
            {"e", JsonValue::from_double(x + 1)},
            {"far", JsonValue::from_double(1000 * (x + 1))},
            {"level", JsonValue::text(x < 3 ? "low" : "high")}});
    return;
  }
  if (key == "fig_choice") {
    // Bus doubles the load and train triples it; the peak hour adds 10; "same" changes nothing.
    const std::string& mode = std::get<std::string>(inputs.at("mode"));
    // The comparison is exact, and whatever is neither "Car" nor "bus" counts as train. With x = 4
    // the three modes give 4, 8 and 12, and the peak hour turns 4 into 14.
    const double factor = mode == "Car" ? 1 : mode == "bus" ? 2 : 3;
    const bool peak = std::get<bool>(inputs.at("peak"));
    if (!spend(20)) return;
    answer({{"y", JsonValue::from_double(number(inputs, "x") * factor + (peak ? 10 : 0))}});
    return;
  }
  if (key == "fig_zone") {
    // Inside or outside the circle of radius 5; "labels" many distinct answers when asked.
    const double x = number(inputs, "x");
    const double y = number(inputs, "y");
    if (!spend(20)) return;
    if (x < 0) {
      result = NativeResult::message("x must not be negative");
      return;
    }
    // The point (4, 2) has r of about 4.47 and is inside; a point exactly on the circle, such as
    // (3, 4), counts as outside.
    const double r = std::sqrt(x * x + y * y);
    std::string zone = r < 5 ? "inside" : "outside";
    // The radius is cut down to a whole number, so 4.47 becomes "ring 4" and a grid of points gets
    // many different labels.
    if (number(inputs, "labels") > 2) zone = "ring " + std::to_string(static_cast<int>(r));
    answer({{"r", JsonValue::from_double(r)}, {"zone", JsonValue::text(zone)}});
    return;
  }
  if (key == "fig_word") {
    // Grows with the length of both texts.
    const double a = static_cast<double>(std::get<std::string>(inputs.at("name")).size());
    const double b = static_cast<double>(std::get<std::string>(inputs.at("other")).size());
    if (!spend(20)) return;
    answer({{"y", JsonValue::from_double(a + 10 * b)}});
    return;
  }
  if (key == "fig_roots") {
    // The roots -1 +- sqrt(k) i of s^2 + 2s + 1 + k, five of them named.
    const double k = number(inputs, "k");
    // A negative k has no real square root, so the branch leaves without an answer, after spending
    // its steps.
    if (!spend(20) || k < 0) return;
    auto root = [](double re, double im) {
      JsonObject z;
      z.set("re", JsonValue::from_double(re));
      z.set("im", JsonValue::from_double(im));
      return JsonValue::object(std::move(z));
    };
    std::vector<OutputRecord> records;
    // The real part moves from -1 to -5 and the sign of the imaginary part alternates, so no two
    // roots coincide. For k = 4 the list starts -1 + 2i, -2 - 2i.
    for (int i = 0; i < 5; ++i) records.push_back({"s" + std::to_string(i + 1), root(-1 - i, (i % 2 ? -1 : 1) * std::sqrt(k))});
    // This is the modulus of s1 alone, sqrt(5) for k = 4; the other roots lie further out.
    records.push_back({"radius", JsonValue::from_double(std::sqrt(1 + k))});
    answer(std::move(records));
    return;
  }
  if (key == "fig_cross") {
    // Counts the capital letters of both parents.
    double capitals = 0;
    for (const char* parent : {"p1", "p2"}) {
      // Adds 1 for a capital and 0 for anything else, so spaces around a genotype do not matter.
      for (char c : std::get<std::string>(inputs.at(parent))) capitals += c >= 'A' && c <= 'Z';
    }
    if (!spend(20)) return;
    // Eight is the number of letters in two parents of two genes: AaBb with aaBB has 4 capitals
    // and gives 0.5. Parents with more genes can exceed 1.
    answer({{"share", JsonValue::from_double(capitals / 8)}});
    return;
  }
  if (key == "fig_constant") {
    if (!spend(5)) return;
    // An integer, unlike the doubles of the other branches, and x is not even read.
    answer({{"y", JsonValue::from_int(7)}});
    return;
  }
}

// Type says how the text is read, such as "integer" or "vector", while kind names the quantity,
// such as "speed". Both default to "number", and they are easily swapped because the arguments
// have the same C++ type.
inline pack::InputSpec input(std::string symbol, std::string type = "number", std::string meaning = "",
                             std::string kind = "number") {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  spec.type = std::move(type);
  return spec;
}

// Outputs listed in length_outputs get the kind "length" and the rest "number". A name there that
// matches no output is silently ignored.
inline pack::Procedure procedure(std::string key, std::vector<pack::InputSpec> inputs,
                                 std::vector<std::pair<std::string, std::string>> outputs, std::string primary,
                                 std::vector<std::string> length_outputs = {}) {
  pack::Procedure p;
  p.key = std::move(key);
  p.name = "Figure demo";
  p.primary = std::move(primary);
  p.inputs = std::move(inputs);
  for (auto& [symbol, meaning] : outputs) {
    pack::OutputSpec out;
    out.symbol = symbol;
    out.kind = std::find(length_outputs.begin(), length_outputs.end(), symbol) != length_outputs.end() ? "length"
                                                                                                      : "number";
    out.meaning = meaning;
    p.outputs.push_back(std::move(out));
  }
  p.native = true;
  return p;
}

// Built on the first call and kept until the program ends, so references to it stay valid between
// tests. It is const because tests share it; a test that needs other specs changes its own
// context.
inline const pack::Pack& figure_pack() {
  static const pack::Pack pack = [] {
    pack::Pack p;
    p.model = "demo";
    p.native_runner = &runner;
    p.kinds["length"] = pack::Kind{"length", "m", {}, false};
    p.procedures.push_back(procedure("fig_cost", {input("n", "number", "step count")}, {{"y", "steps spent"}}, "y"));
    p.procedures.push_back(procedure("fig_window", {input("x", "number", "Position")}, {{"y", "Square"}}, "y"));
    // The three length outputs share one unit, while level is text although its declared kind is
    // "number".
    p.procedures.push_back(procedure("fig_lines", {input("x", "number", "Load"), input("k", "integer", "Count")},
                                     {{"d", "Deflection"}, {"e", "Extension"}, {"far", ""}, {"level", "Load level"}},
                                     "d", {"d", "e", "far"}));
    p.procedures.push_back(procedure("fig_constant", {input("x", "number", "Ignored")}, {{"y", "Seven"}}, "y"));
    // Has one input of each of several types, for finding candidates without solving. The runner
    // has no branch for this key.
    p.procedures.push_back(procedure("fig_many",
                                     {input("s", "number", "Speed", "speed"), input("n", "integer", "Lanes"),
                                      input("vec", "vector", "Volumes"), input("mat", "matrix", "Trips"),
                                      input("route", "text", "Route"), input("net", "edges", "Roads"),
                                      input("src", "number", "Source")},
                                     {{"y", "Anything"}}, "y"));
    pack::InputSpec same = input("same", "choice", "Ignored option");
    same.choices = {"a", "b"};
    pack::InputSpec mode = input("mode", "choice", "Travel mode");
    mode.choices = {"Car", "bus", "train"};
    p.procedures.push_back(procedure("fig_choice", {input("x", "number", "Load"), same, mode,
                                                    input("peak", "boolean", "Peak hour")},
                                     {{"y", "Cost (units)"}}, "y"));
    p.procedures.push_back(procedure("fig_zone", {input("x", "number", "East"), input("y", "number", "North"),
                                                  input("labels", "number", "Label count")},
                                     {{"r", "Radius"}, {"zone", "Zone of the point"}}, "r"));
    p.procedures.push_back(procedure("fig_word", {input("name", "text", "Place"), input("other", "text", "Other")},
                                     {{"y", "Score (points)"}}, "y"));
    p.procedures.push_back(procedure("fig_roots", {input("k", "number", "Gain")},
                                     {{"s1", "Root"}, {"s2", "Root"}, {"s3", "Root"}, {"s4", "Root"}, {"s5", "Root"},
                                      {"radius", "Spectral radius"}},
                                     "radius"));
    p.procedures.push_back(procedure("fig_cross", {input("p1", "text", "First parent"), input("p2", "text", "Second parent")},
                                     {{"share", "Share of dominant alleles"}}, "share"));
    std::vector<pack::InputSpec> twelve;
    // Names the inputs x1 to x12 in order, which is the order a test relies on when the list is
    // cut at ten.
    for (int i = 1; i <= 12; ++i) twelve.push_back(input("x" + std::to_string(i)));
    twelve.push_back(input("vec", "vector", "Volumes"));
    p.procedures.push_back(procedure("fig_twelve", twelve, {{"y", "Anything"}}, "y"));
    // Needed by the input s of fig_many, which refers to this kind by name; it may be added last
    // because nothing above looks it up.
    p.kinds["speed"] = pack::Kind{"speed", "m/s", {}, false};
    return p;
  }();
  return pack;
}

inline std::vector<NamedInput> named(std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<NamedInput> out;
  for (const auto& [name, text] : texts) out.emplace_back(name, raw_text(text));
  return out;
}

// A fake monotonic clock that tests move by hand.
inline FigureClock::time_point& fake_now() {
  // Returns a reference, so a test sets the time by assigning to it. The value outlives a test, so
  // one that depends on it should set it first.
  static FigureClock::time_point now{};
  return now;
}
inline FigureClock::time_point read_fake_clock() { return fake_now(); }

// The context a builder gets for a solved request (without the planner's
// series and answer texts unless a test sets them).
inline FigureContext context_of(std::string_view key, const std::vector<NamedInput>& inputs) {
  FigureContext context;
  SolveResponse response = solve(figure_pack(), key, inputs);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // After a failure the function goes on and still returns a context.
  EXPECT_EQ(response.outcome, "SOLVED") << response.message;
  context.values = gather_figure_values(figure_pack(), key, response);
  context.input_specs = figure_input_specs(figure_pack(), key);
  context.inputs = inputs;
  return context;
}

// A solved request with the planner's context and a budget of `count`
// evaluations whose cost is known, as the builders receive them.
struct PreparedRequest {
  std::vector<NamedInput> inputs;
  FigureContext context;
  FigureBudget budget;
};

inline PreparedRequest prepared_request(std::string_view key, std::vector<NamedInput> inputs,
                                        std::optional<std::uint64_t> count = std::nullopt) {
  // The inputs are moved into r here, so everything below must read r.inputs and not the emptied
  // parameter.
  PreparedRequest r{std::move(inputs), {}, {}};
  const SolveResponse solved = solve(figure_pack(), key, r.inputs);
  EXPECT_EQ(solved.outcome, "SOLVED") << solved.message;
  // If no context can be made, r keeps the empty one and the test fails later on what the builder
  // returns.
  if (std::optional<FigureContext> context = figure_context(figure_pack(), key, r.inputs, solved)) r.context = *context;
  r.budget = make_figure_budget(figure_pack(), key, std::nullopt, count, std::nullopt);
  // Comes after the budget is assigned, since that assignment would overwrite an installed cost.
  install_prior_cost(r.budget, 2000);
  return r;
}

}  // namespace qv::fig::test
