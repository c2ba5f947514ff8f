// The figure planner on real capabilities of the model: the documents it
// draws for a worked example, and the limits every request keeps.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "figures/planner.h"
#include "figures/svg.h"
#include "lib/registry.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using qv::fig::Figure;

std::vector<qv::NamedInput> braking_inputs() { return request({{"v", "100 km/h"}, {"a", "3.4 m/s^2"}}); }

std::vector<Figure> braking_figures(std::optional<std::uint64_t> budget = std::nullopt) {
  return qv::fig::build_figures(model_accessor(), "transport_braking_distance", braking_inputs(), std::nullopt, budget,
                                std::nullopt, std::nullopt);
}

TEST(FigurePlanner, BrakingExampleGivesStandaloneDocuments) {
  const std::vector<Figure> figures = braking_figures();
  ASSERT_FALSE(figures.empty());
  ASSERT_LE(figures.size(), 4u);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    const std::string n = std::to_string(i + 1);
    SCOPED_TRACE(f.title);
    EXPECT_EQ(f.slug, "transport-braking-distance-live-" + n);
    EXPECT_EQ(f.svg.rfind("<svg class=\"qvp\" viewBox=\"0 0 520 340\"", 0), 0u);
    EXPECT_NE(f.svg.find("<title id=\"qvr-transport-braking-distance-" + n + "-t\">"), std::string::npos);
    EXPECT_NE(f.svg.find("<desc id=\"qvr-transport-braking-distance-" + n + "-d\">"), std::string::npos);
    EXPECT_EQ(f.svg.find("CLIPID"), std::string::npos);
    EXPECT_TRUE(f.svg.ends_with("</svg>"));
    EXPECT_TRUE(f.caption.ends_with(" Your inputs: v = 100 km/h, a = 3.4 m/s^2.")) << f.caption;
  }
  for (const Figure& f : figures) std::cout << f.title << "\n" << f.caption << "\n" << f.svg << "\n\n";
}

}  // namespace
}  // namespace transport::testing
