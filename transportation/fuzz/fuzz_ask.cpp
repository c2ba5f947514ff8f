// libFuzzer target over questions typed in words, read against the
// registered model: every question gets an answer record with an outcome,
// never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../../qv-engine/fuzz/fuzz_text.h"
#include "ask/answer/answer.h"
#include "lib/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view question = qv::fuzz::as_text(data, size);
  if (size > 300 || !qv::fuzz::valid_utf8(question)) return 0;
  const qv::JsonValue answer = qv::ask::answer_question(transport::model_accessor(), question);
  const qv::JsonValue* outcome = answer.find("outcome");
  if (outcome == nullptr || !outcome->is_string()) std::abort();
  return 0;
}
