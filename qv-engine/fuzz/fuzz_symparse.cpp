// libFuzzer target over expression texts in calculator notation: reading
// gives an expression or a message, never a crash, and an expression prints.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz_text.h"
#include "sym/print.h"
#include "symparse/parse_expression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 256) return 0;
  const std::string_view text = qv::fuzz::as_text(data, size);
  if (!qv::fuzz::valid_utf8(text)) return 0;
  auto parsed = qv::parse_expression(text);
  if (const auto* message = std::get_if<std::string>(&parsed)) {
    if (message->empty()) std::abort();
  } else {
    (void)qv::sym_to_string(std::get<qv::SymExpr>(parsed));
  }
  return 0;
}
