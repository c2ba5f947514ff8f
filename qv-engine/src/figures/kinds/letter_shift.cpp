// How far a letter-by-letter cipher moved each letter of a text input.
#include <algorithm>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"

namespace qv::fig {

namespace {

// Pairs a text input with the first result value whose text holds the same number of ASCII
// letters, and draws one bar per letter pair for the distance moved. Both texts are reduced to
// their letters first, so spaces and punctuation neither count nor disturb the pairing. Inputs are
// tried in order and the first match ends the search; with no match there is no figure.
constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 400;
constexpr std::size_t kMaxPairs = 40;

std::string letters_of(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (is_ascii_letter(c)) out.push_back(c);
  }
  return out;
}

int upper_index(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

}  // namespace

std::optional<FigureBody> letter_shift_bars(const FigureContext& context) {
  for (const NamedText& input : text_inputs(context)) {
    const std::string in = letters_of(input.text);
    if (in.size() < kMinLetters || in.size() > kMaxLetters) continue;
    for (const FigureValue& v : context.values) {
      const std::string* text = v.value.as_string();
      if (text == nullptr) continue;
      const std::string out = letters_of(*text);
      if (out.size() != in.size()) continue;

      const std::size_t pairs = std::min(in.size(), kMaxPairs);
      std::vector<std::string> categories;
      BarSeries shifts;
      for (std::size_t i = 0; i < pairs; ++i) {
        categories.push_back(std::string{in[i], out[i]});
        // In C++ the inner % 26 can be negative, so 26 is added before the second one: 'y' to 'b'
        // is 1 - 24 = -23, which becomes 3.
        shifts.values.push_back(static_cast<double>(((upper_index(out[i]) - upper_index(in[i])) % 26 + 26) % 26));
      }
      const std::vector<BarSeries> series{shifts};
      FigureBody body;
      body.svg_body =
          bar_chart(categories, series, {}, "Letter (in, out)", "Shift in the alphabet", context.answer_text);
      body.title = "How far each letter of " + input.name + " moves";
      body.caption = "For each letter of " + input.name + " and the same position of " + v.name +
                     ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                     (in.size() > kMaxPairs ? " (first 40 letters)" : "") + ".";
      return body;
    }
  }
  return std::nullopt;
}

}  // namespace qv::fig
