// libFuzzer target over pattern translation, compilation and the pattern
// operations. Input: pattern bytes, a NUL byte, then subject bytes (the
// subject is used only when it is valid UTF-8, as every Str is).
// Built and run by scripts/fuzz.sh. Every distinct pattern stays in
// the thread's pattern cache, so memory grows slowly over a long run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_text.h"
#include "py/value.h"
#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"

namespace {

void exercise(std::string_view pattern_text, std::string_view subject_text) {
  using namespace qv;
  (void)translate_pattern(pattern_text);
  auto pattern = re_compile(pattern_text);
  if (!pattern || !fuzz::valid_utf8(subject_text)) return;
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
