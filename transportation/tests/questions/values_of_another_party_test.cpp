// A value whose own words give it to another party, place or reference than
// the one asked (the lorry in front of the asker, the passenger's reaction,
// the upstream signal, another garage, the tractor alone, a length from the
// bumper or the shoulder's edge, a stretch to the depot) leaves the input it
// would fill missing: it is asked back naming those words, and the same
// question said of the asked one is solved.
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

TEST(ValuesOfAnotherParty, AreAskedBackNamingWhoseTheyAre) {
  struct Case {
    const char* question;
    const char* doubted;       // the input the value would have filled
    const char* reason_holds;  // the words the message names
  };
  const Case cases[] = {
      // Another party placed against the asker, or named by a mark before its word.
      {"The lorry in front of me was doing 70 km/h when its brake lights came on. My car can brake at 7 m/s². What's my "
       "braking distance?",
       "v", "in front of me"},
      {"The van behind us was at 60 km/h. Our car brakes at 6 m/s². What's our braking distance?", "v", "behind us"},
      {"Both at 110 km/h. The lead driver has a reaction time of 1.5 s; the lead car brakes at 7 m/s², mine at 6 m/s². "
       "What's the minimum safe gap for me?",
       "t_r", "lead driver"},
      {"The downstream junction has 12 s total lost time. Ours runs two phases, flow ratios 0.30 and 0.25. Webster cycle "
       "for ours?",
       "L", "downstream junction"},
      // Another place named by a mark after its word.
      {"The junction up the road runs a 100 s cycle. Ours is timed independently, lost time 10 s, flow ratios 0.30 and "
       "0.25. What greens do we get?",
       "C", "junction up the road"},
      {"The signal further along has 12 s total lost time. Ours runs two phases, flow ratios 0.30 and 0.25. Webster "
       "cycle for ours?",
       "L", "signal further along"},
      // A third person's own value where the asker asks of themself.
      {"My passenger tested her reaction time at 0.9 s on an app. I'm the one driving, at 100 km/h, friction 0.35. "
       "What's my stopping sight distance?",
       "t_r", "her reaction"},
      {"My wife drives; her reaction time is 1.2 s. I'm at 90 km/h, friction 0.35. What's my stopping sight distance?",
       "t_r", "her reaction"},
      // A count of another kind of road user than the one asked, named by its unit.
      {"About 800 pedestrians an hour cross at this point. Probability of exactly 3 cars arriving in 20 s?", "q",
       "pedestrians"},
      // Another place than the asker's own.
      {"Our lot by the station has 80 spaces and gets 40 arrivals per hour. At the downtown garage the average stay is 2 "
       "h. Chance our lot is full?",
       "mu", "downtown garage"},
      // Another place than the one asked at.
      {"SSD 130 m. The curve is compound: 400 m radius at the start, tightening further on where the rock cut is. "
       "Clearance needed at the rock cut?",
       "R", "at the start"},
      {"SSD 120 m. The radius is 300 m at the bridge and less beyond it. Offset needed at the tunnel mouth?", "R",
       "at the bridge"},
      // A place later in the value's clause, marked as another than the case's.
      {"Skid marks 24 m. A drag factor of 0.7 was found at the next junction; the crash site itself was not tested. "
       "Initial speed?",
       "f", "next"},
      {"Skid marks 31 m. Friction 0.75 came from a test on the opposite lane. Initial speed?", "f", "opposite"},
      // A part said apart from the whole that moves.
      {"The tractor unit alone weighs 8 t and it's pulling a loaded 40-foot trailer. 80 km/h, Cd 0.65, frontal area 10 "
       "m². Total resistance?",
       "m", "alone"},
      {"The car by itself weighs 1300 kg; it's towing a caravan. 90 km/h, Cd 0.35, frontal area 2.2 m². Total "
       "resistance?",
       "m", "by itself"},
      // A part measured apart from the vehicle's own mass: that mass may leave it out.
      {"Our tractor unit weighs 8.5 t and hauls a 40 ft container at 80 km/h, Cd 0.62, frontal area 10 m², Crr "
       "0.006. Total resistance?",
       "m", "container"},
      {"My car weighs 1300 kg and tows a 6 m caravan at 90 km/h, Cd 0.35, frontal area 2.2 m². Total resistance?", "m",
       "caravan"},
      {"A 24 t container sits on the chassis; truck at 80 km/h, Cd 0.6, frontal area 9.8 m². Total road load of the "
       "vehicle?",
       "m", "container"},
      {"I weigh 75 kg and I'm freewheeling on my road bike. Cd 0.9, frontal area 0.45 m², Crr 0.005. How long to slow "
       "from 40 to 20 km/h?",
       "m", "I weigh"},
      // A length from another reference than the input's.
      {"1500 kg, wheelbase 2.7 m, CG 0.55 m high and 2.1 m behind the front bumper. Braking at 9 m/s², how much load "
       "moves to the front axle?",
       "l_f", "front bumper"},
      {"Curve radius 250 m along the inside lane centreline. A noise wall stands 8 m beyond the edge of the inside paved "
       "shoulder. How much sight distance is left?",
       "M", "edge of the inside paved shoulder"},
      // A length from another end than the stretch asked.
      {"The depot is 4.2 km from station B; station A lies somewhere between them. Line speed 90 km/h, accel 1.0 m/s², "
       "braking 0.9 m/s². Running time from A to B?",
       "D", "depot"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(ValuesOfAnotherParty, TheAskedOnesOwnValuesAreSolved) {
  const char* const questions[] = {
      "I was doing 70 km/h when the lorry in front of me braked. My car can brake at 7 m/s². What's my braking distance?",
      "Both at 110 km/h. My reaction time is 1.5 s; the lead car brakes at 7 m/s², mine at 6 m/s². What's the minimum "
      "safe gap for me?",
      "My reaction time is 0.9 s. I'm driving at 100 km/h, friction 0.35. What's my stopping sight distance?",
      // A third person's value where the words that ask ask of no one's own case.
      "The design driver is elderly; his reaction time is 2.5 s. Speed 90 km/h, friction 0.35. Can you tell me the "
      "stopping sight distance?",
      "The design driver is elderly; his reaction time is 2.5 s. Speed 90 km/h, friction 0.35. What stopping sight "
      "distance do we need?",
      "About 800 cars an hour pass this point. Probability of exactly 3 cars arriving in 20 s?",
      "Our lot by the station has 80 spaces and gets 40 arrivals per hour. At our lot the average stay is 2 h. Chance "
      "our lot is full?",
      "SSD 120 m. The radius is 300 m at the tunnel mouth. Offset needed at the tunnel mouth?",
      "Skid marks 24 m. A drag factor of 0.7 was found on the crash lane itself. Initial speed?",
      "Skid marks 24 m. A drag factor of 0.7 was measured at the scene, near the next junction. Initial speed?",
      "With me on it the bike weighs 85 kg and I'm freewheeling. Cd 0.9, frontal area 0.45 m², Crr 0.005. How long to "
      "slow from 40 to 20 km/h?",
      // A mark before a quantity, or before no party, says where the case's own value is.
      "Crash blocks one lane: upstream demand 3200 veh/h, normal capacity 4000 veh/h, capacity during the closure 2000 "
      "veh/h, lane cleared after 30 min. Longest queue?",
      "A clothoid transition 120 m long leads from the tangent into a circular curve of 500 m radius. Offset from the "
      "tangent at a point 80 m along the spiral?",
      // The input's own reference, however it is written.
      "A 1400 kg car with a 2.6 m wheelbase and its CG 1.1 m behind the front axle brakes at 7 m/s²; CG 0.55 m high. "
      "How much load moves to the front axle?",
      "When my 1300 kg car brakes hard at 8 m/s², with the centre of mass 0.5 m high and 1.1 m behind the front wheels "
      "on a 2.6 m wheelbase, how much weight moves onto the front?",
      "R = 320 m, building 7.5 m from the inside lane centre line. Sight distance?",
      "A retaining wall stands 8 m from the centre of the inside lane on a 300 m radius curve. Available sight distance?",
      "Station B is 4.2 km from station A. Line speed 90 km/h, accel 1.0 m/s², braking 0.9 m/s². Running time from A to "
      "B?",
      // Going up the road is how the case moves, not where another place is.
      "A truck climbing up the road at 40 km/h decelerates at 0.5 m/s². How far until it stops?",
      // A part's word that names the kind of vehicle, and a length of the vehicle itself.
      "A 40 t container truck at 80 km/h, Cd 0.62, frontal area 10 m², Crr 0.006. Total resistance?",
      "A 40 t truck 16 m long at 80 km/h, Cd 0.62, frontal area 10 m², Crr 0.006. Total resistance?",
      "Our junction runs a 100 s cycle, lost time 10 s, flow ratios 0.30 and 0.25. What greens do we get?",
  };
  expect_each_solved(questions);
}

// A place called by its name ("at Birch Lane", "at the Maple Avenue site") is
// another place where the words that ask call theirs by another name, even
// as the kind of place is the same; the list said there is of that place. A
// state named by the first piece of a hyphened word ("wet-weather") is the
// value's state as much as one written apart.
TEST(ValuesOfAnotherParty, APlaceByAnotherNameOrAStateInAHyphenedWordIsAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;
    const char* reason_holds;
  };
  const Case cases[] = {
      {"Spot speeds at Birch Lane: 38, 42, 40, 44 km/h. Space-mean speed at Cedar Lane?", "speeds", "Birch Lane"},
      {"Radar at the Maple Avenue site logged 61, 58, 66, 63 km/h. What is the space-mean speed at the Pine Avenue "
       "site?",
       "speeds", "Maple Avenue"},
      {"Wet-weather deceleration 4.5 m/s². How far to stop from 60 km/h on a dry road?", "a", "Wet-weather"},
      {"Snow-day deceleration 2.5 m/s², and the road is dry now. How far to stop from 60 km/h on the dry road?", "a",
       "Snow-day"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

// The words that ask place what they ask after any preposition of place
// ("on the ramp curve"); a value is placed by "at", or by "onto"/"into" a
// place it goes to: a value said at another place is asked back, and the
// same value said of the asked place, or of what it stands on, is read.
TEST(ValuesOfAnotherParty, AValueAtAPlaceNamedByAnyPrepositionOfPlaceIsOfThatPlace) {
  const char* const elsewhere[] = {
      "Ramp curve radius 55 m, f = 0.18. Vehicles leave the ramp onto the access road at 50 km/h. Superelevation "
      "needed on the ramp curve?",
      "Ramp curve radius 55 m, f = 0.18. Cars merge from the ramp into the access road at 50 km/h. Superelevation "
      "needed on the ramp curve?",
  };
  for (const char* question : elsewhere) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, "v"), "<none>") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("access road"), std::string::npos) << question;
  }
  const char* const here[] = {
      "Ramp curve radius 55 m, f = 0.18. Vehicles leave the access road onto the ramp at 50 km/h. Superelevation "
      "needed on the ramp curve?",
      "Ramp curve radius 55 m, f = 0.18. Vehicles go on the ramp at 50 km/h. Superelevation needed on the ramp curve?",
      "A car leaves 41 m of skid marks on a level asphalt road with a friction coefficient of 0.72. Determine the "
      "speed at the start of the skid.",
      "At 1500 veh/h on the port access road, with free-flow speed 80 km/h and jam density 125 veh/km, what speed do "
      "we get on the congested side?",
  };
  expect_each_solved(here);
}

TEST(ValuesOfAnotherParty, TheSameNamedPlaceOrHyphenedStateAsAskedIsSolved) {
  const char* const questions[] = {
      "Spot speeds at Birch Lane: 38, 42, 40, 44 km/h. Space-mean speed at Birch Lane?",
      "Spot speeds at Birch Lane were 38, 42, 40, 44 km/h. Space-mean speed?",
      "Spot speeds 38, 42, 40, 44 km/h at Birch Lane. Space-mean speed at Birch Lane?",
      "Radar at the Maple Avenue site logged 61, 58, 66, 63 km/h. What is the space-mean speed at the Maple Avenue "
      "site?",
      "Wet-weather deceleration 4.5 m/s². How far to stop from 60 km/h on a wet road?",
      "Wet-weather deceleration 4.5 m/s². At 60 km/h in the rain, how far to stop?",
  };
  expect_each_solved(questions);
}


// The words that ask name one of a family (a kind of road user after the
// helping verb, a structure, an ordinal, a thing told by its letter or by
// the word before its kind, a load state), or the input's meaning does, and the value's own clause names
// another of the same family: the value is that other's and is asked back,
// naming both.
TEST(ValuesOfAnotherParty, AValueOfAnotherOfTheFamilyAskedIsAskedBack) {
  struct Case {
    const char* question;
    const char* doubted;
    const char* value_of;  // the words, as typed, the message says the value is of
    const char* asked_of;  // and those it says are asked
  };
  const Case cases[] = {
      {"The bus was doing 60 km/h when it pulled out. Our van brakes at 5 m/s². What stopping distance will our van "
       "need?",
       "v", "bus", "van"},
      {"Trucks climb the ramp at 40 km/h; it has a 150 m radius and 6% banking. How much side friction do the cars "
       "use?",
       "v", "Trucks", "cars"},
      {"In the tunnel the jam density is 140 veh/km. The viaduct's free-flow speed is 90 km/h. Greenshields capacity "
       "of the viaduct?",
       "kj", "tunnel", "viaduct"},
      {"Three bends follow each other. The second has a radius of 250 m. On the third, e = 6% and f = 0.14. Safe "
       "speed on the third?",
       "R", "second", "third"},
      {"Spot speeds at gate C: 44, 47, 51, 49, 46 km/h. Gate D is past the toll plaza. Median speed at gate D?",
       "speeds", "gate C", "gate D"},
      {"Laden lorries pull away at 0.6 m/s². How far do empty lorries take to reach 60 km/h from rest?", "a", "Laden",
       "empty"},
      {"The car decelerates at 3 m/s² in eco mode. How far does it take to stop from 50 km/h in sport mode?", "a",
       "eco", "sport"},
      // Modes the terms do not know are told apart by the question's own words.
      {"The car decelerates at 3 m/s² in valet mode. How far does it take to stop from 50 km/h in track mode?", "a",
       "valet mode", "track mode"},
      // The case asked named by the clause that opens the asking sentence.
      {"On the morning shift trucks reach the gate at about 30 an hour. During the evening shift, what's the chance of "
       "no more than 2 trucks in a 10-minute window?",
       "q", "morning", "evening"},
      // The input's meaning names the member it is of ("traffic on the main road").
      {"Side road demand is 210 veh/h with a critical gap of 6 s and a follow-up time of 3 s. What capacity does the "
       "side road offer?",
       "q", "Side road", "main road"},
      // A version: the words the held value is said of, either way round.
      {"Our older tractors have Cd 0.7; the new aero units haven't been measured yet. For a new unit at 40 t, frontal "
       "area 9.5 m², coasting from 80 to 50 km/h, how far does it roll?",
       "C_D", "older", "new"},
      {"The newer tractors have a drag coefficient of 0.55. For one of the older tractors at 40 t, frontal area 9.5 "
       "m², coasting from 80 to 50 km/h, how far does it roll?",
       "C_D", "newer", "older"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    const std::string message = member(answer, "message");
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(message.find(std::string("said of '") + c.value_of + "', and the question asks of '" + c.asked_of + "'"), std::string::npos)
        << c.question << "\n" << message;
  }
}

// The value and the words that ask of the same one of the family, or a list
// whose entries are each of their own member, are solved.
TEST(ValuesOfAnotherParty, AValueOfTheFamilyMemberAskedIsSolved) {
  const char* const questions[] = {
      "Our van was doing 60 km/h when the bus in front braked. Our van brakes at 5 m/s². What stopping distance will "
      "our van need?",
      "Trucks climb the ramp at 40 km/h; it has a 150 m radius and 6% banking. How much side friction do the trucks "
      "use?",
      "In the tunnel the jam density is 140 veh/km and the free-flow speed is 90 km/h. Greenshields capacity of the "
      "tunnel?",
      "Three bends follow each other. The third has a radius of 250 m, e = 6% and f = 0.14. Safe speed on the third?",
      "Spot speeds at gate C: 44, 47, 51, 49, 46 km/h. Gate D is past the toll plaza. Median speed at gate C?",
      "Empty lorries pull away at 0.9 m/s². How far do empty lorries take to reach 60 km/h from rest?",
      "Utilities: car -0.9, train -1.1, coach -1.8. What fraction will take the train?",
      "The car decelerates at 3 m/s² in eco mode. How far does it take to stop from 50 km/h in eco mode?",
      "On the evening shift trucks reach the gate at about 30 an hour. During the evening shift, what's the chance of "
      "no more than 2 trucks in a 10-minute window?",
      "Trucks reach the gate at about 30 an hour. During the evening shift, what's the chance of no more than 2 trucks "
      "in a 10-minute window?",
      // The value named by the input's own words, beside the member its clause names.
      "Capacity of the side road where the main road carries 600 veh/h, critical gap 6.5 s, follow-up 3.5 s?",
      "Side road capacity, major 700 veh/h, tc 6.5 s, tf 3.5 s",
      "Capacity of a stop-controlled minor approach crossing a major flow of 800 veh/h, critical gap 6.2 s, follow-up "
      "time 3.3 s?",
  };
  expect_each_solved(questions);
}

// Of two road users each with a value of the same quantity, each input whose
// meaning names a role (the leader, the follower, the passing vehicle) takes
// the value said of the one in that role: the asker and the one the question
// asks about ("I", "my old car", "our sweeper", "the one behind") follow, and
// the one named after "behind", ahead or in front, or "it", is followed,
// whichever is said first. The same words with the roles swapped swap the values.
TEST(ValuesOfAnotherParty, EachRoleTakesTheValueSaidOfTheOneInIt) {
  using question_tests::Solved;
  const Solved cases[] = {
      {"How far back should I stay behind the car in front at 100 km/h if I need 1.5 s to react, and it can lose 8 "
       "m/s of speed each second when it brakes hard but my old car only 6?",
       "transport_safe_following_gap", R"js({"v":"100 km/h","t_r":"1.5 s","a_l":"8 m/s/(second)","a_f":"6 m/s/(second)"})js", "gap"},
      {"How much gap should our sweeper keep behind the lead truck at 50 km/h if the driver needs 1.5 s to react, the "
       "truck can brake at 6 m/s² and the sweeper only at 4 m/s²?",
       "transport_safe_following_gap", R"({"v":"50 km/h","t_r":"1.5 s","a_l":"6 m/s²","a_f":"4 m/s²"})", "gap"},
      {"How much gap should our sweeper keep behind the lead truck at 50 km/h if the driver needs 1.5 s to react, the "
       "sweeper can brake at 6 m/s² and the truck only at 4 m/s²?",
       "transport_safe_following_gap", R"({"v":"50 km/h","t_r":"1.5 s","a_l":"4 m/s²","a_f":"6 m/s²"})", "gap"},
      {"How far back should a truck stay behind a car at 90 km/h if the car can brake at 7 m/s², the truck only at 5 "
       "m/s², and the truck driver needs 1 s to react?",
       "transport_safe_following_gap", R"({"v":"90 km/h","t_r":"1 s","a_l":"7 m/s²","a_f":"5 m/s²"})", "gap"},
      {"How far back should a bus driver stay behind a car at 50 mph, if the car slams on its brakes at 7 m/s², the "
       "bus can only brake at 4.5 m/s² and the driver takes 1.5 seconds to react?",
       "transport_safe_following_gap", R"({"v":"50 mph","t_r":"1.5 seconds","a_l":"7 m/s²","a_f":"4.5 m/s²"})", "gap"},
      // A bare value said of one after the other's value is in its unit.
      {"How far back should I stay behind a car at 110 km/h if I take 1.2 s to react and it can brake at 9 m/s² but "
       "mine only manages 7?",
       "transport_safe_following_gap", R"({"v":"110 km/h","t_r":"1.2 s","a_l":"9 m/s²","a_f":"7 m/s²"})", "gap"},
      {"How far back should I stay behind a car at 110 km/h if I take 1.2 s to react and I can brake at 9 m/s² but "
       "it only manages 7?",
       "transport_safe_following_gap", R"({"v":"110 km/h","t_r":"1.2 s","a_l":"7 m/s²","a_f":"9 m/s²"})", "gap"},
      {"on a 90 km/h road, if the car ahead slams on 8 m/s2 and I can only do 6.5, with 1.2 s to react, how far back "
       "should I stay?",
       "transport_safe_following_gap", R"({"v":"90 km/h","t_r":"1.2 s","a_l":"8 m/s2","a_f":"6.5 m/s2"})", "gap"},
      // "The one behind", and a clause after "and" that shares its subject.
      {"Two cars both at 100 km/h. Front one slams the brakes on at 8 m/s², the one behind takes 1.5 s to react and "
       "can only brake at 6.5 m/s². How far back should the rear one have been to avoid a hit?",
       "transport_safe_following_gap", R"({"v":"100 km/h","t_r":"1.5 s","a_l":"8 m/s²","a_f":"6.5 m/s²"})", "gap"},
      {"Two cars both at 100 km/h. The one behind brakes at 8 m/s², the front one at 6.5 m/s² and the rear driver "
       "reacts in 1.5 s. Minimum gap?",
       "transport_safe_following_gap", R"({"v":"100 km/h","t_r":"1.5 s","a_l":"6.5 m/s²","a_f":"8 m/s²"})", "gap"},
      // "We", "our", and the one named after "follows" or "following"; the asker who only places the other ("ahead
      // of me") says nothing of whose the value is.
      {"Our bus follows a car at 50 km/h. The car can stop at 7 m/s², our bus only at 4 m/s²; driver reaction 1.5 s. "
       "Safe following distance?",
       "transport_safe_following_gap", R"({"v":"50 km/h","t_r":"1.5 s","a_l":"7 m/s²","a_f":"4 m/s²"})", "gap"},
      {"We're behind a lorry at 70 km/h. It brakes at 5 m/s², we brake at 6.5 m/s², reaction 1 s. How much gap?",
       "transport_safe_following_gap", R"({"v":"70 km/h","t_r":"1 s","a_l":"5 m/s²","a_f":"6.5 m/s²"})", "gap"},
      {"Following a loaded truck at 80 km/h in my car: the truck can slow by 4.5 m/s² but my car by 8. I react in 1.2 "
       "s. Safe gap?",
       "transport_safe_following_gap", R"({"v":"80 km/h","t_r":"1.2 s","a_l":"4.5 m/s²","a_f":"8 m/s²"})", "gap"},
      {"At 100 km/h, the car ahead of me can brake at 8 m/s² while mine manages 6.5; I react in 1.3 s. Minimum safe "
       "gap?",
       "transport_safe_following_gap", R"({"v":"100 km/h","t_r":"1.3 s","a_l":"8 m/s²","a_f":"6.5 m/s²"})", "gap"},
      // The passing one's speed, and how much faster than the one passed it goes.
      {"What passing sight distance does a car need to get by one of our trucks if it passes at 85 km/h, 15 km/h "
       "faster than the truck, accelerating at 0.65 m/s² for 4 s, then spends 10 s in the opposing lane with 60 m "
       "clearance?",
       "transport_passing_sight_distance",
       R"({"v":"85 km/h","m_diff":"15 km/h","a":"0.65 m/s²","t1":"4 s","t2":"10 s","d3":"60 m"})", "PSD"},
      // The one followed named after "following" with no words of its own: the verb after it is the subject's.
      {"A car following a truck at 70 km/h accelerates at 1.2 m/s² and must gain 40 m on it. Find the time required "
       "to complete the overtaking.",
       "transport_overtaking_manoeuvre", R"({"v":"70 km/h","a":"1.2 m/s²","s":"40 m"})", "t"},
  };
  question_tests::expect_solved(cases);
}

// A value said of a road user in no role of the capability (one behind the
// asked one, where the asked one follows; one ahead of the one followed; one
// the question names as neither) fills no input, whatever role order would
// give it: the question is asked back.
TEST(ValuesOfAnotherParty, AValueOfAThirdRoadUserIsAskedBack) {
  struct Case {
    const char* question;
    const char* value;  // the third one's, as the answer's inputs would hold it
  };
  const Case cases[] = {
      {"Our insured braked at 6 m/s²; the car BEHIND him (not the one in front) braked at 5 m/s². All at 100 km/h, "
       "his reaction 1.4 s. What gap should he have kept to the car in front?",
       R"("5 m/s²")"},
      {"Our insured braked at 6 m/s²; the car behind him braked at 5 m/s². All at 100 km/h, his reaction 1.4 s. What "
       "gap should he have kept to the car in front?",
       R"("5 m/s²")"},
      {"At 100 km/h I need 1.5 s to react and my car brakes at 6 m/s²; the van behind me brakes at 4 m/s². How far "
       "back should I stay behind the car in front?",
       R"("4 m/s²")"},
      {"All at 100 km/h, she reacts in 1.4 s and brakes at 6 m/s², the estate following her at 5 m/s². Minimum safe "
       "following gap?",
       R"("5 m/s²")"},
      {"We follow a truck at 80 km/h. A van behind us brakes at 5 m/s², we brake at 6 m/s², reaction 1 s. Safe gap?",
       R"("5 m/s²")"},
      // One ahead of the one followed, one beside the asker, one the question names for neither.
      {"The car in front of the truck ahead of me brakes at 9 m/s², I brake at 6 m/s², reaction 1 s, 90 km/h. Safe "
       "gap?",
       R"("9 m/s²")"},
      {"I follow a bus at 60 km/h; the bus brakes at 5 m/s², a cyclist beside me at 3 m/s². Reaction 1 s. Minimum gap?",
       R"("3 m/s²")"},
      {"How much gap should our sweeper keep behind the lead truck at 50 km/h if the driver needs 1.5 s to react, the "
       "van can brake at 6 m/s² and the sweeper only at 4 m/s²?",
       R"("6 m/s²")"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    for (const char* input : {"a_l", "a_f"}) {
      EXPECT_NE(question_tests::input_of(answer, input), c.value) << c.question << "\n" << qv::json_write(answer);
    }
  }
}

}  // namespace
}  // namespace transport
