#pragma once
// The shared procedure-table runner, with edges written as the text form
// reads them.
#include <string_view>

#include "../support/procedure_cases.h"

namespace transport::testing {

// Edges written as the text form reads them: "A-B 4, A-C 2.5" or "A-B, B-C".
qv::InputEdges edges(std::string_view text);

}  // namespace transport::testing
