// Hot paths of the value runtime: copying, releasing, truth and text forms of
// values, and the arithmetic and comparison operators.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "py/arith.h"
#include "py/compare.h"
#include "py/repr.h"
#include "py/value.h"

namespace {

using qv::PyValue;

// Times single operations on runtime values: clone with release, truth, repr, addition,
// multiplication, less-than and sorting. Operands are built once before the timed loop, and each
// result passes through DoNotOptimize so that the compiler cannot drop the work. The truth, repr
// and operator benchmarks only choose operands and leave the loop to a shared helper, so their
// figures differ by operand and operation, not by loop code.
void BM_CloneReleaseFloat(benchmark::State& state) {
  PyValue v = PyValue::floating(1.5);
  for (auto _ : state) {
    // The copy is destroyed at the end of each iteration, inside the timed loop, so the figure
    // covers the clone and the release together.
    PyValue copy = qv::value_clone(v);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CloneReleaseFloat);

void BM_CloneReleaseList(benchmark::State& state) {
  PyValue v = qv::new_list_value({PyValue::integer(1), PyValue::floating(2.0)});
  for (auto _ : state) {
    PyValue copy = qv::value_clone(v);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CloneReleaseList);

void truth_of(benchmark::State& state, const PyValue& v) {
  for (auto _ : state) {
    bool t = qv::py_truth(v);
    benchmark::DoNotOptimize(t);
  }
}

void BM_TruthNone(benchmark::State& state) { truth_of(state, PyValue::none()); }
void BM_TruthBool(benchmark::State& state) { truth_of(state, PyValue::boolean(true)); }
void BM_TruthInt(benchmark::State& state) { truth_of(state, PyValue::integer(7)); }
void BM_TruthFloat(benchmark::State& state) { truth_of(state, PyValue::floating(0.5)); }
// The real part is zero, so the imaginary part has to be looked at before the truth is known.
void BM_TruthComplex(benchmark::State& state) { truth_of(state, PyValue::complex(0.0, 1.0)); }
BENCHMARK(BM_TruthNone);
BENCHMARK(BM_TruthBool);
BENCHMARK(BM_TruthInt);
BENCHMARK(BM_TruthFloat);
BENCHMARK(BM_TruthComplex);

void repr_of(benchmark::State& state, const PyValue& v) {
  for (auto _ : state) {
    std::string text = qv::value_repr(v);
    benchmark::DoNotOptimize(text);
  }
}

// The sum is the double 0.30000000000000004, which needs 17 significant digits to read back
// exactly, so this is a long case for float text.
void BM_ReprFloat(benchmark::State& state) { repr_of(state, PyValue::floating(0.1 + 0.2)); }
void BM_ReprInt(benchmark::State& state) { repr_of(state, PyValue::integer(-1234567890123)); }
BENCHMARK(BM_ReprFloat);
BENCHMARK(BM_ReprInt);

// Operators: each binary operator also counts one work step. Lambdas keep the
// call inline, as at the procedures' call sites.
template <class Op>
void binary_op(benchmark::State& state, PyValue a, PyValue b, Op op) {
  for (auto _ : state) {
    // Passing the operands as well makes the compiler assume they may have changed; otherwise it
    // could compute the result once from the known constants and reuse it.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    auto r = op(a, b);
    benchmark::DoNotOptimize(r);
  }
}

// Each lambda has a type of its own, so binary_op is instantiated per operator and calls it
// directly; a function pointer would give all operators one shared type.
constexpr auto add = [](const PyValue& x, const PyValue& y) { return qv::py_add(x, y); };
constexpr auto mul = [](const PyValue& x, const PyValue& y) { return qv::py_mul(x, y); };
constexpr auto less = [](const PyValue& x, const PyValue& y) { return qv::value_lt(x, y); };

void BM_FloatAdd(benchmark::State& state) {
  binary_op(state, PyValue::floating(1.25), PyValue::floating(2.5), add);
}
void BM_FloatMul(benchmark::State& state) {
  binary_op(state, PyValue::floating(1.25), PyValue::floating(2.5), mul);
}
void BM_IntAddSmall(benchmark::State& state) {
  binary_op(state, PyValue::integer(123456), PyValue::integer(654321), add);
}
// The sum leaves the 64-bit range and becomes a BigInt.
void BM_IntAddCrossing2Pow63(benchmark::State& state) {
  binary_op(state, PyValue::integer(INT64_MAX), PyValue::integer(1), add);
}
void BM_FloatLess(benchmark::State& state) {
  binary_op(state, PyValue::floating(1.25), PyValue::floating(2.5), less);
}
BENCHMARK(BM_FloatAdd);
BENCHMARK(BM_FloatMul);
BENCHMARK(BM_IntAddSmall);
BENCHMARK(BM_IntAddCrossing2Pow63);
BENCHMARK(BM_FloatLess);

void BM_SortedFloats1000(benchmark::State& state) {
  std::vector<double> values(1000);
  // The fixed start value gives the same 1000 numbers in every run, which keeps timings
  // comparable.
  std::uint64_t seed = 12345;
  for (double& v : values) {
    // Unsigned arithmetic wraps modulo 2^64, which this linear congruential step relies on.
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The shift keeps the upper 53 bits, which a double holds exactly; scaling by 2^-53 puts the
    // value in [0, 1).
    v = static_cast<double>(seed >> 11) * 0x1p-53;
  }
  PyValue list = qv::new_float_list_value(values);
  for (auto _ : state) {
    // Every iteration passes the same list, so the input stays unsorted only as long as the call
    // leaves its argument unchanged.
    auto sorted = qv::sorted_values(list, false);
    benchmark::DoNotOptimize(sorted);
  }
}
BENCHMARK(BM_SortedFloats1000);

}  // namespace
