#include "compute/figure_planner.h"

#include "figures/planner.h"

namespace torvyn {

std::vector<PlannedFigure> plan_figures(const qv::pack::Pack& pack, std::string_view key,
                                        const std::vector<qv::NamedInput>& inputs,
                                        const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                        std::optional<double> ms,
                                        std::optional<std::pair<qv::SolveResponse, std::uint64_t>> prior) {
  std::vector<qv::fig::Figure> drawn = qv::fig::build_figures(pack, key, inputs, target, budget, ms, prior);
  std::vector<PlannedFigure> planned;
  planned.reserve(drawn.size());
  for (qv::fig::Figure& figure : drawn)
    planned.push_back({std::move(figure.slug), std::move(figure.title), std::move(figure.svg),
                       std::move(figure.caption)});
  return planned;
}

}  // namespace torvyn
