#pragma once
// The model's native runner: from a procedure key and typed inputs to the
// procedure's outputs, message or not-handled mark.
#include <map>
#include <string>
#include <string_view>

#include "native/input_value.h"
#include "native/native.h"

namespace transport {

// The typed inputs of one request by input symbol, as tests and tools write
// them; the view of them (qv::NativeInputView) is made from the map itself.
using NativeInputs = qv::NativeInputView::Map;

// Finds the key's row (exact bytes), converts each input in the row's order,
// gives absent optional inputs a fresh default, calls the procedure and maps
// its result. An unknown key, a missing required input or a procedure not
// yet written gives NotHandled; arithmetic that ran out of range on an input
// of extreme magnitude gives a message naming it (out_of_range.h). Keeps no
// state; runs on the calling thread. One function for the solve pipeline's
// inputs in place and for a map (NativeInputs converts), so that the model's
// runner has a single address.
void native_dispatch(qv::NativeResult& result, std::string_view key, const qv::NativeInputView& inputs);

struct ProcedureRow;
// The part of native_dispatch after the row is found.
qv::NativeResult dispatch_row(const ProcedureRow& row, const NativeInputs& inputs);

}  // namespace transport
