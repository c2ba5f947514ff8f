// Logit elasticities and the user benefit of a change from the logsums.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Checks two measures built on logit choice: how strongly shares respond to an attribute, and what
// a change in utilities is worth in units of cost. Both tests are tables of inputs with either
// expected output texts or a refusal message, run entry by entry against the procedure named in
// the loop. The elasticities rest on the shares P, the benefit on the logsums of the two
// scenarios, so those intermediate results are checked beside the final ones and help to tell
// where a mismatch began.
TEST(LogitElasticities, Cases) {
  // The first alternative of the worked example shows the formulas. Its direct elasticity is beta
  // * x * (1 - P) = -0.04 * 30 * 0.654981 = -0.785977, and its cross elasticity is -beta * x * P =
  // 1.2 * 0.345019 = 0.414022. With P = 1 the factor 1 - P vanishes, hence the direct value of 0
  // for a certain choice.
  const ProcedureCase cases[] = {
      solved("worked example", {{"V", vec({-1.2, -0.8, -2.1})}, {"x", vec({30, 45, 20})}, {"beta", -0.04}},
             {{"P", "[0.345018612617,0.514707287448,0.140274099936]"},
              {"direct", "[-0.78597766486,-0.873526882594,-0.687780720051]"},
              {"cross", "[0.41402233514,0.926473117406,0.112219279949]"}},
             48),
      solved("two alternatives", {{"V", vec({0.2, -0.4})}, {"x", vec({3.5, 2})}, {"beta", -0.3}},
             {{"P", "[0.645656306226,0.354343693774]"},
              {"direct", "[-0.372060878463,-0.387393783735]"},
              {"cross", "[0.677939121537,0.212606216265]"}}),
      solved("a certain choice has no direct elasticity", {{"V", vec({0, -800})}, {"x", vec({10, 10})}, {"beta", -0.1}},
             {{"P", "[1.0,0.0]"}, {"direct", "[0.0,-1.0]"}, {"cross", "[1.0,0.0]"}}),
      // A zero coefficient times a negative attribute would give -0.0.
      solved("a zero coefficient", {{"V", vec({-1.2, -0.8, -2.1})}, {"x", vec({30, -45, 20})}, {"beta", 0.0}},
             {{"P", "[0.345018612617,0.514707287448,0.140274099936]"},
              {"direct", "[0.0,0.0,0.0]"},
              {"cross", "[0.0,0.0,0.0]"}}),
      refused("fewer attribute values than utilities",
              {{"V", vec({-1.2, -0.8, -2.1})}, {"x", vec({30, 45})}, {"beta", -0.04}}, "x must have 3 entries"),
      refused("more attribute values than utilities",
              {{"V", vec({-1.2, -0.8})}, {"x", vec({30, 45, 20})}, {"beta", -0.04}}, "x must have 2 entries"),
      refused("the attribute length before a non-finite beta",
              {{"V", vec({-1.2, -0.8, -2.1})}, {"x", vec({30})}, {"beta", std::numeric_limits<double>::infinity()}},
              "x must have 3 entries"),
      refused("a non-finite beta", {{"V", vec({-1.2, -0.8})}, {"x", vec({30, 45})},
                                    {"beta", std::numeric_limits<double>::quiet_NaN()}},
              "beta must be a finite number"),
      refused("one alternative", {{"V", vec({-1.2})}, {"x", vec({30})}, {"beta", -0.04}},
              "give at least two alternatives"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_logit_elasticities", c);
}

// The benefit is the rise in the logsum divided by -beta_cost. In the worked example that is
// (0.104018866707 + 0.135843086208) / 0.25 = 0.959447811658. The coefficient must be negative, so
// the divisor is positive and a higher logsum counts as a gain.
TEST(LogsumUserBenefit, Cases) {
  // The two entries around the noise threshold shift both utilities by 1e-13 and by 1e-11. Divided
  // by 0.25 these would give 4e-13, which is reported as exactly 0, and 4e-11, which is kept. The
  // stray digits in 4.00000033096e-11 are rounding left from subtracting two nearly equal logsums.
  // In the entry with both a wrong length and a positive coefficient, the length is reported.
  const ProcedureCase cases[] = {
      solved("worked example",
             {{"V0", vec({-1.2, -0.8, -2.1})}, {"V1", vec({-1.2, -0.5, -1.6})}, {"beta_cost", -0.25}},
             {{"dCS", "0.959447811658"}, {"logsum0", "-0.135843086208"}, {"logsum1", "0.104018866707"}}, 31),
      solved("identical scenarios", {{"V0", vec({1, 2})}, {"V1", vec({1, 2})}, {"beta_cost", -0.1}},
             {{"dCS", "0.0"}, {"logsum0", "2.31326168752"}, {"logsum1", "2.31326168752"}}),
      solved("a common shift c gives c / -beta_cost", {{"V0", vec({0, 0})}, {"V1", vec({1, 1})}, {"beta_cost", -0.5}},
             {{"dCS", "2.0"}, {"logsum0", "0.69314718056"}, {"logsum1", "1.69314718056"}}),
      solved("a change below the noise threshold", {{"V0", vec({0, 0})}, {"V1", vec({1e-13, 1e-13})},
                                                    {"beta_cost", -0.25}},
             {{"dCS", "0.0"}, {"logsum0", "0.69314718056"}, {"logsum1", "0.69314718056"}}),
      solved("a change just above it", {{"V0", vec({0, 0})}, {"V1", vec({1e-11, 1e-11})}, {"beta_cost", -0.25}},
             {{"dCS", "4.00000033096e-11"}, {"logsum0", "0.69314718056"}, {"logsum1", "0.69314718057"}}),
      solved("two alternatives", {{"V0", vec({0.3, -0.7})}, {"V1", vec({0.1, -0.2})}, {"beta_cost", -0.1}},
             {{"dCS", "0.410935569503"}, {"logsum0", "0.613261687518"}, {"logsum1", "0.654355244469"}}),
      solved("one alternative: the logsums are the utilities", {{"V0", vec({0.4})}, {"V1", vec({0.9})},
                                                                 {"beta_cost", -0.5}},
             {{"dCS", "1.0"}, {"logsum0", "0.4"}, {"logsum1", "0.9"}}),
      refused("a positive cost coefficient", {{"V0", vec({1, 2})}, {"V1", vec({1, 2})}, {"beta_cost", 0.25}},
              "the cost coefficient must be negative (utility falls as cost rises)"),
      refused("a zero cost coefficient", {{"V0", vec({1, 2})}, {"V1", vec({1, 2})}, {"beta_cost", 0.0}},
              "the cost coefficient must be negative (utility falls as cost rises)"),
      refused("scenarios of different lengths, before the coefficient",
              {{"V0", vec({1, 2})}, {"V1", vec({1, 2, 3})}, {"beta_cost", 0.25}}, "V1 must have 2 entries"),
      refused("an infinite cost coefficient", {{"V0", vec({1, 2})}, {"V1", vec({1, 2})},
                                               {"beta_cost", -std::numeric_limits<double>::infinity()}},
              "beta_cost must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_logsum_user_benefit", c);
}

}  // namespace
}  // namespace transport::testing
