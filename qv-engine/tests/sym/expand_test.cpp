// Expanded powers of sums: the multinomial formula gives the same canonical
// sum as multiplying the sum out factor by factor, and its cost follows the
// size of the result.
#include <gtest/gtest.h>

#include "sym/calculus.h"
#include "sym_support.h"

namespace qv {
namespace {

using namespace symtest;

SymExpr repeated_product(const SymExpr& base, int count) {
  SymExpr acc = n(1);
  for (int k = 0; k < count; ++k) acc = expand_product(acc, base);
  return acc;
}

TEST(SymExpand, MultinomialPowerEqualsRepeatedProduct) {
  const SymExpr x = s("x");
  const SymExpr y = s("y");
  const SymExpr z = s("z");
  const std::vector<SymExpr> bases{
      add({x, n(1)}),
      add({x, y}),
      add({x, y, z}),
      add({mul({n(2), x}), mul({n(-3), y}), n(1, 2)}),
      add({sym_sqrt(n(2)), x}),
      add({sym_sqrt(n(2)), sym_sqrt(n(3)), n(1)}),
      add({sym_sqrt(x), n(1)}),
      add({fn(FunctionKind::Sin, x), fn(FunctionKind::Cos, x)}),
      add({mul({x, y}), z, n(2)}),
      add({fn(FunctionKind::Exp, x), n(-1)}),
      add({pw(x, n(1, 3)), pw(y, n(-1)), SymExpr::pi()}),
  };
  for (const auto& base : bases) {
    for (int power = 1; power <= 6; ++power) {
      const SymExpr expanded = sym_expand(pw(base, n(power)));
      const SymExpr repeated = repeated_product(base, power);
      EXPECT_TRUE(sym_eq(expanded, repeated)) << sym_to_string(base) << " ** " << power << ": "
                                              << sym_to_string(expanded) << " against " << sym_to_string(repeated);
      EXPECT_TRUE(sym_eq(sym_expand(expanded), expanded)) << sym_to_string(base) << " ** " << power;
    }
  }
}

// A power of a root of a sum is a sum again: the term holding it is
// multiplied out as well, so that expanding twice changes nothing.
TEST(SymExpand, SumsFromRootsOfSumsAreMultipliedOut) {
  const SymExpr x = s("x");
  const SymExpr base = add({sym_sqrt(add({x, n(1)})), x});
  const SymExpr expanded = sym_expand(pw(base, n(2)));
  EXPECT_EQ(sym_to_string(expanded), "x**2 + x + 2*x*sqrt(x + 1) + 1");
  for (int power = 2; power <= 6; ++power) {
    const SymExpr e = sym_expand(pw(base, n(power)));
    EXPECT_TRUE(sym_eq(sym_expand(e), e)) << power << ": " << sym_to_string(e);
  }
}

TEST(SymExpand, PowersPastTheOldExponentLimitExpand) {
  const SymExpr x = s("x");
  const SymExpr expanded = sym_expand(pw(add({x, n(1)}), n(65)));
  ASSERT_TRUE(expanded.is(SymVariant::Add));
  EXPECT_EQ(expanded.items().size(), 66u);
  EXPECT_EQ(sym_to_string(expanded).substr(0, 23), "x**65 + 65*x**64 + 2080");
}

// Work steps (nodes made) of one expansion, counted, never timed.
std::uint64_t expansion_steps(const SymExpr& e, std::size_t& terms) {
  const std::uint64_t before = sym_work_steps();
  ExpansionBound bound;
  const SymExpr expanded = sym_expand(e);
  EXPECT_FALSE(bound.exceeded());
  terms = expanded.is(SymVariant::Add) ? expanded.items().size() : 1;
  return sym_work_steps() - before;
}

TEST(SymExpand, CostFollowsTheSizeOfTheResult) {
  const SymExpr sum = add({s("x"), s("y"), s("z")});
  std::size_t half_terms = 0;
  std::size_t full_terms = 0;
  const std::uint64_t half = expansion_steps(pw(sum, n(32)), half_terms);
  const std::uint64_t full = expansion_steps(pw(sum, n(64)), full_terms);
  EXPECT_EQ(half_terms, 561u);   // C(34, 2)
  EXPECT_EQ(full_terms, 2145u);  // C(66, 2)
  EXPECT_LE(full, 40u * full_terms);
  EXPECT_LE(full, 5 * half);
}

}  // namespace
}  // namespace qv
