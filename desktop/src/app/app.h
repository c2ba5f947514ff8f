#pragma once
// The whole state of the desktop program between frames, owned by the UI thread.
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/fields.h"
#include "app/textures.h"
#include "cli.h"
#include "search/ask.h"
#include "compute/compute.h"
#include "data/catalogue.h"
#include "data/form.h"
#include "data/model_document.h"

namespace torvyn {

// The ten colours of the interface in the current theme.
struct Palette {
  ImU32 background, panel, card, border, text, weak_text, accent, good, bad, sunken;
};
Palette palette_for(bool dark);

// One figure of the page with the texture made from its image.
struct FigureTexture {
  std::shared_ptr<Texture> texture;  // none without an image
  FigureView figure;
};

struct CapabilityPage {
  std::string key;
  std::string name;
  std::string topic;
  CapabilityForm form;
  std::vector<FigureTexture> figures;
  std::optional<ComputeOutcome> outcome;
  std::optional<std::string> request;
  const ModelEntry* model = nullptr;
  const CapData* cap = nullptr;
  // The inputs the shown outcome was computed for, and those of the latest
  // computation started.
  std::optional<FormInputs> shown_inputs;
  std::optional<FormInputs> started_inputs;
  // Compute asked for while a computation of the page runs: started when
  // that one's result arrives. A later ask replaces it.
  std::optional<ComputeJob> waiting;
  bool figures_dark = false;
  bool computing = false;
  // The number of the computation whose result (outcome and figures) the page
  // shows; 0 before the first. A redraw of the figures carries it.
  std::uint64_t shown_number = 0;
  bool reveal_answer = false;  // Compute was pressed: bring its answer into view once it arrives
  bool refiguring = false;     // a worker draws the figures again at the size they are shown
  // Values the question offered for inputs of this page that its reading did
  // not place, each said under its empty field.
  std::vector<ReadDoubt> doubted;
  // The application's computation number when the page opened: results of
  // that number or older belong to an earlier page.
  std::uint64_t opened_after = 0;
};

enum class PageKind { Home, Model, Capability };

struct Page {
  PageKind kind = PageKind::Home;
  std::string_view model_id;                   // of a model page
  std::unique_ptr<CapabilityPage> capability;  // of a capability page

  static Page home() { return Page{}; }
  static Page model(std::string_view id) { return Page{PageKind::Model, id, nullptr}; }
};

// A capability of a model: (model id, capability key).
using ModelCapability = std::pair<std::string_view, std::string>;

struct App {
  explicit App(std::pair<ResultSender, ResultChannel::Receiver> channel)
      : result_sender(std::move(channel.first)), result_receiver(std::move(channel.second)) {}

  Page page;
  ResultSender result_sender;
  ResultChannel::Receiver result_receiver;
  std::string search_text;
  std::string question_text;
  std::optional<AskView> ask_view;
  // The question read as the alternative the user chose, shown on its page;
  // the question's own reading keeps offering the others.
  std::optional<AskView> chosen_reading;
  std::optional<AskMiss> ask_miss;
  std::optional<std::string> focus_input;
  std::optional<ModelCapability> asked;
  std::optional<ModelCapability> reveal;
  FieldKeys fields;
  std::size_t selected_hit = 0;
  std::uint64_t request_number = 0;
  ComputeStep compute = compute_capability;  // what the workers compute
  // The figures' pixels per point at the size the page shows them; a new
  // result's figures are drawn so.
  float figure_scale = 2.0f;
  bool dark = true;
  bool focus_search = false;
  bool about_open = false;
  bool scroll_to_top = false;

  CapabilityPage* capability() { return page.kind == PageKind::Capability ? page.capability.get() : nullptr; }
};

// A fresh state with its result channel; the theme is given, nothing is opened.
App make_app(bool dark);

// True when the page on screen is that capability's.
bool shows_capability(const App& app, std::string_view model_id, std::string_view key);
// Opens a capability page with the worked example; nothing for a model or key the program does not carry.
void open_capability(App& app, std::string_view model_id, std::string_view key, bool compute_now);
// Reads the question typed in the search field and shows its reading.
void ask_question(App& app);
// Opens capability `key` of `model_id` with the question's own reading, or
// with the question read as it when it is another capability.
void apply_ask_outcome(App& app, std::string_view model_id, std::string_view key);
// Opens a reading the user chose from those offered: the question read again
// as that capability shows that reading's values and outcome, and only a
// solved reading computes.
void choose_reading(App& app, std::string_view model_id, std::string_view key);
// Opens one of the readings an ambiguous question named no capability for.
void choose_offered_reading(App& app, const AskMiss& miss, std::string_view model_id, std::string_view key);
// Numbers a new computation of the open capability page and starts its worker.
void start_compute(App& app);
// Compute pressed, or Enter: starts a computation when none of the page runs;
// otherwise the form waits, as it is now, for the running one to end, so the
// latest press is computed and none is lost.
void compute_pressed(App& app);
// What the page says of its answer while the form holds other inputs: that
// the new ones are computing, or that the answer is of the inputs before the
// edits; empty while the answer is of the form's inputs.
std::string_view answer_inputs_note(const CapabilityPage& page);
// True when the latest computation started, or the one waiting to start, is
// of the form's inputs as they are: the form asks for nothing to be computed.
bool form_computed(const CapabilityPage& page);
// The help line of a procedure's form, from what is true of it now: its
// inputs computed below, not computed (and why), being computed, waiting for
// the user's values, or changed since the answer below; and whose values it
// holds (a worked example's, the question's, the user's).
std::string form_help(const CapabilityPage& page);
// Redraws the page's figures for the current theme on a worker when they were
// drawn for the other one; the redraw belongs to the result they came with.
void redraw_figures(App& app);
// Records the scale at which the page shows its figures now and, when they
// were drawn at another (the window or the side panel changed size), draws
// them again at it on a worker, one at a time.
void fit_figures(App& app, float shown_scale);
// Applies `--ask` or `--open` to a new state.
void apply_start_options(App& app, const StartOptions& options);

// Takes every waiting worker message and applies those of the latest computation.
void drain_results(App& app);
std::vector<FigureTexture> figure_textures(std::vector<FigureView> views);

}  // namespace torvyn
