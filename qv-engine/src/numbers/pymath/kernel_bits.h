#pragma once
// Bit-level helpers shared by the float kernels. Integer arithmetic on bit
// patterns is unsigned and wraps modulo 2^64 on purpose.
#include <bit>
#include <cmath>
#include <cstdint>

// The kernels are built twice where the platform can choose at load time:
// once with the processor's fused multiply-add instruction and once with the
// library's exact software fused multiply-add. Both round fma once and every
// other operation is the same, so both give the same bits; only the speed
// differs. Helpers are forced inline so each build gets its own copy. Not under
// ThreadSanitizer: it instruments the load-time resolver, which then runs
// before the sanitizer has started and crashes the program at load.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define QV_KERNEL_DISPATCH __attribute__((target_clones("fma", "default")))
#else
#define QV_KERNEL_DISPATCH
#endif
#define QV_KERNEL_INLINE [[gnu::always_inline]] inline

namespace qv::kernel_bits {

QV_KERNEL_INLINE std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }
QV_KERNEL_INLINE double from_bits(std::uint64_t w) { return std::bit_cast<double>(w); }

// Sign and exponent field (the top 12 bits).
QV_KERNEL_INLINE std::uint32_t top12(double x) { return static_cast<std::uint32_t>(bits(x) >> 52); }

// Upper 32 bits of the pattern; as a signed value where the caller compares signs.
QV_KERNEL_INLINE std::uint32_t high_word(double x) { return static_cast<std::uint32_t>(bits(x) >> 32); }
QV_KERNEL_INLINE std::int32_t signed_high_word(double x) { return static_cast<std::int32_t>(high_word(x)); }

// Upper word of abs(x).
QV_KERNEL_INLINE std::uint32_t abs_high_word(double x) { return high_word(x) & 0x7fffffffu; }

// x with its upper word replaced, the lower word kept.
QV_KERNEL_INLINE double with_high_word(double x, std::uint32_t hi) {
  return from_bits((static_cast<std::uint64_t>(hi) << 32) | (bits(x) & 0xffffffffu));
}

// Adds k to the exponent field of y (k may be negative).
QV_KERNEL_INLINE double add_to_exponent(double y, std::int64_t k) {
  return from_bits(bits(y) + (static_cast<std::uint64_t>(k) << 52));
}

// Single-rounding fused multiply-add: a * b + c.
QV_KERNEL_INLINE double fma(double a, double b, double c) { return std::fma(a, b, c); }

}  // namespace qv::kernel_bits
