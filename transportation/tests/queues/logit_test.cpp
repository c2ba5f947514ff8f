// The logit kernel and the mode shares from utilities or from attributes.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"
#include "procedures/demand_choice/logit.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Checks the logit computation at three levels: the core that turns a list of utilities into
// shares and a logsum, the procedure that adds input checks and rounded output, and the procedure
// that first forms the utilities from attributes and coefficients. The core is called directly and
// compared by its full text, while the other two mostly run through tables of cases. The last test
// also calls its procedure directly, to reach a check that the usual input path would get ahead
// of.
TEST(LogitCore, SharesAndLogsum) {
  using qv::PyValue;
  struct Case {
    const char* label;
    std::vector<double> V;
    const char* expected;  // the Tuple's text
  };
  // Shares depend on differences between utilities. For 1000 and 999 the first share is 1 / (1 +
  // e^-1) = 0.731 and the logsum is 1000 + ln(1 + e^-1) = 1000.313, although e^1000 itself is too
  // large for a double. At the other end, e^-800 becomes 0, which gives a share of exactly 0.
  const Case cases[] = {
      {"one utility: share 1 and the utility itself", {0.5}, "([1.0], 0.5)"},
      {"equal utilities", {0.0, 0.0}, "([0.5, 0.5], 0.6931471805599453)"},
      {"an exponential below the float range is 0", {0.0, -800.0}, "([1.0, 0.0], 0.0)"},
      {"no overflow for large utilities", {1000.0, 999.0},
       "([0.7310585786300049, 0.2689414213699951], 1000.3132616875182)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ValueResult core = logit_core(qv::new_float_list_value(c.V));
    ASSERT_TRUE(core.ok());
    // This compares every digit, so a difference in the last bit fails here; the tables below
    // expect at most 12 significant digits.
    EXPECT_EQ(qv::value_repr(*core), c.expected);
  }
  // The core has no message of its own for an empty list: the error is the one from taking a
  // minimum of nothing. One utility is fine here, though the mode shares procedure asks for two.
  ValueResult empty = logit_core(qv::new_list_value(qv::ValueVec{}));
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().message, "min() arg is an empty sequence");
}

TEST(LogitModeShares, Cases) {
  // Shared by two entries because adding 10 to all three utilities leaves the shares alone and
  // moves the logsum by 10, from -0.135843086208 to 9.86415691379.
  const char* structured_shares = "[0.345018612617,0.514707287448,0.140274099936]";
  const ProcedureCase cases[] = {
      solved("worked example", {{"V", vec({-1.2, -0.8, -2.1})}},
             {{"P", structured_shares}, {"logsum", "-0.135843086208"}}, 15),
      solved("a common shift moves only the logsum", {{"V", vec({8.8, 9.2, 7.9})}},
             {{"P", structured_shares}, {"logsum", "9.86415691379"}}),
      solved("equal utilities", {{"V", vec({0, 0})}}, {{"P", "[0.5,0.5]"}, {"logsum", "0.69314718056"}}),
      solved("large utilities", {{"V", vec({1000, 999})}},
             {{"P", "[0.73105857863,0.26894142137]"}, {"logsum", "1000.31326169"}}),
      solved("a utility far below the rest", {{"V", vec({0, -800})}}, {{"P", "[1.0,0.0]"}, {"logsum", "0.0"}}),
      refused("one utility", {{"V", vec({-1.2})}}, "give the utilities of at least two alternatives"),
      refused("a NaN utility", {{"V", vec({-1.2, std::numeric_limits<double>::quiet_NaN()})}},
              "utilities must hold finite numbers"),
      refused("no list at all", {{"V", 1.5}}, "utilities must be a list of numbers"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_logit_mode_shares", c);
}

TEST(LogitFromAttributes, Cases) {
  // Rows are modes and columns are attributes. With beta of -0.05 and -0.4, the first row gives
  // -1.5 - 1.0 = -2.5. The second gives -2.25 - 0.6 = -2.85, or -3.35 once its constant of -0.5 is
  // added.
  const qv::InputValue three_modes = mat({{30, 2.5}, {45, 1.5}, {60, 0.8}});
  const ProcedureCase cases[] = {
      solved("worked example", {{"X", three_modes}, {"beta", vec({-0.05, -0.4})}, {"asc", vec({0, -0.5, -1.0})}},
             {{"V", "[-2.5,-3.35,-4.32]"}, {"P", "[0.629152135572,0.268909017211,0.101938847218]"}}, 31),
      solved("no constants: V = X beta", {{"X", three_modes}, {"beta", vec({-0.05, -0.4})}},
             {{"V", "[-2.5,-2.85,-3.32]"}, {"P", "[0.466174442099,0.328507577079,0.205317980822]"}}),
      refused("one coefficient for two columns", {{"X", mat({{30, 2.5}, {45, 1.5}})}, {"beta", vec({-0.05})}},
              "beta must have 2 entries"),
      refused("one mode", {{"X", mat({{30, 2.5}})}, {"beta", vec({-0.05, -0.4})}},
              "give at least two alternatives (rows)"),
      refused("one mode with the wrong coefficient count: beta first", {{"X", mat({{30, 2.5}})},
                                                                       {"beta", vec({-0.05})}},
              "beta must have 2 entries"),
      refused("two constants for three modes", {{"X", three_modes}, {"beta", vec({-0.05, -0.4})}, {"asc", vec({0, 1})}},
              "asc must have 3 entries"),
      refused("an infinite attribute", {{"X", mat({{30, 2.5}, {std::numeric_limits<double>::infinity(), 1}})},
                                        {"beta", vec({-0.05, -0.4})}},
              "X must hold finite numbers"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_logit_from_attributes", c);
}

TEST(LogitFromAttributes, RowsOfDifferentLengthsAreNotRectangular) {
  // The input coercion refuses a ragged matrix before any procedure runs,
  // so the procedure is called here with the List it would otherwise get.
  using qv::PyValue;
  auto row = [](std::initializer_list<double> items) { return qv::new_float_list_value(std::vector<double>(items)); };
  // The rows have two entries and one. The None in third place stands for the constants, which may
  // be left out, so the matrix shape is the sole thing wrong with this call.
  ValueResult result = transport_logit_from_attributes(qv::new_list_value({row({30, 2.5}), row({45})}),
                                                           row({-0.05, -0.4}), PyValue::none());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, qv::PyErrorKind::Value);
  EXPECT_EQ(result.error().message, "X must be rectangular");
}

}  // namespace
}  // namespace transport::testing
