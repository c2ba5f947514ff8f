// What the app does with a question in words: reads it, then opens the page
// it names with the values it gave, or keeps the notice of a miss.
#include <algorithm>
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

namespace torvyn {
namespace {

// Readers give their values in an order of their own (some by name); the page
// lists them as the form does.
void in_form_order(AskView& view) {
  if (std::optional<CapabilityForm> form = capability_form(view.hit.key)) order_like_form(view.inputs, *form);
}

const ReadInput* read_value_of(const AskView& view, const FormRow& row) {
  for (const ReadInput& in : view.inputs)
    if (in.name == row.symbol) return &in;
  return nullptr;
}

bool named_in(const std::vector<std::string>& symbols, const FormRow& row) {
  return std::find(symbols.begin(), symbols.end(), row.symbol) != symbols.end();
}

bool is_doubted(const AskView& view, const FormRow& row) {
  return std::any_of(view.doubted.begin(), view.doubted.end(), [&](const ReadDoubt& d) { return d.name == row.symbol; });
}

// Opens capability `key` of `model_id` with reading `v` of the question: only
// the values it placed fill the form, and only a solved reading computes.
void show_reading(App& app, std::string_view model_id, std::string_view key, const AskView v) {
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
  if (!form.is_relation) form.asked = v.target;
  auto takes_part = [&](const FormRow& row) { return !form.target || row.symbol != *form.target; };
  // Only what the reading placed fills a field; every other one is emptied,
  // so that Compute asks for it rather than computing the worked example's.
  for (auto& row : form.rows) {
    if (!takes_part(row)) continue;
    if (const ReadInput* read = read_value_of(v, row)) {
      const ReadInput in = in_form_terms(*read, row);
      row.value = in.value;
      if (has_unit_box(row)) row.unit = in.unit;
    } else {
      row.value.clear();
    }
  }
  mark_filled(form, CapabilityForm::Source::Question);
  page->doubted = v.doubted;
  if (v.answered) {
    start_compute(app);
    return;
  }
  for (const auto& row : form.rows) {
    if (!takes_part(row) || !qv::trim_white_space(row.value).empty()) continue;
    if (row.required || is_doubted(v, row) || named_in(v.needs, row)) {
      app.focus_input = row.symbol;
      return;
    }
  }
}

}  // namespace

void ask_question(App& app) {
  if (qv::trim_white_space(app.question_text).empty()) return;
  AskResult reading = read_question(app.question_text);
  app.chosen_reading.reset();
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
  in_form_order(view);
  app.ask_miss.reset();
  const std::string_view model_id = view.hit.model_id;
  const std::string key = view.hit.key;
  app.ask_view = std::move(view);
  apply_ask_outcome(app, model_id, key);
}

void choose_offered_reading(App& app, const AskMiss& miss, std::string_view model_id, std::string_view key) {
  // The chosen reading stands as the question's, offering the others it was chosen from.
  AskView view = read_question_as(miss.question, key);
  for (const SearchHit& hit : miss.hits)
    if (hit.key != key) view.alternatives.push_back(hit);
  in_form_order(view);
  app.ask_miss.reset();
  app.chosen_reading.reset();
  app.ask_view = std::move(view);
  show_reading(app, model_id, key, *app.ask_view);
}

void apply_ask_outcome(App& app, std::string_view model_id, std::string_view key) {
  if (!app.ask_view) {
    open_capability(app, model_id, key, true);
    return;
  }
  if (app.ask_view->hit.model_id != model_id || app.ask_view->hit.key != key) {
    choose_reading(app, model_id, key);
    return;
  }
  app.chosen_reading.reset();
  show_reading(app, model_id, key, *app.ask_view);
}

void choose_reading(App& app, std::string_view model_id, std::string_view key) {
  if (!app.ask_view) {
    open_capability(app, model_id, key, true);
    return;
  }
  // The question asked again as that capability: no value of one reading is
  // carried into another's form.
  AskView chosen = read_question_as(app.ask_view->question, key);
  in_form_order(chosen);
  app.chosen_reading = chosen;
  show_reading(app, model_id, key, std::move(chosen));
}

}  // namespace torvyn
