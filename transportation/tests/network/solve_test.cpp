// Each route-planning and travel-demand capability through the whole solve:
// the record's structured example is solved with the documented outputs, and
// one refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <vector>

#include "../support/solve_cases.h"

namespace transport::testing {
namespace {

// Supplies one row per procedure to both tests below: the name, the expected outputs with their
// units, a request that must be refused and the message it must give. The first test solves the
// stored example and compares the outputs, the second sends the row's request. The example's
// inputs are not in the table, so a change to an example needs a matching change here.
const std::vector<SolveCase>& solve_cases() {
  // Each refused request is meant to have one fault. The Furness totals are 600 + 800 + 500 = 1900
  // against 550 + 600 + 751 = 1901. The gravity totals both come to 1200, which leaves the zero
  // cost to be refused. The assignment roads lead only from A towards C, so demand from C to A has
  // no path.
  static const std::vector<SolveCase> cases{
      {"transport_travel_time_skim",
       {{"places", "A, B, C, D, E", ""},
        {"times",
         "[[0.0,4.0,3.0,7.75,9.66666666667],[4.0,0.0,1.8,3.75,6.15],[3.0,1.8,0.0,4.8,6.66666666667],"
         "[7.75,3.75,4.8,0.0,2.4],[9.66666666667,6.15,6.66666666667,2.4,0.0]]",
         ""}},
       request({{"roads", "A-B 4, C-D 3"}, {"speeds", "60, 50"}}),
       "every place must be reachable from every other"},
      {"transport_fastest_route",
       {{"route", "A-C-E", ""}, {"time", "9.66666666667", "min"}, {"distance", "12.5", "km"}},
       request({{"roads", "A-B 3"}, {"speeds", "60"}, {"origin", "B"}, {"destination", "A"}, {"directed", "yes"}}),
       "the destination cannot be reached from the origin"},
      {"transport_all_or_nothing_assignment",
       {{"flows", "[0.0,0.0,800.0,300.0,800.0,300.0,0.0,0.0,300.0,1000.0]", ""}, {"VHT", "150.0", "h"}},
       request({{"network", "A-B 5, B-C 4"}, {"od", "C-A 100"}}),
       "A cannot be reached from C"},
      {"transport_furness_balancing",
       {{"trips",
         "[[128.005362822,275.799789296,196.194847882],[361.892088736,129.955182633,308.15272863],"
         "[60.1025484415,194.24502807,245.652423488]]",
         ""}},
       request({{"base", "100 200 150; 300 100 250; 50 150 200"}, {"O", "600, 800, 500"}, {"D", "550, 600, 751"}}),
       "total productions (1900.0) must equal total attractions (1901.0)"},
      {"transport_gravity_model",
       {{"trips",
         "[[585.291609215,216.598390059,198.110000726],[494.749778142,550.037708887,455.212512971],"
         "[119.958612642,133.363901055,546.677486303]]",
         ""}},
       request({{"O", "500, 700"}, {"D", "600, 600"}, {"costs", "0 9; 8 3"}, {"beta", "2"}, {"deterrence", "Power"}}),
       "the power deterrence function needs positive costs"},
      {"transport_trip_generation_regression",
       {{"coef", "[258.227672282,5.71819751176,1.38738416969]", ""},
        {"r2", "0.994433953978", ""},
        {"y_new", "2953.28888624", ""}},
       request({{"X", "120 300; 250 420"}, {"y", "1450, 2300"}}),
       "need more zones than coefficients"},
  };
  // The table is built on the first call and lives until the program ends, so both tests can loop
  // over the reference.
  return cases;
}

TEST(NetworkSolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

// Messages in the table are written without the display name and the final full stop, which the
// solve adds.
TEST(NetworkSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

}  // namespace
}  // namespace transport::testing
