/*
 * Exercises formulas held as JSON arrays, where the first element is a tag and the rest are its
 * arguments. The tree texts are parsed by the local json helper and handed to validate_math, which
 * returns no value for an accepted tree and a message for a refused one. The last test wraps
 * parsed nodes with group_node and compares the written JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json/read.h"
#include "json/write.h"
#include "math/tree.h"

namespace torvyn {
namespace {

qv::JsonValue json(const std::string& text) { return qv::json_read(text).value; }

TEST(ValidateMath, ReportsTheFirstFaultWithItsMessage) {
  // Messages must match exactly. A faulty node is quoted as compact JSON, so [1, 2] comes back as
  // [1,2], and the argument count leaves out the tag: an f with one child reports 1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", "not a node: []"},
      {"[1, 2]", "not a node: [1,2]"},
      {"3", "not a node: 3"},
      {"\"x\"", "not a node: \"x\""},
      {"[\"g\"]", "g: row"},
      {"[\"i\"]", "i: text"},
      {"[\"i\", 5]", "i: text"},
      {"[\"s\", \"1\"]", "s: em"},
      {"[\"s\", null]", "s: em"},
      {"[\"s\", 1e400]", "s: em"},
      {"[\"f\", [\"n\", \"1\"]]", "unknown node f with 1 arguments"},
      {"[\"^_\", [\"i\", \"x\"], [\"n\", \"1\"]]", "unknown node ^_ with 2 arguments"},
      {"[\"xy\", 1]", "unknown node xy with 1 arguments"},
      {"[\"\"]", "unknown node  with 0 arguments"},
      {"[\"^\", [\"i\", \"x\"]]", "unknown node ^ with 1 arguments"},
      {"[\"a\", 1, [\"i\", \"x\"]]", "a: text"},
      {"[\"d\", \"(\", 2, [\"i\", \"x\"]]", "d: text"},
      {"[\"L\", \"∑\", 3, null]", "not a node: 3"},
      {"[\"m\", 5, \"(\", \")\"]", "m: rows"},
      {"[\"m\", [5], \"(\", \")\"]", "m: row"},
      {"[\"m\", [[]], 1, \")\"]", "m: text"},
      {"[\"m\", [[\"n\", \"1\"]], \"(\", \")\"]", "not a node: \"n\""},
      {"[\"g\", [[\"i\"], [\"x\", 1]]]", "i: text"},
      {"[\"Q\", 1]", "unknown node Q with 1 arguments"},
  };
  for (const auto& [tree, message] : cases) {
    auto fault = validate_math(json(tree));
    ASSERT_TRUE(fault.has_value()) << tree;
    EXPECT_EQ(*fault, message) << tree;
  }
}

TEST(ValidateMath, AcceptsEveryTagWithItsOptionalAndIgnoredArguments) {
  // Surplus arguments pass, like the 7 after the text of i, but ^_ needs three children: with two
  // it is refused above. L takes null where a 3 is a fault.
  for (const char* tree : {
           "[\"g\", []]",
           "[\"i\", \"x\", 7]",
           "[\"s\", -0.5]",
           "[\"f\", [\"n\", \"1\"], [\"n\", \"2\"], 0]",
           "[\"q\", [\"i\", \"x\"], [\"n\", \"3\"], \"ignored\"]",
           "[\"a\", \"whatever\", [\"i\", \"x\"]]",
           "[\"L\", \"∑\", null, null]",
           "[\"^_\", [\"i\", \"v\"], [\"n\", \"1\"], [\"n\", \"2\"]]",
           "[\"m\", [[[\"g\", [[\"n\", \"0\"]]]], [[\"i\", \"k\"]]], \"[\", \"]\", 5]",
           "[\"g\", [[\"i\", \"d\"], [\"o\", \"=\"], [\"f\", [\"g\", [[\"^\", [\"i\", \"v\"], [\"g\", [[\"n\", \"2\"]]]]]], "
           "[\"g\", [[\"n\", \"2\"], [\"i\", \"a\"]]]], [\"p\", \",\"], [\"s\", 1.0], [\"i\", \"t\"]]]",
       }) {
    EXPECT_FALSE(validate_math(json(tree)).has_value()) << tree;
  }
}

TEST(GroupNode, CopiesTheNodesIntoAGroup) {
  // Copied out in the same statement because the parsed value is a temporary that ends with it.
  qv::JsonArray nodes = *json("[[\"i\", \"x\"], [\"n\", \"2\"]]").as_array();
  EXPECT_EQ(qv::json_write(group_node(nodes)), "[\"g\",[[\"i\",\"x\"],[\"n\",\"2\"]]]");
}

}  // namespace
}  // namespace torvyn
