#include "ask/layout/set_aside.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>

#include "ask/words/reader_words.h"
#include "text/utf8.h"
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
  static const std::unordered_set<std::string_view> kMarks{",", ";", ".", "|", ")", "(", ":", "!", "?", "/"};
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

// "24-0917", "SD-11", "2024/117", "3B", "TS-2021-06": a reference written as
// one run of digits and letters joined by "-" or "/", with a digit in it; its
// end, or k.
std::size_t reference_end(const TokenList& tokens, std::size_t k) {
  std::size_t end = k;
  bool digit = false;
  for (std::size_t at = k; at < tokens.size(); ++at) {
    const Token& token = tokens[at];
    if (at > k && !joined(tokens, at)) break;
    const bool part = (token.kind == TokenKind::Number && !token.text.starts_with('+') && !token.text.starts_with('-')) ||
                      (token.kind == TokenKind::Word && token.text.size() <= 8);
    const bool mark = token.kind == TokenKind::Symbol && (token.text == "-" || token.text == "/");
    if (mark && at + 1 < tokens.size() && joined(tokens, at + 1) && at > k) continue;
    if (!part) break;
    digit = digit || token.text.find_first_of("0123456789") != std::string::npos;
    end = at + 1;
  }
  const bool word_with_digit = end == k + 1 && tokens[k].kind == TokenKind::Word;
  return digit && (end > k + 1 || word_with_digit) ? end : k;
}

// "9.2(c)", "4.1(ii)": a sub-clause's bracket written against its clause.
std::size_t after_subclause(const TokenList& tokens, std::size_t end) {
  if (end + 2 >= tokens.size() || !is_symbol(tokens, end, "(") || !joined(tokens, end) ||
      !is_symbol(tokens, end + 2, ")")) {
    return end;
  }
  const Token& inside = tokens[end + 1];
  const bool letters = inside.kind == TokenKind::Word && inside.text.size() <= 4 &&
                       inside.text.find_first_of("0123456789") == std::string::npos;
  return letters || digits_number(tokens, end + 1, 1, 2) ? end + 3 : end;
}

// "[2]", "(3)" read as a list of one whole number: a reference's or a note's number.
bool bracketed_count(const Token& token) {
  if (token.kind != TokenKind::List || token.text.size() < 3) return false;
  const char open = token.text.front();
  const char close = token.text.back();
  const std::string_view inside = std::string_view(token.text).substr(1, token.text.size() - 2);
  return ((open == '(' && close == ')') || (open == '[' && close == ']')) && !inside.empty() && inside.size() <= 3 &&
         all_ascii_digits(inside);
}

// "44, 39, 51": the number at k and two more after it, apart by commas or "and".
bool starts_a_run(const TokenList& tokens, std::size_t k) {
  constexpr int kShortestRun = 3;
  int numbers = 1;
  for (std::size_t at = k + 1; at + 1 < tokens.size() && numbers < kShortestRun; at += 2) {
    const bool apart = is_symbol(tokens, at, ",") || (is_word(tokens, at) && tokens[at].lower == "and");
    if (!apart || tokens[at + 1].kind != TokenKind::Number) break;
    ++numbers;
  }
  return numbers >= kShortestRun;
}

// "on Route 9", "at gate 3", "near junction 12": a label after a preposition
// of place (and its article) names a place, whatever follows it.
bool after_place_preposition(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kPlacePrepositions{"on",     "at",      "near", "past",
                                                                       "off",    "beyond",  "via",  "along",
                                                                       "outside", "opposite"};
  if (i > 0 && is_word(tokens, i - 1) && tokens[i - 1].lower == "the") --i;
  return i > 0 && is_word(tokens, i - 1) && kPlacePrepositions.count(tokens[i - 1].lower) != 0;
}

// "Room 4.17", "Ticket #4521", "Run no. 3", "Section 4.2.1", "Ch. 2+350",
// "km 12+400": a label and the number it names. Without a mark the number
// must end its clause ("Room 4.17 |"), so that "room 5 x 4 m" and "we run 3
// buses" keep their numbers; "run" labels only with its capital or a mark.
std::size_t labelled_number_at(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kLabels{
      "room",     "rm",     "ticket", "tkt",     "job",     "case",     "run",          "section", "sect",
      "ref",      "reference", "chainage", "file", "sheet", "project", "report",      "incident", "study",
      "site",     "station", "stn",   "detector", "depot",  "route",    "reg",          "intersection", "camera",
      "page",     "claim",  "corridor", "line",  "unit",    "signal",   "gate",         "bay",
      "lane",     "id",     "port",   "seed",    "threads", "workers",  "item",         "agenda", "action"};
  // Places that hold things a question counts ("Loading dock: 12 bays") label
  // a number only after a preposition of place ("at platform 4").
  static const std::unordered_set<std::string_view> kPlaceLabels{
      "exit", "junction", "jct", "platform", "pier", "berth", "dock", "terminal", "highway", "hwy",
      "interstate", "motorway", "milepost", "marker", "sr"};
  // Words that name a reference, never a quantity: the number after them is
  // one wherever it stands ("Table 6-2 gives", "as in Fig. 9 the", "v. 3").
  static const std::unordered_set<std::string_view> kReferenceLabels{
      "clause", "cl",      "table",    "tab",     "fig",     "figure",   "slide",   "footnote",
      "appendix", "annex", "chapter",  "chap",    "para",    "paragraph", "equation", "eq",
      "eqn",    "version", "ver",      "build",   "rev",     "revision", "release", "page",
      "pp",     "pg",      "issue",    "amendment", "schedule", "exhibit"};
  // Words of everyday prose label a number only with their capital or a mark
  // ("Run 3,", "Line 3,", "Run no. 3"; not "we run 3 buses", "per unit 5,").
  static const std::unordered_set<std::string_view> kCapitalOnly{"run",  "line", "unit", "signal",
                                                                  "gate", "bay",  "route"};
  static const std::unordered_set<std::string_view> kChainageLabels{"ch", "chainage", "km", "sta"};
  const bool section_sign = is_symbol(tokens, i, "\u00A7");
  if (!section_sign && !is_word(tokens, i)) return 0;
  const std::string& word = tokens[i].lower;
  // Of them, words that are verbs too name a reference only with their capital
  // or a mark ("Build 4412", "build no. 7"; not "build 3 lanes", "release 50").
  static const std::unordered_set<std::string_view> kAlsoVerbs{"build", "release", "issue", "schedule", "table"};
  const bool verb_as_written = kAlsoVerbs.count(word) != 0 && !(tokens[i].text.front() >= 'A' && tokens[i].text.front() <= 'Z');
  const bool reference = !section_sign && kReferenceLabels.count(word) != 0 &&
                         !(verb_as_written && !label_at(tokens, i).marked);
  const bool place = after_place_preposition(tokens, i);
  if (!section_sign && !reference && kLabels.count(word) == 0 && kChainageLabels.count(word) == 0 &&
      !(place && kPlaceLabels.count(word) != 0)) {
    return 0;
  }
  const Label label = section_sign ? Label{i + 1, true} : label_at(tokens, i);
  if (const std::size_t chainage = chainage_at(tokens, label.number); chainage != 0) return chainage;
  if (kChainageLabels.count(word) != 0 && word != "chainage") return 0;
  const std::size_t k = label.number;
  const bool capital = tokens[i].text.front() >= 'A' && tokens[i].text.front() <= 'Z';
  // "Agenda item 4", "Project file 24-0917": a label over the label of the number.
  if (!label.marked && k == i + 1 && is_word(tokens, k) && !joined(tokens, k)) {
    if (const std::size_t inner = labelled_number_at(tokens, k); inner != 0) return inner;
  }
  if (kCapitalOnly.count(word) != 0 && !label.marked && !capital && !place) return 0;
  // "file 24-0917", "Sheet SD-11", "Incident 2024/117": a reference after its label.
  if (const std::size_t written_reference = reference_end(tokens, k); written_reference != k) {
    return after_subclause(tokens, written_reference);
  }
  // "Eq. (3)", "Table [2]": a bracketed number after a reference's word.
  if (reference && k + 2 < tokens.size() && (tokens[k].text == "(" || tokens[k].text == "[") &&
      digits_number(tokens, k + 1, 1, 3) && (tokens[k + 2].text == ")" || tokens[k + 2].text == "]")) {
    return k + 3;
  }
  if (k < tokens.size() && tokens[k].kind == TokenKind::List && reference && bracketed_count(tokens[k])) return k + 1;
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return 0;
  const Token& number = tokens[k];
  const bool plain = !number.unreadable && !number.text.starts_with('+') && !number.text.starts_with('-');
  const std::vector<std::string> parts = split_text(number.text, '.');
  const bool numbered = number.unreadable && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
                          return !p.empty() && all_ascii_digits(p);
                        });
  if (!plain && !numbered) return 0;
  if (starts_a_run(tokens, k)) return 0;  // "on the route: 44, 39, 51": the list's first entry
  // "Sheet 3 of 7": the count of sheets goes with it.
  std::size_t end = k + 1;
  if (is_word(tokens, end) && tokens[end].lower == "of" && digits_number(tokens, end + 1, 1, 4)) end += 2;
  end = after_subclause(tokens, end);
  const bool names_place = place && !read_unit_after(tokens.data(), tokens.size(), k).has_value();
  return label.marked || reference || section_sign || names_place || ends_here(tokens, end) ? end : 0;
}

// "no. 118", "No. 2231": a number its mark names.
std::size_t numbered_at(const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i) || (tokens[i].lower != "no" && tokens[i].lower != "nr") || !is_symbol(tokens, i + 1, ".") ||
      !joined(tokens, i + 1)) {
    return 0;
  }
  const std::size_t reference = reference_end(tokens, i + 2);
  if (reference != i + 2) return reference;
  return digits_number(tokens, i + 2, 1, 8) ? i + 3 : 0;
}

// "2019 corridor study", "a 2017 hatchback", "built 1962", "(2015 model",
// "the 1990s": a year, and no quantity.
std::size_t year_at(const TokenList& tokens, std::size_t i) {
  if (!is_year(tokens, i) || (i > 0 && joined(tokens, i) && tokens[i - 1].kind != TokenKind::Symbol)) return 0;
  // "1990s census": a decade.
  if (is_word(tokens, i + 1) && joined(tokens, i + 1) && tokens[i + 1].lower == "s" && is_word(tokens, i + 2)) {
    return i + 2;
  }
  // Part of a reference or a list ("2019-TR-07", "1900, 2000, 2100") is no year of its own.
  if (i + 1 < tokens.size() && joined(tokens, i + 1) && !ends_here(tokens, i + 1)) return 0;
  const bool in_list = (tokens.size() > i + 2 && tokens[i + 1].text == "," && digits_number(tokens, i + 2, 4, 4)) ||
                       (i >= 2 && tokens[i - 1].text == "," && digits_number(tokens, i - 2, 4, 4));
  if (in_list) return 0;
  static const std::unordered_set<std::string_view> kDatingWords{
      "in",        "since",   "built",  "opened",    "widened", "resurfaced", "collected", "constructed",
      "installed", "surveyed", "during", "until",     "till",    "year",       "review",    "rebuilt",
      "upgraded",  "renewed", "dated",  "published", "issued",  "manufactured", "registered", "bought",
      "amended",   "revised", "edition", "ed"};
  static const std::unordered_set<std::string_view> kArticles{"a", "an", "the", "this", "my", "our", "his",
                                                              "her", "their", "its"};
  static const std::unordered_set<std::string_view> kYearNouns{"model", "census", "study", "survey", "report",
                                                               "review", "data", "season", "edition", "plan",
                                                               "amendment", "revision", "standard", "manual",
                                                               "guide", "update", "release", "version"};
  const std::string_view before = i > 0 ? std::string_view(tokens[i - 1].lower) : std::string_view();
  const bool word_after = is_word(tokens, i + 1);
  const bool opens = i == 0 || (i > 0 && (is_sentence_end(tokens[i - 1]) || tokens[i - 1].text == "("));
  if (kDatingWords.count(before) != 0) return i + 1;
  if (word_after && kYearNouns.count(tokens[i + 1].lower) != 0) return i + 1;
  if (word_after && (kArticles.count(before) != 0 || opens)) return i + 1;
  return 0;
}

// "aged 43", "age 34", "age: 34", "43 years old", "43-year-old": an age.
std::size_t age_at(const TokenList& tokens, std::size_t i) {
  if (is_word(tokens, i) && (tokens[i].lower == "aged" || tokens[i].lower == "age")) {
    std::size_t k = i + 1;
    if (is_symbol(tokens, k, ":")) ++k;
    return digits_between(tokens, k, 1, 3, 1, 120) ? k + 1 : 0;
  }
  if (!digits_between(tokens, i, 1, 3, 1, 120)) return 0;
  if (words_at(tokens, i + 1, {"years", "old"}) || words_at(tokens, i + 1, {"yrs", "old"})) return i + 3;
  if (is_symbol(tokens, i + 1, "-") && joined(tokens, i + 1) && is_word(tokens, i + 2) && joined(tokens, i + 2) &&
      (tokens[i + 2].lower == "year-old" || tokens[i + 2].lower == "year")) {
    return words_at(tokens, i + 3, {"-", "old"}) ? i + 5 : i + 3;
  }
  return 0;
}

// "12 Mill Road", "221 Birch Ave": a house number before its street.
std::size_t address_at(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kStreets{
      "road", "rd",   "street", "st",    "avenue", "ave",   "lane",    "ln",     "drive",    "dr",
      "way",  "boulevard", "blvd", "place", "pl",  "court", "ct",      "crescent", "close",  "terrace",
      "highway", "hwy", "parkway", "pkwy", "square", "row", "circle"};
  if (!digits_number(tokens, i, 1, 5)) return 0;
  auto capitalised = [&](std::size_t k) {
    return is_word(tokens, k) && tokens[k].text.front() >= 'A' && tokens[k].text.front() <= 'Z';
  };
  for (std::size_t k = i + 2; k <= i + 4 && capitalised(k) && capitalised(k - 1); ++k) {
    if (kStreets.count(tokens[k].lower) != 0) {
      return is_symbol(tokens, k + 1, ".") && joined(tokens, k + 1) && !ends_here(tokens, k + 2) ? k + 2 : k + 1;
    }
  }
  return 0;
}

// "16:00-17:00": the hours a count was taken in, a period of the day.
std::size_t period_of_day_at(const TokenList& tokens, std::size_t i) {
  const std::optional<TimeShape> from = time_shape_at(tokens, i);
  if (!from || from->marked || from->end == i + 1 || !is_symbol(tokens, from->end, "-") ||
      !joined(tokens, from->end) || !joined(tokens, from->end + 1)) {
    return 0;
  }
  const std::optional<TimeShape> to = time_shape_at(tokens, from->end + 1);
  return to && to->end > from->end + 2 ? to->end : 0;
}

// "5.4.1", "9.2.11": a clause's number, three parts or more of one or two
// digits ("1.234.567" groups thousands and is left to the value reader).
std::size_t clause_number_at(const TokenList& tokens, std::size_t i) {
  const Token& token = tokens[i];
  if (token.kind != TokenKind::Number || !token.unreadable) return 0;
  const std::vector<std::string> parts = split_text(token.text, '.');
  if (parts.size() < 3 || parts.front().empty() || parts.front().size() > 3) return 0;
  const bool numbered = std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
    return !p.empty() && p.size() <= 3 && all_ascii_digits(p);
  });
  const bool short_parts = std::all_of(parts.begin() + 1, parts.end(), [](const std::string& p) { return p.size() <= 2; });
  return numbered && short_parts ? after_subclause(tokens, i + 1) : 0;
}

// "#5127", "#12": a ticket's or an issue's number.
std::size_t hash_number_at(const TokenList& tokens, std::size_t i) {
  if (!is_symbol(tokens, i, "#") || !joined(tokens, i + 1)) return 0;
  if (const std::size_t reference = reference_end(tokens, i + 1); reference != i + 1) return reference;
  return digits_number(tokens, i + 1, 1, 9) ? i + 2 : 0;
}

// "v3.0.2", "V2.1.0": a version, a "v" before three parts of digits or more.
std::size_t version_at(const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i) || tokens[i].text.size() < 2 || (tokens[i].text[0] != 'v' && tokens[i].text[0] != 'V')) {
    return 0;
  }
  std::string text = tokens[i].text.substr(1);
  if (!all_ascii_digits(text)) return 0;
  std::size_t end = i + 1;
  while (end < tokens.size() && joined(tokens, end) &&
         (tokens[end].kind == TokenKind::Number || is_symbol(tokens, end, "."))) {
    text += tokens[end++].text;
  }
  // The sentence's full stop after it is no part of it.
  if (text.ends_with('.') && is_symbol(tokens, end - 1, ".")) {
    text.pop_back();
    --end;
  }
  const std::vector<std::string> parts = split_text(text, '.');
  const bool version = parts.size() >= 3 && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
                         return !p.empty() && all_ascii_digits(p);
                       });
  return version ? end : 0;
}

// The end of the tokens from i joined to each other.
std::size_t joined_run_end(const TokenList& tokens, std::size_t i) {
  std::size_t end = i + 1;
  while (end < tokens.size() && joined(tokens, end)) ++end;
  return end;
}

// "D7", "AB12", "$B$2": a spreadsheet cell's reference.
bool is_cell_reference(std::string_view text) {
  std::size_t k = 0;
  if (k < text.size() && text[k] == '$') ++k;
  const std::size_t letters = k;
  while (k < text.size() && text[k] >= 'A' && text[k] <= 'Z') ++k;
  if (k == letters || k - letters > 3) return false;
  if (k < text.size() && text[k] == '$') ++k;
  const std::size_t digits = k;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
  return k == text.size() && k > digits && k - digits <= 7 && text[digits] != '0';
}

// "=C4*3.6", "=AVERAGE(B2:B9)", "=Sheet2!B4/3.6": a spreadsheet's formula
// shown as text, up to the next space.
std::size_t formula_at(const TokenList& tokens, std::size_t i) {
  if (!is_symbol(tokens, i, "=") || !joined(tokens, i + 1) || !is_word(tokens, i + 1)) return 0;
  const std::string& first = tokens[i + 1].text;
  const bool function = first.size() >= 2 && std::all_of(first.begin(), first.end(), [](char c) {
                          return (c >= 'A' && c <= 'Z') || c == '.';
                        }) && i + 2 < tokens.size() && joined(tokens, i + 2) &&
                        (tokens[i + 2].text == "(" || tokens[i + 2].text.starts_with('('));
  const bool sheet = is_symbol(tokens, i + 2, "!") && joined(tokens, i + 2);
  if (!function && !sheet && !is_cell_reference(first)) return 0;
  std::size_t end = joined_run_end(tokens, i);
  // A clause's mark after the formula is the sentence's, not the formula's.
  while (end > i + 2 && ends_here(tokens, end - 1) && tokens[end - 1].text != ")") --end;
  return end;
}

// "Sheet3!B9", "B2:B9", "cell D7", "(D7)": a reference to cells of a sheet.
std::size_t cell_reference_at(const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i)) return 0;
  // "Sheet3!B9": a sheet's name, "!" and its cell.
  if (is_symbol(tokens, i + 1, "!") && joined(tokens, i + 1) && joined(tokens, i + 2) && is_word(tokens, i + 2) &&
      is_cell_reference(tokens[i + 2].text)) {
    return is_symbol(tokens, i + 3, ":") && joined(tokens, i + 3) && joined(tokens, i + 4) && is_word(tokens, i + 4) &&
                   is_cell_reference(tokens[i + 4].text)
               ? i + 5
               : i + 3;
  }
  if (!is_cell_reference(tokens[i].text)) {
    // "cell D7", "cells B2:B9".
    if ((tokens[i].lower == "cell" || tokens[i].lower == "cells") && is_word(tokens, i + 1) &&
        is_cell_reference(tokens[i + 1].text)) {
      const std::size_t range = cell_reference_at(tokens, i + 1);
      return range != 0 ? range : i + 2;
    }
    return 0;
  }
  // "B2:B9": a range.
  if (is_symbol(tokens, i + 1, ":") && joined(tokens, i + 1) && joined(tokens, i + 2) && is_word(tokens, i + 2) &&
      is_cell_reference(tokens[i + 2].text)) {
    return i + 3;
  }
  return 0;
}

// "(D7)" after a value: the cell it was read from, alone in its bracket.
std::size_t bracketed_cell_at(const TokenList& tokens, std::size_t i) {
  if (!is_symbol(tokens, i, "(") || !is_word(tokens, i + 1) || !is_cell_reference(tokens[i + 1].text)) return 0;
  if (const std::size_t range = cell_reference_at(tokens, i + 1); range != 0) {
    return is_symbol(tokens, range, ")") ? range + 1 : 0;
  }
  return is_symbol(tokens, i + 2, ")") ? i + 3 : 0;
}

// "90 km/h [1]", "the speed[2]": a footnote's mark, a bracketed number of
// one or two digits after a word or a value.
std::size_t footnote_mark_at(const TokenList& tokens, std::size_t i) {
  if (i == 0 || tokens[i - 1].kind == TokenKind::Symbol) return 0;
  if (is_symbol(tokens, i, "[") && digits_number(tokens, i + 1, 1, 2) && is_symbol(tokens, i + 2, "]") &&
      joined(tokens, i + 1) && joined(tokens, i + 2)) {
    return i + 3;
  }
  return tokens[i].kind == TokenKind::List && tokens[i].text.front() == '[' && tokens[i].text.size() <= 4 &&
                 bracketed_count(tokens[i])
             ? i + 1
             : 0;
}

// "HCM 2016", "AASHTO 2018 edition": the year of a standard named by its
// capitals, which ends its clause or goes on with words; where the year is.
std::size_t edition_year_after(const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i) || !is_year(tokens, i + 1)) return 0;
  const std::string& name = tokens[i].text;
  const bool capitals = name.size() >= 2 && name.size() <= 8 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return capitals && (ends_here(tokens, i + 2) || is_word(tokens, i + 2)) ? i + 1 : 0;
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
  if (const std::size_t end = period_of_day_at(tokens, i)) return named(tokens, i, end, "the time");
  if (const std::size_t end = time_of_day_at(tokens, i, after_date)) return named(tokens, i, end, "the time");
  if (const std::size_t end = numbered_at(tokens, i)) return named(tokens, i, end, "");
  if (const std::size_t end = age_at(tokens, i)) return named(tokens, i, end, "the age");
  if (const std::size_t end = address_at(tokens, i)) return named(tokens, i, end, "the address");
  if (const std::size_t end = year_at(tokens, i)) return named(tokens, i, end, "the year");
  if (const std::size_t end = international_number_at(tokens, i)) return named(tokens, i, end, "the phone number");
  if (const std::size_t end = chainage_at(tokens, i)) return named(tokens, i, end, "the chainage");
  if (const std::size_t end = clause_number_at(tokens, i)) return named(tokens, i, end, "the clause");
  if (const std::size_t end = hash_number_at(tokens, i)) return named(tokens, i, end, "");
  if (const std::size_t end = version_at(tokens, i)) return named(tokens, i, end, "the version");
  if (const std::size_t end = formula_at(tokens, i)) return named(tokens, i, end, "the formula");
  if (const std::size_t end = cell_reference_at(tokens, i)) return named(tokens, i, end, "the cell");
  if (const std::size_t end = bracketed_cell_at(tokens, i)) return named(tokens, i, end, "the cell");
  if (const std::size_t end = footnote_mark_at(tokens, i)) return named(tokens, i, end, "the footnote mark");
  if (const std::size_t year = edition_year_after(tokens, i)) return named(tokens, year, year + 1, "the year");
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

namespace {

// The tokens without `numbers` (in order, none overlapping), each named in `said`.
TokenList without_set_aside(TokenList tokens, std::vector<SetAsideNumber> numbers, std::vector<std::string>& said) {
  // "Ticket #4521: braking distance ...", "Job 17, case 2: ...", "Slide 12 -
  // ...": a number that opens the question or a sentence takes its colon,
  // comma or spaced dash with it, so that what follows opens it in turn.
  std::size_t opening = 0;
  for (SetAsideNumber& number : numbers) {
    const bool opens = number.first == opening || (number.first > 0 && is_sentence_end(tokens[number.first - 1]));
    const bool spaced_dash = is_symbol(tokens, number.end, "-") && tokens[number.end].space_before &&
                             number.end + 1 < tokens.size() && tokens[number.end + 1].space_before;
    if (opens && (is_symbol(tokens, number.end, ":") || is_symbol(tokens, number.end, ",") || spaced_dash)) {
      ++number.end;
    }
    if (opens) opening = number.end;
  }
  for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(number->first),
                 tokens.begin() + static_cast<std::ptrdiff_t>(number->end));
    if (number->first < tokens.size()) {
      tokens[number->first].space_before = true;
      tokens[number->first].after_set_aside = true;
    }
  }
  for (const SetAsideNumber& number : numbers) said.push_back(number.said);
  return tokens;
}

// The words for one of several alike that a whole is made of ("lane", "booth").
const std::unordered_set<std::string>& part_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local std::unordered_set<std::string> words;
  if (read == &pack) return words;
  words.clear();
  if (const JsonValue* group = pack.terms.find("another_thing"); group != nullptr && group->is_object()) {
    if (const JsonValue* parts = group->find("parts_of_a_whole"); parts != nullptr && parts->is_object()) {
      for (const std::string& item : pack::member_text_list(*parts, "parts")) words.insert(item);
    }
  }
  read = &pack;
  return words;
}

// "at booth 2", "on track 3": a part's singular word after a preposition of
// place, then a bare whole number, says which part is meant, not how many
// there are ("2 booths", "booths: 2" count them). The end of the label, or 0.
std::size_t part_label_at(const std::unordered_set<std::string>& parts, const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i) || parts.count(tokens[i].lower) == 0 || !after_place_preposition(tokens, i)) return 0;
  const std::size_t k = label_at(tokens, i).number;
  if (!digits_number(tokens, k, 1, 3) || starts_a_run(tokens, k)) return 0;
  return read_unit_after(tokens.data(), tokens.size(), k).has_value() ? 0 : k + 1;
}

}  // namespace

TokenList without_numbers_not_quantities(TokenList tokens, std::vector<std::string>& said) {
  std::vector<SetAsideNumber> numbers = numbers_not_quantities(tokens);
  return without_set_aside(std::move(tokens), std::move(numbers), said);
}

TokenList without_labels_of_parts(const pack::Pack& pack, TokenList tokens, std::vector<std::string>& said) {
  const std::unordered_set<std::string>& parts = part_words(pack);
  std::vector<SetAsideNumber> labels;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t end = part_label_at(parts, tokens, i);
    if (end == 0 || unit_follows(tokens, end)) continue;
    labels.push_back(named(tokens, i, end, ""));
    i = end - 1;
  }
  if (labels.empty()) return tokens;
  return without_set_aside(std::move(tokens), std::move(labels), said);
}

namespace {

bool is_temperature(const units::Dimension& dim) {
  std::array<std::int64_t, units::kBaseCount> exponents{};
  exponents[units::kK] = 1;
  return units::dimension_eq(dim, units::Dimension::of_integers(exponents));
}

bool some_input_takes_a_temperature(const pack::Pack& pack) {
  for (const pack::Procedure& procedure : pack.procedures) {
    pack::ProcedureKinds scratch;
    for (const pack::KindUse& kind : pack::procedure_kinds(pack, procedure, scratch).inputs) {
      if (kind.quantity && is_temperature(kind.quantity->dim)) return true;
    }
  }
  return false;
}

}  // namespace

TokenList without_temperatures_no_input_takes(const pack::Pack& pack, TokenList tokens,
                                              std::vector<std::string>& said) {
  std::vector<SetAsideNumber> found;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Number || tokens[k].unreadable) continue;
    const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k);
    if (!unit || !is_temperature(unit->unit.dim)) continue;
    found.push_back(named(tokens, k, k + 1 + unit->used, "the temperature"));
    k += unit->used;
  }
  if (found.empty() || some_input_takes_a_temperature(pack)) return tokens;
  for (auto number = found.rbegin(); number != found.rend(); ++number) {
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(number->first),
                 tokens.begin() + static_cast<std::ptrdiff_t>(number->end));
    if (number->first < tokens.size()) tokens[number->first].space_before = true;
  }
  for (const SetAsideNumber& number : found) said.push_back(number.said);
  return tokens;
}

namespace {

// A value the correction rules see: a number with its unit, per cent sign or
// the noun it counts ("4 booths").
struct StatedValue {
  std::size_t number = 0;
  std::size_t end = 0;  // past its unit or "%"
  std::optional<units::Dimension> dimension;  // none for a bare number
  bool percent = false;
  std::string noun;  // the word after a bare number
};

std::optional<StatedValue> written_value_at(const TokenList& tokens, std::size_t k) {
  const Token& token = tokens[k];
  if (token.kind != TokenKind::Number || token.unreadable || (k > 0 && tokens[k - 1].text == "^")) return std::nullopt;
  StatedValue value{k, k + 1, std::nullopt, false, {}};
  if (is_symbol(tokens, k + 1, "%")) {
    value.percent = true;
    value.end = k + 2;
  } else if (const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), k)) {
    value.dimension = unit->unit.dim;
    value.end = k + 1 + unit->used;
  } else if (is_word(tokens, k + 1) && !is_stop_word(tokens[k + 1].lower)) {
    value.noun = tokens[k + 1].lower;
  }
  return value;
}

// Whether a correction's value can stand for the value it takes back: of one
// kind, or a bare number for a value with a unit ("70 km/h (sorry, 75)").
bool same_kind(const StatedValue& earlier, const StatedValue& later) {
  if (later.dimension) return earlier.dimension && units::dimension_eq(*earlier.dimension, *later.dimension);
  if (later.percent) return earlier.percent;
  if (earlier.dimension || earlier.percent) return later.noun.empty();
  return earlier.noun == later.noun || later.noun.empty();
}

// An entry of a run of numbers ("0.30, 0.25 and 0.12"): which one a
// correction means is not plain.
bool in_a_run(const TokenList& tokens, const StatedValue& value) {
  auto number_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
  const bool joined_after = value.end < tokens.size() && (tokens[value.end].text == "," || tokens[value.end].lower == "and") &&
                            number_at(value.end + 1);
  const bool joined_before = value.number >= 2 &&
                             (tokens[value.number - 1].text == "," || tokens[value.number - 1].lower == "and") &&
                             number_at(value.number - 2);
  return joined_after || joined_before;
}

// Words that say the value after them replaces one written before.
std::size_t correction_words_at(const TokenList& tokens, std::size_t i, bool& strong) {
  static const std::vector<std::pair<std::vector<std::string_view>, bool>> kPhrases{
      {{"sorry"}, true},          {{"correction"}, true},     {{"corrected"}, true},     {{"i", "mean"}, true},
      {{"i", "meant"}, true},     {{"scratch", "that"}, true}, {{"make", "that"}, true}, {{"typo"}, true},
      {{"oops"}, true},           {{"no", "wait"}, true},     {{"make", "it"}, true},    {{"no", ","}, true},
      {{"actually"}, false},      {{"should", "be"}, false},
      {{"should", "read"}, false}};
  for (const auto& [words, is_strong] : kPhrases) {
    bool match = true;
    for (std::size_t w = 0; w < words.size() && match; ++w) {
      // "no, 3.0 m/s2": the comma after "no" is part of the phrase.
      match = i + w < tokens.size() && (is_word(tokens, i + w) || words[w] == ",") && tokens[i + w].lower == words[w];
    }
    if (match) {
      strong = is_strong;
      return words.size();
    }
  }
  return 0;
}

// "(was 65 in the draft", "(previously 0.25": the value in the bracket is the older one.
bool takes_back_inside(const Token& token) {
  return token.kind == TokenKind::Word &&
         (token.lower == "was" || token.lower == "previously" || token.lower == "originally" || token.lower == "formerly");
}

bool ends_sentence(const TokenList& tokens, std::size_t k) {
  return tokens[k].kind == TokenKind::Symbol && (is_sentence_end(tokens[k]) || tokens[k].text == ";");
}

std::size_t closing_bracket(const TokenList& tokens, std::size_t open) {
  for (std::size_t k = open + 1; k < tokens.size(); ++k) {
    if (tokens[k].text == ")") return k;
    if (tokens[k].text == "(") return tokens.size();
  }
  return tokens.size();
}

// The bracket that holds position k, as (open, close), if any in its sentence.
std::optional<std::pair<std::size_t, std::size_t>> bracket_around(const TokenList& tokens, std::size_t k) {
  for (std::size_t at = k; at-- > 0;) {
    if (tokens[at].text == ")" || ends_sentence(tokens, at)) return std::nullopt;
    if (tokens[at].text == "(") {
      const std::size_t close = closing_bracket(tokens, at);
      return close > k && close < tokens.size() ? std::optional(std::make_pair(at, close)) : std::nullopt;
    }
  }
  return std::nullopt;
}

// "deceleration 4 m/s²... sorry, 3.5 m/s²": the points of an ellipsis trail
// the sentence off and go on with it, ending none.
bool trails_off(const TokenList& tokens, std::size_t k) {
  const auto point_at = [&](std::size_t at) {
    return at < tokens.size() && tokens[at].kind == TokenKind::Symbol && tokens[at].text == ".";
  };
  if (tokens[k].text == "\u2026") return true;
  if (!point_at(k)) return false;
  std::size_t first = k;
  while (first > 0 && point_at(first - 1) && !tokens[first].space_before) --first;
  std::size_t last = k;
  while (point_at(last + 1) && !tokens[last + 1].space_before) ++last;
  return last - first >= 2;
}

// The value of the earlier writing that a correction from `from` on takes
// back: the nearest before it, in its sentence, of the correction's kind; a
// correction that opens a clause after ";" ("110 m; no, make it 140 m") may
// take back a value of the clause before.
std::optional<StatedValue> value_taken_back(const TokenList& tokens, std::size_t from, const StatedValue& later) {
  for (std::size_t k = from; k-- > 0;) {
    if (ends_sentence(tokens, k) && !(tokens[k].text == ";" && k + 1 == from) && !trails_off(tokens, k)) {
      return std::nullopt;
    }
    if (const std::optional<StatedValue> value = written_value_at(tokens, k); value && value->end <= from) {
      if (same_kind(*value, later)) return value;
    }
  }
  return std::nullopt;
}

std::string joined_text(const TokenList& tokens, std::size_t first, std::size_t end) {
  std::string out;
  for (std::size_t k = first; k < end; ++k) out += (k > first && tokens[k].space_before ? " " : "") + tokens[k].text;
  return out;
}

// "speed 70 km/h", "Skid marks 42 m": the value with the words that name
// it, back to a mark or a stop word, where some do.
std::string named_value(const TokenList& tokens, const StatedValue& value) {
  std::size_t first = value.number;
  while (first > 0 && value.number - first < 3 && is_word(tokens, first - 1) && !is_stop_word(tokens[first - 1].lower)) {
    --first;
  }
  return joined_text(tokens, first, value.end);
}

bool said_to_be_past(const TokenList& tokens, const StatedValue& value) {
  for (std::size_t k = value.number; k-- > 0 && k + 3 > value.number;) {
    if (is_word(tokens, k) && (tokens[k].lower == "was" || tokens[k].lower == "were" ||
                               tokens[k].lower == "previously" || tokens[k].lower == "originally")) {
      return true;
    }
  }
  return false;
}

// One correction found: the earlier value's tokens become the later value's,
// and the words of the correction go.
struct Correction {
  StatedValue earlier;
  StatedValue later;
  std::size_t clause_first = 0;  // the later value's clause: every word the value reader reads beside it
  std::size_t clause_end = 0;
  std::size_t drop_first = 0;  // the correction's own words
  std::size_t drop_end = 0;
};

// The earlier value's tokens become the later value's clause ("I mean minus
// 260 m down" gives "minus 260 m down"), so that the value reader reads the
// correction with every word beside it, as it would have read it in place.
TokenList with_correction_applied(const TokenList& tokens, const Correction& c) {
  TokenList later;
  for (std::size_t k = c.clause_first; k < c.clause_end; ++k) {
    later.push_back(tokens[k]);
    // "70 km/h (sorry, 75)": a bare correction keeps the unit it corrects.
    if (k == c.later.number && c.later.end == c.later.number + 1 && (c.earlier.dimension || c.earlier.percent)) {
      later.insert(later.end(), tokens.begin() + static_cast<std::ptrdiff_t>(c.earlier.number + 1),
                   tokens.begin() + static_cast<std::ptrdiff_t>(c.earlier.end));
    }
  }
  later.front().space_before = tokens[c.earlier.number].space_before;
  // "4 booths (scratch that, 5 booths)": the noun both count is written once, with the correction.
  const bool same_noun = !c.earlier.noun.empty() && c.earlier.noun == c.later.noun && c.later.end < c.clause_end;
  const std::size_t earlier_end = c.earlier.end + (same_noun ? 1 : 0);
  // Words after the correction's value end its clause: they never run on
  // into the words that followed the earlier value ("260 m down, long").
  if (c.clause_end > c.later.end && earlier_end < tokens.size() && tokens[earlier_end].kind == TokenKind::Word) {
    Token comma = tokens[earlier_end];
    comma.kind = TokenKind::Symbol;
    comma.text = comma.lower = ",";
    comma.number = std::numeric_limits<double>::quiet_NaN();
    comma.space_before = false;
    later.push_back(std::move(comma));
  }
  TokenList out;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (k == c.earlier.number) {
      out.insert(out.end(), later.begin(), later.end());
      k = earlier_end - 1;
    } else if (k >= c.drop_first && k < c.drop_end) {
      k = c.drop_end - 1;
    } else {
      out.push_back(tokens[k]);
    }
  }
  return out;
}

// Where the clause of a correction's value ends: at the mark that parts it
// from what follows ("I mean 260 m, 240 was the old design"), or the scope's end.
std::size_t clause_end_after(const TokenList& tokens, std::size_t from, std::size_t scope_end) {
  std::size_t k = from;
  while (k < scope_end && !ends_sentence(tokens, k) && tokens[k].text != "," && tokens[k].text != ")" &&
         tokens[k].text != "(") {
    ++k;
  }
  return k;
}

// "110 km/h instead of 90", "200 m rather than today's 160 m": the value
// after the words is the one the question replaces; where it ends.
std::optional<StatedValue> value_replaced_at(const TokenList& tokens, std::size_t i, const StatedValue& current) {
  const bool instead = tokens[i].lower == "instead" && is_word(tokens, i + 1) && tokens[i + 1].lower == "of";
  const bool rather = tokens[i].lower == "rather" && is_word(tokens, i + 1) && tokens[i + 1].lower == "than";
  if (!instead && !rather) return std::nullopt;
  constexpr std::size_t kMostWordsBetween = 2;  // "the usual", "today's"
  for (std::size_t k = i + 2; k < tokens.size() && k <= i + 2 + kMostWordsBetween; ++k) {
    if (const std::optional<StatedValue> older = written_value_at(tokens, k)) {
      return same_kind(current, *older) ? older : std::nullopt;
    }
    if (!is_word(tokens, k)) return std::nullopt;
  }
  return std::nullopt;
}

// The value that ends right before position i ("110 km/h" of "110 km/h instead").
std::optional<StatedValue> value_ending_at(const TokenList& tokens, std::size_t i) {
  constexpr std::size_t kLongestValue = 4;  // a number and its unit's tokens
  for (std::size_t k = i; k-- > 0 && k + kLongestValue >= i;) {
    if (const std::optional<StatedValue> value = written_value_at(tokens, k); value && value->end == i) return value;
  }
  return std::nullopt;
}

// Where the clause that states the value at `number` opens: back over its
// words and inner marks ("Edit: emax is", "— correction, Friday was") to the
// end of a sentence or another number.
std::size_t stating_clause_start(const TokenList& tokens, std::size_t number) {
  std::size_t start = number;
  while (start > 0 && !ends_sentence(tokens, start - 1) && tokens[start - 1].kind != TokenKind::Number &&
         tokens[start - 1].kind != TokenKind::List && tokens[start - 1].text != ")") {
    --start;
  }
  return start;
}

// "emax is 8%, not 6", "Friday was 35 not 38": a value, then "not" and the
// value it replaces, which the question wrote earlier, once, of the same
// kind: that earlier value is taken back for it, and the correction goes.
std::optional<Correction> correction_by_not(const TokenList& tokens, std::size_t i) {
  if (!is_word(tokens, i) || tokens[i].lower != "not" || i + 1 >= tokens.size()) return std::nullopt;
  const std::size_t before = tokens[i - 1].text == "," ? i - 1 : i;
  const std::optional<StatedValue> current = value_ending_at(tokens, before);
  const std::optional<StatedValue> replaced = written_value_at(tokens, i + 1);
  if (!current || !replaced || !same_kind(*current, *replaced)) return std::nullopt;
  const std::size_t start = stating_clause_start(tokens, current->number);
  std::optional<StatedValue> earlier;
  for (std::size_t k = 0; k < start; ++k) {
    const std::optional<StatedValue> value = written_value_at(tokens, k);
    if (!value || tokens[k].number != tokens[replaced->number].number || !same_kind(*value, *current)) continue;
    if (earlier) return std::nullopt;  // written twice: which one is not plain
    earlier = value;
  }
  if (!earlier) return std::nullopt;
  return Correction{*earlier, *current, current->number, current->end, start, replaced->end};
}

}  // namespace

TokenList without_values_taken_back(TokenList tokens, std::vector<std::string>& notes,
                                    std::vector<std::string>& doubts) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (const std::optional<Correction> by_not = correction_by_not(tokens, i)) {
      notes.push_back(named_value(tokens, by_not->earlier) + " taken back for " +
                      joined_text(tokens, by_not->later.number, by_not->later.end));
      tokens = with_correction_applied(tokens, *by_not);
      i = by_not->earlier.number;
    }
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const std::optional<StatedValue> current = value_ending_at(tokens, i)) {
      if (const std::optional<StatedValue> older = value_replaced_at(tokens, i, *current)) {
        notes.push_back(joined_text(tokens, older->number, older->end) + " taken back for " +
                        joined_text(tokens, current->number, current->end));
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(older->end));
        --i;
        continue;
      }
    }
    // "70 km/h (was 65 in the draft, ...)": the bracket's value is the one taken back.
    if (tokens[i].text == "(" && i + 2 < tokens.size() && takes_back_inside(tokens[i + 1])) {
      const std::size_t close = closing_bracket(tokens, i);
      std::optional<StatedValue> current;
      for (std::size_t k = i; k-- > 0 && !current;) {
        if (tokens[k].kind != TokenKind::Word) current = written_value_at(tokens, k);
        if (k + 3 < i) break;
      }
      const std::optional<StatedValue> older = written_value_at(tokens, i + 2);
      if (close < tokens.size() && current && older && current->end <= i && same_kind(*current, *older)) {
        notes.push_back(joined_text(tokens, older->number, older->end) + " taken back for " +
                        joined_text(tokens, current->number, current->end));
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(close + 1));
        if (i < tokens.size()) tokens[i].space_before = tokens[i].space_before || tokens[i].kind == TokenKind::Word;
        --i;
      }
      continue;
    }
    bool strong = false;
    const std::size_t words = correction_words_at(tokens, i, strong);
    if (words == 0) continue;
    const std::optional<std::pair<std::size_t, std::size_t>> bracket = bracket_around(tokens, i);
    const std::size_t scope_end = bracket ? bracket->second : tokens.size();
    std::optional<StatedValue> later;
    for (std::size_t k = i + words; k < scope_end && !later && !ends_sentence(tokens, k); ++k) {
      later = written_value_at(tokens, k);
    }
    if (!later) continue;
    // The correction starts at its bracket, or at the mark that parts it from what it corrects.
    std::size_t start = bracket ? bracket->first : i;
    if (!bracket) {
      while (start > 0 && tokens[start - 1].kind == TokenKind::Word && !ends_sentence(tokens, start - 1) &&
             tokens[start - 1].text != "," && start + 4 > i) {
        --start;
      }
      if (start > 0 && (tokens[start - 1].text == "," || tokens[start - 1].text == "-")) --start;
    }
    const std::optional<StatedValue> earlier = value_taken_back(tokens, start, *later);
    // "actually", "should be" take a value back only where the earlier one is
    // said to be past ("was 900 veh/h, the count actually says 960 veh/h") or
    // the words stand in its bracket.
    if (!strong && !bracket && !(earlier && said_to_be_past(tokens, *earlier))) continue;
    // Quoted as typed: the correction's own words.
    const std::string said = joined_text(tokens, i, i + words);
    if (!earlier || in_a_run(tokens, *earlier)) {
      // "(correction, phase 3 is 0.18)" after three ratios: which one is not plain.
      if (strong && (earlier || std::any_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                            [](const Token& t) { return t.kind == TokenKind::Number; }))) {
        doubts.push_back((words == 1 ? "the word '" + said + "' takes" : "the words '" + said + "' take") +
                         " a value back, but which one is not plain: write each value once");
        // Neither value is any input's: the form asks for them.
        for (const std::optional<StatedValue>& value : {earlier, later}) {
          if (!value) continue;
          Token& number = tokens[value->number];
          number.unreadable = number.stopped = true;
          number.number = std::numeric_limits<double>::quiet_NaN();
        }
      }
      continue;
    }
    // The later value's clause starts after the correction's words and their marks.
    std::size_t clause_first = i + words;
    // A "-" there may be the value's sign set apart ("I mean - 260 m"): it stays with it.
    while (clause_first < later->number && (tokens[clause_first].text == "," || tokens[clause_first].text == ":")) {
      ++clause_first;
    }
    const std::size_t clause_end = clause_end_after(tokens, later->end, scope_end);
    const std::size_t drop_end = bracket ? bracket->second + 1 : clause_end;
    // "70 km/h (sorry, 75)": the bare correction is said in the unit it takes.
    const bool bare = later->end == later->number + 1 && (earlier->dimension || earlier->percent);
    notes.push_back(named_value(tokens, *earlier) + " taken back for " + joined_text(tokens, later->number, later->end) +
                    (bare ? (tokens[earlier->number + 1].space_before ? " " : "") +
                                joined_text(tokens, earlier->number + 1, earlier->end)
                          : ""));
    tokens = with_correction_applied(tokens, Correction{*earlier, *later, clause_first, clause_end, start, drop_end});
    i = earlier->number;
  }
  return tokens;
}

std::string without_struck_text(std::string_view text, std::vector<std::string>& said) {
  std::string out;
  std::size_t k = 0;
  static const std::array<std::pair<std::string_view, std::string_view>, 4> kMarks{
      {{"~~", "~~"}, {"<del>", "</del>"}, {"<s>", "</s>"}, {"<strike>", "</strike>"}}};
  while (k < text.size()) {
    bool struck = false;
    for (const auto& [open, close] : kMarks) {
      if (text.compare(k, open.size(), open) != 0) continue;
      const std::size_t end = text.find(close, k + open.size());
      const std::size_t line_end = text.find('\n', k);
      if (end == std::string_view::npos || end == k + open.size() || (line_end != std::string_view::npos && line_end < end) ||
          text[k + open.size()] == ' ') {
        continue;
      }
      said.push_back("'" + std::string(text.substr(k + open.size(), end - k - open.size())) + "' struck out");
      k = end + close.size();
      struck = true;
      break;
    }
    if (!struck) out += text[k++];
  }
  // "3̶": a character with a combining stroke through it.
  if (out.find("\u0336") == std::string::npos && out.find("\u0335") == std::string::npos) return out;
  std::string kept;
  std::string strike;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t from = at;
    utf8_decode_next(out, at);
    std::size_t next = at;
    const char32_t mark = next < out.size() ? utf8_decode_next(out, next) : U'\0';
    if (mark == U'\u0336' || mark == U'\u0335') {
      strike += out.substr(from, at - from);
      at = next;
      continue;
    }
    if (!strike.empty()) said.push_back("'" + strike + "' struck out");
    strike.clear();
    kept += out.substr(from, at - from);
  }
  if (!strike.empty()) said.push_back("'" + strike + "' struck out");
  return kept;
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

namespace {

bool is_equals(const Token& token) { return token.kind == TokenKind::Symbol && token.text == "="; }

bool ends_a_formula_run(const Token& token) {
  return is_equals(token) || is_sentence_end(token) || (token.kind == TokenKind::Symbol && token.text == ",");
}

// Where the formula after the "=" at `equals` ends: at the "=" of the blank
// "= ?" that follows it, none where a comma or sentence comes first. A
// formula opens with a name or a bracket, never with a value ("v = 30 m/s").
std::optional<std::size_t> blank_after_formula(const TokenList& tokens, std::size_t equals) {
  const std::size_t first = equals + 1;
  if (first >= tokens.size() || tokens[first].kind == TokenKind::Number || tokens[first].kind == TokenKind::List) {
    return std::nullopt;
  }
  std::size_t end = first;
  while (end < tokens.size() && !ends_a_formula_run(tokens[end])) ++end;
  if (end == first || end + 1 >= tokens.size() || !is_equals(tokens[end]) || tokens[end + 1].text != "?") {
    return std::nullopt;
  }
  return end;
}

}  // namespace

namespace {

// A name a value is stated after: a symbol ("C_f", "k2", "mu").
bool is_symbol_name(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  return utf8_char_count(token.text) <= 3 || std::any_of(token.text.begin(), token.text.end(), [](char c) {
           return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
         });
}

bool ends_clause(const Token& token) {
  return token.kind == TokenKind::Symbol && (is_sentence_end(token) || token.text == "," || token.text == ";" || token.text == ":");
}

// The end of the value that starts at `start`: its number and the unit
// written after it, up to the clause's end or the next name and its "=".
std::size_t stated_value_end(const TokenList& tokens, std::size_t start) {
  std::size_t end = start + 1;
  while (end < tokens.size() && !ends_clause(tokens[end]) && tokens[end].text != "=" &&
         tokens[end].kind != TokenKind::Number && !(end + 1 < tokens.size() && is_equals(tokens[end + 1]))) {
    ++end;
  }
  return end;
}

}  // namespace

TokenList with_chained_names_stated(TokenList tokens) {
  for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
    const bool opens_clause = i == 0 || ends_clause(tokens[i - 1]);
    if (!opens_clause || !is_symbol_name(tokens[i]) || !is_equals(tokens[i + 1]) || !is_symbol_name(tokens[i + 2]) ||
        !is_equals(tokens[i + 3]) || tokens[i + 4].kind != TokenKind::Number) {
      continue;
    }
    const std::size_t end = stated_value_end(tokens, i + 4);
    TokenList value(tokens.begin() + static_cast<std::ptrdiff_t>(i + 4), tokens.begin() + static_cast<std::ptrdiff_t>(end));
    value.front().space_before = true;
    Token comma = tokenize_question(",").front();
    comma.space_before = false;
    value.push_back(comma);
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i + 2), value.begin(), value.end());
    i += value.size();
  }
  return tokens;
}

TokenList without_formulas_of_blanks(TokenList tokens, std::vector<std::string>& said) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (!is_equals(tokens[i]) || (tokens[i - 1].kind == TokenKind::Symbol && tokens[i - 1].text == "?")) continue;
    // "s = (v2² - v1²)/2a = ?": a blank after a unit's name may ask in that
    // unit; without the formula it would read as such, so the formula stays.
    if (tokens[i - 1].kind == TokenKind::Word && units::parse_unit(tokens[i - 1].text).ok()) continue;
    const std::optional<std::size_t> blank = blank_after_formula(tokens, i);
    if (!blank) continue;
    said.push_back("the formula '" + joined_text(tokens, i + 1, *blank) + "'");
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1), tokens.begin() + static_cast<std::ptrdiff_t>(*blank + 1));
  }
  return tokens;
}

}  // namespace qv::ask
