// How the reader takes terse search-box queries, exam layouts ("Given: (a) ...
// Find: ...") and forum posts with background: what it reads, and where the
// evidence is weak, that it asks back rather than reads wrongly.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ask_support.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::expect_solved;
using question_tests::member;
using question_tests::Solved;

void expect_not_solved(const char* question) {
  const JsonValue answer = ask(question);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
}

TEST(TerseAndExam, AGradeNamedFallingOrRisingBeforeItsValueTakesThatSign) {
  const Solved cases[] = {
      {"Sag curve between a descending grade of 3% and an ascending grade of 2%, headlight sight distance 120 m: "
       "minimum length?",
       "transport_sag_curve_headlight", R"({"g1":-0.03,"g2":0.02,"S":"120 m"})", "L"},
      {"Minimum length of a crest vertical curve joining a rising gradient of 4% to a falling gradient of 2%, "
       "sight distance 150 m",
       "transport_crest_curve_length", R"({"g1":0.04,"g2":-0.02,"S":"150 m"})", "L"},
  };
  expect_solved(cases);
}

TEST(TerseAndExam, AQueueOfThingsNoCapabilityKnowsIsNotAnsweredAsTraffic) {
  const char* const foreign[] = {
      "Hospital pharmacy: prescriptions arrive every 5 min and the pharmacist fills one in 4 min on average. "
      "How long do patients wait?",
      "supermarket checkout: shoppers arrive every 2 min, the cashier scans a basket in 90 s on average - utilisation?",
  };
  for (const char* question : foreign) expect_not_solved(question);
  // Traffic words, queue notation or plain arrivals keep the queue this model's.
  const Solved kept[] = {
      {"single server, arrivals 2 per min, service 3 per min: utilisation?", "transport_mm1_queue",
       R"({"lam":"2 1/min","mu":"3 1/min"})", "rho"},
      {"M/M/1: jobs arrive every 5 min, service takes 4 min on average, utilisation?", "transport_mm1_queue",
       R"({"lam":"0.0033333333333333335 1/s","mu":"0.0041666666666666666 1/s"})", "rho"},
  };
  expect_solved(kept);
}

TEST(TerseAndExam, AnExamsRequiredOrFindSectionNamesTheAskedResultPastItsItemMarks) {
  const Solved cases[] = {
      {"Given: speed 100 km/h, deceleration 4 m/s2. Required: (a) the stopping time.", "transport_braking_distance",
       R"({"v":"100 km/h","a":"4 m/s2"})", "t"},
      {"Given: speed 100 km/h, deceleration 4 m/s2. Find: ii) braking distance", "transport_braking_distance",
       R"({"v":"100 km/h","a":"4 m/s2"})", "d"},
      {"Data: a crest vertical curve from +2% to -4%, sight distance 160 m. Required: (b) minimum curve length",
       "transport_crest_curve_length", R"({"g1":0.02,"g2":-0.04,"S":"160 m"})", "L"},
  };
  expect_solved(cases);
  // Numbered items: the item's number is never a value, "n = 3)" is.
  expect_solved(Solved{"Data: 1) speed 90 km/h 2) reaction time 2 s 3) deceleration 3.5 m/s2. Required: stopping sight "
               "distance",
               "transport_stopping_sight_distance", R"({"v":"90 km/h","t_r":"2 s","a":"3.5 m/s2"})", "SSD"});
  expect_solved(Solved{"toll plaza (servers c = 3) with 900 veh/h arriving, each booth 400 veh/h: Wq?", "transport_mmc_queue",
               R"({"lam":"900 veh/h","mu":"400 veh/h","c":3})", "Wq"});
  // Items listed without commas: the first leads.
  expect_solved(Solved{"Data: (a) arrival rate 300 veh/h, Poisson (b) service rate 450 veh/h, exponential, one server. "
               "Required: i) mean queue length ii) utilisation",
               "transport_mm1_queue", R"({"lam":"300 veh/h","mu":"450 veh/h"})", "Lq"});
  // "required" before a value states it: no heading, so the question still asks for nothing.
  expect_not_solved("Data: braking at 4 m/s2 from 100 km/h, required stopping distance 60 m");
}

TEST(TerseAndExam, AnArrowBetweenTwoValuesReadsAsFromTo) {
  const Solved cases[] = {
      {"accel dist 40 -> 100 km/h @ 2 m/s2", "transport_acceleration_distance",
       R"({"v1":"40 km/h","v2":"100 km/h","a":"2 m/s2"})", "d"},
      {"slowing 110 \u2192 70 km/h, f 0.3, time?", "transport_speed_reduction_distance",
       R"({"v1":"110 km/h","v2":"70 km/h","f":0.3})", "t"},
  };
  expect_solved(cases);
  // Speeds of different dimensions on either side are no pair.
  expect_not_solved("accel dist 40 -> 100 m @ 2 m/s2");
}

TEST(TerseAndExam, ACountOverATimeWrittenOnTheNumberIsARate) {
  expect_solved(Solved{"M/M/1 lambda 6/min mu 9/min, rho?", "transport_mm1_queue", R"({"lam":"6 1/min","mu":"9 1/min"})",
               "rho"});
  expect_solved(Solved{"single server queue, arrivals 240/h, service 300/hr: utilisation?", "transport_mm1_queue",
               R"({"lam":"240 1/h","mu":"300 1/hr"})", "rho"});
}

TEST(TerseAndExam, AbbreviationsEngineersWriteNameTheInputsAndResults) {
  const Solved cases[] = {
      {"run time, stations 1.5 km apart, vmax 100 km/h, acc 1.2 m/s2, dec 1.1 m/s2", "transport_train_running_time",
       R"({"D":"1.5 km","v_max":"100 km/h","a":"1.2 m/s2","b":"1.1 m/s2"})", "T"},
      {"Rmin 120 km/h emax 8% fmax 0.11", "transport_minimum_curve_radius", R"({"v":"120 km/h","e":0.08,"f":0.11})",
       "R_min"},
      {"Webster Co: L = 14 s, y = 0.3, 0.2, 0.15", "transport_webster_optimum_cycle", R"({"L":"14 s","y":[0.3,0.2,0.15]})",
       "C0"},
  };
  expect_solved(cases);
  const JsonValue freight = ask("freight train braking dist: 1800 t, 70 km/h, brake force 350 kN, Davis A 12 kN, "
                                "B 250 kg/s, C 18 kg/m");
  EXPECT_EQ(member(freight, "capability"), "transport_train_braking_distance");
  EXPECT_EQ(member(freight, "outcome"), "SOLVED") << member(freight, "message");
}

TEST(TerseAndExam, ANameWrittenJoinedToItsNumberNamesThatValue) {
  const Solved cases[] = {
      {"R250 e.08 f.12 max safe spd km/h", "transport_curve_safe_speed", R"({"R":"250 m","e":0.08,"f":0.12})", "v"},
      {"Rmin 80kmh e6% f.14", "transport_minimum_curve_radius", R"({"v":"80 kmh","e":0.06,"f":0.14})", "R_min"},
      {"SSD v100kmh prt 2.5s decel 3.4", "transport_stopping_sight_distance",
       R"({"v":"100 kmh","t_r":"2.5 s","a":"3.4 m/s^2"})", "SSD"},
      {"skid 28m f0.72, speed kmh", "transport_skid_speed", R"({"d":"28 m","f":0.72})", "v_kmh"},
      {"lat load xfer m1500kg, a_y 6 m/s2, h 0.55 m, t 1.5 m, dW", "transport_lateral_load_transfer",
       R"({"m":"1500 kg","a_y":"6 m/s2","h":"0.55 m","t_w":"1.5 m"})", "dW"},
      // A digit alone after a name is its index, and a colon after it a label.
      {"optimum cycle length? lost time 10 s, y1 .35 y2 .30", "transport_webster_optimum_cycle",
       R"({"L":"10 s","y":[0.35,0.3]})", "C0"},
      {"Homework 4, Q12: for a 65 mph design speed with maximum superelevation 6 percent and side friction 0.11, "
       "determine the smallest radius of horizontal curve.",
       "transport_minimum_curve_radius", R"({"v":"65 mph","e":0.06,"f":0.11})", "R_min"},
      // A piece of a unit is no name: "s2" of "N s2/m2".
      {"train braking: mass 500 t, 120 km/h, brake force 350 kN, Davis A = 5000 N, B = 100 N s/m, C = 10 N s2/m2. "
       "braking distance?",
       "transport_train_braking_distance",
       R"({"m":"500 t","v1":"120 km/h","F_b":"350 kN","A":"5000 N","B":"100 N*s/m","C":"10 N*s2/m2"})", "S"},
  };
  expect_solved(cases);
  // "k150" is k1 of 50 or k of 150; "r30 g30" takes no gram from "g30"; a
  // name joined to a number that no input here has is asked back.
  for (const char* question : {"shockwave q1 1800 vph k150 q2 1000 vph k2 90 vpk",
                               "stopping sight distance v100kmh t9.5 a 3.4 m/s2 R250"}) {
    expect_not_solved(question);
  }
}

TEST(TerseAndExam, AStopWordOpeningAnEntryBeforeItsValueIsASymbol) {
  const Solved cases[] = {
      {"amber: v 60 kmh, prt 1s, a 3, G -2%", "transport_yellow_change_interval",
       R"({"v":"60 kmh","t_r":"1 s","a":"3 m/s^2","G":-0.02})", "Y"},
      {"overtake: v 70kmh, a 1.5, gain 40 m, t?", "transport_overtaking_manoeuvre",
       R"({"v":"70 kmh","a":"1.5 m/s^2","s":"40 m"})", "t"},
      {"greenshields vf 90kmh kj 140vpk qmax", "transport_greenshields_capacity", R"({"vf":"90 kmh","kj":"140 vpk"})",
       "q_max"},
      // A symbol with a word of its input's name cut short after it.
      {"harders cap: qmaj 600vph tc 6.2 tf 3.3", "transport_gap_acceptance_capacity",
       R"({"q":"600 vph","t_c":"6.2 s","t_f":"3.3 s","model":"harders"})", "c"},
      // A word without a vowel before its value names it; it asks nothing.
      {"SSF trk 1.55 hcg 0.6 R 80", "transport_rollover_threshold", R"({"t_w":"1.55 m","h":"0.6 m","R":"80 m"})",
       "SSF"},
  };
  expect_solved(cases);
  // The stations the express skips leave its run between stops unstated.
  expect_not_solved("stations every 1.2 km on this line, but the express skips some of them. running time from Korvel "
                    "to the next express stop? vmax 90 km/h, a 0.9, b 1.0 m/s2");
}

TEST(TerseAndExam, ASymbolAfterTheLastValueAndBeforeTheQuestionMarkIsAsked) {
  const Solved cases[] = {
      {"M/M/1 lam 200 vph mu 250 vph Lq?", "transport_mm1_queue", R"({"lam":"200 vph","mu":"250 vph"})", "Lq"},
      {"M/M/1 lam 200 vph mu 250 vph W?", "transport_mm1_queue", R"({"lam":"200 vph","mu":"250 vph"})", "W"},
  };
  expect_solved(cases);
}

TEST(TerseAndExam, AResultsWholeNameHeadingATerseQuestionAsksIt) {
  // The words after the name only say which vehicle or place it is of.
  const Solved cases[] = {
      {"top speed van 3500 kg 100 kW cd 0.38 A 4.2 m2", "transport_top_speed",
       R"({"m":"3500 kg","P":"100 kW","C_D":0.38,"A":"4.2 m2"})", "v_max"},
      {"rollover speed tanker track 2.0 m cg 1.9 m ramp R 120 m e 4%", "transport_rollover_threshold",
       R"({"t_w":"2.0 m","h":"1.9 m","R":"120 m","e":0.04})", "v_roll"},
      // An everyday name the output's meaning lists.
      {"amber timing - approach 60 km/h, PRT 1.0 s, decel 3.0 m/s2, +2% grade", "transport_yellow_change_interval",
       R"({"v":"60 km/h","t_r":"1.0 s","a":"3.0 m/s2","G":0.02})", "Y"},
      // A word of an input's name right before its value names that value.
      {"ride frequency quarter car sprung 320 kg unsprung 45 kg spring 24000 N/m tire 210000 N/m",
       "transport_quarter_car_frequencies", R"({"m_s":"320 kg","m_u":"45 kg","k_s":"24000 N/m","k_t":"210000 N/m"})",
       "f_body"},
      {"buffer index yard corridor runs 31 36 40 29 37 50 33 min, free flow 24 min", "transport_travel_time_reliability",
       R"({"times":[31,36,40,29,37,50,33],"t_free":24})", "buffer_index"},
      // A courtesy cut short names nothing, as "please" does.
      {"lost time 12 s, critical flow ratios 0.28 / 0.22 / 0.19. webster optimum cycle pls",
       "transport_webster_optimum_cycle", R"({"L":"12 s","y":[0.28,0.22,0.19]})", "C0"},
  };
  expect_solved(cases);
  // A word of another result after the name, or a word that is no vehicle
  // nor place ("terminal"), leaves which result is asked open.
  const char* const open[] = {
      "rollover speed static stability factor tanker track 2.0 m cg 1.9 m ramp R 120 m e 4%",
      "buffer index mean port corridor runs 32 35 41 30 38 min, free flow 25 min",
      "top speed terminal 3500 kg 100 kW cd 0.38 A 4.2 m2",
  };
  for (const char* question : open) expect_not_solved(question);
}

TEST(TerseAndExam, TwoHyphensSetApartByBlanksAreADash) {
  // The asked clause after the typed dash asks, as after a dash or a comma.
  const Solved cases[] = {
      {"radius 800 ft, e 4%, f 0.12 -- max safe speed?", "transport_curve_safe_speed",
       R"({"R":"800 ft","e":0.04,"f":0.12})", "v"},
      {"v 50 mph, PRT 1.0 s, decel 11.2 ft/s2, 3% downgrade -- yellow time?", "transport_yellow_change_interval",
       R"({"v":"50 mph","t_r":"1.0 s","a":"11.2 ft/s2","G":-0.03})", "Y"},
      {"lam 200 vph -- mu 250 vph -- Lq?", "transport_mm1_queue", R"({"lam":"200 vph","mu":"250 vph"})", "Lq"},
  };
  expect_solved(cases);
  // Read as the dash is read: a remark after it, a clause before it.
  const std::pair<const char*, const char*> alike[] = {
      {"Webster: lost time 4 s -- per phase of the 3 phases, critical ratios 0.25, 0.3, 0.2",
       "Webster: lost time 4 s \u2014 per phase of the 3 phases, critical ratios 0.25, 0.3, 0.2"},
      {"stopping distance -- 90 km/h, 2.5 s reaction, decel 3.4 m/s2",
       "stopping distance \u2014 90 km/h, 2.5 s reaction, decel 3.4 m/s2"},
  };
  for (const auto& [typed, dashed] : alike) EXPECT_EQ(qv::json_write(ask(typed)), qv::json_write(ask(dashed))) << typed;
}

TEST(TerseAndExam, ASymbolWrittenAsABlankOrAfterAnAskingWordIsAsked) {
  const Solved cases[] = {
      // A subscript that cuts a word of the result's meaning short.
      {"v0 = 108 km/h, a = 7.5 m/s^2, t_stop = ?", "transport_braking_distance", R"({"v":"108 km/h","a":"7.5 m/s^2"})",
       "t"},
      // Two question marks; the stated inputs' symbols ask nothing.
      {"q_a = 1000 veh/h, k_a = 25 veh/km, k_j = 150 veh/km, q_s = 1900 veh/h, k_s = 55 veh/km, r = 40 s. L_max = ??",
       "transport_signal_queue_shockwave",
       R"({"q_a":"1000 veh/h","k_a":"25 veh/km","k_j":"150 veh/km","q_s":"1900 veh/h","k_s":"55 veh/km","r":"40 s"})",
       "L_max"},
      // Of several symbols before one blank the first leads; Greek letters as the model spells them.
      {"m = 1500 kg, I_z = 2500 kg·m², L = 2.7 m, l_f = 1.2 m, C_f = 80 kN/rad, C_r = 90 kN/rad, u = 35 m/s. ω_n, ζ = ?",
       "transport_yaw_natural_frequency",
       R"({"m":"1500 kg","Iz":"2500 kg*m²","L":"2.7 m","l_f":"1.2 m","C_f":"80 kN/rad","C_r":"90 kN/rad","u":"35 m/s"})",
       "wn"},
      {"V0 = [-0.9, -1.8, -1.5], V1 = [-0.9, -1.3, -1.5], β_cost = -0.35 /€. ΔCS = ?",
       "transport_logsum_user_benefit", R"({"V0":[-0.9,-1.8,-1.5],"V1":[-0.9,-1.3,-1.5],"beta_cost":-0.35})", "dCS"},
      {"HW: stopping dist incl. air drag. car 1450 kg, from 180 km/h, tyre grip 0.8, Cd 0.31, frontal area 2.2 m². "
       "find S",
       "transport_braking_with_air_resistance", R"({"m":"1450 kg","v1":"180 km/h","mu":0.8,"C_D":0.31,"A":"2.2 m²"})",
       "S"},
      // The letter with its subscript's start, unmarked.
      {"Erlang B: lambda=0.5/min, mu=0.04/min per bay, c=15 -> Pb", "transport_erlang_b_blocking",
       R"({"lam":"0.5 1/min","mu":"0.04 1/min","c":15})", "P_block"},
      // A list's symbol before its first entry's label states the list; it asks nothing.
      {"logit shares V car -0.8 bus -1.4 rail -1.1", "transport_logit_mode_shares", R"({"V":[-0.8,-1.4,-1.1]})", "P"},
      // A heading of the capability's words and one result's symbol, before the first value.
      {"crest curve Lmin g1 +3% g2 -2% S 185 m", "transport_crest_curve_length",
       R"({"g1":0.03,"g2":-0.02,"S":"185 m"})", "L"},
      // A symbol alone opening the question names its value: the blank asks.
      {"V=60 km/h; R=120 m; f=0.16; e=?", "transport_superelevation_required", R"({"v":"60 km/h","R":"120 m","f":0.16})",
       "e"},
  };
  expect_solved(cases);
  // A blank of no result, or an asking word before a stated input's symbol.
  const char* const open[] = {
      "v0 = 108 km/h, a = 7.5 m/s^2, x = ?",
      "v0 = 108 km/h, a = 7.5 m/s^2, find a",
  };
  for (const char* question : open) expect_not_solved(question);
}

TEST(TerseAndExam, OverOrUnderBeforeAValueComparesWhereOneResultMakesThatComparison) {
  const Solved cases[] = {
      {"chance of gap over 6 s at 500 vph", "transport_headway_probability", R"({"q":"500 vph","h":"6 s"})", "P_ge"},
      {"probability of a headway under 3 s at 800 veh/h", "transport_headway_probability",
       R"({"q":"800 veh/h","h":"3 s"})", "P_lt"},
      // No count result compares "more than": "over 30 s" says when, and the count stays exact.
      {"500 veh/h, what is the probability of exactly 2 arrivals over 30 s?", "transport_poisson_arrivals",
       R"({"q":"500 veh/h","t":"30 s","n":2})", "P_n"},
  };
  expect_solved(cases);
}

TEST(TerseAndExam, AForumPostsAuxiliaryVerbsAndContractionsAreNoAskedWords) {
  expect_solved(Solved{"We're laying out a country road for 100 km/h, superelevation 7 percent, side friction 0.13. What's the "
               "smallest curve radius I'm permitted to use?",
               "transport_minimum_curve_radius", R"({"v":"100 km/h","e":0.07,"f":0.13})", "R_min"});
  expect_solved(Solved{"Last week my van was at 70 km/h and I braked at a steady 5 m/s2. How many metres did it take to "
               "stop?",
               "transport_braking_distance", R"({"v":"70 km/h","a":"5 m/s2"})", "d"});
}

}  // namespace
}  // namespace transport
