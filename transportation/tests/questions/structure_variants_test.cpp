// Networks, trip tables and lists written another way: a word before a
// weight or an entry, a thousand written "k", commas and spaces between the
// entries. A network or a list carries no SI value, so each variant is judged
// by its whole solved answer against the question written plainly with the
// digits it means: solved alike, or asked back. One solved otherwise is a
// wrong answer dressed as a right one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ask_support.h"
#include "coerce/coerce.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"
#include "values/field_text.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

bool solved(const JsonValue& answer) { return member(answer, "outcome") == "SOLVED"; }

// What a solved question computed, as one text: its capability and every output.
std::string computed(const JsonValue& answer) {
  return member(answer, "capability") + " " + member(answer, "answer");
}

// ---------------------------------------------------------------------------
// The examples, each with the plain question it means (or none where it must
// be asked back or refused) and the word its message must name.

struct StructureCase {
  const char* plain;  // the same question in digits; nullptr: not solved
  const char* named;  // a word the message names when not solved
};

// Each question solved as its plain form, or asked back with a message that
// names the case's word.
void expect_read_as_plain(const std::vector<std::pair<std::string, StructureCase>>& cases) {
  for (const auto& [question, c] : cases) {
    const JsonValue answer = ask(question);
    if (c.plain != nullptr) {
      const JsonValue meant = ask(c.plain);
      ASSERT_TRUE(solved(meant)) << c.plain << "\n" << member(meant, "message");
      EXPECT_TRUE(solved(answer)) << question << "\n" << member(answer, "message");
      EXPECT_EQ(computed(answer), computed(meant)) << question;
      continue;
    }
    EXPECT_FALSE(solved(answer)) << question << "\n" << computed(answer);
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos)
        << question << "\n" << member(answer, "message");
  }
}

constexpr const char* kNetwork = "All or nothing assignment with network = [";
constexpr const char* kProseLinks =
    "All-or-nothing assignment. Links with times in min: A-B 10, B-C 8, A-C 20, C-D 5, B-D 15. Trips: ";

std::string with_network(const std::string& first_link, const std::string& trips) {
  return std::string(kNetwork) + first_link + ", 2-3 6, 1-3 12, 3-4 3, 2-4 10] and od = [" + trips + "]";
}

TEST(StructureVariants, WordsBesideWeightsAndEntriesAreReadByTheValueReader) {
  const std::string network_plain = with_network("1-2 4", "1-4 1000, 2-4 400");
  const std::string prose_plain = std::string(kProseLinks) + "A-D 1000, B-C 250. What is the flow on each link?";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      // A sign word signs the weight; the procedure refuses the negative time.
      {with_network("1-2 minus 4", "1-4 1000, 2-4 400"), {nullptr, "positive"}},
      {with_network("1-2 about 4", "1-4 1000, 2-4 400"), {network_plain.c_str(), nullptr}},
      {with_network("1-2 sunny 4", "1-4 1000, 2-4 400"), {nullptr, "'sunny'"}},
      {with_network("1-2 below 4", "1-4 1000, 2-4 400"), {nullptr, "'below'"}},
      {with_network("1-2 4", "1-4 1k, 2-4 400"), {network_plain.c_str(), nullptr}},
      {with_network("1-2 4", "1-4 1.0k, 2-4 0.4k"), {network_plain.c_str(), nullptr}},
      {with_network("1-2 4", "1-4 1M, 2-4 400"), {nullptr, "'1M'"}},
      // In prose.
      {std::string(kProseLinks) + "A-D 1k, B-C 250. What is the flow on each link?",
       {prose_plain.c_str(), nullptr}},
      {std::string(kProseLinks) + "A-D about 1000, B-C 250. What is the flow on each link?",
       {prose_plain.c_str(), nullptr}},
      {std::string(kProseLinks) + "A-D zorp 1000, B-C 250. What is the flow on each link?",
       {nullptr, "'zorp'"}},
      {"All-or-nothing assignment: links A-B 10, B-C below 8, A-C 20 (min); trips A-C 500, A-B 200. Link flows?",
       {nullptr, "'below'"}},
      {"All-or-nothing assignment: links [A-B 10, B-C below 8, A-C 20] (min); trips [A-C 500, A-B 200]. Link flows?",
       {nullptr, "'below'"}},
      {"All-or-nothing assignment: links [A-B 10, B-C minus 8, A-C 20] (min); trips [A-C 500, A-B 200]. Link flows?",
       {nullptr, "positive"}},
      {"All-or-nothing assignment: links [A-B 10, B-C about 8, A-C 20] (min); trips [A-C 0.5k, A-B 200]. Link flows?",
       {"All-or-nothing assignment: links [A-B 10, B-C 8, A-C 20] (min); trips [A-C 500, A-B 200]. Link flows?",
        nullptr}},
      // A list's commas: one rule, and asked back where they read two ways.
      {"spot speeds 38,42,+45,41,50 km/h, 85th percentile?",
       {"spot speeds 38, 42, 45, 41, 50 km/h, 85th percentile?", nullptr}},
      {"Logit mode shares with utilities = [0,2, -0.4, -1.1, -0.9].", {nullptr, "'0,2'"}},
      {"speeds (km/h) 56,61, 49,+58 ,63,70,52 - median?", {nullptr, "'56,61'"}},
      {"Logit mode shares with utilities 0,2, -0.4, -1.1 and -0.9", {nullptr, "'0,2'"}},
      {"Logit mode shares with utilities = [-0.4, 0,2, -1.1, -0.9].", {nullptr, "'0,2'"}},
      {"Webster optimum cycle with lost time = 12 s and flow ratios = [0,3, 0,25, 0,15].",
       {"Webster optimum cycle with lost time = 12 s and flow ratios = [0.3, 0.25, 0.15].", nullptr}},
  };
  expect_read_as_plain(cases);
  // A word that stood between a link and its number is no place.
  for (const auto& [question, c] : cases) {
    if (c.plain != nullptr) continue;
    EXPECT_EQ(member(ask(question), "message").find("node"), std::string::npos) << question;
  }
}

// A mark between a link and its weight is read as the reader reads it beside
// any value: a separator, a bound or two signs; never as a place or part of one.
TEST(StructureVariants, AMarkBetweenALinkAndItsWeightIsReadAsBesideAnyValue) {
  auto network = [](const std::string& link) {
    return "All or nothing assignment with network = [A-B 5, B-A 5, " + link +
           ", C-A 3, B-D 4, D-B 4, C-D 7, D-C 7, B-C 1, C-B 1] and od = [A-D 800, C-B 200, D-A 300].";
  };
  const std::string plain = network("A-C 3");
  const JsonValue plain_answer = ask(plain);
  ASSERT_TRUE(solved(plain_answer)) << member(plain_answer, "message");
  ASSERT_NE(computed(plain_answer).find("[0.0,0.0,800.0,300.0,800.0,300.0,0.0,0.0,300.0,1000.0]"), std::string::npos)
      << computed(plain_answer);
  const std::string prose = "All-or-nothing assignment: links A-B 10, B-C 8, A-C 20 (min); trips A-C 500, A-B 200. Link flows?";
  const std::string brackets =
      "All-or-nothing assignment: links [A-B 10, B-C 8, A-C 20] (min); trips [A-C 500, A-B 200]. Link flows?";
  auto with = [](std::string question, const std::string& link) {
    return question.replace(question.find("B-C 8"), 5, link);
  };
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      {network("A-C: 3"), {plain.c_str(), nullptr}},
      {network("A-C:3"), {plain.c_str(), nullptr}},
      {network("A-C = 3"), {plain.c_str(), nullptr}},
      {network("A-C=3"), {plain.c_str(), nullptr}},
      {network("A-C \u2192 3"), {plain.c_str(), nullptr}},
      {network("A-C -> 3"), {plain.c_str(), nullptr}},
      {network("A-C ~ 3"), {plain.c_str(), nullptr}},
      {network("A-C < 3"), {nullptr, "'<"}},
      {network("A-C \u2265 3"), {nullptr, "'>="}},
      {network("A-C \u00B1 3"), {nullptr, "\u00B1"}},
      {network("A->C 3"), {nullptr, "A->C"}},
      {with(prose, "B-C: 8"), {prose.c_str(), nullptr}},
      {with(prose, "B-C = 8"), {prose.c_str(), nullptr}},
      {with(prose, "B-C \u2192 8"), {prose.c_str(), nullptr}},
      {with(prose, "B-C ~ 8"), {prose.c_str(), nullptr}},
      {with(prose, "B-C < 8"), {nullptr, "'<'"}},
      {with(prose, "B-C >= 8"), {nullptr, "'>='"}},
      {with(prose, "B-C \u00B1 8"), {nullptr, "\u00B1"}},
      {with(brackets, "B-C: 8"), {brackets.c_str(), nullptr}},
      {with(brackets, "B-C -> 8"), {brackets.c_str(), nullptr}},
      {with(brackets, "B-C \u2264 8"), {nullptr, "'<='"}},
      {with(brackets, "B-C \u00B1 8"), {nullptr, "\u00B1"}},
      // The first link of a run, in prose.
      {"All-or-nothing assignment: links A-B < 10, B-C 8, A-C 20 (min); trips A-C 500, A-B 200. Link flows?",
       {nullptr, "'<'"}},
      {"All-or-nothing assignment: links A-B: 10, B-C 8, A-C 20 (min); trips A-C 500, A-B 200. Link flows?",
       {prose.c_str(), nullptr}},
  };
  expect_read_as_plain(cases);
}

// Structures written as people write them in a sentence: a link joined to its
// value by a verb or written with it in brackets, places joined by "to", a
// demand written before its journey, lists before and after a change, rows
// of a matrix named by the origin they are from, and a value for each of a
// counted set. Each is solved as its plain form, or asked back where the
// words do not say whose the values are.
TEST(StructureVariants, StructuresWrittenInSentencesAreReadAsTheirPlainForm) {
  const std::string aon_plain =
      "All-or-nothing assignment: links [P-Q 6, Q-R 4, P-R 12] (min); trips [P-R 900, Q-R 200]. Link flows?";
  const std::string skim_plain =
      "Travel time skim matrix with roads = [P-Q 12, Q-R 9, P-R 30] and speeds = [60, 45, 90]";
  const std::string route_plain =
      "Fastest route from Home to Work with roads = [Home-School 4, School-Work 6, Home-Work 12] and speeds = "
      "[40, 60, 50]";
  const std::string benefit_plain =
      "Logsum user benefit with utilities before = [-0.6, -1.8], utilities after = [-0.6, -1.2] and cost coefficient "
      "= -0.1.";
  const std::string gravity_plain =
      "Gravity model with exponential deterrence and beta 0.2: productions [200, 400], attractions [300, 300], travel "
      "times [[4, 9], [7, 3]] min. Trip matrix?";
  const std::string fit_plain = "Fit the Underwood model to speeds [90, 70, 52, 38] km/h at densities [12, 30, 48, 66] "
                                "veh/km. Free-flow speed?";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      {"What is the travel time skim matrix if P-Q is 12 km at 60 km/h, Q-R is 9 km at 45 km/h and P-R is 30 km at "
       "90 km/h?",
       {skim_plain.c_str(), nullptr}},
      {"A network has one-way links P-Q (6 min), Q-R (4 min) and P-R (12 min). There are 900 trips from P to R and "
       "200 from Q to R. All-or-nothing assignment: link flows?",
       {aon_plain.c_str(), nullptr}},
      {"All-or-nothing assignment on one-way links P-Q 6 min, Q-R 4 min, P-R 12 min. Demand is 900 veh from P to R "
       "and 200 veh from Q to R. Link flows?",
       {aon_plain.c_str(), nullptr}},
      // One journey alone is a run where both its places are the network's.
      {"All-or-nothing assignment on one-way links P-Q 6 min, Q-R 4 min, P-R 12 min. 900 trips go from P to R. "
       "Link flows?",
       {"All-or-nothing assignment: links [P-Q 6, Q-R 4, P-R 12] (min); trips [P-R 900]. Link flows?", nullptr}},
      {"What is the fastest route from Home to Work if Home to School is 4 km at 40 km/h, School to Work is 6 km at "
       "60 km/h and Home to Work 12 km at 50 km/h?",
       {route_plain.c_str(), nullptr}},
      {"What is the user benefit per trip if the car and rail utilities go from -0.6 and -1.8 to -0.6 and -1.2, with "
       "a cost coefficient of -0.1?",
       {benefit_plain.c_str(), nullptr}},
      {"Today the car and rail utilities are -0.6 and -1.8; afterwards they would be -0.6 and -1.2. With a cost "
       "coefficient of -0.1, what is the user benefit per trip?",
       {benefit_plain.c_str(), nullptr}},
      {"After the upgrade the utilities go from car -0.6, rail -1.8 to car -0.6, rail -1.2, with a cost coefficient "
       "of -0.1. What is the user benefit per trip?",
       {benefit_plain.c_str(), nullptr}},
      // A state word after a list may be that list's: which list is which is asked.
      {"The car and rail utilities are -0.6 and -1.8 before the new line and -0.6 and -1.2 after it. With a cost "
       "coefficient of -0.1, what is the user benefit per trip?",
       {nullptr, "which list"}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300; the "
       "travel times are 4 and 9 min from zone 1 and 7 and 3 min from zone 2. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300. "
       "Travel times (min): from 1: 4, 9; from 2: 7, 3. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300. "
       "Travel times: 1→1 4 min, 1→2 9 min, 2→1 7 min, 2→2 3 min. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300. "
       "Travel times in min: 2-1 7, 1-1 4, 2-2 3 and 1-2 9. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300. "
       "Travel times: 1→1 4 min, 1→2 9 min, 2→2 3 min. Trip matrix?",
       {nullptr, "costs"}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, and two destination zones "
       "attract 300 trips each. Travel times [[4, 9], [7, 3]] min. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      {"Furness balancing of a base-year trip matrix with rows [120, 80] and [60, 140] to productions 250 and 250 "
       "and attractions 200 and 300: balanced trip matrix?",
       {"Furness balancing of base = [[120, 80], [60, 140]] to productions [250, 250] and attractions [200, 300]: "
        "balanced trip matrix?",
        nullptr}},
      // A unit the input does not take rules it out, wherever the list stands.
      {"Fit the Underwood model: densities 12, 30, 48 and 66 veh/km with speeds 90, 70, 52 and 38 km/h. Free-flow "
       "speed?",
       {fit_plain.c_str(), nullptr}},
      // Rows out of order, or of two lengths, are no matrix.
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300; the "
       "travel times are 7 and 3 min from zone 2 and 4 and 9 min from zone 1. Trip matrix?",
       {nullptr, "placed"}},
      {"Gravity model with exponential deterrence and beta 0.2: productions 200 and 400, attractions 300 and 300; the "
       "travel times are 4, 9 and 5 min from zone 1 and 7 and 3 min from zone 2. Trip matrix?",
       {nullptr, "placed"}},
      // Places in lower case joined by "to" are prose, not links.
      {"What is the fastest route from home to work if home to school is 4 km at 40 km/h, school to work is 6 km at "
       "60 km/h and home to work 12 km at 50 km/h?",
       {nullptr, "roads"}},
  };
  expect_read_as_plain(cases);
}

// Links named by two places joined by "to" with their value straight after
// ("Town to Harbor 10 km"), the journey asked before the links, and one
// speed for each link written after the run: read as the plain network. A
// word beside a link's value that is no place keeps asking back.
TEST(StructureVariants, LinksBetweenPlacesWrittenInWordsAreReadAsTheNetwork) {
  const std::string route_plain =
      "Fastest route from Home to Work with roads = [Home-Mall 8, Mall-Work 6, Home-Ring 5, Ring-Work 12] and speeds "
      "= [50, 60, 40, 100]";
  const std::string skim_plain =
      "Travel time skim matrix with roads = [P-Q 12, Q-R 8, P-R 25] and speeds = [80, 60, 100]";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h, Mall to Work 6 km at 60 km/h, Home "
       "to Ring 5 km at 40 km/h and Ring to Work 12 km at 100 km/h.",
       {route_plain.c_str(), nullptr}},
      // The journey asked before the links, the speeds listed after them in their order.
      {"Driving from Home to Work: Home-Mall 8 km, Mall-Work 6 km, Home-Ring 5 km, Ring-Work 12 km, and you can do "
       "50, 60, 40 and 100 km/h on them in that order. Quickest way?",
       {route_plain.c_str(), nullptr}},
      {"Travel time skim matrix for roads P-Q 12 km, Q-R 8 km and P-R 25 km at 80, 60 and 100 km/h.",
       {skim_plain.c_str(), nullptr}},
      // One speed after the last link alone is that link's: the others have none.
      {"Travel time skim matrix for roads P-Q 12 km, Q-R 8 km and P-R 25 km at 80 km/h.", {nullptr, "speed"}},
      // A word beside a link's value that names no place still stops the value.
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h, Mall to Work sunny 6 km at 60 km/h, "
       "Home to Ring 5 km at 40 km/h and Ring to Work 12 km at 100 km/h.",
       {nullptr, "sunny"}},
      // Places in lower case joined by "to" are prose: the value beside one is stopped.
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h, Mall to work 6 km at 60 km/h, Home "
       "to Ring 5 km at 40 km/h and Ring to Work 12 km at 100 km/h.",
       {nullptr, "work"}},
      // Two speeds for three links: no list of every link's speed.
      {"Travel time skim matrix for roads P-Q 12 km, Q-R 8 km and P-R 25 km at 80 and 60 km/h.", {nullptr, "speed"}},
  };
  expect_read_as_plain(cases);
}

// Lists, points, matrices and networks written in the shapes people type
// them: each kind read as its plain form, and a made-up word inside still
// asks back.
TEST(StructureVariants, ListsPointsMatricesAndNetworksAreReadInTheirTypedShapes) {
  const std::string greenberg_plain =
      "Fit the Greenberg model to speeds [60, 45, 30, 18] km/h at densities [25, 45, 70, 100] veh/km. Jam density?";
  const std::string underwood_plain = "Fit the Underwood model to speeds [90, 70, 52, 38] km/h at densities [12, 30, 48, "
                                      "66] veh/km. Free-flow speed?";
  const std::string nested_plain =
      "Nested logit with V = [0.3, -0.2, -0.1, -0.6], nests [1, 1, 2, 2] and λ = [0.6, 0.8]. Choice probabilities?";
  const std::string interval_plain = "Interval queue with arrivals [100, 160, 120, 40] and capacity [120, 120, 100, "
                                     "120]. What is the queue at the end of each interval?";
  const std::string skim_plain =
      "Travel time skim matrix with roads = [P-Q 12, Q-R 9, P-R 30] and speeds = [60, 45, 90]";
  const std::string aon_plain =
      "All-or-nothing assignment: links [P-Q 6, Q-R 4, P-R 12] (min); trips [P-R 900, Q-R 200]. Link flows?";
  const std::string webster_two = "Webster optimum cycle: lost time 12 s, flow ratios [0.3, 0.25]";
  const std::string webster_three = "Webster optimum cycle: lost time 12 s, flow ratios [0.3, 0.25, 0.15]";
  const std::string elasticity_plain = "Logit elasticities with V = [0.5, -0.3], x = [25, 40] and beta = -0.03";
  const std::string shares_plain = "Logit mode shares with utilities [-0.5, -1.1, -1.4]";
  const std::string furness_plain = "Furness balancing of base = [[120, 80], [60, 140]] to productions [250, 250] and "
                                    "attractions [200, 300]: balanced trip matrix?";
  const std::string gravity_plain = "Gravity model with power deterrence and beta 2: productions [200, 400], "
                                    "attractions [300, 300], travel times [[4, 9], [7, 3]] min. Trip matrix?";
  const std::string counts_plain = "Interval queue with arrivals [20, 35, 40, 25, 10] and capacity 30 per interval";
  const std::string gate_plain = "First come first served queue with arrivals [0, 5, 12, 20] s and service [14, 10, 16, "
                                 "8] s at one server. Average waiting time?";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      // Points in brackets: units on the first point, or noted in the heading in either order.
      {"Fit the Greenberg model to the observations (60 km/h, 25 veh/km), (45, 45), (30, 70) and (18, 100). Jam "
       "density?",
       {greenberg_plain.c_str(), nullptr}},
      {"Fit the Underwood model to these points (density veh/km, speed km/h): (12, 90); (30, 70); (48, 52); (66, 38). "
       "Free-flow speed?",
       {underwood_plain.c_str(), nullptr}},
      {"Fit the Underwood model to the points (90, 12), (70, 30), (52, 48), (38, 66). Free-flow speed?",
       {nullptr, "unit"}},
      {"Fit the Underwood model to the points (90 zorp km/h, 12 veh/km), (70, 30), (52, 48), (38, 66). Free-flow "
       "speed?",
       {nullptr, "zorp"}},
      // Lists in round brackets that a name or "=" heads are lists, not points.
      {"Nested logit with V = (0.3, -0.2, -0.1, -0.6), nests (1, 1, 2, 2) and λ = (0.6, 0.8). Choice probabilities?",
       {nested_plain.c_str(), nullptr}},
      // An interval length is no value: the subject before it names the list.
      {"Arrival counts in four consecutive 15-min intervals are 100, 160, 120 and 40 vehicles. The capacities in the "
       "same intervals are 120, 120, 100 and 120 vehicles. What is the queue at the end of each interval?",
       {interval_plain.c_str(), nullptr}},
      // "times" names both lists' inputs and "service" one of them; "arrive" names the other, left to the first list.
      {"Vehicles arrive at a single gate at times 0, 5, 12 and 20 s, requiring service times of 14, 10, 16 and 8 s. "
       "First-come-first-served queue: average waiting time?",
       {gate_plain.c_str(), nullptr}},
      // A speed straight after a link's length, beside it in brackets, or its unit noted after the run.
      {"Travel time skim matrix of roads P-Q 12 km 60 km/h, Q-R 9 km 45 km/h, P-R 30 km 90 km/h",
       {skim_plain.c_str(), nullptr}},
      {"Travel time skim matrix for the road network: P-Q (12 km, 60 km/h), Q-R (9 km, 45 km/h) and P-R (30 km, 90 "
       "km/h)",
       {skim_plain.c_str(), nullptr}},
      {"Travel time skim matrix of roads P-Q 12 km @60, Q-R 9 km @45, P-R 30 km @90 (km/h)",
       {skim_plain.c_str(), nullptr}},
      {"Travel time skim matrix for the road network: P-Q (12 km, 60 zorp km/h), Q-R (9 km, 45 km/h) and P-R (30 km, "
       "90 km/h)",
       {nullptr, "zorp"}},
      {"Travel time skim matrix of roads P-Q 12 km 60 zorp km/h, Q-R 9 km 45 km/h, P-R 30 km 90 km/h",
       {nullptr, "zorp"}},
      // Demand written value first after its count noun, without "from".
      {"All-or-nothing assignment of 900 trips P to R and 200 trips Q to R on one-way links P-Q 6 min, Q-R 4 min and "
       "P-R 12 min. Link flows?",
       {aon_plain.c_str(), nullptr}},
      // Runs joined by "&" or spaced slashes, entries written approximately, each with one unit.
      {"Webster optimum cycle: lost time 12 s, y 0.3 & 0.25", {webster_two.c_str(), nullptr}},
      {"Webster optimum cycle: lost time 12 s, flow ratios ≈0.3 and ≈0.25", {webster_two.c_str(), nullptr}},
      {"Webster optimum cycle: lost time 12 s, critical flow ratios 0.3 / 0.25 / 0.15", {webster_three.c_str(), nullptr}},
      {"Logit elasticities: utilities 0.5 and -0.3. Travel times are 25 min and 40 min and the time coefficient is "
       "-0.03",
       {elasticity_plain.c_str(), nullptr}},
      {"Logit elasticities: utilities 0.5 and -0.3. Travel times are 25 min and 40 s and the time coefficient is -0.03",
       {nullptr, "x"}},
      // A label in brackets after each value.
      {"Logit mode shares: utilities -0.5 (car), -1.1 (bus) and -1.4 (rail)", {shares_plain.c_str(), nullptr}},
      {"Logit mode shares: utilities -0.5 (car), -1.1 (zorp bus) and -1.4 (rail)", {nullptr, "zorp"}},
      // Rows pasted after the matrix's name, parted by a spaced slash or a semicolon; rows of two lengths are none.
      {"Furness balancing: base trip matrix (rows origins): 120 80 / 60 140; productions 250 and 250, attractions 200 "
       "and 300. Balanced trip matrix?",
       {furness_plain.c_str(), nullptr}},
      {"Furness balancing: base trip matrix (rows origins): 120, 80; 60, 140. Productions 250 and 250, attractions 200 "
       "and 300. Balanced trip matrix?",
       {furness_plain.c_str(), nullptr}},
      {"Furness balancing: base trip matrix (rows origins): 120 80 / 60 140 30; productions 250 and 250, attractions "
       "200 and 300. Balanced trip matrix?",
       {nullptr, "base"}},
      // A written matrix after another capability's symbol, its unit taken by the one matrix left.
      {"Gravity model with power deterrence and beta 2: O = (200, 400), D = (300, 300), c = [[4, 9], [7, 3]] min. "
       "Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      // Counts after the interval length they are counted per.
      {"Interval queue: arrivals per 5 min 20 35 40 25 10, capacity 30 per interval", {counts_plain.c_str(), nullptr}},
  };
  expect_read_as_plain(cases);
}

// A list is placed by the words of its own clause on either side of it, scored
// against every list input's names: its unit tells no input apart, a verb
// names its noun ("arrive", "produce"), a preposition or a line of its own
// opens the next list's words, and rows of one length are one matrix. What
// the words do not tell apart is asked back.
TEST(StructureVariants, ListsArePlacedByTheWordsOnEitherSideOfThem) {
  const std::string fifo_plain =
      "First come first served queue with arrivals [0, 8, 20, 31] s and service [15, 9, 12, 6] s at one server. "
      "Longest wait?";
  const std::string underwood_plain = "Fit the Underwood model to speeds [90, 70, 52, 38] km/h at densities [12, 30, 48, "
                                      "66] veh/km. Free-flow speed?";
  const std::string gravity_plain =
      "Gravity model with exponential deterrence and beta 0.2: productions [200, 400], attractions [300, 300], travel "
      "times [[4, 9], [7, 3]] min. Trip matrix?";
  const std::string benefit_plain =
      "Logsum user benefit with utilities before = [-0.6, -1.8, -2.0], utilities after = [-0.6, -1.2, -2.0] and cost "
      "coefficient = -0.1.";
  const std::string webster_plain = "Webster optimum cycle: lost time 12 s, flow ratios [0.3, 0.25]";
  const std::string regression_plain =
      "Trip generation regression with zonal data X = [[120, 80], [200, 150], [90, 40], [310, 260], [180, 90]] and "
      "trips [600, 1050, 420, 1600, 880]. Regression coefficients?";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      // Words after the list and its unit; a verb names its noun.
      {"Customers arrive at 0, 8, 20 and 31 s and need 15, 9, 12 and 6 s of service at one server, first come first "
       "served. Longest wait?",
       {fifo_plain.c_str(), nullptr}},
      // A line of its own opens the next list's words.
      {"arrivals (s): 0 / 8 / 20 / 31\nservice (s): 15 / 9 / 12 / 6\none server, first come first served. Longest "
       "wait?",
       {fifo_plain.c_str(), nullptr}},
      // A preposition after a list opens the next one; units in brackets before each.
      {"Observations: speeds (km/h) 90, 70, 52, 38 at densities (veh/km) 12, 30, 48, 66. Fit the Underwood model. "
       "Free-flow speed?",
       {underwood_plain.c_str(), nullptr}},
      {"Two zones produce 200 and 400 trips and attract 300 and 300 trips; travel times [[4, 9], [7, 3]] min; gravity "
       "model with exponential deterrence, beta 0.2. Trip matrix?",
       {gravity_plain.c_str(), nullptr}},
      // A list the words name as well as a list already taken goes to the one left.
      {"Before the new tram the utilities are -0.6, -1.8, -2.0 and after it they are -0.6, -1.2, -2.0; cost "
       "coefficient -0.1. Logsum user benefit?",
       {benefit_plain.c_str(), nullptr}},
      // A pair named by its clause, not by the word right before it.
      {"Webster optimum cycle: lost time 12 s, y = 0.3, 0.25", {webster_plain.c_str(), nullptr}},
      // Points of one length are the rows of the one matrix.
      {"Regress trips on households and cars: zones (120, 80), (200, 150), (90, 40), (310, 260) and (180, 90) produce "
       "600, 1050, 420, 1600 and 880 trips. Regression coefficients?",
       {regression_plain.c_str(), nullptr}},
      // A forecast without the zone to forecast is asked back, never answered with the coefficients.
      {"Regress trips on households and cars: zones (120, 80), (200, 150), (90, 40), (310, 260) and (180, 90) produce "
       "600, 1050, 420, 1600 and 880 trips. Forecast trips of the new zone?",
       {nullptr, "x_new"}},
      // Words that name both lists alike tell neither.
      {"First come first served at one server: times 0, 8, 20, 31 s and times 15, 9, 12, 6 s. Longest wait?",
       {nullptr, "which list"}},
  };
  expect_read_as_plain(cases);
}

// Lists and networks written in sentences: a list named by the thing its rate
// counts, counts per a stated interval, one network written over several
// sentences. Counts that disagree, intervals of two lengths and a link given
// twice are asked back.
TEST(StructureVariants, ListsAndNetworksInProseAreReadByTheirOwnClauseWords) {
  const std::string regression_plain =
      "Trip generation regression with zonal data X = [[120], [250], [310], [180], [400]] and trips [700, 1300, 1650, "
      "950, 2100]. Regression coefficients?";
  const std::string queue_plain =
      "Queue from arrival counts per interval with arrivals [20, 35, 40, 25, 15] and capacity = 30. Longest queue?";
  const std::string route_plain =
      "Fastest route from Home to Work with roads = [Home-Mall 8, Mall-Work 6, Home-Ring 5, Ring-Work 12] and speeds "
      "= [50, 60, 40, 100]";
  const std::vector<std::pair<std::string, StructureCase>> cases = {
      // The list is named by what its rate in words counts ("trips a day").
      {"We counted 5 zones with 120, 250, 310, 180 and 400 homes and they made 700, 1300, 1650, 950 and 2100 trips a "
       "day. Regression coefficients?",
       {regression_plain.c_str(), nullptr}},
      {"Five zones with 120, 250, 310 and 180 homes made 700, 1300, 1650 and 950 trips a day. Regression coefficients?",
       {nullptr, "zones"}},
      // A time the counts are per, after the list, is the interval's length; a slot is an interval.
      {"gate arrivals 20 35 40 25 15 per 15 min, cap 30 per interval, max queue", {queue_plain.c_str(), nullptr}},
      {"Trucks arrive 20, 35, 40, 25 and 15 in five back-to-back slots and the gate can handle 30 per slot. What's the "
       "longest line we get?",
       {queue_plain.c_str(), nullptr}},
      {"Arrival counts are 20, 35, 40, 25 and 15 per 5 min and the capacity is 30 per 5 min. Longest queue?",
       {queue_plain.c_str(), nullptr}},
      // A word of order before the last entry keeps it in the list.
      {"Arrival counts are 20, 35, 40, 25 and then 15 per 5 min and the capacity is 30 per 5 min. Longest queue?",
       {queue_plain.c_str(), nullptr}},
      {"Arrival counts are 20, 35, 40, 25 and 15 per 5 min and the capacity is 30 per 15 min. Longest queue?",
       {nullptr, "placed"}},
      // An interval named without a number ("in each hour") is one of its unit.
      {"Arrival counts in each hour are 400, 500 and 300 and the capacity is 100 per 15 min. Longest queue?",
       {nullptr, "placed"}},
      // The links of one network written over two sentences.
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h and Mall to Work 6 km at 60 km/h. Or "
       "Home to Ring 5 km at 40 km/h and Ring to Work 12 km at 100 km/h.",
       {route_plain.c_str(), nullptr}},
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h and Mall to Work 6 km at 60 km/h. Or "
       "Home to Mall 5 km at 40 km/h and Mall to Work 12 km at 100 km/h.",
       {nullptr, "links"}},
      {"Which way is quickest from Home to Work? Home to Mall is 8 km at 50 km/h and Mall to Work 6 km at 60 km/h. Or "
       "Home to Ring 5 km and Ring to Work 12 km.",
       {nullptr, "links"}},
  };
  expect_read_as_plain(cases);
}

// The window's fields: a network typed into its field goes to the edges input
// as typed, a list field through the field reader.
TEST(StructureVariants, TheWindowsFieldsReadNetworksAndListsByTheSameRules) {
  const qv::pack::Procedure* procedure =
      qv::pack::find_procedure(model_accessor().procedures, "transport_all_or_nothing_assignment");
  ASSERT_NE(procedure, nullptr);
  const qv::pack::InputSpec* network = nullptr;
  for (const qv::pack::InputSpec& input : procedure->inputs) {
    if (input.symbol == "network") network = &input;
  }
  ASSERT_NE(network, nullptr);
  auto edges = [&](const std::string& text) {
    const qv::CoerceResult result = qv::coerce_input(*network, qv::raw_text(text));
    std::string out;
    if (const auto* error = std::get_if<qv::CoerceError>(&result)) return out.append("refused: ").append(error->message.value_or("?"));
    for (const qv::InputEdge& edge : std::get<qv::InputEdges>(std::get<qv::InputValue>(result))) {
      out.append("[").append(edge.u).append(" ").append(edge.v);
      if (edge.weight) out.append(" ").append(qv::json_write(JsonValue::from_double(*edge.weight)));
      out.append("]");
    }
    return out;
  };
  const std::pair<const char*, const char*> networks[] = {
      {"1-2 minus 4, 2-3 6", "[1 2 -4][2 3 6]"},
      {"1-2 \xE2\x88\x92" "4, 2-3 6", "[1 2 -4][2 3 6]"},
      {"A-C about 3, C-D 2", "[A C 3][C D 2]"},
      {"A-D 1k, B-C 250", "[A D 1000][B C 250]"},
      {"A-D 1.5k", "[A D 1500]"},
      {"A\xE2\x80\x93" "D about 2", "[A D 2]"},
      {"North-Gate South-Gate 4, South-Gate Depot 2", "[North-Gate South-Gate 4][South-Gate Depot 2]"},
      {"A B about 4", "[A B 4]"},
      {"Home-Mall Depot 4", "[Home-Mall Depot 4]"},
      {"1-2 minus", "[1-2 minus]"},
      // A mark after the names, joined to them or not, ends them.
      {"A-C: 3, C-D 2", "[A C 3][C D 2]"},
      {"A-C:3", "[A C 3]"},
      {"A-C = 3", "[A C 3]"},
      {"A-C=3", "[A C 3]"},
      {"A-C \u2192 3", "[A C 3]"},
      {"A-C -> about 3", "[A C 3]"},
      {"A-C => 3", "[A C 3]"},
      {"A C: 3", "[A C 3]"},
      {"North-Gate South-Gate: 4", "[North-Gate South-Gate 4]"},
      {"A-C ~3", "[A C 3]"},
  };
  for (const auto& [text, read] : networks) EXPECT_EQ(edges(text), read) << text;
  const std::pair<const char*, const char*> refused[] = {
      {"B-D sunny 4", "'sunny'"},     {"P-R below 9", "'below'"},    {"A-B 2M", "'2M'"},
      {"A-B 4 min", "a unit"},  {"A-B 4 5", "'5'"},        {"A B zorp 4", "'zorp'"},
      {"B\xE2\x80\x93" "D sunny 4", "'sunny'"},
      {"A-C < 3", "'<'"},        {"A-C \u2265 3", "'>='"},  {"A-C \u00B1 3", "\u00B1"},
      {"A-C: at least 3", "'at least'"}, {"A->C 3", "A->C"},   {"A-C: 3 km", "a unit"},
  };
  for (const auto& [text, named] : refused) {
    const std::string result = edges(text);
    EXPECT_EQ(result.rfind("refused: network", 0), 0u) << text << ": " << result;
    EXPECT_NE(result.find(named), std::string::npos) << text << ": " << result;
  }

  auto list = [](const char* text) {
    const qv::TextResult<std::string> read = qv::ask::read_field_text("V", text, qv::ask::FieldShape::List);
    return read ? read.value() : "refused: " + read.error();
  };
  EXPECT_EQ(list("38,42,+45,41,50"), "38, 42, +45, 41, 50");
  EXPECT_EQ(list("1k, 2.5k"), "1000, 2500");
  EXPECT_EQ(list("[1,2, 0,4]"), "1.2, 0.4");
  EXPECT_NE(list("[0,2, -0.4, -1.1, -0.9]").find("'0,2' may be 0.2 or the two entries 0 and 2"), std::string::npos);
  EXPECT_NE(list("-0.4, 0,2").find("refused: V"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The generated table: every weight and entry of the documented questions'
// networks and lists, and of the blind working tables' questions that write
// links or lists, written another way.

// A number the variants rewrite: where it stands in the question, and the
// list it is an entry of (for the commas between the entries).
struct Site {
  std::size_t at = 0;
  std::size_t length = 0;
  std::size_t list_at = std::string::npos;  // the "[" of a bracketed list
  std::size_t list_length = 0;
  bool after_link = false;  // a weight written right after its link's names ("A-B 4", not "1-2 of 6")
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the number -?\d+(\.\d+)? at `at` that no letter, digit or
// point continues; 0 where none stands.
std::size_t number_length(const std::string& text, std::size_t at) {
  std::size_t k = at;
  if (k < text.size() && text[k] == '-') ++k;
  const std::size_t digits = k;
  while (k < text.size() && is_digit(text[k])) ++k;
  if (k == digits) return 0;
  if (k + 1 < text.size() && text[k] == '.' && is_digit(text[k + 1])) {
    ++k;
    while (k < text.size() && is_digit(text[k])) ++k;
  }
  if (k < text.size() && (is_alnum(text[k]) || text[k] == '.' || text[k] == ',')) {
    const bool ends = text[k] == '.' || text[k] == ',';
    if (!ends || (k + 1 < text.size() && is_alnum(text[k + 1]))) return 0;
  }
  return k - at;
}

// Weights of links ("A-B 4", "1-2 of 6") and entries of flat bracketed lists of numbers.
std::vector<Site> sites_of(const std::string& question) {
  std::vector<Site> sites;
  for (std::size_t i = 0; i < question.size(); ++i) {
    // A link: a name that opens with a capital or a digit, a dash, another such name.
    if ((i > 0 && is_alnum(question[i - 1])) || !(is_digit(question[i]) || (question[i] >= 'A' && question[i] <= 'Z'))) {
      continue;
    }
    std::size_t k = i;
    while (k < question.size() && is_alnum(question[k])) ++k;
    if (k + 1 >= question.size() || question[k] != '-' || !(is_digit(question[k + 1]) || (question[k + 1] >= 'A' && question[k + 1] <= 'Z'))) {
      continue;
    }
    ++k;
    while (k < question.size() && is_alnum(question[k])) ++k;
    const bool of = question.compare(k, 4, " of ") == 0;
    if (of) k += 3;
    if (k >= question.size() || question[k] != ' ' || question.compare(k + 1, 1, "-") == 0) continue;
    if (const std::size_t length = number_length(question, k + 1)) {
      sites.push_back(Site{k + 1, length, std::string::npos, 0, !of});
    }
  }
  for (std::size_t open = question.find('['); open != std::string::npos; open = question.find('[', open + 1)) {
    const std::size_t close = question.find(']', open);
    if (close == std::string::npos) break;
    const std::string inside = question.substr(open + 1, close - open - 1);
    if (inside.find_first_of("[;") != std::string::npos) continue;
    const std::size_t list_length = close - open + 1;
    std::vector<Site> entries;
    bool numbers = true;
    for (std::size_t start = 0; numbers;) {
      const std::size_t end = std::min(inside.find(", ", start), inside.size());
      numbers = number_length(inside, start) == end - start;
      entries.push_back(Site{open + 1 + start, end - start, open, list_length});
      if (end == inside.size()) break;
      start = end + 2;
    }
    if (numbers) {
      sites.insert(sites.end(), entries.begin(), entries.end());
      continue;
    }
    // A network in brackets: its weights found above, here given their list.
    for (Site& site : sites) {
      if (site.at > open && site.at < close) {
        site.list_at = open;
        site.list_length = list_length;
      }
    }
  }
  return sites;
}

std::string replaced(const std::string& question, std::size_t at, std::size_t length, const std::string& by) {
  return question.substr(0, at) + by + question.substr(at + length);
}

// "1500" as "1.5k"; none for a number that is not a whole one of at least 100.
std::optional<std::string> in_thousands(const std::string& number) {
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() < 3) {
    return std::nullopt;
  }
  std::string whole = number.size() > 3 ? number.substr(0, number.size() - 3) : "0";
  std::string fraction = number.substr(number.size() - 3);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return whole + (fraction.empty() ? "" : "." + fraction) + "k";
}

// One variant: the question written another way, and the plain question with
// the digits it means (empty: it must not be solved).
struct Variant {
  std::string kind;
  std::string text;
  std::string plain;
};

std::vector<Variant> variants_of(const std::string& question, const Site& site) {
  const std::string number = question.substr(site.at, site.length);
  const bool negative = number.front() == '-';
  const std::string digits = negative ? number.substr(1) : number;
  auto at_site = [&](const std::string& by) { return replaced(question, site.at, site.length, by); };
  std::vector<Variant> out;
  // "minus 4" means -4; "minus 0.4" where -0.4 was written means it again.
  out.push_back({"sign word", at_site("minus " + digits), at_site("-" + digits)});
  out.push_back({"approximation word", at_site("about " + number), question});
  out.push_back({"made-up word", at_site("zorp " + number), ""});
  if (!negative) {
    if (std::optional<std::string> k = in_thousands(number)) out.push_back({"scale letter", at_site(*k), question});
  }
  // A sign reaches its number through a hedge or a shortened approximation.
  out.push_back({"sign through a hedge", at_site((site.at % 2 == 0 ? "minus say " : "minus c. ") + digits),
                 at_site("-" + digits)});
  if (site.after_link) {
    // A mark after the names, drawn by where the weight stands: a separator
    // reads as none, a bound and two signs are asked back.
    static const char* const kSeparators[] = {":", " =", " \u2192", " ->", "=", " =>"};
    static const char* const kBoundsAndSigns[] = {" <", " \u2265", " >=", " \u00B1", " <="};
    auto after_mark = [&](const char* mark) {
      return replaced(question, site.at - 1, site.length + 1, std::string(mark) + " " + number);
    };
    out.push_back({"separator mark", after_mark(kSeparators[site.at % std::size(kSeparators)]), question});
    out.push_back({"bound or two signs mark", after_mark(kBoundsAndSigns[site.at % std::size(kBoundsAndSigns)]), ""});
  } else if (site.list_at != std::string::npos && site.at == site.list_at + 1) {
    // A bound before a list's first entry bounds it or the whole list.
    out.push_back({"bound before first entry", at_site((site.at % 2 == 0 ? "max " : "at least ") + number), ""});
  }
  return out;
}

// The list's entries parted otherwise: commas without their spaces, semicolons.
std::vector<Variant> list_variants_of(const std::string& question, const Site& site) {
  const std::string list = question.substr(site.list_at, site.list_length);
  auto with_separator = [&](const std::string& separator) {
    std::string written = list;
    for (std::size_t at = written.find(", "); at != std::string::npos; at = written.find(", ", at + separator.size())) {
      written.replace(at, 2, separator);
    }
    return replaced(question, site.list_at, site.list_length, written);
  };
  return {{"commas without spaces", with_separator(","), question}, {"semicolons", with_separator("; "), question}};
}

struct Counts {
  std::size_t variants = 0;
  std::size_t read_right = 0;
  std::size_t asked_back = 0;
  std::size_t other = 0;
  std::vector<std::string> examples;
};

// Each variant asked, and judged against its plain question.
void judge(std::map<std::string, Counts>& tally, const Variant& variant, std::map<std::string, std::string>& plain_cache) {
  Counts& counts = tally[variant.kind];
  ++counts.variants;
  const JsonValue answer = ask(variant.text);
  if (!solved(answer)) {
    ++counts.asked_back;
    return;
  }
  std::string meant = "(not to be solved)";
  if (!variant.plain.empty()) {
    auto cached = plain_cache.find(variant.plain);
    if (cached == plain_cache.end()) {
      const JsonValue plain = ask(variant.plain);
      cached = plain_cache.emplace(variant.plain, solved(plain) ? computed(plain) : "(plain not solved)").first;
    }
    meant = cached->second;
  }
  if (computed(answer) == meant) {
    ++counts.read_right;
    return;
  }
  ++counts.other;
  if (counts.examples.size() < 3) counts.examples.push_back(variant.text + "\n    gave " + computed(answer) + "\n    meant " + meant);
}

void vary(std::map<std::string, Counts>& tally, const std::string& question, std::map<std::string, std::string>& cache) {
  std::size_t last_list = std::string::npos;
  for (const Site& site : sites_of(question)) {
    for (const Variant& variant : variants_of(question, site)) judge(tally, variant, cache);
    if (site.list_at == std::string::npos || site.list_at == last_list) continue;
    last_list = site.list_at;
    for (const Variant& variant : list_variants_of(question, site)) judge(tally, variant, cache);
  }
}

void report(const std::map<std::string, Counts>& tally, const std::string& label) {
  std::printf("%s\n", label.c_str());
  std::size_t wrong = 0;
  std::string examples;
  for (const auto& [kind, counts] : tally) {
    std::printf("  %-24s %5zu variants: read right %5zu, asked back %5zu, solved with other values %3zu\n", kind.c_str(),
                counts.variants, counts.read_right, counts.asked_back, counts.other);
    wrong += counts.other;
    for (const std::string& example : counts.examples) examples += "  " + kind + ": " + example + "\n";
  }
  EXPECT_EQ(wrong, 0u) << examples;
}

TEST(StructureVariants, DocumentedNetworksAndListsAreSolvedAsMeantOrAskedBack) {
  std::map<std::string, Counts> tally;
  std::map<std::string, std::string> cache;
  std::size_t questions = 0;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    if (sites_of(question).empty()) continue;
    ASSERT_TRUE(solved(ask(question))) << question;
    ++questions;
    vary(tally, question, cache);
  }
  report(tally, "Documented questions with networks or lists: " + std::to_string(questions));
  EXPECT_GE(questions, 20u);
  EXPECT_GT(tally["sign word"].variants, 100u);
}

TEST(StructureVariants, BlindNetworksAndListsAreSolvedAsMeantOrAskedBack) {
  std::map<std::string, Counts> tally;
  std::map<std::string, std::string> cache;
  std::size_t questions = 0;
  for (const std::string& table : question_tests::blind_working_tables()) {
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table)) {
      if (row.key == "-" || sites_of(row.question).empty()) continue;
      // Rows the first reading solves for their own capability.
      const JsonValue first = ask(row.question);
      if (!solved(first) || member(first, "capability") != row.key) continue;
      ++questions;
      vary(tally, row.question, cache);
    }
  }
  report(tally, "Blind questions with links or lists: " + std::to_string(questions));
  EXPECT_GE(questions, 20u);
}

}  // namespace
}  // namespace transport
