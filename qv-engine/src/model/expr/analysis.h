#pragma once
// What can be trusted about a formula's value beyond a plain double: whether
// it is certainly away from zero, its decimal order of magnitude even when
// the value overflows or underflows, its sign, and how a residual sum moves
// when one symbol changes. None of these fails: doubt answers false or none.
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "expr/eval.h"

namespace qv {

// A decimal magnitude is log10 of a value's modulus; it may lie far beyond a
// double's exponent range (about 1000 for e^2302.6).

// The bounded value is finite and either certainly away from zero (bound at
// most half its modulus) or exactly zero.
bool value_is_reliable(const SymbolValues& values, const Expr& e);
// log10 of the modulus of the evaluated value, when it is finite and not 0.
std::optional<double> direct_magnitude(const SymbolValues& values, const Expr& e);
// The magnitude from the tree's structure where the value itself is out of
// range: products add magnitudes, powers scale them, exp divides by ln 10.
std::optional<double> expr_magnitude(const Expr& e, const SymbolValues& values);
// The magnitude is known to within half a decade, or 1e-9 of itself.
bool magnitude_is_reliable(const Expr& e, const SymbolValues& values);
// +1 or -1 when the sign is certain from the value or the structure.
std::optional<double> expr_sign(const Expr& e, const SymbolValues& values);
bool contains_log1p(const Expr& e);

struct PerturbedSum {
  double sum = 0.0;
  double bound = 0.0;
};
// The real sum of `terms` with `name` set to `value` (the caller's values are
// not changed), and the sum of their error bounds; none when a term fails or
// is not a finite real.
std::optional<PerturbedSum> perturbed_sum(std::span<const Expr> terms, const SymbolValues& values,
                                          std::string_view name, double value);

}  // namespace qv
