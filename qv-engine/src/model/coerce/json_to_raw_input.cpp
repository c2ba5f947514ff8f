/*
 * Hands the value to raw_input_from_json, where the conversion rules are applied.
 */
#include "coerce/json_to_raw_input.h"

namespace qv {

RawInput json_to_raw_input(const JsonValue& value) { return raw_input_from_json(value); }

}  // namespace qv
