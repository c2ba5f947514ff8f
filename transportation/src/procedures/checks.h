#pragma once
// The shared input checks every procedure runs first. A refusal is a Value
// error whose text names the input by its symbol; any other error of a
// runtime operation inside a check is returned unchanged.
#include <initializer_list>
#include <span>
#include <string_view>

#include "procedures/convention.h"

namespace transport {

// Named inputs: (symbol, value) pairs in the procedure's input order; the
// first failing pair is the one a refusal names.
using NamedInputs = std::span<const NamedValue>;

// Each value must be an Int, BigInt or Float (not a Bool) and finite:
// "{symbol} must be a finite number".
PyStatus check_finite(NamedInputs inputs);
// Every value finite first, then each above zero: "{symbol} must be positive".
PyStatus check_positive(NamedInputs inputs);
// Every value finite first, then each zero or above: "{symbol} must not be negative".
PyStatus check_non_negative(NamedInputs inputs);

inline PyStatus check_finite(std::initializer_list<NamedValue> inputs) { return check_finite(NamedInputs(inputs)); }
inline PyStatus check_positive(std::initializer_list<NamedValue> inputs) { return check_positive(NamedInputs(inputs)); }
inline PyStatus check_non_negative(std::initializer_list<NamedValue> inputs) {
  return check_non_negative(NamedInputs(inputs));
}

// Refuses with the message's text form when the condition's truth value is
// false (None, false, zero, empty texts and containers; NaN is true).
PyStatus require(const PyValue& condition, const PyValue& message);
PyStatus require(const PyValue& condition, std::string_view message);
// For a condition already computed as a truth value (such as value_lt's).
PyStatus require(bool condition, std::string_view message);

// Whether a value is a finite number: false for Bool and for kinds other
// than Int, BigInt and Float; an integer too large for a float is Overflow.
PyResult<bool> is_finite_number(const PyValue& value);

}  // namespace transport
