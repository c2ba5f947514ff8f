// What the app does with a question in words: reads it, then opens the page
// it names with the values it gave, or keeps the notice of a miss.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app.h"
#include "data/form.h"
#include "data/model_document.h"
#include "search/ask.h"
#include "text/text_util.h"
#include "units/units.h"

namespace torvyn {

void ask_question(App& app) {
  if (qv::trim_white_space(app.question_text).empty()) return;
  AskResult reading = read_question(app.question_text);
  if (auto* miss = std::get_if<AskMiss>(&reading)) {
    // A page that showed the previous question's reading (its form holding what
    // that question gave, often emptied) means nothing under this notice.
    const CapabilityPage* page = app.capability();
    if (page != nullptr && app.asked && app.asked->first == page->model->id && app.asked->second == page->key) {
      app.page = Page::home();
      app.asked.reset();
      app.scroll_to_top = true;
    }
    app.ask_view.reset();
    app.ask_miss = std::move(*miss);
    return;
  }
  AskView& view = std::get<AskView>(reading);
  // Readers give their values in an order of their own (some by name); the page
  // lists them as the form does.
  if (std::optional<CapabilityForm> form = capability_form(view.hit.key)) order_like_form(view.inputs, *form);
  app.ask_miss.reset();
  const std::string_view model_id = view.hit.model_id;
  const std::string key = view.hit.key;
  app.ask_view = std::move(view);
  apply_ask_outcome(app, model_id, key);
}

namespace {

// The dimension of a read value: of the unit written with it, else of the
// input that read it (a bare number is in that input's kind unit).
std::optional<qv::units::Dimension> read_dimension(const ReadInput& in, const std::optional<CapabilityForm>& read_by) {
  std::string unit = in.unit;
  if (unit.empty() && read_by)
    for (const FormRow& row : read_by->rows)
      if (row.symbol == in.name) unit = row.kind_unit;
  if (unit.empty() || unit == "1") return std::nullopt;
  const qv::TextResult<qv::units::Unit> parsed = qv::units::parse_unit(unit);
  if (!parsed.ok() || qv::units::is_dimensionless(parsed.value().dim)) return std::nullopt;
  return parsed.value().dim;
}

// The question's value for each row of the chosen capability's form: the one
// of the row's name, else, for another reading than the question's own, the
// one value of the row's kind that no row took by name ("v" of one
// capability is "v1" of another).
std::vector<const ReadInput*> carried_values(const CapabilityForm& form, const AskView& view, bool same) {
  std::vector<const ReadInput*> carried(form.rows.size(), nullptr);
  std::vector<const ReadInput*> left;
  for (const ReadInput& in : view.inputs) {
    bool taken = false;
    for (std::size_t i = 0; i < form.rows.size(); ++i)
      if (form.rows[i].symbol == in.name) {
        carried[i] = &in;
        taken = true;
      }
    if (!taken) left.push_back(&in);
  }
  if (same || left.empty()) return carried;
  const std::optional<CapabilityForm> read_by = capability_form(view.hit.key);
  for (const ReadInput* in : left) {
    const std::optional<qv::units::Dimension> dim = read_dimension(*in, read_by);
    if (!dim) continue;
    std::vector<std::size_t> fitting;
    for (std::size_t i = 0; i < form.rows.size(); ++i) {
      const FormRow& row = form.rows[i];
      if (carried[i] != nullptr || row.type != "number" || !has_unit_box(row)) continue;
      const qv::TextResult<qv::units::Unit> unit = qv::units::parse_unit(row.kind_unit);
      if (unit.ok() && qv::units::dimension_eq(unit.value().dim, *dim)) fitting.push_back(i);
    }
    if (fitting.size() == 1) carried[fitting.front()] = in;
  }
  return carried;
}

}  // namespace

void apply_ask_outcome(App& app, std::string_view model_id, std::string_view key) {
  if (!app.ask_view) {
    open_capability(app, model_id, key, true);
    return;
  }
  const AskView v = *app.ask_view;
  const bool same = v.hit.model_id == model_id && v.hit.key == key;
  open_capability(app, model_id, key, false);
  // The pair names the model by its static id.
  std::string_view static_id = model_id;
  if (auto position = model_position(model_id)) static_id = model_table()[*position].id;
  app.asked = ModelCapability{static_id, std::string(key)};
  CapabilityPage* page = app.capability();
  if (page == nullptr || page->key != key) return;
  CapabilityForm& form = page->form;
  if (form.is_relation && v.target)
    for (const auto& row : form.rows)
      if (row.symbol == *v.target) form.target = *v.target;
  if (!form.is_relation && same) form.asked = v.target;
  auto takes_part = [&](const FormRow& row) { return !form.target || row.symbol != *form.target; };
  const std::vector<const ReadInput*> carried = carried_values(form, v, same);
  auto read_value = [&](const FormRow& row) -> const ReadInput* {
    return carried[static_cast<std::size_t>(&row - form.rows.data())];
  };
  std::size_t given = 0;
  for (const auto& row : form.rows)
    if (takes_part(row) && read_value(row)) ++given;
  // Only a page that holds values of the question shows it as a reading.
  page->read_from_question = same || given > 0;
  if (given == 0 && !same) {
    start_compute(app);
    return;
  }
  for (auto& row : form.rows) {
    if (!takes_part(row)) continue;
    if (const ReadInput* read = read_value(row)) {
      const ReadInput in = in_form_terms(*read, row);
      row.value = in.value;
      if (has_unit_box(row)) row.unit = in.unit;
    } else {
      row.value.clear();
    }
  }
  std::optional<std::string> first_missing;
  for (const auto& row : form.rows)
    if (row.required && takes_part(row) && qv::trim_white_space(row.value).empty() && !first_missing)
      first_missing = row.symbol;
  const bool complete = !first_missing;
  if (same ? v.answered : complete) {
    start_compute(app);
    return;
  }
  if (same && !v.needs.empty())
    app.focus_input = v.needs.front();
  else
    app.focus_input = first_missing;
}

}  // namespace torvyn
