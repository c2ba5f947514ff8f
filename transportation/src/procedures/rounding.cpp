#include "procedures/rounding.h"

#include <cmath>
#include <optional>

#include "num/decimal_round.h"
#include "py/arith.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/work_limit.h"

namespace transport {

namespace {

// Every number a procedure reports carries at most this many.
constexpr int kResultDigits = 12;

// A List or Tuple's items rounded into a new List. The items are read in
// place, with no copy of the sequence: rounding changes none of them.
ValueResult round_items(const PyValue& sequence) {
  qv::DepthGuard depth;
  if (depth.exceeded()) return qv::DepthGuard::error();
  const bool is_list = sequence.is(Kind::List);
  const qv::ValueVec& items =
      is_list ? sequence.payload<qv::ListObject>().items : sequence.payload<qv::TupleObject>().items;
  std::optional<qv::ReadBorrow> reading;
  if (is_list) reading.emplace(sequence.payload<qv::ListObject>().borrow);
  qv::ValueVec rounded;
  rounded.reserve(items.size());
  for (const PyValue& item : items) {
    ValueResult r = round_result(item);
    if (!r.ok()) return r;
    rounded.push_back(std::move(r).value());
  }
  return qv::new_list_value(std::move(rounded));
}

// Out of the Float path, so that it keeps a small frame: the refusal builds
// an error text.
[[gnu::noinline]] ValueResult step_refused() { return qv::work_limit_error(); }

// The Float nearest to f rounded, never a negative zero; infinities and NaN
// pass as they are.
inline ValueResult rounded_to_digits(double f) {
  if (f == 0.0) return PyValue::floating(0.0);  // -0.0 too
  if (!std::isfinite(f)) return PyValue::floating(f);
  // Adding zero is the one counted step of a rounding: py_add's step and sum
  // for two Floats, without its kind tests.
  if (qv::work_step_exceeds_limit()) [[unlikely]] return step_refused();
  return PyValue::floating(qv::round_to_significant_digits(f, kResultDigits) + 0.0);
}

// Every kind but Float, apart from the Float path for the same reason.
[[gnu::noinline]] ValueResult round_other_kinds(PyValue x) {
  switch (x.kind()) {
    case Kind::None:
    case Kind::Bool:
    case Kind::Str: return x;
    case Kind::List:
    case Kind::Tuple: return round_items(x);
    // What float() gives for an Int, without its general route.
    case Kind::Int: return rounded_to_digits(static_cast<double>(x.as_int()));
    default: break;
  }
  ValueResult as_float = qv::builtin_float(x);
  if (!as_float.ok()) return as_float;
  return rounded_to_digits(as_float->as_float());
}

ValueResult scale_and_round(const PyValue& x, const PyValue& factor) {
  PROC_TRY(PyValue scaled, qv::py_mul(x, factor));
  return round_result(std::move(scaled));
}

}  // namespace

ValueResult round_result(PyValue x) {
  // Nearly every output is a Float.
  if (x.is(Kind::Float)) [[likely]] return rounded_to_digits(x.as_float());
  return round_other_kinds(std::move(x));
}

ValueResult to_kmh(PyValue speed) { return scale_and_round(speed, PyValue::floating(3.6)); }
ValueResult per_hour(PyValue rate) { return scale_and_round(rate, PyValue::integer(3600)); }
ValueResult per_km(PyValue quantity) { return scale_and_round(quantity, PyValue::integer(1000)); }

ValueResult chop(PyValue x, PyValue scale) {
  PROC_TRY(PyValue magnitude, qv::builtin_abs(x));
  PROC_TRY(PyValue scale_magnitude, qv::builtin_abs(scale));
  PROC_TRY(PyValue bound, qv::py_mul(PyValue::floating(1e-12), scale_magnitude));
  PROC_TRY(bool is_noise, qv::value_le(magnitude, bound));
  if (is_noise) return PyValue::floating(0.0);
  return x;
}

}  // namespace transport
