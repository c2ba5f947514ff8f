// The procedure framework's per-call costs: the shared checks, output
// rounding, and a whole dispatch from typed inputs to output records.
#include <benchmark/benchmark.h>

#include "procedures/checks.h"
#include "procedures/dispatch.h"
#include "procedures/rounding.h"
#include "procedures/table.h"
#include "py/arith.h"

namespace {

using transport::PyValue;
using transport::ValueResult;

void BM_CheckPositiveTwoInputs(benchmark::State& state) {
  const PyValue v = PyValue::floating(27.7778);
  const PyValue a = PyValue::floating(3.4);
  // The name and value list is built inside the loop, so its construction is part of the measured
  // cost.
  for (auto _ : state) benchmark::DoNotOptimize(transport::check_positive({{"v", v}, {"a", a}}));
}
BENCHMARK(BM_CheckPositiveTwoInputs);

void BM_RoundResult(benchmark::State& state) {
  double x = 113.4714960061;
  for (auto _ : state) {
    benchmark::DoNotOptimize(transport::round_result(PyValue::floating(x)));
    // Moves the ninth decimal by one, which is the twelfth significant digit of 113.4714960061, so
    // successive passes round different values.
    x += 1e-9;
  }
}
BENCHMARK(BM_RoundResult);

// Braking distance in the shared shape, standing in for a bound procedure.
ValueResult braking_distance(PyValue v, PyValue a) {
  // The check comes before the arithmetic, so a zero a is meant to be caught before it reaches the
  // divisions below.
  PROC_CHECK(transport::check_positive({{"v", v}, {"a", a}}));
  PROC_TRY(PyValue v_squared, qv::py_mul(v, v));
  PROC_TRY(PyValue two_a, qv::py_mul(PyValue::integer(2), a));
  PROC_TRY(PyValue d_raw, qv::py_div(v_squared, two_a));
  PROC_TRY(PyValue d, transport::round_result(d_raw));
  // Computed from the inputs and not from the rounded d, so rounding doesn't carry over: 27.7778 /
  // 3.4 gives about 8.16994.
  PROC_TRY(PyValue t_raw, qv::py_div(v, a));
  PROC_TRY(PyValue t, transport::round_result(t_raw));
  return transport::outputs({{"d", d}, {"t", t}});
}

void BM_DispatchBrakingDistance(benchmark::State& state) {
  // The row is held by value, so setting its procedure on the next line leaves the table's own
  // entry alone. The key must exist in the table, because the lookup result is dereferenced
  // directly.
  transport::ProcedureRow row = *transport::find_procedure_row("transport_braking_distance");
  row.procedure = transport::bind_procedure<braking_distance>();
  const transport::NativeInputs inputs{{"v", 27.7778}, {"a", 3.4}};
  for (auto _ : state) benchmark::DoNotOptimize(transport::dispatch_row(row, inputs));
}
BENCHMARK(BM_DispatchBrakingDistance);

void BM_FindProcedureRow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(transport::find_procedure_row("transport_yellow_change_interval"));
}
BENCHMARK(BM_FindProcedureRow);

}  // namespace
