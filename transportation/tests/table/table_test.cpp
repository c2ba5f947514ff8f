/*
 * Checks the static table of transport procedures: its size, ordering, topics, default values, key
 * lookup and the binding of C++ functions to rows. Most tests walk the rows from procedure_table()
 * and their inputs, while others fetch one row through find_procedure_row() and look at it
 * closely. The tests share no mutable state, so they can run in any order. The expected totals and
 * defaults are written out here, so a change to the table's contents needs a matching change in
 * these tests.
 */
#include "procedures/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "py/repr.h"

namespace transport {
namespace {

TEST(ProcedureTable, HoldsEveryProcedureInputAndOptionalInput) {
  std::size_t inputs = 0;
  std::size_t optional = 0;
  for (const ProcedureRow& row : procedure_table()) {
    inputs += row.inputs.size();
    // An input counts as optional when it is not required, even if its default is None.
    for (const ProcedureInput& input : row.inputs) optional += input.required() ? 0 : 1;
  }
  EXPECT_EQ(procedure_table().size(), 77u);
  EXPECT_EQ(inputs, 311u);
  EXPECT_EQ(optional, 53u);
}

// Strict less-than between neighbours proves both sorted order and uniqueness, since two equal
// keys would fail it too.
TEST(ProcedureTable, KeysAreSortedDistinctAndSymbolsDistinctPerRow) {
  std::span<const ProcedureRow> table = procedure_table();
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].key, table[i].key);
  for (const ProcedureRow& row : table) {
    EXPECT_EQ(row.key.substr(0, 10), "transport_") << row.key;
    std::set<std::string_view> symbols;
    // The insert inside the assertion does the work: its second member is false when the symbol
    // already occurred in this row. The set is rebuilt per row, so different procedures may share
    // a symbol such as G.
    for (const ProcedureInput& input : row.inputs) EXPECT_TRUE(symbols.insert(input.symbol).second) << row.key;
  }
}

TEST(ProcedureTable, TopicsCountProceduresPerSubsystem) {
  const std::set<std::string_view> vehicle{"braking and stopping", "vehicle dynamics", "vehicle performance",
                                           "railway operations"};
  const std::set<std::string_view> road{"traffic flow", "traffic signals", "highway geometry", "traffic studies",
                                        "unsignalized intersections"};
  const std::set<std::string_view> network{"travel demand", "route planning", "queueing", "mode choice"};
  // Slots are vehicle, road and network in that order. The expected 27 + 34 + 16 gives 77, the
  // full row count, so every row must land in exactly one group.
  int counts[3] = {0, 0, 0};
  for (const ProcedureRow& row : procedure_table()) {
    if (vehicle.contains(row.topic)) {
      ++counts[0];
    } else if (road.contains(row.topic)) {
      ++counts[1];
    } else if (network.contains(row.topic)) {
      ++counts[2];
    } else {
      // This failure is non-fatal, so the loop goes on and one run reports every row with an
      // unlisted topic.
      ADD_FAILURE() << row.key << " has an unknown topic " << row.topic;
    }
  }
  EXPECT_EQ(counts[0], 27);
  EXPECT_EQ(counts[1], 34);
  EXPECT_EQ(counts[2], 16);
}

// Every optional input of the model with its default, as "key symbol repr".
TEST(ProcedureTable, DefaultsAreExactlyTheseValues) {
  // Values are compared as repr text, which keeps kinds apart: 1 is not 1.0, and strings carry
  // their quotes, as in 'rear'. Comparing whole sets catches a missing default as well as an
  // unexpected one.
  const std::set<std::string> expected{
      "transport_acceleration_under_power rho 1.2",
      "transport_acceleration_under_power f_r 0.015",
      "transport_acceleration_under_power G 0.0",
      "transport_acceleration_under_power eta 1.0",
      "transport_acceleration_under_power gamma 1.0",
      "transport_braking_with_air_resistance rho 1.2",
      "transport_braking_with_air_resistance f_r 0.01",
      "transport_braking_with_air_resistance G 0.0",
      "transport_braking_with_air_resistance eta 1.0",
      "transport_braking_with_air_resistance gamma 1.04",
      "transport_braking_with_air_resistance v2 0.0",
      "transport_clothoid_coordinates s None",
      "transport_coast_down rho 1.2",
      "transport_coast_down f_r 0.012",
      "transport_coast_down G 0.0",
      "transport_coast_down gamma 1.0",
      "transport_crest_curve_length h1 1.08",
      "transport_crest_curve_length h2 0.6",
      "transport_crest_curve_sight_distance h1 1.08",
      "transport_crest_curve_sight_distance h2 0.6",
      "transport_fastest_route directed False",
      "transport_fifo_queue_simulation c 1",
      "transport_gap_acceptance_capacity model 'harders'",
      "transport_gravity_model deterrence 'exponential'",
      "transport_headway_probability tau 0.0",
      "transport_impact_speed G 0.0",
      "transport_logit_from_attributes asc None",
      "transport_rail_station_headway s_m 0.0",
      "transport_rollover_threshold e 0.0",
      "transport_simplified_curve_formula v None",
      "transport_simplified_curve_formula R None",
      "transport_skid_speed G 0.0",
      "transport_speed_reduction_distance G 0.0",
      "transport_stopping_sight_distance f None",
      "transport_stopping_sight_distance a None",
      "transport_stopping_sight_distance G 0.0",
      "transport_top_speed rho 1.2",
      "transport_top_speed f_r 0.015",
      "transport_top_speed G 0.0",
      "transport_top_speed eta 1.0",
      "transport_traction_limited_acceleration f_r 0.0",
      "transport_traction_limited_acceleration drive 'rear'",
      "transport_train_acceleration G 0.0",
      "transport_train_acceleration gamma 1.08",
      "transport_train_braking_distance G 0.0",
      "transport_train_braking_distance gamma 1.06",
      "transport_train_braking_distance v2 0.0",
      "transport_travel_time_skim directed False",
      "transport_trip_generation_regression x_new None",
      "transport_vehicle_resistance rho 1.2",
      "transport_vehicle_resistance f_r 0.015",
      "transport_vehicle_resistance G 0.0",
      "transport_yellow_change_interval G 0.0",
  };
  std::set<std::string> actual;
  for (const ProcedureRow& row : procedure_table()) {
    for (const ProcedureInput& input : row.inputs) {
      if (input.required()) continue;
      actual.insert(std::string(row.key) + " " + std::string(input.symbol) + " " +
                    qv::value_repr(input.make_default()));
    }
  }
  EXPECT_EQ(actual, expected);
}

TEST(ProcedureTable, DefaultsHaveTheirOwnKinds) {
  // Inputs are picked by position below, so inserting or reordering inputs in these rows means
  // updating the indexes.
  const ProcedureRow* fifo = find_procedure_row("transport_fifo_queue_simulation");
  // ASSERT rather than EXPECT, because the test must stop here before a null row is dereferenced.
  ASSERT_NE(fifo, nullptr);
  EXPECT_TRUE(fifo->inputs[2].make_default().is(Kind::Int));  // Int 1, never Float 1.0
  const ProcedureRow* top = find_procedure_row("transport_top_speed");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->inputs[7].make_default().is(Kind::Float));  // eta: Float 1.0, never Int 1
  EXPECT_EQ(top->inputs[7].make_default().as_float(), 1.0);
  const ProcedureRow* route = find_procedure_row("transport_fastest_route");
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->inputs[4].make_default().is(Kind::Bool));
}

TEST(ProcedureTable, StrDefaultsAreNewValuesEachTime) {
  const ProcedureRow* row = find_procedure_row("transport_traction_limited_acceleration");
  ASSERT_NE(row, nullptr);
  const ProcedureInput& drive = row->inputs.back();
  PyValue first = drive.make_default();
  PyValue second = drive.make_default();
  ASSERT_TRUE(first.is(Kind::Str));
  // Both values are still alive here, so different addresses prove two separate objects rather
  // than one reused allocation.
  EXPECT_NE(first.object(), second.object());
  EXPECT_EQ(qv::str_view(first), "rear");
  // A count of one means first is the sole owner; a string also held by the table or a cache would
  // show more.
  EXPECT_EQ(first.refcount(), 1u);
}

TEST(ProcedureTable, InputOrderFollowsTheCallOrder) {
  const ProcedureRow* row = find_procedure_row("transport_train_braking_distance");
  ASSERT_NE(row, nullptr);
  std::string symbols;
  // Required inputs are written plain and optional ones with a question mark, so a single string
  // checks both the order and which inputs may be omitted.
  for (const ProcedureInput& input : row->inputs)
    symbols += std::string(input.symbol) + (input.required() ? " " : "? ");
  EXPECT_EQ(symbols, "m v1 F_b A B C G? gamma? v2? ");
}

TEST(ProcedureTable, LookupMatchesExactBytesOnly) {
  EXPECT_NE(find_procedure_row("transport_braking_distance"), nullptr);
  // These cover wrong case, trailing and leading spaces, a bare prefix, the empty key and an
  // unknown name.
  for (const char* key : {"Transport_braking_distance", "transport_braking_distance ", " transport_braking_distance",
                          "transport_braking", "", "transport_zzz"}) {
    EXPECT_EQ(find_procedure_row(key), nullptr) << key;
  }
  // The explicit length 27 takes in the 26 characters of the key plus the NUL. Built from a plain
  // C string, the view would end at the NUL and match the real key.
  EXPECT_EQ(find_procedure_row(std::string_view("transport_braking_distance\0", 27)), nullptr);
  // Comparing addresses shows that lookup returns the table's own row, not a copy, and that every
  // key finds itself.
  for (const ProcedureRow& row : procedure_table()) EXPECT_EQ(find_procedure_row(row.key), &row);
}

// Returns its arguments swapped, so the result shows which argument arrived in which parameter.
ValueResult two_argument_procedure(PyValue a, PyValue b) { return qv::new_tuple_value({std::move(b), std::move(a)}); }

TEST(ProcedureTable, BindingPassesArgumentsInRowOrder) {
  constexpr ProcedureBinding binding = bind_procedure<two_argument_procedure>();
  EXPECT_EQ(binding.arity, 2u);
  // With 1 passed as a and 'two' as b, the swapped tuple is ('two', 1); a binding that reversed
  // the arguments would give (1, 'two').
  ProcedureArgs args{PyValue::integer(1), qv::new_str_value("two")};
  ValueResult result = binding.call(args);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(qv::value_repr(*result), "('two', 1)");
}

TEST(ProcedureTable, BoundFunctionsTakeOneParameterPerInput) {
  for (const ProcedureRow& row : procedure_table()) {
    // Arity is compared only for rows that have a bound function; a null call is skipped.
    if (row.procedure.call != nullptr) {
      EXPECT_EQ(row.procedure.arity, row.inputs.size()) << row.key;
    }
  }
}

}  // namespace
}  // namespace transport
