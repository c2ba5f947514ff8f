/*
 * Checks how unit texts become a scale, an offset and a dimension, mostly through tables of inputs
 * given to parse_unit. Accepted texts are compared by exact double and by the dimension text
 * dim_text makes; refused ones by their whole message, so rewording an error breaks rows here.
 * Later tests take the pieces alone: rational exponents, dimension arithmetic, the symbol table
 * and character mapping. The final test covers unit_for_quantity, whose reading also depends on
 * the dimension expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "units/units.h"

namespace qv::units {
namespace {

using Exps = std::array<std::int64_t, kBaseCount>;
//                      kg m  s  A  K mol cd rad

Dimension dim(Exps e) { return Dimension::of_integers(e); }

// Writes a dimension in the fixed base order, whatever order the unit text used, so expected
// strings must follow it too: "s2/m2" gives "m^-2 s^2". An exponent of 1 is left bare, a fraction
// is put in brackets as in "m^(1/2)", and a dimension with no exponents left becomes "1".
std::string dim_text(const Dimension& d) {
  // Indexed by base number, so it needs one name per base in the same order as the exponents.
  static const char* names[] = {"kg", "m", "s", "A", "K", "mol", "cd", "rad"};
  std::string out;
  for (int i = 0; i < kBaseCount; ++i) {
    const Ratio& r = d.exps[i];
    if (r.num == 0) continue;
    if (!out.empty()) out += ' ';
    out += names[i];
    // Relies on ratios being kept reduced: an exponent held as 2/2 would print as "^(2/2)" and
    // match no expected text.
    if (r.den != 1) out += "^(" + std::to_string(r.num) + "/" + std::to_string(r.den) + ")";
    else if (r.num != 1) out += "^" + std::to_string(r.num);
  }
  return out.empty() ? "1" : out;
}

// One accepted text with its expected reading; the dimension is spelled as dim_text writes it, and
// the offset is given only for the Celsius rows.
struct UnitCase {
  const char* text;
  double scale;
  const char* dimension;
  double offset = 0.0;
};

// Scales must match to the last bit, so a change in the order of multiplications or divisions
// inside the parser can fail a row even when the result is mathematically equal. That is why the
// row for "cm^3" computes its expected value with std::pow instead of writing 1e-6.
TEST(ParseUnit, ScalesAndDimensions) {
  const UnitCase cases[] = {
      {"km/h", 0.2777777777777778, "m s^-1"},
      {"kmh", 0.2777777777777778, "m s^-1"},
      {"kph", 0.2777777777777778, "m s^-1"},
      // "ms2" is metres per second squared typed without its marks; "ms" stays
      // the millisecond, and its square a time squared.
      {"ms2", 1, "m s^-2"},
      {"ms", 1e-3, "s"},
      {"ms^2", 1e-6, "s^2"},
      {"m/s2", 1, "m s^-2"},
      {"1/h", 1.0 / 3600, "s^-1"},
      {"1/km", 0.001, "m^-1"},
      {"1", 1, "1"},
      {"kWh", 3.6e6, "kg m^2 s^-2"},
      {"cm^3", std::pow(0.01, 3.0), "m^3"},
      {"rpm", 0.10471975511965977, "s^-1 rad"},
      {"mL", 1e-06, "m^3"},
      {"kcal", 4184, "kg m^2 s^-2"},
      {"mbar", 100, "kg m^-1 s^-2"},
      {"krad", 1000, "rad"},
      {"J/(mol*K)", 1, "kg m^2 s^-2 K^-1 mol^-1"},
      {"C^2/(N*m^2)", 1, "kg^-1 m^-3 s^4 A^2"},
      {"rad*s^2/m", 1, "m^-1 s^2 rad"},
      {"J/kg/K", 1, "m^2 s^-2 K^-1"},
      {"m^(1/2)", 1, "m^(1/2)"},
      {"m^0.5", 1, "m^(1/2)"},
      {"m^( 1 / 2 )", 1, "m^(1/2)"},
      {"m^(-3/2)", 1, "m^(-3/2)"},
      {"us", 1e-6, "s"},
      // Units engineers write: the pound, vph, lanes and passenger cars as counts, time in words.
      {"lb", 0.45359237, "kg"},
      {"vph", 1.0 / 3600, "s^-1"},
      {"veh/h/ln", 1.0 / 3600, "s^-1"},
      {"pc/h/ln", 1.0 / 3600, "s^-1"},
      {"veh/hr", 1.0 / 3600, "s^-1"},
      {"ft\u00B2", 0.3048 * 0.3048, "m^2"},
      {"1/hour", 1.0 / 3600, "s^-1"},
      {"minutes", 60, "s"},
      {"sec", 1, "s"},
      {"inch", 0.0254, "m"},
      {"\u00B5s", 1e-6, "s"},
      {"\u03BCs", 1e-6, "s"},
      {"k\u03A9", 1000, "kg m^2 s^-3 A^-2"},
      {"kohm", 1000, "kg m^2 s^-3 A^-2"},
      {"mi", 1609.344, "m"},
      {"min", 60, "s"},
      {"mg", 1e-6, "kg"},
      {"%", 0.01, "1"},
      {"deg", 0.017453292519943295, "rad"},
      {"\u00B0", 0.017453292519943295, "rad"},
      {"rev", 6.283185307179586, "rad"},
      {"lbf", 4.4482216152605, "kg m s^-2"},
      {"lbf/mph", 4.4482216152605 / 0.44704, "kg s^-1"},
      {"kip", 4448.2216152605, "kg m s^-2"},
      {"\u00B0C", 1, "K", 273.15},
      {"degC", 1, "K", 273.15},
      {"(\u00B0C)", 1, "K", 273.15},
      {"  m  ", 1, "m"},
      {"m^\u22121", 1, "m^-1"},
  };
  for (const UnitCase& c : cases) {
    auto unit = parse_unit(c.text);
    // A refused text has no unit to read below, so the test ends here and the rows after it do not
    // run.
    ASSERT_TRUE(unit.ok()) << c.text << ": " << unit.error();
    EXPECT_EQ(unit->scale, c.scale) << c.text;
    EXPECT_EQ(dim_text(unit->dim), c.dimension) << c.text;
    EXPECT_EQ(unit->offset, c.offset) << c.text;
  }
}

// Both spellings go through the parser and are compared with each other, so this shows only that
// they agree; the correct values are pinned by the table of scales above.
TEST(ParseUnit, EquivalentSpellings) {
  const std::pair<const char*, const char*> same[] = {
      {"m/s\u00B2", "m/s^2"}, {"m/s**2", "m/s^2"}, {"N\u00B7m", "N*m"}, {"N\u22C5m", "N*m"}, {"m\u00B3", "m^3"},
      // A 2 or 3 straight after a length, or after a divisor, is its exponent.
      {"m2", "m^2"}, {"m3", "m^3"}, {"kg/m3", "kg/m^3"}, {"N/m2", "N/m^2"}, {"ft2", "ft^2"}, {"cm3", "cm^3"},
      {"m/s2", "m/s^2"}, {"ft/s2", "ft/s^2"}, {"N*s2/m2", "N*s^2/m^2"}, {"s2/m2", "s^2/m^2"},
      // What the model's data tells users to write.
      {"veh/h", "1/h"}, {"veh/km", "1/km"}, {"veh/mi", "1/mi"}, {"veh/s", "1/s"}, {"pcu/h", "1/h"},
      {"tonne", "t"}, {"tonnes", "t"}, {"percent", "%"},
      // Lengths and speeds written in words.
      {"feet", "ft"}, {"foot", "ft"}, {"miles", "mi"}, {"metres", "m"}, {"meter", "m"}, {"kilometres", "km"},
      {"inches", "inch"}, {"kmph", "km/h"}, {"veh/mile", "1/mi"},
      // A rate of speed change as one word: the speed, then "ps" for per second.
      {"mphps", "mph/s"}, {"kphps", "km/h/s"}, {"kmhps", "km/h/s"},
  };
  for (auto [a, b] : same) {
    auto ua = parse_unit(a);
    auto ub = parse_unit(b);
    ASSERT_TRUE(ua.ok() && ub.ok()) << a << " / " << b;
    EXPECT_TRUE(dimension_eq(ua->dim, ub->dim)) << a;
    EXPECT_EQ(ua->scale, ub->scale) << a;
  }
}

// The wording tells which stage refused: "not a unit" quotes the whole text because its form is
// wrong, while "unknown unit" quotes just the name that the lookup did not find.
TEST(ParseUnit, Refusals) {
  // The two sides of the length limit: 60 characters still reach the name lookup and come back as
  // unknown, 61 are refused for their size.
  const std::string sixty(60, 'x');
  const std::string sixty_one(61, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"\u00B0C/s", "an offset unit cannot be combined with another unit"},
      {"m*degC", "an offset unit cannot be combined with another unit"},
      {"degC^2", "an offset unit cannot be raised to a power"},
      {"(\u00B0C)^2", "an offset unit cannot be raised to a power"},
      {"N m", "not a unit: N m"},
      {"m23", "not a unit: m23"},
      {"m4", "not a unit: m4"},
      // Only a speed takes the "ps" of per second; a bare "ps" stays the picosecond.
      {"mps", "unknown unit: mps"},
      {"minps", "unknown unit: minps"},
      {"g2", "not a unit: g2"},
      {"h2", "not a unit: h2"},
      {"m2x", "not a unit: m2x"},
      {"(m", "unbalanced parenthesis"},
      {"m)", "not a unit: m)"},
      {"m/", "not a unit: m/"},
      {"10", "not a unit: 10"},
      {"1m", "not a unit: 1m"},
      {"1.5", "not a unit: 1.5"},
      {"1_x", "not a unit: 1_x"},
      {"m^(0.5)", "not a unit: m^(0.5)"},
      {"m^ 2", "not a unit: m^ 2"},
      {"m^2^3", "not a unit: m^2^3"},
      {"m^(1/)", "not a unit: m^(1/)"},
      {"m^", "not a unit: m^"},
      {"\u00C5", "not a unit: \u00C5"},
      {"m\u00B2x", "not a unit: m\u00B2x"},
      {"\u00B0 C", "not a unit: \u00B0 C"},
      {"*m", "not a unit: *m"},
      {"\u00B0F", "unknown unit: \u00B0F"},
      {"degF", "unknown unit: degF"},
      {"\u00B5", "unknown unit: \u00B5"},
      {"u", "unknown unit: u"},
      {"kt", "unknown unit: kt"},
      {"kh", "unknown unit: kh"},
      {"kmin", "unknown unit: kmin"},
      {"mmi", "unknown unit: mmi"},
      {"l", "unknown unit: l"},
      {"", "empty or oversized unit"},
      {"   ", "empty or oversized unit"},
      {sixty, "unknown unit: " + sixty},
      {sixty_one, "empty or oversized unit"},
      {std::string("\xff"), "not a unit: \xff"},
  };
  for (const auto& [text, message] : cases) {
    auto unit = parse_unit(text);
    ASSERT_FALSE(unit.ok()) << text;
    EXPECT_EQ(unit.error(), message) << text;
  }
}

// Each thread remembers the units it has read: a text read again, after the
// memory has been emptied for being full, or on another thread, reads the same.
TEST(ParseUnit, ReadingAgainGivesTheSameUnitOrRefusal) {
  // Folds a unit or a refusal into one string so that either outcome can be compared with ==.
  // std::to_string keeps six decimals, so scales are compared only that closely here.
  auto text_of = [](const TextResult<Unit>& unit) {
    if (!unit) return "refused: " + unit.error();
    return dim_text(unit->dim) + " scale " + std::to_string(unit->scale) + " offset " + std::to_string(unit->offset);
  };
  // The checks at the end use positions 0 and 4, so new texts belong after these.
  std::vector<std::string> texts = {"km/h", "m/s^2", "°C", "kg*m^2", "N m", "m/", "", "N*s^2/m^2"};
  // The exponent of s differs each time, which makes 600 distinct texts, while that of m cycles
  // through 0 to 39: i = 41 gives "m^1/s^41".
  for (int i = 1; i <= 600; ++i) texts.push_back("m^" + std::to_string(i % 40) + "/s^" + std::to_string(i));
  std::vector<std::string> first;
  // The first reading of each text is the baseline for the later rounds and for the other thread.
  for (const std::string& text : texts) first.push_back(text_of(parse_unit(text)));
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(text_of(parse_unit(texts[i])), first[i]) << texts[i];
  }
  std::vector<std::string> elsewhere;
  std::thread reader([&] {
    for (const std::string& text : texts) elsewhere.push_back(text_of(parse_unit(text)));
  });
  // The vector is filled by the other thread without a lock, so it may be read only after this
  // join.
  reader.join();
  EXPECT_EQ(elsewhere, first);
  // Fixed answers for one unit and one refusal; without them, readings that were all wrong in the
  // same way would still agree.
  EXPECT_EQ(first[0], "m s^-1 scale 0.277778 offset 0.000000");
  EXPECT_EQ(first[4], "refused: not a unit: N m");
}

TEST(ParseUnit, LengthCountsCharactersAfterNormalisation) {
  // "²" becomes "^2": 58 letters and "²" make 60 characters, 59 make 61.
  const std::string fifty_eight(58, 'x');
  // The error names the 58 letters without the exponent, which shows the text passed the length
  // check and was split before the lookup.
  EXPECT_EQ(parse_unit(fifty_eight + "\u00B2").error(), "unknown unit: " + fifty_eight);
  EXPECT_EQ(parse_unit(fifty_eight + "x\u00B2").error(), "empty or oversized unit");
}

// Each text needs a value outside the 64-bit range. Doubling 4611686018427387904, which is 2^62,
// gives 2^63, one more than the largest value. In the last text, 1/(2^63-1) + 1 has the numerator
// 2^63, so a sum of fractions can overflow even when its value is close to 1.
TEST(ParseUnit, ExponentOverflowIsRefusedNotWrapped) {
  const char* texts[] = {
      "m^(9223372036854775807)*m^(9223372036854775807)",
      "m^(-9223372036854775807)/m^(9223372036854775807)",
      "m^(-9223372036854775808)",
      "(m^(4611686018427387904))^2",
      "m^(1/9223372036854775807)*s^(1/9223372036854775806)*m",
  };
  for (const char* text : texts) {
    auto unit = parse_unit(text);
    ASSERT_FALSE(unit.ok()) << text;
    EXPECT_EQ(unit.error(), std::string("not a unit: ") + text);
  }
  // Large but representable exponents still work.
  auto big = parse_unit("m^(9223372036854775807)/m^(9223372036854775806)");
  ASSERT_TRUE(big.ok()) << big.error();
  EXPECT_EQ(dim_text(big->dim), "m");
}

// Results are numerator and denominator, reduced, with the sign on the numerator: "0.125" is
// 125/1000, so 1/8. Eighteen decimals still fit, as 10^18 is below 2^63, and halving both parts
// gives the last row. The lowest 64-bit value is refused although the type can hold it.
TEST(ParseRational, Cases) {
  using P = std::pair<std::int64_t, std::int64_t>;
  const std::pair<const char*, std::optional<P>> cases[] = {
      {"2", P{2, 1}},      {"-4/6", P{-2, 3}},  {"3/-6", P{-1, 2}},  {"3/0", std::nullopt},
      {"+", std::nullopt}, {"1.5/2", std::nullopt}, {"0.125", P{1, 8}}, {"1.2.3", std::nullopt},
      {"0.5", P{1, 2}},    {"-1.25", P{-5, 4}}, {".5", P{1, 2}},     {"5.", P{5, 1}},
      {".", std::nullopt}, {" 7 ", P{7, 1}},    {" 1 / 2 ", P{1, 2}}, {"", std::nullopt},
      {"-", std::nullopt}, {"1e3", std::nullopt},
      {"9223372036854775807", P{9223372036854775807, 1}},
      {"-9223372036854775807", P{-9223372036854775807, 1}},
      {"-9223372036854775808", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"1/-9223372036854775808", std::nullopt},
      {"0.1234567890123456789", std::nullopt},  // 10^19 does not fit
      {"0.123456789012345678", P{61728394506172839, 500000000000000000}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parse_rational(text), expected) << text;
  }
}

// Adding exponents stands for multiplying units, subtracting for dividing, and scaling by 1/2 for
// a square root. Speed times time must lose its s entirely, since -1 + 1 is 0.
TEST(DimensionArithmetic, ExactAndReduced) {
  Dimension speed = dim({0, 1, -1, 0, 0, 0, 0, 0});
  Dimension time = dim({0, 0, 1, 0, 0, 0, 0, 0});
  auto length = dimension_add(speed, time);
  ASSERT_TRUE(length);
  EXPECT_TRUE(dimension_eq(*length, dim({0, 1, 0, 0, 0, 0, 0, 0})));
  auto half = dimension_scale(*length, Ratio{1, 2});
  ASSERT_TRUE(half);
  EXPECT_EQ(half->exps[kM], (Ratio{1, 2}));
  auto zero = dimension_sub(*half, *half);
  ASSERT_TRUE(zero);
  EXPECT_TRUE(is_dimensionless(*zero));
  EXPECT_FALSE(is_dimensionless(*half));
  // Dividing by the common factor 2 and moving the sign up turns 4/-6 into -2/3.
  EXPECT_EQ(make_ratio(4, -6), (Ratio{-2, 3}));
  EXPECT_EQ(make_ratio(1, 0), std::nullopt);
}

// The flag decides whether a prefix may stand before the symbol, which agrees with "kh" being
// refused as unknown above. Lookup is case-sensitive, so "M" finds nothing.
TEST(UnitSymbol, PrefixableFlags) {
  ASSERT_TRUE(unit_symbol("m"));
  EXPECT_TRUE(unit_symbol("m")->prefixable);
  EXPECT_FALSE(unit_symbol("kg")->prefixable);
  EXPECT_FALSE(unit_symbol("h")->prefixable);
  EXPECT_TRUE(unit_symbol("\u03A9")->prefixable);
  EXPECT_FALSE(unit_symbol("deg"));  // a special name, not a symbol
  EXPECT_FALSE(unit_symbol("M"));
}

// Maps one code point to text that may be longer, as "²" becomes two characters; length is
// therefore counted after this step.
TEST(MapUnitChar, Normalisations) {
  EXPECT_EQ(map_unit_char(U'\u00B2'), "^2");
  EXPECT_EQ(map_unit_char(U'\u00B3'), "^3");
  EXPECT_EQ(map_unit_char(U'\u00B7'), "*");
  EXPECT_EQ(map_unit_char(U'\u22C5'), "*");
  EXPECT_EQ(map_unit_char(U'\u2212'), "-");
  EXPECT_EQ(map_unit_char(U'\u00B5'), "\u00B5");
  EXPECT_EQ(map_unit_char(U'x'), "x");
}

// A mass unit written where a weight is meant reads as that weight: "g" of an
// acceleration, a pound in a spring rate or a stiffness; anywhere else the
// unit is read as written.
TEST(UnitForQuantity, APoundOrAGramWrittenForAWeightIsReadAsOne) {
  // One pound's weight in newtons, 4.4482216152605; per inch it becomes about 175.127 N/m.
  constexpr double kPoundForce = 0.45359237 * 9.80665;
  struct Case {
    const char* text;
    const char* expected;  // the dimension of the quantity read
    double scale;          // 0 where the unit is not read at all
  };
  const Case cases[] = {
      {"lb/inch", "N/m", kPoundForce / 0.0254},
      {"lbs/ft", "N/m", kPoundForce / 0.3048},
      {"lb/deg", "N/rad", kPoundForce / (3.141592653589793 / 180.0)},
      {"lb", "N", kPoundForce},
      {"g", "m/s^2", 9.80665},
      // A mass is a mass, and a pound that would still not fit is not read as a force.
      {"lb", "kg", 0.45359237},
      {"lb/inch", "N", 0.0},
      {"g", "kg", 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " as " + c.expected);
    // The expected text serves only for its dimension; its own scale is not used.
    const Dimension expected = parse_unit(c.expected).value().dim;
    const Unit* unit = unit_for_quantity(c.text, expected);
    // A unit comes back even when it does not fit the quantity, as for "lb/inch" read as N, so a
    // caller has to compare dimensions and not just test for null.
    ASSERT_NE(unit, nullptr);
    if (c.scale == 0.0) {
      EXPECT_FALSE(dimension_eq(unit->dim, expected));
      continue;
    }
    EXPECT_TRUE(dimension_eq(unit->dim, expected));
    // The tolerance is relative because the expected scale is computed here by its own route and
    // may round differently in the last bits.
    EXPECT_NEAR(unit->scale, c.scale, 1e-9 * c.scale);
  }
}

}  // namespace
}  // namespace qv::units
