#pragma once
// The number that a raw input carries, as list entries and weights read it.
#include <string_view>

#include "coerce/raw_input.h"
#include "text/text_result.h"

namespace qv {

// The reader of list entries, edge weights and non-integer "integer" inputs:
// a finite double, or the message that names the input.
TextResult<double> read_number_input(const RawInput& raw, std::string_view symbol);

}  // namespace qv
