#include "app/rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "compute/compute.h"
#include "data/form.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace torvyn {

std::string group_digits(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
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
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 4, ms, std::chars_format::fixed).ptr;
    std::snprintf(end, 4, " ms");
  }
  return buffer;
}

std::string copied_text(const ResultRow& row) { return row.full_text + (row.unit.empty() ? "" : " " + row.unit); }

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
  if (!(n >= 1)) return 1;
  return static_cast<std::size_t>(std::min(n, 3.0f));
}

PageColumn page_column(float available) {
  const float width = std::min(available - 14, 1180.0f);
  return PageColumn{width, std::max((available - width) / 2, 0.0f)};
}

float side_panel_width(float dragged_to, float window_width) {
  constexpr float kNarrowest = 250.0f, kWidest = 560.0f;
  const float widest = std::clamp(window_width - kNarrowestPage, kNarrowest, kWidest);
  return std::clamp(std::isnan(dragged_to) ? kSidePanelWidth : dragged_to, kNarrowest, widest);
}

std::string input_label(std::string_view label, bool required) {
  constexpr std::string_view kOptional = "(optional)";
  const bool marked = label.size() >= kOptional.size() && label.substr(label.size() - kOptional.size()) == kOptional;
  if (required || marked) return std::string(label);
  return std::string(label) + " (optional)";
}

std::string optional_hint(const FormRow& row) {
  if (row.required) return {};
  if (!row.pair_with.empty()) return qv::concat({"give ", row.symbol, " or ", row.pair_with});
  if (!row.default_text.empty()) return "default " + row.default_text;
  return "optional";
}

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string page_message(std::string_view message, std::string_view key, std::string_view name) {
  std::string text(message);
  // "… needs v (initial speed). Example: solve('…', v='…', …)." keeps only its first sentence.
  if (const std::size_t example = text.find("Example: solve("); example != std::string::npos) {
    text.erase(example);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty() && text.back() != '.') text += '.';
  }
  if (!key.empty() && !name.empty()) {
    replace_all(text, qv::concat({"'", key, "'"}), name);
    if (text.rfind(key, 0) == 0 && (text.size() == key.size() || text[key.size()] == ' '))
      text.replace(0, key.size(), name);
  }
  return text;
}

}  // namespace torvyn
