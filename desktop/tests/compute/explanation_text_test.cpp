// Every explanation template of every capability, filled for its worked
// example: each one fills, and none writes a unit twice.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "compute/compute.h"
#include "compute/request_read.h"
#include "data/form.h"
#include "data/model_document.h"
#include "engine/solve.h"
#include "explain/explain.h"
#include "figures/values.h"
#include "figure_text_checks.h"
#include "json/read.h"
#include "text/text_util.h"

namespace torvyn {
namespace {

qv::JsonValue entry(qv::JsonValue value, std::string unit) {
  qv::JsonObject object;
  object.set("value", std::move(value));
  object.set("unit", qv::JsonValue::text(std::move(unit)));
  return qv::JsonValue::object(std::move(object));
}

// A stand-in for an optional input the worked example leaves out, as a user
// might type it, so that every placeholder of a template has a value.
qv::JsonValue typed_stand_in(const FormRow& row) {
  if (row.type == "boolean") return qv::JsonValue::boolean(true);
  if (row.type == "choice" && !row.choices.empty()) return qv::JsonValue::text(row.choices.front());
  return explanation_input_value(row.type, "1");
}

// The explanation data of a worked example, built as the compute step builds
// it; with `every_input`, the inputs the example leaves out stand in too.
std::optional<qv::JsonValue> example_data(const CapabilityForm& form, bool every_input) {
  const std::string request = compute_request_text(form);
  const qv::JsonReadResult read = qv::json_read(request);
  if (!read.ok()) return std::nullopt;
  const qv::SolveResponse response = qv::solve(model_table()[0].model(), form.key,
                                               request_inputs(read.value, 64), form.target);
  if (response.outcome != "SOLVED") return std::nullopt;
  qv::JsonObject inputs;
  for (const FormRow& row : form.rows) {
    const std::string trimmed(qv::trim_white_space(row.value));
    if (form.target && *form.target == row.symbol) continue;
    const std::string unit = row.kind_unit.empty() || row.kind_unit == "1" ? "" : row.unit.empty() ? row.kind_unit : row.unit;
    if (!trimmed.empty()) {
      inputs.set(row.symbol, entry(explanation_input_value(row.type, trimmed), unit));
    } else if (every_input) {
      inputs.set(row.symbol, entry(typed_stand_in(row), unit));
    }
  }
  // Each output in the unit the answer shows it in ("veh", "%"), as the compute step writes it.
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_table()[0].model().procedures, form.key);
  qv::JsonObject outputs;
  for (const qv::OutputValue& v : response.values) {
    std::string unit = v.unit;
    if (procedure)
      for (const qv::pack::OutputSpec& spec : procedure->outputs)
        if (spec.symbol == v.name) unit = qv::fig::shown_unit(spec, v.unit);
    outputs.set(v.name, entry(v.value, unit));
  }
  qv::JsonObject data;
  data.set("inputs", qv::JsonValue::object(std::move(inputs)));
  data.set("outputs", qv::JsonValue::object(std::move(outputs)));
  return qv::JsonValue::object(std::move(data));
}

TEST(ExplanationText, EveryTemplateWritesEachUnitOnce) {
  const std::set<std::string> units = known_units(model_table()[0].model());
  const ModelDocument& document = model_document(0);
  std::size_t filled = 0;
  for (const auto& [key, templates] : document.explain) {
    const std::optional<CapabilityForm> form = capability_form(key);
    ASSERT_TRUE(form) << key;
    const std::optional<qv::JsonValue> data = example_data(*form, true);
    ASSERT_TRUE(data) << key << ": the worked example does not solve";
    for (const std::optional<std::string>* text : {&templates.standard, &templates.short_text}) {
      if (!*text || (*text)->empty()) continue;
      const std::optional<std::string> explanation = qv::fill_explanation(**text, *data);
      EXPECT_TRUE(explanation) << key << ": \"" << **text << "\" does not fill with every input given";
      if (!explanation) continue;
      ++filled;
      EXPECT_EQ(repeated_unit(*explanation, units), std::nullopt) << key << ": \"" << *explanation << "\"";
    }
  }
  EXPECT_GE(filled, 2 * 77u);
}

// A symbol no English word spells ("q2", "t_f").
bool formula_symbol(std::string_view name) { return name.find_first_of("0123456789_") != std::string_view::npos; }

// The template with its placeholders taken out.
std::string outside_placeholders(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '{')
      if (const std::optional<qv::Placeholder> p = qv::parse_placeholder(text.substr(at + 1))) {
        at += p->length;
        out += ' ';
        continue;
      }
    out += text[at];
  }
  return out;
}

bool names_word(std::string_view text, std::string_view word) {
  const auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || !word_char(text[at - 1]);
    const bool ends = at + word.size() == text.size() || !word_char(text[at + word.size()]);
    if (starts && ends) return true;
  }
  return false;
}

// A template that names a required input or an output by its symbol also
// gives its value somewhere: "flows at q2 with a density of k2" leaves the
// reader without the numbers. Optional inputs may be named with their
// defaults in words.
TEST(ExplanationText, NamedSymbolsAreGivenTheirValues) {
  const ModelDocument& document = model_document(0);
  const qv::pack::Pack& pack = model_table()[0].model();
  for (const auto& [key, templates] : document.explain) {
    const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, key);
    ASSERT_NE(procedure, nullptr) << key;
    std::vector<std::string> symbols;
    for (const auto& input : procedure->inputs)
      if (input.required) symbols.push_back(input.symbol);
    for (const auto& output : procedure->outputs) symbols.push_back(output.symbol);
    for (const std::optional<std::string>* text : {&templates.standard, &templates.short_text}) {
      if (!*text) continue;
      const std::string words = outside_placeholders(**text);
      for (const std::string& symbol : symbols) {
        if (!formula_symbol(symbol) || !names_word(words, symbol)) continue;
        const bool filled = (*text)->find(":" + symbol + "}") != std::string::npos;
        EXPECT_TRUE(filled) << key << " names " << symbol << " without its value: \"" << **text << "\"";
      }
    }
  }
}

// A value written with "%" that the same clause calls a decimal ("the grades
// -3 % and 2 % (decimals)"); the clause, or none.
std::optional<std::string> percentage_called_decimal(std::string_view text) {
  for (std::size_t at = text.find("decimal"); at != std::string_view::npos; at = text.find("decimal", at + 1)) {
    const std::size_t end = text.find_last_of(".;:", at);
    const std::size_t start = end == std::string_view::npos ? 0 : end + 1;
    const std::string_view clause = text.substr(start, at + 7 - start);
    if (clause.find(" %") != std::string_view::npos) return std::string(clause);
  }
  return std::nullopt;
}

TEST(ExplanationText, APercentageCalledADecimalIsFound) {
  EXPECT_EQ(percentage_called_decimal("The grades -3 % and 2 % (decimal"), "The grades -3 % and 2 % (decimal");
  EXPECT_EQ(percentage_called_decimal("At 3 %. The grades -0.03 and 0.02 (decimals)"), std::nullopt);
  EXPECT_EQ(percentage_called_decimal("e = 0.06 as a decimal"), std::nullopt);
}

// The worked example as the page computes it, for every capability: some
// template fills, what the page shows writes each unit once, and it calls
// no percentage a decimal.
TEST(ExplanationText, ThePageShowsAnExplanationForEveryWorkedExample) {
  const std::set<std::string> units = known_units(model_table()[0].model());
  const ModelDocument& document = model_document(0);
  EXPECT_EQ(document.explain.size(), document.caps.size());
  for (const auto& [key, cap] : document.caps) {
    const auto [outcome, request] = compute_capability(model_table()[0], *capability_form(key));
    ASSERT_TRUE(outcome.solved) << key;
    ASSERT_TRUE(outcome.explanation) << key;
    EXPECT_EQ(repeated_unit(*outcome.explanation, units), std::nullopt) << key << ": \"" << *outcome.explanation << "\"";
    EXPECT_EQ(percentage_called_decimal(*outcome.explanation), std::nullopt) << key;
  }
}

TEST(ExplanationText, RepeatedUnitsAreFound) {
  const std::set<std::string> units = {"m", "min", "km", "rad/s"};
  EXPECT_EQ(repeated_unit("taking 9.66667 min min", units), "min");
  EXPECT_EQ(repeated_unit("a route of 12.5 km km.", units), "km");
  EXPECT_EQ(repeated_unit("at least 8 m metres", units), "m");
  EXPECT_EQ(repeated_unit("Braking distance (m) (m)", units, true), "m");
  EXPECT_EQ(repeated_unit("Yaw rate (rad/s) (rad/s)", units, true), "rad/s");
  EXPECT_EQ(repeated_unit("from 6.944 to 48.61 m, at 3 m", units), std::nullopt);
  EXPECT_EQ(repeated_unit("m = 1500 kg", units), std::nullopt);
}

}  // namespace
}  // namespace torvyn
