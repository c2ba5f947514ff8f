// Canonical forms cancel: whatever path builds an expression (parser,
// operators, substitution, expansion), equal constructions give one form.
#include <gtest/gtest.h>

#include <iostream>

#include "expression_generator.h"
#include "py/repr.h"

namespace qv {
namespace {

std::string text_of(const PyResult<PyValue>& r) {
  if (!r) return "error " + r.error().debug_text();
  return value_repr(*r);
}

PyResult<PyValue> S(const std::string& text) { return sym_call("S", std::vector<PyValue>{new_str_value(text)}); }

TEST(SymIdentities, FormsThatMustCancel) {
  struct Case {
    const char* text;
    const char* printed;
  };
  const std::vector<Case> cases{
      {"(3/4)^(1/3)", "2**(1/3)*3**(1/3)/2"},
      {"(1/3)^(3/2)", "sqrt(3)/9"},
      {"sqrt(1/2)", "sqrt(2)/2"},
      {"pi*(pi*z)^(1/3)*(pi*z)^(2/3)", "z*pi**2"},
      {"x*sqrt(x*y)*sqrt(x*y)", "y*x**2"},
      {"2*x*(z^4)^(-1/2) - 2*x/z^2", "0"},
      {"4^(1/4) - sqrt(2)", "0"},
      {"8^(1/6) - sqrt(2)", "0"},
      {"(1/2)^(1/2) - 2^(-1/2)", "0"},
      {"12^(1/3)*12^(1/6)*3^(1/3)", "2*3**(5/6)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(S(c.text)), c.printed) << c.text;
    auto report = symgen::check_identities(c.text);
    EXPECT_TRUE(report.parsed) << c.text;
    EXPECT_TRUE(report.broken.empty()) << c.text << ": " << testing::PrintToString(report.broken);
  }
  // Both roots have one form, so their difference is 0 and the division is refused.
  EXPECT_EQ(text_of(S("1/(sqrt(1/2) - sqrt(1/2))")), "error Value(\"division by zero in the expression\")");
}

// A fixed generated set: every identity holds for every expression read.
TEST(SymIdentities, GeneratedSet) {
  symgen::ExpressionGenerator generator(20261212);
  int parsed = 0;
  for (int i = 0; i < 300; ++i) {
    const symgen::GeneratedText g = generator.next();
    const std::string& text = g.text;
    auto report = symgen::check_identities(text, g.value);
    if (!report.parsed) continue;
    ++parsed;
    EXPECT_TRUE(report.broken.empty()) << text << ": " << testing::PrintToString(report.broken);
  }
  EXPECT_GT(parsed, 200);  // the generator mostly writes readable texts
}

// Run by hand on a fresh set: --gtest_also_run_disabled_tests
// --gtest_random_seed=N --gtest_filter=*FreshSetShare. Prints the share of
// expressions for which e - e is 0 and the texts that break an identity.
TEST(SymIdentities, DISABLED_FreshSetShare) {
  symgen::ExpressionGenerator generator(static_cast<std::uint64_t>(testing::UnitTest::GetInstance()->random_seed()) *
                                            7919 + 17);
  int parsed = 0;
  int cancelled = 0;
  int intact = 0;
  int compared = 0;
  for (int i = 0; i < 12000; ++i) {
    const symgen::GeneratedText g = generator.next();
    const std::string& text = g.text;
    auto report = symgen::check_identities(text, g.value);
    if (!report.parsed) continue;
    ++parsed;
    cancelled += report.self_difference_zero ? 1 : 0;
    intact += report.broken.empty() ? 1 : 0;
    compared += report.value_compared ? 1 : 0;
    if (!report.broken.empty()) std::cout << text << ": " << testing::PrintToString(report.broken) << "\n";
  }
  std::cout << "read " << parsed << ", e - e is 0 for " << cancelled << ", every identity holds for " << intact
            << ", value compared with the written one for " << compared << "\n";
}

}  // namespace
}  // namespace qv
