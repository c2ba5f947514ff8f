#pragma once
// TEMPORARY STAND-IN for the engine's capability search and question reader,
// which are being written on another branch: no hits, and no question is
// read. Delete this file once they are merged and call theirs instead.
#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.h"

namespace torvyn {

inline std::string search_capabilities(std::string_view, std::size_t) { return "[]"; }

inline qv::JsonValue answer_question(std::string_view) {
  qv::JsonObject answer;
  answer.set("capability", qv::JsonValue::null());
  answer.set("outcome", qv::JsonValue::text("UNRECOGNIZED_FORMAT"));
  answer.set("message", qv::JsonValue::text("Questions in words are not read yet."));
  return qv::JsonValue::object(std::move(answer));
}

}  // namespace torvyn
