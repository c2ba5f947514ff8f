/*
 * Names error kinds, renders errors as debug text and compares them. debug_text starts with the
 * kind name and, where has_message allows, adds the escaped message in quotes, as in
 * Value("a\"b").
 */
#include "py/error.h"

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
  // Reached only by a value outside the listed enumerators.
  return "Other";
}

bool PyError::has_message() const {
  return kind != PyErrorKind::ZeroDivision && kind != PyErrorKind::Overflow && kind != PyErrorKind::Index;
}

std::string PyError::debug_text() const {
  std::string text = error_kind_name(kind);
  if (!has_message()) return text;
  text += "(\"";
  for (char c : message) {
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      default: text += c;
    }
  }
  text += "\")";
  return text;
}

bool operator==(const PyError& a, const PyError& b) {
  if (a.kind != b.kind) return false;
  // Index errors are equal when their index matches, whatever their messages; other kinds compare
  // messages, even those debug_text leaves out.
  if (a.kind == PyErrorKind::Index) return a.index == b.index;
  return a.message == b.message;
}

}  // namespace qv
