#pragma once
// Shapes of the list inputs the network procedures read item by item.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "procedures/convention.h"
#include "py/arith.h"
#include "py/containers.h"

namespace transport {

// The items of a List, Tuple, Set or Dict (its keys), as `a, b, c = value`
// unpacks them; the Value error "unpack" when their count is not `count`.
PyResult<qv::ValueVec> unpack(const PyValue& value, std::size_t count);

// Whether the value is a non-empty List whose every item has exactly three
// parts: the shape of edges written with a number on each. The length of
// every item is taken before any is tested.
PyResult<bool> is_list_of_triples(const PyValue& value);

// The three parts of a Tuple or List (Str, Str, Float), the shape of an edge
// with its number as the dispatcher hands it on; null for any other value.
const qv::ValueVec* str_str_float(const PyValue& value);

// The work step of one counted operation that a native form computes on
// doubles in place of the runtime's operator: the work limit's error when
// the step goes past it, as the operator would give.
inline PyStatus counted_step() {
  if (qv::operation_step_refused()) [[unlikely]] return qv::work_limit_error();
  return qv::ok_status();
}

// A full-slice copy of every row of a matrix, in order: rows of our own that
// may be changed without touching the caller's.
PyResult<qv::ValueVec> copied_rows(const PyValue& matrix);

// op(x, y) for every pair (x, y) of zip(a, b), in order; the first error of
// op, or of the pairing, is returned.
// The pairs are read as zip reads them (a's items, then b's, up to the
// shorter), without making the pair Tuples.
template <class Op>
PyResult<qv::ValueVec> zip_map(const PyValue& a, const PyValue& b, Op op) {
  PROC_TRY(qv::ValueVec first, qv::value_iter_collect(a));
  PROC_TRY(qv::ValueVec second, qv::value_iter_collect(b));
  const std::size_t pairs = std::min(first.size(), second.size());
  qv::ValueVec results;
  results.reserve(pairs);
  for (std::size_t k = 0; k < pairs; ++k) {
    PROC_TRY(PyValue result, op(first[k], second[k]));
    results.push_back(std::move(result));
  }
  return results;
}

// dict.setdefault(key, {}) on a Dict of our own: the value of the key, or a
// new empty Dict stored under it (made only when the key is new).
ValueResult setdefault_empty_dict(const PyValue& dict, const PyValue& key);

// The exactly rounded sum (math.fsum) of the terms, 0.0 for none.
ValueResult fsum_of(qv::ValueVec terms);

}  // namespace transport
