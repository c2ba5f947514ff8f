#pragma once
// Bound on the texts that text methods and substitution build: a request for
// more fails with an Overflow error instead of exhausting memory.
#include <cstddef>
#include <cstdint>

namespace qv {

constexpr std::uint64_t kMaxBuiltTextBytes = std::uint64_t{1} << 30;

// True when `count` copies of `unit_bytes` bytes, plus `extra`, stay within the bound.
constexpr bool text_fits(std::uint64_t unit_bytes, std::uint64_t count, std::uint64_t extra = 0) {
  if (extra > kMaxBuiltTextBytes) return false;
  return unit_bytes == 0 || count <= (kMaxBuiltTextBytes - extra) / unit_bytes;
}

}  // namespace qv
