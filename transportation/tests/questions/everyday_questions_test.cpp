// Questions in everyday words: counts written as words before what they
// count, "no car" as a count of zero arrivals, results named as a driver or
// a student names them, and capabilities told apart by the values given.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::input_of;
using question_tests::member;
using question_tests::solved_si_value;

struct Everyday {
  const char* question;
  const char* key;
  const char* target;
  std::initializer_list<std::pair<const char*, double>> si;  // every input read, in SI
  const char* list_symbol = "";                              // a list input, as read
  const char* list = "";
};

// Solved as the capability and result named, with each input given at its SI value.
void expect_solved_as(const Everyday& c, const JsonValue& answer, double absolute) {
  const std::string shown = qv::json_write(answer);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << shown;
  EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << shown;
  EXPECT_EQ(member(answer, "target"), c.target) << c.question << "\n" << shown;
  for (const auto& [symbol, si] : c.si) {
    const std::optional<double> value = solved_si_value(answer, symbol);
    ASSERT_TRUE(value.has_value()) << c.question << ": " << symbol << "\n" << shown;
    EXPECT_NEAR(*value, si, std::fabs(si) * 1e-6 + absolute) << c.question << ": " << symbol << "\n" << shown;
  }
}

void expect_everyday(const Everyday& c) {
  const JsonValue answer = ask(c.question);
  const std::string shown = qv::json_write(answer);
  expect_solved_as(c, answer, 1e-12);
  if (*c.list_symbol != '\0') {
    EXPECT_EQ(input_of(answer, c.list_symbol), c.list) << c.question << "\n" << shown;
  }
  const JsonValue* inputs = answer.find("inputs");
  const std::size_t listed = c.si.size() + (*c.list_symbol != '\0' ? 1 : 0);
  ASSERT_NE(inputs, nullptr) << c.question;
  EXPECT_EQ(inputs->as_object()->size(), listed) << c.question << "\n" << shown;
}

// A number word is the number it says wherever a unit or a noun follows it,
// as its digits would be: "a two-second reaction" is t_r = 2 s, and a value
// each of a counted item is that count times the value.
TEST(EverydayQuestions, NumberWordsBeforeAUnitOrANounAreTheirNumbers) {
  const Everyday cases[] = {
      {"Stopping sight distance at 80 km/h with a two-second reaction and 3.4 m/s² braking",
       "transport_stopping_sight_distance", "SSD", {{"v", 80 / 3.6}, {"t_r", 2.0}, {"a", 3.4}}},
      {"SSD at 90 km/h, a three-second perception reaction time, deceleration 3.4 m/s2",
       "transport_stopping_sight_distance", "SSD", {{"v", 25.0}, {"t_r", 3.0}, {"a", 3.4}}},
      {"Webster with 4 phases, each losing 4 s, critical ratios 0.2, 0.15, 0.25, 0.1",
       "transport_webster_optimum_cycle", "C0", {{"L", 16.0}}, "y", "[0.2,0.15,0.25,0.1]"},
      {"Webster optimum cycle: three phases, each losing 5 s, flow ratios 0.3, 0.2 and 0.2",
       "transport_webster_optimum_cycle", "C0", {{"L", 15.0}}, "y", "[0.3,0.2,0.2]"},
  };
  for (const Everyday& c : cases) expect_everyday(c);
}

// Where a capability counts arrivals, "no car", "not a single car", "none"
// and "nobody" who arrives ("turns up") count zero of them.
TEST(EverydayQuestions, NoCarIsACountOfZeroArrivals) {
  const Everyday cases[] = {
      {"what are the odds nobody turns up in the next 30 s? traffic 240 veh/h", "transport_poisson_arrivals", "P_n",
       {{"q", 240.0 / 3600}, {"t", 30.0}, {"n", 0.0}}},
      {"At 150 cars an hour, how likely is a quiet 20 s with no car at all?", "transport_poisson_arrivals", "P_n",
       {{"q", 150.0 / 3600}, {"t", 20.0}, {"n", 0.0}}},
      {"Chance of not a single car in a 15 s window if 300 veh/h pass at random?", "transport_poisson_arrivals",
       "P_n", {{"q", 300.0 / 3600}, {"t", 15.0}, {"n", 0.0}}},
      {"Poisson arrivals at 360 veh/h: probability that none arrive in a 10 s interval?",
       "transport_poisson_arrivals", "P_n", {{"q", 0.1}, {"t", 10.0}, {"n", 0.0}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
}

// Results asked as a driver or a student asks them reach the capability
// whose output they describe.
TEST(EverydayQuestions, ResultsInEverydayWordsReachTheirCapability) {
  const Everyday cases[] = {
      {"My car goes from 30 up to 80 km/h at 1.5 m/s². How much road does that take?",
       "transport_acceleration_distance", "d", {{"v1", 30 / 3.6}, {"v2", 80 / 3.6}, {"a", 1.5}}},
      // The room a vehicle needs to stop is its braking distance.
      {"a lorry doing 80 km/h brakes at 3 m/s2 - how much room does it need to stop?", "transport_braking_distance",
       "d", {{"v", 80 / 3.6}, {"a", 3.0}}},
      {"Loop speeds 52, 48, 61, 57, 66 km/h: what is their average?", "transport_time_and_space_mean_speed", "TMS",
       {}, "speeds", "[52,48,61,57,66]"},
      {"Of these speeds, 52, 48, 61, 57 and 66 km/h, below what speed do 85 percent drive?",
       "transport_spot_speed_percentiles", "p85", {}, "speeds", "[52,48,61,57,66]"},
      {"Flow 400 veh/h. How likely is a gap of at least 12 s?", "transport_headway_probability", "P_ge",
       {{"q", 400.0 / 3600}, {"h", 12.0}}},
      {"Single toll booth: arrival rate 360 veh/h, service rate 450 veh/h, exponential service times. "
       "How long does the average car wait in line?",
       "transport_mm1_queue", "Wq", {{"lam", 0.1}, {"mu", 0.125}}},
      // A share written "85 of every 100" names the 85th percentile as "85 percent" does.
      {"Outside school we measured car speeds: 28, 35, 31, 42, 33, 30, 38, 29, 36, 45 km/h. What speed do 85 of "
       "every 100 drivers stay under?",
       "transport_spot_speed_percentiles", "p85", {}, "speeds", "[28,35,31,42,33,30,38,29,36,45]"},
      {"Spot speeds 52, 61, 58, 49, 66, 71, 55, 60 km/h: what speed do 17 out of 20 drivers stay below?",
       "transport_spot_speed_percentiles", "p85", {}, "speeds", "[52,61,58,49,66,71,55,60]"},
      // No unit: the asked result's words beside a word of the name tell it.
      {"Three ways to get to work, with appeal scores (utilities) car -0.3, bus -1.0, cycling -1.4. What fraction "
       "of people pick each one?",
       "transport_logit_mode_shares", "P", {}, "V", "[-0.3,-1,-1.4]"},
      {"MNL shares, V car -0.8, bus -1.6, rail -1.2", "transport_logit_mode_shares", "P", {}, "V", "[-0.8,-1.6,-1.2]"},
  };
  for (const Everyday& c : cases) expect_everyday(c);
  // A result's words alone over plain numbers are any statistics.
  for (const char* question : {"Compute the standard deviation of 12, 15, 18, 22, 30", "the mean of 4, 8 and 15"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// The words a driver uses for an input ("grip", "tilt", "sideways grip") and
// a shortened "req'd" reach the capability as its own words do.
TEST(EverydayQuestions, InputsInEverydayWordsReachTheirCapability) {
  const Everyday cases[] = {
      {"e req'd in %: 90 km/h, R 300 m, f 0.13", "transport_superelevation_required", "e_percent",
       {{"v", 25.0}, {"R", 300.0}, {"f", 0.13}}},
      {"at 40 km/h round a 50 m radius corner with 3% tilt, how much sideways grip do my tyres have to give?",
       "transport_side_friction_demand", "f", {{"v", 40 / 3.6}, {"R", 50.0}, {"e", 0.03}}},
      {"How fast in km/h can I safely take a bend with a 150 metre radius if the road is tilted 5% and the tyres' "
       "sideways grip is 0.15?",
       "transport_curve_safe_speed", "v", {{"R", 150.0}, {"e", 0.05}, {"f", 0.15}}},
      {"on snow with grip 0.4, how quickly can my front-wheel-drive 1000 kg hatchback speed up? wheelbase 2.4 m, "
       "centre of mass 0.9 m behind the front wheels and 0.5 m high",
       "transport_traction_limited_acceleration", "a_max",
       {{"mu", 0.4}, {"m", 1000.0}, {"L", 2.4}, {"l_f", 0.9}, {"h", 0.5}}, "drive", "\"front\""},
  };
  for (const Everyday& c : cases) expect_everyday(c);
}

// A capability named in a driver's or a surveyor's words ("slip road", "a
// speed drop", "pick up speed", "85th %ile") is found by those words.
TEST(EverydayQuestions, CapabilitiesInEverydayWordsAreFound) {
  const Everyday cases[] = {
      {"85th %ile: 52 61 58 47 66 55 70 49 63 57 km/h", "transport_spot_speed_percentiles", "p85", {}, "speeds",
       "[52,61,58,47,66,55,70,49,63,57]"},
      {"how long a slip road (metres) do I need to get from 50 to 100 km/h at 3 m/s²?",
       "transport_acceleration_distance", "d", {{"v1", 50 / 3.6}, {"v2", 100 / 3.6}, {"a", 3.0}}},
      {"coming off the motorway I have to drop from 130 to 90 km/h. with grip of 0.3 on a flat road, how many "
       "metres does that take?",
       "transport_speed_reduction_distance", "d", {{"v1", 130 / 3.6}, {"v2", 90 / 3.6}, {"f", 0.3}, {"G", 0.0}}},
      {"how many seconds does it take to get from a standstill to a hundred km/h if the car picks up 2.5 m/s² the "
       "whole way?",
       "transport_acceleration_distance", "t", {{"v1", 0.0}, {"v2", 100 / 3.6}, {"a", 2.5}}},
      {"from standstill to fifty km/h at two m/s2 - how many seconds?", "transport_acceleration_distance", "t",
       {{"v1", 0.0}, {"v2", 50 / 3.6}, {"a", 2.0}}},
      // What drivers call speeding up: merging, pulling away (from rest).
      {"When the lorries merge they go from 50 to 80 km/h at 0.8 m/s2. How many seconds?",
       "transport_acceleration_distance", "t", {{"v1", 50 / 3.6}, {"v2", 80 / 3.6}, {"a", 0.8}}},
      {"our tram pulls away from the platform and gets to 40 km/h at 1.0 m/s2 - how many metres is that?",
       "transport_acceleration_distance", "d", {{"v1", 0.0}, {"v2", 40 / 3.6}, {"a", 1.0}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
}

// A situation told in the words of the people in it ("turn up", "sort out",
// "deal with", "stand in line", "like clockwork", "an opening to pull out",
// "metres of path") finds the capability whose inputs and results the model
// means by those words. A "how long" question tells a waiting line from a
// loss system, which gives no time. The same words about another field stay
// refused; where they leave an input or the capability open, it is asked back.
TEST(EverydayQuestions, SituationsInEverydayWordsFindTheirCapability) {
  const Everyday cases[] = {
      {"About 20 people turn up an hour at the ticket office and the one clerk can sort out 30 an hour. How long "
       "does someone stand in line on average?",
       "transport_mm1_queue", "Wq", {{"lam", 20 / 3600.0}, {"mu", 30 / 3600.0}}},
      {"Two check-in desks, each deals with 20 drivers an hour; 30 drivers arrive an hour. On average how long does "
       "a driver stand in line?",
       "transport_mmc_queue", "Wq", {{"lam", 30 / 3600.0}, {"mu", 20 / 3600.0}, {"c", 2.0}}},
      {"The barrier lets one car through every 30 seconds like clockwork, and cars turn up at random about 90 an "
       "hour. How long does a car spend at the barrier in total?",
       "transport_md1_queue", "W", {{"lam", 90 / 3600.0}, {"mu", 1 / 30.0}}},
      {"About 900 cars an hour stream past and I need a 5-second opening to pull out. What are the odds the next "
       "opening is long enough?",
       "transport_headway_probability", "P_ge", {{"q", 0.25}, {"h", 5.0}}},
      {"I speed up from 20 to 40 km/h at 1 m/s². How many metres of path does that take?",
       "transport_acceleration_distance", "d", {{"v1", 20 / 3.6}, {"v2", 40 / 3.6}, {"a", 1.0}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
  const char* refused[] = {
      "Our web server can deal with 60 requests an hour and 45 requests turn up every hour at random. How long "
      "does a request stand in line?",
      "What radius of curvature does each face of a symmetric biconvex lens need for a focal length of 50 mm if "
      "the glass index is 1.5?",
  };
  for (const char* question : refused) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "OUT_OF_SCOPE") << question << "\n" << qv::json_write(answer);
  }
  const char* asked_back[] = {
      // No arrivals given, and nothing says whether the service time varies.
      "One clerk can deal with 60 people an hour. How long does someone stand in line?",
      // A chance that fits a loss system and a waiting line alike.
      "4 loading bays, 6 trucks an hour turn up and each bay deals with 2 trucks an hour. What is the chance a "
      "truck finds every bay busy?",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    const std::string outcome = member(answer, "outcome");
    EXPECT_TRUE(outcome == "NEEDS_INPUT" || outcome == "AMBIGUOUS") << question << "\n" << qv::json_write(answer);
  }
}

// Short forms without vowels ("brk", "pctl"), a keyword of several words said
// whole ("logarithmic speed-density model"), and a result or an input named in
// the model's everyday words ("radar readings", "the slowest 15 percent",
// "which way is quickest") reach the capability they describe. The symbol of
// an input written before its value ("q = 900 veh/h", "q 900vph") is given,
// not asked, though the question asks nothing before it.
TEST(EverydayQuestions, ShortFormsKeywordsAndPlainResultWordsReachTheirCapability) {
  const Everyday cases[] = {
      {"q 900vph P(h>=4s)", "transport_headway_probability", "P_ge", {{"q", 0.25}, {"h", 4.0}}},
      {"q = 900 veh/h, τ = 1 s, P(h < 3 s) = ?", "transport_headway_probability", "P_lt",
       {{"q", 0.25}, {"h", 3.0}, {"tau", 1.0}}},
      {"brk dist 110 km/h, decel 3.4 m/s2", "transport_braking_distance", "d", {{"v", 110 / 3.6}, {"a", 3.4}}},
      // "req" after a symbol's "_" is "required", as "max" is "maximum".
      {"v=50 km/h; R=60 m; e=0.04 -> f_req", "transport_side_friction_demand", "f",
       {{"v", 50 / 3.6}, {"R", 60.0}, {"e", 0.04}}},
      // An initialism written in lower case is its symbol.
      {"ssf track 1.55 m cg 0.62 m R 80 m", "transport_rollover_threshold", "SSF",
       {{"t_w", 1.55}, {"h", 0.62}, {"R", 80.0}}},
      {"85th pctl spd: 52 61 47 58 66 55 49 63 70 57", "transport_spot_speed_percentiles", "p85", {}, "speeds",
       "[52,61,47,58,66,55,49,63,70,57]"},
      {"radar readings 41, 39, 48, 52, 45, 44, 50, 37 km/h. which speed are only the slowest 15 percent under?",
       "transport_spot_speed_percentiles", "p15", {}, "speeds", "[41,39,48,52,45,44,50,37]"},
      {"logarithmic speed-density model, speed at capacity forty km/h, jam density one hundred and eighty veh/km. "
       "capacity?",
       "transport_greenberg_capacity", "q_max", {{"v0", 40 / 3.6}, {"kj", 0.18}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
  const JsonValue route = ask("which way is quickest from Home to Work? Home-Mall is 5 km at 50 km/h, Mall-Work 7 km "
                              "at 60, Home-Ring 9 km at 90 and Ring-Work 6 km at 70");
  EXPECT_EQ(member(route, "outcome"), "SOLVED") << qv::json_write(route);
  EXPECT_EQ(member(route, "capability"), "transport_fastest_route") << qv::json_write(route);
  EXPECT_EQ(member(route, "target"), "route") << qv::json_write(route);
  // Cashiers are the servers of a queue, whose count the words before them give.
  const JsonValue cashiers = ask("Two cashiers, first come first served. Arrival times 0, 12, 14, 25, 31 s; service "
                                 "times 20, 25, 30, 15, 20 s. Longest wait?");
  EXPECT_EQ(member(cashiers, "outcome"), "SOLVED") << qv::json_write(cashiers);
  EXPECT_EQ(member(cashiers, "target"), "max_wait") << qv::json_write(cashiers);
  EXPECT_EQ(input_of(cashiers, "c"), "2") << qv::json_write(cashiers);
}

// A body's motion in the words its driver or operator uses: where its weight
// is centred, "cg" for its height, a rigid truck or rig beside its mass, a
// stop spacing, from standing still, the damping of the yaw
// motion. The same words beside what they do not name are asked back.
TEST(EverydayQuestions, VehicleMotionWordsReachTheirCapability) {
  const Everyday cases[] = {
      {"When our 8 tonne truck goes round a bend with a sideways pull of 3 m/s², its weight centred 1.2 m above the "
       "road and the wheels 1.8 m apart, how much weight is left on the inside wheels?",
       "transport_lateral_load_transfer", "W_in", {{"m", 8000.0}, {"a_y", 3.0}, {"h", 1.2}, {"t_w", 1.8}}},
      {"A 12 t rigid truck with a 5 m wheelbase has its centre of gravity 2.8 m behind the front axle and 1.4 m "
       "above ground. During a stop at 4 m/s², compute the ideal front brake share.",
       "transport_braking_weight_transfer", "front_share",
       {{"m", 12000.0}, {"L", 5.0}, {"l_f", 2.8}, {"h", 1.4}, {"a", 4.0}}},
      {"tram run time stop spacing 600 m vmax 50 km/h acc 1.1 dec 1.3 m/s2", "transport_train_running_time", "T",
       {{"D", 600.0}, {"v_max", 50 / 3.6}, {"a", 1.1}, {"b", 1.3}}},
      {"accel lane length bus 30 to 90 km/h at 0.8 m/s2", "transport_acceleration_distance", "d",
       {{"v1", 30 / 3.6}, {"v2", 90 / 3.6}, {"a", 0.8}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
  const char* asked_back[] = {
      // The tractor's weight alone, hauling a box of its own: not the rig's mass.
      "Our tractor unit weighs 8.5 t. Hauling a laden 40-ft box on the bypass at 80 km/h, Cd 0.62, frontal area "
      "10 m², Crr 0.006: total resistance?",
      "A 12 t zorp truck with a 5 m wheelbase has its centre of gravity 2.8 m behind the front axle and 1.4 m "
      "above ground. During a stop at 4 m/s², compute the ideal front brake share.",
  };
  for (const char* question : asked_back) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// What the words leave open is asked back, never guessed: a later question's
// result where the first question or request names another ("quickest way
// ...? ... travel time?"), and "how long" of a wait, which is no "longest"
// cut short. The first request that reads as the result answered is solved.
TEST(EverydayQuestions, WhatTheWordsLeaveOpenIsAskedBack) {
  const struct {
    const char* question;
    const char* said;  // in the message
  } cases[] = {
      {"quickest way for my lorries from Depot to Port? roads Depot-North 12km @60kph, Depot-Ring 5km @50, "
       "Ring-North 9km @100, North-Port 7km @70, Ring-Port 15km @90. travel time?",
       "ask one at a time"},
      {"fastest route from Depot to Port? roads Depot-North 12km @60kph, Depot-Ring 5km @50, Ring-North 9km @100, "
       "North-Port 7km @70, Ring-Port 15km @90. travel time?",
       "ask one at a time"},
      {"one drive-through window, cars show up at 0, 30, 45, 50 and 120 seconds and every order takes 60 seconds. "
       "how long does each car wait before being served?",
       "waits"},
      // Requests in sentences of their own: the first read alone asks another result than the one answered.
      {"Vehicles arrive at a single toll booth at 400 veh/h (Poisson) and are served exponentially at 500 veh/h. (a) "
       "Find the average number of vehicles waiting in the queue. (b) Find the average waiting time in the queue.",
       "the first request"},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.said), std::string::npos) << c.question << "\n" << qv::json_write(answer);
  }
  const JsonValue first_leads = ask(
      "Vehicles arrive at a toll booth at 400 veh/h and the service rate is 500 veh/h. (a) Find the average queue "
      "length. (b) Find the average waiting time in the queue.");
  EXPECT_EQ(member(first_leads, "outcome"), "SOLVED") << qv::json_write(first_leads);
  EXPECT_EQ(member(first_leads, "target"), "Lq") << qv::json_write(first_leads);
}

// Of the capabilities the words fit, the one whose inputs take every value
// given, by the names written with them, is the answer; where two take them
// all, the question is asked back.
TEST(EverydayQuestions, TheValuesGivenTellCapabilitiesApart) {
  const Everyday cases[] = {
      {"Max flow for vf 95 km/h and kj 130 veh/km", "transport_greenshields_capacity", "q_max",
       {{"vf", 95 / 3.6}, {"kj", 0.13}}},
      {"Smallest curve radius at 90 km/h with 6 % superelevation and 0.13 side friction: radius of curvature?",
       "transport_minimum_curve_radius", "R_min", {{"v", 25.0}, {"e", 0.06}, {"f", 0.13}}},
      // A symbol written with its subscript ("v_f") is the input's symbol ("vf").
      {"v_f = 88 km/h, k_j = 125 veh/km, k_m = ?", "transport_greenshields_capacity", "k_m",
       {{"vf", 88 / 3.6}, {"kj", 0.125}}},
      {"v_0 = 35 km/h, k_j = 180 veh/km → q_max = ?", "transport_greenberg_capacity", "q_max",
       {{"v0", 35 / 3.6}, {"kj", 0.18}}},
      {"v_f = 100 km/h, k_0 = 40 veh/km → k_m = ?", "transport_underwood_capacity", "k_m",
       {{"vf", 100 / 3.6}, {"k0", 0.04}}},
      // The noun written after a value and its unit names it through an input of its unit's kind:
      // a sight distance is no curve length, and "a 200 m crest curve" is a curve's length, not its grade.
      {"crest between +3% and -2%; how long must the vertical curve be to give 180 m of sight distance?",
       "transport_crest_curve_length", "L", {{"g1", 0.03}, {"g2", -0.02}, {"S", 180.0}}},
      {"there is a 200 m crest vertical curve between +4 % and -3 %. how far ahead can a driver see over it?",
       "transport_crest_curve_sight_distance", "S", {{"g1", 0.04}, {"g2", -0.03}, {"L", 200.0}}},
      {"How far can a driver see over a 250 m long crest curve joining +3% and -2% grades?",
       "transport_crest_curve_sight_distance", "S", {{"g1", 0.03}, {"g2", -0.02}, {"L", 250.0}}},
  };
  for (const Everyday& c : cases) expect_everyday(c);
  // Names that fit a crest and a sag curve alike, told by the values: a
  // crest needs the grade to fall, a sag to rise. The answer says why the
  // other was not read.
  const struct {
    Everyday solved;
    const char* other;
  } told_by_values[] = {
      {{"G1 = +5%, G2 = -4%, S = 120 m; L_min = ?", "transport_crest_curve_length", "L",
        {{"g1", 0.05}, {"g2", -0.04}, {"S", 120.0}}},
       "Sag vertical curve length"},
      {{"G1=-2%, G2=+1.5%, S=200 m: S<L or S>L?", "transport_sag_curve_headlight", "case",
        {{"g1", -0.02}, {"g2", 0.015}, {"S", 200.0}}},
       "Minimum length of a crest vertical curve"},
      // A stop "to rest" is no speeding up: the acceleration to 0 km/h is refused.
      {{"A vehicle travelling at 72 km/h brakes with a constant deceleration of 6.2 m/s². Determine the time required "
        "to come to rest.",
        "transport_braking_distance", "t", {{"v", 20.0}, {"a", 6.2}}},
       "Distance and time to accelerate"},
      {{"full stop from 100 km/h at a constant 4.5 m/s2 - distance?", "transport_braking_distance", "d",
        {{"v", 100 / 3.6}, {"a", 4.5}}},
       "Distance and time to accelerate"},
      // Both complete, but only one takes the flow as well: the capacity has no input for it.
      {{"vehicles pass one every 3 s; vf 80 km/h, kj 120 veh/km. which densities give that flow?",
        "transport_greenshields_speed_at_flow", "k_1", {{"q", 1 / 3.0}, {"vf", 80 / 3.6}, {"kj", 0.12}}},
       "Greenshields model: capacity"},
  };
  for (const auto& c : told_by_values) {
    expect_everyday(c.solved);
    const std::string message = member(ask(c.solved.question), "message");
    EXPECT_NE(message.find(std::string("the values do not fit ") + c.other), std::string::npos)
        << c.solved.question << "\n" << message;
  }
  // No input's name: asked back.
  for (const char* question : {"Max flow at 95 km/h and 130 veh/km?",
                               "Capacity for a speed of 95 km/h and a density of 130 veh/km",
                               // The exact and the simplified curve formula both take these values;
                               // "v_max" names the maximum safe speed, a bare "v" neither.
                               "R=80 m, e=0.10, f=0.20, v=?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// Symbols written before "=" and a value, or asked ("→ Wf", "V_i = ?"), tell
// the one capability whose inputs and outputs they all are, though no word
// of its name is written; where several capabilities have them all, or none,
// nothing is chosen by them.
TEST(EverydayQuestions, WrittenSymbolsTellTheCapabilityThatHasThemAll) {
  const Everyday solved[] = {
      {"m=1350 kg, a=8 m/s², h=0.52 m, L=2.55 m, lf=1.05 m → Wf", "transport_braking_weight_transfer", "W_f",
       {{"m", 1350.0}, {"a", 8.0}, {"h", 0.52}, {"L", 2.55}, {"l_f", 1.05}}},
      {"V = [0.2, -0.1, -0.4], nest = [1, 2, 2], λ = [1, 0.7]; P = ?", "transport_nested_logit", "P", {}, "", ""},
      {"X = [[25, 3], [40, 1.5]], β = [-0.06, -0.5], ASC = [0.3, 0]; V = ?", "transport_logit_from_attributes", "V", {},
       "", ""},
      {"X = [[25, 6], [35, 3]] (time min, cost $), β = [-0.04, -0.2]; V_i = ?", "transport_logit_from_attributes", "V",
       {}, "", ""},
  };
  for (const Everyday& c : solved) expect_solved_as(c, ask(c.question), 0.0);
  // A required input not written: asked back as the capability the symbols tell.
  const JsonValue asked_back = ask("m=1500 kg, L=2.6 m, lf=1.15 m, Cf=75 kN/rad, Cr=85 kN/rad, u=100 km/h → ωn?");
  EXPECT_EQ(member(asked_back, "outcome"), "NEEDS_INPUT") << qv::json_write(asked_back);
  EXPECT_NE(member(asked_back, "message").find("Yaw natural frequency"), std::string::npos)
      << member(asked_back, "message");
  for (const char* question : {// Every bicycle-model capability takes these: the words choose, not the symbols.
                               "steer angle needed for a 100 m radius turn at 72 km/h; m=1300 kg, L=2.5 m, lf=1.0 m, "
                               "Cf=70000 N/rad, Cr=75000 N/rad",
                               // Symbols of no capability of this model.
                               "m = 2 kg, a = 3 m/s², F = ?", "R = 8.314, T = 300 K, n = 2, P = ?"}) {
    const JsonValue answer = ask(question);
    const std::string capability = member(answer, "capability");
    EXPECT_TRUE(member(answer, "outcome") != "SOLVED" || capability == "transport_steer_angle_for_radius")
        << question << "\n" << qv::json_write(answer);
  }
}

// The values given tell the capability where no word does: their symbols
// and units fit the inputs of one capability alone, the asked symbol is one
// of its results ("d" of d_uniform, "d_avg" with its qualifier, "P_car"
// beside "V_car"), and fewer than three symbols tell it only where they give
// all its inputs. Where two capabilities take every value, or the symbols
// fit none, it is still asked back.
TEST(EverydayQuestions, GivenSymbolsAndUnitsTellTheOneCapabilityTheyFit) {
  const Everyday solved[] = {
      {"λ = 720 veh/h, s = 1900 veh/h, r = 35 s, g = 45 s. d = ?", "transport_signal_queue_uniform_delay",
       "d_uniform", {{"lam", 0.2}, {"s", 1900 / 3600.0}, {"r", 35.0}, {"g", 45.0}}},
      {"λ = 600 veh/h, s = 1900 veh/h, r = 40 s, g = 30 s, d_avg = ?", "transport_signal_queue_uniform_delay",
       "d_uniform", {{"lam", 600 / 3600.0}, {"s", 1900 / 3600.0}, {"r", 40.0}, {"g", 30.0}}},
      {"V_car = -0.6, V_bus = -1.3, V_walk = -2.0 → P_car, P_bus, P_walk = ?", "transport_logit_mode_shares", "P",
       {}, "V", "[-0.6,-1.3,-2]"},
      {"V = [-0.6, -1.3, -2.5] → P = ?", "transport_logit_mode_shares", "P", {}, "V", "[-0.6,-1.3,-2.5]"},
  };
  for (const Everyday& c : solved) expect_everyday(c);
  for (const char* question : {// The exact and the simplified curve formula both take R, e and f.
                               "R=80 m, e=0.10, f=0.20, v=?",
                               // Two symbols that fill no capability, or a letter of several results.
                               "q = 720 veh/h, t = 5 s, P = ?", "m = 2 kg, a = 3 m/s², F = ?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

}  // namespace
}  // namespace transport
