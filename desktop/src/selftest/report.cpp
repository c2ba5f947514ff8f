// The self-test's plain-text report.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "data/model_document.h"
#include "selftest/selftest.h"

namespace torvyn {

namespace {

constexpr std::size_t kListedNotAnswered = 40;
constexpr std::size_t kListedNotDrawn = 40;
constexpr std::size_t kListedFormulaFailures = 20;

// Formats in two passes: the first call has no buffer and only returns the length, the second
// writes the text. The first pass uses up its argument list, hence the copy made before it. A
// negative length, which reports a formatting error, gives an empty string.
std::string printf_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte is for the terminator, which lands on the null that the string already keeps
  // after its last character.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Items past the limit are left out without a notice; the counts printed in the MATH and SUMMARY
// lines still include them.
void list_lines(std::string& out, const char* prefix, const std::vector<std::string>& items, std::size_t limit) {
  for (std::size_t at = 0; at < items.size() && at < limit; ++at) out += prefix + items[at] + "\n";
}

// A total of 0 is divided as 1, so 0 of 0 prints 0.0 instead of NaN; 3 of 8 gives 37.5.
double percent(std::uint64_t count, std::uint64_t of) {
  return static_cast<double>(count) * 100.0 / static_cast<double>(of == 0 ? 1 : of);
}

}  // namespace

std::string selftest_first_line(std::string_view title, std::size_t models) {
  return std::string(title) + " 1.2.0 self-test: " + std::to_string(models) + " models\n";
}

// Zero is how the standard library says that the processor count is unknown, and gives 2 threads.
// Otherwise the count is capped: 4 stays 4, 32 becomes 8.
unsigned selftest_thread_count(unsigned reported_processors) {
  if (reported_processors == 0) return 2;
  return std::min(reported_processors, 8u);
}

std::string selftest_report(SelftestRun run, bool& pass) {
  // Workers append rows in the order they finish, so sorting by table index is what keeps rows and
  // failure lists in the same order from run to run. The run is taken by value, which leaves the
  // caller's rows alone.
  std::stable_sort(run.rows.begin(), run.rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto table = model_table();
  ModelReport all;
  std::string out = printf_text("%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
  for (const auto& [index, report] : run.rows) {
    // An index beyond the table prints an empty name instead of reading out of bounds.
    const std::string id = index < table.size() ? std::string(table[index].id) : std::string();
    out += printf_text("%-26s %5llu %7llu %8llu %8llu %9.0f\n", id.c_str(),
                       static_cast<unsigned long long>(report.capabilities),
                       static_cast<unsigned long long>(report.solved), static_cast<unsigned long long>(report.figures),
                       static_cast<unsigned long long>(report.explained), report.total_ms);
    all.capabilities += report.capabilities;
    all.solved += report.solved;
    all.figures += report.figures;
    all.capabilities_with_figures += report.capabilities_with_figures;
    all.explained += report.explained;
    all.not_answered.insert(all.not_answered.end(), report.not_answered.begin(), report.not_answered.end());
    all.crashed.insert(all.crashed.end(), report.crashed.begin(), report.crashed.end());
    all.figures_not_drawn.insert(all.figures_not_drawn.end(), report.figures_not_drawn.begin(),
                                 report.figures_not_drawn.end());
    // Strictly greater, so on a tie the model that comes first in the table keeps the label.
    if (report.slowest_ms > all.slowest_ms) {
      all.slowest_ms = report.slowest_ms;
      all.slowest_label = report.slowest_label;
    }
  }
  list_lines(out, "  not answered: ", all.not_answered, kListedNotAnswered);
  // Crashes are listed in full, unlike the other kinds of failure.
  list_lines(out, "  crashed: ", all.crashed, SIZE_MAX);
  list_lines(out, "  figure not drawn: ", all.figures_not_drawn, kListedNotDrawn);

  const AskCounts& ask = run.ask;
  out += printf_text("ASK example_questions=%llu read_as_own_capability=%llu (%.1f%%) own_in_top6=%llu (%.1f%%)\n",
                     static_cast<unsigned long long>(ask.questions), static_cast<unsigned long long>(ask.own),
                     percent(ask.own, ask.questions), static_cast<unsigned long long>(ask.own_in_top6),
                     percent(ask.own_in_top6, ask.questions));

  const MathCounts& math = run.math;
  list_lines(out, "  formula not typeset: ", math.failures, kListedFormulaFailures);
  // shown_as_text is an unsigned difference and needs typeset to be no larger than formulas.
  // selftest_math ensures this by counting a record's formula before it can count it as typeset.
  // Formulas that failed to typeset are part of the difference too.
  out += printf_text(
      "MATH formulas=%llu typeset=%llu (%.2f%%) shown_as_text=%llu conditions=%llu conditions_with_typeset_math=%llu "
      "failed=%llu\n",
      static_cast<unsigned long long>(math.formulas), static_cast<unsigned long long>(math.typeset),
      percent(math.typeset, math.formulas), static_cast<unsigned long long>(math.formulas - math.typeset),
      static_cast<unsigned long long>(math.conditions), static_cast<unsigned long long>(math.conditions_typeset),
      static_cast<unsigned long long>(math.failures.size()));

  // An unanswered capability fails the run through the first test, since it is counted but not
  // solved: 119 solved of 120 is a FAIL. The ASK figures have no say in the verdict, and neither
  // do missing explanations.
  pass = all.solved == all.capabilities && all.crashed.empty() && all.figures_not_drawn.empty() &&
         math.failures.empty();
  out += printf_text(
      "SUMMARY models=%llu capabilities=%llu solved=%llu not_answered=%llu crashed=%llu figures=%llu (capabilities "
      "with figures %llu) figures_not_drawn=%llu explained=%llu slowest=%.0fms (%s) total=%.1fs threads=%u => %s\n",
      static_cast<unsigned long long>(run.models), static_cast<unsigned long long>(all.capabilities),
      static_cast<unsigned long long>(all.solved), static_cast<unsigned long long>(all.not_answered.size()),
      static_cast<unsigned long long>(all.crashed.size()), static_cast<unsigned long long>(all.figures),
      static_cast<unsigned long long>(all.capabilities_with_figures),
      static_cast<unsigned long long>(all.figures_not_drawn.size()), static_cast<unsigned long long>(all.explained),
      all.slowest_ms, all.slowest_label.c_str(), run.total_seconds, run.threads, pass ? "PASS" : "FAIL");
  return out;
}

}  // namespace torvyn
