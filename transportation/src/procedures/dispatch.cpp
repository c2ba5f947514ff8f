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

#include "procedures/out_of_range.h"
#include "procedures/outcome.h"
#include "procedures/table.h"
#include "py/boundary.h"

namespace transport {

void native_dispatch(qv::NativeResult& result, std::string_view key, const NativeInputs& inputs) {
  const ProcedureRow* row = find_procedure_row(key);
  result = row == nullptr ? qv::NativeResult::not_handled() : dispatch_row(*row, inputs);
}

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
    } else {
      std::fill_n(given_inline_.begin(), inputs, nullptr);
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
  std::array<const qv::InputValue*, kInline> given_inline_;
  Slots args_inline_;
  std::vector<const qv::InputValue*> given_heap_;
  std::vector<PyValue> args_heap_;
};

// Finds the given input of each input of the row in one walk over the given
// inputs: symbols are a few bytes, so comparing each with the row's symbols
// costs less than a map lookup, which needs a string made for every symbol.
void find_given(const ProcedureRow& row, const NativeInputs& inputs, std::span<const qv::InputValue*> given) {
  for (const auto& [symbol, value] : inputs) {
    for (std::size_t i = 0; i < row.inputs.size(); ++i) {
      if (same_symbol(row.inputs[i].symbol, symbol)) given[i] = &value;
    }
  }
}

// Numbers, most inputs, become Floats without the general conversion.
PyValue argument_from(const qv::InputValue& input) {
  if (const double* number = std::get_if<double>(&input)) return PyValue::floating(*number);
  return qv::value_from_input(input);
}

}  // namespace

qv::NativeResult dispatch_row(const ProcedureRow& row, const NativeInputs& inputs) {
  if (row.procedure.call == nullptr) return qv::NativeResult::not_handled();
  CallScratch scratch(row.inputs.size());
  const std::span<const qv::InputValue*> given = scratch.given();
  find_given(row, inputs, given);
  for (std::size_t i = 0; i < row.inputs.size(); ++i) {
    if (given[i] != nullptr) {
      scratch.push(argument_from(*given[i]));
    } else if (!row.inputs[i].required()) {
      scratch.push(row.inputs[i].make_default());
    } else {
      return qv::NativeResult::not_handled();  // the values built so far are released with `scratch`
    }
  }
  const FloatOverflowWatch watch;
  ValueResult result = row.procedure.call(scratch.args());
  const bool overflowed = watch.overflowed();
  qv::NativeResult outcome = procedure_outcome(result);
  if (std::optional<std::string> refusal = out_of_range_message(result, outcome, overflowed, row, inputs)) {
    return qv::NativeResult::message(std::move(*refusal));
  }
  return outcome;
}

}  // namespace transport
