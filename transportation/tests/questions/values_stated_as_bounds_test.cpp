// A value its own words say is a bound, an allowance or a capacity ("can
// take 60 buses/h", "governed at 70 km/h", "a cycle of at most 120 s") fills
// only an input that is itself such a bound; elsewhere the actual value may
// be anything within it, so the question is asked back naming the words and
// the input. Bounds that are the input's own meaning, the asked result's
// words or a posted speed limit read as the approach speed are solved.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::expect_each_solved;
using question_tests::member;
using question_tests::reason_for;

TEST(ValuesStatedAsBounds, ABoundFillingAnInputThatIsNoBoundIsAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;  // the input the bound would have filled
  };
  const Case cases[] = {
      // A capacity as the arrival rate.
      {"Our stop can take 60 buses/h. Probability that exactly 3 buses arrive in a 2 minute interval?", "q"},
      // A governed top speed as the approach speed, and a speed the vehicle is limited to.
      {"Our buses are governed at 70 km/h. Reaction 1 s, decel 3 m/s². Yellow time for the approach?", "v"},
      {"The bus is limited to 50 km/h. Reaction 1 s, decel 3 m/s². Yellow time?", "v"},
      // A legal minimum for the leader's braking.
      {"Bus behind a car at 40 km/h, our reaction 1.5 s, our bus brakes at 4 m/s². The legal minimum braking for "
       "cars is 5.8 m/s². Safe gap?",
       "a_l"},
      // A comfort limit as the lateral acceleration.
      {"Bus 14 t, CG 1.2 m, track 2.05 m. Comfort limit for standees is 1.5 m/s². Load transfer?", "a_y"},
      // The most a car can brake, written after the value, as the amber's deceleration.
      {"Approach 60 km/h, PRT 1 s; cars can brake at 7 m/s² max. Amber time?", "a"},
      // The largest cycle allowed as the cycle.
      {"Lost time 12 s, flow ratios 0.3, 0.25, 0.2. The corridor allows a cycle of at most 120 s. Green splits?", "C"},
      // A design capacity as the arrival rate, its bound word a few words before it.
      {"Fixed 4 s per car at the booth; the approach is designed for 800 veh/h. Average wait?", "lam"},
      // The longest stay allowed bounds the service rate from below: it is no mean stay, though the
      // service rate is itself a bound.
      {"Parking lot with 50 spaces, 40 cars an hour arrive, each stays at most 2 h. Probability that a car finds the "
       "lot full?",
       "mu"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted).find("is a bound"), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(ValuesStatedAsBoundsNearMisses, BoundsThatAreTheInputsOwnOrTheResultsAreSolved) {
  const char* const questions[] = {
      // The inputs are maxima in their meanings: the design superelevation and friction, the line speed.
      "Design speed 100 km/h, e max 8%, f max 0.12. What's the minimum curve radius?",
      "Stops 800 m apart, accel 1.0 and braking 1.0 m/s². The line speed is capped at 60 km/h. Running time?",
      // What a server can handle is its service rate.
      "Single toll booth: 300 cars an hour show up and it can handle 360 an hour. How long does a driver spend there "
      "altogether?",
      // A posted limit is the approach speed designed for, and so is the speed a road is designed for.
      "Approach speed 60 km/h (posted limit), PRT 1.0 s, decel 3.0 m/s². Amber time?",
      "Speed limit 80 km/h, reaction 2.5 s, friction 0.35. Stopping sight distance?",
      "Curve designed for 100 km/h, reaction 2.5 s, f 0.35. Stopping sight distance?",
      // What a server can handle at most, in its own measure, is its service rate.
      "The booth can handle at most 400 veh/h and 300 veh/h arrive. Mean wait at the booth (M/M/1)?",
      // The bound words name the asked result, at the end of a terse question or heading a list.
      "underwood vf 110 km/h k0 35 veh/km q max",
      "FWD traction limit: 1250 kg, L 2.5 m, lf 0.95 m, h 0.52 m, mu 0.7 -> max accel",
      "What's the max safe speed on a 500 ft radius curve with 6% super and side friction 0.14, in mph?",
      // "maximum" names the value before it, not the power after.
      "A 400 tonne train with 300 kilonewtons of maximum tractive effort and 4000 kilowatts of power accelerates "
      "from standstill to 100 km/h. Davis coefficients A = 5 kN, B = 60 N per m/s, C = 8 N per (m/s)². How long "
      "does it take?",
  };
  expect_each_solved(questions);
}

}  // namespace
}  // namespace transport
