// libFuzzer target over format specifications: format(value, spec) for every
// numeric kind and a Str never crashes, and a spec that parses gives a width
// within the bound. Input: a kind byte, 16 bytes of value, then the format text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_text.h"
#include "pyfmt/format.h"
#include "pyfmt/format_spec.h"

namespace {

qv::PyValue value_of(std::uint8_t kind, const std::uint8_t* bits) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::memcpy(&a, bits, 8);
  std::memcpy(&b, bits + 8, 8);
  double x = 0;
  double y = 0;
  std::memcpy(&x, bits, 8);
  std::memcpy(&y, bits + 8, 8);
  switch (kind % 7) {
    case 0: return qv::PyValue::integer(a);
    case 1: return qv::PyValue::floating(x);
    case 2: return qv::PyValue::complex(x, y);
    case 3: return qv::PyValue::boolean((a & 1) != 0);
    case 4: {
      // Beyond 64 bits, up to far beyond the double range.
      qv::BigInt z(static_cast<long>(a));
      z <<= static_cast<unsigned long>(b & 0x7FF);
      return qv::new_int_value(z);
    }
    case 5: {
      qv::Rational q(static_cast<long>(a), static_cast<unsigned long>((static_cast<std::uint64_t>(b) >> 1) + 1));
      q.canonicalize();
      return qv::new_fraction_value(q);
    }
    default: return qv::new_str_value("abc");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 17 || size > 64) return 0;
  std::string_view spec = qv::fuzz::as_text(data + 17, size - 17);
  if (!qv::fuzz::valid_utf8(spec)) return 0;
  if (auto parsed = qv::parse_format_spec(spec); parsed && parsed->width > qv::kMaxFormatWidth) std::abort();
  const qv::PyValue value = value_of(data[0], data + 1);
  auto text = qv::format_value(value, spec);
  if (text && !qv::fuzz::valid_utf8(*text)) std::abort();
  return 0;
}
