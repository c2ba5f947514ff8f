// Least squares by Householder QR called directly, and the trip generation
// regression through the native dispatcher.
#include "procedures/network/regression.h"

#include <gtest/gtest.h>

#include "native/boundary.h"
#include "network_cases.h"
#include "procedures/network/least_squares.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Checks a linear fit at two levels. Plain number tables become runtime values and go straight to
// the solver, whose coefficients are compared as repr text down to the last digit. The regression
// cases travel by procedure name instead, with named inputs, and their expected texts carry at
// most twelve significant digits. Refusals are compared by message, so rows with two faults also
// fix which check comes first.
PyValue matrix(qv::InputMatrix rows) { return qv::value_from_input(qv::InputValue(std::move(rows))); }
PyValue vector(qv::InputVector items) { return qv::value_from_input(qv::InputValue(std::move(items))); }

// One system of equations: each inner list of A is an equation, and y holds its right-hand side at
// the same position. The solver adds no intercept of its own, so a row that wants one writes a
// column of ones into A.
struct FitRow {
  const char* label;
  qv::InputMatrix A;
  qv::InputVector y;
  const char* expected;  // repr of the coefficients, or the refusal
};

TEST(LeastSquaresQr, Cases) {
  const char* const kCollinear = "Value(\"the predictors are collinear\")";
  // The two tiny columns bracket the floor. Beside a column of ones, {1e-11, 0, 0} keeps an
  // independent part of length about 8.2e-12 and is fitted; {1e-13, 0, 0} keeps about 8.2e-14 and
  // is refused. The fitted row gives 2.5, the mean of the last two entries of y, and a slope of (1
  // - 2.5) / 1e-11 = -1.5e11.
  const FitRow rows[] = {
      {"square system", {{1, 2}, {3, 4}}, {5, 6}, "[-4.000000000000002, 4.5]"},
      {"consistent overdetermined system", {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, {3, 5, 7, 9}, "[1.0, 2.0]"},
      {"zero diagonal at the start of a step", {{0, 1}, {1, 1}, {1, 2}}, {1, 2, 3}, "[0.9999999999999999, 1.0]"},
      {"a small column above the absolute floor",
       {{1, 1e-11}, {1, 0}, {1, 0}},
       {1, 2, 3},
       "[2.5, -149999999999.99997]"},
      {"a column below the absolute floor", {{1, 1e-13}, {1, 0}, {1, 0}}, {1, 2, 3}, kCollinear},
      {"a column of zeros", {{1, 0}, {1, 0}, {1, 0}}, {1, 2, 3}, kCollinear},
      {"a constant beside the ones", {{1, 5}, {1, 5}, {1, 5}}, {1, 2, 3}, kCollinear},
      {"proportional columns", {{1, 1, 2}, {1, 2, 4}, {1, 3, 6}, {1, 4, 8}}, {1, 2, 3, 4}, kCollinear},
      {"more columns than rows", {{1, 2, 3}}, {1}, kCollinear},
  };
  for (const FitRow& row : rows) {
    SCOPED_TRACE(row.label);
    const PyValue A = matrix(row.A);
    const PyValue y = vector(row.y);
    // The inputs are kept as text because a second handle to the same list could change along with
    // it. A solver that reduced A or y in place would then go unnoticed.
    const std::string A_before = qv::value_repr(A);
    const std::string y_before = qv::value_repr(y);
    ValueResult x = least_squares_qr(A, y);
    // Coefficients print as a list and a refusal prints its kind and message, so one comparison
    // covers both outcomes. Reordering the solver's floating-point operations can change a last
    // digit, such as the one in -4.000000000000002, and fail here.
    EXPECT_EQ(x.ok() ? qv::value_repr(*x) : x.error().debug_text(), row.expected);
    EXPECT_EQ(qv::value_repr(A), A_before);
    EXPECT_EQ(qv::value_repr(y), y_before);
  }
}

// Only the error kind is fixed here, not its message. It differs from the Value refusal that
// collinear columns get.
TEST(LeastSquaresQr, AnEmptyDesignIsARuntimeErrorNotAFit) {
  ValueResult x = least_squares_qr(qv::new_list_value({}), qv::new_list_value({}));
  ASSERT_FALSE(x.ok());
  EXPECT_EQ(x.error().kind, PyErrorKind::Index);
}

// Leaves the x_new key out of the map altogether; the solved cases built this way expect no y_new
// output.
NativeInputs zones(qv::InputMatrix X, qv::InputVector y) { return {{"X", std::move(X)}, {"y", std::move(y)}}; }
NativeInputs zones(qv::InputMatrix X, qv::InputVector y, qv::InputVector x_new) {
  NativeInputs inputs = zones(std::move(X), std::move(y));
  inputs["x_new"] = std::move(x_new);
  return inputs;
}

// One row per zone and one column per predictor, without a column of ones: the procedure adds the
// intercept, so two predictors give three coefficients. For the new zone {350, 500} that is
// 258.2277 + 5.7182 * 350 + 1.3874 * 500, about 2953.29.
const qv::InputMatrix kSevenZones{{120, 300}, {250, 420}, {400, 380}, {180, 600}, {520, 700}, {300, 250}, {450, 520}};
const qv::InputVector kSevenTrips{1450, 2300, 3100, 2050, 4200, 2200, 3600};

TEST(TripGenerationRegression, Cases) {
  // Collinear predictors are reported before equal trips, and equal trips before a wrong x_new
  // length. In the k + 2 case the fit is 1/3 + 2.5x, the squared residuals sum to 1/6 and the
  // squared deviations from the mean to 38/3, so r2 is 1 - 1/76 = 0.98684.
  const ProcedureCase cases[] = {
      solved("worked example", zones(kSevenZones, kSevenTrips, {350, 500}),
             {{"coef", "[258.227672282,5.71819751176,1.38738416969]"},
              {"r2", "0.994433953978"},
              {"y_new", "2953.28888624"}},
             319),
      solved("without a new zone", zones({{800}, {1200}, {1500}, {2000}, {2600}}, {2100, 3000, 3900, 5050, 6400}),
             {{"coef", "[187.347560976,2.40904471545]"}, {"r2", "0.998189214817"}}, 157),
      solved("the fewest zones: k + 2", zones({{1}, {2}, {3}}, {3, 5, 8}),
             {{"coef", "[0.333333333333,2.5]"}, {"r2", "0.986842105263"}}),
      solved("trips exactly on a line", zones({{1}, {2}, {3}, {4}}, {3, 5, 7, 9}, {10}),
             {{"coef", "[1.0,2.0]"}, {"r2", "1.0"}, {"y_new", "21.0"}}),
      refused("two zones, two predictors", zones({{120, 300}, {250, 420}}, {1450, 2300}),
              "need more zones than coefficients"),
      refused("equal trips", zones({{1}, {2}, {3}}, {5, 5, 5}), "the trips must not all be equal"),
      refused("collinear before equal trips", zones({{1}, {1}, {1}}, {5, 5, 5}), "the predictors are collinear"),
      refused("a constant predictor", zones({{1, 5}, {2, 5}, {3, 5}, {4, 5}}, {1, 2, 3, 5}),
              "the predictors are collinear"),
      refused("proportional predictors", zones({{1, 2}, {2, 4}, {3, 6}, {4, 8}}, {1, 2, 3, 5}),
              "the predictors are collinear"),
      refused("one trip count short", zones(kSevenZones, {1450, 2300, 3100, 2050, 4200, 2200}),
              "y must have 7 entries"),
      refused("a new zone with three predictors", zones(kSevenZones, kSevenTrips, {350, 500, 1}),
              "x_new must have 2 entries"),
      refused("a wrong new zone only after the fit", zones({{1}, {2}, {3}}, {5, 5, 5}, {1, 2}),
              "the trips must not all be equal"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_trip_generation_regression", c);
}

TEST(TripGenerationRegression, RowsOfDifferentLengthsAreNotRectangular) {
  // The form never sends a ragged matrix; a direct call still gets the message.
  const PyValue ragged = qv::new_list_value({vector({1, 2}), vector({3})});
  // There are as many trips as rows, so a wrong trip count cannot be what causes the refusal.
  ValueResult result = transport_trip_generation_regression(ragged, vector({1, 2}), PyValue::none());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().debug_text(), "Value(\"X must be rectangular\")");
}

}  // namespace
}  // namespace transport::testing
