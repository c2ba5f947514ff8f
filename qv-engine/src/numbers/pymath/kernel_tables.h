#pragma once
// Read-only tables of the float kernels. They are plain data so that the
// tests can check each one against the rule it was built from.
#include <cstdint>

namespace qv::kernel_tables {

// 2^(k/128) for k = 0..127 as pairs: word 2k holds the relative tail T_k of
// the nearest double H_k, word 2k+1 holds bits(H_k) - (k << 45) so that adding
// the scaled exponent of the reduction gives the scale's bit pattern.
inline constexpr int kExpTableBits = 7;
extern const std::uint64_t kExp2Words[2 << kExpTableBits];

// Reciprocal centre invc of a subinterval of [0x1.6p-1, 0x1.6p0] and the
// logarithm logc of its centre (-ln(invc), base e or base 2).
struct LogEntry {
  double invc;
  double logc;
};
inline constexpr int kLogTableBits = 7;
extern const LogEntry kLogTable[1 << kLogTableBits];
inline constexpr int kLog2TableBits = 6;
extern const LogEntry kLog2Table[1 << kLog2TableBits];

// The power's logarithm carries -ln(invc) as the double-double logc + logctail.
struct PowLogEntry {
  double invc;
  double logc;
  double logctail;
};
inline constexpr int kPowLogTableBits = 7;
extern const PowLogEntry kPowLogTable[1 << kPowLogTableBits];

}  // namespace qv::kernel_tables
