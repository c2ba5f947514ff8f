#pragma once
// Method calls by name: receiver.name(args...) for every kind of value.
#include <span>
#include <string_view>

#include "py/value.h"

namespace qv {

// Chooses the method by the receiver's kind and the name (case matters).
// In-place methods change the receiver's shared payload. Surplus arguments
// are ignored.
PyResult<PyValue> call_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);

}  // namespace qv
