// The travel time skim and the fastest route through the native dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "network_cases.h"

namespace transport::testing {
namespace {

// Runs the two route procedures by name on networks small enough to work out by hand. Input maps
// are built in layers: network supplies roads and speeds, route adds the two end places, and with
// sets one more entry, such as directed. Without that entry roads run both ways, which is why the
// worked skim is symmetric.
constexpr const char* kWorkedRoads = "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2";
const qv::InputVector kWorkedSpeeds{60, 50, 40, 80, 100, 90, 50};

NativeInputs network(std::string_view roads, qv::InputVector speeds) {
  return {{"roads", edges(roads)}, {"speeds", std::move(speeds)}};
}

// The ends become std::string before they are stored: in C++ a const char* converts to bool more
// readily than to std::string, and these maps hold bools as well.
NativeInputs route(std::string_view roads, qv::InputVector speeds, const char* origin, const char* destination) {
  NativeInputs inputs = network(roads, std::move(speeds));
  inputs["origin"] = std::string(origin);
  inputs["destination"] = std::string(destination);
  return inputs;
}

// Takes the map by value and returns it, so calls can wrap one another; an entry already under the
// symbol is replaced. T decides what is stored: true goes in as a bool, std::string("yes") as
// text.
template <class T>
NativeInputs with(NativeInputs inputs, const char* symbol, T value) {
  inputs[symbol] = qv::InputValue(std::move(value));
  return inputs;
}

// "P07": two digits, so that the places sort in chain order.
std::string place(int i) { return (i < 10 ? "P0" : "P") + std::to_string(i); }

// A chain of `count` places P00-P01-...; one road of 1 km at 60 km/h each.
NativeInputs chain(int count) {
  qv::InputEdges roads;
  // A chain of n places has n - 1 roads, so 60 places give 59; a count of 0 or 1 gives none.
  for (int i = 0; i + 1 < count; ++i) roads.push_back({place(i), place(i + 1), 1.0});
  // The roads are copied, not moved, because their size is still needed for the speeds. The
  // parentheses ask for that many entries of 60.0, where braces would mean a list of two numbers.
  return {{"roads", roads}, {"speeds", qv::InputVector(roads.size(), 60.0)}};
}

TEST(TravelTimeSkim, Cases) {
  // Rows are origins and columns destinations, which the one-way ring shows: A to C takes 2.0, C
  // to A only 1.0. Places are sorted by name, not kept in road order, so "b-A" lists A first. A
  // single unreachable pair refuses the whole table. The chain of 61 places is connected, so only
  // its size can be at fault.
  const ProcedureCase cases[] = {
      solved("worked example", network(kWorkedRoads, kWorkedSpeeds),
             {{"places", "\"A, B, C, D, E\""},
              {"times",
               "[[0.0,4.0,3.0,7.75,9.66666666667],[4.0,0.0,1.8,3.75,6.15],[3.0,1.8,0.0,4.8,6.66666666667],"
               "[7.75,3.75,4.8,0.0,2.4],[9.66666666667,6.15,6.66666666667,2.4,0.0]]"}}),
      solved("one-way ring", with(network("A-B 1, B-C 1, C-A 1", {60, 60, 60}), "directed", true),
             {{"places", "\"A, B, C\""}, {"times", "[[0.0,1.0,2.0],[2.0,0.0,1.0],[1.0,2.0,0.0]]"}}),
      solved("upper case sorts first", network("b-A 5", {50}),
             {{"places", "\"A, b\""}, {"times", "[[0.0,6.0],[6.0,0.0]]"}}),
      refused("two separate parts", network("A-B 4, C-D 3", {60, 50}),
              "every place must be reachable from every other"),
      refused("one-way road", with(network("A-B 3", {60}), "directed", true),
              "every place must be reachable from every other"),
      refused("a road message passes up", network("A-B 4", {0}), "every entry of speeds must be positive"),
      refused("61 places, before any search", chain(61), "at most 60 places"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_travel_time_skim", c);
}

// Together with the refusal of 61 places, this pins the limit at exactly 60.
TEST(TravelTimeSkim, SixtyPlacesAreComputed) {
  qv::NativeResult result;
  native_dispatch(result, "transport_travel_time_skim", chain(60));
  const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
  ASSERT_NE(outputs, nullptr);
  // Records keep the output order seen in the cases above, places and then times, hence index 1.
  const qv::JsonArray* times = outputs->records.at(1).value.as_array();
  ASSERT_NE(times, nullptr);
  ASSERT_EQ(times->size(), 60u);
  // From P00 to P59 over 59 roads of one minute each.
  const qv::JsonArray* first_row = times->front().as_array();
  ASSERT_NE(first_row, nullptr);
  EXPECT_EQ(*first_row->back().number_text(), "59.0");
}

TEST(FastestRoute, Cases) {
  // Time decides, not distance: P-R-S takes 5.4 + 2.4 = 7.8 minutes over 11 km, while P-Q-R-S is
  // only 9 km but takes 12.4 minutes. At equal times the route with fewer roads wins, then the one
  // with smaller names, even if its roads are listed later.
  const ProcedureCase cases[] = {
      solved("worked example", route(kWorkedRoads, kWorkedSpeeds, "A", "E"),
             {{"route", "\"A-C-E\""}, {"time", "9.66666666667"}, {"distance", "12.5"}}, 103),
      solved("one-way roads, flag given as a text",
             with(route("P-Q 3, Q-R 4, P-R 9, R-S 2, Q-S 7", {30, 60, 100, 50, 40}, "P", "S"), "directed",
                  std::string("yes")),
             {{"route", "\"P-R-S\""}, {"time", "7.8"}, {"distance", "11.0"}}),
      solved("along a one-way road", with(route("A-B 3", {60}, "A", "B"), "directed", true),
             {{"route", "\"A-B\""}, {"time", "3.0"}, {"distance", "3.0"}}),
      solved("equal times: fewer roads", route("A-B 2, B-D 2, A-D 4", {60, 60, 60}, "A", "D"),
             {{"route", "\"A-D\""}, {"time", "4.0"}, {"distance", "4.0"}}),
      solved("equal times and roads: smaller names", route("A-C 1, C-D 1, A-B 1, B-D 1", {60, 60, 60, 60}, "A", "D"),
             {{"route", "\"A-B-D\""}, {"time", "2.0"}, {"distance", "2.0"}}),
      refused("unknown destination", route(kWorkedRoads, kWorkedSpeeds, "A", "Z"),
              "the origin and the destination must be places on the network"),
      refused("names match with case", route(kWorkedRoads, kWorkedSpeeds, "a", "E"),
              "the origin and the destination must be places on the network"),
      refused("same place", route(kWorkedRoads, kWorkedSpeeds, "A", "A"), "the origin and the destination must differ"),
      refused("against a one-way road", with(route("A-B 3", {60}, "B", "A"), "directed", true),
              "the destination cannot be reached from the origin"),
      refused("roads without lengths", route("A-B, B-C", {60, 60}, "A", "C"),
              "give every road with its length: 'A-B 2.5' (km)"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_fastest_route", c);
}

}  // namespace
}  // namespace transport::testing
