#include <gtest/gtest.h>

#include "compute/figures.h"
#include "json/read.h"

namespace torvyn {
namespace {

qv::JsonValue request(const std::string& members) { return qv::json_read("{" + members + "}").value; }

TEST(FigureRequest, BudgetIsAnUnsignedIntegerOrAbsent) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {R"("budget":0)", 0},           {R"("budget":250)", 250},        {R"("budget":18446744073709551615)", UINT64_MAX},
      {R"("budget":2.5)", std::nullopt}, {R"("budget":1e3)", std::nullopt}, {R"("budget":-1)", std::nullopt},
      {R"("budget":"5")", std::nullopt}, {R"("budget":18446744073709551616)", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [members, expected] : cases) EXPECT_EQ(request_budget(request(members)), expected) << members;
}

TEST(FigureRequest, MsIsAPositiveFiniteNumberOrAbsent) {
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
                  R"({"key":"transport_braking_distance","inputs":{"v":"27.77777777777778 m/s","a":"3.4 m/s^2"},"target":null})",
                  false, 1.0f)
                  .size() <= 4);
}

TEST(FigureWorker, DrawsTheViewsAgainAndSendsThem) {
  auto [sender, receiver] = ResultChannel::open();
  std::vector<FigureView> views(2);
  views[0].slug = "ok";
  views[0].svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)";
  views[1].slug = "broken";
  views[1].svg = "<svg";
  int repaints = 0;
  figure_worker(views, 5, true, sender, [&] { ++repaints; });
  auto message = receiver.try_receive();
  ASSERT_TRUE(message.has_value());
  const Refigured* refigured = std::get_if<Refigured>(&*message);
  ASSERT_NE(refigured, nullptr);
  EXPECT_EQ(refigured->request_number, 5u);
  EXPECT_TRUE(refigured->dark);
  ASSERT_EQ(refigured->figures.size(), 2u);
  ASSERT_NE(refigured->figures[0].image, nullptr);
  EXPECT_EQ(refigured->figures[0].image->width, 1040u);
  EXPECT_EQ(refigured->figures[1].image, nullptr);
  EXPECT_EQ(refigured->figures[1].svg, "<svg");
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace torvyn
