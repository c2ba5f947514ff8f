#pragma once
// The figure planner: at most four charts that explain how one solved answer
// depends on its inputs.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "figures/records.h"
#include "pack/pack.h"

namespace qv::fig {

// The last solved computation of the same request and its work-step cost.
using PriorSolve = std::pair<SolveResponse, std::uint64_t>;

// Never fails: every problem gives fewer figures. `inputs` holds at most 64
// named inputs (the caller drops the rest); `ms` only when finite and > 0.
std::vector<Figure> build_figures(const pack::Pack& pack, std::string_view key, std::span<const NamedInput> inputs,
                                  const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                  std::optional<double> ms, const std::optional<PriorSolve>& prior);

// The preparation steps of a request, exposed for the figure tests.
// The context of a result: its values, main value, series, answer text, text
// output and input records; none when the result has no values.
std::optional<FigureContext> figure_context(const pack::Pack& pack, std::string_view key,
                                            std::span<const NamedInput> inputs, const SolveResponse& result);
// " Your inputs: v = 100 km/h, a = 3.4 m/s^2." (empty without inputs).
std::string figure_caption_suffix(std::span<const NamedInput> inputs);
// The key with "-" for every "_".
std::string figure_id_stem(std::string_view key);
// The categories a capability's figures have met in this run, in the order
// first met, which gives each its colour: a category keeps its colour from
// one computation to the next. `remember_categories` adds those not yet met.
std::vector<std::string> remembered_categories(std::string_view key);
void remember_categories(std::string_view key, const std::vector<std::string>& met);
// Sample points of the first sweep and of a later one (none below 5), for n
// evaluations left.
std::uint64_t first_sweep_points(std::uint64_t n);
std::optional<std::uint64_t> later_sweep_points(std::uint64_t n);

}  // namespace qv::fig
