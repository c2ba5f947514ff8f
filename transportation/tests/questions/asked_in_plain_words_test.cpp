// The words that ask reach the result they name: a result's everyday words
// are its own, function words and pronouns ("am", "st", "next",
// "resulting") name no result, the first of several blanks leads, and a
// question that names only its capability asks for the main result. Where
// the words name another result, or more than one fits, it is asked back.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::AskedResult;
using question_tests::ask;
using question_tests::expect_asked_results;
using question_tests::member;

// A result said as people say it reaches that result, never the main one
// the words do not name.
TEST(AskedInPlainWords, EverydayWordsReachTheResultTheyName) {
  const AskedResult cases[] = {
      {"My commute took 41, 44, 39, 52, 47, 43 and 60 minutes this month; with empty roads it is 35 minutes. How "
       "long should I allow to arrive on time nearly every day?",
       "transport_travel_time_reliability", "t95"},
      {"Traffic flows at 720 veh/h at random. What proportion of headways are longer than 6 seconds?",
       "transport_headway_probability", "P_ge"},
      {"Two trucks run at 80 km/h. The leader brakes at 7 m/s², the follower reacts in 1.5 s and brakes at 5 m/s². "
       "What is the minimum initial spacing to avoid a collision?",
       "transport_safe_following_gap", "gap"},
      {"Two zones produce 600 and 400 trips and attract 500 and 500 trips; travel times [[6, 14], [12, 5]] min; "
       "exponential deterrence with beta 0.1. Doubly constrained gravity model: trip table?",
       "transport_gravity_model", "trips"},
  };
  expect_asked_results(cases);
}

// A function word or a pronoun is read as a word, never as an asked symbol or
// a result's qualifier; "st" is a street, as on a map.
TEST(AskedInPlainWords, FunctionWordsNameNoResult) {
  const AskedResult cases[] = {
      {"I'm doing 50 mph when a deer steps out 200 ft ahead. Reaction 1.2 s, friction 0.65, level road. How fast am "
       "I going when I reach the spot?",
       "transport_impact_speed", "v_impact"},
      {"minor st cap, major flow 650 veh/h, tc 6.4 s, tf 3.4 s", "transport_gap_acceptance_capacity", "c"},
      {"I need a 5 second gap to turn out, and the main road carries 600 cars an hour at random. What are my "
       "chances the next gap is at least that long?",
       "transport_headway_probability", "P_ge"},
      {"Greenshields with a free-flow speed of 90 km/h and a jam density of 130 veh/km: upstream density 35 veh/km "
       "meets a downstream density of 95 veh/km. Find the speed of the resulting shock wave.",
       "transport_greenshields_shockwave", "u"},
  };
  expect_asked_results(cases);
}

// Of several blanks after the values the first written leads, whether a comma
// parts them or not; a symbol after a qualifier closing the question asks it.
TEST(AskedInPlainWords, TheFirstBlankLeadsAndAQualifiedSymbolAsks) {
  const AskedResult cases[] = {
      {"m_s=350 kg, m_u=40 kg, k_s=25 kN/m, k_t=220 kN/m → f_body=? f_wheel=?", "transport_quarter_car_frequencies",
       "f_body"},
      {"m_s=350 kg, m_u=40 kg, k_s=25 kN/m, k_t=220 kN/m → f_wheel=? f_body=?", "transport_quarter_car_frequencies",
       "f_wheel"},
      {"sag curve -3% to +4%, headlight sight dist 140 m, min L?", "transport_sag_curve_headlight", "L"},
  };
  expect_asked_results(cases);
}

// A heading, or a sentence of its own, that names only the capability asks
// for its main result, though other words describe the values beside them.
// A word of another result leaves the result to be asked.
TEST(AskedInPlainWords, NamingOnlyTheCapabilityAsksItsMainResult) {
  const AskedResult cases[] = {
      {"passing sight dist: passer avg 55 mph, 10 mph faster than the truck, accel 1.5 mph/s, t1 4 s, t2 10 s, "
       "clearance 200 ft",
       "transport_passing_sight_distance", "PSD"},
      {"A base-year trip matrix has rows (120, 60) and (90, 150). Future origin totals are 220 and 280 and "
       "destination totals are 250 and 250. Balance the matrix using the Furness method.",
       "transport_furness_balancing", "trips"},
  };
  expect_asked_results(cases);
  const char* other_result = "passing sight dist: passer avg 55 mph, 10 mph faster than the truck, accel 1.5 mph/s, "
                             "t1 4 s, t2 10 s, clearance 200 ft, opposing car";
  const JsonValue answer = ask(other_result);
  EXPECT_FALSE(member(answer, "outcome") == "SOLVED" && member(answer, "target") == "PSD")
      << other_result << "\n" << qv::json_write(answer);
}

// A result named in everyday words ("the longest anyone waits", "top safe
// speed", "distance covered", "what does the braking distance come to") reaches the capability whose result the words
// describe.
TEST(AskedInPlainWords, EverydayNamesOfAResultReachItsCapability) {
  const AskedResult cases[] = {
      {"what does the braking distance come to at 60 mph with a deceleration of 11.2 ft/s^2?",
       "transport_braking_distance", "d"},
      {"what does the max flow come to for a freeway lane with vf = 65 mph and kj = 190 veh/mi under Greenshields?",
       "transport_greenshields_capacity", "q_max"},
      {"cars reach the gate at 0, 5, 9, 30 and 33 seconds and each takes 8 seconds to get through. what is the "
       "longest anyone has to wait?",
       "transport_fifo_queue_simulation", "max_wait"},
      {"0.14 for side friction, 8 % for the banking, and a 250 m radius: top safe speed in km/h?",
       "transport_curve_safe_speed", "v_kmh"},
      {"Train of 250 t accelerating from 30 to 80 km/h up a 1 % grade: F_max 200 kN, P 2.5 MW, Davis 3000 N / 40 N "
       "s/m / 5 N s²/m². Distance covered?",
       "transport_train_acceleration", "d"},
  };
  expect_asked_results(cases);
}

// The everyday names stay with their result: a result asked in words of
// another keeps its own ("how fast does the shockwave move" is its speed, not
// its direction), and a question of another field does not compute however
// its asked words are put.
TEST(AskedInPlainWords, EverydayNamesPullNoOtherQuestion) {
  const AskedResult cases[] = {
      {"upstream 1500 vph at 25 veh/km, downstream 1000 vph at 100 veh/km. how fast does the shockwave move",
       "transport_shockwave_speed", "u_ms"},
  };
  expect_asked_results(cases);
  for (const char* other_field : {"A flywheel spins up from rest to 3000 rpm in 12 s. What does its angular "
                                  "acceleration come to?",
                                  "What does the head loss come to in a 0.2 m pipe 300 m long carrying 2 m/s of water?",
                                  "A steel bolt of 12 mm is torqued to 80 N m. How tight can the joint be clamped?"}) {
    const JsonValue answer = ask(other_field);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << other_field << "\n" << qv::json_write(answer);
  }
  // Two results asked, the route first: the time a later question asks is not the one answered alone.
  const char* route_first = "quickest way for my lorries from Depot to Port? roads Depot-North 12km @60kph, "
                            "Depot-Ring 5km @50, Ring-North 9km @100, North-Port 7km @70, Ring-Port 15km @90. travel time?";
  const JsonValue answer = ask(route_first);
  EXPECT_FALSE(member(answer, "outcome") == "SOLVED" && member(answer, "target") == "time")
      << route_first << "\n" << qv::json_write(answer);
}

// A question word asks a kind of quantity ("how likely": a probability, "how
// many": a count, "how many ... an hour": a rate, "worth": money, "how much
// room": a distance, "how many times a second": a frequency): of the
// capability's results, the one of that kind, or the one of them the other
// words of the clause name ("in the system", "the wheel").
TEST(AskedInPlainWords, AQuestionWordAsksItsKindOfQuantity) {
  const AskedResult cases[] = {
      {"Traffic of 500 veh/h arrives at random. How likely is a headway of at least 6 s?",
       "transport_headway_probability", "P_ge"},
      {"Poisson arrivals at 360 veh/h. What are the chances of exactly 2 cars in 30 s?", "transport_poisson_arrivals",
       "P_n"},
      {"single server M/M/1, arrivals 90 per hour, service 120 per hour. How likely is it that nobody is there?",
       "transport_mm1_queue", "P0"},
      {"one toll booth, M/M/1, arrivals 4 per minute, service 5 per minute. how many cars are in the system?",
       "transport_mm1_queue", "L"},
      {"Erlang B car park: 15 spaces, 12 cars/h arrive, mean stay 1 h. how many drivers an hour are turned away?",
       "transport_erlang_b_blocking", "lost_per_h"},
      {"Erlang B car park with 12 spaces, 10 cars an hour at random, mean stay 50 min. How often is a driver turned "
       "away?",
       "transport_erlang_b_blocking", "P_block"},
      {"logsum benefit: utilities before car -0.5, bus -1.8; after car -0.5, bus -1.2; cost coefficient -0.25 per "
       "dollar. how much is that worth to each traveller?",
       "transport_logsum_user_benefit", "dCS"},
      {"How much room does a car need to slow from 100 down to 60 km/h when the road grip is 0.4?",
       "transport_speed_reduction_distance", "d"},
      {"quarter car: wheel 45 kg, body 380 kg, spring 25000 N/m, tyre 210000 N/m. how many times a second does the "
       "wheel bounce?",
       "transport_quarter_car_frequencies", "f_wheel"},
  };
  expect_asked_results(cases);
  // Two counts, the number waiting and the number in the system, and the words name neither: asked back.
  const char* two_counts = "M/M/1 booth, arrivals 4 per minute, service 5 per minute. how many cars are there?";
  const JsonValue answer = ask(two_counts);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << two_counts << "\n" << qv::json_write(answer);
}

}  // namespace
}  // namespace transport
