#pragma once
// Stand-in numeric conversions until the shared conversion module lands.
#include <optional>
#include <utility>

#include "py/value.h"

namespace qv {

PyResult<double> value_to_float(const PyValue& v);
std::optional<std::pair<double, double>> value_to_complex(const PyValue& v);
std::optional<Rational> value_to_rational(const PyValue& v);
PyResult<Rational> float_as_integer_ratio(double x);
// Nearest double of an exact ratio (infinite beyond the double range).
double rational_to_double(const BigInt& num, const BigInt& den);

}  // namespace qv

namespace qv {
// Stand-in text form for messages until the shared text forms land.
std::string value_repr(const PyValue& v);
}  // namespace qv

#include <optional>
#include <string_view>
namespace qv {
// Stand-in for the float reader of the input coercion.
std::optional<double> parse_float_text(std::string_view text);
}  // namespace qv
