#include <gtest/gtest.h>

#include <algorithm>

#include "data/form.h"

namespace torvyn {
namespace {

TEST(CapabilityForm, ProcedureRowsStartWithTheWorkedExampleInTheKindUnits) {
  const auto form = capability_form("transport_braking_distance");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->key, "transport_braking_distance");
  EXPECT_EQ(form->model_id, "transportation");
  EXPECT_FALSE(form->is_relation);
  EXPECT_FALSE(form->target.has_value());
  EXPECT_FALSE(form->example_target.has_value());
  ASSERT_EQ(form->rows.size(), 2u);
  const FormRow& v = form->rows[0];
  EXPECT_EQ(v.symbol, "v");
  EXPECT_EQ(v.label, "initial speed");
  EXPECT_EQ(v.kind_unit, "m/s");
  EXPECT_EQ(v.type, "number");
  EXPECT_EQ(v.value, "27.77777777777778");
  EXPECT_EQ(v.unit, "m/s");
  EXPECT_TRUE(v.required);
  EXPECT_EQ(form->rows[1].label, "deceleration (magnitude)");
  EXPECT_EQ(form->rows[1].unit, "m/s^2");
  EXPECT_EQ(form->rows[1].value, "3.4");
}

TEST(CapabilityForm, OptionalChoiceAndDimensionlessRows) {
  const auto form = capability_form("transport_traction_limited_acceleration");
  ASSERT_TRUE(form.has_value());
  std::vector<std::string> symbols;
  for (const FormRow& row : form->rows) symbols.push_back(row.symbol);
  EXPECT_EQ(symbols, (std::vector<std::string>{"m", "L", "l_f", "h", "mu", "f_r", "drive"}));
  const FormRow& mu = form->rows[4];
  EXPECT_EQ(mu.kind_unit, "1");
  EXPECT_EQ(mu.unit, "1");
  const FormRow& f_r = form->rows[5];
  EXPECT_EQ(f_r.label, "rolling resistance coefficient (Crr)");
  EXPECT_EQ(f_r.kind_unit, "");
  EXPECT_EQ(f_r.value, "0.012");
  EXPECT_FALSE(f_r.required);
  const FormRow& drive = form->rows[6];
  EXPECT_EQ(drive.type, "choice");
  EXPECT_EQ(drive.choices, (std::vector<std::string>{"rear", "front", "all"}));
  EXPECT_EQ(drive.value, "rear");
  EXPECT_FALSE(drive.required);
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
  ASSERT_NE(directed, form->rows.end());
  EXPECT_EQ(directed->type, "boolean");
  EXPECT_EQ(directed->value, "");
  EXPECT_EQ(directed->unit, "");
  EXPECT_FALSE(directed->required);
}

TEST(CapabilityForm, UnknownKeyGivesNoForm) { EXPECT_FALSE(capability_form("transport_no_such_thing").has_value()); }

TEST(CapabilityForm, WithoutDisplayDataRowsAreEmptyInTheKindUnits) {
  const ModelEntry& entry = model_table()[0];
  const auto form = build_capability_form(entry.model(), nullptr, "transport_braking_distance");
  ASSERT_TRUE(form.has_value());
  for (const FormRow& row : form->rows) {
    EXPECT_EQ(row.value, "");
    EXPECT_EQ(row.unit, row.kind_unit);
  }
}

qv::pack::Pack relation_pack() {
  qv::pack::Pack pack;
  pack.kinds["friction_coefficient"] = qv::pack::Kind{"friction_coefficient", "1", {}, false};
  pack.kinds["length"] = qv::pack::Kind{"length", "m", {}, false};
  qv::pack::Relation relation;
  relation.key = "rel";
  relation.lhs = "d";
  qv::pack::RelationSymbol d;
  d.name = "d";
  d.kind = "length";
  d.desc = "distance";
  qv::pack::RelationSymbol f;
  f.name = "f";
  f.kind = "friction_coefficient";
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
  cap.example["nobody"] = ExampleValue{"1", ""};

  struct Case {
    std::optional<std::string> target;
    std::string expected;
  };
  for (const Case& c : {Case{std::nullopt, "d"}, Case{"f", "f"}, Case{"zz", "d"}}) {
    cap.target = c.target;
    const auto form = build_capability_form(pack, &cap, "rel");
    ASSERT_TRUE(form.has_value());
    EXPECT_TRUE(form->is_relation);
    EXPECT_EQ(form->target, c.expected);
    EXPECT_EQ(form->example_target, c.expected);
  }
  const auto form = build_capability_form(pack, &cap, "rel");
  ASSERT_EQ(form->rows.size(), 3u);
  EXPECT_EQ(form->rows[0].label, "distance");
  EXPECT_EQ(form->rows[0].value, "12");
  EXPECT_TRUE(form->rows[0].required);
  EXPECT_EQ(form->rows[1].label, "friction coefficient");
  EXPECT_EQ(form->rows[1].unit, "1");
  EXPECT_FALSE(form->rows[1].required);
  EXPECT_EQ(form->rows[2].label, "");
  EXPECT_EQ(form->rows[2].type, "number");
  EXPECT_EQ(build_capability_form(pack, nullptr, "rel")->target, "d");
}

}  // namespace
}  // namespace torvyn
