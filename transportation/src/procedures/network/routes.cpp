#include "procedures/network/routes.h"

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/network/road_network.h"
#include "procedures/network/sequences.h"
#include "procedures/network/shortest_paths.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/methods.h"

namespace transport {

namespace {

// The skim searches once per place; this bounds its cost.
constexpr std::int64_t kMostPlaces = 60;

ValueResult network_from(const PyValue& roads, const PyValue& speeds, PyValue directed) {
  PROC_TRY(PyValue one_way, read_flag(std::move(directed)));
  return parse_road_network(roads, speeds, one_way);
}

ValueResult joined(std::string_view separator, const PyValue& names) {
  const PyValue args[] = {names};
  return qv::call_method(qv::new_str_value(separator), "join", args);
}

// The rounded times from one place to every place, in the order of places;
// every place must have been reached.
ValueResult time_row(const PyValue& reached, const qv::ValueVec& places) {
  qv::ValueVec row;
  row.reserve(places.size());
  for (const PyValue& place : places) {
    PROC_TRY(PyValue record, qv::value_getitem(reached, place));
    PROC_TRY(PyValue time, qv::value_getitem(record, PyValue::integer(0)));
    PROC_TRY(PyValue rounded, round_result(time));
    row.push_back(std::move(rounded));
  }
  return qv::new_list_value(std::move(row));
}

}  // namespace

ValueResult transport_travel_time_skim(PyValue roads, PyValue speeds, PyValue directed) {
  PROC_TRY(PyValue network, network_from(roads, speeds, std::move(directed)));
  PROC_TRY(PyValue places, qv::sorted_values(network, false));
  PROC_TRY(PyValue place_count, qv::value_len(places));
  PROC_TRY(bool few_enough, value_le(place_count, PyValue::integer(kMostPlaces)));
  PROC_CHECK(require(few_enough, "at most 60 places"));

  PROC_TRY(qv::ValueVec place_items, qv::value_iter_collect(places));
  PyValue times = qv::new_list_value({});
  const PathSearches searches(network);
  for (const PyValue& place : place_items) {
    PROC_TRY(PyValue reached, searches.from(place));
    PROC_TRY(PyValue reached_count, qv::value_len(reached));
    PROC_CHECK(require(value_eq(reached_count, place_count), "every place must be reachable from every other"));
    PROC_TRY(PyValue row, time_row(reached, place_items));
    PROC_CHECK(append_item(times, std::move(row)));
  }
  PROC_TRY(PyValue place_names, joined(", ", places));
  return outputs({{"places", place_names}, {"times", times}});
}

ValueResult transport_fastest_route(PyValue roads, PyValue speeds, PyValue origin, PyValue destination,
                                    PyValue directed) {
  PROC_TRY(PyValue network, network_from(roads, speeds, std::move(directed)));
  PROC_TRY(PyValue origin_known, qv::value_contains(network, origin));
  bool both_known = qv::py_truth(origin_known);
  if (both_known) {
    PROC_TRY(PyValue destination_known, qv::value_contains(network, destination));
    both_known = qv::py_truth(destination_known);
  }
  PROC_CHECK(require(both_known, "the origin and the destination must be places on the network"));
  PROC_CHECK(require(!value_eq(origin, destination), "the origin and the destination must differ"));

  PROC_TRY(PyValue best, shortest_paths(network, origin));
  PROC_TRY(PyValue reached, qv::value_contains(best, destination));
  PROC_CHECK(require(reached, "the destination cannot be reached from the origin"));
  PROC_TRY(PyValue record, qv::value_getitem(best, destination));
  PROC_TRY(qv::ValueVec fields, unpack(record, 4));
  PROC_TRY(PyValue route, joined("-", fields[2]));
  PROC_TRY(PyValue time, round_result(fields[0]));
  PROC_TRY(PyValue distance, round_result(fields[3]));
  return outputs({{"route", route}, {"time", time}, {"distance", distance}});
}

}  // namespace transport
