#pragma once
// Text forms of symbolic expressions, with the terms of a sum shown by
// decreasing degree and the number last.
#include <string>
#include <vector>

#include "sym/expr.h"

namespace qv {

Rational term_degree(const SymExpr& term);
bool print_order_before(const SymExpr& a, const SymExpr& b);
// Stable sort of a sum's terms into print order.
void sort_terms_for_print(std::vector<const SymExpr*>& terms);
// One text per factor, a sum in parentheses.
void sym_factor_texts(const SymExpr* first, const SymExpr* last, std::vector<std::string>& texts);
std::string sym_to_string(const SymExpr& e);

}  // namespace qv
