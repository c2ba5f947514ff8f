#include "units/unit_table.h"

#include <array>

namespace qv::units {
namespace {

struct SymbolRow {
  std::string_view symbol;
  UnitEntry entry;
};

using Exps = std::array<std::int8_t, kBaseCount>;
//                               kg  m   s   A   K mol cd rad
constexpr Exps kLength         {0,  1,  0,  0,  0, 0, 0, 0};
constexpr Exps kMass           {1,  0,  0,  0,  0, 0, 0, 0};
constexpr Exps kTime           {0,  0,  1,  0,  0, 0, 0, 0};
constexpr Exps kCurrent        {0,  0,  0,  1,  0, 0, 0, 0};
constexpr Exps kTemperature    {0,  0,  0,  0,  1, 0, 0, 0};
constexpr Exps kAmount         {0,  0,  0,  0,  0, 1, 0, 0};
constexpr Exps kLuminous       {0,  0,  0,  0,  0, 0, 1, 0};
constexpr Exps kAngle          {0,  0,  0,  0,  0, 0, 0, 1};
constexpr Exps kNone           {0,  0,  0,  0,  0, 0, 0, 0};
constexpr Exps kVolume         {0,  3,  0,  0,  0, 0, 0, 0};
constexpr Exps kPerLength      {0, -1,  0,  0,  0, 0, 0, 0};
constexpr Exps kFrequency      {0,  0, -1,  0,  0, 0, 0, 0};
constexpr Exps kAngularSpeed   {0,  0, -1,  0,  0, 0, 0, 1};
constexpr Exps kSpeed          {0,  1, -1,  0,  0, 0, 0, 0};
constexpr Exps kAcceleration   {0,  1, -2,  0,  0, 0, 0, 0};
constexpr Exps kForce          {1,  1, -2,  0,  0, 0, 0, 0};
constexpr Exps kPressure       {1, -1, -2,  0,  0, 0, 0, 0};
constexpr Exps kEnergy         {1,  2, -2,  0,  0, 0, 0, 0};
constexpr Exps kPower          {1,  2, -3,  0,  0, 0, 0, 0};
constexpr Exps kCharge         {0,  0,  1,  1,  0, 0, 0, 0};
constexpr Exps kVoltage        {1,  2, -3, -1,  0, 0, 0, 0};
constexpr Exps kResistance     {1,  2, -3, -2,  0, 0, 0, 0};
constexpr Exps kConductance    {-1, -2, 3,  2,  0, 0, 0, 0};
constexpr Exps kCapacitance    {-1, -2, 4,  2,  0, 0, 0, 0};
constexpr Exps kInductance     {1,  2, -2, -2,  0, 0, 0, 0};
constexpr Exps kMagneticFlux   {1,  2, -2, -1,  0, 0, 0, 0};
constexpr Exps kMagneticField  {1,  0, -2, -1,  0, 0, 0, 0};

constexpr bool P = true;   // an SI prefix may stand in front
constexpr bool NP = false;

// 86 symbols. Whole symbols such as "mi", "min", "mph", "mmHg" and "cd" are
// found here before any prefix is considered. The counts of traffic, "veh",
// "pcu", "pc" and the lane of "veh/h/ln", are numbers (veh/h is a flow, veh/km
// a density), and "vph" is veh/h; "percent" is "%". Engineers write the
// pound, and the time and length units in words ("sec", "hrs", "hours",
// "feet", "metres"); the inch only as "inch", since "in" is mostly a word.
constexpr SymbolRow kSymbols[] = {
    {"m", {kLength, 1, P}},           {"ft", {kLength, 0.3048, NP}},
    {"yd", {kLength, 0.9144, NP}},    {"mi", {kLength, 1609.344, NP}},
    {"kg", {kMass, 1, NP}},           {"g", {kMass, 0.001, P}},
    {"t", {kMass, 1000, NP}},         {"s", {kTime, 1, P}},
    {"min", {kTime, 60, NP}},         {"h", {kTime, 3600, NP}},
    {"hr", {kTime, 3600, NP}},        {"day", {kTime, 86400, NP}},
    {"yr", {kTime, 31557600, NP}},    {"A", {kCurrent, 1, P}},
    {"K", {kTemperature, 1, P}},      {"mol", {kAmount, 1, P}},
    {"cd", {kLuminous, 1, NP}},       {"rad", {kAngle, 1, P}},
    {"%", {kNone, 0.01, NP}},         {"L", {kVolume, 0.001, P}},
    {"Hz", {kFrequency, 1, P}},       {"rpm", {kAngularSpeed, 0.10471975511965977, NP}},
    {"mph", {kSpeed, 0.44704, NP}},   {"N", {kForce, 1, P}},
    {"Pa", {kPressure, 1, P}},        {"bar", {kPressure, 100000, P}},
    {"atm", {kPressure, 101325, NP}}, {"mmHg", {kPressure, 133.322387415, NP}},
    {"J", {kEnergy, 1, P}},           {"Nm", {kEnergy, 1, NP}},
    {"Wh", {kEnergy, 3600, P}},       {"eV", {kEnergy, 1.602176634e-19, P}},
    {"cal", {kEnergy, 4.184, P}},     {"Cal", {kEnergy, 4184, NP}},
    {"W", {kPower, 1, P}},            {"VA", {kPower, 1, P}},
    {"var", {kPower, 1, P}},          {"VAr", {kPower, 1, P}},
    {"hp", {kPower, 745.6998715822702, NP}},
    {"C", {kCharge, 1, P}},           {"V", {kVoltage, 1, P}},
    {"\u03A9", {kResistance, 1, P}},  {"ohm", {kResistance, 1, P}},
    {"S", {kConductance, 1, P}},      {"mho", {kConductance, 1, NP}},
    {"F", {kCapacitance, 1, P}},      {"H", {kInductance, 1, P}},
    {"Wb", {kMagneticFlux, 1, P}},    {"T", {kMagneticField, 1, P}},
    {"tonne", {kMass, 1000, NP}},     {"tonnes", {kMass, 1000, NP}},
    {"veh", {kNone, 1, NP}},          {"pcu", {kNone, 1, NP}},
    {"percent", {kNone, 0.01, NP}},
    {"pc", {kNone, 1, NP}},           {"ln", {kNone, 1, NP}},
    {"vph", {kFrequency, 1.0 / 3600, NP}},
    {"lb", {kMass, 0.45359237, NP}},  {"lbs", {kMass, 0.45359237, NP}},
    // Pound-force and the kip (1000 lbf), as US brake and resistance figures give forces.
    {"lbf", {kForce, 4.4482216152605, NP}}, {"kip", {kForce, 4448.2216152605, NP}},
    // The short ton of US freight (2000 lb); a bare "ton" may be any of three and is not read.
    {"tn", {kMass, 907.18474, NP}},
    {"sec", {kTime, 1, NP}},          {"second", {kTime, 1, NP}},
    {"seconds", {kTime, 1, NP}},      {"minute", {kTime, 60, NP}},
    {"minutes", {kTime, 60, NP}},     {"hrs", {kTime, 3600, NP}},
    {"hour", {kTime, 3600, NP}},      {"hours", {kTime, 3600, NP}},
    {"mins", {kTime, 60, NP}},        {"secs", {kTime, 1, NP}},
    {"inch", {kLength, 0.0254, NP}},  {"inches", {kLength, 0.0254, NP}},
    {"foot", {kLength, 0.3048, NP}},  {"feet", {kLength, 0.3048, NP}},
    {"mile", {kLength, 1609.344, NP}}, {"miles", {kLength, 1609.344, NP}},
    {"metre", {kLength, 1, NP}},      {"metres", {kLength, 1, NP}},
    {"meter", {kLength, 1, NP}},      {"meters", {kLength, 1, NP}},
    {"kilometre", {kLength, 1000, NP}}, {"kilometres", {kLength, 1000, NP}},
    {"kilometer", {kLength, 1000, NP}}, {"kilometers", {kLength, 1000, NP}},
};
static_assert(std::size(kSymbols) == 86);

struct UnitName {
  std::string_view name;
  std::string_view symbol;
};

// Units as people write them out, singular, by their symbol above: the plural
// ("metres", "inches") is read from these.
constexpr UnitName kUnitNames[] = {
    {"metre", "m"},         {"meter", "m"},          {"kilometre", "km"},   {"kilometer", "km"},
    {"centimetre", "cm"},   {"centimeter", "cm"},    {"millimetre", "mm"},  {"millimeter", "mm"},
    {"foot", "ft"},         {"feet", "ft"},          {"inch", "inch"},      {"mile", "mi"},
    {"yard", "yd"},         {"gram", "g"},           {"kilogram", "kg"},    {"tonne", "t"},
    {"metric ton", "t"},    {"short ton", "tn"},     {"pound", "lb"},       {"pound force", "lbf"},
    {"pound-force", "lbf"}, {"kip", "kip"},          {"newton", "N"},       {"kilonewton", "kN"},
    {"meganewton", "MN"},   {"watt", "W"},           {"kilowatt", "kW"},    {"megawatt", "MW"},
    {"horsepower", "hp"},   {"joule", "J"},          {"kilojoule", "kJ"},   {"pascal", "Pa"},
    {"kilopascal", "kPa"},  {"second", "s"},         {"millisecond", "ms"}, {"minute", "min"},
    {"hour", "h"},          {"hertz", "Hz"},
    {"radian", "rad"},      {"litre", "L"},          {"liter", "L"},        {"vehicle", "veh"},
    {"lane", "ln"}};

struct PrefixRow {
  std::string_view character;
  double scale;
};

constexpr PrefixRow kPrefixes[] = {
    {"G", 1e9},  {"M", 1e6},  {"k", 1e3},  {"c", 1e-2},      {"m", 1e-3},      {"u", 1e-6},
    {"\u00B5", 1e-6}, {"\u03BC", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15},
};

Unit unit_of(const Exps& exps, double scale, double offset) {
  Unit u;
  for (int i = 0; i < kBaseCount; ++i) u.dim.exps[i] = Ratio{exps[i], 1};
  u.scale = scale;
  u.offset = offset;
  return u;
}

// Scale of a speed written as one word followed by "ps" (per second): "mphps", "kphps".
std::optional<double> speed_per_second(std::string_view word) {
  constexpr std::string_view kPerSecond = "ps";
  if (!word.ends_with(kPerSecond)) return std::nullopt;
  const std::string_view speed = word.substr(0, word.size() - kPerSecond.size());
  if (speed == "mph") return 0.44704;
  if (speed == "kmh" || speed == "kph" || speed == "kmph") return 1000.0 / 3600.0;
  return std::nullopt;
}

}  // namespace

std::optional<UnitEntry> unit_symbol(std::string_view word) {
  // The table is small; comparing sizes first makes this a dispatch on length.
  for (const SymbolRow& row : kSymbols) {
    if (row.symbol.size() == word.size() && row.symbol == word) return row.entry;
  }
  return std::nullopt;
}

std::optional<std::string_view> symbol_of_unit_name(std::string_view name) {
  for (const UnitName& row : kUnitNames) {
    if (row.name == name) return row.symbol;
  }
  return std::nullopt;
}

std::optional<Unit> special_unit(std::string_view word) {
  if (word == "\u00B0" || word == "deg" || word == "degree" || word == "degrees") {
    return unit_of(kAngle, 0.017453292519943295, 0);
  }
  if (word == "rev") return unit_of(kAngle, 6.283185307179586, 0);
  if (word == "degC" || word == "\u00B0C") return unit_of(kTemperature, 1, 273.15);
  // Kilometres per hour as drivers write them.
  if (word == "kmh" || word == "kph" || word == "kmph") return unit_of(kSpeed, 1000.0 / 3600.0, 0);
  // Rail practice writes a rate of speed change as one word, the speed and "ps" ("accel 3 mphps").
  if (std::optional<double> speed = speed_per_second(word)) return unit_of(kAcceleration, *speed, 0);
  // Metres per second squared typed without slash or power sign; "ms" alone
  // stays the millisecond, and "ms^2" its square.
  if (word == "ms2") return unit_of(kAcceleration, 1, 0);
  // Vehicles per kilometre as count sheets head a density column ("density_vpkm", "kj 140vpk").
  if (word == "vpkm" || word == "vpk") return unit_of(kPerLength, 0.001, 0);
  return std::nullopt;
}

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether "lb" or "lbs" is one factor of the unit text ("lb/in", "lbs·s/ft").
bool writes_pound(std::string_view text) {
  for (std::size_t at = text.find("lb"); at != std::string_view::npos; at = text.find("lb", at + 1)) {
    std::size_t end = at + 2;
    if (end < text.size() && text[end] == 's') ++end;
    if ((at == 0 || !is_ascii_letter(text[at - 1])) && (end == text.size() || !is_ascii_letter(text[end]))) return true;
  }
  return false;
}

}  // namespace

std::optional<Unit> gravity_in_place_of_mass(std::string_view text, const Dimension& expected) {
  const Unit gravity = unit_of(kAcceleration, 9.80665, 0);
  if (text == "g") {
    if (!dimension_eq(expected, gravity.dim)) return std::nullopt;
    return gravity;
  }
  if (!writes_pound(text)) return std::nullopt;
  const Unit* written = remembered_unit(text);
  if (written == nullptr) return std::nullopt;
  const double scale = written->scale;
  const std::optional<Dimension> as_force = dimension_add(written->dim, gravity.dim);
  if (!as_force || !dimension_eq(*as_force, expected)) return std::nullopt;
  return Unit{expected, scale * gravity.scale, 0.0};
}

const Unit* unit_for_quantity(std::string_view text, const Dimension& expected) {
  // The unit read in place of the one written, kept as remembered_unit keeps its own.
  thread_local Unit in_place;
  if (std::optional<Unit> unit = gravity_in_place_of_mass(text, expected)) {
    in_place = *unit;
    return &in_place;
  }
  return remembered_unit(text);
}

std::optional<double> prefix_scale(std::string_view character) {
  for (const PrefixRow& row : kPrefixes) {
    if (row.character == character) return row.scale;
  }
  return std::nullopt;
}

}  // namespace qv::units
