// Asking the transportation model a question, and reading the answer's members
// as text, for the question tests.
#pragma once

#include <string>
#include <vector>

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

// The fields of a question-table row: `text` cut at every `by`.
inline std::vector<std::string> split_on(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(by, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + by.size();
  }
}

}  // namespace transport::question_tests
