// The candidate search of a relation: every solved form of the target yields
// at most one candidate, taken from its most precise rearrangement, refined
// by Newton's method on the residual and verified against it.
#include <cmath>
#include <string>

#include "engine/relations.h"
#include "expr/analysis.h"
#include "pymath/kernels.h"

namespace qv {
namespace {


// Computes a relation's target from its known values, or finds out why that fails.
// check_assumptions first refuses a known value that breaks its sign rule, then feeds the target's
// forms in order to one CandidateSearch. There try_form picks an expression and refines its value,
// and admit keeps, rejects or drops it. Candidates, rejected values and flags gather in the object
// until outcome() weighs them, so outcome() must come after the last form. Magnitudes are base-10
// logarithms, compared with 307 and -307 near the ends of the double range.
enum class SignRule { None, Positive, Nonnegative };

SignRule sign_rule(std::string_view sign) {
  if (sign == "positive") return SignRule::Positive;
  if (sign == "nonnegative") return SignRule::Nonnegative;
  return SignRule::None;
}

// Zero breaks Positive but not Nonnegative. A NaN breaks neither, because its comparisons are
// false.
bool breaks_rule(SignRule rule, double value) {
  return (rule == SignRule::Nonnegative && value < 0.0) || (rule == SignRule::Positive && value <= 0.0);
}

const pack::RelationSymbol* find_symbol(const pack::Relation& relation, std::string_view name) {
  for (const pack::RelationSymbol& symbol : relation.symbols) {
    if (symbol.name == name) return &symbol;
  }
  return nullptr;
}

bool is_finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// A failed evaluation and an infinite or NaN part look the same to the caller: no value.
std::optional<Complex> finite_value(const Expr& e, const SymbolValues& values) {
  auto z = eval_complex(e, values);
  if (!z || !is_finite(z.value())) return std::nullopt;
  return z.value();
}

// Zero has no relative precision, so it counts as infinitely imprecise and loses to a nonzero
// value with a finite bound.
double relative_bound(const BoundedValue& v) {
  double m = modulus(v.value());
  return m == 0.0 ? INFINITY : v.bound / m;
}

// The error is absolute, in the unit of the value, and infinite when no estimate exists.
struct Candidate {
  double value = 0.0;
  double error = 0.0;
};

// Everything the forms have found so far.
class CandidateSearch {
 public:
  // Relation, target text and values are held by reference or view, so they must outlive the
  // search.
  CandidateSearch(const pack::Relation& relation, std::string_view target, const SymbolValues& values,
                  SignRule rule)
      : relation_(relation), target_(target), values_(values), rule_(rule) {}

  void try_form(const pack::RelationForm& form);
  RelationOutcome outcome() const;

 private:
  // The expression a candidate is taken from, with its value.
  struct Current {
    // Null while no finite expression has been found; the choosing steps dereference it and must
    // run only after that is settled.
    const Expr* expr = nullptr;
    Complex value;
  };

  void analyse_overflow(const pack::RelationForm& form);
  void choose_most_precise(const pack::RelationForm& form, Current& current) const;
  void prefer_reliable_magnitude(const pack::RelationForm& form, Current& current) const;
  bool zero_is_out_of_reach(const pack::RelationForm& form, const Current& current);
  Candidate refine(double x) const;
  void admit(double x, double error, const Expr& source);

  const pack::Relation& relation_;
  std::string_view target_;
  const SymbolValues& values_;
  SignRule rule_;

  std::vector<Candidate> admissible_;
  // Values that broke the sign rule; admit stores them before any residual check.
  std::vector<double> rejected_;
  // A later form's flag replaces an earlier one's magnitude.
  struct Flag {
    bool set = false;
    double sign = 1.0;
    // The logarithm of the absolute value, not the value itself: 309.2 stands for about 1e309.
    double magnitude = 0.0;
  };
  Flag out_of_range_;
  Flag impossible_sign_;
  bool unreliable_ = false;
};

// A form that overflows with no finite rearrangement: its structural
// magnitude and sign tell an out-of-range value from an impossible one.
void CandidateSearch::analyse_overflow(const pack::RelationForm& form) {
  // The form itself is preferred, then its variants in order; the first with a reliable magnitude
  // is used.
  const Expr* e = magnitude_is_reliable(form.form, values_) ? &form.form : nullptr;
  for (std::size_t i = 0; e == nullptr && i < form.variants.size(); ++i) {
    if (magnitude_is_reliable(form.variants[i], values_)) e = &form.variants[i];
  }
  if (e == nullptr) {
    // Without a reliable magnitude only a log1p marks the result unreliable; otherwise this form
    // leaves no trace.
    if (contains_log1p(form.form)) unreliable_ = true;
    return;
  }
  auto m = expr_magnitude(*e, values_);
  // Written as a negation so that a NaN magnitude also returns. A magnitude of 200 means that only
  // an intermediate step overflowed, and no flag is set.
  if (!m || !(*m > 307.0)) return;
  auto s = expr_sign(*e, values_);
  if (!s) {
    // For a Positive target a sign of zero is impossible too, hence the negated test.
    unreliable_ = true;
  } else if ((rule_ == SignRule::Nonnegative && *s < 0.0) || (rule_ == SignRule::Positive && !(*s > 0.0))) {
    impossible_sign_ = {true, *s, *m};
  } else {
    out_of_range_ = {true, 1.0, *m};
  }
}

// The rearrangement with the smallest relative error bound.
void CandidateSearch::choose_most_precise(const pack::RelationForm& form, Current& current) const {
  for (const Expr& variant : form.variants) {
    // Evaluated anew in each round because current may have moved. With relative bounds of 1e-3
    // for the form and 1e-9 and 1e-12 for two variants, both switches happen and the last one
    // stays; a tie keeps the earlier choice.
    auto mine = eval_bounded(*current.expr, values_);
    auto theirs = eval_bounded(variant, values_);
    if (!mine || !theirs) continue;
    // A variant that evaluates to zero never takes over, as its zero may be an underflow.
    if (modulus(theirs->value()) != 0.0 && relative_bound(theirs.value()) < relative_bound(mine.value())) {
      current = {&variant, theirs->value()};
    }
  }
}

void CandidateSearch::prefer_reliable_magnitude(const pack::RelationForm& form, Current& current) const {
  // Runs after the choice by precision and may override it: a reliable magnitude outweighs a
  // smaller error bound. If no variant is both reliable and finite, the current choice stays.
  if (magnitude_is_reliable(*current.expr, values_)) return;
  for (const Expr& variant : form.variants) {
    if (!magnitude_is_reliable(variant, values_)) continue;
    if (auto z = finite_value(variant, values_)) {
      current = {&variant, *z};
      return;
    }
  }
}

// A value of exactly zero may stand for one that underflowed, or that
// cancelled in a log1p: true when the form yields nothing because of it.
bool CandidateSearch::zero_is_out_of_reach(const pack::RelationForm& form, const Current& current) {
  if (!magnitude_is_reliable(*current.expr, values_) && contains_log1p(*current.expr)) {
    const Expr* found = magnitude_is_reliable(form.form, values_) ? &form.form : nullptr;
    for (std::size_t i = 0; found == nullptr && i < form.variants.size(); ++i) {
      if (magnitude_is_reliable(form.variants[i], values_)) found = &form.variants[i];
    }
    // With no reliable rearrangement, a true zero cannot be told from lost digits.
    if (found == nullptr) {
      unreliable_ = true;
      return true;
    }
    // Zero is no answer for a Positive target, so the form ends here either way. Under the other
    // rules the zero goes on as an ordinary candidate.
    if (rule_ == SignRule::Positive) {
      auto m = expr_magnitude(*found, values_);
      if (m && *m < -307.0) {
        out_of_range_ = {true, 1.0, *m};
      } else {
        unreliable_ = true;
      }
      return true;
    }
  }
  if (rule_ == SignRule::Positive) {
    auto m = expr_magnitude(*current.expr, values_);
    // A magnitude of -320.5 means a positive value that underflowed, so it is reported as out of
    // range instead of being rejected as zero.
    if (m && *m < -307.0) {
      out_of_range_ = {true, 1.0, *m};
      return true;
    }
  }
  return false;
}

// Newton's method on the residual sum; returns the refined value and its
// error estimate (infinite when the residual cannot be evaluated).
Candidate CandidateSearch::refine(double x) const {
  // Kept so that a residual that fails midway returns the form's own value, not a half-refined
  // one.
  const double start = x;
  auto residual = [&](double t) { return perturbed_sum(relation_.residual_terms, values_, target_, t); };
  auto fx = residual(x);
  if (!fx) return {x, INFINITY};
  double d = NAN;
  for (int step = 0; step < 6; ++step) {
    // The step scales with x: 2000 gives 2e-4. The floor of 1e-300 keeps it from vanishing for
    // tiny x.
    double h = std::fmax(std::fabs(x), 1e-300) * 1e-7;
    auto above = residual(x + h);
    auto below = residual(x - h);
    if (!above || !below) return {start, INFINITY};
    // The slope is taken before the stopping tests, because the error estimate below needs it even
    // when x is already good enough.
    d = (above->sum - below->sum) / (2.0 * h);
    // A residual within twice its rounding bound is noise, and further steps would only chase it.
    if (fx->sum == 0.0 || std::fabs(fx->sum) <= 2.0 * fx->bound || d == 0.0 || !std::isfinite(d)) break;
    double next = x - fx->sum / d;
    // A step above a thousandth of x is refused: at x = 50 a move of 0.2 exceeds 0.05. This keeps
    // the refinement near the root the form found instead of jumping to another.
    if (!std::isfinite(next) || std::fabs(next - x) > 0.001 * std::fmax(std::fabs(x), 1e-300)) break;
    auto fnext = residual(next);
    if (!fnext) return {start, INFINITY};
    // A step is kept only if the residual strictly shrinks, so refinement never worsens it.
    if (std::fabs(fnext->sum) >= std::fabs(fx->sum)) break;
    x = next;
    fx = fnext;
  }
  // Dividing by the slope turns a residual into an error in x: residual 1e-12, bound 3e-12 and
  // slope 2 give 2e-12.
  if (std::isfinite(d) && d != 0.0) return {x, (std::fabs(fx->sum) + fx->bound) / std::fabs(d)};
  return {x, INFINITY};
}

void CandidateSearch::admit(double x, double error, const Expr& source) {
  if (breaks_rule(rule_, x)) {
    rejected_.push_back(x);
    return;
  }
  // The search shares the caller's values, so the target is added to a copy.
  SymbolValues with_target = values_;
  with_target[std::string(target_)] = x;
  auto check = residual_check(relation_, with_target);
  // A candidate that fails the residual is dropped without a record; if nothing else was noted,
  // the outcome is NoRealValue.
  if (!check || !residual_passes(*check)) return;
  for (const Candidate& a : admissible_) {
    // Two forms often give the same root with different rounding. The tolerance is relative above
    // 1 and absolute below: 2000 and 2000.001 differ by less than 0.002 and count as one. The
    // first found stays.
    if (std::fabs(x - a.value) <= std::fmax(std::fabs(a.value), 1.0) * 1e-6) return;
  }
  auto bounded = eval_bounded(source, values_);
  double bound = bounded ? bounded->bound : INFINITY;
  admissible_.push_back({x, std::fmin(error, bound)});  // a NaN estimate yields to the bound
}

// Failed evaluation skips the whole form, while an infinite or NaN result still lets its
// rearrangements try.
void CandidateSearch::try_form(const pack::RelationForm& form) {
  auto first = eval_complex(form.form, values_);
  if (!first) return;

  Current current{&form.form, first.value()};
  if (!is_finite(first.value())) {
    current.expr = nullptr;
    for (const Expr& variant : form.variants) {
      if (auto z = finite_value(variant, values_)) {
        current = {&variant, *z};
        break;
      }
    }
    if (form.alt) {
      // A finite alt replaces the variant found just above.
      if (auto z = finite_value(*form.alt, values_)) current = {&*form.alt, *z};
    }
    if (current.expr == nullptr) {
      analyse_overflow(form);
      return;
    }
  }

  choose_most_precise(form, current);
  prefer_reliable_magnitude(form, current);

  auto [re, im] = current.value;
  // A nonzero real value below the smallest normal double has lost digits, so it is reported with
  // its logarithm: 5e-310 gives about -309.3.
  if (std::isfinite(re) && std::isfinite(im) && im == 0.0 && re != 0.0 && std::fabs(re) < kSmallestNormal) {
    out_of_range_ = {true, 1.0, float_log10(std::fabs(re))};
    return;
  }
  if (re == 0.0 && im == 0.0 && zero_is_out_of_reach(form, current)) return;
  // The allowance for rounding is relative above 1: a real part of 2000 tolerates an imaginary
  // part up to 2e-6.
  if (std::fabs(im) > std::fmax(std::fabs(re), 1.0) * 1e-9) return;  // not a real value
  double x = re + 0.0;                                                 // no -0

  // A value no larger than its own rounding bound cannot be told from 0.
  auto bounded = eval_bounded(*current.expr, values_);
  if (bounded && x != 0.0 && bounded->bound >= std::fabs(x)) x = 0.0;
  // Zero is not refined; its infinite error makes admit fall back on the bound of the expression.
  Candidate candidate = x == 0.0 ? Candidate{0.0, INFINITY} : refine(x);
  admit(candidate.value, candidate.error, *current.expr);
}

// Admissible candidates come first, so a flag left by one form does not matter once another has
// succeeded. Among the failures, a range or sign finding takes precedence over unreliability, and
// that over rejected values.
RelationOutcome CandidateSearch::outcome() const {
  std::string name(target_);
  if (admissible_.size() > 1) {
    std::vector<double> values;
    for (const Candidate& a : admissible_) values.push_back(a.value);
    return outcome::Ambiguous{name, std::move(values)};
  }
  if (admissible_.size() == 1) {
    auto [x, e] = admissible_.front();
    // An error as large as the value leaves zero possible: 2e-9 with error 3e-9 becomes 0, which a
    // Positive target cannot take. An infinite error means no estimate, and the value passes
    // unchanged.
    if (std::isfinite(e) && e >= std::fabs(x)) {
      if (rule_ == SignRule::Positive) return outcome::NoAdmissible{name, {0.0}};
      return outcome::Solved{0.0, e};
    }
    return outcome::Solved{x, e};
  }
  if (out_of_range_.set) return outcome::OutOfRange{name, out_of_range_.magnitude};
  if (impossible_sign_.set) return outcome::ImpossibleSign{name, impossible_sign_.sign, impossible_sign_.magnitude};
  if (unreliable_) return outcome::Unreliable{name};
  if (!rejected_.empty()) return outcome::NoAdmissible{name, rejected_};
  return outcome::NoRealValue{name};
}

}  // namespace

RelationOutcome check_assumptions(const pack::Relation& relation, std::string_view target,
                                  const SymbolValues& values) {
  for (const pack::RelationSymbol& symbol : relation.symbols) {
    auto known = values.find(symbol.name);
    // Only symbols with a value are tested, and the first offender in the relation's order is
    // reported.
    if (known != values.end() && breaks_rule(sign_rule(symbol.sign), known->second)) {
      return outcome::SignViolation{symbol.name, known->second};
    }
  }
  const pack::RelationSymbol* target_symbol = find_symbol(relation, target);
  SignRule rule = target_symbol != nullptr ? sign_rule(target_symbol->sign) : SignRule::None;

  auto forms = relation.forms.find(std::string(target));
  if (forms == relation.forms.end() || forms->second.empty()) return outcome::NoRealValue{std::string(target)};
  CandidateSearch search(relation, target, values, rule);
  for (const pack::RelationForm& form : forms->second) search.try_form(form);
  return search.outcome();
}

// Returns the size of the residual sum and of its rounding bound, both relative to the terms.
// Terms 5 and -4.999 leave 0.001 over 9.999, about 1e-4. A term without a finite value makes the
// check impossible, which differs from failing it.
std::optional<ResidualCheck> residual_check(const pack::Relation& relation, const SymbolValues& values) {
  Complex sum{0.0, 0.0};
  double moduli = 0.0;
  double bounds = 0.0;
  for (const Expr& term : relation.residual_terms) {
    auto t = eval_bounded(term, values);
    if (!t || !std::isfinite(t->re) || !std::isfinite(t->im)) return std::nullopt;
    sum.re += t->re;
    sum.im += t->im;
    moduli += modulus(t->value());
    bounds += t->bound;
  }
  double bounded_moduli = 0.0;
  for (const Expr& term : relation.residual_bounded) {
    auto z = finite_value(term, values);
    if (!z) return std::nullopt;
    bounded_moduli += modulus(*z);
  }
  // The residual_bounded terms never enter the sum; they can only enlarge the scale it is measured
  // against.
  double scale = std::fmax(moduli, bounded_moduli);
  // If all terms are zero the equation holds exactly, and dividing would give NaN.
  if (!(scale > 0.0)) return ResidualCheck{0.0, 0.0};
  return ResidualCheck{modulus(sum) / scale, bounds / scale};
}

}  // namespace qv
