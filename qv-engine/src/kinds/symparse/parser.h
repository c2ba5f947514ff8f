#pragma once
// Recursive descent over Python's expression grammar. Only what the
// evaluator can use is kept as a tree; every other construct is checked for
// syntax and kept as an opaque node that remembers its size.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmpxx.h>

#include "symparse/tokens.h"

namespace qv {

enum class ExprNodeKind : std::uint8_t { IntNode, FloatNode, ConstNode, NameNode, BinaryNode, UnaryNode, CallNode, OpaqueNode };

struct ExprNode;
using ExprNodePtr = std::unique_ptr<ExprNode>;

struct ExprNode {
  ExprNodeKind kind;
  mpz_class integer;            // IntNode
  double real = 0.0;            // FloatNode
  std::string text;             // NameNode name, CallNode callee
  char op = 0;                  // BinaryNode: * + - / ^ ; UnaryNode: + -
  std::vector<ExprNodePtr> children;  // Binary: left, right; Unary: operand; Call: arguments
  std::uint64_t weight = 0;     // CallNode keyword weight, OpaqueNode size
};

std::uint64_t node_size(const ExprNode& node);

// The whole token list as one expression, or nothing on a syntax error.
std::optional<ExprNodePtr> parse_expression_list(const std::vector<ExprToken>& tokens);

}  // namespace qv
