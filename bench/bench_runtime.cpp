// Hot paths of the value runtime: copying, releasing, truth and text forms of values.
#include <benchmark/benchmark.h>

#include <string>

#include "py/repr.h"
#include "py/value.h"

namespace {

using qv::PyValue;

void BM_CloneReleaseFloat(benchmark::State& state) {
  PyValue v = PyValue::floating(1.5);
  for (auto _ : state) {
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

void BM_ReprFloat(benchmark::State& state) { repr_of(state, PyValue::floating(0.1 + 0.2)); }
void BM_ReprInt(benchmark::State& state) { repr_of(state, PyValue::integer(-1234567890123)); }
BENCHMARK(BM_ReprFloat);
BENCHMARK(BM_ReprInt);

}  // namespace
