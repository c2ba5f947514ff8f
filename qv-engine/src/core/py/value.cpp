#include "py/value.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "text/utf8.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV_PAYLOAD_POOL_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_PAYLOAD_POOL_POISONED 1
#endif
#endif
#ifdef QV_PAYLOAD_POOL_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace qv {

namespace {

// The payload blocks a thread keeps: per size class of 16 bytes up to 128
// bytes, at most 256 blocks each. Every block comes from the global heap in
// its class's full size, so any thread may keep it or give it back.
constexpr std::size_t kPoolGrain = 16;
constexpr std::size_t kPoolClasses = 8;
constexpr std::uint32_t kPoolBlocksPerClass = 256;
// Item buffers of released Dicts kept per thread, each of at most 16 pairs.
constexpr std::uint32_t kKeptPairBuffers = 8;
constexpr std::size_t kKeptPairCapacity = 16;

// Item buffers of released Lists and Tuples kept per thread, each of at most
// 32 values.
constexpr std::uint32_t kKeptValueBuffers = 16;
constexpr std::size_t kKeptValueCapacity = 32;

struct PooledBlock {
  PooledBlock* next;
};

// Under AddressSanitizer kept memory stays poisoned, so a use of a released
// payload or of its items is still reported.
void poison_block([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef QV_PAYLOAD_POOL_POISONED
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}
void unpoison_block([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#ifdef QV_PAYLOAD_POOL_POISONED
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

// Emptied item buffers of released containers, kept for the next ones: built
// in place, most recently kept last, destroyed when taken or drained.
template <class Vec, std::uint32_t Count, std::size_t MaxCapacity>
class KeptBuffers {
 public:
  // Keeps the buffer of an emptied vector when it is small and there is room.
  void keep(Vec& emptied) {
    const std::size_t capacity = emptied.capacity();
    if (capacity == 0 || capacity > MaxCapacity || kept_ == Count) return;
    Vec* slot = ::new (slots_[kept_]) Vec(std::move(emptied));
    ++kept_;
    poison_block(slot->data(), capacity * sizeof(typename Vec::value_type));
  }
  // The most recently kept buffer, when there is one with room for `capacity`.
  bool can_take(std::size_t capacity) { return kept_ > 0 && at(kept_ - 1).capacity() >= capacity; }
  Vec take() {
    Vec& slot = at(--kept_);
    unpoison_block(slot.data(), slot.capacity() * sizeof(typename Vec::value_type));
    Vec buffer(std::move(slot));
    std::destroy_at(&slot);
    return buffer;
  }
  void drain() {
    while (kept_ > 0) (void)take();
  }

 private:
  Vec& at(std::uint32_t i) { return *std::launder(reinterpret_cast<Vec*>(slots_[i])); }

  alignas(Vec) std::byte slots_[Count][sizeof(Vec)] = {};
  std::uint32_t kept_ = 0;
};

struct PayloadPool {
  PooledBlock* heads[kPoolClasses] = {};
  std::uint32_t counts[kPoolClasses] = {};
  KeptBuffers<PairVec, kKeptPairBuffers, kKeptPairCapacity> pair_buffers;
  KeptBuffers<ValueVec, kKeptValueBuffers, kKeptValueCapacity> value_buffers;
  bool drain_registered = false;
  bool drained = false;  // the thread is ending: released blocks go straight back to the heap
};

constinit thread_local PayloadPool tls_pool;

constexpr std::size_t pool_class(std::size_t size) { return (size - 1) / kPoolGrain; }
constexpr std::size_t class_bytes(std::size_t size_class) { return (size_class + 1) * kPoolGrain; }

PooledBlock* pop_block(PayloadPool& pool, std::size_t size_class) {
  PooledBlock* block = pool.heads[size_class];
  if (block == nullptr) return nullptr;
  unpoison_block(block, class_bytes(size_class));
  pool.heads[size_class] = block->next;
  --pool.counts[size_class];
  return block;
}


// Gives the thread's kept blocks back to the heap when the thread ends.
struct PoolDrain {
  PoolDrain() = default;
  PoolDrain(const PoolDrain&) = delete;
  PoolDrain& operator=(const PoolDrain&) = delete;
  ~PoolDrain() {
    PayloadPool& pool = tls_pool;
    pool.drained = true;
    pool.pair_buffers.drain();
    pool.value_buffers.drain();
    for (std::size_t size_class = 0; size_class < kPoolClasses; ++size_class) {
      while (PooledBlock* block = pop_block(pool, size_class)) ::operator delete(block, class_bytes(size_class));
    }
  }
};

void register_pool_drain(PayloadPool& pool) {
  thread_local PoolDrain drain;
  pool.drain_registered = true;
}

}  // namespace

void* Object::operator new(std::size_t size) {
  const std::size_t size_class = pool_class(size);
  if (size_class >= kPoolClasses) return ::operator new(size);
  if (PooledBlock* block = pop_block(tls_pool, size_class)) return block;
  return ::operator new(class_bytes(size_class));
}

void Object::operator delete(void* block, std::size_t size) noexcept {
  const std::size_t size_class = pool_class(size);
  if (size_class >= kPoolClasses) {
    ::operator delete(block, size);
    return;
  }
  PayloadPool& pool = tls_pool;
  if (pool.drained || pool.counts[size_class] >= kPoolBlocksPerClass) {
    ::operator delete(block, class_bytes(size_class));
    return;
  }
  if (!pool.drain_registered) register_pool_drain(pool);
  auto* kept = static_cast<PooledBlock*>(block);
  kept->next = pool.heads[size_class];
  pool.heads[size_class] = kept;
  ++pool.counts[size_class];
  poison_block(kept, class_bytes(size_class));
}

namespace {

// Keeps the emptied item buffer of a released container for the thread's next
// one. The items go first: releasing them may release containers of their own.
template <class Vec, class Kept>
void keep_items_buffer(Vec& items, Kept PayloadPool::*kept) {
  items.clear();
  PayloadPool& pool = tls_pool;
  if (pool.drained) return;  // the buffer is freed with `items`
  if (!pool.drain_registered) register_pool_drain(pool);
  (pool.*kept).keep(items);
}

// An empty vector with room for `capacity` items, in a kept buffer when one fits.
template <class Vec, class Kept>
Vec reserved_items(std::size_t capacity, Kept PayloadPool::*kept) {
  PayloadPool& pool = tls_pool;
  if ((pool.*kept).can_take(capacity)) return (pool.*kept).take();
  Vec items;
  items.reserve(capacity);
  return items;
}

}  // namespace

DictObject::~DictObject() { keep_items_buffer(items, &PayloadPool::pair_buffers); }
ListObject::~ListObject() { keep_items_buffer(items, &PayloadPool::value_buffers); }
TupleObject::~TupleObject() { keep_items_buffer(items, &PayloadPool::value_buffers); }

PairVec reserved_pairs(std::size_t capacity) { return reserved_items<PairVec>(capacity, &PayloadPool::pair_buffers); }
ValueVec reserved_values(std::size_t capacity) {
  return reserved_items<ValueVec>(capacity, &PayloadPool::value_buffers);
}

const char* kind_name(Kind kind) {
  static const char* const names[] = {"None", "Bool", "Int", "BigInt", "Float", "Complex",
                                      "Fraction", "Str", "List", "Tuple", "Dict", "Set",
                                      "Function", "Pattern", "Match", "Sym", "Poly", "Mpf"};
  return names[static_cast<unsigned>(kind)];
}

void borrow_conflict(const char* what) { throw InternalDefect(what); }

namespace {

struct CallableFunction : PyFunction {
  NativeCallable callable;
  explicit CallableFunction(NativeCallable c) : callable(std::move(c)) {}
  PyResult<PyValue> call(std::span<const PyValue> args) override { return callable(args); }
};

ValueVec str_characters(std::string_view text) {
  ValueVec out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = utf8_lead_length(static_cast<unsigned char>(text[i]));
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
  ValueVec items = reserved_values(values.size());
  for (double d : values) items.push_back(PyValue::floating(d));
  return new_list_value(std::move(items));
}

PyValue new_int_value(const BigInt& z) {
  static_assert(sizeof(long) == 8, "GMP's signed long must be 64 bits");
  if (z.fits_slong_p()) return PyValue::integer(z.get_si());
  return PyValue::from_object(Kind::BigInt, new BigIntObject(z));
}

PyValue new_fraction_value(const Rational& q) {
  return PyValue::from_object(Kind::Fraction, new FractionObject(q));
}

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
    default: return v.payload<OpaquePayload>().truth();
  }
}

PyResult<std::int64_t> value_as_index(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool: return std::int64_t{v.as_bool() ? 1 : 0};
    case Kind::Int: return v.as_int();
    case Kind::BigInt: return PyError::unsupported("an integer beyond 64 bits");
    default: return PyError::type("an integer is required");
  }
}

namespace {

// A copy of the items, in a kept buffer when one has room: collected items
// usually become a List or Tuple.
ValueVec copied_values(const ValueVec& items) {
  ValueVec copy = reserved_values(items.size());
  copy.insert(copy.end(), items.begin(), items.end());
  return copy;
}

}  // namespace

PyResult<ValueVec> value_iter_collect(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Str: return str_characters(str_view(v));
    case Kind::List: {
      auto& list = v.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return copied_values(list.items);
    }
    case Kind::Set: {
      auto& set = v.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return ValueVec(set.items);
    }
    case Kind::Tuple: return copied_values(v.payload<TupleObject>().items);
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
  if (v.is(Kind::List)) return PyIter::live_list(v);
  auto items = value_iter_collect(v);
  if (!items) return std::move(items).error();
  return PyIter::owned(std::move(items).value());
}

bool PyIter::next(PyValue& out) {
  if (live_) {
    auto& list = list_.payload<ListObject>();
    ReadBorrow read(list.borrow);
    std::size_t at = position_++;
    if (at >= list.items.size()) return false;
    out = list.items[at];
    return true;
  }
  if (position_ >= items_.size()) return false;
  out = std::move(items_[position_++]);
  return true;
}

DepthGuard::DepthGuard() : exceeded_(++tls_walk_depth > kMaxDepth) {}
DepthGuard::~DepthGuard() { --tls_walk_depth; }
PyError DepthGuard::error() { return PyError::other("maximum recursion depth exceeded"); }

}  // namespace qv
