#pragma once
// The runtime operations every procedure computes with, by their short names.
#include "py/arith.h"
#include "py/compare.h"
#include "pymath/math_call.h"

namespace transport {

using qv::math_call;
using qv::py_add;
using qv::py_div;
using qv::py_mul;
using qv::py_neg;
using qv::py_sub;
using qv::value_eq;
using qv::value_le;
using qv::value_lt;

// max(a, b) and min(a, b): one counted comparison; the first of equal
// values wins.
inline qv::PyResult<qv::PyValue> max_of(const qv::PyValue& a, const qv::PyValue& b) {
  const qv::PyValue pair[] = {a, b};
  return qv::builtin_minmax(pair, true);
}
inline qv::PyResult<qv::PyValue> min_of(const qv::PyValue& a, const qv::PyValue& b) {
  const qv::PyValue pair[] = {a, b};
  return qv::builtin_minmax(pair, false);
}

}  // namespace transport
