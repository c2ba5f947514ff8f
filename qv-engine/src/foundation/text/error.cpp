/*
 * Writes a PyError as readable text and compares two of them. debug_text starts from the kind's
 * name and, for kinds that has_message accepts, adds the message through append_debug_quoted. That
 * function decodes the UTF-8 with ICU, copies printable characters and escapes the rest, broken
 * bytes included. What it appends is therefore one line, whatever bytes the message holds.
 */
#include "text/error.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace qv {

const char* error_kind_name(PyErrorKind kind) {
  switch (kind) {
    case PyErrorKind::Value: return "Value";
    case PyErrorKind::ZeroDivision: return "ZeroDivision";
    case PyErrorKind::Overflow: return "Overflow";
    case PyErrorKind::Type: return "Type";
    case PyErrorKind::Key: return "Key";
    case PyErrorKind::Index: return "Index";
    case PyErrorKind::Unsupported: return "Unsupported";
    case PyErrorKind::Other: return "Other";
  }
  return "Other";
}

// Judged by kind alone, so a Value error with an empty message still prints as Value("").
bool PyError::has_message() const {
  return kind != PyErrorKind::ZeroDivision && kind != PyErrorKind::Overflow && kind != PyErrorKind::Index;
}

namespace {

// Control characters, separators other than the space, format, private-use,
// surrogate and unassigned code points, and combining marks (which would
// attach to the quote or the previous character) are shown by their code.
bool is_printable_code_point(UChar32 c) {
  // Tested before the category, because the switch below would let combining marks through as
  // printable.
  if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) return false;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return false;
    case U_SPACE_SEPARATOR: return c == ' ';
    default: return true;
  }
}

void append_code_escape(std::string& out, std::uint32_t code) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "\\u{%x}", static_cast<unsigned>(code));
  out += digits;
}

}  // namespace

void append_debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < length) {
    std::int32_t start = at;
    UChar32 c;
    // Moves at past one character, or past an ill-formed sequence with c negative, so start to at
    // spans the bytes just read. Each continue below resumes the while loop.
    U8_NEXT(bytes, at, length, c);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    if (c < 0) {
      // Not UTF-8: show each byte by its code rather than pass it on.
      for (std::int32_t b = start; b < at; ++b) append_code_escape(out, bytes[b]);
    } else if (is_printable_code_point(c)) {
      out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    } else {
      append_code_escape(out, static_cast<std::uint32_t>(c));
    }
  }
  out += '"';
}

std::string PyError::debug_text() const {
  std::string text = error_kind_name(kind);
  if (!has_message()) return text;
  text += '(';
  append_debug_quoted(text, message);
  text += ')';
  return text;
}

bool operator==(const PyError& a, const PyError& b) {
  if (a.kind != b.kind) return false;
  // Index errors differ by position, not message; the other kinds ignore index.
  if (a.kind == PyErrorKind::Index) return a.index == b.index;
  return a.message == b.message;
}

}  // namespace qv
