// Two-level nested logit, its reader of nests and parameters, and the
// integer ranges it numbers the nests with.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"
#include "procedures/demand_choice/nested_logit.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Checks nested logit at three levels: the whole procedure through the dispatcher, the range_list
// helper, and nested_logit_core called directly. The procedure table compares shares and nest
// shares as rounded text, and its refusals fix both the wording and the order of the checks. The
// shares in this constant serve two rows, because numbering the nests differently must leave every
// alternative's share unchanged.
const char* kStructuredP = "[0.560574109573,0.176347032294,0.263078858132]";

// Fixes the three utilities so that a row varies just the nest numbers and parameters; the "must
// have 3 entries" refusals for nest follow from this length.
NativeInputs three_modes(qv::InputValue nest, qv::InputValue lam) {
  return {{"V", vec({-0.5, -1.2, -1.0})}, {"nest", std::move(nest)}, {"lam", std::move(lam)}};
}

TEST(NestedLogit, Cases) {
  // In the worked example nest 1 weighs exp(-0.5) = 0.6065 and nest 2 weighs (exp(-1.2 / 0.5) +
  // exp(-1.0 / 0.5))^0.5 = 0.4755, so P_nest[0] = 0.6065 / 1.0820 = 0.5606. The number of
  // parameters required is the largest nest number: nests 1, 3, 3 ask for 3 entries, and that is
  // tested before the empty nest 2 is noticed. For 1e30 the count in the message is the double's
  // exact value, which no 64-bit integer could hold.
  const ProcedureCase cases[] = {
      solved("worked example", three_modes(vec({1, 2, 2}), vec({1.0, 0.5})),
             {{"P", kStructuredP}, {"P_nest", "[0.560574109573,0.439425890427]"}}),
      solved("every parameter 1 is the multinomial logit", three_modes(vec({1, 2, 2}), vec({1, 1})),
             {{"P", "[0.475484955349,0.236118841,0.288396203651]"},
              {"P_nest", "[0.475484955349,0.524515044651]"}}),
      solved("a single nest", {{"V", vec({0.2, -0.6})}, {"nest", vec({1, 1})}, {"lam", vec({0.5})}},
             {{"P", "[0.832018385134,0.167981614866]"}, {"P_nest", "[1.0]"}}),
      solved("two nests of two", {{"V", vec({0.2, -0.6, -0.4, -1.5})}, {"nest", vec({1, 1, 2, 2})},
                                  {"lam", vec({0.7, 0.4})}},
             {{"P", "[0.518080024916,0.165219117164,0.297671364261,0.0190294936597]"},
              {"P_nest", "[0.68329914208,0.31670085792]"}}),
      solved("renumbered nests reorder only the nest shares", three_modes(vec({2, 1, 1}), vec({0.5, 1.0})),
             {{"P", kStructuredP}, {"P_nest", "[0.439425890427,0.560574109573]"}}),
      refused("a parameter above 1", three_modes(vec({1, 2, 2}), vec({1, 1.5})), "nest parameters must lie in (0, 1]"),
      refused("a parameter of 0", three_modes(vec({1, 2, 2}), vec({1, 0})), "nest parameters must lie in (0, 1]"),
      refused("a negative parameter", three_modes(vec({1, 2, 2}), vec({-0.5, 1})),
              "nest parameters must lie in (0, 1]"),
      refused("a fractional nest number", three_modes(vec({1, 2.5, 2}), vec({1, 1})),
              "nest numbers must be whole numbers 1, 2, ..."),
      refused("nest 0", three_modes(vec({0, 1, 1}), vec({1, 1})), "nest numbers must be whole numbers 1, 2, ..."),
      refused("nest 2 left empty", three_modes(vec({1, 3, 3}), vec({1, 1, 1})),
              "every nest 1..K must hold at least one alternative"),
      refused("the parameter count before the coverage", three_modes(vec({1, 3, 3}), vec({1, 1})),
              "lam must have 3 entries"),
      refused("a nest list shorter than V", three_modes(vec({1, 2}), vec({1, 1})), "nest must have 3 entries"),
      refused("a nest list longer than V", three_modes(vec({1, 2, 2, 2}), vec({1, 1})), "nest must have 3 entries"),
      refused("a parameter too many", three_modes(vec({1, 2, 2}), vec({1, 1, 1})), "lam must have 2 entries"),
      refused("a nest number beyond 64 bits", three_modes(vec({1, 1e30, 1}), vec({1, 1})),
              "lam must have 1000000000000000019884624838656 entries"),
      refused("one alternative", {{"V", vec({-0.5})}, {"nest", vec({1})}, {"lam", vec({1})}},
              "give at least two alternatives"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_nested_logit", c);
}

TEST(RangeList, Cases) {
  struct Case {
    // The order is step, start, stop, the same as the call to range_list, with the step first.
    std::int64_t step, start, stop;
    const char* expected;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The stop is excluded and may be overstepped: from 0 by -3 towards -7 the values are 0, -3, -6,
  // as -9 lies past it. A zero step, or one pointing away from the stop, gives an empty list
  // instead of an endless loop. In the last two rows start + step does not fit in 64 bits, and
  // signed overflow is undefined in C++, so the end must be detected without forming that sum.
  const Case cases[] = {
      {1, 1, 4, "[1, 2, 3]"},
      {-1, 3, 0, "[3, 2, 1]"},
      {1, 3, 3, "[]"},
      {0, 1, 5, "[]"},
      {2, 0, 5, "[0, 2, 4]"},
      {-3, 0, -7, "[0, -3, -6]"},
      {1, 5, 1, "[]"},
      // The value after the last one would leave the 64-bit range.
      {kMax, kMax - 1, kMax, "[9223372036854775806]"},
      {kMin, kMin + 1, kMin, "[-9223372036854775807]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + ", " + std::to_string(c.start) + ", " + std::to_string(c.stop));
    EXPECT_EQ(qv::value_repr(range_list(c.step, c.start, c.stop)), c.expected);
  }
}

TEST(NestedLogitCore, ReturnsNestsAsIntsWithTheirParameters) {
  using qv::PyValue;
  // The nest numbers go in as floats and must come back as ints, which the repr tells apart: [2,
  // 1, 1] against [0.5, 1.0]. The 3 passed matches the number of alternatives, while the 2
  // returned matches the number of nests.
  ValueResult core = nested_logit_core(qv::new_float_list_value(std::vector<double>{2, 1, 1}),
                                           qv::new_float_list_value(std::vector<double>{0.5, 1}), PyValue::integer(3));
  // Leaves the test on failure, before the next line dereferences the result.
  ASSERT_TRUE(core.ok());
  EXPECT_EQ(qv::value_repr(*core), "([2, 1, 1], [0.5, 1.0], 2)");
}

}  // namespace
}  // namespace transport::testing
