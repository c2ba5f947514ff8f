/*
 * Checks the self-test at three levels: the report text made from hand-filled counts, the sections
 * that count question readings and typeset formulas, and a complete run. The report tests render a
 * run and compare whole lines or fragments, so wording and column widths are part of what they
 * fix. The section tests pass in their own callbacks and take the expected counts from the loaded
 * model document, so they follow its data. The complete run writes to temporary files that are
 * read back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "data/model_document.h"
#include "selftest/selftest.h"

namespace torvyn {
namespace {

// A line feed at the end of the text adds no empty last line, so the size is the number of lines
// printed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `pass` is an output. The tests that check it start it at the opposite of what they expect, so a
// report that leaves it unset fails them.
std::string report_of(SelftestRun run, bool& pass) { return selftest_report(std::move(run), pass); }

// Puts the report in row 0, which the table prints as transportation. The question and formula
// counts keep their defaults until a test fills them.
SelftestRun one_model(ModelReport report) {
  SelftestRun run;
  run.models = 1;
  run.threads = 2;
  run.rows.emplace_back(0, std::move(report));
  return run;
}

TEST(SelftestReport, ThreadCountFollowsTheProcessors) {
  // 12 is capped at 8 and smaller counts are used as they are. 0, which the standard library
  // reports when it cannot tell the number of processors, gives two threads.
  EXPECT_EQ(selftest_thread_count(12), 8u);
  EXPECT_EQ(selftest_thread_count(8), 8u);
  EXPECT_EQ(selftest_thread_count(1), 1u);
  EXPECT_EQ(selftest_thread_count(0), 2u);
}

TEST(SelftestReport, AllSolvedIsAPass) {
  ModelReport report;
  report.capabilities = report.solved = 3;
  report.explained = 2;
  report.figures = 4;
  report.capabilities_with_figures = 2;
  report.slowest_ms = 12.4;
  report.slowest_label = "transportation/transport_top_speed";
  report.total_ms = 40.6;
  SelftestRun run = one_model(report);
  // In order: questions, read as their own capability, and own among the top six. 2 of 3 prints as
  // 66.7%.
  run.ask = {3, 2, 3};
  run.math.formulas = run.math.typeset = 3;
  // 0.25 is exact in binary, so printing one decimal is a tie, which goes to the even digit: 0.2s.
  run.total_seconds = 0.25;
  bool pass = false;
  const auto lines = lines_of(report_of(run, pass));
  EXPECT_TRUE(pass);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "model                       caps  solved  figures  explain        ms");
  EXPECT_EQ(lines[1], "transportation                 3       3        4        2        41");
  EXPECT_EQ(lines[2], "ASK example_questions=3 read_as_own_capability=2 (66.7%) own_in_top6=3 (100.0%)");
  EXPECT_EQ(lines[3],
            "MATH formulas=3 typeset=3 (100.00%) shown_as_text=0 conditions=0 conditions_with_typeset_math=0 failed=0");
  EXPECT_EQ(lines[4],
            "SUMMARY models=1 capabilities=3 solved=3 not_answered=0 crashed=0 figures=4 (capabilities with figures 2) "
            "figures_not_drawn=0 explained=2 slowest=12ms (transportation/transport_top_speed) total=0.2s threads=2 "
            "=> PASS");
  EXPECT_EQ(selftest_first_line("TORVYN Transportation", 1), "TORVYN Transportation 1.2.0 self-test: 1 models\n");
}

TEST(SelftestReport, FailuresAreListedWithinTheirLimits) {
  ModelReport report;
  report.capabilities = 50;
  report.solved = 4;
  // 45 entries against a listing limit of 40: the lines stop at the limit while the summary still
  // counts 45. The 25 formula failures below meet a limit of 20 in the same way.
  for (int i = 0; i < 45; ++i) report.not_answered.push_back("transportation/k" + std::to_string(i) + ": INVALID_INPUT m");
  report.crashed = {"transportation/c"};
  report.figures_not_drawn = {"transportation/f#sweep"};
  SelftestRun run = one_model(report);
  for (int i = 0; i < 25; ++i) run.math.failures.push_back("transportation/m" + std::to_string(i) + ": bad");
  run.math.formulas = 25;
  bool pass = true;
  const std::string text = report_of(run, pass);
  EXPECT_FALSE(pass);
  const auto count = [&](const std::string& prefix) {
    std::size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this adds 1
    // for each line that begins with the prefix.
    for (const auto& line : lines_of(text)) n += line.rfind(prefix, 0) == 0;
    return n;
  };
  EXPECT_EQ(count("  not answered: "), 40u);
  EXPECT_EQ(count("  crashed: "), 1u);
  EXPECT_EQ(count("  figure not drawn: transportation/f#sweep"), 1u);
  EXPECT_EQ(count("  formula not typeset: "), 20u);
  EXPECT_NE(text.find("  not answered: transportation/k0: INVALID_INPUT m\n"), std::string::npos);
  EXPECT_NE(text.find("not_answered=45 crashed=1"), std::string::npos);
  EXPECT_NE(text.find("failed=25\n"), std::string::npos);
  EXPECT_NE(text.find("figures_not_drawn=1"), std::string::npos);
}

TEST(SelftestReport, EmptyCountsAndATimelessRun) {
  ModelReport report;
  report.capabilities = 1;
  report.not_answered = {"transportation/k: INVALID_INPUT bad"};
  SelftestRun run = one_model(report);
  bool pass = true;
  const std::string text = report_of(run, pass);
  EXPECT_FALSE(pass);  // one capability not solved
  // With no questions and no formulas the shares print as zero, not as the result of dividing by
  // zero.
  EXPECT_NE(text.find("ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)"),
            std::string::npos);
  EXPECT_NE(text.find("MATH formulas=0 typeset=0 (0.00%)"), std::string::npos);
  EXPECT_NE(text.find("slowest=0ms () total=0.0s"), std::string::npos);
}

TEST(SelftestReport, RowsAreSortedAndTheEarliestSlowestWins) {
  ModelReport first;
  first.slowest_ms = 5.0;
  first.slowest_label = "first";
  ModelReport second = first;
  second.slowest_label = "second";
  SelftestRun run;
  // The rows arrive out of order with equal times of 5 ms. Sorting by index puts row 0 in front,
  // and a tie keeps the earlier label; unsorted, "second" would come first.
  run.rows = {{1, second}, {0, first}};
  bool pass = false;
  EXPECT_NE(report_of(run, pass).find("slowest=5ms (first)"), std::string::npos);
}

TEST(SelftestSections, AskCountsOwnReadingsAndAlternatives) {
  const ModelDocument& document = model_document(0);
  std::size_t with_question = 0;
  for (const auto& [key, cap] : document.caps) with_question += !cap.question.empty();

  // Without a reader the questions are still counted, but none is read as its own.
  const AskCounts unread = selftest_ask(nullptr);
  EXPECT_EQ(unread.questions, with_question);
  EXPECT_EQ(unread.own, 0u);

  // Gives three kinds of reading. Braking distance is read as itself, which counts as own and as
  // top six; skid speed is read as another capability but is among the alternatives, which counts
  // as top six only; the others count as neither. Hence 1 own and 2 in the top six.
  const auto reader = [&](std::string_view question) {
    QuestionReading reading;
    for (const auto& [key, cap] : document.caps) {
      if (cap.question != question) continue;
      if (key == "transport_braking_distance") {
        reading.capability = CapabilityRef{"transportation", key};
      } else if (key == "transport_skid_speed") {
        reading.capability = CapabilityRef{"transportation", "transport_impact_speed"};
        reading.alternatives = {{"transportation", key}};
      } else {
        reading.capability = CapabilityRef{"transportation", "transport_other"};
      }
    }
    return reading;
  };
  const AskCounts read = selftest_ask(reader);
  EXPECT_EQ(read.questions, with_question);
  EXPECT_EQ(read.own, 1u);
  EXPECT_EQ(read.own_in_top6, 2u);
}

TEST(SelftestSections, MathTypesetsFormulasAndConditions) {
  std::size_t trees = 0;
  std::size_t condition_trees = 0;
  std::size_t conditions = 0;
  for (const auto& [key, cap] : model_document(0).caps) {
    trees += cap.math.has_value();
    conditions += cap.conditions.size();
    for (const auto& tree : cap.cond_math) condition_trees += tree.has_value();
  }
  // Without a frame, formulas and conditions are counted, but nothing is typeset and nothing is
  // reported as failed.
  const MathCounts untypeset = selftest_math(nullptr);
  EXPECT_EQ(untypeset.formulas, model_document(0).caps.size());
  EXPECT_EQ(untypeset.typeset, 0u);
  EXPECT_EQ(untypeset.conditions, conditions);
  EXPECT_TRUE(untypeset.failures.empty());

  std::vector<float> sizes;
  // Control runs inwards: the self-test hands its work to the frame as `body`, and the frame calls
  // it with a measurer. The measurer returns nothing for success, or the reason for a failure.
  const MathFrame frame = [&](const std::function<void(const FormulaMeasurer&)>& body) {
    body([&](const qv::JsonValue& tree, float size) -> std::optional<std::string> {
      sizes.push_back(size);
      // Formulas are measured at size 21 and conditions at 15.5, so the limit of 20 refuses
      // conditions only. The failure count expected below also needs each condition tree to have
      // size 2.
      if (size < 20.0f && tree.size() == 2) return std::string("empty or not finite: 0 x 0+0");
      return std::nullopt;
    });
  };
  const MathCounts typeset = selftest_math(frame);
  EXPECT_EQ(typeset.typeset, trees);
  EXPECT_EQ(typeset.conditions_typeset, 0u);
  EXPECT_EQ(typeset.failures.size(), condition_trees);
  ASSERT_FALSE(typeset.failures.empty());
  EXPECT_NE(typeset.failures[0].find(" (condition): empty or not finite: 0 x 0+0"), std::string::npos);
  // Both sizes are exact as floats, so comparing for equality is sound. The counts show that each
  // tree is measured once.
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 21.0f), static_cast<long>(trees));
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 15.5f), static_cast<long>(condition_trees));
}

std::string read_all(std::FILE* file) {
  // Writing left the position at the end of the file; C also requires a reposition between writing
  // to a stream and reading from it.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

TEST(RunSelftest, EveryCarriedCapabilityIsSolved) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ::setenv("TORVYN_SELFTEST_VERBOSE", "", 1);
  const int status = run_selftest(out, err);
  ::unsetenv("TORVYN_SELFTEST_VERBOSE");
  const std::string text = read_all(out);
  std::fclose(out);
  std::fclose(err);
  const auto lines = lines_of(text);
  // Stops here on a short report, since the checks below take the first and last lines.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "TORVYN Transportation 1.2.0 self-test: 1 models");
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(lines.back().find("=> PASS"), std::string::npos) << text;
  EXPECT_EQ(lines.back().find("crashed=0") != std::string::npos, true);
}

}  // namespace
}  // namespace torvyn
