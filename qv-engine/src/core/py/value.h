#pragma once
// The dynamic value of the runtime: a tag and at most two machine words.
// Scalars live inline; every other kind shares a reference-counted payload
// that belongs to one thread (plain, non-atomic counts).
#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "num/bigint.h"
#include "text/error.h"

namespace qv {

// The library kinds come last, from Pattern on: their payloads are
// OpaquePayloads, and the core reaches their operations through its slots.
enum class Kind : std::uint8_t {
  None, Bool, Int, BigInt, Float, Complex, Fraction, Str, List, Tuple, Dict, Set,
  Function, Pattern, Match, Sym, Poly, Mpf
};

const char* kind_name(Kind kind);

constexpr bool is_library_kind(Kind k) noexcept { return k >= Kind::Pattern; }

enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// Base of every shared payload.
struct Object {
  std::uint64_t refcount = 1;
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Payloads are made and released at a high rate, nearly all of them small:
  // each thread keeps the blocks of small payloads it released for the next
  // ones it makes (a payload may be released on any thread). Over-aligned
  // payloads go to the heap directly.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
  static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    ::operator delete(block, size, alignment);
  }
};

class PyValue;

// Reader/writer state of a mutable container. A conflicting access is a defect
// of the calling code and raises InternalDefect.
struct BorrowState {
  std::int32_t readers = 0;
  bool writing = false;
};

// Raises InternalDefect for a conflicting access (kept out of line: never taken).
[[noreturn]] void borrow_conflict(const char* what);

class ReadBorrow {
 public:
  explicit ReadBorrow(BorrowState& state) : state_(state) {
    if (state_.writing) [[unlikely]] borrow_conflict("a container was read while it was being changed");
    ++state_.readers;
  }
  ~ReadBorrow() { --state_.readers; }
  ReadBorrow(const ReadBorrow&) = delete;
  ReadBorrow& operator=(const ReadBorrow&) = delete;

 private:
  BorrowState& state_;
};

class WriteBorrow {
 public:
  explicit WriteBorrow(BorrowState& state) : state_(state) {
    if (state_.writing || state_.readers > 0) [[unlikely]] {
      borrow_conflict("a container was changed while it was in use");
    }
    state_.writing = true;
  }
  ~WriteBorrow() { state_.writing = false; }
  WriteBorrow(const WriteBorrow&) = delete;
  WriteBorrow& operator=(const WriteBorrow&) = delete;

 private:
  BorrowState& state_;
};

class PyValue {
 public:
  PyValue() noexcept : kind_(Kind::None) { data_.words[0] = data_.words[1] = 0; }
  PyValue(const PyValue& other) noexcept : kind_(other.kind_) {
    copy_words(other.data_);
    retain();
  }
  PyValue(PyValue&& other) noexcept : kind_(other.kind_) {
    copy_words(other.data_);
    other.kind_ = Kind::None;
  }
  PyValue& operator=(const PyValue& other) noexcept {
    if (this != &other) {
      other.retain();
      release();
      kind_ = other.kind_;
      copy_words(other.data_);
    }
    return *this;
  }
  PyValue& operator=(PyValue&& other) noexcept {
    if (this != &other) {
      release();
      kind_ = other.kind_;
      copy_words(other.data_);
      other.kind_ = Kind::None;
    }
    return *this;
  }
  ~PyValue() { release(); }

  // Inline scalars.
  static PyValue none() noexcept { return PyValue(); }
  static PyValue boolean(bool b) noexcept {
    PyValue v(Kind::Bool);
    v.data_.b = b;
    return v;
  }
  static PyValue integer(std::int64_t i) noexcept {
    PyValue v(Kind::Int);
    v.data_.i = i;
    return v;
  }
  static PyValue floating(double f) noexcept {
    PyValue v(Kind::Float);
    v.data_.f = f;
    return v;
  }
  static PyValue complex(double re, double im) noexcept {
    PyValue v(Kind::Complex);
    v.data_.c.re = re;
    v.data_.c.im = im;
    return v;
  }
  // Takes ownership of a payload made with refcount 1.
  static PyValue from_object(Kind kind, Object* object, std::uint64_t aux = 0) noexcept {
    PyValue v(kind);
    v.data_.obj.ptr = object;
    v.data_.obj.aux = aux;
    return v;
  }

  Kind kind() const noexcept { return kind_; }
  bool is(Kind k) const noexcept { return kind_ == k; }
  bool is_shared() const noexcept { return is_shared_kind(kind_); }

  bool as_bool() const noexcept { return data_.b; }
  std::int64_t as_int() const noexcept { return data_.i; }
  double as_float() const noexcept { return data_.f; }
  double real() const noexcept { return data_.c.re; }
  double imag() const noexcept { return data_.c.im; }
  Object* object() const noexcept { return data_.obj.ptr; }
  std::uint64_t aux() const noexcept { return data_.obj.aux; }
  template <class T>
  T& payload() const noexcept {
    return *static_cast<T*>(data_.obj.ptr);
  }

  // Number of references to the shared payload (0 for inline kinds); for tests.
  std::uint64_t refcount() const noexcept { return is_shared() ? data_.obj.ptr->refcount : 0; }

  static constexpr bool is_shared_kind(Kind k) noexcept {
    constexpr std::uint32_t inline_kinds = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5);
    return ((inline_kinds >> static_cast<unsigned>(k)) & 1u) == 0;
  }

 private:
  explicit PyValue(Kind kind) noexcept : kind_(kind) { data_.words[0] = data_.words[1] = 0; }
  void retain() const noexcept {
    if (is_shared()) ++data_.obj.ptr->refcount;
  }
  void release() noexcept {
    if (is_shared() && --data_.obj.ptr->refcount == 0) delete data_.obj.ptr;
  }

  Kind kind_;
  union Data {
    std::uint64_t words[2];
    bool b;
    std::int64_t i;
    double f;
    struct {
      double re, im;
    } c;
    struct {
      Object* ptr;
      std::uint64_t aux;  // Str: byte length
    } obj;
  } data_;

  // The payload copied as two 8-byte words, never as one 16-byte move: a
  // value is mostly written word by word (a Float's double, then its zero
  // word), and a 16-byte read of two such writes, or an 8-byte read of a
  // 16-byte write that crosses a cache line, cannot be forwarded from the
  // store buffer and stalls until the writes reach the cache. The empty asm
  // keeps the compiler from merging the two copies again.
  void copy_words(const Data& from) noexcept {
    std::uint64_t low = from.words[0];
    std::uint64_t high = from.words[1];
    __asm__("" : "+r"(low), "+r"(high));
    data_.words[0] = low;
    data_.words[1] = high;
  }
};

static_assert(sizeof(PyValue) <= 24, "PyValue must stay a tag and two words");

using ValueVec = std::vector<PyValue>;
using ValuePair = std::pair<PyValue, PyValue>;
using PairVec = std::vector<ValuePair>;

// Shared payloads of the core kinds.
struct BigIntObject : Object {
  BigInt z;  // always outside the signed 64-bit range
  explicit BigIntObject(BigInt v) : z(std::move(v)) {}
};

struct FractionObject : Object {
  Rational q;  // canonical: reduced, positive denominator
  explicit FractionObject(Rational v) : q(std::move(v)) {}
};

struct StrObject : Object {
  std::string text;  // valid UTF-8
  explicit StrObject(std::string t) : text(std::move(t)) {}
};

// Lists and Tuples release their items and keep the emptied buffer for the
// thread's next List or Tuple (reserved_values).
struct ListObject : Object {
  ValueVec items;
  BorrowState borrow;
  explicit ListObject(ValueVec v) : items(std::move(v)) {}
  ~ListObject() override;
};

struct TupleObject : Object {
  ValueVec items;
  explicit TupleObject(ValueVec v) : items(std::move(v)) {}
  ~TupleObject() override;
};

struct DictObject : Object {
  PairVec items;  // insertion order; keys distinct by value_eq
  BorrowState borrow;
  explicit DictObject(PairVec v) : items(std::move(v)) {}
  // Releases the entries and keeps the emptied buffer for the thread's next
  // Dict (reserved_pairs).
  ~DictObject() override;
};

struct SetObject : Object {
  ValueVec items;  // insertion order; pairwise unequal by value_eq
  BorrowState borrow;
  explicit SetObject(ValueVec v) : items(std::move(v)) {}
};

// A callable made by the procedures. The callee may copy its arguments but
// never releases them.
struct PyFunction : Object {
  virtual PyResult<PyValue> call(std::span<const PyValue> args) = 0;
};

// A Function value wrapping any callable.
using NativeCallable = std::function<PyResult<PyValue>(std::span<const PyValue>)>;
PyValue new_function_value(NativeCallable callable);

using ValueResult = PyResult<PyValue>;

// The outcome of one partial form of an operation: a result (value or error),
// or nothing when the form does not apply and the next one is tried.
using FormResult = std::optional<ValueResult>;

// When both operands of a binary operation are of library kinds, the slot of
// the higher rank is tried first: a multi-precision float decides an
// operation it shares with a symbolic value.
enum class OperatorRank : std::uint8_t { Plain, Symbolic, MultiPrecision };

// The payload of a library kind. Its module fills in the slots; the core
// calls them and never names the module. A slot that answers nothing leaves
// the value to the core's rules for kinds it does not know.
struct OpaquePayload : Object {
  virtual bool truth() const { return true; }
  // The repr() text; the module that owns the payload gives the real one.
  virtual std::string repr() const { return "<object>"; }

  virtual OperatorRank operator_rank() const { return OperatorRank::Plain; }
  // a op b for op "+", "-", "*", "/" or "**", where a or b (or both) is of
  // this payload's kind.
  virtual FormResult binary_op(const PyValue& /*a*/, const PyValue& /*b*/, std::string_view /*op*/) const {
    return std::nullopt;
  }
  // Unary minus, abs() and int() of the value.
  virtual FormResult negative(const PyValue& /*self*/) const { return std::nullopt; }
  virtual FormResult absolute(const PyValue& /*self*/) const { return std::nullopt; }
  virtual FormResult to_int(const PyValue& /*self*/) const { return std::nullopt; }
  // float() of the value.
  virtual PyResult<double> to_float(const PyValue& /*self*/) const { return PyError::type("a number is required"); }
  // Equality, three-way ordering and < of a and b, one of them of this kind.
  virtual std::optional<bool> equals(const PyValue& /*a*/, const PyValue& /*b*/) const { return std::nullopt; }
  virtual std::optional<PyResult<Ordering>> compare(const PyValue& /*a*/, const PyValue& /*b*/) const {
    return std::nullopt;
  }
  virtual std::optional<PyResult<bool>> less_than(const PyValue& /*a*/, const PyValue& /*b*/) const {
    return std::nullopt;
  }
  // The text that stands for the value in JSON output when to_float gives no
  // number; nothing gives null.
  virtual std::optional<std::string> json_text(const PyValue& /*self*/) const { return std::nullopt; }
  // receiver.name(args...); nothing when the kind offers no such method.
  virtual FormResult call_method(const PyValue& /*self*/, std::string_view /*name*/,
                                 std::span<const PyValue> /*args*/) const {
    return std::nullopt;
  }
  // value[index]; nothing when the kind is not subscriptable.
  virtual FormResult get_item(const PyValue& /*self*/, const PyValue& /*index*/) const { return std::nullopt; }
};

inline const OpaquePayload* library_payload(const PyValue& v) {
  return is_library_kind(v.kind()) ? &v.payload<OpaquePayload>() : nullptr;
}

// Asks `slot` of the operands' payloads as Python asks the types of a binary
// operation: the higher OperatorRank first (the left operand on a tie), then
// the other operand when it is of another kind. Nothing when no library kind
// takes part or no slot answers.
template <class Slot>
auto ranked_slot(const PyValue& a, const PyValue& b, Slot slot) -> decltype(slot(*library_payload(a))) {
  if (!is_library_kind(a.kind()) && !is_library_kind(b.kind())) [[likely]] return {};
  const OpaquePayload* first = library_payload(a);
  const OpaquePayload* second = a.kind() == b.kind() ? nullptr : library_payload(b);
  if (first == nullptr) std::swap(first, second);
  if (first == nullptr) return {};
  if (second != nullptr && second->operator_rank() > first->operator_rank()) std::swap(first, second);
  if (auto r = slot(*first)) return r;
  if (second != nullptr) return slot(*second);
  return {};
}

// Bases of the library kinds' payloads.
struct PatternPayload : OpaquePayload {};
struct MatchPayload : OpaquePayload {};
struct SymPayload : OpaquePayload {};
struct PolyPayload : OpaquePayload {};
// A multi-precision float: the core's float(), int(), repr() and JSON output
// read it through its nearest double.
struct MpfPayload : OpaquePayload {
  // The nearest double (ties to even); the multi-precision module overrides it.
  virtual double to_f64() const { return std::numeric_limits<double>::quiet_NaN(); }
  PyResult<double> to_float(const PyValue& /*self*/) const override { return to_f64(); }
  FormResult to_int(const PyValue& self) const override;
  std::string repr() const override;
};

// Constructors.
PyValue value_clone(const PyValue& v);
PyValue new_str_value(const char* bytes, std::size_t length);
PyValue new_str_value(std::string_view text);
PyValue new_list_value(ValueVec items);
PyValue new_tuple_value(ValueVec items);
PyValue new_dict_value(PairVec pairs);
// An empty PairVec with room for `capacity` pairs: the buffer of a Dict this
// thread released when one is large enough, a new one otherwise. Most Dicts
// are small and short-lived, so their buffers serve one another.
PairVec reserved_pairs(std::size_t capacity);
// An empty ValueVec with room for `capacity` values: the buffer of a List or
// Tuple this thread released when one is large enough, a new one otherwise.
ValueVec reserved_values(std::size_t capacity);
PyValue new_set_value(ValueVec distinct_items);
PyValue new_float_list_value(std::span<const double> values);
// An Int when the value fits 64 bits, a BigInt otherwise.
PyValue new_int_value(const BigInt& z);
// A Fraction from a canonical (reduced, positive denominator) rational.
PyValue new_fraction_value(const Rational& q);
// The exact integer of an Int, Bool or BigInt value.
BigInt value_to_bigint(const PyValue& integer);

inline std::string_view str_view(const PyValue& str) {
  const std::string& text = str.payload<StrObject>().text;
  return std::string_view(text.data(), text.size());
}

// Truth, index and iteration.
bool py_truth(const PyValue& v);
PyResult<std::int64_t> value_as_index(const PyValue& v);
PyResult<ValueVec> value_iter_collect(const PyValue& v);

class PyIter {
 public:
  // Live position in a List: items appended while iterating are visited.
  static PyIter live_list(const PyValue& list) { return PyIter(list); }
  // Snapshot of items collected when the iteration started.
  static PyIter owned(ValueVec items) { return PyIter(std::move(items)); }

  // The next item, or false at the end.
  bool next(PyValue& out);

 private:
  explicit PyIter(const PyValue& list) : list_(list), live_(true) {}
  explicit PyIter(ValueVec items) : items_(std::move(items)), live_(false) {}

  PyValue list_;
  ValueVec items_;
  std::size_t position_ = 0;
  bool live_;
};

PyResult<PyIter> value_iter(const PyValue& v);
inline bool iter_next(PyIter& it, PyValue& out) { return it.next(out); }

// Guards recursive walks (equality, comparison, text forms, JSON) of values
// that may contain themselves.
class DepthGuard {
 public:
  static constexpr int kMaxDepth = 200;
  DepthGuard();
  ~DepthGuard();
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool exceeded() const { return exceeded_; }
  static PyError error();

 private:
  bool exceeded_;
};

}  // namespace qv
