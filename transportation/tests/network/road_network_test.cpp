// Reading the direction flag and building the road network that the route
// procedures search: places in order of first appearance, the fastest of
// parallel roads, and the first offending road deciding a refusal.
#include "procedures/network/road_network.h"

#include <gtest/gtest.h>

#include "native/boundary.h"
#include "network_cases.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Turns short road texts and speed lists into runtime values, hands them to the network parser and
// compares the nested dict it returns by repr, so the order of places and links counts as much as
// the numbers. Each link is a pair of minutes and kilometres, the minutes being 60 * length /
// speed: 2.5 km at 50 km/h gives (3.0, 2.5). The flag reader is tested separately, since the
// network cases here pass a ready-made Bool.
PyValue roads(std::string_view text) { return qv::value_from_input(qv::InputValue(edges(text))); }
PyValue speeds(qv::InputVector values) { return qv::value_from_input(qv::InputValue(std::move(values))); }

// The network's repr, or the refusal's debug text.
std::string network_of(std::string_view road_text, qv::InputVector speed_values, bool directed) {
  ValueResult network =
      parse_road_network(roads(road_text), speeds(std::move(speed_values)), PyValue::boolean(directed));
  return network.ok() ? qv::value_repr(*network) : network.error().debug_text();
}

TEST(ReadFlag, BoolsPassAndOnlyTrueYesOneReadAsTrue) {
  const std::pair<PyValue, bool> cases[] = {
      {PyValue::boolean(true), true},         {PyValue::boolean(false), false}, {qv::new_str_value("yes"), true},
      {qv::new_str_value("  True \t"), true}, {qv::new_str_value("1"), true},   {PyValue::integer(1), true},
      {qv::new_str_value("TRUE"), true},      {qv::new_str_value("no"), false}, {qv::new_str_value("1.0"), false},
      {qv::new_str_value(""), false},         {PyValue::floating(1.0), false},  {PyValue::none(), false},
      {qv::new_str_value("y"), false},        {qv::new_str_value("on"), false},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(qv::value_repr(value));
    ValueResult flag = read_flag(value);
    ASSERT_TRUE(flag.ok());
    // The result must be a real Bool, not merely something that counts as true. A failed ASSERT
    // leaves the whole test, so the remaining values are then not tried.
    ASSERT_TRUE(flag->is(qv::Kind::Bool));
    EXPECT_EQ(flag->as_bool(), expected);
  }
}

// Speeds belong to roads by position, so inserting a road into the text means inserting its speed
// at the same place.
struct NetworkRow {
  const char* label;
  const char* roads;
  qv::InputVector speeds;
  bool directed;
  const char* expected;  // repr of the network, or the refusal
};

// A two-way road is entered under both of its places, a one-way road only under its start. The end
// of a one-way road still gets an empty entry, which lets a search start from there.
TEST(ParseRoadNetwork, Cases) {
  // In the tie, 4 km at 60 km/h and 2 km at 30 km/h both take 4.0 minutes, and the first road
  // stays although the second is shorter. The loop and the zero length appear in both orders to
  // show that one road gets both checks before the next road is looked at; two separate passes
  // would give the same message twice.
  const NetworkRow rows[] = {
      {"worked example",
       "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2",
       {60, 50, 40, 80, 100, 90, 50},
       false,
       "{'A': {'B': (4.0, 4.0), 'C': (3.0, 2.5)}, "
       "'B': {'A': (4.0, 4.0), 'C': (1.8, 1.2), 'D': (3.75, 5.0)}, "
       "'C': {'A': (3.0, 2.5), 'B': (1.8, 1.2), 'D': (4.8, 8.0), 'E': (6.666666666666667, 10.0)}, "
       "'D': {'B': (3.75, 5.0), 'C': (4.8, 8.0), 'E': (2.4, 2.0)}, "
       "'E': {'C': (6.666666666666667, 10.0), 'D': (2.4, 2.0)}}"},
      {"one-way road: its end is a place without links", "A-B 3", {60}, true, "{'A': {'B': (3.0, 3.0)}, 'B': {}}"},
      {"one-way roads both ways stay independent",
       "A-B 3, B-A 5",
       {60, 60},
       true,
       "{'A': {'B': (3.0, 3.0)}, 'B': {'A': (5.0, 5.0)}}"},
      {"the faster parallel road wins",
       "A-B 4, A-B 3",
       {60, 60},
       false,
       "{'A': {'B': (3.0, 3.0)}, 'B': {'A': (3.0, 3.0)}}"},
      {"of equally fast roads the first stays",
       "A-B 4, A-B 2",
       {60, 30},
       false,
       "{'A': {'B': (4.0, 4.0)}, 'B': {'A': (4.0, 4.0)}}"},
      {"a replacing road keeps the link's place",
       "A-B 4, A-C 1, B-A 3",
       {60, 60, 60},
       false,
       "{'A': {'B': (3.0, 3.0), 'C': (1.0, 1.0)}, 'B': {'A': (3.0, 3.0)}, 'C': {'A': (1.0, 1.0)}}"},
      {"case tells places apart", "a-A 2", {60}, false, "{'a': {'A': (2.0, 2.0)}, 'A': {'a': (2.0, 2.0)}}"},
      {"roads without lengths",
       "A-B, B-C",
       {60, 60},
       false,
       "Value(\"give every road with its length: 'A-B 2.5' (km)\")"},
      {"one speed short",
       "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2",
       {60, 50, 40, 80, 100, 90},
       false,
       "Value(\"give one speed for every road, in the same order\")"},
      {"a speed of zero", "A-B 4, B-C 2", {60, 0}, false, "Value(\"every entry of speeds must be positive\")"},
      {"a loop before a zero length",
       "A-A 3, B-C 0",
       {60, 60},
       false,
       "Value(\"a road must join two different places\")"},
      {"a zero length before a loop", "B-C 0, A-A 3", {60, 60}, false, "Value(\"road lengths must be positive\")"},
      {"a negative length", "B-C -2", {60}, false, "Value(\"road lengths must be positive\")"},
  };
  for (const NetworkRow& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(network_of(row.roads, row.speeds, row.directed), row.expected);
  }
}

// Calls the parser with values built by hand. An empty tuple gets the same message as an empty
// list of roads.
TEST(ParseRoadNetwork, RefusesShapesThatNeverComeFromTheForm) {
  const PyValue one_road = roads("A-B 4");
  const PyValue one_speed = speeds({60});
  // Each parse runs while this array is built, before the first check. The empty speed list gets
  // the message about its type, not the one about the count. The lone Bool matches the one road in
  // number, so it is refused for its kind, although Python would count True as 1.
  const std::pair<ValueResult, const char*> cases[] = {
      {parse_road_network(qv::new_list_value({}), one_speed, PyValue::boolean(false)),
       "Value(\"give every road with its length: 'A-B 2.5' (km)\")"},
      {parse_road_network(qv::new_tuple_value({}), one_speed, PyValue::boolean(false)),
       "Value(\"give every road with its length: 'A-B 2.5' (km)\")"},
      {parse_road_network(one_road, qv::new_list_value({}), PyValue::boolean(false)),
       "Value(\"speeds must be a list of numbers\")"},
      {parse_road_network(one_road, qv::new_list_value({PyValue::boolean(true)}), PyValue::boolean(false)),
       "Value(\"speeds must hold finite numbers\")"},
  };
  for (const auto& [result, expected] : cases) {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().debug_text(), expected);
  }
}

}  // namespace
}  // namespace transport::testing
