/*
 * Loads each trip's whole demand onto the fastest path between its ends and totals the vehicle
 * hours. Travel times stay as given, so the load on a link does not affect later trips. After the
 * shape checks one of two routes runs: plain text and Float input goes through native records and
 * an array of doubles, anything else through runtime dicts, sets and tuples. Both follow the same
 * order of checks, with the same messages, and the native route counts work steps explicitly to
 * match the operators, so a change to one route must be repeated in the other.
 */
#include "procedures/network/assignment.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/network/sequences.h"
#include "procedures/network/shortest_paths.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/arith.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/methods.h"
#include "pyfmt/format.h"

namespace transport {

namespace {

// The adjacency of the links as given, each link (time, 0.0): the shape the
// path search reads, with no lengths to carry.
ValueResult link_adjacency(const qv::ValueVec& links) {
  PyValue adjacency = qv::new_dict_value({});
  // Holds the ordered pairs met so far. Direction matters: A-B and B-A are two different links and
  // may both be listed.
  PROC_TRY(PyValue seen, qv::builtin_set(qv::new_list_value({})));
  for (const PyValue& link : links) {
    PROC_TRY(qv::ValueVec parts, unpack(link, 3));
    const PyValue& a = parts[0];
    const PyValue& b = parts[1];
    PROC_TRY(bool positive_time, value_lt(PyValue::integer(0), parts[2]));
    PROC_CHECK(require(positive_time, "travel times must be positive"));
    PyValue pair = qv::new_tuple_value({a, b});
    PROC_TRY(PyValue listed, qv::value_contains(seen, pair));
    // A link from a place to itself is refused here too, under the same message as a duplicate.
    const bool new_link = !qv::py_truth(listed) && !value_eq(a, b);
    PROC_CHECK(require(new_link, "each one-way link may be listed once"));
    const PyValue add_args[] = {pair};
    PROC_TRY(PyValue added, qv::call_method(seen, "add", add_args));
    (void)added;
    PROC_TRY(PyValue from_a, setdefault_empty_dict(adjacency, a));
    PROC_CHECK(qv::py_set_item(from_a, b, qv::new_tuple_value({parts[2], PyValue::floating(0.0)})));
    // The end place gets an entry even if no link leaves it; otherwise a trip to a place with only
    // incoming links would be refused as outside the network.
    PROC_TRY(PyValue from_b, setdefault_empty_dict(adjacency, b));
    (void)from_b;
  }
  return adjacency;
}

// Whether o and d are two different places of the adjacency.
PyResult<bool> joins_two_places(const PyValue& adjacency, const PyValue& o, const PyValue& d) {
  // Membership of both places is settled before they are compared, so an unknown place gives false
  // and not a lookup error.
  PROC_TRY(PyValue has_o, qv::value_contains(adjacency, o));
  if (!qv::py_truth(has_o)) return false;
  PROC_TRY(PyValue has_d, qv::value_contains(adjacency, d));
  if (!qv::py_truth(has_d)) return false;
  return !value_eq(o, d);
}

// The message reads, for instance, "D cannot be reached from A". If formatting either name fails,
// that error is returned in place of the message.
PyError unreachable(const PyValue& o, const PyValue& d) {
  PyResult<std::string> d_text = qv::format_value(d, "");
  if (!d_text.ok()) return std::move(d_text).error();
  PyResult<std::string> o_text = qv::format_value(o, "");
  if (!o_text.ok()) return std::move(o_text).error();
  return PyError::value(*d_text + " cannot be reached from " + *o_text);
}

// Adds the demand q to every link of the fastest path from o to d.
PyStatus load_trip(const PyValue& adjacency, const PathSearches& searches, const PyValue& flow,
                   const qv::ValueVec& trip) {
  const PyValue& o = trip[0];
  const PyValue& d = trip[1];
  const PyValue& q = trip[2];
  // A demand of zero is accepted, but its pair must still be two known places joined by a path.
  PROC_TRY(bool non_negative, value_le(PyValue::integer(0), q));
  PROC_CHECK(require(non_negative, "demands must not be negative"));
  PROC_TRY(bool joins, joins_two_places(adjacency, o, d));
  PROC_CHECK(require(joins, "every trip pair must join two different places of the network"));
  PROC_TRY(PyValue best, searches.from(o));
  PROC_TRY(PyValue reached, qv::value_contains(best, d));
  if (!qv::py_truth(reached)) return unreachable(o, d);
  PROC_TRY(PyValue record, qv::value_getitem(best, d));
  // Entry 2 of a search record is the path, the sequence of places from o to d.
  PROC_TRY(PyValue path, qv::value_getitem(record, PyValue::integer(2)));
  PROC_TRY(PyValue rest, qv::value_slice(path, 1, std::nullopt));
  // Pairing the path with itself shifted by one gives its links: A, B, D becomes (A, B), (B, D).
  // These tuples have the form of the keys of flow.
  PROC_TRY(PyValue steps, qv::builtin_zip(path, rest));
  PROC_TRY(qv::ValueVec step_items, qv::value_iter_collect(steps));
  for (const PyValue& step : step_items) {
    // The lookup relies on the caller having entered every link with a zero flow beforehand.
    PROC_TRY(PyValue current, qv::value_getitem(flow, step));
    PROC_TRY(PyValue loaded, qv::value_iadd(current, q));
    PROC_CHECK(qv::py_set_item(flow, step, loaded));
  }
  return qv::ok_status();
}

// Whether every link is a Tuple or List (Str, Str, finite Float) and every
// trip one (Str, Str, Float): the assignment then runs on native records,
// where the path search needs finite times.
bool plain_links_and_trips(const qv::ValueVec& links, const qv::ValueVec& trips) {
  // One unsuitable link or trip sends the whole input to the general route; the two are never
  // mixed. Only the times must be finite, not the demands.
  for (const PyValue& link : links) {
    const qv::ValueVec* parts = str_str_float(link);
    if (parts == nullptr || !std::isfinite((*parts)[2].as_float())) return false;
  }
  for (const PyValue& trip : trips) {
    if (str_str_float(trip) == nullptr) return false;
  }
  return true;
}

// The links in native records, with the input position of every link.
struct PlainLinks {
  // The two members are kept in step: positions[p][k] is the input index of the link
  // places()[p].links[k].
  PlainNetwork network;
  std::vector<std::vector<std::uint32_t>> positions;  // of each place's links, in their order
};

// link_adjacency on plain links, step for step.
PyResult<PlainLinks> plain_link_adjacency(const qv::ValueVec& links) {
  PlainLinks read;
  std::vector<PlainNetwork::Place>& places = read.network.places();
  // Each link brings in at most two new places.
  places.reserve(2 * links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    // The pointer is dereferenced without a test because plain_links_and_trips has already
    // accepted every link.
    const qv::ValueVec& parts = *str_str_float(links[i]);
    const double time = parts[2].as_float();
    // Stands for the work step of the comparison made by the general route at this point.
    PROC_CHECK(counted_step());
    PROC_CHECK(require(0.0 < time, "travel times must be positive"));
    const std::optional<std::uint32_t> known_a = read.network.find(qv::str_view(parts[0]));
    const std::optional<std::uint32_t> known_b = read.network.find(qv::str_view(parts[1]));
    bool listed = false;
    // A link can have been listed before only if both its ends are already known, so a new place
    // skips the scan.
    if (known_a && known_b) {
      for (const PlainNetwork::Link& link : places[*known_a].links) listed = listed || link.to == *known_b;
    }
    const bool new_link = !listed && qv::str_view(parts[0]) != qv::str_view(parts[1]);
    PROC_CHECK(require(new_link, "each one-way link may be listed once"));
    // setdefault(a), then setdefault(b): a new place joins the end.
    const std::uint32_t a = known_a ? *known_a : read.network.place_of(parts[0]);
    // Adding a cannot have made the earlier lookup of b stale, since the two names were just found
    // to differ.
    const std::uint32_t b = known_b ? *known_b : read.network.place_of(parts[1]);
    // Must follow the adding of both places, so that there is a list of positions for a when it is
    // indexed below.
    read.positions.resize(places.size());
    places[a].links.push_back(PlainNetwork::Link{b, time, 0.0});
    read.positions[a].push_back(static_cast<std::uint32_t>(i));
  }
  return read;
}

// The input position of the link from x to y.
std::uint32_t link_position(const PlainLinks& read, std::uint32_t x, std::uint32_t y) {
  // Requires that the link exists, as the scan has no end test. Consecutive places of a found path
  // meet this, and since duplicates are refused the match is the only one.
  const std::vector<PlainNetwork::Link>& links = read.network.places()[x].links;
  std::size_t k = 0;
  while (links[k].to != y) ++k;
  return read.positions[x][k];
}

// The assignment on plain links and trips, step for step as on runtime
// values: the flows are doubles, one per link in input order.
ValueResult plain_assignment(const qv::ValueVec& links, const qv::ValueVec& trips) {
  PROC_TRY(PlainLinks read, plain_link_adjacency(links));
  std::vector<double> flow(links.size(), 0.0);
  // One search object serves all trips; reached and path are read after the run for that trip's
  // origin and before the next run.
  PlainSearch search(read.network);
  for (const PyValue& trip : trips) {
    const qv::ValueVec& parts = *str_str_float(trip);
    const PyValue& o = parts[0];
    const PyValue& d = parts[1];
    const double q = parts[2].as_float();
    PROC_CHECK(counted_step());
    PROC_CHECK(require(0.0 <= q, "demands must not be negative"));
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    // from and to keep their placeholder 0 when a place is unknown; joins then stays false and the
    // check below returns before they are used.
    bool joins = false;
    if (const std::optional<std::uint32_t> found_o = read.network.find(qv::str_view(o))) {
      if (const std::optional<std::uint32_t> found_d = read.network.find(qv::str_view(d))) {
        from = *found_o;
        to = *found_d;
        joins = from != to;
      }
    }
    PROC_CHECK(require(joins, "every trip pair must join two different places of the network"));
    PROC_CHECK(search.run(from));
    if (!search.reached(to)) return unreachable(o, d);
    const std::span<const std::uint32_t> path = search.path(to);
    // Starts at the second place, so each round covers the link from path[k - 1] to path[k]; a
    // path of n places loads n - 1 links.
    for (std::size_t k = 1; k < path.size(); ++k) {
      const std::uint32_t position = link_position(read, path[k - 1], path[k]);
      PROC_CHECK(counted_step());
      flow[position] += q;
    }
  }

  qv::ValueVec flow_items;
  flow_items.reserve(links.size());
  for (const double link_flow : flow) flow_items.push_back(PyValue::floating(link_flow));
  PyValue flows = qv::new_list_value(std::move(flow_items));
  qv::ValueVec minutes_loaded;
  minutes_loaded.reserve(links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    PROC_CHECK(counted_step());
    // Demand of 500 over links of 4 and 6 minutes gives 2000 + 3000 = 5000 vehicle minutes, and
    // the division by 60 below makes that 83.33 vehicle hours.
    minutes_loaded.push_back(PyValue::floating(flow[i] * (*str_str_float(links[i]))[2].as_float()));
  }
  PROC_TRY(PyValue vehicle_minutes, fsum_of(std::move(minutes_loaded)));
  PROC_TRY(PyValue vht, py_div(vehicle_minutes, PyValue::integer(60)));
  PROC_TRY(PyValue flows_out, round_result(flows));
  PROC_TRY(PyValue vht_out, round_result(vht));
  return outputs({{"flows", flows_out}, {"VHT", vht_out}});
}

}  // namespace

ValueResult transport_all_or_nothing_assignment(PyValue network, PyValue od) {
  // The shapes are checked before anything is read: the list access and the unpacking into three
  // parts further down depend on them.
  PROC_TRY(bool links_shaped, is_list_of_triples(network));
  PROC_CHECK(require(links_shaped, "give every link with its travel time: 'A-B 4' (min)"));
  PROC_TRY(bool trips_shaped, is_list_of_triples(od));
  PROC_CHECK(require(trips_shaped, "give every trip pair with its demand: 'A-D 500'"));
  if (plain_links_and_trips(list_items(network), list_items(od))) {
    return plain_assignment(list_items(network), list_items(od));
  }

  PROC_TRY(qv::ValueVec links, qv::value_iter_collect(network));
  // Building the adjacency first also rejects duplicate links, so the keys entered in the flow
  // dict below are distinct.
  PROC_TRY(PyValue adjacency, link_adjacency(links));
  qv::PairVec zero_flows;
  zero_flows.reserve(links.size());
  for (const PyValue& link : links) {
    PROC_TRY(qv::ValueVec parts, unpack(link, 3));
    zero_flows.emplace_back(qv::new_tuple_value({parts[0], parts[1]}), PyValue::floating(0.0));
  }
  PyValue flow = qv::new_dict_value(std::move(zero_flows));

  PROC_TRY(qv::ValueVec trips, qv::value_iter_collect(od));
  const PathSearches searches(adjacency);
  for (const PyValue& trip : trips) {
    PROC_TRY(qv::ValueVec parts, unpack(trip, 3));
    PROC_CHECK(load_trip(adjacency, searches, flow, parts));
  }

  qv::ValueVec flow_items;
  flow_items.reserve(links.size());
  // Flows are read back by walking the links, which gives the output in input order whatever order
  // the trips loaded them in.
  for (const PyValue& link : links) {
    PROC_TRY(qv::ValueVec parts, unpack(link, 3));
    PROC_TRY(PyValue link_flow, qv::value_getitem(flow, qv::new_tuple_value({parts[0], parts[1]})));
    flow_items.push_back(std::move(link_flow));
  }
  PyValue flows = qv::new_list_value(std::move(flow_items));

  // flows has one entry per link in the order of network, so the pairing matches each flow with
  // its own travel time.
  PROC_TRY(qv::ValueVec minutes_loaded,
           zip_map(flows, network, [](const PyValue& link_flow, const PyValue& link) -> ValueResult {
             PROC_TRY(PyValue time, qv::value_getitem(link, PyValue::integer(2)));
             return py_mul(link_flow, time);
           }));
  PROC_TRY(PyValue vehicle_minutes, fsum_of(std::move(minutes_loaded)));
  PROC_TRY(PyValue vht, py_div(vehicle_minutes, PyValue::integer(60)));
  PROC_TRY(PyValue flows_out, round_result(flows));
  PROC_TRY(PyValue vht_out, round_result(vht));
  return outputs({{"flows", flows_out}, {"VHT", vht_out}});
}

}  // namespace transport
