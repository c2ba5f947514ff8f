#include "app/rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "py/utf8.h"

namespace torvyn {

std::string group_digits(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string elapsed_text(double ms) {
  char buffer[64];
  if (ms < 1) {
    std::snprintf(buffer, sizeof buffer, "%.2f ms", ms);
  } else if (ms < 100) {
    std::snprintf(buffer, sizeof buffer, "%.1f ms", ms);
  } else {
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 4, ms, std::chars_format::fixed).ptr;
    std::snprintf(end, 4, " ms");
  }
  return buffer;
}

std::string shown_value_text(std::string_view display_text) {
  constexpr std::size_t kLongest = 1500;
  if (qv::utf8_char_count(display_text) <= kLongest) return std::string(display_text);
  return std::string(display_text.substr(0, qv::utf8_byte_offset(display_text, kLongest))) + " …";
}

std::string_view outcome_label(std::string_view outcome) {
  if (outcome == "SOLVED") return "Answer";
  if (outcome == "UNRECOGNIZED_FORMAT") return "Not understood";
  if (outcome == "AMBIGUOUS") return "More than one reading";
  if (outcome == "OUT_OF_SCOPE") return "Outside this model";
  if (outcome == "INVALID_INPUT") return "An input cannot be used";
  return "Not computed";
}

std::size_t columns_for(float available, float per) {
  float n = std::floor(available / per);
  if (!(n >= 1)) return 1;
  return static_cast<std::size_t>(std::min(n, 3.0f));
}

PageColumn page_column(float available) {
  const float width = std::min(available - 14, 1180.0f);
  return PageColumn{width, std::max((available - width) / 2, 0.0f)};
}

}  // namespace torvyn
