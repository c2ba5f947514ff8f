// Multi-precision runtime: numerical integration at the procedures' working
// precision, and an Mpf operation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <span>

#include <mpfr.h>

#include "py/arith.h"
#include "py/math_call.h"
#include "pymp/quad.h"
#include "pympf/arith.h"
#include "pympf/mpf.h"
#include "pympf/precision.h"

namespace {

using qv::PyValue;

void quad_exp_neg_square(benchmark::State& state, const PyValue& f) {
  PyValue points = qv::new_list_value({PyValue::integer(0), PyValue::integer(1)});
  auto guard = qv::MpPrecisionGuard::enter("workdps", PyValue::integer(25));
  const PyValue args[] = {f, points};
  for (auto _ : state) {
    auto result = qv::mp_quad(args);
    benchmark::DoNotOptimize(result);
  }
}

// mp_quad of exp(-x^2) on [0, 1] at workdps 25, as the train procedures call
// it: the integrand written with the runtime's operators and math functions.
void BM_MpQuadExpNegSquareWorkdps25(benchmark::State& state) {
  PyValue f = qv::new_function_value([](std::span<const PyValue> args) -> qv::PyResult<PyValue> {
    auto square = qv::py_mul(args[0], args[0]);
    if (!square) return square;
    auto negated = qv::py_neg(*square);
    if (!negated) return negated;
    return qv::math_call("exp", *negated);
  });
  quad_exp_neg_square(state, f);
}
BENCHMARK(BM_MpQuadExpNegSquareWorkdps25);

// The same with a native integrand: the integrator's own share.
void BM_MpQuadExpNegSquareNativeWorkdps25(benchmark::State& state) {
  PyValue f = qv::new_function_value([](std::span<const PyValue> args) -> qv::PyResult<PyValue> {
    double x = args[0].as_float();
    return PyValue::floating(std::exp(-x * x));
  });
  quad_exp_neg_square(state, f);
}
BENCHMARK(BM_MpQuadExpNegSquareNativeWorkdps25);

void BM_MpfAddIntWorkdps25(benchmark::State& state) {
  auto guard = qv::MpPrecisionGuard::enter("workdps", PyValue::integer(25));
  qv::MpFloat x(64);
  mpfr_set_d(x.get(), 1.5, MPFR_RNDN);
  PyValue a = qv::new_mpf_value(std::move(x));
  PyValue b = PyValue::integer(3);
  for (auto _ : state) {
    auto sum = qv::mpf_binary(a, b, "+");
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MpfAddIntWorkdps25);

}  // namespace
