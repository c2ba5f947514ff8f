#include "values/tokens.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "values/chars.h"
#include "values/clause_words.h"
#include "values/number_words.h"
#include "values/units_after.h"
#include "num/number_read.h"
#include "text/ascii.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// How far the list rules look ahead for their closing bracket.
constexpr std::size_t kListLookahead = 4001;
constexpr std::size_t kMaxListParts = 2000;
// A power of ten takes at most two exponent digits: 10^-99 to 10^99.
constexpr std::size_t kMaxExponentDigits = 2;

using Chars = std::vector<char32_t>;

// Pasted typography written the way the rules below read it.
void append_normalised(Chars& out, char32_t c) {
  switch (c) {
    case 0x00A0: out.push_back(U' '); return;
    case 0x00B7: case 0x00D7: case 0x22C5: out.push_back(U'*'); return;
    case 0x2013: case 0x2014: case 0x2212: out.push_back(U'-'); return;
    case 0x2018: case 0x2019: out.push_back(U'\''); return;
    case 0x201C: case 0x201D: out.push_back(U'"'); return;
    case 0x2264: out.push_back(U'<'); out.push_back(U'='); return;
    case 0x2265: out.push_back(U'>'); out.push_back(U'='); return;
    default: out.push_back(c);
  }
}

Chars normalised_chars(std::string_view text) {
  Chars out;
  out.reserve(std::min(text.size(), 2 * kMaxQuestionChars));
  std::size_t read = 0;
  for (char32_t c : decode_chars(text)) {
    if (read++ == kMaxQuestionChars) break;
    append_normalised(out, c);
  }
  return out;
}

std::string encode(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t k = from; k < to; ++k) utf8_append(out, chars[k]);
  return out;
}

class Scanner {
 public:
  // `brackets_as_lists` off: "[" and "]" are symbols, for the entries of one list.
  explicit Scanner(Chars chars, bool brackets_as_lists = true)
      : c_(std::move(chars)), brackets_as_lists_(brackets_as_lists) {
    find_decimal_marks();
  }

  TokenList run() {
    while (i_ < c_.size() && tokens_.size() < kMaxTokens) {
      const char32_t c = c_[i_];
      if (is_white_space(c)) {
        ++i_;
        continue;
      }
      space_before_ = i_ == 0 || is_white_space(c_[i_ - 1]);
      line_before_ = false;
      for (std::size_t j = i_; j > 0 && is_white_space(c_[j - 1]) && !line_before_; --j) line_before_ = c_[j - 1] == U'\n';
      if (c == U'(' && parenthesised_list()) continue;
      if (c == U'[' && brackets_as_lists_) {
        bracketed_list();
        continue;
      }
      if (number() || kendall_notation() || word()) continue;
      if (is_point_of_word_before_end(c)) {
        ++i_;
        continue;
      }
      push(TokenKind::Symbol, encode(c_, i_, i_ + 1), kNaN);
      ++i_;
    }
    return std::move(tokens_);
  }

 private:
  char32_t at(std::size_t k) const { return k < c_.size() ? c_[k] : U'\0'; }

  // "incl.?", "approx.!": the point of a shortened word right before the mark
  // that ends the sentence is the word's; a sentence ends once, at that mark.
  bool is_point_of_word_before_end(char32_t c) const {
    return c == U'.' && !space_before_ && !tokens_.empty() && tokens_.back().kind == TokenKind::Word &&
           (at(i_ + 1) == U'?' || at(i_ + 1) == U'!');
  }

  void push(TokenKind kind, std::string text, double number) {
    Token token;
    token.lower = utf8_lower(text);
    // "how many seconds till it stops": every reader knows the word as "until".
    if (kind == TokenKind::Word && (token.lower == "till" || token.lower == "til")) token.lower = "until";
    token.text = std::move(text);
    token.number = number;
    token.space_before = space_before_;
    token.line_before = line_before_;
    token.kind = kind;
    tokens_.push_back(std::move(token));
  }

  // "(1, 2.5, -3)": two or more numbers become one List token, rewritten
  // with ", " between the parts.
  bool parenthesised_list() {
    std::size_t j = i_ + 1;
    const std::size_t last = std::min(c_.size(), i_ + 1 + kListLookahead);
    while (j < last && c_[j] != U'(' && c_[j] != U')') ++j;
    if (j >= last || c_[j] != U')') return false;
    std::vector<std::string> parts;
    std::size_t start = i_ + 1;
    for (std::size_t k = i_ + 1; k <= j; ++k) {
      if (k < j && c_[k] != U',') continue;
      std::size_t b = start;
      std::size_t e = k;
      while (b < e && is_white_space(c_[b])) ++b;
      while (e > b && is_white_space(c_[e - 1])) --e;
      parts.push_back(encode(c_, b, e));
      if (parts.size() > kMaxListParts) return false;
      start = k + 1;
    }
    if (parts.size() < 2) return false;
    for (const std::string& part : parts) {
      if (!is_plain_number_text(part)) return false;
    }
    std::string text = "(";
    for (std::size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) text += ", ";
      text += parts[k];
    }
    text += ")";
    Token token;
    token.lower = text;  // an exponent "E" stays as written
    token.text = std::move(text);
    token.number = kNaN;
    token.space_before = space_before_;
    token.line_before = line_before_;
    token.kind = TokenKind::List;
    token.unreadable = parts_two_ways(i_ + 1, j);
    tokens_.push_back(std::move(token));
    i_ = j + 1;
    return true;
  }

  // "(120, 2,1)": commas set apart and a comma joined between digits in one
  // pair of brackets; the joined one may be a decimal comma or part two
  // entries, so the list reads no value.
  bool parts_two_ways(std::size_t first, std::size_t end) const {
    bool spaced = false;
    bool joined = false;
    for (std::size_t k = first; k < end; ++k) {
      if (c_[k] != U',') continue;
      spaced |= is_white_space(at(k + 1));
      joined |= k > first && is_ascii_digit(c_[k - 1]) && is_ascii_digit(at(k + 1));
    }
    return spaced && joined;
  }

  static bool is_plain_number_text(const std::string& part) {
    if (part.empty()) return false;
    bool digit = false;
    for (char ch : part) {
      if (ch >= '0' && ch <= '9') digit = true;
      else if (ch != '+' && ch != '-' && ch != '.' && ch != 'e' && ch != 'E') return false;
    }
    return digit && read_decimal_text(part).has_value();
  }

  // "[measured, loop 7]", "[total for all booths]": square brackets that
  // open with a lower-case word of a few letters, or with words, hold a
  // remark as round ones do; "[m]", "[km/h]" stay a unit's, "[A-B 4, ...]" a list.
  bool holds_a_remark(std::size_t open, std::size_t close) const {
    constexpr std::size_t kShortestRemarkWord = 4;  // "[laden]"; "[min]" is a unit
    constexpr std::size_t kShortestLeadingWord = 3;  // "[sic, ...]"; "[kg m²]" is a unit
    std::size_t k = open + 1;
    while (k < close && is_white_space(c_[k])) ++k;
    const std::size_t first = k;
    while (k < close && ((c_[k] >= U'a' && c_[k] <= U'z') || c_[k] == U'-')) ++k;
    if (k == first || c_[first] == U'-') return false;
    const bool word_ends = k == close || is_white_space(c_[k]) || c_[k] == U',' || c_[k] == U';';
    const bool more_words = k < close && is_white_space(c_[k]);
    if (!word_ends || (k - first < kShortestRemarkWord && !(more_words && k - first >= kShortestLeadingWord))) {
      return false;
    }
    // "[about 60, 60, 60]": entries that each hold a number are a list.
    bool part_has_digit = false;
    for (std::size_t at = open + 1; at <= close; ++at) {
      if (at == close || c_[at] == U',' || c_[at] == U';') {
        if (!part_has_digit) return true;
        part_has_digit = false;
      } else if (is_ascii_digit(c_[at])) {
        part_has_digit = true;
      }
    }
    return false;
  }

  // "[...]" up to its matching bracket, content unchecked.
  void bracketed_list() {
    const std::size_t last = std::min(c_.size(), i_ + kListLookahead);
    long depth = 0;
    for (std::size_t j = i_; j < last; ++j) {
      if (c_[j] == U'[') ++depth;
      else if (c_[j] == U']' && --depth == 0) {
        if (depth == 0 && holds_a_remark(i_, j)) {
          push(TokenKind::Symbol, "(", kNaN);
          c_[j] = U')';
          ++i_;
          return;
        }
        push(TokenKind::List, encode(c_, i_, j + 1), kNaN);
        tokens_.back().unreadable = has_unreadable_entry(i_, j);
        i_ = j + 1;
        return;
      }
    }
    push(TokenKind::Symbol, "[", kNaN);
    ++i_;
  }

  // Whether the entries of the flat list from the "[" at `open` to the "]"
  // at `close` hold one that reads no one value ("[0,2, -0.4]").
  bool has_unreadable_entry(std::size_t open, std::size_t close) const {
    const auto first = c_.begin() + static_cast<std::ptrdiff_t>(open);
    const auto last = c_.begin() + static_cast<std::ptrdiff_t>(close) + 1;
    if (std::find(first + 1, last, U'[') != last) return false;
    const TokenList entries = Scanner(Chars(first, last), false).run();
    return std::any_of(entries.begin(), entries.end(),
                       [](const Token& entry) { return entry.kind == TokenKind::Number && entry.unreadable; });
  }

  bool sign_starts_number() const {
    const char32_t c = c_[i_];
    if (c != U'+' && c != U'-') return false;
    const bool digits_follow = is_ascii_digit(at(i_ + 1)) || (at(i_ + 1) == U'.' && is_ascii_digit(at(i_ + 2)));
    if (!digits_follow) return false;
    if (i_ == 0) return true;
    const char32_t before = c_[i_ - 1];
    // After a caret the sign is its exponent's ("s^-2", "10^-2").
    static constexpr std::u32string_view kOpeners = U"([{,=:;<>^";
    return is_white_space(before) || kOpeners.find(before) != std::u32string_view::npos;
  }

  // ",600" right after a number: a comma, three digits, then no further digit
  // nor a comma-separated number of another length.
  bool is_thousands_group(std::size_t k) const {
    if (at(k) != U',' || !is_ascii_digit(at(k + 1)) || !is_ascii_digit(at(k + 2)) || !is_ascii_digit(at(k + 3)) || is_ascii_digit(at(k + 4))) {
      return false;
    }
    return !(at(k + 4) == U',' && entry_starts_at(k + 5) && !is_thousands_group(k + 4));
  }

  // " 800" (or the same after a thin space) right after the leading digits
  // of a number: a thousands group written with a space. A thin space is only ever
  // a separator; an ordinary one also parts the values of a list written
  // without commas ("speeds 70 100 km/h", "trips 2-4 300 veh"), so it takes
  // only a group no list entry is written as ("80 000"), or a round group
  // after a single digit before a unit word ("1 800 veh/h").
  // A single digit and a group before a unit are one number the SI way
  // ("1 350 veh/h", "1 420 kg"): no list starts with a lone digit so.
  bool is_space_group(std::size_t k, std::size_t leading_digits) const {
    const char32_t space = at(k);
    if (space != U' ' && space != U'\u2009' && space != U'\u202F') return false;
    if (!is_ascii_digit(at(k + 1)) || !is_ascii_digit(at(k + 2)) || !is_ascii_digit(at(k + 3))) return false;
    const char32_t after = at(k + 4);
    if (is_ascii_digit(after) || (after == U',' && is_ascii_digit(at(k + 5)))) return false;
    if (space != U' ') return true;
    if (at(k + 1) == U'0' && at(k + 2) == U'0' && at(k + 3) == U'0') return true;
    std::size_t next = k + 4;
    while (at(next) == U' ') ++next;
    if (leading_digits == 1 && at(k + 2) == U'0' && at(k + 3) == U'0' && is_alphabetic(at(next))) return true;
    if (is_ascii_digit(at(next)) || follows_spaced_number()) return false;  // "70 100 120": a list
    return leading_digits == 1 && unit_starts_at(next);
  }

  // "12 420 kg", "70 100 km/h": one number grouped the SI way, or two values
  // of a list written without commas.
  bool is_unclear_space_pair(std::size_t k) const {
    if (at(k) != U' ' || !is_ascii_digit(at(k + 1)) || !is_ascii_digit(at(k + 2)) || !is_ascii_digit(at(k + 3)) ||
        is_ascii_digit(at(k + 4)) || (at(k + 4) == U',' && is_ascii_digit(at(k + 5))) || follows_spaced_number()) {
      return false;
    }
    std::size_t next = k + 4;
    while (at(next) == U' ') ++next;
    return !is_ascii_digit(at(next)) && unit_starts_at(next);
  }

  // A number written before this one with only spaces between: this one is
  // an entry of a list written without commas.
  bool follows_spaced_number() const {
    std::size_t k = i_;
    if (k > 0 && (c_[k - 1] == U'-' || c_[k - 1] == U'+') && sign_starts_number()) --k;
    if (k == 0 || c_[k - 1] != U' ') return false;
    while (k > 0 && c_[k - 1] == U' ') --k;
    return k > 0 && is_ascii_digit(c_[k - 1]);
  }

  // Whether the word from k on reads as a unit ("kg", "veh/h", "N/rad").
  bool unit_starts_at(std::size_t k) const {
    if (!is_alphabetic(at(k))) return false;
    std::size_t end = k;
    while (end < c_.size() && !is_white_space(c_[end]) && c_[end] != U',' && c_[end] != U';') ++end;
    TokenList tokens = Scanner(Chars(c_.begin() + static_cast<std::ptrdiff_t>(k),
                                     c_.begin() + static_cast<std::ptrdiff_t>(end)),
                               false)
                           .run();
    Token number;
    number.kind = TokenKind::Number;
    number.text = number.lower = "1";
    number.number = 1.0;
    tokens.insert(tokens.begin(), std::move(number));
    return read_unit_after(tokens.data(), tokens.size(), 0).has_value();
  }

  // "1-3 800": a number joined to the one before it by a dash is an entry of
  // a pair, not the leading digits of a larger number.
  bool follows_joining_dash() const { return i_ > 0 && c_[i_ - 1] == U'-'; }

  // "5,1,600": a number right after a comma is an entry of a written list.
  bool follows_list_comma() const { return follows_list_comma_at(i_); }
  // "60, 70,5": a list's comma follows an entry. After a word ("300 kW,
  // 0,6 drag coefficient") a comma ends a clause, and the number after it
  // starts one of its own.
  bool follows_list_comma_at(std::size_t at) const {
    std::size_t k = at;
    while (k > 0 && is_white_space(c_[k - 1])) --k;
    if (k == 0 || c_[k - 1] != U',') return false;
    std::size_t entry = k - 1;
    while (entry > 0 && is_white_space(c_[entry - 1])) --entry;
    return entry > 0 && (is_ascii_digit(c_[entry - 1]) || c_[entry - 1] == U'%');
  }

  // An entry of a written list starts at k: a digit, or a sign before one ("+45").
  bool entry_starts_at(std::size_t k) const {
    if (at(k) == U'+' || at(k) == U'-') ++k;
    return is_ascii_digit(at(k));
  }

  // ", -0.4" at k: a list's comma set apart, then its next entry.
  bool spaced_entry_at(std::size_t k) const {
    if (at(k) != U',') return false;
    std::size_t next = k + 1;
    while (next < c_.size() && is_white_space(c_[next])) ++next;
    return next > k + 1 && entry_starts_at(next);
  }

  // What a comma right after the integer digits [first, end) is: the one
  // rule of commas in numbers and lists, wherever a list is written. A
  // list's comma is followed by another entry, signed or not ("60,70,+80"),
  // or comes after one, or is the only one between brackets ("[1,2]"); a comma after a lone zero ("0,008"), or before other
  // than three digits ("2,75"), or after more than three digits, can only be
  // a decimal comma; "1,500" has the shape of both readings. In an entry of a
  // list set apart by ", " in a question that writes its decimals with a
  // point ("0,2, -0.4"), a decimal-shaped comma may as well part two entries:
  // Unclear, and asked back.
  enum class CommaShape : std::uint8_t { None, Decimal, Group, Unclear };

  // The comma's shape in this question: a decimal comma in a question that
  // writes its decimals with a point, at least as often as with a comma
  // ("arrivals 4,5 per minute" beside "10.5 s"), is another convention or two
  // entries: Unclear. After a lone zero ("mu 0,7") it can be nothing but a
  // decimal.
  CommaShape comma_shape(std::size_t first, std::size_t end) const {
    const CommaShape shape = comma_shape_alone(first, end);
    const bool lone_zero = end == first + 1 && c_[first] == U'0';
    const bool points_rule = writes_decimal_point() && decimal_points_ >= decimal_commas_;
    return shape == CommaShape::Decimal && points_rule && !lone_zero ? CommaShape::Unclear : shape;
  }

  CommaShape comma_shape_alone(std::size_t first, std::size_t end) const {
    if (at(end) != U',' || !is_ascii_digit(at(end + 1)) || end == first || follows_joining_dash_at(first)) {
      return CommaShape::None;
    }
    std::size_t k = end + 1;
    while (is_ascii_digit(at(k))) ++k;
    if ((at(k) == U',' && entry_starts_at(k + 1)) || (at(k) == U'.' && is_ascii_digit(at(k + 1)))) {
      return CommaShape::None;  // a list, or thousands before a decimal point ("1,500.5")
    }
    const std::size_t start = first > 0 && (c_[first - 1] == U'-' || c_[first - 1] == U'+') ? first - 1 : first;
    if (start > 0 && c_[start - 1] == U'[' && at(k) == U']') return CommaShape::None;  // "[1,2]": two entries
    const std::size_t leading = end - first;
    const bool decimal = (leading == 1 && c_[first] == U'0') || k - end - 1 != 3 || leading > 3;
    const bool entry = follows_list_comma_at(first) || spaced_entry_at(k);
    if (entry && decimal && writes_decimal_point()) return CommaShape::Unclear;
    // Where other entries are parted by a comma with no space, an entry set
    // apart by ", " may be a decimal or two entries; one inside such a run
    // ("60,70,80") is the run's.
    const bool in_tight_run = start > 0 && c_[start - 1] == U',';
    if (entry && decimal && writes_tight_list_comma_ && !in_tight_run) return CommaShape::Unclear;
    // "1,2, 0,4": after a list's comma only a question that writes decimal
    // commas elsewhere tells a decimal from two entries.
    if (follows_list_comma_at(first) && !writes_decimal_comma()) return CommaShape::None;
    return decimal ? CommaShape::Decimal : CommaShape::Group;
  }

  // "1-3,5": a dash between digits joins two entries.
  bool follows_joining_dash_at(std::size_t k) const { return k > 1 && c_[k - 1] == U'-' && is_ascii_digit(c_[k - 2]); }

  // "60,70,+80": after the digits ending at `end`, a comma with no space
  // parts two entries, for a third entry follows the next one the same way.
  // Groups of three digits ("1,600,000") are thousands, not entries.
  bool tight_list_comma_at(std::size_t end) const {
    if (at(end) != U',' || !entry_starts_at(end + 1)) return false;
    std::size_t k = end + 1;
    const bool signed_entry = at(k) == U'+' || at(k) == U'-';
    if (signed_entry) ++k;
    const std::size_t digits = k;
    while (is_ascii_digit(at(k))) ++k;
    if (at(k) != U',' || !entry_starts_at(k + 1)) return false;
    return signed_entry || k - digits != 3 || !is_thousands_group(k);
  }

  // Whether the question writes decimals with a point or with a comma anywhere,
  // which tells which a "1,500" is, and whether it parts list entries by a
  // comma with no space, after which a decimal comma in a list is no longer
  // told from a list's comma ("56,61, 49,58,63").
  void find_decimal_marks() {
    for (const bool commas : {false, true}) {
      for (std::size_t k = 0; k < c_.size(); ++k) {
        if (!is_ascii_digit(c_[k]) || (k > 0 && is_ascii_digit(c_[k - 1]))) continue;
        std::size_t end = k;
        while (is_ascii_digit(at(end))) ++end;
        if (!commas && tight_list_comma_at(end)) writes_tight_list_comma_ = true;
        const bool inside_number = k > 0 && (c_[k - 1] == U'.' || c_[k - 1] == U',');
        if (inside_number) continue;
        // "2.150" may group thousands in a text of decimal commas: no sign of a decimal point.
        if (!commas && at(end) == U'.' && is_ascii_digit(at(end + 1)) && !dot_group_shape(k, end)) {
          ++decimal_points_;
        }
        if (commas && comma_shape_alone(k, end) == CommaShape::Decimal) {
          ++decimal_commas_;
          std::size_t last = end + 1;
          while (is_ascii_digit(at(last + 1))) ++last;
          if (c_[last] == U'0') writes_padded_decimal_comma_ = true;
        }
        if (!commas && dot_group_shape(k, end) && groups_by_point_alone(end)) writes_point_groups_ = true;
      }
    }
  }

  // "1.500.000", "2.150,5", "92.000": a point group that no decimal is
  // written as in a text of decimal commas (a second group, a decimal comma
  // after it, or three zeros), so the text groups its thousands with a point.
  bool groups_by_point_alone(std::size_t end) const {
    const std::size_t after = end + 4;
    const bool zeros = at(end + 1) == U'0' && at(end + 2) == U'0' && at(end + 3) == U'0';
    const bool more = (at(after) == U'.' || at(after) == U',') && is_ascii_digit(at(after + 1)) && !tight_list_comma_at(after);
    return zeros || more;
  }

  // "spot speeds 52,5,61,48,5,57": a run of entries parted by commas with no
  // space, where one entry of a single digit follows one of more digits, has
  // the shape of decimals written with a comma as much as of a list, unless
  // the text writes its decimals with a point; beside decimal commas written
  // elsewhere so has every such run. A run in brackets is a list,
  // and one that opens a line is a pasted row. The end of such a run, or none.
  std::optional<std::size_t> commas_read_two_ways(std::size_t first, std::size_t end) const {
    if (!tight_list_comma_at(end) || writes_decimal_point() || follows_list_comma_at(first)) return std::nullopt;
    std::size_t start = first;
    while (start > 0 && (c_[start - 1] == U'-' || c_[start - 1] == U'+')) --start;
    std::size_t before = start;
    while (before > 0 && (c_[before - 1] == U' ' || c_[before - 1] == U'\t')) --before;
    if (before == 0 || c_[before - 1] == U'\n' || c_[before - 1] == U'[' || c_[before - 1] == U'(') return std::nullopt;
    bool decimal_shape = false;
    std::size_t previous_digits = end - first;
    std::size_t k = end;
    while (at(k) == U',' && is_ascii_digit(at(k + 1))) {
      std::size_t next = k + 1;
      while (is_ascii_digit(at(next))) ++next;
      const std::size_t digits = next - k - 1;
      decimal_shape |= (digits == 1 && previous_digits >= 2) || writes_decimal_comma();
      previous_digits = digits;
      k = next;
    }
    if (!decimal_shape) return std::nullopt;
    return k;
  }

  // "2.150", "1.500.000": a point after one to three leading digits (not a
  // lone zero) and before a group of three, the shape of a decimal and of
  // thousands grouped the way a text of decimal commas groups them.
  bool dot_group_shape(std::size_t first, std::size_t end) const {
    const std::size_t leading = end - first;
    if (leading == 0 || leading > 3 || (leading == 1 && c_[first] == U'0') || follows_joining_dash_at(first)) {
      return false;
    }
    if (first > 0 && (c_[first - 1] == U'.' || c_[first - 1] == U',')) return false;
    return at(end) == U'.' && is_ascii_digit(at(end + 1)) && is_ascii_digit(at(end + 2)) &&
           is_ascii_digit(at(end + 3)) && !is_ascii_digit(at(end + 4));
  }

  // "2.150", "1.500.000,5" in a text of decimal commas: the number read
  // whole. In a text that writes decimals both ways, which one the point
  // is cannot be told: one Number that reads no value.
  bool dot_grouped_number(std::size_t first_digit, std::size_t k) {
    if (!dot_group_shape(first_digit, k)) return false;
    // "skid 1.250 m" beside "uphill 2,0 %": where the text writes its
    // decimals with trailing zeros, a lone group that it does not show to be
    // its way of grouping may as well be such a decimal with the other mark.
    if (writes_padded_decimal_comma_ && !writes_point_groups_) {
      push_unreadable_run(k);
      return true;
    }
    if (!writes_decimal_comma()) {
      // "1.500 veh/h", "mass 1.450 kg" in a text of no decimal mark or of
      // decimal points: a decimal written with a trailing zero is as rare as
      // a round thousand is common, so that one cannot be told; "10.368"
      // stays a decimal.
      if (at(k + 3) != U'0') return false;
      push_unreadable_run(k);
      return true;
    }
    if (writes_decimal_point()) {
      push_unreadable_run(k);
      return true;
    }
    std::string text = encode(c_, i_, k);
    while (at(k) == U'.' && is_ascii_digit(at(k + 1)) && is_ascii_digit(at(k + 2)) && is_ascii_digit(at(k + 3)) &&
           !is_ascii_digit(at(k + 4))) {
      text += encode(c_, k + 1, k + 4);
      k += 4;
    }
    if (at(k) == U',' && is_ascii_digit(at(k + 1)) && !tight_list_comma_at(k)) {
      text += ".";
      for (++k; is_ascii_digit(at(k)); ++k) text += static_cast<char>(c_[k]);
    }
    const std::optional<double> value = read_decimal_text(text);
    push(TokenKind::Number, std::move(text), value.value_or(kNaN));
    i_ = k;
    return true;
  }

  // "1,500" is a thousand and five hundred where the question writes its
  // decimals with a point, or where a decimal would end in two zeros;
  // otherwise nothing tells the readings apart.
  bool group_is_thousands(std::size_t comma) const {
    if (writes_decimal_comma()) return false;
    return writes_decimal_point() || (at(comma + 2) == U'0' && at(comma + 3) == U'0');
  }

  // "0,008", "2,75": the number with its decimal comma read as a point.
  void push_decimal_comma_number(std::size_t end) {
    std::size_t k = end + 1;
    while (is_ascii_digit(at(k))) ++k;
    std::string text = encode(c_, i_, end) + "." + encode(c_, end + 1, k);
    if (std::optional<PowerOfTen> power = power_of_ten_at(k)) {
      push_power_of_ten(text, true, *power);
      return;
    }
    const std::optional<double> value = read_decimal_text(text);
    push(TokenKind::Number, std::move(text), value.value_or(kNaN));
    i_ = k;
  }

  // Where a power of ten written after a number ends, and its exponent;
  // none for an exponent that is not a whole number written whole.
  struct PowerOfTen {
    std::size_t end = 0;
    std::optional<int> exponent;
  };

  // Spaces within one line, as between "4.5 x 10^-2".
  std::size_t skip_spaces(std::size_t k) const {
    while (at(k) == U' ' || at(k) == U'\t' || at(k) == U'\u2009' || at(k) == U'\u202F') ++k;
    return k;
  }

  // The exponent after "10^" from k: digits with an optional sign, in
  // brackets or not ("3", "-2", "(+2)").
  PowerOfTen caret_exponent(std::size_t k) const {
    const bool bracket = at(k) == U'(';
    if (bracket) ++k;
    const bool minus = at(k) == U'-';
    if (minus || at(k) == U'+') ++k;
    const std::size_t digits = k;
    int exponent = 0;
    while (is_ascii_digit(at(k)) && k - digits < kMaxExponentDigits) {
      exponent = 10 * exponent + static_cast<int>(at(k++) - U'0');
    }
    bool whole = k > digits && !is_ascii_digit(at(k)) && !(at(k) == U'.' && is_ascii_digit(at(k + 1)));
    if (bracket) {
      whole = whole && at(k) == U')';
      if (at(k) == U')') ++k;
    }
    while (is_ascii_digit(at(k)) || (at(k) == U'.' && is_ascii_digit(at(k + 1)))) ++k;
    if (!whole) return {k, std::nullopt};
    return {k, minus ? -exponent : exponent};
  }

  // The exponent written in superscripts from k ("\u00B3", "\u207B\u00B2").
  PowerOfTen superscript_exponent(std::size_t k) const {
    const bool minus = at(k) == U'\u207B';
    if (minus || at(k) == U'\u207A') ++k;
    const std::size_t digits = k;
    int exponent = 0;
    while (superscript_digit(at(k)) && k - digits < kMaxExponentDigits) {
      exponent = 10 * exponent + *superscript_digit(at(k++));
    }
    const bool whole = k > digits && !superscript_digit(at(k));
    while (superscript_digit(at(k))) ++k;
    if (!whole) return {k, std::nullopt};
    return {k, minus ? -exponent : exponent};
  }

  // "\u00D710^3", " x 10^-2", "\u00B710\u207B\u00B3" from k, after a number: a
  // times mark, "10" and its exponent after a caret or in superscripts. A
  // mark and "10" with neither is no power ("2 x 10" may be a product, "3 x
  // 3.5 m" three lanes), and a number after a caret is an exponent itself.
  std::optional<PowerOfTen> power_of_ten_at(std::size_t k) const {
    if (i_ > 0 && c_[i_ - 1] == U'^') return std::nullopt;
    std::size_t j = skip_spaces(k);
    if (at(j) != U'*' && at(j) != U'x' && at(j) != U'X') return std::nullopt;
    j = skip_spaces(j + 1);
    if (at(j) != U'1' || at(j + 1) != U'0') return std::nullopt;
    return exponent_of_ten_at(j + 2);
  }

  // The exponent written right after a "10" that ends at k, or none.
  std::optional<PowerOfTen> exponent_of_ten_at(std::size_t k) const {
    if (at(k) == U'^') {
      const std::size_t exponent = skip_spaces(k + 1);
      const char32_t c = at(exponent);
      if (is_ascii_digit(c) || c == U'-' || c == U'+' || c == U'(') return caret_exponent(exponent);
      return PowerOfTen{k + 1, std::nullopt};  // "1.44x10^" and nothing after
    }
    if (at(k) == U'\u207B' || at(k) == U'\u207A' || superscript_digit(at(k))) return superscript_exponent(k);
    return std::nullopt;
  }

  // "10^-2", "10\u00B3" with no number before: one times that power, so that
  // neither the ten nor the exponent is a value of its own.
  std::optional<PowerOfTen> bare_power_of_ten(std::string_view digits, std::size_t k) const {
    if (digits != "10" || (i_ > 0 && c_[i_ - 1] == U'^')) return std::nullopt;
    return exponent_of_ten_at(k);
  }

  // "1.44\u00D710^3" as the one number "1440", its point moved in text. A
  // power without a whole exponent ("1.44\u00D710^"), or after a number with
  // its own exponent or groups, leaves no one value.
  void push_power_of_ten(const std::string& mantissa, bool plain, const PowerOfTen& power) {
    const std::optional<std::string> text =
        plain && power.exponent ? decimal_shifted(mantissa, *power.exponent) : std::nullopt;
    const std::optional<double> value = text ? read_decimal_text(*text) : std::nullopt;
    if (value && std::isfinite(*value)) {
      push(TokenKind::Number, *text, *value);
    } else {
      push(TokenKind::Number, encode(c_, i_, power.end), kNaN);
      tokens_.back().unreadable = true;
    }
    i_ = power.end;
  }

  // "10,368" in a question that tells nothing, "0,2, -0.4" in a list: one
  // Number token that reads no value.
  void push_unreadable_number(std::size_t end) {
    std::size_t k = end + 1;
    while (is_ascii_digit(at(k))) ++k;
    push(TokenKind::Number, encode(c_, i_, k), kNaN);
    tokens_.back().unreadable = true;
    i_ = k;
  }

  // The number from i_ and the digits and marks joined to it from k on, as
  // one Number that reads no value.
  void push_unreadable_run(std::size_t k) {
    while (is_ascii_digit(at(k)) || ((at(k) == U'.' || at(k) == U'\'') && is_ascii_digit(at(k + 1)))) ++k;
    push(TokenKind::Number, encode(c_, i_, k), kNaN);
    tokens_.back().unreadable = true;
    i_ = k;
  }

  // "1'500", "12'000'000": thousands grouped with an apostrophe, appended to
  // `grouped` with `k` moved past them. Other groups ("5'6", "1500'000") make
  // the run one unreadable Number and give false.
  bool apostrophe_groups(std::size_t first_digit, std::size_t& k, std::string& grouped) {
    bool whole = k - first_digit <= 3;
    std::size_t end = k;
    while (at(end) == U'\'' && is_ascii_digit(at(end + 1))) {
      std::size_t group_end = end + 1;
      while (is_ascii_digit(at(group_end))) ++group_end;
      whole = whole && group_end - end - 1 == 3;
      end = group_end;
    }
    if (!whole) {
      push_unreadable_run(k);
      return false;
    }
    for (; k < end; k += 4) grouped += encode(c_, k + 1, k + 4);
    return true;
  }

  bool number() {
    const char32_t c = c_[i_];
    const bool signed_number = sign_starts_number();
    if (!signed_number && !is_ascii_digit(c) && !(c == U'.' && is_ascii_digit(at(i_ + 1)))) return false;
    std::size_t k = signed_number ? i_ + 1 : i_;
    const std::size_t first_digit = k;
    while (is_ascii_digit(at(k))) ++k;
    if (const std::optional<std::size_t> run_end = commas_read_two_ways(first_digit, k)) {
      push(TokenKind::Number, encode(c_, i_, *run_end), kNaN);
      tokens_.back().unreadable = true;
      i_ = *run_end;
      return true;
    }
    switch (comma_shape(first_digit, k)) {
      case CommaShape::Decimal:
        push_decimal_comma_number(k);
        return true;
      case CommaShape::Group:
        if (group_is_thousands(k)) break;
        push_unreadable_number(k);
        return true;
      case CommaShape::Unclear:
        push_unreadable_number(k);
        return true;
      case CommaShape::None:
        break;
    }
    if (dot_grouped_number(first_digit, k)) return true;
    // "1,600 veh/h": groups of three digits after commas continue the number.
    std::string grouped = encode(c_, i_, k);
    bool has_groups = false;
    if (k - first_digit <= 3 && k > first_digit && !follows_list_comma()) {
      while (is_thousands_group(k)) {
        grouped += encode(c_, k + 1, k + 4);
        k += 4;
        has_groups = true;
      }
    }
    if (!has_groups && k - first_digit <= 3 && k > first_digit && !follows_list_comma() && !follows_joining_dash()) {
      const std::size_t leading_digits = k - first_digit;
      while (is_space_group(k, has_groups ? 3 : leading_digits)) {
        grouped += encode(c_, k + 1, k + 4);
        k += 4;
        has_groups = true;
      }
    }
    if (!has_groups && k - first_digit <= 3 && k > first_digit && !follows_list_comma() && !follows_joining_dash() &&
        is_unclear_space_pair(k)) {
      push_unreadable_run(k + 1);
      return true;
    }
    if (!has_groups && k > first_digit && at(k) == U'\'' && is_ascii_digit(at(k + 1))) {
      if (!apostrophe_groups(first_digit, k, grouped)) return true;
      has_groups = true;
    }
    const std::size_t grouped_end = k;
    if (at(k) == U'.' && is_ascii_digit(at(k + 1))) {
      ++k;
      while (is_ascii_digit(at(k))) ++k;
      // "1.500.000": a second point leaves no one value.
      if (at(k) == U'.' && is_ascii_digit(at(k + 1))) {
        push_unreadable_run(k);
        return true;
      }
    }
    bool has_exponent = false;
    if (at(k) == U'e' || at(k) == U'E') {
      std::size_t e = k + 1;
      if (at(e) == U'+' || at(e) == U'-') ++e;
      if (is_ascii_digit(at(e))) {
        while (is_ascii_digit(at(e))) ++e;
        // "3e8m" is the number 3 and the word "e8m".
        if (e >= c_.size() || !is_alphabetic(c_[e])) {
          k = e;
          has_exponent = true;
        }
      }
    }
    std::string text = has_groups ? grouped + encode(c_, grouped_end, k) : encode(c_, i_, k);
    if (std::optional<PowerOfTen> power = power_of_ten_at(k)) {
      push_power_of_ten(text, !has_groups && !has_exponent, *power);
      return true;
    }
    if (std::optional<PowerOfTen> power = bare_power_of_ten(encode(c_, first_digit, k), k)) {
      push_power_of_ten(encode(c_, i_, first_digit) + "1", true, *power);
      return true;
    }
    if ((at(k) == U'k' || at(k) == U'M') && !is_word_char(k + 1)) return scaled_number(std::move(text), k);
    std::optional<double> value = read_decimal_text(text);
    push(TokenKind::Number, std::move(text), value.value_or(kNaN));
    i_ = k;
    return true;
  }

  // "1k", "1.5k": a thousand written as a letter joined to the number, read
  // with its scale ("1500"). "2M" may be millions or metres: one Number that
  // reads no value.
  bool scaled_number(std::string text, std::size_t letter) {
    std::optional<std::string> thousands = at(letter) == U'k' ? decimal_shifted(text, 3) : std::nullopt;
    const std::optional<double> value = thousands ? read_decimal_text(*thousands) : std::nullopt;
    if (!value) {
      push(TokenKind::Number, encode(c_, i_, letter + 1), kNaN);
      tokens_.back().unreadable = true;
    } else {
      push(TokenKind::Number, std::move(*thousands), *value);
    }
    i_ = letter + 1;
    return true;
  }

  // "-1.5" moved 3 places as "-1500", "4.5" moved -2 as "0.045": the
  // decimal point moved in text, so that no binary rounding enters the
  // digits. None for a number with an exponent.
  static std::optional<std::string> decimal_shifted(std::string_view text, int places) {
    if (text.find_first_of("eE") != std::string_view::npos) return std::nullopt;
    std::string sign;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      sign.assign(1, text.front());
      text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string digits(whole);
    if (point != std::string_view::npos) digits += text.substr(point + 1);
    // Where the point goes among the digits, zeros written in where it leaves them.
    const long moved = static_cast<long>(whole.size()) + places;
    if (moved < 0) digits.insert(0, static_cast<std::size_t>(-moved), '0');
    const std::size_t split = static_cast<std::size_t>(std::max(moved, 0L));
    if (split > digits.size()) digits.append(split - digits.size(), '0');
    std::string integer = digits.substr(0, split);
    const std::string fraction = digits.substr(split);
    const std::size_t digit = integer.find_first_not_of('0');
    integer = digit == std::string::npos ? "0" : integer.substr(digit);
    return sign + integer + (fraction.empty() ? "" : "." + fraction);
  }

  static bool is_queue_letter(char32_t c) {
    return c == U'M' || c == U'm' || c == U'D' || c == U'd' || c == U'G' || c == U'g';
  }

  bool is_word_char(std::size_t k) const {
    return k < c_.size() && (is_alphabetic(c_[k]) || is_ascii_digit(c_[k]) || c_[k] == U'_');
  }

  // A queue named by Kendall notation ("M/M/1", "M/D/1", "M/M/c", "D/D/1",
  // or "mm1" without the slashes) is one word, so that it names its queue and
  // its server count is no stated value. Its lower text is the notation
  // without slashes, one server as "1" and more as "c": "mm1", "mmc".
  bool kendall_notation() {
    if (!is_queue_letter(c_[i_]) || (i_ > 0 && is_word_char(i_ - 1))) return false;
    const bool slashes = at(i_ + 1) == U'/';
    std::size_t k = i_ + (slashes ? 2 : 1);
    if (!is_queue_letter(at(k))) return false;
    ++k;
    if (slashes && at(k++) != U'/') return false;
    const std::size_t servers = k;
    while (is_ascii_digit(at(k))) ++k;
    const bool one = k - servers == 1 && c_[servers] == U'1';
    // Without slashes only "1" or "c": "mm2" and "dm3" are units.
    if (!slashes && k > servers && !one) return false;
    std::string count = one ? "1" : "c";
    if (k == servers) {
      const char32_t c = at(k);
      const bool letter = c == U'c' || c == U'C' || (slashes && (c == U's' || c == U'k'));
      if (!letter) return false;
      ++k;
    }
    if (is_word_char(k)) return false;
    std::string lower = encode(c_, i_, i_ + 1) + encode(c_, slashes ? i_ + 2 : i_ + 1, slashes ? i_ + 3 : i_ + 2);
    push(TokenKind::Word, encode(c_, i_, k), kNaN);
    tokens_.back().lower = utf8_lower(lower) + count;
    i_ = k;
    return true;
  }

  bool word() {
    const char32_t c = c_[i_];
    if (!is_alphabetic(c) && c != U'_') return false;
    std::size_t k = i_;
    while (k < c_.size()) {
      const char32_t d = c_[k];
      if (is_alphabetic(d) || is_numeric_char(d) || is_ascii_digit(d) || d == U'_') {
        ++k;
      } else if ((d == U'-' || d == U'\'') && k + 1 < c_.size() && is_alphabetic(c_[k + 1])) {
        k += 2;
      } else {
        break;
      }
    }
    push(TokenKind::Word, encode(c_, i_, k), kNaN);
    i_ = k;
    return true;
  }

  bool writes_decimal_point() const { return decimal_points_ > 0; }
  bool writes_decimal_comma() const { return decimal_commas_ > 0; }

  Chars c_;
  bool brackets_as_lists_ = true;
  std::size_t i_ = 0;
  bool space_before_ = false;
  bool line_before_ = false;
  bool writes_tight_list_comma_ = false;
  // Whether a number of the text groups thousands with a point the way no decimal is written.
  bool writes_point_groups_ = false;
  // Whether the text writes a decimal comma with a trailing zero ("2,0 %", "0,30").
  bool writes_padded_decimal_comma_ = false;
  // How many decimals the question writes with a point and with a comma.
  std::size_t decimal_points_ = 0;
  std::size_t decimal_commas_ = 0;
  TokenList tokens_;
};

struct RequestPhrase {
  std::array<std::string_view, 2> words;
  std::size_t count;
};

constexpr std::array<RequestPhrase, 19> kRequestPhrases{{
    {{"please", ""}, 1},   {{"can", "you"}, 2},  {{"could", "you"}, 2}, {{"what", "is"}, 2},
    {{"what", "are"}, 2},  {{"what's", ""}, 1},  {{"whats", ""}, 1},    {{"find", ""}, 1},
    {{"compute", ""}, 1},  {{"calculate", ""}, 1}, {{"determine", ""}, 1}, {{"evaluate", ""}, 1},
    {{"give", ""}, 1},     {{"get", ""}, 1},     {{"obtain", ""}, 1},   {{"tell", "me"}, 2},
    {{"work", "out"}, 2},  {{"me", ""}, 1},      {{"the", ""}, 1},
}};

bool phrase_at(const TokenList& tokens, std::size_t start, std::size_t end, const RequestPhrase& phrase) {
  if (phrase.count >= end - start) return false;  // never leaves the range empty
  for (std::size_t k = 0; k < phrase.count; ++k) {
    const Token& token = tokens[start + k];
    if (token.kind != TokenKind::Word || token.lower != phrase.words[k]) return false;
  }
  return true;
}

bool is_end_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "." || token.text == "?" || token.text == "!");
}

}  // namespace

bool is_numeric_char(char32_t c) {
  const auto category = u_charType(static_cast<UChar32>(c));
  return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

std::vector<char32_t> decode_chars(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  std::int32_t at = 0;
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));  // a stray byte reads as a replacement
  }
  return out;
}

TokenList tokenize_question(std::string_view text) { return Scanner(normalised_chars(text)).run(); }

namespace {

// The HTML entities a page or a word processor leaves in copied text.
std::optional<char32_t> named_entity(std::string_view name) {
  static const std::array<std::pair<std::string_view, char32_t>, 58> kEntities{{
      {"nbsp", 0x00A0},   {"thinsp", 0x2009}, {"ensp", 0x2002},   {"emsp", 0x2003},  {"shy", 0x00AD},
      {"zwj", 0x200D},    {"zwnj", 0x200C},   {"amp", U'&'},      {"lt", U'<'},      {"gt", U'>'},
      {"quot", U'"'},     {"apos", U'\''},    {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"ldquo", 0x201C},
      {"rdquo", 0x201D},  {"ndash", 0x2013},  {"mdash", 0x2014},  {"minus", 0x2212}, {"hyphen", 0x2010},
      {"times", 0x00D7},  {"middot", 0x00B7}, {"sdot", 0x22C5},   {"bull", 0x2022},  {"hellip", 0x2026},
      {"divide", 0x00F7}, {"plusmn", 0x00B1}, {"asymp", 0x2248},  {"le", 0x2264},    {"ge", 0x2265},
      {"rarr", 0x2192},   {"larr", 0x2190},   {"deg", 0x00B0},    {"micro", 0x00B5}, {"sup2", 0x00B2},
      {"sup3", 0x00B3},   {"sup1", 0x00B9},   {"frac12", 0x00BD}, {"frac14", 0x00BC}, {"permil", 0x2030},
      {"percnt", U'%'},   {"sol", U'/'},      {"colon", U':'},    {"equals", U'='},  {"plus", U'+'},
      {"num", U'#'},      {"prime", 0x2032},  {"alpha", 0x03B1},  {"beta", 0x03B2},  {"gamma", 0x03B3},
      {"delta", 0x03B4},  {"Delta", 0x0394},  {"eta", 0x03B7},    {"lambda", 0x03BB}, {"mu", 0x03BC},
      {"rho", 0x03C1},    {"sigma", 0x03C3},  {"tau", 0x03C4},
  }};
  for (const auto& [entity, c] : kEntities) {
    if (entity == name) return c;
  }
  return std::nullopt;
}

// "&nbsp;", "&#160;", "&#xA0;" at the start of `text`: the character and the
// entity's length; none where "&" starts no entity ("R&D", "A & B").
std::optional<std::pair<char32_t, std::size_t>> entity_at(std::string_view text) {
  const std::size_t end = text.find(';');
  if (text.size() < 3 || text[0] != '&' || end == std::string_view::npos || end < 2 || end > 9) return std::nullopt;
  const std::string_view name = text.substr(1, end - 1);
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (const char d : digits) {
      const int value = is_ascii_digit(static_cast<char32_t>(d)) ? d - '0'
                        : hex && d >= 'a' && d <= 'f'            ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F'            ? d - 'A' + 10
                                                                  : -1;
      if (value < 0) return std::nullopt;
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return std::make_pair(static_cast<char32_t>(code), end + 1);
  }
  if (const std::optional<char32_t> c = named_entity(name)) return std::make_pair(*c, end + 1);
  return std::nullopt;
}

Chars with_entities_read(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    if (text[k] == '&') {
      if (const auto entity = entity_at(text.substr(k, 12))) {
        utf8_append(decoded, entity->first);
        k += entity->second;
        continue;
      }
    }
    decoded += text[k++];
  }
  return decode_chars(decoded);
}

bool is_invisible(char32_t c) {
  return c == 0x00AD || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

// A space of some width: the ones that group digits read as a thin space.
std::optional<char32_t> plain_space(char32_t c) {
  if (c == 0x2007 || c == 0x2009 || c == 0x202F) return U'\u2009';
  if (c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F || c == 0x3000) return U' ';
  return std::nullopt;
}

bool is_bullet(char32_t c) {
  return c == 0x2022 || c == 0x2023 || c == 0x2043 || c == 0x2219 || c == 0x25CF || c == 0x25E6 || c == 0x25AA;
}

bool is_dash(char32_t c) { return c == 0x2013 || c == 0x2014 || c == 0x2015; }

class PlainText {
 public:
  explicit PlainText(Chars chars) : c_(std::move(chars)) { read_typed_dashes(); }

  std::string run() {
    std::string out;
    for (std::size_t k = 0; k < c_.size(); ++k) {
      const char32_t c = c_[k];
      if (is_invisible(c)) continue;
      if (const std::optional<char32_t> space = plain_space(c)) {
        utf8_append(out, *space);
      } else if (c == 0x2010 || c == 0x2011 || c == 0x2012) {
        out += '-';
      } else if (c == 0x2026) {
        out += "...";
      } else if (is_bullet(c)) {
        out += opens_line(k) ? '-' : ',';
      } else if ((c == 0x00B7 || c == 0x22C5) && spaced(k) && words_follow(k)) {
        out += ',';
      } else if (is_dash(c) && !between_numbers(k) && (spaced(k) || c != 0x2013)) {
        out += opens_remark(k) ? '-' : ',';
      } else {
        utf8_append(out, c);
      }
    }
    return out;
  }

 private:
  char32_t at(std::size_t k) const { return k < c_.size() ? c_[k] : U'\0'; }
  bool space_at(std::size_t k) const { return at(k) == U' ' || at(k) == U'\t' || plain_space(at(k)).has_value(); }

  // "0.15 -- max safe speed?": two hyphens set apart by spaces inside a line are
  // a dash typed on a keyboard that has none, and read as one. A pair that opens
  // its line stays (a mail's sign-off), as do runs of three or more (a rule).
  void read_typed_dashes() {
    for (std::size_t k = 0; k + 1 < c_.size(); ++k) {
      if (c_[k] != U'-' || c_[k + 1] != U'-' || at(k + 2) == U'-' || (k > 0 && c_[k - 1] == U'-')) continue;
      if (!space_at(k + 2) || k == 0 || !space_at(k - 1) || opens_line(k) || ends_line(k + 1)) continue;
      c_[k] = U'\u2014';
      c_.erase(c_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    }
  }

  bool ends_line(std::size_t k) const {
    const std::size_t after = next_visible(k);
    return after >= c_.size() || c_[after] == U'\n';
  }

  std::size_t previous_visible(std::size_t k) const {
    while (k > 0 && (space_at(k - 1) || is_invisible(c_[k - 1]))) --k;
    return k;  // one past it; 0 when none
  }
  std::size_t next_visible(std::size_t k) const {
    ++k;
    while (k < c_.size() && (space_at(k) || is_invisible(c_[k]))) ++k;
    return k;
  }

  bool opens_line(std::size_t k) const {
    const std::size_t before = previous_visible(k);
    return before == 0 || c_[before - 1] == U'\n';
  }
  bool spaced(std::size_t k) const {
    std::size_t before = k;
    while (before > 0 && is_invisible(c_[before - 1])) --before;
    std::size_t after = k + 1;
    while (after < c_.size() && is_invisible(c_[after])) ++after;
    return before > 0 && space_at(before - 1) && space_at(after);
  }

  // "lost time 4 s – per phase": a spaced dash after a clause that states a
  // value, before words that state none up to the clause's end, opens a
  // remark of that value; it stays a dash for the value's reader.
  bool opens_remark(std::size_t k) const {
    static constexpr std::u32string_view kClauseEnds = U",;.?!:()\n";
    if (!spaced(k)) return false;
    const bool value_before = value_in_clause_before(k, kClauseEnds);
    std::size_t end = k + 1;
    while (end < c_.size() && kClauseEnds.find(c_[end]) == std::u32string_view::npos && !is_dash(c_[end])) ++end;
    // "(sorry, 120 veh/km — the loop was off)": a sentence inside a bracket is an
    // aside; a word or two there ("(f = 0.45 – zorp)") is the value's remark.
    if (at(end) == U')' && words_between(k + 1, end) > kMostRemarkWordsInBracket) return false;
    std::string word;
    bool words = false;
    // Words before the phrase that opens a value ("– all booths together at
    // 3 booths", "– zorp on a 300 m radius") make a remark that ends there.
    bool remark_before_phrase = false;
    bool in_phrase = false;
    for (std::size_t j = k + 1; j <= end; ++j) {
      const char32_t ch = at(j);
      if (is_ascii_digit(ch)) return value_before && remark_before_phrase && in_phrase;
      if (j < end && is_alphabetic(ch)) {
        word += static_cast<char>(ch < 0x80 ? std::tolower(static_cast<int>(ch)) : '?');
        continue;
      }
      if (number_word_value(word)) return false;  // "4 s – three phases": a value in words
      // "4 s – per phase and flows ...": the remark's clause ends at a joining word or the next thought.
      if (word == "and" || word == "or" || word == "but" || word == "with" || word == "while") return value_before && words;
      if (!word.empty()) {
        const bool opener = is_phrase_opener(word);
        if (opener && words && !in_phrase) remark_before_phrase = true;
        in_phrase = opener && (in_phrase || words);
        if (!opener) remark_before_phrase = false;
      }
      words = words || !word.empty();
      word.clear();
    }
    return value_before && words;
  }

  static constexpr std::size_t kMostRemarkWordsInBracket = 3;

  // A value written in its clause before the dash, in digits or in words
  // ("eight hundred veh/h – all booths together"): the dash may open its remark.
  bool value_in_clause_before(std::size_t k, std::u32string_view clause_ends) const {
    std::string word;
    for (std::size_t j = k; j > 0 && clause_ends.find(c_[j - 1]) == std::u32string_view::npos; --j) {
      const char32_t ch = c_[j - 1];
      if (is_ascii_digit(ch)) return true;
      if (is_alphabetic(ch)) {
        word.insert(word.begin(), static_cast<char>(ch < 0x80 ? std::tolower(static_cast<int>(ch)) : '?'));
        continue;
      }
      if (number_word_value(word)) return true;
      word.clear();
    }
    return number_word_value(word).has_value();
  }

  std::size_t words_between(std::size_t from, std::size_t to) const {
    std::size_t words = 0;
    for (std::size_t j = from; j < to; ++j) {
      if (is_alphabetic(at(j)) && (j == from || !is_alphabetic(at(j - 1)))) ++words;
    }
    return words;
  }

  // "40 – 60", "7–9": a range between two numbers keeps its dash.
  bool between_numbers(std::size_t k) const {
    const std::size_t before = previous_visible(k);
    const std::size_t after = next_visible(k);
    return before > 0 && is_ascii_digit(c_[before - 1]) &&
           (is_ascii_digit(at(after)) || ((at(after) == U'-' || at(after) == 0x2212) && is_ascii_digit(at(after + 1))));
  }

  // " · radius", " · PRT", " · B–D": a word of its own or a link follows, not
  // a unit of a product ("N · s", "kg · m²").
  bool words_follow(std::size_t k) const {
    std::size_t from = next_visible(k);
    std::size_t end = from;
    while (end < c_.size() && is_alphabetic(c_[end])) ++end;
    if (end == from) return false;
    if (end - from == 1 || (end - from <= 2 && is_dash(at(end)))) return at(end) == U'-' || is_dash(at(end));
    static const std::array<std::u32string_view, 8> kUnitWords{U"rad", U"min", U"mol", U"deg", U"sec", U"kph", U"mph",
                                                               U"kmh"};
    const std::u32string_view word(c_.data() + from, end - from);
    return end - from >= 3 && std::find(kUnitWords.begin(), kUnitWords.end(), word) == kUnitWords.end();
  }

  Chars c_;
};

}  // namespace

std::string plain_typography(std::string_view text) { return PlainText(with_entities_read(text)).run(); }


TokenList tokenize_list_entries(std::string_view list) {
  TokenList tokens = Scanner(normalised_chars(list), false).run();
  if (tokens.size() < 2 || tokens.front().text != "[" || tokens.back().text != "]") return {};
  tokens.pop_back();
  tokens.erase(tokens.begin());
  return tokens;
}

std::string first_chars(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, utf8_byte_offset(text, n)));
}

std::pair<std::size_t, std::size_t> trim_question_tokens(const TokenList& tokens) {
  std::size_t start = 0;
  std::size_t end = tokens.size();
  bool removed = true;
  while (removed) {
    removed = false;
    for (const RequestPhrase& phrase : kRequestPhrases) {
      if (phrase_at(tokens, start, end, phrase)) {
        start += phrase.count;
        removed = true;
        break;
      }
    }
  }
  while (end > start && is_end_mark(tokens[end - 1])) --end;
  return {start, end};
}

TokenList clone_tokens(const Token* first, std::size_t count) { return TokenList(first, first + count); }

namespace {

// "R250" -> "R" and "250": the ASCII letters that open a word, where a number
// follows them; none where the word holds a mark of a longer name ("v_2").
std::size_t leading_letters(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size() && std::isalpha(static_cast<unsigned char>(text[k])) != 0) ++k;
  if (k == 0 || k == text.size() || std::isdigit(static_cast<unsigned char>(text[k])) == 0) return 0;
  return text.find_first_of("_-'") == std::string::npos ? k : 0;
}

// Whether the whole word reads as a unit after a number ("m2", "km2", "ft2").
bool reads_as_unit(const Token& word) {
  Token one;
  one.kind = TokenKind::Number;
  one.text = one.lower = "1";
  one.number = 1.0;
  const Token pair[] = {one, word};
  const std::optional<UnitReading> unit = read_unit_after(pair, 2, 0);
  return unit && unit->used == 1;
}

// The number and unit after the name's letters, read as the tokenizer reads
// them written apart; none where anything else is joined there ("r2d2").
// A lone digit is an index ("y1", "t2", "Q5"), unless its unit or "%" is
// joined to it ("e6%").
std::optional<TokenList> glued_number_and_unit(std::string_view rest, bool percent_after) {
  TokenList tokens = tokenize_question(rest);
  if (tokens.empty() || tokens[0].kind != TokenKind::Number || tokens[0].unreadable) return std::nullopt;
  if (tokens[0].text.size() == 1 && tokens.size() == 1 && !percent_after) return std::nullopt;
  if (tokens.size() > 1) {
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), 0);
    if (!unit || unit->used + 1 != tokens.size()) return std::nullopt;
  }
  tokens[0].space_before = true;
  tokens[0].glued = true;
  return tokens;
}

// Whether the word opens a name of its own: set apart, or after a bracket or
// a mark that parts entries; never a piece of a unit ("m/s2") or of a code.
bool opens_own_name(const TokenList& tokens, std::size_t k) {
  if (tokens[k].space_before || k == 0) return true;
  const Token& before = tokens[k - 1];
  return before.kind == TokenKind::Symbol && std::string_view("([{,;:=").find(before.text) != std::string_view::npos;
}

// Whether what is written right after the word leaves it a value of its own:
// nothing joined, or a mark that ends an entry. "s2/m2" goes on as a unit,
// and "Q12:" labels a part of an exam.
bool ends_glued_value(const TokenList& tokens, std::size_t next) {
  if (next >= tokens.size() || tokens[next].space_before) return true;
  return std::string_view(",;)]}?!%").find(tokens[next].text) != std::string_view::npos && tokens[next].text.size() == 1;
}

// "tr1" and ".2" of "tr1.2": the tokenizer ends a word at its point, so a
// decimal joined to it goes on in the next token.
std::string glued_rest(const TokenList& tokens, std::size_t k, std::size_t letters) {
  std::string rest = tokens[k].text.substr(letters);
  const bool decimal_on = k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Number &&
                          !tokens[k + 1].space_before && tokens[k + 1].text.starts_with('.');
  return decimal_on ? rest + tokens[k + 1].text : rest;
}

}  // namespace

TokenList with_glued_names_parted(const TokenList& tokens, const GluedNameTest& names_value) {
  TokenList parted;
  parted.reserve(tokens.size());
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    const std::size_t letters = token.kind == TokenKind::Word ? leading_letters(token.text) : 0;
    std::optional<TokenList> rest;
    const std::string rest_text = letters > 0 ? glued_rest(tokens, k, letters) : std::string();
    const std::size_t next = k + 1 + (rest_text.size() > token.text.size() - letters ? 1 : 0);
    if (letters > 0 && opens_own_name(tokens, k) && ends_glued_value(tokens, next) && !is_queue_notation(token) &&
        !reads_as_unit(token)) {
      // "f0.7" is tested as written whole, not as the symbol "f0".
      Token written = token;
      written.text = token.text.substr(0, letters) + rest_text;
      written.lower = utf8_lower(written.text);
      const bool percent_after = next < tokens.size() && tokens[next].text == "%";
      const Token* before = k > 0 ? &tokens[k - 1] : nullptr;
      if (names_value(std::string_view(token.text).substr(0, letters), written, before)) {
        rest = glued_number_and_unit(rest_text, percent_after);
      }
    }
    if (!rest || parted.size() + rest->size() + 1 > kMaxTokens) {
      parted.push_back(token);
      continue;
    }
    k = next - 1;  // its decimal read with it
    Token name = token;
    name.text = token.text.substr(0, letters);
    name.lower = utf8_lower(name.text);
    parted.push_back(std::move(name));
    for (Token& piece : *rest) parted.push_back(std::move(piece));
  }
  return parted;
}

bool is_queue_notation(const Token& token) {
  const std::string& w = token.lower;
  auto letter = [](char c) { return c == 'm' || c == 'd' || c == 'g'; };
  return token.kind == TokenKind::Word && w.size() == 3 && letter(w[0]) && letter(w[1]) && (w[2] == '1' || w[2] == 'c');
}

bool words_at(const TokenList& tokens, std::size_t at, std::initializer_list<std::string_view> words) {
  if (at + words.size() > tokens.size()) return false;
  return std::equal(words.begin(), words.end(), tokens.begin() + static_cast<std::ptrdiff_t>(at),
                    [](std::string_view word, const Token& token) { return token.lower == word; });
}

std::vector<std::string> split_text(std::string_view text, char mark) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(mark, start);
    pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

bool is_link_name(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  const std::size_t dash = token.text.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 >= token.text.size()) return false;
  auto named = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  return named(token.text[0]) && named(token.text[dash + 1]);
}

bool ends_link_written_to(const TokenList& tokens, std::size_t k) {
  if (k < 2 || k >= tokens.size() || tokens[k - 1].lower != "to") return false;
  auto is_place = [](const Token& token) {
    return token.kind == TokenKind::Word && token.text.front() >= 'A' && token.text.front() <= 'Z' &&
           std::all_of(token.text.begin(), token.text.end(), [](char c) {
             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
  };
  return is_place(tokens[k]) && is_place(tokens[k - 2]) && tokens[k].text != tokens[k - 2].text;
}

}  // namespace qv::ask
