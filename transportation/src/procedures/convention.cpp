#include "procedures/convention.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "text/text_util.h"

namespace transport {

namespace {

// Hashes a symbol given as any text, so that a lookup needs no string of its own.
struct SymbolHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view symbol) const noexcept { return std::hash<std::string_view>{}(symbol); }
};

// The Str of a symbol, made once per thread: procedures name their outputs
// with the same few symbols call after call, and a Str never changes. Values
// belong to their thread, so each thread keeps its own.
PyValue symbol_str_by_text(std::string_view symbol) {
  constexpr std::size_t kRememberedSymbols = 1024;
  thread_local std::unordered_map<std::string, PyValue, SymbolHash, std::equal_to<>> made;
  if (auto found = made.find(symbol); found != made.end()) return found->second;
  if (made.size() >= kRememberedSymbols) made.clear();
  return made.emplace(std::string(symbol), qv::new_str_value(symbol)).first->second;
}

// A symbol is nearly always a literal of a procedure, whose address stays
// the same call after call: the address picks a slot without hashing the
// text. The text is still compared, as the bytes at an address may change.
PyValue symbol_str(std::string_view symbol) {
  struct Slot {
    const char* address = nullptr;
    PyValue str;
  };
  constexpr unsigned kSlotBits = 8;
  thread_local std::array<Slot, std::size_t{1} << kSlotBits> slots;
  const auto address = reinterpret_cast<std::uintptr_t>(symbol.data());
  Slot& slot = slots[(address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
  if (slot.address == symbol.data() && slot.str.is(Kind::Str) && qv::same_short_text(qv::str_view(slot.str), symbol)) {
    return slot.str;
  }
  slot.address = symbol.data();
  slot.str = symbol_str_by_text(symbol);
  return slot.str;
}

PyValue new_named_dict(std::initializer_list<NamedValue> entries) {
  qv::PairVec pairs = qv::reserved_pairs(entries.size());
  for (const NamedValue& entry : entries) pairs.emplace_back(symbol_str(entry.first), entry.second);
  return qv::new_dict_value(std::move(pairs));
}

// Whether a kept Dict may be filled again for these entries: nothing but the
// keeper holds it, and its keys are the symbols, in order, by their bytes.
bool refillable(const PyValue& kept, std::initializer_list<NamedValue> entries) {
  if (!kept.is(Kind::Dict) || kept.refcount() != 1) return false;
  const qv::DictObject& dict = kept.payload<qv::DictObject>();
  if (dict.items.size() != entries.size()) return false;
  const qv::ValuePair* item = dict.items.data();
  for (const NamedValue& entry : entries) {
    if (!item->first.is(Kind::Str) || !qv::same_short_text(qv::str_view(item->first), entry.first)) return false;
    ++item;
  }
  return true;
}

}  // namespace

// Each procedure names its outputs with the same symbols call after call, and
// its caller has nearly always released the last Dict before the next call:
// each thread keeps the last Dict per symbol list (picked by the address of
// its first symbol and the count) and fills it again in place when only the
// keeper holds it, with no Dict, item buffer or key made or released. Values
// a kept Dict held are released when it is filled again or replaced.
PyValue named(std::initializer_list<NamedValue> entries) {
  if (entries.size() == 0) return new_named_dict(entries);
  constexpr unsigned kKeptBits = 6;
  thread_local std::array<PyValue, std::size_t{1} << kKeptBits> kept;
  const auto site = reinterpret_cast<std::uintptr_t>(entries.begin()->first.data()) + entries.size();
  PyValue& keeper = kept[(site * 0x9E3779B97F4A7C15ull) >> (64 - kKeptBits)];
  if (refillable(keeper, entries)) {
    qv::ValuePair* item = keeper.payload<qv::DictObject>().items.data();
    for (const NamedValue& entry : entries) (item++)->second = entry.second;
    return keeper;
  }
  keeper = new_named_dict(entries);
  return keeper;
}

}  // namespace transport
