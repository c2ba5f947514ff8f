#include "procedures/dispatch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "native/boundary.h"
#include "procedures/call_notes.h"
#include "procedures/out_of_range.h"
#include "procedures/outcome.h"
#include "procedures/table.h"
#include "text/text_util.h"

namespace transport {

namespace {

// The scratch of one call, on the stack for every row of the model (on the
// heap only for a longer one): the given input for each input of the row,
// then the arguments, in row order. Only the arguments pushed are built.
class CallScratch {
 public:
  explicit CallScratch(std::size_t inputs) : count_(inputs), spilled_(inputs > kInline) {
    if (spilled_) {
      given_heap_.assign(inputs, nullptr);
      args_heap_.reserve(inputs);
    }
  }
  ~CallScratch() { std::destroy_n(args_inline_.values, pushed_); }
  CallScratch(const CallScratch&) = delete;
  CallScratch& operator=(const CallScratch&) = delete;

  std::span<const qv::InputValue*> given() {
    return spilled_ ? std::span<const qv::InputValue*>(given_heap_) : std::span(given_inline_.data(), count_);
  }
  void push(PyValue value) {
    if (spilled_) args_heap_.push_back(std::move(value));
    else std::construct_at(&args_inline_.values[pushed_++], std::move(value));
  }
  std::span<PyValue> args() { return spilled_ ? std::span<PyValue>(args_heap_) : std::span(args_inline_.values, pushed_); }

 private:
  static constexpr std::size_t kInline = 16;
  union Slots {
    Slots() {}
    ~Slots() {}
    PyValue values[kInline];
  };
  std::size_t count_;
  bool spilled_;
  std::size_t pushed_ = 0;
  // Not cleared: find_given writes the entry of each input of the row.
  std::array<const qv::InputValue*, kInline> given_inline_;
  Slots args_inline_;
  std::vector<const qv::InputValue*> given_heap_;
  std::vector<PyValue> args_heap_;
};

// Finds the given input of each input of the row, null where none was
// given: symbols are a few bytes, so comparing each with the row's symbols
// costs less than a map lookup, which needs a string made for every symbol.
// Each entry is written once, so `given` needs no clearing first (clearing
// a length known only at run time takes a string instruction that is slow
// to start).
void find_given(const ProcedureRow& row, const qv::NativeInputView& inputs, std::span<const qv::InputValue*> given) {
  for (std::size_t i = 0; i < row.inputs.size(); ++i) {
    const qv::InputValue* found = nullptr;
    inputs.for_each([&](std::string_view symbol, const qv::InputValue& value) {
      if (qv::same_short_text(row.inputs[i].symbol, symbol)) found = &value;
    });
    given[i] = found;
  }
}

// Numbers, most inputs, become Floats without the general conversion.
PyValue argument_from(const qv::InputValue& input) {
  if (const double* number = std::get_if<double>(&input)) return PyValue::floating(*number);
  return qv::value_from_input(input);
}

// Only a failure, an output that is not finite (a check that never passes)
// or an overflow seen on the way can be blamed on an input of extreme size.
bool may_be_out_of_range(const ValueResult& result, const qv::NativeResult& outcome, bool overflowed) {
  if (!result.ok() || overflowed) return true;
  const auto* outputs = std::get_if<qv::NativeOutputs>(&outcome.state);
  return outputs != nullptr && outputs->check != 0.0;
}

// dispatch_row, stored in `out`: the outputs are built where the caller keeps them.
void store_dispatch(qv::NativeResult& out, const ProcedureRow& row, const qv::NativeInputView& inputs) {
  if (row.procedure.call == nullptr) {
    out = qv::NativeResult::not_handled();
    return;
  }
  CallScratch scratch(row.inputs.size());
  const std::span<const qv::InputValue*> given = scratch.given();
  find_given(row, inputs, given);
  for (std::size_t i = 0; i < row.inputs.size(); ++i) {
    if (given[i] != nullptr) {
      scratch.push(argument_from(*given[i]));
    } else if (!row.inputs[i].required()) {
      scratch.push(row.inputs[i].make_default());
    } else {
      out = qv::NativeResult::not_handled();  // the values built so far are released with `scratch`
      return;
    }
  }
  CallNotes notes;
  const FloatOverflowWatch watch;
  ValueResult result = row.procedure.call(scratch.args());
  const bool overflowed = watch.overflowed();
  store_procedure_outcome(out, result);
  if (may_be_out_of_range(result, out, overflowed)) {
    if (std::optional<std::string> refusal = out_of_range_message(result, out, overflowed, row, given)) {
      out = qv::NativeResult::message(std::move(*refusal));
      return;
    }
  }
  if (notes.empty()) return;
  if (auto* outputs = std::get_if<qv::NativeOutputs>(&out.state)) outputs->notes = notes.take();
}

}  // namespace

void native_dispatch(qv::NativeResult& result, std::string_view key, const qv::NativeInputView& inputs) {
  const ProcedureRow* row = find_procedure_row(key);
  if (row == nullptr) {
    result = qv::NativeResult::not_handled();
    return;
  }
  store_dispatch(result, *row, inputs);
}

qv::NativeResult dispatch_row(const ProcedureRow& row, const NativeInputs& inputs) {
  qv::NativeResult out;
  store_dispatch(out, row, inputs);
  return out;
}

}  // namespace transport
