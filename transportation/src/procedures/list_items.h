#pragma once
// The Lists a procedure made or read itself (a reader's result): their
// items without collecting a copy, their largest item, and appending.
#include <span>

#include "procedures/convention.h"
#include "py/compare.h"
#include "py/methods.h"

namespace transport {

inline const qv::ValueVec& list_items(const PyValue& list) { return list.payload<qv::ListObject>().items; }

// max(iterable): compared by value_lt, each comparison one work step; the
// first of equal items wins.
inline ValueResult largest_item(const PyValue& iterable) {
  return qv::builtin_minmax(std::span<const PyValue>(&iterable, 1), true);
}

// list.append(item), by the method call.
inline PyStatus append_item(const PyValue& list, PyValue item) {
  const PyValue argument[] = {std::move(item)};
  PyResult<PyValue> appended = qv::call_method(list, "append", argument);
  if (!appended.ok()) return std::move(appended).error();
  return qv::ok_status();
}

}  // namespace transport
