// Asking the transportation model a question, and reading the answer's members
// as text, for the question tests.
#pragma once

#include <string>

#include "ask/answer.h"
#include "json/value.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport::question_tests {

inline qv::JsonValue ask(const std::string& question) {
  return qv::ask::answer_question(model_accessor(), question);
}

inline std::string member(const qv::JsonValue& record, const char* name) {
  const qv::JsonValue* value = record.find(name);
  if (value == nullptr) return "<absent>";
  return value->is_string() ? *value->as_string() : qv::json_write(*value);
}

}  // namespace transport::question_tests
