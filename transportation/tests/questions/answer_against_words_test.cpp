// An answer is never given against the question's own words: a value fills
// only an input its words name, the words that ask name a result of the
// capability answered, a remark after a mark is read to its end, and the form
// holds only what the text says of the case asked.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::input_of;
using question_tests::member;

// A question that may be answered only with the values it means, or asked
// back; `never` is an input and the value it must not hold ("" for absent
// from the check).
struct NotAgainstWords {
  const char* question;
  const char* never_input;  // the input a value must not fill so
  const char* never_value;  // as JSON text in the answer's inputs
  const char* never_capability;  // solved as this capability is the fault ("" for none)
};

void expect_not_against_words(const NotAgainstWords& c) {
  const JsonValue answer = ask(c.question);
  const std::string outcome = member(answer, "outcome");
  EXPECT_NE(input_of(answer, c.never_input), c.never_value)
      << c.question << "\n" << outcome << ": " << member(answer, "message") << "\n" << qv::json_write(answer);
  if (*c.never_capability != '\0' && outcome == "SOLVED") {
    EXPECT_NE(member(answer, "capability"), c.never_capability) << c.question << "\n" << member(answer, "message");
  }
}

TEST(AnswerAgainstWords, AValueFillsNoInputItsOwnWordsNameAsAnotherQuantity) {
  const NotAgainstWords cases[] = {
      // The cycle is an output of the optimum-cycle capability, not its lost time.
      {"Effective greens for a 90 s cycle with critical flow ratios 0.3 and 0.2?", "L", "\"90 s\"", ""},
      {"Green times for a 75 s cycle, flow ratios 0.25 and 0.35", "L", "\"75 s\"", ""},
      // A sight distance written after its value is no curve length.
      {"lenght of a crest curve with +3% and -2% grades for 180 m sight dist", "L", "\"180 m\"", ""},
      {"Vertical crest curve lenght? 180 m sight dist, grades +3% and -2%", "L", "\"180 m\"", ""},
      // The red and the green named after their values stay where they are named.
      {"Signal approach: 500 veh/h arrive, saturation flow is 1700 veh/h, and there is 35 s of effective red then 45 "
       "s of effective green. How long does the queue get?",
       "r", "\"45 s\"", ""},
      {"Signal approach: 500 veh/h arrive, saturation flow is 1700 veh/h, and there is 35 s of effective red then 45 "
       "s of effective green. How long does the queue get?",
       "g", "\"35 s\"", ""},
  };
  for (const NotAgainstWords& c : cases) expect_not_against_words(c);
}

// The name of a value may be any quantity of the model, not only one of the
// capabilities weighed: each case fills an input its words name as another.
TEST(AnswerAgainstWords, AValueIsWeighedAgainstEveryQuantityOfTheModel) {
  const NotAgainstWords cases[] = {
      // The subject of "is" or "was" names the value after it.
      {"Our present cycle was 110 s; flow ratios 0.2 and 0.3. Optimum cycle by Webster?", "L", "\"110 s\"", ""},
      {"The signal's cycle is 90 s, with flow ratios 0.28 and 0.31. Webster cycle?", "L", "\"90 s\"", ""},
      // A word of another quantity's name, and none of the input's own.
      {"Arrivals 450 veh/h, saturation flow 1700 veh/h, green 30 s, lost time 5 s. Average delay?", "r", "\"5 s\"",
       ""},
      {"Critical gap 5.8 s and a minimum headway of 2.5 s; major-stream flow 600 veh/h. Capacity of the side street?",
       "t_f", "\"2.5 s\"", ""},
      // The head alone, where the input's name needs its word and a result is named by the head alone.
      {"Free-flow speed 100 km/h and a density of 35 veh/km. Greenshields capacity?", "kj", "\"35 veh/km\"", ""},
      {"Greenshields: vf 95 km/h, density 42 veh/km. What is the capacity?", "kj", "\"42 veh/km\"", ""},
      // The other word of a pair the model tells two quantities apart by.
      {"Wheelbase 2.8 m with the centre of gravity 1.6 m from the rear axle, 1500 kg, Cf 70 kN/rad and Cr 85 kN/rad. "
       "Understeer gradient?",
       "l_f", "\"1.6 m\"", ""},
      // A time said as the moment of something else is no duration the input names.
      {"Train 150 m long, line speed 90 km/h, acceleration 0.9 m/s², braking 1.1 m/s², passengers board 5 s after "
       "the doors open. Minimum headway?",
       "t_d", "\"5 s\"", ""},
      // The words after a value before their head, the head left to its unit, also before the "?".
      {"Underwood capacity at 100 km/h free flow and 130 veh/km jam.", "k0", "\"130 veh/km\"", ""},
      {"Underwood capacity at 100 km/h free flow and 130 veh/km jam?", "k0", "\"130 veh/km\"", ""},
      // The subject of "is" is the noun before a phrase that places it, past words that say when.
      {"Side street capacity: the major road flow is 720 veh/h, the critical gap is 5.5 s and the minimum headway on "
       "the main road is 2.2 s.",
       "t_f", "\"2.2 s\"", ""},
      {"Free-flow speed 90 km/h; the density at the moment is 38 veh/km. Greenshields capacity?", "kj",
       "\"38 veh/km\"", ""},
      {"Greenshields: free-flow speed 90 km/h, and the density is currently 38 veh/km. Capacity?", "kj",
       "\"38 veh/km\"", ""},
      // A word of the input's head that neither its name nor its capability says: another of its kind.
      {"A circular arc has radius 300 m and arc length 90 m. Give the x and y coordinates at the end of the spiral.",
       "L_s", "\"90 m\"", ""},
      {"Moving-block headway: line speed 70 km/h, acceleration 1.1 m/s², braking 1.0 m/s², dwell 25 s, platform "
       "180 m long. Minimum headway?",
       "L_t", "\"180 m\"", ""},
      // A verb's "-ing" form before a word of a name is part of it; a preposition ends it.
      {"Inside lane centreline radius 280 m, and we want 150 m of stopping sight distance near it. How far from the "
       "inside lane centreline must the hedge be cut back?",
       "M", "\"150 m\"", ""},
  };
  for (const NotAgainstWords& c : cases) expect_not_against_words(c);
}

// A word before the value that a name of another quantity of its measure
// holds, and no name of the input it fills: braking is no reaction, amber no
// lost time, longitudinal friction no side friction.
TEST(AnswerAgainstWords, AValueNamedByAWordItsInputLacksIsAskedBack) {
  const NotAgainstWords cases[] = {
      {"Design speed 100 km/h, friction 0.35, and the braking itself takes 4 s. Stopping sight distance?", "t_r",
       "\"4 s\"", ""},
      {"Speed 80 km/h, deceleration 3.4 m/s2; the braking alone lasts 5 s. Stopping sight distance?", "t_r",
       "\"5 s\"", ""},
      // The value made from "3 s on each phase" for 3 phases is still named by its words.
      {"Cycle 100 s, flow ratios 0.35, 0.25, 0.20, amber 3 s on each phase. Effective green of each phase?", "L",
       "\"9 s\"", ""},
      {"Cycle 90 s, critical flow ratios 0.3 and 0.28, amber 4 s. Effective greens?", "L", "\"4 s\"", ""},
      {"Design speed 90 km/h, superelevation 6 %, longitudinal braking friction 0.35 measured in stopping tests. "
       "Minimum radius?",
       "f", "0.35", ""},
      {"Minimum curve radius for 100 km/h with 8 % superelevation and a longitudinal friction of 0.3?", "f", "0.3",
       ""},
  };
  for (const NotAgainstWords& c : cases) expect_not_against_words(c);
  // The input's own words, its symbol, and a heading of another measure before the value leave it as read.
  const char* const answered[] = {
      "Speed 100 km/h, brake reaction time 2.5 s, deceleration 3.4 m/s2. Stopping sight distance?",
      "Cycle 100 s, lost time 3 s on each phase, flow ratios 0.35, 0.25, 0.20. Effective green of each phase?",
      "Design speed 100 km/h, side friction 0.14, superelevation 6 %. Minimum radius?",
      "green splits C 90 s, L 12 s, y 0.30 0.25 0.20",
      "amber time 60 km/h prt 1 s decel 3 m/s2 level",
  };
  for (const char* question : answered) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
  }
}

// The same values named as their inputs are still answered.
TEST(AnswerAgainstWords, AValueNamedAsItsOwnInputIsStillAnswered) {
  const char* const questions[] = {
      "Flow 500 veh/h, saturation flow 1800 veh/h, effective red 40 s, effective green 50 s. Longest queue?",
      "Greenshields: free-flow speed 95 km/h, jam density 140 veh/km. What is the capacity?",
      "Major flow 600 veh/h, critical gap 6 s, follow-up headway 3 s. Capacity of the minor road?",
      "Lost time 10 s per cycle, critical flow ratios 0.3 and 0.25. Webster optimum cycle?",
      "Wheelbase 2.7 m, CG 1.2 m behind the front axle, mass 1400 kg, Cf 75 kN/rad, Cr 90 kN/rad. Understeer "
      "gradient?",
      "Greenshields capacity at 100 km/h free flow and 130 veh/km jam.",
      // A measure word after the value names no other quantity ("long" is no longest queue).
      "Skid marks 38 m long on a level road, drag factor 0.7. How fast was the car going?",
      "A freight train 180 m long, line speed 70 km/h, acceleration 1.1 m/s², braking 1.0 m/s², dwell 25 s. Minimum "
      "headway at the station?",
      // The capability's own symbol names its input, whatever other capabilities call the quantity.
      "λ = 540 veh/h, s = 1800 veh/h, r = 32 s, g = 38 s -> Q_max?",
      // A verb after the value is none of its names ("spots" is no spot speed).
      "A motorist at 80 km/h spots a stopped car 50 m ahead. Reaction time 1.5 s, friction coefficient 0.6. At what "
      "speed does the car hit it?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
  }
}

TEST(AnswerAgainstWords, TheWordsThatAskNameAResultOfTheCapabilityAnswered) {
  const char* const questions[] = {
      "cars come randomly, 70 per hour, each takes 45 s on average to pay (exponential). how long is the wait in "
      "line?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") != "SOLVED") continue;
    const std::string capability = member(answer, "capability");
    EXPECT_NE(capability.find("queue"), std::string::npos) << question << "\n" << qv::json_write(answer);
    EXPECT_EQ(capability.find("headway"), std::string::npos) << question << "\n" << qv::json_write(answer);
  }
  // A heading that holds every word of a result other than the main one asks that result.
  const JsonValue buffer = ask("buffer index for travel times 30, 34, 41, 29 and 52 min, free flow 25 min");
  if (member(buffer, "outcome") == "SOLVED") {
    EXPECT_EQ(member(buffer, "target"), "buffer_index") << qv::json_write(buffer);
  }
  // How far one can see asks a sight distance: the sight distance given is no answer, nor the
  // sightline offset it gives.
  const char* const seeing[] = {
      "Radius 250 m, sight distance 160 m. How far ahead can a driver see?",
      "Inside lane centreline radius 300 m and a stopping sight distance of 140 m. How far ahead can drivers see?",
  };
  for (const char* question : seeing) {
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") != "SOLVED") continue;
    EXPECT_NE(member(answer, "target"), "M") << question << "\n" << qv::json_write(answer);
  }
}

// The answer gives the result asked: a verb after the asked noun that a
// result's own words hold ("load shifts": the load transfer), never the later
// of two results where a verdict is asked first, and one pair of places rather
// than a whole matrix.
TEST(AnswerAgainstWords, TheAnswerGivesTheResultAsked) {
  struct Asked {
    const char* question;
    const char* capability;
    const char* target;
  };
  const Asked cases[] = {
      {"How much load shifts onto the front axle when a 1400 kg car brakes at 8 m/s2? CG 0.5 m high, wheelbase 2.6 "
       "m, CG 1.1 m behind the front axle.",
       "transport_braking_weight_transfer", "dW"},
      {"How much weight moves forward when a 1500 kg car brakes at 7 m/s2? CG height 0.55 m, wheelbase 2.7 m, CG 1.2 "
       "m behind the front axle.",
       "transport_braking_weight_transfer", "dW"},
      {"A 1300 kg hatchback stops at 7.5 m/s2, CG 0.55 m up, wheelbase 2.55 m, CG 1.05 m behind the front axle - how "
       "much weight dives onto the front?",
       "transport_braking_weight_transfer", "dW"},
      {"Does a 1700 kg car with a 2.9 m wheelbase, CG 1.6 m behind the front axle, Cf 90000 N/rad and Cr 70000 N/rad "
       "understeer or oversteer, and what is its critical speed?",
       "transport_understeer_gradient", "behaviour"},
      {"Will a 1600 kg car with wheelbase 2.7 m, CG 1.3 m behind the front axle, Cf 80000 N/rad and Cr 95000 N/rad "
       "understeer or oversteer, and what is its characteristic speed?",
       "transport_understeer_gradient", "behaviour"},
      {"One-way streets, each only in the direction written: A-B 2 km at 30 km/h, B-C 3 km at 40 km/h, C-A 1 km at "
       "30 km/h, A-C 6 km at 50 km/h. Travel time from C to B?",
       "transport_fastest_route", "time"},
      {"Roads A-B 4 km at 50 km/h, B-C 3 km at 40 km/h, A-C 8 km at 60 km/h. Driving time from A to C?",
       "transport_fastest_route", "time"},
  };
  for (const Asked& c : cases) {
    const JsonValue answer = ask(c.question);
    if (member(answer, "outcome") != "SOLVED") continue;
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "target"), c.target) << c.question << "\n" << qv::json_write(answer);
  }
  // The whole matrix asked is still the matrix.
  const JsonValue matrix =
      ask("Roads A-B 4 km at 50 km/h, B-C 3 km at 40 km/h, A-C 8 km at 60 km/h. Travel time matrix between all "
          "places?");
  EXPECT_EQ(member(matrix, "outcome"), "SOLVED") << member(matrix, "message");
}

TEST(AnswerAgainstWords, ARemarkAfterAMarkIsReadToItsEndThoughMoreValuesFollow) {
  const NotAgainstWords unapplied[] = {
      {"M/M/c: service 800 veh/h – all booths together at 3 booths, arrivals 600 veh/h. Wq?", "mu", "\"800 veh/h\"",
       ""},
      // The value written in words opens its remark with the dash all the same.
      {"M/M/c: service eight hundred veh/h – all booths together – at 3 booths, arrivals 600 veh/h. Wq?", "mu",
       "\"800 veh/h\"", ""},
      {"Webster: lost time 4 s – per phase of the 3 phases, critical ratios 0.25, 0.3, 0.2", "L", "\"4 s\"", ""},
  };
  for (const NotAgainstWords& c : unapplied) expect_not_against_words(c);
  // A word no reader reads in such a remark asks back naming it, as at the end of the clause.
  const char* const unknown[] = {
      "Superelevation needed for 90 km/h – zorp on a 300 m radius with side friction 0.14?",
      "Stopping sight distance on a -3% /zorp grade at 80 km/h, reaction 2 s, decel 3.4 m/s²",
  };
  for (const char* question : unknown) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question;
    EXPECT_NE(member(answer, "message").find("zorp"), std::string::npos) << question << "\n" << member(answer, "message");
  }
}

TEST(AnswerAgainstWords, TheFormHoldsOnlyWhatTheTextSaysOfTheCaseAsked) {
  const NotAgainstWords cases[] = {
      // "0,6" is one number: never its last digit alone.
      {"truck of 12500 kg, top speed? power 300 kW, 0,6 drag coefficient area 8 m2", "C_D", "6", ""},
      {"truck of 12500 kg, top speed? power 300 kW, 0,6 drag coefficient area 8 m2", "C_D", "\"6\"", ""},
  };
  for (const NotAgainstWords& c : cases) expect_not_against_words(c);

  // A row's label is no value of the row.
  const char* const tables[] = {
      "Site\tv1\tv2\tv3\tv4\tv5\tTMS [km/h]\nK-12\t62\t58\t71\t66\t60\t?\nTime mean speed of the spot speeds?",
      "Site\tv1\tv2\tv3\tv4\tv5\tTMS [km/h]\nK-12\t62\t58\t71\t66\t60\t?\nK-14\t55\t61\t49\t58\t63\t?\n"
      "Time mean speed at each site?",
  };
  for (const char* question : tables) {
    const std::string inputs = member(ask(question), "inputs");
    EXPECT_EQ(inputs.find("12,"), std::string::npos) << question << "\n" << inputs;
    EXPECT_EQ(inputs.find(",12"), std::string::npos) << question << "\n" << inputs;
    EXPECT_EQ(inputs.find("[12"), std::string::npos) << question << "\n" << inputs;
    EXPECT_EQ(inputs.find(",14"), std::string::npos) << question << "\n" << inputs;
  }

  // In a text of decimal commas "10,368" is never 10368: 10.368, or asked back (writers mix
  // "1,250 kg" with "2,5 m").
  const JsonValue commas = ask(
      "Train braking distance with train mass = 400 t, initial speed = 120 km/h, brake force = 320 kN, Davis "
      "coefficient A = 6,5 kN, Davis coefficient B = 180 N*s/m and Davis coefficient C = 10,368 N·s²/m².");
  EXPECT_EQ(input_of(commas, "C").find("10368"), std::string::npos) << qv::json_write(commas);

  // A count the question supposes in place of the stated one ("a fourth", "two more"): never today's.
  const NotAgainstWords counts[] = {
      {"Three booths work now. If a fourth were added, what would the mean wait in line be? 900 veh/h arrive and each "
       "booth serves 400 veh/h.",
       "c", "3", ""},
      {"The plaza runs 2 booths. If two more booths were opened, how long would drivers wait in line? Arrivals 1100 "
       "veh/h, each booth handles 450 veh/h.",
       "c", "2", ""},
      // Supposed by "would" in its sentence, without "were".
      {"Toll plaza with 3 booths now; if a fourth booth opened, what would the probability of waiting be? 500 veh/h "
       "arriving at random, each booth 300 veh/h.",
       "c", "3", ""},
      {"What would the mean wait in line be if a third window opened? 2 windows today, 100 customers an hour, each "
       "window serves 60 an hour.",
       "c", "2", ""},
  };
  for (const NotAgainstWords& c : counts) expect_not_against_words(c);

  // The case the question asks replaces today's value: 90 km/h, never 70.
  const JsonValue replaced = ask(
      "Road network today: P–Q 6 km at 50 km/h, Q–R 4 km at 40 km/h, P–R 11 km at 70 km/h (two-way). If P–R were "
      "upgraded to 90 km/h, what would the travel time matrix be?");
  const std::string form = member(replaced, "inputs");
  EXPECT_EQ(form.find("70"), std::string::npos) << qv::json_write(replaced);
  if (member(replaced, "outcome") == "SOLVED") {
    EXPECT_NE(form.find("90"), std::string::npos) << form;
  }
}

// A question whose value the words say is not the input's: asked back, the
// message quoting the words.
struct AskedBack {
  const char* question;
  const char* input;
  const char* value;  // as JSON text in the answer's inputs
  const char* words;  // words of the question the message quotes
};

void expect_asked_back(const AskedBack& c) {
  const JsonValue answer = ask(c.question);
  EXPECT_NE(input_of(answer, c.input), c.value) << c.question << "\n" << qv::json_write(answer);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
  EXPECT_NE(member(answer, "message").find(c.words), std::string::npos) << c.question << "\n" << member(answer, "message");
}

void expect_solved(const char* question) {
  const JsonValue answer = ask(question);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
}

// A value said only of a case the question supposes ("would have been ... if
// ...", "had the road been dry, ... would") is not of the case asked.

TEST(AnswerAgainstWords, AValueSaidOfASupposedCaseIsAskedBack) {
  const AskedBack cases[] = {
      {"Skid marks 35 m long on a level road. The friction would have been 0.7 if the surface had been dry, but it was "
       "icy that night. How fast was the car going?",
       "f", "0.7", "dry"},
      {"A driver at 100 km/h sees a stopped truck 80 m ahead; friction 0.6. Her reaction time would have been 1.5 s if "
       "she had been alert, but she was on the phone. Impact speed?",
       "t_r", "\"1.5 s\"", "alert"},
      {"A 400 m curve for 100 km/h: f would be 0.12 if the surface were new, but it has polished. What superelevation "
       "is required?",
       "f", "0.12", "new"},
      {"Demand 2500 veh/h; an incident cuts capacity to 1500 veh/h for 20 min. Normal capacity would be 3600 veh/h if "
       "it were dry, but it is snowing. Maximum queue?",
       "mu", "\"3600 veh/h\"", "dry"},
      {"Major flow 500 veh/h, critical gap 6.2 s; the follow-up time would be 3.3 s if it were a passenger-car stream, "
       "but it is mostly trucks. Capacity?",
       "t_f", "\"3.3 s\"", "passenger"},
      // The supposition put first, or before its subject, or left to "otherwise".
      {"Skid marks 42 m long on a level road. Had the pavement been dry, the drag factor would have been 0.75; it was "
       "wet. Initial speed?",
       "f", "0.75", "drag factor would have been 0.75"},
      {"If the driver had not been tired, her reaction time would have been 1.2 s. She was driving at 90 km/h towards "
       "a fallen tree 70 m ahead, friction 0.55. Impact speed?",
       "t_r", "\"1.2 s\"", "reaction time would have been 1.2 s"},
      {"Minor-road capacity: major flow 700 veh/h and critical gap 6.5 s; the follow-up time would otherwise be 3 s, "
       "but buses dominate.",
       "t_f", "\"3 s\"", "otherwise"},
      {"Minor-road capacity: major flow 700 veh/h, critical gap 6.5 s. The follow-up time would be 3.1 s were it cars "
       "only; it is mostly buses.",
       "t_f", "\"3.1 s\"", "cars"},
  };
  for (const AskedBack& c : cases) {
    expect_asked_back(c);
    EXPECT_NE(member(ask(c.question), "message").find("value of the case asked"), std::string::npos) << c.question;
  }
}

// A value inside a supposition that says what is not so ("if ... were",
// "had ... been", "if ... had") fills no input where the question does not ask
// of the supposed case: its sentence says what that case would give, or that
// the case is otherwise ("but ...").
TEST(AnswerAgainstWords, AValueOfASuppositionTheQuestionDoesNotAskFillsNoInput) {
  const AskedBack cases[] = {
      {"if the design speed were 80 km/h the SSD would be easy, but the road was upgraded to a higher speed. PRT "
       "2.5 s, a 3.4 m/s\u00B2. SSD?",
       "v", "\"80 km/h\"", "were 80 km/h"},
      {"if the marks had been 30 m we would be done, but they are longer - nobody measured them. f 0.7, level. speed?",
       "d", "\"30 m\"", "had been 30 m"},
      {"Had the skid been 25 m long we could stop here, but it was longer. Drag factor 0.7, level road. Initial "
       "speed?",
       "d", "\"25 m\"", "25 m"},
      {"Supposing the friction were 0.6, the car would stop in time, but the road was wet. Skid 30 m, level. Speed?",
       "f", "0.6", "0.6"},
      {"Stations 1.8 km apart, acceleration 1.0 m/s\u00B2, braking 1.2 m/s\u00B2. If the line speed were 90 km/h. "
       "But it is being raised. Running time?",
       "v", "\"90 km/h\"", "90 km/h"},
  };
  for (const AskedBack& c : cases) {
    expect_asked_back(c);
    EXPECT_NE(member(ask(c.question), "message").find("case the question supposes"), std::string::npos) << c.question;
  }
  // The supposed case asked, in the same sentence or with "would" after it,
  // and an "if" that states the case.
  const char* const asked[] = {
      "If the speed were 80 km/h, what would the SSD be? PRT 2.5 s, a 3.4 m/s\u00B2.",
      "Suppose the road were upgraded to 100 km/h. What SSD would be needed with PRT 2.5 s and a 3.4 m/s\u00B2?",
      "if the speed is 80 km/h, PRT 2.5 s, a 3.4 m/s\u00B2, what is the SSD?",
      "Skid marks 30 m, level road. If the drag factor were 0.7, what was the speed?",
  };
  for (const char* question : asked) expect_solved(question);
}

// "would" in the clause that asks, and an "if" that states the case, leave
// the values to the case asked.
TEST(AnswerAgainstWords, AValueOfTheCaseAskedWithWouldOrIfIsStillAnswered) {
  const char* const questions[] = {
      "If the speed is 80 km/h and the deceleration 3.4 m/s², what is the braking distance?",
      "What would the braking distance be at 80 km/h with a deceleration of 3.4 m/s²?",
      "How far would a car travel while braking from 80 km/h at 3.4 m/s²?",
      "Skid marks 35 m long on a level road, drag factor 0.7. How fast would the car have been going?",
      "Skid marks 35 m long on a level road. If the drag factor were 0.7, how fast would the car have been going?",
  };
  for (const char* question : questions) expect_solved(question);
}

// "high", "tall" and "deep" make a value a height or depth; "long" and
// "wide" a length: filled into an input of the other measure it is asked back.
TEST(AnswerAgainstWords, AMeasureWordOfAnotherMeasureHoldsTheValueBack) {
  const AskedBack cases[] = {
      {"Curve radius 250 m (inside lane centreline); a cut slope 6 m high lines the inside. Available sight distance?",
       "M", "\"6 m\"", "high"},
      {"Inside lane radius 300 m, obstruction 2.5 m high. Sight distance?", "M", "\"2.5 m\"", "high"},
      {"Sight distance on a curve of inside lane radius 280 m past a cut slope 3 m high?", "M", "\"3 m\"", "high"},
      {"1200 kg car cornering at 5 m/s², CG 0.55 m long, track 1.5 m. Load transfer?", "h", "\"0.55 m\"", "long"},
      {"Driver eye 1.08 m long, object 0.6 m, grades +2% and -2%, sight distance 200 m. Crest curve length?", "h1",
       "\"1.08 m\"", "long"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const measured_right[] = {
      "1200 kg, 5 m/s² cornering, CG 0.5 m high, track 1.5 m. Load transfer?",
      "Front-wheel drive, 1300 kg, wheelbase 2.6 m, CG 1.0 m behind the front axle and 0.5 m high, mu 0.9. Maximum "
      "tractive force?",
      "Curve radius 250 m (inside lane centreline); a wall stands 6 m from it on the inside. Available sight distance?",
      "Skid marks 38 m long on a level road, drag factor 0.7. How fast was the car going?",
  };
  for (const char* question : measured_right) expect_solved(question);
}

// A word that qualifies the value's noun otherwise than the input's own
// names do, where with that noun it names another quantity of the model:
// a mean speed is no free-flow speed, a time gap no reaction time, an axle
// load (written as a mass) no train's mass.
TEST(AnswerAgainstWords, AQualifierThatNamesAnotherQuantityHoldsTheValueBack) {
  const AskedBack cases[] = {
      {"Greenshields model: mean speed observed 70 km/h, jam density 110 veh/km. Capacity?", "vf", "\"70 km/h\"",
       "mean speed"},
      {"Time gap 1.8 s, both cars at 90 km/h, the leader brakes at 7 m/s², the follower at 5 m/s². Minimum safe gap?",
       "t_r", "\"1.8 s\"", "time gap"},
      {"Freight train from 80 km/h, braking force 250 kN, axle load 22.5 t, Davis A 5 kN, B 120 N s/m, C 8 N s²/m². "
       "Braking distance?",
       "m", "\"22.5 t\"", "axle load"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  // The input's own names, a remark on how it was had, and a name the labels give its role leave it as read.
  const char* const named_right[] = {
      "Greenshields model: free-flow speed observed 95 km/h, jam density 140 veh/km. Capacity?",
      "Both cars at 90 km/h, reaction time 1.8 s, the leader brakes at 7 m/s², the follower at 5 m/s². Minimum safe "
      "gap?",
      "Train braking from 100 km/h, train mass 400 t, brake force 300 kN, Davis A 6 kN, B 150 N s/m, C 10 N s²/m². "
      "Braking distance?",
      "yaw natural frequency: m 1500 kg, yaw inertia 2500 kg m², L 2.6 m, lf 1.1 m, Cf 80 kN/rad, Cr 90 kN/rad, 90 "
      "km/h",
      "Flow 600 veh/h. Probability of a time gap longer than 4 s?",
      "Approach speed 100 km/h, deceleration 3.4 m/s². Braking distance?",
      "Design speed 100 km/h, deceleration 3.4 m/s². Braking distance?",
      // A name of what the value is of, before an article, is none of the value's.
      "Total resistance of a 1500 kg car at 90 km/h, Cd 0.32, A 2.2 m², Crr 0.013 on a 3% grade",
  };
  for (const char* question : named_right) expect_solved(question);
}

// A value said of a case that a later clause says is changed ("but the
// limit was raised", "so they will open more", "but the truck is slower"),
// with no new value, is of no case the question asks: asked back, naming the
// words that change it. A new value stated after the change is the case asked.
TEST(AnswerAgainstWords, AValueOfACaseTheTextSaysIsChangedIsAskedBack) {
  const AskedBack cases[] = {
      {"The old timing assumed 60 km/h, but the speed limit has since been increased. Reaction 1 s, deceleration 3 "
       "m/s\u00B2. What yellow interval is needed?",
       "v", "\"60 km/h\"", "increased"},
      {"The plans gave a radius of 400 m, but the bend was built sharper. Superelevation 8 %, side friction 0.14. "
       "Safe speed on the bend as built?",
       "R", "\"400 m\"", "sharper"},
      {"3 toll booths are open, but the operator is adding more. Arrivals 0.05 veh/s, each booth serves 0.03 veh/s. "
       "Probability an arrival has to wait?",
       "c", "3", "adding more"},
      {"A bus at 1.2 m/s\u00B2 would manage, however this articulated truck accelerates far slower. From rest to 60 "
       "km/h: distance for the truck?",
       "a", "\"1.2 m/s\u00B2\"", "slower"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  // A contrast that changes nothing, or that gives the new value, leaves the case read.
  const char* const answered[] = {
      "If the speed were 80 km/h, what would the SSD be? PRT 2.5 s, a 3.4 m/s\u00B2.",
      "Design speed 100 km/h, but the pavement is wet: friction 0.3, PRT 2.5 s. Stopping sight distance?",
      "Speed 80 km/h, PRT 2 s, but the deceleration is only 3 m/s\u00B2. Braking distance?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A sentence of its own that says with a verb of change that the case of
// the values before it is changed, a value said to hold only until an event
// the model does not name, and a text that signs its grades the other way:
// the form holds none of them.
TEST(AnswerAgainstWords, AValueOfAnotherTimeOrSignConventionIsAskedBack) {
  const AskedBack cases[] = {
      {"Utilities today: car -0.4, bus -1.1, bike -1.5. The new bus lane alters the bus utility. Mode shares once it "
       "opens?",
       "V", "[-0.4,-1.1,-1.5]", "alters"},
      {"Cycle lost time 12 s, critical flow ratios 0.28 and 0.31. The council has changed the lane layout. Optimum "
       "cycle length?",
       "y", "[0.28,0.31]", "changed"},
      {"Skid marks of 28 m on a level road. Friction 0.75 from the survey, before the resurfacing works last month. "
       "Initial speed?",
       "f", "0.75", "before the resurfacing"},
      {"Car at 70 km/h, pedestrian 40 m ahead, reaction 1.2 s; friction 0.7, until the hailstorm. Impact speed?", "f",
       "0.7", "until the hailstorm"},
      {"Grades are negative uphill in this report. 100 km/h, PRT 2.5 s, f 0.30, grade -3 %. Stopping sight distance?",
       "G", "-0.03", "negative uphill"},
      {"(downhill counts as positive) design speed 80 km/h, reaction 2 s, friction 0.35, G = +2 %. SSD?", "G", "0.02",
       "downhill counts as positive"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      // Lane changes are no change of the case; a time clause of words the model reads changes nothing.
      "Utilities car -0.4, bus -1.1, bike -1.5. Lane changes are common on this corridor. Mode shares?",
      "Car at 70 km/h, pedestrian 40 m ahead, reaction 1.2 s, friction 0.7, before braking. Impact speed?",
      // A sign convention that agrees with the reader's, or a grade signed only by its direction word.
      "(uphill positive) 100 km/h, PRT 2.5 s, f 0.30, grade +3 %. Stopping sight distance?",
      "(downgrades as positive) 100 km/h, PRT 2.5 s, f 0.30, grade 3 % downhill. Stopping sight distance?",
      // A sign word that ends a sentence signs nothing of the next one.
      "The grade there is negative. 3 % downhill, 100 km/h, PRT 2.5 s, f 0.30. Stopping sight distance?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A value said of another road user ("the car in front", "behind a truck
// that ...") fills only an input its words say is of that user (the
// leader's deceleration), never one of the driver asked about.
TEST(AnswerAgainstWords, AValueOfAnotherRoadUserFillsNoInputOfTheOneAsked) {
  const AskedBack cases[] = {
      {"The lead car stops hard at 8 m/s\u00B2. I am doing 80 km/h - how long is my braking distance?", "a",
       "\"8 m/s\u00B2\"", "lead car"},
      {"cruising at 90 km/h behind a truck that can stop at 6 m/s2, reaction 1.2 s. how far back do I stay?", "a",
       "\"6 m/s2\"", "truck"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "Both cars at 90 km/h, reaction time 1.8 s, the leader brakes at 7 m/s\u00B2, the follower at 5 m/s\u00B2. "
      "Minimum safe gap?",
      "A driver at 100 km/h sees a stopped truck 80 m ahead; reaction 1.5 s, friction 0.6. Impact speed?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A value whose own words tie it to another party, place or thing than the
// case asked ("green of the cross street", "an oncoming truck", "the
// trailer's mass", "payload", "the neighbouring signal", "the sag curve" beside
// a crest) fills no input of the case: asked back, naming those words. Where
// the question asks about that thing, or names the case's own thing so,
// the value is the case's.
TEST(AnswerAgainstWords, AValueOfAnotherThingThanTheCaseAskedIsAskedBack) {
  const AskedBack cases[] = {
      {"arrivals 600 veh/h, saturation 1800 veh/h, red 30 s; green of the cross street 40 s. uniform delay?", "g",
       "\"40 s\"", "cross street"},
      {"an oncoming truck does 90 km/h. I need to gain 40 m and can accelerate at 2 m/s2. how long does the pass take?",
       "v", "\"90 km/h\"", "oncoming truck"},
      {"the trailer's mass is 900 kg. cornering at 3.5 m/s2, CG height 0.55 m, track 1.5 m. load on the outer wheels?",
       "m", "\"900 kg\"", "trailer"},
      {"towing a 750 kg trailer, cornering at 4 m/s2. CG height 0.6 m, track 1.55 m. load on the car's outer wheels?",
       "m", "\"750 kg\"", "trailer"},
      {"van, payload 800 kg, 100 km/h on the level, Cd 0.35, frontal area 3.2 m2, Crr 0.01. total resistance?", "m",
       "\"800 kg\"", "payload"},
      {"lost time 10 s, flow ratios 0.28 and 0.31. cycle of the neighbouring signal 90 s. green splits here?", "C",
       "\"90 s\"", "neighbouring signal"},
      {"crest from +3 % to -2 %, length of the sag curve 150 m. available sight distance over the crest?", "L",
       "\"150 m\"", "sag curve"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "the car's mass 1400 kg, cornering at 4 m/s2, CG height 0.6 m, track 1.55 m. load on the outer wheels?",
      "a 750 kg trailer, cornering at 4 m/s2, trailer CG height 0.6 m, trailer track 1.55 m. load on the trailer's "
      "outer wheels?",
      "the truck's mass 20 t, 90 km/h up a 3 % grade, Cd 0.55, frontal 8.5 m2, Crr 0.008. total resistance?",
      "crest: +4 % to -3 %, the crest curve is 200 m long. sight distance over it?",
      "green for the cross street 35 s, red 45 s, arrivals 500 veh/h, saturation flow 1800 veh/h. uniform delay on "
      "the cross street?",
      // "freight" modifies the train; the next station is an end of the run between stations.
      "freight train 2000 t, brake force 600 kN from 80 km/h, Davis A 20 kN, B 400 N s/m, C 15 N s2/m2, level. "
      "braking distance?",
      "the next station is 1.8 km away; line speed 90 km/h, accel 1.1 m/s2, braking 1.0 m/s2. running time?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A qualifier that names another quantity holds the value back also where
// a place stands between it and the value ("mean speed on the link 55
// km/h"), where the name follows the value ("a 2 s time gap"), or where it
// is the other of words the input's names contrast ("pitch" or "roll" on the
// yaw inertia).
TEST(AnswerAgainstWords, AQualifierApartFromOrAfterTheValueHoldsItBack) {
  const AskedBack cases[] = {
      {"measured mean speed over the link 55 km/h, jam density 120 veh/km. Greenshields capacity?", "vf",
       "\"55 km/h\"", "mean speed"},
      {"speed 60 km/h, traffic runs at a 2 s time gap, deceleration 3.5 m/s2. amber time?", "t_r", "\"2 s\"",
       "time gap"},
      {"m 1400 kg, roll moment of inertia 600 kg m2, L 2.6 m, lf 1.1 m, Cf 70 kN/rad, Cr 80 kN/rad, 20 m/s. yaw "
       "natural frequency?",
       "Iz", "\"600 kg*m2\"", "roll"},
      {"pitch inertia 2200 kg m\u00B2, m 1450 kg, L 2.7 m, lf 1.2 m, Cf 75 kN/rad, Cr 85 kN/rad, 22 m/s. yaw "
       "natural frequency?",
       "Iz", "\"2200 kg*m\u00B2\"", "pitch"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "m 1500 kg, yaw moment of inertia 2500 kg m2, L 2.6 m, lf 1.1 m, Cf 80 kN/rad, Cr 90 kN/rad, 25 m/s. yaw "
      "natural frequency?",
      "free-flow speed on the link 95 km/h, jam density 140 veh/km. Greenshields capacity?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A value whose words are a measure of something none of the input's names
// nor its capability's words say ("verge width" as the sightline offset) is
// asked back.
TEST(AnswerAgainstWords, AValueNamedByWordsOfNothingOfItsInputIsAskedBack) {
  const AskedBack cases[] = {
      {"inside lane radius 250 m, verge width 3 m. how much sight distance is there past the hedge?", "M", "\"3 m\"",
       "verge width"},
      // What a plain "is" gives a part the input does not name is the part's own height, not the one asked.
      {"Minibus on a bend of 60 m radius; its track is 1.8 m and its luggage rack is 2.9 m above the ground. Speed at "
       "which it tips?",
       "h", "\"2.9 m\"", "luggage rack"},
      {"The truck's mirror was 2.1 m above the road, track 2.0 m, curve radius 80 m. Rollover speed?", "h", "\"2.1 m\"",
       "mirror"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "Curve radius 250 m (inside lane centreline); a wall stands 6 m from it on the inside. Available sight "
      "distance?",
      "inside lane radius 250 m, sightline offset 3 m. sight distance?",
      "Minibus on a bend of 60 m radius; its track is 1.8 m and its centre of gravity is 0.9 m above the ground. Speed "
      "at which it tips?",
      "The truck's CG was 1.6 m above the road, track 2.0 m, curve radius 80 m. Rollover speed?",
      "Quarter car: sprung mass 400 kg, unsprung 45 kg, tyre 200 kN/m, and the spring is 25 kN/m. Body natural "
      "frequency?",
      "The bus is 12 t, Cd 0.6, frontal area 8 m², speed 50 km/h. Total road load?",
      "Me plus bike is 90 kg, frontal area 0.5 m², drag coefficient 0.8, rolling resistance 0.005, speed 30 km/h. "
      "Power needed?",
  };
  for (const char* question : answered) expect_solved(question);
}

// "How far off the tangent" asks the offset from it, never the distance
// along it.
TEST(AnswerAgainstWords, AskedWordsOfAnotherResultAreNotAnsweredWithTheMainOne) {
  const char* const questions[] = {
      "transition spiral 100 m long into a 500 m radius curve. how far off the tangent is its end?",
      "spiral 60 m long into a 250 m radius: how far is the spiral's end off the tangent?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_NE(member(answer, "target"), "x") << question;
    } else {
      EXPECT_NE(member(answer, "message").find("off"), std::string::npos) << question << "\n" << member(answer, "message");
    }
  }
}

// The words that ask may qualify the result's noun after it ("in the
// congested regime"): a whole name of another result of its measure with a
// word the chosen result's names lack is asked back, never answered with the
// neighbour; the chosen result's own words are answered.
TEST(AnswerAgainstWords, AskedWordsThatNameAnotherResultWholeHoldTheAnswerBack) {
  const JsonValue congested = ask(
      "Greenshields with vf 90 km/h and kj 130 veh/km carries 2000 veh/h. What are the density and the speed in the "
      "congested regime?");
  if (member(congested, "outcome") == "SOLVED") {
    EXPECT_NE(member(congested, "target"), "k_1") << qv::json_write(congested);
  } else {
    EXPECT_NE(member(congested, "message").find("congested"), std::string::npos) << member(congested, "message");
  }
  const JsonValue uncongested =
      ask("Greenshields with vf 90 km/h and kj 130 veh/km carries 2000 veh/h. What is the density in the uncongested "
          "regime?");
  EXPECT_EQ(member(uncongested, "outcome"), "SOLVED") << member(uncongested, "message");
  EXPECT_EQ(member(uncongested, "target"), "k_1") << qv::json_write(uncongested);
  // Words of both results asked ask for both: the first is answered.
  expect_solved(
      "Body and wheel-hop natural frequencies of a quarter car: sprung mass 320 kg, unsprung mass 45 kg, spring 22 "
      "kN/m, tyre 190 kN/m?");
}

// The words said of a value in its own clause, before or after it, may name
// another quantity of the model in the input's measure by a word that tells
// the two apart ("saturation" flow, "arc" length, "yellow" time): the value is
// asked back, the message naming the word and the input. A name of the input
// itself, a synonym of it, or a generic name leave the value as read.
TEST(AnswerAgainstWords, AValueSaidAsAnotherQuantityOfItsMeasureIsAskedBack) {
  struct SaidAsAnother {
    AskedBack asked;     // the message quotes the word that names the other quantity
    const char* filled;  // and names the input the value would fill
  };
  const SaidAsAnother cases[] = {
      {{"90 km/h design, e 6 %, longitudinal (braking) friction 0.35. minimum radius?", "f", "0.35", "'braking"},
       "side friction factor"},
      {{"Minimum radius for 100 km/h, superelevation 8 %, braking friction 0.4?", "f", "0.4", "'braking"},
       "side friction factor"},
      {{"curve radius 350 m on the inside lane, the arc is 200 m long. how far back should the hedge be?", "S",
        "\"200 m\"", "'arc"},
       "sight distance"},
      {{"15-min survey counted at a rate of 480 veh/h. probability of exactly 2 arrivals during one red?", "t",
        "\"15 min\"", "'survey"},
       "interval length"},
      {{"arrivals 1000 veh/h at 18 veh/km, jam 145, discharge 1850 veh/h at 58 veh/km, yellow 4 s. max queue during "
        "red?",
        "r", "\"4 s\"", "'yellow"},
       "red time"},
      {{"Arrival flow 900 veh/h at 20 veh/km, jam density 150 veh/km, discharge 1800 veh/h at 60 veh/km, yellow time "
        "3.5 s. Longest queue?",
        "r", "\"3.5 s\"", "'yellow"},
       "red time"},
      {{"lane saturation flow 1800 veh/h. chance of a headway of 5 s or more?", "q", "\"1800 veh/h\"", "'saturation"},
       "traffic flow"},
      {{"Saturation flow of the lane is 1900 veh/h; probability that a gap exceeds 4 s?", "q", "\"1900 veh/h\"",
        "'saturation"},
       "traffic flow"},
      {{"40 spaces, stays 1.5 h on average; we see about 5 cars an hour turned away. what's the blocking probability?",
        "lam", "\"5 1/hour\"", "'turned"},
       "arrival rate"},
      {{"linear speed-density model. jam density 140 veh/km, average speed we observed in the peak was 62 km/h. "
        "capacity?",
        "vf", "\"62 km/h\"", "'average"},
       "free-flow speed"},
      {{"Greenshields: jam density 125 veh/km, average speed 58 km/h. Capacity?", "vf", "\"58 km/h\"", "'average"},
       "free-flow speed"},
      // A measure word after a length says which length it is.
      {{"the curve is 300 m long, e 6%, f 0.14. max safe speed?", "R", "\"300 m\"", "'long'"}, "curve radius"},
  };
  for (const SaidAsAnother& c : cases) {
    expect_asked_back(c.asked);
    const std::string message = member(ask(c.asked.question), "message");
    EXPECT_NE(message.find(std::string("not the ") + c.filled), std::string::npos) << c.asked.question << "\n" << message;
  }
  const char* const named_right[] = {
      // A synonym of the input, where the capability has one friction, and a generic name.
      "Design speed 100 km/h, friction factor 0.35, superelevation 6 %. Minimum radius?",
      "Minimum radius at 90 km/h, e 6 %, coefficient of friction 0.15?",
      "Minimum radius at 90 km/h, e 6 %, side friction coefficient 0.15?",
      "Skid marks 30 m on a level road, braking friction 0.7. How fast was the car going?",
      "Approach speed 100 km/h, deceleration 3.4 m/s2, reaction time 1 s, level. Yellow interval?",
      "Sight distance 200 m, inside lane radius 350 m. Middle ordinate?",
      "Flow 500 veh/h. Probability of a headway of at least 4 s?",
      "Traffic flow 600 veh/h. Probability of exactly 2 arrivals in a 20 s interval?",
      "Greenshields: free-flow speed 95 km/h, jam density 140 veh/km. What is the capacity?",
      "Arrival flow 900 veh/h at 20 veh/km, jam density 150 veh/km, discharge 1800 veh/h at 60 veh/km, red 40 s. "
      "Longest queue?",
      // A measure word that names the input's own length.
      "A crest curve 200 m long joins grades of +3% and -2%; sight distance available?",
      "Train 150 m long, approach 80 km/h, accel 1.0 m/s2, braking 1.1 m/s2, dwell 30 s. minimum headway?",
      "rollover: track width 1.8 m, CG 1.1 m high, radius 150 m. rollover speed?",
  };
  for (const char* question : named_right) expect_solved(question);
}

// The words the check reads as a value's name are those nearest it in its own
// phrase: not the next value's name its words run into ("between an upstream
// density of 30"), not the noun an article opens before it ("the effective
// green of a 90 s cycle"), not a heading a colon ends where the value names
// itself after its unit ("at a station: 400 ft trains"). Each is answered
// with its values where they stand; a word that names another quantity of the
// capability still holds a value back.
TEST(AnswerAgainstWords, EachValueIsNamedByTheWordsNearestItInItsOwnPhrase) {
  const question_tests::Solved cases[] = {
      {"What is the shockwave speed in a Greenshields stream with vf = 100 km/h and kj = 150 veh/km between an "
       "upstream density of 30 veh/km and a downstream density of 110 veh/km?",
       "transport_greenshields_shockwave", R"({"vf":"100 km/h","kj":"150 veh/km","k1":"30 veh/km","k2":"110 veh/km"})",
       "u"},
      {"How should the effective green of a 90 s cycle with 10 s total lost time be split between two phases with "
       "critical flow ratios 0.35 and 0.25?",
       "transport_signal_green_splits", R"({"C":"90 s","L":"10 s","y":[0.35,0.25]})", "g"},
      {"min headway at a station: 400 ft trains, 50 mph approach, accel 3 ft/s2, braking 3.5 ft/s2, 45 s dwell, 150 "
       "ft safety margin",
       "transport_rail_station_headway",
       R"({"v":"50 mph","a":"3 ft/s2","b":"3.5 ft/s2","L_t":"400 ft","t_d":"45 s","s_m":"150 ft"})", "h"},
  };
  question_tests::expect_solved(cases);
  const AskedBack held[] = {
      // "tangent" names the capability's distance along the tangent: no spiral length, said once.
      {"30 m along the spiral into a 250 m radius curve, tangent length 120 m. x and y?", "L_s", "\"120 m\"",
       "'tangent'"},
      // A capital right before a value is a symbol, and the words before it still name it.
      {"train braking distance 500 t at 120 kmh, brake force 350 kN, brake force A 6 kN B 120 kg/s C 10 kg/m", "A",
       "\"6 kN\"", "name the brake force"},
  };
  for (const AskedBack& c : held) expect_asked_back(c);
}

// A value whose own words give it another role, place, party, part or state
// than the input asked holds the answer back, naming those words: a verb of
// another rate before it ("can brake at"), a length measured from or past a
// place the input does not measure from, the other side of a road, another
// stop, a kind of road user the words that ask do not count, an emergency
// rate beside a comfortable one, a condition the present sets aside, a
// value of each of several parts of the whole asked, and the speed of a road
// user said to go at another speed than the driver asked about.
TEST(AnswerAgainstWords, AValueOfAnotherRolePlacePartyOrStateIsAskedBack) {
  const AskedBack cases[] = {
      {"the truck can brake at 5 m/s2; it merges from 50 to 90 km/h. length of the acceleration lane?", "a",
       "\"5 m/s2\"", "brake"},
      {"skid marks stop 20 m beyond the crosswalk; f = 0.6, level. speed of the car?", "d", "\"20 m\"",
       "beyond the crosswalk"},
      {"a fence 7 m back from the edge of the shoulder, inside lane centreline radius 300 m. sight distance available?",
       "M", "\"7 m\"", "from the edge"},
      {"radius to the outer edge of the pavement is 380 m, SSD 150 m. clearance needed from the inside lane?", "R",
       "\"380 m\"", "outer"},
      {"dwell at the depot is 5 min; minimum headway at the station Corvale? 70 km/h approach, accel 1.1, braking 1.2 "
       "m/s2, 120 m trains",
       "t_d", "\"5 min\"", "at the depot"},
      {"vf 100 km/h, kj 150 veh/km, downstream density 90 veh/km; the opposite direction carries 25 veh/km. shockwave "
       "speed on our side?",
       "k1", "\"25 veh/km\"", "opposite"},
      {"buses: 30 an hour on this street. probability of exactly 3 cars in 60 s?", "q", "\"30 1/hour\"", "buses"},
      {"approach 50 km/h, PRT 1.5 s; drivers can stop at 8 m/s2 in an emergency, but the comfortable rate is asked. "
       "amber time?",
       "a", "\"8 m/s2\"", "emergency"},
      {"bus, track 2.0 m; its CG is 1.2 m high when empty, but it's full of passengers now. rollover speed on a 120 m "
       "radius?",
       "h", "\"1.2 m\"", "now"},
      {"1500 kg, wheelbase 2.7 m, lf 1.2 m; front tyres 45 kN/rad each, rear tyres 50 kN/rad each. understeer "
       "gradient?",
       "C_f", "\"45 kN/rad\"", "each"},
      {"I braked at 7 m/s2 behind a bus doing 60 km/h, and I was going much faster than it. braking distance?", "v",
       "\"60 km/h\"", "behind a bus"},
      // Where a length is measured, said after it, names another span than the input's.
      {"Radius 250 m measured along the outside lane, stopping sight distance 140 m. Clearance from the inside lane "
       "centreline?",
       "R", "\"250 m\"", "outside"},
      {"38 m from the first tyre mark to where the van lay after rolling over; drag factor 0.7. Speed at the start of "
       "the skid?",
       "d", "\"38 m\"", "rolling"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "the car can accelerate at 2 m/s2; merging from 40 to 100 km/h, how long must the accel lane be?",
      "the car can brake at 6 m/s2 from 100 km/h. braking distance?",
      "How long should the amber light be on a 50 km/h street if drivers react in one second and are comfortable "
      "braking at 3 m/s\u00B2?",
      "skid marks 18 m long, f = 0.7, level road. initial speed?",
      // The skid measured, though the car rolled over after it.
      "Skid of 35 m, then the van rolled over; friction 0.65. Speed at the start of the skid?",
      "A horizontal curve has a radius of 400 m measured to the inside lane centreline and must provide a stopping "
      "sight distance of 180 m. Clearance?",
      "Passing a truck that runs at 80 km/h: the passing car starts at the same speed, accelerates at 1.5 m/s^2 and "
      "must gain 40 m on it. How far does the passing car travel?",
      "buses arrive at 12 an hour. probability of exactly 2 buses in 10 min?",
      "Metro trains 140 m long run at a line speed of 80 km/h, accelerate at 1.0 m/s^2 and brake at 1.2 m/s^2. The "
      "dwell time at the busiest station is 30 s. Determine the minimum headway at that station.",
      "Traffic runs at roughly 360 veh an hour. What's the chance that at least 3 vehicles arrive in a 20-second "
      "interval?",
      "clothoid: radius 400 m, spiral length Ls 90 m, s = 60 m from TS. offset y from the tangent there?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A value whose own words name a quantity the capability does not take (a
// gap between vehicles, a headway, the times vehicles left at) fills none of
// its inputs though its unit fits, and a road user a relative clause follows
// owns the value, not the one named inside that clause.
TEST(AnswerAgainstWords, AValueNamedAsAnotherQuantityOrOfAnotherPartyIsAskedBack) {
  const AskedBack cases[] = {
      {"Design speed 50 km/h, f = 0.35. The average gap between vehicles is 2.0 s. Stopping sight distance?", "t_r",
       "\"2.0 s\"", "gap between"},
      {"Road at 80 km/h, f 0.3, the headway here is 1.8 s. SSD?", "t_r", "\"1.8 s\"", "headway"},
      {"Arrivals at 0, 10, 25 and 40 s, one server; the vehicles left at 20, 30, 45 and 60 s. Mean wait?", "service",
       "[20,30,45,60]", "left at"},
      {"The truck that hit our car left 30 m of skid marks, f = 0.6. How fast was our car going?", "d", "\"30 m\"",
       "truck"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  const char* const answered[] = {
      "Design speed 50 km/h, f = 0.35, reaction time 2.0 s. Stopping sight distance?",
      "At 600 veh/h, what's the chance a gap between cars is 8 s or longer?",
      "Arrivals at 0, 10, 25 and 40 s, one server; service times 8, 9, 7 and 10 s. Mean wait?",
      "The truck left 30 m of skid marks that stopped short of our car, f = 0.6. How fast was the truck going?",
      "Our bus, which the car hit, left 20 m of skid marks, f = 0.7. How fast was our bus going?",
  };
  for (const char* question : answered) expect_solved(question);
}

// A supposed value replaces the stated value of its own place: the message
// names the speed of the road the supposition upgrades, wherever it stands
// in the list.
TEST(AnswerAgainstWords, ASupposedValueNamesTheStatedValueOfItsOwnPlace) {
  struct Replaced {
    const char* supposed;  // the road upgraded
    const char* stated;    // its speed as the message names it
  };
  const Replaced cases[] = {{"P\u2013Q", "stated 50 km/h"}, {"Q\u2013R", "stated 40 km/h"}, {"P\u2013R", "stated 70 km/h"}};
  for (const Replaced& c : cases) {
    const std::string question = std::string("Road network today: P\u2013Q 6 km at 50 km/h, Q\u2013R 4 km at 40 km/h, "
                                             "P\u2013R 11 km at 70 km/h (two-way). If ") +
                                 c.supposed + " were upgraded to 90 km/h, what would the travel time matrix be?";
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question;
    EXPECT_NE(member(answer, "message").find(c.stated), std::string::npos) << question << "\n" << member(answer, "message");
  }
}

// A terse question that asks in no other way than by its words ("avg wait",
// "y offset at end") is not answered with the capability's first result
// where a word names another result alone and none names the first; where
// the first is named too ("natural frequency and damping ratio"), or by its
// symbol, it is answered.
TEST(AnswerAgainstWords, ATerseQuestionNamingAnotherResultIsNotAnsweredWithTheFirst) {
  struct NamedResult {
    const char* question;
    const char* first;  // the capability's first result, never the answer
    const char* word;   // quoted where it is asked back
  };
  const NamedResult cases[] = {
      {"mm1 lam 400 veh/h mu 500 veh/h avg wait", "rho", "'wait'"},
      {"m/m/1 arrivals 400 veh/h service 500 veh/h mean wait", "rho", "'wait'"},
      {"buffer index times 30 34 31 40 36 min, free 25 min", "mean", "'buffer'"},
      {"clothoid R 250 m, Ls 70 m - y offset at s = 50 m", "x", "'y'"},
      {"clothoid R 250 Ls 70 y offset at end", "x", "'y'"},
  };
  for (const NamedResult& c : cases) {
    const JsonValue answer = ask(c.question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_NE(member(answer, "target"), c.first) << c.question << "\n" << qv::json_write(answer);
    } else {
      EXPECT_NE(member(answer, "message").find(c.word), std::string::npos) << c.question << "\n" << member(answer, "message");
    }
  }
  const char* const answered[] = {
      "m/m/1 arrivals 400 veh/h service 500 veh/h utilisation",
      "yaw natural frequency and damping ratio: m=1500 kg, Iz=2500 kg m\u00B2, L=2.7 m, lf=1.2 m, Cf=80 kN/rad, "
      "Cr=90 kN/rad, u=25 m/s",
      "D/D/1 signal red 30 s green 30 s arrivals 500 vph sat flow 1600 vph, max queue and time to clear",
      "fit greenshields: speeds 82 68 51 37 20 km/h, densities 15 32 55 75 98 veh/km",
  };
  for (const char* question : answered) expect_solved(question);
}

// The name of a value is read past the words that say who had it ("the
// density we observed was") and when ("peak-hour", one word joined to a
// unit): a density so named is no jam density; a jam density so named is.
TEST(AnswerAgainstWords, TheNameOfAValueIsReadPastWhoHadItAndWhen) {
  const AskedBack cases[] = {
      {"free flow 100 km/h, and the density they measured was 40 veh/km. greenshields capacity?", "kj",
       "\"40 veh/km\"", "density"},
      {"free flow 100 km/h, the rush-hour density 45 veh/km. greenshields capacity?", "kj", "\"45 veh/km\"",
       "rush-hour density"},
  };
  for (const AskedBack& c : cases) expect_asked_back(c);
  expect_solved("free flow 100 km/h, and the jam density they measured was 140 veh/km. greenshields capacity?");
}

// "How long does the queue get" asks how far the queue reaches, never how
// long it lasts; "how long does it last" and "how long does it take to get
// there" ask a time.
TEST(AnswerAgainstWords, HowLongAThingGetsIsNoTimeItLasts) {
  const char* const extents[] = {
      "How long will the queue grow if 3000 veh/h arrive at a section with a capacity of 3600 veh/h where a "
      "breakdown cuts capacity to 1500 veh/h for 20 minutes?",
      "How long does the queue get if 3200 veh/h arrive at a freeway section with a capacity of 4000 veh/h where "
      "an incident cuts capacity to 1800 veh/h for 30 minutes?",
  };
  for (const char* question : extents) {
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_NE(member(answer, "target"), "T") << question << "\n" << qv::json_write(answer);
    } else {
      EXPECT_NE(member(answer, "message").find("How long"), std::string::npos) << question << "\n" << member(answer, "message");
    }
  }
  expect_solved(
      "How long does the queue last if 3200 veh/h arrive at a freeway section with a capacity of 4000 veh/h where "
      "an incident cuts capacity to 1800 veh/h for 30 minutes?");
  expect_solved("How long does a car take to get from 40 to 100 km/h accelerating at 2 m/s2?");
}

// "how many" asks a count: a probability is never its answer, while "how many
// percent" asks a share.
TEST(AnswerAgainstWords, HowManyAsksACountNotAProbability) {
  const char* const counts[] = {
      "one drive-through window handles a car every 90 s on average and cars roll in at about 30 an hour - how many "
      "cars are usually lined up waiting?",
      "A toll plaza has 3 booths, each serving 400 veh/h at random, and 1000 veh/h arrive at random. How many "
      "vehicles wait in line on average?",
  };
  for (const char* question : counts) {
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") != "SOLVED") continue;
    EXPECT_EQ(member(answer, "target").rfind("P", 0), std::string::npos) << question << "\n" << qv::json_write(answer);
  }
}

}  // namespace
// "shock wave speed upstream 1500 veh/h": a word of the answered result that
// names the value after it is that value's name; the word before it names the
// result asked, so the other result is never given in its place.
TEST(AnswerAgainstWords, AResultNamedOnlyByAValuesNameIsAskedBack) {
  const char* const questions[] = {
      "shock wave speed upstream 1400 veh/h @ 20 veh/km, downstream 700 veh/h @ 85 veh/km",
      "MNL shares utilities car -0.6 bus -1.4 rail -1.0",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << member(answer, "message");
    EXPECT_NE(member(answer, "message").find("names the value after it"), std::string::npos) << member(answer, "message");
  }
  expect_solved("Shockwave speed with upstream flow 1400 veh/h, upstream density 20 veh/km, downstream flow 700 veh/h "
                "and downstream density 85 veh/km?");
}

// "fastest route A to D travel time": a result's name that closes the asked
// phrase after what it is asked of says which result of that thing is asked;
// joined by "and", or after an article, it is a result or a place of its own.
TEST(AnswerAgainstWords, AResultsNameClosingTheAskedPhraseIsNotAnsweredWithAnother) {
  const char* const questions[] = {
      "quickest route A to E travel time: roads A-B 6 km, B-E 9 km, A-C 4 km, C-E 12 km; speeds 50, 70, 40, 100 km/h",
      "fastest route from B to E travel time? roads B-C 3 km, C-E 7 km, B-D 5 km, D-E 4 km, speeds 60, 90, 50, 40 "
      "km/h",
      // The closing name holds a word of the answered result's ("route") and is still another's.
      "roads A-B 5 km, B-E 6 km, A-C 3 km, C-E 9 km; speeds 40, 80, 30, 90 km/h. fastest route A to E route length?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("close the asked phrase"), std::string::npos) << member(answer, "message");
  }
  expect_solved("Speed-density observations were 80 km/h at 20 veh/km, 60 km/h at 45 veh/km and 40 km/h at 70 veh/km. "
                "Fit the Greenshields model and determine the free-flow speed and the jam density.");
  expect_solved("Roads A-B 10 km at 60 km/h, B-C 8 km at 40 km/h, A-C 20 km at 90 km/h. Compute the matrix of shortest "
                "travel times between all the places.");
}

}  // namespace transport
