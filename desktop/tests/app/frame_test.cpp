// Whole frames of the interface, drawn without a display: every page must lay
// out without upsetting the toolkit, and the shortcuts must act as described.
#include <SDL_scancode.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>


#include "app/app.h"
#include "app/fields.h"
#include "app/frame.h"
#include "app/rules.h"
#include "app/style.h"
#include "app/threads.h"

namespace torvyn {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1320, 860);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    install_fonts();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    apply_theme(true);
  }
  void TearDown() override {
    // A worker whose page was left still runs: none may outlive the test.
    wait_for_detached_threads();
    ImGui::DestroyContext(context_);
  }

  // One frame with the given keys held down from this frame on.
  void frame(App& app, std::initializer_list<int> keys = {}, bool ctrl = false, bool shift = false) {
    ImGuiIO& io = ImGui::GetIO();
    for (bool& down : io.KeysDown) down = false;
    for (int key : keys) io.KeysDown[key] = true;
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    ImGui::NewFrame();
    update(app);
    ImGui::Render();
  }
  void frames(App& app, int n = 3) {
    for (int i = 0; i < n; ++i) frame(app);
  }
  // Lets the page's running computation arrive, however long it takes: once
  // every worker has finished, one frame takes in what they sent.
  void settle(App& app) {
    wait_for_detached_threads();
    frame(app);
  }

  // A press of `key` alone: one frame with it down, one with it up.
  void press(App& app, int key, bool shift = false) {
    frame(app, {key}, false, shift);
    frame(app);
  }
  // Text typed into the field being edited, over two frames.
  void type(App& app, const char* text) {
    ImGui::GetIO().AddInputCharactersUTF8(text);
    frames(app, 2);
  }
  // A click with the left button at a point of the window.
  void click(App& app, ImVec2 at) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame(app);
    io.MouseDown[0] = true;
    frame(app);
    io.MouseDown[0] = false;
    frame(app);
  }
  static const FormRow& row(App& app, std::string_view symbol) {
    for (const FormRow& r : app.capability()->form.rows)
      if (r.symbol == symbol) return r;
    ADD_FAILURE() << "no row " << symbol;
    return app.capability()->form.rows.front();
  }

  ImGuiContext* context_ = nullptr;
};

TEST_F(FrameTest, EveryPageLaysOut) {
  App app = make_app(true);
  frames(app);
  app.about_open = true;
  frames(app);
  EXPECT_TRUE(app.about_open);
  app.page = Page::model("transportation");
  frames(app);
  open_capability(app, "transportation", "transport_braking_distance", true);
  settle(app);
  frames(app);
  ASSERT_TRUE(app.capability()->outcome.has_value());
  // A notice with its closest capabilities and a reading with its alternatives.
  app.question_text = "braking";
  app.ask_miss = AskMiss{"No model reads this question.",
                         {SearchHit{"transport_skid_speed", "Skid", "", "Transportation", "transportation", 0}},
                         "braking",
                         false};
  AskView view;
  view.hit = SearchHit{"transport_braking_distance", "Braking", "", "Transportation", "transportation", 1};
  view.inputs = {ReadInput{"v", "100", "km/h"}};
  view.alternatives = {SearchHit{"transport_impact_speed", "Impact", "", "Transportation", "transportation", 0}};
  view.message = "Give a deceleration.";
  app.ask_view = view;
  app.asked = ModelCapability{"transportation", "transport_braking_distance"};
  frames(app);
  // The search list with a selection beyond its end.
  app.search_text = "brake";
  app.selected_hit = 7;
  frames(app);
  // Figures in both layouts, one without an image.
  auto image = std::make_shared<FigureImage>(FigureImage{4, 2, std::vector<std::uint8_t>(32, 200)});
  app.capability()->figures = figure_textures({FigureView{"a", "A", "cap", "", image}, FigureView{"b", "B", "", "", nullptr},
                                               FigureView{"c", "C", "", "", image}});
  frames(app);
  ImGui::GetIO().DisplaySize = ImVec2(760, 520);
  frames(app);
}

// A chosen model that doubts a value of the question opens with that field
// empty, its reason beneath it and the cursor in it: what is typed fills it,
// and Enter computes with it, at the smallest window too.
TEST_F(FrameTest, AChosenReadingWaitsInTheFieldItDoubted) {
  ImGui::GetIO().DisplaySize = ImVec2(760, 520);
  App app = make_app(true);
  app.question_text = "capacity of a lane with free flow speed 100 km/h and jam density 120 veh/km";
  ask_question(app);
  frames(app);
  // The question itself may be answered (its values tell Greenshields apart):
  // choosing another reading that doubts a value computes nothing until Enter.
  const auto asked = app.request_number;
  choose_reading(app, "transportation", "transport_underwood_capacity");
  frames(app, 2);
  EXPECT_EQ(app.request_number, asked);
  type(app, "35");
  EXPECT_EQ(row(app, "k0").value, "35");
  EXPECT_EQ(row(app, "vf").value, "100");
  press(app, SDL_SCANCODE_RETURN);
  EXPECT_EQ(app.request_number, asked + 1);
  settle(app);
  ASSERT_TRUE(app.capability()->outcome.has_value());
  EXPECT_TRUE(app.capability()->outcome->solved) << app.capability()->outcome->message;
}

TEST_F(FrameTest, TheFontFamiliesHoldTheGlyphsTheInterfaceWrites) {
  const UiFonts& fonts = ui_fonts();
  struct Case {
    ImFont* font;
    ImWchar glyph;
  };
  for (const Case c : {Case{fonts.proportional, 0x2600 /* ☀ */}, Case{fonts.proportional, 0x263E /* ☾ */},
                       Case{fonts.proportional, 0x2014 /* — */}, Case{fonts.proportional, 0x2193 /* ↓ */},
                       Case{fonts.proportional, 0x2026 /* … */}, Case{fonts.bold, 0x00B7 /* · */},
                       Case{fonts.math, 0x2211 /* ∑ */}, Case{fonts.math, 0x222B /* ∫ */},
                       Case{fonts.math, 0x2264 /* ≤ */}, Case{fonts.math, 0x27E8 /* ⟨ */},
                       Case{fonts.math_it, 0x03B8 /* θ */}, Case{fonts.math_bf, 0x0046 /* F */},
                       Case{fonts.monospace, 0x0041 /* A */}}) {
    ASSERT_NE(c.font, nullptr);
    EXPECT_NE(c.font->FindGlyphNoFallback(c.glyph), nullptr) << std::hex << c.glyph;
  }
  EXPECT_EQ(ImGui::GetIO().FontDefault, fonts.proportional);
}

TEST_F(FrameTest, ShortcutsFocusTheSearchAndCompute) {
  App app = make_app(false);
  frame(app, {SDL_SCANCODE_K}, true);
  EXPECT_FALSE(app.focus_search);  // set and consumed by the side panel in the same frame
  frame(app, {SDL_SCANCODE_RETURN}, true);
  frame(app, {SDL_SCANCODE_RETURN});
  EXPECT_EQ(app.request_number, 0u);  // no capability page: nothing to compute

  open_capability(app, "transportation", "transport_braking_distance", false);
  frame(app);
  frame(app, {SDL_SCANCODE_RETURN}, true);
  EXPECT_EQ(app.request_number, 1u);
  frame(app);  // still held: no new press
  EXPECT_EQ(app.request_number, 1u);
  settle(app);  // Compute is enabled again once the result is in
  frame(app, {SDL_SCANCODE_KP_ENTER});
  EXPECT_EQ(app.request_number, 2u);
  settle(app);
  // Enter in a focused text field is the field's, not the page's.
  frame(app, {SDL_SCANCODE_K}, true);
  frame(app);
  frame(app, {SDL_SCANCODE_RETURN});
  EXPECT_EQ(app.request_number, 2u);
}

TEST_F(FrameTest, EnterComputesOncePerPressAndWaitsWhileAComputationRuns) {
  App app = make_app(false);
  open_capability(app, "transportation", "transport_braking_distance", false);
  frame(app);
  // A computation runs (Compute is disabled): held Enter, with and without
  // Ctrl, repeats for a second and starts nothing; its press waits.
  app.capability()->computing = true;
  for (const bool ctrl : {false, true}) {
    for (int i = 0; i < 60; ++i) frame(app, {SDL_SCANCODE_RETURN}, ctrl);
    frame(app);
  }
  // Nor does Enter that ends the editing of a form field start one at once.
  app.focus_input = app.capability()->form.rows.front().symbol;
  frames(app, 2);
  ASSERT_NE(ImGui::GetActiveID(), 0u);  // the field is being edited
  frame(app, {SDL_SCANCODE_RETURN});
  frame(app);
  EXPECT_EQ(ImGui::GetActiveID(), 0u);  // and Enter ended it
  EXPECT_EQ(app.request_number, 0u);
  EXPECT_TRUE(app.capability()->waiting.has_value());

  // Compute is enabled: one press computes once, however long it is held.
  app.capability()->computing = false;
  for (int i = 0; i < 60; ++i) frame(app, {SDL_SCANCODE_RETURN});
  EXPECT_EQ(app.request_number, 1u);
  EXPECT_FALSE(app.capability()->waiting.has_value());  // the started computation took the form as it is
  frame(app);
  settle(app);
  ASSERT_FALSE(app.capability()->computing);
  EXPECT_EQ(app.request_number, 1u);
  for (int i = 0; i < 60; ++i) frame(app, {SDL_SCANCODE_KP_ENTER}, true);
  EXPECT_EQ(app.request_number, 2u);
}

// Enter pressed while a computation runs is not lost: the latest press waits
// for the running one, is computed after it, and the page says that it
// computes the new inputs while it shows the older answer. The computation is
// held by a gate the test opens, one computation per opening.
TEST_F(FrameTest, EnterWhileAComputationRunsIsComputedNextAndTheAnswerNamesItsInputs) {
  struct Gate {
    std::counting_semaphore<4096> open{0};
    std::mutex mutex;
    std::vector<std::string> computed;  // the arrivals of each computation, in order
  };
  auto gate = std::make_shared<Gate>();
  App app = make_app(false);
  app.compute = [gate](const ModelEntry& entry, const ComputeJob& job) {
    gate->open.acquire();
    {
      std::lock_guard<std::mutex> lock(gate->mutex);
      gate->computed.push_back(job.rows.front().value);
    }
    return compute_capability(entry, job);
  };
  // Whatever fails below, no worker waits past the test.
  struct OpenWide {
    std::shared_ptr<Gate> gate;
    ~OpenWide() { gate->open.release(1024); }
  } open_wide{gate};
  const auto computed = [&] {
    std::lock_guard<std::mutex> lock(gate->mutex);
    return gate->computed;
  };
  // Lets the one computation running end, and the frame after take its result.
  const auto let_one_finish = [&] {
    gate->open.release();
    wait_for_detached_threads();
    frame(app);
  };
  const auto enter_in_arrivals = [&](const char* typed) {
    app.focus_input = "arrivals";
    frames(app, 2);
    ASSERT_NE(ImGui::GetActiveID(), 0u);
    type(app, typed);
    press(app, SDL_SCANCODE_RETURN);
  };

  open_capability(app, "transportation", "transport_interval_queue", false);
  frame(app);
  ASSERT_EQ(row(app, "arrivals").symbol, app.capability()->form.rows.front().symbol);
  enter_in_arrivals("400, 500, 600, 300, 200");
  ASSERT_EQ(app.request_number, 1u);
  ASSERT_TRUE(app.capability()->computing);
  enter_in_arrivals("90, 120, 140");
  EXPECT_EQ(app.request_number, 1u);  // one computation at a time

  let_one_finish();
  const CapabilityPage& page = *app.capability();
  ASSERT_TRUE(page.outcome.has_value());
  ASSERT_TRUE(page.shown_inputs.has_value());
  EXPECT_EQ(page.shown_inputs->rows.front().first, "400, 500, 600, 300, 200");
  EXPECT_EQ(page.form.rows.front().value, "90, 120, 140");
  EXPECT_EQ(app.request_number, 2u);
  EXPECT_TRUE(page.computing);
  EXPECT_EQ(answer_inputs_note(page), "Computing the new inputs…");

  let_one_finish();
  EXPECT_FALSE(page.computing);
  ASSERT_TRUE(page.shown_inputs.has_value());
  EXPECT_EQ(page.shown_inputs->rows.front().first, "90, 120, 140");
  EXPECT_TRUE(page.outcome->solved) << page.outcome->message;
  EXPECT_EQ(answer_inputs_note(page), "");
  EXPECT_EQ(computed(), (std::vector<std::string>{"400, 500, 600, 300, 200", "90, 120, 140"}));

  // An edit that is not computed is said too.
  app.capability()->form.rows.front().value = "90, 120";
  EXPECT_EQ(answer_inputs_note(page), "This answer is for the inputs before your edits: press Compute for these.");
}

// Keypad Enter is Enter: in a form field it computes, in the ask box it asks.
TEST_F(FrameTest, KeypadEnterComputesFromAFieldAndAsksFromTheAskBox) {
  App app = make_app(false);
  open_capability(app, "transportation", "transport_braking_distance", false);
  for (const int enter : {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN}) {
    app.focus_input = "v";
    frames(app, 2);
    ASSERT_NE(ImGui::GetActiveID(), 0u);
    const std::uint64_t before = app.request_number;
    press(app, enter);
    EXPECT_EQ(ImGui::GetActiveID(), 0u);
    EXPECT_EQ(app.request_number, before + 1) << "Enter key " << enter;
    settle(app);
  }

  // The ask box, in the top bar, left of Ask.
  click(app, ImVec2(400, 21));
  ASSERT_NE(ImGui::GetActiveID(), 0u);
  type(app, "Braking distance with speed = 90 km/h and deceleration = 3 m/s^2.");
  ASSERT_FALSE(app.ask_view.has_value());
  press(app, SDL_SCANCODE_KP_ENTER);
  settle(app);
  EXPECT_TRUE(app.ask_view.has_value() || app.ask_miss.has_value());
}

// A field reached with Tab has its text selected, so typing replaces it; the
// ask box leads by Tab to the search field and on to the form.
TEST_F(FrameTest, TabSelectsTheFieldItEntersAndLeadsFromTheTopBarToTheForm) {
  App app = make_app(false);
  open_capability(app, "transportation", "transport_braking_distance", true);
  settle(app);
  // After a computation started with Enter in the first field, Tab enters the next one.
  app.focus_input = "v";
  frames(app, 2);
  press(app, SDL_SCANCODE_RETURN);
  settle(app);
  // The order runs through each row's value and then its unit.
  press(app, SDL_SCANCODE_TAB);
  type(app, "mph");
  EXPECT_EQ(row(app, "v").unit, "mph");
  press(app, SDL_SCANCODE_TAB);
  type(app, "41");
  EXPECT_EQ(row(app, "a").value, "41");
  // Shift+Tab goes back, again selecting the text of each field it enters.
  press(app, SDL_SCANCODE_TAB, true);
  press(app, SDL_SCANCODE_TAB, true);
  type(app, "50");
  EXPECT_EQ(row(app, "v").value, "50");
  press(app, SDL_SCANCODE_RETURN);
  settle(app);

  // From the ask box: Tab to the search field, Tab to the form's first field.
  click(app, ImVec2(400, 21));
  press(app, SDL_SCANCODE_TAB);
  type(app, "skid");
  EXPECT_EQ(app.search_text, "skid");
  press(app, SDL_SCANCODE_TAB);
  type(app, "63");
  EXPECT_EQ(row(app, "v").value, "63");
  // Keys as fast as the window delivers them: each press seen in one frame, the
  // release in the next, the paste typed in the frame after the last Tab.
  click(app, ImVec2(400, 21));
  for (int i = 0; i < 2; ++i) {
    frame(app, {SDL_SCANCODE_TAB});
    frame(app);
  }
  ImGui::GetIO().AddInputCharactersUTF8("77");
  frame(app);
  frame(app);
  EXPECT_EQ(row(app, "v").value, "77");
  // And Shift+Tab from the search field back to the ask box.
  app.focus_search = true;
  frames(app, 2);
  press(app, SDL_SCANCODE_TAB, true);
  type(app, "x");
  EXPECT_EQ(app.question_text, "x");
  EXPECT_EQ(app.search_text, "skid");
}

// What the toolkit pastes in these tests.
const char* g_pasted = "";
const char* pasted_text(void*) { return g_pasted; }

// A question pasted into the ask box keeps its lines and tabs, Shift+Enter
// types one more line, Enter asks; the reader gets the text that --ask would
// hand it, and reads it the same.
TEST_F(FrameTest, TheAskBoxKeepsThePastedLinesAndAsksAsAskDoes) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.GetClipboardTextFn = &pasted_text;
  App app = make_app(false);
  frame(app);
  click(app, ImVec2(400, 21));
  ASSERT_NE(ImGui::GetActiveID(), 0u);
  g_pasted = "Braking distance?\r\nSpeed:\t80 km/h\nDeceleration: 5 m/s\u00b2";
  frame(app, {SDL_SCANCODE_V}, true);
  frame(app);
  EXPECT_EQ(app.question_text, "Braking distance?\nSpeed:\t80 km/h\nDeceleration: 5 m/s\u00b2");
  EXPECT_EQ(line_count(app.question_text), 3);
  // Shift+Enter: a new line where the cursor stands (at the end), the box still being edited.
  press(app, SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(app.question_text, "Braking distance?\nSpeed:\t80 km/h\nDeceleration: 5 m/s\u00b2\n");
  EXPECT_NE(ImGui::GetActiveID(), 0u);
  EXPECT_FALSE(app.ask_view.has_value());
  press(app, SDL_SCANCODE_KP_ENTER);
  settle(app);
  ASSERT_TRUE(app.ask_view.has_value());
  EXPECT_EQ(app.ask_view->hit.key, "transport_braking_distance");
  EXPECT_TRUE(app.ask_view->answered);

  App asked = make_app(false);
  apply_start_options(asked, StartOptions{std::nullopt, std::nullopt, app.question_text});
  ASSERT_TRUE(asked.ask_view.has_value());
  EXPECT_EQ(asked.ask_view->question, app.ask_view->question);
  EXPECT_EQ(asked.ask_view->hit.key, app.ask_view->hit.key);
  ASSERT_EQ(asked.ask_view->inputs.size(), app.ask_view->inputs.size());
  for (std::size_t i = 0; i < asked.ask_view->inputs.size(); ++i) {
    EXPECT_EQ(asked.ask_view->inputs[i].value, app.ask_view->inputs[i].value);
    EXPECT_EQ(asked.ask_view->inputs[i].unit, app.ask_view->inputs[i].unit);
  }
  settle(asked);
  io.GetClipboardTextFn = nullptr;
}

// The tooltips shown in the last frame, as rectangles of the window.
std::vector<ImRect> shown_tooltips() {
  std::vector<ImRect> out;
  for (ImGuiWindow* window : GImGui->Windows)
    if ((window->Flags & ImGuiWindowFlags_Tooltip) != 0 && window->Active) out.push_back(window->Rect());
  return out;
}

bool inside_display(const ImRect& r) {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return r.Min.x >= 0 && r.Min.y >= 0 && r.Max.x <= size.x && r.Max.y <= size.y;
}

const char* empty_clipboard(void*) { return ""; }

// A paste that brings nothing says why, in words that fit the field, inside the window.
TEST_F(FrameTest, APasteThatBringsNothingSaysWhyInsideTheWindow) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.GetClipboardTextFn = &empty_clipboard;
  // The window's own reader tells why; the toolkit's empty text tells no more than NoText.
  const struct {
    std::function<PasteRead()> reader;
    RefusedPaste why;
  } cases[] = {{[] { return PasteRead{"", RefusedPaste::NoAnswer}; }, RefusedPaste::NoAnswer},
               {[] { return PasteRead{"", RefusedPaste::Empty}; }, RefusedPaste::Empty},
               {[] { return PasteRead{nullptr, RefusedPaste::TooLarge}; }, RefusedPaste::TooLarge},
               {nullptr, RefusedPaste::NoText}};
  for (const auto& c : cases) {
    for (const ImVec2 size : {ImVec2(1320, 860), ImVec2(760, 520)}) {
      io.DisplaySize = size;
      read_pastes_with(c.reader);
      App app = make_app(false);
      frame(app);
      click(app, ImVec2(200, 21));  // the ask box
      ASSERT_NE(ImGui::GetActiveID(), 0u);
      frame(app, {SDL_SCANCODE_V}, true);
      frames(app, 2);
      EXPECT_NE(app.fields.refused_paste, 0u);
      EXPECT_EQ(app.fields.refused_why, c.why);
      const std::vector<ImRect> notes = shown_tooltips();
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_TRUE(inside_display(notes[0])) << notes[0].Min.x << " to " << notes[0].Max.x << " of " << size.x;
    }
  }
  read_pastes_with(nullptr);
  io.GetClipboardTextFn = nullptr;
}

// Each note names its own cause, and what to copy in the words of the field:
// an empty clipboard is never taken for a large copy, a one-value field or a
// unit box never asks for fewer values.
TEST_F(FrameTest, ARefusedPasteNamesItsCauseInTheWordsOfTheField) {
  auto says = [](RefusedPaste why, FieldTakes takes, std::string_view words) {
    return refused_paste_note(why, takes).find(words) != std::string::npos;
  };
  const FieldTakes all[] = {FieldTakes::Words, FieldTakes::Values, FieldTakes::Value, FieldTakes::Unit};
  for (const FieldTakes takes : all) {
    EXPECT_TRUE(says(RefusedPaste::Empty, takes, "nothing was copied")) << refused_paste_note(RefusedPaste::Empty, takes);
    for (const RefusedPaste why : {RefusedPaste::Empty, RefusedPaste::NotText, RefusedPaste::NoText,
                                   RefusedPaste::NoAnswer, RefusedPaste::Unreadable}) {
      EXPECT_FALSE(says(why, takes, "large")) << refused_paste_note(why, takes);
      EXPECT_FALSE(says(why, takes, "fewer")) << refused_paste_note(why, takes);
    }
    EXPECT_TRUE(says(RefusedPaste::TooLarge, takes, "too large")) << refused_paste_note(RefusedPaste::TooLarge, takes);
    EXPECT_TRUE(says(RefusedPaste::NoAnswer, takes, "did not hand it over"));
    EXPECT_TRUE(says(RefusedPaste::NoAnswer, takes, "left to it"));
  }
  const struct {
    FieldTakes takes;
    const char* copy;
  } words[] = {{FieldTakes::Words, "Copy the text first"},
               {FieldTakes::Values, "Copy the values first, then paste them"},
               {FieldTakes::Value, "Copy the value first, then paste it"},
               {FieldTakes::Unit, "Copy the unit first"}};
  for (const auto& w : words) EXPECT_TRUE(says(RefusedPaste::Empty, w.takes, w.copy)) << w.copy;
  EXPECT_TRUE(says(RefusedPaste::TooLarge, FieldTakes::Values, "copy fewer values"));
  EXPECT_TRUE(says(RefusedPaste::TooLarge, FieldTakes::Value, "copy the value alone"));
  EXPECT_TRUE(says(RefusedPaste::TooLarge, FieldTakes::Words, "copy a shorter text"));
}

// A tooltip of any length wraps inside the window wherever the pointer stands.
TEST_F(FrameTest, ALongTooltipWrapsInsideTheWindow) {
  std::string digits;
  for (int i = 0; i < 1500; ++i) digits += static_cast<char>('0' + i % 10);
  std::string words = "flows = [";
  for (int i = 0; i < 300; ++i) words += (i ? ", " : "") + std::to_string(1000 + i) + ".5";
  words += "]";
  ImGuiIO& io = ImGui::GetIO();
  for (const ImVec2 size : {ImVec2(760, 520), ImVec2(1366, 768)}) {
    io.DisplaySize = size;
    for (const std::string& text : {digits, words, std::string("Copy every digit")}) {
      for (const ImVec2 pointer : {ImVec2(5, 5), ImVec2(size.x / 2, size.y / 2), ImVec2(size.x - 5, size.y - 5)}) {
        io.MousePos = pointer;
        // A few frames: a tooltip takes the size of its text in the frame after it first shows it.
        for (int i = 0; i < 3; ++i) {
          ImGui::NewFrame();
          ImGui::Begin("page");
          wrapped_tooltip(text);
          ImGui::End();
          ImGui::Render();
        }
        const std::vector<ImRect> tips = shown_tooltips();
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_TRUE(inside_display(tips[0])) << text.substr(0, 20) << " at " << pointer.x << ", " << pointer.y << ": "
                                             << tips[0].Min.x << " to " << tips[0].Max.x << " of " << size.x;
      }
    }
  }
}

// Tooltips shown anywhere down the side panel, one look per few points.
int side_panel_tooltips(const std::function<void()>& frame_at) {
  int shown = 0;
  for (float y = 50; y < 840; y += 6) {
    ImGui::GetIO().MousePos = ImVec2(120, y);
    frame_at();
    shown += shown_tooltips().empty() ? 0 : 1;
  }
  return shown;
}

// A capability name cut short in the search list or the topic tree is whole
// in its tooltip; where every name fits, no tooltip stands in the way.
TEST_F(FrameTest, ACapabilityNameCutShortIsWholeInItsTooltip) {
  App app = make_app(true);
  auto two_frames = [&] { frames(app, 2); };
  // The list: one hit's name is far wider than the panel, the other's fits.
  app.search_text = "greenberg";
  frames(app, 2);
  const std::vector<SearchHit> hits = search_hits(app.search_text, 60);
  ASSERT_TRUE(std::any_of(hits.begin(), hits.end(), [](const SearchHit& hit) {
    return text_width(hit.name, Family::Proportional, kBodyText) > 400;
  }));
  EXPECT_GT(side_panel_tooltips(two_frames), 0);
  app.search_text = "webster";
  for (const SearchHit& hit : search_hits(app.search_text, 60))
    ASSERT_LT(text_width(hit.name, Family::Proportional, kBodyText), 250) << hit.name;
  EXPECT_EQ(side_panel_tooltips(two_frames), 0);

  // The tree, opened at the topic of the long name.
  app.search_text.clear();
  open_capability(app, "transportation", "transport_greenberg_fit", false);
  frames(app, 2);
  EXPECT_GT(side_panel_tooltips(two_frames), 0);
}

// The font size in pixels of the class of the text that ends with `text` in a figure.
float font_size_of(const std::string& svg, const std::string& text) {
  const std::size_t end = svg.find(">" + text + "</text>");
  const std::size_t tag = svg.rfind("<text class=\"", end);
  if (end == std::string::npos || tag == std::string::npos) return 0;
  const std::size_t from = tag + 13;
  const std::string cls = svg.substr(from, svg.find('"', from) - from);
  const std::size_t rule = svg.find("." + cls + "{");
  const std::size_t size = svg.find("font-size:", rule);
  return rule == std::string::npos || size == std::string::npos ? 0 : std::stof(svg.substr(size + 10));
}

// At the smallest window a network's weights are as large on the screen as
// the page's small text, less a point: they stay legible where the figure is
// shown at its smallest.
TEST_F(FrameTest, ANetworksWeightsStayLegibleAtTheSmallestWindow) {
  ImGui::GetIO().DisplaySize = ImVec2(760, 520);
  App app = make_app(true);
  open_capability(app, "transportation", "transport_all_or_nothing_assignment", true);
  settle(app);
  frames(app, 2);
  settle(app);  // the figures drawn again at the size they are shown
  const CapabilityPage& page = *app.capability();
  const auto network = std::find_if(page.figures.begin(), page.figures.end(),
                                    [](const FigureTexture& f) { return f.figure.title.starts_with("The network"); });
  ASSERT_NE(network, page.figures.end());
  ASSERT_LT(app.figure_scale, 0.8f) << "the figure is not shown at its smallest";
  const float weight = font_size_of(network->figure.svg, "5");  // the weight of A-B
  EXPECT_GE(weight * app.figure_scale, kSmallText - 1) << weight << " px at " << app.figure_scale;
}

// Esc empties the search box and leaves it taking the keys typed next.
TEST_F(FrameTest, EscInTheSearchBoxClearsItAndKeepsTheKeyboard) {
  App app = make_app(false);
  frames(app, 2);
  frame(app, {SDL_SCANCODE_K}, true);
  frame(app);
  type(app, "brak");
  EXPECT_EQ(app.search_text, "brak");
  press(app, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(app.search_text, "");
  frames(app, 2);
  type(app, "queue");
  EXPECT_EQ(app.search_text, "queue");
}

// However slow the frames, a Tab held down moves the focus once: the keys
// repeat as the desktop repeats them, never by the time a frame took.
TEST_F(FrameTest, ATabHeldOverSlowFramesMovesTheFocusOnce) {
  App app = make_app(false);
  open_capability(app, "transportation", "transport_braking_distance", false);
  frame(app);
  click(app, ImVec2(400, 21));
  ImGui::GetIO().DeltaTime = 2.0f;  // a machine so busy that a frame takes seconds
  for (int i = 0; i < 6; ++i) frame(app, {SDL_SCANCODE_TAB});
  frame(app);
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  type(app, "skid");
  EXPECT_EQ(app.search_text, "skid");
  EXPECT_EQ(row(app, "v").value, "100");
}

// The result list marks the page on screen, whichever way it was opened, and
// nothing while the page shown is not among the hits; the keyboard's choice
// is no such mark.
TEST_F(FrameTest, TheSearchListHighlightsThePageShown) {
  App app = make_app(true);
  open_capability(app, "transportation", "transport_braking_distance", false);
  frame(app);
  app.focus_search = true;
  frames(app, 2);
  type(app, "queue");
  const std::vector<SearchHit> hits = search_hits(app.search_text, 60);
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(app.selected_hit, 0u);
  EXPECT_EQ(shown_hit(app, hits), std::nullopt);  // the braking page is not a queue

  press(app, SDL_SCANCODE_DOWN);
  press(app, SDL_SCANCODE_RETURN);
  settle(app);
  ASSERT_NE(app.capability(), nullptr);
  EXPECT_EQ(app.capability()->key, hits[1].key);
  EXPECT_EQ(shown_hit(app, hits), 1u);

  // Another page opened while the list stays (a question, a link of the page).
  open_capability(app, "transportation", hits[2].key, false);
  frame(app);
  EXPECT_EQ(shown_hit(app, hits), 2u);
  open_capability(app, "transportation", "transport_braking_distance", false);
  frame(app);
  EXPECT_EQ(shown_hit(app, hits), std::nullopt);
  app.page = Page::model("transportation");
  frame(app);
  EXPECT_EQ(shown_hit(app, hits), std::nullopt);
}

TEST_F(FrameTest, EscapeClosesTheAboutWindow) {
  App app = make_app(true);
  app.about_open = true;
  frames(app, 2);
  press(app, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(app.about_open);
  // Escape in the search field clears the search; an open About window goes first.
  app.search_text = "brake";
  app.focus_search = true;
  frames(app, 2);
  press(app, SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(app.search_text, "");
}

// A result of 100,000 entries: each frame lays out a bounded amount of text
// (the answer and the explanation show the value's first characters), however
// the page scrolls; "Copy" still gives every entry.
TEST_F(FrameTest, AHundredThousandEntryResultKeepsEachFrameSmall) {
  constexpr int kEntries = 100000;
  constexpr std::size_t kFrameText = 20000;  // characters: the page's own texts and a few cut values
  App app = make_app(false);
  open_capability(app, "transportation", "transport_fifo_queue_simulation", false);
  std::string arrivals;
  for (int i = 0; i < kEntries; ++i) arrivals += (i ? ", " : "") + std::to_string(i);
  for (FormRow& r : app.capability()->form.rows) {
    if (r.symbol == "arrivals") r.value = arrivals;
    if (r.symbol == "service") r.value = "2";
  }
  frame(app);
  compute_pressed(app);
  settle(app);
  const CapabilityPage& page = *app.capability();
  ASSERT_TRUE(page.outcome && page.outcome->solved) << (page.outcome ? page.outcome->message : "");
  const auto waits = std::find_if(page.outcome->rows.begin(), page.outcome->rows.end(),
                                  [](const ResultRow& r) { return r.name == "waits"; });
  ASSERT_NE(waits, page.outcome->rows.end());
  const std::string copied = copied_text(*waits);
  EXPECT_EQ(std::count(copied.begin(), copied.end(), ','), kEntries - 1);
  // The explanation names the waits by their first entries, and its list still closes.
  ASSERT_TRUE(page.outcome->explanation.has_value());
  EXPECT_LT(page.outcome->explanation->size(), 6000u);
  EXPECT_NE(page.outcome->explanation->find(" …]"), std::string::npos) << *page.outcome->explanation;

  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(800, 500);
  for (int step = 0; step < 20; ++step) {
    io.MouseWheel = -3.0f;  // scrolling down the page, over the answer and the explanation
    frame(app);
    EXPECT_LE(laid_out_characters(), kFrameText) << "frame " << step;
  }
  io.MouseWheel = 0.0f;
}

}  // namespace
}  // namespace torvyn
