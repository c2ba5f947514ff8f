// What the question reader reads of the way engineers write: traffic and
// everyday units, values whose unit fits one input, "from A to B", symbols
// written before their values, "how far / how long", results that are one
// quantity in two units, the asked phrase alone judged, and questions that are
// not of this model. And what it still refuses: missing values, negations,
// real ambiguity.
#include <gtest/gtest.h>

#include <string>

#include "ask/answer/answer.h"
#include "ask/reader/target.h"
#include "ask_support.h"
#include "engine/solve.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;

using question_tests::ask;
using question_tests::expect_solved;
using question_tests::member;
using question_tests::Solved;

using question_tests::AskedResult;
using question_tests::expect_asked_results;

TEST(ReaderMends, QuestionsWrittenTheWayEngineersWriteThemAreSolved) {
  const Solved cases[] = {
      // Traffic counts, tonnes, percent, m2 and m3, s2 after a divisor.
      {"Capacity of a Greenshields traffic stream with free-flow speed 90 km/h and jam density 140 veh/km?",
       "transport_greenshields_capacity", R"({"vf":"90 km/h","kj":"140 veh/km"})", "q_max"},
      {"Top speed of a car of 1.3 tonnes with 80 kW, Cd 0.32 and frontal area 2.0 m2", "transport_top_speed",
       R"({"m":"1.3 tonnes","P":"80 kW","C_D":0.32,"A":"2.0 m2"})", "v_max"},
      {"How fast can a car take a 500 ft radius curve banked at 5 percent with side friction 0.14?",
       "transport_curve_safe_speed", R"({"R":"500 ft","e":0.05,"f":0.14})", "v"},
      // A value whose dimension fits one empty input goes there without words.
      {"braking distance 25 m/s 6 m/s2", "transport_braking_distance", R"({"v":"25 m/s","a":"6 m/s2"})", "d"},
      // "from A to B", "from A down to B", and the first value taking the second's unit.
      {"How far does a car travel accelerating from 30 km/h to 90 km/h at 1.5 m/s^2?",
       "transport_acceleration_distance", R"({"v1":"30 km/h","v2":"90 km/h","a":"1.5 m/s^2"})", "d"},
      {"How far must a car brake to slow from 70 mph down to 40 mph if the friction coefficient is 0.3 on a +4 % grade?",
       "transport_speed_reduction_distance", R"({"v1":"70 mph","v2":"40 mph","f":0.3,"G":0.04})", "d"},
      {"time to accelerate from 0 to 60 mph at 3 m/s^2", "transport_acceleration_distance",
       R"({"v1":"0 mph","v2":"60 mph","a":"3 m/s^2"})", "t"},
      {"User benefit per trip of an improvement that changes the utilities from [-1.0, -1.5, -2.0] to "
       "[-1.0, -1.2, -1.6] with a cost coefficient of -0.2",
       "transport_logsum_user_benefit", R"({"V0":[-1.0,-1.5,-2.0],"V1":[-1.0,-1.2,-1.6],"beta_cost":-0.2})", "dCS"},
      // How long / how fast choose the output of that kind.
      {"A truck at 90 km/h brakes with a deceleration of 3 m/s^2. How long does it take to stop?",
       "transport_braking_distance", R"({"v":"90 km/h","a":"3 m/s^2"})", "t"},
      // A length unit in brackets after "how long" asks for a length.
      {"A truck at 90 km/h brakes with a deceleration of 3 m/s^2. How long does it slide before it stops (m)?",
       "transport_braking_distance", R"({"v":"90 km/h","a":"3 m/s^2"})", "d"},
      // "How long ... be" of a thing that has a length asks for that length; "how long does that take" a time.
      {"Trucks join the freeway from a ramp, speeding up from 50 to 90 km/h at 1.5 m/s^2. How long will the lane "
       "have to be?",
       "transport_acceleration_distance", R"({"v1":"50 km/h","v2":"90 km/h","a":"1.5 m/s^2"})", "d"},
      {"Trucks join the freeway from a ramp, speeding up from 50 to 90 km/h at 1.5 m/s^2. How long does that take?",
       "transport_acceleration_distance", R"({"v1":"50 km/h","v2":"90 km/h","a":"1.5 m/s^2"})", "t"},
      {"Skid marks of 42 m were measured and the friction coefficient is 0.7. How fast was the car going?",
       "transport_skid_speed", R"({"d":"42 m","f":0.7})", "v"},
      // v and v_kmh are one quantity: the primary answers, and no other speed makes "initial" telling.
      {"speed from skid marks d = 25 m, f = 0.55", "transport_skid_speed", R"({"d":"25 m","f":0.55})", "v"},
      // A word that only this result has tells it from the others of the same head noun.
      {"What is the harmonic mean speed of 80, 90, 75 and 85 km/h?", "transport_time_and_space_mean_speed",
       R"({"speeds":[80,90,75,85]})", "SMS"},
      // The words after a value, and words of another dimension, do not make it a result.
      {"A driver going 90 km/h sees an obstacle 50 m ahead; reaction time 1.5 s, friction 0.65. At what speed does "
       "the car hit it?",
       "transport_impact_speed", R"({"v":"90 km/h","D":"50 m","t_r":"1.5 s","f":0.65})", "v_impact"},
      // Only the asked phrase is judged; without a question word the clause ending in "?" is asked.
      {"What is the braking distance of a car travelling at 100 km/h if it decelerates at 3.4 m/s^2?",
       "transport_braking_distance", R"({"v":"100 km/h","a":"3.4 m/s^2"})", "d"},
      {"80 km/h initial speed, 4.5 m/s\u00B2 deceleration: braking distance?", "transport_braking_distance",
       R"({"v":"80 km/h","a":"4.5 m/s²"})", "d"},
      // The capability's own symbols are its terms; a symbol before its value names it.
      {"SSD at 60 mph, PRT 2.5 s, decel 11.2 ft/s^2", "transport_stopping_sight_distance",
       R"({"v":"60 mph","t_r":"2.5 s","a":"11.2 ft/s^2"})", "SSD"},
      {"bicycle model steer angle, m 1200 kg, L 2.5 m, lf 1 m, Cf 60000 N/rad, Cr 65000 N/rad, u 50 km/h, R 40 m",
       "transport_steer_angle_for_radius",
       R"({"m":"1200 kg","L":"2.5 m","l_f":"1 m","C_f":"60000 N/rad","C_r":"65000 N/rad","u":"50 km/h","R":"40 m"})",
       "delta"},
      // A unit of nine tokens.
      {"braking distance of a train m = 350000 kg, v1 = 30 m/s, F_b = 250000 N, A = 5000 N, B = 160 N*s/m, "
       "C = 9.5 N*s^2/m^2",
       "transport_train_braking_distance",
       R"({"m":"350000 kg","v1":"30 m/s","F_b":"250000 N","A":"5000 N","B":"160 N*s/m","C":"9.5 N*s^2/m^2"})", "S"},
      // "steady state" does not ask; the clause "turn radius?" does.
      {"steady state turning response: mass 1300 kg, wheelbase 2.5 m, lf 1.0 m, Cf 70000 N/rad, Cr 75000 N/rad, "
       "speed 60 km/h, steer 3 deg, turn radius?",
       "transport_steady_state_cornering",
       R"({"m":"1300 kg","L":"2.5 m","l_f":"1.0 m","C_f":"70000 N/rad","C_r":"75000 N/rad","u":"60 km/h","delta":"3 deg"})",
       "R"},
      // An area in words before a length unit.
      {"What is the maximum speed of a 3500 lb car with 150 hp, Cd = 0.35 and a frontal area of 22 sq ft?",
       "transport_top_speed", R"({"m":"3500 lb","P":"150 hp","C_D":0.35,"A":"22 ft^2"})", "v_max"},
      // Units written as engineers write them: the pound, hp, ft², "per hour" in words, pc/h/ln.
      {"Top speed of a 3300 lb car with 120 hp, Cd 0.30 and frontal area 22 ft\u00B2?", "transport_top_speed",
       R"({"m":"3300 lb","P":"120 hp","C_D":0.3,"A":"22 ft²"})", "v_max"},
      {"Probability of exactly 2 arrivals in 20 s when 360 vehicles per hour arrive at random?",
       "transport_poisson_arrivals", R"({"q":"360 1/hour","t":"20 s","n":2})", "P_n"},
      // Qualifiers of the result and a misspelt word are no foreign words.
      {"max safe speed on a curve, R 250 m, e 0.06, f 0.14", "transport_curve_safe_speed",
       R"({"R":"250 m","e":0.06,"f":0.14})", "v"},
      {"What is the braking distnace of a car at 100 km/h decelerating at 3.4 m/s^2?", "transport_braking_distance",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", "d"},
      // A unit written once after a run of values; two grades in written order.
      {"Minimum length of a crest curve between grades of +2.5 and -1.5 % for a sight distance of 130 m?",
       "transport_crest_curve_length", R"({"g1":0.025,"g2":-0.015,"S":"130 m"})", "L"},
      // A pure number whose meaning names its unit takes another unit of that dimension.
      {"buffer index for observed times [20, 24, 22, 31, 26] min with a free-flow time of 0.25 h",
       "transport_travel_time_reliability", R"({"times":[20,24,22,31,26],"t_free":15})", "buffer_index"},
      // Several results asked at once: the first leads.
      {"A car accelerates from 30 to 70 km/h at 1.2 m/s^2. How long does it take and how far does it travel?",
       "transport_acceleration_distance", R"({"v1":"30 km/h","v2":"70 km/h","a":"1.2 m/s^2"})", "t"},
      {"steady cornering: m 1400 kg, L 2.5 m, lf 1.0 m, Cf 70000 N/rad, Cr 80000 N/rad, u 15 m/s, steer 3 deg. "
       "yaw rate, ay?",
       "transport_steady_state_cornering",
       R"({"m":"1400 kg","L":"2.5 m","l_f":"1.0 m","C_f":"70000 N/rad","C_r":"80000 N/rad","u":"15 m/s","delta":"3 deg"})",
       "r"},
      // A grade named by its direction in words takes that sign.
      {"SSD at 60 mph, PRT 2.5 s, f 0.35 on a 3% downgrade", "transport_stopping_sight_distance",
       R"({"v":"60 mph","t_r":"2.5 s","f":0.35,"G":-0.03})", "SSD"},
      {"speed from skid length 85 ft, f = 0.65, 4 percent upgrade", "transport_skid_speed",
       R"({"d":"85 ft","f":0.65,"G":0.04})", "v"},
      {"stopping sight distance at 80 km/h, reaction 2.5 s, f 0.38, 4 percent downhill",
       "transport_stopping_sight_distance", R"({"v":"80 km/h","t_r":"2.5 s","f":0.38,"G":-0.04})", "SSD"},
      // Results asked "of the SSD" belong to it: the first of them leads, not the SSD.
      {"Design speed 70 km/h, reaction time 2 s, f = 0.35: give the braking distance and the reaction distance of "
       "the SSD.",
       "transport_stopping_sight_distance", R"({"v":"70 km/h","t_r":"2 s","f":0.35})", "d_b"},
      // What is added with "also" does not take the place of the first result asked.
      {"What is the total stopping distance at 60 km/h if the reaction time is 1.5 seconds and the deceleration is "
       "3.4 m/s^2 on a 4% upgrade? Also give the reaction distance and the braking distance separately.",
       "transport_stopping_sight_distance", R"({"v":"60 km/h","t_r":"1.5 seconds","a":"3.4 m/s^2","G":0.04})", "SSD"},
      // A negation that is the capability's own wording changes nothing.
      {"car park 40 spaces, 90 veh/h arriving, avg stay 25 min, no waiting - prob lot is full (Erlang B)?",
       "transport_erlang_b_blocking", R"({"lam":"90 veh/h","mu":"0.00066666666666666664 1/s","c":40})", "P_block"},
      {"With the simple e + f formula (ignoring the e*f term), what speed in km/h can be used on a 200 m radius curve "
       "with e = 0.07 and f = 0.13?",
       "transport_simplified_curve_formula", R"({"e":0.07,"f":0.13,"R":"200 m"})", "v"},
      // A value after the compound name of one input ("passing speed", "speed difference") is that input's;
      // a later sentence that lists results adds to the first ask.
      {"Compute the passing sight distance on a two-lane highway for an average passing speed of 90 km/h, a speed "
       "difference of 15 km/h between the passing and passed vehicles, an average acceleration of 2.3 km/h/s, an "
       "initial manoeuvre time of 4.5 s, a time in the left lane of 10 s and a clearance of 60 m. Give d1, d2, d3, "
       "d4 and the total.",
       "transport_passing_sight_distance",
       R"({"v":"90 km/h","m_diff":"15 km/h","a":"2.3 km/h/s","t1":"4.5 s","t2":"10 s","d3":"60 m"})", "PSD"},
      // A run of values separated by spaces alone; a unit after a list converts it to the unit its input names.
      {"space mean speed from radar spot speeds 45 50 38 62 55 kmh", "transport_time_and_space_mean_speed",
       R"({"speeds":[45,50,38,62,55]})", "SMS"},
      {"space mean speed from spot speeds of 40, 45, 50 and 60 mph", "transport_time_and_space_mean_speed",
       R"({"speeds":[64.37375999999999,72.42048,80.46719999999999,96.56063999999999]})", "SMS"},
      // A number word before a unit is that number; among results tied on the asked noun, the one a word of
      // the asking sentence names ("reaction") leads rather than the primary.
      {"For the stopping sight distance of a car at 50 km/h with two seconds of perception-reaction time and "
       "f = 0.4, how much of the distance is covered during the reaction and how much while braking?",
       "transport_stopping_sight_distance", R"({"v":"50 km/h","t_r":"2 seconds","f":0.4})", "d_r"},
      // "+" between two results asks for both; results named by common synonyms of their meaning.
      {"M/D/1: 500 veh/h arriving, constant service 6 s/veh - avg queue length + avg wait", "transport_md1_queue",
       R"({"lam":"500 veh/h","mu":"0.16666666666666666 1/s"})", "Lq"},
      {"decel distance 65 mph down to 45 mph with f=0.30?", "transport_speed_reduction_distance",
       R"({"v1":"65 mph","v2":"45 mph","f":0.3})", "d"},
      // Ordinary qualifiers, also written after the result they qualify, are no foreign words.
      {"distance needed to slow from 110 km/h to 60 km/h with f = 0.35", "transport_speed_reduction_distance",
       R"({"v1":"110 km/h","v2":"60 km/h","f":0.35})", "d"},
      {"What's the smallest horizontal curve radius allowed for a 50 mph design speed with 6% superelevation and a "
       "side friction factor of 0.14?",
       "transport_minimum_curve_radius", R"({"v":"50 mph","e":0.06,"f":0.14})", "R_min"},
      {"design SSD, V=100 kph, +5% grade, brake reaction 2.5 s, decel 3.4 m/s2", "transport_stopping_sight_distance",
       R"({"v":"100 kph","t_r":"2.5 s","a":"3.4 m/s2","G":0.05})", "SSD"},
      // A hyphenated word of the method's name tells it from a capability with the same inputs.
      {"point-mass radius for 100 km/h, e 0.06, f 0.12", "transport_simplified_curve_formula",
       R"({"e":0.06,"f":0.12,"v":"100 km/h"})", "R"},
      // "avg" and "max" are the words they abbreviate.
      {"Passing sight distance: avg speed of the passing vehicle 100 km/h, speed difference 16 km/h, acceleration "
       "0.65 m/s², initial manoeuvre 4.5 s, 11 s in the opposing lane, clearance 75 m",
       "transport_passing_sight_distance",
       R"({"v":"100 km/h","m_diff":"16 km/h","a":"0.65 m/s²","t1":"4.5 s","t2":"11 s","d3":"75 m"})", "PSD"},
      // After a heading, a value-free phrase joined to the values by "for" asks.
      {"Greenshields model: optimum density for vf 100 km/h and kj 120 veh/km?", "transport_greenshields_capacity",
       R"({"vf":"100 km/h","kj":"120 veh/km"})", "k_m"},
      // A sentence listing results, one asked with "how", asks first for the one that opens it.
      {"Signal with arrivals 700 veh/h, saturation flow 1800 veh/h, red 35 s, green 40 s. Longest queue, how long "
       "it takes to clear, average delay?",
       "transport_signal_queue_uniform_delay", R"({"lam":"700 veh/h","s":"1800 veh/h","r":"35 s","g":"40 s"})",
       "Q_max"},
      // A density written as the state of a flow ("at", "@") is named by the flow's words; a value
      // placed on its own input no longer competes for another.
      {"Red 35 s. Arrivals 900 veh/h at 18 veh/km, jam density 145 veh/km, discharge 1750 veh/h at 55 veh/km. "
       "Longest queue by shock waves?",
       "transport_signal_queue_shockwave",
       R"({"q_a":"900 veh/h","k_a":"18 veh/km","k_j":"145 veh/km","q_s":"1750 veh/h","k_s":"55 veh/km","r":"35 s"})",
       "L_max"},
      {"Shockwave speed: upstream 1700 veh/h @ 22 veh/km, downstream 1100 veh/h @ 85 veh/km", "transport_shockwave_speed",
       R"({"q1":"1700 veh/h","k1":"22 veh/km","q2":"1100 veh/h","k2":"85 veh/km"})", "u"},
      // Values first after their bare names, then a closing clause without values asks.
      {"approach 700 veh/h, sat flow 1800 veh/h, eff red 35 s, eff green 40 s - time to clear the queue",
       "transport_signal_queue_uniform_delay", R"({"lam":"700 veh/h","s":"1800 veh/h","r":"35 s","g":"40 s"})",
       "t_clear"},
      {"vf 100 km/h, kj 120 veh/km - Greenshields optimum density", "transport_greenshields_capacity",
       R"({"vf":"100 km/h","kj":"120 veh/km"})", "k_m"},
      // A method named possessive selects that choice.
      {"Siegloch's method, major street flow 650 veh/h, critical gap 5 s, follow-up time 3 s: capacity of the minor "
       "stream?",
       "transport_gap_acceptance_capacity", R"({"q":"650 veh/h","t_c":"5 s","t_f":"3 s","model":"siegloch"})", "c"},
      // A phrase after the named result describes it; "FWD" is the initials of the front-wheel drive.
      {"FWD hatchback 1,200 kg, L 2.6 m, lf 1.0 m, h 0.5 m, mu = 0.8: maximum tractive force the tyres can transmit",
       "transport_traction_limited_acceleration",
       R"({"m":"1200 kg","L":"2.6 m","l_f":"1.0 m","h":"0.5 m","mu":0.8,"drive":"front"})", "F_max"},
      // "What's" opens the first asked result, which leads a later "at what speed".
      {"A minibus has a 1.8 m track and its CG 1.2 m up, on a 120 m radius bend. What's its static stability "
       "factor and at what speed does it tip over?",
       "transport_rollover_threshold", R"({"t_w":"1.8 m","h":"1.2 m","R":"120 m"})", "SSF"},
      // A service time written as exact, fixed, always the same or deterministic is the constant-service queue;
      // random arrivals alone tell nothing, and "number waiting" is the queue, not the system.
      {"Lorries arrive randomly at 10 per hour at a weighbridge; each weighing takes a fixed 5 minutes. Find the mean "
       "number waiting.",
       "transport_md1_queue", R"({"lam":"10 1/hour","mu":"0.0033333333333333335 1/s"})", "Lq"},
      {"Buses arrive randomly at 10 per hour at a wash bay; each wash takes exactly 5 minutes. Find the mean number "
       "waiting.",
       "transport_md1_queue", R"({"lam":"10 1/hour","mu":"0.0033333333333333335 1/s"})", "Lq"},
      {"Cars arrive at random at 15 per hour at a loading dock where loading always takes 3 minutes. What is the "
       "average number of cars waiting?",
       "transport_md1_queue", R"({"lam":"15 1/hour","mu":"0.0055555555555555558 1/s"})", "Lq"},
      {"Cars reach a parking gate at random at 40 per hour; the gate has a deterministic service time of 60 s. What "
       "is the average wait?",
       "transport_md1_queue", R"({"lam":"40 1/hour","mu":"0.016666666666666666 1/s"})", "Wq"},
      {"Cars arrive at random at 12 per hour at a kiosk whose service times are exponential with mean 4 minutes. "
       "What is the average number of cars waiting?",
       "transport_mm1_queue", R"({"lam":"12 1/hour","mu":"0.0041666666666666666 1/s"})", "Lq"},
  };
  expect_solved(cases);
}

// A reading ranked ahead that names no result the question asks, or took
// none of its values, cannot answer it: the complete reading is answered
// rather than asked back as a choice between the two.
TEST(ReaderMends, AReadingThatCannotAnswerIsNoRivalOfTheCompleteOne) {
  const Solved cases[] = {
      {"aerodynamic drag on a 1200 kg car at 100 km/h with Cd 0.3 and frontal area 2.1 m2?",
       "transport_vehicle_resistance", R"({"m":"1200 kg","v":"100 km/h","C_D":0.3,"A":"2.1 m2"})", "F_aero"},
      {"Time to speed up from 40 to 80 km/h at an average accelaration of 1.5 m/s2?", "transport_acceleration_distance",
       R"({"v1":"40 km/h","v2":"80 km/h","a":"1.5 m/s2"})", "t"},
      {"logsum of V = [0.5, -0.2, 0.1]", "transport_logit_mode_shares", R"({"V":[0.5,-0.2,0.1]})", "logsum"},
  };
  for (const Solved& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
    EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  }
}

// Exponential service times are the random server's, as is a service the
// question says nothing of; a constant one is the other queue's.
TEST(ReaderMends, ExponentialServiceTimesTellTheRandomQueue) {
  const JsonValue told = ask("A kiosk serves 50 veh/h with exponential service times; 40 veh/h arrive. Average queue "
                             "length?");
  EXPECT_EQ(member(told, "outcome"), "SOLVED") << member(told, "message");
  EXPECT_EQ(member(told, "capability"), "transport_mm1_queue");
  EXPECT_EQ(member(told, "target"), "Lq");
  const JsonValue untold = ask("A kiosk serves 50 veh/h; 40 veh/h arrive. Average queue length?");
  EXPECT_EQ(member(untold, "outcome"), "SOLVED") << member(untold, "message");
  EXPECT_EQ(member(untold, "capability"), "transport_mm1_queue");
  const JsonValue constant = ask("A kiosk serves 50 veh/h, each in exactly the same time; 40 veh/h arrive. Average "
                                 "queue length?");
  EXPECT_EQ(member(constant, "outcome"), "SOLVED") << member(constant, "message");
  EXPECT_EQ(member(constant, "capability"), "transport_md1_queue");
}

// A result is named by the words its meaning gives in brackets as well
// ("mean waiting time (average wait)"), so a probability of waiting whose
// meaning ends in "waits" does not take "average wait" alone.
TEST(ReaderMends, AResultIsNamedByTheSynonymsOfItsMeaning) {
  const struct {
    const char* question;
    const char* target;
  } cases[] = {
      {"Border post with 3 booths, 900 veh/h arriving, each booth serves 400 veh/h (M/M/c). Average wait?", "Wq"},
      {"Border post with 3 booths, 900 veh/h arriving, each booth serves 400 veh/h (M/M/c). Probability of waiting?",
       "P_wait"},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), "transport_mmc_queue") << c.question;
    EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  }
}

// Results asked in everyday words, and a greeting or "need" before the ask.
TEST(ReaderMends, ResultsAskedInEverydayWordsAreRead) {
  const Solved cases[] = {
      {"hello, need the stopping sight distance at 90 km/h, reaction time 2 s, friction 0.35",
       "transport_stopping_sight_distance", R"({"v":"90 km/h","t_r":"2 s","f":0.35})", "SSD"},
      {"Hey: braking distance 25 m/s 6 m/s2", "transport_braking_distance", R"({"v":"25 m/s","a":"6 m/s2"})", "d"},
      {"toll gate, random arrivals 300 veh/h, random service 450 veh/h, single server. How busy is the server?",
       "transport_mm1_queue", R"({"lam":"300 veh/h","mu":"450 veh/h"})", "rho"},
      {"car park with 60 spaces, arrival rate 100 veh/h, service rate 2 per hour, what fraction of drivers is turned "
       "away?",
       "transport_erlang_b_blocking", R"({"lam":"100 veh/h","mu":"2 1/hour","c":60})", "P_block"},
      // A verb after the result ends its name; the weight that shifts is the transfer.
      {"how much weight shifts to the outer wheels of a 1200 kg car turning at 4 m/s2, CG height 0.55 m, track "
       "1.45 m",
       "transport_lateral_load_transfer", R"({"m":"1200 kg","a_y":"4 m/s2","h":"0.55 m","t_w":"1.45 m"})", "dW"},
  };
  expect_solved(cases);
  // The load that moves is the transfer, whose meaning says "weight that moves or shifts outward", never the
  // outer wheels' load.
  const JsonValue moved = ask("Car of 1400 kg cornering at 5 m/s2, CG height 0.5 m, track 1.5 m. How much load moves "
                              "to the outside wheels?");
  if (member(moved, "outcome") == "SOLVED") {
    EXPECT_EQ(member(moved, "target"), "dW") << qv::json_write(moved);
  }
}

// Every value fits an input, yet others are missing and the asked word is one
// no capability uses: the question is about something else.
TEST(ReaderMends, QuestionsWhoseUnitsFitButWhoseSubjectIsForeignAreRefused) {
  const char* const questions[] = {
      "A lift accelerates at 1.5 m/s2 upward; what is the apparent weight of an 80 kg rider?",
      "A skydiver of 90 kg falls with drag coefficient 0.9 and area 0.6 m2: terminal velocity?",
      "How many calories does a 70 kg cyclist burn riding 20 km?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "OUT_OF_SCOPE") << question << "\n" << member(answer, "message");
  }
  // Lists it could not place, or an abbreviation in capitals, keep the question in scope.
  const char* const kept[] = {
      "Doubly constrained gravity model, productions 400 and 300, attractions 350 and 350, travel times [[5, 15], "
      "[12, 6]] min, exponential deterrence beta 0.1. Trip table?",
      "TWSC minor LT potential capacity? conflicting vol 400 pcu/h, critical headway 7.1 s, follow-up headway 3.5 s",
  };
  for (const char* question : kept) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "OUT_OF_SCOPE") << question << "\n" << member(answer, "message");
  }
}

TEST(ReaderMends, WhatIsNotReadStillAsksBack) {
  struct Case {
    const char* question;
    const char* outcome;
    const char* in_message;
  };
  const Case cases[] = {
      {"What is the braking distance of a car at 100 km/h?", "NEEDS_INPUT", "it needs: a"},
      {"Stopping sight distance at 100 km/h, reaction 2.5 s and deceleration 3.4 m/s^2, not counting the reaction "
       "distance",
       "NEEDS_INPUT", "the word 'not' changes the meaning"},
      // Two capabilities take the same inputs; the question does not say which, nor what it asks.
      {"queue with arrivals 300 veh/h and service 400 veh/h", "NEEDS_INPUT", "could not be read completely"},
      // It asks a result both give, and says nothing of a constant service: the random queue.
      {"Cars arrive at random at 12 per hour at a car wash that takes 4 minutes per car. What is the average number "
       "of cars waiting?",
       "SOLVED", "Single-server random queue"},
      // The h of km/h ends a unit: it does not name the height h of the next value.
      {"lateral load transfer, mass 1300 kg, a_y = 4 m/s^2 at 50 km/h 0.5 m, track width 1.5 m", "NEEDS_INPUT",
       "it needs: h"},
      // Three grades for the two grades of the curve are not guessed (two go in written order).
      {"Minimum length of a crest vertical curve for grades of +4%, -3% and +1% and a sight distance of 200 m?",
       "NEEDS_INPUT", "could not be placed"},
      // Two capabilities that compute different radii from the same values: the question does not say which.
      {"curve radius for 100 km/h with e 0.06 and f 0.12?", "AMBIGUOUS", "choose one"},
      // "point-mass" names the simplified one; the minimum is what every formula of the two gives.
      {"minimum radius by the point-mass formula, 100 km/h, e = 0.06, f = 0.12", "SOLVED",
       "Curve radius or speed by the simplified e + f formula"},
      // Another negation in the same question still counts.
      {"car park with 40 spaces, 90 veh/h arriving, stay 25 min, no waiting, but not counting the first hour: "
       "prob lot is full?",
       "NEEDS_INPUT", "the word 'not' changes the meaning"},
      // The question names the capability ahead ("yellow") and not the complete braking distance: it lacks
      // the reaction time, and is asked back for it.
      {"Signal design: approach at 60 km/h, deceleration 3.2 m/s2. How long a yellow is needed?", "NEEDS_INPUT",
       "it needs: t_r"},
      // A "+" between symbols is a sum, which no capability gives.
      {"what is e + f for e 0.06 and f 0.12", "NEEDS_INPUT", "the question asks about '+'"},
      // "-2% upgrade" says two signs: not guessed.
      {"speed from skid length 85 ft, f = 0.65, -2% upgrade", "NEEDS_INPUT", "could not be placed"},
      // Off-topic questions that share words with some capability.
      {"What is the melting point of iron in kelvin?", "OUT_OF_SCOPE", "No capability of this model reads this question"},
      // Values in real units that fit some inputs, with no telling word of the capability.
      {"Flow rate through a 100 mm diameter pipe at 1.5 m/s", "OUT_OF_SCOPE",
       "No capability of this model reads this question"},
      // A count in words that no input took is not left to an optional input's default.
      {"Two attendants, first come first served. Arrival times 0, 12, 14, 25, 31 s; service times 20, 25, 30, 15, "
       "20 s. Longest wait?",
       "NEEDS_INPUT", "the count 'Two' could not be placed"},
      // Elements numbered 1 and 3 do not make a vector of two.
      {"Webster: lost time L = 10 s, y1 = 0.35, y3 = 0.30. What is the optimum cycle length?", "NEEDS_INPUT",
       "it needs: y"},
      // Two stiffnesses whose words name both axles are not told apart.
      {"Characteristic speed of a 1600 kg car, 2.8 m wheelbase, CG 1.2 m behind the front axle, front and rear "
       "cornering stiffness 80000 N/rad and 90000 N/rad?",
       "NEEDS_INPUT", "the words before 80000 name the cornering stiffness of the rear axle"},
      // "in" before the rest of its clause is a word, not the inch.
      {"probability of 3 in the queue, arrivals 300 veh/h, service 400 veh/h, single random server", "NEEDS_INPUT",
       "1 stated value(s) could not be placed"},
      // A single time does not stand for all of a list nobody gave.
      {"Who was the first person to run a mile in under four minutes, and in what year?", "OUT_OF_SCOPE",
       "No capability of this model reads this question"},
      // A count of random arrivals within a time is no blocking of servers: asked back as Poisson.
      {"A turn pocket stores 4 cars. 540 veh/h arriving at random: what is the probability that four or more "
       "arrive during a 30 s red?",
       "NEEDS_INPUT", "(Poisson)"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), c.outcome) << c.question << "\n" << member(answer, "message");
    EXPECT_NE(member(answer, "message").find(c.in_message), std::string::npos)
        << c.question << "\n" << member(answer, "message");
  }
  // Out of scope offers the closest capabilities.
  EXPECT_NE(member(ask("What is the melting point of iron in kelvin?"), "alternatives"), "<absent>");
}

// Values that a question states in forms other than "name value unit".
TEST(ReaderMends, ValuesStatedInOtherFormsArePlaced) {
  const Solved cases[] = {
      // Numbers that label an exercise are not data; a number after such a word that has a unit is.
      {"Homework 5, Q1: a car at 100 km/h decelerates at 3.4 m/s^2. Braking distance?", "transport_braking_distance",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", "d"},
      {"Vehicle dynamics course, problem 4. A car at 100 km/h decelerates at 3.4 m/s^2. What is the braking distance?",
       "transport_braking_distance", R"({"v":"100 km/h","a":"3.4 m/s^2"})", "d"},
      {"Homework 2 Q3: free-flow speed 90 km/h, jam density 140 veh/km. What is the Greenshields capacity?",
       "transport_greenshields_capacity", R"({"vf":"90 km/h","kj":"140 veh/km"})", "q_max"},
      {"Exercise 3.2: free-flow speed 90 km/h, jam density 140 veh/km. What is the Greenshields capacity?",
       "transport_greenshields_capacity", R"({"vf":"90 km/h","kj":"140 veh/km"})", "q_max"},
      // An ordinal names a result; it is no value.
      {"What is the 85th percentile speed of the spot speeds 52, 58, 61, 47, 66 and 55 km/h?",
       "transport_spot_speed_percentiles", R"({"speeds":[52,58,61,47,66,55]})", "p85"},
      // Elements of a vector named one by one; a gap in their numbers leaves them unread (below).
      {"Webster: lost time L = 10 s, y1 = 0.35, y2 = 0.30. What is the optimum cycle length?",
       "transport_webster_optimum_cycle", R"({"L":"10 s","y":[0.35,0.3]})", "C0"},
      {"optimum cycle length? lost time 10 s, y1 .35 y2 .30 y3 .15", "transport_webster_optimum_cycle",
       R"({"L":"10 s","y":[0.35,0.3,0.15]})", "C0"},
      // The forms of a motion verb name the input its noun names ("decelerates" a "braking rate (decel)").
      {"Two stations are 1.5 km apart. A train with a maximum speed of 80 km/h accelerates at 1.1 m/s\u00B2 and "
       "decelerates at 1.3 m/s\u00B2. Calculate the running time from stop to stop.",
       "transport_train_running_time", R"({"D":"1.5 km","v_max":"80 km/h","a":"1.1 m/s²","b":"1.3 m/s²"})", "T"},
      {"Stations 400 m apart, line speed 100 km/h, the train accelerates at 1 m/s2 and brakes at 0.8 m/s2. What is "
       "the running time?",
       "transport_train_running_time", R"({"D":"400 m","v_max":"100 km/h","a":"1 m/s2","b":"0.8 m/s2"})", "T"},
      // A time written as a period is a rate's reciprocal; a count over a time is a flow; one value
      // stands for all where the list it stands beside is given.
      {"M/M/1 queue: one arrival every 30 s on average, mean service time 20 s. What is the mean time in the system?",
       "transport_mm1_queue", R"({"lam":"0.033333333333333333 1/s","mu":"0.050000000000000003 1/s"})", "W"},
      {"Erlang B: parking lot with 40 spaces, 60 cars/h arriving, each space serves 2 veh/h. Blocking probability?",
       "transport_erlang_b_blocking", R"({"lam":"60 1/h","mu":"2 veh/h","c":40})", "P_block"},
      {"Pallets arrive at 0, 10, 15, 40 and 42 s and each takes 12 s to serve, first come first served. What is the "
       "average waiting time?",
       "transport_fifo_queue_simulation", R"({"arrivals":[0,10,15,40,42],"service":[12]})", "mean_wait"},
      {"Arrivals in five intervals are 400, 550, 600, 350 and 300 vehicles; the capacity is 500 vehicles per "
       "interval. What is the queue at the end of each interval?",
       "transport_interval_queue", R"({"arrivals":[400,550,600,350,300],"capacity":[500]})", "queue"},
      // A value two inputs fit takes the one left once the other is taken, or the one a word of
      // its own names.
      {"incident blocks a lane for 30 min: demand 3000 veh/h, capacity 4000 veh/h, reduced to 1800 veh/h. Max "
       "queue?",
       "transport_bottleneck_queue", R"({"lam":"3000 veh/h","mu":"4000 veh/h","mu_r":"1800 veh/h","t_r":"30 min"})",
       "Q_max"},
      {"What is the characteristic speed of a 1600 kg car with a 2.8 m wheelbase, the CG 1.2 m behind the front "
       "axle, front cornering stiffness 80000 N/rad and rear cornering stiffness 90000 N/rad?",
       "transport_understeer_gradient",
       R"({"m":"1600 kg","L":"2.8 m","l_f":"1.2 m","C_f":"80000 N/rad","C_r":"90000 N/rad"})", "v_c"},
      // "from A to B" of a change: the normal state and the one it is reduced to.
      {"A lane closure cuts the capacity from 3600 veh/h to 1800 veh/h for 45 min while 2800 veh/h arrive. Longest "
       "queue?",
       "transport_bottleneck_queue", R"({"lam":"2800 veh/h","mu":"3600 veh/h","mu_r":"1800 veh/h","t_r":"45 min"})",
       "Q_max"},
      // Nothing tells a required input from an optional one: the optional keeps its default.
      {"The traffic flow is 600 veh/h. What is the probability that a headway is at least 8 seconds?",
       "transport_headway_probability", R"({"q":"600 veh/h","h":"8 seconds"})", "P_ge"},
      // A two-letter unit asked in tells a result from the primary of the same name.
      {"What is the yaw natural frequency in Hz of a car at 100 km/h with mass 1600 kg, yaw inertia 2900 kg m^2, "
       "wheelbase 2.8 m, l_f 1.25 m, front cornering stiffness 95000 N/rad and rear cornering stiffness 100000 N/rad?",
       "transport_yaw_natural_frequency",
       R"({"m":"1600 kg","Iz":"2900 kg*m^2","L":"2.8 m","l_f":"1.25 m","C_f":"95000 N/rad","C_r":"100000 N/rad",)"
       R"("u":"100 km/h"})",
       "f_n"},
      // Words that imply a speed of zero give a required initial or final speed.
      {"A car pulls away from rest to 30 mph at 5 ft/s2. How much time does that take?",
       "transport_acceleration_distance", R"({"v1":"0 m/s","v2":"30 mph","a":"5 ft/s2"})", "t"},
      {"Train of 400 tonnes accelerating from standstill to 100 km/h, max tractive effort 300 kN, power at rail "
       "3000 kW, Davis A = 4000 N, B = 50 N per m/s, C = 6 N per (m/s)^2. How long does it take?",
       "transport_train_acceleration",
       R"j({"m":"400 tonnes","v1":"0 m/s","v2":"100 km/h","F_max":"300 kN","P":"3000 kW","A":"4000 N","B":"50 N/(m/s)",)j"
       R"j("C":"6 N/((m/s)^2)"})j",
       "t"},
      // Lengths and speeds in words; "in" after a number is the inch where its clause ends or a word
      // of extent follows; results asked one by one lead in order.
      {"Skid marks of 32 metres on dry asphalt with a friction coefficient of 0.7. How fast was the car going?",
       "transport_skid_speed", R"({"d":"32 metres","f":0.7})", "v"},
      {"Design speed of 100 kilometres per hour, reaction time 2.5 s, deceleration 3.4 m/s2. Stopping sight "
       "distance?",
       "transport_stopping_sight_distance", R"j({"v":"100 kilometres/(hour)","t_r":"2.5 s","a":"3.4 m/s2"})j", "SSD"},
      {"box truck track 72 in, cg height 80 in, curve radius 300 ft, rollover speed? SSF?",
       "transport_rollover_threshold", R"({"t_w":"72 inch","h":"80 inch","R":"300 ft"})", "v_roll"},
      {"lateral load transfer: 3200 lb car, lat accel 16 ft/s2, cg 21 in high, track 60 in",
       "transport_lateral_load_transfer", R"({"m":"3200 lb","a_y":"16 ft/s2","h":"21 inch","t_w":"60 inch"})", "dW"},
      // Values each written after its label make a list.
      {"What are the multinomial logit mode shares when the utilities are car -0.5, bus -1.3 and bike -2.1?",
       "transport_logit_mode_shares", R"({"V":[-0.5,-1.3,-2.1]})", "P"},
      {"Our model gives utilities driving 1.2 and bus 0.4. What are the multinomial logit mode shares?",
       "transport_logit_mode_shares", R"({"V":[1.2,0.4]})", "P"},
      // Units written with a space, a dot or "per" for the product and the quotient.
      {"Train of 500 t braking from 120 km/h, brake force 350 kN, Davis A = 5000 N, B = 100 N s/m, C = 10 N "
       "s2/m2. Braking distance?",
       "transport_train_braking_distance",
       R"({"m":"500 t","v1":"120 km/h","F_b":"350 kN","A":"5000 N","B":"100 N*s/m","C":"10 N*s2/m2"})", "S"},
      {"Train of 500 t braking from 120 km/h, brake force 350 kN, Davis A = 5000 N, B = 100 N per m/s, C = 10 N "
       "per (m/s)^2. Braking distance?",
       "transport_train_braking_distance",
       R"j({"m":"500 t","v1":"120 km/h","F_b":"350 kN","A":"5000 N","B":"100 N/(m/s)","C":"10 N/((m/s)^2)"})j", "S"},
      {"Train of 500 t braking from 120 km/h, brake force 350 kN, Davis A 5 kN, B 100 N.s/m, C 10 N.s\u00B2/m\u00B2. "
       "Braking distance?",
       "transport_train_braking_distance",
       R"({"m":"500 t","v1":"120 km/h","F_b":"350 kN","A":"5 kN","B":"100 N*s/m","C":"10 N*s²/m²"})", "S"},
      // Symbols written without their underscore, before or after the value; a one-letter result
      // symbol after its head noun is the one asked.
      {"Minimum radius? 100 km/h design, 8% emax, 0.12 fmax", "transport_minimum_curve_radius",
       R"({"v":"100 km/h","e":0.08,"f":0.12})", "R_min"},
      {"Quarter car: ms = 300 kg, mu = 35 kg, ks = 20 kN/m, cs = 1500 N s/m, kt = 180 kN/m. What is the body "
       "transmissibility at a road input of 2 Hz?",
       "transport_quarter_car_transmissibility",
       R"({"m_s":"300 kg","m_u":"35 kg","k_s":"20 kN/m","c_s":"1500 N*s/m","k_t":"180 kN/m","f":"2 Hz"})", "T_body"},
      {"Clothoid with Ls = 80 m leading into a 400 m radius circular curve: tangent offset y at s = 60 m",
       "transport_clothoid_coordinates", R"({"R":"400 m","L_s":"80 m","s":"60 m"})", "y"},
  };
  expect_solved(cases);
}

TEST(ReaderMends, TheFormReadsTheSameUnits) {
  const qv::pack::Pack& pack = model_accessor();
  const qv::SolveResponse typed = qv::solve(
      pack, "transport_greenshields_capacity", {{"vf", qv::raw_text("100 km/h")}, {"kj", qv::raw_text("120 veh/km")}});
  const qv::SolveResponse si = qv::solve(
      pack, "transport_greenshields_capacity", {{"vf", qv::raw_text("100 km/h")}, {"kj", qv::raw_text("0.12 1/m")}});
  ASSERT_EQ(typed.outcome, "SOLVED") << typed.message;
  EXPECT_EQ(qv::solve_response_json(typed), qv::solve_response_json(si));
  const qv::SolveResponse grade = qv::solve(pack, "transport_skid_speed",
                                            {{"d", qv::raw_text("30 m")}, {"f", qv::raw_text("0.6")}, {"G", qv::raw_text("-2 percent")}});
  ASSERT_EQ(grade.outcome, "SOLVED") << grade.message;
  const qv::SolveResponse mass = qv::solve(pack, "transport_top_speed",
                                           {{"m", qv::raw_text("1.5 tonnes")}, {"P", qv::raw_text("100 kW")},
                                            {"C_D", qv::raw_text("0.3")}, {"A", qv::raw_text("2.2 m2")}});
  EXPECT_EQ(mass.outcome, "SOLVED") << mass.message;
}

// The asked result is read from what the question says of it, past the words
// around it that name no result.
TEST(ReaderMends, TheAskedResultIsReadPastTheWordsAroundIt) {
  const struct {
    const char* question;
    const char* capability;
    const char* target;
  } cases[] = {
      // A unit after "how many" asks for a result of its dimension; one an output is named by, that output.
      {"A truck at 55 mph decelerates at 11 ft/s^2. How many metres does it need to stop?", "transport_braking_distance",
       "d"},
      {"Car at 60 mph brakes at 15 ft/s^2, how many secs does it take to come to a stop?", "transport_braking_distance",
       "t"},
      {"How many kW are needed to cruise at 70 mph? 1800 kg car, Cd 0.32, frontal area 2.3 m2",
       "transport_vehicle_resistance", "P_kW"},
      // "How many" without a unit asks for a count, though another word of the question names a time.
      {"Arrivals 450 veh/h, saturation flow 1700 veh/h, red 35 s, green 25 s. How many vehicles are stopped when "
       "the green starts?",
       "transport_signal_queue_uniform_delay", "Q_max"},
      // The counted subject and the unit asked in are no words of the result.
      {"Car park with 30 spaces, 50 cars per hour arrive and each space serves 2 veh/hr. What share of drivers find "
       "it full (Erlang B)?",
       "transport_erlang_b_blocking", "P_block"},
      {"Red 30 s, arrivals 800 veh/h at 20 veh/km, jam density 140 veh/km, discharge 1800 veh/h at 60 veh/km. What "
       "is the maximum queue length in feet?",
       "transport_signal_queue_shockwave", "L_max"},
      // The capability asked for by its own name gives its primary result, whatever its variant words.
      {"Quarter-car transmissibility at 2 Hz: sprung mass 380 kg, unsprung mass 42 kg, spring 24 kN/m, damper "
       "1400 N*s/m, tyre 190 kN/m",
       "transport_quarter_car_transmissibility", "T_body"},
      {"vehicle resistance for a 1500 kg car at 30 m/s, C_D = 0.3, A = 2.2 m^2, G = 0.02", "transport_vehicle_resistance",
       "F_roll"},
      // A verb or a second phrase after the result ends its name; "report" asks as "give" does.
      {"With Greenshields vf of 100 km/h and kj of 120 veh/km, what speeds correspond to a flow of 2000 veh/h?",
       "transport_greenshields_speed_at_flow", "v_1"},
      {"Fit the Greenberg logarithmic model to these observations: speeds of 62, 44, 31 and 21 km/h at densities of "
       "20, 40, 70 and 100 veh/km. Report the optimum speed and the capacity.",
       "transport_greenberg_fit", "v0"},
      // A participle opens a clause about the thing the result is of; the qualifier that follows the
      // result tells it from one of the same head noun ("time in the queue", not "in the system").
      {"What's the braking distance for a truck doing 80 km/h if it decelerates at 3.0 m/s2?",
       "transport_braking_distance", "d"},
      {"space-mean speed of five cars clocked at 61, 72, 58, 66, 70 km/h?", "transport_time_and_space_mean_speed",
       "SMS"},
      {"Toll booth: arrivals 300 veh/hr, service 450 veh/hr, M/M/1. What is the mean time in the queue?",
       "transport_mm1_queue", "Wq"},
      {"Toll booth: arrivals 300 veh/hr, service 450 veh/hr, M/M/1. Mean time spent in the system?",
       "transport_mm1_queue", "W"},
      // After the values and a ":", a clause that opens with the results asks, though it states a value later.
      {"Minibus with a track width of 1.7 m and CG height of 0.9 m: static stability factor and rollover speed on a "
       "150 m radius curve?",
       "transport_rollover_threshold", "SSF"},
      // "How long must X be" followed by its conditions asks for the length of X.
      {"How long must a sag curve be when the grade changes from -2% to +3% and the headlight sight distance is "
       "140 m?",
       "transport_sag_curve_headlight", "L"},
      {"How long must the acceleration lane be for trucks going from 40 to 90 km/h at 1.2 m/s2?",
       "transport_acceleration_distance", "d"},
      // "How long a lane", as "how long is a lane"; "how long a time" is still a time.
      {"How long an acceleration lane to go from 40 km/h to 100 km/h at 2 m/s2?", "transport_acceleration_distance",
       "d"},
      {"How long a time does it take to go from 40 km/h to 100 km/h at 2 m/s2?", "transport_acceleration_distance",
       "t"},
      // What a thing "gets" to is its extreme: the longest queue.
      {"Arrival counts [80, 110, 130, 95, 70] with a capacity of [100] per interval. How long does the queue get?",
       "transport_interval_queue", "Q_max"},
      // Where the time to the longest queue shares its words, the queue itself is what gets long.
      {"Arrivals of 1000 veh/h at 20 veh/km meet a red of 40 s; jam density is 140 veh/km and the queue discharges "
       "at 1800 veh/h and 60 veh/km. Using shock wave analysis, how long does the queue get?",
       "transport_signal_queue_shockwave", "L_max"},
      {"Arrivals of 1000 veh/h at 20 veh/km meet a red of 40 s; jam density is 140 veh/km and the queue discharges "
       "at 1800 veh/h and 60 veh/km. How long does it take for the queue to get longest?",
       "transport_signal_queue_shockwave", "t_max"},
      // Symbols and abbreviations as people write them: O for a zero, without the "_", initials of the name.
      {"Webster Co, L 12 s, critical flow ratios 0.30 0.22 0.18", "transport_webster_optimum_cycle", "C0"},
      {"Two-phase signal: C = 80 s, L = 10 s, y = [0.30, 0.25]. Critical degree of saturation Xc?",
       "transport_signal_green_splits", "X_c"},
      {"min crest VC length, g1 +2%, g2 -3%, SSD 160 m", "transport_crest_curve_length", "L"},
      // Words cut short: "accel" (of acceleration and accelerate alike), "dist".
      {"accel lane length needed 40 to 90 km/h at 1.5 m/s2?", "transport_acceleration_distance", "d"},
      {"sag vertical curve length for headlight sight dist 500 ft, entering grade -3 %, exit +2 %",
       "transport_sag_curve_headlight", "L"},
      // "Chance" names a probability.
      {"Shifted negative exponential headways: q = 800 vph, minimum headway 1.0 s; what is the chance of a gap "
       "shorter than 4 s?",
       "transport_headway_probability", "P_lt"},
      // "How many" of a subject asks for a count, and "queued" names the queue.
      {"Toll booth: 300 vph arrive at random and the booth serves 360 veh/h on average (exponential). How many cars "
       "will be queued on average?",
       "transport_mm1_queue", "Lq"},
      // The conditions of a result end its name; after the values, "v = ..." first, or a ":", the closing
      // value-free clause asks; "Erlang C" names the other capability than "Erlang B".
      {"Theoretical stopping distance including aerodynamic drag and rolling resistance: m = 1400 kg, v1 = 110 km/h, "
       "mu = 0.7, Cd = 0.3, A = 2.1 m²",
       "transport_braking_with_air_resistance", "S"},
      {"Brake design: car 1500 kg, deceleration 6 m/s2, CG height 0.5 m, wheelbase 2.6 m, CG 1.1 m behind the front "
       "axle. What is the front axle load during braking?",
       "transport_braking_weight_transfer", "W_f"},
      {"v = 25 m/sec, deceleration = 4 m/s² - braking distance and braking time please", "transport_braking_distance",
       "d"},
      {"Logit with utilities [-1.0, -0.7, -1.4], travel cost [3.0, 2.0, 4.5] and cost coefficient beta = -0.25: "
       "direct and cross elasticities",
       "transport_logit_elasticities", "direct"},
      {"Erlang C with c = 3, lam = 2 per min, mu = 1 per min: probability of waiting", "transport_mmc_queue", "P_wait"},
      // An arrow opens the asked clause.
      {"Cycle 100 s, lost time 10 s, critical v/s ratios 0.32, 0.26, 0.18 -> effective green for each phase?",
       "transport_signal_green_splits", "g"},
      // "each" asks for the result given per item, and a result asked after "and" does not lead.
      {"Trucks reach a weigh station at times 0, 5, 9 and 30 s and each takes 8 s to weigh, first come first "
       "served. What is the wait of each truck, and the longest wait?",
       "transport_fifo_queue_simulation", "waits"},
      {"Buses arrive at a stop at 0, 20, 25 and 60 s and each needs 15 s, first come first served. Give the "
       "waiting time of each bus and the average wait.",
       "transport_fifo_queue_simulation", "waits"},
      {"Buses arrive at a stop at 0, 20, 25 and 60 s and each needs 15 s, first come first served. Give the mean "
       "waiting time and the waiting time of each bus.",
       "transport_fifo_queue_simulation", "mean_wait"},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  }
}

// Links of a network written in prose or brackets: each with its value, a
// unit written once, speeds written with each link, two lists told apart by
// the words before them, and "from A to D" on the network's places.
TEST(ReaderMends, LinksWrittenInProseAreReadOntoTheNetwork) {
  const Solved cases[] = {
      {"Road network: A-B 12 km at 60 km/h, B-C 8 km at 50 km/h, A-C 25 km at 100 km/h. Fastest route from A to C?",
       "transport_fastest_route",
       R"({"roads":"A-B 12, B-C 8, A-C 25","speeds":[60,50,100],"origin":"A","destination":"C"})", "route"},
      {"Three zones joined by roads 1-2 5 km (50 km/h), 2-3 7 km (70 km/h) and 1-3 10 km (90 km/h). What is the travel time matrix?",
       "transport_travel_time_skim", R"({"roads":"1-2 5, 2-3 7, 1-3 10","speeds":[50,70,90]})", "times"},
      // Miles converted to the kilometres the roads take; a bare speed takes the unit written before it.
      {"fastest route from Home to Work: links Home-Mall 2 mi @ 30 mph, Mall-Work 3 mi @ 30, Home-Work 6 mi @ 60",
       "transport_fastest_route",
       R"({"roads":"Home-Mall 3.218688, Mall-Work 4.828032, Home-Work 9.656064","speeds":[48.28032,48.28032,96.56064],"origin":"Home","destination":"Work"})",
       "route"},
      // A unit noted once after the run, and a one-way network.
      {"quickest travel time from A to D, one-way links A-B 4, B-D 3, A-C 2, C-D 6 (km), speeds [50, 40, 60, 90] km/h",
       "transport_fastest_route",
       R"({"roads":"A-B 4, B-D 3, A-C 2, C-D 6","speeds":[50,40,60,90],"origin":"A","destination":"D","directed":true})",
       "time"},
      {"Fastest route from A to D with roads [A-B 3, B-D 4, A-C 2, C-D 6] and speeds [50, 60, 40, 80]",
       "transport_fastest_route",
       R"({"roads":"A-B 3, B-D 4, A-C 2, C-D 6","speeds":[50,60,40,80],"origin":"A","destination":"D"})", "route"},
      // Two runs of links told apart by their unit and by the words before them, in either order.
      {"All-or-nothing assignment: links A-B 10, B-C 8, A-C 20 (min); trips A-C 500, A-B 200. Link flows?",
       "transport_all_or_nothing_assignment", R"({"network":"A-B 10, B-C 8, A-C 20","od":"A-C 500, A-B 200"})",
       "flows"},
      {"vehicle hours travelled after an all or nothing assignment of trips 1-3 800 and 3-1 300 onto links 1-2 6, "
       "2-3 9, 1-3 18, 3-1 18 (travel times in min)",
       "transport_all_or_nothing_assignment",
       R"({"network":"1-2 6, 2-3 9, 1-3 18, 3-1 18","od":"1-3 800, 3-1 300"})", "VHT"},
  };
  expect_solved(cases);
}

TEST(ReaderMends, LinksReadOnlyInPartAreAskedBack) {
  const char* const questions[] = {
      // A speed with some links and not with others.
      "Fastest route from A to C: A-B 12 km at 60 km/h, B-C 8 km, A-C 25 km at 100 km/h",
      // A length written in a unit of time.
      "Fastest route from A to C: roads A-B 12 min, B-C 8 min, A-C 25 min, speeds 60, 50 and 100 km/h",
      // Two runs of links and no word that tells the demands from the network.
      "All-or-nothing assignment A-B 10, B-C 8, A-C 20 and A-C 500, A-B 200. Link flows?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << member(answer, "message");
  }
}

// Observations written as pairs: the units of the first pair, or the units
// noted in the heading, tell which list each side fills.
TEST(ReaderMends, ObservationPairsFillTheListTheirUnitsName) {
  const Solved cases[] = {
      {"Fit the Underwood model to speed-density pairs: 88 km/h at 12 veh/km, 70 at 28, 52 at 46, 38 at 64. "
       "Optimum density?",
       "transport_underwood_fit", R"({"speeds":[88,70,52,38],"densities":[12,28,46,64]})", "k0"},
      {"Greenshields fit, density (veh/km) vs speed (km/h): 15@75, 35@60, 55@42, 72@30. Jam density?",
       "transport_greenshields_fit", R"({"speeds":[75,60,42,30],"densities":[15,35,55,72]})", "kj"},
      {"Greenshields fit of 50 mph @ 20 veh/mi, 40 @ 40, 30 @ 60: free-flow speed?", "transport_greenshields_fit",
       R"({"speeds":[80.4672,64.37376,48.28032],"densities":[12.4274238447467,24.8548476894934,37.28227153424]})",
       "vf"},
  };
  expect_solved(cases);
  // Without a unit on either side the lists are not guessed.
  const char* question = "Greenshields fit of 75@15, 60@35, 42@55, 30@72: free-flow speed?";
  const JsonValue answer = ask(question);
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << member(answer, "message");
  EXPECT_NE(member(answer, "message").find("which list is which"), std::string::npos) << member(answer, "message");
}

// A mean headway, or mean time between arrivals, is the period of the arrival
// rate; a minimum headway is not, and no service rate takes it.
TEST(ReaderMends, AMeanGapBetweenArrivalsIsReadAsTheirRate) {
  const Solved cases[] = {
      {"Poisson arrivals with a mean headway of 12 s: probability of exactly 2 arrivals in 30 s?",
       "transport_poisson_arrivals", R"({"q":"0.083333333333333329 1/s","t":"30 s","n":2})", "P_n"},
      {"MM1 with a mean headway of 20 s between arrivals and a service rate of 240 veh/h: how many vehicles waiting "
       "on average?",
       "transport_mm1_queue", R"({"lam":"0.050000000000000003 1/s","mu":"240 veh/h"})", "Lq"},
      {"M/M/1: cars arrive with a mean headway of 12 s, each served in 10 s on average, mean queue length?",
       "transport_mm1_queue", R"({"lam":"0.083333333333333329 1/s","mu":"0.10000000000000001 1/s"})", "Lq"},
      // "one each 6 min" is a period of arrivals as "one every 6 min" is.
      {"Trams arrive one each 6 min at random. Probability of exactly 1 tram in 10 minutes?",
       "transport_poisson_arrivals", R"({"q":"0.0027777777777777779 1/s","t":"10 minutes","n":1})", "P_n"},
      {"Buses come one each 10 min on average, at random. Probability that 2 or more show up within 15 minutes?",
       "transport_poisson_arrivals", R"({"q":"0.0016666666666666668 1/s","t":"15 minutes","n":2})", "P_ge"},
      // The thing named before its period arrives; it describes no result ("trucks turned away").
      {"Depot with 15 bays and no waiting; a truck every 4 min on average, each truck stays 50 min. Blocking "
       "probability?",
       "transport_erlang_b_blocking", R"({"lam":"0.0041666666666666666 1/s","mu":"0.00033333333333333332 1/s","c":15})",
       "P_block"},
  };
  expect_solved(cases);
  // A gap between arrivals, minimum or not, is never the mean service time.
  for (const char* question : {
           "Poisson arrivals with a minimum headway of 12 s: probability of exactly 2 arrivals in 30 s?",
           "M/M/1, arrivals 300 veh/h, minimum headway 10 s, mean waiting time?",
           "M/M/1 queue, arrival rate 300 veh/h, min headway of 10 s: average queue length?",
           "single server queue, 300 veh/h arriving, headway at least 10 s between arrivals, mean wait?",
       }) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
  }
}

// A count bounded in words ("more than 3", "3 or more", "up to 3") is not the
// count of a result that counts exactly n: asked back, never answered as
// P(exactly n). A bound the result states, or a measured value bounded on the
// result's side, is answered.
TEST(ReaderMends, ABoundTheResultDoesNotStateIsAskedBack) {
  const char* const bounded[] = {
      "Poisson arrivals at 360 veh/h, probability of more than 3 arrivals in 30 s?",
      "Poisson arrivals at 360 veh/h, probability of fewer than 3 arrivals in 30 s?",
      "Poisson arrivals at 360 veh/h, chance that over 3 vehicles arrive in 30 s?",
      "Poisson arrivals at 360 veh/h, probability that up to 3 vehicles arrive in 30 s?",
      "Poisson arrivals at 360 veh/h, probability of exceeding 3 arrivals in a 30 s interval?",
  };
  for (const char* question : bounded) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
  }
  const Solved cases[] = {
      {"Poisson, 360 veh/h, t = 30 s, n = 3: P(exactly n)?", "transport_poisson_arrivals",
       R"({"q":"360 veh/h","t":"30 s","n":3})", "P_n"},
      {"Poisson arrivals at 360 veh/h, probability of zero arrivals in 30 s?", "transport_poisson_arrivals",
       R"({"q":"360 veh/h","t":"30 s","n":0})", "P_n"},
      // "or more" is the bound of "at least n".
      {"Poisson arrivals at 360 veh/h, probability of 3 or more arrivals in 30 s?", "transport_poisson_arrivals",
       R"({"q":"360 veh/h","t":"30 s","n":3})", "P_ge"},
  };
  expect_solved(cases);
}

// A result asked in a unit it is not measured in ("how long in metres" of a
// braking time, a queue of vehicles "in metres") is asked back; the unit of
// stated values ("travel times in minutes: 22, 25, ...") asks nothing.
TEST(ReaderMends, AResultAskedInAnotherUnitIsAskedBack) {
  const char* const mismatched[] = {
      "car braking from 100 km/h at 4 m/s2, how long in metres?",
      "signal with arrivals 540 veh/h, saturation 1800 veh/h, red 30 s, green 30 s: how long is the queue in metres?",
      "M/M/1 queue, arrival rate 20 veh/h, service rate 30 veh/h: queue length in metres?",
      "Greenshields vf 100 km/h, kj 150 veh/km: capacity in km/h?",
  };
  for (const char* question : mismatched) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("is not measured in it"), std::string::npos) << question;
  }
  const Solved cases[] = {
      {"car braking from 100 km/h at 4 m/s2, how long in seconds?", "transport_braking_distance",
       R"({"v":"100 km/h","a":"4 m/s2"})", "t"},
      {"Greenshields vf 100 km/h, kj 150 veh/km: capacity in veh/h?", "transport_greenshields_capacity",
       R"({"vf":"100 km/h","kj":"150 veh/km"})", "q_max"},
  };
  expect_solved(cases);
}

// Models with the same inputs name them apart (free-flow or optimum speed,
// jam or optimum density): a value named as another input of its kind, of its
// capability or of one with the same inputs, is asked back rather than placed
// on the one input its unit fits. Asked words that name another result whole
// ("time in system" of the mean wait) are asked back too.
TEST(ReaderMends, AValueOrResultNamedAsAnotherIsAskedBack) {
  const char* const named_otherwise[] = {
      "vf 100 km/h, kj 150 veh/km, capacity? (Underwood)",
      "Underwood model, free speed 100 km/h, jam density 150 veh/km: capacity?",
      "Greenberg, free-flow speed 100 km/h, jam density 150 veh/km: capacity?",
      "Greenshields, optimum speed 40 km/h, jam density 150 veh/km: capacity?",
      "FIFO queue, arrivals 0, 4, 6, 7, 15 s, service 5, 4, 6, 3, 2 s: average time in system?",
  };
  for (const char* question : named_otherwise) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
  }
  const Solved cases[] = {
      {"Greenberg model v0 40 km/h kj 150 veh/km: capacity", "transport_greenberg_capacity",
       R"({"v0":"40 km/h","kj":"150 veh/km"})", "q_max"},
      // One value written for two inputs, each named as its own.
      {"A crest curve connecting a +2.5% grade to a -1.5% grade must provide 1,000 ft of passing sight distance with "
       "driver eye height 3.5 ft and object height 3.5 ft. Minimum curve length?",
       "transport_crest_curve_length", R"({"g1":0.025,"g2":-0.015,"S":"1000 ft","h1":"3.5 ft","h2":"3.5 ft"})", "L"},
      {"FIFO queue, arrivals 0, 4, 6, 7, 15 s, service 5, 4, 6, 3, 2 s: longest wait?",
       "transport_fifo_queue_simulation", R"({"arrivals":[0,4,6,7,15],"service":[5,4,6,3,2]})", "max_wait"},
  };
  expect_solved(cases);
}

// The words after a value name it as much as those before it ("45 m of
// sight", "100 km/h optimum speed"): named as another input of its kind, it is
// asked back with those words; named as its own input, it is read.
TEST(ReaderMends, AValueNamedAfterItAsAnotherInputIsAskedBack) {
  const struct {
    const char* question;
    const char* words;
  } named_otherwise[] = {
      {"Underwood model, 100 km/h optimum speed, 150 veh/km jam density: capacity?", "'optimum speed' after 100"},
      {"Greenshields, 40 km/h optimum speed, 150 veh/km jam density: capacity?", "'optimum speed' after 40"},
      {"Bend of 60 m radius, we want 45 m of sight. What sight distance is available?", "'sight' after 45"},
      // "bend" is a word the terms read as "curve", the curve radius's own.
      {"Our minibus has its wheels 1.7 m apart and curve radius 1.1 m up. How fast could it go round a 60 m bend "
       "before tipping over?",
       "'bend' after 60"},
  };
  for (const auto& c : named_otherwise) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.words), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  const Solved cases[] = {
      {"Bend of sixty metres radius on the estate road, we want forty-five metres of sight. How far back must the "
       "obstruction be?",
       "transport_horizontal_sight_offset", R"({"R":"60 metres","S":"45 metres"})", "M"},
      {"Greenshields, 95 km/h free-flow speed, 150 veh/km jam density: capacity?", "transport_greenshields_capacity",
       R"({"vf":"95 km/h","kj":"150 veh/km"})", "q_max"},
      {"Our minibus has its wheels 1.7 m apart and its weight sits 1.1 m up. How fast could it go round a 60 m bend "
       "before tipping over?",
       "transport_rollover_threshold", R"({"t_w":"1.7 m","h":"1.1 m","R":"60 m"})", "v_roll"},
  };
  expect_solved(cases);
}

// A Greek letter before a name, glued or apart ("μarrival flow"), is a
// symbol: the words after it still name the value, here as another input.
TEST(ReaderMends, AGreekLetterBeforeAnotherInputsNameIsAskedBack) {
  const std::string lead = "\u03BB=1.0 veh/s, \u03BC=1.2 veh/s, ";
  const std::string tail = "=0.6 veh/s, tr=20 min -> total delay?";
  for (const char* name : {"\u03BCarrival flow", "\u03BC arrival flow", "\u03BBarrival flow", "mu arrival flow"}) {
    const std::string question = lead + name + tail;
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("the words before 0.6 name the"), std::string::npos)
        << question << "\n" << member(answer, "message");
  }
  const std::string own_symbol = lead + "\u03BCr" + tail;
  const Solved cases[] = {
      {own_symbol.c_str(), "transport_bottleneck_queue",
       R"({"lam":"1.0 veh/s","mu":"1.2 veh/s","mu_r":"0.6 veh/s","t_r":"20 min"})", "D_total"},
  };
  expect_solved(cases);
}

// An ordinal in the leading asked phrase ("15th percentile") that the chosen
// result does not write is asked back, never answered with the 85th; one
// asked after the leading result ("the median and the 15th") leaves it be,
// and one a result's meaning writes ("median speed (50th percentile)") asks it.
TEST(ReaderMends, AnAskedOrdinalTheResultDoesNotWriteIsAskedBack) {
  for (const char* question : {"spot speeds 52, 58, 61, 49, 66, 70, 55, 63, 59, 57 km/h: 95th percentile?",
                               "What is the 60th percentile of the spot speeds 52, 58, 61, 49 and 66 km/h?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
  const Solved cases[] = {
      {"spot speeds 52, 58, 61, 49, 66, 70, 55, 63, 59, 57 km/h: 85th percentile speed?",
       "transport_spot_speed_percentiles", R"({"speeds":[52,58,61,49,66,70,55,63,59,57]})", "p85"},
      {"spot speeds 52, 58, 61, 49, 66, 70, 55, 63, 59, 57 km/h: 15th percentile?",
       "transport_spot_speed_percentiles", R"({"speeds":[52,58,61,49,66,70,55,63,59,57]})", "p15"},
      {"Spot speeds 58 62 55 71 64 60 67 59 63 57 km/h. Give me the median and the 15th percentile speed.",
       "transport_spot_speed_percentiles", R"({"speeds":[58,62,55,71,64,60,67,59,63,57]})", "p50"},
      {"What is the 50th percentile of the spot speeds 52, 58, 61, 49 and 66 km/h?",
       "transport_spot_speed_percentiles", R"({"speeds":[52,58,61,49,66]})", "p50"},
  };
  expect_solved(cases);
}

// An optional choice named by a word that is none of its choices ("Tanner
// deterrence", "four-wheel-drive") is asked back, never left at its default;
// a choice written as one of its own is read.
TEST(ReaderMends, AChoiceNamedOutsideItsChoicesIsAskedBack) {
  const char* const unknown[] = {
      "gravity model, Tanner deterrence, beta 2, O = [400, 300], D = [350, 350], costs [[5, 15], [12, 6]]: trips?",
      "four-wheel-drive car 1500 kg, L 2.7 m, lf 1.2 m, h 0.5 m, mu 0.8: traction-limited acceleration?",
      "minor stream capacity, conflicting 700 veh/h, critical gap 6 s, follow-up 3 s, Tanner formula",
  };
  for (const char* question : unknown) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find("which takes one of"), std::string::npos) << question;
  }
  const Solved cases[] = {
      {"AWD car 1500 kg, L 2.7 m, lf 1.2 m, h 0.5 m, mu 0.8: traction-limited acceleration?",
       "transport_traction_limited_acceleration",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.2 m","h":"0.5 m","mu":0.8,"drive":"all"})", "a_max"},
      {"gap acceptance capacity, major flow 700 veh/h, tc 6 s, tf 3 s by Harders", "transport_gap_acceptance_capacity",
       R"({"q":"700 veh/h","t_c":"6 s","t_f":"3 s","model":"harders"})", "c"},
  };
  expect_solved(cases);
}

// Two bare values are a list where the words before them name a list input,
// and stay two values where they name a single-value input.
TEST(ReaderMends, TwoValuesNamedAsAListAreThatList) {
  const Solved cases[] = {
      {"gravity model, productions 300 and 200, attractions 250 and 250, travel times [[5, 15], [12, 6]] min, beta 0.1",
       "transport_gravity_model", R"({"O":[300,200],"D":[250,250],"costs":[[5,15],[12,6]],"beta":0.1})", "trips"},
      {"Green splits: cycle 80 s, lost time 10 s, the phase flow ratios are 0.30 and 0.45",
       "transport_signal_green_splits", R"({"C":"80 s","L":"10 s","y":[0.3,0.45]})", "g"},
      {"Webster cycle for lost time 12 s and flow ratios 0.35 0.25", "transport_webster_optimum_cycle",
       R"({"L":"12 s","y":[0.35,0.25]})", "C0"},
  };
  expect_solved(cases);
  for (const char* question : {
           // A scalar's name before them: not a list of two betas.
           "gravity model, productions 300, 200, attractions 250, 250, travel times [[5, 15], [12, 6]] min, "
           "beta 0.1 and 0.2",
           // The list's name is not before the pair.
           "Webster cycle for flow ratios 0.35 and lost time 12 s and 0.25",
       }) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << member(answer, "message");
  }
}

// "exactly 3 cars" is the n of "P(exactly n arrivals)", and "at least 3" the
// n of "P(at least n arrivals)": each result's own qualifier reads its count,
// and the words all of them share ("probability of") qualify none.
TEST(ReaderMends, ACountQualifiedAsAResultUsesItIsReadForThatResult) {
  const Solved cases[] = {
      {"Poisson arrivals at 360 veh/h: probability of exactly 3 cars in 30 s", "transport_poisson_arrivals",
       R"({"q":"360 veh/h","t":"30 s","n":3})", "P_n"},
      {"Random arrivals at 360 veh/h: probability that exactly four cars arrive in a 30 second interval?",
       "transport_poisson_arrivals", R"({"q":"360 veh/h","t":"30 second","n":4})", "P_n"},
      {"probability of at least 3 vehicles in 30 s at 360 veh/h", "transport_poisson_arrivals",
       R"({"q":"360 veh/h","t":"30 s","n":3})", "P_ge"},
      {"Random arrivals at 360 veh/h: probability that at least four cars arrive in a 30 second interval?",
       "transport_poisson_arrivals", R"({"q":"360 veh/h","t":"30 second","n":4})", "P_ge"},
  };
  expect_solved(cases);
}

// The length of the intervals a list is counted in describes the list where
// no input takes a time, and is the time where one does.
TEST(ReaderMends, TheLengthOfCountingIntervalsIsReadByWhetherATimeIsTaken) {
  const Solved cases[] = {
      {"10-minute counts of 120, 160, 140 vehicles, capacity 130 veh per interval: queue after each interval?",
       "transport_interval_queue", R"({"arrivals":[120,160,140],"capacity":[130]})", "queue"},
      {"Arrivals in three 5 min periods are 40, 60 and 30 with a capacity of 45 per period. Longest queue?",
       "transport_interval_queue", R"({"arrivals":[40,60,30],"capacity":[45]})", "Q_max"},
      {"Random arrivals at 720 veh/h: probability of exactly 2 vehicles in a 10-second interval?",
       "transport_poisson_arrivals", R"({"q":"720 veh/h","t":"10 second","n":2})", "P_n"},
  };
  expect_solved(cases);
}

// Inputs named in the words engineers use for them.
TEST(ReaderMends, InputsNamedInTheirUsualWordsArePlaced) {
  const Solved cases[] = {
      // A distance from the inside lane centreline is the offset, the curve's radius the radius.
      {"A row of trees stands 6 m from the inside lane centreline on a 300 m radius curve. What sight distance is "
       "available?",
       "transport_sight_distance_from_offset", R"({"R":"300 m","M":"6 m"})", "S"},
      // How high the centre of gravity is, is its height.
      {"Rollover threshold of a truck with a 1.8 m track, its centre of gravity 1.5 m above the ground, on a 200 m "
       "radius curve?",
       "transport_rollover_threshold", R"({"t_w":"1.8 m","h":"1.5 m","R":"200 m"})", "SSF"},
      // A curve banked at, or with "super" of, a percentage gives its superelevation.
      {"What side friction does a car use at 90 km/h on a 300 m radius curve banked at 6%?",
       "transport_side_friction_demand", R"({"v":"90 km/h","R":"300 m","e":0.06})", "f"},
      {"Side friction needed at 60 mph on a 1000 ft radius, 5% super?", "transport_side_friction_demand",
       R"({"v":"60 mph","R":"1000 ft","e":0.05})", "f"},
      // A symbol other capabilities use, listed as this input's name; the
      // tens and their compounds written as words.
      {"skid marks of twenty-two metres, mu = 0.6: speed before braking?", "transport_skid_speed",
       R"({"d":"22 metres","f":0.6})", "v"},
      {"Free-flow speed ninety km/h and jam density 120 veh/km: capacity of the Greenshields stream?",
       "transport_greenshields_capacity", R"({"vf":"90 km/h","kj":"120 veh/km"})", "q_max"},
      // Demand is the arrival rate of a queue.
      {"Toll plaza with 4 booths, demand 1500 veh/h, each booth serves 420 veh/h at random: mean wait in the queue?",
       "transport_mmc_queue", R"({"lam":"1500 veh/h","mu":"420 veh/h","c":4})", "Wq"},
      // Machines that each serve are the servers; the axles' spacing is the wheelbase.
      {"Find the probability that a passenger has to queue at our bank of 4 ticket machines when 200 passengers "
       "arrive per hour and each machine serves 60 per hour.",
       "transport_mmc_queue", R"({"lam":"200 1/hour","mu":"60 1/hour","c":4})", "P_wait"},
      {"Car 1500 kg, braking at 7 m/s², its centre of weight 0.55 m off the ground, 2.7 m between the axles, front "
       "axle 1.2 m ahead of the centre of weight. How much weight moves onto the front wheels?",
       "transport_braking_weight_transfer", R"({"m":"1500 kg","a":"7 m/s²","h":"0.55 m","L":"2.7 m","l_f":"1.2 m"})",
       "dW"},
      // The traffic of the main road is the major flow, not the side road's capacity.
      {"Main road sees one car every 5 s on average; critical gap 6.4 s, follow-up time 3.2 s. Capacity of the side "
       "road?",
       "transport_gap_acceptance_capacity", R"({"q":"0.20000000000000001 1/s","t_c":"6.4 s","t_f":"3.2 s"})", "c"},
      {"A stop sign: traffic on the main road is 650 veh/h, critical gap 6.9 s and follow-up 3.3 s. Left-turn capacity?",
       "transport_gap_acceptance_capacity", R"({"q":"650 veh/h","t_c":"6.9 s","t_f":"3.3 s"})", "c"},
  };
  expect_solved(cases);
}

// "direct fare elasticities": a word of an input before the result's own word
// says what the result is taken with respect to, where the question names the
// input's values by it; a currency after the values is their money unit.
TEST(ReaderMends, AnInputNamedBeforeTheResultSaysWhatItIsTakenOf) {
  const Solved cases[] = {
      {"Utilities car -0.6, bus -1.2, tram -1.0; fares 3, 2 and 2.5 euros; fare coefficient -0.3. Direct fare "
       "elasticities?",
       "transport_logit_elasticities", R"({"V":[-0.6,-1.2,-1],"x":[3,2,2.5],"beta":-0.3})", "direct"},
      {"What are the direct cost elasticities for utilities -0.4 and -1.1, costs 6 and 3 dollars and a cost "
       "coefficient of -0.2?",
       "transport_logit_elasticities", R"({"V":[-0.4,-1.1],"x":[6,3],"beta":-0.2})", "direct"},
      {"Logit with utilities -0.7 and -1.3, fares 5 and 2, fare coefficient -0.25. Direct fare elasticity of each "
       "mode?",
       "transport_logit_elasticities", R"({"V":[-0.7,-1.3],"x":[5,2],"beta":-0.25})", "direct"},
  };
  expect_solved(cases);
  // An input's word the question gives no value by is no word of the result.
  const char* question = "What is the direct time elasticity with utilities -0.7 and -1.3, costs 5 and 2, cost "
                         "coefficient -0.25?";
  const JsonValue answer = ask(question);
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
}

// A car park's blocking asked the way its users say it: the one who finds it
// full ("someone") is the subject, "finds no space" and
// "no space to wait" are the capability's own negations, "spots" are spaces,
// and "each on average" after a stay is no item it is per.
TEST(ReaderMends, ABlockingAskedInItsUsersWordsIsRead) {
  const Solved cases[] = {
      {"A lot with 30 spots; 25 cars an hour come in and each stays 50 minutes. What is the chance someone finds it "
       "full?",
       "transport_erlang_b_blocking", R"({"lam":"25 1/hour","mu":"0.00033333333333333332 1/s","c":30})", "P_block"},
      {"Car park of 60 spaces, cars arrive at 40 per hour and stay 1.2 h each on average. Probability that an arriving "
       "car finds no space?",
       "transport_erlang_b_blocking", R"({"lam":"40 1/hour","mu":"0.00023148148148148149 1/s","c":60})", "P_block"},
      {"Garage with 45 bays and no space to wait; 35 cars an hour, mean stay 55 min. Blocking probability?",
       "transport_erlang_b_blocking", R"({"lam":"35 1/hour","mu":"0.00030303030303030303 1/s","c":45})", "P_block"},
  };
  expect_solved(cases);
}

// Three numbers or more parted by semicolons are one run, with decimal
// commas or points; two so parted stay apart, as clauses may.
TEST(ReaderMends, ARunPartedBySemicolonsIsAList) {
  const Solved cases[] = {
      {"Spot speeds 52,5; 61,0; 48,2; 70,4; 58,8 km/h. Space mean speed?", "transport_time_and_space_mean_speed",
       R"({"speeds":[52.5,61,48.2,70.4,58.8]})", "SMS"},
      {"Travel times in min: 12,5; 14,0; 13,2; 18,9; 15,1 — free flow 11,0 min. Buffer index?",
       "transport_travel_time_reliability", R"({"times":[12.5,14,13.2,18.9,15.1],"t_free":11})", "buffer_index"},
      {"Webster cycle: lost time 12 s; flow ratios 0.28; 0.22; 0.18. Optimum cycle?", "transport_webster_optimum_cycle",
       R"({"L":"12 s","y":[0.28,0.22,0.18]})", "C0"},
  };
  expect_solved(cases);
  const char* question = "Webster optimum cycle, flow ratios 0,30; 0,25 and lost time 10 s";
  const JsonValue answer = ask(question);
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
}

// Of several choices written, the one written as a phrase of the input's
// meaning ("rear-wheel drive") is read; a bare "rear" beside "front axle" is not.
TEST(ReaderMends, AChoiceWrittenAsItsPhraseIsToldFromStrayWords) {
  const Solved cases[] = {
      {"A rear-wheel-drive car of 1500 kg, 2.8 m wheelbase, CG 1.3 m from the front axle and 0.5 m high, mu = 0.8: "
       "maximum acceleration?",
       "transport_traction_limited_acceleration",
       R"({"m":"1500 kg","L":"2.8 m","l_f":"1.3 m","h":"0.5 m","mu":0.8,"drive":"rear"})", "a_max"},
      // Its initials, or the choice and the phrase's head alone, name it as the phrase does.
      {"FWD car 1250 kg, wheelbase 2.6 m, CG 1.0 m behind the front axle and 0.55 m high, mu 0.7: max tractive force?",
       "transport_traction_limited_acceleration",
       R"({"m":"1250 kg","L":"2.6 m","l_f":"1.0 m","h":"0.55 m","mu":0.7,"drive":"front"})", "F_max"},
      {"Rear drive, 1600 kg, wheelbase 2.9 m, CG 1.4 m behind the front axle, 0.5 m high, mu 0.9: max tractive force?",
       "transport_traction_limited_acceleration",
       R"({"m":"1600 kg","L":"2.9 m","l_f":"1.4 m","h":"0.5 m","mu":0.9,"drive":"rear"})", "F_max"},
  };
  expect_solved(cases);
  const JsonValue answer = ask(
      "A car of 1500 kg, 2.8 m wheelbase, CG 1.3 m from the front axle and 0.5 m high, rear driven, mu = 0.8: maximum "
      "acceleration?");
  EXPECT_NE(member(answer, "message").find("several values of drive"), std::string::npos) << member(answer, "message");
}

// "discharge at 1700 veh/h and 55 veh/km": a density joined by "and" alone to
// a flow is the state of that flow, named by the flow's words.
TEST(ReaderMends, AStateWrittenAsAFlowAndADensityIsOneState) {
  const Solved cases[] = {
      {"Shock wave analysis at a signal: arrivals 900 veh/h at 20 veh/km, jam density 140 veh/km, discharge at "
       "1700 veh/h and 55 veh/km, red 30 s. Maximum queue length?",
       "transport_signal_queue_shockwave",
       R"({"q_a":"900 veh/h","k_a":"20 veh/km","k_j":"140 veh/km","q_s":"1700 veh/h","k_s":"55 veh/km","r":"30 s"})",
       "L_max"},
  };
  expect_solved(cases);
}

// Outputs that share a head noun and differ only in a rank ("85th", "15th"):
// the rank written in the asked phrase names the one, wherever the phrase
// stands, and a rank is never a stated value.
TEST(ReaderMends, ARankInTheAskedPhraseNamesTheResultOfThatRank) {
  const AskedResult cases[] = {
      {"85th percentile speed from spot speeds 52 58 61 47 66 55 63 59 49 70 57 60 km/h",
       "transport_spot_speed_percentiles", "p85"},
      {"What is the 15th percentile of the spot speeds 38, 42, 45, 40, 51, 47, 44 and 36 km/h?",
       "transport_spot_speed_percentiles", "p15"},
      {"Spot speeds (km/h): 52, 58, 61, 47, 66, 55, 63, 59. What's the 85th percentile speed?",
       "transport_spot_speed_percentiles", "p85"},
      {"We recorded these speeds: 42, 38, 47, 51, 44, 39, 46 km/h. What's the median speed and the 15th percentile "
       "speed?",
       "transport_spot_speed_percentiles", "p50"},
      {"Find the 15th and the 85th percentile of the spot speeds [72, 80, 65, 77, 90, 84, 69]",
       "transport_spot_speed_percentiles", "p15"},
  };
  expect_asked_results(cases);
}

// Results that differ only in how they compare with a bound (at least, at
// most, exactly; longer or shorter than) are named by the comparison the
// question makes, in words or signs; one that no result makes is asked back,
// never answered with the bound off by one.
TEST(ReaderMends, TheComparisonAskedNamesTheResultThatMakesIt) {
  const AskedResult cases[] = {
      {"Flow is 720 veh/h. What's the probability that a headway is longer than 6 seconds?",
       "transport_headway_probability", "P_ge"},
      {"flow 600 veh/h, probability that a headway is 8 s or longer?", "transport_headway_probability", "P_ge"},
      {"flow 600 vph, prob of a headway >= 6 s?", "transport_headway_probability", "P_ge"},
      {"negative exponential headways at 900 veh/h: what is the probability that a headway is shorter than 3 s?",
       "transport_headway_probability", "P_lt"},
      {"Poisson arrivals, flow 240 vph, 1 min interval: probability of 2 or fewer vehicles arriving?",
       "transport_poisson_arrivals", "P_le"},
      // The quantity compared with the bound is the input; the comparison names the result.
      {"On a road carrying 900 veh/h with random arrivals, what share of the time gaps between cars are shorter than "
       "3 seconds?",
       "transport_headway_probability", "P_lt"},
      {"Flow 600 veh/h, probability of a headway of at least 8 s (negative exponential)", "transport_headway_probability",
       "P_ge"},
  };
  expect_asked_results(cases);
  const struct {
    const char* question;
    const char* comparison;
  } asked_back[] = {
      {"Poisson 360 veh/h, what is the probability of more than 2 arrivals in 20 s?", "'more than'"},
      {"flow 900 veh/h, probability that a headway is at most 3 s?", "'at most'"},
  };
  for (const auto& c : asked_back) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question;
    EXPECT_NE(member(answer, "message").find(c.comparison), std::string::npos) << member(answer, "message");
  }
}

// Names engineers give a result or a method that its record lacked: a
// lateral clearance, MNL, a side street or left turn, brake proportion, a
// shifted exponential, the dilemma zone, the Greenberg log model, the amber
// phase, in-gear time, the congested regime, the yaw mode, a wait in line,
// the probability (prob) of n arrivals.
TEST(ReaderMends, EverydayNamesAndAbbreviationsAreWordsOfTheirCapability) {
  const AskedResult cases[] = {
      {"What lateral clearance from the centreline of the inside lane to a roadside obstruction is needed on a "
       "horizontal curve of radius 350 m to provide a stopping sight distance of 160 m?",
       "transport_horizontal_sight_offset", "M"},
      {"MNL mode shares for utilities car -0.6, bus -1.4, bike -2.1", "transport_logit_mode_shares", "P"},
      {"siegloch capacity for the side street, conflicting flow 800 vph, tc 5.5 s, tf 2.6 s",
       "transport_gap_acceptance_capacity", "c"},
      {"Siegloch capacity of a left turn out of the minor road, conflicting flow 500 vph, tc 7.1 s, tf 3.5 s",
       "transport_gap_acceptance_capacity", "c"},
      {"Ideal front brake proportion for a 3,200 lb car decelerating at 25 ft/s²: wheelbase 108 in, CG 22 in high "
       "and 45 in behind the front axle",
       "transport_braking_weight_transfer", "front_share"},
      {"Shifted negative exponential headways, flow 900 veh/h, minimum headway 1 s. Probability a headway is shorter "
       "than 4 sec?",
       "transport_headway_probability", "P_lt"},
      {"Intersection on a 2 % upgrade, speed 70 kph, reaction 1.5 s, deceleration 3.5 m/s^2. What is the critical "
       "stopping distance for the dilemma zone and the yellow time?",
       "transport_yellow_change_interval", "x_c"},
      {"fit Greenberg log model: speeds 60, 45, 30, 18 km/h at densities 20, 40, 70, 100 veh/km",
       "transport_greenberg_fit", "v0"},
      {"critical stopping distance for the amber phase: approach speed 60 km/h, reaction 1.0 s, deceleration 3.0 "
       "m/s2, 2% downgrade",
       "transport_yellow_change_interval", "x_c"},
      {"In-gear time from 20 to 100 km/h at constant full power for a 1300 kg car with a 90 kW engine, Cd 0.30, "
       "frontal area 2.1 m\u00b2",
       "transport_acceleration_under_power", "t"},
      {"At 1,500 vph on a road with free-flow speed 50 mph and jam density 160 veh/mi (Greenshields), what's the "
       "congested-regime density?",
       "transport_greenshields_speed_at_flow", "k_2"},
      {"Damping ratio of the yaw mode at 100 km/h for a car of 1,350 kg, yaw inertia 2,100 kg\u00b7m\u00b2, wheelbase "
       "2.6 m, lf 1.15 m, Cf 65,000 N/rad and Cr 72,000 N/rad",
       "transport_yaw_natural_frequency", "zeta"},
      {"automated car wash takes exactly 4 min per car, 12 cars per hour arrive at random, average wait in line?",
       "transport_md1_queue", "Wq"},
      {"Poisson, 360 vph, prob of exactly 2 arrivals in 20 s?", "transport_poisson_arrivals", "P_n"},
  };
  expect_asked_results(cases);
}

// "what's" (or "whats") asks as "what is" does, wherever it stands: the
// result it names is the asked one, not the capability named before it.
TEST(ReaderMends, WhatsAsksWhereverItStands) {
  const AskedResult cases[] = {
      {"fit greenberg model to speeds 60, 45, 30, 20 km/h and densities 20, 35, 60, 85 veh/km - whats the jam density",
       "transport_greenberg_fit", "kj"},
      {"fit greenberg model to speeds 60, 45, 30, 20 km/h and densities 20, 35, 60, 85 veh/km, what's the jam density",
       "transport_greenberg_fit", "kj"},
      {"Free flow speed is 60 mph and the jam density is 200 veh/mi. Using Greenshields, what's the maximum flow and "
       "at what density does it happen?",
       "transport_greenshields_capacity", "q_max"},
  };
  expect_asked_results(cases);
}

// A superlative asks for the result its base word or "maximum" describes:
// the fastest is the safe speed ("how fast"), the most cars per hour the
// capacity ("maximum flow").
TEST(ReaderMends, ASuperlativeAsksForTheResultItsBaseWordDescribes) {
  const AskedResult cases[] = {
      {"What's the fastest a car can safley take a curve of radius 600 ft that is banked at 6% if the side friction "
       "factor is 0.15?",
       "transport_curve_safe_speed", "v"},
      {"most cars per hour the road can carry under greenberg, optimum speed 40 km/h, jam density 150 veh/km",
       "transport_greenberg_capacity", "q_max"},
  };
  expect_asked_results(cases);
}

// "zone to zone", "stop to stop": a word repeated around "to" is one name in
// the asked phrase; "build", "produce" and "allocate" ask as "find" does; a
// skim is the travel time matrix itself.
TEST(ReaderMends, ARepeatedWordAroundToAndARequestVerbKeepTheAskedPhraseWhole) {
  const AskedResult cases[] = {
      {"zone to zone travel time matrix for roads 1-2 4 km, 2-3 6 km, 1-3 12 km at speeds 40, 60, 80 km/h",
       "transport_travel_time_skim", "times"},
      {"zone to zone travel time skim: P-Q 6 km, Q-R 4 km, P-R 12 km, speeds 60, 40, 80 kph",
       "transport_travel_time_skim", "times"},
      {"Build the zone-to-zone travel time skim matrix for roads 1-2 3 km, 2-3 4 km, 1-3 8 km with speeds 30, 40, "
       "60 km/h",
       "transport_travel_time_skim", "times"},
      {"Three zones joined by roads 1-2 5 km (50 km/h), 2-3 7 km (70 km/h) and 1-3 10 km (90 km/h). Produce the "
       "zone-to-zone travel time matrix.",
       "transport_travel_time_skim", "times"},
  };
  expect_asked_results(cases);
}

// A question with no asked phrase that names two of the values a worded
// result takes ("upstream or downstream") asks for that result; a result
// named before "and which ..." leads; where a result is named, the values
// named after it do not take the lead from it.
TEST(ReaderMends, ValuesOfAWordedResultAskForItOnlyWhereNoResultIsNamed) {
  const AskedResult cases[] = {
      {"Does the shock wave move upstream or downstream when q1 = 2000 vph, k1 = 25 veh/km and q2 = 1200 vph, k2 = 80 "
       "veh/km?",
       "transport_shockwave_speed", "direction"},
      {"Upstream 1800 veh/h at 25 veh/km, downstream 1200 veh/h at 80 veh/km. Shock wave speed and which way does it "
       "move?",
       "transport_shockwave_speed", "u"},
      {"Upstream of a bottleneck the traffic has a flow of 1800 veh/h at a density of 25 veh/km; downstream it is "
       "1200 veh/h at 80 veh/km. Compute the speed of the shock wave and say whether it moves upstream or downstream.",
       "transport_shockwave_speed", "u"},
      {"Vehicle dynamics class: m = 1200 kg, L = 2.5 m, lf = 1.0 m, Cf = 60000 N/rad, Cr = 70000 N/rad. Give the "
       "understeer gradient and the characteristic speed, and say whether the car understeers or oversteers.",
       "transport_understeer_gradient", "K"},
  };
  expect_asked_results(cases);
}

// Words around the asked result that say where or which way, not which
// result: "how far ahead/back", "the capacity of the lane/road"; and one
// quantity named alike in two kinds (rad/s and Hz) is asked by its name.
TEST(ReaderMends, WordsOfPlaceAndWayAroundTheAskedResultAreNoOtherResult) {
  const AskedResult cases[] = {
      {"Town centre scheme: cars approach at 60 kph, reaction time two seconds, friction 0.4. How far ahead does a "
       "driver need to be able to see something in the road to stop in time?",
       "transport_stopping_sight_distance", "SSD"},
      {"How far back from the centreline of the inside lane must a building be set on a 1,200 ft radius curve to "
       "give 500 ft of stopping sight distance?",
       "transport_horizontal_sight_offset", "M"},
      {"Assuming a Greenshields speed-density relationship with a free-flow speed of 100 km/h and a jam density of "
       "120 veh/km, determine the capacity of the lane.",
       "transport_greenshields_capacity", "q_max"},
      {"In the Greenberg model the optimum speed is 40 km/h and the jam density is 160 veh/km. Find the capacity of "
       "the road and the density at capacity.",
       "transport_greenberg_capacity", "q_max"},
      {"yaw natural freq and damping ratio: m 1500 kg, Iz 2500 kg m2, L 2.7 m, lf 1.2 m, Cf 80 kN/rad, Cr 85 kN/rad, "
       "25 m/s",
       "transport_yaw_natural_frequency", "wn"},
      {"yaw natural frequency in Hz at 25 m/s, m 1500 kg, Iz 2500 kg m2, L 2.7 m, lf 1.2 m, Cf 70000 N/rad, Cr 80000 "
       "N/rad",
       "transport_yaw_natural_frequency", "f_n"},
  };
  expect_asked_results(cases);
}

// A result named first leads what is asked after it: listed by its own words
// before a later question, or named before a verdict's alternatives. A
// condition before the question ("Assuming Poisson arrivals, find ...")
// names no result.
TEST(ReaderMends, AResultNamedBeforeALaterAskLeads) {
  const AskedResult cases[] = {
      {"An incident cuts freeway capacity from 4000 to 1500 veh/h for 45 min while demand stays at 3000 veh/h. "
       "Maximum queue, and how long does the queue last?",
       "transport_bottleneck_queue", "Q_max"},
      {"An incident cuts freeway capacity from 4000 to 1500 veh/h for 45 min while demand stays at 3000 veh/h. How "
       "long does the queue last?",
       "transport_bottleneck_queue", "T"},
      {"Understeer gradient of a 1350 kg car: wheelbase 2.55 m, CG 1.0 m from the front axle, front cornering "
       "stiffness 70000 N/rad, rear 85000 N/rad. Understeer or oversteer?",
       "transport_understeer_gradient", "K"},
      {"A 1350 kg car: wheelbase 2.55 m, CG 1.0 m from the front axle, front cornering stiffness 70000 N/rad, rear "
       "85000 N/rad. Understeer or oversteer?",
       "transport_understeer_gradient", "behaviour"},
      {"Vehicles arrive at a rural intersection at a rate of 360 veh/h. Assuming Poisson arrivals, find the "
       "probability that exactly 4 vehicles arrive in a 30-second interval.",
       "transport_poisson_arrivals", "P_n"},
      // "and also" adds even a question of its own to the result asked first.
      {"I need the total stopping distance for a car at 70 km/h with a reaction time of two seconds and a "
       "deceleration of 3.4 m/s^2, and also how much of it is the reaction distance",
       "transport_stopping_sight_distance", "SSD"},
  };
  expect_asked_results(cases);
}

// The natural frequency in rad/s and in Hz is one quantity in two units; the
// speeds of two different waves are not.
TEST(ReaderMends, OutputsThatDifferOnlyInTheirUnitAreOneQuantity) {
  auto output = [](const char* key, const char* symbol) {
    const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
    return qv::ask::output_named(*procedure, std::string(symbol));
  };
  EXPECT_TRUE(qv::ask::same_quantity(*output("transport_yaw_natural_frequency", "wn"),
                                     *output("transport_yaw_natural_frequency", "f_n")));
  EXPECT_FALSE(qv::ask::same_quantity(*output("transport_yaw_natural_frequency", "wn"),
                                      *output("transport_yaw_natural_frequency", "zeta")));
  EXPECT_FALSE(qv::ask::same_quantity(*output("transport_signal_queue_shockwave", "w_queue"),
                                      *output("transport_signal_queue_shockwave", "w_discharge")));
}

// The words after a stated value ("1.5 s reaction") and what a result
// includes ("incl reaction time") name no asked result; "during the
// reaction" names the phase, and so the reaction distance.
TEST(ReaderMends, WordsOfValuesAndPartsNameNoAskedResult) {
  const AskedResult cases[] = {
      {"how far does a driver need to stop at 80 kmh, 1.5 s reaction, friction 0.4",
       "transport_stopping_sight_distance", "SSD"},
      {"how far does a driver need to stop incl reaction time at 80 kmh, 1.5 s reaction, friction 0.4",
       "transport_stopping_sight_distance", "SSD"},
      {"how far does a car travel during the reaction at 80 kmh, 1.5 s reaction, friction 0.4",
       "transport_stopping_sight_distance", "d_r"},
  };
  expect_asked_results(cases);
}

// A word of descent in the clause of a grade makes it a downgrade; slowing
// down is of the speed. A start from rest is the initial speed, and a
// capability that starts at a stated speed (braking) does not answer it.
TEST(ReaderMends, DescentAndAStartFromRestAreRead) {
  const Solved cases[] = {
      {"Police find skid mark of 25 metre, the road is going down with 4 percent grade, friction 0.6. Which speed "
       "the car had before skidding?",
       "transport_skid_speed", R"({"d":"25 metre","f":0.6,"G":-0.04})", "v"},
      {"car slows down from 80 to 50 km/h on a 4% grade with f 0.3, distance?", "transport_speed_reduction_distance",
       R"({"v1":"80 km/h","v2":"50 km/h","f":0.3,"G":0.04})", "d"},
      {"Bus pull away from stop and get to 50 km/h with acceleration 1.2 m/s2. How many seconds it need?",
       "transport_acceleration_distance", R"({"v1":"0 m/s","v2":"50 km/h","a":"1.2 m/s2"})", "t"},
  };
  for (const Solved& c : cases) expect_solved(c);
  for (const char* gains_speed : {"Bus pulls away from the stop and reaches 50 km/h at 1.2 m/s2. How many seconds?",
                                  "Bus leaves the stop at 1 m/s2 and cruises at 50 km/h. Distance to reach cruise?"}) {
    const JsonValue answer = ask(gains_speed);
    EXPECT_FALSE(member(answer, "outcome") == "SOLVED" && member(answer, "capability") == "transport_braking_distance")
        << qv::json_write(answer);
  }
}

// A complete reading far behind one that placed every stated value, whose
// result the asked words do not name, is no answer alone: the tram's running
// time lacks its braking rate, it is no overtaking.
TEST(ReaderMends, ACompleteReadingFarBehindIsNoAnswerAlone) {
  const JsonValue answer =
      ask("Our tram stops are 2 km apart, top speed 90 km/h and acceleration 1 m/s2. How long is the run between stops?");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << qv::json_write(answer);
  const Solved named = {"aerodynamic drag at 130 km/h, mass 1300 kg, Cd 0.29, A 2.05 m2", "transport_vehicle_resistance",
                        R"({"m":"1300 kg","v":"130 km/h","C_D":0.29,"A":"2.05 m2"})", "F_aero"};
  expect_solved(named);
}

// The marks of an exam's parts name nothing: each part reads as its clause,
// and the first part asked leads. A symbol in brackets after its name
// ("deceleration (a) 6 m/s2") is no mark.
TEST(ReaderMends, AnExamsPartMarksAreReadAsItsClauses) {
  const AskedResult cases[] = {
      {"A car travelling at 90 km/h brakes at a constant 6.5 m/s^2. (a) Find the braking distance. (b) Find the "
       "braking time.",
       "transport_braking_distance", "d"},
      {"A car travelling at 90 km/h brakes at a constant 6.5 m/s^2. a) Find the braking time. b) Find the braking "
       "distance.",
       "transport_braking_distance", "t"},
      {"A car travelling at 90 km/h brakes at a constant 6.5 m/s^2. Find (a) the braking distance and (b) the "
       "braking time.",
       "transport_braking_distance", "d"},
      {"A car accelerates uniformly from 20 mph to 60 mph at 2.5 m/s^2. (a) How long does it take? (b) How far does "
       "it travel meanwhile?",
       "transport_acceleration_distance", "t"},
      {"Given: (a) design speed 80 km/h (b) brake reaction time 2.5 s (c) f = 0.38. Find: (i) the reaction distance "
       "(ii) the total stopping sight distance.",
       "transport_stopping_sight_distance", "d_r"},
      {"speed (v) 25 m/s, deceleration (a) 6 m/s2, braking distance?", "transport_braking_distance", "d"},
  };
  expect_asked_results(cases);
}

// A slope direction written after the grade ("a 1% falling grade") signs it.
TEST(ReaderMends, AFallingGradeAfterItsValueIsADowngrade) {
  const JsonValue answer =
      ask("A 2000-tonne freight train is doing 60 km/h into the yard on a 1% falling grade. Brake force 400 kN, Davis "
          "A 20 kN, B 300 N per m/s, C 25 N per (m/s)^2. How far does it need to come to a stand?");
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << member(answer, "message");
  EXPECT_NE(member(answer, "inputs").find("\"G\":-0.01"), std::string::npos) << member(answer, "inputs");
}

}  // namespace
// One modifier before "and" shares the plural head noun after it: "the front
// and rear axle loads" asks first for the front axle load, never for the
// front brake share that "front" alone would name. A symbol before "and"
// ("the x and y coordinates") still names its own result.
TEST(ReaderMends, AModifierBeforeAndSharesThePluralHeadAfterIt) {
  const AskedResult cases[] = {
      {"A car of 1400 kg has a wheelbase of 2.6 m, CG 1.1 m behind the front axle and CG height 0.55 m, braking at "
       "6 m/s2. Find the front and rear axle loads.",
       "transport_braking_weight_transfer", "W_f"},
      {"Braking at 6 m/s2: a 1400 kg car, wheelbase 2.6 m, CG 1.1 m behind the front axle, CG height 0.55 m. What "
       "are the rear and front axle loads?",
       "transport_braking_weight_transfer", "W_r"},
      {"A clothoid of length 80 m joins a circular curve of radius 400 m. Find the x and y coordinates of the end of "
       "the spiral (s = 80 m).",
       "transport_clothoid_coordinates", "x"},
  };
  expect_asked_results(cases);
}

// "How far" with a phase that a part of the result names ("before the
// brakes") is asked back, never answered with the whole; a phase of the whole
// ("before it stops") or a named part ("during the reaction time") is read.
TEST(ReaderMends, APhaseOfAPartAskedByHowFarIsAskedBack) {
  for (const char* question :
       {"At 60 km/h with a reaction time of 1.5 s and road friction 0.4, how far does the car go before the brakes are "
        "applied?",
        "At 60 km/h with a reaction time of 1.5 s and road friction 0.4, how far does the car go before the brakes even "
        "start working, and what's the total stopping distance?"}) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << member(answer, "message");
    EXPECT_NE(member(answer, "message").find("a part ('before the brakes')"), std::string::npos)
        << member(answer, "message");
  }
  const AskedResult cases[] = {
      {"At 60 km/h with a reaction time of 1.5 s and road friction 0.4, how far does it travel before it stops?",
       "transport_stopping_sight_distance", "SSD"},
      {"At 60 km/h with a reaction time of 1.5 s and road friction 0.4, how far does the car travel during the "
       "reaction time?",
       "transport_stopping_sight_distance", "d_r"},
  };
  expect_asked_results(cases);
}

// "give me", "show us": the person asking is no word of the asked result, so
// the result named first still leads.
TEST(ReaderMends, TheAskerIsNoWordOfTheAskedResult) {
  const AskedResult cases[] = {
      {"Travel times 22, 25, 24, 30, 27 min, free-flow time 18 min. Could you give me the buffer index and planning "
       "time index?",
       "transport_travel_time_reliability", "buffer_index"},
      {"Travel times 22, 25, 24, 30, 27 min, free-flow time 18 min. Could you give us the planning time index and the "
       "buffer index?",
       "transport_travel_time_reliability", "planning_time_index"},
  };
  expect_asked_results(cases);
}

// "resistance force", "drag force": a head noun that only names the kind of
// several results leaves the word before it to say which; a value's own word
// ("on a 2% grade") names no result.
TEST(ReaderMends, AKindWordAfterTheResultLeavesTheResultToTheWordBeforeIt) {
  const char* const truck = " for a 36 tonne truck at 80 km/h on a 2% grade: Cd 0.7, A 10 m2, Crr 0.007";
  const struct {
    const char* asked;
    const char* target;
  } cases[] = {
      {"Compute the total resistance force and power", "F_total"},
      {"What is the total resistance force", "F_total"},
      {"aerodynamic drag force", "F_aero"},
      {"grade resistance force", "F_grade"},
      {"rolling resistance force", "F_roll"},
  };
  for (const auto& c : cases) {
    const std::string question = std::string(c.asked) + truck;
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "target"), c.target) << question;
  }
}

// A result the question opens with leads, though a later sentence asks yes or
// no; a question that opens with its values leads with the verdict.
TEST(ReaderMends, AResultNamedBeforeAYesOrNoQuestionLeads) {
  const AskedResult cases[] = {
      {"understeer gradient for a car of 1450 kg, wheelbase 2.65 m, lf 1.05 m, front cornering stiffness 70000 N/rad, "
       "rear 80000 N/rad. is it understeer or oversteer?",
       "transport_understeer_gradient", "K"},
      {"characteristic speed for a car of 1450 kg, wheelbase 2.65 m, lf 1.05 m, front cornering stiffness 70000 N/rad, "
       "rear 80000 N/rad. Is it understeer or oversteer?",
       "transport_understeer_gradient", "v_c"},
      {"A car of 1450 kg, wheelbase 2.65 m, lf 1.05 m, front cornering stiffness 70000 N/rad, rear 80000 N/rad. Is it "
       "understeer or oversteer?",
       "transport_understeer_gradient", "behaviour"},
  };
  expect_asked_results(cases);
}

// A thousands group written after a space is one number: after a thin space
// always ("80\u2009000"), after an ordinary one when no list entry is written
// so ("80 000") or when a round group follows a single digit before a unit
// ("1 800 veh/h"). Values of a list written without commas stay apart.
TEST(ReaderMends, ThousandsWrittenWithASpaceAreOneNumber) {
  const Solved cases[] = {
      {"Characteristic speed of a 1500 kg car, wheelbase 2.7 m, CG 1.1 m behind the front axle, front cornering "
       "stiffness 60 000 N/rad and rear 80 000 N/rad?",
       "transport_understeer_gradient",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.1 m","C_f":"60000 N/rad","C_r":"80000 N/rad"})", "v_c"},
      {"Characteristic speed of a 1500 kg car, wheelbase 2.7 m, CG 1.1 m behind the front axle, front cornering "
       "stiffness 60\u2009000 N/rad and rear 80\u202f000 N/rad?",
       "transport_understeer_gradient",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.1 m","C_f":"60000 N/rad","C_r":"80000 N/rad"})", "v_c"},
      {"M/M/1 toll plaza: arrivals 1 200 veh/h, service 1 800 veh/h. Mean queue length?", "transport_mm1_queue",
       R"({"lam":"1200 veh/h","mu":"1800 veh/h"})", "Lq"},
      {"M/M/1 toll plaza: arrivals 1\u2009250 veh/h, service 1\u2009750 veh/h. Mean queue length?",
       "transport_mm1_queue", R"({"lam":"1250 veh/h","mu":"1750 veh/h"})", "Lq"},
      // Entries of lists without commas stay apart.
      {"spot speeds 52 61 100 km/h: 85th percentile?", "transport_spot_speed_percentiles", R"({"speeds":[52,61,100]})",
       "p85"},
  };
  expect_solved(cases);
}

// Once the words before the lists have placed all but one, the list left
// takes the required input left when no words named either ("at 12 27 44
// veh/km" after "speeds ..."); where words named inputs alike ("utilities
// before [...], after [...]") the lists stay unplaced and the question is
// asked back.
TEST(ReaderMends, TheOneListLeftTakesTheOneInputLeft) {
  const Solved cases[] = {
      {"elasticities of the logit probabilities: utilities -1.1, -0.7, -1.6, walking times 12, 8, 20 min, time "
       "coefficient -0.05",
       "transport_logit_elasticities", R"({"V":[-1.1,-0.7,-1.6],"x":[12,8,20],"beta":-0.05})", "direct"},
      {"Underwood fit: speeds 90 76 60 44 31 kph at 12 27 44 68 98 veh/km, free-flow speed?", "transport_underwood_fit",
       R"({"speeds":[90,76,60,44,31],"densities":[12,27,44,68,98]})", "vf"},
  };
  expect_solved(cases);
  // Two lists whose words name both inputs alike ("before" and "after" would tell them apart).
  const JsonValue answer =
      ask("User benefit of a new tram: utilities [-1.2, -1.9, -2.4] and [-1.2, -1.5, -2.4], cost coefficient -0.3 "
          "per dollar");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << member(answer, "message");
  EXPECT_NE(member(answer, "message").find("which list is which"), std::string::npos) << member(answer, "message");
}

// Of several results asked in turn, the first asked leads: an opening that
// asks for a named result with its values, before a result added by "and" or
// "also"; the first of several questions. A heading that only names the
// topic, or an opening that states a value ("clearance of 70 m", "the traffic
// has a flow of ..."), leaves the later question to ask.
TEST(ReaderMends, TheFirstOfSeveralAskedResultsLeads) {
  const AskedResult cases[] = {
      {"Could you tell me the total braking distance for a car at 25 m/s braking at 5 m/s2, and the braking time as well?",
       "transport_braking_distance", "d"},
      {"the braking distance for a car at 25 m/s braking at 5 m/s2, and the braking time?", "transport_braking_distance",
       "d"},
      {"rollover speed on a curve R 80 m, e 0.05, track 1.6 m, CG height 0.7 m; also the static stability factor?",
       "transport_rollover_threshold", "v_roll"},
      {"Braking from 90 km/h at 6 m/s2. What distance is needed? How long does it take?", "transport_braking_distance",
       "d"},
      {"Braking from 90 km/h at 6 m/s2. How long does it take?", "transport_braking_distance", "t"},
      {"Stopping sight distance: 100 km/h, PRT 2.5 s, decel 3.4 m/s2. What is the braking distance?",
       "transport_stopping_sight_distance", "d_b"},
      {"Clearance of 70 m, v 27 m/s, m 4.2 m/s, a 0.66 m/s2, t1 4.4 s, t2 10.8 s. What is the PSD?",
       "transport_passing_sight_distance", "PSD"},
      {"Upstream of a bottleneck the traffic has a flow of 1800 veh/h at a density of 25 veh/km; downstream it is 1200 "
       "veh/h at 80 veh/km. Compute the speed of the shock wave and say whether it moves upstream or downstream.",
       "transport_shockwave_speed", "u"},
  };
  expect_asked_results(cases);
}

// "how much weight is transferred to the front axle": the -ed form right
// after the asked noun, of the word that heads a result ("weight transfer"),
// names that result; a doubled last consonant is undone ("transferred").
TEST(ReaderMends, AVerbFormAfterTheAskedNounNamesTheResultItHeads) {
  const AskedResult cases[] = {
      {"how much weight is transferred to the front axle? m 1600 kg, decel 6 m/s2, h 0.6 m, L 2.8 m, lf 1.3 m",
       "transport_braking_weight_transfer", "dW"},
      {"what weight is transferred to the outer wheels? 1600 kg, ay 6 m/s2, h 0.6 m, track 1.55 m",
       "transport_lateral_load_transfer", "dW"},
      {"A 1400 kg car with a 2.6 m wheelbase, its centre of gravity 0.55 m high and 1.1 m behind the front axle, brakes "
       "at 7 m/s2. What is the load on the front axle while braking?",
       "transport_braking_weight_transfer", "W_f"},
  };
  expect_asked_results(cases);
}

// "what distance is covered after the brakes are applied": a noun the primary
// shares with its parts, and a phase that a part names, ask for that part,
// unnamed: the question is asked back, never answered with the whole.
TEST(ReaderMends, APhaseOfAPartAskedByTheSharedNounIsAskedBack) {
  for (const char* question : {
           "Design speed 100 km/h, PRT 2.5 s, deceleration 3.4 m/s2: what distance is covered after the brakes are applied?",
           "Design speed 100 km/h, PRT 2.5 s, deceleration 3.4 m/s2: what is the distance travelled before braking?",
       }) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
  const AskedResult named[] = {
      {"Design speed 100 km/h, PRT 2.5 s, deceleration 3.4 m/s2: what distance is travelled during the reaction time?",
       "transport_stopping_sight_distance", "d_r"},
      {"Design speed 100 km/h, PRT 2.5 s, deceleration 3.4 m/s2: what is the stopping sight distance?",
       "transport_stopping_sight_distance", "SSD"},
  };
  expect_asked_results(named);
}

// Outputs tied on the asked noun are told apart only by a word that some of
// them lack: "logsum" of the logsum before and after tells neither, "after"
// tells the one after; a question that does not tell is asked back, naming
// the results the noun heads.
TEST(ReaderMends, TiedResultsAreToldOnlyByAWordThatTellsThemApart) {
  const char* const values = ", V0 [-0.5, -1.5], V1 [-0.5, -1.0], beta cost -0.25";
  const struct {
    const char* asked;
    const char* target;  // empty: asked back
  } cases[] = {
      {"logsum after the change", "logsum1"},
      {"what is the logsum before the change?", "logsum0"},
      {"the logsum", ""},
  };
  for (const auto& c : cases) {
    const std::string question = std::string(c.asked) + values;
    const JsonValue answer = ask(question);
    if (*c.target == '\0') {
      EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question;
      EXPECT_NE(member(answer, "message").find("say which one"), std::string::npos) << member(answer, "message");
      continue;
    }
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "target"), c.target) << question;
  }
}

// Words of the asking sentence that tell tied results apart lead only where
// one result holds them all: "number" and "waiting" tell the mean number
// waiting; "number" and "line" tell different results, so none is chosen.
// "regression coefficients" name the coefficients, not the coefficient of
// determination.
TEST(ReaderMends, WordsThatTellDifferentResultsApartChooseNone) {
  const AskedResult cases[] = {
      {"M/M/1 lambda 8/min mu 10/min, average number of vehicles waiting", "transport_mm1_queue", "Lq"},
      {"regression coefficients and R squared: zonal data [[1, 2], [2, 1], [3, 4], [4, 3], [5, 5]], trips [10, 12, 20, "
       "21, 28]",
       "transport_trip_generation_regression", "coef"},
  };
  expect_asked_results(cases);
  const JsonValue answer = ask("M/M/1 lambda 8/min mu 10/min, average number of vehicles waiting in line");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << qv::json_write(answer);
}

// An opening that names the topic with its values ("Queue at a signal with
// ...") leaves a later question of its own to ask, and a question word after
// "and" asks one too; only a result added by "and" or "also" follows the
// opening's result.
TEST(ReaderMends, ALaterSentenceThatNamesItsResultAsksForIt) {
  const AskedResult cases[] = {
      {"Queue at a signal with arrivals 0.15 veh/s, s 0.5 veh/s, red 30 s, green 30 s. How long does the queue take to "
       "clear?",
       "transport_signal_queue_uniform_delay", "t_clear"},
      {"Queue at a signal with arrivals 0.15 veh/s, s 0.5 veh/s, red 30 s, green 30 s, and how long does the queue take "
       "to clear?",
       "transport_signal_queue_uniform_delay", "t_clear"},
      {"Queue at a signal with arrivals 0.15 veh/s, s 0.5 veh/s, red 30 s, green 30 s. What is the delay per vehicle?",
       "transport_signal_queue_uniform_delay", "d_uniform"},
      {"Stopping distance for a car at 90 km/h, reaction time 1.5 s, f 0.35. What is the reaction distance?",
       "transport_stopping_sight_distance", "d_r"},
      {"Resistance of a 1800 kg car at 25 m/s, Cd 0.35, A 2.6 m2, 3% grade. What power is needed?",
       "transport_vehicle_resistance", "P"},
      {"Capacity of a Greenshields road with vf 100 km/h and kj 120 veh/km. What is the density at capacity?",
       "transport_greenshields_capacity", "k_m"},
      {"Queue at a bottleneck with demand 0.8 veh/s, capacity 1 veh/s, reduced capacity 0.5 veh/s for 1200 s. How long "
       "does the queue last?",
       "transport_bottleneck_queue", "T"},
  };
  expect_asked_results(cases);
}


// "I'd", "we'll", "you'd": a pronoun's contraction is no symbol and no asked
// word, and the asker's own wish ("I'd like to know the ...", "we want the
// ...") opens the asked phrase after it. A wish to do something ("we need to
// stop ...") names no result, so it is still asked back.
TEST(ReaderMends, APronounsContractionAndTheAskersWishAreNoAskedWords) {
  const char* const values = " at 90 km/h, reaction 2.5 s, deceleration 3.4 m/s2";
  const char* const wishes[] = {
      "I'd like to know the stopping sight distance",
      "We'd like the stopping distance",
      "I'll need the stopping distance",
      "we'll want the stopping distance",
      "I want the stopping distance",
      "We need to find the stopping distance",
  };
  for (const char* wish : wishes) {
    const std::string question = std::string(wish) + values;
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "target"), "SSD") << question;
  }
  const JsonValue asked_back = ask("We'd need to stop from 90 km/h at 3.4 m/s2 after a 2.5 s reaction");
  EXPECT_NE(member(asked_back, "outcome"), "SOLVED") << qv::json_write(asked_back);
  for (const char* contraction : {"'wed'", "'id'", "'ill'"}) {
    EXPECT_EQ(member(asked_back, "message").find(contraction), std::string::npos) << member(asked_back, "message");
  }
}

// An opening that names a result with its values, then a later question that
// names no result by a word of its own ("How long does it take?", "what's the
// longest?"): either may be the one wanted, so the question is asked back
// naming both. A later question that names its result ("the queue", "which
// case") asks for it.
TEST(ReaderMends, AnOpeningBesideALaterUnnamedAskIsAskedBackNamingBoth) {
  const struct {
    const char* question;
    const char* opening;
    const char* later;
  } asked_back[] = {
      {"acceleration distance from standstill to 100 km/h at 3 m/s2. How long does it take?", "(d)", "(t)"},
      {"queue at the end of each interval, arrivals 50, 70, 90, 60 and capacity 65; what's the longest?", "(queue)",
       "(Q_max)"},
      {"speed at the end of the overtaking: 20 m/s, 1.5 m/s2, 45 m to gain. How long does it take?", "(v_f)", "(t)"},
  };
  for (const auto& c : asked_back) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    const std::string message = member(answer, "message");
    EXPECT_NE(message.find(c.opening), std::string::npos) << message;
    EXPECT_NE(message.find(c.later), std::string::npos) << message;
    EXPECT_NE(message.find("ask for the one wanted by its name"), std::string::npos) << message;
  }
  const AskedResult read[] = {
      {"Queue at a signal with arrivals 0.15 veh/s, s 0.5 veh/s, red 30 s, green 30 s. How long does the queue take to "
       "clear?",
       "transport_signal_queue_uniform_delay", "t_clear"},
      {"minimum crest curve length for +3% to -2%, sight distance 185 m. Which case applies, S<L or S>L?",
       "transport_crest_curve_length", "case"},
      {"acceleration distance from standstill to 100 km/h at 3 m/s2. What is the time taken?",
       "transport_acceleration_distance", "t"},
  };
  expect_asked_results(read);
}

// "until" and "during" open the phase of a result, so a participle before
// them ("travelled") closes its name: "the time until it stops" asks for the
// braking time and "the distance travelled during the reaction time" for the
// reaction distance. Where no result is named, a word that names another
// result is not called foreign to the capability.
TEST(ReaderMends, APhaseAfterTheResultEndsItsName) {
  const AskedResult cases[] = {
      {"Car at 25 m/s, deceleration 5 m/s2: what is the time until it stops?", "transport_braking_distance", "t"},
      {"A car at 90 km/h brakes at 6 m/s2 after a reaction time of 1.5 s; what is the distance travelled during the "
       "reaction time?",
       "transport_stopping_sight_distance", "d_r"},
      {"Design speed 100 km/h, PRT 2.5 s, deceleration 3.4 m/s2: what is the distance travelled until it stops?",
       "transport_stopping_sight_distance", "SSD"},
      {"Queue at a signal with arrivals 0.15 veh/s, s 0.5 veh/s, red 30 s, green 30 s. What is the time until the "
       "queue clears?",
       "transport_signal_queue_uniform_delay", "t_clear"},
  };
  expect_asked_results(cases);
  // No stopping-sight-distance result is a time: asked back, and never
  // answered with the reaction time.
  const JsonValue answer =
      ask("A car at 90 km/h brakes at 6 m/s2 after a reaction time of 1.5 s; what is the time until it stops?");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << qv::json_write(answer);
  EXPECT_EQ(member(answer, "message").find("'until'"), std::string::npos) << member(answer, "message");
}

// A number in words with its fraction ("one and a half seconds", "half a
// second") is that number, never dropped: the question it times is read
// whole, not as a capability that needs no such value.
TEST(ReaderMends, ANumberInWordsWithItsFractionIsThatNumber) {
  const Solved cases[] = {
      {"Stopping sight distance at 80 km/h with a reaction time of two and a half seconds and f = 0.35",
       "transport_stopping_sight_distance", R"({"v":"80 km/h","t_r":"2.5 seconds","f":0.35})", "SSD"},
      {"Our road has a 30 mph limit. If drivers take one and a half seconds to react and then brake at 3.4 m/s2, how "
       "far do they travel before stopping?",
       "transport_stopping_sight_distance", R"({"v":"30 mph","t_r":"1.5 seconds","a":"3.4 m/s2"})", "SSD"},
      {"Stopping sight distance at 50 km/h, reaction time half a second, deceleration 6 m/s2",
       "transport_stopping_sight_distance", R"({"v":"50 km/h","t_r":"0.5 second","a":"6 m/s2"})", "SSD"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

// A yes-or-no question added after a comma or a dash still leaves the lead to
// the result the question opens with; an opening that states values does not
// name one. An ask added with "also" after a question without a question word
// adds to it.
TEST(ReaderMends, AnAskAddedAfterTheFirstLeavesItTheLead) {
  const AskedResult cases[] = {
      {"Understeer gradient for m = 1500 kg, L = 2.7 m, lf = 1.2 m, Cf = 70000 N/rad, Cr = 90000 N/rad - and is it "
       "understeer or oversteer?",
       "transport_understeer_gradient", "K"},
      {"Understeer gradient for m = 1500 kg, L = 2.7 m, lf = 1.2 m, Cf = 70000 N/rad, Cr = 90000 N/rad, is it "
       "understeer or oversteer?",
       "transport_understeer_gradient", "K"},
      {"m = 1500 kg, L = 2.7 m, lf = 1.2 m, Cf = 70000 N/rad, Cr = 90000 N/rad - is it understeer or oversteer?",
       "transport_understeer_gradient", "behaviour"},
      {"Yellow change interval Y for v = 50 km/h, t_r = 1.0 s, a = 3.0 m/s2, G = -0.03? Please also give x_c.",
       "transport_yellow_change_interval", "Y"},
  };
  expect_asked_results(cases);
}

// "want" opening a sentence asks as "find" does: a later "want optimum density
// and capacity" names the results, not the model named before it.
TEST(ReaderMends, WantOpeningASentenceAsks) {
  const AskedResult cases[] = {
      {"fit underwood exponential model. speeds 88 72 55 41 30 kmh, densities 10 25 45 65 85 veh/km. want optimum "
       "density and capacity",
       "transport_underwood_fit", "k0"},
      {"want the stopping sight distance at 100 km/h with reaction 2.5 s and a = 3.4 m/s2",
       "transport_stopping_sight_distance", "SSD"},
  };
  expect_asked_results(cases);
}

// A negation whose scope the capability reads: its own words ("no more than
// n"), a slope it has none of ("no banking" reads e = 0), what only another
// capability takes ("no reaction time" of a braking distance), and a "not"
// that answers the yes-or-no the question asks. One that leaves out what the
// chosen capability takes still asks back.
TEST(ReaderMends, ANegationWhoseScopeIsReadIsNoDoubt) {
  const Solved solved[] = {
      {"Truck with 2.0 m track and its centre of gravity 1.4 m high on a 150 m curve with no superelevation: "
       "rollover speed?",
       "transport_rollover_threshold", R"({"t_w":"2.0 m","h":"1.4 m","R":"150 m","e":0})", "v_roll"},
      {"Yellow time for an approach at 60 km/h, reaction 1.2 s, deceleration 3.0 m/s2, with no grade",
       "transport_yellow_change_interval", R"({"v":"60 km/h","t_r":"1.2 s","a":"3.0 m/s2","G":0})", "Y"},
      {"Braking distance only, without any reaction time: 70 km/h and 5 m/s2", "transport_braking_distance",
       R"({"v":"70 km/h","a":"5 m/s2"})", "d"},
      {"Arrivals 400 veh/h at random. Probability that no more than 2 vehicles arrive in 15 s?",
       "transport_poisson_arrivals", R"({"q":"400 veh/h","t":"15 s","n":2})", "P_le"},
  };
  for (const Solved& c : solved) expect_solved(c);
  const char* asked_back[] = {
      // The reaction time is the stopping sight distance's own input.
      "Stopping sight distance at 90 km/h, f 0.35, with no reaction time",
      // The rolling resistance is the top speed's optional input, left at its usual value.
      "Top speed for 1400 kg, 90 kW, Cd 0.32, frontal 2.1 m2, no rolling resistance",
      // "if not" before more words bounds the case.
      "Mean wait in line when arrivals are 30 per hour and service 40 per hour, if not more than one server",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << member(answer, "message");
  }
}

// "250 m instead of 200 m", "no wait, 135 veh/km": the value a question
// replaces is taken back, and the answer says so.
TEST(ReaderMends, AValueTheQuestionReplacesIsTakenBack) {
  struct Case {
    Solved solved;
    const char* note;
  };
  const Case cases[] = {
      {{"If the curve radius were 250 m instead of 200 m, with e 0.06 and f 0.14, what would the safe speed be?",
        "transport_curve_safe_speed", R"({"R":"250 m","e":0.06,"f":0.14})", "v"},
       "200 m taken back for 250 m"},
      {{"Jam density 120 veh/km, no wait, 135 veh/km, and free-flow speed 90 km/h: Greenshields capacity?",
        "transport_greenshields_capacity", R"({"vf":"90 km/h","kj":"135 veh/km"})", "q_max"},
       "taken back for 135 veh/km"},
      {{"Braking distance if the car did 110 km/h rather than 90, at 7 m/s2?", "transport_braking_distance",
        R"({"v":"110 km/h","a":"7 m/s2"})", "d"},
       "90 taken back for 110 km/h"},
  };
  for (const Case& c : cases) {
    expect_solved(c.solved);
    EXPECT_NE(member(ask(c.solved.question), "message").find(c.note), std::string::npos) << c.solved.question;
  }
}

// An optional input is mentioned only by a word no result and no read input
// of its capability has: "links" are the roads, "air drag" a result and the
// drag coefficient's name, "along the tangent" where x is measured.
TEST(ReaderMends, WordsOfResultsAndReadInputsMentionNoOptionalInput) {
  const Solved cases[] = {
      {"A network has links X-Y 7 km (70 km/h), Y-Z 2 km (20 km/h), X-Z 10 km (100 km/h). Travel time matrix between "
       "the zones?",
       "transport_travel_time_skim", R"({"roads":"X-Y 7, Y-Z 2, X-Z 10","speeds":[70,20,100]})", "times"},
      {"How much of the resistance at 110 km/h is air drag for a 1250 kg car with Cd 0.3 and 2.1 m2 frontal area?",
       "transport_vehicle_resistance", R"({"m":"1250 kg","v":"110 km/h","C_D":0.3,"A":"2.1 m2"})", "F_aero"},
      {"Spiral 70 m long into a 280 m radius curve: how far along the tangent is its end?",
       "transport_clothoid_coordinates", R"({"R":"280 m","L_s":"70 m"})", "x"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

// "brakes at 1.1 m/s2 acceleration": the verb before the value names another
// input of its measure, and the input's name after it does not undo that.
TEST(ReaderMends, AVerbNamingAnotherInputHoldsItsValueBack) {
  const JsonValue held = ask(
      "Metro stations 1.2 km apart, line speed 80 km/h; the train brakes at 1.1 m/s2 acceleration and starts off at "
      "0.9 m/s2. Running time?");
  EXPECT_EQ(member(held, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(member(held, "message").find("the word 'brakes' before 1.1 says it is the braking rate"), std::string::npos)
      << member(held, "message");
  expect_solved({"Metro stations 1.2 km apart, line speed 80 km/h; the train starts off at 0.9 m/s2 and brakes at "
                 "1.1 m/s2. Running time?",
                 "transport_train_running_time", R"({"D":"1.2 km","v_max":"80 km/h","a":"0.9 m/s2","b":"1.1 m/s2"})",
                 "T"});
}

// "[laden]", "[assumed]", "[radar, northbound]": square brackets holding
// words are a remark, read as round ones are; "[km/h]" stays a unit.
TEST(ReaderMends, ARemarkInSquareBracketsIsReadAsInRoundOnes) {
  const Solved cases[] = {
      {"Bus: track 2.0 m; CG height 1.3 m [laden]; curve radius 120 m; e = 5 %. Rollover speed in km/h?",
       "transport_rollover_threshold", R"({"t_w":"2.0 m","h":"1.3 m","R":"120 m","e":0.05})", "v_roll"},
      {"Speeds (km/h) [radar, southbound]: 55, 61, 49, 66, 58. Space-mean speed?",
       "transport_time_and_space_mean_speed", R"({"speeds":[55,61,49,66,58]})", "SMS"},
  };
  for (const Solved& c : cases) expect_solved(c);
}

// "v^2/(2g (f + G))" written before the values: the formula's 2g is no
// deceleration, so the friction given is the one read.
TEST(ReaderMends, AFormulasFactorOfGravityIsNoValue) {
  expect_solved({"SSD = v t_r + v^2/(2g (f + G)) with v = 90 km/h, t_r = 2 s, f = 0.33 and G = -2 %.",
                 "transport_stopping_sight_distance", R"({"v":"90 km/h","t_r":"2 s","f":0.33,"G":-0.02})", "SSD"});
  expect_solved({"braking at 0.6 g from 70 km/h: braking distance?", "transport_braking_distance",
                 R"({"v":"70 km/h","a":"0.6 g"})", "d"});
}

// A value seen at one moment ("at the peak", "this morning") is no constant
// of the model its words do not name (jam density, free-flow speed,
// capacity), and a value of one part ("lane 1", "one booth") is no value of
// the whole the question takes ("all three lanes", "the carriageway"), nor
// the other way round: each is held back naming its words.
TEST(ReaderMends, AValueOfOneMomentOrOnePartIsNoValueOfTheModelOrTheWhole) {
  const struct {
    const char* question;
    const char* doubted;
    const char* quoted;  // the words the message names
  } held[] = {
      {"High Street: free-flow 45 km/h; this morning we measured 35 veh/km at the peak. Greenshields capacity?", "kj",
       "'morning'"},
      {"At rush hour we counted 38 veh/km on the bypass, free-flow speed 70 km/h. Greenshields capacity?", "kj",
       "'rush hour'"},
      {"Jam density 140 veh/km; in the evening cars did 62 km/h. Greenshields capacity?", "vf", "'evening'"},
      {"High Street: free-flow 45 km/h; lately we measured 35 veh/km. Greenshields capacity?", "kj", "'lately'"},
      {"High Street: free-flow 45 km/h; at dusk we measured 35 veh/km. Greenshields capacity?", "kj", "'dusk'"},
      {"Upstream, all three lanes together: 4200 veh/h at 60 veh/km. Downstream we only got lane 1: 700 veh/h at 95 "
       "veh/km. Shock wave speed for the carriageway?",
       "q2", "'lane 1'"},
      {"Upstream one lane carried 1400 veh/h at 20 veh/km; downstream 2100 veh/h at 140 veh/km. Shock wave speed for "
       "the carriageway?",
       "q1", "'one lane'"},
      {"Upstream the whole carriageway carries 4000 veh/h at 50 veh/km; downstream lane one had 600 veh/h at 100 "
       "veh/km. Shockwave speed?",
       "q2", "'lane one'"},
      // A flow spread over several lanes, or of the mainline, where the words that ask name one lane.
      {"Traffic of 2400 veh/h spread across three lanes. Probability of a headway of at least 5 s in the inside lane?",
       "q", "'inside lane'"},
      {"Mainline 3000 veh/h. Chance of a gap of at least 3 s in the right lane?", "q", "'Mainline'"},
  };
  for (const auto& c : held) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(question_tests::reason_for(answer, c.doubted), "<none>") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.quoted), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  const Solved solved[] = {
      // The words name the constant, or no moment is said.
      {"High Street: free-flow 45 km/h; jam density 135 veh/km measured at the peak. Greenshields capacity?",
       "transport_greenshields_capacity", R"({"vf":"45 km/h","kj":"135 veh/km"})", "q_max"},
      {"Free-flow speed at night 95 km/h, jam density 140 veh/km. Greenshields capacity?",
       "transport_greenshields_capacity", R"({"vf":"95 km/h","kj":"140 veh/km"})", "q_max"},
      // Every value of the same part, or of the whole.
      {"In lane 1, upstream 1400 veh/h at 20 veh/km; downstream 700 veh/h at 95 veh/km. Shock wave speed?",
       "transport_shockwave_speed", R"({"q1":"1400 veh/h","k1":"20 veh/km","q2":"700 veh/h","k2":"95 veh/km"})", "u"},
      {"All three lanes together: upstream 4200 veh/h at 60 veh/km, downstream 2100 veh/h at 140 veh/km. Shock wave "
       "speed for the carriageway?",
       "transport_shockwave_speed", R"({"q1":"4200 veh/h","k1":"60 veh/km","q2":"2100 veh/h","k2":"140 veh/km"})", "u"},
      // The flow of the lane asked.
      {"The right lane carries 600 veh/h. Chance of a gap of at least 4 s in the right lane?",
       "transport_headway_probability", R"({"q":"600 veh/h","h":"4 s"})", "P_ge"},
  };
  for (const Solved& c : solved) expect_solved(c);
}

}  // namespace transport
