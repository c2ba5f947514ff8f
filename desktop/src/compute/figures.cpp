/*
 * Turns a compute request text into drawn figures and redraws them later from their kept SVG. The
 * first pass parses the request, adds the thread's last solve when its key matches, asks the
 * planner for figures, passes them through a JSON list and rasterises each. The later pass needs
 * neither request nor planner, only the views it is given, and delivers them through the result
 * channel.
 */
#include "compute/figures.h"

#include <charconv>
#include <cmath>

#include "compute/figure_planner.h"
#include "compute/request_read.h"
#include "figures/cache_key.h"
#include "json/read.h"
#include "json/write.h"

namespace torvyn {

namespace {

// At most this many named inputs reach the planner.
constexpr std::size_t kMaxFigureInputs = 64;

std::string figure_list_text(const std::vector<PlannedFigure>& figures) {
  qv::JsonArray list;
  for (const PlannedFigure& figure : figures) {
    qv::JsonObject object;
    object.set("slug", qv::JsonValue::text(figure.slug));
    object.set("title", qv::JsonValue::text(figure.title));
    object.set("svg", qv::JsonValue::text(figure.svg));
    object.set("caption", qv::JsonValue::text(figure.caption));
    list.push_back(qv::JsonValue::object(std::move(object)));
  }
  return qv::json_write(qv::JsonValue::array(std::move(list)));
}

// A failed rendering becomes a null image, so the view keeps its texts and its SVG for another
// try.
std::shared_ptr<const FigureImage> draw(std::string_view svg, bool dark, float scale) {
  auto image = render_figure(svg, dark, scale);
  if (!image) return nullptr;
  return std::make_shared<const FigureImage>(std::move(*image));
}

}  // namespace

// Takes whole numbers only: "+250" gives 250, while "-1", "2.5" and "1e3" give none.
std::optional<std::uint64_t> request_budget(const qv::JsonValue& request) {
  const qv::JsonValue* budget = request.find("budget");
  const std::string* text = budget ? budget->number_text() : nullptr;
  if (!text) return std::nullopt;
  std::string_view digits = *text;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits alone can still overflow: 18446744073709551616, one past the 64-bit maximum, gives none
  // instead of a wrapped value.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<double> request_ms(const qv::JsonValue& request) {
  const qv::JsonValue* ms = request.find("ms");
  const auto value = ms ? ms->as_double() : std::nullopt;
  // Zero and negative times count as absent, just like a missing member.
  if (!value || !std::isfinite(*value) || !(*value > 0.0)) return std::nullopt;
  return value;
}

std::vector<FigureView> compute_figures(ModelAccessor model, std::string_view request_text, bool dark, float scale) {
  const qv::pack::Pack& pack = model();
  const qv::JsonReadResult read = qv::json_read(request_text);
  if (!read.ok()) return {};
  const qv::JsonValue& request = read.value;

  std::optional<std::pair<qv::SolveResponse, std::uint64_t>> prior;
  const auto& cache = last_solve_cache();
  // The cache belongs to the thread, so a solve is found only when this runs on the thread that
  // solved the request. Otherwise the planner gets no prior.
  if (cache && cache->key == qv::request_cache_key(request)) {
    // Cloned, so the cached solve stays whole when prior is moved into the planner.
    prior.emplace(qv::clone_solve_response(cache->response), cache->work_steps);
  }
  const std::string* target = text_member(request, "target");
  const std::vector<PlannedFigure> planned =
      plan_figures(pack, text_or_empty(request, "key"), request_inputs(request, kMaxFigureInputs),
                   target ? std::optional<std::string>(*target) : std::nullopt, request_budget(request),
                   request_ms(request), std::move(prior));

  // The figures travel as a figure list text, as any client of the planner reads them.
  const qv::JsonReadResult list = qv::json_read(figure_list_text(planned));
  if (!list.ok() || !list.value.as_array()) return {};
  std::vector<FigureView> views;
  for (const qv::JsonValue& element : *list.value.as_array()) {
    // Filled by position: caption comes before svg here, unlike in PlannedFigure.
    FigureView view{text_or_empty(element, "slug"), text_or_empty(element, "title"),
                    text_or_empty(element, "caption"), text_or_empty(element, "svg"), nullptr};
    view.image = draw(view.svg, dark, scale);
    views.push_back(std::move(view));
  }
  return views;
}

void figure_worker(std::vector<FigureView> views, std::uint64_t request_number, bool dark, float scale,
                   ResultSender sender, std::function<void()> repaint) {
  // A failed redraw replaces the old image with null.
  for (FigureView& view : views) view.image = draw(view.svg, dark, scale);
  sender.send(ComputeMessage{Refigured{std::move(views), request_number, dark}});
  // Comes after the send, so the message is already in the channel when the repaint is asked for.
  if (repaint) repaint();
}

}  // namespace torvyn
