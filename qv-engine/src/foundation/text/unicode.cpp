#include "text/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <new>

#include "text/error.h"

namespace qv {

namespace {

// The root locale: no language-specific rules (Turkish dotless i and the like).
constexpr const char* kRootLocale = "";

enum class Mapping { Upper, Lower };

std::string map_case(std::string_view text, Mapping mapping) {
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::StringPiece source(text.data(), static_cast<std::int32_t>(text.size()));
  if (mapping == Mapping::Upper) icu::CaseMap::utf8ToUpper(kRootLocale, 0, source, sink, nullptr, status);
  else icu::CaseMap::utf8ToLower(kRootLocale, 0, source, sink, nullptr, status);
  if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
  // Texts are valid UTF-8 by construction, so ICU has nothing else to refuse.
  if (U_FAILURE(status)) throw InternalDefect("case mapping of a text that is not valid UTF-8");
  return out;
}

}  // namespace

bool is_white_space(char32_t c) {
  // The ASCII ones (tab to carriage return, space) without asking ICU: most
  // texts are ASCII.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }
bool is_uppercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE); }

std::string utf8_upper(std::string_view text) {
  return map_case(text, Mapping::Upper);
}

std::string utf8_lower(std::string_view text) {
  return map_case(text, Mapping::Lower);
}

}  // namespace qv
