// Recognisers of truth-value texts: which texts are assignment lists or
// formulas, and where their values and variables stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/bool_text.h"

namespace qv::fig {
namespace {

// A name with a half-open byte range: end is one past the last byte. Assignments and variable
// occurrences are both turned into this form, so whole lists compare with a single ==.
struct Span {
  std::string name;
  std::uint64_t start;
  std::uint64_t end;
  bool operator==(const Span&) const = default;
};

// Keeps the order of the list. The range covers the value, not the name: "a=1" gives 2 to 3.
std::vector<Span> assignment_spans(const std::vector<Assignment>& list) {
  std::vector<Span> out;
  for (const Assignment& a : list) out.push_back({a.name, a.value_start, a.value_end});
  return out;
}

TEST(AssignmentList, ValueSpansOfAcceptedTexts) {
  struct Case {
    std::string text;
    std::vector<Span> spans;
  };
  // In "x: TRUE; y:f;" the value TRUE takes bytes 3 to 7 and f bytes 11 to 12. Names that differ
  // only in case are separate, and a form feed counts as a blank.
  const std::vector<Case> cases = {
      {"a=1, b=0", {{"a", 2, 3}, {"b", 7, 8}}},
      {"x: TRUE; y:f;", {{"x", 3, 7}, {"y", 11, 12}}},
      {"a=1 A=0", {{"a", 2, 3}, {"A", 6, 7}}},
      {"a_b=t", {{"a_b", 4, 5}}},
      {"a=1,b=0", {{"a", 2, 3}, {"b", 6, 7}}},
      {" \t_x \r\n=\f False", {{"_x", 10, 15}}},
      {"a=1 b=0 c=t d=f e=true f=FALSE", {{"a", 2, 3}, {"b", 6, 7}, {"c", 10, 11}, {"d", 14, 15},
                                          {"e", 18, 22}, {"f", 25, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto list = parse_assignments(c.text);
    ASSERT_TRUE(list);
    EXPECT_EQ(assignment_spans(*list), c.spans);
  }
}

TEST(AssignmentList, TextsThatAreNoList) {
  // 395 blanks and the 5 characters of "a=1 ," make exactly 400, the longest text accepted; one
  // more blank is refused in the loop below.
  const std::string long_text = std::string(395, ' ') + "a=1 ,";
  ASSERT_EQ(long_text.size(), 400u);
  EXPECT_TRUE(parse_assignments(long_text));
  // Among the refusals are a name assigned twice, a seventh assignment, values run together with
  // the next name, and a vertical tab, which is no blank here.
  for (const std::string& text : std::vector<std::string>{
           "", " ,;; ", "a=1 a=0", "a=1 b=0 c=1 d=0 e=1 f=0 g=1", long_text + " ", "a = 2", "a =", "= 1", "1a=1",
           "a=yes", "a=t_", "a=1b=0", "a=truex", "a\v=1", "a=\v1", "é=1", "a==1", "a=1 b"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_assignments(text));
  }
}

struct Formula {
  std::vector<std::string> variables;
  std::vector<Span> occurrences;
};

Formula formula_of(const BoolFormula& f) {
  Formula out{f.variables, {}};
  for (const VariableOccurrence& o : f.occurrences) out.occurrences.push_back({o.name, o.start, o.end});
  return out;
}

TEST(BoolFormula, VariablesSortedByBytesAndOccurrencesInTextOrder) {
  struct Case {
    std::string text;
    std::vector<std::string> variables;
    std::vector<Span> occurrences;
  };
  const std::vector<Case> cases = {
      {"a and b", {"a", "b"}, {{"a", 0, 1}, {"b", 6, 7}}},
      {"b & a & b", {"a", "b"}, {{"b", 0, 1}, {"a", 4, 5}, {"b", 8, 9}}},
      {"(a xor B) or a", {"B", "a"}, {{"a", 1, 2}, {"B", 7, 8}, {"a", 13, 14}}},
      {"x1 nand 0", {"x1"}, {{"x1", 0, 2}}},
      {"((a and b", {"a", "b"}, {{"a", 2, 3}, {"b", 8, 9}}},
      {"AND1 AND true", {"AND1"}, {{"AND1", 0, 4}}},
      {"\u00ac" "a", {"a"}, {{"a", 2, 3}}},
      {"a \u2192 b", {"a", "b"}, {{"a", 0, 1}, {"b", 6, 7}}},
      {"a\u00a0\u2227\u3000b", {"a", "b"}, {{"a", 0, 1}, {"b", 9, 10}}},
      {"(1)|a", {"a"}, {{"a", 4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = parse_bool_formula(c.text);
    ASSERT_TRUE(f);
    Formula got = formula_of(*f);
    EXPECT_EQ(got.variables, c.variables);
    EXPECT_EQ(got.occurrences, c.occurrences);
  }
}

TEST(BoolFormula, EveryOperatorFormCountsAndOtherTextsAreRefused) {
  for (const char* text : {"a -> b", "a => b", "a <-> b", "a <=> b", "not a", "a ! b", "a ~ b", "a ^ b", "a | b",
                           "a iff b", "a NOR b", "a xnor b", "a implies b", "a or b", "a \u2194 b", "a \u21d2 b",
                           "a \u21d4 b", "a \u2228 b", "a \u2295 b"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(parse_bool_formula(text));
  }
  // A formula needs both an operator and a variable: "a" lacks the first and "1 and 0" the second.
  // Numbers other than 0 and 1 are refused.
  for (const char* text : {"a", "a b", "true", "a - b", "a == b", "a <= b", "a =", "a -", "a <-", "1 and 0",
                           "x1 nand 2", "a and 1.0", "a + b", "a and 10", "a and 1a", "a, b and c", "a and \u00e9",
                           "a\tand\x01 b", "a * b"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_bool_formula(text));
  }
}

TEST(BoolFormula, LimitsOfVariablesAndLength) {
  EXPECT_FALSE(parse_bool_formula("a & b & c & d & e & f & g"));
  // The limit of six counts distinct names, so repeating a adds a seventh occurrence but no
  // variable.
  auto six = parse_bool_formula("a & b & c & d & e & f & a");
  ASSERT_TRUE(six);
  EXPECT_EQ(six->variables.size(), 6u);
  EXPECT_EQ(six->occurrences.size(), 7u);

  // The 7 characters of "a and b" and 393 blanks reach 400; trailing blanks count towards the
  // length.
  const std::string padded = "a and b" + std::string(393, ' ');
  ASSERT_EQ(padded.size(), 400u);
  EXPECT_TRUE(parse_bool_formula(padded));
  EXPECT_FALSE(parse_bool_formula(padded + " "));
}

}  // namespace
}  // namespace qv::fig
