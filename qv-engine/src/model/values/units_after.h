#pragma once
// The unit written after a number, read from the question's tokens ("km/h",
// "N s/m", "kilometres per hour", "22 sq ft"): one reader for every path that
// takes a value with its unit.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "units/units.h"
#include "values/tokens.h"

namespace qv::ask {

struct UnitReading {
  std::string text;  // the unit's tokens joined without spaces
  units::Unit unit;
  std::size_t used = 0;  // tokens after the number that the unit takes
};

// The symbol of a unit written out as a word, in either spelling, singular or
// plural ("metres", "meter", "kilograms", "feet", "vehicles"); none for any
// other word. `lower` is the word in lower case.
std::optional<std::string_view> spelled_unit_symbol(std::string_view lower);

// The longest run of up to 7 tokens right after the number at `start` that
// reads as a unit; tokens after the first must be written without spaces.
std::optional<UnitReading> read_unit_after(const Token* tokens, std::size_t count, std::size_t start);

// A unit read after a number fits a quantity of dimension `dim`; "0.7 g"
// fits an acceleration as standard gravity.
bool unit_fits_dimension(const UnitReading& unit, const units::Dimension& dim);

}  // namespace qv::ask
