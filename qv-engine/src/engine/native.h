#pragma once
// The boundary between the solve pipeline and a model's native procedures:
// the runner a model installs in its record, the typed inputs it receives,
// and what it hands back.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "coerce/input_value.h"
#include "json/value.h"

namespace qv {

// One computed output: the output's symbol and its value as JSON (a number,
// a list, a string, or an object with "re" and "im" for a complex number).
struct OutputRecord {
  std::string name;
  JsonValue value;
};

// The procedure computed its outputs. The pipeline accepts them only when the
// check value is at most 1e-9 (a NaN check value fails).
struct NativeOutputs {
  std::vector<OutputRecord> records;  // in the procedure's output order
  double check = 0.0;
};

// The procedure refused its inputs; the text is for the user, without the
// procedure's name and without a final full stop.
struct NativeMessage {
  std::string text;
};

// The runner did not compute the request (unknown key, missing input, or an
// unexpected failure of the procedure).
struct NativeNotHandled {};

struct NativeResult : std::variant<NativeOutputs, NativeMessage, NativeNotHandled> {
  using variant::variant;
};

// The typed inputs of one request by input symbol; looked up with text views.
using NativeInputs = std::map<std::string, InputValue, std::less<>>;

// A model's dispatcher: fills the result for a procedure key and the typed
// inputs. A plain function without state, called on the requesting thread.
using NativeRunner = void (*)(NativeResult& result, std::string_view key, const NativeInputs& inputs);

}  // namespace qv
