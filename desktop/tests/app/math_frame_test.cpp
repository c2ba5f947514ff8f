/*
 * Feeds small formula trees, parsed from JSON, to the check that with_math_frame passes to its
 * callback: no value means the tree typesets, and a string says which node or size failed.
 */
#include <gtest/gtest.h>

#include "app/math_frame.h"
#include "json/read.h"

namespace torvyn {
namespace {

TEST(MathFrame, TypesetsWithTheApplicationFontsWithoutADisplay) {
  std::vector<std::optional<std::string>> results;
  with_math_frame([&](const FormulaCheck& check) {
    for (const char* tree : {R"(["g", [["i", "v"], ["o", ">"], ["n", "0"]]])", R"(["g", []])", R"(["i"])"})
      results.push_back(check(qv::json_read(tree).value, 15.5f));
  });
  ASSERT_EQ(results.size(), 3u);
  EXPECT_FALSE(results[0].has_value());
  EXPECT_EQ(results[1], "empty or not finite: 0 x 0+0");
  EXPECT_EQ(results[2], "i: text");
}

}  // namespace
}  // namespace torvyn
