// A value the question says is of another case than the one asked (another
// state or version of it, another road user or stream, such cases in
// general, another quantity of its kind, another stretch), or a curve's
// grades written without a sign, fills no input: it is asked back, and the
// same question said of the asked case itself is solved.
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

TEST(ValuesOfAnotherCase, AreAskedBackNamingWhoseTheyAre) {
  struct Case {
    const char* question;
    const char* doubted;       // the input the value would have filled
    const char* reason_holds;  // a piece of the reason said beside it
  };
  const Case cases[] = {
      // A state of the case: the asked one is said by a clause of no value.
      {"f = 0.75 on dry asphalt. It was raining that night. Skid marks 25 m. Initial speed?", "f", "is of 'dry'"},
      // A day of the week is a state of the traffic.
      {"On weekdays the ramp carries 360 veh/h. What is the probability of exactly 2 arrivals in 20 s on a Sunday?",
       "q", "is of 'weekdays'"},
      // A stream: the asked one is said where the question asks.
      {"Southbound flow is 900 veh/h. What is the probability that a northbound headway exceeds 5 s?", "q",
       "is of 'Southbound'"},
      // A road user: the one asked about is the subject of the asking words.
      {"The truck left 30 m of skid marks; drag factor 0.65. How fast was the motorcycle going?", "d", "is of 'truck'"},
      // A value said of such cases in general.
      {"Saturation flow on lanes like this is typically 1900 veh/h. Arrivals 500 veh/h, red 40 s, green 30 s. "
       "Average uniform delay?",
       "s", "in general"},
      // Another quantity of the input's kind, named so by the value's own words.
      {"Overall height 2.9 m, track 1.8 m, curve radius 120 m, superelevation 4%. At what speed would the van roll over?",
       "h", "Overall height"},
      {"Discharge headway at the stop line is 2.2 s; conflicting flow 600 veh/h, critical gap 6.0 s. Capacity of the "
       "minor approach?",
       "t_f", "Discharge headway"},
      // Another stretch between named places than the one asked.
      {"Stations P to R are 2.4 km apart; line speed 80 km/h, accel 1.1, brake 1.2 m/s². Running time from Q to R?", "D",
       "not of the stretch asked"},
      // Grades of a curve written without signs are read as rising alike.
      {"Crest curve joining grades of 4% and 1.5%, stopping sight distance 180 m. Minimum length?", "g2",
       "sign is not written"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted).find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

// A value said of another mode than the observations it stands beside, a
// limit set on a quantity rather than its value, and a length measured from
// another party than the input's are each asked back, whatever the wording.
TEST(ValuesOfAnotherCase, AValueOfAnotherModeALimitOrAnotherPartysLengthIsAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;
    const char* message_holds;
  };
  const Case cases[] = {
      // The observations are the car's; the lone time is another mode's.
      {"Car travel times in the evening peak (min): 24, 27, 22, 30, 35, 26. By train the trip takes 18 min. Buffer "
       "index and planning time index?",
       "t_free", "said of 'train'"},
      {"Car trip times observed (min): 12, 15, 14, 19, 22, 13, 16; the bus does it in 11 min. Planning time index?",
       "t_free", "said of 'bus'"},
      // A limit the question sets what is done against bounds the speed; it is not the speed reached.
      {"A tram accelerates from rest at 1.2 m/s² towards cruising speed; the line's speed limit is 70 km/h, but trams "
       "rarely reach it. How far does it travel while accelerating?",
       "v2", "'limit'"},
      {"From a standstill a truck accelerates at 0.6 m/s² to its cruising speed. The road's limit is 90 km/h; however, "
       "loaded trucks cruise slower. Time to accelerate?",
       "v2", "'limit'"},
      // The clearance lies between the passing and the opposing vehicle, not the one passed.
      {"Passing speed 100 km/h, speed difference 16 km/h, acceleration 0.7 m/s², t1 = 4.2 s, t2 = 10.5 s; I pull in "
       "30 m in front of the car I passed. Passing sight distance?",
       "d3", "whom it is measured from"},
      {"Overtaking at 85 km/h, 14 km/h faster than the lorry, a = 0.6 m/s², t1 = 3.8 s, t2 = 9.5 s; I move back over "
       "25 m ahead of the lorry I passed. PSD?",
       "d3", "whom it is measured from"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.message_holds), std::string::npos) << c.question << "\n" << member(answer, "message");
    EXPECT_NE(reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
  }
}

// A value whose own words give it to another party (one on foot, another
// mode), place (another road, another surface), day or version than the case,
// or make it another quantity of its unit (the wind's speed, a carried load,
// a heater's power, a peak, a percentile, a queue's crawl, a pulling-away
// rate, a sideways clearance), fills no input: it is asked back.
TEST(ValuesOfAnotherCase, ValuesNamedOfAnotherPartyPlaceStateOrQuantityAreAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;
    const char* message_holds;
  };
  const Case cases[] = {
      // A party on foot where the case is one of vehicles.
      {"Approach demand 450 veh/h, saturation flow 1900 veh/h, green 35 s; the pedestrian red at the zebra is 50 s. "
       "Average delay per vehicle?",
       "r", "pedestrian"},
      {"Conflicting flow 500 veh/h, follow-up time 3.4 s, and pedestrians crossing here need a critical gap of 6 s. "
       "Capacity of the side street?",
       "t_c", "pedestrians"},
      // Another mode than the one the other values are of.
      {"Trams run at 60 km/h, accel 1.0 m/s², braking 1.1 m/s², 35 m long. Buses dwell 20 s at the shelter over the "
       "road. Minimum headway?",
       "t_d", "said of 'Buses'"},
      // Another road, surface or day than the case asked or given by the other values.
      {"Main road: reaction 2 s, friction 0.33. Traffic on the side street runs at 40 km/h. Stopping sight distance on "
       "the main road?",
       "v", "said of 'side street'"},
      {"Tyre marks 30 m on the gravel car park; the tarmac lane beside it has friction 0.65. Initial speed?", "f",
       "said of 'tarmac'"},
      {"Speeds logged on Friday: 40, 32, 25, 15 km/h. Densities counted on Tuesday: 30, 45, 60, 85 veh/km. Fit "
       "Greenberg to the Friday traffic.",
       "densities", "said of 'Tuesday'"},
      // An old version, named by its sentence's subject or set against the asker's new one.
      {"Vans arrive at the inspection bay 2 per hour. The old inspection rig, scrapped last month, did 4 vans per hour; "
       "the new one hasn't been timed yet. Average time a van spends in the bay now?",
       "mu", "said of 'old'"},
      {"Lost time 10 s, flow ratios 0.25 and 0.40. The existing timing uses a 100 s cycle but we're redesigning it and "
       "the new one isn't settled. Green times?",
       "C", "said of 'existing'"},
      // Another quantity of the input's unit.
      {"A 9 t truck, Cd 0.7, frontal area 7 m², facing a 30 km/h headwind. Total road load?", "v", "headwind"},
      {"Electric van 3.5 t, Cd 0.35, frontal area 4 m², the heater draws 5 kW. What is its top speed?", "P", "heater"},
      {"Minibus carrying 1200 kg of passengers, 90 kW, from 20 to 60 km/h, Cd 0.5, frontal area 5 m². Time to "
       "accelerate?",
       "m", "passengers"},
      {"The spec sheet gives a peak of 3.8 m/s² for the scooter. Distance from 10 to 40 km/h at her normal "
       "acceleration?",
       "a", "peak"},
      {"15th percentile speeds 70, 62, 50, 41 km/h at densities 12, 25, 40, 55 veh/km. Fit Underwood.", "speeds",
       "percentile"},
      {"Jam density 130 veh/km, upstream 30 veh/km, downstream 100 veh/km; vehicles in the queue move at 10 km/h. "
       "Shockwave speed?",
       "vf", "queue"},
      {"Approach 60 km/h, reaction 1.2 s; vehicles pull away from the line at 2.5 m/s². Yellow interval?", "a", "pull"},
      {"Overtaking at 90 km/h, 16 km/h faster than the bus, accel 0.7 m/s², 4.5 s initial manoeuvre, 11 s in the "
       "opposing lane, side clearance 2 m. PSD?",
       "d3", "side clearance"},
      // A count of which only some are at work.
      {"Ferry terminal with 5 ticket windows, only some of them open on Sundays. Sunday arrivals 150 veh/h, each "
       "window serves 60 veh/h. Average wait on a Sunday?",
       "c", "only some"},
      // A length measured of the thing the link's subject names.
      {"The lorry that skidded is 9.5 m long; drag factor 0.75. How fast was it going when it started to skid?", "d",
       "The lorry"},
      // Another force of the unit, named before the thing it is of; a height of a thing of its own.
      {"Freight train of 2 000 t at 80 km/h, tractive effort of the locomotive 300 kN, Davis A 20 kN, B 400 N·s/m, "
       "C 10 N·s²/m². Braking distance?",
       "F_b", "tractive effort"},
      {"Box truck on a 90 m ramp: track 1.9 m, floor height 1.1 m. Rollover speed?", "h", "floor height"},
      // A length said of a road user measures it, not the distance to gain.
      {"Passing a 12 m bus at 60 km/h, my car accelerates at 1.5 m/s². Time needed to overtake?", "s", "bus"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.message_holds), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
}

TEST(ValuesOfAnotherCase, TheAskedCasesOwnValuesAreSolved) {
  const char* const questions[] = {
      // The state named twice is the same one.
      "f = 0.75 on dry asphalt, and the road was dry that night. Skid marks 25 m. Initial speed?",
      "Northbound flow is 900 veh/h. What is the probability that a northbound headway exceeds 5 s?",
      "On Sundays the ramp carries 360 veh/h. What is the probability of exactly 2 arrivals in 20 s on a Sunday?",
      "The truck left 30 m of skid marks; drag factor 0.65. How fast was the truck going?",
      // A length to another road user lies between the two: it is of neither alone.
      "Driving at 90 km/h, a motorcyclist sees a stalled truck 60 m ahead; reaction 1.5 s, friction 0.6. At what "
      "speed does the motorcycle hit the truck?",
      // An input said of the other road user itself takes its value.
      "A van following a bus at 50 km/h must gain 30 m relative to the bus, accelerating at 1.4 m/s². How far does the "
      "van travel while overtaking?",
      "Stations P to R are 2.4 km apart; line speed 80 km/h, accel 1.1, brake 1.2 m/s². Running time from R to P?",
      "A crest curve joins a +4% grade and a -1.5% grade; stopping sight distance 180 m. Minimum length?",
      // The observations and the lone time are of one mode; a clearance named as such is the input's.
      "Car travel times in the peak (min): 24, 27, 22, 30, 35, 26. With no traffic the car trip takes 18 min. "
      "Planning time index?",
      "A tram accelerates from rest at 1.2 m/s² to 70 km/h. How far does it travel while accelerating?",
      // A limit nothing is set against is the speed driven.
      "From a standstill a truck accelerates at 0.6 m/s² up to the 90 km/h limit. Time to accelerate?",
      "Passing speed 100 km/h, speed difference 16 km/h, acceleration 0.7 m/s², t1 = 4.2 s, t2 = 10.5 s, clearance to "
      "the opposing vehicle 30 m. Passing sight distance?",
      // The day, surface, version and mode named alike all through are the case's.
      "Speeds on Monday: 30, 24, 18, 12 km/h. Densities on Monday: 40, 55, 70, 95 veh/km. Fit Greenberg to Monday's "
      "traffic.",
      "Skid marks 25 m on the cobbled yard, friction of the cobbles 0.55. Speed at the start?",
      "The old plan ran a 120 s cycle and we keep it. Lost time 12 s, flow ratios 0.30 and 0.35. Green times?",
      "Trams at 50 km/h, accel 1.1 m/s², braking 1.2 m/s², 40 m long, tram dwell 25 s. Minimum headway?",
      "The skid marks it left are 18 m long; drag factor 0.7. How fast was it going when the skid began?",
      "Ferry terminal with 5 ticket windows, all open on Sundays. Sunday arrivals 150 veh/h, each window serves 60 "
      "veh/h. Average wait on a Sunday?",
      // The input's own name before the thing it is of, and a height named as the input's.
      "Freight train of 2 000 t at 80 km/h, brake force of the train 300 kN, Davis A 20 kN, B 400 N·s/m, C 10 "
      "N·s²/m². Braking distance?",
      "Box truck on a 90 m ramp: track 1.9 m, CG height 1.1 m. Rollover speed?",
      "Passing a bus at 60 km/h, my car accelerates at 1.5 m/s² and must gain 30 m. Time needed to overtake?",
  };
  expect_each_solved(questions);
}

// A value whose own clause names another sense or version of its quantity
// than the input's: a rate the verb says is braking (a manner word between
// verb and "at" changes nothing), a side friction filled as the friction of
// braking, an older version set against the new one asked, a timetabled
// time filled as the free-flow time, an anti-roll bar's stiffness as the
// tyre's. Each is asked
// back naming the words; the same question said of the input's own sense or
// version is solved.
TEST(ValuesOfAnotherCase, AValueOfAnotherSenseOrVersionIsAskedBack) {
  struct Case {
    const char* question;
    const char* message_holds;
  };
  const Case cases[] = {
      {"Trucks pulling out of the depot onto the ring road brake comfortably at 2.5 m/s². How long must the merge lane "
       "be for them to get from 30 to 80 km/h?",
       "'brake'"},
      {"Buses brake gently at 1.5 m/s²; from 20 to 60 km/h, how long is the acceleration lane?", "'brake'"},
      {"The slip road curve was designed with a side friction of 0.2. Vans leave the motorway at 100 km/h and must "
       "be down to 50 km/h by the curve, level. Braking distance?",
       "'side friction'"},
      {"Our older vans have Cd 0.45; the new electric ones haven't been tested. For a new van at 3 t, frontal area "
       "4.2 m², coasting from 90 to 60 km/h, how far does it roll?",
       "old"},
      // A timetabled or scheduled time is what is planned, not the free-flow time.
      {"Depot to the quay, last eight runs (min): 31, 35, 29, 40, 33, 38, 30, 36. The scheduled slot is 28 min. "
       "Planning time index?",
       "'scheduled'"},
      {"Runs (min): 22, 25, 21, 30, 24, 27. The trip is timetabled at 20 min. Travel time index?", "'timetabled'"},
      // A named part's stiffness is not the tyre's.
      {"Sprung mass 350 kg, unsprung 40 kg, spring 22 000 N/m, anti-roll bar 15 000 N/m. Wheel-hop frequency?",
       "'anti-roll bar'"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.message_holds), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  const char* const solved[] = {
      "Trucks pulling out of the depot accelerate comfortably at 2.5 m/s². How long must the merge lane be for them "
      "to get from 30 to 80 km/h?",
      "A car at 90 km/h brakes hard at 6 m/s². Braking distance?",
      "Vans leave the motorway at 100 km/h and must be down to 50 km/h by the curve, friction 0.3, level. Braking "
      "distance?",
      "Our newer vans have Cd 0.45. For one at 3 t, frontal area 4.2 m², coasting from 90 to 60 km/h, how far does it "
      "roll?",
      "Depot to the quay, last eight runs (min): 31, 35, 29, 40, 33, 38, 30, 36. At free flow the run takes 28 min. "
      "Planning time index?",
      "Sprung mass 350 kg, unsprung 40 kg, spring 22 000 N/m, tyre 160 000 N/m. Wheel-hop frequency?",
  };
  expect_each_solved(solved);
}

// A value its own clause says is of one state, size or role (brakes when
// new, a tank when full, the 15-inch tyre, the leading driver) where another
// clause, one a word of contrast opens included, says the case is another:
// asked back naming both. The same values said of the case itself, and a
// contrast of two values of the same thing, are solved.
TEST(ValuesOfAnotherCase, AValueOfAnotherStateSizeOrRoleIsAskedBack) {
  struct Case {
    const char* question;
    const char* message_holds;
  };
  const Case cases[] = {
      {"Skid marks 30 m. The tyres grip at 0.85 when new, but these ones were worn out. Speed at the start of the "
       "skid?",
       "'worn'"},
      {"Box truck: track 1.9 m, CG height 1.6 m when fully loaded; it was empty that day. Curve radius 80 m. "
       "Rollover speed?",
       "'empty'"},
      {"Sprung 380 kg, unsprung 45 kg, spring 28 kN/m. Tyre stiffness 240 kN/m is given for the 15-inch tyre; the "
       "van runs on 17-inch ones. Wheel-hop frequency?",
       "'17-inch'"},
      {"1400 kg, L 2.6 m, lf 1.1 m, Cf 85 kN/rad; Cr 90 kN/rad is for the winter tyres but summer tyres were on the "
       "rear. Understeer gradient?",
       "'summer'"},
      {"Both at 70 km/h, leader 7 m/s², follower 6 m/s². The one reaction time on record, 1.1 s, is for the "
       "leading driver. Safe gap?",
       "'leading'"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.message_holds), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  const char* const solved[] = {
      "Skid marks 30 m. The tyres grip at 0.85 when new, and these were new. Speed at the start of the skid?",
      "Box truck: track 1.9 m, CG height 1.6 m when fully loaded; it was fully loaded that day. Curve radius 80 m. "
      "Rollover speed?",
      "Sprung 380 kg, unsprung 45 kg, spring 28 kN/m, tyre 240 kN/m for the 17-inch tyre the van runs on. Wheel-hop "
      "frequency?",
      "1400 kg, L 2.6 m, lf 1.1 m, Cf 85 kN/rad; Cr 90 kN/rad with the winter tyres that were on the rear. "
      "Understeer gradient?",
      "Both at 70 km/h, leader 7 m/s², follower 6 m/s². The following driver's reaction time is 1.1 s. Safe gap?",
      // A contrast between two values of one thing states no other case.
      "How far back should I stay behind the car in front at 100 km/h if I need 1.5 s to react, and it can lose 8 "
      "m/s of speed each second when it brakes hard but my old car only 6?",
      "Cars turn up at random, about one every 6 minutes, and a wash takes 5 minutes on average but varies a lot. "
      "How long do I wait in line?",
  };
  expect_each_solved(solved);
}

// A value said at another time or in another state than the case asked
// (another season or surface, time of day, an old part replaced, before a
// change, a feature switched off, one direction of two, a speed at another
// moment, a total of which the input is a part) no longer fills the input.
TEST(ValuesOfAnotherTime, AreAskedBackNamingTheWords) {
  struct Case {
    const char* question;
    const char* doubted;
    const char* reason_holds;
  };
  const Case cases[] = {
      // A state of another group than the one the words that ask name.
      {"In winter the side friction is only 0.12. Radius 300 m, superelevation 5%. Max safe speed on a dry road?", "f",
       "is of 'winter'"},
      // A clock time names a part of the day.
      {"Evening flow on the ramp is 900 veh/h. Probability of a headway over 4 s at 10:30 pm?", "q", "is of 'Evening'"},
      {"Flow is 1500 veh/h in the afternoon. Chance of a gap longer than 5 s at 6 am?", "q", "is of 'afternoon'"},
      {"Peak-hour flow on the main road is 1800 veh/h. What's the probability of a gap longer than 6 s in the "
       "off-peak?",
       "q", "is of 'Peak-hour'"},
      {"Last year the ramp carried 900 veh/h. What's the probability of a gap longer than 5 s this year?", "q",
       "is of 'Last year'"},
      // The old one where the new one is asked, or the asker has fitted another.
      {"The existing signal runs a 100 s cycle with 10 s lost time, flow ratios 0.25 and 0.35. What are the greens "
       "under the proposed timing?",
       "C", "is of 'existing'"},
      {"Sprung 300 kg, unsprung 40 kg, tyre 200000 N/m, damper 1400 N·s/m. The old spring was 22000 N/m; we've "
       "installed a softer one. Body transmissibility at 1.5 Hz?",
       "k_s", "is of 'old'"},
      {"The original damper was 1600 N·s/m; a replacement is fitted now. Sprung 320 kg, unsprung 45 kg, spring 25000 "
       "N/m, tyre 180000 N/m. Body transmissibility at 2 Hz?",
       "c_s", "is of 'original'"},
      // One direction where the question takes both.
      {"The right turn crosses two-way traffic. Westbound flow 500 veh/h; the other direction was not counted. "
       "Critical gap 6.5 s, follow-up 3.2 s. Capacity of the right turn?",
       "q", "Westbound"},
      // Another mode of the same family, and the moment before an opening where after it is asked.
      {"In comfort mode the damper gives 1 400 N·s/m. Sprung 320 kg, unsprung 40 kg, spring 22 000 N/m, tyre 190 000 "
       "N/m. Body transmissibility at 2 Hz in sport mode?",
       "c_s", "comfort"},
      {"Before the new gate lane opens, 100 trucks/h arrive; the gate clears a fixed 160 trucks/h. Mean wait after it "
       "opens?",
       "lam", "'Before'"},
      // A rise said of the value's case changes it.
      {"The portal clears a fixed 140 trucks/h. Today 80 arrive each hour, but arrivals will rise when the ferry link "
       "starts. Mean wait?",
       "lam", "is changed"},
      // Before a change.
      {"Before the resurfacing the friction was 0.45; it hasn't been tested since. Skid marks 30 m. Initial speed?", "f",
       "before a change"},
      {"Prior to the resurfacing the drag factor was 0.5. Skid marks 28 m. How fast was the car going?", "f",
       "before a change"},
      // A feature switched off, a present set against the value.
      {"The driver-assist reacts in 0.3 s, but it was disabled that day. 80 km/h, friction 0.6, obstacle 50 m ahead. "
       "Impact speed?",
       "t_r", "is changed"},
      {"Unladen the van weighs 2000 kg, but now it's loaded with tools. Cornering at 4 m/s², CG 0.8 m high, track 1.7 "
       "m. Load transfer?",
       "m", "is changed"},
      // A speed at another moment than the one the words that ask start from.
      {"The bus was still doing 25 km/h when it struck the bollard, braking at 5 m/s² throughout. What distance would "
       "it have needed from its initial speed to stop?",
       "v", "another moment"},
      // A year other than the one the words that ask name, a list's too.
      {"Mean speed in the 2019 survey was 50 km/h, reaction 2 s, f = 0.35. What is the SSD in 2030?", "v",
       "is of 2019"},
      {"Productions 1000, 600; attractions 900, 700; beta 0.1 exponential. Travel times on the 2021 network are [[5, "
       "14], [14, 6]] min. 2028 trip table?",
       "costs", "is of 2021"},
      // What is available where what is needed is asked.
      {"Curve radius 200 m; 6 m of clearance to the fence is available. What sight distance is needed?", "M",
       "is of 'available'"},
      // A rate of slowing where the question gains speed.
      {"The tram slowed into the platform at 1.2 m/s². Accelerating away from rest, how far until it's back at 50 "
       "km/h?",
       "a", "rate of slowing"},
      // A flow made from a headway keeps the day its headway is said of.
      {"On Saturday one car passes every 15 s. Chance of a headway over 6 s on Tuesday morning?", "q",
       "is of 'Saturday'"},
      // A supposed change that gives no value of its own: the stated values are of the case it replaces.
      {"Each truck takes a fixed 90 s at the weighbridge today and 30 trucks/h arrive. If we install a faster scale, "
       "what would the mean wait become?",
       "mu", "case the question replaces"},
      {"A single cashier serves 50 customers/h; 40 arrive per hour. What would the mean wait be if the till were "
       "upgraded?",
       "lam", "case the question replaces"},
      // A speed placed after braking is not the end of a run with no braking of its own.
      {"Van 2200 kg, Cd 0.35, A 3 m², coasting from 90 km/h; it hit the kerb at 25 km/h after the driver braked hard. "
       "Coasting distance?",
       "v2", "after braking"},
      // A total of which the input is a part, named by the sentence's subject.
      {"The whole stopping distance, reaction included, was 60 m. Drag factor 0.7. How fast was the car going when it "
       "started to skid?",
       "d", "stopping distance"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted).find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(ValuesOfAnotherTime, TheAskedTimesOwnValuesAreSolved) {
  const char* const questions[] = {
      "In winter the side friction is only 0.12. Radius 300 m, superelevation 5%. What's the max safe speed on the curve "
      "in winter?",
      "Flow on this road is 1200 veh/h in the morning peak. What's the chance of a gap of at least 6 s at 8 am?",
      "Peak hour flow on the main road is 1800 veh/h. What's the probability of a gap longer than 6 s in the peak "
      "hour?",
      "The proposed timing has a 100 s cycle with 10 s lost time, flow ratios 0.25 and 0.35. What are the greens "
      "under the proposed timing?",
      "Westbound flow 500 veh/h, critical gap 6.5 s, follow-up 3.2 s. Capacity of the minor approach?",
      "Since the resurfacing the friction is 0.45. Skid marks 30 m. Initial speed?",
      "What braking distance does a car need from its initial speed of 80 km/h, braking at 6 m/s²?",
      "Line speed 120 km/h; 400 t, brake force 380 kN, Davis A 6000 N, B 120 N·s/m, C 8 N·s²/m². Braking distance "
      "from the line speed?",
      // The mode or moment asked is the one the value is said of; a moment asked says nothing of a state.
      "In sport mode the damper gives 1 400 N·s/m. Sprung 320 kg, unsprung 40 kg, spring 22 000 N/m, tyre 190 000 "
      "N/m. Body transmissibility at 2 Hz in sport mode?",
      "After the new gate lane opens, 100 trucks/h arrive; the gate clears a fixed 160 trucks/h. Mean wait after it "
      "opens?",
      "Police measured skid marks of 38 metres on dry asphalt with a friction coefficient of 0.7. How fast was the car "
      "going before it skidded?",
      // The year, state or motion asked is the one the value is said of.
      "Design speed in 2019 was 50 km/h, reaction 2 s, f = 0.35. What is the 2019 SSD?",
      "Travel times on the 2024 network are [[5, 14], [14, 6]] min. Productions 1000, 600; attractions 900, 700; beta "
      "0.1 exponential. 2024 trip table?",
      "Curve radius 200 m; 6 m of clearance to the fence is available. How much sight distance is available?",
      "The tram accelerates away from rest at 1.2 m/s². How far until it's back at 50 km/h?",
      // A change the supposition denies leaves the case stated.
      "Each truck takes a fixed 90 s at the weighbridge and 30 trucks/h arrive. If nothing changes, what would the mean "
      "wait be?",
      // A flow made from a headway on the day asked; a speed before braking.
      "On Saturday one car passes every 15 s. Chance of a headway over 6 s on Saturday?",
      "Van 2200 kg, Cd 0.35, A 3 m², coasting from 90 km/h to 25 km/h before the driver braked. Coasting distance?",
      // The same number said of both motions is not told apart by its words.
      "stations 1 mile apart, max speed 55 mph, accel 3 mph/s, decel 3 mph/s. stop-to-stop running time?",
      // The asked result is the stopping distance the capability computes.
      "What is the total stopping distance at 60 km/h with a 1.5 s reaction time and a deceleration of 3.4 m/s²?",
  };
  expect_each_solved(questions);
}

}  // namespace
}  // namespace transport
