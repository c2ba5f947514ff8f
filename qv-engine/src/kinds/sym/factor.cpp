#include "sym/factor.h"

#include <algorithm>

namespace qv {
namespace {

// Brent's variant of Pollard's rho on n (odd, composite, no perfect power):
// a nontrivial factor, or 0 when the steps left run out first.
mpz_class rho_factor(const mpz_class& n, unsigned long& steps_left) {
  constexpr unsigned long kBatch = 128;  // differences multiplied before one gcd
  mpz_class x, y, ys, q, g, diff;
  for (unsigned long c = 1; steps_left > 0; ++c) {
    y = 2;
    q = 1;
    g = 1;
    auto step = [&](mpz_class& v) {
      v = v * v + c;
      v %= n;
    };
    for (unsigned long r = 1; g == 1; r *= 2) {
      x = y;
      if (steps_left < r) return 0;
      steps_left -= r;
      for (unsigned long i = 0; i < r; ++i) step(y);
      for (unsigned long k = 0; k < r && g == 1; k += kBatch) {
        ys = y;
        const unsigned long batch = std::min(kBatch, r - k);
        if (steps_left < batch) return 0;
        steps_left -= batch;
        for (unsigned long i = 0; i < batch; ++i) {
          step(y);
          diff = abs(x - y);
          q = q * diff % n;
        }
        mpz_gcd(g.get_mpz_t(), q.get_mpz_t(), n.get_mpz_t());
      }
    }
    if (g == n) {
      // The batch overshot: walk it again one difference at a time.
      do {
        if (steps_left == 0) return 0;
        --steps_left;
        step(ys);
        diff = abs(x - ys);
        mpz_gcd(g.get_mpz_t(), diff.get_mpz_t(), n.get_mpz_t());
      } while (g == 1);
    }
    if (g != n && g != 1) return g;
  }
  return 0;
}

}  // namespace

std::vector<mpz_class> split_large_factors(const mpz_class& n, unsigned long smallest_prime) {
  std::vector<mpz_class> factors;
  std::vector<mpz_class> pending{n};
  unsigned long steps_left = kFactorSearchSteps;
  const mpz_class prime_below = mpz_class(smallest_prime) * smallest_prime;
  mpz_class root;
  while (!pending.empty()) {
    mpz_class m = std::move(pending.back());
    pending.pop_back();
    if (m == 1) continue;
    // Below the square of the smallest possible prime factor, m is prime.
    if (m < prime_below || mpz_probab_prime_p(m.get_mpz_t(), 30) != 0) {
      factors.push_back(std::move(m));
      continue;
    }
    if (mpz_perfect_power_p(m.get_mpz_t()) != 0) {
      // m = root**k: rho does not split a prime power; its root does.
      for (unsigned long k = 2;; ++k) {
        if (mpz_root(root.get_mpz_t(), m.get_mpz_t(), k) != 0) {
          pending.insert(pending.end(), k, root);
          break;
        }
      }
      continue;
    }
    mpz_class g = rho_factor(m, steps_left);
    if (g == 0) {
      factors.push_back(std::move(m));
      continue;
    }
    pending.push_back(m / g);
    pending.push_back(std::move(g));
  }
  std::sort(factors.begin(), factors.end());
  return factors;
}

}  // namespace qv
