// The "matrix" input type: rows of numbers, written as nested brackets,
// as rows separated by ";", or as a JSON array of rows.
#include <algorithm>

#include "coerce/coerce_internal.h"
#include "coerce/number_input.h"
#include "num/number_read.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::coerce_detail {

namespace {

// Decodes a whole code point before testing it, so white space of several bytes is skipped as one.
// `at` moves only after the test passes, so the result is the first byte of the next other
// character, or the text's size when there is none.
std::size_t skip_white_space(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    std::size_t next = at;
    if (!is_white_space(utf8_decode_next(text, next))) break;
    at = next;
  }
  return at;
}

// Where a row break that starts with the "]" at `close` ends (the position
// after its "["), or none when this "]" is an ordinary character.
std::optional<std::size_t> row_break_end(std::string_view text, std::size_t close) {
  std::size_t at = skip_white_space(text, close + 1);
  // One comma at most may stand between the brackets: "],[" and "] [" break a row, while "],,["
  // does not.
  if (at < text.size() && text[at] == ',') at = skip_white_space(text, at + 1);
  if (at < text.size() && text[at] == '[') return at + 1;
  return std::nullopt;
}

// "[[1, 2], [3, 4]]" and "[[1 2][3 4]]" give "1, 2" and "3 4".
std::vector<std::string> bracketed_rows(std::string_view text) {
  while (!text.empty() && (text.front() == '[' || text.front() == ']')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '[' || text.back() == ']')) text.remove_suffix(1);
  std::vector<std::string> rows;
  std::size_t start = 0;
  auto keep = [&](std::size_t end) {
    std::string_view row = text.substr(start, end - start);
    // Blank rows are dropped here: "[[1], [], [2]]" gives only "1" and "2".
    if (!trim_white_space(row).empty()) rows.emplace_back(row);
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != ']') continue;
    if (std::optional<std::size_t> next = row_break_end(text, at)) {
      keep(at);
      start = *next;
      // The loop's ++at then lands just after the "[", so a "]" standing right there is still seen
      // and closes an empty row.
      at = *next - 1;
    }
  }
  keep(text.size());
  return rows;
}

// Rows split at every ";", empty pieces included.
std::vector<std::string> semicolon_rows(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semicolon = text.find(';', start);
    // The rest after the last ";" is a row too, so "1;2;" gives "1", "2" and an empty text, and a
    // text without ";" gives one row.
    if (semicolon == std::string_view::npos) {
      rows.emplace_back(text.substr(start));
      return rows;
    }
    rows.emplace_back(text.substr(start, semicolon - start));
    start = semicolon + 1;
  }
}

// Rows on lines of their own, blank lines dropped.
std::vector<std::string> line_rows(std::string_view text) {
  std::vector<std::string> rows;
  while (!text.empty()) {
    // Without a further newline, find gives npos, which is clamped to the text's size.
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (!trim_white_space(text.substr(0, end)).empty()) rows.emplace_back(text.substr(0, end));
    // On the last line end + 1 would pass the end of the view, which remove_prefix does not allow;
    // the clamp empties the view and ends the loop.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return rows;
}

// The rows of a typed matrix: "[[1, 2], [3, 4]]", "1 2; 3 4", and the same
// rows in one pair of brackets ("[1 2; 3 4]") or on lines of their own.
std::vector<std::string> row_texts(std::string_view text) {
  if (text.starts_with("[[")) return bracketed_rows(text);
  const bool semicolons = text.find(';') != std::string_view::npos;
  // A ";" takes precedence over line breaks: in "1 2;\n3 4" the newline stays inside the second
  // row's text.
  const bool lines = !semicolons && text.find('\n') != std::string_view::npos;
  // Only a text with several rows loses its outer brackets here; a single row such as "[1, 2]"
  // reaches split_list_text with them.
  if ((semicolons || lines) && text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2);
  }
  return lines ? line_rows(text) : semicolon_rows(text);
}

// None means that the input or one of its elements is not list-like; a typed text always gives
// rows, whatever its entries hold.
std::optional<std::vector<std::vector<RawInput>>> row_items(const RawInput& raw) {
  std::vector<std::vector<RawInput>> rows;
  if (const std::string* text = std::get_if<std::string>(&raw)) {
    for (const std::string& row : row_texts(trim_white_space(*text))) rows.push_back(text_items(split_list_text(row)));
    return rows;
  }
  std::optional<std::vector<RawInput>> items = raw_input_items(raw);
  if (!items) return std::nullopt;
  for (const RawInput& item : *items) {
    // A text element is a row of its own, taken apart by character_items. A JSON object takes this
    // path as well, since raw_input_items gives its keys as texts.
    if (const std::string* text = std::get_if<std::string>(&item)) {
      rows.push_back(character_items(*text));
      continue;
    }
    std::optional<std::vector<RawInput>> row = raw_input_items(item);
    // One scalar element refuses the whole input: in [[1, 2], 3] the 3 has no items.
    if (!row) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace

// Reads the entries before it checks the shape, so in [[1, null], [2]] the message is about the
// null and not about the unequal rows. The first entry that fails ends the reading.
CoerceResult coerce_matrix(const pack::InputSpec& spec, const RawInput& raw) {
  std::optional<std::vector<std::vector<RawInput>>> rows = row_items(raw);
  if (!rows) return CoerceError::wrong_shape();
  InputMatrix matrix;
  matrix.reserve(rows->size());
  for (const std::vector<RawInput>& row : *rows) {
    InputVector entries;
    entries.reserve(row.size());
    for (const RawInput& item : row) {
      TextResult<double> number = read_number_input(item, spec.symbol);
      if (!number) return CoerceError::text(number.take_error());
      entries.push_back(number.value());
    }
    matrix.push_back(std::move(entries));
  }
  // Testing for an empty matrix first keeps front() valid. An empty first row is refused even when
  // the rows agree, as in [[], []]; with [[1, 2], [3]] the sizes 2 and 1 differ.
  bool rectangular = !matrix.empty() && !matrix.front().empty();
  for (const InputVector& row : matrix) rectangular = rectangular && row.size() == matrix.front().size();
  if (!rectangular) return refuse(spec.symbol, ": expected a rectangular matrix (rows of equal length)");
  // The alternative is picked by position, so this index must follow the order of InputValue's
  // alternatives.
  return InputValue(std::in_place_index<5>, std::move(matrix));
}

}  // namespace qv::coerce_detail
