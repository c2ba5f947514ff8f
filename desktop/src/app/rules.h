#pragma once
// The small rules of the interface that do not need the toolkit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvyn {

// 1234567 as "1,234,567".
std::string group_digits(std::uint64_t n);

// "Computed in {} on this computer." of a time in milliseconds: two decimals
// below 1, one below 100, else the shortest plain decimal.
std::string elapsed_text(double ms);


// What "Copy" puts on the clipboard: every digit of the value, then its unit.
struct ResultRow;
std::string copied_text(const ResultRow& row);

// The tooltip of a result's value: its hover text and, when that leaves
// entries out, how many.
std::string value_tooltip(const ResultRow& row);

// The heading of an outcome code.
std::string_view outcome_label(std::string_view outcome);

// Columns of equal width for `available` points when each needs `per` points: 1 to 3.
std::size_t columns_for(float available, float per);

// The centred page column of a central area `available` points wide.
struct PageColumn {
  float width;
  float inset;
};
PageColumn page_column(float available);

// The side panel's width: 330 points at first, dragged within 250 to 560,
// and never so wide that less than 420 points of a window are left for the
// page (its headings and equations need them).
inline constexpr float kSidePanelWidth = 330.0f;
inline constexpr float kNarrowestPage = 420.0f;
float side_panel_width(float dragged_to, float window_width);

// The ask box's example: a question this model answers.
inline constexpr std::string_view kAskExample =
    "What is the braking distance of a car travelling at 100 km/h if it decelerates at 3.4 m/s^2?";

// The label of a form input, marked " (optional)" once when the input may be left empty.
std::string input_label(std::string_view label, bool required);

// The hint of an optional input left empty: "default 1.2 kg/m^3", "give f
// or a" for one of a pair, "optional" where the procedure decides.
struct FormRow;
std::string optional_hint(const FormRow& row);

// An engine message as the page shows it: capabilities are named by their
// titles, not their keys (the page's own by `name`), and the call example
// written for programmers is left out.
std::string page_message(std::string_view message, std::string_view key, std::string_view name);

// The first sentence of a message, for a line that names the reason the
// message gives in full elsewhere: a sentence longer than kLongestReason bytes
// is cut at a word and ends with "…".
inline constexpr std::size_t kLongestReason = 160;
std::string first_sentence(std::string_view message);

// "Your question: …" of the question as the page repeats it: a question longer
// than kLongestEcho characters is cut there and its length said, so that what
// the page says about it stays in view.
inline constexpr std::size_t kLongestEcho = 200;
std::string question_echo(std::string_view question);

}  // namespace torvyn
