#pragma once
// The two text forms of every value, as Python's str() and repr() give them.
// Neither fails: a big integer beyond the digit limit prints as
// "<int of N bits>", and a container met again inside itself as "[...]".
#include <string>
#include <string_view>

#include "py/value.h"

namespace qv {

std::string value_str(const PyValue& v);
std::string value_repr(const PyValue& v);

// Appends the repr() text to `out`, for callers that build a longer text.
void append_value_repr(std::string& out, const PyValue& v);

// The quoted and escaped repr() of a UTF-8 text.
std::string str_repr(std::string_view text);
void append_str_repr(std::string& out, std::string_view text);

}  // namespace qv
