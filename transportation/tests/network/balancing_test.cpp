// Furness balancing and the gravity model through the native dispatcher,
// and the shared balancing routine called directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "native/boundary.h"
#include "network_cases.h"
#include "procedures/network/furness.h"
#include "py/containers.h"
#include "py/repr.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

// Checks that a matrix is scaled until its rows and columns meet given totals, both for a base
// matrix and for one derived from costs. balance and gravity build named inputs for the
// dispatcher, while matrix and vector build runtime values for calls straight into furness,
// check_trip_totals and the procedure. Tables of cases fix results and the order of refusals; the
// later tests cover the iteration cap, the scaling of nearly equal totals with the note it leaves,
// and a stop by the work limit.
NativeInputs balance(qv::InputMatrix base, qv::InputVector O, qv::InputVector D) {
  return {{"base", std::move(base)}, {"O", std::move(O)}, {"D", std::move(D)}};
}

// Without a deterrence the key is left out altogether, so the procedure's own default applies,
// which the cases below expect to be the exponential form. The null test must also come before the
// std::string is built, since a string cannot be made from a null pointer.
NativeInputs gravity(qv::InputVector O, qv::InputVector D, qv::InputMatrix costs, double beta,
                     const char* deterrence = nullptr) {
  NativeInputs inputs{{"O", std::move(O)}, {"D", std::move(D)}, {"costs", std::move(costs)}, {"beta", beta}};
  if (deterrence != nullptr) inputs["deterrence"] = std::string(deterrence);
  return inputs;
}

// The rows sum to 450, 650 and 400, 1500 in all, against 1900 trips in the worked example, so the
// base gives only the pattern and the balancing supplies the level.
const qv::InputMatrix kBase{{100, 200, 150}, {300, 100, 250}, {50, 150, 200}};
const qv::InputMatrix kCosts{{5, 12, 20}, {10, 6, 15}, {18, 14, 7}};

TEST(FurnessBalancing, Cases) {
  // In the first-iteration case the rows are scaled by 130 / 100 and 110 / 100 to 52, 78 and 88,
  // 22, whose columns already sum to 140 and 100. Scaling cannot fill a zero, so with zeros the
  // totals may be out of reach: in the refused 2 by 2 case column one needs 9 but can draw only on
  // row one, which has 1. Several inputs break two rules at once to fix the order: totals, then
  // base, and zero rows before zero columns.
  const ProcedureCase cases[] = {
      solved("worked example", balance(kBase, {600, 800, 500}, {550, 600, 750}),
             {{"trips",
               "[[128.005362822,275.799789296,196.194847882],[361.892088736,129.955182633,308.15272863],"
               "[60.1025484415,194.24502807,245.652423488]]"}},
             593),
      solved("balanced by the first iteration", balance({{40, 60}, {80, 20}}, {130, 110}, {140, 100}),
             {{"trips", "[[52.0,78.0],[88.0,22.0]]"}}),
      solved("a zero entry stays zero", balance({{0, 2}, {3, 4}}, {5, 5}, {4, 6}),
             {{"trips", "[[0.0,5.0],[4.0,1.0]]"}}),
      refused("one trip in 1900 too many", balance(kBase, {600, 800, 500}, {550, 600, 751}),
              "total productions (1900.0) must equal total attractions (1901.0)"),
      refused("zeros that make the totals unreachable", balance({{1, 1}, {0, 1}}, {1, 9}, {9, 1}),
              "the balancing did not converge"),
      refused("a row of zeros", balance({{0, 0}, {3, 4}}, {5, 5}, {4, 6}), "every origin needs a positive entry"),
      refused("a column of zeros", balance({{0, 2}, {0, 4}}, {5, 5}, {4, 6}),
              "every destination needs a positive entry"),
      refused("a zero row is named before a zero column", balance({{0, 0}, {0, 4}}, {5, 5}, {4, 6}),
              "every origin needs a positive entry"),
      refused("a zero production", balance(kBase, {600, 0, 500}, {550, 600, 750}),
              "every entry of productions must be positive"),
      refused("a negative attraction", balance(kBase, {600, 800, 500}, {550, -600, 750}),
              "every entry of attractions must be positive"),
      refused("a negative base entry",
              balance({{100, -200, 150}, {300, 100, 250}, {50, 150, 200}}, {600, 800, 500}, {550, 600, 750}),
              "every entry of base must be zero or positive"),
      refused("two rows for three productions",
              balance({{100, 200, 150}, {300, 100, 250}}, {600, 800, 500}, {550, 600, 750}), "base must have 3 rows"),
      refused("two columns for three attractions",
              balance({{100, 200}, {300, 100}, {50, 150}}, {600, 800, 500}, {550, 600, 750}),
              "base must have 3 columns"),
      refused("the totals before the base", balance({{-1}}, {600, 0}, {550, 50}),
              "every entry of productions must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_furness_balancing", c);
}

TEST(GravityModel, Cases) {
  // With beta 0 each deterrence factor is 1 in both forms, so the trips are production times
  // attraction over the total: 1000 * 1200 / 3300 = 363.636.
  const char* const kUniform =
      "[[363.636363636,272.727272727,363.636363636],[545.454545455,409.090909091,545.454545455],"
      "[290.909090909,218.181818182,290.909090909]]";
  // Balancing keeps the cross ratio of a 2 by 2 matrix, which gives a check by hand: for power 2
  // the factors 1/16, 1/81, 1/64 and 1/9 give 36, as do the expected trips. A zero cost is fine as
  // exp(0) = 1 but has no finite negative power. In the underflow case exp(-800) is below the
  // smallest double, so the first row turns to zeros and gets the balancing's own refusal.
  const ProcedureCase cases[] = {
      solved("worked example", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, 0.1),
             {{"trips",
               "[[585.291609215,216.598390059,198.110000726],[494.749778142,550.037708887,455.212512971],"
               "[119.958612642,133.363901055,546.677486303]]"}}),
      solved("power deterrence", gravity({500, 700}, {600, 600}, {{4, 9}, {8, 3}}, 2, "power"),
             {{"trips", "[[452.776813945,47.223186055],[147.223186055,552.776813945]]"}}),
      solved("beta 0, exponential", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, 0), {{"trips", kUniform}}),
      solved("beta 0, power", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, 0, "power"), {{"trips", kUniform}}),
      solved("a zero cost in the exponential form", gravity({500, 700}, {600, 600}, {{0, 9}, {8, 3}}, 0.5),
             {{"trips", "[[497.36043998,2.63956002004],[102.63956002,597.36043998]]"}}),
      refused("a zero cost in the power form", gravity({500, 700}, {600, 600}, {{0, 9}, {8, 3}}, 0.5, "power"),
              "the power deterrence function needs positive costs"),
      refused("a negative cost before beta", gravity({500, 700}, {600, 600}, {{4, -9}, {8, 3}}, -1),
              "every entry of costs must be zero or positive"),
      refused("negative beta", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, -0.1),
              "beta must not be negative"),
      refused("infinite beta", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, HUGE_VAL),
              "beta must be a finite number"),
      refused("deterrence underflows along a row",
              gravity({1000, 1500, 800}, {1200, 900, 1200}, {{800, 812, 820}, {10, 6, 15}, {18, 14, 7}}, 1),
              "every origin needs a positive entry"),
      refused("totals before costs", gravity({1000, 1500, 800}, {1200, 900, 1300}, {{-1}}, 0.1),
              "total productions (3300.0) must equal total attractions (3400.0)"),
      refused("costs of the wrong shape",
              gravity({1000, 1500, 800}, {1200, 900, 1200}, {{5, 12, 20}, {10, 6, 15}}, 0.1), "costs must have 3 rows"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_gravity_model", c);
}

// Direct calls take runtime values where the dispatcher takes named inputs. Whole numbers given
// here arrive as Floats, as the repr of the seed below shows.
PyValue matrix(qv::InputMatrix rows) { return qv::value_from_input(qv::InputValue(std::move(rows))); }
PyValue vector(qv::InputVector items) { return qv::value_from_input(qv::InputValue(std::move(items))); }

TEST(Furness, StopsAtTheFirstIterationWithinTheTolerance) {
  // The worked example needs 14 iterations: with 13 it is refused.
  const PyValue seed = matrix(kBase);
  const PyValue O = vector({600, 800, 500});
  const PyValue D = vector({550, 600, 750});
  // The count of iterations below holds for this tolerance alone; changing it can change how many
  // are needed.
  const PyValue tol = furness_tolerance();
  ValueResult fourteen = furness(seed, O, D, tol, PyValue::integer(14));
  EXPECT_TRUE(fourteen.ok());
  // 13 is one iteration short, while 0 and -1 allow none at all. Those two must give the same
  // refusal too, not hand back the unbalanced seed.
  for (std::int64_t cap : {13, 0, -1}) {
    ValueResult short_of_it = furness(seed, O, D, tol, PyValue::integer(cap));
    ASSERT_FALSE(short_of_it.ok());
    EXPECT_EQ(short_of_it.error().debug_text(), "Value(\"the balancing did not converge\")");
  }
  // The seed is never changed, and the result shares no row with it.
  EXPECT_EQ(qv::value_repr(seed), "[[100.0, 200.0, 150.0], [300.0, 100.0, 250.0], [50.0, 150.0, 200.0]]");
}

TEST(FurnessBalancing, TheShapeOfTheBaseIsTestedBeforeItsCounts) {
  // The form never sends ragged rows; a direct call still gets the message.
  const PyValue ragged = qv::new_list_value({vector({1, 2, 3}), vector({4, 5})});
  // This base also has two rows for three productions, so the message about its shape shows that
  // the shape is tested before the count of rows.
  ValueResult result = transport_furness_balancing(ragged, vector({600, 800, 500}), vector({550, 600, 750}));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().debug_text(), "Value(\"base must be rectangular\")");
}

// These words go into the refusal, as in \"total productions (...) must equal total attractions
// (...)\".
constexpr TotalsWords kTrips{"productions", "attractions"};

TEST(CheckTripTotals, AcceptsTotalsWithinOnePartInABillionAndScalesTheAttractionsToThem) {
  ValueResult same = check_trip_totals(vector({1, 1.0000000002}), vector({1, 1.0000000002}), kTrips);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(qv::value_repr(*same), "([1.0, 1.0000000002], [1.0, 1.0000000002])");
  // The sums 2.0000000002 and 2 lie 1e-10 apart relative to the total, so both attractions are
  // multiplied by 1.0000000001 and the productions stay as given.
  ValueResult close = check_trip_totals(vector({1, 1.0000000002}), vector({1, 1}), kTrips);
  ASSERT_TRUE(close.ok());
  EXPECT_EQ(qv::value_repr(*close), "([1.0, 1.0000000002], [1.0000000001, 1.0000000001])");
  // Refused at 1.5e-9 apart, naming both totals with the digits that tell them apart.
  ValueResult apart = check_trip_totals(vector({1, 1.000000003}), vector({1, 1}), kTrips);
  ASSERT_FALSE(apart.ok());
  EXPECT_EQ(apart.error().debug_text(),
            "Value(\"total productions (2.0000000030000002) must equal total attractions (2.0)\")");
}

// Totals the check accepts are balanced, whatever their relative gap below
// its tolerance: the row totals meet the productions and the column totals the
// scaled attractions.
TEST(FurnessBalancing, TotalsTheCheckAcceptsAreBalanced) {
  struct Case {
    const char* what;
    qv::InputMatrix base;
    qv::InputVector O, D;
  };
  // The first gap is 1e-7 in 326, about 3e-10. The last is 1.5e-6 in 2000, or 7.5e-10, close under
  // the limit of 1e-9. Between them the cases have the larger sum on either side.
  const Case cases[] = {
      {"3e-10 apart", kBase, {98, 106, 122}, {102, 118, 106.0000001}},
      {"1e-10 apart, the productions larger", {{1, 1}, {1, 1}}, {1, 1.0000000002}, {1, 1}},
      {"just inside the tolerance", {{2, 1}, {1, 3}}, {1000, 1000}, {999.9999985, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValueResult result = transport_furness_balancing(matrix(c.base), vector(c.O), vector(c.D));
    ASSERT_TRUE(result.ok()) << result.error().debug_text();
    std::vector<double> O_total(c.O.size(), 0.0), D_total(c.D.size(), 0.0);
    const PyValue trips = *qv::value_getitem(*result, qv::new_str_value("trips"));
    for (std::size_t i = 0; i < c.O.size(); ++i) {
      for (std::size_t j = 0; j < c.D.size(); ++j) {
        // The row and column sums are taken from the returned trips themselves, so a result that
        // converged to the wrong totals would show.
        const double x = qv::value_getitem(*qv::value_getitem(trips, PyValue::integer(i)), PyValue::integer(j))->as_float();
        O_total[i] += x;
        D_total[j] += x;
      }
    }
    double produced = 0, attracted = 0;
    for (double x : c.O) produced += x;
    for (double x : c.D) attracted += x;
    // The margin must stay well below the gaps under test. In the second case it is 2e-11, while
    // an attraction left unscaled would be off by 1e-10 and fail.
    for (std::size_t i = 0; i < c.O.size(); ++i) EXPECT_NEAR(O_total[i], c.O[i], 1e-11 * produced);
    for (std::size_t j = 0; j < c.D.size(); ++j) EXPECT_NEAR(D_total[j], c.D[j] * produced / attracted, 1e-11 * produced);
  }
}

// The answer says the attractions were scaled only when they were, in each
// procedure's own words; equal totals, or a refusal, say nothing of it.
TEST(CheckTripTotals, TheAnswerNotesAScalingOnlyWhenOneWasMade) {
  struct Case {
    const char* key;
    NativeInputs inputs;
    std::vector<std::string> notes;
  };
  // In the last case 0.1 + 0.2 gives 0.30000000000000004 in doubles, so even totals that look
  // equal on paper are scaled and noted. The gravity model speaks of attractions, the Furness
  // procedure of column totals.
  const Case cases[] = {
      {"transport_gravity_model", gravity({1000, 1500, 800}, {1200, 900, 1200}, kCosts, 0.1), {}},
      {"transport_gravity_model", gravity({1000, 1500, 800}, {1200, 900, 1200.000001}, kCosts, 0.1),
       {"the attractions (sum 3300.000001) were first scaled to the productions' sum (3300)"}},
      {"transport_furness_balancing", balance(kBase, {600, 800, 500}, {550, 600, 750}), {}},
      {"transport_furness_balancing", balance(kBase, {98, 106, 122}, {102, 118, 106.0000001}),
       {"the column totals (sum 326.0000001) were first scaled to the row totals' sum (326)"}},
      // Totals a rounding apart are written with the digits that tell them apart.
      {"transport_furness_balancing", balance({{1}, {1}}, {0.1, 0.2}, {0.3}),
       {"the column totals (sum 0.3) were first scaled to the row totals' sum (0.30000000000000004)"}},
  };
  for (const Case& c : cases) {
    const qv::NativeResult result = dispatch(c.key, c.inputs);
    // A refusal holds no NativeOutputs and gives a null pointer here, so the assertion has to stop
    // the test before the notes are read.
    const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
    ASSERT_NE(outputs, nullptr) << c.key;
    EXPECT_EQ(outputs->notes, c.notes) << c.key;
  }
  // Notes made outside a dispatch (the routine called directly) go nowhere,
  // and a later dispatch starts without them.
  ASSERT_TRUE(check_trip_totals(vector({1, 1.0000000002}), vector({1, 1}), kTrips).ok());
  // These totals are equal, so a note found here could only be left over from the direct call
  // above.
  const qv::NativeResult later =
      dispatch("transport_furness_balancing", balance(kBase, {600, 800, 500}, {550, 600, 750}));
  ASSERT_TRUE(std::holds_alternative<qv::NativeOutputs>(later.state));
  EXPECT_TRUE(std::get<qv::NativeOutputs>(later.state).notes.empty());
}

// Through the whole solve the note follows the record's own assumptions.
TEST(CheckTripTotals, TheNoteOfAScalingIsAmongTheAssumptions) {
  const qv::SolveResponse equal = qv::solve(model_accessor(), "transport_gravity_model",
                                            request({{"O", "1000, 1500, 800"}, {"D", "1200, 900, 1200"},
                                                     {"costs", "5 12 20; 10 6 15; 18 14 7"}, {"beta", "0.1"}}));
  ASSERT_EQ(equal.outcome, "SOLVED") << equal.message;
  // Kept as the baseline for the second solve, which must add exactly one entry to it.
  const std::vector<std::string> assumptions = equal.assumptions;
  EXPECT_EQ(assumptions, record("transport_gravity_model").assumptions);
  // The record's own text must not speak of scaling either, or an answer would claim it for equal
  // totals.
  for (const std::string& text : assumptions) EXPECT_EQ(text.find("scaled"), std::string::npos) << text;
  const qv::SolveResponse scaled = qv::solve(model_accessor(), "transport_gravity_model",
                                             request({{"O", "1000, 1500, 800"}, {"D", "1200, 900, 1200.000001"},
                                                      {"costs", "5 12 20; 10 6 15; 18 14 7"}, {"beta", "0.1"}}));
  ASSERT_EQ(scaled.outcome, "SOLVED") << scaled.message;
  // This has to be an ASSERT: the next check indexes just past the old assumptions, which is valid
  // only if one was added.
  ASSERT_EQ(scaled.assumptions.size(), assumptions.size() + 1);
  EXPECT_EQ(scaled.assumptions[assumptions.size()],
            "the attractions (sum 3300.000001) were first scaled to the productions' sum (3300)");
}

TEST(FurnessBalancing, AWorkLimitStopIsNotTurnedIntoAUserMessage) {
  // A figure planner arms a limit; the stop inside the iterations must reach
  // it unchanged, not as a refusal of the inputs.
  qv::work_limit_arm_allowance(200);
  qv::NativeResult result;
  // The inputs are those of the worked example, which balances when no limit is armed, so the
  // allowance is what ends this call.
  native_dispatch(result, "transport_furness_balancing", balance(kBase, {600, 800, 500}, {550, 600, 750}));
  // Disarmed before the checks, so that the limit cannot outlive this call and stop later work on
  // the thread.
  qv::work_limit_disarm();
  EXPECT_TRUE(qv::work_limit_take_hit());
  // Not handled is the expected state: a refusal would blame the inputs for a stop they did not
  // cause.
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
}

}  // namespace
}  // namespace transport::testing
