#include "compute/figure_planner.h"

namespace torvyn {

// The engine does not draw figures yet: every result has none until its
// planner is linked in here.
std::vector<PlannedFigure> plan_figures(const qv::pack::Pack&, std::string_view, const std::vector<qv::NamedInput>&,
                                        const std::optional<std::string>&, std::optional<std::uint64_t>,
                                        std::optional<double>, std::optional<std::pair<qv::SolveResponse, std::uint64_t>>) {
  return {};
}

}  // namespace torvyn
