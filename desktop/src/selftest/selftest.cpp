/*
 * Runs the catalogued capabilities of the program's models through form, computation and figures,
 * then checks how example questions are read and how formulas typeset, and prints a report. Worker
 * threads draw table indexes from one atomic counter and append their model reports to a shared
 * list under a mutex. The question and formula checks follow on the calling thread, with the tools
 * that install_selftest_tools stored; these must be installed before the run reaches them,
 * otherwise questions and formulas are only counted. The exit code is 0 when the report passes and
 * 1 when it does not.
 */
#include "selftest/selftest.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <thread>

#include "cli.h"
#include "compute/compute.h"
#include "compute/figures.h"
#include "threads/scoped_thread.h"
#include "data/catalogue.h"
#include "data/form.h"
#include "data/model_document.h"

namespace torvyn {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kAnswerFormulaSize = 21.0f;
constexpr float kConditionFormulaSize = 15.5f;

std::mutex tools_lock;
SelftestTools installed_tools;

// Hands out a copy, so the tools run later without the lock held.
SelftestTools current_tools() {
  std::lock_guard guard(tools_lock);
  return installed_tools;
}

double milliseconds_since(Clock::time_point start) {
  const auto elapsed = Clock::now() - start;
  if (elapsed <= Clock::duration::zero()) return 0.0;
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

enum class Result { NotInData, Crashed, Solved, NotAnswered };

// One capability through form, computation and figures.
void run_capability(const ModelEntry& entry, const std::string& key, bool verbose, ModelReport& report) {
  ++report.capabilities;
  const std::string label = std::string(entry.id) + "/" + key;
  const auto start = Clock::now();
  // Stays Crashed unless the try block reaches one of its assignments. A capability that solves
  // but throws while its figures are computed is therefore a crash, not a solved one.
  Result result = Result::Crashed;
  ComputeOutcome outcome;
  std::vector<FigureView> figures;
  try {
    const std::optional<CapabilityForm> form = capability_form(key);
    if (!form) {
      result = Result::NotInData;
    } else {
      auto computed = compute_capability(entry, *form);
      outcome = std::move(computed.first);
      if (outcome.solved) figures = compute_figures(entry.model, computed.second, false, 1.0f);
      result = outcome.solved ? Result::Solved : Result::NotAnswered;
    }
  } catch (const std::exception& failure) {
    if (verbose) std::fprintf(stderr, "%s failed: %s\n", label.c_str(), failure.what());
    figures.clear();
  } catch (...) {
    if (verbose) std::fprintf(stderr, "%s failed\n", label.c_str());
    figures.clear();
  }
  const double elapsed = milliseconds_since(start);
  // Failed and crashed capabilities are timed as well, so the slowest one need not be a solved
  // one.
  if (elapsed > report.slowest_ms) {
    report.slowest_ms = elapsed;
    report.slowest_label = label;
  }
  switch (result) {
    case Result::NotInData:
      // The catalogue lists the key but no form could be made for it. It shares the list of
      // unanswered capabilities, told apart by this text.
      report.not_answered.push_back(label + ": not in the model's data");
      break;
    case Result::Crashed:
      report.crashed.push_back(label);
      break;
    case Result::Solved:
      ++report.solved;
      if (outcome.explanation) ++report.explained;
      break;
    case Result::NotAnswered:
      report.not_answered.push_back(label + ": " + outcome.outcome + " " + outcome.message);
      break;
  }
  if (figures.empty()) return;
  ++report.capabilities_with_figures;
  for (const FigureView& figure : figures) {
    ++report.figures;
    // A figure without an image still counts as a figure, and its entry here is enough to fail the
    // whole run.
    if (!figure.image) report.figures_not_drawn.push_back(label + "#" + figure.slug);
  }
}

ModelReport run_model(const ModelEntry& entry, bool verbose) {
  ModelReport report;
  const auto start = Clock::now();
  const IndexModel* catalogued = find_catalog_model(load_catalog(), entry.id);
  // A model that the catalogue does not list yields an untouched report; its row still appears in
  // the table.
  if (!catalogued) return report;
  for (const IndexTopic& topic : catalogued->topics) {
    for (const CapabilityTriple& cap : topic.caps) run_capability(entry, cap.key, verbose, report);
  }
  report.total_ms = milliseconds_since(start);
  return report;
}

// The documents of the carried models that the catalogue lists, with their ids.
std::vector<std::pair<std::string, const ModelDocument*>> catalogued_documents() {
  std::vector<std::pair<std::string, const ModelDocument*>> documents;
  for (const IndexModel& entry : load_catalog()) {
    if (auto position = model_position(entry.id)) documents.emplace_back(entry.id, &model_document(*position));
  }
  return documents;
}

// Records in key order, so that the report lists its failures in a stable order.
std::map<std::string, const CapData*> ordered_caps(const ModelDocument& document) {
  std::map<std::string, const CapData*> caps;
  // The map holds pointers into the document's own records, so it must not outlive the document.
  for (const auto& [key, cap] : document.caps) caps.emplace(key, &cap);
  return caps;
}

}  // namespace

void install_selftest_tools(SelftestTools tools) {
  std::lock_guard guard(tools_lock);
  installed_tools = std::move(tools);
}

// Body of each worker. The atomic increment gives every index to exactly one worker: with 3 models
// and 2 workers, 0, 1 and 2 are handed out, and the draws of 3 and 4 end the two loops. The
// results lock is taken only to append, after the model has run, so workers do not wait for each
// other's computations.
void selftest_worker(std::atomic<std::uint64_t>& next, bool verbose,
                     std::vector<std::pair<std::uint64_t, ModelReport>>& results, std::mutex& results_lock) {
  const auto table = model_table();
  for (;;) {
    const std::uint64_t index = next.fetch_add(1);
    if (index >= table.size()) return;
    const ModelEntry& entry = table[index];
    if (verbose) std::fprintf(stderr, "start %s\n", std::string(entry.id).c_str());
    ModelReport report = run_model(entry, verbose);
    std::lock_guard guard(results_lock);
    results.emplace_back(index, std::move(report));
  }
}

// Asks each capability's own example question and checks whether it is read back as that
// capability. A match counts in both own and own_in_top6, a match among the alternatives only in
// the latter, and a reading without a capability in neither. Without a reader only the number of
// questions is filled in.
AskCounts selftest_ask(const QuestionReader& read_question) {
  AskCounts counts;
  for (const auto& [model_id, document] : catalogued_documents()) {
    for (const auto& [key, cap] : ordered_caps(*document)) {
      if (cap->question.empty()) continue;
      ++counts.questions;
      if (!read_question) continue;
      const QuestionReading reading = read_question(cap->question);
      if (!reading.capability) continue;
      const CapabilityRef own{model_id, key};
      if (*reading.capability == own) {
        ++counts.own;
        ++counts.own_in_top6;
      } else if (std::find(reading.alternatives.begin(), reading.alternatives.end(), own) !=
                 reading.alternatives.end()) {
        ++counts.own_in_top6;
      }
    }
  }
  return counts;
}

// Walks all formulas and conditions once, with a measurer if there is a frame to supply one and
// with null if not. An empty result from the measurer means that the formula was typeset;
// otherwise it holds the error text.
MathCounts selftest_math(const MathFrame& math_frame) {
  MathCounts counts;
  const auto visit = [&](const FormulaMeasurer* measure) {
    for (const auto& [model_id, document] : catalogued_documents()) {
      for (const auto& [key, cap] : ordered_caps(*document)) {
        const std::string where = model_id + "/" + key;
        // A record with both a text formula and a math tree counts once. One with text alone is
        // never measured, so it ends up among those shown as text.
        if (!cap->eq.empty() || cap->math) ++counts.formulas;
        if (cap->math && measure) {
          if (auto error = (*measure)(*cap->math, kAnswerFormulaSize)) {
            counts.failures.push_back(where + ": " + *error);
          } else {
            ++counts.typeset;
          }
        }
        // Counts conditions without a math tree too, so this total can exceed the typeset and
        // failed ones together.
        counts.conditions += cap->conditions.size();
        if (!measure) continue;
        for (const std::optional<qv::JsonValue>& tree : cap->cond_math) {
          if (!tree) continue;
          if (auto error = (*measure)(*tree, kConditionFormulaSize)) {
            counts.failures.push_back(where + " (condition): " + *error);
          } else {
            ++counts.conditions_typeset;
          }
        }
      }
    }
  };
  if (math_frame) {
    // The measurer is used only inside this callback and not kept. All the counting happens there
    // as well, so a frame that did not call back would leave every count untouched.
    math_frame([&](const FormulaMeasurer& measure) { visit(&measure); });
  } else {
    visit(nullptr);
  }
  return counts;
}

int run_selftest() { return run_selftest(stdout, stderr); }

int run_selftest(std::FILE* out, std::FILE* err) {
  const auto start = Clock::now();
  const auto table = model_table();
  std::fputs(selftest_first_line(window_title(), table.size()).c_str(), out);
  // Flushed now so that the first line is out before the long run, even if the process aborts
  // during it.
  std::fflush(out);

  const bool verbose = std::getenv("TORVYN_SELFTEST_VERBOSE") != nullptr;
  // Failures inside a capability are reported only in verbose mode; so is a
  // fatal one.
  std::terminate_handler previous = nullptr;
  // Installed before any worker starts, because the handler applies to the whole process.
  if (!verbose) previous = std::set_terminate([] { std::abort(); });

  SelftestRun run;
  run.models = table.size();
  run.threads = selftest_thread_count(std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> next{0};
  std::mutex results_lock;
  {
    // The workers hold references to next, verbose, run.rows and results_lock, which are declared
    // outside this block so that they outlive it. The code after the block reads run.rows without
    // the lock, so the workers must have ended by then.
    std::vector<ScopedThread> workers;
    for (unsigned i = 0; i < run.threads; ++i) {
      int error = 0;
      auto worker = ScopedThread::start(
          [&] { selftest_worker(next, verbose, run.rows, results_lock); }, error);
      if (!worker) {
        if (verbose) std::fprintf(err, "a self-test thread starts: %s\n", std::strerror(error));
        // The workers already started go on until the table is used up; only then does the process
        // abort, without a report.
        for (ScopedThread& started : workers) started.join();
        std::abort();
      }
      workers.push_back(std::move(*worker));
    }
  }
  if (!verbose) std::set_terminate(previous);

  const SelftestTools tools = current_tools();
  run.ask = selftest_ask(tools.read_question);
  run.math = selftest_math(tools.math_frame);
  run.total_seconds = milliseconds_since(start) / 1000.0;
  bool pass = false;
  // The report sets pass while it builds the text, so pass may be read only after this call; run
  // is moved from and must not be used again.
  std::fputs(selftest_report(std::move(run), pass).c_str(), out);
  std::fflush(out);
  return pass ? 0 : 1;
}

}  // namespace torvyn
