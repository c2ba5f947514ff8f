// The central page: the notice of an unread question, then the home, model or capability page.
#include <imgui_internal.h>

#include "app/frame.h"
#include "app/page_parts.h"
#include "app/rules.h"
#include "app/style.h"
#include "math/tree.h"
#include "math/view.h"
#include "text/text_util.h"
#include "text/unicode.h"

namespace torvyn {
namespace {

// Model and key identify a capability together; the same key in another model is no match.
bool hit_matches(const SearchHit& hit, std::string_view model_id, std::string_view key) {
  return hit.model_id == model_id && hit.key == key;
}

// The notice of a question that named no capability; the clicked hit, if any.
std::optional<ModelCapability> notice_card(const App& app, const AskMiss& miss, const Palette& palette) {
  std::optional<ModelCapability> opened;
  PageCard card("notice", palette);
  label("Not read", Family::Bold, kBodyText);
  // Why comes before the question it is about: a long question would push it out of view.
  label(page_message(miss.message, {}, {}), Family::Proportional, kBodyText, palette.bad);
  slanted_label(question_echo(app.question_text), Family::Proportional, kBodyText, palette.weak_text);
  if (!miss.hits.empty()) {
    WrapRow row;
    const char* lead = "Closest capabilities:";
    row.next(text_width(lead, Family::Proportional, kBodyText));
    label(lead, Family::Proportional, kBodyText, palette.weak_text, false);
    for (std::size_t i = 0; i < miss.hits.size(); ++i) {
      const SearchHit& hit = miss.hits[i];
      // Hits can come from different models, so each link names its model.
      const std::string text = hit.name + " (" + hit.model_display + ")";
      row.next(text_width(text, Family::Proportional, kBodyText));
      // The index keeps two links with the same text apart.
      ImGui::PushID(static_cast<int>(i));
      if (link(text, palette.accent, Family::Proportional, kBodyText, true)) opened = ModelCapability{hit.model_id, hit.key};
      ImGui::PopID();
    }
  }
  return opened;
}

// The reading of the question that led to this page (`shown`: the question's
// own reading or the one of an alternative the user chose) and the other
// readings `offering` lists; another reading the user picked, if any.
std::optional<ModelCapability> reading_card(const CapabilityPage& page, const AskView& offering, const AskView& shown,
                                          const Palette& palette) {
  std::optional<ModelCapability> chosen;
  PageCard card("reading", palette);
  WrapRow row;
  row.next(text_width("Read as:", Family::Bold, kBodyText));
  label("Read as:", Family::Bold, kBodyText, ImGui::GetColorU32(ImGuiCol_Text), false);
  row.next(text_width(page.name, Family::Bold, kBodyText));
  label(page.name, Family::Bold, kBodyText, palette.accent);
  // Marks a reading the user picked, as opposed to the one the question was given first.
  if (shown.chosen) {
    row.next(text_width("(your choice)", Family::Proportional, kBodyText));
    label("(your choice)", Family::Proportional, kBodyText, palette.weak_text, false);
  }
  slanted_label(question_echo(shown.question), Family::Proportional, kBodyText, palette.weak_text);
  // An answered question shows no message here, even if the view carries one.
  if (!shown.answered && !shown.message.empty())
    label(page_message(shown.message, page.key, page.name), Family::Proportional, kBodyText, palette.bad);
  if (!shown.inputs.empty()) {
    std::string read = "Read from the question: ";
    for (std::size_t i = 0; i < shown.inputs.size(); ++i) {
      // Works on a copy: an input whose name matches a form row's symbol is restated in that row's
      // terms, and one without a row is shown as it was read.
      ReadInput in = shown.inputs[i];
      for (const auto& row : page.form.rows)
        if (row.symbol == in.name) in = in_form_terms(shown.inputs[i], row);
      if (i > 0) read += ", ";
      // Name v, value 3 and unit m/s read "v = 3 m/s"; without a unit the text ends after the
      // value.
      read += in.name + " = " + in.value + (in.unit.empty() ? "" : " " + in.unit);
    }
    label(read + ".", Family::Proportional, kBodyText, palette.weak_text);
  }
  if (!shown.notes.empty()) {
    std::string notes;
    for (const std::string& note : shown.notes) notes += (notes.empty() ? "" : "; ") + note;
    label(notes + ".", Family::Proportional, kBodyText, palette.weak_text);
  }
  // These point into `offering`, which the caller keeps alive for the whole call.
  std::vector<const SearchHit*> others;
  const std::string_view model_id = page.model->id;
  // The first reading leads, then the alternatives, leaving out the one this page shows. After the
  // user switches to an alternative, the first reading therefore appears here as the way back.
  if (!hit_matches(offering.hit, model_id, page.key)) others.push_back(&offering.hit);
  for (const auto& alt : offering.alternatives)
    if (!hit_matches(alt, model_id, page.key)) others.push_back(&alt);
  if (!others.empty()) {
    WrapRow links;
    links.next(text_width("Or read as:", Family::Proportional, kBodyText));
    label("Or read as:", Family::Proportional, kBodyText, palette.weak_text, false);
    for (std::size_t i = 0; i < others.size(); ++i) {
      const SearchHit& hit = *others[i];
      // The model is named only when the link leads out of the current one.
      std::string text = hit.model_id == model_id ? hit.name : hit.name + " (" + hit.model_display + ")";
      links.next(text_width(text, Family::Proportional, kBodyText));
      ImGui::PushID(static_cast<int>(i));
      if (link(text, palette.accent, Family::Proportional, kBodyText, true)) chosen = ModelCapability{hit.model_id, hit.key};
      ImGui::PopID();
    }
  }
  return chosen;
}

// Scrolls so that the answer card, which starts at the cursor, shows its
// heading and first row; an answer already in view stays where it is.
void reveal_answer_start() {
  constexpr float kHeadingAndFirstRow = 110.0f;
  const float top = ImGui::GetCursorScreenPos().y;
  const float window_top = ImGui::GetWindowPos().y;
  const float window_bottom = window_top + ImGui::GetWindowHeight();
  // Both the top edge and the 110 points below it must be visible. In a window from 100 to 700, a
  // card at 580 ends at 690 and stays put; one at 600 would reach 710 and scrolls.
  if (top >= window_top && top + kHeadingAndFirstRow <= window_bottom) return;
  // The ratio places the cursor's position a tenth of the way down the window, leaving some of the
  // form visible above the answer.
  ImGui::SetScrollHereY(0.1f);
}

// Without capability data (`page.cap` is null) the card ends after the topic line and the name.
void description_card(const CapabilityPage& page, const Palette& palette) {
  PageCard card("description", palette);
  const std::string_view model_id = page.model->id;
  std::string display = model_display_name(model_id);
  label(qv::utf8_upper(display + " · " + page.topic), Family::Bold, 11.5f, palette.weak_text);
  label(page.name, Family::Bold, 24);
  if (page.cap == nullptr) return;
  const CapData& cap = *page.cap;
  const UiFonts& fonts = ui_fonts();
  const MathFonts math = fonts.math_fonts();
  if (!cap.eq.empty() || cap.math) {
    vspace(4);
    Card box("equation", palette.sunken, palette.border, ImVec2(14, 10), 8);
    std::vector<EquationTextRun> runs;
    for (const auto& run : cap.eq) runs.push_back(EquationTextRun{run.text, run.flag});
    // The tree is null when the capability has only text runs; both forms are handed over, so the
    // view has the runs as well as the tree.
    equation_view(cap.math ? &*cap.math : nullptr, runs, palette.text, math, fonts.proportional);
  }
  if (!cap.purpose.empty()) {
    vspace(4);
    label(cap.purpose, Family::Proportional, kBodyText);
  }
  if (!cap.conditions.empty()) {
    vspace(4);
    section_heading(palette.weak_text, "Holds when");
    for (std::size_t i = 0; i < cap.conditions.size(); ++i) {
      const qv::JsonValue* tree = nullptr;
      // A condition is typeset only when its tree exists, is not a JSON null and validate_math
      // reports nothing against it. `cond_math` may be shorter than `conditions`, hence the index
      // check first. Otherwise the tree stays null and the row has just the text.
      if (i < cap.cond_math.size() && cap.cond_math[i] && !cap.cond_math[i]->is_null() &&
          !validate_math(*cap.cond_math[i]))
        tree = &*cap.cond_math[i];
      ImGui::PushID(static_cast<int>(i));
      condition_row(palette.text, palette.accent, tree, cap.conditions[i], math);
      ImGui::PopID();
    }
  }
}

// The figures; the scale at which they are shown, none without one drawn.
std::optional<float> figures_section(const CapabilityPage& page, const Palette& palette) {
  std::optional<float> shown_scale;
  if (page.figures.empty()) {
    // An absent figure is mentioned only once a solved outcome is in and no computation is
    // running; before that, it may still be on its way.
    if (page.outcome && page.outcome->solved && !page.computing)
      label("No figure is drawn for these inputs.", Family::Proportional, kBodyText, palette.weak_text);
    return shown_scale;
  }
  section_heading(palette.weak_text, "Figures for these inputs");
  // Two figures share a row from 900 points of width; below that they are stacked.
  const std::size_t n = ImGui::GetContentRegionAvail().x >= 900 ? 2 : 1;
  for (std::size_t start = 0; start < page.figures.size(); start += n) {
    ImGui::PushID(static_cast<int>(start));
    if (ImGui::BeginTable("figures", static_cast<int>(n), ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoSavedSettings)) {
      ImGui::TableNextRow();
      for (std::size_t k = 0; k < n && start + k < page.figures.size(); ++k) {
        begin_cell(static_cast<int>(k));
        ImGui::PushID(static_cast<int>(k));
        const std::optional<float> scale = figure_card(page.figures[start + k], palette);
        // The first figure that has an image sets the scale, and later ones do not change it.
        if (!shown_scale) shown_scale = scale;
        ImGui::PopID();
      }
      ImGui::EndTable();
    }
    ImGui::PopID();
    vspace(8);
  }
  return shown_scale;
}

// The current page must be a capability, since the pointer is used unchecked. The cards are drawn
// first and only collect what the user asked for; reset, compute and a change of reading are
// carried out at the end, when nothing more is drawn from the page.
void capability_page(App& app, const Palette& palette) {
  CapabilityPage& page = *app.capability();
  std::optional<AskView> reading = app.ask_view;
  std::optional<std::string> focus = std::move(app.focus_input);
  // Moving from an optional leaves it engaged, so it has to be cleared here. Otherwise the request
  // would return in the next frame and take the focus again.
  app.focus_input.reset();
  std::optional<ModelCapability> chosen;
  const std::string_view model_id = page.model->id;
  // The reading card belongs to the capability the question led to; a page opened in another way
  // does not get it.
  if (app.asked && app.asked->first == model_id && app.asked->second == page.key && reading) {
    const std::optional<AskView>& picked = app.chosen_reading;
    // The user's pick counts only while its own page is shown. The card then describes the pick,
    // while the links still come from the question's original view.
    const bool picked_here = picked && hit_matches(picked->hit, model_id, page.key);
    if (picked_here || hit_matches(reading->hit, model_id, page.key)) {
      chosen = reading_card(page, *reading, picked_here ? *picked : *reading, palette);
      vspace(10);
    }
  }
  description_card(page, palette);
  vspace(10);
  FormRequests requests;
  requests.fields = &app.fields;
  {
    PageCard card("form", palette);
    form_card(page.form, page.doubted, page.computing, form_help(page), palette, focus, requests);
  }
  vspace(10);
  if (page.outcome) {
    // The flag waits for the computation to finish and is cleared on use, so the page scrolls once
    // and does not fight the user's own scrolling in later frames.
    if (page.reveal_answer && !page.computing) {
      reveal_answer_start();
      page.reveal_answer = false;
    }
    {
      PageCard card("outcome", palette);
      const std::string_view note = answer_inputs_note(page);
      // The note is in the plain weak colour while computing, and in the warning colour once no
      // computation is running.
      if (!note.empty()) label(note, Family::Proportional, kBodyText, page.computing ? palette.weak_text : palette.bad);
      outcome_card(*page.outcome, page_message(page.outcome->message, page.key, page.name), palette);
    }
    vspace(10);
    if (page.outcome->solved && page.outcome->explanation) {
      {
        PageCard card("explanation", palette);
        label("What this means", Family::Bold, 17);
        label(*page.outcome->explanation, Family::Proportional, kBodyText);
      }
      vspace(10);
    }
  }
  const std::optional<float> figure_scale = figures_section(page, palette);
  // Runs after the figures are drawn, as the scale is known only then; a page without a drawn
  // image asks for no refit.
  if (figure_scale) fit_figures(app, *figure_scale);
  // Reset puts the example's value and unit back in each row and restores the example's target
  // before marking the form as filled from the worked example.
  if (requests.reset) {
    for (auto& row : page.form.rows) {
      row.value = row.example_value;
      row.unit = row.example_unit;
    }
    page.form.target = page.form.example_target;
    mark_filled(page.form, CapabilityForm::Source::WorkedExample);
    page.doubted.clear();  // of the question's values, which the worked example replaced
  }
  // Reset takes precedence when both were raised in one frame, and computes the restored example
  // at once. The rows must be restored before this call.
  if (requests.reset) start_compute(app);
  else if (requests.compute) compute_pressed(app);
  // Comes last because it can move the app to another capability, while `page` and `model_id`
  // refer to the current one.
  if (chosen) choose_reading(app, chosen->first, chosen->second);
}

}  // namespace

void section_heading(ImU32 colour, std::string_view text) {
  label(qv::utf8_upper(text), Family::Bold, 11.5f, colour);
}

void centre_page(App& app, float width, const Palette& palette) {
  (void)width;  // the caller's group already has the column's width
  if (app.ask_miss) {
    // A copy, so the notice's data stays valid while the calls below change the app's state.
    AskMiss miss = *app.ask_miss;
    std::optional<ModelCapability> opened = notice_card(app, miss, palette);
    vspace(10);
    // Hits offered as readings of the question go through the choice of a reading, which gets the
    // miss as well. Any other hit is opened as an ordinary page, and the notice is dismissed
    // first.
    if (opened && miss.offered) {
      choose_offered_reading(app, miss, opened->first, opened->second);
    } else if (opened) {
      app.ask_miss.reset();
      open_capability(app, opened->first, opened->second, true);
    }
  }
  // The page is looked up after the notice has acted, so a page already opened there is drawn in
  // this same frame.
  switch (app.page.kind) {
    case PageKind::Home: model_overview(app, palette, program_model_id()); break;
    case PageKind::Model: model_overview(app, palette, app.page.model_id); break;
    case PageKind::Capability: capability_page(app, palette); break;
  }
  vspace(24);
}

}  // namespace torvyn
