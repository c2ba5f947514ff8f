/*
 * Answers two questions on a road network: the times between all pairs of places, and the fastest
 * route between two named ones. Both procedures read the direction flag and the network first,
 * then search either the native records or the Dict, depending on the form the reader gave and,
 * for a route, on the kind of the place names. The two forms make their checks in the same order
 * with the same messages, so a change to one belongs in the other. Times and distances are rounded
 * only when they enter the result.
 */
#include "procedures/network/routes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// The flag is read before the roads, so an error in reading it comes ahead of errors in the roads
// or speeds.
PyResult<RoadNetwork> network_from(const PyValue& roads, const PyValue& speeds, PyValue directed) {
  PROC_TRY(PyValue one_way, read_flag(std::move(directed)));
  return read_road_network(roads, speeds, one_way);
}

// Goes through the runtime's own join, so the names may be any sequence that join accepts.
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
    // The first field of a place's record is its time. The lookup relies on the caller having
    // checked that the search reached all the places.
    PROC_TRY(PyValue record, qv::value_getitem(reached, place));
    PROC_TRY(PyValue time, qv::value_getitem(record, PyValue::integer(0)));
    PROC_TRY(PyValue rounded, round_result(time));
    row.push_back(std::move(rounded));
  }
  return qv::new_list_value(std::move(row));
}

// The names of the places, in that order, joined by the separator.
PyValue joined_names(std::string_view separator, const PlainNetwork& network, std::span<const std::uint32_t> places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The separator goes before each name but the first, so A, C, B with "-" gives "A-C-B".
    if (i > 0) text += separator;
    text += qv::str_view(network.places()[places[i]].key);
  }
  return qv::new_str_value(text);
}

// The skim on native records, step for step as on the Dict.
ValueResult plain_skim(const PlainNetwork& network) {
  const std::vector<PlainNetwork::Place>& places = network.places();
  // Indexes are sorted instead of the places themselves, because links refer to places by index
  // and would point elsewhere if the records moved.
  std::vector<std::uint32_t> order(places.size());
  for (std::uint32_t p = 0; p < order.size(); ++p) order[p] = p;
  // sorted() of the Str keys; no two are equal.
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    return qv::str_view(places[x].key).compare(qv::str_view(places[y].key)) < 0;
  });
  const auto place_count = static_cast<std::int64_t>(places.size());
  // Checked before the first search, since the work grows with a search from each place: 60 places
  // pass and 61 are refused.
  PROC_TRY(bool few_enough, value_le(PyValue::integer(place_count), PyValue::integer(kMostPlaces)));
  PROC_CHECK(require(few_enough, "at most 60 places"));

  qv::ValueVec times;
  times.reserve(order.size());
  // One search object serves all the origins; its times and reached count refer to the latest run.
  PlainSearch search(network);
  for (const std::uint32_t place : order) {
    PROC_CHECK(search.run(place));
    // The count includes the origin. With a single one-way road from A to B the search from A
    // reaches 2 places, but the one from B reaches only 1, so the skim is refused.
    PROC_CHECK(require(search.reached_count() == places.size(), "every place must be reachable from every other"));
    qv::ValueVec row;
    row.reserve(order.size());
    // Columns follow the same sorted order as rows, so row i, column j is the time from the i-th
    // to the j-th name in "places".
    for (const std::uint32_t to : order) {
      PROC_TRY(PyValue rounded, round_result(PyValue::floating(search.time(to))));
      row.push_back(std::move(rounded));
    }
    times.push_back(qv::new_list_value(std::move(row)));
  }
  return outputs({{"places", joined_names(", ", network, order)}, {"times", qv::new_list_value(std::move(times))}});
}

// The fastest route on native records between two Str places, step for step
// as on the Dict.
ValueResult plain_fastest_route(const PlainNetwork& network, const PyValue& origin, const PyValue& destination) {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  bool both_known = false;
  // The destination is looked up only once the origin is found, as in the Dict form, and either
  // one missing gives the same error.
  if (const std::optional<std::uint32_t> found_origin = network.find(qv::str_view(origin))) {
    if (const std::optional<std::uint32_t> found_destination = network.find(qv::str_view(destination))) {
      from = *found_origin;
      to = *found_destination;
      both_known = true;
    }
  }
  PROC_CHECK(require(both_known, "the origin and the destination must be places on the network"));
  PROC_CHECK(require(from != to, "the origin and the destination must differ"));

  PlainSearch search(network);
  PROC_CHECK(search.run(from));
  // Must come before the path, time and length are read, which have a meaning only for a place
  // that was reached.
  PROC_CHECK(require(search.reached(to), "the destination cannot be reached from the origin"));
  const PyValue route = joined_names("-", network, search.path(to));
  PROC_TRY(PyValue time, round_result(PyValue::floating(search.time(to))));
  PROC_TRY(PyValue distance, round_result(PyValue::floating(search.length(to))));
  return outputs({{"route", route}, {"time", time}, {"distance", distance}});
}

}  // namespace

// Sorts the places by name, searches from each in turn and gathers one row of rounded times per
// origin. It stops at the first origin from which some place cannot be reached.
ValueResult transport_travel_time_skim(PyValue roads, PyValue speeds, PyValue directed) {
  PROC_TRY(RoadNetwork read, network_from(roads, speeds, std::move(directed)));
  if (read.plain) return plain_skim(*read.plain);
  const PyValue& network = read.dict;
  PROC_TRY(PyValue places, qv::sorted_values(network, false));
  PROC_TRY(PyValue place_count, qv::value_len(places));
  PROC_TRY(bool few_enough, value_le(place_count, PyValue::integer(kMostPlaces)));
  PROC_CHECK(require(few_enough, "at most 60 places"));

  PROC_TRY(qv::ValueVec place_items, qv::value_iter_collect(places));
  PyValue times = qv::new_list_value({});
  // Built once for the network and asked again for each origin.
  const PathSearches searches(network);
  for (const PyValue& place : place_items) {
    PROC_TRY(PyValue reached, searches.from(place));
    PROC_TRY(PyValue reached_count, qv::value_len(reached));
    PROC_CHECK(require(value_eq(reached_count, place_count), "every place must be reachable from every other"));
    // Reached only when the search found as many places as the network has, so each lookup in
    // time_row finds a record.
    PROC_TRY(PyValue row, time_row(reached, place_items));
    PROC_CHECK(append_item(times, std::move(row)));
  }
  PROC_TRY(PyValue place_names, joined(", ", places));
  return outputs({{"places", place_names}, {"times", times}});
}

// Finds one route with a single search from the origin. Unknown places are refused first, then
// equal ones, and an unreachable destination only after the search.
ValueResult transport_fastest_route(PyValue roads, PyValue speeds, PyValue origin, PyValue destination,
                                    PyValue directed) {
  PROC_TRY(RoadNetwork read, network_from(roads, speeds, std::move(directed)));
  // The native lookup works on text, so both names must be Str; other kinds of value are left to
  // the Dict's own key lookup.
  if (read.plain && origin.is(Kind::Str) && destination.is(Kind::Str)) {
    return plain_fastest_route(*read.plain, origin, destination);
  }
  // Native records may have been read even though a name is not Str; they are then converted,
  // without reading the roads again.
  const PyValue network = read.plain ? read.plain->to_dict() : read.dict;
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
  // Of the four fields of a record, 0 is the time, 2 the places along the route and 3 the length;
  // field 1 is not needed here.
  PROC_TRY(qv::ValueVec fields, unpack(record, 4));
  PROC_TRY(PyValue route, joined("-", fields[2]));
  PROC_TRY(PyValue time, round_result(fields[0]));
  PROC_TRY(PyValue distance, round_result(fields[3]));
  return outputs({{"route", route}, {"time", time}, {"distance", distance}});
}

}  // namespace transport
