#pragma once
// TEMPORARY STAND-IN for the desktop services (documents, forms, compute and
// figure workers, self-test) that are being written on another branch. It
// holds the least the interface needs to build and run; delete this file once
// the real modules are merged and include theirs instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "app/channel.h"
#include "app/ui_handle.h"
#include "json/value.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace torvyn {

struct EquationRun {
  std::string text;
  std::uint8_t flag = 0;
};
struct Output {
  std::string symbol, meaning, unit;
};
struct ExampleValue {
  std::string value, unit;
};
struct CapData {
  std::string name, kind, purpose;
  std::vector<EquationRun> eq;
  std::optional<qv::JsonValue> math;
  std::vector<qv::JsonValue> conditions;
  std::vector<std::optional<qv::JsonValue>> cond_math;
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  std::unordered_map<std::string, ExampleValue> example;
};
struct Explain {
  std::optional<std::string> standard, short_text;
};
struct ModelDocument {
  std::string id, dist, display, version;
  std::unordered_map<std::string, CapData> caps;
  std::unordered_map<std::string, Explain> explain;
};
struct ModelEntry {
  std::string_view id;
  const qv::pack::Pack& (*model)();
  std::string_view document;
};
inline const std::vector<ModelEntry>& model_table() {
  static const std::vector<ModelEntry> table{{"transportation", &transport::model_accessor, ""}};
  return table;
}
inline const ModelDocument& model_document(std::size_t) {
  static const ModelDocument empty;
  return empty;
}

struct CapTriple {
  std::string key, name, kind;
};
struct IndexTopic {
  std::string name;
  std::vector<CapTriple> caps;
};
struct IndexModel {
  std::string id, display, field, summary, version;
  std::vector<IndexTopic> topics;
};
inline const std::vector<IndexModel>& load_catalog() {
  static const std::vector<IndexModel> catalog = [] {
    IndexModel m{"transportation", "Transportation", "Engineering", "", "1.0.3", {}};
    for (const auto& p : transport::model_accessor().procedures) {
      if (m.topics.empty() || m.topics.back().name != p.topic) m.topics.push_back(IndexTopic{p.topic, {}});
      m.topics.back().caps.push_back(CapTriple{p.key, p.name, "procedure"});
    }
    return std::vector<IndexModel>{m};
  }();
  return catalog;
}

struct FormRow {
  std::string symbol, label, kind_unit, type;
  std::vector<std::string> choices;
  std::string value, unit, example_value, example_unit;
  bool required = false;
};
struct CapabilityForm {
  std::string key;
  std::vector<FormRow> rows;
  std::optional<std::string> target, example_target;
  std::string model_id;
  bool is_relation = false;
};
inline std::optional<CapabilityForm> capability_form(std::string_view key) {
  const auto& pack = transport::model_accessor();
  for (const auto& p : pack.procedures) {
    if (p.key != key) continue;
    CapabilityForm form{std::string(key), {}, std::nullopt, std::nullopt, "transportation", false};
    for (const auto& in : p.inputs) {
      auto kind = pack.kinds.find(in.kind);
      std::string unit = kind == pack.kinds.end() ? "" : kind->second.unit;
      form.rows.push_back(FormRow{in.symbol, in.meaning, unit, in.type.empty() ? "number" : in.type, in.choices, "",
                                  unit, "", unit, in.required});
    }
    return form;
  }
  return std::nullopt;
}

struct ResultRow {
  std::string name, meaning, display_text, full_text, unit;
};
struct ComputeOutcome {
  std::string outcome, message;
  std::vector<ResultRow> rows;
  std::string title;
  std::vector<std::string> assumptions;
  std::optional<std::string> explanation;
  double elapsed_ms = 0;
  bool solved = false;
};
struct RgbaImage {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};
struct FigureView {
  std::string slug, title, caption, svg;
  std::shared_ptr<const RgbaImage> image;
};
struct Computed {
  ComputeOutcome outcome;
  std::string request;
  std::vector<FigureView> figures;
  std::uint64_t request_number = 0;
  bool dark = false;
};
struct Refigured {
  std::vector<FigureView> figures;
  std::uint64_t request_number = 0;
  bool dark = false;
};
using ComputeMessage = std::variant<Computed, Refigured>;
using ResultSender = ChannelSender<ComputeMessage>;
using ResultReceiver = ChannelReceiver<ComputeMessage>;

struct ComputeJob {
  ResultSender sender;
  CapabilityForm form;
  const ModelEntry* model = nullptr;
  UiHandle ui;
  std::uint64_t request_number = 0;
  bool dark = false;
};
inline void compute_worker(ComputeJob job) {
  ComputeOutcome outcome{"INTERNAL_ERROR", "The compute worker is not built yet.", {}, {}, {}, std::nullopt, 0, false};
  job.sender.send(Computed{std::move(outcome), "", {}, job.request_number, job.dark});
  job.ui.request_repaint();
}
inline void figure_worker(std::vector<FigureView> views, std::uint64_t request_number, bool dark, ResultSender sender,
                          UiHandle ui) {
  sender.send(Refigured{std::move(views), request_number, dark});
  ui.request_repaint();
}
inline int run_selftest() { return 1; }

// The embedded fonts by name ("sans", "bold", "mono", "serif", "serif-it",
// "serif-bf") and the window icon: none until the data lands.
inline std::string_view embedded_font(std::string_view) { return {}; }
inline std::string_view embedded_icon_png() { return {}; }

// The engine's capability search and question reader, not on this branch
// yet: no hits, and no question is read.
inline std::string search_capabilities(std::string_view, std::size_t) { return "[]"; }
inline qv::JsonValue answer_question(std::string_view) {
  qv::JsonObject answer;
  answer.set("capability", qv::JsonValue::null());
  answer.set("outcome", qv::JsonValue::text("UNRECOGNIZED_FORMAT"));
  answer.set("message", qv::JsonValue::text("Questions in words are not read yet."));
  return qv::JsonValue::object(std::move(answer));
}

}  // namespace torvyn
