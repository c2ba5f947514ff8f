/*
 * Owns MPFR numbers and converts between them and the runtime's values. Operands come in through
 * MpfOperand or value_to_mpf, and results leave through mpf_to_value, which picks Float or Mpf
 * from the working precision. Decimal parsing and real powers share a per-thread constants cache,
 * guarded by a borrow that must not be nested.
 */
#include "pympf/mpf.h"

#include <algorithm>
#include <string>

#include "py/convert.h"
#include "pympf/precision.h"

namespace qv {

namespace {

// Constants that MPFR caches per thread; the slot tracks creation and the
// exclusive borrow, and frees MPFR's thread cache when the thread ends.
struct ConstantsCacheSlot {
  bool created = false;
  bool borrowed = false;  // a borrow is scoped, so none is left when the thread ends
  ~ConstantsCacheSlot() { release(); }
  void release() {
    // Frees only this thread's cache. Clearing the flag afterwards makes a repeated release do
    // nothing.
    if (created) mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    created = false;
  }
};

thread_local ConstantsCacheSlot tls_mpf_constants_cache;

}  // namespace

std::uint64_t mpf_word_precision(std::uint64_t bits) {
  // Clamping first keeps the sum below from wrapping around. 65 bits become 128, and 0 counts as 1
  // and becomes 64.
  bits = std::clamp<std::uint64_t>(bits, 1, kMpfMaxPrecision);
  return (bits + kMpfWordBits - 1) / kMpfWordBits * kMpfWordBits;
}

MpFloat::MpFloat(std::uint64_t bits) { mpfr_init2(x_, static_cast<mpfr_prec_t>(mpf_word_precision(bits))); }

MpFloat::MpFloat(MpFloat&& other) noexcept : owns_(other.owns_) {
  // An mpfr_t is a descriptor of its limbs: moving it moves ownership of them.
  x_[0] = other.x_[0];
  // Leaves a single owner, so the limbs are cleared once. The source may afterwards only be
  // destroyed or assigned to.
  other.owns_ = false;
}

MpFloat& MpFloat::operator=(MpFloat&& other) noexcept {
  // Without this test a self-move would free the limbs it is about to keep.
  if (this != &other) {
    if (owns_) mpfr_clear(x_);
    x_[0] = other.x_[0];
    owns_ = other.owns_;
    other.owns_ = false;
  }
  return *this;
}

MpFloat::~MpFloat() {
  if (owns_) mpfr_clear(x_);
}

MpFloat MpFloat::copy() const {
  MpFloat out(precision());
  mpfr_set(out.get(), x_, MPFR_RNDN);  // same precision: exact
  return out;
}

PyValue new_mpf_value(MpFloat x) { return PyValue::from_object(Kind::Mpf, new MpfObject(std::move(x))); }

MpfConstantsBorrow::MpfConstantsBorrow() {
  ConstantsCacheSlot& slot = tls_mpf_constants_cache;
  // Throws before changing anything; the destructor does not run after a failed constructor, so
  // the outer borrow stays marked.
  if (slot.borrowed) throw InternalDefect("the multi-precision constants were borrowed twice");
  slot.borrowed = true;
  slot.created = true;
}

MpfConstantsBorrow::~MpfConstantsBorrow() { tls_mpf_constants_cache.borrowed = false; }

bool mpf_constants_cache_created() { return tls_mpf_constants_cache.created; }

void drop_mpf_constants_cache() {
  ConstantsCacheSlot& slot = tls_mpf_constants_cache;
  if (slot.borrowed) throw InternalDefect("the multi-precision constants were released while in use");
  slot.release();
}

MpFloat mpf_from_decimal(std::string_view text, std::uint64_t bits) {
  MpFloat out(bits);
  // mpfr_set_str needs a terminated string, which a string_view does not promise.
  std::string digits(text);
  MpfConstantsBorrow constants;
  mpfr_set_str(out.get(), digits.c_str(), 10, MPFR_RNDN);
  return out;
}

std::optional<MpFloat> value_to_mpf(const PyValue& v) {
  // With at least 64 bits a 64-bit integer or a double fits exactly. A BigInt may still round:
  // 2^100 + 1 read at 64 bits becomes 2^100.
  const std::uint64_t bits = std::max<std::uint64_t>(mp_prec(), kMpfWordBits);
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int: {
      MpFloat out(bits);  // at least one word: exact
      mpfr_set_si(out.get(), v.is(Kind::Bool) ? long{v.as_bool()} : static_cast<long>(v.as_int()), MPFR_RNDN);
      return out;
    }
    case Kind::BigInt: return mpf_from_decimal(v.payload<BigIntObject>().z.get_str(), bits);
    case Kind::Float: {
      MpFloat out(bits);
      mpfr_set_d(out.get(), v.as_float(), MPFR_RNDN);  // exact at one word or more
      return out;
    }
    case Kind::Fraction: {
      const Rational& q = v.payload<FractionObject>().q;
      // Each parse borrows the constants and gives them back before the next begins. Long
      // numerators and denominators are rounded before the division rounds again.
      MpFloat num = mpf_from_decimal(q.get_num().get_str(), bits);
      MpFloat den = mpf_from_decimal(q.get_den().get_str(), bits);
      MpFloat out(bits);
      mpfr_div(out.get(), num.get(), den.get(), MPFR_RNDN);
      return out;
    }
    case Kind::Mpf: return mpf_of(v).copy();
    default: return std::nullopt;
  }
}

// An Mpf is not copied, so the value passed in must outlive the operand. For a kind without a
// conversion value_ stays null, and get() must not be called.
MpfOperand::MpfOperand(const PyValue& v) {
  if (v.is(Kind::Mpf)) {
    value_ = &mpf_of(v);
    return;
  }
  converted_ = value_to_mpf(v);
  if (converted_) value_ = &*converted_;
}

void round_mpf_bits(MpFloat& x, std::uint64_t bits) {
  const std::uint64_t words_bits = x.precision();
  // Zero, NaN and the infinities have no significant bits to round, and a float already within the
  // limit is kept as it is.
  if (!mpfr_regular_p(x.get()) || bits == 0 || bits >= words_bits) return;
  // Round to `bits`, then widen back to the word count, which is exact.
  mpfr_prec_round(x.get(), static_cast<mpfr_prec_t>(bits), MPFR_RNDN);
  // A 128-bit float rounded to 100 bits gets its 128 bits back with the lower 28 zero.
  mpfr_prec_round(x.get(), static_cast<mpfr_prec_t>(words_bits), MPFR_RNDN);
}

PyValue mpf_to_value(MpFloat x) {
  const std::uint64_t prec = mp_prec();
  // Below 54 bits the result is not rounded to prec first: even at 20 bits it is a full double.
  if (prec < 54) return PyValue::floating(mpf_to_f64(x));
  round_mpf_bits(x, prec);
  return new_mpf_value(std::move(x));
}

double mpf_to_f64(mpfr_srcptr p) {
  static_assert(GMP_NUMB_BITS == 64, "an MPFR limb must be one 64-bit mantissa word");
  MpfParts parts;
  parts.negative = mpfr_signbit(p) != 0;
  if (mpfr_nan_p(p)) {
    parts.cls = MpfParts::Class::NaN;
  } else if (mpfr_inf_p(p)) {
    parts.cls = MpfParts::Class::Infinite;
  } else if (!mpfr_zero_p(p)) {  // a zero has no mantissa words
    // Points straight at the limbs of p without copying, so parts is valid only while p is
    // unchanged. A 128-bit float gives two words.
    const auto* words = static_cast<const std::uint64_t*>(mpfr_custom_get_significand(p));
    const auto count = static_cast<std::size_t>((mpfr_get_prec(p) + 63) / 64);
    parts.words = std::span<const std::uint64_t>(words, count);
    parts.exponent = mpfr_get_exp(p);
  }
  return mpf_to_f64(parts);
}

double MpfObject::to_f64() const { return mpf_to_f64(x.get()); }

}  // namespace qv
