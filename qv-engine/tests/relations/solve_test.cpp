/*
 * Sends requests as text through solve against the fixture pack and compares the whole response:
 * outcome, message, value and the fields that explain the answer. The tests go through run, which
 * turns pairs of name and text into inputs, so parsing, name matching, unit conversion, solving
 * and wording are exercised together. Messages are mostly compared word for word, so a change of
 * wording in the solver has to be repeated here. Accepted requests come first, then refused or
 * incomplete ones, then complete requests that have no usable answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/solve.h"
#include "fixture.h"

namespace qv {
namespace {

// The inputs are a vector of pairs, not a map, because order and repetition matter: tests check si
// and given by position, and one passes m twice.
SolveResponse run(std::string_view key, std::vector<std::pair<std::string, std::string>> texts,
                  std::optional<std::string> target = std::nullopt) {
  std::vector<NamedInput> inputs;
  for (auto& [name, text] : texts) inputs.emplace_back(name, raw_text(text));
  return solve(fixture_pack(), key, inputs, target);
}

// Ends several expected messages in EveryFailedOutcome. It is joined to text that already ends in
// a space, so it must not start with one.
constexpr const char* kHint = "These inputs cannot all hold at once: check each value and its unit.";

TEST(SolveRelation, SolvedAnswerWithEveryField) {
  // The bare "3" is taken in the symbol's own unit, m/s^2, so F = 2 * 3 = 6.
  SolveResponse r = run("newton_second_law", {{"m", "2 kg"}, {"a", "3"}});
  EXPECT_EQ(r.outcome, "SOLVED");
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.value, 6.0);
  EXPECT_EQ(r.unit, "N");
  EXPECT_EQ(r.solved_for, "F");
  EXPECT_EQ(r.target, "F");
  EXPECT_EQ(r.phrase, "net force");
  EXPECT_EQ(r.si, (SiList{{"m", 2.0}, {"a", 3.0}}));
  // A single answer goes into value, and the list of values stays empty.
  EXPECT_TRUE(r.values.empty());
  EXPECT_EQ(r.assumptions, (std::vector<std::string>{"rigid body"}));
  EXPECT_EQ(r.name, "Newton's second law");
  EXPECT_EQ(r.equation, "F = m a");
  // The text of a given input is rebuilt with its unit: "3" comes back as "3 m/s^2".
  EXPECT_EQ(r.given, (std::vector<GivenInput>{{"m", "kg", 2.0, "2 kg"}, {"a", "m/s^2", 3.0, "3 m/s^2"}}));

  // Units convert to SI; a repeated input keeps its first place.
  SolveResponse grams = run("newton_second_law", {{"m", "1 kg"}, {"a", "3"}, {"m", "500 g"}});
  // The later 500 g replaces 1 kg, giving 0.5 * 3 = 1.5, while m stays ahead of a in si although
  // its final text came last.
  EXPECT_EQ(grams.value, 1.5);
  EXPECT_EQ(grams.si, (SiList{{"m", 0.5}, {"a", 3.0}}));
  EXPECT_EQ(grams.given.at(0).text, "500 g");
}

TEST(SolveRelation, InputsByKindLabelRoleAndDescription) {
  EXPECT_EQ(run("newton_second_law", {{"mass", "2"}, {"Acceleration", "3"}}).value, 6.0);
  // The spaces around the label are ignored. The label stands for F, which leaves a as the
  // unknown: 10 / 2 = 5.
  SolveResponse by_label = run("newton_second_law", {{" Applied force ", "10 N"}, {"m", "2"}});
  EXPECT_EQ(by_label.solved_for, "a");
  EXPECT_EQ(by_label.value, 5.0);
  // The part after the slash separates two symbols of the same kind: "speed/initial" is u, so v is
  // solved as 2 + 1 * 3 = 5.
  SolveResponse by_role = run("kinematics", {{"speed/initial", "2"}, {"a", "1"}, {"duration", "3 s"}});
  EXPECT_EQ(by_role.solved_for, "v");
  EXPECT_EQ(by_role.value, 5.0);
  // The description "speed" names v once the kind alone matched two symbols.
  SolveResponse by_description = run("kinematics", {{"speed", "5"}, {"a", "1"}, {"t", "3"}}, "u");
  // With u as the target, the 5 must have gone to v, and u = 5 - 1 * 3 = 2. Had it been matched to
  // u, the request would have given its own target.
  EXPECT_EQ(by_description.si.at(0).symbol, "v");
  EXPECT_EQ(by_description.value, 2.0);
}

// Each row is refused before anything is solved, either because an input or target is wrong
// (INVALID_INPUT) or because too little is given (NEEDS_INPUT). An empty target in a row means
// that the caller named none.
TEST(SolveRelation, RefusedInputsAndTargets) {
  // This list calls F a "force", while the NEEDS_INPUT message for the same symbol says "net
  // force". The two wordings are separate and must not be merged.
  const std::string quantities = "F (force, N), m (mass, kg), a (acceleration, m/s^2)";
  struct Case {
    std::vector<std::pair<std::string, std::string>> inputs;
    std::optional<std::string> target;
    std::string outcome;
    std::string message;
  };
  const Case cases[] = {
      {{{"colour", "red"}}, {}, "INVALID_INPUT",
       "'colour' is not an input of newton_second_law. It takes: " + quantities + "."},
      {{{"m", "heavy"}}, {}, "INVALID_INPUT",
       "cannot read m='heavy': give a number and a unit of mass (e.g. '3 kg')."},
      {{{"m", "3 blorp"}}, {}, "INVALID_INPUT",
       "cannot read m='3 blorp': give a number and a unit of mass (e.g. '3 kg')."},
      {{{"m", "3 m"}}, {}, "INVALID_INPUT", "m is a mass: its unit must be like kg, not 'm'."},
      {{{"m", "2"}}, "speed", "INVALID_INPUT",
       "target 'speed' is not a quantity of newton_second_law. It has: " + quantities + "."},
      {{{"m", "2"}, {"a", "1"}}, "m", "INVALID_INPUT", "m is given as an input and asked for as the target."},
      {{{"F", "1"}, {"m", "2"}, {"a", "3"}}, {}, "INVALID_INPUT",
       "every quantity of newton_second_law is given; leave out the one to compute (or pass target=)."},
      {{{"m", "2"}}, {}, "NEEDS_INPUT",
       "newton_second_law needs a (acceleration, m/s^2). Example: solve('newton_second_law', m='... kg', "
       "a='... m/s^2')."},
      {{{"m", "2"}}, "a", "NEEDS_INPUT",
       "newton_second_law needs F (net force, N). Example: solve('newton_second_law', F='... N', m='... kg')."},
      // A bad input is reported before an unknown one that follows it.
      {{{"m", "3 m"}, {"colour", "red"}}, {}, "INVALID_INPUT", "m is a mass: its unit must be like kg, not 'm'."},
  };
  for (const Case& c : cases) {
    SolveResponse r = run("newton_second_law", c.inputs, c.target);
    EXPECT_EQ(r.outcome, c.outcome) << c.message;
    EXPECT_EQ(r.message, c.message);
    // No SI values are returned here, even for inputs that could be read, such as m = 2 in the
    // NEEDS_INPUT rows.
    EXPECT_TRUE(r.si.empty());
    EXPECT_FALSE(r.value);
  }
  // Kind and role texts that fit no symbol, or two.
  EXPECT_EQ(run("kinematics", {{"speed/", "1"}}).message.substr(0, 40), "'speed/' is not an input of kinematics. ");
  // The compared prefix is exactly 42 characters and ends at the first full stop. The list of
  // quantities that follows is left out.
  EXPECT_EQ(run("kinematics", {{"any speed", "1"}}).message.substr(0, 42),
            "'any speed' is not an input of kinematics.");
  // With only v given, all three other symbols are listed, although any two of them would fix the
  // third.
  EXPECT_EQ(run("kinematics", {{"v", "1"}}).message,
            "kinematics needs u (speed, m/s), a (acceleration, m/s^2), t (duration, s). Example: "
            "solve('kinematics', u='... m/s', a='... m/s^2', t='... s').");
  EXPECT_EQ(run("nothing", {}).message, "unknown capability 'nothing'");
  // A symbol of a kind the document lacks is the document's defect.
  EXPECT_EQ(run("mystery", {{"q", "1"}}).outcome, "INTERNAL_ERROR");
  // An unknown name is refused even in this relation, whose q has a kind without a unit. The list
  // then shows an empty unit, "q (warp, )", instead of failing.
  EXPECT_EQ(run("mystery", {{"z", "1"}}).message,
            "'z' is not an input of mystery. It takes: q (warp, ), r (length, m).");
}

// A default fills a symbol that the caller left out, here g, so that m alone is enough: 10 *
// 9.80665 = 98.0665. The test also covers defaults that must not be applied.
TEST(SolveRelation, DefaultsAndRequirements) {
  SolveResponse weight = run("weight", {{"m", "10 kg"}});
  EXPECT_EQ(weight.outcome, "SOLVED");
  EXPECT_DOUBLE_EQ(*weight.value, 98.0665);
  // The assumption behind the default comes first, followed by the conditions of the relation
  // joined into one text.
  EXPECT_EQ(weight.assumptions,
            (std::vector<std::string>{"standard gravity", "the situation is: on earth, still air"}));
  // Defaults are appended after the caller's inputs, so g follows m here and in given.
  EXPECT_EQ(weight.si, (SiList{{"m", 10.0}, {"g", 9.80665}}));
  EXPECT_EQ(weight.given.at(1), (GivenInput{"g", "m/s^2", 9.80665, "default: standard gravity"}));
  // With everything else given the default fills the last gap...
  EXPECT_EQ(run("weight", {{"W", "98.0665 N"}, {"m", "10"}}).message,
            "every quantity of weight is given; leave out the one to compute (or pass target=).");
  // A default without an assumption is named by its symbol; a default whose
  // unit does not read is passed over.
  SolveResponse gap = run("gap", {{"a", "2"}});
  // The default b = 0.5 gives 2 - 0.5 = 1.5.
  EXPECT_EQ(gap.value, 1.5);
  EXPECT_EQ(gap.assumptions, (std::vector<std::string>{"default b"}));
  // Without an assumption nothing follows the colon, and the trailing space remains part of the
  // expected text.
  EXPECT_EQ(gap.given.at(1), (GivenInput{"b", "m", 0.5, "default: "}));
  // The unreadable default leaves b simply missing, so the caller is asked for it.
  EXPECT_EQ(run("clearance", {{"a", "2"}}).message,
            "clearance needs b (inner, m). Example: solve('clearance', a='... m', b='... m').");
  // ...unless it is the target.
  SolveResponse g = run("weight", {{"W", "98.0665 N"}, {"m", "10"}}, "g");
  EXPECT_EQ(g.outcome, "SOLVED");
  // 98.0665 / 10 may differ from 9.80665 in the last bits, hence the comparison with a small
  // tolerance.
  EXPECT_DOUBLE_EQ(*g.value, 9.80665);
}

// One complete request that yields no single answer. The message is a std::string because several
// rows append kHint to a literal.
struct FailureCase {
  const char* key;
  std::vector<std::pair<std::string, std::string>> inputs;
  const char* outcome;
  std::string message;
  const char* solved_for;
};

// Unlike the refused requests above, these name every quantity needed, so the response still
// reports solved_for and the SI inputs. Sizes beyond a double are shown by their power of ten
// alone: 10^400.3 is about 2.0e400 and prints as 1e400, and 10^-309.5 is about 3.2e-310 and prints
// as 1e-310.
TEST(SolveRelation, EveryFailedOutcome) {
  const FailureCase cases[] = {
      {"kinematics", {{"v", "-3"}, {"a", "1"}, {"t", "2"}}, "INVALID_INPUT",
       "Kinematics: speed (v) must be greater than zero, but it was given as -3 m/s. Check this input.", "u"},
      {"gap", {{"a", "1"}, {"b", "3 m"}}, "INVALID_INPUT",
       std::string("Gap: with these inputs, clearance (g) would come out as -2 m, which is impossible: it must be "
                   "zero or more. ") + kHint, "g"},
      {"clearance", {{"a", "1.0000000000000002"}, {"b", "1"}}, "INVALID_INPUT",
       std::string("Clearance: with these inputs, clearance (g) would come out as 0 m, which is impossible: it "
                   "must be greater than zero. ") + kHint, "g"},
      {"square_root", {{"A", "-4"}}, "INVALID_INPUT",
       std::string("Square root: with these inputs, no real value of side (x) satisfies the formula (it would "
                   "need, for example, the square root or logarithm of a negative number, or a division by zero). ") +
           kHint, "x"},
      {"square_root", {{"A", "4 m^2"}}, "AMBIGUOUS",
       "Square root: these inputs allow 2 values of side (x): 2 m, -2 m. The formula alone cannot choose between "
       "them; use a capability or a condition that tells them apart.", "x"},
      {"growth", {{"k", "400.3"}}, "OUT_OF_SCOPE",
       "Growth: with these inputs, growth factor (y) comes out at about 1e400, larger than the largest number this "
       "program can represent (about 1e308).", "y"},
      {"growth", {{"k", "-309.5"}}, "OUT_OF_SCOPE",
       "Growth: with these inputs, growth factor (y) comes out at about 1e-310, smaller than the smallest number "
       "this program can represent (about 1e-308): it is effectively zero.", "y"},
      {"sink", {{"k", "400.3"}}, "INVALID_INPUT",
       std::string("Sink: with these inputs, sink factor (y) would come out at about -1e400, which is impossible: "
                   "it must be greater than zero. ") + kHint, "y"},
      {"alternating", {{"k", "400.5"}}, "OUT_OF_SCOPE",
       "Alternating: with these inputs ratio (y) cannot be computed reliably: nearly equal quantities cancel in the "
       "formula and no digit of the result survives in double precision. Check each value and its unit.", "y"},
      // The answer 0 that the final residual check cannot evaluate.
      {"fragile_pole", {{"c", "1e-6"}}, "INVALID_INPUT",
       std::string("Fragile pole: with these inputs, no real value of offset (t) satisfies the formula (it would "
                   "need, for example, the square root or logarithm of a negative number, or a division by zero). ") +
           kHint, "t"},
  };
  for (const FailureCase& c : cases) {
    SolveResponse r = run(c.key, c.inputs);
    EXPECT_EQ(r.outcome, c.outcome) << c.key;
    EXPECT_EQ(r.message, c.message) << c.key;
    EXPECT_EQ(r.solved_for, c.solved_for) << c.key;
    // The sizes agree because no row leaves a symbol to a default. A new row that did so would
    // have more entries in si than inputs.
    EXPECT_EQ(r.si.size(), c.inputs.size()) << c.key;
    // The value stays unset even for AMBIGUOUS, where two roots were found and are named in the
    // message.
    EXPECT_FALSE(r.value) << c.key;
  }
}

// Doubles near 1 are about 2.2e-16 apart, so the smaller the difference a - b, the fewer of its
// digits mean anything. The steps are 3e-12 (refused, but shown), 9e-15 (refused and not shown)
// and 5e-10 (accepted), which places the limit between 3e-12 and 5e-10.
TEST(SolveRelation, CancellationRefusesUncertainDigits) {
  // a - b loses about 16 digits to cancellation: 3e-12 keeps about 3.
  SolveResponse three = run("gap", {{"a", "1.000000000003"}, {"b", "1"}});
  EXPECT_EQ(three.outcome, "OUT_OF_SCOPE");
  EXPECT_EQ(three.message,
            "Gap: with these inputs only about 3 significant digits of clearance (g) are certain (nearly equal "
            "quantities cancel in the formula): clearance \u2248 3e-12 m. Give the inputs with more significant "
            "digits, or check that they are not almost equal by mistake.");
  EXPECT_EQ(three.solved_for, "g");
  SolveResponse none = run("gap", {{"a", "1.000000000000009"}, {"b", "1"}});
  EXPECT_EQ(none.outcome, "OUT_OF_SCOPE");
  // No approximate value appears in this message, since not one digit of it could be vouched for.
  EXPECT_EQ(none.message,
            "Gap: with these inputs clearance (g) cannot be computed reliably: nearly equal quantities cancel in the "
            "formula. Give the inputs with more significant digits, or check that they are not almost equal by "
            "mistake.");
  SolveResponse enough = run("gap", {{"a", "1.0000000005"}, {"b", "1"}});
  EXPECT_EQ(enough.outcome, "SOLVED");
  // Reading 1.0000000005 already rounds it by up to about 1.1e-16, so the difference cannot be
  // expected to equal 5e-10 exactly.
  EXPECT_NEAR(*enough.value, 5e-10, 1e-15);
  // A value that is all rounding is 0, and 0 is a clearance.
  SolveResponse zero = run("gap", {{"a", "1.0000000000000002"}, {"b", "1"}});
  // The same two numbers are refused for clearance in EveryFailedOutcome, where g must be greater
  // than zero. Here zero is allowed.
  EXPECT_EQ(zero.outcome, "SOLVED");
  EXPECT_EQ(zero.value, 0.0);
}

// An answer that cannot be confirmed is withheld and reported as INTERNAL_ERROR with an empty
// message, because the caller's inputs are not to blame.
TEST(SolveRelation, UnverifiedAnswersAreDefects) {
  // Dimensions that do not agree: no value, but every other field.
  SolveResponse doubling = run("doubling", {{"x", "2"}});
  EXPECT_EQ(doubling.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(doubling.message, "");
  EXPECT_FALSE(doubling.value);
  EXPECT_EQ(doubling.solved_for, "y");
  EXPECT_EQ(doubling.si, (SiList{{"x", 2.0}}));
  EXPECT_EQ(doubling.name, "Doubling");
  EXPECT_EQ(doubling.unit, "m");
  // The answer 0 fails the residual that its nonzero candidate passed.
  SolveResponse fragile = run("fragile", {{"c", "1e-6"}});
  // The relation fragile_pole gets the same input but ends as INVALID_INPUT, because there the
  // final check cannot be evaluated at all. Here it is evaluated and fails.
  EXPECT_EQ(fragile.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(fragile.message, "");
  EXPECT_FALSE(fragile.value);
}

}  // namespace
}  // namespace qv
