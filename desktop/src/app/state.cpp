// The application state: opening capabilities, numbering computations and
// applying the workers' results.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "app/rules.h"
#include "threads/threads.h"
#include "app/ui_handle.h"
#include "compute/figures.h"
#include "search/hits.h"
#include "text/text_util.h"

namespace torvyn {
namespace {

ImU32 rgb(unsigned hex) { return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 0xFF); }

// The model table entry and its position, by id.
const ModelEntry* find_model(std::string_view id, std::size_t* position = nullptr) {
  std::optional<std::size_t> at = model_position(id);
  if (!at) return nullptr;
  if (position) *position = *at;
  return &model_table()[*at];
}


}  // namespace

Palette palette_for(bool dark) {
  if (dark)
    return Palette{rgb(0x121117), rgb(0x17161d), rgb(0x1d1c25), rgb(0x302e3b), rgb(0xe8e6ef),
                   rgb(0xa09dac), rgb(0xff5c93), rgb(0x3dd69b), rgb(0xff8a7a), rgb(0x14131a)};
  return Palette{rgb(0xf5f4f8), rgb(0xeeecf3), rgb(0xffffff), rgb(0xe0dee8), rgb(0x1d1b26),
                 rgb(0x6b6878), rgb(0xe0306f), rgb(0x128a5e), rgb(0xb43a2a), rgb(0xfaf9fc)};
}

App make_app(bool dark) {
  App app(ResultChannel::open());
  app.dark = dark;
  return app;
}

bool shows_capability(const App& app, std::string_view model_id, std::string_view key) {
  const CapabilityPage* page = app.page.kind == PageKind::Capability ? app.page.capability.get() : nullptr;
  return page != nullptr && page->model != nullptr && page->model->id == model_id && page->key == key;
}

void open_capability(App& app, std::string_view model_id, std::string_view key, bool compute_now) {
  std::size_t position = 0;
  const ModelEntry* model = find_model(model_id, &position);
  if (model == nullptr || model->id != kModelId) return;
  std::optional<CapabilityForm> form = capability_form(key);
  if (!form) return;
  auto page = std::make_unique<CapabilityPage>();
  page->key = std::string(key);
  const auto& caps = model_document(position).caps;
  if (auto found = caps.find(page->key); found != caps.end()) {
    page->cap = &found->second;
    page->name = found->second.name;
  } else {
    page->name = page->key;
    std::replace(page->name.begin(), page->name.end(), '_', ' ');
  }
  const IndexTopic* topic = catalogue_topic(model->id, key);
  page->topic = topic ? topic->name : std::string();
  page->form = std::move(*form);
  page->model = model;
  page->figures_dark = app.dark;
  page->opened_after = app.request_number;
  app.page = Page{PageKind::Capability, model->id, std::move(page)};
  app.reveal = ModelCapability{model->id, std::string(key)};
  app.asked.reset();
  app.scroll_to_top = true;
  if (compute_now) start_compute(app);
}

namespace {

// Numbers a computation of `job` and starts its worker; a request that waited is passed over.
void start_job(App& app, CapabilityPage& page, ComputeJob job) {
  const std::uint64_t number = ++app.request_number;
  page.computing = true;
  page.waiting.reset();
  page.started_inputs = form_inputs(job);
  // A thread that cannot be started leaves the page computing until a later result.
  spawn_detached([model = page.model, job = std::move(job), number, dark = app.dark, scale = app.figure_scale,
                  sender = app.result_sender, compute = app.compute]() mutable {
    compute_worker_with(compute, *model, std::move(job), number, dark, scale, std::move(sender),
                        [] { UiHandle{}.request_repaint(); });
  });
}

}  // namespace

void start_compute(App& app) {
  CapabilityPage* page = app.capability();
  if (page == nullptr) return;
  start_job(app, *page, ComputeJob(page->form));
}

void compute_pressed(App& app) {
  CapabilityPage* page = app.capability();
  if (page == nullptr) return;
  page->reveal_answer = true;
  if (page->computing) {
    page->waiting = ComputeJob(page->form);
    return;
  }
  start_compute(app);
}

std::string_view answer_inputs_note(const CapabilityPage& page) {
  if (!page.outcome || !page.shown_inputs || holds_inputs(page.form, *page.shown_inputs)) return {};
  if (page.computing) return "Computing the new inputs…";
  return "This answer is for the inputs before your edits: press Compute for these.";
}

bool form_computed(const CapabilityPage& page) {
  if (page.waiting) return holds_inputs(page.form, form_inputs(*page.waiting));
  return page.started_inputs && holds_inputs(page.form, *page.started_inputs);
}

namespace {

// The inputs a procedure's form still needs from the user, and those it holds.
struct FormFill {
  std::size_t filled = 0;
  std::size_t missing = 0;  // required and empty
};

FormFill form_fill(const CapabilityForm& form) {
  FormFill fill;
  for (const FormRow& row : form.rows) {
    if (form.target && row.symbol == *form.target) continue;
    const bool empty = qv::trim_white_space(row.value).empty();
    fill.filled += empty ? 0 : 1;
    fill.missing += empty && row.required ? 1 : 0;
  }
  return fill;
}

// The help line of a form that waits for the user's values.
std::string waiting_help(const CapabilityForm& form, const FormFill& fill) {
  const bool one = fill.missing == 1;
  const std::string_view inputs = one ? "the empty input" : "the empty inputs";
  const bool as_read = form.source == CapabilityForm::Source::Question && !edited_since_filled(form);
  if (as_read && fill.filled == 0)
    return one ? "Fill in the empty input (no value of your question was placed in it), then press Compute."
               : "Fill in the inputs (no value of your question was placed in them), then press Compute.";
  if (as_read)
    return qv::concat({"Fill in ", inputs, " (the others hold the values read from your question), then press Compute."});
  return qv::concat({"Fill in ", inputs, ", then press Compute."});
}

}  // namespace

std::string form_help(const CapabilityPage& page) {
  const CapabilityForm& form = page.form;
  const bool edited = edited_since_filled(form);
  const std::string_view whose = edited ? "Your values"
                                 : form.source == CapabilityForm::Source::Question ? "The values read from your question"
                                                                                   : "The worked example's values";
  if (page.computing && form_computed(page)) return qv::concat({whose, " are being computed…"});
  const bool answer_of_these = page.outcome && !page.computing && page.shown_inputs && holds_inputs(form, *page.shown_inputs);
  if (answer_of_these && page.outcome->solved)
    return qv::concat({whose, " are computed below; change any of them, then press Compute."});
  if (answer_of_these) {
    const std::string why = first_sentence(page_message(page.outcome->message, page.key, page.name));
    // A reason that says what to do already is not told twice.
    const bool says_what_to_do = why.find("press Compute") != std::string::npos;
    return qv::concat({"Not computed: ", why, says_what_to_do ? "" : " Change the inputs, then press Compute."});
  }
  const FormFill fill = form_fill(form);
  if (fill.missing > 0) return waiting_help(form, fill);
  if (page.outcome) return "The inputs changed since the answer below: press Compute for these.";
  return qv::concat({whose, " are not computed yet: press Compute."});
}

void apply_start_options(App& app, const StartOptions& options) {
  if (options.ask) {
    app.question_text = *options.ask;
    ask_question(app);
    return;
  }
  if (!options.open) return;
  const std::string& open = *options.open;
  const std::size_t slash = open.find('/');
  const std::string_view model_part = std::string_view(open).substr(0, slash);
  const std::string_view key = slash == std::string::npos ? std::string_view() : std::string_view(open).substr(slash + 1);
  if (model_part != kModelId) return;
  if (!key.empty()) {
    open_capability(app, model_part, key, true);
  } else if (const ModelEntry* model = find_model(model_part)) {
    app.page = Page::model(model->id);
  }
}

std::vector<FigureTexture> figure_textures(std::vector<FigureView> views) {
  std::vector<FigureTexture> out;
  out.reserve(views.size());
  for (auto& view : views) {
    std::shared_ptr<Texture> texture;
    if (view.image) texture = std::make_shared<Texture>(*view.image, "fig-" + view.slug);
    out.push_back(FigureTexture{std::move(texture), std::move(view)});
  }
  return out;
}

namespace {

// Draws the page's figures again on a worker; false when no thread could start.
bool start_figure_worker(const App& app, const CapabilityPage& page) {
  std::vector<FigureView> views;
  for (const auto& figure : page.figures) views.push_back(figure.figure);
  return spawn_detached([views = std::move(views), number = page.shown_number, dark = app.dark,
                         scale = app.figure_scale, sender = app.result_sender]() mutable {
    figure_worker(std::move(views), number, dark, scale, std::move(sender), [] { UiHandle{}.request_repaint(); });
  });
}

// Drawn at a scale this far from the one shown, a figure is drawn again.
constexpr float kScaleTolerance = 0.1f;

bool drawn_at(const FigureView& view, float scale) {
  return !view.image || std::abs(view.image->scale - scale) <= kScaleTolerance * scale;
}

}  // namespace

void redraw_figures(App& app) {
  CapabilityPage* page = app.capability();
  if (page == nullptr || page->figures.empty() || page->figures_dark == app.dark) return;
  // A thread that cannot be started leaves the figures drawn for the old theme.
  if (start_figure_worker(app, *page)) page->refiguring = true;
}

void fit_figures(App& app, float shown_scale) {
  constexpr float kSmallest = 0.5f, kLargest = 4.0f;
  app.figure_scale = std::clamp(shown_scale, kSmallest, kLargest);
  CapabilityPage* page = app.capability();
  if (page == nullptr || page->refiguring) return;
  bool fits = true;
  for (const auto& figure : page->figures) fits = fits && drawn_at(figure.figure, app.figure_scale);
  // A thread that cannot be started leaves the figures as they are drawn.
  if (!fits && start_figure_worker(app, *page)) page->refiguring = true;
}

void drain_results(App& app) {
  const bool on_capability = app.page.kind == PageKind::Capability;
  const std::uint64_t latest = app.request_number;
  bool took_result = false;
  while (auto message = app.result_receiver.try_receive()) {
    if (!on_capability) continue;  // released unread
    CapabilityPage& page = *app.page.capability;
    // A computation still running when this page opened belongs to the page before.
    if (latest <= page.opened_after) continue;
    if (auto* refigured = std::get_if<Refigured>(&*message)) {
      page.refiguring = false;  // the page's one figure worker has ended
      // Only figures of the result on the page, and only for the theme shown
      // now (a redraw for a theme switched away from again is stale).
      if (refigured->request_number != page.shown_number || refigured->dark != app.dark) continue;
      page.figures = figure_textures(std::move(refigured->figures));
      page.figures_dark = refigured->dark;
      continue;
    }
    auto& computed = std::get<Computed>(*message);
    if (computed.request_number != latest) continue;
    took_result = true;
    page.computing = false;
    page.shown_number = computed.request_number;
    page.shown_inputs = std::move(computed.inputs);
    page.outcome = std::move(computed.outcome);
    page.request = std::move(computed.request);
    page.figures = figure_textures(std::move(computed.figures));
    page.figures_dark = computed.dark;
  }
  if (!took_result) return;
  // The request that waited for this result is computed now.
  CapabilityPage& page = *app.page.capability;
  if (page.waiting) start_job(app, page, std::move(*page.waiting));
  // A result whose computation started before a theme switch comes drawn for the old theme.
  redraw_figures(app);
}

}  // namespace torvyn
