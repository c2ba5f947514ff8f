#pragma once
// Splitting of integers whose prime factors all lie above the trial-division
// bound, within a bounded amount of work.
#include <gmpxx.h>

#include <vector>

namespace qv {

// Steps of Pollard's rho allowed for one number: enough to find any prime
// factor below some 10**9, a few milliseconds at most.
inline constexpr unsigned long kFactorSearchSteps = 1UL << 16;

// The factors of n > 1, which has no prime factor below `smallest_prime`:
// every prime factor found, with repetition; a part that could not be split
// within kFactorSearchSteps stays one composite factor.
std::vector<mpz_class> split_large_factors(const mpz_class& n, unsigned long smallest_prime);

}  // namespace qv
