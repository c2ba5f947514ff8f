// A clause that says a value of the case asked is not had ("the right one
// hasn't been measured", "ours hasn't been timed", "speed unknown") tells
// the value of that kind stated before it apart from the case asked: it is
// asked back, naming the input. Where the value is said of the case asked,
// stands in for the one not had, or the clause speaks of the result, the
// question is solved. A value its own clause says is still to come ("to be
// confirmed") is asked back too.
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

TEST(ValuesSaidNotKnown, TheValueOfAnotherCaseIsAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;       // the input the other case's value would have filled
    const char* reason_holds;  // a piece of the reason said beside it
  };
  const Case cases[] = {
      // "one" stands for the spring named before it; the asked side is the one not measured.
      {"The left spring is 25 kN/m; the right one hasn't been measured. Sprung mass 300 kg, unsprung 40 kg, tyre "
       "180 kN/m. Body natural frequency on the right?",
       "k_s", "said not known"},
      // The clause names the input by its head, set against the value by the time asked.
      {"Mean speed over the journey was 70 km/h; when it hit the barrier, speed unknown. Mass 1400 kg, Cd 0.3, A 2.2 "
       "m². Road load when it hit the barrier?",
       "v", "said not known"},
      // "ours": the asker's own case, asked by the same word.
      {"The booth on the old bridge serves 240 veh/h; ours hasn't been timed. Arrivals 180 veh/h, one booth. Mean "
       "queue at ours?",
       "mu", "said not known"},
      // "it" after a place the question asks about.
      {"Dwell at the depot is 3 min; at Kings Cross it was never logged. Line speed 100 km/h, accel 0.8, brake 1.0 "
       "m/s², train 200 m. Minimum headway at Kings Cross?",
       "t_d", "said not known"},
      // Named, and set against the value by "but", though the question asks nothing of either side.
      {"The spiral runs 80 m into the second bend; the first bend is 300 m radius, but the second bend's radius isn't "
       "known. Spiral coordinates at its end?",
       "R", "said not known"},
      // The clause names the input, so a value stated after it is another quantity's.
      {"We haven't measured the approach speed yet; the trucks are limited to 80 km/h. Reaction 1.5 s, decel 3 m/s². "
       "Amber time?",
       "v", "said not known"},
      {"Approach speed tbd; the trucks are limited to 80 km/h. Reaction 1.5 s, decel 3 m/s². Amber time?", "v",
       "said not known"},
      // What is had is set after "but" in the same clause.
      {"The line speed hasn't been set yet but the trains can do 100 km/h. Stations 2 km apart, accel 1 m/s², brake 1 "
       "m/s². Running time?",
       "v_max", "said not known"},
      // The words that ask name the input as the clause that says it is not known does.
      {"Posted speed 60 mph; the design speed is not known yet. Reaction 2.5 s, friction 0.35. Stopping sight "
       "distance at the design speed?",
       "v", "said not known"},
      // One more alternative, named straight after the list with no value of its own.
      {"Utilities: car -0.4, tram -0.9; the new cycle lane option hasn't been modelled. Mode shares?", "V",
       "lacks the alternative"},
      // Still to come, in the value's own clause.
      {"Van at 70 km/h, deceleration 6 m/s² (to be confirmed by the test track). Braking distance?", "a",
       "still to come"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted).find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(ValuesSaidNotKnown, TheAskedCasesOwnOrStandInValuesAreSolved) {
  const char* const questions[] = {
      // The value is said of the side asked; the other side is the one not measured.
      "The left spring is 25 kN/m; the right one hasn't been measured. Sprung mass 300 kg, unsprung 40 kg, tyre 180 "
      "kN/m. Body natural frequency on the left?",
      // The value comes after the clause that says the other side's is unknown.
      "The front damper is unknown; the rear one is 1800 N·s/m. Sprung 300 kg, unsprung 40 kg, spring 20 kN/m, tyre "
      "190 kN/m. Body transmissibility at 2 Hz at the rear?",
      // A stand-in given after the clause that says the value is not had.
      "Track 1.6 m, radius 50 m, CG height unmeasured so take 0.6 m. Rollover speed?",
      // A value the question adopts in place of the one not had.
      "We haven't measured the approach speed yet, so take 70 km/h. Reaction 1 s, decel 3 m/s². Yellow time?",
      // Not known of the value itself, with no other case asked.
      "Radius 250 m, exact figure unknown. Spiral length 70 m. Coordinates at the end of the spiral?",
      // The words that ask name the value's own case, not the one not known.
      "Operating speed 100 km/h; the design speed still has to be confirmed. Reaction 2.5 s, f 0.3. SSD at the "
      "operating speed?",
      // The list's alternatives each have their value; what is not known is no alternative.
      "Utilities: car -0.4, tram -0.9. Mode shares?",
      // The clause speaks of the result asked, not of an input.
      "Lost time 12 s, cycle length unknown. Flow ratios 0.3 and 0.25. Optimum cycle?",
  };
  expect_each_solved(questions);
}

}  // namespace
}  // namespace transport
