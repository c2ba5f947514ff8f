#pragma once
// Formula trees written as the distribution document writes them.
#include <gtest/gtest.h>

#include <string_view>

#include "expr/expr.h"
#include "json/read.h"

namespace qv {

inline Expr parse_expr(std::string_view json) {
  JsonReadResult parsed = json_read(json);
  EXPECT_TRUE(parsed.ok()) << json << ": " << parsed.error;
  auto node = read_expr_node(parsed.value);
  EXPECT_TRUE(node.ok()) << json << ": " << (node.ok() ? "" : node.error());
  return node.ok() ? std::move(node).value() : Expr::number(0.0);
}

}  // namespace qv
