// The asked result is found by the output its words name, whatever verb,
// courtesy or comparison asks for it and wherever the question stands: under
// a reply's greeting and lead-in, after a pasted column, after a heading that
// names the capability.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// A question, the capability that reads it and the result that leads its answer.
struct Led {
  const char* question;
  const char* capability;
  const char* target;
};

void expect_led(const Led& c) {
  const JsonValue answer = ask(c.question);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  EXPECT_EQ(member(answer, "target"), c.target) << c.question;
}

constexpr const char* kBraking = "transport_braking_distance";

TEST(AskedResultNamed, ARequestAsksForWhatItsWordsNameWhateverTheVerb) {
  const Led cases[] = {
      {"could you work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?", kBraking, "d"},
      {"can you figure out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?", kBraking, "d"},
      {"Would you please sort out the braking time for a car at 88 km/h decelerating at 3.2 m/s^2?", kBraking, "t"},
      {"please work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2", kBraking, "d"},
  };
  for (const Led& c : cases) expect_led(c);
  // Read alike: the values too.
  EXPECT_EQ(member(ask(cases[0].question), "inputs"),
            member(ask("braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?"), "inputs"));
}

// A request to verify asks for no result, and is asked back saying so: the
// quantity is named, only to be checked, which this program does not do.
TEST(AskedResultNamed, ARequestToVerifyAsksForNoResultAndSaysSo) {
  const char* requests[] = {
      "could you check the braking distance of 60 m for a car at 88 km/h at 3.2 m/s^2?",
      "Could you check the stopping sight distance for a design speed of 100 km/h with a reaction time of 2.5 s?",
      "Could you please verify the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?",
  };
  for (const char* request : requests) {
    const JsonValue answer = ask(request);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << request << "\n" << member(answer, "answer");
    const std::string message = member(answer, "message");
    EXPECT_NE(message.find("asks to verify a value, which this program does not do"), std::string::npos)
        << request << "\n" << message;
    EXPECT_EQ(message.find("does not say which quantity"), std::string::npos) << request << "\n" << message;
  }
}

TEST(AskedResultNamed, AReplysGreetingAndLeadInAreNoPartOfTheQuestion) {
  const std::string quoted = "> could you work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?\n";
  const std::string replies[] = {
      "Hi Sam,\nthanks for the quick reply - here is what you asked about, see below.\n" + quoted +
          "\n-- \nSam Reed\nTraffic Engineering",
      "Hello Jo,\nas promised, what the client wrote is below, which result do you want first\n" + quoted,
  };
  for (const std::string& reply : replies) {
    const JsonValue answer = ask(reply);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << reply << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), kBraking) << reply;
    EXPECT_EQ(member(answer, "target"), "d") << reply;
  }
  // A reply whose own line asks is read with it.
  const JsonValue asked = ask("Hi Sam,\nand the braking time too?\n> braking distance of a car at 88 km/h, decel 3.2 m/s^2\n");
  EXPECT_NE(member(asked, "target"), "d") << member(asked, "message");
}

TEST(AskedResultNamed, AVerbOrComparisonThatNamesAnOutputsEventAsksForIt) {
  const Led cases[] = {
      {"Flow 900 veh/h; what fraction of headways exceed 5 seconds?", "transport_headway_probability", "P_ge"},
      {"Flow 900 veh/h; what share of headways exceeds 5 s?", "transport_headway_probability", "P_ge"},
      {"Flow 900 veh/h; what fraction of headways are longer than 5 seconds?", "transport_headway_probability", "P_ge"},
      {"Time to clear an intersection: yellow interval for 40 mph approach, reaction time 1 s, deceleration 10 ft/s^2, "
       "grade 0 %",
       "transport_yellow_change_interval", "Y"},
  };
  for (const Led& c : cases) expect_led(c);
}

TEST(AskedResultNamed, AResultListedAfterTheCapabilitysNameLeads) {
  for (const char* table : {"Greenberg fit \u2014 jam density?\ndensity (veh/km),speed (km/h)\n20,62\n40,44\n70,31\n100,21",
                            "Greenberg fit, jam density?\ndensity_vpkm\tspeed_kmh\n20\t62\n40\t44\n70\t31\n100\t21"}) {
    const JsonValue answer = ask(table);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << table << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), "transport_greenberg_fit") << table;
    EXPECT_EQ(member(answer, "target"), "kj") << table;
  }
}

// "50 veh/h as what the booth can process" states a value with "what"; "fit a
// straight-line model, capacity?" names the capability and then the result:
// either way the result the question mark closes is answered.
TEST(AskedResultNamed, TheResultAskedLeadsOverAStatingWhatOrAnInstructionToFit) {
  const Led cases[] = {
      {"Use 30 veh/h as the arrival rate and 45 veh/h as what the single attendant can serve (random service "
       "times). Average wait in line?",
       "transport_mm1_queue", "Wq"},
      {"speed (km/h)\tdensity (veh/km)\n92\t12\n75\t30\n58\t48\n40\t66\n22\t90\nfit a linear speed-density "
       "model \u2013 what capacity does it give?",
       "transport_greenshields_fit", "q_max"},
      {"densities 12, 30, 48, 66 veh/km with speeds 92, 75, 58, 40 km/h. fit a straight-line speed-density model, "
       "capacity?",
       "transport_greenshields_fit", "q_max"},
  };
  for (const Led& c : cases) expect_led(c);
}

// A question without a question word or mark whose layout puts first a
// heading, an input's words ("level grade") or a pasted column's heading asks
// for the result that a phrase elsewhere names, after the data as before it.
TEST(AskedResultNamed, APhraseThatNamesAResultLeadsOverAnInputsClauseOrAColumnsHeading) {
  constexpr const char* kYellow = "transport_yellow_change_interval";
  constexpr const char* kSpot = "transport_spot_speed_percentiles";
  const std::string column = "speed_kmh\n54\n61\n58\n66\n49\n63\n57\n";
  const std::string requests[] = {
      "Time to clear an intersection: yellow interval for 40 mph approach, reaction 1 s, decel 10 ft/s^2, level grade",
      "Signal timing note: yellow interval for 40 mph approach, reaction 1 s, decel 10 ft/s^2, on the flat",
      "Stopping on a wet road: braking distance for a car at 88 km/h, decel 3.2 m/s^2, level road",
      column + "median speed please",
      column + "give the median speed",
      column + "median speed and 85th percentile please",
      column + "median speed?",
  };
  const Led cases[] = {
      {requests[0].c_str(), kYellow, "Y"},        {requests[1].c_str(), kYellow, "Y"},
      {requests[2].c_str(), kBraking, "d"},       {requests[3].c_str(), kSpot, "p50"},
      {requests[4].c_str(), kSpot, "p50"},        {requests[5].c_str(), kSpot, "p50"},
      {requests[6].c_str(), kSpot, "p50"},
      {"Queue study: critical stopping distance for a 45 mph approach, reaction 1 s, decel 10 ft/s^2, level grade",
       kYellow, "x_c"},
  };
  for (const Led& c : cases) expect_led(c);
  // The request after the column reads as the same request before it.
  EXPECT_EQ(member(ask(requests[3]), "answer"), member(ask("median speed please\n" + column), "answer"));
}

// A name written before its value states it, whatever result its words name.
TEST(AskedResultNamed, AResultsNameBeforeAValueAsksNothing) {
  for (const char* question : {"impact speed check: initial speed = 55 mph, distance to obstacle = 200 ft, PRT = 2.5 s, "
                               "f = 0.35, grade = -3%",
                               "Spot study: speed_kmh 54 61 58 66 49 63 57, median speed 58"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "answer");
  }
}

// What the rules above pass over is never a result the question asks first.
TEST(AskedResultNamed, ARequestOrANameThatIsAResultKeepsTheResultItNames) {
  // A later sentence asks: the request's own phrase does not lead.
  const JsonValue later = ask("could you fit the Greenberg model to speeds 60, 45, 30, 18 km/h at densities 20, 40, 70, "
                              "100 veh/km? I would mainly like the jam density");
  EXPECT_NE(member(later, "target"), "v0") << member(later, "message");
  // A first result's name is no name of the capability to pass over.
  const Led cases[] = {
      {"static stability factor, then the rollover speed, for a track of 1.5 m, CG height 0.65 m, curve radius 120 m?",
       "transport_rollover_threshold", "SSF"},
  };
  for (const Led& c : cases) {
    const JsonValue answer = ask(c.question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_EQ(member(answer, "target"), c.target) << c.question;
    }
  }
}

// "X is what?", "X how much?": a question word that ends the question asks
// for the phrase before it; a question joined by "and" still asks on its own.
TEST(AskedResultNamed, AQuestionWordAtTheEndAsksForThePhraseBeforeIt) {
  const Led cases[] = {
      {"Car at 55 mph, deceleration 11.2 ft/s2, braking distance in ft is what?", kBraking, "d"},
      {"car 88 km/h, decel 3.2 m/s^2; braking time = what", kBraking, "t"},
      {"Upstream flow 1800 veh/h with density 25 veh/km, downstream flow 1200 veh/h with density 90 veh/km, "
       "shock wave speed is what?",
       "transport_shockwave_speed", "u"},
      {"crest vertical curve 250 m long, grade in +4 %, grade out -3 %; sight distance available how much",
       "transport_crest_curve_sight_distance", "S"},
  };
  for (const Led& c : cases) expect_led(c);
  const JsonValue joined = ask("I'm doing 60 km/h, a bin rolls into the road 25 m ahead, I react in 1.2 s, friction 0.7. "
                               "do I hit it, and how hard?");
  EXPECT_EQ(member(joined, "capability"), "transport_impact_speed") << member(joined, "message");
}

// "SSD homework", "SSD exercise:": the exercise a question is from names no
// result; a part of a result still does ("the reaction distance part of the SSD").
// Whom or what the result is wanted for ("for my revision sheet", "for an
// exam problem") names no result; a "for" phrase of a thing of another kind
// is still asked back.
TEST(AskedResultNamed, WhomTheResultIsForNamesNoResult) {
  constexpr const char* kGate =
      "A toll gate: 500 veh/h arrive at random and a fixed service rate of 600 veh/h. What's the average queue length ";
  const Led cases[] = {
      {"At an automatic toll gate with 500 veh/h arriving at random and a fixed service rate of 600 veh/h, what's the "
       "average queue length for my revision sheet?",
       "transport_md1_queue", "Lq"},
      {"PSD for an exam problem: passing speed 60 mph, speed difference 10 mph, acceleration 1.47 mph/s, initial "
       "maneuver 4 s, 10 s in the left lane, clearance 250 ft",
       "transport_passing_sight_distance", "PSD"},
  };
  for (const Led& c : cases) expect_led(c);
  const std::string for_report = std::string(kGate) + "for our report?";
  expect_led({for_report.c_str(), "transport_md1_queue", "Lq"});
  const std::string for_another = std::string(kGate) + "for the ice cream stand?";
  EXPECT_NE(member(ask(for_another), "outcome"), "SOLVED") << for_another;
}

TEST(AskedResultNamed, TheExerciseAQuestionIsFromNamesNoResult) {
  const char* questions[] = {
      "SSD homework - design speed 100 km/h, PRT 2.5 s, decel 3.4 m/s², 2% upgrade",
      "SSD exercise: design speed 100 km/h, PRT 2.5 s, decel 3.4 m/s², 2% upgrade",
  };
  for (const char* question : questions) expect_led({question, "transport_stopping_sight_distance", "SSD"});
  expect_led({"What's the reaction distance part of the SSD at 80 km/h with a 2 s PRT and 3.4 m/s² deceleration?",
              "transport_stopping_sight_distance", "d_r"});
}

}  // namespace
// The words a newcomer asks a result by are words of its meaning or short
// forms of them: the time one spends in the system, the green times of phases, a
// part of the stopping distance, "cap", "lat", "stn", a slash for "per", a
// blank listed after the last value.
TEST(AskedResultNamed, EverydayAndShortWordsNameTheResultTheyDescribe) {
  const Led cases[] = {
      {"a barrier takes exactly 10 s per vehicle and 200 vehicles per hour arrive at random. what is the mean time "
       "each vehicle spends in the system?",
       "transport_md1_queue", "W"},
      {"What green times go to phases with v/s ratios of 0.30 and 0.25 in a 90 s cycle with 12 s lost time?",
       "transport_signal_green_splits", "g"},
      {"What is the braking part of the stopping sight distance for a 90 km/h design speed, 2 s reaction time and "
       "friction coefficient 0.35?",
       "transport_stopping_sight_distance", "d_b"},
      {"lat load transfer 1300 kg, ay 4 m/s2, cg ht 0.5 m, track 1.5 m", "transport_lateral_load_transfer", "dW"},
      {"minor stream cap, major 700 veh/h, tc 6.0 s, tf 3.2 s", "transport_gap_acceptance_capacity", "c"},
      {"stn headway: 70 km/h line, acc 1.0 m/s2, brake 1.1 m/s2, train 120 m, dwell 25 s, margin 40 m -> trains/h",
       "transport_rail_station_headway", "trains_per_h"},
      {"Erlang B: λ = 80 /h, μ = 2 /h per space, c = 50; P_B = ?", "transport_erlang_b_blocking", "P_block"},
      {"m=1500 kg, Iz=2600 kg m^2, L=2.7 m, lf=1.2 m, Cf=80000 N/rad, Cr=90000 N/rad, u=25 m/s; ωn=?",
       "transport_yaw_natural_frequency", "wn"},
      {"erlang B: 30 spaces, 40 arrivals/h, avg stay 40 min", "transport_erlang_b_blocking", "P_block"},
  };
  for (const Led& c : cases) expect_led(c);
}

// A result's qualifying word is said by the verb its "-ing" form is made of
// ("mean wait" of the mean waiting time) and by any word for the same extreme
// ("biggest" of the longest queue); the everyday names of results stand in the
// brackets of their meanings. An extreme of the other sense says nothing, and
// the question is still asked back.
TEST(AskedResultNamed, AResultIsSaidByItsVerbItsExtremeOrItsEverydayName) {
  const Led cases[] = {
      {"One server, arrivals at 0, 15, 25 and 60 s, service 20 s each. mean wait?", "transport_fifo_queue_simulation",
       "mean_wait"},
      {"arrivals per 5-minute interval are 40, 60, 55 and 20 vehicles and the ramp can serve 45 per interval. what "
       "is the biggest queue?",
       "transport_interval_queue", "Q_max"},
      {"A 1600 kg car with a 2.7 m wheelbase, CG 1.2 m behind the front axle and 0.6 m high, braking at 7 m/s². "
       "Ideal front brake split?",
       "transport_braking_weight_transfer", "front_share"},
      {"A 2000 kg van turns with a lateral acceleration of 4 m/s², CG 0.8 m high, track 1.6 m. How much load is left "
       "on the inside wheels?",
       "transport_lateral_load_transfer", "W_in"},
      {"Logit utilities: car -0.4, bus -1.1, bike -1.7. What share of commuters picks each one?",
       "transport_logit_mode_shares", "P"},
      {"Three phases, flow ratios 0.3, 0.25 and 0.2, lost time 12 s in total. Best cycle length?",
       "transport_webster_optimum_cycle", "C0"},
      {"Design speed 60 km/h, superelevation 6%, side friction 0.15: how tight can a curve be?",
       "transport_minimum_curve_radius", "R_min"},
      {"Two-phase signal, cycle 90 s, lost time 8 s, flow ratios 0.35 and 0.3. How saturated is the junction?",
       "transport_signal_green_splits", "X_c"},
      {"How spread out are the spot speeds 52, 60, 57, 49 and 63 km/h as a sample standard deviation?",
       "transport_time_and_space_mean_speed", "s"},
      {"Both cars at 80 km/h; the leader brakes at 7 m/s², I brake at 5.5 m/s² after a 1 s reaction. Smallest "
       "starting gap?",
       "transport_safe_following_gap", "gap"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const other_extreme =
      "Lorries reach the weighbridge at 0, 30, 50 and 140 s; each takes 45 s to weigh, one at a time. what's the "
      "shortest wait?";
  EXPECT_NE(member(ask(other_extreme), "outcome"), "SOLVED") << other_extreme;
}

// A symbol right after "what is", before what it is asked for, asks its result;
// a verb with its particle after the asked noun ends the asked name though the
// model names a thing by the verb's word.
TEST(AskedResultNamed, ASymbolAfterWhatIsOrAPhrasalVerbAfterTheNounLeavesTheResultNamed) {
  const Led cases[] = {
      {"What is zeta for m = 1400 kg, Iz = 2200 kg·m², L = 2.6 m, lf = 1.1 m, Cf = 70 kN/rad, Cr = 85 kN/rad at "
       "u = 25 m/s?",
       "transport_yaw_natural_frequency", "zeta"},
      {"What is Lq when lam = 200 vph and mu = 250 vph at a single toll booth?", "transport_mm1_queue", "Lq"},
      {"If I assign 600 trips A to C and 200 trips B to C all-or-nothing onto one-way links A-B 4 min, B-C 6 min and "
       "A-C 12 min, what flow ends up on each link?",
       "transport_all_or_nothing_assignment", "flows"},
  };
  for (const Led& c : cases) expect_led(c);
  // The symbol of a stated input asks nothing ("what is v" where v is given).
  const char* const given = "What is u for m = 1400 kg, Iz = 2200 kg·m², L = 2.6 m, lf = 1.1 m, Cf = 70 kN/rad, "
                            "Cr = 85 kN/rad, u = 25 m/s?";
  EXPECT_NE(member(ask(given), "outcome"), "SOLVED") << given;
}

// A request whose later sentences only state values still asks for what it
// names, and a closing clause that only names the unit the result is asked in
// ("..., in ft?", "..., km/h") asks nothing of its own: the opening asks. A
// later sentence that asks, or names another result by itself, is asked back.
TEST(AskedResultNamed, ValuesAfterARequestAndAUnitAfterTheValuesLeaveTheOpeningAsking) {
  const Led cases[] = {
      {"Could you work out the braking distance for a car at 70 km/h? It brakes at 4.5 m/s^2.",
       "transport_braking_distance", "d"},
      {"Can you work out the yellow time for a 50 km/h approach? Reaction 1 s, deceleration 3 m/s^2.",
       "transport_yellow_change_interval", "Y"},
      {"Braking distance of a car at 70 km/h that decelerates at 4.5 m/s^2, in ft?", "transport_braking_distance",
       "d"},
      {"max safe speed R 180 m e 5% f 0.14, km/h", "transport_curve_safe_speed", "v"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const asked_later[] = {
      "Could you work out the braking distance for a car at 70 km/h? It brakes at 4.5 m/s^2. And how long does it "
      "take?",
      "Could you work out the braking distance for a car at 70 km/h that brakes at 4.5 m/s^2? I mostly need the "
      "braking time.",
  };
  for (const char* question : asked_later) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// The traffic, vehicle or road a result is of ("of a corridor", "for a
// tanker", "of a tunnel section": the model's arrival subjects) names no other
// result; a thing of no road or traffic there is still asked back.
TEST(AskedResultNamed, TheRoadOrVehicleAResultIsOfNamesNoOtherResult) {
  const Led cases[] = {
      {"What is the buffer index of a corridor whose travel times were 20, 24, 22, 31 and 27 min with a free-flow "
       "time of 17 min?",
       "transport_travel_time_reliability", "buffer_index"},
      {"Static stability factor for a tanker with a 2.1 m track and CG 1.9 m up, on a 90 m radius curve?",
       "transport_rollover_threshold", "SSF"},
      {"What is the capacity of a tunnel section under the Greenberg model if the optimum speed is 30 km/h and the "
       "jam density 150 veh/km?",
       "transport_greenberg_capacity", "q_max"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const other_things[] = {
      "What is the capacity of the pipeline under the Greenberg model if the optimum speed is 30 km/h and the jam "
      "density 150 veh/km?",
      "What is the buffer index of the weather whose travel times were 20, 24, 22, 31 and 27 min with a free-flow "
      "time of 17 min?",
  };
  for (const char* question : other_things) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// Freight has its own places and loads: a port, a quay or a platform, a
// shuttle or a barge, the shipments carried are what a result is of, as a
// road or a truck is; a load's own mass is still not the vehicle's, and a
// building's capacity or a speed of no road is asked back.
TEST(AskedResultNamed, AFreightPlaceOrLoadAResultIsOfNamesNoOtherResult) {
  const Led cases[] = {
      {"Utilities -0.5 for road, -1.0 for rail and -1.6 for barge. What share of the shipments goes by each mode?",
       "transport_logit_mode_shares", "P"},
      {"What is the buffer index of the quay road if trips took 20, 24, 22, 31 and 27 min and the free-flow time is "
       "17 min?",
       "transport_travel_time_reliability", "buffer_index"},
      {"Minimum headway at the platform for a shuttle: approach 60 km/h, acceleration 1.0 m/s², deceleration 1.2 "
       "m/s², train length 150 m, dwell 45 s",
       "transport_rail_station_headway", "h"},
      {"buffer index run times 30 33 38 31 45 32 min free flow 28 min", "transport_travel_time_reliability",
       "buffer_index"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const asked_back[] = {
      "A 20 t consignment is loaded on a truck doing 90 km/h, Cd 0.6, frontal area 9 m². Total road load?",
      "What is the capacity of the warehouse under the Greenberg model if the optimum speed is 30 km/h and the jam "
      "density 150 veh/km?",
      "Terminal velocity of a 90 kg skydiver with drag coefficient 0.8 and area 0.6 m²?",
  };
  for (const char* question : asked_back) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// The desk, counter or kiosk a queue is served at is what a queue's result is
// of, as a toll booth is; a shop is not, and its result is asked back.
TEST(AskedResultNamed, ThePlaceAQueueIsServedAtNamesNoOtherResult) {
  const Led cases[] = {
      {"People turn up at random at a single information desk, 30 an hour, and the clerk serves each in 90 s on "
       "average. What is the utilisation of the desk?",
       "transport_mm1_queue", "rho"},
      {"Walk-up ticket counter: 45 riders an hour arrive at random and the teller serves 60 an hour at random. What "
       "is the mean number waiting at the counter?",
       "transport_mm1_queue", "Lq"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const question =
      "Customers at my bakery wait at random, 30 an hour, and each is served in 90 s. What is the utilisation of the "
      "bakery?";
  EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
}

// A verdict is asked by two of the alternatives its meaning lists, written as
// it writes them ("S<L or S>L") or as comparisons ("whether ... shorter or
// longer"); alternatives it does not list ask nothing of it.
TEST(AskedResultNamed, AVerdictIsAskedByTheAlternativesItLists) {
  const Led cases[] = {
      {"A crest vertical curve 150 m long joins a +2% grade to a -3% grade. Determine whether the available sight "
       "distance is shorter or longer than the curve.",
       "transport_crest_curve_sight_distance", "case"},
      {"sag curve -3% to +2.5%, headlight sight distance 150 m: is it the S<L or S>L case?",
       "transport_sag_curve_headlight", "case"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const unlisted = "sag curve -3% to +2.5%, headlight sight distance 150 m: is it the S<L or S=L case?";
  EXPECT_NE(member(ask(unlisted), "outcome"), "SOLVED") << unlisted;
}

// "How long is the ..." asks a length, and of a capability that gives none,
// the time a word of the clause names by its verb ("the run" of the running
// time, "the wait" of the waiting time); a thing no time is of asks nothing.
TEST(AskedResultNamed, HowLongIsTheRunAsksTheTimeItsVerbNames) {
  const Led cases[] = {
      {"Stations are 1.5 km apart, line speed 80 km/h, accel 1.0 m/s^2, decel 1.2 m/s^2. How long is the run from "
       "one station to the next?",
       "transport_train_running_time", "T"},
      {"A barrier handles 10 cars per minute with a fixed service time and 7 cars per minute arrive at random. How "
       "long is the average wait in the line?",
       "transport_md1_queue", "Wq"},
      // Until leaving the server is the whole time in the system, the wait in line and the service.
      {"An M/M/1 toll booth serves 300 veh/h; 240 veh/h arrive. How long from joining the queue until leaving the "
       "booth?",
       "transport_mm1_queue", "W"},
      {"Ferry terminal ticket counters: 3 clerks, each serves 50 passengers an hour, 120 people an hour turn up. How "
       "long does a passenger spend from joining the line to leaving the counter?",
       "transport_mmc_queue", "W"},
      {"Ferry terminal ticket counters: 3 clerks, each serves 50 passengers an hour, 120 people an hour turn up. How "
       "long does a passenger wait in line?",
       "transport_mmc_queue", "Wq"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const no_time =
      "Stations are 1.5 km apart, line speed 80 km/h, accel 1.0 m/s^2, decel 1.2 m/s^2. How long is the platform?";
  EXPECT_NE(member(ask(no_time), "outcome"), "SOLVED") << no_time;
}

// "How long" of a thing that names nothing of a capability giving one time
// and no length asks that time; of a thing it names otherwise ("the train",
// a word of its name), it is asked back.
TEST(AskedResultNamed, HowLongOfAThingTheCapabilityDoesNotNameAsksItsOneTime) {
  constexpr const char* kRun = "Metro stations are 1.2 km apart, train goes max 70 km/h, it speeds up 1.0 m/s each "
                               "second and slows 1.2 m/s each second. ";
  const struct {
    const char* ask;
    bool solved;
  } cases[] = {
      {"How long is ride between stations?", true},
      {"How long will it take?", true},
      {"How long is the journey?", true},
      {"How long is the train?", false},
      {"How long is the platform?", false},
  };
  for (const auto& c : cases) {
    const std::string question = std::string(kRun) + c.ask;
    if (c.solved) {
      expect_led({question.c_str(), "transport_train_running_time", "T"});
    } else {
      const JsonValue answer = ask(question);
      EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
    }
  }
}

// An opening "using ..." clause names the method; the clause after its comma
// asks where it opens with a name that states no value. Values alone after it
// ask nothing.
TEST(AskedResultNamed, TheClauseAfterAUsingClauseAsks) {
  expect_led({"Using the simple e+f formula, radius for 60 km/h with e 0.05 and f 0.16",
              "transport_simplified_curve_formula", "R"});
  const char* const values_only = "Using the simple e+f formula, f 0.16, e 0.05, 60 km/h";
  EXPECT_NE(member(ask(values_only), "outcome"), "SOLVED") << values_only;
}

// A word for an extreme that another capability holds ("top", of the top
// speed) is no foreign word where the chosen result's meaning names that
// extreme ("highest speed reached"); of a result of no extreme it still is.
TEST(AskedResultNamed, AWordForTheResultsExtremeIsItsOwn) {
  const std::string stops =
      "Tram stops 700 m apart, line speed 80 km/h, accelerating at 1.0 m/s^2 and braking at 1.2 m/s^2. ";
  expect_led({(stops + "What top speed does the tram reach between them?").c_str(), "transport_train_running_time",
              "v_peak"});
  const std::string no_extreme = stops + "What top running time does the tram need between them?";
  EXPECT_NE(member(ask(no_extreme), "outcome"), "SOLVED") << no_extreme;
}

// Values written after the names of inputs, lists too, tell a capability from
// one of other inputs that the words alone do not tell it from.
TEST(AskedResultNamed, ValuesNamedByTheInputsOfOneCapabilityChooseIt) {
  expect_led({"V0 = [-1.0, -1.8], V1 = [-1.0, -1.3], β_cost = -0.3 → ΔCS = ?", "transport_logsum_user_benefit", "dCS"});
}

// Where a word says a server count another capability reads too, the
// question is still asked back, never answered by a guess.
TEST(AskedResultNamed, WordsThatFitTwoCapabilitiesAreStillAskedBack) {
  const char* const questions[] = {
      "one toll booth, cars turn up at random, 3 a minute, and each one takes 15 seconds to pay. how many cars are "
      "waiting in line on average?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// A result named by what it measures wins over the kind a "how many" label
// asks: vehicle-hours lost are the total delay, though "hours" is a time and
// the queue's duration the time the capability gives first. A result in
// another unit of the label's own quantity leaves the label's kind to answer.
TEST(AskedResultNamed, AResultNamedByWhatItMeasuresWinsOverTheLabelsKind) {
  const std::string closure = "Demand 1100 veh/h, capacity 1600 veh/h, down to 700 veh/h for 20 minutes during the "
                              "lane closure: ";
  const std::string lost = closure + "how many hours do drivers lose all together?";
  const std::string hours_lost = closure + "how many hours are lost?";
  const std::string lasting = closure + "how many hours does the queue last?";
  const Led cases[] = {
      {lost.c_str(), "transport_bottleneck_queue", "D_total"},
      {hours_lost.c_str(), "transport_bottleneck_queue", "D_total"},
      {lasting.c_str(), "transport_bottleneck_queue", "T"},
      {"How fast in km/h can I safely take a bend with a 150 metre radius if the road is tilted 5% and the tyres' "
       "sideways grip is 0.15?",
       "transport_curve_safe_speed", "v"},
  };
  for (const Led& c : cases) expect_led(c);
}

// The asker doubting their own knowing in a remark that states no value and
// names no input or quantity changes nothing asked; a doubt of a value beside
// it, of an input it names, or of how much, is asked back.
TEST(AskedResultNamed, AHedgeOfTheAskersOwnKnowingAsksNothingBack) {
  const Led answered[] = {
      {"How much distance do I need to slow down from 110 km/h to 70 km/h before an exit if the friction coef is 0.3 "
       "and the road goes downhill 4% (not sure if that changes much)?",
       "transport_speed_reduction_distance", "d"},
      {"What's the capacity of the road under the Greenberg model if the optimum speed is 40 km/h and jam density is "
       "140 veh/km, I'm not sure I have the formula right?",
       "transport_greenberg_capacity", "q_max"},
      {"braking distance at 100 km/h, decel 6.5 m/s2 - not sure if that matters much", "transport_braking_distance",
       "d"},
  };
  for (const Led& c : answered) expect_led(c);
  const char* const asked_back[] = {
      "braking distance at 100 km/h, decel 6.5 m/s2 (not sure that is right)",
      "braking distance at 100 km/h, decel 6.5 m/s2 (not sure the figure is right)",
      "braking distance at 100 km/h, decel 6.5 m/s2 (not sure)",
      "braking distance at 100 km/h, decel 6.5 m/s2 - not sure about the decel",
      "braking distance at 100 km/h, decel 6.5 m/s2 - not sure about the speed they had",
      "braking distance at 100 km/h, decel 6.5 m/s2 - not sure if it was 7 m/s2",
      "braking distance at 100 km/h, decel 6.5 m/s2 - not sure whether it is wet or dry",
      "if I'd been at 100 km/h it'd be fine, but I was faster - not sure how much. decel 6.5 m/s2. braking distance "
      "at my real speed?",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// A verb form of the asked phrase whose noun is a word of the result ("an
// arriving car" of "an arrival is turned away") is a word of the capability.
TEST(AskedResultNamed, AVerbFormOfTheResultsNounIsItsWord) {
  expect_led({"Park-and-ride with 50 spaces, 40 cars an hour, average stay 1 h, no waiting allowed. Chance an arriving "
              "car finds it full?",
              "transport_erlang_b_blocking", "P_block"});
}

// A result's name run straight into the name of an input, with no mark
// between ("max acceleration front wheel drive 1300 kg"), asks that result:
// the input's words name the value after them, not the result. Words after
// the result's name that name no input, or a result named only by a piece of
// a symbol ("body" of f_body), are still asked back.
TEST(AskedResultNamed, AResultsNameRunningIntoAnInputsNameAsksThatResult) {
  const Led cases[] = {
      {"braking distance initial speed 70 km/h, deceleration 3.4 m/s2", kBraking, "d"},
      {"yellow time approach speed 55 km/h, reaction 1 s, decel 3 m/s2", "transport_yellow_change_interval", "Y"},
      {"minor street capacity major flow 800 veh/h, critical gap 6.2 s, follow-up 3.4 s",
       "transport_gap_acceptance_capacity", "c"},
      {"max tractive force rear wheel drive 1500 kg, wheelbase 2.7 m, CG 1.2 m behind the front axle, 0.55 m high, "
       "mu 0.9",
       "transport_traction_limited_acceleration", "F_max"},
      {"max acceleration rear wheel drive 1500 kg, wheelbase 2.7 m, CG 1.2 m behind the front axle, 0.55 m high, "
       "mu 0.9",
       "transport_traction_limited_acceleration", "a_max"},
      // An input's symbol names its value, though a result's formula writes it ("utilisation lam / mu").
      {"mm1 avg wait lam 240 veh/h mu 300 veh/h", "transport_mm1_queue", "Wq"},
      {"mm1 lam 240 veh/h mu 300 veh/h avg wait", "transport_mm1_queue", "Wq"},
      // The thing the result is of, in the capability's own words, cut short or not.
      {"mid ordinate horiz curve R 350m SSD 160m", "transport_horizontal_sight_offset", "M"},
  };
  for (const Led& c : cases) expect_led(c);
  const char* const asked_back[] = {
      "braking distance wet asphalt 70 km/h, deceleration 3.4 m/s2",
      "Body transmissibility for ms 320 kg, mu 45 kg, ks 20 kN/m, kt 190 kN/m",
      "mm1 avg stay lam 240 veh/h mu 300 veh/h",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// Words that say what a result takes into account ("including", "counting",
// "ignoring") end its name: what follows is a condition, not the result.
TEST(AskedResultNamed, AConditionAfterTheResultsNameIsNoWordOfIt) {
  constexpr const char* kWithDrag = "transport_braking_with_air_resistance";
  const char* const given = "1400 kg car braking from 120 km/h, mu 0.8, Cd 0.3, frontal area 2.2 m2: ";
  const Led cases[] = {
      {"stopping distance including the drag?", kWithDrag, "S"},
      {"stopping distance counting the drag?", kWithDrag, "S"},
      {"braking time counting air drag?", kWithDrag, "t"},
  };
  for (const Led& c : cases) {
    const std::string question = std::string(given) + c.question;
    expect_led({question.c_str(), c.capability, c.target});
  }
}

// "the capacity of a ring road", "of a Greenberg stream": the words after the
// result say what it is of, a place or the model, and ask for no other
// result. A word of no result before the result's own noun still stops it.
TEST(AskedResultNamed, APlaceOrModelTheResultIsOfAsksForNoOtherResult) {
  const Led led[] = {
      {"What is the capacity of a ring road that follows the Underwood model with free-flow speed 80 km/h and optimum "
       "density 35 veh/km?",
       "transport_underwood_capacity", "q_max"},
      {"What is the capacity of a Greenberg stream with an optimum speed of 40 km/h and a jam density of 160 veh/km?",
       "transport_greenberg_capacity", "q_max"},
      {"What is the capacity of a Greenshields stream with a free-flow speed of 80 km/h and a jam density of 160 veh/km?",
       "transport_greenshields_capacity", "q_max"},
  };
  for (const Led& c : led) expect_led(c);
  const char* asked_back[] = {
      "What is the storage capacity of a ring road that follows the Underwood model with free-flow speed 80 km/h and "
      "optimum density 35 veh/km?",
      "What is the ring capacity of the Underwood model with free-flow speed 80 km/h and optimum density 35 veh/km?",
      "What is the capacity of a Greenberg stream with a free-flow speed of 40 km/h and a jam density of 160 veh/km?",
      "What is the capacity of a ring road with free-flow speed 80 km/h and optimum density 35 veh/km?",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
  }
}

// A question that asks nothing but names the capability may name the place
// it is of beside its name; any other word there still stops it.
TEST(AskedResultNamed, AHeadlineNamingTheCapabilityMayNameItsPlace) {
  expect_led({"bus corridor capacity greenshields vf 60 km/h kj 140 veh/km", "transport_greenshields_capacity", "q_max"});
  const char* asked_back[] = {
      "bus corridor storage capacity greenshields vf 60 km/h kj 140 veh/km",
      "peak bus corridor capacity greenshields vf 60 km/h kj 140 veh/km",
      "bus corridor speed greenshields vf 60 km/h kj 140 veh/km",
      "corridor greenshields vf 60 km/h kj 140 veh/km",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
  }
}

// A question word in a clause that "if" opens and a comma closes supposes;
// the question after it asks. Without the comma the question word asks.
TEST(AskedResultNamed, AQuestionWordInASupposingClauseAsksNothing) {
  const Led cases[] = {
      {"If we score how attractive each option is (logit utility) as car -0.6, bus -1.0 and cycling -1.4, what "
       "fraction of people would pick each one?",
       "transport_logit_mode_shares", "P"},
      {"Im behind a truck doing 50 mph at the same speed and need to gain 100 ft on it, if I accelerate at 3 ft/s^2 "
       "how long does the pass take?",
       "transport_overtaking_manoeuvre", "t"},
  };
  for (const Led& c : cases) expect_led(c);
}

// Everyday names of results kept in their meanings: how often a body
// bounces or a wheel hops, the part of people who pick each option.
TEST(AskedResultNamed, EverydayNamesInTheMeaningsNameTheirResults) {
  constexpr const char* kCorner = "One corner of my car puts about 300 kg on the spring, the wheel itself is 40 kg, "
                                  "the spring stiffness is 22,000 N/m and the tyre's 190,000 N/m. ";
  const std::string bounce = std::string(kCorner) + "How often does the body bounce?";
  const std::string hop = std::string(kCorner) + "How often does the wheel hop?";
  const Led cases[] = {
      {bounce.c_str(), "transport_quarter_car_frequencies", "f_body"},
      {hop.c_str(), "transport_quarter_car_frequencies", "f_wheel"},
      {"For our town survey the consultant gave us utilities: walking -1.5, bus -1.0, car -0.6. What part of the "
       "people would choose each one?",
       "transport_logit_mode_shares", "P"},
      // The queue's length behind a stop line is no line's length.
      {"Using shockwave analysis: arrivals at 1000 veh/h and 20 veh/km, jam density 140 veh/km, discharge at 1800 "
       "veh/h and 60 veh/km, red 40 s. What is the maximum queue length behind the stop line?",
       "transport_signal_queue_shockwave", "L_max"},
  };
  for (const Led& c : cases) expect_led(c);
}

// A stopping question asks the whole stopping distance, though an input's name
// before its value ("a braking friction of 0.35") shares a word with the
// braking part; the part is asked by its own words or by the phase it is of.
TEST(AskedResultNamed, TheWholeIsAskedUnlessAPartsOwnWordIsSaid) {
  const Led cases[] = {
      {"How much road does my learner need to come to a stop from 70 km/h with a 1.5 s reaction and a braking "
       "friction of 0.35?",
       "transport_stopping_sight_distance", "SSD"},
      {"How far does a car need to stop from 90 km/h, reaction 2.5 s, braking deceleration of 3.4 m/s2?",
       "transport_stopping_sight_distance", "SSD"},
      {"Design speed 70 km/h, reaction 1.5 s, braking friction 0.35: how much of the distance is covered while "
       "braking?",
       "transport_stopping_sight_distance", "d_b"},
      {"How far does a driver travel during a perception-reaction time of 2 s at 90 km/h, braking friction 0.35?",
       "transport_stopping_sight_distance", "d_r"},
      {"What is the braking part of the stopping distance at 70 km/h with a 1.5 s reaction and a braking friction "
       "of 0.35?",
       "transport_stopping_sight_distance", "d_b"},
  };
  for (const Led& c : cases) expect_led(c);
}

// Results that differ by where their time or count is spent ("in the queue",
// "in the system") are told by the place the question names, whatever other
// words ("time one spends") it shares with the other.
TEST(AskedResultNamed, ThePlaceTheTimeIsSpentTellsTheQueuesResults) {
  const std::pair<const char*, const char*> openings[] = {
      {"transport_mmc_queue",
       "The entry plaza of a container terminal has 6 booths. Trucks arrive as a Poisson stream of 150 per hour and "
       "each booth serves 30 trucks per hour, exponentially distributed. "},
      {"transport_mm1_queue", "One toll booth, trucks arrive at random 240 veh/h and it serves 300 veh/h at random. "},
  };
  const std::pair<const char*, const char*> asked[] = {
      {"Calculate the average time a truck spends in the queue.", "Wq"},
      {"How long does a truck spend in line on average?", "Wq"},
      {"Calculate the average time a truck spends in the system.", "W"},
      {"What is the average number of trucks in the queue?", "Lq"},
      {"What is the average number of trucks in the system?", "L"},
  };
  for (const auto& [capability, opening] : openings) {
    for (const auto& [question, target] : asked) {
      const std::string whole = std::string(opening) + question;
      expect_led(Led{whole.c_str(), capability, target});
    }
  }
}

// After the words that name a result, the verb of the question's clause (or
// the pronoun that opens it) names nothing of the model and is passed over:
// the result is the one those words name, whatever the verb says of it.
TEST(AskedResultNamed, AVerbAfterTheResultsWordsIsPassedOver) {
  const Led cases[] = {
      {"What maximum safe speed holds on a 220 m radius bend with superelevation 0.06 and side friction 0.15?",
       "transport_curve_safe_speed", "v"},
      {"What shockwave speed forms between upstream traffic of 1500 veh/h at 20 veh/km and downstream traffic of "
       "1200 veh/h at 80 veh/km?",
       "transport_shockwave_speed", "u"},
      {"What queue builds up with 15-minute arrivals of 420, 510, 480 and 390 vehicles and a capacity of 450 "
       "vehicles in every interval?",
       "transport_interval_queue", "queue"},
      {"what radius suits 70 km/h with e = 0.05 and f = 0.15 by the simplified e + f formula?",
       "transport_simplified_curve_formula", "R"},
      {"What shockwave speed developed where upstream traffic of 1500 veh/h at 20 veh/km met downstream traffic of "
       "1200 veh/h at 80 veh/km?",
       "transport_shockwave_speed", "u"},
      {"A crest vertical curve 180 m long joins grades of +2.5 % and -1.5 %. Determine the sight distance it provides.",
       "transport_crest_curve_sight_distance", "S"},
      // A capital letter alone after "what" is the symbol asked.
      {"G1=+2%, G2=-4%, L=180 m, what S does the crest give us?", "transport_crest_curve_sight_distance", "S"},
  };
  for (const Led& c : cases) expect_led(c);
}

// Where a word after the result's words is itself a word of the model, or is
// no verb of a clause, it may name another quantity: still asked back.
TEST(AskedResultNamed, AWordAfterTheResultsWordsThatMayNameAnotherIsAskedBack) {
  const char* questions[] = {
      // "load" names an axle load of another capability.
      "What flow loads onto each link of one-way links 1-2 10 min, 2-3 8 min and 1-3 20 min with trips 1-3 400, "
      "using all-or-nothing?",
      // A noun after the result's words ("increase") says another quantity.
      "What shockwave speed increase forms between upstream traffic of 1500 veh/h at 20 veh/km and downstream "
      "traffic of 1200 veh/h at 80 veh/km?",
      "What maximum safe speed margins hold on a 220 m radius bend with superelevation 0.06 and side friction 0.15?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "answer");
  }
}

}  // namespace transport
