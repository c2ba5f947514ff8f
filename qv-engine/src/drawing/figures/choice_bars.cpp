// The answer for every option of a choice or true/false input, side by side,
// the user's own choice highlighted.
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"
#include "text/text_util.h"

namespace qv::fig {
namespace {

// The single series is passed as a span of length one pointing at the caller's object, so nothing
// is copied. No highlighted index means an empty list, and bar_chart then draws all bars in their
// normal class.
std::string highlighted_bar_chart(std::span<const std::string> categories, const BarSeries& series,
                                  std::optional<std::uint64_t> highlighted, std::string_view horizontal_title,
                                  std::string_view value_title, std::string_view note) {
  std::vector<std::uint64_t> highlights;
  if (highlighted) highlights.push_back(*highlighted);
  return bar_chart(categories, std::span<const BarSeries>(&series, 1), highlights, horizontal_title, value_title,
                   note);
}

// Compares the spread with the larger magnitude, so rounding noise does not count as a difference.
// At 100 the spread must exceed 1e-10. Fewer than two present answers, or answers that are all
// zero, give false.
bool answers_differ(const std::vector<std::optional<double>>& answers) {
  std::vector<double> present;
  for (const std::optional<double>& a : answers) {
    if (a) present.push_back(*a);
  }
  if (present.size() < 2) return false;
  const auto [lo, hi] = std::minmax_element(present.begin(), present.end());
  return *hi - *lo > 1e-12 * std::max(std::fabs(*hi), std::fabs(*lo));
}

}  // namespace

// Charts the first input, in request order, that has 2 to 12 options, fits the budget and changes
// the leading quantity. An input passed over because its answers agree has still spent its
// evaluations, which leaves fewer for the inputs after it.
std::optional<FigureBody> choice_bars(FigureBudget& budget, const FigureContext& context) {
  if (context.series.empty()) return std::nullopt;
  const ValueRef& quantity = context.series.front();
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || (spec->type_word != "boolean" && spec->type_word != "choice")) continue;
    const std::vector<std::string>& choices = spec->choices;
    // One evaluation fewer than there are options is enough, since the user's own option is
    // already solved: 12 options need 11.
    if (choices.size() < 2 || choices.size() > 12 || choices.size() - 1 > remaining_evaluations(budget)) continue;

    const std::string user = lower_text(input_value_text(input.second).value_or(""));
    std::vector<std::optional<double>> answers;
    std::optional<std::uint64_t> highlighted;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      // Case is ignored in the match. The answer for the user's option is read from the values at
      // hand and costs no evaluation.
      if (lower_text(choices[i]) == user) {
        answers.push_back(is_finite_number_value(context.values, quantity));
        highlighted = i;
        continue;
      }
      std::optional<SolveResponse> response =
          budgeted_evaluate(budget, substitute_input(context.inputs, input.first, choices[i]));
      // A failed evaluation still adds an empty element, because answers[i] must belong to
      // choices[i]; bar_chart leaves that place without a bar.
      answers.push_back(response ? is_finite_number_value(gather_figure_values(*budget.pack, budget.key, *response),
                                                          quantity)
                                 : std::nullopt);
    }
    // Bars of equal height would show nothing, so the search moves on to the next input.
    if (!answers_differ(answers)) continue;

    const std::string q = value_ref_label(context.values, quantity);
    const std::string& label = spec->label;
    std::string listed;
    // The same answers as text for the caption, separated by semicolons.
    for (const std::string& text : choice_value_texts(choices, answers)) listed += (listed.empty() ? "" : "; ") + text;
    FigureBody body;
    body.svg_body = highlighted_bar_chart(choices, BarSeries{"", answers}, highlighted,
                                          capitalize_first(truncate_label(label, 50)), q, context.answer_text);
    body.title = truncate_label(strip_parenthetical(q), 60) + " for each choice of " +
                 decapitalize_first(truncate_label(label, 50));
    body.caption = capitalize_first(strip_parenthetical(q)) + " for every choice of " + input.first +
                   ", every other input as you entered it (highlighted: your choice). " + listed + ".";
    return body;
  }
  return std::nullopt;
}

}  // namespace qv::fig
