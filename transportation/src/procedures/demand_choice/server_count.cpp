/*
 * Decides whether a value can serve as a server count, testing its kind before its size; without
 * an upper bound, the lower one decides.
 */
#include "procedures/demand_choice/server_count.h"

#include "procedures/runtime_ops.h"
#include "procedures/value_kinds.h"

namespace transport {

PyResult<bool> is_server_count(const PyValue& c, const PyValue& upper) {
  if (!is_whole_kind(c)) return false;
  PROC_TRY(bool at_least_one, value_le(PyValue::integer(1), c));
  if (!at_least_one || upper.is(Kind::None)) return at_least_one;
  return value_le(c, upper);
}

}  // namespace transport
