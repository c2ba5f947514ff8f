#pragma once
// The shared procedure-table runner, with a maker for inputs that are all
// numbers.
#include <initializer_list>
#include <utility>

#include "../support/procedure_cases.h"

namespace transport::testing {

// Number inputs by symbol, every value a Float as the solve pipeline hands
// numbers on (a bare 1500 would otherwise arrive as an integer).
inline NativeInputs numbers(std::initializer_list<std::pair<const char*, double>> values) {
  NativeInputs inputs;
  for (const auto& [symbol, value] : values) inputs.emplace(symbol, value);
  return inputs;
}

}  // namespace transport::testing
