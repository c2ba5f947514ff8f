#pragma once
// One input value of a JSON request as the solve entry takes it.
#include "coerce/raw_input.h"
#include "json/value.h"

namespace qv {

// A number that is a signed 64-bit integer gives Int ("-0" gives 0); any
// other number gives Float (NaN when it does not read or is not finite); a
// string gives Text; null, booleans, arrays and objects stay Json.
RawInput json_to_raw_input(const JsonValue& value);

}  // namespace qv
