#include "pympf/compare.h"

#include "pympf/mpf.h"

namespace qv {

MpfOrder mpf_cmp(const PyValue& a, const PyValue& b) {
  MpfOperand x(a);
  MpfOperand y(b);
  if (!x.ok() || !y.ok() || mpfr_nan_p(x.get()) || mpfr_nan_p(y.get())) return MpfOrder::Unordered;
  int c = mpfr_cmp(x.get(), y.get());
  return c < 0 ? MpfOrder::Less : c > 0 ? MpfOrder::Greater : MpfOrder::Equal;
}

PyError mpf_unordered_error() { return PyError::unsupported("nan or not a number"); }

}  // namespace qv
