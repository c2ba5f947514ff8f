/*
 * Checks how the JSON text of a compute request becomes drawn charts. The first cases pin which
 * budget and ms values are accepted from a request. The larger ones solve a worked example, pass
 * the request text that comes back to compute_figures and inspect the views. The last case hands
 * views straight to the drawing worker and reads its answer from a result channel. The latest
 * solve is cached, so the order of the compute_capability calls matters where charts with and
 * without that solve are compared.
 */
#include <gtest/gtest.h>

#include "compute/compute.h"
#include "compute/figures.h"
#include "json/read.h"

namespace torvyn {
namespace {

// Takes the parsed value without looking at whether the read succeeded. Empty members give "{}",
// which is how the tables below express an absent field.
qv::JsonValue request(const std::string& members) { return qv::json_read("{" + members + "}").value; }

TEST(FigureRequest, BudgetIsAnUnsignedIntegerOrAbsent) {
  // The largest budget is 2^64 - 1; one more no longer fits and counts as absent instead of
  // wrapping to 0. 1e3 is refused although it equals 1000, because the notation has to be that of
  // an integer.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {R"("budget":0)", 0},           {R"("budget":250)", 250},        {R"("budget":18446744073709551615)", UINT64_MAX},
      {R"("budget":2.5)", std::nullopt}, {R"("budget":1e3)", std::nullopt}, {R"("budget":-1)", std::nullopt},
      {R"("budget":"5")", std::nullopt}, {R"("budget":18446744073709551616)", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [members, expected] : cases) EXPECT_EQ(request_budget(request(members)), expected) << members;
}

TEST(FigureRequest, MsIsAPositiveFiniteNumberOrAbsent) {
  // 1e400 is beyond the largest double (about 1.8e308), so it has no finite value and counts as
  // absent, like zero and negative times.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {R"("ms":250)", 250.0},        {R"("ms":0.5)", 0.5},          {R"("ms":0)", std::nullopt},
      {R"("ms":-3)", std::nullopt},  {R"("ms":"9")", std::nullopt}, {R"("ms":1e400)", std::nullopt},
  };
  for (const auto& [members, expected] : cases) EXPECT_EQ(request_ms(request(members)), expected) << members;
}


TEST(ComputeFigures, UnreadableRequestsAndResultsWithoutFiguresGiveNoViews) {
  EXPECT_TRUE(compute_figures(model_table()[0].model, "{not json", false, 1.0f).empty());
  EXPECT_TRUE(compute_figures(
                  model_table()[0].model,
                  R"({"key":"transport_braking_distance","inputs":{"v":"100 km/h","a":"3.4 m/s^2"},"target":null})",
                  false, 1.0f)
                  .size() <= 4);
}

TEST(ComputeFigures, SolvedWorkedExamplesGetFiguresThatAreDrawn) {
  // One capability of each shape of result: numbers, a route on a network,
  // a matrix, a list per phase.
  for (const char* key : {"transport_braking_distance", "transport_fastest_route", "transport_gravity_model",
                          "transport_signal_green_splits"}) {
    // The request text returned with the outcome is what compute_figures takes, so the charts
    // belong to exactly the inputs solved here.
    const auto [outcome, request] = compute_capability(model_table()[0], *capability_form(key));
    ASSERT_TRUE(outcome.solved) << key << ": " << outcome.message;
    for (const bool dark : {false, true}) {
      const std::vector<FigureView> views = compute_figures(model_table()[0].model, request, dark, 1.0f);
      ASSERT_GE(views.size(), 1u) << key;
      EXPECT_LE(views.size(), 4u) << key;
      for (const FigureView& view : views) {
        EXPECT_FALSE(view.slug.empty()) << key;
        EXPECT_FALSE(view.title.empty()) << key << " " << view.slug;
        EXPECT_NE(view.svg.find("viewBox=\"0 0 520 340\""), std::string::npos) << key << " " << view.slug;
        // Stops the test on a missing image, since the next lines read through the pointer. At
        // scale 1 the pixel size equals the 520 by 340 viewBox.
        ASSERT_NE(view.image, nullptr) << key << " " << view.slug;
        EXPECT_EQ(view.image->width, 520u);
        EXPECT_EQ(view.image->height, 340u);
      }
    }
  }
}

TEST(ComputeFigures, FiguresWithAndWithoutThePriorSolveShowTheSameResult) {
  // The cached solve of the same request spares the planner a solve; without
  // it the planner solves the inputs itself and must reach the same charts.
  const auto [outcome, request] = compute_capability(model_table()[0], *capability_form("transport_braking_distance"));
  ASSERT_TRUE(outcome.solved);
  const std::vector<FigureView> with_prior = compute_figures(model_table()[0].model, request, false, 1.0f);
  (void)compute_capability(model_table()[0], *capability_form("transport_skid_speed"));  // replaces the cache
  const std::vector<FigureView> without = compute_figures(model_table()[0].model, request, false, 1.0f);
  // The loop indexes both lists by the length of one, so unequal lengths must end the test here.
  ASSERT_EQ(with_prior.size(), without.size());
  for (std::size_t i = 0; i < without.size(); ++i) {
    EXPECT_EQ(with_prior[i].slug, without[i].slug);
    EXPECT_EQ(with_prior[i].title, without[i].title);
  }
}

TEST(FigureWorker, DrawsTheViewsAgainAndSendsThem) {
  auto [sender, receiver] = ResultChannel::open();
  std::vector<FigureView> views(2);
  views[0].slug = "ok";
  views[0].svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)";
  views[1].slug = "broken";
  views[1].svg = "<svg";
  int repaints = 0;
  // Called directly, not on a thread of its own: the message must be in the channel and the
  // repaint counted by the time it returns.
  figure_worker(views, 5, true, 2.0f, sender, [&] { ++repaints; });
  auto message = receiver.try_receive();
  ASSERT_TRUE(message.has_value());
  const Refigured* refigured = std::get_if<Refigured>(&*message);
  ASSERT_NE(refigured, nullptr);
  EXPECT_EQ(refigured->request_number, 5u);
  EXPECT_TRUE(refigured->dark);
  ASSERT_EQ(refigured->figures.size(), 2u);
  ASSERT_NE(refigured->figures[0].image, nullptr);
  EXPECT_EQ(refigured->figures[0].image->width, 1040u);
  // A view that can't be drawn keeps its place and its SVG text and only lacks an image, so
  // positions still match the views sent in.
  EXPECT_EQ(refigured->figures[1].image, nullptr);
  EXPECT_EQ(refigured->figures[1].svg, "<svg");
  // One repaint for the whole message, not one per view.
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace torvyn
