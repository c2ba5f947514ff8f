// libFuzzer target over unit texts: parsing never crashes, never hits
// undefined behaviour, and every unit it accepts has reduced exponents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "units/units.h"

namespace {

void require_reduced(const qv::units::Dimension& dim) {
  for (const qv::units::Ratio& r : dim.exps) {
    if (r.den <= 0) std::abort();
    if (r.num == 0 ? r.den != 1 : std::gcd(r.num, r.den) != 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto unit = qv::units::parse_unit(text);
  if (unit.ok()) {
    require_reduced(unit->dim);
  } else if (unit.error().empty()) {
    std::abort();
  }
  if (auto rational = qv::units::parse_rational(text)) {
    if (rational->second <= 0) std::abort();
  }
  return 0;
}
