#include "procedures/network/assignment.h"

#include <string>

#include "procedures/checks.h"
#include "procedures/network/sequences.h"
#include "procedures/network/shortest_paths.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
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
  PROC_TRY(PyValue seen, qv::builtin_set(qv::new_list_value({})));
  for (const PyValue& link : links) {
    PROC_TRY(qv::ValueVec parts, unpack(link, 3));
    const PyValue& a = parts[0];
    const PyValue& b = parts[1];
    PROC_TRY(bool positive_time, value_lt(PyValue::integer(0), parts[2]));
    PROC_CHECK(require(positive_time, "travel times must be positive"));
    PyValue pair = qv::new_tuple_value({a, b});
    PROC_TRY(PyValue listed, qv::value_contains(seen, pair));
    const bool new_link = !qv::py_truth(listed) && !value_eq(a, b);
    PROC_CHECK(require(new_link, "each one-way link may be listed once"));
    const PyValue add_args[] = {pair};
    PROC_TRY(PyValue added, qv::call_method(seen, "add", add_args));
    (void)added;
    PROC_TRY(PyValue from_a, setdefault_empty_dict(adjacency, a));
    PROC_CHECK(qv::py_set_item(from_a, b, qv::new_tuple_value({parts[2], PyValue::floating(0.0)})));
    PROC_TRY(PyValue from_b, setdefault_empty_dict(adjacency, b));
    (void)from_b;
  }
  return adjacency;
}

// Whether o and d are two different places of the adjacency.
PyResult<bool> joins_two_places(const PyValue& adjacency, const PyValue& o, const PyValue& d) {
  PROC_TRY(PyValue has_o, qv::value_contains(adjacency, o));
  if (!qv::py_truth(has_o)) return false;
  PROC_TRY(PyValue has_d, qv::value_contains(adjacency, d));
  if (!qv::py_truth(has_d)) return false;
  return !value_eq(o, d);
}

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
  PROC_TRY(bool non_negative, value_le(PyValue::integer(0), q));
  PROC_CHECK(require(non_negative, "demands must not be negative"));
  PROC_TRY(bool joins, joins_two_places(adjacency, o, d));
  PROC_CHECK(require(joins, "every trip pair must join two different places of the network"));
  PROC_TRY(PyValue best, searches.from(o));
  PROC_TRY(PyValue reached, qv::value_contains(best, d));
  if (!qv::py_truth(reached)) return unreachable(o, d);
  PROC_TRY(PyValue record, qv::value_getitem(best, d));
  PROC_TRY(PyValue path, qv::value_getitem(record, PyValue::integer(2)));
  PROC_TRY(PyValue rest, qv::value_slice(path, 1, std::nullopt));
  PROC_TRY(PyValue steps, qv::builtin_zip(path, rest));
  PROC_TRY(qv::ValueVec step_items, qv::value_iter_collect(steps));
  for (const PyValue& step : step_items) {
    PROC_TRY(PyValue current, qv::value_getitem(flow, step));
    PROC_TRY(PyValue loaded, qv::value_iadd(current, q));
    PROC_CHECK(qv::py_set_item(flow, step, loaded));
  }
  return qv::ok_status();
}

}  // namespace

ValueResult transport_all_or_nothing_assignment(PyValue network, PyValue od) {
  PROC_TRY(bool links_shaped, is_list_of_triples(network));
  PROC_CHECK(require(links_shaped, "give every link with its travel time: 'A-B 4' (min)"));
  PROC_TRY(bool trips_shaped, is_list_of_triples(od));
  PROC_CHECK(require(trips_shaped, "give every trip pair with its demand: 'A-D 500'"));

  PROC_TRY(qv::ValueVec links, qv::value_iter_collect(network));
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
  for (const PyValue& link : links) {
    PROC_TRY(qv::ValueVec parts, unpack(link, 3));
    PROC_TRY(PyValue link_flow, qv::value_getitem(flow, qv::new_tuple_value({parts[0], parts[1]})));
    flow_items.push_back(std::move(link_flow));
  }
  PyValue flows = qv::new_list_value(std::move(flow_items));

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
