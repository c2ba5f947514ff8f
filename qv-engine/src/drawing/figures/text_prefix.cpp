// Word inputs cannot be swept: the answer is shown instead for growing
// prefixes of the word (a line), or of two words (a grid).
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::fig {

// Prefix lengths from 1 to n in ascending order, spread evenly when count is smaller than n. Both
// ends are included: n = 20 with count = 5 gives 1, 5, 10, 15, 20.
std::vector<std::size_t> spaced_prefix_lengths(std::size_t n, std::size_t count) {
  std::vector<std::size_t> lengths;
  if (count >= n) {
    for (std::size_t l = 1; l <= n; ++l) lengths.push_back(l);
    return lengths;
  }
  // One position can only be the full word, and the division by count - 1 below needs count of at
  // least 2.
  if (count <= 1) return {n};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t l = i * (n - 1) / (count - 1) + 1;
    if (lengths.empty() || lengths.back() != l) lengths.push_back(l);
  }
  return lengths;
}

namespace {

struct WordInput {
  std::string name;
  std::string text;
};

// Accepts 3 to 400 characters made up of letters and spaces. One digit or punctuation mark rejects
// the text, so codes and formulas are not cut into prefixes.
bool is_word(std::string_view text) {
  const std::size_t chars = utf8_char_count(text);
  if (chars < 3 || chars > 400) return false;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = utf8_decode_next(text, at);
    const bool ascii_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // ASCII is settled by the letter test and the space; the Unicode lookup is asked only from
    // 0xAA on.
    if (!ascii_letter && c != ' ' && !(c >= 0xAA && is_alphabetic(c))) return false;
  }
  return true;
}

// The next word input from `at` on, in request order; `at` moves past it.
std::optional<WordInput> next_text_input(const FigureContext& context, std::size_t& at) {
  for (; at < context.inputs.size(); ++at) {
    const NamedInput& input = context.inputs[at];
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    // An input without a specification, or of another type, is passed over even if its value reads
    // like a word.
    if (spec == nullptr || spec->type_word != "text") continue;
    std::optional<std::string> text = input_value_text(input.second);
    if (text && is_word(*text)) {
      ++at;
      return WordInput{input.first, *text};
    }
  }
  return std::nullopt;
}

// length counts characters; the conversion to bytes keeps accented letters whole.
std::string prefix(const std::string& word, std::size_t length) {
  return word.substr(0, utf8_byte_offset(word, length));
}

std::vector<std::string> prefix_labels(const std::string& word, const std::vector<std::size_t>& lengths) {
  std::vector<std::string> labels;
  // Prefixes of one word share their beginning, so the end is what tells them apart: the first 8
  // letters of "Foundation" are shown as "..dati".
  for (std::size_t l : lengths) labels.push_back(keep_last_chars(prefix(word, l), 6));
  return labels;
}

// The list must not be empty, as both iterators are dereferenced; prefix_line checks for three
// answers first. The tolerance is relative, and answers that are all zero do not differ.
bool answers_differ(const std::vector<double>& answers) {
  const auto [lo, hi] = std::minmax_element(answers.begin(), answers.end());
  return *hi - *lo > 1e-12 * std::max(std::fabs(*hi), std::fabs(*lo));
}

// What the line and the grid share for solving. It holds references only, so it must not outlive
// the call that creates it.
struct Prefixes {
  FigureBudget& budget;
  const FigureContext& context;
  const ValueRef& quantity;

  // A failed or refused solve and a result without a finite number both come back empty, so
  // callers treat them alike.
  std::optional<double> answer(const std::vector<NamedInput>& inputs) {
    std::optional<SolveResponse> response = budgeted_evaluate(budget, inputs);
    if (!response) return std::nullopt;
    return is_finite_number_value(gather_figure_values(*budget.pack, budget.key, *response), quantity);
  }
};

std::optional<FigureBody> prefix_line(Prefixes& p, const WordInput& w, std::optional<double> base,
                                      const std::string& q) {
  const std::size_t n = utf8_char_count(w.text);
  // At most 40 lengths, and no more than the budget can still pay for.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_evaluations(p.budget), 40));
  LineSeries series;
  std::vector<double> answers;
  for (std::size_t l : spaced_prefix_lengths(n, count)) {
    // The full word is the user's own input, so its known answer is reused and costs no
    // evaluation.
    std::optional<double> a =
        l == n ? base : p.answer(substitute_input(p.context.inputs, w.name, prefix(w.text, l)));
    // A prefix without an answer leaves no point behind, so points and answers stay the same
    // length.
    if (!a) continue;
    series.points.push_back(PlotPoint{true, static_cast<double>(l), *a});
    answers.push_back(*a);
  }
  // The test of base also covers the later uses of *base in the marker and caption.
  if (answers.size() < 3 || !base || !answers_differ(answers)) return std::nullopt;
  LineChartSpec chart;
  chart.series.push_back(std::move(series));
  chart.horizontal_title = "Length of the prefix of " + w.name;
  chart.x_min = 1;
  chart.x_max = static_cast<double>(n);
  chart.value_title = q;
  chart.marker = ChartMarker{true, static_cast<double>(n), *base};
  chart.marker_label = "your full input";
  chart.note = p.context.answer_text;
  chart.pad_and_dots = true;
  FigureBody body;
  body.svg_body = line_chart(chart);
  body.title = truncate_label(strip_parenthetical(q), 50) + " for growing prefixes of " + w.name;
  body.caption = capitalize_first(strip_parenthetical(q)) + " for the first 1, 2, ... letters of " + w.name +
                 "; the last point is your full input (" + value_ref_text(p.quantity) + " = " + fs4(*base) + ").";
  return body;
}

std::optional<FigureBody> prefix_grid(Prefixes& p, const WordInput& w1, const WordInput& w2,
                                      std::optional<double> base, const std::string& q) {
  // Cells cost rows times columns, so the side is the square root of what is left: 50 evaluations
  // allow 7 by 7. Fewer than 9 give no grid, and the cap of 10 below keeps it to 100 cells.
  const auto k = static_cast<std::size_t>(std::sqrt(static_cast<double>(remaining_evaluations(p.budget))));
  if (k < 3) return std::nullopt;
  const std::size_t m = std::min<std::size_t>(k, 10);
  const std::size_t a = utf8_char_count(w1.text);
  const std::size_t b = utf8_char_count(w2.text);
  const std::vector<std::size_t> rows = spaced_prefix_lengths(a, m);
  const std::vector<std::size_t> columns = spaced_prefix_lengths(b, m);
  // Cells start as NAN and stay so where no answer is found, which keeps the grid rectangular.
  std::vector<std::vector<double>> grid(rows.size(), std::vector<double>(columns.size(), NAN));
  std::size_t finite = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::optional<double> answer = base;
      // Only the corner with both words in full can reuse base; a cell with just one full word is
      // a different problem and is solved.
      if (rows[r] != a || columns[c] != b) {
        // The second substitution works on the result of the first, so both words are shortened in
        // the same request.
        answer = p.answer(substitute_input(substitute_input(p.context.inputs, w1.name, prefix(w1.text, rows[r])),
                                           w2.name, prefix(w2.text, columns[c])));
      }
      if (answer) {
        grid[r][c] = *answer;
        ++finite;
      }
    }
  }
  if (finite < 4) return std::nullopt;
  FigureBody body;
  body.svg_body =
      heat_map(grid, prefix_labels(w1.text, rows), prefix_labels(w2.text, columns), p.context.answer_text);
  body.title =
      truncate_label(strip_parenthetical(q), 50) + " for the prefixes of " + w1.name + " and " + w2.name;
  body.caption = "Each cell: " + decapitalize_first(strip_parenthetical(q)) + " for the first letters of " + w1.name +
                 " (row, its last letters shown) and of " + w2.name +
                 " (column); the bottom-right cell is your full input.";
  return body;
}

}  // namespace

// Draws the first series quantity only. One word input gives the line and two give the grid;
// further word inputs keep their entered text in each solve.
std::optional<FigureBody> text_prefix_figure(FigureBudget& budget, const FigureContext& context) {
  if (context.series.empty()) return std::nullopt;
  const ValueRef& quantity = context.series.front();
  const std::string q = value_ref_label(context.values, quantity);
  // May be empty: the line then gives no figure, while the grid only leaves its last cell blank.
  const std::optional<double> base = is_finite_number_value(context.values, quantity);
  std::size_t at = 0;
  std::optional<WordInput> first = next_text_input(context, at);
  if (!first) return std::nullopt;
  // at already stands past the first word, so this search cannot return the same input again.
  std::optional<WordInput> second = next_text_input(context, at);
  Prefixes p{budget, context, quantity};
  if (!second) return prefix_line(p, *first, base, q);
  return prefix_grid(p, *first, *second, base, q);
}

}  // namespace qv::fig
