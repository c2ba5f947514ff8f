#include "procedures/rounding.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "num/float_text.h"
#include "py/arith.h"
#include "py/builtins.h"
#include "py/compare.h"

namespace transport {

namespace {

// A scaled value this far from a half cannot have been moved across it by
// the one rounding of the scaling (below 1.3e-4 for 12 digits).
constexpr double kHalfMargin = 1e-3;

// The double nearest to the decimal value of x rounded to 12 significant
// digits: the digits of the general format with precision 12, read back.
// Most doubles get there in plain arithmetic; near a half, and far from 1,
// through the text.
double to_12_significant_digits(double x) {
  if (std::optional<qv::DecimalScaling> scaling = qv::scale_to_digits(std::fabs(x), 12)) {
    const double whole = std::floor(scaling->scaled);
    const double fraction = scaling->scaled - whole;
    if (std::fabs(fraction - 0.5) > kHalfMargin) {
      return std::copysign(qv::unscale(fraction < 0.5 ? whole : whole + 1.0, scaling->exponent), x);
    }
  }
  char text[32];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
  double rounded = x;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

ValueResult round_items(const PyValue& sequence) {
  qv::DepthGuard depth;
  if (depth.exceeded()) return qv::DepthGuard::error();
  PyResult<qv::ValueVec> items = qv::value_iter_collect(sequence);
  if (!items.ok()) return std::move(items).error();
  qv::ValueVec rounded;
  rounded.reserve(items->size());
  for (PyValue& item : *items) {
    ValueResult r = round_result(std::move(item));
    if (!r.ok()) return r;
    rounded.push_back(std::move(r).value());
  }
  return qv::new_list_value(std::move(rounded));
}

ValueResult scale_and_round(const PyValue& x, const PyValue& factor) {
  PROC_TRY(PyValue scaled, qv::py_mul(x, factor));
  return round_result(std::move(scaled));
}

}  // namespace

ValueResult round_result(PyValue x) {
  switch (x.kind()) {
    case Kind::None:
    case Kind::Bool:
    case Kind::Str: return x;
    case Kind::List:
    case Kind::Tuple: return round_items(x);
    default: break;
  }
  ValueResult as_float = qv::builtin_float(x);
  if (!as_float.ok()) return as_float;
  const double f = as_float->as_float();
  if (f == 0.0) return PyValue::floating(0.0);  // -0.0 too
  if (!std::isfinite(f)) return std::move(as_float).value();
  // Adding zero is the one counted step of a rounding.
  return qv::py_add(PyValue::floating(to_12_significant_digits(f)), PyValue::floating(0.0));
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
