#pragma once
// The format-specification mini-language: its parsed form, the parser, and
// the padding and grouping shared by every numeric presentation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct FormatSpec {
  bool has_precision = false;
  std::uint64_t precision = 0;  // meaningful when has_precision
  std::string type;             // zero or one character (UTF-8)
  std::uint32_t width = 0;      // 0 when absent
  char32_t fill = U' ';
  char sign = '-';              // '+', '-' or ' '
  char align = '\0';            // '<', '>', '=', '^', or '\0' for none
  char grouping = '\0';         // ',', '_', or '\0' for none
  bool alternate = false;       // '#'
  bool zero = false;            // '0'
};

inline constexpr std::uint32_t kMaxFormatWidth = 1048576;

// The parsed spec, or nothing when it is not valid.
std::optional<FormatSpec> parse_format_spec(std::string_view spec);

// sign + prefix + body padded with the format's fill to its width, aligned by
// the format's align or else by `default_align`. Widths count characters.
std::string pad_to_width(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                         std::string_view body, char default_align);

// Inserts the separator (',' or '_') between groups of three in the leading
// digit run of a number's text ("-1234567.5" -> "-1,234,567.5").
std::string group_thousands(std::string_view text, char separator = ',');

}  // namespace qv
