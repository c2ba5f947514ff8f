#pragma once
// format(value, spec): values as text under Python's format-specification
// mini-language, for Int, BigInt, Bool, Float, Complex and Fraction; every
// other kind takes only the empty spec. Locale-free throughout.
#include <string>
#include <string_view>

#include "py/value.h"
#include "text/error.h"

namespace qv {

// `spec` is UTF-8. Never changes the value.
PyResult<std::string> format_value(const PyValue& value, std::string_view spec);

// A copy of the text of a Str; the empty text for every other kind.
std::string str_text_or_empty(const PyValue& value);

}  // namespace qv
