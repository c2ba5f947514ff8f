#pragma once
// The engine's capability search and question reader over the model record
// of this program.
#include <cstddef>
#include <string>
#include <string_view>

#include "ask/answer/answer.h"
#include "ask/index/search.h"
#include "json/value.h"
#include "lib/registry.h"

namespace torvyn {

inline std::string search_capabilities(std::string_view text, std::size_t limit) {
  return qv::ask::search_capabilities(transport::model_accessor(), text, limit);
}

inline qv::JsonValue answer_question(std::string_view question) {
  return qv::ask::answer_question(transport::model_accessor(), question);
}

inline qv::JsonValue answer_question_as(std::string_view question, std::string_view key) {
  return qv::ask::answer_question_as(transport::model_accessor(), question, key);
}

}  // namespace torvyn
