#pragma once
// Small value makers and result readers shared by the helper tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "procedures/convention.h"
#include "py/repr.h"
#include "py/work_limit.h"

namespace transport::testing_values {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline PyValue F(double x) { return PyValue::floating(x); }
inline PyValue I(std::int64_t x) { return PyValue::integer(x); }
inline PyValue S(const char* text) { return qv::new_str_value(text); }
inline PyValue list(std::initializer_list<PyValue> items) { return qv::new_list_value(qv::ValueVec(items)); }
inline PyValue tuple(std::initializer_list<PyValue> items) { return qv::new_tuple_value(qv::ValueVec(items)); }
inline PyValue fraction(long n, long d) { return qv::new_fraction_value(qv::Rational(n, d)); }
inline PyValue huge_int() { return qv::new_int_value(qv::BigInt("1" + std::string(400, '0'))); }

// "ok: <repr>" or "<debug text of the error>".
template <class T>
std::string outcome(const PyResult<T>& result) {
  if (!result.ok()) return result.error().debug_text();
  if constexpr (std::is_same_v<T, PyValue>)
    return "ok: " + qv::value_repr(*result);
  else
    return "ok";
}

// Work steps an operation takes, counted on this thread.
template <class Operation>
std::uint64_t steps_of(Operation operation) {
  std::uint64_t before = qv::work_steps();
  operation();
  return qv::work_steps() - before;
}

// Arms the work limit so that the next counted step fails, then disarms.
class NoStepsLeft {
 public:
  NoStepsLeft() { qv::work_limit_arm_allowance(0); }
  ~NoStepsLeft() {
    qv::work_limit_disarm();
    (void)qv::work_limit_take_hit();
  }
};

}  // namespace transport::testing_values
