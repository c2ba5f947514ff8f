// All-or-nothing assignment through the native dispatcher: flows in the
// order the links are given, vehicle-hours, and the refusals in the order
// in which links and trip pairs are read.
#include <gtest/gtest.h>

#include "network_cases.h"

namespace transport::testing {
namespace {

// Runs a table of link and trip lists through the dispatcher as
// transport_all_or_nothing_assignment. load turns two short texts into the network and od inputs
// by way of edges, and each case pairs them with the expected flows and VHT or with a refusal
// message. Inputs holding two faults at once fix which of them is reported first.
NativeInputs load(std::string_view links, std::string_view trips) {
  return {{"network", edges(links)}, {"od", edges(trips)}};
}

// The flows are expected in this order, so moving a link here shifts them. A-D takes A-C-B-D in 3
// + 1 + 4 = 8 min, against 9 by A-B-D and 10 by A-C-D; C-B therefore carries 800 + 200 = 1000.
constexpr const char* kWorkedLinks = "A-B 5, B-A 5, A-C 3, C-A 3, B-D 4, D-B 4, C-D 7, D-C 7, B-C 1, C-B 1";

TEST(AllOrNothingAssignment, Cases) {
  // VHT is flow times minutes, summed and divided by 60: the worked example gives (800 * 8 + 200 *
  // 1 + 300 * 8) / 60 = 150. On equal times fewer links win, then the smaller name. The refusals
  // fix the order of reading: the shape of both lists, then each link's time before its pair, then
  // the trip pairs in turn, so that an unreachable pair is reported before a later negative
  // demand.
  const ProcedureCase cases[] = {
      solved("worked example", load(kWorkedLinks, "A-D 800, C-B 200, D-A 300"),
             {{"flows", "[0.0,0.0,800.0,300.0,800.0,300.0,0.0,0.0,300.0,1000.0]"}, {"VHT", "150.0"}}, 196),
      solved("two pairs share the fastest path", load("1-2 4, 2-3 6, 1-3 12, 3-4 3, 2-4 10", "1-4 1000, 2-4 400"),
             {{"flows", "[1000.0,1400.0,0.0,1400.0,0.0]"}, {"VHT", "276.666666667"}}),
      solved("equal paths and links: via the smaller name", load("A-B 2, B-D 2, A-C 1, C-D 3", "A-D 10"),
             {{"flows", "[10.0,10.0,0.0,0.0]"}, {"VHT", "0.666666666667"}}),
      solved("equal times: the direct link alone", load("A-B 2, B-D 2, A-D 4", "A-D 10"),
             {{"flows", "[0.0,0.0,10.0]"}, {"VHT", "0.666666666667"}}),
      solved("repeated pairs add up", load("A-B 2, B-D 2, A-C 1, C-D 3", "A-D 800, A-D 200"),
             {{"flows", "[1000.0,1000.0,0.0,0.0]"}, {"VHT", "66.6666666667"}}),
      solved("a demand of zero loads nothing", load("A-B 5, B-A 5", "A-B 0"), {{"flows", "[0.0,0.0]"}, {"VHT", "0.0"}}),
      solved("A-B beside B-A", load("A-B 2.5, B-A 1.25", "A-B 7"), {{"flows", "[7.0,0.0]"}, {"VHT", "0.291666666667"}}),
      refused("links are one-way", load("A-B 5, B-C 4", "C-A 100"), "A cannot be reached from C"),
      refused("a zero demand must still be reachable", load("A-B 2, B-D 2", "A-D 0, D-A 5"),
              "A cannot be reached from D"),
      refused("an unreachable pair before a negative demand", load("A-B 2, B-D 2", "D-A 5, A-D -1"),
              "A cannot be reached from D"),
      refused("links without times", load("A-B, B-C", "A-C 5"), "give every link with its travel time: 'A-B 4' (min)"),
      refused("pairs without demands", load("A-B 1, B-C 1", "A-C"), "give every trip pair with its demand: 'A-D 500'"),
      refused("both shapes before any link", load("A-B 0, B-C 1", "A-C"),
              "give every trip pair with its demand: 'A-D 500'"),
      refused("a time of zero", load("A-B 1, B-C 0", "A-C 5"), "travel times must be positive"),
      refused("a time before the pair of its link", load("A-B 1, A-B 0", "A-B 5"), "travel times must be positive"),
      refused("a link given twice", load("A-B 1, A-B 2", "A-B 5"), "each one-way link may be listed once"),
      refused("a link to itself", load("A-A 1, A-B 2", "A-B 5"), "each one-way link may be listed once"),
      refused("a negative demand", load("A-B 1", "A-B -5"), "demands must not be negative"),
      refused("a pair to itself", load("A-B 1", "A-A 5"),
              "every trip pair must join two different places of the network"),
      refused("a place on no link", load("A-B 1", "A-Z 5"),
              "every trip pair must join two different places of the network"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_all_or_nothing_assignment", c);
}

}  // namespace
}  // namespace transport::testing
