/*
 * Checks how a capability's key becomes the form a user fills in. Most tests build forms through
 * capability_form from the embedded data and look at rows: value, unit, label, note, default and
 * pairing. Some walk every capability to hold a rule for all forms, then pin a few rows by name or
 * index. Two call build_capability_form directly, one without display data and one with a
 * hand-made pack that contains a relation. The last follows one form through edits and refills.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/form.h"

namespace torvyn {
namespace {

TEST(CapabilityForm, ProcedureRowsStartWithTheWorkedExampleAsItsQuestionWritesIt) {
  const auto form = capability_form("transport_braking_distance");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->key, "transport_braking_distance");
  EXPECT_EQ(form->model_id, "transportation");
  EXPECT_FALSE(form->is_relation);
  EXPECT_FALSE(form->target.has_value());
  // A procedure has fixed results, so there is no quantity to choose; the relation test below
  // covers forms that have one.
  EXPECT_FALSE(form->example_target.has_value());
  ASSERT_EQ(form->rows.size(), 2u);
  const FormRow& v = form->rows[0];
  EXPECT_EQ(v.symbol, "v");
  EXPECT_EQ(v.label, "initial speed");
  EXPECT_EQ(v.kind_unit, "m/s");
  EXPECT_EQ(v.type, "number");
  // The example stays in the unit of its question, 100 km/h, although the kind's unit is m/s.
  // Value and unit have to be read together.
  EXPECT_EQ(v.value, "100");
  EXPECT_EQ(v.unit, "km/h");
  EXPECT_TRUE(v.required);
  EXPECT_EQ(form->rows[1].label, "deceleration");
  EXPECT_EQ(form->rows[1].unit, "m/s^2");
  EXPECT_EQ(form->rows[1].value, "3.4");
}

TEST(CapabilityForm, OptionalChoiceAndDimensionlessRows) {
  const auto form = capability_form("transport_traction_limited_acceleration");
  ASSERT_TRUE(form.has_value());
  std::vector<std::string> symbols;
  for (const FormRow& row : form->rows) symbols.push_back(row.symbol);
  // Rows keep this order, and the indexes 4, 5 and 6 below depend on it.
  EXPECT_EQ(symbols, (std::vector<std::string>{"m", "L", "l_f", "h", "mu", "f_r", "drive"}));
  const FormRow& mu = form->rows[4];
  EXPECT_EQ(mu.kind_unit, "1");
  EXPECT_EQ(mu.unit, "1");
  const FormRow& f_r = form->rows[5];
  EXPECT_EQ(f_r.label, "rolling resistance coefficient");
  // An empty kind unit differs from "1": mu has the dimensionless unit "1", while f_r has no unit
  // at all.
  EXPECT_EQ(f_r.kind_unit, "");
  EXPECT_EQ(f_r.value, "0.012");
  EXPECT_FALSE(f_r.required);
  const FormRow& drive = form->rows[6];
  EXPECT_EQ(drive.type, "choice");
  EXPECT_EQ(drive.choices, (std::vector<std::string>{"rear", "front", "all"}));
  EXPECT_EQ(drive.value, "rear");
  EXPECT_FALSE(drive.required);
  // A fresh form starts at its example, so the entry and the remembered example agree in every
  // row.
  for (const FormRow& row : form->rows) {
    EXPECT_EQ(row.value, row.example_value);
    EXPECT_EQ(row.unit, row.example_unit);
  }
}

TEST(CapabilityForm, AnOptionalInputWithoutExampleStartsEmpty) {
  const auto form = capability_form("transport_fastest_route");
  ASSERT_TRUE(form.has_value());
  const auto directed = std::find_if(form->rows.begin(), form->rows.end(),
                                     [](const FormRow& row) { return row.symbol == "directed"; });
  // Must hold before the iterator is read, since a missing row would leave it at the end.
  ASSERT_NE(directed, form->rows.end());
  EXPECT_EQ(directed->type, "boolean");
  // Empty means that the user has not chosen. What then applies is shown separately, as the
  // default text tested further down.
  EXPECT_EQ(directed->value, "");
  EXPECT_EQ(directed->unit, "");
  EXPECT_FALSE(directed->required);
}

// Each worked example is prefilled as its question writes it (100 km/h,
// 2 deg, 60 veh/h), never as a long SI float.
TEST(CapabilityForm, WorkedExamplesArePrefilledInTheUnitsOfTheirQuestion) {
  for (const auto& [key, cap] : model_document(0).caps) {
    const auto form = capability_form(key);
    ASSERT_TRUE(form.has_value()) << key;
    for (const FormRow& row : form->rows) {
      // Lists, choices and other types have no single number to measure.
      if (row.type != "number") continue;
      std::size_t digits = 0;
      // Only digits before an exponent count; without one, find_first_of gives npos and substr
      // takes the whole text. 100 km/h held as 27.7777778 m/s would have nine digits and fail,
      // while "100" has three.
      for (char c : row.value.substr(0, row.value.find_first_of("eE")))
        digits += c >= '0' && c <= '9';
      EXPECT_LE(digits, 6u) << key << " " << row.symbol << " = " << row.value;
    }
  }
  const struct {
    const char* key;
    std::size_t row;
    const char* value;
    const char* unit;
  } cases[] = {
      {"transport_shockwave_speed", 0, "1800", "veh/h"},
      {"transport_shockwave_speed", 1, "25", "veh/km"},
      {"transport_erlang_b_blocking", 0, "60", "veh/h"},
      {"transport_steady_state_cornering", 6, "2.0", "deg"},
      {"transport_train_acceleration", 0, "400", "t"},
      {"transport_minimum_curve_radius", 1, "8 %", "1"},
  };
  for (const auto& c : cases) {
    // The row is copied because the form is a temporary that is gone after this line; a reference
    // would dangle.
    const FormRow row = capability_form(c.key)->rows.at(c.row);
    EXPECT_EQ(row.value, c.value) << c.key << " " << row.symbol;
    EXPECT_EQ(row.unit, c.unit) << c.key << " " << row.symbol;
  }
}

// A label shows what the quantity is: no note on typing it in a question or
// on its unit in solve(), and no unit that the unit box may contradict.
TEST(CapabilityForm, LabelsCarryNoNotesForProgrammersOrUnits) {
  for (const auto& [key, cap] : model_document(0).caps) {
    const auto form = capability_form(key);
    ASSERT_TRUE(form.has_value()) << key;
    for (const FormRow& row : form->rows) {
      EXPECT_EQ(row.label.find("solve()"), std::string::npos) << key << " " << row.label;
      EXPECT_EQ(row.label.find("in questions"), std::string::npos) << key << " " << row.label;
      // With an empty unit or "1" there is nothing in the label that a unit box could contradict.
      if (!row.kind_unit.empty() && row.kind_unit != "1") {
        EXPECT_FALSE(row.label.ends_with("(" + row.kind_unit + ")")) << key << " " << row.label;
      }
    }
  }
  const struct {
    const char* key;
    std::size_t row;
    const char* label;
  } cases[] = {
      {"transport_shockwave_speed", 0, "upstream flow"},
      {"transport_shockwave_speed", 1, "upstream density"},
      {"transport_minimum_curve_radius", 0, "design speed"},
      {"transport_passing_sight_distance", 0, "average passing speed"},
      {"transport_braking_distance", 1, "deceleration"},
      // Other names written for the question reader are no part of a label.
      {"transport_stopping_sight_distance", 0, "design speed"},
      {"transport_rollover_threshold", 0, "track width"},
      {"transport_simplified_curve_formula", 2, "design speed"},
  };
  // at() throws when a form has fewer rows than the table expects, so a lost row fails the test
  // instead of reading past the end.
  for (const auto& c : cases) EXPECT_EQ(capability_form(c.key)->rows.at(c.row).label, c.label) << c.key;
}

// A label is one name; what explains it moves to its note (the tooltip), and
// a row without a unit box names the unit of its values after the label.
TEST(CapabilityForm, NotesLeaveTheLabelForItsTooltip) {
  const struct {
    const char* key;
    const char* symbol;
    const char* label;
    const char* note;
  } cases[] = {
      {"transport_mmc_queue", "mu", "service rate per server", "the mean service time is 1/mu"},
      {"transport_mmc_queue", "c", "number of servers", "booths or lanes; a whole number from 1 to 200"},
      {"transport_stopping_sight_distance", "t_r", "perception-reaction time", "includes the brake reaction time"},
      {"transport_interval_queue", "capacity", "capacity of each interval (veh)",
       "one value per interval, or one value for all"},
      {"transport_greenshields_fit", "densities", "observed densities (veh/km)", "in the order of the speeds"},
      {"transport_braking_distance", "v", "initial speed", ""},
  };
  for (const auto& c : cases) {
    // Kept in a variable because row, found below, is an iterator into its rows.
    const auto form = capability_form(c.key);
    ASSERT_TRUE(form.has_value()) << c.key;
    const auto row = std::find_if(form->rows.begin(), form->rows.end(), [&](const FormRow& r) { return r.symbol == c.symbol; });
    ASSERT_NE(row, form->rows.end()) << c.key << " " << c.symbol;
    EXPECT_EQ(row->label, c.label) << c.key << " " << c.symbol;
    EXPECT_EQ(row->note, c.note) << c.key << " " << c.symbol;
  }
}

// An optional input says what leaving it empty means: its default in the
// kind's unit, or the other input of a pair of which one is needed.
TEST(CapabilityForm, OptionalInputsShowTheirDefaultOrTheirPair) {
  // Returns a copy, since the form ends with the call. A missing symbol is recorded as a failure
  // and gives an empty row, so the remaining cases still run.
  const auto row_of = [](const char* key, std::string_view symbol) {
    const auto form = capability_form(key);
    EXPECT_TRUE(form.has_value()) << key;
    for (const FormRow& row : form->rows)
      if (row.symbol == symbol) return row;
    ADD_FAILURE() << key << " has no " << symbol;
    return FormRow{};
  };
  // In every case one of the two texts is empty: an input has either a default or a partner. A
  // default carries its unit only when it has one, as in "1.2 kg/m^3" against "1", and a boolean
  // shows as "no". A pair is named from both sides, f by a and a by f.
  const struct {
    const char* key;
    const char* symbol;
    const char* default_text;
    const char* pair_with;
  } cases[] = {
      {"transport_braking_with_air_resistance", "rho", "1.2 kg/m^3", ""},
      {"transport_braking_with_air_resistance", "eta", "1", ""},
      {"transport_braking_with_air_resistance", "G", "0", ""},
      {"transport_crest_curve_length", "h1", "1.08 m", ""},
      {"transport_fifo_queue_simulation", "c", "1", ""},
      {"transport_traction_limited_acceleration", "drive", "rear", ""},
      {"transport_fastest_route", "directed", "no", ""},
      {"transport_stopping_sight_distance", "f", "", "a"},
      {"transport_stopping_sight_distance", "a", "", "f"},
      {"transport_simplified_curve_formula", "v", "", "R"},
  };
  for (const auto& c : cases) {
    const FormRow row = row_of(c.key, c.symbol);
    EXPECT_FALSE(row.required) << c.key << " " << c.symbol;
    EXPECT_EQ(row.default_text, c.default_text) << c.key << " " << c.symbol;
    EXPECT_EQ(row.pair_with, c.pair_with) << c.key << " " << c.symbol;
  }
  // The pair's note is written by the page once, not kept in the label too.
  EXPECT_EQ(row_of("transport_simplified_curve_formula", "R").label, "curve radius");
  // A required input has no default to show.
  EXPECT_TRUE(row_of("transport_braking_distance", "v").default_text.empty());
}

// An unknown key gives an empty optional, so callers have to test the result before they use it.
TEST(CapabilityForm, UnknownKeyGivesNoForm) { EXPECT_FALSE(capability_form("transport_no_such_thing").has_value()); }

TEST(CapabilityForm, WithoutDisplayDataRowsAreEmptyInTheKindUnits) {
  const ModelEntry& entry = model_table()[0];
  // The null pointer stands for missing display data. The rows then come from the pack alone, with
  // no example to fill them.
  const auto form = build_capability_form(entry.model(), nullptr, "transport_braking_distance");
  ASSERT_TRUE(form.has_value());
  for (const FormRow& row : form->rows) {
    EXPECT_EQ(row.value, "");
    // With no question to take a unit from, the unit box falls back to the kind's own unit.
    EXPECT_EQ(row.unit, row.kind_unit);
  }
}

// Builds the smallest pack that reaches each way of filling a relation's row: d has a description,
// f has only a kind and a default, and x has neither a kind nor a description.
qv::pack::Pack relation_pack() {
  qv::pack::Pack pack;
  pack.kinds["friction_coefficient"] = qv::pack::Kind{"friction_coefficient", "1", {}, false};
  pack.kinds["length"] = qv::pack::Kind{"length", "m", {}, false};
  qv::pack::Relation relation;
  relation.key = "rel";
  // The left-hand symbol is the quantity to find when no usable target is given.
  relation.lhs = "d";
  qv::pack::RelationSymbol d;
  d.name = "d";
  d.kind = "length";
  d.desc = "distance";
  qv::pack::RelationSymbol f;
  f.name = "f";
  f.kind = "friction_coefficient";
  // An engaged default, even an empty one, is what makes f optional in the form.
  f.default_value = qv::pack::RelationDefault{};
  qv::pack::RelationSymbol bare;
  bare.name = "x";
  relation.symbols = {d, f, bare};
  pack.relations.push_back(relation);
  qv::pack::Procedure procedure;
  procedure.key = "rel";  // a key both lists hold is a relation
  pack.procedures.push_back(procedure);
  return pack;
}

TEST(CapabilityForm, RelationRowsAndTheQuantityToFind) {
  const qv::pack::Pack pack = relation_pack();
  CapData cap;
  cap.example["d"] = ExampleValue{"12", ""};
  // No symbol has this name, so the example must be ignored; the form still has three rows.
  cap.example["nobody"] = ExampleValue{"1", ""};

  struct Case {
    std::optional<std::string> target;
    std::string expected;
  };
  // Without a target the left-hand symbol d is chosen, a known symbol f is taken as given, and the
  // unknown zz falls back to d.
  for (const Case& c : {Case{std::nullopt, "d"}, Case{"f", "f"}, Case{"zz", "d"}}) {
    cap.target = c.target;
    const auto form = build_capability_form(pack, &cap, "rel");
    ASSERT_TRUE(form.has_value());
    // The pack also holds a procedure with the key "rel", so this shows that relations are looked
    // up first.
    EXPECT_TRUE(form->is_relation);
    EXPECT_EQ(form->target, c.expected);
    EXPECT_EQ(form->example_target, c.expected);
  }
  const auto form = build_capability_form(pack, &cap, "rel");
  ASSERT_EQ(form->rows.size(), 3u);
  // The description wins over the name of the kind, which would have given "length".
  EXPECT_EQ(form->rows[0].label, "distance");
  EXPECT_EQ(form->rows[0].value, "12");
  EXPECT_TRUE(form->rows[0].required);
  // Without a description the label is the kind's name with its underscore turned into a space.
  EXPECT_EQ(form->rows[1].label, "friction coefficient");
  EXPECT_EQ(form->rows[1].unit, "1");
  EXPECT_FALSE(form->rows[1].required);
  // With neither a description nor a kind the label stays empty rather than showing the symbol,
  // and the type is still a number.
  EXPECT_EQ(form->rows[2].label, "");
  EXPECT_EQ(form->rows[2].type, "number");
  // Without display data there is no target to read, so the left-hand symbol is used again.
  EXPECT_EQ(build_capability_form(pack, nullptr, "rel")->target, "d");
}

// The form remembers what filled it: a change of a value or a unit since is an edit.
TEST(CapabilityForm, AnEditIsAChangeSinceTheFormWasFilled) {
  CapabilityForm form = *capability_form("transport_braking_distance");
  EXPECT_FALSE(edited_since_filled(form));  // the worked example
  // Only the unit changes and the value stays "100", yet the quantity is a different one, so this
  // has to count as an edit.
  form.rows[0].unit = "mph";
  EXPECT_TRUE(edited_since_filled(form));
  // Takes the present entries, including the changed unit, as the new starting point and records
  // where they came from.
  mark_filled(form, CapabilityForm::Source::Question);
  EXPECT_FALSE(edited_since_filled(form));
  EXPECT_EQ(form.source, CapabilityForm::Source::Question);
  // Emptying a box is an edit too, and one changed row is enough for the whole form.
  form.rows[1].value.clear();
  EXPECT_TRUE(edited_since_filled(form));
}

}  // namespace
}  // namespace torvyn
