// Symbolic algebra on short inputs that used to run for seconds or hours:
// nested roots printed, a multivariate polynomial power, dense polynomials
// read and integrated, derivatives along deep nestings of sin, tan and cos,
// a derivative of high order, a power of a trinomial expanded, and a sum
// built one term at a time.
#include <benchmark/benchmark.h>

#include <vector>

#include "py/arith.h"
#include "py/methods.h"
#include "py/power.h"
#include "py/repr.h"
#include "pysym/module.h"
#include "pysym/values.h"
#include "sym/poly.h"

namespace {

qv::PyValue S(const char* text) { return *qv::sym_call("S", std::vector<qv::PyValue>{qv::new_str_value(text)}); }
qv::PyValue call(const char* name, std::vector<qv::PyValue> args) { return *qv::sym_call(name, args); }
qv::PyValue method(const qv::PyValue& v, const char* name, std::vector<qv::PyValue> args = {}) {
  return *qv::call_method(v, name, args);
}

void BM_PrintNestedRoots(benchmark::State& state) {
  qv::PyValue e = S("x");
  for (int k = 0; k < state.range(0); ++k) e = call("sqrt", {*qv::py_add(e, qv::PyValue::integer(1))});
  for (auto _ : state) benchmark::DoNotOptimize(qv::value_repr(e));
}
BENCHMARK(BM_PrintNestedRoots)->Arg(24)->Arg(200);

void BM_MultivariatePolyPower(benchmark::State& state) {
  const qv::PyValue e = S("(x^2*y - 3/7*x*y^3 + 1)^12");
  const qv::PyValue x = S("x");
  for (auto _ : state) {
    qv::PyValue p = call("Poly", {e, x});
    benchmark::DoNotOptimize(qv::py_sub(p, p));
  }
}
BENCHMARK(BM_MultivariatePolyPower);

void BM_DensePolyAndIntegral(benchmark::State& state) {
  qv::RationalList coeffs;
  for (long k = 0; k <= state.range(0); ++k) coeffs.push_back(qv::Rational(k + 1));
  const qv::PyValue e = method(qv::poly_value(qv::poly_from_coeffs("x", std::move(coeffs))), "as_expr");
  const qv::PyValue x = S("x");
  for (auto _ : state) {
    benchmark::DoNotOptimize(call("Poly", {e, x}));
    benchmark::DoNotOptimize(method(e, "integrate", {x}));
  }
}
BENCHMARK(BM_DensePolyAndIntegral)->Arg(200)->Arg(400);

void BM_DiffOfNestedSines(benchmark::State& state) {
  qv::PyValue e = S("x");
  for (int k = 0; k < state.range(0); ++k) e = call("sin", {e});
  const qv::PyValue x = S("x");
  for (auto _ : state) benchmark::DoNotOptimize(call("diff", {e, x}));
}
BENCHMARK(BM_DiffOfNestedSines)->Arg(1000);

// tan and cos nested: each level's derivative holds the function of the
// level below, whose canonical forms used to be rebuilt at every level.
void diff_of_nesting(benchmark::State& state, const char* function) {
  qv::PyValue e = S("x");
  for (int k = 0; k < state.range(0); ++k) e = call(function, {e});
  const qv::PyValue x = S("x");
  for (auto _ : state) benchmark::DoNotOptimize(call("diff", {e, x}));
}
void BM_DiffOfNestedTan(benchmark::State& state) { diff_of_nesting(state, "tan"); }
void BM_DiffOfNestedCos(benchmark::State& state) { diff_of_nesting(state, "cos"); }
BENCHMARK(BM_DiffOfNestedTan)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffOfNestedCos)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RepeatedDiffOfTan(benchmark::State& state) {
  const qv::PyValue e = S("tan(x)");
  const qv::PyValue x = S("x");
  for (auto _ : state) benchmark::DoNotOptimize(call("diff", {e, x, qv::PyValue::integer(state.range(0))}));
}
BENCHMARK(BM_RepeatedDiffOfTan)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ExpandTrinomialPower(benchmark::State& state) {
  const qv::PyValue power = *qv::value_pow(S("x+y+z"), qv::PyValue::integer(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv::call_method(power, "expand", std::vector<qv::PyValue>{}));
}
BENCHMARK(BM_ExpandTrinomialPower)->Arg(57)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_SumBuiltTermByTerm(benchmark::State& state) {
  const qv::PyValue x = S("x");
  for (auto _ : state) {
    qv::PyValue sum = S("0");
    for (long k = 1; k <= state.range(0); ++k) sum = *qv::py_add(sum, *qv::value_pow(x, qv::PyValue::integer(k)));
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SumBuiltTermByTerm)->Arg(10000);

}  // namespace
