#include <gtest/gtest.h>


#include "app/app.h"
#include "app/create.h"
#include "app/rules.h"
#include "app/threads.h"

namespace torvyn {
namespace {

constexpr std::string_view kBraking = "transport_braking_distance";

// Waits for the messages of `count` workers, however long they take (a worker
// that never answers is caught by the test's time limit), and takes them out
// of the channel.
std::vector<ComputeMessage> wait_for_workers(App& app, std::size_t count) {
  std::vector<ComputeMessage> messages;
  while (messages.size() < count) messages.push_back(app.result_receiver.receive());
  return messages;
}

std::uint64_t number_of(const ComputeMessage& m) {
  return std::visit([](const auto& v) { return v.request_number; }, m);
}

Computed computed(std::uint64_t number, std::string outcome, std::size_t figures = 0) {
  Computed c;
  c.outcome.outcome = outcome;
  c.outcome.solved = outcome == "SOLVED";
  c.request_number = number;
  for (std::size_t i = 0; i < figures; ++i) c.figures.push_back(FigureView{"speed", "t", "c", "<svg/>", nullptr});
  return c;
}

TEST(AppState, OpeningACapabilityBuildsAFreshPageAndStartsItsComputation) {
  App app = make_app(false);
  app.asked = ModelCapability{"transportation", "transport_skid_speed"};
  open_capability(app, "transportation", kBraking, true);
  CapabilityPage* page = app.capability();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->key, kBraking);
  EXPECT_FALSE(page->name.empty());
  EXPECT_FALSE(page->form.rows.empty());
  EXPECT_TRUE(page->computing);
  EXPECT_FALSE(page->figures_dark);
  EXPECT_EQ(app.request_number, 1u);
  ASSERT_TRUE(app.reveal.has_value());
  EXPECT_EQ(app.reveal->second, kBraking);
  EXPECT_FALSE(app.asked.has_value());
  EXPECT_TRUE(app.scroll_to_top);
  wait_for_workers(app, 1);

  // Opening it again starts over: the outcome is gone until the next result.
  page->outcome = ComputeOutcome{};
  page->form.rows[0].value = "edited";
  open_capability(app, "transportation", kBraking, false);
  EXPECT_FALSE(app.capability()->outcome.has_value());
  EXPECT_NE(app.capability()->form.rows[0].value, "edited");
  EXPECT_FALSE(app.capability()->computing);
  EXPECT_EQ(app.request_number, 1u);
}

// The form asks for a computation only while its inputs differ from those of
// the latest one started, or of the one waiting for it.
TEST(AppState, TheFormIsComputedWhileItHoldsTheInputsOfTheLatestComputation) {
  App app = make_app(false);
  open_capability(app, "transportation", kBraking, false);
  CapabilityPage* page = app.capability();
  EXPECT_FALSE(form_computed(*page));
  start_compute(app);
  EXPECT_TRUE(form_computed(*page));
  page->form.rows[0].value = "90";
  EXPECT_FALSE(form_computed(*page));
  // Pressed while the first runs: the edits wait, and are what the form shows computed.
  compute_pressed(app);
  EXPECT_TRUE(form_computed(*page));
  page->form.rows[0].value = "95";
  EXPECT_FALSE(form_computed(*page));
  wait_for_workers(app, 1);
}

// The help line of a procedure's form follows the form's last outcome and its
// fields, whichever way the page was opened: computed below, not computed and
// why, being computed, waiting for the user's values, or changed since.
TEST(AppState, TheFormsHelpLineFollowsItsLastOutcomeAndItsFields) {
  App app = make_app(false);
  auto computed_now = [&] {
    compute_pressed(app);
    wait_for_detached_threads();
    drain_results(app);
  };
  open_capability(app, "transportation", kBraking, false);
  CapabilityPage& page = *app.capability();
  FormRow* speed = nullptr;
  for (FormRow& row : page.form.rows)
    if (row.symbol == "v") speed = &row;
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(form_help(page), "The worked example's values are not computed yet: press Compute.");
  start_compute(app);
  EXPECT_EQ(form_help(page), "The worked example's values are being computed\u2026");
  wait_for_detached_threads();
  drain_results(app);
  EXPECT_EQ(form_help(page), "The worked example's values are computed below; change any of them, then press Compute.");

  // Edited: waiting for a value, or changed since the answer below.
  speed->value.clear();
  EXPECT_EQ(form_help(page), "Fill in the empty input, then press Compute.");
  speed->value = "90";
  EXPECT_EQ(form_help(page), "The inputs changed since the answer below: press Compute for these.");
  computed_now();
  EXPECT_EQ(form_help(page), "Your values are computed below; change any of them, then press Compute.");

  // Computed and refused: the help says so and why, never "computed below".
  for (const auto& [value, unit] : {std::pair{"", "km/h"}, std::pair{"80", "kg"}}) {
    speed->value = value;
    speed->unit = unit;
    computed_now();
    ASSERT_TRUE(page.outcome && !page.outcome->solved);
    const std::string help = form_help(page);
    EXPECT_EQ(help.rfind("Not computed: ", 0), 0u) << help;
    EXPECT_NE(help.find(first_sentence(page_message(page.outcome->message, page.key, page.name))), std::string::npos)
        << help;
    EXPECT_EQ(help.find("computed below"), std::string::npos) << help;
  }

  // Filled from a question: what it left for the user, or placed nowhere.
  speed->value = "80";
  speed->unit = "km/h";
  for (FormRow& row : page.form.rows)
    if (&row != speed) row.value.clear();
  mark_filled(page.form, CapabilityForm::Source::Question);
  EXPECT_EQ(form_help(page),
            "Fill in the empty input (the others hold the values read from your question), then press Compute.");
  speed->value.clear();
  mark_filled(page.form, CapabilityForm::Source::Question);
  EXPECT_EQ(form_help(page), "Fill in the inputs (no value of your question was placed in them), then press Compute.");
  for (FormRow& row : page.form.rows) row.value = row.example_value, row.unit = row.example_unit;
  mark_filled(page.form, CapabilityForm::Source::Question);
  computed_now();
  EXPECT_EQ(form_help(page),
            "The values read from your question are computed below; change any of them, then press Compute.");
}

// The first sentence of a message names the reason in a line; a long one is
// cut at a word, never inside a character.
TEST(Rules, FirstSentenceStopsAtASentenceEndAndCutsALongOneAtAWord) {
  EXPECT_EQ(first_sentence("Fill in v (initial speed). Then press Compute."), "Fill in v (initial speed).");
  EXPECT_EQ(first_sentence("Use e.g. 3.4 m/s^2 for a. It is a deceleration."), "Use e.g. 3.4 m/s^2 for a.");
  EXPECT_EQ(first_sentence("No stop at all"), "No stop at all");
  const std::string words(200, 'w');
  const std::string long_sentence = "An input " + words + " ends here.";
  EXPECT_EQ(first_sentence(long_sentence), "An input\u2026");
  std::string accents;
  while (accents.size() < 300) accents += "\u00e9";
  const std::string cut = first_sentence(accents);
  EXPECT_LE(cut.size(), kLongestReason + 3);
  EXPECT_EQ(cut.substr(0, cut.size() - 3), accents.substr(0, cut.size() - 3));
  EXPECT_EQ((cut.size() - 3) % 2, 0u);
}

TEST(AppState, UnknownModelsAndKeysOpenNothing) {
  App app = make_app(true);
  open_capability(app, "transportation", kBraking, false);
  for (auto [model, key] : std::vector<std::pair<std::string_view, std::string_view>>{
           {"chemistry", kBraking}, {"transportation", "transport_warp_drive"}, {"Transportation", kBraking}}) {
    open_capability(app, model, key, true);
    ASSERT_NE(app.capability(), nullptr);
    EXPECT_EQ(app.capability()->key, kBraking);
  }
  EXPECT_EQ(app.request_number, 0u);
}

TEST(AppState, ComputingNeedsACapabilityPage) {
  App app = make_app(true);
  start_compute(app);
  app.page = Page::model("transportation");
  start_compute(app);
  EXPECT_EQ(app.request_number, 0u);
}

TEST(AppState, OnlyTheLatestComputationsResultIsShown) {
  App app = make_app(true);
  open_capability(app, "transportation", kBraking, false);
  start_compute(app);
  start_compute(app);
  EXPECT_EQ(app.request_number, 2u);
  auto messages = wait_for_workers(app, 2);
  ASSERT_EQ(messages.size(), 2u);
  // The first computation finishes last: its result must not replace the second's.
  std::sort(messages.begin(), messages.end(),
            [](const auto& a, const auto& b) { return number_of(a) > number_of(b); });
  for (auto& m : messages) app.result_sender.send(std::move(m));
  drain_results(app);
  CapabilityPage& page = *app.capability();
  EXPECT_FALSE(page.computing);
  ASSERT_TRUE(page.outcome.has_value());
}

TEST(AppState, DrainingAppliesMessagesOfTheLatestNumberOnly) {
  App app = make_app(false);
  open_capability(app, "transportation", kBraking, false);
  app.request_number = 5;
  CapabilityPage& page = *app.capability();
  page.computing = true;

  app.result_sender.send(computed(4, "SOLVED", 2));  // stale
  drain_results(app);
  EXPECT_TRUE(page.computing);
  EXPECT_FALSE(page.outcome.has_value());

  app.result_sender.send(computed(5, "SOLVED", 2));
  drain_results(app);
  EXPECT_FALSE(page.computing);
  EXPECT_EQ(page.outcome->outcome, "SOLVED");
  EXPECT_EQ(page.figures.size(), 2u);

  // A redraw for the other theme replaces only the figures.
  page.computing = true;
  app.dark = true;
  app.result_sender.send(Refigured{{FigureView{"a", "", "", "", nullptr}}, 5, true});
  app.result_sender.send(Refigured{{}, 4, false});
  drain_results(app);
  EXPECT_EQ(page.figures.size(), 1u);
  EXPECT_TRUE(page.figures_dark);
  EXPECT_TRUE(page.computing);
  EXPECT_EQ(page.outcome->outcome, "SOLVED");

  // An unsolved result carries no figures: the old ones go.
  app.result_sender.send(computed(5, "NEEDS_INPUT"));
  drain_results(app);
  EXPECT_TRUE(page.figures.empty());
  EXPECT_EQ(page.outcome->outcome, "NEEDS_INPUT");
}

TEST(AppState, ARedrawForAThemeSwitchedAwayFromAgainIsDropped) {
  App app = make_app(true);
  open_capability(app, "transportation", kBraking, false);
  app.request_number = 3;
  CapabilityPage& page = *app.capability();
  page.figures = figure_textures({FigureView{"a", "", "", "", nullptr}});
  page.figures_dark = true;
  page.shown_number = 3;
  // Dark to light started a redraw; back to dark before it arrived started none.
  app.result_sender.send(Refigured{{FigureView{"light", "", "", "", nullptr}}, 3, false});
  drain_results(app);
  ASSERT_EQ(page.figures.size(), 1u);
  EXPECT_EQ(page.figures[0].figure.slug, "a");
  EXPECT_TRUE(page.figures_dark);
}

// Figures shown at another size than they were drawn at are drawn again at
// it, by one worker at a time; a size close to theirs keeps them.
TEST(AppState, FiguresShownAtAnotherSizeAreDrawnAgainAtIt) {
  App app = make_app(true);
  open_capability(app, "transportation", kBraking, false);
  app.request_number = 3;
  CapabilityPage& page = *app.capability();
  auto drawn = std::make_shared<FigureImage>();
  drawn->width = 1040, drawn->height = 680, drawn->scale = 2.0f;
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)";
  page.figures = figure_textures({FigureView{"a", "", "", svg, drawn}});
  page.figures_dark = true;
  page.shown_number = 3;

  fit_figures(app, 2.1f);
  EXPECT_FALSE(page.refiguring);
  fit_figures(app, 0.8f);
  EXPECT_TRUE(page.refiguring);
  EXPECT_FLOAT_EQ(app.figure_scale, 0.8f);
  fit_figures(app, 1.6f);  // the running worker's figures come first
  ComputeMessage redrawn = app.result_receiver.receive();
  EXPECT_FALSE(app.result_receiver.try_receive().has_value());
  app.result_sender.send(std::move(redrawn));
  drain_results(app);
  EXPECT_FALSE(page.refiguring);
  ASSERT_EQ(page.figures.size(), 1u);
  ASSERT_NE(page.figures[0].figure.image, nullptr);
  EXPECT_FLOAT_EQ(page.figures[0].figure.image->scale, 0.8f);
  EXPECT_NEAR(page.figures[0].figure.image->width, 416u, 1u);  // 520 points, rounded up
  // The next result of the page is drawn at the size last shown.
  EXPECT_FLOAT_EQ(app.figure_scale, 1.6f);
  wait_for_detached_threads();
}

// A solved result whose answer and figures both name `inputs`, drawn for `dark`.
Computed solved_for(std::uint64_t number, const std::string& inputs, bool dark) {
  Computed c = computed(number, "SOLVED");
  c.outcome.message = inputs;
  c.dark = dark;
  for (const char* slug : {"speed", "distance"}) c.figures.push_back(FigureView{slug, inputs, "", "<svg/>", nullptr});
  return c;
}

// The one message every worker started so far has sent (none when none was started).
std::optional<ComputeMessage> message_of_finished_workers(App& app) {
  wait_for_detached_threads();
  return app.result_receiver.try_receive();
}

// The page's answer and every figure on it name the same inputs.
void expect_figures_of_shown_result(const CapabilityPage& page, const std::string& inputs) {
  ASSERT_TRUE(page.outcome.has_value());
  EXPECT_EQ(page.outcome->message, inputs);
  ASSERT_EQ(page.figures.size(), 2u);
  for (const auto& figure : page.figures) EXPECT_EQ(figure.figure.title, inputs);
}

TEST(AppState, ARedrawOfTheFiguresBelongsToTheResultItRedraws) {
  // v = 10 is shown in the dark theme; v = 20 is computing when the theme
  // switches to light. Both orders of arrival of the redraw and the new result.
  for (const bool redraw_first : {true, false}) {
    SCOPED_TRACE(redraw_first ? "redraw first" : "new result first");
    App app = make_app(true);
    open_capability(app, "transportation", kBraking, false);
    CapabilityPage& page = *app.capability();
    app.request_number = 1;
    app.result_sender.send(solved_for(1, "v = 10", true));
    drain_results(app);
    expect_figures_of_shown_result(page, "v = 10");

    app.request_number = 2;
    page.computing = true;
    app.dark = false;
    redraw_figures(app);
    std::optional<ComputeMessage> redraw = message_of_finished_workers(app);
    ASSERT_TRUE(redraw.has_value());
    ASSERT_TRUE(std::holds_alternative<Refigured>(*redraw));
    EXPECT_EQ(number_of(*redraw), 1u);  // the result whose figures it redrew, not the one computing

    // The new result comes drawn for the theme of its start: it is redrawn for the one shown now.
    std::optional<ComputeMessage> again;
    if (redraw_first) {
      app.result_sender.send(std::move(*redraw));
      drain_results(app);
      expect_figures_of_shown_result(page, "v = 10");
      EXPECT_FALSE(page.figures_dark);
      EXPECT_TRUE(page.computing);
      app.result_sender.send(solved_for(2, "v = 20", true));
      drain_results(app);
      again = message_of_finished_workers(app);
    } else {
      app.result_sender.send(solved_for(2, "v = 20", true));
      drain_results(app);
      again = message_of_finished_workers(app);
      app.result_sender.send(std::move(*redraw));
      drain_results(app);
    }
    expect_figures_of_shown_result(page, "v = 20");
    EXPECT_FALSE(page.computing);
    ASSERT_TRUE(again.has_value());
    ASSERT_TRUE(std::holds_alternative<Refigured>(*again));
    EXPECT_EQ(number_of(*again), 2u);
    EXPECT_FALSE(std::get<Refigured>(*again).dark);
    app.result_sender.send(std::move(*again));
    drain_results(app);
    expect_figures_of_shown_result(page, "v = 20");
    EXPECT_FALSE(page.figures_dark);
    EXPECT_FALSE(message_of_finished_workers(app).has_value());  // drawn once, for the theme shown
  }
}

TEST(AppState, AComputationOfThePreviousPageIsNotShownOnTheNextOne) {
  App app = make_app(true);
  open_capability(app, "transportation", kBraking, false);
  start_compute(app);
  auto running = wait_for_workers(app, 1);
  ASSERT_EQ(running.size(), 1u);
  // Another page opens without computing while that computation still runs.
  open_capability(app, "transportation", "transport_skid_speed", false);
  app.result_sender.send(std::move(running[0]));
  drain_results(app);
  EXPECT_FALSE(app.capability()->outcome.has_value());
  // Its own computation is shown.
  start_compute(app);
  auto own = wait_for_workers(app, 1);
  ASSERT_EQ(own.size(), 1u);
  app.result_sender.send(std::move(own[0]));
  drain_results(app);
  EXPECT_TRUE(app.capability()->outcome.has_value());
  EXPECT_FALSE(app.capability()->computing);
}

TEST(AppState, MessagesArrivingOffACapabilityPageAreDropped) {
  App app = make_app(false);
  app.result_sender.send(computed(0, "SOLVED", 1));
  drain_results(app);
  open_capability(app, "transportation", kBraking, false);
  drain_results(app);
  EXPECT_FALSE(app.capability()->outcome.has_value());
}

TEST(AppState, FiguresWithoutAnImageGetNoTexture) {
  auto image = std::make_shared<FigureImage>(FigureImage{2, 1, std::vector<std::uint8_t>(8, 255)});
  auto textures = figure_textures({FigureView{"a", "", "", "", image}, FigureView{"b", "", "", "", nullptr},
                                   FigureView{"a", "", "", "", image}});
  ASSERT_EQ(textures.size(), 3u);
  ASSERT_TRUE(textures[0].texture);
  EXPECT_EQ(textures[0].texture->name(), "fig-a");
  EXPECT_EQ(textures[0].texture->width(), 2u);
  EXPECT_FALSE(textures[1].texture);
  EXPECT_EQ(textures[1].figure.slug, "b");
  EXPECT_TRUE(textures[2].texture);
}

TEST(StartOptions, OpenAndAskAtStartUp) {
  struct Case {
    std::optional<std::string> open, ask;
    PageKind page;
    std::uint64_t computations;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, PageKind::Home, 0},
      {"transportation", std::nullopt, PageKind::Model, 0},
      {"transportation/", std::nullopt, PageKind::Model, 0},
      {"transportation/transport_braking_distance", std::nullopt, PageKind::Capability, 1},
      {"transportation/transport_braking_distance/x", std::nullopt, PageKind::Home, 0},
      {"chemistry/transport_braking_distance", std::nullopt, PageKind::Home, 0},
      {"transportation/transport_braking_distance", std::string("   "), PageKind::Home, 0},
  };
  for (const auto& c : cases) {
    App app = make_app(true);
    apply_start_options(app, StartOptions{c.open, std::nullopt, c.ask});
    EXPECT_EQ(app.page.kind, c.page) << c.open.value_or("-");
    EXPECT_EQ(app.request_number, c.computations) << c.open.value_or("-");
    if (c.ask) {
      EXPECT_EQ(app.question_text, *c.ask);
    }
    wait_for_workers(app, c.computations);
  }
  EXPECT_TRUE(choose_dark(std::string("dark"), false));
  EXPECT_FALSE(choose_dark(std::string("light"), true));
  EXPECT_TRUE(choose_dark(std::string("Dark"), true));
  EXPECT_FALSE(choose_dark(std::string("Dark"), false));
  EXPECT_FALSE(choose_dark(std::nullopt, false));
}

}  // namespace
}  // namespace torvyn
