#pragma once
// The sampling budget of one figure request: evaluations, work steps and
// 250 ms of wall-clock time, and the only place that arms the thread's work
// limit (around each limited evaluation, disarmed right after it).
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solve.h"
#include "pack/pack.h"

namespace qv::fig {

using FigureClock = std::chrono::steady_clock;
// The clock a budget reads; tests replace it to reach the time limit exactly.
using FigureClockReader = FigureClock::time_point (*)();

// The clock that new budgets read unless they are handed one: the monotonic
// clock. Tests install still_figure_clock, so that what their figures show
// never depends on how busy the machine is.
FigureClockReader figure_clock();
void set_figure_clock(FigureClockReader now);
// A clock that stands still: the time limit is never reached.
FigureClock::time_point still_figure_clock();

inline constexpr std::uint64_t kMaxFigureEvaluations = 400;
inline constexpr std::uint64_t kMinEvaluationCost = 2000;
inline constexpr std::uint64_t kFigureTimeLimitMicros = 250'000;

struct FigureBudget {
  std::optional<double> ms;
  std::optional<std::uint64_t> cost;  // steps charged per evaluation, at least 2000 once known
  FigureClock::time_point start;
  const pack::Pack* pack = nullptr;
  std::string_view key;
  std::optional<std::string> target;
  std::uint64_t evaluations_made = 0;
  std::uint64_t max_evaluations = kMaxFigureEvaluations;
  std::uint64_t limited_steps = 0;
  std::uint64_t limited_count = 0;
  std::uint64_t steps_used = 0;
  bool aborted = false;  // the latest evaluation was stopped by its work limit
  FigureClockReader now = figure_clock();
};

// A fresh budget starting now: the request's optional "budget" count (0 gives
// 1, at most 400) and "ms".
FigureBudget make_figure_budget(const pack::Pack& pack, std::string_view key, std::optional<std::string> target,
                                std::optional<std::uint64_t> budget, std::optional<double> ms,
                                FigureClockReader now = figure_clock());

// The cost of a prior solve of the same request, charged to nothing.
void install_prior_cost(FigureBudget& budget, std::uint64_t prior_steps);

// One evaluation of the budget's procedure; the response only when SOLVED.
std::optional<SolveResponse> budgeted_evaluate(FigureBudget& budget, const std::vector<NamedInput>& inputs);
// How many more evaluations the budget admits now.
std::uint64_t remaining_evaluations(const FigureBudget& budget);
// True when budgeted_evaluate would not refuse now.
bool can_evaluate(const FigureBudget& budget);

// Derived values, exposed for the figure code and its tests.
std::uint64_t evaluation_cap(const FigureBudget& budget);
std::optional<std::uint64_t> step_budget(const FigureBudget& budget);
std::uint64_t elapsed_micros(const FigureBudget& budget);

}  // namespace qv::fig
