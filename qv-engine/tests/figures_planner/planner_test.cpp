// The planner's preparation (series, answer text, caption suffix, ids) and
// whole requests with and without a prior result.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "figures/planner.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::figure_pack;
using test::named;

OutputValue out(std::string name, const std::string& json, std::string unit = "") {
  return OutputValue{std::move(name), json_read(json).value, std::move(unit)};
}

SolveResponse solved(std::vector<OutputValue> values) {
  SolveResponse r;
  r.outcome = "SOLVED";
  r.values = std::move(values);
  return r;
}

FigureContext prepared(std::string_view key, std::vector<OutputValue> values) {
  std::optional<FigureContext> context = figure_context(figure_pack(), key, {}, solved(std::move(values)));
  if (!context) throw std::runtime_error("no context");
  return *context;
}

std::vector<std::string> ref_texts(const std::vector<ValueRef>& refs) {
  std::vector<std::string> out;
  for (const ValueRef& r : refs) out.push_back(value_ref_text(r));
  return out;
}

TEST(FigurePlanner, SeriesOfValuesThatShareTheMainUnit) {
  struct Case {
    const char* what;
    std::string key;
    std::vector<OutputValue> values;
    std::vector<std::string> series;
  };
  const std::vector<Case> cases{
      {"primary first, ratio 30 at most", "fig_lines",
       {out("e", "3", "m"), out("far", "100", "m"), out("d", "3", "m"), out("x", "90", "m")}, {"d", "e", "x"}},
      {"ratio above 30 left out", "fig_lines", {out("d", "3", "m"), out("far", "100", "m")}, {"d"}},
      {"other units and zeros left out", "fig_lines",
       {out("d", "3", "m"), out("t", "3", "s"), out("z", "0", "m"), out("e", "4", "m"), out("f", "5", "m"),
        out("g", "6", "m")},
       {"d", "e", "f"}},
      {"no unit: the main value alone", "fig_lines", {out("d", "3"), out("e", "3")}, {"d"}},
      {"no primary value: the first number", "fig_lines", {out("q", "\"x\""), out("e", "1e400"), out("f", "2")}, {"f"}},
      {"an array when nothing is a number", "fig_lines",
       {out("v", "[1, 2, 3, 4, 5, 6, 7]"), out("w", "[1, 2, 3, 4, 5]"), out("d", "[\"a\"]")},
       {"w[1]", "w[2]", "w[3]", "w[4]"}},
      {"texts only", "fig_lines", {out("level", "\"low\"")}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ref_texts(prepared(c.key, c.values).series), c.series) << c.what;
}

TEST(FigurePlanner, AnswerTextJoinsAShortSecondStatement) {
  struct Case {
    const char* what;
    std::vector<OutputValue> values;
    std::string text;
  };
  const std::vector<Case> cases{
      {"two numbers", {out("d", "113.4714", "m"), out("t", "8.17", "s")}, "d = 113.5 m;  t = 8.17 s"},
      {"the second without a statement is passed over",
       {out("d", "1", "m"), out("o", "{\"a\": 1}"), out("t", "2", "s")},
       "d = 1 m;  t = 2 s"},
      {"a long first statement stands alone",
       {out("d", "1", "metres per second per second per kilogram"), out("t", "2", "s")},
       "d = 1 metres per second per second per kilogram"},
      {"together 56 characters or more", {out("d", "1", std::string(24, 'u')), out("t", "2", std::string(25, 'v'))},
       "d = 1 " + std::string(24, 'u')},
      {"the series' main value leads", {out("level", "\"high\""), out("t", "2", "s")}, "t = 2 s;  level = high"},
      {"without numbers the first value stands alone", {out("level", "\"high\""), out("v", "[1, 2]")}, "level = high"},
      {"cut to 64 characters", {out("d", "1", std::string(70, 'u'))}, "d = 1 " + std::string(55, 'u') + "..."},
      // Joined, the two would be wider than the note above the frame and cut
      // in the middle of the second: the first stands whole alone.
      {"a second statement that would be cut is left out",
       {out("K", "0.003961", "rad*s^2/m"), out("K_deg_per_g", "2.272", "deg/g")}, "K = 0.003961 rad*s^2/m"},
  };
  for (const Case& c : cases) EXPECT_EQ(prepared("fig_cost", c.values).answer_text, c.text) << c.what;
}

TEST(FigurePlanner, TextOutputSkipsExactAndFormValues) {
  EXPECT_EQ(prepared("fig_cost", {out("y_exact", "\"1/3\""), out("formula", "\"x+1\""), out("ok", "true")}).text_output,
            "ok");
  EXPECT_EQ(prepared("fig_cost", {out("y", "1")}).text_output, std::nullopt);
  EXPECT_FALSE(figure_context(figure_pack(), "fig_cost", {}, solved({})));
}

TEST(FigurePlanner, CaptionSuffixAndIds) {
  EXPECT_EQ(figure_caption_suffix({}), "");
  std::vector<NamedInput> nine;
  for (int i = 1; i <= 9; ++i) nine.emplace_back("x" + std::to_string(i), raw_int(i));
  nine[1].second = raw_json(json_read("[1, 2]").value);
  nine[2].second = raw_text(std::string(30, 'w'));
  EXPECT_EQ(figure_caption_suffix(nine), " Your inputs: x1 = 1, x2 = (list), x3 = " + std::string(25, 'w') +
                                             "..., x4 = 4, x5 = 5, x6 = 6, x7 = 7, x8 = 8.");
  EXPECT_EQ(figure_id_stem("a_b_c"), "a-b-c");
  // Inputs are echoed in the unit they were given, to at most 6 significant digits.
  const std::vector<NamedInput> typed{{"v", raw_text("27.77777777777778 m/s")},
                                      {"u", raw_text("100 km/h")},
                                      {"delta", raw_text("-0.03490658503988659")},
                                      {"route", raw_text("A-B")}};
  EXPECT_EQ(figure_caption_suffix(typed), " Your inputs: v = 27.7778 m/s, u = 100 km/h, delta = -0.0349066, route = A-B.");
}

// A category met in one computation keeps its place, and so its colour, in
// the next, whatever that one meets first; each capability has its own.
TEST(FigurePlanner, CategoriesKeepTheirColoursAcrossComputations) {
  remember_categories("test_profiles", {"accelerate-cruise-brake"});
  remember_categories("test_profiles", {"accelerate-brake", "accelerate-cruise-brake"});
  remember_categories("test_profiles", {});
  const std::vector<std::string> order = remembered_categories("test_profiles");
  EXPECT_EQ(order, (std::vector<std::string>{"accelerate-cruise-brake", "accelerate-brake"}));
  std::vector<std::string> next = order;
  EXPECT_EQ(category_colour(next, "accelerate-brake"), 1u);
  EXPECT_EQ(category_colour(next, "accelerate-cruise-brake"), 0u);
  EXPECT_TRUE(remembered_categories("test_other_key").empty());
}

TEST(FigurePlanner, SweepPointsGrowWithTheEvaluationsLeft) {
  EXPECT_EQ(first_sweep_points(5), 5u);
  EXPECT_EQ(first_sweep_points(50), 20u);
  EXPECT_EQ(first_sweep_points(200), 41u);
  EXPECT_EQ(later_sweep_points(7), 7u);
  EXPECT_EQ(later_sweep_points(4), std::nullopt);
  EXPECT_EQ(later_sweep_points(100), 29u);
}

TEST(FigurePlanner, APriorResultIsReusedWithoutEvaluating) {
  // The prior result says d = 42: the procedure itself would say d = 9.
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "1"}});
  const PriorSolve prior{solved({out("d", "42", "m"), out("e", "5", "m")}), 100};
  const std::vector<Figure> figures =
      build_figures(figure_pack(), "fig_lines", inputs, std::nullopt, 0, std::nullopt, prior);
  ASSERT_FALSE(figures.empty());
  EXPECT_NE(figures.back().svg.find(">d = 42 m;  e = 5 m</text>"), std::string::npos);
  // The only evaluation the budget allowed went into a sweep that could not be drawn.
  EXPECT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].title, "The computed values side by side");
  EXPECT_EQ(figures[0].slug, "fig-lines-live-1");
  EXPECT_EQ(figures[0].caption,
            "Every answer of one unit for your inputs: d (Deflection) = 42; e (Extension) = 5. "
            "Your inputs: x = 4, k = 1.");
}

TEST(FigurePlanner, AWholeRequestDrawsSweepsOfTheRankedInputs) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "2"}});
  const std::vector<Figure> figures =
      build_figures(figure_pack(), "fig_lines", inputs, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(figures.size(), 3u);
  // x moves d and the text answer, so it is swept first; the grid maps the text
  // answer over both inputs, and a further sweep varies k.
  EXPECT_EQ(figures[0].title, "Deflection as load varies");
  EXPECT_EQ(figures[1].title, "Load level over x and k");
  EXPECT_EQ(figures[2].title, "Deflection as count varies");
  EXPECT_EQ(figures[2].slug, "fig-lines-live-3");
  for (const Figure& f : figures) EXPECT_TRUE(f.caption.ends_with(" Your inputs: x = 4, k = 2.")) << f.caption;
}

// A clock on which 250 ms pass between one reading and the next.
FigureClock::time_point quarter_second_steps() {
  static FigureClock::time_point now{};
  now += std::chrono::milliseconds(250);
  return now;
}

TEST(FigurePlanner, AWholeRequestReadsTheInstalledClock) {
  // The time ran out before the first sample: no sweep, but the value bars,
  // which draw the result itself, still stand.
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "2"}});
  const PriorSolve prior{solved({out("d", "42", "m"), out("e", "5", "m")}), 100};
  set_figure_clock(&quarter_second_steps);
  const std::vector<Figure> late =
      build_figures(figure_pack(), "fig_lines", inputs, std::nullopt, std::nullopt, std::nullopt, prior);
  set_figure_clock(&still_figure_clock);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].title, "The computed values side by side");
  // With the clock standing still the same request samples.
  const std::vector<Figure> on_time =
      build_figures(figure_pack(), "fig_lines", inputs, std::nullopt, std::nullopt, std::nullopt, prior);
  EXPECT_GT(on_time.size(), 1u);
}

TEST(FigurePlanner, NoFiguresWithoutASolvedResult) {
  EXPECT_TRUE(build_figures(figure_pack(), "fig_cost", named({{"n", "-1"}}), std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt)
                  .empty());
  EXPECT_TRUE(build_figures(figure_pack(), "nope", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt).empty());
  // A prior result that was not solved is not reused; the request is solved again.
  SolveResponse failed;
  failed.outcome = "solved";
  EXPECT_FALSE(build_figures(figure_pack(), "fig_constant", named({{"x", "1"}}), std::nullopt, std::nullopt,
                             std::nullopt, PriorSolve{failed, 0})
                   .empty());
}

}  // namespace
}  // namespace qv::fig
