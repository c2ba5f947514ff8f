/*
 * Implements the methods of a text value, each working on a borrowed UTF-8 view and the call's
 * arguments and answering with a new value or an error. str_method looks a name up in a constant
 * table and calls the entry through one shared signature, while str_translate is an entry point of
 * its own that takes a mapping table. Searching and slicing run on byte offsets, but positions and
 * widths exchanged with the caller count characters, so helpers convert at the edges. Nothing is
 * kept between calls. Padding, and replacing that can lengthen the text, ask text_fits before they
 * append copies.
 */
#include "py/str_methods.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "py/compare.h"
#include "py/text_limits.h"
#include "text/ascii.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv {

namespace {

using Args = std::span<const PyValue>;
using Method = PyResult<PyValue> (*)(std::string_view text, Args args);

PyValue str_value(std::string_view text) { return new_str_value(text); }
PyValue int_value(std::size_t n) { return PyValue::integer(static_cast<std::int64_t>(n)); }

// ---- Arguments -------------------------------------------------------------

PyResult<std::string_view> text_arg(Args args, std::size_t i) {
  if (i >= args.size()) return PyError::type("missing argument");
  if (!args[i].is(Kind::Str)) return PyError::type("a str is required");
  // The view points into the argument's payload, so it is valid only while args keeps that value
  // alive.
  return str_view(args[i]);
}

// The byte offset where a search from the optional start argument begins, or
// nothing when the start lies past the end so that nothing is searched.
PyResult<std::optional<std::size_t>> search_start(std::string_view text, Args args, std::size_t i) {
  // An absent start and an explicit None both mean the beginning of the text.
  if (i >= args.size() || args[i].is(Kind::None)) return std::optional<std::size_t>(0);
  auto start = value_as_index(args[i]);
  if (!start) return std::move(start).error();
  auto n = static_cast<std::int64_t>(utf8_char_count(text));
  std::int64_t s = *start;
  // A negative start counts from the end and stops at 0. For "héllo" n is 5, so -2 becomes
  // character 3, which is byte offset 4 because é takes two bytes; -9 becomes 0.
  if (s < 0) s = std::max<std::int64_t>(n + s, 0);
  // A start equal to n is still accepted and gives the offset just past the last byte, so an empty
  // substring can be found there.
  if (s > n) return std::optional<std::size_t>();
  return std::optional<std::size_t>(utf8_byte_offset(text, static_cast<std::size_t>(s)));
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(utf8_decode_next(text, i));
  return out;
}

// True for an empty text, since no character fails the test; callers that want false there check
// for it themselves.
template <class Test>
bool all_characters(std::string_view text, Test test) {
  for (std::size_t i = 0; i < text.size();) {
    if (!test(utf8_decode_next(text, i))) return false;
  }
  return true;
}

// ---- Searching -------------------------------------------------------------

// Byte offset of the first occurrence of sub at or after the start, if any.
PyResult<std::optional<std::size_t>> find_bytes(std::string_view text, Args args) {
  // The result has two layers: an error for bad arguments, and inside a success either an offset
  // or nothing for no match. Callers must test both before they dereference twice.
  auto sub = text_arg(args, 0);
  if (!sub) return std::move(sub).error();
  auto start = search_start(text, args, 1);
  if (!start) return std::move(start).error();
  if (!*start) return std::optional<std::size_t>();
  // Searching the whole text from an offset, not a cut-off tail, keeps the result relative to the
  // start of the text. Comparing bytes is enough because in valid UTF-8 an encoded character
  // cannot match in the middle of another.
  std::size_t at = text.find(*sub, **start);
  if (at == std::string_view::npos) return std::optional<std::size_t>();
  return std::optional<std::size_t>(at);
}

PyResult<PyValue> method_find(std::string_view text, Args args) {
  auto at = find_bytes(text, args);
  if (!at) return std::move(at).error();
  if (!*at) return PyValue::integer(-1);
  // The byte offset becomes a character position: "l" in "héllo" is found at byte 3 and reported
  // as 2.
  return int_value(utf8_chars_before(text, **at));
}

PyResult<PyValue> method_index(std::string_view text, Args args) {
  auto at = find_bytes(text, args);
  if (!at) return std::move(at).error();
  // The one difference from method_find, which reports the same outcome as -1.
  if (!*at) return PyError::value("substring not found");
  return int_value(utf8_chars_before(text, **at));
}

PyResult<PyValue> method_count(std::string_view text, Args args) {
  auto sub = text_arg(args, 0);
  if (!sub) return std::move(sub).error();
  auto start = search_start(text, args, 1);
  if (!start) return std::move(start).error();
  if (!*start) return PyValue::integer(0);
  std::string_view rest = text.substr(**start);
  // An empty substring matches before each character and once at the end, so "abc" gives 4. It
  // must be answered here, because the loop below moves on by the substring's size and would never
  // advance.
  if (sub->empty()) return int_value(utf8_char_count(rest) + 1);
  std::size_t count = 0;
  // Resuming after the whole match counts occurrences that do not overlap: "aa" occurs twice in
  // "aaaa", not three times.
  for (std::size_t at = rest.find(*sub); at != std::string_view::npos; at = rest.find(*sub, at + sub->size())) ++count;
  return int_value(count);
}

// startswith and endswith: a text or a Tuple of texts, tried in order.
template <bool AtEnd>
PyResult<PyValue> method_affix(std::string_view text, Args args) {
  // This check must come before the span below, which takes the address of args[0].
  if (args.empty()) return PyError::type("missing argument");
  auto start = search_start(text, args, 1);
  if (!start) return std::move(start).error();
  auto matches = [&](std::string_view rest, std::string_view affix) {
    return AtEnd ? rest.ends_with(affix) : rest.starts_with(affix);
  };
  // A lone value is treated as a list of one, so both argument forms share the loop. The span
  // borrows from args or from the Tuple's payload and copies nothing.
  std::span<const PyValue> candidates(&args[0], 1);
  if (args[0].is(Kind::Tuple)) candidates = args[0].payload<TupleObject>().items;
  for (const PyValue& candidate : candidates) {
    // Types are checked as the loop reaches them: ("a", 1) on "abc" returns true before the 1 is
    // seen, while (1, "a") is an error. An empty Tuple gives false.
    if (!candidate.is(Kind::Str)) return PyError::type("a str is required");
    // With a start past the end nothing matches, not even an empty affix, yet the loop still runs
    // so that a wrong type is reported.
    if (*start && matches(text.substr(**start), str_view(candidate))) return PyValue::boolean(true);
  }
  return PyValue::boolean(false);
}

PyResult<PyValue> method_replace(std::string_view text, Args args) {
  auto old_text = text_arg(args, 0);
  if (!old_text) return std::move(old_text).error();
  auto new_text = text_arg(args, 1);
  if (!new_text) return std::move(new_text).error();
  std::string out;
  // A one-byte text in valid UTF-8 is an ASCII character, and its byte never occurs inside a
  // longer character, so bytes can be swapped in place. The length stays the same, so no size
  // check is needed.
  if (old_text->size() == 1 && new_text->size() == 1) {
    out.assign(text);
    std::replace(out.begin(), out.end(), old_text->front(), new_text->front());
    return str_value(out);
  }
  if (old_text->empty()) {
    // An empty old text inserts the new one before each character and once at the end: "ab" with
    // "-" becomes "-a-b-", which is 2 + 1 copies plus the original bytes. That total is known up
    // front, so it is checked once.
    if (!text_fits(new_text->size(), utf8_char_count(text) + 1, text.size())) return PyError::overflow();
    for (std::size_t i = 0; i < text.size();) {
      // Stepping by whole characters keeps an insertion from splitting a multi-byte one.
      std::size_t length = utf8_char_length_at(text, i);
      out += *new_text;
      out += text.substr(i, length);
      i += length;
    }
    out += *new_text;
    return str_value(out);
  }
  std::size_t last = 0;
  for (std::size_t at = text.find(*old_text); at != std::string_view::npos; at = text.find(*old_text, last)) {
    out += text.substr(last, at - last);
    // The number of matches is not known in advance, so the bound is checked against the output so
    // far before each copy is added.
    if (!text_fits(new_text->size(), 1, out.size())) return PyError::overflow();
    out += *new_text;
    // The search resumes in the source text after the match, so inserted text is never searched
    // again and replacing "a" with "aa" ends.
    last = at + old_text->size();
  }
  out += text.substr(last);
  return str_value(out);
}

// ---- Splitting and joining -------------------------------------------------

PyValue split_white_space(std::string_view text) {
  ValueVec pieces;
  std::size_t piece_start = 0;
  bool in_piece = false;
  for (std::size_t i = 0; i < text.size();) {
    // Decoding moves i past the character, so its start is saved first; a piece ends where the
    // space begins, not after it.
    std::size_t at = i;
    bool space = is_white_space(utf8_decode_next(text, i));
    // A piece is stored only on the change from text to white space. Runs of spaces and spaces at
    // either end therefore give no empty pieces: " a  b " becomes "a" and "b".
    if (space && in_piece) pieces.push_back(str_value(text.substr(piece_start, at - piece_start)));
    if (!space && !in_piece) piece_start = at;
    in_piece = !space;
  }
  // A piece that reaches the end of the text has no space after it to close it.
  if (in_piece) pieces.push_back(str_value(text.substr(piece_start)));
  return new_list_value(std::move(pieces));
}

PyResult<PyValue> method_split(std::string_view text, Args args) {
  if (args.empty()) return split_white_space(text);
  auto sep = text_arg(args, 0);
  if (!sep) return std::move(sep).error();
  ValueVec pieces;
  if (sep->empty()) {
    // An empty separator cuts at each character boundary, including both ends, so "ab" gives "",
    // "a", "b", "". The general loop cannot do this, as it would find the same empty match
    // forever.
    pieces.push_back(str_value(""));
    for (std::size_t i = 0; i < text.size();) {
      std::size_t length = utf8_char_length_at(text, i);
      pieces.push_back(str_value(text.substr(i, length)));
      i += length;
    }
    pieces.push_back(str_value(""));
    return new_list_value(std::move(pieces));
  }
  std::size_t last = 0;
  for (std::size_t at = text.find(*sep); at != std::string_view::npos; at = text.find(*sep, last)) {
    pieces.push_back(str_value(text.substr(last, at - last)));
    last = at + sep->size();
  }
  // The tail is added even when empty, so there is one more piece than separators: "a,,b," split
  // at "," gives "a", "", "b", "".
  pieces.push_back(str_value(text.substr(last)));
  return new_list_value(std::move(pieces));
}

// Lines end at a line feed; a carriage return counts only right before one.
PyResult<PyValue> method_splitlines(std::string_view text, Args) {
  ValueVec lines;
  std::size_t pos = 0;
  // A feed at the very end leaves pos equal to the size and ends the loop, so no empty last line
  // is added: "a\r\nb\n" gives "a" and "b", and an empty text gives no lines.
  while (pos < text.size()) {
    std::size_t feed = text.find('\n', pos);
    if (feed == std::string_view::npos) {
      lines.push_back(str_value(text.substr(pos)));
      break;
    }
    std::string_view line = text.substr(pos, feed - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(str_value(line));
    pos = feed + 1;
  }
  return new_list_value(std::move(lines));
}

PyResult<PyValue> method_join(std::string_view text, Args args) {
  if (args.empty()) return PyError::type("join");
  // The items are collected into a vector of their own first. A Str argument yields its
  // characters, so joining "abc" with "-" gives "a-b-c", and a Dict yields its keys.
  auto items = value_iter_collect(args[0]);
  if (!items) return std::move(items).error();
  std::string out;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const PyValue& item = (*items)[i];
    if (!item.is(Kind::Str)) return PyError::type("a str is required");
    // The separator goes before each item but the first, so a single item comes back without one.
    if (i > 0) out += text;
    out += str_view(item);
  }
  return str_value(out);
}

// ---- Trimming --------------------------------------------------------------

template <bool Leading, bool Trailing>
PyResult<PyValue> method_strip(std::string_view text, Args args) {
  std::vector<char32_t> chars;
  if (!args.empty()) {
    auto given = text_arg(args, 0);
    if (!given) return std::move(given).error();
    chars = code_points(*given);
  }
  auto strippable = [&](char32_t c) {
    // White space is the default only when no argument was given. An empty argument leaves chars
    // empty, so nothing is stripped.
    return args.empty() ? is_white_space(c) : std::find(chars.begin(), chars.end(), c) != chars.end();
  };
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (Leading) {
    while (begin < end) {
      // Decoding advances a copy of begin, so a character that must stay is not skipped.
      std::size_t next = begin;
      if (!strippable(utf8_decode_next(text, next))) break;
      begin = next;
    }
  }
  if (Trailing) {
    // Stopping at begin matters when the leading pass has already consumed everything; the slice
    // is then empty and its length cannot wrap around.
    while (end > begin) {
      // UTF-8 is read backwards here: last steps over continuation bytes to the lead byte, the
      // character is decoded from there, and end moves to its first byte only when it is
      // strippable.
      std::size_t last = end - 1;
      while (last > begin && utf8_is_continuation(static_cast<unsigned char>(text[last]))) --last;
      std::size_t probe = last;
      if (!strippable(utf8_decode_next(text, probe))) break;
      end = last;
    }
  }
  return str_value(text.substr(begin, end - begin));
}

// ---- Case ------------------------------------------------------------------

PyResult<PyValue> method_upper(std::string_view text, Args) { return str_value(utf8_upper(text)); }
PyResult<PyValue> method_lower(std::string_view text, Args) { return str_value(utf8_lower(text)); }

std::string capitalized(std::string_view text) {
  if (text.empty()) return {};
  std::size_t first_length = utf8_char_length_at(text, 0);
  std::string_view first = text.substr(0, first_length);
  // The rest is lowercased within the whole text so that a final sigma sees
  // the letters before it; the first character's own mapping is then cut off.
  std::string lowered = utf8_lower(text);
  // The cut uses the length of the first character's lowercase form, because a case mapping can
  // change the byte count. For "hELLO" the lowered text is "hello", one byte is cut and "H" +
  // "ello" results. The min keeps substr within range, since it throws for an offset past the end.
  std::string rest = lowered.substr(std::min(lowered.size(), utf8_lower(first).size()));
  return utf8_upper(first) + rest;
}

PyResult<PyValue> method_capitalize(std::string_view text, Args) { return str_value(capitalized(text)); }

// Words are cut at U+0020 only.
PyResult<PyValue> method_title(std::string_view text, Args) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t space = text.find(' ', pos);
    // Neighbouring spaces give an empty word, which capitalized returns as empty, so the spacing
    // survives: "a  b" becomes "A  B". Each word is lowercased apart from the others.
    out += capitalized(text.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos));
    if (space == std::string_view::npos) break;
    out += ' ';
    pos = space + 1;
  }
  return str_value(out);
}

// ---- Widths ----------------------------------------------------------------

enum class Align { Left, Right, Center };

// The fill character from the optional second argument (a space by default).
PyResult<std::string_view> fill_arg(Args args) {
  if (args.size() < 2) return std::string_view(" ");
  if (!args[1].is(Kind::Str)) return PyError::type("a str is required");
  std::string_view fill = str_view(args[1]);
  if (fill.empty()) return std::string_view(" ");
  // Just the first character of a longer fill is used, though it may take several bytes.
  return fill.substr(0, utf8_char_length_at(fill, 0));
}

// Sets no limit of its own; method_pad checks the total size before calling. Zero or negative
// times give an empty text.
std::string repeated(std::string_view unit, std::int64_t times) {
  std::string out;
  for (std::int64_t i = 0; i < times; ++i) out += unit;
  return out;
}

template <Align A>
PyResult<PyValue> method_pad(std::string_view text, Args args) {
  if (args.empty()) return PyError::type("width");
  auto width = value_as_index(args[0]);
  if (!width) return std::move(width).error();
  auto length = static_cast<std::int64_t>(utf8_char_count(text));
  // Text that is already wide enough returns before the fill is looked at, so a wrong fill type
  // goes unreported there. It also makes pad positive below, which the cast to unsigned relies on.
  if (*width <= length) return str_value(text);
  auto fill = fill_arg(args);
  if (!fill) return std::move(fill).error();
  std::int64_t pad = *width - length;
  // The fill is measured in bytes and pad in characters, so a multi-byte fill reaches the bound at
  // a smaller width.
  if (!text_fits(fill->size(), static_cast<std::uint64_t>(pad), text.size())) return PyError::overflow();
  // When centring leaves an odd pad, the extra character goes left if the width is odd and right
  // if it is even. "ab" in 5 has pad 3 and left 1 + 1 = 2, giving two before and one after; "a" in
  // 4 has pad 3 and left 1.
  std::int64_t left = A == Align::Left ? 0 : A == Align::Right ? pad : pad / 2 + (pad & *width & 1);
  return str_value(repeated(*fill, left) + std::string(text) + repeated(*fill, pad - left));
}

PyResult<PyValue> method_zfill(std::string_view text, Args args) {
  if (args.empty()) return PyError::type("zfill");
  auto width = value_as_index(args[0]);
  if (!width) return std::move(width).error();
  auto length = static_cast<std::int64_t>(utf8_char_count(text));
  if (*width <= length) return str_value(text);
  if (!text_fits(1, static_cast<std::uint64_t>(*width - length), text.size())) return PyError::overflow();
  // Zeros go between a leading sign and the rest, so "-5" at width 4 becomes "-005". The sign
  // counts toward the width.
  std::size_t sign = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  return str_value(std::string(text.substr(0, sign)) + std::string(static_cast<std::size_t>(*width - length), '0') +
                   std::string(text.substr(sign)));
}

// ---- Character classes -----------------------------------------------------

PyResult<PyValue> method_isdigit(std::string_view text, Args) {
  return PyValue::boolean(all_ascii_digits(text));
}

PyResult<PyValue> method_isascii(std::string_view text, Args) {
  // An empty text counts as ASCII, unlike in isalpha and isspace, which ask for at least one
  // character.
  return PyValue::boolean(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

PyResult<PyValue> method_isalpha(std::string_view text, Args) {
  return PyValue::boolean(!text.empty() && all_characters(text, is_alphabetic));
}

PyResult<PyValue> method_isspace(std::string_view text, Args) {
  return PyValue::boolean(!text.empty() && all_characters(text, is_white_space));
}

// At least one Alphabetic character and none with the opposite case property.
template <bool Upper>
PyResult<PyValue> method_iscase(std::string_view text, Args) {
  bool any_alphabetic = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = utf8_decode_next(text, i);
    if (Upper ? is_lowercase(c) : is_uppercase(c)) return PyValue::boolean(false);
    // Characters without case do not disqualify a text but cannot qualify it alone: "A1" is upper,
    // "1" is not, and neither is an empty text.
    any_alphabetic = any_alphabetic || is_alphabetic(c);
  }
  return PyValue::boolean(any_alphabetic);
}

struct NamedMethod {
  std::string_view name;
  Method method;
};

// Adding a method means writing a function with the Method signature and listing it here. Template
// variants share one body under several names, such as the three strips and the three paddings.
constexpr NamedMethod kMethods[] = {
    {"find", method_find},
    {"index", method_index},
    {"count", method_count},
    {"startswith", method_affix<false>},
    {"endswith", method_affix<true>},
    {"replace", method_replace},
    {"split", method_split},
    {"splitlines", method_splitlines},
    {"join", method_join},
    {"strip", method_strip<true, true>},
    {"lstrip", method_strip<true, false>},
    {"rstrip", method_strip<false, true>},
    {"upper", method_upper},
    {"lower", method_lower},
    {"capitalize", method_capitalize},
    {"title", method_title},
    {"ljust", method_pad<Align::Left>},
    {"rjust", method_pad<Align::Right>},
    {"center", method_pad<Align::Center>},
    {"zfill", method_zfill},
    {"isdigit", method_isdigit},
    {"isascii", method_isascii},
    {"isalpha", method_isalpha},
    {"isupper", method_iscase<true>},
    {"islower", method_iscase<false>},
    {"isspace", method_isspace},
};

}  // namespace

// The name is compared with the table entries in turn. An unknown one gives an unsupported error
// that carries the name, not a type or value error.
PyResult<PyValue> str_method(std::string_view text, std::string_view name, std::span<const PyValue> args) {
  for (const NamedMethod& entry : kMethods) {
    if (entry.name == name) return entry.method(text, args);
  }
  return PyError::unsupported("str." + std::string(name));
}

}  // namespace qv

namespace qv {

namespace {

// What the table maps one code point to; false when the table has no key for it.
PyResult<bool> translated_character(const DictObject& table, char32_t c, std::string& out) {
  PyValue code_point = PyValue::integer(static_cast<std::int64_t>(c));
  // The scan runs over the Dict's entries for each character, so translating costs about text
  // length times table size. Keys are distinct, so the first match decides.
  for (const auto& [key, value] : table.items) {
    if (!value_eq(key, code_point)) continue;
    switch (value.kind()) {
      // Reporting a match without appending anything deletes the character.
      case Kind::None: return true;
      case Kind::Str: out += str_view(value); return true;
      case Kind::Int: {
        std::int64_t n = value.as_int();
        // Surrogates and values past the last code point have no valid UTF-8 form, and a Str
        // payload must hold valid UTF-8.
        if (n < 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return PyError::value("chr() arg not in range");
        utf8_append(out, static_cast<char32_t>(n));
        return true;
      }
      default: return PyError::type("character mapping must return integer, None or str");
    }
  }
  return false;
}

}  // namespace

PyResult<PyValue> str_translate(std::string_view text, const PyValue& table) {
  // An empty text returns before the table is examined, so even a table that is not a Dict is
  // accepted then.
  if (text.empty()) return new_str_value("");
  if (!table.is(Kind::Dict)) return PyError::type("unsupported operand for translate");
  DictObject& dict = table.payload<DictObject>();
  // Held for the whole loop because the entries are read by reference; a write borrow taken
  // meanwhile raises InternalDefect. It is released on each return path, errors included.
  ReadBorrow read(dict.borrow);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    auto mapped = translated_character(dict, utf8_decode_next(text, i), out);
    if (!mapped) return std::move(mapped).error();
    // An unmapped character is copied as its original bytes, from the saved start up to where
    // decoding left i.
    if (!*mapped) out += text.substr(start, i - start);
  }
  return new_str_value(out);
}

}  // namespace qv
