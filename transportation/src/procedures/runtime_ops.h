#pragma once
// The runtime operations every procedure computes with, by their short names.
#include "py/arith.h"
#include "py/compare.h"
#include "py/math_call.h"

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
// values wins. The same comparison builtin_minmax makes for two items,
// without copying them into a list of its own.
inline qv::PyResult<qv::PyValue> max_of(const qv::PyValue& a, const qv::PyValue& b) {
  qv::PyResult<bool> b_larger = value_lt(a, b);
  if (!b_larger) return std::move(b_larger).error();
  return *b_larger ? b : a;
}
inline qv::PyResult<qv::PyValue> min_of(const qv::PyValue& a, const qv::PyValue& b) {
  qv::PyResult<bool> b_smaller = value_lt(b, a);
  if (!b_smaller) return std::move(b_smaller).error();
  return *b_smaller ? b : a;
}

}  // namespace transport
