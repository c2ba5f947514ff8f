/*
 * Holds the wording and layout rules of the pages, apart from the drawing code that calls them.
 * Numbers, results and messages go in and finished text comes out, while the size rules turn an
 * available width into columns or panel widths. Nothing is drawn or remembered here, so a caller
 * can ask again in each frame. Messages that mention capability keys are the one case that
 * consults the model document, to replace keys with titles.
 */
#include "app/rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "compute/compute.h"
#include "data/form.h"
#include "data/model_document.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace torvyn {

std::string group_digits(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 1234567 gets one before the 2 (6
    // left) and the 5 (3 left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string elapsed_text(double ms) {
  char buffer[64];
  if (ms < 1) {
    std::snprintf(buffer, sizeof buffer, "%.2f ms", ms);
  } else if (ms < 100) {
    std::snprintf(buffer, sizeof buffer, "%.1f ms", ms);
  } else {
    // Four bytes are held back for " ms" and its terminating null.
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 4, ms, std::chars_format::fixed).ptr;
    std::snprintf(end, 4, " ms");
  }
  return buffer;
}

std::string copied_text(const ResultRow& row) { return row.full_text + (row.unit.empty() ? "" : " " + row.unit); }

// Codes are matched exactly, and an unknown one reads as not computed.
std::string_view outcome_label(std::string_view outcome) {
  if (outcome == "SOLVED") return "Answer";
  if (outcome == "UNRECOGNIZED_FORMAT") return "Not understood";
  if (outcome == "AMBIGUOUS") return "More than one reading";
  if (outcome == "OUT_OF_SCOPE") return "Outside this model";
  if (outcome == "INVALID_INPUT") return "An input cannot be used";
  return "Not computed";
}

std::size_t columns_for(float available, float per) {
  float n = std::floor(available / per);
  // Written as a negation so that NaN also ends up as one column. The limit of three is applied
  // before the conversion to an integer.
  if (!(n >= 1)) return 1;
  return static_cast<std::size_t>(std::min(n, 3.0f));
}

PageColumn page_column(float available) {
  // A width of 1400 gives a column of 1180 with margins of 110; 1000 gives 986 with margins of 7.
  const float width = std::min(available - 14, 1180.0f);
  return PageColumn{width, std::max((available - width) / 2, 0.0f)};
}

float side_panel_width(float dragged_to, float window_width) {
  constexpr float kNarrowest = 250.0f, kWidest = 560.0f;
  // The upper limit shrinks with the window but not below the lower one, as std::clamp needs its
  // bounds in order.
  const float widest = std::clamp(window_width - kNarrowestPage, kNarrowest, kWidest);
  return std::clamp(std::isnan(dragged_to) ? kSidePanelWidth : dragged_to, kNarrowest, widest);
}

std::string input_label(std::string_view label, bool required) {
  constexpr std::string_view kOptional = "(optional)";
  // A label that already ends in the mark does not get it twice.
  const bool marked = label.size() >= kOptional.size() && label.substr(label.size() - kOptional.size()) == kOptional;
  if (required || marked) return std::string(label);
  return std::string(label) + " (optional)";
}

std::string optional_hint(const FormRow& row) {
  if (row.required) return {};
  // A partner input takes precedence over a default, since either of the two will do.
  if (!row.pair_with.empty()) return qv::concat({"give ", row.symbol, " or ", row.pair_with});
  if (!row.default_text.empty()) return "default " + row.default_text;
  return "optional";
}

namespace {

// The cast matters: isalnum is undefined for negative char values, which bytes of accented text
// can have.
bool is_key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The title of a capability named by its key: the page's own as the page
// names it, any other as the model document does.
std::optional<std::string_view> capability_title(std::string_view word, std::string_view key, std::string_view name) {
  if (word.find('_') == std::string_view::npos) return std::nullopt;  // every key has one
  if (!key.empty() && !name.empty() && word == key) return name;
  // The title returned is a view, not a copy, so it must not outlive the document or the caller's
  // name.
  const auto& caps = model_document(0).caps;
  if (auto found = caps.find(std::string(word)); found != caps.end() && !found->second.name.empty())
    return found->second.name;
  return std::nullopt;
}

}  // namespace

std::string value_tooltip(const ResultRow& row) {
  // With nothing left out the text is used as it is; 1200 left out adds a line starting "1,200
  // more entries are".
  if (row.hover_left_out == 0) return row.hover_text;
  return qv::concat({row.hover_text, "\n", group_digits(row.hover_left_out),
                     row.hover_left_out == 1 ? " more entry is" : " more entries are",
                     " not shown here; Copy copies every one."});
}

std::string first_sentence(std::string_view message) {
  // A sentence ends at a stop, a question or an exclamation mark before a
  // blank and a capital ("e.g. 5 m" and "3.4 m" go on).
  std::size_t end = message.size();
  // The bound leaves two characters after the mark to look at. A mark at the very end needs no
  // match, as the whole message is then the sentence.
  for (std::size_t i = 0; i + 2 < message.size(); ++i) {
    if ((message[i] == '.' || message[i] == '?' || message[i] == '!') && message[i + 1] == ' ' &&
        std::isupper(static_cast<unsigned char>(message[i + 2])) != 0) {
      end = i + 1;
      break;
    }
  }
  std::string_view sentence = message.substr(0, end);
  if (sentence.size() <= kLongestReason) return std::string(sentence);
  // Looks for the last blank at or before the limit; a blank at position 0 is refused, as it would
  // leave nothing but the ellipsis.
  std::size_t cut = sentence.rfind(' ', kLongestReason);
  if (cut == std::string_view::npos || cut == 0) {
    // No blank to cut at: never inside a character's bytes.
    cut = kLongestReason;
    while (cut > 0 && (static_cast<unsigned char>(sentence[cut]) & 0xC0) == 0x80) --cut;
  }
  return std::string(sentence.substr(0, cut)) + "…";
}

std::string page_message(std::string_view message, std::string_view key, std::string_view name) {
  std::string text(message);
  // "… needs v (initial speed). Example: solve('…', v='…', …)." keeps only its first sentence.
  if (const std::size_t example = text.find("Example: solve("); example != std::string::npos) {
    text.erase(example);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Cutting the example can leave the text without a stop, so one is added unless nothing is
    // left.
    if (!text.empty() && text.back() != '.') text += '.';
  }
  // Keys become titles, a quoted key losing its quotes. Titles hold commas of
  // their own, so a list of them is separated by semicolons.
  std::string out;
  // Stays set across punctuation and is cleared by an ordinary word, so only a comma directly
  // between two titles is changed: "a_b, c_d" becomes "Title one; Title two".
  bool after_title = false;
  for (std::size_t at = 0; at < text.size();) {
    if (!is_key_char(text[at])) {
      out += text[at++];
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && is_key_char(text[end])) ++end;
    const std::string_view word = std::string_view(text).substr(at, end - at);
    const std::optional<std::string_view> title = capability_title(word, key, name);
    if (!title) {
      out += word;
      after_title = false;
      at = end;
      continue;
    }
    const bool quoted = !out.empty() && out.back() == '\'' && end < text.size() && text[end] == '\'';
    // The opening quote is already in the output and is removed; the closing one is skipped below.
    // This must precede the separator check, which would otherwise see the quote instead of the
    // comma and blank.
    if (quoted) out.pop_back();
    if (after_title && out.size() >= 2 && out.ends_with(", ")) out.replace(out.size() - 2, 2, "; ");
    out += *title;
    after_title = true;
    at = quoted ? end + 1 : end;
  }
  return out;
}

std::string question_echo(std::string_view question) {
  const std::string_view q = qv::trim_white_space(question);
  // Length and limit count characters, not bytes, so the cut is converted to a byte offset that
  // does not split a character.
  const std::size_t length = qv::utf8_char_count(q);
  if (length <= kLongestEcho) return qv::concat({"Your question: ", q});
  std::string_view head = q.substr(0, qv::utf8_byte_offset(q, kLongestEcho));
  // Cut after a word where one ends near the limit.
  if (const std::size_t space = head.find_last_of(' '); space != std::string_view::npos && space >= head.size() * 3 / 4)
    head = head.substr(0, space);
  head = qv::trim_white_space(head);
  // The count given is that of the whole trimmed question, not of the part shown.
  return qv::concat({"Your question: ", head, "… (", group_digits(length), " characters)"});
}

}  // namespace torvyn
