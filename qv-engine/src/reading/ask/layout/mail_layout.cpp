// The layout of an e-mail pasted as a question: quoted lines are read
// without their marks; header, greeting and signature lines are set aside.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "ask/layout/set_aside.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "values/units_after.h"

namespace qv::ask {

namespace {

std::string trimmed(std::string_view text) { return std::string(trim_white_space(text)); }

bool starts_with_letter(std::string_view text) {
  std::size_t at = 0;
  return !text.empty() && is_alphabetic(utf8_decode_next(text, at));
}

// "> Speed was ...", ">> On ... wrote:", "> > ...": the marks of a quoted
// line and the spaces after them; 0 when the line is not quoted.
std::size_t quote_marks_length(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == ' ') ++k;
  if (k == line.size() || line[k] != '>') return 0;
  while (k < line.size() && (line[k] == '>' || line[k] == ' ')) ++k;
  return k;
}

// A quoted line goes on with words (">= 4 s" and "> 100 km/h" are bounds).
bool quotes_words(std::string_view line) {
  const std::size_t marks = quote_marks_length(line);
  return marks != 0 && starts_with_letter(line.substr(marks));
}

std::string lower_text(std::string_view text) { return utf8_lower(text); }

bool starts_with_any(std::string_view lower, std::initializer_list<std::string_view> heads) {
  return std::any_of(heads.begin(), heads.end(), [&](std::string_view head) { return lower.starts_with(head); });
}

// "From:", "Sent:", "To:", "Cc:", "Date:", "On 2 Jun 2025 at 10:15, Jo
// wrote:", "-----Original Message-----".
bool is_header_line(std::string_view lower) {
  if (starts_with_any(lower, {"from:", "sent:", "to:", "cc:", "bcc:", "date:", "reply-to:", "importance:"})) {
    return true;
  }
  if (lower.starts_with("on ") && (lower.ends_with("wrote:") || lower.ends_with("wrote"))) return true;
  return lower.starts_with("---") && (lower.find("message") != std::string_view::npos ||
                                      lower.find("forwarded") != std::string_view::npos);
}

// "Subject: Re: braking distance": the subject without its labels.
std::optional<std::string> subject_of(std::string_view line) {
  std::string rest = trimmed(line);
  if (!lower_text(rest).starts_with("subject:")) return std::nullopt;
  rest = trimmed(std::string_view(rest).substr(8));
  while (starts_with_any(lower_text(rest), {"re:", "fw:", "fwd:"})) rest = trimmed(rest.substr(rest.find(':') + 1));
  return rest;
}

// The words after a greeting or a sign-off: names, titles, numbers and
// addresses ("Sam", "Dr Jo Smith", "Ext. 2231", "jo@example.org"), not a
// sentence: a word in lower case of four letters or more ends it.
bool names_only(std::string_view rest) {
  static const std::unordered_set<std::string_view> kPlainWords{"advance", "again", "much", "team", "everyone",
                                                                "there", "folks", "all"};
  std::string chunk;
  auto fits = [&](const std::string& piece) {
    std::string word = piece;
    while (!word.empty() && std::string_view(".,:;!-'\"").find(word.back()) != std::string_view::npos) word.pop_back();
    while (!word.empty() && std::string_view("'\"").find(word.front()) != std::string_view::npos) word.erase(0, 1);
    if (word.size() <= 3 || !starts_with_letter(word)) return true;
    if (word.find_first_of("0123456789@.") != std::string::npos) return true;
    std::size_t at = 0;
    return is_uppercase(utf8_decode_next(word, at)) || kPlainWords.count(word) != 0;
  };
  for (const char c : std::string(rest) + ' ') {
    if (c == ' ' || c == '\t' || c == '|' || c == ',' || c == ';' || c == '/' || c == '(' || c == ')') {
      if (!chunk.empty() && !fits(chunk)) return false;
      chunk.clear();
    } else {
      chunk += c;
    }
  }
  return true;
}

// The words a line opens with, or 0: a phrase of `phrases` followed by the
// end of the line or a mark ("Thanks, Sam", "Regards", "Cheers!").
std::size_t opening_phrase(std::string_view lower, const std::vector<std::string_view>& phrases) {
  std::size_t longest = 0;
  for (const std::string_view phrase : phrases) {
    if (!lower.starts_with(phrase) || phrase.size() <= longest) continue;
    const std::string_view rest = lower.substr(phrase.size());
    if (rest.empty() || std::string_view(" ,!.-|:").find(rest.front()) != std::string_view::npos) {
      longest = phrase.size();
    }
  }
  return longest;
}

std::size_t greeting_length(std::string_view lower) {
  static const std::vector<std::string_view> kGreetings{"hi", "hello", "hey", "hiya", "dear", "greetings",
                                                        "good morning", "good afternoon", "good evening", "morning"};
  return opening_phrase(lower, kGreetings);
}

std::size_t sign_off_length(std::string_view lower) {
  static const std::vector<std::string_view> kSignOffs{
      "thanks",         "thank you",    "thanks in advance", "many thanks",     "thx",        "ta",
      "cheers",         "regards",      "best regards",      "kind regards",    "warm regards", "best",
      "best wishes",    "all the best", "sincerely",         "yours sincerely", "yours faithfully",
      "yours",          "rgds",         "br",                "kr"};
  return opening_phrase(lower, kSignOffs);
}

// A line that states a value or asks is never set aside: a number the
// set-aside rules do not take that carries a unit, "name = value", a "?".
bool states_or_asks(std::string_view line) {
  if (line.find('?') != std::string_view::npos || line.find('=') != std::string_view::npos) return true;
  const TokenList tokens = tokenize_question(line);
  const std::vector<SetAsideNumber> set_aside = numbers_not_quantities(tokens);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const bool taken = std::any_of(set_aside.begin(), set_aside.end(),
                                   [&](const SetAsideNumber& n) { return k >= n.first && k < n.end; });
    if (taken || tokens[k].kind != TokenKind::Number) continue;
    if (k + 1 < tokens.size() && tokens[k + 1].text == "%") return true;
    if (read_unit_after(tokens.data(), tokens.size(), k)) return true;
  }
  return false;
}

// What a line set aside held that a reader could take for a value: its
// dates, times and numbered labels by name, or the line itself when it holds
// another number.
void say_set_aside_as(std::string_view line, std::string_view what, std::vector<std::string>& said) {
  const TokenList tokens = tokenize_question(line);
  const std::vector<SetAsideNumber> set_aside = numbers_not_quantities(tokens);
  bool other_number = false;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const bool taken = std::any_of(set_aside.begin(), set_aside.end(),
                                   [&](const SetAsideNumber& n) { return k >= n.first && k < n.end; });
    other_number = other_number || (!taken && tokens[k].kind == TokenKind::Number);
  }
  for (const SetAsideNumber& number : set_aside) said.push_back(number.said);
  if (other_number) said.push_back(std::string(what) + " '" + trimmed(line) + "'");
}

void say_set_aside(std::string_view line, std::string_view kind, std::vector<std::string>& said) {
  say_set_aside_as(line, "the e-mail's " + std::string(kind), said);
}

// The lines a mail program adds under a message ("Sent from my iPhone",
// "Get Outlook for Android") and the rules that part a signature off.
bool is_mail_program_line(std::string_view lower) {
  if (starts_with_any(lower, {"sent from my ", "sent from outlook", "sent from mail", "sent from yahoo",
                              "sent from gmail", "sent via ", "sent with ", "get outlook for", "download outlook"})) {
    return true;
  }
  return lower.size() >= 5 && lower.find_first_not_of("_=*~") == std::string_view::npos;
}

// A chat or a field log's line: "[10:02] Mia: ...", "14:05 RK — ...",
// "08:10  k = 18 veh/km": its time (and date) and the speaker after it.
struct ChatPrefix {
  std::size_t length = 0;  // the time, the speaker and the marks after them
  std::string time;        // as written
  bool speaker = false;
};

bool is_digit_char(char c) { return c >= '0' && c <= '9'; }

// "10:02", "9:12:30", "2024-05-14 10:02": the end of a clock time at k, or k.
std::size_t clock_time_end(std::string_view line, std::size_t k) {
  std::size_t at = k;
  // A date before the time: "2024-05-14 ".
  if (at + 11 <= line.size() && is_digit_char(line[at]) && line[at + 4] == '-' && line[at + 7] == '-' &&
      line[at + 10] == ' ') {
    at += 11;
  }
  const std::size_t hour = at;
  while (at < line.size() && is_digit_char(line[at]) && at - hour < 2) ++at;
  if (at == hour || at + 2 >= line.size() || line[at] != ':' || !is_digit_char(line[at + 1]) ||
      !is_digit_char(line[at + 2])) {
    return k;
  }
  at += 3;
  if (at + 2 < line.size() && line[at] == ':' && is_digit_char(line[at + 1]) && is_digit_char(line[at + 2])) at += 3;
  return at < line.size() && is_digit_char(line[at]) ? k : at;
}

// A speaker's name or initials before ":" ("Mia:", "Raj Patel:", "RK,", "<jo>"):
// the end of the name and its mark, or 0.
std::size_t speaker_end(std::string_view line, std::size_t k) {
  const bool angled = k < line.size() && line[k] == '<';
  std::size_t at = angled ? k + 1 : k;
  std::size_t words = 0;
  while (at < line.size() && words < 3) {
    const std::size_t from = at;
    std::size_t next = at;
    const char32_t first = utf8_decode_next(line, next);
    if (!is_alphabetic(first) || (!angled && !is_uppercase(first))) break;
    while (at < line.size() && line[at] != ' ' && line[at] != ':' && line[at] != ',' && line[at] != '>') ++at;
    if (at == from) break;
    ++words;
    if (at < line.size() && line[at] == ' ' && at + 1 < line.size() && line[at + 1] != ' ' && line[at + 1] != ',' &&
        line[at + 1] != '-') {
      ++at;
      continue;
    }
    break;
  }
  if (words == 0) return 0;
  std::size_t mark = at;
  while (mark < line.size() && line[mark] == ' ') ++mark;
  if (mark >= line.size()) return 0;
  const bool marked = angled ? line[mark] == '>' : (line[mark] == ':' || line[mark] == ',' || line[mark] == '-');
  if (!marked) return 0;
  ++mark;
  while (mark < line.size() && line[mark] == ' ') ++mark;
  return mark < line.size() ? mark : 0;
}

ChatPrefix chat_prefix(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == ' ') ++k;
  const bool bracketed = k < line.size() && (line[k] == '[' || line[k] == '(');
  const std::size_t time_start = bracketed ? k + 1 : k;
  const std::size_t time_end = clock_time_end(line, time_start);
  if (time_end == time_start) return {};
  std::size_t at = time_end;
  if (bracketed) {
    if (at >= line.size() || (line[at] != ']' && line[at] != ')')) return {};
    ++at;
  }
  // "10:02 -", "10:02:" before what is said.
  while (at < line.size() && (line[at] == ' ' || ((line[at] == '-' || line[at] == ':') && !bracketed))) ++at;
  if (at == time_end || at >= line.size()) return {};
  ChatPrefix prefix{at, std::string(line.substr(time_start, time_end - time_start)), false};
  if (const std::size_t speaker = speaker_end(line, at); speaker != 0) {
    prefix.length = speaker;
    prefix.speaker = true;
  }
  return prefix;
}

// "decel?" answered on the next line ("4.8 m/s² on the wet run"): a short
// question of names only, no number, no question word.
bool asks_a_name(std::string_view text) {
  const std::string trimmed_text = trimmed(text);
  if (!trimmed_text.ends_with('?') || trimmed_text.find_first_of("0123456789") != std::string::npos) return false;
  const std::vector<std::string> words = split_text(trimmed_text.substr(0, trimmed_text.size() - 1), ' ');
  static const std::unordered_set<std::string_view> kQuestionWords{
      "what", "how", "which", "why", "when", "where", "who", "so", "and", "can", "could", "is", "are", "do", "does"};
  if (words.empty() || words.size() > 3) return false;
  return std::none_of(words.begin(), words.end(), [](const std::string& w) { return kQuestionWords.count(lower_text(w)) != 0; });
}

bool opens_with_number(std::string_view text) {
  const std::string t = trimmed(text);
  return !t.empty() && (is_digit_char(t[0]) || ((t[0] == '-' || t[0] == '+') && t.size() > 1 && is_digit_char(t[1])));
}

// The lines of a chat or a log without the times and speakers that open them:
// a time is read so where it is bracketed or a speaker follows it, or where
// two lines or more open with one. Each message ends its clause.
void without_chat_prefixes(std::vector<std::string>& lines, std::vector<std::string>& said) {
  std::vector<ChatPrefix> prefixes;
  std::size_t opening_times = 0;
  for (const std::string& line : lines) {
    prefixes.push_back(chat_prefix(line));
    if (prefixes.back().length != 0) ++opening_times;
  }
  if (opening_times == 0) return;
  bool any = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const ChatPrefix& prefix = prefixes[k];
    const std::string head = trimmed(lines[k]);
    const bool log = prefix.speaker || head.starts_with('[') || head.starts_with('(') || opening_times >= 2;
    if (prefix.length == 0 || !log) continue;
    said.push_back("the time '" + prefix.time + "'");
    std::string text = trimmed(std::string_view(lines[k]).substr(prefix.length));
    if (!text.empty() && std::string_view(".;:!?,").find(text.back()) == std::string_view::npos) text += ';';
    lines[k] = text;
    any = true;
  }
  if (!any) return;
  // "Raj: decel?" / "Mia: 4.8 m/s² on the wet run": the answer is the value of what was asked.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    if (asks_a_name(lines[k]) && opens_with_number(lines[k + 1])) {
      std::string name = trimmed(lines[k]);
      name.pop_back();
      lines[k + 1] = name + " " + trimmed(lines[k + 1]);
      lines[k].clear();
    }
  }
}

// "RT: ...", "Q: ...", "JP: ...": a speaker's initials before what is said, which
// begins with a word; where the said words begin, or 0.
std::size_t initials_end(std::string_view line) {
  std::size_t k = 0;
  while (k < line.size() && line[k] == ' ') ++k;
  const std::size_t first = k;
  while (k < line.size() && line[k] >= 'A' && line[k] <= 'Z') ++k;
  if (k == first || k - first > 3 || k >= line.size() || line[k] != ':') return 0;
  ++k;
  while (k < line.size() && line[k] == ' ') ++k;
  return k < line.size() && k > first + 1 && starts_with_letter(line.substr(k)) ? k : 0;
}

// A ticket's field: its name before ":" ("Priority: High", "Steps to
// reproduce:"), lower case, and where its text begins; none for another line.
std::optional<std::pair<std::string, std::size_t>> ticket_field(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 24) return std::nullopt;
  const std::string name = lower_text(trimmed(line.substr(0, colon)));
  if (name.empty() || !starts_with_letter(name) ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") != std::string::npos) {
    return std::nullopt;
  }
  std::size_t text = colon + 1;
  while (text < line.size() && line[text] == ' ') ++text;
  return std::make_pair(name, text);
}

// Fields that only file a ticket or minutes, never data of the question.
bool is_filing_field(std::string_view name) {
  static const std::unordered_set<std::string_view> kFiling{
      "priority", "severity",  "status",   "assignee", "assigned to", "reporter", "reported by", "labels",
      "component", "components", "type",   "issue type", "resolution", "owner",  "due",         "due date",
      "environment", "attendees", "present", "apologies", "sprint",  "story points", "affects version",
      "fix version", "created", "updated",  "watchers", "category"};
  return kFiling.count(name) != 0;
}

// Fields that hold the question in words: read without their names.
bool is_text_field(std::string_view name) {
  static const std::unordered_set<std::string_view> kText{
      "summary", "title", "description", "steps", "steps to reproduce", "details", "question", "request",
      "notes", "note", "comment", "comments", "context", "problem"};
  return kText.count(name) != 0;
}

// Minutes, transcripts and tickets: "RT: the service rate is 240 veh/h", "Q:
// ...", "Priority: High", "Steps: ...". A speaker's initials that open two
// lines or more are no part of what is said; where two lines or more are a
// ticket's fields, those that only file it are set aside (their numbers said)
// and those that hold words are read without their names. Each line so read
// ends its clause.
void without_speakers_and_fields(std::vector<std::string>& lines, std::vector<std::string>& said) {
  const auto lines_with = [&](auto&& shaped) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return shaped(l); });
  };
  const auto ends_its_clause = [](std::string text) {
    text = trimmed(text);
    if (!text.empty() && std::string_view(".;:!?,").find(text.back()) == std::string_view::npos) text += ';';
    return text;
  };
  if (lines_with([](const std::string& l) { return initials_end(l) != 0; }) >= 2) {
    for (std::string& line : lines) {
      if (const std::size_t words = initials_end(line); words != 0) line = ends_its_clause(line.substr(words));
    }
  }
  const auto is_field = [](const std::string& l) {
    const auto field = ticket_field(l);
    return field && (is_filing_field(field->first) || is_text_field(field->first));
  };
  if (lines_with(is_field) < 2) return;
  for (std::string& line : lines) {
    const auto field = ticket_field(line);
    if (!field) continue;
    if (is_filing_field(field->first)) {
      say_set_aside_as(line, "the field", said);
      line.clear();
    } else if (is_text_field(field->first) && field->second < line.size()) {
      line = ends_its_clause(line.substr(field->second));
    } else if (field->second < line.size()) {
      line = ends_its_clause(line);
    }
  }
}

enum class LineKind : std::uint8_t { Kept, Header, Greeting, SignOff, Signature, Subject, MailProgram, LeadIn };

struct MailLine {
  std::string text;
  LineKind kind = LineKind::Kept;
  bool quoted = false;
};

LineKind kind_of(const MailLine& line, bool in_signature, bool after_question) {
  const std::string text = trimmed(line.text);
  const std::string lower = lower_text(text);
  if (text.empty()) return LineKind::Kept;
  if (subject_of(text)) return LineKind::Subject;
  if (states_or_asks(text)) return LineKind::Kept;
  if (is_header_line(lower)) return LineKind::Header;
  if (is_mail_program_line(lower)) return LineKind::MailProgram;
  if (text == "--") return LineKind::SignOff;
  if (const std::size_t greeting = greeting_length(lower);
      greeting != 0 && names_only(std::string_view(text).substr(greeting))) {
    return LineKind::Greeting;
  }
  if (const std::size_t sign_off = sign_off_length(lower);
      sign_off != 0 && names_only(std::string_view(text).substr(sign_off))) {
    return LineKind::SignOff;
  }
  if (in_signature && names_only(text)) return LineKind::Signature;
  // "Felix Grau | Vehicle Test | +44 20 ...": a signature without its sign-off, under the question.
  const bool card = text.find('|') != std::string::npos || text.find('@') != std::string::npos;
  return after_question && card && names_only(text) ? LineKind::Signature : LineKind::Kept;
}

const char* kind_word(LineKind kind) {
  switch (kind) {
    case LineKind::Header: return "header";
    case LineKind::Greeting: return "greeting";
    case LineKind::MailProgram: return "mail program's line";
    case LineKind::LeadIn: return "reply's lead-in";
    default: return "signature";
  }
}

// "thanks for the quick reply - here is what you asked about, see below." over
// a quoted question: the reply's own lines before the quote that neither state
// a value nor ask are its lead-in, no part of the question the quote asks.
void set_aside_reply_lead_in(std::vector<MailLine>& lines) {
  const auto first_quoted = std::find_if(lines.begin(), lines.end(), [](const MailLine& l) { return l.quoted; });
  const bool quote_asks = std::any_of(first_quoted, lines.end(), [](const MailLine& l) {
    return l.quoted && l.kind == LineKind::Kept && l.text.find('?') != std::string::npos;
  });
  if (!quote_asks) return;
  for (auto line = lines.begin(); line != first_quoted; ++line) {
    if (line->kind == LineKind::Kept && !trimmed(line->text).empty() && !states_or_asks(line->text)) {
      line->kind = LineKind::LeadIn;
    }
  }
}

}  // namespace

std::string with_mail_layout_read(std::string_view question, std::vector<std::string>& said) {
  if (question.find('\n') == std::string_view::npos && quote_marks_length(question) == 0) {
    return std::string(question);
  }
  std::vector<std::string> texts = split_text(question, '\n');
  for (std::string& text : texts) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  const std::vector<std::string> written = texts;
  without_chat_prefixes(texts, said);
  without_speakers_and_fields(texts, said);
  std::vector<MailLine> lines;
  for (std::string& text : texts) lines.push_back(MailLine{std::move(text)});
  bool changed = texts != written;
  // Quote marks are read as such only where a quoted line goes on with words.
  const bool quotes = std::any_of(lines.begin(), lines.end(), [](const MailLine& l) { return quotes_words(l.text); });
  bool in_signature = false;
  bool was_quoted = false;
  bool after_question = false;
  for (MailLine& line : lines) {
    // Where quotes are read, "> 100 km/h" among them is quoted too.
    const std::size_t marks = quotes ? quote_marks_length(line.text) : 0;
    const bool quoted = marks != 0 && (starts_with_letter(std::string_view(line.text).substr(marks)) ||
                                       line.text.substr(0, marks).find(' ') != std::string::npos);
    if (quoted) {
      line.text.erase(0, marks);
      changed = true;
    }
    // A signature runs from its sign-off to a blank line or into the quoted mail.
    if (trimmed(line.text).empty() || quoted != was_quoted) in_signature = false;
    was_quoted = quoted;
    line.quoted = quoted;
    line.kind = kind_of(line, in_signature, after_question);
    after_question = after_question || (line.kind == LineKind::Kept && line.text.find('?') != std::string::npos);
    if (line.kind == LineKind::SignOff) in_signature = true;
    if (line.kind == LineKind::Header) in_signature = false;
  }
  set_aside_reply_lead_in(lines);
  std::string out;
  bool first = true;
  for (const MailLine& line : lines) {
    std::string text = line.text;
    if (line.kind == LineKind::Subject) {
      // The subject heads the question as a sentence of its own.
      text = *subject_of(line.text);
      if (!text.empty() && std::string_view(".?!:;").find(text.back()) == std::string_view::npos) text += '.';
    } else if (line.kind != LineKind::Kept) {
      say_set_aside(line.text, kind_word(line.kind), said);
      changed = true;
      continue;
    }
    out += (first ? "" : "\n") + text;
    first = false;
  }
  const bool subject =
      std::any_of(lines.begin(), lines.end(), [](const MailLine& l) { return l.kind == LineKind::Subject; });
  return changed || subject ? out : std::string(question);
}

}  // namespace qv::ask
