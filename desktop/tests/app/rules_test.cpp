/*
 * Pins down the wording and layout rules of the application's page by calling them directly with
 * plain values. Many rules are checked from tables of input and expected result, with boundary
 * values placed side by side so that a shifted limit shows up. The tests share no state and can
 * run in any order. The page message tests also depend on the model's own list of procedures,
 * since keys inside a message are turned into the titles held there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/rules.h"
#include "compute/compute.h"
#include "data/form.h"
#include "lib/registry.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

TEST(Rules, GroupDigitsPutsCommasBetweenThousands) {
  // The last case is the largest unsigned 64-bit value, so a signed or floating-point step inside
  // the grouping would fail here; 999 and 1000 sit on either side of the first comma.
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {3438, "3,438"}, {1234567, "1,234,567"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(group_digits(n), text);
}

TEST(Rules, ElapsedTimeKeepsFewerDecimalsAsItGrows) {
  // The format is chosen from the unrounded time: 99.96 is still below 100, so it keeps one
  // decimal and prints as 100.0, while 100 itself prints bare. Above that, a value keeps the
  // digits it has, as 152.37 does.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.4321, "0.43 ms"}, {0.5, "0.50 ms"},    {12.345, "12.3 ms"},  {99.94, "99.9 ms"},
      {99.96, "100.0 ms"}, {100, "100 ms"},     {250, "250 ms"},      {152.37, "152.37 ms"},
      {0, "0.00 ms"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(elapsed_text(ms), text) << ms;
}

TEST(Rules, LongValuesAreCutAtFifteenHundredCharacters) {
  EXPECT_EQ(shown_value_text("12.5"), "12.5");
  // The limit is inclusive: exactly 1500 characters come back unchanged, with no ellipsis.
  const std::string exact(1500, '7');
  EXPECT_EQ(shown_value_text(exact), exact);
  std::string greek;
  for (int i = 0; i < 2000; ++i) greek += "β";
  const std::string shown = shown_value_text(greek);
  // The cut counts characters, not bytes. Each β takes two bytes in UTF-8, so 1500 of them make
  // 3000, and the space plus the three-byte ellipsis add 4, giving 3004.
  EXPECT_EQ(shown.size(), 1500 * 2 + 4);
  EXPECT_EQ(shown.substr(shown.size() - 4), " …");
}

TEST(Rules, OutcomeLabels) {
  // Codes are matched by exact case, so "solved" falls through to the same label as an internal
  // error instead of "Answer".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SOLVED", "Answer"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"AMBIGUOUS", "More than one reading"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"NEEDS_INPUT", "Not computed"},
      {"INTERNAL_ERROR", "Not computed"},
      {"solved", "Not computed"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(outcome_label(code), text);
}

TEST(Rules, ColumnsAndPageWidth) {
  // Form rows need 330 points, topics 360, each up to three columns.
  const std::vector<std::pair<float, std::size_t>> form = {{0, 1}, {659, 1}, {660, 2}, {989, 2}, {990, 3}, {5000, 3}};
  // The count is the whole number of columns that fit, held between 1 and 3: 659 / 330 is just
  // under 2 and gives 1, a width of 0 still gives 1, and 5000 would fit 15 but gives 3.
  for (const auto& [a, n] : form) EXPECT_EQ(columns_for(a, 330), n) << a;
  EXPECT_EQ(columns_for(719, 360), 1u);
  EXPECT_EQ(columns_for(720, 360), 2u);
  EXPECT_EQ(columns_for(1080, 360), 3u);
  // A narrow page loses 7 points on each side, 800 - 14 = 786. A wide one stops at 1180 and is
  // centred, so the inset is (1400 - 1180) / 2 = 110.
  PageColumn narrow = page_column(800);
  EXPECT_FLOAT_EQ(narrow.width, 786);
  EXPECT_FLOAT_EQ(narrow.inset, 7);
  PageColumn wide = page_column(1400);
  EXPECT_FLOAT_EQ(wide.width, 1180);
  EXPECT_FLOAT_EQ(wide.inset, 110);
}

}  // namespace
}  // namespace torvyn

#include "app/style.h"

namespace torvyn {
namespace {

// The fill is stored with straight alpha, so each channel is multiplied by the alpha again before
// comparing. For the first accent at 0.45, 255 becomes 115, 92 becomes 41 and 147 becomes 66. The
// tolerance of 1 absorbs rounding in the stored 8-bit channels.
TEST(Rules, SelectionFillIsTheAccentScaledAsPremultipliedChannels) {
  struct Case {
    ImU32 accent;
    float factor;
    int r, g, b, a;  // premultiplied
  };
  for (const Case c : {Case{IM_COL32(0xff, 0x5c, 0x93, 0xff), 0.45f, 115, 41, 66, 115},
                       Case{IM_COL32(0xe0, 0x30, 0x6f, 0xff), 0.25f, 56, 12, 28, 64}}) {
    const ImU32 fill = scaled_colour(c.accent, c.factor);
    const int a = (fill >> IM_COL32_A_SHIFT) & 0xFF;
    EXPECT_EQ(a, c.a);
    auto premultiplied = [&](int shift) { return (((fill >> shift) & 0xFF) * a + 127) / 255; };
    EXPECT_NEAR(premultiplied(IM_COL32_R_SHIFT), c.r, 1);
    EXPECT_NEAR(premultiplied(IM_COL32_G_SHIFT), c.g, 1);
    EXPECT_NEAR(premultiplied(IM_COL32_B_SHIFT), c.b, 1);
  }
  // With no alpha the whole packed value must be 0, colour channels included.
  EXPECT_EQ(scaled_colour(IM_COL32(10, 10, 10, 0), 0.5f), 0u);
}

TEST(Rules, PageMessagesNameTheCapabilityAndLeaveOutTheCallExample) {
  const std::string key = "transport_braking_distance", name = "Braking distance from speed and deceleration";
  // The key is replaced as a whole word, so the longer "transport_braking_distances" stays as it
  // is. Quotes around a replaced key go with it, and the text from "Example:" on is dropped along
  // with the space before it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"transport_braking_distance needs v (initial speed). Example: solve('transport_braking_distance', "
       "v='27.7778 m/s', a='3.4 m/s^2').",
       "Braking distance from speed and deceleration needs v (initial speed)."},
      {"transport_braking_distance needs v, a. Example: solve('transport_braking_distance', v='... m/s')",
       "Braking distance from speed and deceleration needs v, a."},
      {"unknown capability 'transport_braking_distance'", "unknown capability Braking distance from speed and deceleration"},
      {"a must be greater than 0", "a must be greater than 0"},
      {"transport_braking_distances is another key", "transport_braking_distances is another key"},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(page_message(message, key, name), shown) << message;
  // Without a key and name the example is still cut, and the rest is left alone.
  EXPECT_EQ(page_message("x needs y. Example: solve('x', y='1')", "", ""), "x needs y.");
}

// Any capability the engine names by its key is named by its title; titles
// hold commas, so a list of them is kept apart by semicolons.
TEST(Rules, PageMessagesNameEveryCapabilityByItsTitle) {
  // Commas turn into semicolons between replaced titles, while the plain list "a, b and c" keeps
  // its own. The empty key and name passed below mean that the titles come from the model.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"This question can be read by several capabilities (transport_greenshields_capacity, "
       "transport_greenberg_capacity, transport_underwood_capacity): choose one.",
       "This question can be read by several capabilities (Greenshields model: capacity, optimum speed and density; "
       "Greenberg model: capacity and density at capacity; Underwood model: capacity and speed at capacity): "
       "choose one."},
      {"unknown capability 'transport_mm1_queue'",
       "unknown capability Single-server random queue (M/M/1), e.g. a toll booth"},
      // Symbols with underscores, and words that only look like keys, stay.
      {"t_r must be positive, transport_none either", "t_r must be positive, transport_none either"},
      {"a, b and c", "a, b and c"},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(page_message(message, "", ""), shown) << message;
  // The page's own capability keeps the name the page gives it.
  EXPECT_EQ(page_message("transport_mm1_queue, transport_braking_distance", "transport_mm1_queue", "Queue"),
            "Queue; Braking distance from speed and deceleration");
}

// The engine names capabilities by their keys in its list of several
// readings, bare or quoted: the page shows every key of the model as a title.
TEST(Rules, PageMessagesTurnEveryKeyOfTheModelIntoItsTitle) {
  for (const qv::pack::Procedure& procedure : transport::model_accessor().procedures) {
    for (const std::string& message :
         {"This question can be read by several capabilities (" + procedure.key + ", " + procedure.key + "): choose one.",
          "unknown capability '" + procedure.key + "'"}) {
      const std::string shown = page_message(message, "", "");
      // Searching for the bare prefix also catches a key replaced in part, as could happen when
      // one key begins with another.
      EXPECT_EQ(shown.find("transport_"), std::string::npos) << shown;
      EXPECT_NE(shown.find(procedure.name), std::string::npos) << shown;
    }
  }
}

TEST(Rules, ALongQuestionIsEchoedShortWithItsLength) {
  EXPECT_EQ(question_echo("  Braking distance at 100 km/h.  "), "Your question: Braking distance at 100 km/h.");
  EXPECT_EQ(question_echo(""), "Your question: ");
  // A question of exactly the limit is echoed whole, without ellipsis or length.
  const std::string at_limit(kLongestEcho, 'x');
  EXPECT_EQ(question_echo(at_limit), "Your question: " + at_limit);
  // Cut after the last whole word before the limit, in characters, not bytes.
  std::string words;
  while (words.size() < 2200) words += "Brémsweg ";
  // Each repeat is 9 characters but 10 bytes, so the loop stops at 220 words. Trimming the last
  // space leaves 1,979 characters, the length the echo must report for the whole question, not for
  // the part shown.
  const std::string echo = question_echo(words);
  const std::string head = echo.substr(0, echo.find("…"));
  EXPECT_LE(qv::utf8_char_count(head), std::string("Your question: ").size() + kLongestEcho);
  EXPECT_TRUE(head.ends_with(" Brémsweg")) << head;
  EXPECT_TRUE(echo.ends_with("… (" + group_digits(qv::utf8_char_count(qv::trim_white_space(words))) + " characters)"))
      << echo;
  // One word of 2,200 letters is cut inside it.
  EXPECT_EQ(question_echo(std::string(2200, 'y')),
            "Your question: " + std::string(kLongestEcho, 'y') + "… (2,200 characters)");
}

TEST(Rules, OptionalInputsAreMarkedOnce) {
  // A label that already ends in "(optional)" is not marked a second time, and a required input
  // keeps its label untouched.
  EXPECT_EQ(input_label("initial speed", true), "initial speed");
  EXPECT_EQ(input_label("grade", false), "grade (optional)");
  EXPECT_EQ(input_label("predictors of a zone to forecast (optional)", false),
            "predictors of a zone to forecast (optional)");
  EXPECT_EQ(input_label("", false), " (optional)");
}

TEST(Rules, AnEmptyOptionalInputSaysWhatItMeans) {
  // One row is filled in step by step, so each later expectation also shows precedence: a default
  // replaces the plain "optional", and a paired input outranks the default that is still set.
  FormRow row;
  EXPECT_EQ(optional_hint(row), "");  // a required input needs no hint
  row.required = false;
  EXPECT_EQ(optional_hint(row), "optional");
  row.default_text = "1.2 kg/m^3";
  EXPECT_EQ(optional_hint(row), "default 1.2 kg/m^3");
  row.symbol = "f";
  row.pair_with = "a";
  EXPECT_EQ(optional_hint(row), "give f or a");
}

TEST(Rules, TheSidePanelIsDraggedWithinItsLimits) {
  EXPECT_EQ(kSidePanelWidth, 330.0f);
  // The width is held between 250 and the smaller of 560 and the window less 420. At 600 points
  // that upper bound is 180, below the minimum, and the minimum wins. A NaN width falls back to
  // 330, since comparing against NaN could not clamp it.
  const struct {
    float dragged_to, window, width;
  } cases[] = {
      {100, 1320, 250},  {400, 1320, 400}, {5000, 1320, 560}, {std::nanf(""), 1320, 330},
      // At 760 points the page keeps 420 of them: the panel stops at 340.
      {560, 760, 340},   {300, 760, 300},  {std::nanf(""), 760, 330},
      // Narrower still, the panel keeps its narrowest width.
      {400, 600, 250},
  };
  for (const auto& c : cases)
    EXPECT_EQ(side_panel_width(c.dragged_to, c.window), c.width) << c.dragged_to << " in " << c.window;
}

}  // namespace
}  // namespace torvyn
