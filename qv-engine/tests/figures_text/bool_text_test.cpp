// Recognisers of assignment lists and boolean formulas in text inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/bool_text.h"

namespace qv::fig {
namespace {

// Checks two recognisers: one finds the values in a list such as "a=1, b=0", the other finds the
// variables of a boolean formula. Both report places in the text, and the helpers flatten the
// results into one line, with "absent" for a rejected text, so that a table of strings can state
// each case.
std::string spans(const std::optional<std::vector<Assignment>>& list) {
  if (!list) return "absent";
  std::string out;
  for (const Assignment& a : *list) {
    out += a.name + ":" + std::to_string(a.value_start) + "-" + std::to_string(a.value_end) + " ";
  }
  return out;
}

TEST(BoolText, AssignmentLists) {
  // Ends are exclusive: in "a=1, b=0" the value of a is the byte at 2, written 2-3. Names differ
  // by case, but a repeated name rejects the whole list. Six assignments and 400 bytes are the
  // largest accepted: 397 spaces plus "a=1" just fits.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"a=1, b=0", "a:2-3 b:7-8 "},
      {"x: TRUE; y:f;", "x:3-7 y:11-12 "},
      {"a=1 b=0", "a:2-3 b:6-7 "},
      {"a=1 A=0", "a:2-3 A:6-7 "},
      {"a_b=t", "a_b:4-5 "},
      {"a=1 a=0", "absent"},
      {"a=1b=0", "absent"},
      {"a = 2", "absent"},
      {"a =", "absent"},
      {"= 1", "absent"},
      {"1a=1", "absent"},
      {"a=yes", "absent"},
      {"a=t_", "absent"},
      {"a\v=1", "absent"},
      {" ,; ", "absent"},
      {"", "absent"},
      {"a=1 b=1 c=1 d=1 e=1 f=1", "a:2-3 b:6-7 c:10-11 d:14-15 e:18-19 f:22-23 "},
      {"a=1 b=1 c=1 d=1 e=1 f=1 g=1", "absent"},
      {std::string(397, ' ') + "a=1", "a:399-400 "},
      {std::string(398, ' ') + "a=1", "absent"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(spans(parse_assignments(text)), expected) << text;
}

std::string formula(std::string_view text) {
  std::optional<BoolFormula> f = parse_bool_formula(text);
  if (!f) return "absent";
  std::string out;
  for (const std::string& v : f->variables) out += v + ",";
  out += " |";
  for (const VariableOccurrence& o : f->occurrences) out += " " + o.name + "@" + std::to_string(o.start);
  return out;
}

TEST(BoolText, Formulas) {
  // Variables are listed once, sorted by byte, so B comes before a; occurrences keep text order.
  // Positions count bytes: the arrow takes three, which puts b at 6. Brackets need not balance,
  // but an operator and a variable are required. The limit of six counts distinct names, so a
  // repeated a still passes.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"a and b", "a,b, | a@0 b@6"},
      {"b & a & b", "a,b, | b@0 a@4 b@8"},
      {"(a xor B) or a", "B,a, | a@1 B@7 a@13"},
      {"a -> b", "a,b, | a@0 b@5"},
      {"a => b", "a,b, | a@0 b@5"},
      {"a <-> b", "a,b, | a@0 b@6"},
      {"a <=> b", "a,b, | a@0 b@6"},
      {"a \u2192 b", "a,b, | a@0 b@6"},
      {"\u00aca", "a, | a@2"},
      {"not a", "a, | a@4"},
      {"x1 nand 0", "x1, | x1@0"},
      {"((a AND b", "a,b, | a@2 b@8"},
      {"And1 or 1)", "And1, | And1@0"},
      {"a\u00a0and b", "a,b, | a@0 b@7"},
      {"a", "absent"},
      {"a b", "absent"},
      {"true", "absent"},
      {"1 and 0", "absent"},
      {"a - b", "absent"},
      {"a == b", "absent"},
      {"a <= b", "absent"},
      {"a =", "absent"},
      {"x1 nand 2", "absent"},
      {"a and 1.0", "absent"},
      {"a and 10", "absent"},
      {"a + b", "absent"},
      {"a or b or c or d or e or f or g", "absent"},
      {"a or b or c or d or e or f or a", "a,b,c,d,e,f, | a@0 b@5 c@10 d@15 e@20 f@25 a@30"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(formula(text), expected) << text;
  // The same formula is accepted above, so the length of 7 + 394 = 401 bytes is what rejects it.
  EXPECT_EQ(formula("a and b" + std::string(394, ' ')), "absent");
}

}  // namespace
}  // namespace qv::fig
