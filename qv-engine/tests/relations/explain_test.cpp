/*
 * Checks the sentences shown to a user when a relation has no acceptable solution. Each case pairs
 * a relation key with a hand-built failure outcome, so the wording is tested without running the
 * solver. The helper finds the relation in the fixture pack and hands its symbols, the pack and
 * the failure to explain_domain_failure. Descriptions, units and sign rules in the text therefore
 * come from the fixture data, and changing that data can change the expected sentences.
 */
#include <gtest/gtest.h>

#include "engine/relations.h"
#include "fixture.h"

namespace qv {
namespace {

using namespace outcome;

// The optional map goes from a symbol name to the text the user typed. Without an entry the value
// is written from its number and the unit of its kind.
std::string explain(std::string_view relation_key, const RelationOutcome& failed,
                    const std::map<std::string, std::string>& shown = {}) {
  const pack::Relation& relation = fixture_relation(relation_key);
  return explain_domain_failure(relation.symbols, fixture_pack(), failed, shown);
}

constexpr const char* kHint = "These inputs cannot all hold at once: check each value and its unit.";

TEST(ExplainDomainFailure, EveryFailureInTheUsersWords) {
  struct Case {
    const char* relation;
    RelationOutcome failed;
    std::string text;
  };
  // OutOfRange and ImpossibleSign carry a decimal exponent, because the value itself does not fit
  // a double. It is rounded down for display: 400.3 is shown as 1e400, -309.5 as 1e-310 and 512.9
  // as 1e512. A negative exponent selects the "smaller than the smallest" wording, and 0.0 falls
  // on the "larger" side. ImpossibleSign also holds the sign, so -1.0 with 400.3 reads -1e400.
  const Case cases[] = {
      {"kinematics", SignViolation{"v", -3.0},
       "speed (v) must be greater than zero, but it was given as -3 m/s. Check this input."},
      {"gap", NoAdmissible{"g", {-2.0, -5.0}},
       std::string("with these inputs, clearance (g) would come out as -2 m, which is impossible: it must be zero "
                   "or more. ") + kHint},
      {"newton_second_law", NoRealValue{"F"},
       std::string("with these inputs, no real value of net force (F) satisfies the formula (it would need, for "
                   "example, the square root or logarithm of a negative number, or a division by zero). ") + kHint},
      {"square_root", Ambiguous{"x", {2.0, -2.0}},
       "these inputs allow 2 values of side (x): 2 m, -2 m. The formula alone cannot choose between them; use a "
       "capability or a condition that tells them apart."},
      // A dimensionless kind (unit "1") has no unit suffix.
      {"growth", OutOfRange{"y", 400.3},
       "with these inputs, growth factor (y) comes out at about 1e400, larger than the largest number this program "
       "can represent (about 1e308)."},
      {"growth", OutOfRange{"y", -309.5},
       "with these inputs, growth factor (y) comes out at about 1e-310, smaller than the smallest number this "
       "program can represent (about 1e-308): it is effectively zero."},
      {"gap", OutOfRange{"g", 0.0},
       "with these inputs, clearance (g) comes out at about 1e0 m, larger than the largest number this program "
       "can represent (about 1e308)."},
      // An empty desc is replaced by the kind in words.
      {"kinematics", Unreliable{"a"},
       "with these inputs acceleration (a) cannot be computed reliably: nearly equal quantities cancel in the "
       "formula and no digit of the result survives in double precision. Check each value and its unit."},
      {"sink", ImpossibleSign{"y", -1.0, 400.3},
       std::string("with these inputs, sink factor (y) would come out at about -1e400, which is impossible: it "
                   "must be greater than zero. ") + kHint},
      {"square_root", ImpossibleSign{"x", 1.0, 512.9},
       std::string("with these inputs, side (x) would come out at about 1e512 m, which is impossible: it must be "
                   "valid. ") + kHint},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(explain(c.relation, c.failed), c.text) << c.relation;
  }
}

TEST(ExplainDomainFailure, ShownTextsAndUnknownNames) {
  // A given value is shown as the user wrote it.
  EXPECT_EQ(explain("kinematics", SignViolation{"v", -0.8333333}, {{"v", "-3 km/h"}}),
            "speed (v) must be greater than zero, but it was given as -3 km/h. Check this input.");
  // Values take 4 significant digits.
  EXPECT_EQ(explain("square_root", Ambiguous{"x", {1.23456, -1.23456}}).substr(0, 44),
            "these inputs allow 2 values of side (x): 1.2");
  // An empty text means there is nothing to explain: here the name is not one the relation can
  // describe, and below the outcome is a success.
  EXPECT_EQ(explain("newton_second_law", NoRealValue{"q"}), "");
  EXPECT_EQ(explain("newton_second_law", Solved{1.0, 0.0}), "");
}

}  // namespace
}  // namespace qv
