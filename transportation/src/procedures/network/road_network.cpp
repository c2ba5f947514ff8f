#include "procedures/network/road_network.h"

#include <optional>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/methods.h"
#include "py/repr.h"

namespace transport {

namespace {

// Keeps the link (t, L) from x to y unless a link at least as fast is there.
PyStatus offer_link(const PyValue& network, const PyValue& x, const PyValue& y, const PyValue& t, const PyValue& L) {
  PROC_TRY(PyValue from_x, setdefault_empty_dict(network, x));
  PROC_TRY(PyValue unused, setdefault_empty_dict(network, y));
  (void)unused;
  std::optional<PyValue> known = qv::dict_lookup(from_x, y);
  bool faster = !known;
  if (!faster) {
    PROC_TRY(PyValue known_time, qv::value_getitem(*known, PyValue::integer(0)));
    PROC_TRY(faster, value_lt(t, known_time));
  }
  if (!faster) return qv::ok_status();
  return qv::py_set_item(from_x, y, qv::new_tuple_value({t, L}));
}

}  // namespace

ValueResult read_flag(PyValue x) {
  if (x.is(Kind::Bool)) return x;
  PyValue text = qv::new_str_value(qv::value_str(x));
  PROC_TRY(PyValue stripped, qv::call_method(text, "strip", {}));
  PROC_TRY(PyValue lowered, qv::call_method(stripped, "lower", {}));
  const PyValue yes_words =
      qv::new_tuple_value({qv::new_str_value("true"), qv::new_str_value("yes"), qv::new_str_value("1")});
  PROC_TRY(PyValue is_yes, qv::value_contains(yes_words, lowered));
  return PyValue::boolean(qv::py_truth(is_yes));
}

ValueResult parse_road_network(const PyValue& roads, const PyValue& speeds, const PyValue& directed) {
  PROC_TRY(bool shaped, is_list_of_triples(roads));
  PROC_CHECK(require(shaped, "give every road with its length: 'A-B 2.5' (km)"));
  PROC_TRY(PyValue speed_list, read_number_list("speeds", speeds, PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue speed_count, qv::value_len(speed_list));
  PROC_TRY(PyValue road_count, qv::value_len(roads));
  PROC_CHECK(require(value_eq(speed_count, road_count), "give one speed for every road, in the same order"));

  PyValue network = qv::new_dict_value({});
  // zip(roads, speed_list) of two Lists of one length, read pair by pair.
  PROC_TRY(qv::ValueVec road_items, qv::value_iter_collect(roads));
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
    PROC_TRY(PyValue t, py_div(minutes_km, speed_items[i]));
    PROC_CHECK(offer_link(network, a, b, t, L));
    if (!qv::py_truth(directed)) PROC_CHECK(offer_link(network, b, a, t, L));
  }
  return network;
}

}  // namespace transport
