#pragma once
// Unit texts ("km/h", "J/(mol*K)", "°C") read into a scale to coherent SI
// units, a dimension and an additive offset. One strict parser for every
// caller: inputs, kind units and question reading.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text_result.h"
#include "units/dimension.h"

namespace qv::units {

struct Unit {
  Dimension dim;
  double scale = 1.0;   // value in this unit times scale = value in SI units
  double offset = 0.0;  // added after scaling (degrees Celsius); callers decide
};

struct UnitEntry {
  std::array<std::int8_t, kBaseCount> exps{};
  double scale = 1.0;
  bool prefixable = false;
};

// The longest unit text accepted, in characters after normalisation.
inline constexpr std::size_t kMaxUnitChars = 60;

TextResult<Unit> parse_unit(std::string_view text);

// The unit parse_unit reads from `text`, or null where it refuses the text,
// kept for the few texts the calling thread asked for last: a solve reads the
// same unit texts call after call, and comparing a few short texts costs less
// than hashing one. The unit is good until this thread's next call.
const Unit* remembered_unit(std::string_view text);

// A mass unit written where its weight is meant. Where a quantity of
// dimension `expected` is read, the text "g" names standard gravity if
// `expected` is an acceleration ("0.7 g", not grams), and a pound in a unit
// whose dimension falls short of `expected` by an acceleration is a
// pound-force ("120 lb/in" of a spring rate, "180 lb/deg" of a cornering
// stiffness); none for any other text or kind.
std::optional<Unit> gravity_in_place_of_mass(std::string_view text, const Dimension& expected);

// The unit a text names for a quantity of dimension `expected`, as
// remembered_unit reads it but with a weight read in place of a mass as
// gravity_in_place_of_mass says; null where the text names no unit.
const Unit* unit_for_quantity(std::string_view text, const Dimension& expected);

// "3/-6" -> (-1, 2); "0.125" -> (1, 8); none for anything else, including
// values that do not fit (or are INT64_MIN).
std::optional<std::pair<std::int64_t, std::int64_t>> parse_rational(std::string_view text);

// Normalisation of one character: superscripts two and three, middle dot,
// dot operator and minus sign become ASCII operators.
std::string map_unit_char(char32_t c);

// The closed symbol table, matched exactly and case-sensitively (UTF-8 word).
std::optional<UnitEntry> unit_symbol(std::string_view word);

// The symbol of a unit by its name written out in full, singular and lower
// case, one or two words ("metre", "newton", "short ton"); none for any other.
std::optional<std::string_view> symbol_of_unit_name(std::string_view name);

// The grammar's two levels over the tokens of parse_unit. `position` is a
// shared cursor that both advance; `caller_text` appears only in messages.
TextResult<Unit> parse_unit_product(const std::vector<std::string>& tokens, std::size_t& position,
                                    std::string_view caller_text);
TextResult<Unit> parse_unit_factor(const std::vector<std::string>& tokens, std::size_t& position,
                                   std::string_view caller_text);

}  // namespace qv::units
