// Formula trees of the model document changed at random: the check either
// names a fault or the tree lays out to a finite box, never a crash. The
// changes are seeded, so every run tries the same trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "data/model_document.h"
#include "json/write.h"
#include "math/tree.h"
#include "math_fixture.h"

namespace torvyn {
namespace {

std::vector<qv::JsonValue> document_trees() {
  std::vector<qv::JsonValue> trees;
  for (const auto& [key, cap] : model_document(0).caps) {
    if (cap.math) trees.push_back(*cap.math);
    for (const auto& condition : cap.cond_math) {
      if (condition) trees.push_back(*condition);
    }
  }
  return trees;
}

qv::JsonValue json_text(const std::string& text) { return qv::json_read(text).value; }

// Values put in place of a node or an argument.
std::vector<qv::JsonValue> odd_values() {
  std::vector<qv::JsonValue> values;
  for (const char* text :
       {"null", "0", "-1", "1e308", "1e999", "-0", "\"\"", "\"\\u0301\\u0301\"", "\"\\ud800\"", "[]", "[[]]",
        "[\"g\"]", "[\"g\", [[\"g\", []]]]", "[\"f\"]", "[\"s\", -1e308]", "[\"s\", 1e308]", "[\"m\", [[], [[\"n\", "
        "\"1\"]]], \"(\", \")\"]", "[\"m\", [], \"\", \"\"]", "[\"d\", \"\\u27e8\", \"\", [\"i\", \"x\"]]",
        "[\"L\", \"\", null, null]", "{}", "true"}) {
    values.push_back(json_text(text));
  }
  return values;
}

// Replaces one value anywhere in the tree, chosen by `target` in depth-first order.
bool replace_nth(qv::JsonValue& node, std::size_t& target, const qv::JsonValue& with) {
  if (target == 0) {
    node = with;
    return true;
  }
  --target;
  if (qv::JsonArray* items = node.as_array()) {
    for (qv::JsonValue& item : *items) {
      if (replace_nth(item, target, with)) return true;
    }
  }
  return false;
}

std::size_t count_values(const qv::JsonValue& node) {
  std::size_t count = 1;
  if (const qv::JsonArray* items = node.as_array()) {
    for (const qv::JsonValue& item : *items) count += count_values(item);
  }
  return count;
}

class MutatedTree : public MathTest {};

TEST_F(MutatedTree, FaultNamedOrFiniteBox) {
  std::mt19937 random(20261212);
  const std::vector<qv::JsonValue> trees = document_trees();
  const std::vector<qv::JsonValue> values = odd_values();
  ASSERT_FALSE(trees.empty());
  for (std::size_t k = 0; k < 3 * trees.size(); ++k) {
    qv::JsonValue tree = trees[k % trees.size()];
    for (int changes = 1 + static_cast<int>(random() % 2); changes > 0; --changes) {
      std::size_t target = random() % count_values(tree);
      replace_nth(tree, target, values[random() % values.size()]);
    }
    if (validate_math(tree)) continue;
    const MathBox box = layout_math_node(tree, ink_, MathStyle{21, 21, true});
    EXPECT_TRUE(std::isfinite(box.width) && std::isfinite(box.height) && std::isfinite(box.depth))
        << qv::json_write(tree);
  }
  // Deep nesting stays within the stack.
  qv::JsonValue deep = json_text("[\"i\", \"x\"]");
  for (int depth = 0; depth < 400; ++depth) deep = json_text("[\"g\", [" + qv::json_write(deep) + "]]");
  if (!validate_math(deep)) layout_math_node(deep, ink_, MathStyle{21, 21, true});
}

// A model document with any fault reads as the empty document.
TEST(MutatedDocument, AnyCutOrFlippedByteReadsWithoutCrash) {
  const std::string document(model_table()[0].document);
  std::mt19937 random(20261212);
  for (int k = 0; k < 40; ++k) {
    std::string text = document.substr(0, random() % (document.size() + 1));
    if (k % 2 && !text.empty()) text[random() % text.size()] = static_cast<char>(random() % 256);
    const ModelDocument read = load_model(text);
    if (text.size() < document.size() / 2) {
      EXPECT_TRUE(read.caps.empty());
    }
  }
}

}  // namespace
}  // namespace torvyn
