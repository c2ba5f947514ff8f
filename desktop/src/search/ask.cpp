#include "search/ask.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/app.h"
#include "coerce/text_util.h"
#include "json/read.h"
#include "json/write.h"
#include "py/unicode.h"
#include "py/utf8.h"
#include "data/model_document.h"
#include "search/engine_ask.h"
#include "units/units.h"

namespace torvyn {
namespace {

constexpr const char* kNotRead =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

std::string text_member(const qv::JsonValue& object, std::string_view name) {
  const qv::JsonValue* v = object.find(name);
  return v && v->is_string() ? *v->as_string() : std::string();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of `t`: sign, digits and points, and an exponent with digits.
std::size_t number_prefix(std::string_view t, bool& has_digit) {
  std::size_t at = 0;
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  const std::size_t run = at;
  while (at < t.size() && (is_digit(t[at]) || t[at] == '.')) has_digit |= is_digit(t[at++]);
  if (at > run && at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < t.size() && (t[exp] == '+' || t[exp] == '-')) ++exp;
    std::size_t digits = exp;
    while (digits < t.size() && is_digit(t[digits])) ++digits;
    if (digits > exp) at = digits;
  }
  return at;
}

bool starts_with_white_space(std::string_view t) {
  if (t.empty()) return false;
  std::size_t at = 0;
  return qv::is_white_space(qv::utf8_decode_next(t, at));
}

bool is_plain_number(std::string_view t) {
  bool has_digit = false;
  return number_prefix(t, has_digit) == t.size() && has_digit;
}

// The shortest text of a number in an exponent form, written without the
// exponent while that stays short enough to read.
std::string plain_decimal(const std::string& text) {
  if (text.find_first_of("eE") == std::string::npos) return text;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + (text[0] == '+'), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return text;
  const double size = std::fabs(value);
  if (!(size == 0 || (size >= 1e-6 && size < 1e15))) return text;
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : text;
}

bool has_unit_box(const FormRow& row) { return !row.kind_unit.empty() && row.kind_unit != "1"; }

// Score of capability `key` in the engine's ranking of the question.
float search_score(std::string_view question, std::string_view key) {
  auto read = qv::json_read(search_capabilities(question, 20));
  const qv::JsonArray* items = read.ok() ? read.value.as_array() : nullptr;
  if (items == nullptr) return 0;
  for (const auto& item : *items) {
    const qv::JsonValue* k = item.find("key");
    if (k == nullptr || !k->is_string() || *k->as_string() != key) continue;
    const qv::JsonValue* score = item.find("score");
    auto d = score && score->is_number() ? score->as_double() : std::nullopt;
    return d && std::isfinite(*d) ? static_cast<float>(*d) : 0.0f;
  }
  return 0;
}

std::vector<SearchHit> offered(const qv::JsonValue& answer, std::string_view model_id) {
  std::vector<SearchHit> hits;
  const qv::JsonValue* alternatives = answer.find("alternatives");
  if (alternatives == nullptr || !alternatives->is_array()) return hits;
  for (const auto& alt : *alternatives->as_array()) {
    const qv::JsonValue* cap = alt.find("capability");
    if (cap == nullptr || !cap->is_string()) continue;
    hits.push_back(make_hit(model_id, *cap->as_string(), text_member(alt, "name"), 0, ""));
  }
  return hits;
}

}  // namespace

ReadInput read_input(std::string name, const qv::JsonValue& value) {
  ReadInput in{std::move(name), {}, {}};
  switch (value.kind()) {
    case qv::JsonKind::Null: break;
    case qv::JsonKind::Bool: in.value = *value.as_bool() ? "true" : "false"; break;
    case qv::JsonKind::Number: in.value = *value.number_text(); break;
    case qv::JsonKind::Object: in.value = qv::json_write(value); break;
    case qv::JsonKind::Array: {
      const auto& items = *value.as_array();
      bool nested = false;
      for (const auto& item : items) nested |= item.is_array() || item.is_object();
      if (nested) {
        in.value = qv::json_write(value);
        break;
      }
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) in.value += ", ";
        in.value += items[i].is_string() ? *items[i].as_string() : qv::json_write(items[i]);
      }
      break;
    }
    case qv::JsonKind::String: {
      const std::string_view t = qv::trim_white_space(*value.as_string());
      bool has_digit = false;
      const std::size_t prefix = number_prefix(t, has_digit);
      const std::string_view rest = t.substr(prefix);
      if (has_digit && starts_with_white_space(rest) && !qv::trim_white_space(rest).empty()) {
        in.value = std::string(t.substr(0, prefix));
        in.unit = std::string(qv::trim_white_space(rest));
      } else {
        in.value = std::string(t);
      }
      break;
    }
  }
  return in;
}

ReadInput in_form_terms(const ReadInput& in, const FormRow& row) {
  if (!in.unit.empty() || !is_plain_number(in.value)) return in;
  ReadInput shown = in;
  if (has_unit_box(row)) shown.unit = row.kind_unit;
  shown.value = plain_decimal(in.value);
  return shown;
}

void order_like_form(std::vector<ReadInput>& inputs, const CapabilityForm& form) {
  auto position = [&](const ReadInput& in) {
    std::size_t at = 0;
    while (at < form.rows.size() && form.rows[at].symbol != in.name) ++at;
    return at;
  };
  std::stable_sort(inputs.begin(), inputs.end(),
                   [&](const ReadInput& a, const ReadInput& b) { return position(a) < position(b); });
}

AskView reading_of_answer(const qv::JsonValue& answer, std::string_view model_id, std::string_view key, float score) {
  AskView view;
  const qv::JsonValue* request = answer.find("request");
  const qv::JsonValue* inputs = request ? request->find("inputs") : nullptr;
  if (inputs == nullptr || !inputs->is_object()) inputs = answer.find("inputs");
  if (inputs != nullptr && inputs->is_object())
    for (const auto& [name, value] : *inputs->as_object()) view.inputs.push_back(read_input(name, value));
  if (const qv::JsonValue* target = answer.find("target"); target && target->is_string()) view.target = *target->as_string();
  for (auto& hit : offered(answer, model_id)) {
    if (hit.model_id == model_id && hit.key == key) continue;
    bool listed = false;
    for (const auto& other : view.alternatives) listed |= other.model_id == hit.model_id && other.key == hit.key;
    if (!listed && view.alternatives.size() < 6) view.alternatives.push_back(std::move(hit));
  }
  view.outcome = text_member(answer, "outcome");
  const qv::JsonValue* computed = answer.find("answer");
  view.answered = view.outcome != "AMBIGUOUS" && computed != nullptr && !computed->is_null();
  view.hit = make_hit(model_id, key, text_member(answer, "name"), score, "");
  view.message = text_member(answer, "message");
  if (const qv::JsonValue* needs = answer.find("needs"); needs && needs->is_array())
    for (const auto& need : *needs->as_array())
      if (need.is_string()) view.needs.push_back(*need.as_string());
  return view;
}

AskResult read_question(std::string_view question) {
  const std::string q(qv::trim_white_space(question));
  if (q.empty()) return AskMiss{"Type a question, e.g. one of the worked examples.", {}};
  const ModelEntry& model = model_table().front();
  model.model();
  const qv::JsonValue answer = answer_question(q);
  if (const qv::JsonValue* cap = answer.find("capability"); cap && cap->is_string())
    return reading_of_answer(answer, model.id, *cap->as_string(), search_score(q, *cap->as_string()));
  AskMiss miss;
  miss.hits = offered(answer, model.id);
  const std::string message = text_member(answer, "message");
  miss.message = text_member(answer, "outcome") == "AMBIGUOUS" && !message.empty() ? message : kNotRead;
  if (miss.hits.empty()) miss.hits = search_hits(q, 6);
  if (miss.hits.size() > 6) miss.hits.resize(6);
  return miss;
}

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
