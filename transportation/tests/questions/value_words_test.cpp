// A word beside a value is read, or the value is not placed: a documented
// question with one of its values written another way is solved with the value
// it means, or asked back naming the word; never solved as if the word were
// not there.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kCrest = "transport_crest_curve_length";

TEST(ValueWords, SignsDecimalsAndGroupsWrittenOtherwiseAreSolvedWithTheValueMeant) {
  const Solved cases[] = {
      {"Crest vertical curve length with g1 = 3 %, g2 = minus 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = negative 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = - 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = 2 % down and required sight distance = 185 m.", kCrest,
       R"({"g1":0.03,"g2":-0.02,"S":"185 m"})", "L"},
      {"Skid mark speed with skid length = 30 m and friction = point six.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Skid mark speed with skid length = 30 m and friction = oh point six.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Skid mark speed with skid length = 30 m and friction = point 6.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Top speed with mass = 1'500 kg, engine power = 100 kW, drag coefficient = 0.3 and frontal area = 2.2 m^2.",
       "transport_top_speed", R"({"A":2.2,"C_D":0.3,"P":1e+05,"m":1500})", "v_max"},
  };
  expect_solved(cases);
}

// Asked back, never solved, and the message names what stopped the reading.
void expect_asked_back(const std::string& question, const std::string& named) {
  const qv::JsonValue answer = ask(question);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  EXPECT_NE(member(answer, "message").find(named), std::string::npos) << question << "\n" << member(answer, "message");
}

TEST(ValueWords, AWordOrAValueTheReaderDoesNotReadIsAskedBackByName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Vehicle resistance with mass = 1500 kg, speed = zorp 100 km/h, drag coefficient = 0.3 and frontal area = "
       "2.2 m^2.",
       "'zorp'"},
      {"Top speed with mass = 1500 kg, engine power = 100 kW, drag coefficient = 0.38 zorps and frontal area = 2.2 "
       "m^2.",
       "'zorps'"},
      {"Top speed with mass = 5'6 kg, engine power = 100 kW, drag coefficient = 0.3 and frontal area = 2.2 m^2.",
       "5'6"},
      {"Crest vertical curve length with g1 = 3 %, g2 = plus or minus 2 % and required sight distance = 185 m.",
       "one sign"},
      // The reader's own rule for a comma that may group thousands holds in a documented question's shape.
      {"Train acceleration with train mass = 400 t, initial speed = 0 km/h, final speed = 100 km/h, maximum "
       "tractive effort = 150 kN, power = 4000 kW, Davis coefficients A = 6 kN, B = 180 N*s/m and C = 10,368 "
       "N*s^2/m^2.",
       "10,368"},
      // A bare grade that as a fraction is no road grade names both readings.
      {"Skid mark speed with skid length = 45 m, friction = 0.5 and grade = 0.5.", "50 %"},
  };
  for (const auto& [question, named] : cases) expect_asked_back(question, named);
}

// A typing slip in a word of the model (two letters swapped, a doubled or
// tripled letter, a vowel for another, dropped or added in a long word, in a
// plural too) is read as that word, and the answer says so. A slip that fits
// two words of the model is read as the one the capability the question's
// words choose holds ("frction": friction for a sight distance, fraction for
// headways); one that fits two words of that capability, a real word a letter
// from a model word and a short word stay unread and are asked back.
TEST(ValueWords, ATypingSlipInAWordOfTheModelIsReadAsThatWord) {
  const struct {
    Solved solved;
    const char* said;  // how the answer says the slip was read
  } cases[] = {
      {{"braking distance at 90 km/h, decelaration 3.4 m/s2", "transport_braking_distance",
        R"({"v":"90 km/h","a":"3.4 m/s2"})", "d"},
       "'decelaration' read as 'deceleration'"},
      {{"accel lane lenght from 40 to 100 km/h at 2 m/s2?", "transport_acceleration_distance",
        R"({"v1":"40 km/h","v2":"100 km/h","a":"2 m/s2"})", "d"},
       "'lenght' read as 'length'"},
      {{"stopping sight distance 100 km/h, reacton 2.5 s, deceleration 3.4 m/s2", "transport_stopping_sight_distance",
        R"({"v":"100 km/h","t_r":"2.5 s","a":"3.4 m/s2"})", "SSD"},
       "'reacton' read as 'reaction'"},
      {{"superelevation for a 250 m radious curve at 80 km/h with side friction 0.14",
        "transport_superelevation_required", R"({"v":"80 km/h","R":"250 m","f":0.14})", "e"},
       "'radious' read as 'radius'"},
      {{"skid marks 32 m f 0.65 speeed?", "transport_skid_speed", R"({"d":"32 m","f":0.65})", "v"},
       "'speeed' read as 'speed'"},
      {{"SSD 100 kph, PRT 2.5s, frction 0.35, downgrade 4%", "transport_stopping_sight_distance",
        R"({"v":"100 kph","t_r":"2.5 s","f":0.35,"G":-0.04})", "SSD"},
       "'frction' read as 'friction'"},
      {{"safe speed curve radius 180 m e 6% side frction 0.14", "transport_curve_safe_speed",
        R"({"R":"180 m","e":0.06,"f":0.14})", "v"},
       "'frction' read as 'friction'"},
      {{"Arrivals in four 15-minute periods are 400, 550, 600 and 350 vehicels; capacity 500 veh per period. "
        "Maximum queue?",
        "transport_interval_queue", R"({"arrivals":[400,550,600,350],"capacity":[500]})", "Q_max"},
       "'vehicels' read as 'vehicles'"},
  };
  for (const auto& c : cases) {
    expect_solved(c.solved);
    const qv::JsonValue answer = ask(c.solved.question);
    EXPECT_NE(member(answer, "message").find(c.said), std::string::npos) << member(answer, "message");
  }
  const std::pair<const char*, const char*> unmended[] = {
      // "spruing": sprung or spring, both words of the quarter car.
      {"quarter car: spruing 350 kg, unsprung mass 40 kg, spring 22 kN/m, tyre stiffness 200 kN/m. body bounce "
       "frequency?",
       "'spruing'"},
      {"safe speed curve radius 180 m e 6% side fiction 0.14", "'fiction'"},
      {"skid marks 32 m fricton 0.65 sped?", "'sped'"},
  };
  for (const auto& [question, named] : unmended) expect_asked_back(question, named);
  // "stepping" is a word of its own, not "stopping" misspelt, and a plural in
  // "es" of a word of the model is no slip from it.
  for (const char* question :
       {"A driver doing 70 km/h spots a child stepping out 35 m ahead. Reaction time 1.2 s, friction coefficient 0.7. "
        "At what speed does the car hit the child?",
        "A car of mass 1400 kg, wheelbase 2.6 m, with its centre of gravity 1.1 m behind the front axle and front and "
        "rear cornering stiffnesses of 80 kN/rad and 90 kN/rad, travels at 72 km/h with a front-wheel steer angle of "
        "2°. Determine the yaw rate."}) {
    const qv::JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "message").find("read as"), std::string::npos) << member(answer, "message");
  }
}

// Words of when or where a value was seen ("lately", "(measured recently)",
// "near the transit center at dusk") are a remark that leaves the value the
// input it is; a value of a moment for a constant of the model is held back
// all the same (ReaderMends.AValueOfOneMomentOrOnePartIsNoValueOfTheModelOrTheWhole).
TEST(ValueWords, AWordOfWhenOrWhereAValueWasSeenLeavesItTheInputItIs) {
  const Solved cases[] = {
      {"My trips took 32, 28, 35, 30, 45 and 30 minutes lately; free-flow 24 minutes. Planning time index?",
       "transport_travel_time_reliability", R"({"times":[32,28,35,30,45,30],"t_free":24})", "planning_time_index"},
      {"stopping sight distance, speed 100 km/h (measured recently), reaction 2.5 s, friction 0.35",
       "transport_stopping_sight_distance", R"({"v":"100 km/h","t_r":"2.5 s","f":0.35})", "SSD"},
      {"Crest curve between +2.5% and -3.5% near the transit center at dusk, sight distance 495 ft, eye 3.5 ft, "
       "object 2 ft. Minimum curve length?",
       "transport_crest_curve_length", R"({"g1":0.025,"g2":-0.035,"S":"495 ft","h1":"3.5 ft","h2":"2 ft"})", "L"},
  };
  expect_solved(cases);
}

// A word of no capability before a value that stands a length from a place
// names the thing the value is of: the value's unit and the place word place
// it. A verb of where a thing is begins what follows the value. After a value
// a made-up word and a real one are alike, so the value is asked back, and so
// is a minus set apart before it, before a mass too.
TEST(ValueWords, AWordNamingTheThingAValueIsOfIsNoRemark) {
  const Solved cases[] = {
      {"hedge 6 m off the inside lane centreline, curve radius 250 m. available sight distance?",
       "transport_sight_distance_from_offset", R"({"R":"250 m","M":"6 m"})", "S"},
      {"A wall is located 7 m from the centreline of the inside lane of a 280 m radius curve. Available sight "
       "distance?",
       "transport_sight_distance_from_offset", R"({"R":"280 m","M":"7 m"})", "S"},
  };
  expect_solved(cases);
  const std::pair<const char*, const char*> asked_back[] = {
      // A length is any of a thing's lengths: a roof's is no centre of gravity's.
      {"SUV with a 1.6 m track and a 1.7 m roof on a 120 m curve. Rollover speed?", "'roof'"},
      {"Top speed with 1200 kg zorp, 70 kW, Cd 0.32, A 2.0 m2", "'zorp'"},
      {"Top speed of a 1200 kg zorp car with 70 kW, Cd 0.32 and A 2.0 m2?", "'zorp'"},
      {"A plaza has 4 zorp booths; cars arrive at 600 veh/h and each booth serves 200 veh/h. Mean queue length?",
       "'zorp'"},
      {"Top speed with mass = 1200 kg, speed - 100 km/h, drag coefficient = 0.3 and frontal area = 2.2 m^2.",
       "a minus sign or a dash"},
      {"Top speed - 1500 kg, 90 kW, Cd 0.3, A 2.2 m2", "a minus sign or a dash"},
  };
  for (const auto& [question, named] : asked_back) expect_asked_back(question, named);
}

// A kind of vehicle written with the word of its body before its noun ("panel
// van", "box truck", "container train") is the vehicle the mass is of; a word
// of no kind before the noun is still asked back.
TEST(ValueWords, AVehicleNamedByItsBodyIsTheOneTheMassIsOf) {
  const Solved cases[] = {
      {"A 3000 kg panel van with a drag coefficient of 0.4, a frontal area of 4 m² and a rolling resistance coefficient "
       "of 0.01 is put in neutral at 100 km/h. Find the time to coast down to 50 km/h.",
       "transport_coast_down", R"({"m":"3000 kg","v1":"100 km/h","v2":"50 km/h","C_D":0.4,"A":"4 m²","f_r":0.01})", "t"},
      {"Top speed of a 10,000 lb step van with 200 hp, Cd 0.55 and 60 ft² frontal area?", "transport_top_speed",
       R"({"m":"10000 lb","P":"200 hp","C_D":0.55,"A":"60 ft²"})", "v_max"},
      {"16,000 lb box truck, wheelbase 16 ft, CG 7 ft behind the front axle and 4 ft high, braking at 14 ft/s². Front "
       "axle load?",
       "transport_braking_weight_transfer", R"({"m":"16000 lb","a":"14 ft/s²","h":"4 ft","L":"16 ft","l_f":"7 ft"})",
       "W_f"},
      {"What is the stopping distance of an 1800 t container train from 60 km/h with 540 kN of brake force and Davis "
       "coefficients A = 9000 N, B = 180 N·s/m, C = 7 N·s²/m²?",
       "transport_train_braking_distance",
       R"({"m":"1800 t","v1":"60 km/h","F_b":"540 kN","A":"9000 N","B":"180 N*s/m","C":"7 N*s²/m²"})", "S"},
  };
  expect_solved(cases);
  const std::pair<const char*, const char*> asked_back[] = {
      {"Top speed of a 10,000 lb zorp van with 200 hp, Cd 0.55 and 60 ft² frontal area?", "'zorp'"},
      {"16,000 lb zorp truck, wheelbase 16 ft, CG 7 ft behind the front axle and 4 ft high, braking at 14 ft/s². Front "
       "axle load?",
       "'zorp'"},
  };
  for (const auto& [question, named] : asked_back) expect_asked_back(question, named);
}

// Counts and lengths of time as people write them: a count word before what
// it counts over a time is a rate, "an hour" after a stay is one hour.
TEST(ValueWords, RatesAndStaysInPlainWordsAreRead) {
  const Solved cases[] = {
      {"A car park has 30 spaces, about 25 cars turn up an hour and people stay an hour on average. Blocking "
       "probability?",
       "transport_erlang_b_blocking", R"({"lam":"25 1/hour","mu":"0.00027777777777777778 1/s","c":30})", "P_block"},
      {"Car park with twelve spaces, twenty cars an hour, each stays half an hour. Blocking probability?",
       "transport_erlang_b_blocking", R"({"lam":"20 1/hour","mu":"0.00055555555555555556 1/s","c":12})", "P_block"},
  };
  expect_solved(cases);
}

TEST(ValueWords, UnitsBesideAValueAreReadOrStopIt) {
  // "an hour" divides as "per hour" does: a speed, not a distance of 100 km.
  expect_solved(Solved{"Acceleration distance with initial speed = 40 km/h, final speed = 100 kilometres an hour and "
                       "acceleration = 1.2 m/s^2.",
                       "transport_acceleration_distance",
                       R"j({"v1":"40 km/h","v2":"100 kilometres/(hour)","a":"1.2 m/s^2"})j", "d"});
  // Per cent as many write it.
  expect_solved(Solved{"Crest vertical curve length with g1 = 3 pc, g2 = -2 % and required sight distance = 185 m.",
                       kCrest, R"({"S":185,"g1":0.03,"g2":-0.02})", "L"});
  // An angle is no grade: never read as 3 %.
  const qv::JsonValue slope = ask("Stopping sight distance with speed = 80 km/h, reaction time = 2.5 s and friction "
                                  "= 0.35 on a 3 degree slope.");
  EXPECT_NE(member(slope, "outcome"), "SOLVED") << member(slope, "inputs");
}

}  // namespace
}  // namespace transport::question_tests
