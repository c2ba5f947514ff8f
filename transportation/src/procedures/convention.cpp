#include "procedures/convention.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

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
  if (slot.address == symbol.data() && slot.str.is(Kind::Str) && same_symbol(qv::str_view(slot.str), symbol)) {
    return slot.str;
  }
  slot.address = symbol.data();
  slot.str = symbol_str_by_text(symbol);
  return slot.str;
}

}  // namespace

PyValue named(std::initializer_list<NamedValue> entries) {
  qv::PairVec pairs = qv::reserved_pairs(entries.size());
  for (const NamedValue& entry : entries) pairs.emplace_back(symbol_str(entry.first), entry.second);
  return qv::new_dict_value(std::move(pairs));
}

}  // namespace transport
