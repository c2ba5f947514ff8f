// Figure values and their texts, and samples written back into the inputs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "figures/records.h"
#include "figures/values.h"
#include "json/read.h"

namespace qv::fig {
namespace {

// Covers the path from solved JSON values to the words in a figure, and the way back from a swept
// sample to the inputs of a new solve. Values are found by name, or by name and entry, and become
// statements, labels, numbers or matrices; what cannot be shown gives an empty optional. Units are
// joined to labels separately, so that they appear once. A fixture that does not parse throws,
// which keeps a typing slip from passing as an absent value.
JsonValue json(const std::string& text) {
  JsonReadResult parsed = json_read(text);
  if (!parsed.ok()) throw std::runtime_error("bad fixture " + text);
  return parsed.value;
}

FigureValue value(std::string name, std::string unit, std::string meaning, const std::string& json_text) {
  return FigureValue{std::move(name), std::move(unit), std::move(meaning), json(json_text)};
}

TEST(FigureValues, ValueStatements) {
  struct Case {
    FigureValue v;
    std::optional<std::string> expected;
  };
  // Numbers keep four significant digits, so 12.345678 becomes 12.35. The unit "1" means no unit
  // and is not printed, and a complex value is written without its unit. Lists longer than four
  // entries are cut after the fourth. The reader accepts 1e400, since json() would throw
  // otherwise; the value is dropped later because it is not finite.
  const std::vector<Case> cases{
      {value("d", "m", "", "12.345678"), "d = 12.35 m"},
      {value("n", "1", "", "3"), "n = 3"},
      {value("v", "m/s", "", "[1, 2, 3, 4, 5, 6]"), "v = [1, 2, 3, 4, ...] m/s"},
      {value("v", "", "", "[1.5, 2]"), "v = [1.5, 2]"},
      {value("z", "m", "", "{\"re\": 1, \"im\": -2}"), "z = 1 - 2i"},
      {value("ok", "", "", "true"), "ok = yes"},
      {value("mode", "", "", "\"car\""), "mode = car"},
      {value("big", "m", "", "1e400"), std::nullopt},
      {value("e", "", "", "[]"), std::nullopt},
      {value("o", "", "", "{\"a\": 1}"), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(value_statement(c.v), c.expected) << c.v.name;
}

TEST(FigureValues, ShortLabelsAndFiniteNumbers) {
  EXPECT_EQ(short_value_label(json("false")), "no");
  // 48 characters is the longest text used as a label. A longer one is refused, not shortened.
  EXPECT_EQ(short_value_label(json("\"" + std::string(48, 'x') + "\"")), std::string(48, 'x'));
  EXPECT_EQ(short_value_label(json("\"" + std::string(49, 'x') + "\"")), std::nullopt);
  EXPECT_EQ(short_value_label(json("\"\"")), std::nullopt);
  EXPECT_EQ(short_value_label(json("3")), std::nullopt);

  // Entry numbers in a ValueRef start at 0. In v, entry 1 is the 2, entry 2 is too large for a
  // double, and entry 3 lies past the end. The second s is a number, which shows that the search
  // does not go on after a first match of the wrong type.
  const std::vector<FigureValue> values{value("s", "", "", "\"text\""), value("s", "", "", "4"),
                                        value("v", "", "", "[1, 2, 1e400]"), value("x", "", "", "2.5")};
  EXPECT_EQ(is_finite_number_value(values, ValueRef::whole("x")), 2.5);
  EXPECT_EQ(is_finite_number_value(values, ValueRef::whole("s")), std::nullopt);  // the first "s" only
  EXPECT_EQ(is_finite_number_value(values, ValueRef::entry("v", 1)), 2.0);
  EXPECT_EQ(is_finite_number_value(values, ValueRef::entry("v", 2)), std::nullopt);
  EXPECT_EQ(is_finite_number_value(values, ValueRef::entry("v", 3)), std::nullopt);
  EXPECT_EQ(is_finite_number_value(values, ValueRef::whole("missing")), std::nullopt);
}

TEST(FigureValues, NumberListsAndMatrices) {
  // An empty list is a valid result with no numbers, which differs from the absent result for a
  // list holding a string. Matrices are stricter: they need at least one row, one column and rows
  // of equal length.
  EXPECT_EQ(json_numbers_to_floats(*json("[]").as_array()), std::vector<double>{});
  EXPECT_EQ(json_numbers_to_floats(*json("[1, \"2\"]").as_array()), std::nullopt);
  using Matrix = std::vector<std::vector<double>>;
  EXPECT_EQ(json_number_matrix(json("[[1, 2], [3, 4]]")), (Matrix{{1, 2}, {3, 4}}));
  EXPECT_EQ(json_number_matrix(json("[[1, 2], [3]]")), std::nullopt);
  EXPECT_EQ(json_number_matrix(json("[[]]")), std::nullopt);
  EXPECT_EQ(json_number_matrix(json("[]")), std::nullopt);
  EXPECT_EQ(json_number_matrix(json("[1, 2]")), std::nullopt);
}

TEST(FigureValues, ReferenceLabels) {
  // References count entries from 0, but readers see them from 1, so entry 2 of q reads "entry 3"
  // in the label and in "x[3]" below. An unknown name falls back to the name itself. The meaning
  // of m has 60 letters and is cut to 45 plus three dots, 48 in all.
  const std::vector<FigureValue> values{value("q", "veh/h", "lane flow", "[1, 2, 3]"),
                                        value("k", "1", "lane flow", "[1, 2, 3]"),
                                        value("m", "", std::string(60, 'm'), "1")};
  EXPECT_EQ(value_ref_label(values, ValueRef::entry("q", 2)), "Lane flow, entry 3 (veh/h)");
  EXPECT_EQ(value_ref_label(values, ValueRef::entry("k", 2)), "Lane flow, entry 3");
  EXPECT_EQ(value_ref_label(values, ValueRef::whole("m")), "M" + std::string(44, 'm') + "...");
  EXPECT_EQ(value_ref_label(values, ValueRef::whole("zz")), "Zz");
  EXPECT_EQ(value_ref_text(ValueRef::entry("x", 2)), "x[3]");
  EXPECT_EQ(value_ref_text(ValueRef::whole("x")), "x");
  EXPECT_EQ(value_display_name(values, "q"), "lane flow");
  EXPECT_EQ(value_display_name(values, "zz"), "zz");
}

// A unit is written once: a label that carries its own bracketed unit keeps
// it (whole, even when the words before it are cut), one that writes it
// elsewhere gets none, a note on typing the value is left out.
TEST(FigureValues, LabelsWriteTheirUnitOnce) {
  // The body is the label without its unit note, and unit_part is ready to append, with its
  // leading space and brackets, or empty. The given unit decides the number's scale, so "design
  // speed (m/s)" with km/h must read km/h. With "%" the words ", decimal" go too, because they
  // would contradict the unit.
  const struct {
    const char* label;
    const char* unit;
    const char* body;
    const char* unit_part;
  } cases[] = {
      {"braking distance (m)", "m", "braking distance", " (m)"},
      {"yaw rate (rad/s)", "rad/s", "yaw rate", " (rad/s)"},
      {"capacity (veh/h)", "1/h", "capacity", " (veh/h)"},  // the label's own form of the unit
      {"total delay (veh h)", "h", "total delay", " (veh h)"},
      {"initial speed", "m/s", "initial speed", " (m/s)"},
      {"deceleration (magnitude)", "m/s^2", "deceleration", " (m/s^2)"},  // other names for the reader go
      {"service rate per server (1/s); in M/D/1 the constant service time is 1/mu", "1/s",
       "service rate per server; in M/D/1 the constant service time is 1/mu", " (1/s)"},
      {"upstream flow (veh/h in questions; veh/s in solve(), or a string such as '600 1/h')", "1/s", "upstream flow",
       " (1/s)"},
      {"grade, decimal (positive uphill)", "1", "grade, decimal", ""},
      {"turn radius (turning radius, m)", "m", "turn radius", " (m)"},
      {"line capacity (trains/h, trains per hour)", "1/h", "line capacity", " (trains/h)"},
      {"critical gap (tc; s)", "s", "critical gap", " (s)"},
      {"mean waiting time (average wait)", "s", "mean waiting time", " (s)"},
      {"air density (default 1.2 kg/m^3)", "kg/m^3", "air density", " (kg/m^3)"},
      // The numbers are in the unit given, not the one the label was written with.
      {"design speed (m/s)", "km/h", "design speed", " (km/h)"},
      {"average speed of the passing vehicle (passing speed, m/s)", "mph", "average speed of the passing vehicle",
       " (mph)"},
      {"arrival rate (lambda, arrivals: how many arrive; 1/s)", "1/h", "arrival rate", " (1/h)"},
      {"grade, decimal (positive uphill)", "%", "grade", " (%)"},
      // A unit named among the notes stays when the value has none of its own;
      // a formula's bracket stays.
      {"waiting time of each arrival (waits, s), in arrival order", "", "waiting time of each arrival (s), in arrival order",
       ""},
      {"static stability factor t / (2h) (rollover threshold in g)", "", "static stability factor t / (2h)", ""},
      {"design speed (give v or R)", "m/s", "design speed", " (m/s)"},
      {"dissimilarity parameter of each nest, in (0, 1] (lambda, nest parameters)", "",
       "dissimilarity parameter of each nest, in (0, 1]", ""},
  };
  for (const auto& c : cases) {
    const UnitLabel label = split_unit_label(c.label, c.unit);
    EXPECT_EQ(label.body, c.body) << c.label;
    EXPECT_EQ(label.unit_part, c.unit_part) << c.label;
  }
  // The limit of 48 holds for the words alone. The second label is cut to 45 characters and three
  // dots, and " (m)" is added after that, so a long meaning cannot push the unit out.
  const std::vector<FigureValue> values{
      value("d", "m", "braking distance (m)", "1"),
      value("x", "m", "distance from the front axle to the centre of gravity of the vehicle (m)", "1")};
  EXPECT_EQ(value_ref_label(values, ValueRef::whole("d")), "Braking distance (m)");
  EXPECT_EQ(value_ref_label(values, ValueRef::whole("x")), "Distance from the front axle to the centre of... (m)");
}

TEST(FigureValues, ComplexNumbers) {
  // A plain number counts as complex with a zero imaginary part, but an object needs both parts.
  // When printed, a zero imaginary part is left out and a zero real part is kept.
  EXPECT_EQ(json_complex(json("{\"re\": 1, \"im\": 0}")), std::pair(1.0, 0.0));
  EXPECT_EQ(json_complex(json("2.5")), std::pair(2.5, 0.0));
  EXPECT_EQ(json_complex(json("{\"re\": 1}")), std::nullopt);
  EXPECT_EQ(json_complex(json("\"1\"")), std::nullopt);
  EXPECT_EQ(complex_text(3, 0), "3");
  EXPECT_EQ(complex_text(1.5, -2), "1.5 - 2i");
  EXPECT_EQ(complex_text(0, 0.25), "0 + 0.25i");
}

TEST(FigureValues, InputTextsAndNames) {
  // A float keeps its decimal point even when whole, so the text still tells it from an integer.
  // Lists and null have no single text to show.
  EXPECT_EQ(input_value_text(raw_float(3.0)), "3.0");
  EXPECT_EQ(input_value_text(raw_int(12)), "12");
  EXPECT_EQ(input_value_text(raw_text("100 km/h")), "100 km/h");
  EXPECT_EQ(input_value_text(raw_json(JsonValue::boolean(true))), "true");
  EXPECT_EQ(input_value_text(raw_json(json("[1, 2]"))), std::nullopt);
  EXPECT_EQ(input_value_text(raw_json(JsonValue())), std::nullopt);

  FigureInput matrix_cell;
  matrix_cell.name = "A";
  matrix_cell.entry = true;
  // The index is flat, counted from 0 row by row: 5 with 3 columns is row 5 / 3 = 1 and column 5 %
  // 3 = 2, shown from 1 as [2,3].
  matrix_cell.index = 5;
  matrix_cell.columns = 3;
  EXPECT_EQ(sweep_input_name(matrix_cell), "A[2,3]");
  FigureInput vector_entry;
  vector_entry.name = "v";
  vector_entry.entry = true;
  EXPECT_EQ(sweep_input_name(vector_entry), "v[1]");
  FigureInput in_text;
  in_text.name = "route";
  // The two numbers are a start and an exclusive end in the text, so 1 and 3 mark the "12" of
  // "R12".
  in_text.text_number = TextNumber{"R12", 1, 3};
  EXPECT_EQ(sweep_input_name(in_text), "the number in route");

  FigureInput speed;
  speed.label = "initial speed";
  speed.unit = "km/h";
  EXPECT_EQ(axis_title(speed), "Initial speed (km/h)");
  speed.unit = "1";
  EXPECT_EQ(axis_title(speed), "Initial speed");
}

TEST(FigureValues, SubstitutedSamples) {
  const std::vector<NamedInput> inputs{{"v", raw_text("100 km/h")}, {"route", raw_text("R12 north")},
                                       {"A", raw_text("1 2; 3 4")}, {"n", raw_int(4)}};
  // Looks up an input by name and gives its text. A missing name gives "?", which matches none of
  // the expected texts; an input without a text must not be asked for, since the optional is read
  // unchecked.
  auto text_of = [](const std::vector<NamedInput>& named, const std::string& name) {
    for (const NamedInput& n : named) {
      if (n.first == name) return *input_value_text(n.second);
    }
    return std::string("?");
  };
  FigureInput speed;
  speed.name = "v";
  speed.request_unit = "km/h";
  // The sample is in the unit the user typed, so that unit is written back after it. Without one
  // the bare number stands alone.
  EXPECT_EQ(text_of(substitute_sample(inputs, speed, 12.5), "v"), "12.5 km/h");
  speed.request_unit.clear();
  EXPECT_EQ(text_of(substitute_sample(inputs, speed, 12.0), "v"), "12.0");

  FigureInput route;
  route.name = "route";
  route.integer = true;
  route.text_number = TextNumber{"R12 north", 1, 3};
  // The new number replaces the marked characters and the text around them stays. Integer inputs
  // round halves away from zero: 2.5 gives 3 and -2.5 gives -3, unlike the ties to even of f0.
  EXPECT_EQ(text_of(substitute_sample(inputs, route, 2.5), "route"), "R3 north");
  EXPECT_EQ(text_of(substitute_sample(inputs, route, -2.5), "route"), "R-3 north");

  FigureInput cell;
  cell.name = "A";
  cell.entry = true;
  cell.index = 3;
  cell.columns = 2;
  // A swept entry rewrites the whole list from these numbers, not from the typed text, so entries
  // must hold the other values as well. Index 3 is the last cell, which turns 4 into 9.0. With
  // columns, rows are split by semicolons; without them, the list is joined by commas.
  cell.entries = {1, 2, 3, 4};
  EXPECT_EQ(text_of(substitute_sample(inputs, cell, 9), "A"), "1.0 2.0; 3.0 9.0");
  cell.columns.reset();
  EXPECT_EQ(text_of(substitute_sample(inputs, cell, 9), "A"), "1.0, 2.0, 3.0, 9.0");

  FigureInput count;
  count.name = "n";
  count.integer = true;
  // An integer input is replaced by a bare integer, so the unit set here must not show up in the
  // result. The sample 6.5 becomes 7.
  count.request_unit = "ignored";
  const std::vector<NamedInput> out = substitute_sample(inputs, count, 6.5);
  EXPECT_EQ(text_of(out, "n"), "7");
  ASSERT_EQ(out.size(), inputs.size());
  EXPECT_EQ(out[0], inputs[0]);  // the others unchanged, in order
}

TEST(FigureValues, ChoiceTexts) {
  const std::vector<std::string> labels{"car", "bus"};
  // Answers match labels by position. An absent answer is still listed, so that a choice without a
  // result does not vanish from the figure.
  const std::vector<std::optional<double>> answers{0.123456, std::nullopt};
  EXPECT_EQ(choice_value_texts(labels, answers), (std::vector<std::string>{"car: 0.1235", "bus: no answer"}));
}

// A count of vehicles is shown as one, the understeer gradient per g as such;
// every other unit as solved.
TEST(FigureValues, ShownUnits) {
  // The kind decides, not the unit alone: "h" turns into "veh h" for vehicle_hours and stays "h"
  // for time. An empty unit stays empty even for a flow.
  const struct {
    const char* kind;
    const char* unit;
    const char* shown;
  } cases[] = {
      {"traffic_flow", "1/h", "veh/h"},       {"vehicle_density", "1/km", "veh/km"},
      {"vehicle_hours", "h", "veh h"},        {"vehicle_seconds", "s", "veh s"},
      {"understeer_gradient_deg_per_g", "deg", "deg/g"},
      {"time", "h", "h"},                     {"traffic_flow", "", ""},
      {"angle_deg", "deg", "deg"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_unit(c.kind, c.unit), c.shown) << c.kind;
}

}  // namespace
}  // namespace qv::fig
