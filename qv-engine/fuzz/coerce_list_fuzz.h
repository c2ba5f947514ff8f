#pragma once
// One input type's coercion over a text, both as the text itself and as the
// JSON document it may be (the two ways a request carries a value).
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "coerce/coerce.h"
#include "coerce/json_to_raw_input.h"
#include "fuzz_text.h"
#include "json/read.h"

namespace qv::fuzz {

inline void require_sound_refusal(const CoerceResult& result) {
  if (const auto* error = std::get_if<CoerceError>(&result)) {
    if (error->message && error->message->empty()) std::abort();
  }
}

inline void coerce_text_as(const char* type, std::string_view text) {
  pack::InputSpec spec;
  spec.symbol = "G";
  spec.type = type;
  if (valid_utf8(text)) require_sound_refusal(coerce_input(spec, raw_text(std::string(text))));
  JsonReadResult document = json_read(text);
  if (document.ok()) require_sound_refusal(coerce_input(spec, json_to_raw_input(document.value)));
}

}  // namespace qv::fuzz
