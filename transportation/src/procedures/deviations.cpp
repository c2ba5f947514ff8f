/*
 * Turns a collection of numbers and a given mean into their squared differences, stopping at the
 * first failing operation.
 */
#include "procedures/deviations.h"

#include <utility>

#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

ValueResult squared_deviations(const PyValue& values, const PyValue& mean) {
  // Collecting first means an iteration error surfaces before any arithmetic; no items give an
  // empty List.
  PROC_TRY(qv::ValueVec items, qv::value_iter_collect(values));
  qv::ValueVec squares;
  squares.reserve(items.size());
  for (const PyValue& item : items) {
    PROC_TRY(PyValue deviation, py_sub(item, mean));
    PROC_TRY(PyValue square, qv::value_pow(deviation, PyValue::integer(2)));
    squares.push_back(std::move(square));
  }
  return qv::new_list_value(std::move(squares));
}

}  // namespace transport
