/*
 * Runs whole solve requests against procedures of the fixture pack that are computed from
 * formulas. The helper turns pairs of name and text into raw inputs, so unit reading, conditions,
 * formulas and the final check are exercised together. One test follows a solved case through to
 * its SI inputs, and the other goes through the ways a request is turned down.
 */
#include <gtest/gtest.h>

#include "engine/solve.h"
#include "fixture.h"

namespace qv {
namespace {

SolveResponse run(std::string_view key, std::vector<std::pair<std::string, std::string>> texts) {
  std::vector<NamedInput> inputs;
  for (auto& [name, text] : texts) inputs.emplace_back(name, raw_text(text));
  return solve(fixture_pack(), key, inputs);
}

TEST(FormulaProcedure, SolvedFromItsFormulas) {
  // The units differ on purpose: 200 cm becomes 2 m, so the area is 3 * 2 = 6 m^2 and the SI list
  // shows 2.0 for h.
  SolveResponse r = run("rectangle", {{"w", "3 m"}, {"h", "200 cm"}});
  EXPECT_EQ(r.outcome, "SOLVED");
  EXPECT_EQ(r.value, 6.0);
  ASSERT_EQ(r.values.size(), 1u);
  EXPECT_EQ(r.values[0].name, "A");
  EXPECT_EQ(r.values[0].value.as_double(), 6.0);
  EXPECT_EQ(r.values[0].unit, "m^2");
  EXPECT_EQ(r.si, (SiList{{"w", 3.0}, {"h", 2.0}}));
}

TEST(FormulaProcedure, ConditionsAndRefusals) {
  struct Case {
    const char* key;
    std::vector<std::pair<std::string, std::string>> inputs;
    const char* outcome;
    std::string message;
  };
  // Each rectangle row breaks one condition only: -2 <= -1 holds while w > 0 does not, and 2 > 0
  // holds while 3 <= 2 does not. Bad inputs end as INVALID_INPUT with a reason, while defects of
  // the procedure itself end as INTERNAL_ERROR with a fixed message.
  const Case cases[] = {
      {"rectangle", {{"w", "-1"}, {"h", "-2"}}, "INVALID_INPUT",
       "Rectangle area: the condition w > 0 does not hold for these inputs."},
      {"rectangle", {{"w", "2"}, {"h", "3"}}, "INVALID_INPUT",
       "Rectangle area: the condition h <= w does not hold for these inputs."},
      {"odd_condition", {{"x", "1"}}, "INVALID_INPUT",
       "Odd condition: the condition x ~ 0 does not hold for these inputs."},
      {"root", {{"x", "-4"}}, "INVALID_INPUT", "Square root: r has no real value for these inputs."},
      {"product", {{"x", "1e-200"}}, "INVALID_INPUT",
       "Tiny product: with these inputs, p comes out at about 1e-400, smaller than the smallest number this "
       "program can represent (about 1e-308): it is effectively zero."},
      {"unfinished", {{"x", "1"}}, "INTERNAL_ERROR", std::string(kEngineDefectMessage)},
      {"mismatch", {{"x", "1"}}, "INTERNAL_ERROR", std::string(kCheckFailedMessage)},
  };
  for (const Case& c : cases) {
    SolveResponse r = run(c.key, c.inputs);
    EXPECT_EQ(r.outcome, c.outcome) << c.key;
    EXPECT_EQ(r.message, c.message) << c.key;
    // A refused request must not carry a number along with its message.
    EXPECT_FALSE(r.value) << c.key;
  }
}

}  // namespace
}  // namespace qv
