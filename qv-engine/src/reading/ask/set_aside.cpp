#include "ask/set_aside.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "ask/reader_words.h"
#include "text/ascii.h"
#include "values/units_after.h"

namespace qv::ask {

namespace {

bool is_word(const TokenList& tokens, std::size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

bool is_symbol(const TokenList& tokens, std::size_t k, std::string_view text) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Symbol && tokens[k].text == text;
}

// Written against the token before it ("10:15", "2025-06-02").
bool joined(const TokenList& tokens, std::size_t k) { return k < tokens.size() && !tokens[k].space_before; }

// A number written in digits only, of `least` to `most` digits ("06", "2231").
bool digits_number(const TokenList& tokens, std::size_t k, std::size_t least, std::size_t most) {
  if (k >= tokens.size()) return false;
  const Token& token = tokens[k];
  return token.kind == TokenKind::Number && !token.unreadable && token.text.size() >= least &&
         token.text.size() <= most && all_ascii_digits(token.text);
}

bool digits_between(const TokenList& tokens, std::size_t k, std::size_t least, std::size_t most, double low,
                    double high) {
  return digits_number(tokens, k, least, most) && tokens[k].number >= low && tokens[k].number <= high;
}

bool is_year(const TokenList& tokens, std::size_t k) { return digits_between(tokens, k, 4, 4, 1900, 2099); }
bool is_day(const TokenList& tokens, std::size_t k) { return digits_between(tokens, k, 1, 2, 1, 31); }

// "May", "March" and "Dec" are months only with their capital ("the 2 may
// be", "5 dec" for a deceleration).
bool is_month(const TokenList& tokens, std::size_t k) {
  static const std::unordered_set<std::string_view> kMonths{
      "jan", "january", "feb", "february", "mar", "march", "apr", "april", "may", "jun", "june", "jul", "july",
      "aug", "august", "sep", "sept", "september", "oct", "october", "nov", "november", "dec", "december"};
  if (!is_word(tokens, k) || kMonths.count(tokens[k].lower) == 0) return false;
  const std::string& lower = tokens[k].lower;
  const bool also_a_word = lower == "may" || lower == "mar" || lower == "march" || lower == "dec";
  return !also_a_word || (tokens[k].text.front() >= 'A' && tokens[k].text.front() <= 'Z');
}

bool is_weekday(const TokenList& tokens, std::size_t k) {
  static const std::unordered_set<std::string_view> kDays{
      "mon", "monday", "tue", "tues", "tuesday", "wed", "wednesday", "thu", "thur", "thurs", "thursday",
      "fri", "friday", "sat", "saturday", "sun", "sunday"};
  return is_word(tokens, k) && kDays.count(tokens[k].lower) != 0 && tokens[k].text.front() >= 'A' &&
         tokens[k].text.front() <= 'Z';
}

// "2nd", "21st": the suffix written against the day.
std::size_t after_ordinal_suffix(const TokenList& tokens, std::size_t k) {
  static const std::unordered_set<std::string_view> kSuffixes{"st", "nd", "rd", "th"};
  return is_word(tokens, k) && joined(tokens, k) && kSuffixes.count(tokens[k].lower) != 0 ? k + 1 : k;
}

// A clause goes on no further after k: the end, or a mark that ends or parts it.
bool ends_here(const TokenList& tokens, std::size_t k) {
  static const std::unordered_set<std::string_view> kMarks{",", ";", ".", "|", ")", ":", "!", "?", "/"};
  return k >= tokens.size() || (tokens[k].kind == TokenKind::Symbol && kMarks.count(tokens[k].text) != 0);
}

// "2 Jun 2025", "2nd of June", "Jun 2, 2025", "June 2025": the end, or 0.
std::size_t date_in_words_at(const TokenList& tokens, std::size_t i) {
  std::size_t k = i;
  if (is_day(tokens, k)) {
    k = after_ordinal_suffix(tokens, k + 1);
    if (is_word(tokens, k) && tokens[k].lower == "of") ++k;
    if (!is_month(tokens, k)) return 0;
    ++k;
    std::size_t year = k;
    if (is_symbol(tokens, year, ".") && joined(tokens, year)) ++year;
    if (is_symbol(tokens, year, ",")) ++year;
    return is_year(tokens, year) ? year + 1 : k;
  }
  if (!is_month(tokens, k)) return 0;
  ++k;
  if (is_symbol(tokens, k, ".") && joined(tokens, k)) ++k;
  if (is_year(tokens, k)) return k + 1;
  if (!is_day(tokens, k)) return 0;
  k = after_ordinal_suffix(tokens, k + 1);
  if (is_symbol(tokens, k, ",") && is_year(tokens, k + 1)) ++k;
  if (is_year(tokens, k)) return k + 1;
  // "June 2" without its year is a date only where its clause ends.
  return ends_here(tokens, k) ? k : 0;
}

// "2025-06-02", "02/06/2025", "2/6/25", "02.06.2025": the end, or 0.
std::size_t date_in_digits_at(const TokenList& tokens, std::size_t i) {
  const Token& first = tokens[i];
  if (first.kind == TokenKind::Number && first.unreadable) {
    // "02.06.2025" is one token: its second point leaves no one value.
    const std::vector<std::string> parts = split_text(first.text, '.');
    if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
          return !p.empty() && all_ascii_digits(p);
        })) {
      return 0;
    }
    const bool year_last = parts[0].size() <= 2 && parts[1].size() <= 2 && parts[2].size() == 4;
    const bool year_first = parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2;
    return year_last || year_first ? i + 1 : 0;
  }
  auto separated = [&](std::size_t k, std::string_view mark) {
    return is_symbol(tokens, k, mark) && joined(tokens, k) && joined(tokens, k + 1);
  };
  for (const std::string_view mark : {"-", "/"}) {
    if (!separated(i + 1, mark) || !separated(i + 3, mark)) continue;
    if (is_year(tokens, i) && digits_between(tokens, i + 2, 1, 2, 1, 12) && is_day(tokens, i + 4)) return i + 5;
    const bool day_month = is_day(tokens, i) && is_day(tokens, i + 2) &&
                           (tokens[i].number <= 12 || tokens[i + 2].number <= 12);
    if (day_month && is_year(tokens, i + 4)) return i + 5;
    if (day_month && mark == "/" && digits_number(tokens, i + 4, 2, 2)) return i + 5;
  }
  return 0;
}

// "am", "pm", "a.m.", "p.m." after a clock time: the end, or k.
std::size_t after_clock_mark(const TokenList& tokens, std::size_t k) {
  if (!is_word(tokens, k)) return k;
  if (tokens[k].lower == "am" || tokens[k].lower == "pm") return k + 1;
  if ((tokens[k].lower == "a" || tokens[k].lower == "p") && is_symbol(tokens, k + 1, ".") && joined(tokens, k + 1) &&
      is_word(tokens, k + 2) && tokens[k + 2].lower == "m" && joined(tokens, k + 2)) {
    return is_symbol(tokens, k + 3, ".") && joined(tokens, k + 3) ? k + 4 : k + 3;
  }
  return k;
}

// A time's shape: "10:15", "10:15:30", "10:15 am", "3 pm", "3 o'clock".
struct TimeShape {
  std::size_t end = 0;
  bool marked = false;  // am, pm or o'clock says it is a time of day
};

std::optional<TimeShape> time_shape_at(const TokenList& tokens, std::size_t i) {
  if (!digits_between(tokens, i, 1, 2, 0, 23)) return std::nullopt;
  std::size_t k = i + 1;
  const bool colon = is_symbol(tokens, k, ":") && joined(tokens, k) && joined(tokens, k + 1) &&
                     digits_between(tokens, k + 1, 2, 2, 0, 59);
  if (colon) {
    k += 2;
    if (is_symbol(tokens, k, ":") && joined(tokens, k) && joined(tokens, k + 1) &&
        digits_between(tokens, k + 1, 2, 2, 0, 59)) {
      k += 2;
    }
  }
  const std::size_t marked = after_clock_mark(tokens, k);
  if (marked != k && tokens[i].number >= 1 && tokens[i].number <= 12) return TimeShape{marked, true};
  if (!colon && is_word(tokens, k) && tokens[k].lower == "o'clock") return TimeShape{k + 1, true};
  if (colon) return TimeShape{k, false};
  return std::nullopt;
}

// "from 7:00 to 8:00", "arrivals at 8:00, 8:02", "7-9 am": times in a run
// or a period are data, not the moment something was written.
bool in_a_run_of_times(const TokenList& tokens, std::size_t first, std::size_t end) {
  static const std::unordered_set<std::string_view> kJoins{",", ";", "-", "to", "and", "or", "till", "until",
                                                           "through", "thru"};
  if (end < tokens.size() && kJoins.count(tokens[end].lower) != 0 && end + 1 < tokens.size() &&
      time_shape_at(tokens, end + 1)) {
    return true;
  }
  if (first == 0) return false;
  const std::string& before = tokens[first - 1].lower;
  if (before == "from" || before == "between") return true;
  if (kJoins.count(before) == 0) return false;
  for (std::size_t start = first >= 7 ? first - 7 : 0; start + 1 < first; ++start) {
    const std::optional<TimeShape> shape = time_shape_at(tokens, start);
    if (shape && shape->end == first - 1) return true;
  }
  return false;
}

// A time of day: marked as one ("10:15 am", "3 pm"), written at a date, or
// after a word that places an event in the day ("at 10:15"); never one of a
// run of times.
std::size_t time_of_day_at(const TokenList& tokens, std::size_t i, bool after_date) {
  const std::optional<TimeShape> shape = time_shape_at(tokens, i);
  if (!shape || in_a_run_of_times(tokens, i, shape->end)) return 0;
  // "at 0:45" is as likely a timer's minutes and seconds.
  static const std::unordered_set<std::string_view> kClockWords{"at", "@", "by", "before", "after", "since"};
  const bool placed = i > 0 && kClockWords.count(tokens[i - 1].lower) != 0 && tokens[i].number >= 1;
  return shape->marked || after_date || placed ? shape->end : 0;
}

// The digits of a phone number from k: groups of digits, the first may carry
// a "+", apart by spaces, "-", "/", "." or brackets ("(0)20 7946 0958").
struct DigitRun {
  std::size_t end = 0;
  std::size_t digits = 0;
  std::size_t groups = 0;
};

DigitRun digit_run_at(const TokenList& tokens, std::size_t k) {
  DigitRun run{k, 0, 0};
  for (std::size_t at = k; at < tokens.size(); ++at) {
    const Token& token = tokens[at];
    std::string_view text = token.text;
    if (token.kind == TokenKind::Number) {
      if (at == k && text.starts_with('+')) text.remove_prefix(1);
      const bool dotted = token.unreadable && text.find('.') != std::string_view::npos;
      std::string digits;
      for (const char c : text) {
        if (c != '.' || !dotted) digits += c;
      }
      if (digits.empty() || !all_ascii_digits(digits) || (token.unreadable && !dotted)) break;
      run.digits += digits.size();
      ++run.groups;
      run.end = at + 1;
      continue;
    }
    const bool mark = token.kind == TokenKind::Symbol &&
                      (text == "(" || text == ")" || text == "-" || text == "/" || text == ".");
    if (!mark || at + 1 >= tokens.size()) break;
    if (text != ")" && tokens[at + 1].kind != TokenKind::Number && tokens[at + 1].text != "(") break;
  }
  return run;
}

// A word that labels the number after it, with the mark between them ("Ext.",
// "Room no.", "Ticket #", "Tel:"): where the number starts, or 0.
struct Label {
  std::size_t number = 0;
  bool marked = false;  // "no.", "#", ":" say that a number follows
};

Label label_at(const TokenList& tokens, std::size_t i) {
  std::size_t k = i + 1;
  if (is_symbol(tokens, k, ".") && joined(tokens, k)) ++k;
  Label label{k, false};
  if (is_symbol(tokens, k, ":") || is_symbol(tokens, k, "#")) {
    label = {k + 1, true};
  } else if (is_word(tokens, k) &&
             (tokens[k].lower == "no" || tokens[k].lower == "nr" || tokens[k].lower == "number")) {
    label = {k + 1, true};
    if (is_symbol(tokens, label.number, ".") && joined(tokens, label.number)) ++label.number;
  }
  return label;
}

// "Ext. 2231", "Tel: +44 20 7946 0958", "phone 0161 496 0000".
std::size_t phone_number_at(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kExtension{"ext", "extn", "extension"};
  static const std::unordered_set<std::string_view> kPhone{"tel", "telephone", "phone", "ph", "mob", "mobile",
                                                           "cell", "fax"};
  if (!is_word(tokens, i)) return 0;
  const bool extension = kExtension.count(tokens[i].lower) != 0;
  if (!extension && kPhone.count(tokens[i].lower) == 0) return 0;
  const Label label = label_at(tokens, i);
  const DigitRun run = digit_run_at(tokens, label.number);
  if (extension && run.groups == 1 && run.digits >= 2 && run.digits <= 6) return run.end;
  if (!extension && run.digits >= 6 && run.digits <= 15) return run.end;
  return 0;
}

// "+44 20 7946 0958": a country code after "+" and groups of digits, one of
// four digits or more ("+120 150 180 200" is a list).
std::size_t international_number_at(const TokenList& tokens, std::size_t i) {
  const Token& first = tokens[i];
  if (first.kind != TokenKind::Number || !first.text.starts_with('+') || first.text.size() < 2 ||
      first.text.size() > 4 || !all_ascii_digits(std::string_view(first.text).substr(1))) {
    return 0;
  }
  const DigitRun run = digit_run_at(tokens, i);
  const bool long_group = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                                      tokens.begin() + static_cast<std::ptrdiff_t>(run.end), [](const Token& t) {
                                        return t.kind == TokenKind::Number && t.text.size() >= 4 &&
                                               all_ascii_digits(t.text);
                                      });
  return run.groups >= 3 && long_group && run.digits >= 10 && run.digits <= 15 ? run.end : 0;
}

// "2+350", "12+400.5": a chainage, kilometres and metres; the end, or 0.
std::size_t chainage_at(const TokenList& tokens, std::size_t i) {
  if (!digits_number(tokens, i, 1, 4) || !is_symbol(tokens, i + 1, "+") || !joined(tokens, i + 1) ||
      !joined(tokens, i + 2) || i + 2 >= tokens.size()) {
    return 0;
  }
  const Token& metres = tokens[i + 2];
  const std::string_view whole = std::string_view(metres.text).substr(0, metres.text.find('.'));
  return metres.kind == TokenKind::Number && !metres.unreadable && whole.size() == 3 && all_ascii_digits(whole)
             ? i + 3
             : 0;
}

// "Room 4.17", "Ticket #4521", "Run no. 3", "Section 4.2.1", "Ch. 2+350",
// "km 12+400": a label and the number it names. Without a mark the number
// must end its clause ("Room 4.17 |"), so that "room 5 x 4 m" and "we run 3
// buses" keep their numbers; "run" labels only with its capital or a mark.
std::size_t labelled_number_at(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kLabels{"room", "rm", "ticket", "tkt", "job", "case", "run",
                                                            "section", "sect", "ref", "chainage"};
  static const std::unordered_set<std::string_view> kChainageLabels{"ch", "chainage", "km", "sta"};
  const bool section_sign = is_symbol(tokens, i, "\u00A7");
  if (!section_sign && !is_word(tokens, i)) return 0;
  const std::string& word = tokens[i].lower;
  if (!section_sign && kLabels.count(word) == 0 && kChainageLabels.count(word) == 0) return 0;
  const Label label = section_sign ? Label{i + 1, true} : label_at(tokens, i);
  if (const std::size_t chainage = chainage_at(tokens, label.number); chainage != 0) return chainage;
  if (kChainageLabels.count(word) != 0 && word != "chainage") return 0;
  const std::size_t k = label.number;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return 0;
  const Token& number = tokens[k];
  const bool plain = !number.unreadable && !number.text.starts_with('+') && !number.text.starts_with('-');
  const std::vector<std::string> parts = split_text(number.text, '.');
  const bool numbered = number.unreadable && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
                          return !p.empty() && all_ascii_digits(p);
                        });
  if (!plain && !numbered) return 0;
  if (word == "run" && !label.marked && tokens[i].text.front() != 'R') return 0;
  return label.marked || ends_here(tokens, k + 1) ? k + 1 : 0;
}

// A unit or a per cent sign right after the tokens makes them a quantity.
bool unit_follows(const TokenList& tokens, std::size_t end) {
  if (end >= tokens.size()) return false;
  if (tokens[end].text == "%") return true;
  return read_unit_after(tokens.data(), tokens.size(), end - 1).has_value();
}

std::string written(const TokenList& tokens, std::size_t first, std::size_t end) {
  std::string out;
  for (std::size_t k = first; k < end; ++k) out += (k > first && tokens[k].space_before ? " " : "") + tokens[k].text;
  return out;
}

SetAsideNumber named(const TokenList& tokens, std::size_t first, std::size_t end, std::string_view kind) {
  const std::string text = "'" + written(tokens, first, end) + "'";
  return SetAsideNumber{first, end, kind.empty() ? text : std::string(kind) + " " + text};
}

// The number that is no quantity at i, if one starts there.
std::optional<SetAsideNumber> number_not_quantity_at(const TokenList& tokens, std::size_t i, bool after_date) {
  if (const std::size_t end = labelled_number_at(tokens, i)) return named(tokens, i, end, "");
  if (const std::size_t end = phone_number_at(tokens, i)) return named(tokens, i, end, "");
  std::size_t first = i;
  if (is_weekday(tokens, i)) first = is_symbol(tokens, i + 1, ",") ? i + 2 : i + 1;
  for (const auto& date_at : {date_in_words_at, date_in_digits_at}) {
    if (first >= tokens.size()) break;
    if (const std::size_t end = date_at(tokens, first)) return named(tokens, i, end, "the date");
  }
  if (const std::size_t end = time_of_day_at(tokens, i, after_date)) return named(tokens, i, end, "the time");
  if (const std::size_t end = international_number_at(tokens, i)) return named(tokens, i, end, "the phone number");
  if (const std::size_t end = chainage_at(tokens, i)) return named(tokens, i, end, "the chainage");
  return std::nullopt;
}

}  // namespace

std::vector<SetAsideNumber> numbers_not_quantities(const TokenList& tokens) {
  std::vector<SetAsideNumber> found;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // "2 Jun 2025 at 10:15", "2025-06-02 10:15": a time written at its date.
    const bool after_date =
        !found.empty() && found.back().said.starts_with("the date") &&
        (found.back().end == i ||
         (found.back().end + 1 == i && (tokens[i - 1].text == "," || tokens[i - 1].lower == "at")));
    std::optional<SetAsideNumber> number = number_not_quantity_at(tokens, i, after_date);
    // "t = 10:15" names a value; "10:15 min" and "2+350 m" carry a unit.
    if (!number || (i > 0 && tokens[i - 1].text == "=") || unit_follows(tokens, number->end)) continue;
    i = number->end - 1;
    found.push_back(std::move(*number));
  }
  return found;
}

TokenList without_numbers_not_quantities(TokenList tokens, std::vector<std::string>& said) {
  std::vector<SetAsideNumber> numbers = numbers_not_quantities(tokens);
  // "Ticket #4521: braking distance ...", "Job 17, case 2: ...": a number that
  // opens the question or a sentence takes its colon or comma with it, so
  // that what follows opens it in turn.
  std::size_t opening = 0;
  for (SetAsideNumber& number : numbers) {
    const bool opens = number.first == opening || (number.first > 0 && is_sentence_end(tokens[number.first - 1]));
    if (opens && (is_symbol(tokens, number.end, ":") || is_symbol(tokens, number.end, ","))) ++number.end;
    if (opens) opening = number.end;
  }
  for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(number->first),
                 tokens.begin() + static_cast<std::ptrdiff_t>(number->end));
    if (number->first < tokens.size()) tokens[number->first].space_before = true;
  }
  for (const SetAsideNumber& number : numbers) said.push_back(number.said);
  return tokens;
}

std::string set_aside_note(const std::vector<std::string>& said) {
  std::vector<std::string> once;
  for (const std::string& item : said) {
    if (std::find(once.begin(), once.end(), item) == once.end()) once.push_back(item);
  }
  std::string note;
  for (const std::string& item : once) note += (note.empty() ? "Not read as values: " : ", ") + item;
  return note;
}

}  // namespace qv::ask
