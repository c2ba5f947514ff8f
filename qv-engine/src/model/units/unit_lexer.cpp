/*
 * Turns a unit text into tokens for the parser in two steps. normalise_unit_text must run first,
 * because it rewrites superscripts, dots and "**" into the few characters that tokenize_unit_text
 * reads from left to right. The scan helpers take an index and return the one after what they
 * read, or none if the text is malformed. The unit table is consulted only to decide whether a
 * digit written straight after a word is its exponent; unknown words pass through as tokens.
 */
#include "units/unit_lexer.h"

#include <unicode/uchar.h>

#include "text/ascii.h"
#include "text/utf8.h"
#include "units/unit_table.h"
#include "units/units.h"

namespace qv::units {
namespace {

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Letters, and the four non-ASCII characters that belong to unit symbols.
bool is_word_char(char32_t c) {
  // Digits are not word characters, so the word in "m2" ends before the "2" and digit_is_exponent
  // decides what the digit means.
  return is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03BC' || c == U'\u03A9';
}

bool is_unicode_alphanumeric(char32_t c) {
  // Covers letters and numbers of all scripts, so the checks on what follows a digit are not
  // limited to ASCII.
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return true;
  auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

std::size_t skip_white_space(std::u32string_view text, std::size_t i) {
  while (i < text.size() && is_unicode_white_space(text[i])) ++i;
  // May return text.size(), so callers test the bound before they read the character there.
  return i;
}

std::size_t skip_digits(std::u32string_view text, std::size_t i) {
  while (i < text.size() && is_ascii_digit(text[i])) ++i;
  return i;
}

// "^(" [ws] ["-"] digits [[ws] "/" [ws] digits] [ws] ")": returns the index
// after ")" or none.
std::optional<std::size_t> scan_parenthesised_exponent(std::u32string_view text, std::size_t i) {
  // Steps over "^(", which scan_exponent has already seen. For "^(-1 / 2)" the minus is at 2, the
  // first digits end at 4, the slash is at 5, the denominator ends at 8 and the result is 9.
  i = skip_white_space(text, i + 2);
  if (i < text.size() && text[i] == U'-') ++i;
  std::size_t digits_end = skip_digits(text, i);
  if (digits_end == i) return std::nullopt;
  i = digits_end;
  std::size_t after_ws = skip_white_space(text, i);
  if (after_ws < text.size() && text[after_ws] == U'/') {
    std::size_t denominator = skip_white_space(text, after_ws + 1);
    std::size_t denominator_end = skip_digits(text, denominator);
    // Without digits the "/" is not part of the exponent and ")" is missing.
    if (denominator_end == denominator) return std::nullopt;
    i = denominator_end;
  }
  i = skip_white_space(text, i);
  if (i < text.size() && text[i] == U')') return i + 1;
  return std::nullopt;
}

// "^" ["-"] digits ["." digits]: returns the index after the exponent or none.
std::optional<std::size_t> scan_plain_exponent(std::u32string_view text, std::size_t i) {
  ++i;
  if (i < text.size() && text[i] == U'-') ++i;
  std::size_t digits_end = skip_digits(text, i);
  if (digits_end == i) return std::nullopt;
  i = digits_end;
  // The point is taken only if a digit follows it. In "m^2." it stays behind and the tokenizer
  // refuses it. A slash is never taken here, so a fractional exponent needs brackets or a decimal
  // point.
  if (i + 1 < text.size() && text[i] == U'.' && is_ascii_digit(text[i + 1])) i = skip_digits(text, i + 1);
  return i;
}

std::optional<std::size_t> scan_exponent(std::u32string_view text, std::size_t i) {
  if (i + 1 < text.size() && text[i + 1] == U'(') return scan_parenthesised_exponent(text, i);
  return scan_plain_exponent(text, i);
}

// "1" stands alone only when what follows cannot continue a number or name.
bool is_lone_one(std::u32string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return true;
  char32_t next = text[i + 1];
  // Lets "1/s" through but refuses "10", "1.5" and "1_", so a number cannot pass as part of a
  // unit.
  return !is_unicode_alphanumeric(next) && next != U'.' && next != U'_';
}

bool is_length_entry(const std::optional<UnitEntry>& entry) {
  if (!entry) return false;
  for (int i = 0; i < kBaseCount; ++i) {
    // Index 1 is the metre. The exponents must be exactly m^1, so the litre, with m^3, is not a
    // length.
    if (entry->exps[i] != (i == 1 ? 1 : 0)) return false;
  }
  return true;
}

// "m", "km", "ft", "mi": a length, with or without a prefix.
bool is_length_word(std::u32string_view word) {
  const std::string text = utf8_encode_all(word);
  // A whole symbol is tried before a prefix, as in the parser: "mi" matches directly, "km" through
  // "k" and a prefixable "m", and "kft" not at all.
  if (is_length_entry(unit_symbol(text))) return true;
  if (word.size() < 2 || !prefix_scale(utf8_encode_all(word.substr(0, 1)))) return false;
  const std::optional<UnitEntry> rest = unit_symbol(utf8_encode_all(word.substr(1)));
  return rest && rest->prefixable && is_length_entry(rest);
}

// "m2", "km2", "m3", "s2" after a "/" (m/s2) and before one (s2/m2): a digit
// 2 or 3 written straight after a length or next to a divisor, and ending the
// word, is its exponent.
bool digit_is_exponent(std::u32string_view text, std::size_t word_start, std::size_t digit,
                       const std::vector<std::string>& tokens) {
  if (digit >= text.size() || (text[digit] != U'2' && text[digit] != U'3')) return false;
  // The digit has to end the word: "m23", "m2a" and "m2.5" are not powers. The digit is then left
  // to the tokenizer, which refuses it.
  if (digit + 1 < text.size() && (is_unicode_alphanumeric(text[digit + 1]) || text[digit + 1] == U'.' ||
                                  text[digit + 1] == U'_')) {
    return false;
  }
  // Looks at the token before the word, so the word itself must not have been pushed yet.
  const bool divisor = !tokens.empty() && tokens.back() == "/";
  // "N*s2/m2": a power written before a divisor is the numerator's.
  const bool numerator = digit + 1 < text.size() && text[digit + 1] == U'/';
  // "m2" counts anywhere because it is a length, but "s2" needs a slash directly before the word
  // or directly after the digit; "s2" alone is refused.
  return divisor || numerator || is_length_word(text.substr(word_start, digit - word_start));
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

std::string map_unit_char(char32_t c) {
  // Returns a string because a superscript becomes two characters. The minus sign U+2212 becomes
  // "-", which the exponent scanners expect.
  switch (c) {
    case U'\u00B2': return "^2";
    case U'\u00B3': return "^3";
    case U'\u00B7':
    case U'\u22C5': return "*";
    case U'\u2212': return "-";
    default: return utf8_encode_all(std::u32string_view(&c, 1));
  }
}

std::u32string normalise_unit_text(std::string_view text) {
  std::string mapped;
  for (char32_t c : utf8_decode_all(text)) mapped += map_unit_char(c);
  // Decoded again because the mapping can lengthen the text, and "**" is joined only after it.
  std::u32string chars = utf8_decode_all(mapped);

  std::u32string joined;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == U'*' && i + 1 < chars.size() && chars[i + 1] == U'*') {
      joined.push_back(U'^');
      // Skips the second star, so "m**2" becomes "m^2".
      ++i;
    } else {
      joined.push_back(chars[i]);
    }
  }

  std::size_t begin = 0;
  std::size_t end = joined.size();
  while (begin < end && is_unicode_white_space(joined[begin])) ++begin;
  while (end > begin && is_unicode_white_space(joined[end - 1])) --end;
  // A text of white space alone gives an empty result, which parse_unit_text refuses.
  return joined.substr(begin, end - begin);
}

std::optional<std::vector<std::string>> tokenize_unit_text(std::u32string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = text[i];
    if (is_unicode_white_space(c)) {
      // White space separates tokens but leaves none behind: "km h" gives two words in a row,
      // which the parser does not accept as a product.
      ++i;
    } else if (c == U'(' || c == U')' || c == U'*' || c == U'/' || c == U'%') {
      tokens.push_back(std::string(1, static_cast<char>(c)));
      ++i;
    } else if (c == U'1') {
      if (!is_lone_one(text, i)) return std::nullopt;
      tokens.emplace_back("1");
      ++i;
    } else if (is_word_char(c)) {
      std::size_t end = i;
      while (end < text.size() && is_word_char(text[end])) ++end;
      // Asked before the word is pushed, so that tokens.back() is still the operator in front of
      // it.
      const bool exponent = digit_is_exponent(text, i, end, tokens);
      tokens.push_back(utf8_encode_all(text.substr(i, end - i)));
      i = end;
      if (exponent) {
        // The digit is known to be "2" or "3" here, so "m2" yields the same tokens as "m^2".
        tokens.push_back(std::string("^") + static_cast<char>(text[end]));
        ++i;
      }
    } else if (c == U'^') {
      auto end = scan_exponent(text, i);
      if (!end) return std::nullopt;
      // The token keeps its brackets and spaces; exponent_text removes them when the exponent is
      // applied.
      tokens.push_back(utf8_encode_all(text.substr(i, *end - i)));
      i = *end;
    } else {
      // Digits other than a lone "1" or an accepted exponent end here, so a text such as "3 m" is
      // refused as a whole.
      return std::nullopt;
    }
  }
  return tokens;
}

}  // namespace qv::units
