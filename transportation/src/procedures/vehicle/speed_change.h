#pragma once
// Numerical tools for procedures with a speed-dependent net force F(v): a
// bisection over a Function value, and the time and distance of a speed
// change integrated over the speed.
#include <span>
#include <utility>

#include "procedures/convention.h"

namespace transport {

// A speed at which the callable f changes sign, halving [lo, hi] at most n
// times (fewer once the bracket is two adjacent floats). Refuses with "no
// root in the admissible range" when f(lo) and f(hi) share a sign.
ValueResult bisect_root(const PyValue& f, PyValue lo, PyValue hi, const PyValue& n);

// (c0 c1) / F(v) and (c0 c1) v / F(v): integrated over v they give the time
// and the distance of a speed change under the force F, with c0 the mass
// factor and c1 the mass. A force that overflows to an infinity is Overflow.
PyValue time_integrand(PyValue c0, PyValue c1, PyValue F);
PyValue distance_integrand(PyValue c0, PyValue c1, PyValue F);

// Which integral is taken first: the one a procedure's outputs lead with.
enum class IntegralOrder { TimeFirst, DistanceFirst };

// The rounded time and distance of a speed change along the points (in
// their order; a falling list gives the integral its sign), integrated at 25
// working digits; a stretch beyond 1e15 m/s is integrated in pieces. The thread's working precision is back at its old value
// on every way out.
PyResult<std::pair<PyValue, PyValue>> speed_change_integrals(const PyValue& c0, const PyValue& c1, const PyValue& F,
                                                             const PyValue& points, IntegralOrder order);

// f(x) for a Function value f.
ValueResult call_at(const PyValue& f, const PyValue& x);

// The first argument of a Function value's call, None when there is none
// (which the arithmetic on it then refuses).
inline PyValue first_argument(std::span<const PyValue> args) { return args.empty() ? PyValue::none() : args[0]; }

}  // namespace transport
