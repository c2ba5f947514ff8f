// Fastest paths from one place: the records found, the order in which places
// are discovered, and the tie-breaks by link count and place names.
#include "procedures/network/shortest_paths.h"

#include <gtest/gtest.h>

#include "native/boundary.h"
#include "network_cases.h"
#include "procedures/network/road_network.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// The search's result repr on the network of the roads, or its error.
std::string paths_from(std::string_view road_text, qv::InputVector speeds, bool directed, const char* source) {
  ValueResult network =
      parse_road_network(qv::value_from_input(qv::InputValue(edges(road_text))),
                         qv::value_from_input(qv::InputValue(std::move(speeds))), PyValue::boolean(directed));
  // The network comes from the real parser, so a mistake in a row's roads or speeds shows up as
  // the parser's message in the comparison.
  if (!network.ok()) return network.error().debug_text();
  ValueResult paths = shortest_paths(*network, qv::new_str_value(source));
  return paths.ok() ? qv::value_repr(*paths) : paths.error().debug_text();
}

// The expected dict maps each reached place to its minutes, number of links, path and kilometres.
// Its keys stand in order of discovery, not by name or time, and places that cannot be reached are
// absent.
struct PathRow {
  const char* label;
  const char* roads;
  qv::InputVector speeds;
  bool directed;
  const char* source;
  const char* expected;
};

TEST(ShortestPaths, Cases) {
  // In the worked network D is first found via C at 3.0 + 4.8 = 7.8 minutes, then improved via B
  // to 4.0 + 3.75 = 7.75; its key stays ahead of E because the record is replaced, not added
  // again. In the row on fewer links, A-B-C-D and A-E-D both add up to exactly 2.0, so two links
  // beat three. Lengths whose sums round differently would break that tie and test nothing.
  const PathRow rows[] = {
      {"worked network: D found via C, then replaced in place via B",
       "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2",
       {60, 50, 40, 80, 100, 90, 50},
       false,
       "A",
       "{'A': (0.0, 0, ['A'], 0.0), 'B': (4.0, 1, ['A', 'B'], 4.0), 'C': (3.0, 1, ['A', 'C'], 2.5), "
       "'D': (7.75, 2, ['A', 'B', 'D'], 9.0), 'E': (9.666666666666668, 2, ['A', 'C', 'E'], 12.5)}"},
      {"the end of a one-way road reaches nothing", "A-B 3", {60}, true, "B", "{'B': (0.0, 0, ['B'], 0.0)}"},
      {"equal time and links: smaller place names, whatever the listing order",
       "A-C 1, C-D 1, A-B 1, B-D 1",
       {60, 60, 60, 60},
       false,
       "A",
       "{'A': (0.0, 0, ['A'], 0.0), 'C': (1.0, 1, ['A', 'C'], 1.0), 'B': (1.0, 1, ['A', 'B'], 1.0), "
       "'D': (2.0, 2, ['A', 'B', 'D'], 2.0)}"},
      {"equal time: fewer links replace a longer path found first",
       "A-B 0.5, B-C 0.5, C-D 1.0, A-E 1.5, E-D 0.5",
       {60, 60, 60, 60, 60},
       false,
       "A",
       "{'A': (0.0, 0, ['A'], 0.0), 'B': (0.5, 1, ['A', 'B'], 0.5), 'E': (1.5, 1, ['A', 'E'], 1.5), "
       "'C': (1.0, 2, ['A', 'B', 'C'], 1.0), 'D': (2.0, 2, ['A', 'E', 'D'], 2.0)}"},
      {"one-way links are followed only forward",
       "A-B 1, C-B 1, B-D 1",
       {60, 60, 60},
       true,
       "A",
       "{'A': (0.0, 0, ['A'], 0.0), 'B': (1.0, 1, ['A', 'B'], 1.0), 'D': (2.0, 2, ['A', 'B', 'D'], 2.0)}"},
  };
  for (const PathRow& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(paths_from(row.roads, row.speeds, row.directed, row.source), row.expected);
  }
}

TEST(ShortestPaths, ReportsAMissingSourceAndMisshapenLinks) {
  // A source missing from the adjacency is a Key error, not a result holding the source alone.
  const PyValue no_links = qv::new_dict_value({});
  ValueResult missing = shortest_paths(no_links, qv::new_str_value("A"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, PyErrorKind::Key);

  // A link must have exactly two parts, time and length; the third makes unpacking fail.
  const PyValue three_part_link =
      qv::new_tuple_value({PyValue::floating(1.0), PyValue::floating(0.0), PyValue::floating(0.0)});
  // B has an entry of its own, though an empty one, so the shape of the link is the only thing
  // wrong here.
  const PyValue adjacency =
      qv::new_dict_value({{qv::new_str_value("A"), qv::new_dict_value({{qv::new_str_value("B"), three_part_link}})},
                          {qv::new_str_value("B"), qv::new_dict_value({})}});
  ValueResult misshapen = shortest_paths(adjacency, qv::new_str_value("A"));
  ASSERT_FALSE(misshapen.ok());
  EXPECT_EQ(misshapen.error().debug_text(), "Value(\"unpack\")");
}

}  // namespace
}  // namespace transport::testing
