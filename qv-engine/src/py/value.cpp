/*
 * Builds the engine's tagged values and answers the basic questions asked of them: name, truth,
 * use as an index and iteration. The constructors put payload objects behind a PyValue. Code that
 * reads a list, dict or set first takes a ReadBorrow, so a read that overlaps a change throws
 * instead of seeing a half-changed container. Iteration goes through value_iter, which walks a
 * list in place and takes a snapshot of everything else. The depth counter behind DepthGuard is
 * kept per thread.
 */
#include "py/value.h"

#include <cstring>

namespace qv {

// The kind's numeric value is the index, so the table must keep the order of the Kind enum and
// gain an entry whenever a kind is added.
const char* kind_name(Kind kind) {
  static const char* const names[] = {"None", "Bool", "Int", "BigInt", "Float", "Complex",
                                      "Fraction", "Str", "List", "Tuple", "Dict", "Set",
                                      "Function", "Pattern", "Match", "Sym", "Poly", "Mpf"};
  return names[static_cast<unsigned>(kind)];
}

// The check comes before the count: a constructor that throws gets no destructor call, so a reader
// counted earlier would stay counted.
ReadBorrow::ReadBorrow(BorrowState& state) : state_(state) {
  if (state_.writing) throw InternalDefect("a container was read while it was being changed");
  ++state_.readers;
}

// Any number of readers may overlap, but a writer needs the container to itself, so even one open
// reader makes this throw.
WriteBorrow::WriteBorrow(BorrowState& state) : state_(state) {
  if (state_.writing || state_.readers > 0) {
    throw InternalDefect("a container was changed while it was in use");
  }
  state_.writing = true;
}

namespace {

struct CallableFunction : PyFunction {
  NativeCallable callable;
  explicit CallableFunction(NativeCallable c) : callable(std::move(c)) {}
  PyResult<PyValue> call(std::span<const PyValue> args) override { return callable(args); }
};

// Length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t utf8_sequence_length(unsigned char lead) {
  // The top bits give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 0xE, so 3. A
  // continuation byte would count as 4, so a walk has to start on a character boundary.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  return 4;
}

ValueVec str_characters(std::string_view text) {
  ValueVec out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = utf8_sequence_length(static_cast<unsigned char>(text[i]));
    // A sequence cut off by the end of the text gives a shorter last piece, and the index stops
    // exactly at the size.
    if (i + n > text.size()) n = text.size() - i;
    out.push_back(new_str_value(text.substr(i, n)));
    i += n;
  }
  return out;
}

thread_local int tls_walk_depth = 0;

}  // namespace

PyValue new_function_value(NativeCallable callable) {
  return PyValue::from_object(Kind::Function, new CallableFunction(std::move(callable)));
}

PyValue value_clone(const PyValue& v) { return v; }

// The byte length is also stored beside the object, where py_truth reads it through aux() to tell
// an empty string without opening the payload.
PyValue new_str_value(const char* bytes, std::size_t length) {
  return PyValue::from_object(Kind::Str, new StrObject(std::string(bytes, length)), length);
}

PyValue new_str_value(std::string_view text) { return new_str_value(text.data(), text.size()); }

PyValue new_list_value(ValueVec items) {
  return PyValue::from_object(Kind::List, new ListObject(std::move(items)));
}

PyValue new_tuple_value(ValueVec items) {
  return PyValue::from_object(Kind::Tuple, new TupleObject(std::move(items)));
}

PyValue new_dict_value(PairVec pairs) {
  return PyValue::from_object(Kind::Dict, new DictObject(std::move(pairs)));
}

PyValue new_set_value(ValueVec distinct_items) {
  return PyValue::from_object(Kind::Set, new SetObject(std::move(distinct_items)));
}

PyValue new_float_list_value(std::span<const double> values) {
  ValueVec items;
  items.reserve(values.size());
  for (double d : values) items.push_back(PyValue::floating(d));
  return new_list_value(std::move(items));
}

PyValue new_int_value(const BigInt& z) {
  static_assert(sizeof(long) == 8, "GMP's signed long must be 64 bits");
  // Whatever fits 64 bits becomes an Int: 2^63 - 1 is an Int, 2^63 a BigInt. py_truth relies on
  // this when it calls every BigInt true, and value_as_index when it refuses every BigInt as too
  // wide.
  if (z.fits_slong_p()) return PyValue::integer(z.get_si());
  return PyValue::from_object(Kind::BigInt, new BigIntObject(z));
}

PyValue new_fraction_value(const Rational& q) {
  return PyValue::from_object(Kind::Fraction, new FractionObject(q));
}

// Callers must pass a Bool, Int or BigInt, because any other kind would have its payload read as a
// BigIntObject.
BigInt value_to_bigint(const PyValue& integer) {
  switch (integer.kind()) {
    case Kind::Bool: return BigInt(integer.as_bool() ? 1 : 0);
    case Kind::Int: return BigInt(static_cast<long>(integer.as_int()));
    default: return integer.payload<BigIntObject>().z;
  }
}

bool py_truth(const PyValue& v) {
  switch (v.kind()) {
    case Kind::None: return false;
    case Kind::Bool: return v.as_bool();
    case Kind::Int: return v.as_int() != 0;
    case Kind::Float: return v.as_float() != 0.0;  // NaN != 0 is true
    case Kind::Complex: return v.real() != 0.0 || v.imag() != 0.0;
    case Kind::BigInt: return true;  // never holds zero
    case Kind::Fraction: return sgn(v.payload<FractionObject>().q) != 0;
    case Kind::Str: return v.aux() != 0;
    case Kind::List: {
      auto& list = v.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return !list.items.empty();
    }
    case Kind::Tuple: return !v.payload<TupleObject>().items.empty();
    case Kind::Dict: {
      auto& dict = v.payload<DictObject>();
      ReadBorrow read(dict.borrow);
      return !dict.items.empty();
    }
    case Kind::Set: {
      auto& set = v.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return !set.items.empty();
    }
    case Kind::Function: return true;
    case Kind::Pattern:
    case Kind::Match:
    case Kind::Sym:
    case Kind::Poly:
    case Kind::Mpf: return v.payload<OpaquePayload>().truth();
  }
  return true;
}

PyResult<std::int64_t> value_as_index(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool: return std::int64_t{v.as_bool() ? 1 : 0};
    case Kind::Int: return v.as_int();
    case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
    default: return PyError::type("an integer is required");
  }
}

// The result is a copy made while the borrow is held, so the container may change freely
// afterwards. A dict gives its keys and a string its characters as separate strings.
PyResult<ValueVec> value_iter_collect(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Str: return str_characters(str_view(v));
    case Kind::List: {
      auto& list = v.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return ValueVec(list.items);
    }
    case Kind::Set: {
      auto& set = v.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return ValueVec(set.items);
    }
    case Kind::Tuple: return ValueVec(v.payload<TupleObject>().items);
    case Kind::Dict: {
      auto& dict = v.payload<DictObject>();
      ReadBorrow read(dict.borrow);
      ValueVec keys;
      keys.reserve(dict.items.size());
      for (const auto& pair : dict.items) keys.push_back(pair.first);
      return keys;
    }
    default: return PyError::type("object is not iterable");
  }
}

PyResult<PyIter> value_iter(const PyValue& v) {
  // Only a list is walked live; the other kinds are collected up front, and their type error
  // surfaces here rather than at the first step.
  if (v.is(Kind::List)) return PyIter::live_list(v);
  auto items = value_iter_collect(v);
  if (!items) return std::move(items).error();
  return PyIter::owned(std::move(items).value());
}

bool PyIter::next(PyValue& out) {
  if (live_) {
    auto& list = list_.payload<ListObject>();
    // The borrow lasts for one step, so the loop body may change the list between steps. The size
    // is read again each time: appending 3 to [1, 2] after the first step makes the walk go on
    // with 2 and 3.
    ReadBorrow read(list.borrow);
    std::size_t at = position_++;
    if (at >= list.items.size()) return false;
    out = list.items[at];
    return true;
  }
  if (position_ >= items_.size()) return false;
  // The snapshot belongs to the iterator and each item is visited once, so it can be moved out.
  out = std::move(items_[position_++]);
  return true;
}

// The count rises even when the limit is passed, which keeps it balanced with the destructor's
// decrement. The guard only records the excess; error() builds the error to return.
DepthGuard::DepthGuard() : exceeded_(++tls_walk_depth > kMaxDepth) {}
DepthGuard::~DepthGuard() { --tls_walk_depth; }
PyError DepthGuard::error() { return PyError::other("maximum recursion depth exceeded"); }

}  // namespace qv
