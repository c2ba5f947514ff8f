#include "procedures/dispatch.h"

#include <optional>
#include <string>
#include <utility>

#include "procedures/out_of_range.h"
#include "procedures/outcome.h"
#include "procedures/table.h"
#include "py/boundary.h"

namespace transport {

void native_dispatch(qv::NativeResult& result, std::string_view key, const NativeInputs& inputs) {
  const ProcedureRow* row = find_procedure_row(key);
  result = row == nullptr ? qv::NativeResult::not_handled() : dispatch_row(*row, inputs);
}

qv::NativeResult dispatch_row(const ProcedureRow& row, const NativeInputs& inputs) {
  if (row.procedure.call == nullptr) return qv::NativeResult::not_handled();
  ProcedureArgs args;
  args.reserve(row.inputs.size());
  for (const ProcedureInput& input : row.inputs) {
    auto given = inputs.find(std::string(input.symbol));
    if (given != inputs.end()) {
      args.push_back(qv::value_from_input(given->second));
    } else if (!input.required()) {
      args.push_back(input.make_default());
    } else {
      return qv::NativeResult::not_handled();  // the values built so far are released with `args`
    }
  }
  const FloatOverflowWatch watch;
  ValueResult result = row.procedure.call(args);
  const bool overflowed = watch.overflowed();
  qv::NativeResult outcome = procedure_outcome(result);
  if (std::optional<std::string> refusal = out_of_range_message(result, outcome, overflowed, row, inputs)) {
    return qv::NativeResult::message(std::move(*refusal));
  }
  return outcome;
}

}  // namespace transport
