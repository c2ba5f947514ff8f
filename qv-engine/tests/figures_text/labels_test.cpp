// Short texts of figures: cut, re-cased and escaped by Unicode characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/text.h"

namespace qv::fig {
namespace {

// Checks the helpers that shorten, re-case, strip and escape the short texts drawn in figures.
// They are separate functions from text to text, each tested by a table or a few direct calls.
// Lengths and first letters go by Unicode characters rather than bytes, which the accented cases
// prove.
TEST(FigureLabels, TruncateKeepsWholeTextsAndCutsAtCharacters) {
  struct Case {
    std::string text;
    std::size_t n;
    std::string expected;
  };
  // The limit includes the three dots: with 10, seven characters remain, which is "Average". With
  // 22, the 19 kept characters end in "-b" and go back to "accelerate-cruise". A bracket dropped
  // from the very end leaves no dots, while one with more words after it does.
  const std::vector<Case> cases{
      {"Average daily traffic volume", 10, "Average..."},
      {"Speed of the lead vehicle", 12, "Speed of..."},  // the trailing space goes
      {"exactly10!", 10, "exactly10!"},
      // A cut goes back to the end of a word when that keeps half the text.
      {"Distance from the front axle to the centre of gravity", 48, "Distance from the front axle to the centre of..."},
      {"accelerate-cruise-brake", 22, "accelerate-cruise..."},
      {"abcdefghijklmnop qr", 12, "abcdefghi..."},
      {"", 5, ""},
      // A cut never ends inside a bracket: the bracket goes whole.
      {"Distance along the initial tangent (x coordinate of the spiral end)", 45,
       "Distance along the initial tangent"},
      {"flow on each link (in the order given) as loaded", 30, "flow on each link..."},
      {"total delay (veh h) of all vehicles", 30, "total delay (veh h) of all..."},
      // Counted in characters: seven two-byte letters fit in 7.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 7, "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 7, "\u00e9\u00e9\u00e9\u00e9..."},
  };
  for (const Case& c : cases) EXPECT_EQ(truncate_label(c.text, c.n), c.expected) << c.text;
}

TEST(FigureLabels, KeepLastCharsCutsFromTheLeft) {
  // Two dots count towards the limit, so 6 leaves room for the last four characters.
  EXPECT_EQ(keep_last_chars("abcdefghij", 6), "..ghij");
  EXPECT_EQ(keep_last_chars("abcdef", 6), "abcdef");
  EXPECT_EQ(keep_last_chars("\u00e0\u00e1\u00e2\u00e3\u00e4", 4), "..\u00e3\u00e4");
}

TEST(FigureLabels, CaseOfTheFirstCharacter) {
  struct Case {
    std::string text;
    std::string capitalized;
    std::string decapitalized;
  };
  // Lowering applies to a capital followed by a small letter. AADT, V2 and a lone A therefore keep
  // their form, as abbreviations and symbols must. A leading space is itself the first character,
  // so the word after it is untouched.
  const std::vector<Case> cases{
      {"Braking distance", "Braking distance", "braking distance"},
      {"braking distance", "Braking distance", "braking distance"},
      {"AADT per lane", "AADT per lane", "AADT per lane"},
      {"V2 speed", "V2 speed", "V2 speed"},
      {"A", "A", "A"},
      {"  Braking distance", "  Braking distance", "  Braking distance"},
      {"\u00dfx", "SSx", "\u00dfx"},  // a mapping to several characters
      {"\u00c9cart type", "\u00c9cart type", "\u00e9cart type"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capitalize_first(c.text), c.capitalized) << c.text;
    EXPECT_EQ(decapitalize_first(c.text), c.decapitalized) << c.text;
  }
}

TEST(FigureLabels, StripParentheticalOnlyAtTheEnd) {
  // The bracket must end the text and follow a space, and one call removes one bracket. After a
  // slash it is part of a formula, so "t / (2h)" stays whole.
  EXPECT_EQ(strip_parenthetical("Stopping sight distance (m)"), "Stopping sight distance");
  EXPECT_EQ(strip_parenthetical("Flow (veh/h) at peak"), "Flow (veh/h) at peak");
  EXPECT_EQ(strip_parenthetical("Speed (a) (b)"), "Speed (a)");
  EXPECT_EQ(strip_parenthetical("Static stability factor t / (2h)"), "Static stability factor t / (2h)");
  EXPECT_EQ(strip_parenthetical(" (m)"), "");
  EXPECT_EQ(strip_parenthetical("Speed(m)"), "Speed(m)");
}

TEST(FigureLabels, XmlEscapeReplacesAmpersandFirst) {
  EXPECT_EQ(xml_escape("a < b & \"c\" > d 'e'"), "a &lt; b &amp; &quot;c&quot; &gt; d 'e'");
  // Escaping is not idempotent: text that is already escaped changes again, so it must be applied
  // once. Single quotes pass through, so attributes holding such text need double quotes.
  EXPECT_EQ(xml_escape("&amp;"), "&amp;amp;");
  EXPECT_EQ(xml_escape("\u00b5m"), "\u00b5m");
}

}  // namespace
}  // namespace qv::fig
