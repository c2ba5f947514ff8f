#pragma once
// The command-line self-test: every capability of every carried model is run
// through the same road as the window (form with the worked example,
// computation, figures), every example question is read and every formula is
// typeset; a plain-text report goes to standard output.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"

namespace torvyn {

struct ModelReport {
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  double slowest_ms = 0.0;
  std::string slowest_label;
  std::uint64_t capabilities = 0;
  std::uint64_t solved = 0;
  std::uint64_t figures = 0;
  std::uint64_t capabilities_with_figures = 0;
  std::uint64_t explained = 0;
  double total_ms = 0.0;
};

// A capability a question was read as: (model id, capability key).
using CapabilityRef = std::pair<std::string, std::string>;

struct QuestionReading {
  std::optional<CapabilityRef> capability;
  std::vector<CapabilityRef> alternatives;
};

// Reads one typed question as the window's question box does.
using QuestionReader = std::function<QuestionReading(std::string_view question)>;
// Typesets one formula tree at a font size: none on success, else the error text.
using FormulaMeasurer = std::function<std::optional<std::string>(const qv::JsonValue& tree, float font_size)>;
// Runs `body` inside one frame of a fresh toolkit context with the
// application's fonts installed, handing it the measurer of that frame.
using MathFrame = std::function<void(const std::function<void(const FormulaMeasurer&)>& body)>;

// What the self-test borrows from the window's modules; either may be left
// empty, and its section then reads nothing or typesets nothing.
struct SelftestTools {
  QuestionReader read_question;
  MathFrame math_frame;
};
void install_selftest_tools(SelftestTools tools);

struct AskCounts {
  std::uint64_t questions = 0;
  std::uint64_t own = 0;
  std::uint64_t own_in_top6 = 0;
};

struct MathCounts {
  std::uint64_t formulas = 0;
  std::uint64_t typeset = 0;
  std::uint64_t conditions = 0;
  std::uint64_t conditions_typeset = 0;
  std::vector<std::string> failures;
};

// Everything the report is written from.
struct SelftestRun {
  std::vector<std::pair<std::uint64_t, ModelReport>> rows;  // (model index, report)
  AskCounts ask;
  MathCounts math;
  std::size_t models = 0;
  unsigned threads = 0;
  double total_seconds = 0.0;
};

// "{title} 1.2.0 self-test: {models} models"
std::string selftest_first_line(std::string_view title, std::size_t models);
// The report after the first line; `pass` gets the verdict.
std::string selftest_report(SelftestRun run, bool& pass);

// Workers for a reported processor count: at most 8, and 2 when unknown (0).
unsigned selftest_thread_count(unsigned reported_processors);

// The body of one worker: takes whole models from `next` until none is left.
void selftest_worker(std::atomic<std::uint64_t>& next, bool verbose,
                     std::vector<std::pair<std::uint64_t, ModelReport>>& results, std::mutex& results_lock);

AskCounts selftest_ask(const QuestionReader& read_question);
MathCounts selftest_math(const MathFrame& math_frame);

// Runs the whole self-test; 0 when the verdict is PASS, else 1.
int run_selftest();
int run_selftest(std::FILE* out, std::FILE* err);

}  // namespace torvyn
