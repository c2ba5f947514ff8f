// The figure planner on the model's own capabilities: the documents drawn
// for a worked example, the evaluation budget, and every capability's
// figures as well-formed documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "figures/planner.h"
#include "lib/registry.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using qv::fig::Figure;

const char* const kBraking = "transport_braking_distance";

std::vector<Figure> figures_of(const std::string& key, const std::vector<qv::NamedInput>& inputs,
                               std::optional<std::uint64_t> budget = std::nullopt,
                               const std::optional<qv::fig::PriorSolve>& prior = std::nullopt) {
  return qv::fig::build_figures(model_accessor(), key, inputs, std::nullopt, budget, std::nullopt, prior);
}

// Every element opened is closed in order; attribute values hold no markup.
void expect_balanced_markup(const std::string& svg) {
  std::vector<std::string> open;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    const std::size_t end = svg.find('>', at);
    ASSERT_NE(end, std::string::npos);
    const std::string tag = svg.substr(at + 1, end - at - 1);
    ASSERT_EQ(tag.find('<'), std::string::npos) << tag;
    if (tag.starts_with("/")) {
      ASSERT_FALSE(open.empty()) << tag;
      EXPECT_EQ("/" + open.back(), tag);
      open.pop_back();
    } else if (!tag.ends_with("/")) {
      open.push_back(tag.substr(0, tag.find(' ')));
    }
  }
  EXPECT_TRUE(open.empty());
}

TEST(ModelFigures, BrakingExampleGivesStandaloneDocuments) {
  const std::vector<qv::NamedInput> inputs = request({{"v", "100 km/h"}, {"a", "3.4 m/s^2"}});
  const std::vector<Figure> figures = figures_of(kBraking, inputs);
  ASSERT_FALSE(figures.empty());
  ASSERT_LE(figures.size(), 4u);
  EXPECT_EQ(figures[0].title, "Braking distance as initial speed varies");
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    const std::string id = "qvr-transport-braking-distance-" + std::to_string(i + 1);
    SCOPED_TRACE(f.title);
    EXPECT_EQ(f.slug, "transport-braking-distance-live-" + std::to_string(i + 1));
    EXPECT_TRUE(f.svg.starts_with("<svg class=\"qvp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"" + id +
                                  "-t\""));
    EXPECT_NE(f.svg.find("<title id=\"" + id + "-t\">" + f.title + "</title>"), std::string::npos);
    EXPECT_NE(f.svg.find("<desc id=\"" + id + "-d\">" + f.caption + "</desc>"), std::string::npos);
    EXPECT_EQ(f.svg.find("CLIPID"), std::string::npos);
    EXPECT_TRUE(f.caption.ends_with(" Your inputs: v = 100 km/h, a = 3.4 m/s^2.")) << f.caption;
    expect_balanced_markup(f.svg);
  }
  // The thread's work limit is left unlimited.
  EXPECT_EQ(qv::work_limit(), UINT64_MAX);
  EXPECT_FALSE(qv::work_limit_hit());
}

TEST(ModelFigures, ABudgetOfNoEvaluationsStillDrawsTheAnswer) {
  const std::vector<qv::NamedInput> inputs = request({{"v", "100 km/h"}, {"a", "3.4 m/s^2"}});
  // The single evaluation allowed is the first solve: no sweep, but the answer's own bar.
  const std::vector<Figure> figures = figures_of(kBraking, inputs, 0);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "The computed braking distance");
  EXPECT_EQ(figures[0].caption.rfind("The answer for your inputs: d (", 0), 0u) << figures[0].caption;

  // With the desktop's cached result the same request gets its sweeps.
  const qv::SolveResponse solved = qv::solve(model_accessor(), kBraking, inputs);
  ASSERT_EQ(solved.outcome, "SOLVED");
  const std::vector<Figure> with_prior = figures_of(kBraking, inputs, std::nullopt, qv::fig::PriorSolve{solved, 10});
  ASSERT_FALSE(with_prior.empty());
  EXPECT_EQ(with_prior[0].title, "Braking distance as initial speed varies");
}

TEST(ModelFigures, AnInvalidRequestHasNoFigures) {
  EXPECT_TRUE(figures_of(kBraking, request({{"v", "100 km/h"}, {"a", "-3 m/s^2"}})).empty());
  EXPECT_TRUE(figures_of("no_such_capability", request({{"v", "1"}})).empty());
}

// Every capability's worked example, with a small budget to keep the run short.
TEST(ModelFigures, EveryWorkedExampleDrawsWellFormedDocuments) {
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
    SCOPED_TRACE(procedure.key);
    const std::vector<qv::NamedInput> inputs = structured_example_inputs(procedure.structured_example);
    const std::vector<Figure> figures = figures_of(procedure.key, inputs, 40);
    EXPECT_LE(figures.size(), 4u);
    for (const Figure& f : figures) {
      EXPECT_FALSE(f.title.empty());
      expect_balanced_markup(f.svg);
    }
  }
}

}  // namespace
}  // namespace transport::testing
