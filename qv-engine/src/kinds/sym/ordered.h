#pragma once
// Helpers shared by the canonical sum and product.
#include "sym/expr.h"

namespace qv {

// Orders the keys of the maps that collect like terms and equal bases.
struct SymExprLess {
  bool operator()(const SymExpr& a, const SymExpr& b) const { return sym_less(a, b); }
};

// The list with every member of the given variant opened one level (its
// members are never of that variant themselves).
inline SymList flatten_one_level(SymList items, SymVariant nested) {
  SymList flat;
  flat.reserve(items.size());
  for (auto& item : items) {
    if (item.is(nested)) {
      flat.insert(flat.end(), item.items().begin(), item.items().end());
    } else {
      flat.push_back(std::move(item));
    }
  }
  return flat;
}

// A two-member list (initializer lists would copy the moved expressions).
inline SymList two_members(SymExpr a, SymExpr b) {
  SymList list;
  list.reserve(2);
  list.push_back(std::move(a));
  list.push_back(std::move(b));
  return list;
}

}  // namespace qv
