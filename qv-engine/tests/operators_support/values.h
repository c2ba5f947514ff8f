/*
 * Builds interpreter values in a few characters and compares them exactly, so that an operator
 * test can state its operands and its expected result on one line. The constructors wrap the value
 * factories, while IsValue and IsError take the PyResult an operation returned and turn it into a
 * gtest assertion result. IsValue rests on same_value, which is stricter than numeric equality: an
 * integer 1, a float 1.0 and a boolean true all differ. When a check fails, describe_result
 * renders what came back, value or error, beside what was expected.
 */
#pragma once
// Short constructors and exact checks for the operator tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "py/repr.h"
#include "py/value.h"
#include "text/error.h"

namespace qv::testing {

inline PyValue I(std::int64_t n) { return PyValue::integer(n); }
inline PyValue B(bool b) { return PyValue::boolean(b); }
inline PyValue F(double x) { return PyValue::floating(x); }
inline PyValue C(double re, double im) { return PyValue::complex(re, im); }
inline PyValue N() { return PyValue::none(); }
inline PyValue Big(const char* decimal) { return new_int_value(BigInt(decimal)); }
// canonicalize() brings 2/4 to 1/2, so fractions written in different terms still compare equal in
// same_value.
inline PyValue Frac(const char* num, const char* den) {
  Rational q{BigInt(num), BigInt(den)};
  q.canonicalize();
  return new_fraction_value(q);
}
inline PyValue Frac(long num, long den) {
  Rational q(num, den);
  q.canonicalize();
  return new_fraction_value(q);
}
inline PyValue S(const char* text) { return new_str_value(std::string_view(text)); }
inline PyValue L(std::initializer_list<PyValue> items) { return new_list_value(ValueVec(items)); }
inline PyValue T(std::initializer_list<PyValue> items) { return new_tuple_value(ValueVec(items)); }
inline PyValue Set(std::initializer_list<PyValue> items) { return new_set_value(ValueVec(items)); }
inline PyValue D(std::initializer_list<ValuePair> pairs) { return new_dict_value(PairVec(pairs)); }

inline bool same_double(double a, double b) {
  // NaN can have many bit patterns, so it is settled before the bytes are compared; a NaN against
  // a number gives false.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;  // tells 0.0 from -0.0
}

// Structural identity of two values: same kind and the same content, floats
// bit for bit (any NaN matches any NaN).
inline bool same_value(const PyValue& a, const PyValue& b) {
  // The cases below read b as if it had the kind of a, so this test must come first. It also keeps
  // an Int apart from a BigInt that holds the same number.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::None: return true;
    case Kind::Bool: return a.as_bool() == b.as_bool();
    case Kind::Int: return a.as_int() == b.as_int();
    case Kind::Float: return same_double(a.as_float(), b.as_float());
    case Kind::Complex: return same_double(a.real(), b.real()) && same_double(a.imag(), b.imag());
    case Kind::BigInt: return a.payload<BigIntObject>().z == b.payload<BigIntObject>().z;
    case Kind::Fraction: return a.payload<FractionObject>().q == b.payload<FractionObject>().q;
    case Kind::Str: return str_view(a) == str_view(b);
    case Kind::List:
    case Kind::Tuple:
    // Items are compared by position, so two sets with the same members stored in a different
    // order do not match.
    case Kind::Set: {
      const ValueVec& x = a.is(Kind::List)    ? a.payload<ListObject>().items
                          : a.is(Kind::Tuple) ? a.payload<TupleObject>().items
                                              : a.payload<SetObject>().items;
      const ValueVec& y = b.is(Kind::List)    ? b.payload<ListObject>().items
                          : b.is(Kind::Tuple) ? b.payload<TupleObject>().items
                                              : b.payload<SetObject>().items;
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!same_value(x[i], y[i])) return false;
      }
      return true;
    }
    // Pairs are matched by position too, so the stored order counts.
    case Kind::Dict: {
      const PairVec& x = a.payload<DictObject>().items;
      const PairVec& y = b.payload<DictObject>().items;
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!same_value(x[i].first, y[i].first) || !same_value(x[i].second, y[i].second)) return false;
      }
      return true;
    }
    default: return a.object() == b.object();
  }
}

inline std::string shortened(std::string text) {
  // A text of 80 bytes stays whole; a longer one becomes 40 + 3 + 20 = 63 bytes.
  if (text.size() > 80) text = text.substr(0, 40) + "..." + text.substr(text.size() - 20);
  return text;
}

// The kind and repr() text of a value, shortened for failure messages.
inline std::string describe(const PyValue& v) { return std::string(kind_name(v.kind())) + " " + shortened(value_repr(v)); }

template <class T>
std::string describe_result(const PyResult<T>& r) {
  // The error case returns first, so the dereference below meets only results that hold a value.
  if (!r) return "error " + r.error().debug_text();
  if constexpr (std::is_same_v<T, PyValue>) return describe(*r);
  else return "a result";
}

inline ::testing::AssertionResult IsValue(const PyResult<PyValue>& r, const PyValue& expected) {
  // An error result fails here without being dereferenced, and its debug text goes into the
  // message.
  if (r && same_value(*r, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << describe_result(r) << ", expected " << describe(expected);
}

template <class T>
::testing::AssertionResult IsError(const PyResult<T>& r, const PyError& expected) {
  if (!r && r.error() == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << describe_result(r) << ", expected error "
                                       << expected.debug_text();
}

inline PyError TypeErr(const char* text) { return PyError::type(text); }
inline PyError Unsup(const char* text) { return PyError::unsupported(text); }

}  // namespace qv::testing
