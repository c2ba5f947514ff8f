#pragma once
// Multi-precision binary floats (the Mpf kind) on MPFR, always rounding to
// nearest with ties to even. Precisions are whole 64-bit words, as the
// word-based format of Mpf values demands.
#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "py/value.h"

namespace qv {

// Bits per mantissa word; every precision is rounded up to a multiple of it.
inline constexpr std::uint64_t kMpfWordBits = 64;

// Working precisions above this many bits (some 20 million digits) are refused
// with an error: a float sized by an absurd precision could not be allocated,
// and the operation must fail rather than abort the program.
inline constexpr std::uint64_t kMpfMaxPrecision = std::uint64_t{1} << 26;

// `bits` rounded up to whole words (at least one word), capped at kMpfMaxPrecision.
std::uint64_t mpf_word_precision(std::uint64_t bits);

// An owned MPFR float. Movable, not copyable; a moved-from float holds nothing.
class MpFloat {
 public:
  // A NaN with `bits` of precision rounded up to whole words.
  explicit MpFloat(std::uint64_t bits);
  MpFloat(MpFloat&& other) noexcept;
  MpFloat& operator=(MpFloat&& other) noexcept;
  MpFloat(const MpFloat&) = delete;
  MpFloat& operator=(const MpFloat&) = delete;
  ~MpFloat();

  // An exact copy with the same precision.
  MpFloat copy() const;

  mpfr_ptr get() noexcept { return x_; }
  mpfr_srcptr get() const noexcept { return x_; }
  std::uint64_t precision() const noexcept { return static_cast<std::uint64_t>(mpfr_get_prec(x_)); }

 private:
  mpfr_t x_;
  bool owns_ = true;
};

// The payload of an Mpf value.
struct MpfObject : MpfPayload {
  MpFloat x;
  explicit MpfObject(MpFloat value) : x(std::move(value)) {}
  // NaN and the infinities are true; a finite value is true unless it is zero.
  bool truth() const override { return !mpfr_zero_p(x.get()); }
  double to_f64() const override;

  OperatorRank operator_rank() const override { return OperatorRank::MultiPrecision; }
  FormResult binary_op(const PyValue& a, const PyValue& b, std::string_view op) const override;  // pympf/arith
  FormResult negative(const PyValue& self) const override;
  FormResult absolute(const PyValue& self) const override;
  std::optional<bool> equals(const PyValue& a, const PyValue& b) const override;  // pympf/compare
  std::optional<PyResult<Ordering>> compare(const PyValue& a, const PyValue& b) const override;
  std::optional<PyResult<bool>> less_than(const PyValue& a, const PyValue& b) const override;
};

// Wraps a float into a new Mpf value as it is (no rounding).
PyValue new_mpf_value(MpFloat x);
inline const MpFloat& mpf_of(const PyValue& mpf) { return mpf.payload<MpfObject>().x; }

// An operand read as a multi-precision float: an Mpf by reference, any other
// kind through value_to_mpf. Not copyable: it may point into itself.
class MpfOperand {
 public:
  explicit MpfOperand(const PyValue& v);
  MpfOperand(const MpfOperand&) = delete;
  MpfOperand& operator=(const MpfOperand&) = delete;
  // False when the value has no multi-precision value.
  bool ok() const { return value_ != nullptr; }
  mpfr_srcptr get() const { return value_->get(); }

 private:
  std::optional<MpFloat> converted_;
  const MpFloat* value_ = nullptr;
};

// The multi-precision value of a Bool, Int, BigInt, Float, Fraction or Mpf at
// max(mp_prec, 64) bits (an Mpf keeps its own precision); nothing for other kinds.
std::optional<MpFloat> value_to_mpf(const PyValue& v);

// Parses the decimal text of an integer (an optional '-' and digits) at `bits`
// of precision, through the thread's constants cache.
MpFloat mpf_from_decimal(std::string_view text, std::uint64_t bits);

// Rounds x to `bits` significant bits in place, to nearest with ties to even,
// keeping its word count. Values it does not apply to are left unchanged.
void round_mpf_bits(MpFloat& x, std::uint64_t bits);

// The result value of a multi-precision operation: the nearest Float while
// mp_prec is below 54 bits, otherwise an Mpf rounded to mp_prec bits.
PyValue mpf_to_value(MpFloat x);

// The double of a multi-precision float, by the runtime's rounding of Mpf
// parts (py/convert.h): every zero gives +0.0.
double mpf_to_f64(mpfr_srcptr x);
inline double mpf_to_f64(const MpFloat& x) { return mpf_to_f64(x.get()); }

// The thread's cache of the constants that decimal parsing and real powers use
// (MPFR keeps them per thread). Borrowed exclusively for one library call;
// released when the thread ends.
class MpfConstantsBorrow {
 public:
  MpfConstantsBorrow();
  ~MpfConstantsBorrow();
  MpfConstantsBorrow(const MpfConstantsBorrow&) = delete;
  MpfConstantsBorrow& operator=(const MpfConstantsBorrow&) = delete;
};

// Whether this thread's constants cache has been created (for tests).
bool mpf_constants_cache_created();

// Releases this thread's constants; runs by itself when the thread ends.
void drop_mpf_constants_cache();

}  // namespace qv
