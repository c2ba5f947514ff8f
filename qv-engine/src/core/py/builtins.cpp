/*
 * Converts values to float and int, takes absolute values, sums iterables and computes factorials,
 * with failures returned as error results. Conversion to int and absolute value switch on the kind
 * first and then ask the payload slots of the library kinds. The two sums differ in cost and
 * accuracy: one carries a single correction term beside the running total, the other keeps exact
 * partials in a buffer shared by the whole thread, so only one such sum may be live per thread.
 * Lists and Tuples are read in place, while other iterables are collected first.
 */
#include "py/builtins.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "num/number_read.h"
#include "text/text_util.h"
#include "py/arith_kinds.h"
#include "py/convert.h"
#include "py/repr.h"

namespace qv {

namespace {

// 200000! has about 3.2 million bits, under kIntegerBitCap, so this bound stops larger requests
// before any multiplying. Raising it far enough would let a product be computed in full and only
// then refused by the cap.
constexpr std::int64_t kFactorialBound = 200000;
constexpr std::size_t kIntStringDigitLimit = 4300;

PyError invalid_int_literal(const PyValue& x) {
  return PyError::value("invalid literal for int() with base 10: " + value_repr(x));
}

// Expects the sign and outer white space to be gone already. "1_000" passes; "", "_1", "1_" and
// "1__0" fail.
bool valid_digit_part(std::string_view digits) {
  if (digits.empty() || digits.front() == '_' || digits.back() == '_') return false;
  if (digits.find("__") != std::string_view::npos) return false;
  for (char ch : digits) {
    if (ch != '_' && (ch < '0' || ch > '9')) return false;
  }
  return true;
}

// The sign comes off before the digits are checked, so " -1_000 " gives -1000 but "- 5" fails on
// its inner space. Errors quote the untrimmed original.
ValueResult int_from_text(const PyValue& x) {
  std::string_view text = trim_white_space(str_view(x));
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!valid_digit_part(text)) return invalid_int_literal(x);
  std::string digits;
  for (char ch : text) {
    if (ch != '_') digits.push_back(ch);
  }
  // Tested before the BigInt is built, so overlong text never reaches the conversion. Underscores
  // and the sign do not count, leading zeros do.
  if (digits.size() > kIntStringDigitLimit) {
    return PyError::value("Exceeds the limit (" + std::to_string(kIntStringDigitLimit) +
                          " digits) for integer string conversion: value has " + std::to_string(digits.size()) +
                          " digits; use sys.set_int_max_str_digits() to increase the limit");
  }
  BigInt z(digits, 10);
  if (negative) z = -z;
  return int_from_bigint_capped(z);
}

// NaN and the infinities must be sorted out here, because int_from_float answers both with the
// same too-large error. Truncation goes toward zero: -2.7 gives -2.
ValueResult int_from_double(double d) {
  if (std::isnan(d)) return PyError::value("cannot convert float NaN to integer");
  if (std::isinf(d)) return PyError::overflow();
  return int_from_float(std::trunc(d));
}

// Rounds toward zero as int() does: -7/2 gives -3, where floor division would give -4.
BigInt truncated_quotient(const Rational& q) {
  BigInt out;
  mpz_tdiv_q(out.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return out;
}

// Adds s and t into s, keeping the rounding error in c (Neumaier's step).
void compensated_add(double& s, double& c, double t) {
  const double v = s + t;
  // The larger operand has to come first for the subtraction to recover what was lost. With s =
  // 1e16 and t = 1.0, v stays 1e16 and c gains 1.0.
  if (std::fabs(s) >= std::fabs(t)) c += (s - v) + t;
  else c += (t - v) + s;
  s = v;
}

// Once s is infinite, c turns into NaN (inf - inf), and adding it would spoil an infinite sum.
// Skipping a zero c keeps a total of -0.0 negative.
double compensated_total(double s, double c) { return std::isfinite(c) && c != 0.0 ? s + c : s; }

}  // namespace

// [1e16, 1.0, -1e16] gives 1.0, since the lost 1.0 waits in c; plain addition gives 0.0. Empty
// input gives 0.0.
double sum_of_doubles(std::span<const double> items) {
  double s = 0.0;
  double c = 0.0;
  for (const double t : items) compensated_add(s, c, t);
  return compensated_total(s, c);
}

ValueResult builtin_float(const PyValue& x) {
  if (x.is(Kind::Str)) {
    auto d = parse_float_text(str_view(x));
    if (!d) return PyError::value("could not convert string to float: " + value_repr(x));
    return PyValue::floating(*d);
  }
  auto d = value_to_float(x);
  if (!d) return std::move(d).error();
  return PyValue::floating(*d);
}

ValueResult builtin_int(const PyValue& x) {
  switch (x.kind()) {
    case Kind::Bool: return PyValue::integer(x.as_bool() ? 1 : 0);
    case Kind::Int:
    case Kind::BigInt: return x;
    case Kind::Float: return int_from_double(x.as_float());
    case Kind::Fraction: return new_int_value(truncated_quotient(rational_of(x)));
    case Kind::Str: return int_from_text(x);
    default: break;
  }
  // A slot may decline by returning nothing, which leads to the type error below; a slot's own
  // error is returned as it is.
  if (const OpaquePayload* payload = library_payload(x)) {
    if (auto r = payload->to_int(x)) return std::move(*r);
  }
  return PyError::type("unsupported operand for int");
}

// The value becomes a double before it is truncated, so digits beyond a double's precision are
// already gone.
ValueResult int_through_float(const PyValue& x) {
  auto d = value_to_float(x);
  if (!d) return std::move(d).error();
  return int_from_double(*d);
}

FormResult MpfPayload::to_int(const PyValue& self) const { return int_through_float(self); }

ValueResult int_from_float(double x) {
  if (std::isnan(x) || std::isinf(x)) return integer_too_large_error();
  // The cast is undefined outside the 64-bit range, so the test stays a little below 2^63 (about
  // 9.223e18). Larger doubles have no fractional part and convert exactly through GMP.
  if (std::fabs(x) < 9.2e18) return PyValue::integer(static_cast<std::int64_t>(x));
  BigInt z;
  mpz_set_d(z.get_mpz_t(), x);
  return new_int_value(z);
}

// Scales both parts by a power of two so that squaring cannot overflow, then takes the root of a
// sum that carries its rounding errors. For 3 and 4, e is 3, the parts become 0.375 and 0.5, the
// root is 0.625, and dividing by 1/8 gives 5. An infinite part wins over a NaN.
double complex_norm(double re, double im) {
  if (std::isinf(re) || std::isinf(im)) return HUGE_VAL;
  if (std::isnan(re) || std::isnan(im)) return std::nan("");
  const double m = std::fmax(std::fabs(re), std::fabs(im));
  if (m == 0.0) return m;
  int e;
  std::frexp(m, &e);
  // For such tiny parts 2^-e would overflow to infinity. Multiplying by 2^1022 first lifts even
  // the smallest subnormal out of this range, so the call recurses only once.
  if (e < -1023) return complex_norm(re * 0x1p1022, im * 0x1p1022) * 0x1p-1022;
  const double scale = std::ldexp(1.0, -e);
  // Starting at 1.0 keeps csum at least as large as each square added, which makes (csum - sum) +
  // hi the exact rounding error. The 1.0 is subtracted again before the root.
  double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
  for (double part : {re, im}) {
    const double x = std::fabs(part) * scale;
    const double hi = x * x;
    const double lo = std::fma(x, x, -hi);
    const double sum = csum + hi;
    frac2 += (csum - sum) + hi;
    csum = sum;
    frac1 += lo;
  }
  double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
  // One correction step: h squared is taken from the sum with the same error tracking, and the
  // remainder x over 2h refines the root.
  const double hi = -h * h;
  const double lo = std::fma(-h, h, -hi);
  const double sum = csum + hi;
  frac2 += (csum - sum) + hi;
  csum = sum;
  frac1 += lo;
  const double x = csum - 1.0 + (frac1 + frac2);
  h = h + x / (2.0 * h);
  return h / scale;
}

ValueResult builtin_abs(const PyValue& x) {
  switch (x.kind()) {
    case Kind::Bool: return PyValue::integer(x.as_bool() ? 1 : 0);
    // Negating the smallest 64-bit integer overflows in 64 bits, so it is done in 128 bits and
    // 2^63 comes out as a BigInt.
    case Kind::Int: return int_from_i128(x.as_int() < 0 ? -static_cast<__int128>(x.as_int()) : x.as_int());
    case Kind::BigInt: return new_int_value(abs(bigint_of(x)));
    case Kind::Float: return PyValue::floating(std::fabs(x.as_float()));
    case Kind::Complex: {
      const double m = complex_norm(x.real(), x.imag());
      // Finite parts can still have a norm beyond the largest double; that is an error, while an
      // infinite part gives infinity.
      if (std::isinf(m) && std::isfinite(x.real()) && std::isfinite(x.imag())) return PyError::overflow();
      return PyValue::floating(m);
    }
    case Kind::Fraction: return new_fraction_value(Rational(abs(rational_of(x))));
    default: break;
  }
  if (const OpaquePayload* payload = library_payload(x)) {
    if (auto r = payload->absolute(x)) return std::move(*r);
  }
  return PyError::type("unsupported operand for abs");
}

namespace {

ValueResult sum_items(std::span<const PyValue> items, std::optional<PyValue> start) {
  PyValue total = start ? std::move(*start) : PyValue::integer(0);
  std::size_t next = 0;
  // Runs of integers are added exactly, each addition counted.
  while (next < items.size() && is_integer_kind(total.kind()) && !total.is(Kind::Bool) &&
         is_integer_kind(items[next].kind())) {
    auto r = py_add(total, items[next++]);
    if (!r) return std::move(r).error();
    total = std::move(*r);
  }
  // Leaving here keeps a sum of integers exact instead of turning it into a Float. With no items
  // the start value itself is returned.
  if (next == items.size()) return total;
  // Looks ahead over all remaining items, because one other kind, such as a Fraction, sends the
  // whole rest through py_add. For [1, 2, 0.5, 3] the integers give 3, then 0.5 and 3 are added as
  // doubles to 6.5.
  bool all_float_form = is_float_form_kind(total.kind());
  for (std::size_t i = next; all_float_form && i < items.size(); ++i) {
    all_float_form = is_float_form_kind(items[i].kind());
  }
  if (all_float_form) {
    auto s = value_to_float(total);
    if (!s) return std::move(s).error();
    double c = 0.0;
    for (std::size_t i = next; i < items.size(); ++i) {
      auto t = value_to_float(items[i]);
      if (!t) return std::move(t).error();
      compensated_add(*s, c, *t);
    }
    return PyValue::floating(compensated_total(*s, c));
  }
  for (; next < items.size(); ++next) {
    auto r = py_add(total, items[next]);
    if (!r) return std::move(r).error();
    total = std::move(*r);
  }
  return total;
}

}  // namespace

ValueResult builtin_sum(const PyValue& iterable, std::optional<PyValue> start) {
  // Lists and Tuples are summed in place: adding never changes an operand.
  if (iterable.is(Kind::List)) {
    auto& list = iterable.payload<ListObject>();
    // The items are read through a span into the list's own storage, so the borrow has to last
    // until the sum returns.
    ReadBorrow read(list.borrow);
    return sum_items(list.items, std::move(start));
  }
  if (iterable.is(Kind::Tuple)) return sum_items(iterable.payload<TupleObject>().items, std::move(start));
  auto collected = value_iter_collect(iterable);
  if (!collected) return std::move(collected).error();
  return sum_items(*collected, std::move(start));
}

namespace {

// Python's fsum: Shewchuk's exact partials, with infinities and NaNs summed
// apart so that they cannot poison the partials ([inf, 1.0] is inf, a NaN or
// inf + -inf gives NaN). One buffer per thread, kept between sums: a sum
// calls nothing that sums.
class ExactSum {
 public:
  // Old buffer contents are harmless because count_ starts at 0. The buffer must not stay empty,
  // since add grows it by doubling.
  ExactSum() : partials_(tls_partials) {
    if (partials_.empty()) partials_.resize(kInitialPartials);
  }
  ExactSum(const ExactSum&) = delete;
  ExactSum& operator=(const ExactSum&) = delete;

  // False when a finite item made the partials overflow: it cannot be summed exactly.
  bool add(double original) {
    double x = original;
    double* partials = partials_.data();
    std::size_t kept = 0;
    // Folds x through the partials from smallest to largest, writing each nonzero error back in
    // place; kept never passes i, so nothing unread is overwritten. Adding 1.0 to [1e16] leaves
    // [1.0, 1e16].
    for (std::size_t i = 0; i < count_; ++i) {
      double y = partials[i];
      if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
      const double hi = x + y;
      const double lo = y - (hi - x);
      if (lo != 0.0) partials[kept++] = lo;
      x = hi;
    }
    count_ = kept;
    if (x == 0.0) return true;
    if (!std::isfinite(x)) {
      // Only the running sum overflowed: 1e308, 1e308, -1e308 fails at the second item although
      // the full sum would fit.
      if (std::isfinite(original)) return false;
      if (std::isinf(original)) inf_sum_ += original;
      special_sum_ += original;
      // An infinite or NaN item has left NaNs among the partials, so they are dropped; total()
      // answers from the special sums instead.
      count_ = 0;
    } else {
      if (count_ == partials_.size()) partials_.resize(2 * count_);
      partials_[count_++] = x;
    }
    return true;
  }

  double total() const {
    if (special_sum_ != 0.0) {  // also true for a NaN
      return std::isnan(inf_sum_) ? std::nan("") : special_sum_;
    }
    const double* partials = partials_.data();
    double hi = 0.0;
    std::size_t n = count_;
    if (n > 0) {
      hi = partials[--n];
      double lo = 0.0;
      // Adds from the largest partial down and stops at the first inexact step, since the smaller
      // ones can then matter only in a tie.
      while (n > 0) {
        const double x = hi;
        const double y = partials[--n];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0.0) break;
      }
      // Corrects a tie that the remaining partials break. For [1e-16, 1.0, 1e16], hi is 1e16 and
      // lo is 1.0, exactly half a step; the positive rest moves the result up to 1e16 + 2.
      if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
        const double y = lo * 2.0;
        const double x = hi + y;
        if (y == x - hi) hi = x;
      }
    }
    return hi;
  }

 private:
  // Non-overlapping doubles number at most about 40; more only grows the buffer.
  static constexpr std::size_t kInitialPartials = 64;
  static thread_local std::vector<double> tls_partials;
  std::vector<double>& partials_;  // the first count_ hold the partials
  std::size_t count_ = 0;
  double special_sum_ = 0.0;
  double inf_sum_ = 0.0;
};

thread_local std::vector<double> ExactSum::tls_partials;

ValueResult exact_sum(std::span<const PyValue> items) {
  ExactSum sum;
  for (const auto& item : items) {
    double original;
    if (item.is(Kind::Float)) {
      original = item.as_float();
    } else {
      auto converted = value_to_float(item);
      if (!converted) return std::move(converted).error();
      original = *converted;
    }
    if (!sum.add(original)) return PyError::overflow();
  }
  return PyValue::floating(sum.total());
}

}  // namespace

ValueResult math_fsum(const PyValue& iterable) {
  // Lists and Tuples are summed in place: converting items changes nothing.
  if (iterable.is(Kind::List)) {
    auto& list = iterable.payload<ListObject>();
    ReadBorrow read(list.borrow);
    return exact_sum(list.items);
  }
  if (iterable.is(Kind::Tuple)) return exact_sum(iterable.payload<TupleObject>().items);
  auto collected = value_iter_collect(iterable);
  if (!collected) return std::move(collected).error();
  return exact_sum(*collected);
}

PyResult<double> fsum_of_doubles(std::span<const double> items) {
  ExactSum sum;
  for (const double item : items) {
    if (!sum.add(item)) return PyError::overflow();
  }
  return sum.total();
}

// Multiplies lo to hi inclusive by halves, so that large products meet factors of similar size;
// runs of up to 16 factors are multiplied in a loop. An empty range gives 1.
BigInt range_product(std::int64_t lo, std::int64_t hi) {
  if (hi < lo) return BigInt(1);
  if (hi - lo > 15) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    return range_product(lo, mid) * range_product(mid + 1, hi);
  }
  BigInt product(1);
  for (std::int64_t k = lo; k <= hi; ++k) product *= static_cast<long>(k);
  return product;
}

ValueResult math_factorial(PyValue v) {
  if (!v.is(Kind::Int)) return PyError::type("factorial() only accepts integral values");
  const std::int64_t n = v.as_int();
  if (n < 0) return PyError::value("factorial() not defined for negative values");
  if (n > kFactorialBound) return integer_too_large_error();
  // Up to 20! the product fits 64 bits: no big integer is built.
  if (n <= 20) {
    std::int64_t product = 1;
    for (std::int64_t k = 2; k <= n; ++k) product *= k;
    return PyValue::integer(product);
  }
  return int_from_bigint_capped(range_product(2, n));
}

}  // namespace qv
