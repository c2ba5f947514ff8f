// The fastest-path search takes a native route for networks of Str places and
// Float links. The same network with every link written as Ints takes the
// route on runtime values; the two must agree on the records, their order,
// the work steps and the point where a work limit stops them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../helpers/test_values.h"
#include "procedures/network/shortest_paths.h"
#include "py/containers.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using testing_values::outcome;

struct Road {
  const char* from;
  const char* to;
  std::int64_t minutes;
  std::int64_t km;
};

// Place -> neighbour -> (time, length), with Floats or with Ints.
PyValue adjacency_of(const std::vector<Road>& roads, bool as_floats) {
  PyValue adjacency = qv::new_dict_value({});
  auto number = [&](std::int64_t x) { return as_floats ? PyValue::floating(static_cast<double>(x)) : PyValue::integer(x); };
  auto links_of = [&](const char* place) {
    const PyValue key = qv::new_str_value(place);
    qv::ValueResult found = qv::value_getitem(adjacency, key);
    if (found.ok()) return *found;
    PyValue links = qv::new_dict_value({});
    EXPECT_TRUE(qv::py_set_item(adjacency, key, links).ok());
    return links;
  };
  for (const Road& road : roads) {
    const PyValue from = links_of(road.from);
    (void)links_of(road.to);
    const PyValue link = qv::new_tuple_value({number(road.minutes), number(road.km)});
    EXPECT_TRUE(qv::py_set_item(from, qv::new_str_value(road.to), link).ok());
  }
  return adjacency;
}

struct SearchRun {
  std::string text;
  std::uint64_t steps;
};

SearchRun search(const PyValue& adjacency, const char* source, std::uint64_t allowance) {
  qv::work_limit_arm_allowance(allowance);
  const std::uint64_t before = qv::work_steps();
  ValueResult paths = shortest_paths(adjacency, qv::new_str_value(source));
  SearchRun run{outcome(paths), qv::work_steps() - before};
  qv::work_limit_disarm();
  (void)qv::work_limit_take_hit();
  return run;
}

TEST(SearchForms, FloatAndIntLinksAgreeOnRecordsStepsAndLimits) {
  // Equal times everywhere, so that links and place names decide; a link back
  // to the source; a negative time that beats the source's own record; a
  // place with a multi-byte name; a place reached by nothing.
  const std::vector<std::vector<Road>> networks{
      {{"A", "B", 1, 1}, {"A", "C", 1, 2}, {"B", "D", 1, 1}, {"C", "D", 1, 1}, {"D", "E", 2, 1}, {"B", "E", 3, 5},
       {"C", "E", 3, 4}, {"E", "A", 1, 1}},
      {{"S", "Zeta", 2, 1}, {"S", "Ärm", 2, 1}, {"Zeta", "T", 1, 1}, {"Ärm", "T", 1, 1}, {"T", "S", 1, 1},
       {"Lone", "S", 1, 1}},
      {{"A", "B", 5, 1}, {"B", "A", -7, 1}, {"A", "C", 1, 1}, {"C", "B", 1, 1}},
      {{"P", "Q", 4, 4}, {"P", "R", 2, 2}, {"R", "Q", 2, 1}, {"Q", "S", 1, 1}, {"R", "S", 3, 3}, {"S", "P", 1, 1},
       {"Q", "P", 2, 2}, {"R", "T", 9, 9}, {"S", "T", 4, 4}},
  };
  for (const auto& roads : networks) {
    const PyValue floats = adjacency_of(roads, true);
    const PyValue ints = adjacency_of(roads, false);
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string("from ") + road.from);
      const SearchRun plain = search(floats, road.from, UINT64_MAX);
      const SearchRun general = search(ints, road.from, UINT64_MAX);
      EXPECT_EQ(plain.text, general.text);
      EXPECT_EQ(plain.steps, general.steps);
      for (std::uint64_t allowance = 0; allowance <= general.steps; ++allowance) {
        const SearchRun limited_plain = search(floats, road.from, allowance);
        const SearchRun limited_general = search(ints, road.from, allowance);
        EXPECT_EQ(limited_plain.text, limited_general.text) << "allowance " << allowance;
        EXPECT_EQ(limited_plain.steps, limited_general.steps) << "allowance " << allowance;
      }
    }
  }
}

}  // namespace
}  // namespace transport::testing
