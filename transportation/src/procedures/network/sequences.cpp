/*
 * Small steps shared by the network procedures: checking and unpacking edge-like items, copying
 * rows, filling nested Dicts and summing terms. They keep no state between calls.
 */
#include "procedures/network/sequences.h"

#include <optional>

#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"

namespace transport {

PyResult<qv::ValueVec> unpack(const PyValue& value, std::size_t count) {
  PROC_TRY(qv::ValueVec items, qv::value_iter_collect(value));
  if (items.size() != count) return PyError::value("unpack");
  return items;
}

PyResult<bool> is_list_of_triples(const PyValue& value) {
  // An empty List is refused along with other kinds of value, so callers can count on at least one
  // item.
  if (!value.is(Kind::List) || !qv::py_truth(value)) return false;
  // Read in place: taking a length changes no List.
  const qv::ValueVec& items = value.payload<qv::ListObject>().items;
  bool all_three = true;
  for (const PyValue& item : items) {
    std::size_t size = 0;
    if (item.is(Kind::Tuple)) {
      size = item.payload<qv::TupleObject>().items.size();
    } else if (item.is(Kind::List)) {
      size = item.payload<qv::ListObject>().items.size();
    } else {
      // Taking a length can fail, and that error must win over a wrong size found earlier. This is
      // why the loop only notes a mismatch and carries on.
      PROC_TRY(PyValue length, qv::value_len(item));
      if (!qv::value_eq(length, PyValue::integer(3))) all_three = false;
      continue;
    }
    if (size != 3) all_three = false;
  }
  return all_three;
}

// The result points into the value's own storage, so it is good only while that value lives
// unchanged.
const qv::ValueVec* str_str_float(const PyValue& value) {
  const qv::ValueVec* parts = nullptr;
  if (value.is(Kind::Tuple)) parts = &value.payload<qv::TupleObject>().items;
  if (value.is(Kind::List)) parts = &value.payload<qv::ListObject>().items;
  if (parts == nullptr || parts->size() != 3) return nullptr;
  if (!(*parts)[0].is(Kind::Str) || !(*parts)[1].is(Kind::Str) || !(*parts)[2].is(Kind::Float)) return nullptr;
  return parts;
}

PyResult<qv::ValueVec> copied_rows(const PyValue& matrix) {
  PROC_TRY(qv::ValueVec rows, qv::value_iter_collect(matrix));
  for (PyValue& row : rows) {
    PROC_TRY(PyValue copy, qv::value_slice(row, std::nullopt, std::nullopt));
    row = std::move(copy);
  }
  return rows;
}

ValueResult setdefault_empty_dict(const PyValue& dict, const PyValue& key) {
  if (std::optional<PyValue> found = qv::dict_lookup(dict, key)) return std::move(*found);
  PyValue links = qv::new_dict_value({});
  PROC_CHECK(qv::py_set_item(dict, key, links));
  // The Dict returned is the one stored under the key; offer_link depends on this when it writes
  // links into it.
  return links;
}

ValueResult fsum_of(qv::ValueVec terms) { return qv::math_fsum(qv::new_list_value(std::move(terms))); }

}  // namespace transport
