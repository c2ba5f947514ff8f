/*
 * Splits expression text into Python-style tokens and, as a separate step, turns the spelling of a
 * number into a value. tokenize_expression decodes the UTF-8 into code points and chooses a branch
 * by the current character; the helpers then report where a string, number or operator ends.
 * Number tokens are cut greedily without checking their form, so a malformed one such as 2x passes
 * the tokenizer and is refused only by read_number_literal. Failures come back as an empty
 * optional, and a successful token list ends with an EndToken.
 */
#include "symparse/tokens.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "text/ascii.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv {
namespace {

using Chars = std::u32string;

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Lowercase only: read_number_literal lowers its text before the underscore check uses this.
bool is_hex_char(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool is_identifier_start(char32_t c) { return c == '_' || is_ascii_letter(c) || (c > 127 && is_alphabetic(c)); }

bool is_identifier_part(char32_t c) {
  if (is_identifier_start(c) || is_ascii_digit(c)) return true;
  if (c <= 127) return false;
  const auto category = u_charType(static_cast<UChar32>(c));
  // Numbers outside ASCII may continue a name but do not start a number token. A superscript two
  // after x, for instance, becomes part of the name.
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

std::string encode(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) utf8_append(out, chars[i]);
  return out;
}

bool is_string_prefix(const std::string& word) {
  // Any one or two of these letters pass, in either case and any order. An empty word would pass
  // too, but the tokenizer calls this with at least one character.
  return word.size() <= 2 &&
         std::all_of(word.begin(), word.end(), [](char c) { return std::string_view("rRbBuUfF").find(c) != std::string_view::npos; });
}

// The position after a string literal that starts with a quote at `at`, or nothing.
std::optional<std::size_t> skip_string(const Chars& chars, std::size_t at) {
  const char32_t quote = chars[at];
  const bool triple = at + 2 < chars.size() && chars[at + 1] == quote && chars[at + 2] == quote;
  if (triple) {
    std::size_t i = at + 3;
    // The triple test has shown that at + 2 is inside the text, so this unsigned subtraction
    // cannot wrap.
    if (chars.size() - i < 3) return std::nullopt;
    while (i < chars.size()) {
      if (chars[i] == '\\') {
        // Skipping the escaped character keeps an escaped quote from closing the string. The step
        // may go past the end, in which case the loop stops and the literal counts as
        // unterminated.
        i += 2;
        continue;
      }
      if (i + 2 < chars.size() && chars[i] == quote && chars[i + 1] == quote && chars[i + 2] == quote) return i + 3;
      ++i;
    }
    return std::nullopt;
  }
  for (std::size_t i = at + 1; i < chars.size(); ++i) {
    if (chars[i] == '\\') {
      ++i;
      continue;
    }
    // A bare newline ends a single-quoted literal with failure. One after a backslash was already
    // skipped above, so a continued line stays inside the string.
    if (chars[i] == '\n') return std::nullopt;
    if (chars[i] == quote) return i + 1;
  }
  return std::nullopt;
}

// The rest of the text after a line break must be blank or comment lines.
bool only_blank_or_comment_lines(const Chars& chars, std::size_t from) {
  std::string rest = encode(chars, from, chars.size());
  std::size_t start = 0;
  // The bound includes rest.size() so that an empty last line is visited too; start then becomes
  // size + 1 and the loop ends.
  while (start <= rest.size()) {
    std::size_t end = rest.find('\n', start);
    if (end == std::string::npos) end = rest.size();
    std::string_view line(rest.data() + start, end - start);
    std::size_t offset = 0;
    std::size_t first = std::string::npos;
    while (offset < line.size()) {
      std::size_t here = offset;
      char32_t c = utf8_decode_next(line, offset);
      if (!is_white_space(c)) {
        first = here;
        break;
      }
    }
    // first is a byte offset into the encoded line, taken before decoding the character, so it
    // indexes line correctly even after multi-byte white space.
    if (first != std::string::npos && line[first] != '#') return false;
    start = end + 1;
  }
  return true;
}

std::size_t operator_length(const Chars& chars, std::size_t at) {
  static const std::array<const char*, 5> three{"**=", "//=", ">>=", "<<=", "..."};
  static const std::array<const char*, 19> two{"**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->", ":=",
                                               "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "@="};
  auto matches = [&](const char* op, std::size_t n) {
    if (at + n > chars.size()) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (chars[at + i] != static_cast<char32_t>(op[i])) return false;
    }
    return true;
  };
  // Longest operators come first: otherwise **= would be cut into ** and =. A result of 0 means
  // that no operator starts here, as for a lone ! or $.
  for (const char* op : three) {
    if (matches(op, 3)) return 3;
  }
  for (const char* op : two) {
    if (matches(op, 2)) return 2;
  }
  const char32_t c = chars[at];
  // The range check must come before the cast, because narrowing would turn U+012B into 0x2B,
  // which is +.
  if (c < 128 && std::string_view("+-*/%@&|^~<>()[]{},:.;=").find(static_cast<char>(c)) != std::string_view::npos) {
    return 1;
  }
  return 0;
}

std::size_t number_end(const Chars& chars, std::size_t at) {
  std::size_t i = at;
  while (i < chars.size()) {
    const char32_t c = chars[i];
    if (is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_') {
      ++i;
      continue;
    }
    // A sign belongs to the number only right after an e, so 1e-5 is one token while 1-5 is three.
    // The caller starts on a digit or a dot, so chars[i - 1] is still inside the token.
    if ((c == '+' || c == '-') && (chars[i - 1] == 'e' || chars[i - 1] == 'E')) {
      std::string so_far = encode(chars, at, std::min(i, at + 2));
      // In a hexadecimal number the e is a digit, not an exponent mark: 0xe+1 gives 0xe, + and 1.
      if (so_far.size() == 2 && so_far[0] == '0' && (so_far[1] == 'x' || so_far[1] == 'X')) break;
      ++i;
      continue;
    }
    break;
  }
  return i;
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  static const std::array<const char*, 35> words{
      "False", "None",     "True",   "and",   "as",   "assert", "async",  "await", "break",
      "class", "continue", "def",    "del",   "elif", "else",   "except", "finally", "for",
      "from",  "global",   "if",     "import", "in",  "is",     "lambda", "nonlocal", "not",
      "or",    "pass",     "raise",  "return", "try", "while",  "with",   "yield"};
  return std::any_of(words.begin(), words.end(), [word](const char* w) { return word == w; });
}

std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view text) {
  Chars chars;
  for (std::size_t offset = 0; offset < text.size();) chars.push_back(utf8_decode_next(text, offset));
  std::vector<ExprToken> tokens;
  int depth = 0;
  std::size_t i = 0;
  while (i < chars.size()) {
    const char32_t c = chars[i];
    if (c == ' ' || c == '\t' || c == '\f') {
      ++i;
    } else if (c == '\n' || c == '\r') {
      // Inside brackets a line break is plain white space. Outside them it ends the expression, so
      // text that begins with a line break and then has content is rejected.
      if (depth > 0) {
        ++i;
        continue;
      }
      if (!only_blank_or_comment_lines(chars, i)) return std::nullopt;
      break;
    } else if (c == '#') {
      while (i < chars.size() && chars[i] != '\n') ++i;
    } else if (c == '\\') {
      if (i + 1 < chars.size() && (chars[i + 1] == '\n' || chars[i + 1] == '\r')) {
        i += 2;
      } else {
        return std::nullopt;
      }
    } else if (is_ascii_digit(c) || (c == '.' && i + 1 < chars.size() && is_ascii_digit(chars[i + 1]))) {
      // This branch comes before the operators so that .5 is read as a number; a dot without a
      // digit after it falls through to them.
      const std::size_t end = number_end(chars, i);
      tokens.push_back({ExprTokenKind::NumberToken, encode(chars, i, end)});
      i = end;
    } else if (is_identifier_start(c)) {
      std::size_t end = i + 1;
      while (end < chars.size() && is_identifier_part(chars[end])) ++end;
      std::string word = encode(chars, i, end);
      // The quote must follow the word directly. A word that is not a prefix becomes a name token,
      // and the string is read on the next pass of the loop.
      if (end < chars.size() && (chars[end] == '\'' || chars[end] == '"') && is_string_prefix(word)) {
        auto after = skip_string(chars, end);
        if (!after) return std::nullopt;
        // The contents are dropped; the token records only that a string stood here.
        tokens.push_back({ExprTokenKind::StringToken, {}});
        i = *after;
      } else {
        tokens.push_back({ExprTokenKind::NameToken, std::move(word)});
        i = end;
      }
    } else if (c == '\'' || c == '"') {
      auto after = skip_string(chars, i);
      if (!after) return std::nullopt;
      tokens.push_back({ExprTokenKind::StringToken, {}});
      i = *after;
    } else if (std::size_t n = operator_length(chars, i); n > 0) {
      if (n == 1) {
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
          // One counter covers all three bracket kinds. It rejects a closer with no opener before
          // it, but does not compare the kinds.
          if (--depth < 0) return std::nullopt;
        }
      }
      tokens.push_back({ExprTokenKind::OpToken, encode(chars, i, i + n)});
      i += n;
    } else {
      return std::nullopt;
    }
  }
  if (depth != 0) return std::nullopt;
  tokens.push_back({ExprTokenKind::EndToken, {}});
  return tokens;
}

std::optional<std::string> strip_digit_underscores(std::string_view digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] != '_') {
      out.push_back(digits[i]);
      continue;
    }
    // An underscore needs a digit on both sides: 1_000 gives 1000, while _1, 1_ and 1__0 fail.
    // Empty input gives an empty string rather than a failure, which is why the callers test for
    // that as well.
    if (i == 0 || i + 1 == digits.size() || !is_hex_char(digits[i - 1]) || !is_hex_char(digits[i + 1])) {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<NumberLiteral> read_number_literal(std::string_view token) {
  std::string text(token);
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
    const int radix = text[1] == 'x' ? 16 : (text[1] == 'o' ? 8 : 2);
    std::string_view rest(text);
    rest.remove_prefix(2);
    // One underscore may follow the prefix, as in 0x_ff, and strip_digit_underscores would refuse
    // it as a leading one.
    if (!rest.empty() && rest[0] == '_') rest.remove_prefix(1);
    auto digits = strip_digit_underscores(rest);
    if (!digits || digits->empty()) return std::nullopt;
    for (char ch : *digits) {
      // Characters that are not digits map to 99 and so fail for every radix, as does 8 in 0o8.
      // The check has to come before mpz_class, whose string constructor throws on invalid digits.
      const int value = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'z' ? ch - 'a' + 10 : 99);
      if (value >= radix) return std::nullopt;
    }
    return NumberLiteral{NumberLiteral::Kind::Integer, mpz_class(*digits, radix), 0.0};
  }
  if (!text.empty() && text.back() == 'j') {
    // The part before the j is read only to check its form; its value is discarded, so 3j yields
    // an Imaginary literal with zero in both value fields.
    if (!read_number_literal(std::string_view(text).substr(0, text.size() - 1))) return std::nullopt;
    return NumberLiteral{NumberLiteral::Kind::Imaginary, 0, 0.0};
  }
  auto stripped = strip_digit_underscores(text);
  if (!stripped || stripped->empty()) return std::nullopt;
  const std::string& s = *stripped;
  if (std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    // As in Python, a decimal integer may not have leading zeros unless it is all zeros: 007 fails
    // and 000 is 0. A float such as 08.5 does not enter this branch.
    if (s.size() > 1 && s[0] == '0' && s.find_first_not_of('0') != std::string::npos) return std::nullopt;
    return NumberLiteral{NumberLiteral::Kind::Integer, mpz_class(s, 10), 0.0};
  }
  const std::size_t e_at = s.find('e');
  // Without an e, e_at is npos and the mantissa is the whole text. For 1.5e-3 the mantissa is 1.5,
  // and the exponent is checked as 3 once its sign is removed.
  const std::string mantissa = s.substr(0, e_at);
  if (e_at != std::string::npos) {
    std::string_view exponent = std::string_view(s).substr(e_at + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
    if (exponent.empty() || !std::all_of(exponent.begin(), exponent.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      return std::nullopt;
    }
  }
  const auto dots = std::count(mantissa.begin(), mantissa.end(), '.');
  // Both 1. and .5 are accepted, but a dot alone has no digits, so . and .e5 fail.
  if (dots > 1 || mantissa.empty() || mantissa == ".") return std::nullopt;
  if (!std::all_of(mantissa.begin(), mantissa.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == '.'; })) {
    return std::nullopt;
  }
  if (dots == 0 && e_at == std::string::npos) return std::nullopt;
  // The form has been checked in full by now, so strtod needs no end pointer. A magnitude too
  // large for a double, such as 1e999, becomes infinity instead of a failure.
  return NumberLiteral{NumberLiteral::Kind::Float, 0, std::strtod(s.c_str(), nullptr)};
}

}  // namespace qv
