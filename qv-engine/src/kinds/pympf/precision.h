#pragma once
// The thread's multi-precision working precision `mp_prec`, in bits, and the
// context names that set it (workdps, workprec, extradps).
#include <cstdint>
#include <string_view>

#include "py/value.h"

namespace qv {

inline constexpr std::uint64_t kInitialMpPrec = 53;

extern constinit thread_local std::uint64_t tls_mp_prec;

inline std::uint64_t mp_prec() { return tls_mp_prec; }

// Puts back a precision that mp_precision_context returned.
inline void mp_prec_restore(std::uint64_t previous) { tls_mp_prec = previous; }

// Sets mp_prec from a context name and a number; returns the previous mp_prec.
// On an error (value_to_float's) mp_prec keeps its value.
PyResult<std::uint64_t> mp_precision_context(std::string_view name, const PyValue& value);

// Changes mp_prec for its lifetime and restores the previous precision on
// every path out of the scope (result, error, work limit):
//   auto guard = MpPrecisionGuard::enter("workdps", PyValue::integer(25));
//   if (!guard) return std::move(guard).error();
class MpPrecisionGuard {
 public:
  static PyResult<MpPrecisionGuard> enter(std::string_view name, const PyValue& value);

  MpPrecisionGuard(MpPrecisionGuard&& other) noexcept : previous_(other.previous_), active_(other.active_) {
    other.active_ = false;
  }
  MpPrecisionGuard& operator=(MpPrecisionGuard&&) = delete;
  MpPrecisionGuard(const MpPrecisionGuard&) = delete;
  MpPrecisionGuard& operator=(const MpPrecisionGuard&) = delete;
  ~MpPrecisionGuard() {
    if (active_) mp_prec_restore(previous_);
  }

  std::uint64_t previous() const { return previous_; }

 private:
  explicit MpPrecisionGuard(std::uint64_t previous) : previous_(previous) {}
  std::uint64_t previous_;
  bool active_ = true;
};

}  // namespace qv
