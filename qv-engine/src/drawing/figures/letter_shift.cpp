// How far each letter of a text input moved along the alphabet in a text
// output of the same number of letters (shift and substitution ciphers).
#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/values.h"

namespace qv::fig {
namespace {

// Digits, spaces, punctuation and the bytes of non-ASCII characters fail this test, so they play
// no part in the length comparison or the pairing.
bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string letters_of(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (is_ascii_letter(c)) out.push_back(c);
  }
  return out;
}

// Lower-case letters come after upper-case ones in ASCII, so one comparison is enough, but only
// for input that letters_of has filtered.
int upper(char c) { return c >= 'a' ? c - 'a' + 'A' : c; }

}  // namespace

// The first text input and text output with equally many letters give the figure; later pairs are
// not looked at.
std::optional<FigureBody> letter_shift_bars(const FigureContext& context) {
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || spec->type_word != "text") continue;
    const std::optional<std::string> text = input_value_text(input.second);
    if (!text) continue;
    const std::string in = letters_of(*text);
    if (in.size() < 2 || in.size() > 400) continue;
    for (const FigureValue& v : context.values) {
      const std::string* output = v.value.as_string();
      if (output == nullptr) continue;
      const std::string out = letters_of(*output);
      if (out.size() != in.size()) continue;
      std::vector<std::string> categories;
      BarSeries shifts;
      for (std::size_t i = 0; i < in.size() && i < 40; ++i) {
        // The braces make a string of the two characters; parentheses would take the first as a
        // repeat count.
        categories.push_back(std::string{in[i], out[i]});
        // The remainder of a negative number is negative in C++, so 26 is added before the second
        // one: Y to B is -23, which becomes 3.
        shifts.values.push_back(static_cast<double>(((upper(out[i]) - upper(in[i])) % 26 + 26) % 26));
      }
      FigureBody body;
      body.svg_body = bar_chart(categories, std::span<const BarSeries>(&shifts, 1), {}, "Letter (in, out)",
                                "Shift in the alphabet", context.answer_text);
      body.title = "How far each letter of " + input.first + " moves";
      body.caption = "For each letter of " + input.first + " and the same position of " + v.name +
                     ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                     (in.size() > 40 ? " (first 40 letters)" : "") + ".";
      return body;
    }
  }
  return std::nullopt;
}

}  // namespace qv::fig
