#pragma once
// Reading a formula typed in calculator notation (2x^2 + sin(x), x(y+1),
// sin²(x), 4π) into a canonical symbolic expression, or a plain-English
// message that says what is wrong with it.
#include <string>
#include <string_view>
#include <variant>

#include "sym/expr.h"
#include "symparse/parser.h"

namespace qv {

std::variant<SymExpr, std::string> parse_expression(std::string_view text);
std::variant<SymExpr, std::string> eval_expression(const ExprNode& node, std::string_view caller_text);
// The text rewritten into Python syntax: signs, powers, brackets, function
// powers, split variable names and implicit products.
std::string rewrite_calculator_notation(std::string_view trimmed);
bool contains_undefined(const SymExpr& e);

}  // namespace qv
