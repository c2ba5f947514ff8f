// libFuzzer target over network edge lists ('A-B 2.5, B-C 1', or JSON lists
// of [from, to, weight]): coercion never crashes and every refusal has a
// message or is WrongShape.
#include <cstddef>
#include <cstdint>

#include "coerce_list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::coerce_text_as("edges", qv::fuzz::as_text(data, size));
  return 0;
}
