#pragma once
// Special names and SI prefixes; the symbol table itself is unit_symbol.
#include <optional>
#include <string_view>

#include "units/units.h"

namespace qv::units {

// "°", "deg", "rev", "degC", "°C": resolved only when unit_symbol has no entry.
std::optional<Unit> special_unit(std::string_view word);

// Scale of an SI prefix given as one UTF-8 character, if it is one.
std::optional<double> prefix_scale(std::string_view character);

}  // namespace qv::units
