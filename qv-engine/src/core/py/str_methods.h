#pragma once
// Methods of text values. Positions, lengths and widths count characters.
#include <span>
#include <string_view>

#include "py/value.h"

namespace qv {

// Every Str method but translate, by name.
PyResult<PyValue> str_method(std::string_view text, std::string_view name, std::span<const PyValue> args);

// Characters mapped through a Dict keyed by code point.
PyResult<PyValue> str_translate(std::string_view text, const PyValue& table);

}  // namespace qv
