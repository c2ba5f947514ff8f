#pragma once
// The model's native runner: from a procedure key and typed inputs to the
// procedure's outputs, message or not-handled mark.
#include <string_view>
#include <type_traits>

#include "engine/native.h"

namespace transport {

// Finds the key's row (exact bytes), converts each input in the row's order,
// gives absent optional inputs a fresh default, calls the procedure and maps
// its result. An unknown key, a missing required input or a procedure not
// yet written gives NotHandled. Keeps no state; runs on the calling thread.
void native_dispatch(qv::NativeResult& result, std::string_view key, const qv::NativeInputs& inputs);

struct ProcedureRow;
// The part of native_dispatch after the row is found.
qv::NativeResult dispatch_row(const ProcedureRow& row, const qv::NativeInputs& inputs);

static_assert(std::is_same_v<decltype(&native_dispatch), qv::NativeRunner>);

}  // namespace transport
