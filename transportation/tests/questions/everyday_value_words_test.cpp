// A value is named by the everyday words people say it with: an adverb names
// what its adjective names ("normally": the normal capacity), a verb what its
// -ing form in an input's meaning names ("arrive", "come"), and a count "every
// hour" is a rate after its verb as after its noun. A form names an input
// only: it raises no doubt that the words before a value describe a result.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kBottleneck = "transport_bottleneck_queue";
constexpr const char* kUniformDelay = "transport_signal_queue_uniform_delay";

TEST(EverydayValueWords, AnAdverbOrAVerbOfAnInputsWordsNamesItsValue) {
  const Solved cases[] = {
      {"A lane is shut for 20 minutes. About 2000 cars an hour want to get through; normally the road takes 3000 an "
       "hour but only 1200 an hour during the closure. How much total delay does that cause?",
       kBottleneck, R"({"lam":"2000 1/hour","mu":"3000 1/hour","mu_r":"1200 1/hour","t_r":"20 minutes"})", "D_total"},
      {"A crash closes one lane for 45 minutes. Normally the road takes 3600 cars an hour, with the closure only 1800, "
       "and 2700 cars an hour keep coming. How many cars are stuck in the queue at worst?",
       kBottleneck, R"({"lam":"2700 1/hour","mu":"3600 1/hour","mu_r":"1800 1/hour","t_r":"45 minutes"})", "Q_max"},
      {"500 cars an hour arrive at a light that is red 30 s and green 30 s, and the lane empties at 1600 cars an "
       "hour. what fraction of cars have to stop?",
       kUniformDelay, R"({"lam":"500 1/hour","s":"1600 1/hour","r":"30 s","g":"30 s"})", "P_stopped"},
      {"At the light near me 480 cars an hour come up, on green it lets out 1600 an hour, red lasts 50 s and green "
       "40 s. How many cars pile up by the end of red?",
       kUniformDelay, R"({"lam":"480 1/hour","s":"1600 1/hour","r":"50 s","g":"40 s"})", "Q_max"},
  };
  expect_solved(cases);
}

TEST(EverydayValueWords, ACountEveryHourAfterItsVerbIsARate) {
  const Solved cases[] = {
      {"A car park has 12 places. 10 cars arrive every hour and each stays 1 hour on average. Blocking probability?",
       "transport_erlang_b_blocking", R"({"lam":"10 1/hour","mu":"0.00027777777777777778 1/s","c":12})", "P_block"},
      {"Our village car park has 12 places. Around 10 cars come every hour and each stays 1 hour on average. How "
       "likely is it that a driver finds it full?",
       "transport_erlang_b_blocking", R"({"lam":"10 1/hour","mu":"0.00027777777777777778 1/s","c":12})", "P_block"},
  };
  expect_solved(cases);
}

// People say a queue's arrivals as the vehicles "showing up" or "pulling up"
// and its service as what a server "clears", "finishes" or "gets through":
// each names its rate, so the two rates are told apart without "arrive" or
// "serve". Its servers are counted by what they are ("3 pumps").
TEST(EverydayValueWords, TheVerbsOfTurningUpAndGettingThroughNameAQueuesRates) {
  const Solved cases[] = {
      {"Trucks pull up at the single weighbridge at 20 an hour and the operator clears 30 an hour. How long does a "
       "truck wait before weighing?",
       "transport_mm1_queue", R"({"lam":"20 1/hour","mu":"30 1/hour"})", "Wq"},
      {"Vans pull up at 25 an hour at the depot gate, where one guard gets through 40 an hour. Mean time a van "
       "spends there?",
       "transport_mm1_queue", R"({"lam":"25 1/hour","mu":"40 1/hour"})", "W"},
      {"Cars show up at 100 an hour at a toll plaza with 3 booths, and each booth clears 40 an hour. Average wait in "
       "line?",
       "transport_mmc_queue", R"({"lam":"100 1/hour","mu":"40 1/hour","c":3})", "Wq"},
      {"A lot with 10 spaces and no room to wait: cars pull up at 12 an hour and each stays 30 minutes on average. "
       "Probability a car finds it full?",
       "transport_erlang_b_blocking", R"({"lam":"12 1/hour","mu":"0.00055555555555555556 1/s","c":10})", "P_block"},
      // The servers are counted by what they are: pumps at a fuel stop.
      {"A fuel stop has 3 pumps, 50 cars an hour arrive at random and each pump serves 20 an hour. Average wait in "
       "line?",
       "transport_mmc_queue", R"({"lam":"50 1/hour","mu":"20 1/hour","c":3})", "Wq"},
  };
  expect_solved(cases);
}

TEST(EverydayValueWords, AFormNamesAnInputOnlyAndNeverAResult) {
  const Solved cases[] = {
      // "lasting" is said of the closure, not of how long the queue lasts.
      {"Lane closure lasting 30 min. Arrivals 1500 vph, normal capacity 2000 vph, reduced capacity 1000 vph. Total "
       "delay in veh-h?",
       kBottleneck, R"({"lam":"1500 vph","mu":"2000 vph","mu_r":"1000 vph","t_r":"30 min"})", "D_total"},
      {"A driver travelling at 70 km/h on a level road sees a stopped vehicle 40 m ahead. Assuming a reaction time of "
       "1.0 s and a coefficient of friction of 0.7, determine the speed at which the car strikes the stopped vehicle.",
       "transport_impact_speed", R"({"v":"70 km/h","D":"40 m","t_r":"1.0 s","f":0.7,"G":0})", "v_impact"},
  };
  expect_solved(cases);
  // An adverb of no input's word names nothing: three bare rates stay unplaced.
  const qv::JsonValue unnamed =
      ask("A lane is shut for 20 minutes. Normally 2000 cars an hour, 3000 an hour, 1200 an hour. How much total "
          "delay does that cause?");
  EXPECT_NE(member(unnamed, "outcome"), "SOLVED") << member(unnamed, "inputs");
}

// The capacity a closure leaves, or the road takes with a lane shut, is the
// reduced one; the capacity stated plainly is then the normal one. A second
// capacity said with no such words is still asked back.
TEST(EverydayValueWords, WhatAClosureLeavesIsTheReducedCapacity) {
  const Solved cases[] = {
      {"Demand 3000 veh/h, capacity 4000 veh/h; a lane closure for 30 min leaves 2000 veh/h. Longest queue?",
       kBottleneck, R"({"lam":"3000 veh/h","mu":"4000 veh/h","mu_r":"2000 veh/h","t_r":"30 min"})", "Q_max"},
      {"Arrivals 1500 veh/h, capacity 2000 veh/h, the blocked road leaves 1000 veh/h for 20 min. How long does the "
       "queue last?",
       kBottleneck, R"({"lam":"1500 veh/h","mu":"2000 veh/h","mu_r":"1000 veh/h","t_r":"20 min"})", "T"},
      {"Normally 3600 veh/h get through; with one lane shut only 1500 veh/h, for 40 min, while 2400 veh/h arrive. "
       "Total delay?",
       kBottleneck, R"({"lam":"2400 veh/h","mu":"3600 veh/h","mu_r":"1500 veh/h","t_r":"40 min"})", "D_total"},
  };
  expect_solved(cases);
  for (const char* unnamed : {
           "Demand 3000 veh/h, capacity 4000 veh/h and 2000 veh/h for 30 min. Longest queue?",
           "Demand 3000 veh/h, capacity 4000 veh/h; a closure for 30 min leaves the queue at 2000 veh. Longest queue?",
       }) {
    const qv::JsonValue answer = ask(unnamed);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << unnamed << "\n" << member(answer, "inputs");
  }
}

}  // namespace
}  // namespace transport::question_tests
