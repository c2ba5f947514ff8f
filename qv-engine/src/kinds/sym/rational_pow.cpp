// Exact powers of rationals, with exact roots taken out where they exist.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "sym/construct.h"
#include "sym/factor.h"

namespace qv {
namespace {

// Exact results above this many bits stay unevaluated powers, so that a
// large exponent cannot exhaust memory (the runtime caps its integers alike).
constexpr double kExactPowerBitCap = 4194304.0;

std::optional<long> fitting_long(const mpz_class& z) {
  if (!z.fits_slong_p()) return std::nullopt;
  return z.get_si();
}

double bit_length(const mpz_class& z) { return static_cast<double>(mpz_sizeinbase(z.get_mpz_t(), 2)); }

bool power_too_large(const Rational& b, unsigned long n) {
  const double bits = std::max(bit_length(b.get_num()), bit_length(b.get_den()));
  return bits * static_cast<double>(n) > kExactPowerBitCap;
}

// b**n for n >= 0 (square and multiply through GMP).
Rational rational_power(const Rational& b, unsigned long n) {
  Rational r;
  mpz_pow_ui(r.get_num_mpz_t(), b.get_num_mpz_t(), n);
  mpz_pow_ui(r.get_den_mpz_t(), b.get_den_mpz_t(), n);
  r.canonicalize();  // a negative base leaves the sign on the numerator already
  return r;
}

// b**n for any signed n, b nonzero when n < 0; nothing when too large.
std::optional<Rational> signed_power(const Rational& b, long n) {
  const unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  if (power_too_large(b, magnitude)) return std::nullopt;
  if (n < 0) return rational_power(1 / b, magnitude);
  return rational_power(b, magnitude);
}

std::optional<SymExpr> integer_power(const Rational& b, const Rational& e) {
  auto n = fitting_long(e.get_num());
  if (!n) return std::nullopt;
  if (sgn(b) == 0) {
    if (*n > 0) return SymExpr::integer(0);
    if (*n < 0) return SymExpr::complex_infinity();
    return SymExpr::integer(1);
  }
  auto value = signed_power(b, *n);
  if (!value) return std::nullopt;
  return SymExpr::number(std::move(*value));
}

// Trial division looks for prime factors below this bound only; what remains
// of a number is one cofactor whose prime factors are all larger.
constexpr unsigned long kTrialDivisionBound = 100000;

// The primes below the trial-division bound, sieved once.
const std::vector<unsigned long>& trial_primes() {
  static const std::vector<unsigned long> primes = [] {
    std::vector<bool> composite(kTrialDivisionBound, false);
    std::vector<unsigned long> found;
    for (unsigned long p = 2; p < kTrialDivisionBound; ++p) {
      if (composite[p]) continue;
      found.push_back(p);
      for (unsigned long m = p * p; m < kTrialDivisionBound; m += p) composite[m] = true;
    }
    return found;
  }();
  return primes;
}

unsigned long next_prime(unsigned long p) {
  for (unsigned long c = p + 1;; ++c) {
    bool prime = true;
    for (unsigned long k = 2; k * k <= c && prime; ++k) prime = c % k != 0;
    if (prime) return c;
  }
}

std::uint64_t limbs_of(const mpz_class& z) { return mpz_size(z.get_mpz_t()); }

// Steps of work for a test of a perfect power, which takes roots of several
// degrees, per limb of the number tested.
constexpr std::uint64_t kPerfectPowerStepsPerLimb = 32;
// Limbs a step of trial division or of a gcd runs over.
constexpr std::uint64_t kLimbsPerStep = 64;

// n = root**j with j as large as possible (root itself no perfect power).
std::pair<mpz_class, unsigned long> perfect_power_root(mpz_class n) {
  count_sym_work(1 + limbs_of(n) * kPerfectPowerStepsPerLimb);
  unsigned long j = 1;
  mpz_class root;
  for (unsigned long p = 2; mpz_perfect_power_p(n.get_mpz_t()) != 0 && p <= mpz_sizeinbase(n.get_mpz_t(), 2);) {
    if (mpz_root(root.get_mpz_t(), n.get_mpz_t(), p) != 0) {
      n = root;
      j *= p;
      continue;  // the same degree may divide again
    }
    p = next_prime(p);
  }
  return {n, j};
}

// A positive integer under a rational exponent: one factor of a product of
// roots. `reduced` marks a base known to be no perfect power.
struct IntegerPower {
  mpz_class base;
  Rational exponent;
  bool reduced = false;
};

// The factors of a product of integer powers, each base pairwise coprime
// with the others: bases sharing a factor g split into g and their
// cofactors. No factoring is needed, so a common factor of any size
// cancels (sqrt(200006)*sqrt(100003) is 100003*sqrt(2)).
std::vector<IntegerPower> coprime_bases(std::vector<IntegerPower> pending) {
  std::vector<IntegerPower> done;
  mpz_class g;
  while (!pending.empty()) {
    IntegerPower next = std::move(pending.back());
    pending.pop_back();
    if (next.base == 1 || sgn(next.exponent) == 0) continue;
    auto shared = std::find_if(done.begin(), done.end(), [&](const IntegerPower& d) {
      count_sym_work(1 + (limbs_of(d.base) + limbs_of(next.base)) / kLimbsPerStep);
      mpz_gcd(g.get_mpz_t(), d.base.get_mpz_t(), next.base.get_mpz_t());
      return g != 1;
    });
    if (shared == done.end()) {
      done.push_back(std::move(next));
      continue;
    }
    IntegerPower other = std::move(*shared);
    done.erase(shared);
    // Each split leaves a smaller product of bases, so the refinement ends.
    pending.push_back({other.base / g, other.exponent});
    pending.push_back({next.base / g, next.exponent});
    pending.push_back({g, other.exponent + next.exponent});
  }
  return done;
}

// The roots of a product as powers of atoms: the primes below the trial
// bound, and the rest of each base as a cofactor (its prime factors all
// larger), made coprime with the other cofactors and taken as the root of
// its perfect power. Equal values give the same atoms whatever radicals they
// were written with.
using AtomExponents = std::map<mpz_class, Rational>;
struct RootAtoms {
  AtomExponents primes;
  AtomExponents cofactors;
};

// A radicand split by trial division: its prime factors below the trial
// bound with their multiplicities, and the cofactor left (1 when none), with
// whether the cofactor is known to be no perfect power.
struct RadicandSplit {
  std::vector<std::pair<mpz_class, unsigned long>> primes;
  mpz_class cofactor{1};
  bool cofactor_reduced = false;
};

// Radicands split on this thread, and those that products of roots made
// from known atoms: a product of roots built one factor at a time meets the
// radicand of the step before at every step, and its trial division would
// run over the whole growing radicand again. Emptied when full; radicands
// above a size are not kept, so that the list holds at most a few MiB.
constexpr std::size_t kMaxKnownRadicands = 64;
constexpr std::size_t kMaxKnownRadicandLimbs = 2048;  // 131,072 bits
thread_local std::map<mpz_class, RadicandSplit> tls_known_radicands;

void remember_radicand(const mpz_class& n, RadicandSplit split) {
  if (limbs_of(n) > kMaxKnownRadicandLimbs) return;
  if (tls_known_radicands.size() >= kMaxKnownRadicands) tls_known_radicands.clear();
  tls_known_radicands.insert_or_assign(n, std::move(split));
}

// The split of a radicand, by trial division unless it is known. Trial
// division counts its work: one step per kLimbsPerStep limbs divided.
RadicandSplit split_radicand(const mpz_class& radicand) {
  if (auto known = tls_known_radicands.find(radicand); known != tls_known_radicands.end()) {
    count_sym_work(1 + limbs_of(radicand) / kLimbsPerStep);
    return known->second;
  }
  RadicandSplit split;
  mpz_class n = radicand;
  mpz_class prime;
  std::uint64_t tried = 0;
  for (unsigned long p : trial_primes()) {
    if (mpz_cmp_ui(n.get_mpz_t(), p * p) < 0) break;
    ++tried;
    if (mpz_divisible_ui_p(n.get_mpz_t(), p) == 0) continue;
    prime = p;
    const mp_bitcnt_t times = mpz_remove(n.get_mpz_t(), n.get_mpz_t(), prime.get_mpz_t());
    split.primes.emplace_back(prime, static_cast<unsigned long>(times));
  }
  count_sym_work(1 + tried * (limbs_of(radicand) + 8) / kLimbsPerStep);
  if (n != 1 && n < kTrialDivisionBound) {
    split.primes.emplace_back(n, 1UL);  // a prime: every smaller one was tried
    n = 1;
  }
  split.cofactor = std::move(n);
  remember_radicand(radicand, split);
  return split;
}

RootAtoms root_atoms(const std::vector<IntegerPower>& powers) {
  RootAtoms atoms;
  std::vector<IntegerPower> cofactors;
  for (const auto& power : powers) {
    RadicandSplit split = split_radicand(power.base);
    for (auto& [prime, times] : split.primes) {
      atoms.primes[prime] += power.exponent * Rational(mpz_class(times));
    }
    if (split.cofactor == 1) continue;
    if (split.cofactor_reduced) {
      cofactors.push_back({std::move(split.cofactor), power.exponent, true});
      continue;
    }
    // Factors above the trial-division bound, split as far as bounded work finds them.
    for (auto& f : split_large_factors(split.cofactor, kTrialDivisionBound))
      cofactors.push_back({std::move(f), power.exponent, false});
  }
  for (auto& c : coprime_bases(std::move(cofactors))) {
    auto [root, j] = c.reduced ? std::make_pair(c.base, 1UL) : perfect_power_root(c.base);
    atoms.cofactors[root] += c.exponent * Rational(mpz_class(j));
  }
  return atoms;
}

// Radicands of at most this many bits are one radical; a product whose
// common radicand would be larger keeps one radical per exponent.
constexpr double kMaxRadicandBits = 4096.0;

// The exact part and the radicals of a product of integer powers.
struct RootProduct {
  Rational coefficient{1};
  SymList radicals;
};

SymExpr radical(const mpz_class& base, Rational exponent) {
  return SymExpr::raw_pow(SymExpr::number(Rational(base)), SymExpr::number(std::move(exponent)));
}

// Moves the integer part of each atom's exponent into the coefficient;
// false when a power is too large to form.
bool take_integer_parts(AtomExponents& atoms, Rational& coefficient) {
  for (auto it = atoms.begin(); it != atoms.end();) {
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), it->second.get_num_mpz_t(), it->second.get_den_mpz_t());
    if (whole != 0) {
      auto n = fitting_long(whole);
      if (!n) return false;
      auto w = signed_power(Rational(it->first), *n);
      if (!w) return false;
      coefficient *= *w;
      it->second -= Rational(whole);
    }
    it = sgn(it->second) == 0 ? atoms.erase(it) : std::next(it);
  }
  return true;
}

// The common degree D of the atoms' fractional exponents and the D-th root
// radicand N they make, when D fits 32 bits and N the size bound.
std::optional<std::pair<mpz_class, std::uint32_t>> common_radicand(const AtomExponents& atoms) {
  mpz_class degree = 1;
  for (const auto& [atom, f] : atoms) {
    mpz_lcm(degree.get_mpz_t(), degree.get_mpz_t(), f.get_den_mpz_t());
    if (mpz_sizeinbase(degree.get_mpz_t(), 2) > 32) return std::nullopt;
  }
  // A lower bound on the radicand's bits rules out a large one before it is formed.
  double low_bits = 1.0;
  for (const auto& [atom, f] : atoms) {
    low_bits += (bit_length(atom) - 1.0) * Rational(f * Rational(degree)).get_d();
  }
  if (low_bits > kMaxRadicandBits + 1.0) return std::nullopt;
  mpz_class radicand = 1;
  mpz_class power;
  for (const auto& [atom, f] : atoms) {
    const mpz_class multiplicity = f.get_num() * (degree / f.get_den());
    mpz_pow_ui(power.get_mpz_t(), atom.get_mpz_t(), multiplicity.get_ui());
    radicand *= power;
  }
  if (bit_length(radicand) > kMaxRadicandBits) return std::nullopt;
  return std::make_pair(std::move(radicand), static_cast<std::uint32_t>(degree.get_ui()));
}

// The atoms under each distinct exponent, multiplied into one radicand.
std::map<Rational, mpz_class> radicands_by_exponent(const AtomExponents& atoms) {
  std::map<Rational, mpz_class> out;
  for (const auto& [atom, f] : atoms) {
    auto [slot, inserted] = out.try_emplace(f, atom);
    if (!inserted) slot->second *= atom;
  }
  return out;
}

// The one canonical form of a product of powers of positive integers: a
// rational times radicals. The primes below the trial bound make one reduced
// radical N**(j/D) of their common degree when it fits the size bound and
// the degree 32 bits, else one radical per distinct exponent. Cofactors of
// larger primes make one radical per distinct exponent, joining the radical
// of the small primes that has it: only small primes are ever merged under
// another exponent, so every radical splits into its atoms again. Either
// form follows from the value alone, so a product has it whatever order and
// grouping built it. Nothing when the exact part is too large to form.
std::optional<RootProduct> root_product(const std::vector<IntegerPower>& powers) {
  RootProduct out;
  RootAtoms atoms = root_atoms(powers);
  if (!take_integer_parts(atoms.primes, out.coefficient) || !take_integer_parts(atoms.cofactors, out.coefficient)) {
    return std::nullopt;
  }
  std::map<Rational, mpz_class> radicands;
  // The split of each radicand made, known from its atoms without division.
  std::map<Rational, RadicandSplit> splits;
  if (auto common = atoms.primes.empty() ? std::nullopt : common_radicand(atoms.primes)) {
    auto [root, j] = perfect_power_root(std::move(common->first));
    const Rational f = rational_from_ints(static_cast<std::int64_t>(j), common->second);
    for (const auto& [atom, e] : atoms.primes) {
      const mpz_class multiplicity = e.get_num() * (mpz_class(common->second) / e.get_den()) / j;
      splits[f].primes.emplace_back(atom, multiplicity.get_ui());
    }
    radicands.emplace(f, std::move(root));
  } else {
    radicands = radicands_by_exponent(atoms.primes);
    for (const auto& [atom, e] : atoms.primes) splits[e].primes.emplace_back(atom, 1UL);
  }
  for (auto& [f, radicand] : radicands_by_exponent(atoms.cofactors)) {
    splits[f].cofactor = radicand;  // coprime atoms, none a perfect power: no perfect power either
    splits[f].cofactor_reduced = true;
    auto [slot, inserted] = radicands.try_emplace(f, radicand);
    if (!inserted) slot->second *= radicand;
  }
  for (const auto& [f, radicand] : radicands) {
    remember_radicand(radicand, std::move(splits[f]));
    out.radicals.push_back(radical(radicand, f));
  }
  std::sort(out.radicals.begin(), out.radicals.end(), sym_less);
  return out;
}

SymExpr root_product_expr(RootProduct root) {
  if (root.radicals.empty()) return SymExpr::number(std::move(root.coefficient));
  SymExpr rest = root.radicals.size() == 1 ? std::move(root.radicals.front()) : SymExpr::raw_mul(std::move(root.radicals));
  return sym_with_coefficient(std::move(root.coefficient), std::move(rest));
}

std::optional<SymExpr> fractional_power(const Rational& b, const Rational& e) {
  if (sgn(b) == 0) return sgn(e) > 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
  if (sgn(b) < 0) return std::nullopt;
  // (p/q)**e is p**e times q**(-e): the root of the denominator is
  // rationalised and joins the numerator's (sqrt(5/3) is sqrt(15)/3).
  auto root = root_product({{b.get_num(), e}, {b.get_den(), -e}});
  if (!root) return std::nullopt;
  return root_product_expr(std::move(*root));
}

// (c, rest) with e = c + rest, c the rational term of a sum (else 0).
std::pair<Rational, SymExpr> split_rational_term(const SymExpr& e) {
  if (!e.is(SymVariant::Add) || !e.items().front().is_number()) return {Rational(0), e};
  const SymList& terms = e.items();
  SymExpr rest = terms.size() == 2 ? terms[1] : SymExpr::raw_add(SymList(terms.begin() + 1, terms.end()));
  return {terms.front().number_value(), std::move(rest)};
}

// The exact value times a power: its coefficient first, its radicals and the
// power in order. The power never merges with the radicals: its exponent is
// not a number.
SymExpr times_power(const SymExpr& exact, SymExpr power) {
  Rational coefficient(1);
  SymList factors;
  for (const auto& f : exact.is(SymVariant::Mul) ? exact.items() : SymList{exact}) {
    if (f.is_number()) {
      coefficient *= f.number_value();
    } else {
      factors.push_back(f);
    }
  }
  factors.push_back(std::move(power));
  if (coefficient == 1 && factors.size() == 1) return std::move(factors.front());
  std::sort(factors.begin(), factors.end(), sym_less);
  if (coefficient != 1) factors.insert(factors.begin(), SymExpr::number(std::move(coefficient)));
  return SymExpr::raw_mul(std::move(factors));
}

}  // namespace

SymExpr positive_rational_power(const Rational& b, SymExpr e) {
  Rational base = b;
  if (base < 1) {
    base = 1 / base;
    e = sym_neg(std::move(e));
  }
  auto [num_root, num_times] = perfect_power_root(base.get_num());
  auto [den_root, den_times] = perfect_power_root(base.get_den());
  const unsigned long times = base.get_den() == 1 ? num_times : std::gcd(num_times, den_times);
  if (times > 1) {
    mpz_class num;
    mpz_class den;
    mpz_pow_ui(num.get_mpz_t(), num_root.get_mpz_t(), num_times / times);
    mpz_pow_ui(den.get_mpz_t(), den_root.get_mpz_t(), base.get_den() == 1 ? 0 : den_times / times);
    base = Rational(num, den);
    e = sym_mul2(SymExpr::integer(static_cast<long>(times)), std::move(e));
  }
  auto [c, rest] = split_rational_term(e);
  if (sgn(c) != 0) {
    if (auto exact = rational_pow(base, c)) return times_power(*exact, SymExpr::raw_pow(SymExpr::number(base), rest));
  }
  return SymExpr::raw_pow(SymExpr::number(std::move(base)), std::move(e));
}

std::optional<SymExpr> rational_pow(const Rational& b, const Rational& e) {
  if (is_integer(e)) return integer_power(b, e);
  return fractional_power(b, e);
}

bool is_integer_radical(const SymExpr& f) {
  if (!f.is(SymVariant::Pow) || !f.base().is_number() || !f.exponent().is_number()) return false;
  const Rational& c = f.base().number_value();
  const Rational& e = f.exponent().number_value();
  return is_integer(c) && c > 1 && sgn(e) > 0 && e < 1;
}

std::optional<std::pair<Rational, SymList>> merge_integer_radicals(const SymList& radicals) {
  std::vector<IntegerPower> powers;
  powers.reserve(radicals.size());
  for (const auto& r : radicals) powers.push_back({r.base().number_value().get_num(), r.exponent().number_value()});
  auto root = root_product(powers);
  if (!root) return std::nullopt;
  return std::make_pair(std::move(root->coefficient), std::move(root->radicals));
}

std::pair<mpz_class, mpz_class> split_perfect_power(const mpz_class& n, std::uint32_t d) {
  mpz_class a = 1;
  mpz_class c = n;
  // Trial factors p with p**d > c cannot divide; stopping there early gives
  // the same result without forming huge powers for large d.
  mpz_class pd;
  for (unsigned long p = 2; p < kTrialDivisionBound; ++p) {
    if (mpz_cmp_ui(c.get_mpz_t(), p * p) < 0) break;
    if (static_cast<double>(d) * std::log2(static_cast<double>(p)) > bit_length(c) + 1.0) break;
    mpz_ui_pow_ui(pd.get_mpz_t(), p, d);
    if (pd > c) break;
    while (mpz_divisible_p(c.get_mpz_t(), pd.get_mpz_t()) != 0) {
      mpz_divexact(c.get_mpz_t(), c.get_mpz_t(), pd.get_mpz_t());
      a *= p;
    }
  }
  mpz_class t;
  mpz_root(t.get_mpz_t(), c.get_mpz_t(), d);
  mpz_class check;
  mpz_pow_ui(check.get_mpz_t(), t.get_mpz_t(), d);
  if (check == c) {
    a *= t;
    c = 1;
  }
  return {a, c};
}

}  // namespace qv
