/*
 * Orders two values by comparing them exactly as MPFR numbers. Equality, less-than and three-way
 * comparison all rest on mpf_cmp and differ only in how they treat an unordered pair: the first
 * two answer false, the last returns an error.
 */
#include "pympf/compare.h"

#include "pympf/mpf.h"

namespace qv {

MpfOrder mpf_cmp(const PyValue& a, const PyValue& b) {
  MpfOperand x(a);
  MpfOperand y(b);
  // NaN must be caught here, because mpfr_cmp returns 0 for it, which would read as equal.
  if (!x.ok() || !y.ok() || mpfr_nan_p(x.get()) || mpfr_nan_p(y.get())) return MpfOrder::Unordered;
  int c = mpfr_cmp(x.get(), y.get());
  return c < 0 ? MpfOrder::Less : c > 0 ? MpfOrder::Greater : MpfOrder::Equal;
}

PyError mpf_unordered_error() { return PyError::unsupported("nan or not a number"); }

std::optional<bool> MpfObject::equals(const PyValue& a, const PyValue& b) const { return mpf_eq(a, b); }

std::optional<PyResult<Ordering>> MpfObject::compare(const PyValue& a, const PyValue& b) const {
  switch (mpf_cmp(a, b)) {
    case MpfOrder::Less: return Ordering::Less;
    case MpfOrder::Equal: return Ordering::Equal;
    case MpfOrder::Greater: return Ordering::Greater;
    case MpfOrder::Unordered: break;
  }
  return mpf_unordered_error();
}

// Exact; a NaN or a non-number is just not less.
std::optional<PyResult<bool>> MpfObject::less_than(const PyValue& a, const PyValue& b) const { return mpf_lt(a, b); }

}  // namespace qv
