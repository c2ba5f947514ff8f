#pragma once
// What the solve pipeline hands the model's native runner, and what the
// runner hands back.
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.h"
#include "native/input_value.h"

namespace qv {

// One typed input of a request: its symbol and its value.
struct NativeInput {
  std::string_view symbol;
  const InputValue* value;
};

// The typed inputs of one request, each symbol once, in byte order of the
// symbols. It shows what its maker holds, for the length of one call: the
// solve pipeline's inputs in place (nothing allocated), or a map by symbol as
// tests and tools write them.
class NativeInputView {
 public:
  using Map = std::map<std::string, InputValue>;

  NativeInputView(std::span<const NativeInput> inputs) : inputs_(inputs) {}
  NativeInputView(const Map& inputs) : map_(&inputs) {}
  // A map written in place ({{"v", 20.0}, {"a", 5.0}}), read as that map.
  NativeInputView(std::initializer_list<Map::value_type> inputs)
      : owned_(std::make_unique<const Map>(inputs)), map_(owned_.get()) {}

  // Calls visit(symbol, value) for each input, in symbol order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    if (map_ != nullptr) {
      for (const auto& [symbol, value] : *map_) visit(std::string_view(symbol), value);
      return;
    }
    for (const NativeInput& input : inputs_) visit(input.symbol, *input.value);
  }

  // A copy of every input, for a runner written for maps.
  Map to_map() const;

 private:
  std::span<const NativeInput> inputs_;
  std::unique_ptr<const Map> owned_;
  const Map* map_ = nullptr;
};

// One computed output: the output's symbol, its JSON form (a number, a list,
// or an object with "re" and "im" for a complex number) and the unit of its
// kind. Runners leave the unit empty; the solve fills it in place, so the
// records become the answer's values without being copied.
struct OutputRecord {
  std::string name;
  JsonValue value;
  std::string unit = {};
  bool operator==(const OutputRecord&) const = default;
};

// The procedure computed its outputs. The check value is the largest
// residual the runner found; anything above 1e-9, or NaN, is not shown.
struct NativeOutputs {
  std::vector<OutputRecord> records;
  double check = 0.0;
  // What the procedure found true of this call alone, said with its assumptions.
  std::vector<std::string> notes = {};
};

// The procedure refused its inputs ("a must be positive").
struct NativeMessage {
  std::string text;
};

// The runner does not know the key, lacks a required input, or the
// procedure failed unexpectedly.
struct NativeNotHandled {};

struct NativeResult {
  std::variant<NativeNotHandled, NativeOutputs, NativeMessage> state;

  static NativeResult outputs(std::vector<OutputRecord> records, double check) {
    return NativeResult{NativeOutputs{std::move(records), check}};
  }
  static NativeResult message(std::string text) { return NativeResult{NativeMessage{std::move(text)}}; }
  static NativeResult not_handled() { return NativeResult{}; }
};

// The model's dispatcher: fills the result for a procedure key and the typed
// inputs. A plain function without state, written for the view or, as older
// runners are, for a map by symbol (handed a copy of the inputs).
class NativeRunner {
 public:
  using OnView = void (*)(NativeResult& result, std::string_view key, const NativeInputView& inputs);
  using OnMap = void (*)(NativeResult& result, std::string_view key, const NativeInputView::Map& inputs);

  NativeRunner() = default;
  NativeRunner(std::nullptr_t) {}
  NativeRunner(OnView run) : on_view_(run) {}
  NativeRunner(OnMap run) : on_map_(run) {}

  explicit operator bool() const { return on_view_ != nullptr || on_map_ != nullptr; }
  void operator()(NativeResult& result, std::string_view key, const NativeInputView& inputs) const {
    if (on_view_ != nullptr) on_view_(result, key, inputs);
    else on_map_(result, key, inputs.to_map());
  }
  friend bool operator==(const NativeRunner&, const NativeRunner&) = default;

 private:
  OnView on_view_ = nullptr;
  OnMap on_map_ = nullptr;
};

}  // namespace qv
