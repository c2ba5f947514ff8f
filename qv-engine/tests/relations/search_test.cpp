#include <gtest/gtest.h>

#include <cmath>

#include "engine/relations.h"
#include "fixture.h"

namespace qv {
namespace {

using namespace outcome;

// A relation x = <forms> with the residual x - <residual>, for the cases
// that a document would spell out at length.
pack::Relation one_symbol_relation(std::string sign, std::vector<std::string> forms, std::string residual) {
  pack::Relation relation;
  relation.key = "r";
  relation.name = "R";
  relation.symbols.push_back(pack::RelationSymbol{"x", "length", "plain", std::move(sign), "", std::nullopt});
  for (const std::string& form : forms) {
    pack::RelationForm f;
    f.form = parse_expr(form);
    relation.forms["x"].push_back(std::move(f));
  }
  relation.residual_terms.push_back(parse_expr(R"({"s": "x"})"));
  relation.residual_terms.push_back(parse_expr(R"({"*": [{"n": -1}, )" + residual + "]}"));
  relation.dimensions_consistent = true;
  return relation;
}

template <class T>
const T& as(const RelationOutcome& o) {
  EXPECT_TRUE(std::holds_alternative<T>(o)) << "outcome index " << o.index();
  static const T kEmpty{};
  return std::holds_alternative<T>(o) ? std::get<T>(o) : kEmpty;
}

TEST(CheckAssumptions, KnownValuesBreakingTheirSignRule) {
  const pack::Relation& newton = fixture_relation("newton_second_law");
  auto violation = as<SignViolation>(check_assumptions(newton, "F", {{"m", -2.0}, {"a", 1.0}}));
  EXPECT_EQ(violation.name, "m");
  EXPECT_EQ(violation.value, -2.0);
  // nonnegative accepts 0 and refuses -1e-300; NaN breaks no rule.
  const pack::Relation& gap = fixture_relation("gap");
  as<Solved>(check_assumptions(gap, "a", {{"g", 0.0}, {"b", 1.0}}));
  as<SignViolation>(check_assumptions(gap, "a", {{"g", -1e-300}, {"b", 1.0}}));
  as<NoRealValue>(check_assumptions(newton, "F", {{"m", NAN}, {"a", 1.0}}));
}

TEST(CheckAssumptions, SolvesAndRefines) {
  auto solved = as<Solved>(check_assumptions(fixture_relation("newton_second_law"), "F", {{"m", 2.0}, {"a", 3.0}}));
  EXPECT_EQ(solved.value, 6.0);
  EXPECT_GE(solved.error, 0.0);
  EXPECT_LT(solved.error, 1e-14);
  auto mass = as<Solved>(check_assumptions(fixture_relation("newton_second_law"), "m", {{"F", 10.0}, {"a", 4.0}}));
  EXPECT_DOUBLE_EQ(mass.value, 2.5);
}

TEST(CheckAssumptions, FormsWithoutAUsableValue) {
  // No forms for the target, and forms that fail to evaluate.
  as<NoRealValue>(check_assumptions(fixture_relation("square_side"), "A", {{"x", 2.0}}));
  as<NoRealValue>(check_assumptions(fixture_relation("newton_second_law"), "F", {{"m", 2.0}}));
  // Square roots of a negative area are not real.
  as<NoRealValue>(check_assumptions(fixture_relation("square_root"), "x", {{"A", -4.0}}));
}

TEST(CheckAssumptions, SeveralRoots) {
  auto both = as<Ambiguous>(check_assumptions(fixture_relation("square_root"), "x", {{"A", 4.0}}));
  EXPECT_EQ(both.values, (std::vector<double>{2.0, -2.0}));
  // 'positive' rejects -2, and the third form repeats the first root.
  auto one = as<Solved>(check_assumptions(fixture_relation("square_side"), "x", {{"A", 4.0}}));
  EXPECT_EQ(one.value, 2.0);
  // 5 and 5.000001 are one root (within 1e-6 relative).
  pack::Relation near = one_symbol_relation("any", {R"({"n": 5})", R"({"n": 5.000001})"}, R"({"n": 5})");
  auto merged = as<Solved>(check_assumptions(near, "x", {}));
  EXPECT_EQ(merged.value, 5.0);
}

TEST(CheckAssumptions, RejectedCandidates) {
  auto negative = as<NoAdmissible>(check_assumptions(fixture_relation("gap"), "g", {{"a", 1.0}, {"b", 3.0}}));
  EXPECT_EQ(negative.rejected, (std::vector<double>{-2.0}));
  // 2^-52 is within its own rounding bound: it becomes 0, and 'positive'
  // refuses 0.
  const double a = 1.0000000000000002;
  auto zero = as<NoAdmissible>(check_assumptions(fixture_relation("clearance"), "g", {{"a", a}, {"b", 1.0}}));
  EXPECT_EQ(zero.rejected, (std::vector<double>{0.0}));
  // Without a rule the answer is 0, with the bound as its error.
  auto answer = as<Solved>(check_assumptions(fixture_relation("gap"), "g", {{"a", a}, {"b", 1.0}}));
  EXPECT_EQ(answer.value, 0.0);
  EXPECT_GT(answer.error, 0.0);
  EXPECT_TRUE(std::isfinite(answer.error));
}

TEST(CheckAssumptions, ValuesBeyondTheRangeOfADouble) {
  const pack::Relation& growth = fixture_relation("growth");
  auto huge = as<OutOfRange>(check_assumptions(growth, "y", {{"k", 400.3}}));
  EXPECT_NEAR(huge.magnitude, 400.3, 1e-9);
  auto tiny = as<OutOfRange>(check_assumptions(growth, "y", {{"k", -309.5}}));
  EXPECT_NEAR(tiny.magnitude, -309.5, 1e-6);
  // 10^300 is in range, and is simply the answer.
  EXPECT_NEAR(as<Solved>(check_assumptions(growth, "y", {{"k", 300.0}})).value, 1e300, 1e286);
  auto wrong_sign = as<ImpossibleSign>(check_assumptions(fixture_relation("sink"), "y", {{"k", 400.3}}));
  EXPECT_EQ(wrong_sign.sign, -1.0);
  EXPECT_NEAR(wrong_sign.magnitude, 400.3, 1e-9);
  // A negative base to a fractional power: magnitude known, sign not.
  as<Unreliable>(check_assumptions(fixture_relation("alternating"), "y", {{"k", 400.5}}));
  // An overflowing form whose magnitude stays in range yields nothing.
  pack::Relation overflow = one_symbol_relation("any", {R"({"*": [{"n": 1e300}, {"n": 1e10}, {"n": 1e-10}]})"},
                                                R"({"n": 1})");
  as<NoRealValue>(check_assumptions(overflow, "x", {}));
}

TEST(CheckAssumptions, AlternativesOfAnOverflowingForm) {
  // The first finite variant, then a finite alt, replaces the form.
  pack::Relation relation = one_symbol_relation("any", {R"({"n": 1e308})"}, R"({"n": 4})");
  pack::RelationForm& form = relation.forms["x"].front();
  form.form = parse_expr(R"({"*": [{"n": 1e308}, {"n": 10}, {"n": 4e-309}]})");
  form.variants.push_back(parse_expr(R"({"*": [{"n": 1e308}, {"n": 1e308}]})"));
  form.variants.push_back(parse_expr(R"({"n": 4})"));
  EXPECT_EQ(as<Solved>(check_assumptions(relation, "x", {})).value, 4.0);
  form.alt = parse_expr(R"({"n": 4.0000000001})");
  EXPECT_NEAR(as<Solved>(check_assumptions(relation, "x", {})).value, 4.0, 1e-9);
}

TEST(CheckAssumptions, NotRealOrNotVerified) {
  // An imaginary part above 1e-9 of max(|re|, 1) is not a candidate.
  as<NoRealValue>(check_assumptions(one_symbol_relation("any", {R"({"c": [2, 1e-8]})"}, R"({"n": 2})"), "x", {}));
  as<Solved>(check_assumptions(one_symbol_relation("any", {R"({"c": [2, 1e-10]})"}, R"({"n": 2})"), "x", {}));
  // A form that disagrees with the residual is not verified.
  as<NoRealValue>(check_assumptions(one_symbol_relation("any", {R"({"n": 3})"}, R"({"n": 2})"), "x", {}));
}

TEST(ResidualCheck, ScalesAndFailures) {
  pack::Relation empty;
  auto zero = residual_check(empty, {});
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->residual, 0.0);
  EXPECT_EQ(zero->bound, 0.0);
  pack::Relation infinite;
  infinite.residual_terms.push_back(parse_expr(R"({"^": [{"n": 10}, {"n": 400}]})"));
  EXPECT_FALSE(residual_check(infinite, {}));
  // Bounded terms widen the scale only.
  pack::Relation scaled;
  scaled.residual_terms.push_back(parse_expr(R"({"n": 1})"));
  scaled.residual_bounded.push_back(parse_expr(R"({"n": -4})"));
  auto r = residual_check(scaled, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->residual, 0.25);
  scaled.residual_bounded.push_back(parse_expr(R"({"s": "missing"})"));
  EXPECT_FALSE(residual_check(scaled, {}));
}

}  // namespace
}  // namespace qv
