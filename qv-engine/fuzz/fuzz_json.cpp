// libFuzzer target over the JSON reader: it never crashes, a refusal always
// says where, and what it accepts is written back as a text that reads as the
// same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_text.h"
#include "json/read.h"
#include "json/write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const qv::JsonReadResult read = qv::json_read(qv::fuzz::as_text(data, size));
  if (!read.ok()) {
    if (read.line == 0 || read.column == 0) std::abort();
    return 0;
  }
  const std::string written = qv::json_write(read.value);
  const qv::JsonReadResult again = qv::json_read(written);
  if (!again.ok() || !(again.value == read.value)) std::abort();
  if (qv::json_write(again.value) != written) std::abort();
  return 0;
}
