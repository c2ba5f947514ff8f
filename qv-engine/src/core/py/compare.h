#pragma once
// Equality, ordering, identity, sorting and min/max of values.
// Only < and <= count a work step; equality and three-way comparison are free.
#include <cstdint>
#include <span>
#include <string>

#include "py/arith.h"
#include "py/value.h"
#include "py/work_limit.h"

namespace qv {

template <class T>
Ordering ordering_of(const T& x, const T& y) {
  return x < y ? Ordering::Less : (y < x ? Ordering::Greater : Ordering::Equal);
}

// Both values through value_to_float, compared as doubles; Unsupported "nan"
// when a NaN takes part.
PyResult<Ordering> float_ordering(const PyValue& a, const PyValue& b);

// value_eq for every pair of kinds; value_eq answers the common pairs of one
// kind inline first.
bool value_eq_forms(const PyValue& a, const PyValue& b);

// Never fails: values that cannot be compared are unequal.
inline bool value_eq(const PyValue& a, const PyValue& b) {
  if (a.kind() == b.kind()) {
    switch (a.kind()) {
      case Kind::Str: {
        const std::string& x = a.payload<StrObject>().text;
        const std::string& y = b.payload<StrObject>().text;
        return x.size() == y.size() && std::char_traits<char>::compare(x.data(), y.data(), x.size()) == 0;
      }
      case Kind::Float: return a.as_float() == b.as_float();
      case Kind::Int: return a.as_int() == b.as_int();
      default: break;
    }
  }
  // An Int meets a Float as its nearest double, as in the ordered forms.
  double x, y;
  if (int_float_operands(a, b, x, y)) return x == y;
  return value_eq_forms(a, b);
}
PyResult<Ordering> value_cmp(const PyValue& a, const PyValue& b);
bool value_is(const PyValue& a, const PyValue& b);

namespace compare_forms {
PyResult<bool> lt(const PyValue& a, const PyValue& b);
PyResult<bool> le(const PyValue& a, const PyValue& b);
}  // namespace compare_forms

inline PyResult<bool> value_lt(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return a.as_float() < b.as_float();
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_int() < b.as_int();
  double x, y;
  if (int_float_operands(a, b, x, y)) return x < y;
  return compare_forms::lt(a, b);
}

inline PyResult<bool> value_le(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return a.as_float() <= b.as_float();
  if (a.is(Kind::Int) && b.is(Kind::Int)) return a.as_int() <= b.as_int();
  double x, y;
  if (int_float_operands(a, b, x, y)) return x <= y;
  return compare_forms::le(a, b);
}

// sorted(iterable) and sorted(iterable, reverse=True), without a key.
ValueResult sorted_values(const PyValue& iterable, bool reverse);
// sorted(iterable, key=key, reverse=reverse).
ValueResult builtin_sorted(const PyValue& iterable, const PyValue& key, bool reverse);
// list.sort(): sorts a List in place and returns None.
ValueResult list_sort(const PyValue& x);
// min(...) or max(...) of at least one argument, without key or default.
ValueResult builtin_minmax(std::span<const PyValue> args, bool want_max);

}  // namespace qv
