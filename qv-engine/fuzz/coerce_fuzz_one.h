#pragma once
// One run over a raw input text: every input type's coercion, the number
// readers and the quantity reader must not crash, and every refusal is a
// message or WrongShape (never an empty message). Shared by the libFuzzer
// target and the bounded run among the coercion tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "coerce/coerce.h"
#include "coerce/json_to_raw_input.h"
#include "coerce/number_input.h"
#include "coerce/text_forms.h"
#include "engine/solve.h"
#include "json/read.h"
#include "num/number_read.h"

namespace qv::fuzz {

inline constexpr const char* kCoerceTypes[] = {"text",   "choice", "boolean", "integer",
                                               "vector", "matrix", "edges",   "number"};

inline void coerce_as_every_type(const RawInput& raw) {
  for (const char* type : kCoerceTypes) {
    pack::InputSpec spec;
    spec.symbol = "x";
    spec.type = type;
    spec.choices = {"Fast", "slow"};
    spec.min = pack::Bound{1.0, "1"};
    spec.min_length = 2;
    spec.max_length = 4;
    CoerceResult result = coerce_input(spec, raw);
    if (const auto* error = std::get_if<CoerceError>(&result)) {
      if (error->message && error->message->empty()) std::abort();
    }
  }
  (void)raw_input_shown_text(raw);
  (void)read_number_input(raw, "x");
  (void)read_plain_number(raw);
  (void)parse_quantity_text(raw, "m/s");
}

inline void coerce_one_text(std::string_view bytes) {
  const std::string text(bytes);
  // Texts reach the engine from JSON requests and the user interface, both
  // valid UTF-8; the JSON reader is the gate that refuses anything else.
  JsonReadResult quoted = json_read("\"" + text + "\"");
  if (quoted.ok()) coerce_as_every_type(json_to_raw_input(quoted.value));
  JsonReadResult document = json_read(text);
  if (document.ok()) coerce_as_every_type(json_to_raw_input(document.value));
  (void)parse_float_text(text);
  (void)read_decimal_text(text);
}

}  // namespace qv::fuzz
