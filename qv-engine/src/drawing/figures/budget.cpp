/*
 * Meters how often a figure may solve its procedure again. budgeted_evaluate asks can_evaluate for
 * leave, runs solve and books the work steps it took. If no prior cost was installed, the first
 * evaluation runs without a work limit and its steps become the cost; from then on a limit derived
 * from that cost is armed around each run. The counters live in the FigureBudget, so a request
 * must pass the same object to every call.
 */
#include "figures/budget.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "figures/values.h"
#include "py/work_limit.h"

namespace qv::fig {
namespace {

constexpr std::uint64_t kAllOnes = std::numeric_limits<std::uint64_t>::max();

// The test subtracts from the maximum instead of adding, so it cannot itself wrap around.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > kAllOnes - b ? kAllOnes : a + b; }

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kAllOnes / a) return kAllOnes;
  return a * b;
}

// Read by the compute worker while a test may install another clock.
std::atomic<FigureClockReader> installed_clock{&FigureClock::now};

std::uint64_t steps_left(const FigureBudget& budget, std::uint64_t step_budget) {
  // Steps used can exceed the budget, and an unsigned difference would then wrap to a huge number.
  return step_budget > budget.steps_used ? step_budget - budget.steps_used : 0;
}

}  // namespace

FigureClockReader figure_clock() { return installed_clock.load(std::memory_order_relaxed); }

void set_figure_clock(FigureClockReader now) { installed_clock.store(now, std::memory_order_relaxed); }

FigureClock::time_point still_figure_clock() { return FigureClock::time_point{}; }

// The budget keeps a pointer to the pack and a view of the key, so both must outlive it.
FigureBudget make_figure_budget(const pack::Pack& pack, std::string_view key, std::optional<std::string> target,
                                std::optional<std::uint64_t> budget, std::optional<double> ms,
                                FigureClockReader now) {
  FigureBudget b;
  b.now = now;
  b.start = now();
  // Dropping zero, negative and non-finite times keeps the division by ms in step_budget
  // meaningful.
  if (ms && std::isfinite(*ms) && *ms > 0.0) b.ms = ms;
  b.pack = &pack;
  b.key = key;
  b.target = std::move(target);
  if (budget) b.max_evaluations = *budget == 0 ? 1 : std::min(*budget, kMaxFigureEvaluations);
  return b;
}

void install_prior_cost(FigureBudget& budget, std::uint64_t prior_steps) {
  budget.cost = std::max(prior_steps, kMinEvaluationCost);
}

std::uint64_t evaluation_cap(const FigureBudget& budget) {
  // For costly procedures with a known time the requested count gives way to 400, and step_budget,
  // which then depends on ms and not on the count, does the limiting.
  if (budget.ms && budget.cost && *budget.cost >= 20000) return kMaxFigureEvaluations;
  return budget.max_evaluations;
}

// Has no value until a cost is known. A cost of 10000 with ms at 9 gives a factor of 50 and 500000
// steps; without ms, a cost of 2000 and 400 evaluations give 1200000, one and a half times the
// plain product.
std::optional<std::uint64_t> step_budget(const FigureBudget& budget) {
  if (!budget.cost) return std::nullopt;
  if (budget.ms) {
    double factor = std::min(450.0 / *budget.ms, 400.0);
    return count_from_float(factor * static_cast<double>(*budget.cost));
  }
  return saturating_mul(saturating_mul(*budget.cost, budget.max_evaluations), 3) / 2;
}

std::uint64_t elapsed_micros(const FigureBudget& budget) {
  FigureClock::time_point now = budget.now();
  if (now <= budget.start) return 0;
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - budget.start).count();
  return micros < 0 ? 0 : static_cast<std::uint64_t>(micros);
}

bool can_evaluate(const FigureBudget& budget) {
  // Stopped work would fail at its first step, after reading every input again.
  if (work_is_stopped()) return false;
  if (budget.evaluations_made >= evaluation_cap(budget)) return false;
  if (std::optional<std::uint64_t> steps = step_budget(budget); steps && *steps <= budget.steps_used) return false;
  return elapsed_micros(budget) < kFigureTimeLimitMicros;
}

// Gives nullopt for a refusal, a run stopped by its limit and an unsolved outcome alike; only the
// stopped run sets aborted. A run counts as made even when it yields nothing.
std::optional<SolveResponse> budgeted_evaluate(FigureBudget& budget, const std::vector<NamedInput>& inputs) {
  budget.aborted = false;
  if (!can_evaluate(budget)) return std::nullopt;
  budget.evaluations_made += 1;
  const std::uint64_t start_steps = work_steps();
  SolveResponse response;
  if (budget.cost) {
    const std::uint64_t total = *step_budget(budget);
    const std::uint64_t left = steps_left(budget, total);
    // One run may take 1.5 times the cost or an eighth of the total, whichever is more, but no
    // more than is left. A cost of 2000 and a total of 1200000 allow 150000 steps.
    std::uint64_t per_call = std::max(saturating_add(*budget.cost, *budget.cost / 2), total / 8);
    per_call = std::max<std::uint64_t>(std::min(per_call, left), 1);
    {
      // Disarmed on every way out, so the limit never outlives this evaluation.
      struct Disarm {
        ~Disarm() { work_limit_disarm(); }
      } disarm;
      work_limit_arm(saturating_add(start_steps, per_call));
      response = solve(*budget.pack, budget.key, inputs, budget.target);
    }
    const std::uint64_t used = work_steps() - start_steps;
    budget.aborted = work_limit_take_hit();
    budget.steps_used = saturating_add(budget.steps_used, used);
    budget.limited_steps = saturating_add(budget.limited_steps, used);
    budget.limited_count += 1;
    if (budget.aborted) return std::nullopt;
  } else {
    response = solve(*budget.pack, budget.key, inputs, budget.target);
    const std::uint64_t used = work_steps() - start_steps;
    budget.cost = std::max(used, kMinEvaluationCost);
    // The unlimited first run is charged at the floored cost and stays out of limited_steps, so it
    // does not enter the mean in remaining_evaluations.
    budget.steps_used = *budget.cost;
  }
  if (response.outcome != "SOLVED") return std::nullopt;
  return response;
}

// Takes the smallest of three estimates: by count, by steps and by time. Three evaluations in
// 60000 microseconds make 20000 each, so the remaining 190000 admit 9 more.
std::uint64_t remaining_evaluations(const FigureBudget& budget) {
  const std::uint64_t cap = evaluation_cap(budget);
  std::uint64_t count = cap > budget.evaluations_made ? cap - budget.evaluations_made : 0;
  if (std::optional<std::uint64_t> steps = step_budget(budget)) {
    std::uint64_t mean = *budget.cost;
    if (budget.limited_count != 0) mean = std::max<std::uint64_t>(budget.limited_steps / budget.limited_count, 1);
    count = std::min(count, steps_left(budget, *steps) / mean);
  }
  const std::uint64_t elapsed = elapsed_micros(budget);
  if (elapsed >= kFigureTimeLimitMicros) return 0;
  // Before the first evaluation there is no pace to measure, and the next line would divide by
  // zero.
  if (budget.evaluations_made == 0) return count;
  const std::uint64_t per_evaluation = std::max<std::uint64_t>(elapsed / budget.evaluations_made, 1);
  return std::min(count, (kFigureTimeLimitMicros - elapsed) / per_evaluation);
}

}  // namespace qv::fig
