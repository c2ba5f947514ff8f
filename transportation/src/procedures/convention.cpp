#include "procedures/convention.h"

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
PyValue symbol_str(std::string_view symbol) {
  constexpr std::size_t kRememberedSymbols = 1024;
  thread_local std::unordered_map<std::string, PyValue, SymbolHash, std::equal_to<>> made;
  if (auto found = made.find(symbol); found != made.end()) return found->second;
  if (made.size() >= kRememberedSymbols) made.clear();
  return made.emplace(std::string(symbol), qv::new_str_value(symbol)).first->second;
}

}  // namespace

PyValue named(std::initializer_list<NamedValue> entries) {
  qv::PairVec pairs;
  pairs.reserve(entries.size());
  for (const NamedValue& entry : entries) pairs.emplace_back(symbol_str(entry.first), entry.second);
  return qv::new_dict_value(std::move(pairs));
}

}  // namespace transport
