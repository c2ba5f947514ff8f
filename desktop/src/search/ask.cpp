/*
 * Puts a question to the engine and turns its JSON answer into an AskView, or into an AskMiss when
 * read_question finds no capability named. Both entry points trim the question, call model() on
 * the first table entry and then ask the engine; reading_of_answer or miss_of_answer unpacks the
 * result. Members that are absent or of the wrong type leave their fields empty and do not fail
 * the reading. The form helpers then adapt the inputs it read to a form's rows, units and order.
 */
#include "search/ask.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/model_document.h"
#include "json/read.h"
#include "json/write.h"
#include "search/engine_ask.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

// Said only when the engine gives no message of its own.
constexpr const char* kNotRead =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";

// A missing member, one that is not text and an empty text all give the same empty string, so
// callers cannot tell them apart.
std::string text_member(const qv::JsonValue& object, std::string_view name) {
  const qv::JsonValue* v = object.find(name);
  return v && v->is_string() ? *v->as_string() : std::string();
}

// The texts of an array member; other entries and a missing member give none.
std::vector<std::string> text_items(const qv::JsonValue& answer, std::string_view member) {
  std::vector<std::string> texts;
  if (const qv::JsonValue* items = answer.find(member); items && items->is_array())
    for (const auto& item : *items->as_array())
      if (item.is_string()) texts.push_back(*item.as_string());
  return texts;
}

// The length of the number at the start of `t`: sign, digits and points, and an exponent with digits.
std::size_t number_prefix(std::string_view t, bool& has_digit) {
  // `has_digit` is only ever set here, so the caller must start it at false.
  std::size_t at = 0;
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  const std::size_t run = at;
  while (at < t.size() && (qv::is_ascii_digit(t[at]) || t[at] == '.')) has_digit |= qv::is_ascii_digit(t[at++]);
  // The exponent is taken only when digits follow it. "2e-3 m" gives 4, while "5eV" gives 1 and
  // leaves "eV" behind.
  if (at > run && at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < t.size() && (t[exp] == '+' || t[exp] == '-')) ++exp;
    std::size_t digits = exp;
    while (digits < t.size() && qv::is_ascii_digit(t[digits])) ++digits;
    if (digits > exp) at = digits;
  }
  return at;
}

bool starts_with_white_space(std::string_view t) {
  if (t.empty()) return false;
  std::size_t at = 0;
  // Decodes a whole UTF-8 character, so a space of several bytes is judged by its code point and
  // not by its first byte.
  return qv::is_white_space(qv::utf8_decode_next(t, at));
}

bool is_plain_number(std::string_view t) {
  bool has_digit = false;
  // The call must come before has_digit is read, and && guarantees that order. The digit test
  // turns away "" and "+.", which the prefix covers completely.
  return number_prefix(t, has_digit) == t.size() && has_digit;
}

// The shortest text of a number in an exponent form, written without the
// exponent while that stays short enough to read.
std::string plain_decimal(const std::string& text) {
  // Text without an exponent is returned as it stands, so its digits and trailing zeros survive.
  if (text.find_first_of("eE") == std::string::npos) return text;
  double value = 0;
  // from_chars does not accept a leading plus sign, so it is stepped over.
  const auto [end, error] = std::from_chars(text.data() + (text[0] == '+'), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return text;
  const double size = std::fabs(value);
  // "2.5e3" becomes "2500", while "1e20" keeps its exponent. The negated test also sends a NaN
  // back unchanged.
  if (!(size == 0 || (size >= 1e-6 && size < 1e15))) return text;
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return written.ec == std::errc() ? std::string(buffer, written.ptr) : text;
}

// Score of capability `key` in the engine's ranking of the question.
float search_score(std::string_view question, std::string_view key) {
  // Only the first 20 results are requested; a key outside them scores 0, as does a ranking that
  // cannot be read.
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

// Entries without a text capability are skipped. Repeats and the current reading are kept here;
// reading_of_answer filters them out.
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

// Turns one JSON value into the text a form field can hold, and separates a unit only from string
// values. Null leaves both value and unit empty.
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
      // One nested array or object makes the whole list appear as JSON. A flat list is joined with
      // commas and its strings lose their quotes: [1, "a"] becomes "1, a".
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
      // A unit is split off only after a number followed by white space: "5 m/s" gives 5 and m/s,
      // while "5m" and "3D phase" stay whole.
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
  // A row without a unit box holds the text whole: "5 12 20; 10 6 15" read
  // for a matrix is no number 5 with a unit, and "-3 %" stays a percentage.
  if (!in.unit.empty() && !has_unit_box(row)) return ReadInput{in.name, qv::concat({in.value, " ", in.unit}), {}};
  // Values that already carry a unit, and texts that are not plain numbers, pass through
  // unchanged.
  if (!in.unit.empty() || !is_plain_number(in.value)) return in;
  ReadInput shown = in;
  // A bare number takes the row's own unit, so the unit box is filled with what the row supplies.
  if (has_unit_box(row)) shown.unit = row.kind_unit;
  shown.value = plain_decimal(in.value);
  return shown;
}

// Sorts by the position of the matching row symbol. Names without a row get the position past the
// end, so they go last, and the stable sort keeps them in their earlier order.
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
  // The inputs inside the request take precedence; the top-level member is used only when those
  // are missing or not an object.
  if (inputs == nullptr || !inputs->is_object()) inputs = answer.find("inputs");
  if (inputs != nullptr && inputs->is_object())
    for (const auto& [name, value] : *inputs->as_object()) view.inputs.push_back(read_input(name, value));
  if (const qv::JsonValue* target = answer.find("target"); target && target->is_string()) view.target = *target->as_string();
  for (auto& hit : offered(answer, model_id)) {
    // Drops the reading itself, then repeats, and stops at six. The limit is applied after
    // filtering, so a dropped entry does not use up a place.
    if (hit.model_id == model_id && hit.key == key) continue;
    bool listed = false;
    for (const auto& other : view.alternatives) listed |= other.model_id == hit.model_id && other.key == hit.key;
    if (!listed && view.alternatives.size() < 6) view.alternatives.push_back(std::move(hit));
  }
  if (const qv::JsonValue* doubted = answer.find("doubted"); doubted && doubted->is_object())
    for (const auto& [name, reason] : *doubted->as_object())
      if (reason.is_string()) view.doubted.push_back(ReadDoubt{name, *reason.as_string()});
  view.outcome = text_member(answer, "outcome");
  const qv::JsonValue* computed = answer.find("answer");
  // Both conditions are needed: a SOLVED outcome with a null or missing answer does not count as
  // answered.
  view.answered = view.outcome == "SOLVED" && computed != nullptr && !computed->is_null();
  view.hit = make_hit(model_id, key, text_member(answer, "name"), score, "");
  view.message = text_member(answer, "message");
  view.needs = text_items(answer, "needs");
  view.notes = text_items(answer, "notes");
  return view;
}

AskResult read_question(std::string_view question) {
  const std::string q(qv::trim_white_space(question));
  // A blank question gets a hint at once, without a call to the engine.
  if (q.empty()) return AskMiss{"Type a question, e.g. one of the worked examples.", {}, {}, false};
  // Only the first entry of the table is used, so the table must not be empty.
  const ModelEntry& model = model_table().front();
  model.model();
  const qv::JsonValue answer = answer_question(q);
  if (const qv::JsonValue* cap = answer.find("capability"); cap && cap->is_string()) {
    // The score comes from a separate search with the same trimmed question, not from the answer
    // itself.
    AskView view = reading_of_answer(answer, model.id, *cap->as_string(), search_score(q, *cap->as_string()));
    view.question = q;
    return view;
  }
  return miss_of_answer(answer, q);
}

// Unlike read_question this gives a view whatever the engine answers, with `key` as its
// capability, and marks it as chosen.
AskView read_question_as(std::string_view question, std::string_view key) {
  const std::string q(qv::trim_white_space(question));
  const ModelEntry& model = model_table().front();
  model.model();
  // A question the engine refuses whole (too long, empty) is that reading's
  // outcome too: it names no capability, and the chosen one stands.
  AskView view = reading_of_answer(answer_question_as(q, key), model.id, key, search_score(q, key));
  view.question = q;
  view.chosen = true;
  return view;
}

AskMiss miss_of_answer(const qv::JsonValue& answer, std::string_view question) {
  AskMiss miss;
  miss.hits = offered(answer, model_table().front().id);
  // The engine says why it read no capability (too long, another field, no
  // matching words): that is what the user can act on.
  const std::string message = text_member(answer, "message");
  // The engine's message is used only when the outcome is something other than SOLVED; otherwise,
  // or when it is empty, the fixed text stands in.
  miss.message = text_member(answer, "outcome") != "SOLVED" && !message.empty() ? message : kNotRead;
  miss.question = std::string(question);
  // Must be settled before the next line, which may fill `hits` from a search; those hits would
  // otherwise pass for alternatives the engine offered.
  miss.offered = text_member(answer, "outcome") == "AMBIGUOUS" && !miss.hits.empty();
  if (miss.hits.empty()) miss.hits = search_hits(question, 6);
  // Limits the engine's own alternatives too, since offered() returns as many as the answer lists.
  if (miss.hits.size() > 6) miss.hits.resize(6);
  return miss;
}

}  // namespace torvyn
