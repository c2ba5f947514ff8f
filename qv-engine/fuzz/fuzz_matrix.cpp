// libFuzzer target over matrices ('[[1, 2], [3, 4]]', '1 2; 3 4', JSON
// lists of rows): coercion never crashes and every refusal has a message or
// is WrongShape.
#include <cstddef>
#include <cstdint>

#include "coerce_list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::coerce_text_as("matrix", qv::fuzz::as_text(data, size));
  return 0;
}
