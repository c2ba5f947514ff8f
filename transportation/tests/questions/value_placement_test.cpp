// A value is placed by the words of its own clause, written before it or after
// it, and a rate is read however people write one: as a period ("a vehicle
// every 5 s"), as the reciprocal named ("1/μ = 5 s") or in words ("70 an
// hour"). Where the words do not tell, the value is not placed, never placed
// on an input its words do not name.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kLogit = "transport_logit_mode_shares";
constexpr const char* kUniformDelay = "transport_signal_queue_uniform_delay";
constexpr const char* kMM1 = "transport_mm1_queue";

TEST(ValuePlacement, AValueIsPlacedByTheWordsAfterItAsByThoseBefore) {
  const Solved cases[] = {
      {"Logit shares with -0.7 as the car's utility, -1.2 as the bus's and -1.5 as rail's", kLogit,
       R"({"V":[-0.7,-1.2,-1.5]})", "P"},
      {"Logit mode shares: utility -0.7 for car, -1.2 for bus, -1.5 for rail", kLogit, R"({"V":[-0.7,-1.2,-1.5]})",
       "P"},
      // The words between two values are the earlier one's: "effective red" is not the green's name.
      {"Arrivals 360 veh/h, saturation flow 1800 veh/h, a 35 s effective red and a 25 s effective green. Uniform "
       "delay?",
       kUniformDelay, R"({"lam":"360 veh/h","s":"1800 veh/h","r":"35 s","g":"25 s"})", "d_uniform"},
      // A symbol of another capability names what the list holds where its unit fits one list.
      {"spot speeds: v = 61, 55, 49 km/h; time-mean and space-mean speed?", "transport_time_and_space_mean_speed",
       R"({"speeds":[61,55,49]})", "TMS"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, ARateWrittenAsAPeriodAReciprocalOrInWordsIsARate) {
  const Solved cases[] = {
      // The mean period of the vehicles is their flow, not the minimum headway.
      {"Headways: a vehicle every 5 s on average. Chance that the next gap exceeds 7 s?",
       "transport_headway_probability", R"({"q":"0.20000000000000001 1/s","h":"7 s"})", "P_ge"},
      {"M/M/1 queue, arrivals 10 per minute, 1/μ = 5 s. Mean wait in queue?", kMM1,
       R"({"lam":"10 1/minute","mu":"0.20000000000000001 1/s"})", "Wq"},
      {"M/M/1 with λ = 6 per min and 1/mu: 8 s. Time in system?", kMM1, R"({"lam":"6 1/min","mu":"0.125 1/s"})", "W"},
      {"Toll booth: cars arrive 70 an hour and it can serve 90 an hour. Utilisation?", kMM1,
       R"({"lam":"70 1/hour","mu":"90 1/hour"})", "rho"},
      // "each" before a time divides as "per" does, after a verb alone too.
      {"M/M/1 toll booth: it can serve 90 cars an hour while 60 arrive each hour. Utilisation?", kMM1,
       R"({"lam":"60 1/hour","mu":"90 1/hour"})", "rho"},
  };
  expect_solved(cases);
}

// Solved or not, the value never lands on the input named.
void expect_never_read_as(const std::string& question, const std::string& symbol, const std::string& value) {
  const qv::JsonValue answer = ask(question);
  if (member(answer, "outcome") != "SOLVED") return;
  EXPECT_NE(input_of(answer, symbol), value) << question;
}

// "x and y of the point 90 m along the spiral": the words after the value name
// its input by a word no result of its length holds, so the results named
// before it are asked there; a result stated with its value stays a doubt.
TEST(ValuePlacement, AResultNamedBeforeAValueIsAskedWhereTheWordsAfterItPlaceIt) {
  constexpr const char* kClothoid = "transport_clothoid_coordinates";
  const Solved cases[] = {
      {"A 150 m spiral runs into a 500 m radius curve. What are the x and y of the point 90 m along the spiral?",
       kClothoid, R"({"R":"500 m","L_s":"150 m","s":"90 m"})", "x"},
      {"Clothoid into a 350 m radius curve, spiral length 100 m: offset y from the tangent at 70 m along the spiral",
       kClothoid, R"({"R":"350 m","L_s":"100 m","s":"70 m"})", "y"},
      // What it runs along is the noun of the next value, after its article.
      {"Give the x and y of the point 45 m along a 120 m spiral that leads into a 600 m radius curve.", kClothoid,
       R"({"R":"600 m","L_s":"120 m","s":"45 m"})", "x"},
  };
  expect_solved(cases);
  expect_never_read_as("The offset y is 1.5 m along the spiral; radius 400 m, spiral length 90 m. x?", "s",
                       R"("1.5 m")");
  expect_never_read_as("Spiral 90 m long into a 400 m curve; y offset: 1.5 m along the spiral. x?", "s", R"("1.5 m")");
}

// "they brake at 8 m/s², I brake at 5.5": where one input is another road
// user's and one the asker's own of the same kind, the road user a value's
// clause speaks of names it; where the asker is the one followed, it does not.
TEST(ValuePlacement, TheRoadUserAClauseSpeaksOfNamesItsValue) {
  constexpr const char* kGap = "transport_safe_following_gap";
  const Solved cases[] = {
      {"At 70 km/h behind a car: they brake at 8 m/s², I brake at 5.5 m/s² and react in 1 s. Gap?", kGap,
       R"({"v":"70 km/h","t_r":"1 s","a_l":"8 m/s²","a_f":"5.5 m/s²"})", "gap"},
      {"Behind someone who can brake at 9 m/s² while my truck only does 6 m/s², both at 80 km/h, 1.5 s reaction: "
       "safe gap?",
       kGap, R"({"v":"80 km/h","t_r":"1.5 s","a_l":"9 m/s²","a_f":"6 m/s²"})", "gap"},
  };
  expect_solved(cases);
  expect_never_read_as("I brake at 8 m/s² while the car behind me can only brake at 6 m/s² and its driver needs 1 s; "
                       "both at 100 km/h. Minimum gap?",
                       "a_f", R"("8 m/s²")");
  expect_never_read_as("I'm in front and brake at 8 m/s2, the car following me brakes at 6 m/s2 after 1 s, both at "
                       "100 km/h. minimum gap?",
                       "a_f", R"("8 m/s2")");
}

TEST(ValuePlacement, WordsThatDoNotTellLeaveTheValueUnplaced) {
  // The same label twice is no list of labelled values.
  const qv::JsonValue twice = ask("Logit mode shares: utility -0.7 for car, -1.2 for car, -1.5 for rail");
  EXPECT_NE(member(twice, "outcome"), "SOLVED") << member(twice, "inputs");
  // A reciprocal of an input that takes no inverse of what is written is asked back by name.
  const qv::JsonValue inverse = ask("Braking distance from 100 km/h with 1/a = 0.25");
  EXPECT_NE(member(inverse, "outcome"), "SOLVED") << member(inverse, "inputs");
  EXPECT_NE(member(inverse, "message").find("1/a"), std::string::npos) << member(inverse, "message");
  // The inverse of something no input is, is placed nowhere, never as written.
  const qv::JsonValue unknown = ask("M/M/1 queue: arrivals 10 per minute, 1/x = 5 s. Mean wait in queue?");
  EXPECT_NE(member(unknown, "outcome"), "SOLVED") << member(unknown, "inputs");
  EXPECT_EQ(input_of(unknown, "mu"), "<absent>") << member(unknown, "inputs");
  // A cycle is no lost time, a red no green, however near their words stand.
  expect_never_read_as("Webster: a 90 s cycle, flow ratios 0.3, 0.2 and 0.25. Optimum cycle?", "L", R"("90 s")");
  expect_never_read_as("Uniform delay: arrivals 360 veh/h, saturation 1800 veh/h, effective green and red 25 s", "g",
                       R"("25 s")");
  // "every 90 s" of no arriving thing stays a time.
  expect_never_read_as("Signal cycles every 90 s; arrivals 400 veh/h, saturation flow 1800 veh/h, green 40 s. Uniform "
                       "delay?",
                       "lam", R"("0.011111111111111112 1/s")");
}

}  // namespace
}  // namespace transport::question_tests

namespace transport::question_tests {
namespace {

constexpr const char* kBottleneck = "transport_bottleneck_queue";

TEST(ValuePlacement, AValueIsNamedByAShortenedNameOrAComparisonWrittenBesideIt) {
  const Solved cases[] = {
      // A name cut short is the input's word it opens.
      {"Bottleneck: demand 2500 veh/h, cap 3600 veh/h, reduced 1200 veh/h for 40 min. Longest queue?", kBottleneck,
       R"({"lam":"2500 veh/h","mu":"3600 veh/h","mu_r":"1200 veh/h","t_r":"40 min"})", "Q_max"},
      // "faster than" states the difference of two speeds.
      {"Passing sight distance: the passing car does 80 km/h, 12 km/h faster than the truck, accelerating at 0.6 m/s² "
       "for a 3.8 s initial manoeuvre, 10 s in the left lane, clearance 55 m",
       "transport_passing_sight_distance",
       R"({"v":"80 km/h","m_diff":"12 km/h","a":"0.6 m/s²","t1":"3.8 s","t2":"10 s","d3":"55 m"})", "PSD"},
      // Inches named by the word after them.
      {"Pickup with 64 in track and CG 30 in high on a 250 ft radius curve: rollover speed?",
       "transport_rollover_threshold", R"({"t_w":"64 inch","h":"30 inch","R":"250 ft"})", "v_roll"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, TheWordBeforeAValueNamesTheStateBeforeOrAfterAChangeWhereverItStands) {
  const Solved cases[] = {
      // The final speed written first.
      {"Acceleration lane: vehicles reach 100 km/h from 50 km/h at 1.5 m/s². Length needed?",
       "transport_acceleration_distance", R"({"v1":"50 km/h","v2":"100 km/h","a":"1.5 m/s²"})", "d"},
      // "drops it to" names the reduced state; the capacity before it is the normal one.
      {"freeway capacity 5000 vph, a stalled truck drops it to 2500 vph for 15 min, demand 4000 vph. longest queue?",
       kBottleneck, R"({"lam":"4000 vph","mu":"5000 vph","mu_r":"2500 vph","t_r":"15 min"})", "Q_max"},
  };
  expect_solved(cases);
}

// "0-60 mph" is how people write a change of speed: a dashed range is the
// initial and the final value where the capability takes both, and stays a
// range, asked back, where it takes one speed.
TEST(ValuePlacement, ADashedRangeIsAChangeOnlyWhereTheCapabilityTakesOne) {
  const Solved cases[] = {
      {"Acceleration lane length for 40-100 km/h at 1.5 m/s2?", "transport_acceleration_distance",
       R"({"v1":"40 km/h","v2":"100 km/h","a":"1.5 m/s2"})", "d"},
      {"how many seconds for 0-100 km/h at 2.5 m/s2 acceleration", "transport_acceleration_distance",
       R"({"v1":"0 km/h","v2":"100 km/h","a":"2.5 m/s2"})", "t"},
      // An en dash, and a range written with spaces, a slowing down as well.
      {"time to accelerate 20\u201360 mph at 2 m/s2", "transport_acceleration_distance",
       R"({"v1":"20 mph","v2":"60 mph","a":"2 m/s2"})", "t"},
      {"slowing distance 100 - 60 km/h, friction 0.35", "transport_speed_reduction_distance",
       R"({"v1":"100 km/h","v2":"60 km/h","f":0.35})", "d"},
  };
  expect_solved(cases);
  const char* const one_speed[] = {
      "braking distance at 50-60 km/h, deceleration 3 m/s2",
      "stopping sight distance at 50-60 km/h, reaction 2 s, friction 0.35",
  };
  for (const char* question : one_speed) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  }
}

TEST(ValuePlacement, NamesWrittenInOrderNameValuesWrittenInOrder) {
  const Solved cases[] = {
      {"Understeer gradient of a 1400 kg car, wheelbase 2.6 m, CG 1.1 m from the front axle, front and rear cornering "
       "stiffnesses of 70000 and 85000 N/rad",
       "transport_understeer_gradient",
       R"({"m":"1400 kg","L":"2.6 m","l_f":"1.1 m","C_f":"70000 N/rad","C_r":"85000 N/rad"})", "K"},
      {"Understeer gradient of a 1400 kg car, wheelbase 2.6 m, CG 1.1 m from the front axle; rear and front cornering "
       "stiffnesses are 85 and 70 kN/rad",
       "transport_understeer_gradient",
       R"({"m":"1400 kg","L":"2.6 m","l_f":"1.1 m","C_f":"70 kN/rad","C_r":"85 kN/rad"})", "K"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, ASymbolOrARateIsReadAsPeopleWriteIt) {
  const Solved cases[] = {
      // A Greek letter is its spelled name, and a symbol may cut that name short.
      {"λ = 0.01 /s, μ = 0.002 /s, c = 10 spaces -> P_block?", "transport_erlang_b_blocking",
       R"({"lam":"0.01 1/s","mu":"0.002 1/s","c":10})", "P_block"},
      // A count over a time in words, the verb of what is counted inside it.
      {"A toll booth with random arrivals at about one a minute, and each car takes exactly 30 seconds. "
       "Average queue length?",
       "transport_md1_queue", R"({"lam":"1 1/minute","mu":"0.033333333333333333 1/s"})", "Lq"},
      {"Erlang B car park with 15 spaces: 12 cars arrive per hour and each stays 45 minutes on average. Blocking "
       "probability?",
       "transport_erlang_b_blocking", R"({"lam":"12 1/hour","mu":"0.00037037037037037035 1/s","c":15})", "P_block"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, TheOneInputLeftThatAValuesUnitFitsTakesIt) {
  const Solved cases[] = {
      {"Running time between two stations 900 m apart: tops out at 60 km/h, speeds up at 1.0 m/s² and brakes at "
       "1.3 m/s²",
       "transport_train_running_time", R"({"D":"900 m","v_max":"60 km/h","a":"1.0 m/s²","b":"1.3 m/s²"})", "T"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, TheWordsOfEachValueNameItWhereverTheAskedResultOrAVerbStands) {
  const Solved cases[] = {
      // Words that end a question asking in no other way are the asked result, not the value's name.
      {"greenshields vf 95 km/h kj 130 veh/km capacity", "transport_greenshields_capacity",
       R"({"vf":"95 km/h","kj":"130 veh/km"})", "q_max"},
      {"underwood vf 95 km/h k0 40 veh/km capacity", "transport_underwood_capacity",
       R"({"vf":"95 km/h","k0":"40 veh/km"})", "q_max"},
      // A symbol before "=" names what follows it, here the asked "?", not the value before it.
      {"v=25 m/s R=180 m e=0.07 f=?", "transport_side_friction_demand", R"({"v":"25 m/s","R":"180 m","e":0.07})",
       "f"},
      // A verb's form that is a word of the input's name names it, though another value is the same number.
      {"line speed 50 mph, accel 3 mph/s, braking 3 mph/s, 600 ft train, 30 s dwell. minimum headway at the station?",
       "transport_rail_station_headway",
       R"({"v":"50 mph","a":"3 mph/s","b":"3 mph/s","L_t":"600 ft","t_d":"30 s"})", "h"},
      {"light rail: stations 1.2 mi apart, top speed 55 mph, accel 3 mph/s, brake 3 mph/s. run time?",
       "transport_train_running_time", R"({"D":"1.2 mi","v_max":"55 mph","a":"3 mph/s","b":"3 mph/s"})", "T"},
      // A bare value named like the next one takes the unit written after that one.
      {"Stops only 600 m apart, line speed 100 km/h, accel 1.0 and braking 1.0 m/s2. Highest speed the train "
       "reaches between them?",
       "transport_train_running_time", R"({"D":"600 m","v_max":"100 km/h","a":"1.0 m/s2","b":"1.0 m/s2"})", "v_peak"},
      {"min safe gap, both 90 km/h, prt 1 s, leader decel 8, follower decel 6 m/s2", "transport_safe_following_gap",
       R"({"v":"90 km/h","t_r":"1 s","a_l":"8 m/s2","a_f":"6 m/s2"})", "gap"},
      {"incident 45 min: demand 3000 veh/h, cap 4000, reduced cap 2000 veh/h. max queue?", "transport_bottleneck_queue",
       R"({"lam":"3000 veh/h","mu":"4000 veh/h","mu_r":"2000 veh/h","t_r":"45 min"})", "Q_max"},
      // Inches written before where the length stands.
      {"pickup with 68 in track and CG 28 in off the ground, taking a 500 ft radius curve. static stability factor?",
       "transport_rollover_threshold", R"({"t_w":"68 inch","h":"28 inch","R":"500 ft"})", "SSF"},
      // A bare value a change reaches is the final state of the one other value of its pair, in its unit,
      // wherever either is written.
      {"if I shift into neutral at 80 km/h, how long until I'm down to 40? car is 1300 kg, drag coefficient 0.32, "
       "front area 2.1 m2",
       "transport_coast_down", R"({"m":"1300 kg","v1":"80 km/h","v2":"40 km/h","C_D":0.32,"A":"2.1 m2"})", "t"},
      {"how long until my 1300 kg car is down to 40 if I shift into neutral at 80 km/h? drag coefficient 0.32, "
       "front area 2.1 m2",
       "transport_coast_down", R"({"m":"1300 kg","v1":"80 km/h","v2":"40 km/h","C_D":0.32,"A":"2.1 m2"})", "t"},
  };
  expect_solved(cases);
}

// What the words name otherwise, or what is not stated, is still asked back.
TEST(ValuePlacement, AValueNamedAsAnotherOrAMissingInputIsStillAskedBack) {
  const char* const questions[] = {
      // After a question word the words before "?" name the value, here as another input.
      "What is the Greenshields capacity with vf 95 km/h and 130 veh/km optimum density?",
      // No braking rate is stated: the acceleration is not read for it.
      "line speed 50 mph, accel 3 mph/s, 600 ft train, 30 s dwell. minimum headway at the station?",
      // The next value's unit is of another dimension than the bare value's input takes.
      "lane closure: demand 3000 veh/h, cap 4000, closure 45 min. max queue?",
      "incident 45 min: demand 3000 veh/h, cap 4000, reduced cap 2000 s. max queue?",
      // Two speeds written with units leave the bare value reached no one value to take its unit from.
      "coasting at 90 km/h after 100 km/h, how long until I'm down to 50? car is 1300 kg, Cd 0.32, front area 2.1 m2",
  };
  for (const char* question : questions) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  }
}

TEST(ValuePlacement, WhereNeitherWordsNorUnitsTellTheValueIsAskedBack) {
  const char* const questions[] = {
      // Two stiffnesses and no names that tell which is which.
      "Understeer gradient of a 1400 kg car, wheelbase 2.6 m, CG 1.1 m from the front axle, cornering stiffnesses of "
      "70000 and 85000 N/rad",
      // Two accelerations, both inputs left, no word for either.
      "Running time: stops 1.2 km apart, top speed 70 km/h, 1.1 m/s² and 1.3 m/s²",
      // A cut name that opens two words of the inputs tells neither.
      "Lane closure: demand 2500 veh/h, ca 3600 veh/h, 1200 veh/h for 40 min. Longest queue?",
      // A bare speed named by its symbol: 100 could be km/h as well as m/s.
      "Greenshields shockwave: vf 100, kj 150 veh/km, k1 30 veh/km, k2 90 veh/km",
      // Bare densities, per metre or per km, and the question writes no unit for them.
      "Greenshields shockwave: vf 100 km/h, kj 150, k1 30, k2 90",
      // A bare value beside a word no reader reads: a unit not known, never the unit another value writes.
      "Understeer gradient: m 1500 kg, L 2.7 qwvz, lf 1.2 m, Cf 80000 N/rad, Cr 90000 N/rad",
  };
  for (const char* question : questions) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  }
}

TEST(ValuePlacement, AShortFormOrANameWordBeforeAValueNamesItsInput) {
  const Solved cases[] = {
      // Initials of the input's name ("height of the centre of gravity"), and a
      // bare value after its name word in the kind's unit.
      {"Lateral load transfer: 1300 kg, a_y 5 m/s2, hcg 0.6 m, track 1.6", "transport_lateral_load_transfer",
       R"({"m":"1300 kg","a_y":"5 m/s2","h":"0.6 m","t_w":"1.6 m"})", "dW"},
      // The letters of "braking" kept in order, and a word cut short before a
      // bare value, which takes the unit written for its dimension.
      {"Station stop headway, moving block: line speed 70 km/h, acc 1.1, brk 1.0 m/s2, train 120 m, dwell 25 s",
       "transport_rail_station_headway",
       R"({"v":"70 km/h","a":"1.1 m/s2","b":"1.0 m/s2","L_t":"120 m","t_d":"25 s"})", "h"},
      // Symbols written without their underscore before bare lengths.
      {"Understeer gradient: m 1500 kg, L 2.7, lf 1.25, Cf 80 kN/rad, Cr 95 kN/rad", "transport_understeer_gradient",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.25 m","C_f":"80 kN/rad","C_r":"95 kN/rad"})", "K"},
      // A bare value takes the one unit the question writes for its dimension.
      {"Greenshields shockwave: free-flow speed 100 km/h, kj 150, upstream density 30 veh/km, downstream density 90 "
       "veh/km",
       "transport_greenshields_shockwave", R"({"vf":"100 km/h","kj":"150 veh/km","k1":"30 veh/km","k2":"90 veh/km"})",
       "u"},
  };
  expect_solved(cases);
}

// Names and values listed with no mark between them: each value is written
// after its name, so the name after a value heads the next one.
TEST(ValuePlacement, InAListOfNamesAndValuesTheNameAfterAValueHeadsTheNextValue) {
  const Solved cases[] = {
      {"rollover speed, track 1.9 m cg 1.4 m radius 120 m", "transport_rollover_threshold",
       R"({"t_w":"1.9 m","h":"1.4 m","R":"120 m"})", "v_roll"},
      {"load transfer in a turn: mass 9000 kg, ay 3 m/s2 cg height 1.6 m track 1.9 m",
       "transport_lateral_load_transfer", R"({"m":"9000 kg","a_y":"3 m/s2","h":"1.6 m","t_w":"1.9 m"})", "dW"},
      {"running time, spacing 1.8 km, line speed 80 km/h, acc 1.0 m/s2 dec 1.2 m/s2", "transport_train_running_time",
       R"({"D":"1.8 km","v_max":"80 km/h","a":"1.0 m/s2","b":"1.2 m/s2"})", "T"},
      {"wheel hop frequency, sprung 300 kg unsprung 40 kg spring 25 kN/m tyre 200 kN/m",
       "transport_quarter_car_frequencies",
       R"({"m_s":"300 kg","m_u":"40 kg","k_s":"25 kN/m","k_t":"200 kN/m"})", "f_wheel"},
      {"incident, demand 2800 vph cap 3800 vph reduced 1400 vph 40 min, max queue?", kBottleneck,
       R"({"lam":"2800 vph","mu":"3800 vph","mu_r":"1400 vph","t_r":"40 min"})", "Q_max"},
  };
  expect_solved(cases);
  // An adverb after a value says how that value is: "normally" is not the
  // next value's name, and the reduced capacity stays unnamed.
  const qv::JsonValue answer =
      ask("lane closure 30 min, arrivals 2600vph, capacity 3800vph normally 1800vph during works. total delay?");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << member(answer, "inputs");
}

// A bare value written after a word of one input's name is that input's: the
// word as written or as a form of it ("brake" of braking), and, where two
// inputs hold it, the one that has it alone for a name ("cg" of the height
// of the centre of gravity, not of the "CG to front axle" distance).
TEST(ValuePlacement, ABareValueAfterAWordOfOneInputsNameIsThatInputs) {
  const Solved cases[] = {
      {"metro headway, line speed 70 km/h, acc 1.0, brake 1.2, train 100 m, dwell 30 s", "transport_rail_station_headway",
       R"({"v":"70 km/h","a":"1.0 m/s^2","b":"1.2 m/s^2","L_t":"100 m","t_d":"30 s"})", "h"},
      {"max accel, 1500 kg car, wheelbase 2.7, lf 1.2, cg 0.5, mu 0.8, rear drive",
       "transport_traction_limited_acceleration",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.2 m","h":"0.5 m","mu":0.8,"drive":"rear"})", "a_max"},
  };
  expect_solved(cases);
  // "centre" is a word of both the height and the distance of the centre of
  // gravity, and the name of neither alone: it places nothing.
  const qv::JsonValue answer = ask("max accel, 1500 kg car, wheelbase 2.7, lf 1.2, centre 0.5, mu 0.8, rear drive");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << member(answer, "inputs");
}

// A list named by a word cut short of one list input's name is that input's
// ("prod" of the productions), bracketed or written as a bare pair, and the
// word is no label of items; a cut that opens a word of two inputs' names
// tells neither.
TEST(ValuePlacement, AListNamedByAWordCutShortIsThatInputs) {
  const Solved cases[] = {
      {"doubly constrained gravity, prod [300, 700], attr [450, 550], costs [[12, 25], [20, 9]] min, beta 0.1",
       "transport_gravity_model", R"({"O":[300,700],"D":[450,550],"costs":[[12,25],[20,9]],"beta":0.1})", "trips"},
      {"furness: base [[100, 60], [40, 120]], prod 200 220, attr 180 240, balanced matrix?",
       "transport_furness_balancing", R"({"base":[[100,60],[40,120]],"O":[200,220],"D":[180,240]})", "trips"},
  };
  expect_solved(cases);
  const qv::JsonValue answer =
      ask("doubly constrained gravity, zon 300 700, zon 450 550, costs [[12, 25], [20, 9]] min, beta 0.1");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << member(answer, "inputs");
}

TEST(ValuePlacement, ASpeedLostOrGainedEverySecondIsAnAcceleration) {
  const Solved cases[] = {
      {"Braking distance from 80 km/h if the car loses 5 metres per second of speed every second",
       "transport_braking_distance", R"({"v":"80 km/h","a":"5 m/s/s"})", "d"},
      {"Braking distance from 60 km/h when the brakes take off 4 meters per second every second",
       "transport_braking_distance", R"({"v":"60 km/h","a":"4 m/s/s"})", "d"},
      // In symbols too, and "each second" as "every second".
      {"My car goes 50 km/h and the brakes slow it down by 6 m/s every second. How many metres until it stops?",
       "transport_braking_distance", R"j({"v":"50 km/h","a":"6 m/s/(second)"})j", "d"},
      {"car 90 km/h, decel 3.4 metres per second each second, braking distance?", "transport_braking_distance",
       R"({"v":"90 km/h","a":"3.4 m/s/s"})", "d"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, ABareValueJoinedToAValueOfItsKindTakesItsUnit) {
  constexpr const char* kGap = "transport_safe_following_gap";
  const Solved cases[] = {
      // The same measure said of the other road user, its unit left out.
      {"At 100 km/h behind a car: it can brake at 8 m/s² but I only 6, and I need 1.5 s to react. Safe gap?", kGap,
       R"({"v":"100 km/h","t_r":"1.5 s","a_l":"8 m/s²","a_f":"6 m/s²"})", "gap"},
      {"How far back should I stay behind the car in front at 100 km/h if I need 1.5 s to react, and it can lose 8 m/s "
       "of speed each second when it brakes hard but my old car only 6?",
       kGap, R"j({"v":"100 km/h","t_r":"1.5 s","a_l":"8 m/s/(second)","a_f":"6 m/s/(second)"})j", "gap"},
      // Words that name an input of the unit's kind.
      {"At the light 400 cars an hour come up, it's red for 50 seconds and green for 30, and once it's green about "
       "1700 cars an hour can get through. What is the longest queue?",
       kUniformDelay, R"({"lam":"400 1/hour","s":"1700 1/hour","r":"50 seconds","g":"30 seconds"})", "Q_max"},
  };
  expect_solved(cases);
  const char* const asked_back[] = {
      // Another sentence, the same road user twice, or words of another kind.
      "It brakes at 8 m/s². My old car only 6. Gap at 100 km/h with 1.5 s reaction?",
      "At 100 km/h behind a car: it can brake at 8 m/s² but it only manages 6 when wet, and I need 1.5 s to react. "
      "Safe gap?",
      "The car ahead brakes at 8 m/s2 and reacts in 1.5, my speed 100 km/h, I brake at 6 m/s2. Gap?",
  };
  for (const char* question : asked_back) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  }
  // A bare value named as a rate keeps the rate's unit, not the time's before it.
  expect_never_read_as("Uniform delay: arrivals 360 veh/h, red 40 s and saturation 1800, green 30 s. Delay per vehicle?",
                       "s", R"("1800 s")");
}

TEST(ValuePlacement, AShortClauseAfterAValueAndAVerbsPastFormNameIt) {
  const Solved cases[] = {
      // "while green" says when the flow holds: the flow at green.
      {"At the lights 450 cars an hour arrive, it lets 1,800 an hour through while green, red lasts 45 seconds and "
       "green 35 seconds. How many cars pile up at most?",
       kUniformDelay, R"({"lam":"450 1/hour","s":"1800 1/hour","r":"45 seconds","g":"35 seconds"})", "Q_max"},
      // "are served" names what "can serve" names.
      {"Vehicles arrive at a single toll booth at 300 veh/h and are served at 360 veh/h, both at random. Mean time in "
       "the system?",
       kMM1, R"({"lam":"300 veh/h","mu":"360 veh/h"})", "W"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, ASpanOfOneUnitAndACountInWordsAreValues) {
  const Solved cases[] = {
      // "the next minute" is a span of 1 min, "no car" a count of zero.
      {"Some 90 cars an hour pass the gate. What is the chance that no car turns up within the next minute?",
       "transport_poisson_arrivals", R"({"q":"90 1/hour","t":"1 minute","n":0})", "P_n"},
      {"Poisson arrivals at 240 veh/h: probability of exactly two vehicles in a minute?", "transport_poisson_arrivals",
       R"({"q":"240 veh/h","t":"1 minute","n":2})", "P_n"},
  };
  expect_solved(cases);
}


TEST(ValuePlacement, AValueWithNoWordsOfItsOwnIsSaidOfTheClauseBeforeIt) {
  const Solved cases[] = {
      {"Trucks arrive at random, 70 an hour, at a weigh station that handles each one in exactly 45 s. Average queue "
       "length?",
       "transport_md1_queue", R"({"lam":"70 1/hour","mu":"0.022222222222222223 1/s"})", "Lq"},
  };
  expect_solved(cases);
  // Served cars are no arrivals, and a flow with its unit is named by its words alone.
  const qv::JsonValue served = ask("The booth serves 90 cars an hour. Utilisation?");
  EXPECT_NE(member(served, "outcome"), "SOLVED") << member(served, "inputs");
  EXPECT_EQ(input_of(served, "lam"), "<absent>") << member(served, "inputs");
  const Solved flows[] = {
      {"Demand 4000 veh/h; the road normally carries 6000 veh/h but an incident cuts that to 2000 veh/h for half an "
       "hour. Longest queue?",
       kBottleneck, R"({"lam":"4000 veh/h","mu":"6000 veh/h","mu_r":"2000 veh/h","t_r":"0.5 hour"})", "Q_max"},
  };
  expect_solved(flows);
}

TEST(ValuePlacement, NumbersInWordsAreReadInRangesRatesAndSpans) {
  const Solved cases[] = {
      {"on the on-ramp I go from twenty to eighty km/h picking up 2 m/s² — how many metres of ramp do I use?",
       "transport_acceleration_distance", R"({"v1":"20 km/h","v2":"80 km/h","a":"2 m/s²"})", "d"},
      {"A car speeds up from thirty to seventy km/h at 1.5 m/s². Distance needed?", "transport_acceleration_distance",
       R"({"v1":"30 km/h","v2":"70 km/h","a":"1.5 m/s²"})", "d"},
      {"M/M/1 queue: fifteen hundred cars an hour arrive and the booth can serve eighteen hundred an hour. "
       "Utilisation?",
       kMM1, R"({"lam":"1500 1/hour","mu":"1800 1/hour"})", "rho"},
      // "the next minute" is a span of one minute after a count of zero too.
      {"on my street about a hundred and twenty cars pass each hour. how likely is it that no car comes in the next "
       "minute?",
       "transport_poisson_arrivals", R"({"q":"120 1/hour","t":"1 minute","n":0})", "P_n"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, AValueIsNamedBySymbolsAsWrittenAndByTheWordsOfItsClause) {
  const Solved cases[] = {
      // A symbol with an underscore or a subscript is the input's symbol without them.
      {"Greenberg: u₀ = 30 km/h, k_j = 180 veh/km → q_max = ?", "transport_greenberg_capacity",
       R"({"v0":"30 km/h","kj":"180 veh/km"})", "q_max"},
      {"Passing sight distance with v = 90 km/h, m_diff = 15 km/h, a = 0.65 m/s², t₁ = 4 s, t₂ = 10 s, d₃ = 70 m",
       "transport_passing_sight_distance",
       R"({"v":"90 km/h","m_diff":"15 km/h","a":"0.65 m/s²","t1":"4 s","t2":"10 s","d3":"70 m"})", "PSD"},
      // A time "for" another value is said of that value's words.
      {"What passing sight distance is needed if the passing car averages 80 km/h, is 16 km/h faster than the slow "
       "car, accelerates at 0.64 m/s² for 3.6 s, spends 9.3 s in the opposing lane and needs 50 m clearance?",
       "transport_passing_sight_distance",
       R"({"v":"80 km/h","m_diff":"16 km/h","a":"0.64 m/s²","t1":"3.6 s","t2":"9.3 s","d3":"50 m"})", "PSD"},
      // "down to" is a change of speed without "from".
      {"coastdown test, 3800 lb car, 65 mph down to 45 mph, Cd 0.32, frontal area 25 sq ft. how many seconds?",
       "transport_coast_down", R"({"m":"3800 lb","v1":"65 mph","v2":"45 mph","C_D":0.32,"A":"25 ft^2"})", "t"},
      // What people call the obstruction, the track and a sideways acceleration.
      {"inside lane radius 750 ft, a wall 25 ft off the inside lane centerline. available sight distance?",
       "transport_sight_distance_from_offset", R"({"R":"750 ft","M":"25 ft"})", "S"},
      {"On a 300 m radius curve a fence stands 6 m from the centre of the inside lane. Available sight distance?",
       "transport_sight_distance_from_offset", R"({"R":"300 m","M":"6 m"})", "S"},
      {"my SUV has wheels 1.6 m apart and its centre of gravity is 0.9 m off the ground. how fast could I take a 60 m "
       "radius turn before it tips over, in km/h?",
       "transport_rollover_threshold", R"({"t_w":"1.6 m","h":"0.9 m","R":"60 m"})", "v_roll"},
      {"A 1800 kg van corners at 3 m/s² sideways; its centre of gravity is 0.7 m up and its wheels 1.7 m apart. Load "
       "on the outer wheels?",
       "transport_lateral_load_transfer", R"({"m":"1800 kg","a_y":"3 m/s²","h":"0.7 m","t_w":"1.7 m"})", "W_out"},
  };
  expect_solved(cases);
}


// The placement reads whole groups of plain questions that it asked back
// before: a rate left once the other side of a queue is placed, a zero speed
// without a unit, values each with its unit named in order, one value after
// two names, and the everyday words of an input's meaning.
TEST(ValuePlacement, ARateLeftGoesToTheOneRateInputLeftOnceTheOtherSideIsPlaced) {
  const Solved cases[] = {
      {"M/M/c toll plaza: 4 booths, 1000 veh/h in, 12 s service each. Probability of waiting?", "transport_mmc_queue",
       R"({"lam":"1000 veh/h","mu":"0.083333333333333329 1/s","c":4})", "P_wait"},
      // "arr/h" counts arrivals as "veh/h" counts vehicles.
      {"Car park with 30 bays: 25 arr/h, mean stay 2 h. Probability that a car is turned away?",
       "transport_erlang_b_blocking", R"({"lam":"25 1/h","mu":"0.00013888888888888889 1/s","c":30})", "P_block"},
      {"Cars come to a single toll booth at 200 veh/h, and service is exponential at a mean rate of 260 veh/h. Mean "
       "number in the system?",
       "transport_mm1_queue", R"({"lam":"200 veh/h","mu":"260 veh/h"})", "L"},
  };
  expect_solved(cases);
  // Two rates and no word for either side: never placed by the order written.
  const qv::JsonValue two = ask("M/M/1 queue: 200 veh/h and 260 veh/h. Utilisation?");
  EXPECT_NE(member(two, "outcome"), "SOLVED") << member(two, "inputs");
}

TEST(ValuePlacement, AZeroSpeedNeedsNoUnit) {
  const Solved cases[] = {
      {"v1 = 0, v2 = 90 km/h, a = 2 m/s² → d = ?", "transport_acceleration_distance",
       R"({"v1":"0 m/s","v2":"90 km/h","a":"2 m/s²"})", "d"},
  };
  expect_solved(cases);
  // Any other bare number on a speed still needs its unit.
  const qv::JsonValue bare = ask("v1 = 10, v2 = 90 km/h, a = 2 m/s² → d = ?");
  EXPECT_NE(member(bare, "outcome"), "SOLVED") << member(bare, "inputs");
}

TEST(ValuePlacement, ValuesEachWithItsUnitTakeTheNamesWrittenInOrder) {
  const Solved cases[] = {
      {"A 1400 kg car has a wheelbase of 2.6 m with its CG 1.1 m behind the front axle. The front and rear cornering "
       "stiffnesses are 70000 N/rad and 85000 N/rad. At 22 m/s with a steer angle of 2 deg, what is the yaw rate?",
       "transport_steady_state_cornering",
       R"({"m":"1400 kg","L":"2.6 m","l_f":"1.1 m","C_f":"70000 N/rad","C_r":"85000 N/rad","u":"22 m/s","delta":"2 deg"})",
       "r"},
  };
  expect_solved(cases);
}

// "front and rear ... of a and b", "front/rear ... of a and b": the two names
// share the words after them, and the first value is the first name's, not the
// one those words end with; a second value named by nothing is no pair.
TEST(ValuePlacement, APairOfNamesSharingTheirWordsTakesAPairOfValues) {
  const char* const stem = "What steer angle does a 1450 kg car with a 2.7 m wheelbase, 1.2 m from the front axle to the "
                           "centre of gravity, and ";
  const char* const tail = " N/rad need at 25 m/s on a 120 m radius?";
  const std::string inputs =
      R"({"m":"1450 kg","L":"2.7 m","l_f":"1.2 m","C_f":"75000 N/rad","C_r":"82000 N/rad","u":"25 m/s","R":"120 m"})";
  for (const char* pair : {"front and rear cornering stiffness of 75000 and 82000", "front/rear cornering stiffness of 75000 and 82000"}) {
    const std::string question = std::string(stem) + pair + tail;
    question_tests::expect_solved({question.c_str(), "transport_steer_angle_for_radius", inputs.c_str(), "delta"});
  }
  const std::string one = std::string(stem) + "front/rear cornering stiffness 75000 N/rad, 82000" + tail;
  EXPECT_NE(member(ask(one), "outcome"), "SOLVED") << one << "\n" << member(ask(one), "inputs");
}

TEST(ValuePlacement, OneValueAfterTwoNamesIsTheValueOfBoth) {
  const Solved cases[] = {
      {"Trains accelerate and brake at 1.1 m/s²; stations 1000 m apart, line speed 80 km/h. Running time?",
       "transport_train_running_time", R"({"D":"1000 m","v_max":"80 km/h","a":"1.1 m/s²","b":"1.1 m/s²"})", "T"},
  };
  expect_solved(cases);
  // Two values after the two names, the second named by nothing: the first is
  // not both, and the second is placed nowhere.
  const qv::JsonValue two = ask(
      "A 1400 kg car: wheelbase 2.6 m, CG 1.1 m behind the front axle, front and rear cornering stiffness 70000 "
      "N/rad, 85000 N/rad. Yaw rate at 22 m/s, steer 2 deg?");
  EXPECT_NE(member(two, "outcome"), "SOLVED") << member(two, "inputs");
}

TEST(ValuePlacement, TheEverydayWordsOfAnInputsMeaningNameIt) {
  const Solved cases[] = {
      {"Skid marks 25 m long on a level road where the grip is 0.65. Speed in km/h?", "transport_skid_speed",
       R"({"d":"25 m","f":0.65,"G":0})", "v_kmh"},
  };
  expect_solved(cases);
}

// A symbol with a subscript is named by its pieces ("h_cg" is h), a Greek
// letter in it is only the quantity's mark ("C_αf" is C_f), a symbol of other
// capabilities that opens the symbol of an input here names that input
// ("m" of m_diff), a Greek letter reads by its name, a verb names the input
// its noun does, and a pound written in a stiffness is a pound-force.
TEST(ValuePlacement, SymbolsVerbsAndUnitsAsWrittenNameTheirInputs) {
  const Solved cases[] = {
      {"Understeer gradient: m = 1500 kg, L = 2.7 m, l_f = 1.2 m, C_αf = 70000 N/rad, C_αr = 80000 N/rad",
       "transport_understeer_gradient",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.2 m","C_f":"70000 N/rad","C_r":"80000 N/rad"})", "K"},
      {"Load transfer in a turn: m = 1400 kg, a_y = 4 m/s², h_cg = 0.6 m, track 1.5 m",
       "transport_lateral_load_transfer", R"({"m":"1400 kg","a_y":"4 m/s²","h":"0.6 m","t_w":"1.5 m"})", "dW"},
      {"Passing sight distance: v = 80 km/h, m = 15 km/h, a = 0.6 m/s², t1 = 4 s, t2 = 10 s, d3 = 60 m",
       "transport_passing_sight_distance",
       R"({"v":"80 km/h","m_diff":"15 km/h","a":"0.6 m/s²","t1":"4 s","t2":"10 s","d3":"60 m"})", "PSD"},
      {"m = 1200 kg, v1 = 100 km/h, μ = 0.7, C_D = 0.3, A = 2 m², γ = 1.05 → braking distance S?",
       "transport_braking_with_air_resistance",
       R"({"m":"1200 kg","v1":"100 km/h","mu":0.7,"C_D":0.3,"A":"2 m²","gamma":1.05})", "S"},
      {"A metro train runs 1.5 km between stations, tops out at 80 km/h, speeds up at 1.1 m/s² and slows at 1.2 "
       "m/s². Running time?",
       "transport_train_running_time", R"({"D":"1.5 km","v_max":"80 km/h","a":"1.1 m/s²","b":"1.2 m/s²"})", "T"},
      {"A curve of 250 m radius is superelevated at 6% with a side friction factor of 0.14. Maximum safe speed?",
       "transport_curve_safe_speed", R"({"R":"250 m","e":0.06,"f":0.14})", "v"},
      {"Quarter car: sprung mass 900 lb, unsprung 110 lb, spring rate 140 lb/in, tire rate 1300 lb/in. Body "
       "frequency?",
       "transport_quarter_car_frequencies",
       R"({"m_s":"900 lb","m_u":"110 lb","k_s":"140 lb/inch","k_t":"1300 lb/inch"})", "f_body"},
  };
  expect_solved(cases);
  // A symbol that opens an input's symbol names it only where the value's unit fits it.
  const qv::JsonValue mass = ask("Passing sight distance: v = 80 km/h, m = 1200 kg, a = 0.6 m/s², t1 = 4 s, t2 = 10 "
                                 "s, d3 = 60 m");
  EXPECT_NE(member(mass, "outcome"), "SOLVED") << member(mass, "inputs");
  EXPECT_EQ(input_of(mass, "m_diff"), "<absent>") << member(mass, "inputs");
}

// A value's own words are those of its own clause and phrase: a word that
// opens a clause ("when", "if") ends the words before it, an article right
// before a value opens the noun it is of ("over a 220 m crest curve", not the
// asked sight distance before it), a unit written after the next value, which
// names itself, is not the unit of a value whose words name another
// dimension, and a kind of car beside a mass is the vehicle's.
TEST(ValuePlacement, EachValueIsPlacedByTheWordsOfItsOwnClauseAndPhrase) {
  const Solved cases[] = {
      {"How much sight distance is available on a 350 m radius curve when a wall stands 7 m from the inside lane "
       "centreline?",
       "transport_sight_distance_from_offset", R"({"R":"350 m","M":"7 m"})", "S"},
      {"What sight distance is available over a 400 m crest vertical curve joining grades of +2.5% and -1.5%?",
       "transport_crest_curve_sight_distance", R"({"g1":0.025,"g2":-0.015,"L":"400 m"})", "S"},
      {"My little hatchback weighs 1100 kg, has 55 kW, a drag coefficient of 0.33 and 2.0 m^2 of frontal area. "
       "What's its top speed in km/h on the flat?",
       "transport_top_speed", R"({"m":"1100 kg","P":"55 kW","C_D":0.33,"A":"2.0 m^2","G":0})", "v_max_kmh"},
      {"Top speed of a 4000 lb pickup with 200 hp, Cd 0.45 and 32 sq ft frontal area?", "transport_top_speed",
       R"({"m":"4000 lb","P":"200 hp","C_D":0.45,"A":"32 ft^2"})", "v_max"},
      // The car in front is the leader; the other braking rate is the one left.
      {"On the motorway at 110 km/h, if the car in front brakes hard at 8 m/s^2 and I need a second to react and can "
       "only brake at 7 m/s^2, how far back should I stay?",
       "transport_safe_following_gap", R"({"v":"110 km/h","t_r":"1 second","a_l":"8 m/s^2","a_f":"7 m/s^2"})", "gap"},
      // One unit after two values still serves both where their words name its dimension.
      {"What sight distance is available over a 200 m crest vertical curve between +2.5 and -3.5 % grades?",
       "transport_crest_curve_sight_distance", R"({"g1":0.025,"g2":-0.035,"L":"200 m"})", "S"},
  };
  expect_solved(cases);
}

// A word of ascent or descent right beside a percentage is the way the road
// goes: said of a way that slopes or of the hill it opens before the value,
// or alone after it. Said of something else ("traffic is up 10 %"), it names
// no grade.
TEST(ValuePlacement, AWordOfAscentOrDescentBesideAPercentageNamesTheGrade) {
  const Solved cases[] = {
      {"Skid marks 30 m, friction 0.6, the road falls 4 % in the direction of travel. Speed at the start of the "
       "skid?",
       "transport_skid_speed", R"({"d":"30 m","f":0.6,"G":-0.04})", "v"},
      {"Stopping sight distance at 90 km/h with a 2 s reaction and friction 0.35 where the road climbs at 3 %?",
       "transport_stopping_sight_distance", R"({"v":"90 km/h","t_r":"2 s","f":0.35,"G":0.03})", "SSD"},
      {"Bus 12 t at 60 km/h, Cd 0.65, frontal area 7 m², Crr 0.009, 3 % down. Total resistance?",
       "transport_vehicle_resistance", R"({"m":"12 t","v":"60 km/h","C_D":0.65,"A":"7 m²","f_r":0.009,"G":-0.03})",
       "F_total"},
      {"Van 1.8 t at 90 km/h where the road rises 5 %, Cd 0.38, frontal area 3.5 m^2, Crr 0.012. Total resistance?",
       "transport_vehicle_resistance",
       R"({"m":"1.8 t","v":"90 km/h","C_D":0.38,"A":"3.5 m^2","f_r":0.012,"G":0.05})", "F_total"},
      {"Passenger set 420 t at 120 km/h, brake force 250 kN, Davis A 6.5 kN, B 120 N·s/m, C 7.5 N·s²/m². The "
       "approach falls at 1 %. Stopping distance?",
       "transport_train_braking_distance",
       R"({"m":"420 t","v1":"120 km/h","F_b":"250 kN","A":"6.5 kN","B":"120 N*s/m","C":"7.5 N*s²/m²","G":-0.01})",
       "S"},
  };
  expect_solved(cases);
  expect_never_read_as("Stopping sight distance at 90 km/h, 2 s reaction, friction 0.35; traffic is up 10 % this year",
                       "G", "0.1");
  expect_never_read_as("Stopping sight distance at 90 km/h, 2 s reaction, friction 0.35, which falls by 10 % when wet",
                       "G", "-0.1");
}

// A letter after a value that is a unit and the symbol of an input of the
// capability, with a number after it, names that number where the capability
// takes nothing of the unit's dimension ("A" no ampere); "up" after a length
// says how high; a force may be written in pound-force.
TEST(ValuePlacement, AUnitLetterThatIsASymbolAHeightSaidUpAndPoundForceAreRead) {
  const Solved cases[] = {
      {"top speed 1500 kg 80 kW Cd 0.31 A 2.2 m2", "transport_top_speed",
       R"({"m":"1500 kg","P":"80 kW","C_D":0.31,"A":"2.2 m2"})", "v_max"},
      {"aero drag 1450 kg 110 km/h Cd 0.29 A 2.1 m2", "transport_vehicle_resistance",
       R"({"m":"1450 kg","v":"110 km/h","C_D":0.29,"A":"2.1 m2"})", "F_aero"},
      {"Wheelbase 2.6 m, CG 1.1 m behind the front axle and 0.6 m up, 1400 kg, braking at 6 m/s². Front axle load?",
       "transport_braking_weight_transfer", R"({"m":"1400 kg","a":"6 m/s²","h":"0.6 m","L":"2.6 m","l_f":"1.1 m"})",
       "W_f"},
      {"Train 500 t at 80 km/h, brake force 60000 lbf, Davis A 1500 lbf, B 30 lbf per mph, C 0.6 lbf per mph². "
       "Stopping distance?",
       "transport_train_braking_distance",
       R"j({"m":"500 t","v1":"80 km/h","F_b":"60000 lbf","A":"1500 lbf","B":"30 lbf/(mph)","C":"0.6 lbf/(mph²)"})j", "S"},
  };
  expect_solved(cases);
  // "tons" alone may be short, long or metric: a mass so written is asked back, never read in the kind's
  // unit; "short tons" names one of them (UnitWords.NamedUnitsAreTheirSymbols).
  const qv::JsonValue tons = ask("freight train 1500 tons at 50 mph, brake force 200 kN, Davis A 8 kN, B 100 "
                                 "N s/m, C 5 N s2/m2. Stopping distance?");
  EXPECT_NE(member(tons, "outcome"), "SOLVED") << member(tons, "inputs");
}

// "at a height of 0.5 m" after "1.0 m behind the front axle": the words
// between the earlier value and the article that opens the later one's name
// are the earlier value's, so "front axle" never names the height.
TEST(ValuePlacement, AnArticleOpeningANameInOfAfterAnotherValueNamesTheValueAlone) {
  const Solved cases[] = {
      {"A rear-wheel-drive car of 1400 kg has a 2.6 m wheelbase, its CG 1.2 m behind the front axle at a height of "
       "0.55 m, and mu = 0.9. Maximum acceleration?",
       "transport_traction_limited_acceleration",
       R"({"m":"1400 kg","L":"2.6 m","l_f":"1.2 m","h":"0.55 m","mu":0.9,"drive":"rear"})", "a_max"},
      {"Braking at 7 m/s², a 1500 kg car with a 2.7 m wheelbase has its CG 1.25 m behind the front axle at a height "
       "of 0.6 m. Front axle load?",
       "transport_braking_weight_transfer", R"({"m":"1500 kg","a":"7 m/s²","h":"0.6 m","L":"2.7 m","l_f":"1.25 m"})",
       "W_f"},
  };
  expect_solved(cases);
}

// "unbanked" says the curve has no superelevation (an implied value of the
// terms): a word the model reads beside the radius, never one that stops it.
TEST(ValuePlacement, AnUnbankedCurveIsReadBesideItsRadius) {
  const Solved cases[] = {
      {"Rollover speed of a van with a 1.7 m track and its CG 0.9 m high on an unbanked 60 m radius bend?",
       "transport_rollover_threshold", R"({"t_w":"1.7 m","h":"0.9 m","R":"60 m"})", "v_roll"},
      {"Track 1.8 m, CG height 1.2 m, unbanked 120 m curve: static stability factor?", "transport_rollover_threshold",
       R"({"t_w":"1.8 m","h":"1.2 m","R":"120 m"})", "SSF"},
  };
  expect_solved(cases);
}

// "a=1.2, b=1.4 m/s²": a bare value after its symbol takes the unit of the
// named value after it where that unit is of its input's kind; a unit of
// another kind leaves it asked back.
TEST(ValuePlacement, ABareSymbolValueTakesTheUnitOfTheNamedValueAfterItOfItsKind) {
  const Solved cases[] = {
      {"Tram stops 500 m apart, line speed 60 km/h, a=1.2, b=1.4 m/s². Running time between the stops?",
       "transport_train_running_time", R"({"D":"500 m","v_max":"60 km/h","a":"1.2 m/s²","b":"1.4 m/s²"})", "T"},
  };
  expect_solved(cases);
  const qv::JsonValue other_kind = ask("Braking distance with v = 25, a = 6 m/s²?");
  EXPECT_NE(member(other_kind, "outcome"), "SOLVED") << member(other_kind, "inputs");
}

// A verb names the input its noun names ("cars arrive" of the arrival flow,
// "trucks depart" of departures); a value left alone of its kind then takes
// the one input left, its state with it. The words after a count and a colon
// ("3 bays: buses arrive") head what follows and are not the count's.
TEST(ValuePlacement, AVerbNamesTheInputItsNounNames) {
  const Solved cases[] = {
      {"What is the longest queue at a red light of 45 s if cars arrive at 900 veh/h with density 20 veh/km, jam "
       "density is 140 veh/km and they leave at 1800 veh/h with 50 veh/km?",
       "transport_signal_queue_shockwave",
       R"({"q_a":"900 veh/h","k_a":"20 veh/km","k_j":"140 veh/km","q_s":"1800 veh/h","k_s":"50 veh/km","r":"45 s"})",
       "L_max"},
      {"Longest queue when vehicles arriving at 600 veh/h at 15 veh/km meet a 40 s red, jam density 150 veh/km, and "
       "the queue discharges at 1900 veh/h and 60 veh/km?",
       "transport_signal_queue_shockwave",
       R"({"q_a":"600 veh/h","k_a":"15 veh/km","k_j":"150 veh/km","q_s":"1900 veh/h","k_s":"60 veh/km","r":"40 s"})",
       "L_max"},
  };
  expect_solved(cases);
  for (const char* question :
       {"Bus depot fuel station with 3 bays: buses arrive at random 10 per hour and refuelling takes 15 min on average "
        "(exponential). Probability a bus has to wait?"}) {
    const qv::JsonValue record = ask(question);
    EXPECT_NE(member(record, "outcome"), "SOLVED") << question << " " << member(record, "inputs");
  }
}

// "M/M/3": the number a queue's notation writes for its server letter is
// the value of the input that letter is the symbol of ("M/M/c": c); a count
// stated beside it that differs is asked back.
TEST(ValuePlacement, TheServerCountOfAQueuesNotationIsItsCount) {
  const Solved cases[] = {
      {"M/M/3, λ = 500/h, μ = 200/h per server, P_wait?", "transport_mmc_queue",
       R"({"lam":"500 1/h","mu":"200 1/h","c":3})", "P_wait"},
      {"M/M/4, arrivals 900 veh/h, service rate 300 veh/h, Wq?", "transport_mmc_queue",
       R"({"lam":"900 veh/h","mu":"300 veh/h","c":4})", "Wq"},
  };
  expect_solved(cases);
  const qv::JsonValue differs = ask("M/M/3 with 4 booths, arrivals 900 veh/h, 400 veh/h per booth, P(wait)?");
  EXPECT_EQ(member(differs, "outcome"), "NEEDS_INPUT") << member(differs, "inputs");
  EXPECT_NE(member(differs, "message").find("'M/M/3'"), std::string::npos) << member(differs, "message");
}

}  // namespace
}  // namespace transport::question_tests
