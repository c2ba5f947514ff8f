#pragma once
// The numeric presentations of format specifications: integers by sign and
// magnitude, doubles, and exact fractions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "py/value.h"

namespace qv {

// What integer formatting made of a spec: the text, the hand-over to float
// formatting (the format is no integer presentation), or an error message.
struct IntFormatResult {
  enum class Outcome : std::uint8_t { Text, HandOver, Error };
  Outcome outcome;
  std::string text;  // the text, or the error message

  static IntFormatResult done(std::string t) { return {Outcome::Text, std::move(t)}; }
  static IntFormatResult hand_over() { return {Outcome::HandOver, {}}; }
  static IntFormatResult error(std::string message) { return {Outcome::Error, std::move(message)}; }
};

// `negative` with a non-negative `magnitude`.
IntFormatResult format_int(bool negative, const BigInt& magnitude, std::string_view spec);

// Never fails: a spec it cannot read yields the repr, significant-digit or
// padded text.
std::string format_float(double x, std::string_view spec);

// Exact fixed-point text for the specs ".Nf" (and ".+Nf"); nothing for every
// other spec, which goes through the fraction's nearest double instead.
std::optional<std::string> format_fraction(const Rational& r, std::string_view spec);

// x with exactly p digits after the point, correctly rounded (ties to even),
// grouped by ',' or '_' ('\0': no grouping); non-finite values as their
// significant-digit text.
std::string format_fixed(double x, std::uint64_t p, char grouping);

}  // namespace qv
