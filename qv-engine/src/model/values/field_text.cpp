#include "values/field_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "py/work_limit.h"
#include "values/bounds.h"
#include "values/tokens.h"
#include "values/value_reader.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

TextFailure refuse(std::string_view symbol, std::string_view why) { return text_failure(concat({symbol, ": ", why, "."})); }

std::string quoted(std::string_view text) {
  constexpr std::size_t kLongestQuote = 40;
  if (utf8_char_count(text) <= kLongestQuote) return concat({"'", text, "'"});
  return concat({"'", first_chars(text, kLongestQuote), "…'"});
}

std::string not_a_number(std::string_view text) { return quoted(text) + " is not a number"; }

bool is_number(const Token& token) { return token.kind == TokenKind::Number; }
bool is_comma(const Token& token) { return token.kind == TokenKind::Symbol && token.text == ","; }

bool same_tokens(const TokenList& a, const Token* b, std::size_t count) {
  if (a.size() != count) return false;
  for (std::size_t k = 0; k < count; ++k) {
    if (a[k].kind != b[k].kind || a[k].text != b[k].text) return false;
  }
  return true;
}

// What is written from token `from` on, as written: the longest end of the
// text that reads as those tokens. Typography the tokenizer makes plain stays
// as the user wrote it.
std::optional<std::string_view> written_from(std::string_view text, const TokenList& tokens, std::size_t from) {
  std::size_t at = 0;
  while (at < text.size()) {
    utf8_decode_next(text, at);
    const std::string_view rest = text.substr(at);
    if (same_tokens(tokenize_question(rest), tokens.data() + from, tokens.size() - from)) return trim_white_space(rest);
  }
  return std::nullopt;
}

// What is written up to token `to`, as written: the longest start of the
// text that reads as the tokens before it.
std::optional<std::string_view> written_before(std::string_view text, const TokenList& tokens, std::size_t to) {
  for (std::size_t end = text.size(); end > 0; --end) {
    const std::string_view start = text.substr(0, end);
    if (same_tokens(tokenize_question(start), tokens.data(), to)) return trim_white_space(start);
  }
  return std::nullopt;
}

// "more than 100 km/h", "> 100", "100 or more": the value without the words
// that bound it.
std::optional<std::string_view> without_bound(std::string_view text) {
  const TokenList tokens = tokenize_question(text);
  const auto number = std::find_if(tokens.begin(), tokens.end(), is_number);
  if (number == tokens.end()) return std::nullopt;
  const std::size_t p = static_cast<std::size_t>(number - tokens.begin());
  if (p > 0) {
    const std::optional<BoundWords> before = bound_before(tokens, p);
    if (!before || before->length != p || before->bound == Bound::Exactly) return std::nullopt;
    return written_from(text, tokens, p);
  }
  // The bound ends the text: "or more", "max" after the value and its unit.
  for (std::size_t k = 1; k + 1 <= tokens.size(); ++k) {
    const std::optional<BoundWords> after = bound_after(tokens, k);
    const bool starts_here = after && (after->length == 1 || tokens[k].lower == "or" || tokens[k].lower == "and");
    if (starts_here && k + after->length == tokens.size()) {
      return written_before(text, tokens, k);
    }
  }
  return std::nullopt;
}

// Texts longer than a question are more than any one number.
bool too_long(std::string_view text) { return utf8_char_count(text) > kMaxQuestionChars; }

TextResult<std::string> read_one(std::string_view symbol, std::string_view text, std::string* bound) {
  if (too_long(text)) return refuse(symbol, not_a_number(text));
  if (bound != nullptr) {
    if (const std::optional<std::string_view> value = without_bound(text)) {
      bound->assign(text);
      return read_one(symbol, *value, nullptr);
    }
  }
  const TokenList tokens = tokenize_question(text);
  // Words alone go to the solve as written: it answers them with an example
  // of what the input takes.
  if (tokens.empty() || !is_number(tokens.front())) return std::string(text);
  if (std::optional<std::string> doubt = unreadable_number_doubt(tokens.front())) return refuse(symbol, *doubt);
  if (tokens.size() == 1) return tokens.front().text;
  // "3 1", "12 345", "3 1/2": a second number is no unit.
  if (is_number(tokens[1])) return refuse(symbol, quoted(text) + " is more than one number: give one value");
  const std::optional<std::string_view> rest = written_from(text, tokens, 1);
  if (!rest) return refuse(symbol, not_a_number(text));
  return concat({tokens.front().text, tokens[1].space_before ? " " : "", *rest});
}

// "-12.5": digits with at most a sign before them and one point inside,
// which the tokenizer reads as written. Lists of many thousand entries are
// mostly these, and pass without a tokenizer each.
bool is_plain_decimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "0" : text.substr(point + 1);
  return !whole.empty() && !fraction.empty() && all_ascii_digits(whole) && all_ascii_digits(fraction);
}

// One entry of a list: a number and nothing else.
TextResult<std::string> read_entry(std::string_view symbol, std::string_view entry) {
  if (is_plain_decimal(entry)) return std::string(entry);
  if (too_long(entry)) return refuse(symbol, not_a_number(entry));
  const TokenList tokens = tokenize_question(entry);
  if (tokens.size() == 1 && is_number(tokens.front())) {
    if (std::optional<std::string> doubt = unreadable_number_doubt(tokens.front())) return refuse(symbol, *doubt);
    return tokens.front().text;
  }
  return refuse(symbol, not_a_number(entry));
}

std::string_view digits_after_sign(std::string_view text) {
  const std::size_t first = text.find_first_of("0123456789");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// "52,5" read as 52.5: the one number's integer digits are those before the comma.
bool reads_decimal_comma(const Token& number, const std::vector<std::string_view>& parts) {
  const std::size_t point = number.text.find('.');
  if (parts.size() != 2 || point == std::string::npos) return false;
  return digits_after_sign(std::string_view(number.text).substr(0, point)) == digits_after_sign(parts.front());
}

TextFailure one_or_several(std::string_view symbol, std::string_view piece) {
  return refuse(symbol, quoted(piece) + " may be one number or several entries: separate the entries with ', ', or "
                                       "write the number without commas");
}

// "60,70,80", "52,5", "90,120,140": entries joined by commas without a space.
// The question reader's reading stands where it is a list of the parts or one
// decimal; a thousands group is no reading a list can take.
TextResult<std::vector<std::string>> read_joined(std::string_view symbol, std::string_view piece,
                                                 const std::vector<std::string_view>& parts) {
  std::vector<std::string> entries;
  if (too_long(piece)) {
    // Past a question's length the reader reads every comma after the first
    // number as a list's; only a first number may continue in groups of three.
    const std::string_view first = digits_after_sign(parts[0]);
    const bool group = !first.empty() && first.size() <= 3 && all_ascii_digits(first) && parts[1].size() == 3 &&
                       all_ascii_digits(parts[1]);
    if (group) return one_or_several(symbol, piece);
    for (std::string_view part : parts) {
      TextResult<std::string> entry = read_entry(symbol, part);
      if (!entry) return text_failure(entry.take_error());
      entries.push_back(std::move(entry.value()));
    }
    return entries;
  }
  const TokenList tokens = tokenize_question(piece);
  for (const Token& token : tokens) {
    if (std::optional<std::string> doubt = unreadable_number_doubt(token)) return refuse(symbol, *doubt);
  }
  bool list = tokens.size() % 2 == 1;
  for (std::size_t k = 0; list && k < tokens.size(); ++k) list = k % 2 == 0 ? is_number(tokens[k]) : is_comma(tokens[k]);
  if (!list) return refuse(symbol, not_a_number(piece));
  if (tokens.size() == 2 * parts.size() - 1) {
    for (std::size_t k = 0; k < tokens.size(); k += 2) entries.push_back(tokens[k].text);
    return entries;
  }
  if (tokens.size() == 1 && reads_decimal_comma(tokens.front(), parts)) return std::vector<std::string>{tokens.front().text};
  return one_or_several(symbol, piece);
}

bool is_separator(char32_t c) { return c == U';' || c == U',' || is_white_space(c); }

// The list without one pair of brackets around it.
std::string_view inside_list_brackets(std::string_view text) {
  if (text.size() >= 2 && ((text.front() == '[' && text.back() == ']') || (text.front() == '(' && text.back() == ')')))
    return trim_white_space(text.substr(1, text.size() - 2));
  return text;
}

bool is_sign(char c) { return c == '+' || c == '-'; }

// Pieces between white space, ";" and commas that stand before no entry; a
// comma between an entry and a digit, or a signed digit, stays in its piece
// ("52,5", "60,70", "42,+45").
std::vector<std::string_view> list_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  bool in_piece = false;
  while (at < text.size()) {
    const std::size_t here = at;
    const char32_t c = utf8_decode_next(text, at);
    const std::size_t digit = at < text.size() && is_sign(text[at]) ? at + 1 : at;
    const bool joins = c == U',' && in_piece && digit < text.size() && is_ascii_digit(text[digit]);
    if (is_separator(c) && !joins) {
      if (in_piece) pieces.push_back(text.substr(start, here - start));
      in_piece = false;
    } else if (!in_piece) {
      start = here;
      in_piece = true;
    }
  }
  if (in_piece) pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::string_view> comma_parts(std::string_view piece) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t comma = piece.find(','); comma != std::string_view::npos; comma = piece.find(',', start)) {
    parts.push_back(piece.substr(start, comma - start));
    start = comma + 1;
  }
  parts.push_back(piece.substr(start));
  return parts;
}

TextResult<std::vector<std::string>> read_piece(std::string_view symbol, std::string_view piece) {
  const std::vector<std::string_view> parts = comma_parts(piece);
  if (parts.size() > 1) return read_joined(symbol, piece, parts);
  TextResult<std::string> entry = read_entry(symbol, piece);
  if (!entry) return text_failure(entry.take_error());
  return std::vector<std::string>{std::move(entry.value())};
}

// An entry the rule of list commas reads no one value from, seen in the whole
// list ("0,2, -0.4": a decimal or two entries, where the list writes points).
std::optional<std::string> unclear_entry(std::string_view inside) {
  if (too_long(inside)) return std::nullopt;
  for (const Token& token : tokenize_list_entries(concat({"[", inside, "]"}))) {
    if (std::optional<std::string> doubt = unreadable_number_doubt(token)) return doubt;
  }
  return std::nullopt;
}

TextResult<std::string> read_list(std::string_view symbol, std::string_view text) {
  const std::string_view inside = inside_list_brackets(text);
  if (std::optional<std::string> doubt = unclear_entry(inside)) return refuse(symbol, *doubt);
  std::string list;
  const std::vector<std::string_view> pieces = list_pieces(inside);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const std::string_view piece = pieces[k];
    // "about 60, 70": an entry as written.
    if (k + 1 < pieces.size() && is_approximation_word(utf8_lower(piece))) continue;
    // A paste of millions of entries takes a while: a program that is ending
    // does not wait for it.
    if (work_is_stopped()) return refuse(symbol, "reading stopped");
    TextResult<std::vector<std::string>> entries = read_piece(symbol, piece);
    if (!entries) return text_failure(entries.take_error());
    for (const std::string& entry : entries.value()) {
      if (!list.empty()) list += ", ";
      list += entry;
    }
  }
  // Nothing between the brackets is still a list, the empty one.
  return list.empty() ? std::string("[]") : list;
}

}  // namespace

TextResult<std::string> read_field_text(std::string_view symbol, std::string_view text, FieldShape shape,
                                        std::string* bound) {
  const std::string_view trimmed = trim_white_space(text);
  return shape == FieldShape::One ? read_one(symbol, trimmed, bound) : read_list(symbol, trimmed);
}

}  // namespace qv::ask
