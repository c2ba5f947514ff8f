/*
 * Carries out Python's arithmetic on dynamically typed values and returns either a value or an
 * error. Each operator tries one form of operand pair after another, and the first that fits
 * decides the result, so the order of the tests is part of the behaviour. The pair helpers return
 * none to mean "not this form", which lets the operator go on to the next one. Several paths test
 * the size of a result before building it, so that oversized products, texts and sequences are
 * refused early.
 */
#include "py/arith.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "num/float_text.h"
#include "py/arith_kinds.h"
#include "py/compare.h"
#include "py/convert.h"
#include "py/text_limits.h"

namespace qv {

BigInt bigint_from_i128(__int128 v) {
  const bool negative = v < 0;
  // The negation is done unsigned because the lowest __int128 value, -2^127, has no positive
  // counterpart and negating it as signed would overflow.
  const unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  const std::uint64_t words[2] = {static_cast<std::uint64_t>(m), static_cast<std::uint64_t>(m >> 64)};
  BigInt z;
  // The order -1 says that the least significant word comes first, as in words. mpz_import reads a
  // magnitude without a sign, so the sign is put back on the next line.
  mpz_import(z.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words);
  if (negative) mpz_neg(z.get_mpz_t(), z.get_mpz_t());
  return z;
}

// Wraps v as a Kind::BigInt without testing whether it would fit 64 bits, so that choice rests
// with the caller.
PyValue big_int_from_i128(__int128 v) {
  return PyValue::from_object(Kind::BigInt, new BigIntObject(bigint_from_i128(v)));
}

PyError integer_too_large_error() { return PyError::unsupported("an integer beyond 64 bits"); }

ValueResult int_from_bigint_capped(const BigInt& z) {
  if (bigint_bit_length(z) > kIntegerBitCap) return integer_too_large_error();
  return new_int_value(z);
}

namespace {

PyError unsupported_operand(const char* op) { return PyError::type(std::string("unsupported operand for ") + op); }

bool either_is(const PyValue& a, const PyValue& b, Kind k) { return a.is(k) || b.is(k); }

// At least one side must be a BigInt and both must be integers. Two small integers do not match,
// so the operators need a separate path for them.
bool big_integer_operands(const PyValue& a, const PyValue& b) {
  return either_is(a, b, Kind::BigInt) && is_integer_kind(a.kind()) && is_integer_kind(b.kind());
}

bool fraction_float_operands(const PyValue& a, const PyValue& b) {
  return (a.is(Kind::Fraction) && b.is(Kind::Float)) || (a.is(Kind::Float) && b.is(Kind::Fraction));
}

// Replaces the Fraction of a Fraction/Float pair by its nearest double.
std::pair<PyValue, PyValue> fraction_float_as_floats(const PyValue& a, const PyValue& b) {
  auto as_float = [](const PyValue& v) {
    return v.is(Kind::Fraction) ? PyValue::floating(*value_to_float(v)) : v;
  };
  return {as_float(a), as_float(b)};
}

// Both operands as complex pairs when either is a Complex and both convert.
std::optional<std::pair<ComplexParts, ComplexParts>> complex_operands(const PyValue& a, const PyValue& b) {
  // A pair without a Complex is left to the later forms even if both sides could convert. The same
  // holds for fraction_operands and its Fraction.
  if (!either_is(a, b, Kind::Complex)) return std::nullopt;
  auto x = value_to_complex(a);
  if (!x) return std::nullopt;
  auto y = value_to_complex(b);
  if (!y) return std::nullopt;
  return std::pair{*x, *y};
}

std::optional<std::pair<Rational, Rational>> fraction_operands(const PyValue& a, const PyValue& b) {
  if (!either_is(a, b, Kind::Fraction)) return std::nullopt;
  auto x = value_to_rational(a);
  if (!x) return std::nullopt;
  auto y = value_to_rational(b);
  if (!y) return std::nullopt;
  return std::pair{std::move(*x), std::move(*y)};
}

// Exact rational results obey the integer size cap too (numerator and
// denominator alike), so that repeated exact products cannot grow until memory
// runs out: every operand then stays small enough to compute the next result.
ValueResult capped_fraction(const Rational& q) {
  if (bigint_bit_length(q.get_num()) > kIntegerBitCap || bigint_bit_length(q.get_den()) > kIntegerBitCap) {
    return integer_too_large_error();
  }
  return new_fraction_value(q);
}

bool float_form_operands(const PyValue& a, const PyValue& b) {
  return is_float_form_kind(a.kind()) && is_float_form_kind(b.kind());
}

// Applies a double operation to two operands of the float form.
template <class Op>
ValueResult float_form(const PyValue& a, const PyValue& b, Op op) {
  // The left operand is converted first, so its error is the one reported when both fail.
  auto x = value_to_float(a);
  if (!x) return std::move(x).error();
  auto y = value_to_float(b);
  if (!y) return std::move(y).error();
  return PyValue::floating(op(*x, *y));
}

template <class Items>
PyResult<ValueVec> concatenated(const Items& first, const Items& second) {
  // The test comes before the reservation, so an oversized result is refused without allocating
  // it.
  if (sequence_too_large(first.size() + second.size(), sizeof(PyValue))) return PyError::overflow();
  ValueVec out = reserved_values(first.size() + second.size());
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

ValueResult list_concat(const PyValue& a, const PyValue& b) {
  auto& x = a.payload<ListObject>();
  auto& y = b.payload<ListObject>();
  ReadBorrow read_x(x.borrow);
  ReadBorrow read_y(y.borrow);  // readers may overlap, also for a + a
  auto items = concatenated(x.items, y.items);
  if (!items) return std::move(items).error();
  return new_list_value(std::move(*items));
}

// Items of a List or Set, copied under a read borrow.
ValueVec copy_collection(const PyValue& v) {
  if (v.is(Kind::List)) {
    auto& list = v.payload<ListObject>();
    ReadBorrow read(list.borrow);
    return list.items;
  }
  auto& set = v.payload<SetObject>();
  ReadBorrow read(set.borrow);
  return set.items;
}

// The product needs bits(x) + bits(y) or one bit less: a product that is
// surely too large is refused before it is computed.
ValueResult capped_product(const BigInt& x, const BigInt& y) {
  const std::uint64_t bits = bigint_bit_length(x) + bigint_bit_length(y);
  // Two 3-bit numbers show the spare bit: 4 * 4 = 16 needs 5 bits and 7 * 7 = 49 needs 6. A sum
  // one above the cap may therefore still fit, and int_from_bigint_capped judges the exact
  // product.
  if (bits > kIntegerBitCap + 1) return integer_too_large_error();
  return int_from_bigint_capped(x * y);
}

bool is_list_or_set(const PyValue& v) { return v.is(Kind::List) || v.is(Kind::Set); }

ValueResult set_difference(const PyValue& a, const PyValue& b) {
  // Working on copies means that no borrow is held while value_eq runs, and that items can be
  // moved out of the left copy. [1, 1, 2, 3] minus [2] keeps 1 and 3: the 2 is removed and the
  // second 1 is dropped as a repeat. The time grows with the product of the lengths.
  ValueVec left = copy_collection(a);
  ValueVec right = copy_collection(b);
  ValueVec kept;
  for (auto& item : left) {
    bool removed = false;
    for (const auto& other : right) {
      if (value_eq(item, other)) {
        removed = true;
        break;
      }
    }
    if (removed) continue;
    bool repeated = false;
    for (const auto& already : kept) {
      if (value_eq(already, item)) {
        repeated = true;
        break;
      }
    }
    if (!repeated) kept.push_back(std::move(item));
  }
  return new_set_value(std::move(kept));
}

// Python's repetition: n below 1 gives an empty sequence.
std::optional<ValueResult> repetition(const PyValue& a, const PyValue& b) {
  const PyValue* sequence = nullptr;
  const PyValue* count = nullptr;
  // The count may stand on either side but must be a Kind::Int. Other pairs give none, and mul
  // goes on to its remaining form.
  if (b.is(Kind::Int) && (a.is(Kind::Str) || a.is(Kind::List))) {
    sequence = &a;
    count = &b;
  } else if (a.is(Kind::Int) && (b.is(Kind::Str) || b.is(Kind::List))) {
    sequence = &b;
    count = &a;
  } else {
    return std::nullopt;
  }
  // Counts below 1 become 0 before the cast, since a negative number cast to unsigned would turn
  // into a huge count.
  const std::uint64_t n = count->as_int() < 1 ? 0 : static_cast<std::uint64_t>(count->as_int());
  if (sequence->is(Kind::Str)) {
    std::string_view text = str_view(*sequence);
    // Empty text must return here even for a huge n: its total size is zero for any n, yet the
    // loop below would still run n times.
    if (text.empty() || n == 0) return ValueResult(new_str_value(std::string_view()));
    if (!text_fits(text.size(), n)) return ValueResult(PyError::overflow());
    std::string out;
    out.reserve(text.size() * n);
    for (std::uint64_t i = 0; i < n; ++i) out.append(text);
    return ValueResult(new_str_value(out));
  }
  auto& list = sequence->payload<ListObject>();
  ReadBorrow read(list.borrow);
  if (list.items.empty() || n == 0) return ValueResult(new_list_value({}));
  // One copy of the whole list is the unit: 3 items repeated 4 times are checked as 4 units of 3 *
  // sizeof(PyValue) bytes.
  if (sequence_too_large(n, list.items.size() * sizeof(PyValue))) return ValueResult(PyError::overflow());
  ValueVec out;
  out.reserve(list.items.size() * n);
  for (std::uint64_t i = 0; i < n; ++i) out.insert(out.end(), list.items.begin(), list.items.end());
  return ValueResult(new_list_value(std::move(out)));
}

}  // namespace

// Scales by the larger part of the divisor instead of forming c * c + d * d, which could overflow
// or underflow. For (1 + 2i) / (3 + 4i) the second branch applies: r = 0.75, t = 6.25, and the
// result is 0.44 + 0.08i. None means division by zero.
std::optional<ComplexParts> complex_quotient(ComplexParts a, ComplexParts b) {
  const auto [p, q] = a;
  const auto [c, d] = b;
  const double abs_c = std::fabs(c);
  const double abs_d = std::fabs(d);
  if (abs_c >= abs_d) {
    // Since abs_c is at least abs_d here, a zero c means that d is zero too.
    if (c == 0.0) return std::nullopt;
    const double r = d / c;
    const double t = c + d * r;
    return ComplexParts{(p + q * r) / t, (q - p * r) / t};
  }
  if (abs_d >= abs_c) {
    const double r = c / d;
    const double t = c * r + d;
    return ComplexParts{(p * r + q) / t, (q * r - p) / t};
  }
  // Reached only when both comparisons fail, that is, when c or d is NaN.
  const double nan = std::nan("");
  return ComplexParts{nan, nan};
}

ComplexParts complex_product(ComplexParts x, ComplexParts y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

namespace arith_forms {

ValueResult add(const PyValue& a, const PyValue& b) {
  if (auto r = library_binary_form(a, b, "+")) return std::move(*r);
  if (is_small_int_kind(a.kind()) && is_small_int_kind(b.kind())) {
    // Widening one operand to 128 bits before adding means that the sum of two 64-bit values
    // cannot overflow.
    return int_from_i128(static_cast<__int128>(small_int_value(a)) + small_int_value(b));
  }
  if (big_integer_operands(a, b)) return new_int_value(value_to_bigint(a) + value_to_bigint(b));
  if (auto c = complex_operands(a, b)) {
    auto [x, y] = *c;
    return PyValue::complex(x.re + y.re, x.im + y.im);
  }
  if (auto f = fraction_operands(a, b)) return capped_fraction(f->first + f->second);
  if (fraction_float_operands(a, b)) {
    auto [x, y] = fraction_float_as_floats(a, b);
    // Neither value is a Fraction any more, so this form cannot match a second time and the
    // repeated call ends in another form.
    return py_add(x, y);
  }
  if (float_form_operands(a, b)) return float_form(a, b, [](double x, double y) { return x + y; });
  if (a.is(Kind::Str) && b.is(Kind::Str)) {
    if (!text_fits(str_view(a).size(), 1, str_view(b).size())) return PyError::overflow();
    std::string text(str_view(a));
    text.append(str_view(b));
    return new_str_value(text);
  }
  if (a.is(Kind::List) && b.is(Kind::List)) return list_concat(a, b);
  if (a.is(Kind::Tuple) && b.is(Kind::Tuple)) {
    auto items = concatenated(a.payload<TupleObject>().items, b.payload<TupleObject>().items);
    if (!items) return std::move(items).error();
    return new_tuple_value(std::move(*items));
  }
  return unsupported_operand("+");
}

ValueResult sub(const PyValue& a, const PyValue& b) {
  if (auto r = library_binary_form(a, b, "-")) return std::move(*r);
  // Lists and sets may be mixed, and the result is a Set even when both operands are lists.
  if (is_list_or_set(a) && is_list_or_set(b)) return set_difference(a, b);
  if (is_small_int_kind(a.kind()) && is_small_int_kind(b.kind())) {
    return int_from_i128(static_cast<__int128>(small_int_value(a)) - small_int_value(b));
  }
  if (big_integer_operands(a, b)) return new_int_value(value_to_bigint(a) - value_to_bigint(b));
  if (auto c = complex_operands(a, b)) {
    auto [x, y] = *c;
    return PyValue::complex(x.re - y.re, x.im - y.im);
  }
  if (auto f = fraction_operands(a, b)) return capped_fraction(f->first - f->second);
  if (fraction_float_operands(a, b)) {
    auto [x, y] = fraction_float_as_floats(a, b);
    return py_sub(x, y);
  }
  if (float_form_operands(a, b)) return float_form(a, b, [](double x, double y) { return x - y; });
  return unsupported_operand("-");
}

ValueResult mul(const PyValue& a, const PyValue& b) {
  if (auto r = library_binary_form(a, b, "*")) return std::move(*r);
  if (is_small_int_kind(a.kind()) && is_small_int_kind(b.kind())) {
    // Each factor is at most 2^63 in magnitude, so the product is at most 2^126 and fits __int128.
    return int_from_i128(static_cast<__int128>(small_int_value(a)) * small_int_value(b));
  }
  if (big_integer_operands(a, b)) return capped_product(value_to_bigint(a), value_to_bigint(b));
  if (auto c = complex_operands(a, b)) {
    auto product = complex_product(c->first, c->second);
    return PyValue::complex(product.re, product.im);
  }
  if (auto f = fraction_operands(a, b)) return capped_fraction(f->first * f->second);
  if (fraction_float_operands(a, b)) {
    auto [x, y] = fraction_float_as_floats(a, b);
    return py_mul(x, y);
  }
  if (auto r = repetition(a, b)) return std::move(*r);
  if (float_form_operands(a, b)) return float_form(a, b, [](double x, double y) { return x * y; });
  return unsupported_operand("*");
}

ValueResult div(const PyValue& a, const PyValue& b) {
  if (auto r = library_binary_form(a, b, "/")) return std::move(*r);
  // Two small integers have no path of their own in this operator; they reach the float form
  // below, as Python's / gives a float for integers.
  if (auto c = complex_operands(a, b)) {
    auto q = complex_quotient(c->first, c->second);
    if (!q) return PyError::zero_division();
    return PyValue::complex(q->re, q->im);
  }
  if (auto f = fraction_operands(a, b)) {
    if (sgn(f->second) == 0) return PyError::zero_division();
    return capped_fraction(f->first / f->second);
  }
  if (fraction_float_operands(a, b)) {
    auto [x, y] = fraction_float_as_floats(a, b);
    return py_div(x, y);
  }
  if (big_integer_operands(a, b)) {
    // Dividing exactly and converting once at the end keeps quotients whose operands are beyond
    // the double range: 10^400 / 10^399 gives 10.0. The zero test must come before canonicalize,
    // which cannot reduce a fraction with a zero denominator.
    Rational exact(value_to_bigint(a), value_to_bigint(b));
    if (sgn(exact.get_den()) == 0) return PyError::zero_division();
    exact.canonicalize();
    const double q = rational_to_double(exact);
    if (std::isinf(q)) return PyError::overflow();
    return PyValue::floating(q);
  }
  if (float_form_operands(a, b)) {
    // The divisor is converted and tested first, so a zero divisor is reported even when the
    // dividend would fail to convert.
    auto y = value_to_float(b);
    if (!y) return std::move(y).error();
    if (*y == 0.0) return PyError::zero_division();
    auto x = value_to_float(a);
    if (!x) return std::move(x).error();
    return PyValue::floating(*x / *y);
  }
  return unsupported_operand("/");
}

}  // namespace arith_forms

namespace {

// Python's floor division and remainder of doubles (the divisor is not zero).
std::pair<double, double> float_divmod(double x, double y) {
  // fmod gives a remainder with the sign of x, while Python's takes the sign of y. For x = -7 and
  // y = 2, mod is -1 and div is -3; the signs differ, so they become 1 and -4, and -4 * 2 + 1 is
  // -7 again.
  double mod = std::fmod(x, y);
  double div = (x - mod) / y;
  if (mod != 0.0) {
    if ((y < 0) != (mod < 0)) {
      mod += y;
      div -= 1.0;
    }
  } else {
    // A zero remainder also takes the divisor's sign, so 6.0 % -3.0 is -0.0.
    mod = std::copysign(0.0, y);
  }
  double floordiv;
  if (div != 0.0) {
    floordiv = std::floor(div);
    // div should be a whole number, but rounding can leave it just below one. For 2.9999999 floor
    // gives 2, the gap is above 0.5, and the result is corrected to 3.
    if (div - floordiv > 0.5) floordiv += 1.0;
  } else {
    // A zero quotient keeps the sign of the true quotient, so -0.0 // 2.0 is -0.0.
    floordiv = std::copysign(0.0, x / y);
  }
  return {floordiv, mod};
}

enum class DivmodPart { Quotient, Remainder };

// Quotient and remainder share one path so that they use the same rounding: the quotient goes down
// to the floor, and a nonzero remainder has the sign of the divisor.
ValueResult divmod_part(const PyValue& a, const PyValue& b, DivmodPart part) {
  const char* op = part == DivmodPart::Quotient ? "//" : "%";
  const bool quotient = part == DivmodPart::Quotient;
  // The library kinds' forms know + - * / and ** only (they would take any
  // other operator for a power): an Mpf takes the float form here, a Sym or
  // Poly is refused.
  if (is_small_int_kind(a.kind()) && is_small_int_kind(b.kind())) {
    const std::int64_t x = small_int_value(a);
    const std::int64_t y = small_int_value(b);
    if (y == 0) return PyError::zero_division();
    // The lowest 64-bit integer divided by -1 overflows in C++, for / and % alike. This case is
    // therefore taken out first: the quotient is a 128-bit negation and the remainder is 0.
    if (y == -1) return quotient ? int_from_i128(-static_cast<__int128>(x)) : PyValue::integer(0);
    std::int64_t q = x / y;
    std::int64_t m = x % y;
    // C++ rounds towards zero, so -7 and 2 give q = -3 and m = -1, corrected here to -4 and 1. As
    // m and y have opposite signs, the addition cannot overflow.
    if (m != 0 && ((m < 0) != (y < 0))) {
      m += y;
      q -= 1;
    }
    return PyValue::integer(quotient ? q : m);
  }
  if (big_integer_operands(a, b)) {
    const BigInt y = value_to_bigint(b);
    if (sgn(y) == 0) return PyError::zero_division();
    const BigInt x = value_to_bigint(a);
    BigInt out;
    // The fdiv functions round down, which matches the correction made for small integers. Neither
    // result is longer than the longer operand, so no cap is applied.
    if (quotient) mpz_fdiv_q(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    else mpz_fdiv_r(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    return new_int_value(out);
  }
  if (either_is(a, b, Kind::Complex)) return unsupported_operand(op);
  if (auto f = fraction_operands(a, b)) {
    if (sgn(f->second) == 0) return PyError::zero_division();
    // For 7/2 and 3/4 the exact quotient is 14/3, its floor is 4, and the remainder is 7/2 - 3 =
    // 1/2.
    const Rational exact = f->first / f->second;
    BigInt floor;
    mpz_fdiv_q(floor.get_mpz_t(), exact.get_num_mpz_t(), exact.get_den_mpz_t());
    if (quotient) return new_int_value(floor);
    return capped_fraction(f->first - f->second * Rational(floor));
  }
  const bool fraction_float = fraction_float_operands(a, b);
  if (fraction_float || float_form_operands(a, b)) {
    auto [fa, fb] = fraction_float ? fraction_float_as_floats(a, b) : std::pair{a, b};
    auto x = value_to_float(fa);
    if (!x) return std::move(x).error();
    auto y = value_to_float(fb);
    if (!y) return std::move(y).error();
    if (*y == 0.0) return PyError::zero_division();
    auto [q, m] = float_divmod(*x, *y);
    return PyValue::floating(quotient ? q : m);
  }
  return unsupported_operand(op);
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Exists only where __SANITIZE_ADDRESS__ is defined, as GCC does for builds with AddressSanitizer.
// The attribute keeps the check out of its callers' frames.
[[gnu::noinline]] bool operation_step_refused() { return work_step_exceeds_limit(); }
#endif

ValueResult py_floordiv(const PyValue& a, const PyValue& b) { return divmod_part(a, b, DivmodPart::Quotient); }
ValueResult py_mod(const PyValue& a, const PyValue& b) { return divmod_part(a, b, DivmodPart::Remainder); }

ValueResult py_neg(const PyValue& a) {
  switch (a.kind()) {
    // A Bool counts as 0 or 1, and its negative is an Int.
    case Kind::Bool: return PyValue::integer(a.as_bool() ? -1 : 0);
    // The negative of the lowest 64-bit integer is 2^63, one more than 64 signed bits hold, hence
    // the wider type.
    case Kind::Int: return int_from_i128(-static_cast<__int128>(a.as_int()));
    case Kind::BigInt: return new_int_value(-bigint_of(a));
    case Kind::Float: return PyValue::floating(-a.as_float());
    case Kind::Complex: return PyValue::complex(-a.real(), -a.imag());
    case Kind::Fraction: return new_fraction_value(Rational(-rational_of(a)));
    default: break;
  }
  if (const OpaquePayload* payload = library_payload(a)) {
    if (auto r = payload->negative(a)) return std::move(*r);
  }
  return unsupported_operand("unary -");
}

// Reads the fraction from the decimal text of x, not from its binary value, so 0.1 gives 1/10. A
// text such as 1.5e-07 gives the digits 15 with one fraction digit and exponent -7, so the power
// is -8 and the result 15 / 10^8 = 3/20000000. Infinities and NaN give none.
std::optional<Rational> fraction_from_text(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const std::string text = float_repr(x);
  std::size_t at = 0;
  const bool negative = text[at] == '-';
  if (negative || text[at] == '+') ++at;
  std::string digits;
  long fraction_digits = 0;
  bool after_point = false;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    const char ch = text[at];
    if (ch == '.') {
      if (after_point) return std::nullopt;
      after_point = true;
    } else if (ch >= '0' && ch <= '9') {
      digits.push_back(ch);
      fraction_digits += after_point ? 1 : 0;
    } else {
      return std::nullopt;
    }
  }
  long exponent = 0;
  if (at < text.size()) {
    char* end = nullptr;
    exponent = std::strtol(text.c_str() + at + 1, &end, 10);
    // The exponent must run to the end of the text; anything left over gives none.
    if (end != text.c_str() + text.size()) return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  // The base is stated because the digits can start with zeros, as "008" does for 0.08; with GMP's
  // automatic base such a prefix would mean octal.
  Rational q{BigInt(digits, 10)};
  const long power = exponent - fraction_digits;
  BigInt ten_power;
  // The power function takes an unsigned exponent, so it gets the magnitude, and the sign chooses
  // between multiplying and dividing.
  mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, static_cast<unsigned long>(power < 0 ? -power : power));
  if (power >= 0) q *= ten_power;
  else q /= ten_power;
  q.canonicalize();
  // The sign was kept apart from the digits. For -0.0 it has no effect, as a rational zero has no
  // sign.
  if (negative) q = -q;
  return q;
}

}  // namespace qv
