// Adaptive 7-point Gauss / 15-point Kronrod quadrature for intervals with an
// infinite (or NaN) end, after a change of variable onto [0, 1].
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pymp/quad.h"

namespace qv {

namespace {

// Nodes and weights of the 15-point Kronrod rule and its embedded 7-point
// Gauss rule, outermost first; the last Kronrod node is the centre.
constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
// Index i pairs with node i above. The outer seven weights serve two mirrored nodes each, while
// entry 7 is for the centre, counted once.
constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double kGaussWeights[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                     0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Bounds the work of one adaptive run: 15 calls of f at the start and 30 per bisection, so at most
// 15 + 30 * 4000 = 120015 calls.
constexpr int kBisectionLimit = 4000;
constexpr double kRelativeTolerance = 1e-14;
// Takes over when the sum is zero or its modulus is below about 1e-286, where the relative target
// would shrink towards nothing.
constexpr double kAbsoluteTolerance = 1e-300;

// The integrand as a function of the rule's variable: f itself, or f after
// the substitution that maps [0, 1] onto a half-line ending at `end`.
struct Integrand {
  enum class Map { Direct, LeftHalfLine, RightHalfLine };
  // Held by reference, so the function value must outlive the Integrand.
  const PyValue& f;
  Map map;
  double end = 0.0;

  // On a half-line the integral of f(x) dx becomes that of f(x(t)) / t^2 dt. With end = 2 on the
  // right and t = 0.5, the offset is 1, f is called at 3 and its value is divided by 0.25. The
  // minus sign of the right-hand map cancels against its reversed direction, so both maps divide
  // by the same positive t * t.
  PyResult<QuadPair> operator()(double t) const {
    if (map == Map::Direct) return quad_integrand(f, t);
    const double offset = (1.0 - t) / t;
    auto value = quad_integrand(f, map == Map::LeftHalfLine ? end - offset : end + offset);
    if (!value) return value;
    const double jacobian = t * t;
    return QuadPair{value->re / jacobian, value->im / jacobian};
  }
};

struct Record {
  double a, b;
  QuadEstimate estimate;
};

// Applies both rules to the same 15 calls of f: the Kronrod sum gives the value and its distance
// from the Gauss sum the error. The first failing call ends the rule.
PyResult<QuadEstimate> gk15(const Integrand& g, double a, double b) {
  const double c = (a + b) * 0.5;
  const double h = (b - a) * 0.5;
  auto centre = g(c);
  if (!centre) return std::move(centre).error();
  QuadPair kronrod = kKronrodWeights[7] * *centre;
  QuadPair gauss = kGaussWeights[3] * *centre;
  for (int i = 0; i < 7; ++i) {
    const double x = kKronrodNodes[i] * h;
    auto left = g(c - x);
    if (!left) return std::move(left).error();
    auto right = g(c + x);
    if (!right) return std::move(right).error();
    const QuadPair v = *left + *right;
    kronrod = kronrod + kKronrodWeights[i] * v;
    // Gauss nodes are the odd Kronrod ones: i = 1, 3, 5 use weights 0, 1, 2, and the centre has
    // already used weight 3.
    if (i % 2 == 1) gauss = gauss + kGaussWeights[(i - 1) / 2] * v;
  }
  const QuadPair difference = h * (kronrod - gauss);
  return QuadEstimate{h * kronrod, std::fabs(difference.re) + std::fabs(difference.im)};
}

// Key that orders doubles by the IEEE total order.
std::int64_t total_order_key(double x) {
  const auto bits = std::bit_cast<std::int64_t>(x);
  // Flipping the magnitude bits of a negative number makes larger magnitudes sort lower; -0.0 gets
  // key -1, just below the 0 of +0.0. A positive NaN sorts above infinity, so a NaN error still
  // has a definite place, which plain >= would not give it.
  return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

QuadEstimate totals(const std::vector<Record>& records) {
  QuadEstimate sum;
  for (const Record& r : records) {
    sum.value = sum.value + r.estimate.value;
    sum.error += r.estimate.error;
  }
  return sum;
}

// Index of the record with the largest error; the later one among equals.
std::size_t worst_record(const std::vector<Record>& records) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (total_order_key(records[i].estimate.error) >= total_order_key(records[worst].estimate.error)) worst = i;
  }
  return worst;
}

// Keeps a list of disjoint intervals that together cover [a, b] and splits the one with the
// largest error until the summed error is small enough. Reaching the bisection limit or an
// unsplittable interval returns the current totals, not an error.
PyResult<QuadEstimate> gk_adaptive(const Integrand& g, double a, double b) {
  auto first = gk15(g, a, b);
  if (!first) return std::move(first).error();
  std::vector<Record> records{Record{a, b, *first}};
  int bisections = 0;
  for (;;) {
    const QuadEstimate sum = totals(records);
    // The totals are summed afresh each round, so no rounding drift builds up from replaced
    // records. A NaN error fails this test and the loop goes on.
    if (sum.error <= std::fmax(kRelativeTolerance * quad_abs(sum.value), kAbsoluteTolerance)) return sum;
    const std::size_t worst = worst_record(records);
    const Record chosen = records[worst];
    // The last record moves into the chosen slot, which leaves the back free for the left half;
    // the right half is appended. Splitting A in [A, B, C] gives [C, B, A-left, A-right]. The copy
    // in chosen is needed because its slot is overwritten here.
    records[worst] = records.back();
    const double mid = (chosen.a + chosen.b) * 0.5;
    // Written as a negation so that NaN ends, whose midpoint is NaN, also stop here.
    if (!(chosen.a < mid && mid < chosen.b)) {
      // The interval can no longer be split in doubles.
      auto again = gk15(g, chosen.a, chosen.b);
      if (!again) return std::move(again).error();
      // Puts the chosen interval back; without this the former last record could count twice and
      // the chosen one not at all.
      records.back() = Record{chosen.a, chosen.b, *again};
      return totals(records);
    }
    auto left = gk15(g, chosen.a, mid);
    if (!left) return std::move(left).error();
    records.back() = Record{chosen.a, mid, *left};
    auto right = gk15(g, mid, chosen.b);
    if (!right) return std::move(right).error();
    records.push_back(Record{mid, chosen.b, *right});
    if (++bisections >= kBisectionLimit) return totals(records);
  }
}

}  // namespace

// Reduces each case to a < b with at most one infinite end before the adaptive rule runs. Reversed
// ends flip the sign of the value but leave the error positive.
PyResult<QuadEstimate> quad_gauss_kronrod(const PyValue& f, double a, double b) {
  if (a == b) return QuadEstimate{};
  if (a > b) {
    auto swapped = quad_gauss_kronrod(f, b, a);
    if (swapped) swapped->value = -1.0 * swapped->value;
    return swapped;
  }
  const double inf = std::numeric_limits<double>::infinity();
  // A line infinite both ways is cut at 0, and each half meets its own tolerance before values and
  // errors are added.
  if (a == -inf && b == inf) {
    auto left = quad_gauss_kronrod(f, -inf, 0.0);
    if (!left) return left;
    auto right = quad_gauss_kronrod(f, 0.0, inf);
    if (!right) return right;
    return QuadEstimate{left->value + right->value, left->error + right->error};
  }
  if (a == -inf && std::isfinite(b)) return gk_adaptive(Integrand{f, Integrand::Map::LeftHalfLine, b}, 0.0, 1.0);
  if (std::isfinite(a) && b == inf) return gk_adaptive(Integrand{f, Integrand::Map::RightHalfLine, a}, 0.0, 1.0);
  // A NaN end arrives here, since it fails each comparison above; f is then called with NaN
  // arguments.
  return gk_adaptive(Integrand{f, Integrand::Map::Direct}, a, b);
}

}  // namespace qv
