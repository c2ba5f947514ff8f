// libFuzzer target over pattern translation, compilation and the pattern
// operations. Input: pattern bytes, a NUL byte, then subject bytes (the
// subject is used only when it is valid UTF-8, as every Str is).
// Build and run with scripts/fuzz-regex.sh. Every distinct pattern stays in
// the thread's pattern cache, so memory grows slowly over a long run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "py/value.h"
#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"

namespace {

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

void exercise(std::string_view pattern_text, std::string_view subject_text) {
  using namespace qv;
  (void)translate_pattern(pattern_text);
  auto pattern = re_compile(pattern_text);
  if (!pattern || !valid_utf8(subject_text)) return;
  PyValue subject = new_str_value(subject_text);
  for (MatchMode mode : {MatchMode::Match, MatchMode::Search, MatchMode::Fullmatch}) {
    for (std::int64_t pos : {0, 1, -1}) {
      auto m = re_match(*pattern, mode, subject, pos);
      if (m && m->is(Kind::Match)) {
        (void)match_attribute(*m, "span", {});
        (void)match_attribute(*m, "groups", {});
        (void)match_attribute(*m, "groupdict", {});
      }
    }
  }
  (void)re_split(*pattern, subject, 0);
  (void)re_findall(*pattern, subject, 0);
  (void)re_findall(*pattern, subject, 2);
  (void)re_sub(*pattern, subject, subject);  // the subject doubles as a template
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\0');
  std::string_view pattern = input.substr(0, split);
  std::string_view subject = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  exercise(pattern, subject);
  return 0;
}
