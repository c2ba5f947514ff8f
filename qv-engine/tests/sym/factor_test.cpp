// Splitting integers whose prime factors all lie above the trial-division
// bound: found within the bounded search, or left whole.
#include <gtest/gtest.h>

#include <string>

#include "sym/factor.h"

namespace qv {
namespace {

std::string joined(const std::vector<mpz_class>& factors) {
  std::string out;
  for (const auto& f : factors) out += (out.empty() ? "" : "*") + f.get_str();
  return out;
}

TEST(SymFactor, LargePrimeFactorsAreFoundOrTheNumberStaysWhole) {
  struct Case {
    const char* n;
    const char* factors;
  };
  for (const auto& c : std::vector<Case>{
           {"100019", "100019"},
           {"1000250012300171", "100003*100003*100019"},             // 100003**2 * 100019
           {"1000000016000000063", "1000000007*1000000009"},       // two primes near 10**9
           {"1000009000027000027", "1000003*1000003*1000003"},  // a cube
           {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727"},  // prime
       }) {
    EXPECT_EQ(joined(split_large_factors(mpz_class(c.n), 100000)), c.factors) << c.n;
  }
  // Two primes of 30 digits: beyond the search, the number stays one factor.
  const mpz_class p("100000000000000000000000000319");
  const mpz_class q("100000000000000000000000000379");
  EXPECT_EQ(joined(split_large_factors(p * q, 100000)), mpz_class(p * q).get_str());
}

}  // namespace
}  // namespace qv
