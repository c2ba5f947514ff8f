/*
 * Runs a named method on a value by handing it to the family that matches the receiver's kind.
 * Numbers and text are answered here; List, Tuple, Dict and Set go to their own families, and any
 * other kind is offered to its library payload. Names that nothing answers end in the shared
 * "method .{name}" error.
 */
#include "py/methods.h"

#include <cmath>
#include <string>

#include "py/method_families.h"
#include "py/str_methods.h"

namespace qv {

PyError missing_argument(std::string_view name) { return PyError::type(std::string(name) + "() missing an argument"); }

PyError method_not_offered(std::string_view name) { return PyError::unsupported("method ." + std::string(name)); }

namespace {

PyResult<PyValue> number_method(const PyValue& x, std::string_view name) {
  Kind kind = x.kind();
  if (name == "conjugate") {
    // A Bool becomes the Int 1 or 0, while the real kinds below return unchanged.
    if (kind == Kind::Bool) return PyValue::integer(x.as_bool() ? 1 : 0);
    if (kind == Kind::Complex) return PyValue::complex(x.real(), -x.imag());  // -0.0 for 0.0
    return x;
  }
  if (name == "is_integer") {
    switch (kind) {
      case Kind::Bool:
      case Kind::Int:
      case Kind::BigInt: return PyValue::boolean(true);
      case Kind::Float: {
        double f = x.as_float();
        // The finite test is needed because trunc(inf) equals inf, which would make infinity count
        // as an integer.
        return PyValue::boolean(std::isfinite(f) && f == std::trunc(f));
      }
      case Kind::Fraction: return PyValue::boolean(x.payload<FractionObject>().q.get_den() == 1);
      default: break;
    }
  }
  if (name == "bit_length") {
    if (kind == Kind::Bool) return PyValue::integer(x.as_bool() ? 1 : 0);
    if (kind == Kind::Int || kind == Kind::BigInt) {
      BigInt z = value_to_bigint(x);
      // mpz_sizeinbase reports 1 for zero, so zero is answered first. The sign is ignored: -8
      // gives 4.
      if (z == 0) return PyValue::integer(0);
      return PyValue::integer(static_cast<std::int64_t>(mpz_sizeinbase(z.get_mpz_t(), 2)));
    }
  }
  return method_not_offered(name);
}

PyResult<PyValue> text_method(const PyValue& x, std::string_view name, std::span<const PyValue> args) {
  // The table argument is passed on as a value, so its presence must be checked before args[0] is
  // read.
  if (name == "translate") {
    if (args.empty()) return missing_argument(name);
    return str_translate(str_view(x), args[0]);
  }
  return str_method(str_view(x), name, args);
}

}  // namespace

PyResult<PyValue> call_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
  switch (receiver.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::Fraction: return number_method(receiver, name);
    case Kind::Str: return text_method(receiver, name, args);
    case Kind::List: return list_method(receiver, name, args);
    case Kind::Tuple: return tuple_method(receiver, name, args);
    case Kind::Dict: return dict_method(receiver, name, args);
    case Kind::Set: return set_method(receiver, name, args);
    default: break;
  }
  if (const OpaquePayload* payload = library_payload(receiver)) {
    // An empty result means the payload does not know the name, and the call falls through to the
    // common error.
    if (auto r = payload->call_method(receiver, name, args)) return std::move(*r);
  }
  return method_not_offered(name);
}

}  // namespace qv
