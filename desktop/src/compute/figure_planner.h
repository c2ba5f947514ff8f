#pragma once
// The desktop's door to the engine's figure planner.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/solve.h"
#include "pack/pack.h"

namespace torvyn {

struct PlannedFigure {
  std::string slug;
  std::string title;
  std::string svg;
  std::string caption;
};

// Up to four charts explaining a solved result, in the order drawn; empty
// when nothing can be drawn. `prior` is the cached solve of the same request
// with its cost in work steps.
std::vector<PlannedFigure> plan_figures(const qv::pack::Pack& pack, std::string_view key,
                                        const std::vector<qv::NamedInput>& inputs,
                                        const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                        std::optional<double> ms,
                                        std::optional<std::pair<qv::SolveResponse, std::uint64_t>> prior);

}  // namespace torvyn
