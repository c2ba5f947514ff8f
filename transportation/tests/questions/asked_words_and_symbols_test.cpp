// How the asked result is said: a symbol written after the values, a short
// form or an everyday phrase of a capability's own words, a heading that
// names nothing but the capability, a stretch of time with no car; and the
// values given telling capabilities apart, or not.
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

// A question, the capability and result it is read as, and its inputs as read.
struct Asked {
  const char* question;
  const char* key;
  const char* target;
  const char* inputs;
};

void expect_asked(const Asked& c) { question_tests::expect_solved({c.question, c.key, c.inputs, c.target}); }

// "-> S?", "-> ωn?", "-> g_i?": the symbol after the last arrow is the asked
// result, one letter or more, a Greek letter as the model spells it, an
// item's index aside; "P(0 arrivals)" asks the probability of exactly 0.
TEST(AskedWordsAndSymbols, ASymbolAfterTheValuesNamesTheResult) {
  const Asked cases[] = {
      {"g1 = +2.5%, g2 = -1.5%, L = 180 m, h1 = 1.08 m, h2 = 0.6 m -> S?", "transport_crest_curve_sight_distance",
       "S", R"({"g1":0.025,"g2":-0.015,"L":"180 m","h1":"1.08 m","h2":"0.6 m"})"},
      {"v = 22 m/s, a = 1.0 m/s², b = 1.2 m/s², L_t = 120 m, t_d = 30 s, s_m = 40 m -> h?",
       "transport_rail_station_headway", "h",
       R"({"v":"22 m/s","a":"1.0 m/s²","b":"1.2 m/s²","L_t":"120 m","t_d":"30 s","s_m":"40 m"})"},
      {"m = 1400 kg, Iz = 2200 kg·m², L = 2.6 m, l_f = 1.1 m, C_f = 75 kN/rad, C_r = 85 kN/rad, u = 20 m/s -> ωn?",
       "transport_yaw_natural_frequency", "wn",
       R"({"m":"1400 kg","Iz":"2200 kg*m²","L":"2.6 m","l_f":"1.1 m","C_f":"75 kN/rad","C_r":"85 kN/rad","u":"20 m/s"})"},
      {"m = 1500 kg, a_y = 5 m/s², h = 0.6 m, t_w = 1.6 m -> ΔW?", "transport_lateral_load_transfer", "dW",
       R"({"m":"1500 kg","a_y":"5 m/s²","h":"0.6 m","t_w":"1.6 m"})"},
      {"C = 90 s, L = 10 s, y1 = 0.25, y2 = 0.3 -> g_i?", "transport_signal_green_splits", "g",
       R"({"C":"90 s","L":"10 s","y":[0.25,0.3]})"},
      // A count alone in the brackets of P is exactly that count.
      {"q = 0.2 veh/s, t = 20 s -> P(n = 3)?", "transport_poisson_arrivals", "P_n",
       R"({"q":"0.2 veh/s","t":"20 s","n":3})"},
      {"P(0 arrivals) in 12 s at 300 veh/h", "transport_poisson_arrivals", "P_n",
       R"({"q":"300 veh/h","t":"12 s","n":0})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  // An arrow between two values states a change, and asks nothing.
  const JsonValue change = ask("v 100 -> 60 km/h, a = 3 m/s2 -> t?");
  EXPECT_NE(member(change, "target"), "v") << qv::json_write(change);
}

// Short forms and everyday phrases are the capability's own words.
TEST(AskedWordsAndSymbols, ShortFormsAndEverydayPhrasesReachTheirCapability) {
  const Asked cases[] = {
      {"how much super at 100 km/h on a 400 m radius with f 0.12?", "transport_superelevation_required", "e",
       R"({"v":"100 km/h","R":"400 m","f":0.12})"},
      {"85th pct speed of 60 64 58 71 66 km/h", "transport_spot_speed_percentiles", "p85",
       R"({"speeds":[60,64,58,71,66]})"},
      {"At 60 km/h and braking at 6 m/s², how much road do I need to stop?", "transport_braking_distance", "d",
       R"({"v":"60 km/h","a":"6 m/s²"})"},
      {"Speeds of 61, 58, 66 and 55 km/h: what is the plain average?", "transport_time_and_space_mean_speed", "TMS",
       R"({"speeds":[61,58,66,55]})"},
      {"HSO R 250 m SSD 140 m", "transport_horizontal_sight_offset", "M", R"({"R":"250 m","S":"140 m"})"},
      {"on-ramp: from 40 to 90 km/h at 0.8 m/s², how many metres?", "transport_acceleration_distance", "d",
       R"({"v1":"40 km/h","v2":"90 km/h","a":"0.8 m/s²"})"},
      // "How long" of a capability that gives no time is its length.
      {"valley curve from -3% to +1%, headlight sight distance 120 m: how long must it be?",
       "transport_sag_curve_headlight", "L", R"({"g1":-0.03,"g2":0.01,"S":"120 m"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// After the values, the clause that ends the question asks, where the values
// are a list or a pasted table and where it stands on a line of its own.
TEST(AskedWordsAndSymbols, TheClauseAfterTheValuesAsks) {
  const Asked cases[] = {
      {"speeds [61, 57, 66, 70] km/h. median speed please", "transport_spot_speed_percentiles", "p50",
       R"({"speeds":[61,57,66,70]})"},
      {"run,speed_kmh\n1,61\n2,57\n3,66\n4,70\nmedian speed please", "transport_spot_speed_percentiles", "p50",
       R"({"speeds":[61,57,66,70]})"},
      {"speeds 61, 57, 66, 70 km/h\nmedian speed please", "transport_spot_speed_percentiles", "p50",
       R"({"speeds":[61,57,66,70]})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// A verdict asked by its named alternatives ("upstream or downstream")
// before a question word asks another result by no name of its own ("how
// fast"): which leads is a guess, asked back. A later result named by its
// noun leads; after the question word, the alternatives only describe it.
TEST(AskedWordsAndSymbols, AVerdictAskedBeforeAnotherResultIsAskedBack) {
  const JsonValue both = ask(
      "Upstream state: 900 veh/h at 12 veh/km. Downstream state: 1700 veh/h at 45 veh/km. Does the shock move "
      "upstream or downstream, and how fast?");
  EXPECT_EQ(member(both, "outcome"), "NEEDS_INPUT") << qv::json_write(both);
  EXPECT_NE(member(both, "message").find("ask for one of them"), std::string::npos) << member(both, "message");
  // The later result named by its noun leads no more than the verdict asked first: writers lead with either.
  const JsonValue named = ask(
      "A 1300 kg car with a 2.6 m wheelbase, CG 1.1 m behind the front axle, cornering stiffness 70000 N/rad front and "
      "80000 N/rad rear. Does it understeer or oversteer, and what is its characteristic speed?");
  EXPECT_EQ(member(named, "outcome"), "NEEDS_INPUT") << qv::json_write(named);
  EXPECT_NE(member(named, "message").find("ask for one of them"), std::string::npos) << member(named, "message");
  // The later result asked in a question of its own after the verdict's.
  const JsonValue apart = ask(
      "Does a 1250 kg car understeer or oversteer: wheelbase 2.55 m, 1.3 m from front axle to CG, cornering stiffness "
      "65 kN/rad front and 55 kN/rad rear? Critical speed if any?");
  EXPECT_EQ(member(apart, "outcome"), "NEEDS_INPUT") << qv::json_write(apart);
  expect_asked({"Upstream 900 veh/h at 12 veh/km, downstream 1700 veh/h at 45 veh/km: how fast does the shock move, "
                "upstream or downstream?",
                "transport_shockwave_speed", "u_ms",
                R"({"q1":"900 veh/h","k1":"12 veh/km","q2":"1700 veh/h","k2":"45 veh/km"})"});
}

// A heading that says nothing but the capability's own words and its inputs
// asks for the capability itself: its main result, said with the answer.
// Any other word leaves the result to be asked.
TEST(AskedWordsAndSymbols, AHeadingNamingOnlyTheCapabilityGivesItsMainResult) {
  const Asked cases[] = {
      {"sag curve headlight g1 -2%, g2 +3%, S 130 m", "transport_sag_curve_headlight", "L",
       R"({"g1":-0.02,"g2":0.03,"S":"130 m"})"},
      {"fit greenshields: speeds 80 65 50 35 km/h, densities 20 40 60 80 veh/km", "transport_greenshields_fit", "vf",
       R"({"speeds":[80,65,50,35],"densities":[20,40,60,80]})"},
  };
  for (const Asked& c : cases) {
    expect_asked(c);
    EXPECT_NE(member(ask(c.question), "message").find("names no result"), std::string::npos) << c.question;
  }
  for (const char* question : {"sag curve headlight g1 -2%, g2 +3%, S 130 m, my grandmother's car",
                               "sag curve headlight g1 -2%, g2 +3%, S 130 m?"}) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// No car for a stretch of time is a gap at least that long; no car within an
// interval is a count of zero arrivals in it. Both give one number.
TEST(AskedWordsAndSymbols, NoCarForAStretchOfTimeIsAGap) {
  const Asked cases[] = {
      {"Traffic runs at 450 veh/h past the crossing. What is the chance that no car comes for 12 s?",
       "transport_headway_probability", "P_ge", R"({"q":"450 veh/h","h":"12 s"})"},
      {"Cars pass my gate at about 200 an hour. How likely is it that no car comes for 30 s?",
       "transport_headway_probability", "P_ge", R"({"q":"200 1/hour","h":"30 s"})"},
      // The stretch from now on is a stretch too.
      {"A road carries 600 veh/h. What is the chance that no car comes for the next 10 s?",
       "transport_headway_probability", "P_ge", R"({"q":"600 veh/h","h":"10 s"})"},
      {"At 400 veh/h, what is the probability that no vehicle arrives in 10 s?", "transport_poisson_arrivals", "P_n",
       R"({"q":"400 veh/h","t":"10 s","n":0})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// A value written after the symbol of an input that only the complete
// reading has ("c_s", "f") tells it from a reading ranked ahead; a number
// that reading left unplaced alone does not.
TEST(AskedWordsAndSymbols, SymbolsWrittenWithTheValuesTellCapabilitiesApart) {
  expect_asked({"m_s = 300 kg, m_u = 40 kg, k_s = 20 kN/m, c_s = 1400 N·s/m, k_t = 200 kN/m, f = 2 Hz -> T_body?",
                "transport_quarter_car_transmissibility", "T_body",
                R"({"m_s":"300 kg","m_u":"40 kg","k_s":"20 kN/m","c_s":"1400 N*s/m","k_t":"200 kN/m","f":"2 Hz"})"});
  for (const char* question :
       {"A left-turn bay holds 6 cars. With 600 veh/h arriving at random, what is the probability that six or more "
        "arrive in a 30 s red?",
        "Our tram stops are 1.5 km apart, top speed 70 km/h and acceleration 1.1 m/s2. How long is the run between "
        "stops?"}) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question << "\n" << qv::json_write(ask(question));
  }
}

// "T_ij", "O_i", "c_ij", "T0": symbols that a quantity's meaning lists
// among its other names, or their letter ("T", "c"), name that quantity as
// its own symbol does, given or asked.
TEST(AskedWordsAndSymbols, ASymbolItsMeaningListsNamesTheQuantity) {
  const Asked cases[] = {
      {"O_i = [500, 700], D_j = [650, 550], c_ij = [[6, 14], [11, 5]] min, β = 0.12 → T_ij = ?",
       "transport_gravity_model", "trips", R"({"O":[500,700],"D":[650,550],"costs":[[6,14],[11,5]],"beta":0.12})"},
      {"O = [120, 80], D = [90, 110], c = [[4, 9], [7, 3]] min, beta = 0.2 -> T_ij?", "transport_gravity_model",
       "trips", R"({"O":[120,80],"D":[90,110],"costs":[[4,9],[7,3]],"beta":0.2})"},
      {"T0 = [[15, 25], [35, 5]], O_i = [60, 50], D_j = [55, 55] → T = ?", "transport_furness_balancing", "trips",
       R"({"base":[[15,25],[35,5]],"O":[60,50],"D":[55,55]})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// "v0", "v₀", "v_0": the speed a vehicle starts from, as the meaning of its
// one speed lists it; the Greenberg model's own v0 stays its optimum speed,
// and a second speed beside v0 is no second name of the one input.
TEST(AskedWordsAndSymbols, ASpeedWrittenWithSubscriptZeroIsTheSpeedStartedFrom) {
  const Asked cases[] = {
      {"v0 = 50 km/h, a = 5.5 m/s² -> d = ?", "transport_braking_distance", "d",
       R"({"v":"50 km/h","a":"5.5 m/s²"})"},
      {"v₀ = 72 km/h, a = 5 m/s², t=? d=?", "transport_braking_distance", "t", R"({"v":"72 km/h","a":"5 m/s²"})"},
      {"v_0 = 50 km/h, t_r = 1.2 s, a = 3.0 m/s², G = -3% -> x_c = ?", "transport_yellow_change_interval", "x_c",
       R"({"v":"50 km/h","t_r":"1.2 s","a":"3.0 m/s²","G":-0.03})"},
      {"v0 = 100 km/h, D = 90 m, t_r = 2.0 s, f = 0.40, G = +2 %; v_impact = ?", "transport_impact_speed",
       "v_impact", R"({"v":"100 km/h","D":"90 m","t_r":"2.0 s","f":0.4,"G":0.02})"},
      {"Greenberg: v₀ = 35 km/h, k_j = 160 veh/km → k_m = ?", "transport_greenberg_capacity", "k_m",
       R"({"v0":"35 km/h","kj":"160 veh/km"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  for (const char* question : {"v0 = 35 km/h, a = 3 m/s2, v = 20 km/h -> d = ?", "v0 = 50 km/h -> d = ?"}) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question << "\n" << qv::json_write(ask(question));
  }
}

// "rd" as on a map is a road, a word of the question, not an asked symbol.
TEST(AskedWordsAndSymbols, AMapsShortFormOfRoadIsTheWord) {
  const Asked cases[] = {
      {"minor rd capacity, major flow 600 veh/h, tc 6.5 s tf 3.5 s", "transport_gap_acceptance_capacity", "c",
       R"({"q":"600 veh/h","t_c":"6.5 s","t_f":"3.5 s"})"},
      {"minor rd capacity major flow 700 vph tc 6.5 tf 3.5", "transport_gap_acceptance_capacity", "c",
       R"({"q":"700 vph","t_c":"6.5 s","t_f":"3.5 s"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// "v_max", "vmax": the extreme written in the asked symbol says it as "max"
// does, and tells the maximum safe speed from the plain e + f formula; a bare
// "v", another extreme or a word naming the other formula does not.
TEST(AskedWordsAndSymbols, AnExtremeWrittenInTheAskedSymbolTellsTheResult) {
  const Asked cases[] = {
      {"R=95 m, e=0.07, f=0.17, v_max=?", "transport_curve_safe_speed", "v", R"({"R":"95 m","e":0.07,"f":0.17})"},
      {"R=150 m, e=0.08, f=0.16 → vmax?", "transport_curve_safe_speed", "v", R"({"R":"150 m","e":0.08,"f":0.16})"},
      {"R = 180 m, e = 0.07, f = 0.15 → v_max in km/h = ?", "transport_curve_safe_speed", "v_kmh",
       R"({"R":"180 m","e":0.07,"f":0.15})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  for (const char* question : {"R=250 m, e=0.08, f=0.15, v=?", "R=95 m, e=0.07, f=0.17, v_min=?",
                               "R=95 m, e=0.07, f=0.17, simplified, v_max=?"}) {
    const JsonValue answer = ask(question);
    EXPECT_FALSE(member(answer, "outcome") == "SOLVED" && member(answer, "capability") == "transport_curve_safe_speed")
        << question << "\n" << qv::json_write(answer);
  }
}

// A power to a symbol ("c_ij^(-β)") is a formula that may choose an input
// left to its default (power against exponential deterrence): asked back,
// where words that choose it ("power deterrence") are read.
TEST(AskedWordsAndSymbols, APowerFormulaThatMayChooseADefaultedInputIsAskedBack) {
  for (const char* question :
       {"O = [120, 80], D = [90, 110], c_ij = [[4, 9], [7, 3]] min, f(c_ij) = c_ij^(-β), β = 1.8 → T_ij = ?",
        "O_i = [500, 700], D_j = [650, 550], c = [[6, 14], [11, 5]] min, T_ij ∝ O_i D_j c^−β, β = 2 → T_ij?"}) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question << "\n" << qv::json_write(answer);
  }
  expect_asked({"O = [120, 80], D = [90, 110], c = [[4, 9], [7, 3]] min, power deterrence f(c) = c^-β, β = 1.8 → "
                "T_ij = ?",
                "transport_gravity_model", "trips", R"({"O":[120,80],"D":[90,110],"costs":[[4,9],[7,3]],"beta":1.8,"deterrence":"power"})"});
}

// "→ W = ?, L = ?": of several results written as blanks after the values,
// the first named is asked, whichever it is.
TEST(AskedWordsAndSymbols, OfSeveralBlanksTheFirstNamedIsAsked) {
  const Asked cases[] = {
      {"M/M/1: λ = 30 veh/min, μ = 40 veh/min → W = ?, L = ?", "transport_mm1_queue", "W",
       R"({"lam":"30 veh/min","mu":"40 veh/min"})"},
      {"sag curve: G1 = -4%, G2 = +2%, S = 120 m → K = ?, L = ?", "transport_sag_curve_headlight", "K",
       R"({"g1":-0.04,"g2":0.02,"S":"120 m"})"},
      {"passing: v = 20 m/s, a = 1.0 m/s², s = 30 m -> d = ?, t = ?", "transport_overtaking_manoeuvre", "d",
       R"({"v":"20 m/s","a":"1.0 m/s²","s":"30 m"})"},
      // A blank may open a sentence of its own after the values.
      {"g1 = +2 %, g2 = -4 %, L = 300 m, h1 = 1.05 m, h2 = 0.15 m. S = ?", "transport_crest_curve_sight_distance", "S",
       R"({"g1":0.02,"g2":-0.04,"L":"300 m","h1":"1.05 m","h2":"0.15 m"})"},
      {"M/M/1 with λ = 30 veh/min and μ = 40 veh/min. W = ?", "transport_mm1_queue", "W",
       R"({"lam":"30 veh/min","mu":"40 veh/min"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  // A subscript in brackets after the symbol names that output: never answered with the plain P.
  const JsonValue nest = ask("nested logit: V = [0.2, -0.4, 0.1, -0.5], nest = [1, 1, 2, 2], λ = [0.7, 0.9] → P(nest), P(i)?");
  EXPECT_EQ(member(nest, "target"), "P_nest") << qv::json_write(nest);
}

// Several results asked at once: the first written leads, whether listed
// with spaces, commas or "and", after "⇒", or named by its symbol after the
// question word's copula; a result named only as what the asked one is
// measured against, or a later request joined by "and" to one that asks
// another result, is asked back.
TEST(AskedWordsAndSymbols, OfSeveralResultsAskedTheFirstLeads) {
  const Asked cases[] = {
      {"R=300m Ls=80m s=60m theta x y?", "transport_clothoid_coordinates", "theta",
       R"({"R":"300 m","L_s":"80 m","s":"60 m"})"},
      {"m=1500kg a=6 m/s2 h=0.55m L=2.7m lf=1.2m Wf Wr?", "transport_braking_weight_transfer", "W_f",
       R"({"m":"1500 kg","a":"6 m/s2","h":"0.55 m","L":"2.7 m","l_f":"1.2 m"})"},
      {"m=1500kg a=6 m/s2 h=0.55m L=2.7m lf=1.2m Wr and Wf?", "transport_braking_weight_transfer", "W_r",
       R"({"m":"1500 kg","a":"6 m/s2","h":"0.55 m","L":"2.7 m","l_f":"1.2 m"})"},
      {"vf 90 km/h, kj 150 veh/km, q 1500 veh/h ⇒ v2, k2", "transport_greenshields_speed_at_flow", "v_2",
       R"({"vf":"90 km/h","kj":"150 veh/km","q":"1500 veh/h"})"},
      // The symbol names the result though the label asks another quantity.
      {"v 90 km/h a 4 m/s^2 how long is t to stop", "transport_braking_distance", "t",
       R"({"v":"90 km/h","a":"4 m/s^2"})"},
      {"v 90 km/h, a 4 m/s^2: what is d?", "transport_braking_distance", "d", R"({"v":"90 km/h","a":"4 m/s^2"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  // A unit's word before the asked symbol is no result listed before it.
  EXPECT_EQ(member(ask("underwood vf 100 kph k0 40 veh/km vm?"), "target"), "v_m");
  for (const char* question : {
           // The first listed is asked back where it is not read, never the last.
           "R=300m Ls=80m s=60m x y theta?",
           "Six zones with 100, 250, 400, 550, 700 and 900 households make 240, 560, 880, 1230, 1530 and 1990 trips. "
           "Fit a regression of trips on households and predict the trips for a zone with 300 households.",
           "Travel times 22, 25, 31, 24, 27, 40, 26 min, free flow 18 min. How much extra time, relative to the mean "
           "travel time, should be allowed?",
       }) {
    const JsonValue asked = ask(question);
    EXPECT_EQ(member(asked, "outcome"), "NEEDS_INPUT") << qv::json_write(asked);
  }
  // The result measured against is asked alone.
  EXPECT_EQ(member(ask("Travel times 22, 25, 31, 24, 27, 40, 26 min, free flow 18 min. What is the mean travel time?"),
                   "target"),
            "mean");
}

// A symbol typed with its subscript marked otherwise than the model writes
// it ("L_q", "k₂"), or with a subscript that abbreviates its output's
// meaning ("L_min", "v_ch", "u_sw"), names that output.
TEST(AskedWordsAndSymbols, ASubscriptWrittenOtherwiseNamesItsOutput) {
  const Asked cases[] = {
      {"M/D/1: λ = 0.2 veh/s, μ = 0.25 veh/s → L_q = ?", "transport_md1_queue", "Lq",
       R"({"lam":"0.2 veh/s","mu":"0.25 veh/s"})"},
      {"M/M/1: λ = 0.2 veh/s, μ = 0.25 veh/s → W_q?", "transport_mm1_queue", "Wq",
       R"({"lam":"0.2 veh/s","mu":"0.25 veh/s"})"},
      {"Greenshields: vf = 100 km/h, kj = 120 veh/km, q = 1500 veh/h → k₂ = ?", "transport_greenshields_speed_at_flow",
       "k_2", R"({"vf":"100 km/h","kj":"120 veh/km","q":"1500 veh/h"})"},
      {"crest: g1 = +3%, g2 = -2%, S = 180 m, h1 = 1.08 m, h2 = 0.6 m → L_min = ?", "transport_crest_curve_length", "L",
       R"({"g1":0.03,"g2":-0.02,"S":"180 m","h1":"1.08 m","h2":"0.6 m"})"},
      {"m = 1500 kg, L = 2.7 m, l_f = 1.2 m, C_f = 80 kN/rad, C_r = 90 kN/rad → v_ch = ?",
       "transport_understeer_gradient", "v_c",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.2 m","C_f":"80 kN/rad","C_r":"90 kN/rad"})"},
      {"Greenshields: vf = 90 km/h, kj = 140 veh/km, k1 = 40 veh/km, k2 = 100 veh/km → u_sw = ?",
       "transport_greenshields_shockwave", "u",
       R"({"vf":"90 km/h","kj":"140 veh/km","k1":"40 veh/km","k2":"100 veh/km"})"},
      {"v = 80 km/h, a = 1.0 m/s², b = 1.1 m/s², L_t = 150 m, t_d = 35 s, s_m = 40 m → h_min = ?",
       "transport_rail_station_headway", "h",
       R"({"v":"80 km/h","a":"1.0 m/s²","b":"1.1 m/s²","L_t":"150 m","t_d":"35 s","s_m":"40 m"})"},
      // The unit after the symbol picks the output in that unit.
      {"m = 1500 kg, L = 2.7 m, l_f = 1.2 m, C_f = 80 kN/rad, C_r = 90 kN/rad → v_ch in km/h = ?",
       "transport_understeer_gradient", "v_c_kmh",
       R"({"m":"1500 kg","L":"2.7 m","l_f":"1.2 m","C_f":"80 kN/rad","C_r":"90 kN/rad"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// However the asked symbol's subscript is typed: a Greek letter with a
// subscript of one letter that starts a word of the meaning ("θ_s" of the
// spiral angle, "u_w" of the shock wave), an extreme written unmarked after
// the letter ("Lmin", "Cmin"), the unit asked in after "in" or in brackets, a
// word of the result's name before it, a probability as P with its event
// in brackets, a symbol right after the last value with no question mark,
// a symbol spelled out in words ("lost per h").
TEST(AskedWordsAndSymbols, ASymbolTypedAnyWayNamesItsResult) {
  const Asked cases[] = {
      {"crest vc g1 +3% g2 -2% S=185m Lmin?", "transport_crest_curve_length", "L",
       R"({"g1":0.03,"g2":-0.02,"S":"185 m"})"},
      {"L=16 s, y1=0.25, y2=0.30, y3=0.15 → Cmin?", "transport_webster_optimum_cycle", "C_min",
       R"({"L":"16 s","y":[0.25,0.3,0.15]})"},
      {"clothoid R = 300 m, L_s = 60 m, s = 60 m: θ_s = ?", "transport_clothoid_coordinates", "theta",
       R"({"R":"300 m","L_s":"60 m","s":"60 m"})"},
      {"v_f = 88 km/h, k_j = 160 veh/km, k_1 = 40 veh/km, k_2 = 120 veh/km; u_w in m/s?",
       "transport_greenshields_shockwave", "u_ms", R"({"vf":"88 km/h","kj":"160 veh/km","k1":"40 veh/km","k2":"120 veh/km"})"},
      {"q1 = 1000 veh/h, k1 = 20 veh/km, q2 = 1900 veh/h, k2 = 45 veh/km; u_w (m/s) = ?", "transport_shockwave_speed",
       "u_ms", R"({"q1":"1000 veh/h","k1":"20 veh/km","q2":"1900 veh/h","k2":"45 veh/km"})"},
      {"q₁ = 1000 veh/h, k₁ = 20 veh/km; q₂ = 1900 veh/h, k₂ = 60 veh/km → shockwave u_w in m/s = ?",
       "transport_shockwave_speed", "u_ms", R"({"q1":"1000 veh/h","k1":"20 veh/km","q2":"1900 veh/h","k2":"60 veh/km"})"},
      {"m = 1500 kg, I_z = 2500 kg m², L = 2.7 m, l_f = 1.2 m, C_f = 80 kN/rad, C_r = 90 kN/rad, u = 20 m/s -> ω_n, ζ?",
       "transport_yaw_natural_frequency", "wn",
       R"({"m":"1500 kg","Iz":"2500 kg*m²","L":"2.7 m","l_f":"1.2 m","C_f":"80 kN/rad","C_r":"90 kN/rad","u":"20 m/s"})"},
      {"q = 240 veh/h, t = 30 s, P(N ≥ 2)?", "transport_poisson_arrivals", "P_ge", R"({"q":"240 veh/h","t":"30 s","n":2})"},
      {"λ = 0.1 veh/s, t = 60 s, P(N ≤ 4) = ?", "transport_poisson_arrivals", "P_le",
       R"({"q":"0.1 veh/s","t":"60 s","n":4})"},
      // The count's own symbol in the brackets is exactly that count.
      {"flow 400 veh/h, interval 20 s, n = 3: P(n)?", "transport_poisson_arrivals", "P_n",
       R"({"q":"400 veh/h","t":"20 s","n":3})"},
      {"MD1 lam .2/s mu .25/s Lq", "transport_md1_queue", "Lq", R"({"lam":".2 1/s","mu":".25 1/s"})"},
      // The symbol of an input and of a result in another unit: the unit picks the result.
      {"e=0.06, f=0.15, R=300 m -> V (km/h) = ? (R = V^2/g(e+f))", "transport_simplified_curve_formula", "v_kmh",
       R"({"e":0.06,"f":0.15,"R":"300 m"})"},
      // An output's symbol spelled out word by word.
      {"Erlang B: 40 spaces, arrivals 60 veh/h, each space serves 2 veh/h. lost per h?", "transport_erlang_b_blocking",
       "lost_per_h", R"({"lam":"60 veh/h","mu":"2 veh/h","c":40})"},
      // A word spelled the American way is the model's British one.
      {"passing at an average 55 mph, 10 mph faster than the passed car, accel 1.47 mph/s, t1 3.6 s, t2 9.3 s, "
       "clearance 100 ft. initial maneuver distance d1?",
       "transport_passing_sight_distance", "d1",
       R"({"v":"55 mph","m_diff":"10 mph","a":"1.47 mph/s","t1":"3.6 s","t2":"9.3 s","d3":"100 ft"})"},
      // Names chained by "=" before one value each take it.
      {"m = 1300 kg, L = 2.5 m, l_f = 1.0 m, C_f = C_r = 60000 N/rad: v_ch = ?", "transport_understeer_gradient", "v_c",
       R"({"m":"1300 kg","L":"2.5 m","l_f":"1.0 m","C_f":"60000 N/rad","C_r":"60000 N/rad"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  // A subscript or an extreme the result's meaning does not name names no result.
  for (const char* question : {"clothoid R = 300 m, L_s = 60 m, s = 60 m: θ_q = ?",
                               "curve R = 200 m, e = 0.06, f = 0.15 -> vmin?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
}

// The bound of the asked event that repeats a value stated by its name
// ("n = 5, P(N >= 5)") is that value said again, not one more to place; a
// bound that differs from it, or a bare number beside a value with a unit,
// stays one more and is asked back.
TEST(AskedWordsAndSymbols, ABoundOfTheAskedEventMaySayAStatedValueAgain) {
  const Asked cases[] = {
      {"q=720 veh/h, t=20 s, n=5, P(N>=5)=?", "transport_poisson_arrivals", "P_ge",
       R"({"q":"720 veh/h","t":"20 s","n":5})"},
      {"q = 8 veh/min, t = 45 s, n = 5 : P(N<=5) = ?", "transport_poisson_arrivals", "P_le",
       R"({"q":"8 veh/min","t":"45 s","n":5})"},
      {"Poisson: q=540 veh/h, t=40 s, n=5 -> P(N<=5)?", "transport_poisson_arrivals", "P_le",
       R"({"q":"540 veh/h","t":"40 s","n":5})"},
      {"q=1200 veh/h, h=4 s -> P(H>=4 s)=?", "transport_headway_probability", "P_ge",
       R"({"q":"1200 veh/h","h":"4 s"})"},
      // A bound written after its value too.
      {"I need 6 seconds to cross our road and about 400 cars per hour go past. What is the chance that the gap "
       "between two cars is 6 seconds or more?",
       "transport_headway_probability", "P_ge", R"({"q":"400 1/hour","h":"6 seconds"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
  for (const char* question : {"q=720 veh/h, t=20 s, n=5, P(N>=3)=?", "q=720 veh/h, t=20 s, n=5, P(N>=5 s)=?"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
  // A value of the asked phrase that is an input's own is one more value, though equal.
  expect_asked({"A clothoid transition 80 m long joins a circular curve of radius 400 m. Compute the x and y "
                "coordinates of the point at the end of the spiral (s = 80 m).",
                "transport_clothoid_coordinates", "x", R"({"R":"400 m","L_s":"80 m","s":"80 m"})"});
}

// Results asked in everyday words reach the capability whose output they
// describe: the time taken, the weight that shifts, the middle speed.
TEST(AskedWordsAndSymbols, EverydayWordsOfAResultAreItsOwn) {
  const Asked cases[] = {
      {"A train of 400 t accelerates from rest to 80 km/h with a maximum tractive effort of 250 kN, 3 MW at the rim "
       "and Davis coefficients A = 5 kN, B = 90 N per m/s and C = 7 N per (m/s)². Determine the time taken.",
       "transport_train_acceleration", "t",
       R"j({"m":"400 t","v1":"0 m/s","v2":"80 km/h","F_max":"250 kN","P":"3 MW","A":"5 kN","B":"90 N/(m/s)","C":"7 N/((m/s)²)"})j"},
      {"A coasting 1500 kg car slows from 100 to 60 km/h with drag coefficient 0.3, frontal area 2.2 m² and rolling "
       "resistance coefficient 0.012. Find the time taken.",
       "transport_coast_down", "t",
       R"({"m":"1500 kg","v1":"100 km/h","v2":"60 km/h","C_D":0.3,"A":"2.2 m²","f_r":0.012})"},
      {"A 1400 kg car brakes at 6 m/s²; its centre of gravity is 0.5 m high and 1.2 m behind the front axle, wheelbase "
       "2.6 m. How much weight shifts forward?",
       "transport_braking_weight_transfer", "dW",
       R"({"m":"1400 kg","a":"6 m/s²","h":"0.5 m","L":"2.6 m","l_f":"1.2 m"})"},
      {"Radar speeds 52, 47, 60, 55 and 49 km/h: the middle speed?", "transport_spot_speed_percentiles", "p50",
       R"({"speeds":[52,47,60,55,49]})"},
      // The odds of a count or a headway are its probability.
      {"What are the odds of exactly 2 arrivals in 20 s at a flow of 300 veh/h?", "transport_poisson_arrivals", "P_n",
       R"({"q":"300 veh/h","t":"20 s","n":2})"},
      {"Flow 900 veh/h: what are the odds of a headway of 6 s or more?", "transport_headway_probability", "P_ge",
       R"({"q":"900 veh/h","h":"6 s"})"},
      {"curve radius 400 m, sight distance 180 m, mid ordinate?", "transport_horizontal_sight_offset", "M",
       R"({"R":"400 m","S":"180 m"})"},
      {"Capacity drops from 3600 veh/h to 2000 veh/h for 20 min while 2800 veh/h arrive. Maximum queue length?",
       "transport_bottleneck_queue", "Q_max",
       R"({"lam":"2800 veh/h","mu":"3600 veh/h","mu_r":"2000 veh/h","t_r":"20 min"})"},
      {"arrivals 500 veh/h, saturation flow 1800 veh/h, red 35 s, green 45 s: fraction of vehicles stopped?",
       "transport_signal_queue_uniform_delay", "P_stopped", R"({"lam":"500 veh/h","s":"1800 veh/h","r":"35 s","g":"45 s"})"},
      // A frequency asked as a count of times a second.
      {"sprung mass 320 kg, unsprung mass 40 kg, spring 25 kN/m, tyre 200 kN/m: how many times a second does the "
       "wheel hop?",
       "transport_quarter_car_frequencies", "f_wheel",
       R"({"m_s":"320 kg","m_u":"40 kg","k_s":"25 kN/m","k_t":"200 kN/m"})"},
      // Where the result stands ("behind a bus") names no other result.
      {"What is the safe following gap behind a bus at 90 km/h if the leader can brake at 7 m/s², I brake at 5 m/s² "
       "and my reaction time is 1 s?",
       "transport_safe_following_gap", "gap", R"({"v":"90 km/h","t_r":"1 s","a_l":"7 m/s²","a_f":"5 m/s²"})"},
      // "till" is "until", and "considering" opens a condition as "including" does.
      {"from 70 km/h braking at 5 m/s², how many seconds till standstill?", "transport_braking_distance", "t",
       R"({"v":"70 km/h","a":"5 m/s²"})"},
      {"Find the braking distance considering air resistance: a 1200 kg car at 100 km/h, friction 0.6, drag "
       "coefficient 0.3, frontal area 2.0 m².",
       "transport_braking_with_air_resistance", "S",
       R"({"m":"1200 kg","v1":"100 km/h","mu":0.6,"C_D":0.3,"A":"2.0 m²"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// A clause of names alone after the values asks for the result it names: by
// a symbol written without "_", by a plural cut short that asks every result
// of its noun (the first leading), before a courtesy.
TEST(AskedWordsAndSymbols, ATerseClauseAfterTheValuesNamesItsResult) {
  const Asked cases[] = {
      {"underwood vf 90 km/h k0 40 veh/km qmax", "transport_underwood_capacity", "q_max",
       R"({"vf":"90 km/h","k0":"40 veh/km"})"},
      {"quarter car ms 300 kg mu 35 kg ks 20 kN/m kt 180 kN/m, natural freqs please", "transport_quarter_car_frequencies",
       "f_body", R"({"m_s":"300 kg","m_u":"35 kg","k_s":"20 kN/m","k_t":"180 kN/m"})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// "45 m is how long the skid is": a question word after a value and its
// copula says what the value is; the question asks later.
TEST(AskedWordsAndSymbols, AQuestionWordAfterAStatedValueAsksNothing) {
  const Asked cases[] = {
      {"45 m is how long the skid is and 0.6 is the drag factor on a level road. Initial speed?", "transport_skid_speed",
       "v", R"({"d":"45 m","f":0.6,"G":0})"},
      {"2 s is what the driver takes to react and 0.35 the friction; at 90 km/h, stopping sight distance?",
       "transport_stopping_sight_distance", "SSD", R"({"v":"90 km/h","t_r":"2 s","f":0.35})"},
  };
  for (const Asked& c : cases) expect_asked(c);
}

// "→ x_c = v t_r + v²/(2a) = ?": the formula between the asked symbol and
// its blank is how the result is found, not values; the symbol asks. A unit's
// name before it ("s = ...") may ask in that unit, and is never answered so.
TEST(AskedWordsAndSymbols, AFormulaBeforeTheBlankIsNoValue) {
  expect_asked({"v = 20 m/s, t_r = 1 s, a = 3 m/s² → x_c = v t_r + v²/(2a) = ?", "transport_yellow_change_interval",
                "x_c", R"({"v":"20 m/s","t_r":"1 s","a":"3 m/s²"})"});
  const JsonValue unit = ask("v1 = 8 m/s, v2 = 25 m/s, a = 1.5 m/s² → s = (v2² − v1²)/(2a) = ?");
  EXPECT_NE(member(unit, "outcome"), "SOLVED") << qv::json_write(unit);
}

// The words that ask name the result, never left to the capability's main
// one: a result named after a heading's arrow or after "for" following the
// capability's name, a symbol with its digit as a superscript or marked
// "only", a name before "= ?", a unit after "how long in", a share with the
// side of the value it lies on, everyday words of the result's own meaning.
TEST(AskedWordsAndSymbols, TheAskingWordsReachTheResultTheyName) {
  const question_tests::AskedResult cases[] = {
      {"Greenberg fit -> jam density: v 55 42 33 24 15 km/h, k 25 40 55 80 115 veh/km", "transport_greenberg_fit", "kj"},
      {"Underwood fit for max flow: speeds 100, 84, 70, 52, 40 km/h at densities 8, 20, 32, 50, 66 veh/km",
       "transport_underwood_fit", "q_max"},
      {"How closely (R²) does the Greenshields model fit speeds of 58, 50, 41, 30 and 20 mph at densities of 20, 45, "
       "70, 100 and 130 veh/mi?",
       "transport_greenshields_fit", "r2"},
      {"PSD, d2 only: passing speed 80 km/h, speed diff 15 km/h, accel 2.3 km/h/s, t1 4 s, t2 10 s, clearance 60 m",
       "transport_passing_sight_distance", "d2"},
      {"Links S-A 4 mi at 40 mph, A-T 6 mi at 60 mph, S-T 12 mi at 50 mph. How long in km is the fastest route from S "
       "to T?",
       "transport_fastest_route", "distance"},
      {"t_arr = 0, 4, 8, 20 s; t_s = 10 s each; c = 1; max queue = ?", "transport_fifo_queue_simulation", "max_queue"},
      {"I clocked cars on my street at 44, 39, 47, 52, 41, 50 and 46 km/h. what is the speed only 15% of them go "
       "below?",
       "transport_spot_speed_percentiles", "p15"},
      {"I clocked cars on my street at 44, 39, 47, 52, 41, 50 and 46 km/h. what is the speed only 15% of them go "
       "above?",
       "transport_spot_speed_percentiles", "p85"},
      {"A 1500 kg car corners at 4 m/s², its centre of gravity 0.55 m high and its track 1.6 m. How much weight is "
       "left on the inside wheels?",
       "transport_lateral_load_transfer", "W_in"},
  };
  question_tests::expect_asked_results(cases);
}

// "Is S greater or less than L": the words of the signs a verdict is written
// with ask for it; asked before another result, which leads is asked back.
TEST(AskedWordsAndSymbols, AVerdictWrittenWithSignsIsAskedByTheirWords) {
  const JsonValue both = ask(
      "Crest from +2 % to -1 %: sight distance 200 m, eye 1.08 m, object 0.6 m. Is S greater or less than L, and "
      "what length is needed?");
  EXPECT_EQ(member(both, "outcome"), "NEEDS_INPUT") << qv::json_write(both);
  EXPECT_NE(member(both, "message").find("ask for one of them"), std::string::npos) << member(both, "message");
}

// "queued or being served" asks for both states together: a result that is
// only one of them is held back, the one that is both is answered, and the
// values of a verdict ("understeer or oversteer") stay the verdict's.
TEST(AskedWordsAndSymbols, AlternativesAskedTogetherAreNoResultThatIsOneOfThem) {
  const JsonValue one = ask(
      "700 cars an hour at random reach 4 booths each handling 220 an hour. On average how many cars are at the "
      "plaza, queued or being served?");
  const bool asked_back = member(one, "outcome") == "NEEDS_INPUT";
  EXPECT_TRUE(asked_back || member(one, "target") == "L") << qv::json_write(one);
  expect_asked({"m = 1300 kg, L = 2.6 m, lf = 1.1 m, Cf = 70000 N/rad, Cr = 80000 N/rad. Calculate the understeer "
                "gradient. Is the car understeering or oversteering?",
                "transport_understeer_gradient", "K",
                R"({"m":"1300 kg","L":"2.6 m","l_f":"1.1 m","C_f":"70000 N/rad","C_r":"80000 N/rad"})"});
}

// "how many hp", "at what mph": a unit's symbol after "how many" or "what" is the
// unit the result is asked in, no symbol of a result.
TEST(AskedWordsAndSymbols, AUnitSymbolAfterHowManyAsksTheResultOfItsDimension) {
  const question_tests::AskedResult cases[] = {
      {"How many hp does it take to push a 3,500 lb van at 70 mph, Cd 0.4, frontal area 35 ft², rolling "
       "resistance 0.01?",
       "transport_vehicle_resistance", "P"},
      {"Merge lane from 30 mph to 65 mph at 4 ft/s², how many ft?", "transport_acceleration_distance", "d"},
      {"How many s does it take to stop from 60 km/h at 5 m/s2?", "transport_braking_distance", "t"},
      // "at what mph": a unit after "what" asks as one after "how many" does.
      {"Box truck, 6.5 ft track, CG 5 ft high, on a 400 ft radius ramp with 6% super: at what mph would it tip?",
       "transport_rollover_threshold", "v_roll"},
      {"brake from 60 km/h at 5 m/s2, what sec does it take?", "transport_braking_distance", "t"},
  };
  question_tests::expect_asked_results(cases);
  // A unit of no result's dimension names none, and a unit symbol of one or
  // two letters after "what" is as often a result's symbol: asked back.
  for (const char* question : {"Box truck, 6.5 ft track, CG 5 ft high, on a 400 ft radius ramp with 6% super: at "
                               "what kg would it tip?",
                               "Merge lane from 30 mph to 65 mph at 4 ft/s², what ft?"}) {
    EXPECT_EQ(member(ask(question), "outcome"), "NEEDS_INPUT") << question;
  }
}

// The vehicle a result is asked for ("for a semi") is no result's name; a
// word the reader does not know in its place is asked back.
TEST(AskedWordsAndSymbols, TheVehicleAResultIsAskedForNamesNoResult) {
  const question_tests::AskedResult cases[] = {
      {"Ramp radius 500 ft, superelevation 6%, side friction 0.15. Max safe speed for a semi in mph?",
       "transport_curve_safe_speed", "v"},
  };
  question_tests::expect_asked_results(cases);
  const char* unknown = "Ramp radius 500 ft, superelevation 6%, side friction 0.15. Max safe speed for a zorp in mph?";
  EXPECT_EQ(member(ask(unknown), "outcome"), "NEEDS_INPUT") << unknown;
}

// "-> PTI": capitals typed for the first letters of a result's whole name ask
// for it; lower case, or the letters of only part of a name, ask for nothing.
TEST(AskedWordsAndSymbols, CapitalsOfAResultsNameAfterTheValuesAskForIt) {
  const std::string given = "t_free=15 min, T=17,19,16,24,30,18,21,26 min -> ";
  const std::pair<const char*, const char*> named[] = {
      {"PTI", "planning_time_index"}, {"TTI", "travel_time_index"}, {"BI", "buffer_index"}};
  for (const auto& [capitals, target] : named) {
    const JsonValue answer = ask(given + capitals);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << capitals << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "target"), target) << capitals;
  }
  for (const char* unnamed : {"pti", "PT", "PTIX"}) {
    const JsonValue answer = ask(given + unnamed);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << unnamed << "\n" << member(answer, "message");
  }
}

}  // namespace
}  // namespace transport
