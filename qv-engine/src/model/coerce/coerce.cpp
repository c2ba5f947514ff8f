/*
 * Turns a raw request value into the typed value that an input spec asks for, or into a refusal.
 * Control enters at coerce_input, which picks one reader by the spec's type text; matrices and
 * edges go to readers that share the helpers in coerce_detail. Each reader first settles which
 * form the raw value has, then converts it, and hands back either an InputValue alternative chosen
 * by index or a CoerceError. Whole numbers take an exact 64-bit path where they can and go through
 * double otherwise. Lists are cut into pieces first and each piece is read as a number, with a
 * check for stopped work in both loops.
 */
#include "coerce/coerce.h"

#include <cmath>

#include "coerce/coerce_internal.h"
#include "coerce/number_input.h"
#include "coerce/text_forms.h"
#include "num/int_text.h"
#include "num/number_read.h"
#include "num/sigfig.h"
#include "py/repr.h"
#include "py/work_limit.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv {

namespace coerce_detail {

// Nothing is put between the two parts, so callers start the rest with its own ": ". Symbol "n"
// with ": needs at least 2 entries, got 1" gives "n: needs at least 2 entries, got 1".
CoerceError refuse(std::string_view symbol, std::string_view rest) {
  return CoerceError::text(concat({symbol, rest}));
}

// Both bounds are inclusive and an absent bound is not checked. The caller decides what is
// counted: characters for a text, numbers for a vector, edges for a network.
std::optional<CoerceError> check_length(const pack::InputSpec& spec, std::uint64_t count) {
  const std::string got = std::to_string(count);
  if (spec.min_length && count < *spec.min_length) {
    return refuse(spec.symbol, concat({": needs at least ", std::to_string(*spec.min_length), " entries, got ", got}));
  }
  if (spec.max_length && count > *spec.max_length) {
    return refuse(spec.symbol, concat({": allows at most ", std::to_string(*spec.max_length), " entries, got ", got}));
  }
  return std::nullopt;
}

// Used for an edge given as a text inside a list: "AB3" becomes "A", "B" and "3", which then read
// as two names and a weight. Stepping by whole UTF-8 characters keeps a name such as "é" in one
// item.
std::vector<RawInput> character_items(std::string_view text) {
  std::vector<RawInput> items;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_char_length_at(text, at);
    items.push_back(raw_text(std::string(text.substr(at, length))));
    at += length;
  }
  return items;
}

std::vector<RawInput> text_items(const std::vector<std::string>& pieces) {
  std::vector<RawInput> items;
  items.reserve(pieces.size());
  for (const std::string& piece : pieces) items.push_back(raw_text(piece));
  return items;
}

}  // namespace coerce_detail

using namespace coerce_detail;

namespace {

// Up to this magnitude every whole number has a double of its own; above it neighbours start to
// share one, so a double no longer tells which integer was written.
constexpr double kTwoTo53 = 9007199254740992.0;

CoerceResult coerce_text(const pack::InputSpec& spec, const RawInput& raw) {
  if (const std::string* text = std::get_if<std::string>(&raw)) {
    if (auto refused = check_length(spec, utf8_char_count(*text))) return *refused;
    // The index selects the InputValue alternative by position: 1 integer, 2 text or choice, 3
    // boolean, 4 vector. Reordering those alternatives means changing these numbers too.
    return InputValue(std::in_place_index<2>, *text);
  }
  const JsonValue* json = std::get_if<JsonValue>(&raw);
  if (json && json->is_string()) return InputValue(std::in_place_index<2>, *json->as_string());
  return refuse(spec.symbol, concat({": expected text, got ", raw_input_plain_text(raw)}));
}

std::string trimmed_lower_plain_text(const RawInput& raw) {
  return lower_text(trim_white_space(raw_input_plain_text(raw)));
}

// Case is ignored on both sides and white space around the input is dropped, but the result is the
// spec's own spelling: with the choice "Steel", " steel " gives "Steel". The first match wins when
// two choices differ only in case.
CoerceResult coerce_choice(const pack::InputSpec& spec, const RawInput& raw) {
  const std::string wanted = trimmed_lower_plain_text(raw);
  for (const std::string& choice : spec.choices) {
    if (lower_text(choice) == wanted) return InputValue(std::in_place_index<2>, choice);
  }
  std::string choices;
  for (std::size_t i = 0; i < spec.choices.size(); ++i) {
    if (i > 0) choices += ", ";
    choices += spec.choices[i];
  }
  return refuse(spec.symbol, concat({": one of ", choices, "; got ", raw_input_shown_text(raw)}));
}

CoerceResult coerce_boolean(const pack::InputSpec& spec, const RawInput& raw) {
  if (const JsonValue* json = std::get_if<JsonValue>(&raw)) {
    // Only a real JSON boolean is settled here; any other JSON value falls through to the word
    // comparison below.
    if (std::optional<bool> b = json->as_bool()) return InputValue(std::in_place_index<3>, *b);
  }
  const std::string word = trimmed_lower_plain_text(raw);
  if (word == "1" || word == "true" || word == "yes") return InputValue(std::in_place_index<3>, true);
  if (word == "0" || word == "false" || word == "no") return InputValue(std::in_place_index<3>, false);
  return refuse(spec.symbol, concat({": expected true or false, got ", raw_input_shown_text(raw)}));
}

// After trimming: an optional "+", "-" or U+2212, an ASCII digit, then only
// digits, "," and "_".
bool looks_like_integer(std::string_view text) {
  static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  std::size_t at = 0;
  if (text.substr(0, kMinusSign.size()) == kMinusSign) {
    at = kMinusSign.size();
  } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    at = 1;
  }
  // A digit must come straight after the sign, so "", "-" and ",5" are turned away before the loop
  // accepts separators.
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (!(c >= '0' && c <= '9') && c != ',' && c != '_') return false;
  }
  return true;
}

CoerceError not_written_exactly(const pack::InputSpec& spec, const RawInput& raw) {
  return refuse(spec.symbol, concat({": expected a whole number written exactly, got ", raw_input_shown_text(raw)}));
}

// Steps 1 to 5 of "integer": the value before its bounds.
std::variant<std::int64_t, CoerceError> read_integer(const pack::InputSpec& spec, const RawInput& raw) {
  switch (raw_tag(raw)) {
    case RawTag::Int: return std::get<std::int64_t>(raw);
    case RawTag::Json: {
      const JsonValue& json = std::get<JsonValue>(raw);
      if (std::optional<bool> b = json.as_bool()) {
        // Refused before any numeric reading, so that true cannot end up as 1.
        return refuse(spec.symbol, *b ? ": expected a whole number, got True" : ": expected a whole number, got False");
      }
      if (json.is_number()) {
        // Parsing the number's own text keeps all 64 bits. A number this parse declines goes on to
        // the double path below.
        if (auto integer = parse_int64_text(*json.number_text())) return *integer;
      }
      break;
    }
    case RawTag::Text: {
      const std::string_view trimmed = trim_white_space(std::get<std::string>(raw));
      if (!looks_like_integer(trimmed)) break;
      std::string digits = replace_minus_signs(trimmed);
      // Separators are dropped wherever they stand, after the minus sign is made plain: "−1,200"
      // becomes "-1200".
      std::erase_if(digits, [](char c) { return c == ',' || c == '_'; });
      if (auto integer = parse_int64_text(digits)) return *integer;
      // Text of integer form that does not fit 64 bits stops here instead of being rounded through
      // double, for example "9,223,372,036,854,775,808", which is 2^63.
      return not_written_exactly(spec, raw);
    }
    case RawTag::Float: break;
  }
  TextResult<double> number = read_number_input(raw, spec.symbol);
  if (!number) return CoerceError::text(number.take_error());
  const double x = number.value();
  // The negated comparison also catches NaN, which equals nothing, and the magnitude test catches
  // infinities, so the cast below stays within range. 2.0 passes as 2, while 2.5 is refused.
  if (!(x == std::trunc(x)) || std::fabs(x) > kTwoTo53) return not_written_exactly(spec, raw);
  return static_cast<std::int64_t>(x);
}

CoerceResult coerce_integer(const pack::InputSpec& spec, const RawInput& raw) {
  std::variant<std::int64_t, CoerceError> read = read_integer(spec, raw);
  if (auto* error = std::get_if<CoerceError>(&read)) return std::move(*error);
  const std::int64_t value = std::get<std::int64_t>(read);
  const double x = static_cast<double>(value);
  // Bounds are inclusive. The message quotes the bound as the spec writes it, but the value to six
  // significant digits.
  if (spec.min && x < spec.min->value) {
    return refuse(spec.symbol, concat({": must be at least ", spec.min->text, ", got ", format_significant(6, x)}));
  }
  if (spec.max && x > spec.max->value) {
    return refuse(spec.symbol, concat({": must be at most ", spec.max->text, ", got ", format_significant(6, x)}));
  }
  return InputValue(std::in_place_index<1>, value);
}

CoerceResult coerce_vector(const pack::InputSpec& spec, const RawInput& raw) {
  std::vector<RawInput> items;
  if (const std::string* text = std::get_if<std::string>(&raw)) {
    items = text_items(split_list_text(*text));
  } else if (auto listed = raw_input_items(raw)) {
    items = std::move(*listed);
  } else {
    return CoerceError::wrong_shape();
  }
  InputVector entries;
  entries.reserve(items.size());
  for (const RawInput& item : items) {
    // A long list takes a while to read, and stopped work is wanted by nobody.
    if (work_is_stopped()) return refuse(spec.symbol, ": not read, the computation was stopped");
    TextResult<double> number = read_number_input(item, spec.symbol);
    if (!number) return CoerceError::text(number.take_error());
    entries.push_back(number.value());
  }
  // Counted after reading, so an unreadable entry is reported ahead of a wrong count. An empty
  // list arrives here with 0 entries and passes unless a minimum forbids it.
  if (auto refused = check_length(spec, entries.size())) return *refused;
  return InputValue(std::in_place_index<4>, std::move(entries));
}

// Room for the usual written list at once, rather than growing it piece by piece.
constexpr std::size_t kUsualListLength = 8;

// utf8_decode_next, with an ASCII byte no continuation byte follows taken
// as itself without the decoder.
char32_t next_character(std::string_view text, std::size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  // The end test comes first so that the byte after the last one is never read. The caller must
  // pass a position inside the text.
  if (byte < 0x80 && (at + 1 == text.size() || !utf8_is_continuation(static_cast<unsigned char>(text[at + 1])))) {
    ++at;
    return byte;
  }
  return utf8_decode_next(text, at);
}

// is_white_space, answered for ASCII without the call.
bool is_list_white_space(char32_t c) {
  // The range from tab to carriage return takes in line feeds, so a list may be written one entry
  // per line.
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  return is_white_space(c);
}

}  // namespace

std::vector<std::string> split_list_text(std::string_view text) {
  std::string_view rest = trim_white_space(text);
  // The size test keeps front and back off an empty text. Only a matching outer pair goes: "[1"
  // keeps its bracket as part of the piece.
  if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  // A piece is the run of bytes between separators, taken whole.
  std::vector<std::string> pieces;
  pieces.reserve(kUsualListLength);
  std::size_t piece_start = 0;
  bool in_piece = false;
  std::size_t at = 0;
  while (at < rest.size()) {
    // Kept because next_character moves past the character, which may be several bytes long; a
    // piece has to end where its separator begins. "[1, 2;;3]" gives "1", "2" and "3", since a
    // separator outside a piece adds nothing.
    const std::size_t start = at;
    const char32_t c = next_character(rest, at);
    if (c == ' ' || c == ',' || c == ';' || is_list_white_space(c)) {
      if (in_piece) pieces.emplace_back(rest.substr(piece_start, start - piece_start));
      in_piece = false;
      // What is read after a stop would be thrown away; the reader of the pieces refuses them.
      if (work_is_stopped()) break;
    } else if (!in_piece) {
      piece_start = start;
      in_piece = true;
    }
  }
  // The last piece has no separator after it to close it. After a stop the flag is already off, so
  // no further piece is added.
  if (in_piece) pieces.emplace_back(rest.substr(piece_start));
  return pieces;
}

// Type names are compared exactly, case included. "number" has no branch here and would be refused
// as unknown, so it must be handled before this call.
CoerceResult coerce_input(const pack::InputSpec& spec, const RawInput& raw) {
  const std::string& type = spec.type;
  if (type == "text") return coerce_text(spec, raw);
  if (type == "choice") return coerce_choice(spec, raw);
  if (type == "boolean") return coerce_boolean(spec, raw);
  if (type == "integer") return coerce_integer(spec, raw);
  if (type == "vector") return coerce_vector(spec, raw);
  if (type == "matrix") return coerce_matrix(spec, raw);
  if (type == "edges") return coerce_edges(spec, raw);
  return refuse(spec.symbol, concat({": unknown input type ", str_repr(type)}));
}

}  // namespace qv
