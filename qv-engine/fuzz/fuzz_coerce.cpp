// libFuzzer target over raw input texts through input coercion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "coerce_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::coerce_one_text(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
