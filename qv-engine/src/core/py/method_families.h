#pragma once
// The method families of call_method, one per receiver kind, and the
// argument errors they share.
#include <span>
#include <string_view>

#include "py/value.h"

namespace qv {

// Type "{name}() missing an argument".
PyError missing_argument(std::string_view name);
// Unsupported "method .{name}".
PyError method_not_offered(std::string_view name);

PyResult<PyValue> list_method(const PyValue& list, std::string_view name, std::span<const PyValue> args);
PyResult<PyValue> tuple_method(const PyValue& tuple, std::string_view name, std::span<const PyValue> args);
PyResult<PyValue> dict_method(const PyValue& dict, std::string_view name, std::span<const PyValue> args);
PyResult<PyValue> set_method(const PyValue& set, std::string_view name, std::span<const PyValue> args);

}  // namespace qv
