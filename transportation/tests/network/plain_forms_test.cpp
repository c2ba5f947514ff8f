// The route procedures and the assignment run on native records when every
// road, link and trip is (Str, Str, Float), and on runtime values otherwise.
// The same inputs with their whole numbers written as Ints take the runtime
// form; both must give the same results and messages, spend the same counted
// steps and stop at the same step under a work limit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/network/assignment.h"
#include "procedures/network/routes.h"
#include "py/containers.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Edge {
  std::string from;
  std::string to;
  double number;
};

// The edges as a List of (Str, Str, number) Tuples; whole numbers become Ints
// when `ints` is on, which sends the procedures down the runtime form.
PyValue edge_list(const std::vector<Edge>& edges, bool ints) {
  qv::ValueVec items;
  for (const Edge& edge : edges) {
    const bool whole = std::floor(edge.number) == edge.number && std::fabs(edge.number) < 1e15;
    const PyValue number = ints && whole ? PyValue::integer(static_cast<std::int64_t>(edge.number))
                                         : PyValue::floating(edge.number);
    items.push_back(qv::new_tuple_value({qv::new_str_value(edge.from), qv::new_str_value(edge.to), number}));
  }
  return qv::new_list_value(std::move(items));
}

PyValue float_list(const std::vector<double>& values) {
  qv::ValueVec items;
  for (const double value : values) items.push_back(PyValue::floating(value));
  return qv::new_list_value(std::move(items));
}

// Calls `call(ints)` on both forms, then under every work allowance up to the
// steps taken (every `stride`th one), and requires the forms to agree.
template <class Call>
void expect_forms_agree(Call call, std::uint64_t stride = 1) {
  const CountedCall plain = call_counted([&] { return call(false); });
  const CountedCall general = call_counted([&] { return call(true); });
  expect_same_counted_call(plain, general);
  for (std::uint64_t allowance = 0; allowance <= general.steps; allowance += stride) {
    SCOPED_TRACE(::testing::Message() << "allowance " << allowance);
    expect_same_counted_call(call_counted([&] { return call(false); }, allowance),
                             call_counted([&] { return call(true); }, allowance));
  }
}

struct Roads {
  std::vector<Edge> roads;
  std::vector<double> speeds;
};

// Twenty places in a ring with chords, so that names are looked up past a
// short list.
Roads ring_of_twenty() {
  Roads ring;
  for (int i = 0; i < 20; ++i) {
    ring.roads.push_back({"R" + std::to_string(i), "R" + std::to_string((i + 1) % 20), 1.0 + i % 3});
    ring.speeds.push_back(40.0 + 10.0 * (i % 4));
  }
  for (int i = 0; i < 20; i += 5) {
    ring.roads.push_back({"R" + std::to_string(i), "R" + std::to_string((i + 7) % 20), 4.0});
    ring.speeds.push_back(100.0);
  }
  return ring;
}

const std::vector<Roads>& road_cases() {
  static const std::vector<Roads> cases{
      {{{"A", "B", 4}, {"A", "C", 3}, {"B", "C", 1}, {"B", "D", 5}, {"C", "D", 8}, {"C", "E", 10}, {"D", "E", 2}},
       {60, 50, 40, 80, 100, 90, 50}},
      // Equal times by several paths: links, then names decide.
      {{{"A", "B", 1}, {"A", "C", 1}, {"B", "D", 1}, {"C", "D", 1}, {"D", "E", 2}, {"B", "E", 3}, {"C", "E", 3}},
       {60, 60, 60, 60, 60, 60, 60}},
      // Parallel roads: the faster stays, the first of equally fast ones.
      {{{"A", "B", 2}, {"A", "B", 1}, {"B", "A", 3}, {"B", "C", 2}, {"B", "C", 2}, {"A", "B", 1}},
       {60, 20, 90, 30, 30, 20}},
      // Names of several bytes, and places no road leaves in one direction.
      {{{"Zeta", "Ärm", 2}, {"S", "Zeta", 2}, {"S", "Ärm", 3}, {"Ärm", "T", 1}, {"Zeta", "T", 1}},
       {30, 45, 50, 60, 60}},
      // Two parts that never meet.
      {{{"A", "B", 1}, {"C", "D", 1}, {"B", "E", 2}}, {50, 50, 50}},
      // Refused roads after accepted ones.
      {{{"A", "B", 1}, {"B", "C", 2}, {"C", "D", 0}}, {50, 50, 50}},
      {{{"A", "B", 1}, {"B", "C", -2}}, {50, 50}},
      {{{"A", "B", 1}, {"B", "B", 2}}, {50, 50}},
      // A time too large for a double: the native reading hands over to the
      // runtime form (one Int length there sends the other form that way too).
      {{{"A", "B", 1e300}, {"B", "C", 1}, {"A", "C", 5}}, {1e-10, 60, 60}},
      ring_of_twenty(),
  };
  return cases;
}

TEST(PlainForms, SkimAgreesOnBothForms) {
  for (const Roads& roads : road_cases()) {
    for (const bool directed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << roads.roads.size() << " roads, " << roads.roads[0].from << "-"
                                        << roads.roads[0].to << (directed ? ", one-way" : ""));
      expect_forms_agree(
          [&](bool ints) {
            return transport_travel_time_skim(edge_list(roads.roads, ints), float_list(roads.speeds),
                                              PyValue::boolean(directed));
          },
          roads.roads.size() > 10 ? 41 : 1);
    }
  }
}

TEST(PlainForms, FastestRouteAgreesOnBothForms) {
  const PyValue pairs[][2] = {
      {qv::new_str_value("A"), qv::new_str_value("E")},  {qv::new_str_value("S"), qv::new_str_value("T")},
      {qv::new_str_value("A"), qv::new_str_value("C")},  {qv::new_str_value("C"), qv::new_str_value("A")},
      {qv::new_str_value("A"), qv::new_str_value("D")},  {qv::new_str_value("A"), qv::new_str_value("A")},
      {qv::new_str_value("A"), qv::new_str_value("Q")},  {qv::new_str_value("R3"), qv::new_str_value("R17")},
      {PyValue::integer(1), qv::new_str_value("B")},
  };
  for (const Roads& roads : road_cases()) {
    for (const auto& pair : pairs) {
      for (const bool directed : {false, true}) {
        SCOPED_TRACE(::testing::Message() << roads.roads.size() << " roads, " << roads.roads[0].from << "-"
                                          << roads.roads[0].to << ", " << qv::value_str(pair[0]) << " to "
                                          << qv::value_str(pair[1]) << (directed ? ", one-way" : ""));
        expect_forms_agree(
            [&](bool ints) {
              return transport_fastest_route(edge_list(roads.roads, ints), float_list(roads.speeds), pair[0], pair[1],
                                             PyValue::boolean(directed));
            },
            roads.roads.size() > 10 ? 7 : 1);
      }
    }
  }
}

struct Assignment {
  std::vector<Edge> links;
  std::vector<Edge> trips;
};

TEST(PlainForms, AssignmentAgreesOnBothForms) {
  const std::vector<Edge> two_way{{"A", "B", 5}, {"B", "A", 5}, {"A", "C", 3}, {"C", "A", 3}, {"B", "D", 4},
                                  {"D", "B", 4}, {"C", "D", 7}, {"D", "C", 7}, {"B", "C", 1}, {"C", "B", 1}};
  std::vector<Edge> ring;
  for (int i = 0; i < 20; ++i) {
    ring.push_back({"R" + std::to_string(i), "R" + std::to_string((i + 1) % 20), 1.5 + i % 3});
    if (i % 4 == 0) ring.push_back({"R" + std::to_string(i), "R" + std::to_string((i + 9) % 20), 6});
  }
  const std::vector<Assignment> cases{
      {two_way, {{"A", "D", 800}, {"C", "B", 200}, {"D", "A", 300}}},
      {two_way, {{"A", "D", 0.5}, {"A", "D", 0}, {"B", "C", 1e300}, {"D", "A", 1e300}}},
      // Equal times: links, then names decide.
      {{{"A", "B", 1}, {"A", "C", 1}, {"B", "D", 1}, {"C", "D", 1}, {"Ärm", "A", 2}}, {{"Ärm", "D", 10}}},
      {ring, {{"R0", "R19", 12}, {"R5", "R4", 7.25}, {"R18", "R2", 3}}},
      // Refusals, each after work already done.
      {two_way, {{"A", "D", 10}, {"A", "D", -1}}},
      {two_way, {{"A", "D", 10}, {"A", "Q", 1}}},
      {two_way, {{"A", "D", 10}, {"Q", "A", 1}}},
      {two_way, {{"A", "D", 10}, {"B", "B", 1}}},
      {{{"A", "B", 1}, {"C", "D", 1}}, {{"A", "B", 1}, {"A", "D", 1}}},
      {{{"A", "B", 1}, {"B", "C", 0}}, {{"A", "B", 1}}},
      {{{"A", "B", 1}, {"B", "C", -3}}, {{"A", "B", 1}}},
      {{{"A", "B", 1}, {"B", "C", 2}, {"A", "B", 3}}, {{"A", "B", 1}}},
      {{{"A", "B", 1}, {"B", "B", 2}}, {{"A", "B", 1}}},
  };
  for (const Assignment& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.links.size() << " links, first trip " << c.trips[0].from << "-"
                                      << c.trips[0].to);
    const std::uint64_t stride = c.links.size() > 12 ? 5 : 1;
    expect_forms_agree(
        [&](bool ints) { return transport_all_or_nothing_assignment(edge_list(c.links, ints), edge_list(c.trips, ints)); },
        stride);
    // Float times with Int demands: the runtime form over the native search.
    expect_forms_agree(
        [&](bool ints) {
          return transport_all_or_nothing_assignment(edge_list(c.links, false), edge_list(c.trips, ints));
        },
        stride);
  }
}

}  // namespace
}  // namespace transport::testing
