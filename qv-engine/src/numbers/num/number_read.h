#pragma once
// Readers of numbers written as texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Optional "+" or "-" and ASCII digits only, within the signed 64-bit range.
std::optional<std::int64_t> parse_int64_text(std::string_view text);

// The standard decimal reader: an optional sign, then digits with an optional
// fraction and exponent (".5" and "5." included), or inf, infinity or nan in
// any letter case. Nothing else may follow. Correctly rounded; beyond the
// double range an infinity, below it a signed zero.
std::optional<double> read_decimal_text(std::string_view text);

// The decimal number at the front of a text, without a sign: digits with an
// optional fraction (".5" and "5." included), then an exponent when a digit
// follows its mark ("5e m" is 5 and a unit). `end` is where it stops, 0 when
// the text does not open with one; `short_value` its value when it is short
// enough to be read exactly without the general reader, as most inputs are.
struct DecimalPrefix {
  // A double that may be absent, held as NaN when it is (a short decimal is
  // never NaN). Unlike std::optional<double>, it keeps the record two
  // registers wide, so it is returned in registers: GCC builds an optional's
  // flag byte in memory and reads it back wider, which stalls every read.
  class ShortValue {
   public:
    ShortValue() = default;
    ShortValue(std::optional<double> value) : value_(value.value_or(std::numeric_limits<double>::quiet_NaN())) {}
    bool has_value() const { return !std::isnan(value_); }
    explicit operator bool() const { return has_value(); }
    double operator*() const { return value_; }

   private:
    double value_ = std::numeric_limits<double>::quiet_NaN();
  };
  std::size_t end = 0;
  ShortValue short_value;
};
DecimalPrefix read_decimal_prefix(std::string_view text);

// Python's float() of a text: trimmed, underscores between digits allowed.
std::optional<double> parse_float_text(std::string_view text);

}  // namespace qv
