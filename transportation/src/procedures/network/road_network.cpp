/*
 * Turns road triples and a parallel list of speeds into the links that path searches run on. A
 * road becomes a travel time in minutes and is offered in one direction, or in both when the roads
 * are two-way; a slower parallel road does not displace a faster one. One builder fills a Dict of
 * runtime values and the other native records, with the same checks and counted steps in the same
 * order, so a change to one belongs in the other. The shape and speed checks come first and are
 * shared.
 */
#include "procedures/network/road_network.h"

#include <optional>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/runtime_ops.h"
#include "py/arith.h"
#include "py/containers.h"
#include "py/methods.h"
#include "py/repr.h"

namespace transport {

namespace {

// Keeps the link (t, L) from x to y unless a link at least as fast is there.
PyStatus offer_link(const PyValue& network, const PyValue& x, const PyValue& y, const PyValue& t, const PyValue& L) {
  PROC_TRY(PyValue from_x, setdefault_empty_dict(network, x));
  // The far end gets an entry even if no road leaves it; otherwise the end of a one-way road would
  // not count as a place on the network.
  PROC_TRY(PyValue unused, setdefault_empty_dict(network, y));
  (void)unused;
  std::optional<PyValue> known = qv::dict_lookup(from_x, y);
  bool faster = !known;
  if (!faster) {
    PROC_TRY(PyValue known_time, qv::value_getitem(*known, PyValue::integer(0)));
    // The comparison is strict, so of two equally fast roads the first one stays, together with
    // its length.
    PROC_TRY(faster, value_lt(t, known_time));
  }
  if (!faster) return qv::ok_status();
  return qv::py_set_item(from_x, y, qv::new_tuple_value({t, L}));
}

}  // namespace

ValueResult read_flag(PyValue x) {
  if (x.is(Kind::Bool)) return x;
  // Working on the text lets other kinds of value serve as flags: " Yes " becomes "yes" and is
  // true, while "on" is false.
  PyValue text = qv::new_str_value(qv::value_str(x));
  PROC_TRY(PyValue stripped, qv::call_method(text, "strip", {}));
  PROC_TRY(PyValue lowered, qv::call_method(stripped, "lower", {}));
  const PyValue yes_words =
      qv::new_tuple_value({qv::new_str_value("true"), qv::new_str_value("yes"), qv::new_str_value("1")});
  PROC_TRY(PyValue is_yes, qv::value_contains(yes_words, lowered));
  return PyValue::boolean(qv::py_truth(is_yes));
}

namespace {

// The speeds read, once the roads and speeds have the shapes a network needs.
ValueResult checked_speed_list(const PyValue& roads, const PyValue& speeds) {
  PROC_TRY(bool shaped, is_list_of_triples(roads));
  PROC_CHECK(require(shaped, "give every road with its length: 'A-B 2.5' (km)"));
  // No length is asked of the reader, so a wrong number of speeds meets the clearer message below.
  PROC_TRY(PyValue speed_list, read_number_list("speeds", speeds, PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue speed_count, qv::value_len(speed_list));
  PROC_TRY(PyValue road_count, qv::value_len(roads));
  PROC_CHECK(require(value_eq(speed_count, road_count), "give one speed for every road, in the same order"));
  return speed_list;
}

// Builds the Dict form. The roads are checked one at a time, so the first unusable road decides
// the error.
ValueResult network_dict(const PyValue& roads, const PyValue& speed_list, const PyValue& directed) {
  PyValue network = qv::new_dict_value({});
  // zip(roads, speed_list) of two Lists of one length, read pair by pair.
  PROC_TRY(qv::ValueVec road_items, qv::value_iter_collect(roads));
  // Refers to the items inside speed_list, which the caller keeps alive throughout the loop.
  const qv::ValueVec& speed_items = list_items(speed_list);
  for (std::size_t i = 0; i < road_items.size(); ++i) {
    PROC_TRY(qv::ValueVec road, unpack(road_items[i], 3));
    const PyValue& a = road[0];
    const PyValue& b = road[1];
    const PyValue& L = road[2];
    PROC_TRY(bool positive_length, value_lt(PyValue::integer(0), L));
    PROC_CHECK(require(positive_length, "road lengths must be positive"));
    PROC_CHECK(require(!value_eq(a, b), "a road must join two different places"));
    PROC_TRY(PyValue minutes_km, py_mul(PyValue::floating(60.0), L));
    // Hours turned into minutes: 2.5 km at 50 km/h is 60 * 2.5 / 50 = 3 minutes.
    PROC_TRY(PyValue t, py_div(minutes_km, speed_items[i]));
    PROC_CHECK(offer_link(network, a, b, t, L));
    // A two-way road is offered again from its other end, with the same time and length.
    if (!qv::py_truth(directed)) PROC_CHECK(offer_link(network, b, a, t, L));
  }
  return network;
}

// Whether the roads are Tuples or Lists (Str, Str, Float) and the speeds
// Floats: the network then has a native form.
bool all_plain(const qv::ValueVec& roads, const qv::ValueVec& speeds) {
  for (const PyValue& road : roads) {
    if (str_str_float(road) == nullptr) return false;
  }
  for (const PyValue& speed : speeds) {
    // The reader refuses zero speeds; the runtime's division would answer them.
    if (!speed.is(Kind::Float) || speed.as_float() == 0.0) return false;
  }
  return true;
}

// offer_link on native records.
PyStatus offer_plain_link(PlainNetwork& network, std::uint32_t x, std::uint32_t y, double t, double length) {
  // The reference stays valid because no place is added while it is in use.
  std::vector<PlainNetwork::Link>& links = network.places()[x].links;
  for (PlainNetwork::Link& known : links) {
    if (known.to != y) continue;
    // The step of the time comparison, taken only when a link to y is already known, as in
    // offer_link.
    PROC_CHECK(counted_step());
    if (t < known.time) {
      known.time = t;
      known.length = length;
    }
    return qv::ok_status();
  }
  // One allocation for the few links most places have.
  if (links.capacity() == 0) links.reserve(4);
  links.push_back(PlainNetwork::Link{y, t, length});
  return qv::ok_status();
}

// network_dict on roads and speeds that all_plain accepts, step for step.
PyResult<PlainNetwork> plain_network(const qv::ValueVec& roads, const qv::ValueVec& speeds, bool directed) {
  PlainNetwork network;
  // A road names at most two new places, so this room is enough for the whole list.
  network.places().reserve(2 * roads.size());
  for (std::size_t i = 0; i < roads.size(); ++i) {
    const qv::ValueVec& road = *str_str_float(roads[i]);
    const double length = road[2].as_float();
    // The steps here stand for the length comparison, the multiplication and the division of
    // network_dict. Each is taken just before its operation, so that the work limit and the checks
    // fail in the same order.
    PROC_CHECK(counted_step());
    PROC_CHECK(require(0.0 < length, "road lengths must be positive"));
    PROC_CHECK(require(qv::str_view(road[0]) != qv::str_view(road[1]), "a road must join two different places"));
    PROC_CHECK(counted_step());
    const double minutes_km = 60.0 * length;
    PROC_CHECK(counted_step());
    const double t = minutes_km / speeds[i].as_float();
    // Places are looked up only after the road has passed its checks, first end before second,
    // which matches the order in which offer_link enters its keys.
    const std::uint32_t a = network.place_of(road[0]);
    const std::uint32_t b = network.place_of(road[1]);
    PROC_CHECK(offer_plain_link(network, a, b, t, length));
    if (!directed) PROC_CHECK(offer_plain_link(network, b, a, t, length));
  }
  return network;
}

}  // namespace

// Gives the Dict form whatever the inputs hold, for callers that need the runtime value itself.
ValueResult parse_road_network(const PyValue& roads, const PyValue& speeds, const PyValue& directed) {
  PROC_TRY(PyValue speed_list, checked_speed_list(roads, speeds));
  return network_dict(roads, speed_list, directed);
}

// Chooses the form of the network. Exactly one is filled: either plain holds the records and dict
// is None, or plain is empty and dict holds the network.
PyResult<RoadNetwork> read_road_network(const PyValue& roads, const PyValue& speeds, const PyValue& directed) {
  PROC_TRY(PyValue speed_list, checked_speed_list(roads, speeds));
  const qv::ValueVec& road_items = list_items(roads);
  const qv::ValueVec& speed_items = list_items(speed_list);
  if (all_plain(road_items, speed_items)) {
    PROC_TRY(PlainNetwork network, plain_network(road_items, speed_items, qv::py_truth(directed)));
    if (network.all_finite()) return RoadNetwork{std::move(network), PyValue::none()};
    // A link that is not finite, such as one whose 60 * length overflows, sends the network to the
    // Dict form. The finished records are converted rather than built again, so the steps are not
    // counted twice.
    return RoadNetwork{std::nullopt, network.to_dict()};
  }
  PROC_TRY(PyValue network, network_dict(roads, speed_list, directed));
  return RoadNetwork{std::nullopt, std::move(network)};
}

}  // namespace transport
