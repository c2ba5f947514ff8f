#pragma once
// Lexical analysis of one expression line by Python's rules: numbers, names,
// string literals (recognised, not kept), operators and delimiters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmpxx.h>

namespace qv {

enum class ExprTokenKind : std::uint8_t { NumberToken, NameToken, StringToken, OpToken, EndToken };

struct ExprToken {
  ExprTokenKind kind;
  std::string text;  // empty for strings and the end
};

// The tokens ending with one EndToken, or nothing when the text is not one
// well-formed line.
std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view text);

bool is_reserved_word(std::string_view word);

struct NumberLiteral {
  enum class Kind : std::uint8_t { Integer, Float, Imaginary } kind;
  mpz_class integer;
  double real = 0.0;
};
std::optional<NumberLiteral> read_number_literal(std::string_view token);
std::optional<std::string> strip_digit_underscores(std::string_view digits);

}  // namespace qv
