#include "procedures/outcome.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "native/boundary.h"
#include "py/convert.h"
#include "py/repr.h"

namespace transport {

namespace {

bool is_non_finite_double(const PyResult<double>& d) { return d.ok() && !std::isfinite(*d); }

bool holds_non_finite_number(const PyValue& value);

// Most outputs are plain Floats: they are answered without a call.
inline bool is_non_finite_output(const PyValue& value) {
  if (value.is(Kind::Float)) return !std::isfinite(value.as_float());
  return holds_non_finite_number(value);
}

bool holds_non_finite_number(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Float: return !std::isfinite(value.as_float());
    case Kind::Complex: return !std::isfinite(value.real()) || !std::isfinite(value.imag());
    case Kind::Fraction:
    case Kind::Mpf: return is_non_finite_double(qv::value_to_float(value));
    case Kind::List:
    case Kind::Tuple:
    case Kind::Set:
    case Kind::Dict: break;
    default: return false;
  }
  qv::DepthGuard depth;
  if (depth.exceeded()) return true;  // cut off in the JSON form as well
  if (value.is(Kind::Dict)) {
    auto& dict = value.payload<qv::DictObject>();
    qv::ReadBorrow reading(dict.borrow);
    for (const qv::ValuePair& entry : dict.items) {
      if (holds_non_finite_number(entry.second)) return true;
    }
    return false;
  }
  PyResult<qv::ValueVec> items = qv::value_iter_collect(value);
  if (!items.ok()) return false;
  for (const PyValue& item : *items) {
    if (holds_non_finite_number(item)) return true;
  }
  return false;
}

// Fills `out` in place: the records and their JSON values are built where
// they stay, with no result moved on the way. Each record is made from its
// name, copied in place from the key (procedures write keys as Str).
void store_outputs(qv::NativeResult& out, const PyValue& dict_value) {
  auto& dict = dict_value.payload<qv::DictObject>();
  qv::ReadBorrow reading(dict.borrow);
  qv::NativeOutputs& outputs = out.state.emplace<qv::NativeOutputs>();
  outputs.records.reserve(dict.items.size());
  for (const qv::ValuePair& entry : dict.items) {
    qv::OutputRecord& record = entry.first.is(Kind::Str)
                                   ? outputs.records.emplace_back(entry.first.payload<qv::StrObject>().text)
                                   : outputs.records.emplace_back(qv::value_str(entry.first));
    qv::store_output_json(record.value, entry.second);
    // JSON would show a non-finite number as null: never report it as solved.
    if (is_non_finite_output(entry.second)) outputs.check = std::numeric_limits<double>::infinity();
  }
}

void report_internal_error(const PyError& error) {
  if (std::getenv("QV_DEBUG") == nullptr) return;
  std::string line = internal_error_line(error);
  // One write, so lines of concurrent workers do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string internal_error_line(const PyError& error) { return "internal error: " + error.debug_text() + "\n"; }

void store_procedure_outcome(qv::NativeResult& out, const ValueResult& result) {
  if (!result.ok()) {
    const PyError& error = result.error();
    if (error.kind == PyErrorKind::Value) {
      out = qv::NativeResult::message(error.message);
      return;
    }
    report_internal_error(error);
    out = qv::NativeResult::not_handled();
    return;
  }
  if (result->is(Kind::Dict)) return store_outputs(out, *result);
  out = qv::NativeResult::not_handled();
}

qv::NativeResult procedure_outcome(const ValueResult& result) {
  qv::NativeResult out;
  store_procedure_outcome(out, result);
  return out;
}

}  // namespace transport
