/*
 * Describes one model pack to the interface and carries worker results back. load_catalog groups
 * the pack's procedures by topic, and capability_form turns a procedure key into a form of input
 * rows, which is also the compute job's type. A worker puts a message into the sending end of a
 * Channel and then calls repaint; whoever holds the receiver takes it out with try_receive. Both
 * ends share one queue under a mutex, while the catalogue and the model table are built once and
 * only read afterwards.
 */
#pragma once
// TEMPORARY STAND-IN for the desktop services (documents, forms, compute and
// figure workers, self-test, embedded files) and the engine's question reader
// and search, which are being written on other branches. It holds the least
// the interface needs to build and run, under the names those modules use;
// delete this file once they are merged and include theirs instead.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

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
// The two views do not own their characters, so the text must outlive the entry, as the literals
// in model_table do.
struct ModelEntry {
  std::string_view id;
  const qv::pack::Pack& (*model)();
  std::string_view document;
};
inline std::span<const ModelEntry> model_table() {
  static const ModelEntry table[] = {{"transportation", &transport::model_accessor, ""}};
  return table;
}
// The index is ignored: every model gets the same document without capabilities, so a lookup in
// caps or explain must allow for a missing key.
inline const ModelDocument& model_document(std::size_t) {
  static const ModelDocument empty;
  return empty;
}

struct CapabilityTriple {
  std::string key, name, kind;
};
struct IndexTopic {
  std::string name;
  std::vector<CapabilityTriple> caps;
};
struct IndexModel {
  std::string id, display, field, summary, version;
  std::vector<IndexTopic> topics;
};
inline const std::vector<IndexModel>& load_catalog() {
  static const std::vector<IndexModel> catalog = [] {
    IndexModel m{"transportation", "Transportation", "Engineering", "", "1.0.3", {}};
    for (const auto& p : transport::model_accessor().procedures) {
      // Only the last topic is compared, so the pack must list a topic's procedures together:
      // topics A, A, B give two groups, but A, B, A would give three, with A twice.
      if (m.topics.empty() || m.topics.back().name != p.topic) m.topics.push_back(IndexTopic{p.topic, {}});
      m.topics.back().caps.push_back(CapabilityTriple{p.key, p.name, "procedure"});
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
      // A kind the pack does not define leaves the unit empty instead of failing the form.
      auto kind = pack.kinds.find(in.kind);
      std::string unit = kind == pack.kinds.end() ? "" : kind->second.unit;
      // The values go in by position, so a change to the field order of FormRow must be repeated
      // here. The kind's unit fills kind_unit, unit and example_unit; both values start empty.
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
struct FigureImage {
  std::uint32_t width = 0, height = 0;
  // Four bytes per pixel: a 4 by 2 image holds 32.
  std::vector<std::uint8_t> pixels;
};
struct FigureView {
  std::string slug, title, caption, svg;
  // May be null, for a figure that has no image.
  std::shared_ptr<const FigureImage> image;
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

// A queue from any number of senders to one receiver. The state is shared, so a worker may still
// hold its sender after the receiver is gone.
template <class Message>
class Channel {
  struct State {
    std::mutex lock;
    std::deque<Message> queue;
    bool receiver_alive = true;
  };

 public:
  class Sender {
   public:
    // False means the receiver is gone and the message was dropped. It is const because only the
    // shared state changes, not the sender.
    bool send(Message message) const {
      std::lock_guard guard(state_->lock);
      if (!state_->receiver_alive) return false;
      state_->queue.push_back(std::move(message));
      return true;
    }

   private:
    friend class Channel;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };
  class Receiver {
   public:
    Receiver(Receiver&&) = default;
    Receiver& operator=(Receiver&&) = default;
    ~Receiver() {
      // A receiver that was moved from holds no state, and its end must not close the channel for
      // the new owner.
      if (!state_) return;
      // The guard unlocks when this body ends, before the member state_ lets go of the mutex it
      // points to.
      std::lock_guard guard(state_->lock);
      state_->receiver_alive = false;
      state_->queue.clear();
    }
    // Takes the oldest message, or returns none at once when the queue is empty, so a frame can
    // poll it without waiting for a worker.
    std::optional<Message> try_receive() {
      std::lock_guard guard(state_->lock);
      if (state_->queue.empty()) return std::nullopt;
      Message message = std::move(state_->queue.front());
      state_->queue.pop_front();
      return message;
    }

   private:
    friend class Channel;
    explicit Receiver(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };
  static std::pair<Sender, Receiver> open() {
    auto state = std::make_shared<State>();
    return {Sender(state), Receiver(state)};
  }
};
using ResultChannel = Channel<ComputeMessage>;
using ResultSender = ResultChannel::Sender;

using ComputeJob = CapabilityForm;
inline void compute_worker(const ModelEntry&, ComputeJob, std::uint64_t request_number, bool dark, ResultSender sender,
                           std::function<void()> repaint) {
  ComputeOutcome outcome{"INTERNAL_ERROR", "The compute worker is not built yet.", {}, {}, {}, std::nullopt, 0, false};
  // Sent before the repaint is asked for, so that the frame it brings finds the message already
  // queued. The request number goes back unchanged, to tell which request this answers.
  sender.send(Computed{std::move(outcome), "", {}, request_number, dark});
  repaint();
}
inline void figure_worker(std::vector<FigureView> views, std::uint64_t request_number, bool dark, ResultSender sender,
                          std::function<void()> repaint) {
  sender.send(Refigured{std::move(views), request_number, dark});
  repaint();
}
inline int run_selftest() { return 1; }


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

namespace qv::data {
// The embedded fonts by name and the window icon: none until the data lands.
inline std::string_view embedded_font(std::string_view) { return {}; }
inline std::string_view window_icon_png() { return {}; }
}  // namespace qv::data
