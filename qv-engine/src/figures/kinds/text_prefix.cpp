// Text-prefix figures: how the answer builds up as a word input grows, over
// the prefixes of one word (a line) or of two words (a grid).
#include "figures/kinds/text_prefix.h"

#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"
#include "figures/text.h"
#include "figures/values.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::fig {

namespace {

// Shows how the first series value changes as a word is cut to growing prefixes. The entry point
// picks the first one or two text inputs that count as words, then hands over to a line chart for
// one word or a heat map for two. Both choose their prefix lengths from the evaluations left in
// the budget, substitute each prefix into the inputs and evaluate again. The full input is not
// evaluated again, since its answer is already known as the base of the quantity.
constexpr std::size_t kMinWordChars = 3;
constexpr std::size_t kMaxWordChars = 400;
constexpr std::size_t kMaxLineLengths = 40;
constexpr std::uint64_t kMaxGridSide = 10;

bool is_word_char(char32_t c) {
  // Spaces count as word characters, digits and punctuation do not. U+00AA is the first alphabetic
  // character beyond ASCII, so the Unicode lookup is skipped below it.
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U' ' || (c >= 0xAA && is_alphabetic(c));
}

// Counts decoded characters rather than bytes, so an accented letter counts once. utf8_decode_next
// moves at forward, which is why the loop header advances only chars.
bool is_word(std::string_view text) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < text.size(); ++chars) {
    if (!is_word_char(utf8_decode_next(text, at))) return false;
  }
  return chars >= kMinWordChars && chars <= kMaxWordChars;
}

// The length is in characters and is turned into a byte offset first, so a multi-byte character is
// never cut in half.
std::string prefix(std::string_view word, std::size_t length) {
  return std::string(word.substr(0, utf8_byte_offset(word, length)));
}

// The next word input after `from` in request order.
std::optional<NamedText> next_text_input(std::span<const NamedText> texts, std::size_t& from) {
  while (from < texts.size()) {
    const NamedText& t = texts[from++];
    if (is_word(t.text)) return t;
  }
  return std::nullopt;
}

// The floating-point root can be slightly off for large n, so the two loops correct it to the
// largest k with k * k <= n; 50 gives 7.
std::uint64_t integer_sqrt(std::uint64_t n) {
  auto k = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (k * k > n) --k;
  while ((k + 1) * (k + 1) <= n) ++k;
  return k;
}

struct Quantity {
  ValueRef ref;
  std::string label;  // Q
  // The answer for the full input, or empty when it is not a finite number.
  std::optional<double> base;
};

std::optional<FigureBody> prefix_line(FigureBudget& budget, const FigureContext& context, const Quantity& q,
                                      const NamedText& word) {
  const std::size_t n = utf8_char_count(word.text);
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(remaining_evaluations(budget), kMaxLineLengths));
  LineSeries series;
  for (std::size_t length : spaced_prefix_lengths(n, count)) {
    const std::optional<double> answer =
        length == n
            ? q.base
            : evaluated_number(budget, substitute_input(context.inputs, word.name, prefix(word.text, length)), q.ref);
    // A prefix without an answer is left out altogether, so the line joins its neighbours.
    if (answer) series.points.push_back(PlotPoint{true, static_cast<double>(length), *answer});
  }
  // Besides asking for three points, this guards the later uses of *q.base in the marker and the
  // caption.
  if (series.points.size() < 3 || !q.base) return std::nullopt;
  const auto [lo, hi] = std::minmax_element(series.points.begin(), series.points.end(),
                                            [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; });
  // A curve that is flat to within rounding tells nothing and is dropped. The negated comparison
  // also turns away a NaN difference, and values that are all zero fail because 0 > 0 is false.
  if (!(hi->y - lo->y > 1e-12 * std::max(std::fabs(hi->y), std::fabs(lo->y)))) return std::nullopt;

  LineChartSpec chart;
  chart.series.push_back(std::move(series));
  chart.horizontal_title = "Length of the prefix of " + word.name;
  chart.x_min = 1.0;
  chart.x_max = static_cast<double>(n);
  chart.value_title = q.label;
  chart.marker = ChartMarker{true, static_cast<double>(n), *q.base};
  chart.marker_label = "your full input";
  chart.note = context.answer_text;
  chart.pad_and_dots = true;
  const std::string stripped = strip_parenthetical(q.label);
  FigureBody body;
  body.svg_body = line_chart(chart);
  body.title = truncate_label(stripped, 50) + " for growing prefixes of " + word.name;
  body.caption = capitalize_first(stripped) + " for the first 1, 2, ... letters of " + word.name +
                 "; the last point is your full input (" + value_ref_text(q.ref) + " = " + fs4(*q.base) + ").";
  return body;
}

std::optional<FigureBody> prefix_grid(FigureBudget& budget, const FigureContext& context, const Quantity& q,
                                      const NamedText& first, const NamedText& second) {
  // The side is the root of the remaining evaluations, so that all cells fit: 50 left allows 7 by
  // 7. Fewer than 9 left gives no grid, and the side stops at 10.
  const std::uint64_t k = integer_sqrt(remaining_evaluations(budget));
  if (k < 3) return std::nullopt;
  const auto m = static_cast<std::size_t>(std::min(k, kMaxGridSide));
  const std::size_t a = utf8_char_count(first.text);
  const std::size_t b = utf8_char_count(second.text);
  const std::vector<std::size_t> rows = spaced_prefix_lengths(a, m);
  const std::vector<std::size_t> columns = spaced_prefix_lengths(b, m);
  // Cells start as NaN, so those that get no answer stay distinct from a real zero.
  std::vector<std::vector<double>> grid(rows.size(), std::vector<double>(columns.size(), std::nan("")));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < columns.size(); ++j) {
      std::optional<double> answer;
      if (rows[i] == a && columns[j] == b) {
        answer = q.base;
      } else {
        const auto with_first = substitute_input(context.inputs, first.name, prefix(first.text, rows[i]));
        answer =
            evaluated_number(budget, substitute_input(with_first, second.name, prefix(second.text, columns[j])), q.ref);
      }
      if (answer) {
        grid[i][j] = *answer;
        ++finite;
      }
    }
  }
  if (finite < 4) return std::nullopt;
  const std::string stripped = strip_parenthetical(q.label);
  FigureBody body;
  body.svg_body =
      heat_map(grid, prefix_labels(first.text, rows), prefix_labels(second.text, columns), context.answer_text);
  body.title = truncate_label(stripped, 50) + " for the prefixes of " + first.name + " and " + second.name;
  body.caption = "Each cell: " + decapitalize_first(stripped) + " for the first letters of " + first.name +
                 " (row, its last letters shown) and of " + second.name +
                 " (column); the bottom-right cell is your full input.";
  return body;
}

}  // namespace

// With count >= n every length is listed. Otherwise integer division spreads them: n = 10 and
// count = 5 gives 1, 3, 5, 7, 10. A count of 0 or 1 returns just n, which also avoids dividing by
// count - 1 = 0.
std::vector<std::size_t> spaced_prefix_lengths(std::size_t n, std::size_t count) {
  std::vector<std::size_t> out;
  if (count >= n) {
    for (std::size_t length = 1; length <= n; ++length) out.push_back(length);
    return out;
  }
  if (count <= 1) return {n};
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = i * (n - 1) / (count - 1) + 1;
    if (out.empty() || out.back() != length) out.push_back(length);
  }
  return out;
}

std::vector<std::string> prefix_labels(std::string_view word, std::span<const std::size_t> lengths) {
  std::vector<std::string> out;
  for (std::size_t length : lengths) out.push_back(keep_last_chars(prefix(word, length), 6));
  return out;
}

std::optional<FigureBody> text_prefix_figure(FigureBudget& budget, const FigureContext& context) {
  if (context.series.empty()) return std::nullopt;
  Quantity q;
  q.ref = context.series[0];
  q.label = value_ref_label(context.values, q.ref);
  q.base = is_finite_number_value(context.values, q.ref);

  const std::vector<NamedText> texts = text_inputs(context);
  std::size_t from = 0;
  const std::optional<NamedText> first = next_text_input(texts, from);
  if (!first) return std::nullopt;
  // The search goes on from where the first one stopped, so the two words are different inputs;
  // any third word stays as entered.
  const std::optional<NamedText> second = next_text_input(texts, from);
  if (!second) return prefix_line(budget, context, q, *first);
  return prefix_grid(budget, context, q, *first, *second);
}

}  // namespace qv::fig
