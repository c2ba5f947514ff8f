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

}  // namespace qv::fig
