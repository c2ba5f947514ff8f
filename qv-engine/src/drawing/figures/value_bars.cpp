// Bars of the result's own values: the members of one named-numbers output,
// or the number outputs that share a unit. No evaluation is needed.
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

// A label that already begins with "the ", in any letter case, takes a suffix, since a prefix
// would give "The computed the speed". So "the speed" becomes "The speed, as computed" and "speed"
// becomes "The computed speed".
std::string computed_title(std::string_view label) {
  const std::string t = truncate_label(label, 70);
  if (t.size() >= 4 && (t[0] == 't' || t[0] == 'T') && (t[1] == 'h' || t[1] == 'H') && (t[2] == 'e' || t[2] == 'E') &&
      t[3] == ' ') {
    return capitalize_first(t) + ", as computed";
  }
  return "The computed " + decapitalize_first(t);
}

namespace {

// An object of named numbers that is not a complex number.
const JsonObject* named_numbers(const FigureValue& v) {
  const JsonObject* object = v.value.as_object();
  // Both members must be present for a complex number; an object with "re" alone still counts as
  // named numbers.
  if (object == nullptr || (object->find("re") != nullptr && object->find("im") != nullptr)) return nullptr;
  return object;
}

}  // namespace

// Draws the first output that qualifies and ignores later ones. An output qualifies when it is an
// object of at most 30 members with at least min_count finite numbers among them; with no such
// output the result is empty.
std::optional<FigureBody> answer_bars(const FigureContext& context, std::size_t min_count) {
  for (const FigureValue& v : context.values) {
    const JsonObject* object = named_numbers(v);
    if (object == nullptr || object->size() < min_count || object->size() > 30) continue;
    std::vector<std::pair<std::string, double>> entries;
    for (const auto& [member, value] : *object) {
      if (!value.is_number()) continue;
      if (std::optional<double> x = finite_json_number(value)) entries.emplace_back(member, *x);
    }
    // The count is checked again because the first check included members that are not finite
    // numbers. With min_count 2, an object holding one number and one text passes the first check
    // and is skipped here.
    if (entries.size() < min_count) continue;

    const std::string label = value_ref_label(context.values, ValueRef::whole(v.name));
    std::vector<std::string> categories;
    BarSeries series{v.name, {}};
    std::string listed;
    for (const auto& [member, x] : entries) {
      // The bar's label is cut to 10 characters, while the caption lists the full member name.
      categories.push_back(truncate_label(member, 10));
      series.values.push_back(x);
      listed += (listed.empty() ? "" : ", ") + member + " " + fs4(x);
    }
    FigureBody body;
    body.svg_body = bar_chart(categories, std::vector<BarSeries>{series}, {}, "", label, context.answer_text);
    body.title = computed_title(strip_parenthetical(label));
    body.caption = capitalize_first(strip_parenthetical(label)) + " for your inputs: " + listed + ".";
    return body;
  }
  return std::nullopt;
}

// Groups the finite number outputs by exact unit text, takes the largest group and draws one bar
// for each member kept. Units are compared as strings, so an empty unit and "1" form separate
// groups.
std::optional<FigureBody> same_unit_bars(const FigureContext& context, std::size_t min_count) {
  std::vector<const FigureValue*> candidates;
  for (const FigureValue& v : context.values) {
    if (is_number_value(v)) candidates.push_back(&v);
  }
  if (candidates.empty()) return std::nullopt;
  // The largest group of one unit; on a tie the unit met first.
  std::vector<const FigureValue*> group;
  for (const FigureValue* first : candidates) {
    std::vector<const FigureValue*> members;
    for (const FigureValue* v : candidates) {
      if (v->unit == first->unit) members.push_back(v);
    }
    // The strict comparison keeps the earlier group on a tie. For units m, s, m the first pass
    // collects two, the second one, and the third two again, which does not replace the first.
    if (members.size() > group.size()) group = std::move(members);
  }
  if (group.size() < min_count) return std::nullopt;
  // The cut comes after the minimum check and keeps the first 12 in the order of the context's
  // values.
  if (group.size() > 12) group.resize(12);

  // The group has at least one member here even when min_count is 0, because each candidate
  // matches its own unit.
  const std::string& unit = group.front()->unit;
  const std::string value_title = unit.empty() || unit == "1" ? std::string("Value") : "Value (" + unit + ")";
  std::vector<std::string> categories;
  BarSeries series;
  std::string listed;
  for (const FigureValue* v : group) {
    // The dereference relies on is_number_value having filtered the candidates, which guarantees a
    // finite number.
    const double x = *finite_json_number(v->value);
    categories.push_back(truncate_label(v->name, 12));
    series.values.push_back(x);
    listed += (listed.empty() ? "" : "; ") + v->name + " (" + (v->meaning.empty() ? v->name : v->meaning) +
              ") = " + fs4(x);
  }
  FigureBody body;
  body.svg_body = bar_chart(categories, std::vector<BarSeries>{series}, {}, "", value_title, context.answer_text);
  std::string lead = "Every answer of one unit";
  // This case arises only when the caller accepts a min_count of 1 or less; the title then names
  // the one value.
  if (group.size() == 1) {
    body.title = computed_title(strip_parenthetical(value_ref_label(context.values, ValueRef::whole(group[0]->name))));
    lead = "The answer";
  } else {
    body.title = "The computed values side by side";
  }
  body.caption = lead + " for your inputs: " + listed + ".";
  return body;
}

}  // namespace qv::fig
