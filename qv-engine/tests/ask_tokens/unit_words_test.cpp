// Units written in words after a number compose as their symbols do: each
// unit word in either spelling and in the plural, "per" for "/", "square" and
// "squared" for a power. A count alone is no unit, and a word no unit reader
// knows ends the unit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "units/units.h"
#include "values/tokens.h"
#include "values/units_after.h"

namespace qv::ask {
namespace {

struct Case {
  const char* text;
  const char* unit;  // the unit read, as symbols; empty: none
  std::size_t used;
};

TEST(UnitWords, ComposeAsSymbols) {
  const Case cases[] = {
      {"5.5 meters per second squared", "m/s^2", 4},
      {"5.5 metres per second squared and", "m/s^2", 4},
      {"350 kilograms", "kg", 1},
      {"2 square metres", "m^2", 2},
      {"22 sq ft", "ft^2", 2},
      {"4 cubic meters", "m^3", 2},
      {"12 inches", "inch", 1},
      {"9 newtons per meter", "N/m", 3},
      {"22 kilonewtons per metre", "kN/m", 3},
      {"40 vehicles per kilometer", "veh/km", 3},
      {"1800 vehicles per hour per lane", "veh/h/ln", 5},
      {"100 kilometers an hour", "km/h", 3},
      {"60 miles per hour", "mi/h", 3},
      {"9.81 m per s squared", "m/s^2", 4},
      {"180 newton seconds per metre", "N*s/m", 4},
      {"100 newtons s/m", "N*s/m", 4},
      {"80 newtons per m/s", "N/(m/s)", 5},
      {"6 newtons per (m/s)^2", "N/(m/s)^2", 9},
      {"2500 kilograms m2", "kg*m^2", 2},
      {"2500 kilogram metres squared", "kg*m^2", 3},
      {"5 metres zorp", "m", 1},
      {"3 kilowatt hours", "kW*h", 2},
      {"3.5 m lane width", "m", 1},
      {"2 seconds vehicle gap", "s", 1},
      {"30 seconds per vehicle", "s", 1},  // a count divides only a rate
      {"20 vehicles", "", 0},
      {"3 lanes", "", 0},
      {"3 kilozorps", "", 0},
      {"2 per hour", "", 0},
  };
  for (const Case& c : cases) {
    const TokenList tokens = tokenize_question(c.text);
    const std::optional<UnitReading> reading = read_unit_after(tokens.data(), tokens.size(), 0);
    ASSERT_EQ(reading.has_value(), *c.unit != '\0') << c.text << (reading ? " read " + reading->text : "");
    if (!reading) continue;
    const units::Unit meant = units::parse_unit(c.unit).value();
    EXPECT_TRUE(units::dimension_eq(reading->unit.dim, meant.dim)) << c.text << " read " << reading->text;
    EXPECT_DOUBLE_EQ(reading->unit.scale, meant.scale) << c.text << " read " << reading->text;
    EXPECT_EQ(reading->used, c.used) << c.text << " read " << reading->text;
  }
}

TEST(UnitWords, SpellingsAndPlurals) {
  const std::pair<const char*, const char*> cases[] = {
      {"metre", "m"},   {"meters", "m"},      {"kilometres", "km"}, {"feet", "ft"},  {"foot", "ft"},
      {"inches", "inch"}, {"newtons", "N"},   {"vehicles", "veh"},  {"hours", "h"},  {"horsepower", "hp"},
      {"s", nullptr},   {"metress", nullptr}, {"es", nullptr},      {"zorps", nullptr},
  };
  for (const auto& [word, symbol] : cases) {
    const std::optional<std::string_view> read = spelled_unit_symbol(word);
    if (symbol == nullptr) {
      EXPECT_FALSE(read.has_value()) << word;
    } else {
      EXPECT_EQ(read.value_or("none"), symbol) << word;
    }
  }
}

}  // namespace
}  // namespace qv::ask
