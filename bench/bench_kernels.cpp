// The engine's float kernels next to the platform's libm on the same
// arguments: ns per call over a spread of 1024 arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "pymath/kernels.h"

namespace {

// The fixed seed gives an engine kernel and its libm counterpart the same arguments, so their
// times can be compared.
std::vector<double> arguments(double lo, double hi) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(lo, hi);
  std::vector<double> args(1024);
  for (double& a : args) a = dist(rng);
  return args;
}

template <class F>
void run_unary(benchmark::State& state, const std::vector<double>& args, F fn) {
  std::size_t i = 0;
  for (auto _ : state) {
    double r = fn(args[i]);
    benchmark::DoNotOptimize(r);
    // The mask wraps 1023 back to 0. It works because arguments() returns 1024 values, a power of
    // two; change both together.
    i = (i + 1) & 1023;
  }
}

const std::vector<double>& exp_args() {
  // These bounds keep the results finite and normal: exp(700) is about 1e304 and exp(-700) about
  // 1e-304.
  static const std::vector<double> args = arguments(-700.0, 700.0);
  return args;
}
const std::vector<double>& log_args() {
  // Positive arguments keep the logarithm finite, and the power benchmarks share them because a
  // fractional exponent needs a non-negative base for a real result.
  static const std::vector<double> args = arguments(1e-3, 1e6);
  return args;
}

void BM_FloatExp(benchmark::State& state) { run_unary(state, exp_args(), qv::float_exp); }
void BM_LibmExp(benchmark::State& state) { run_unary(state, exp_args(), [](double x) { return std::exp(x); }); }
void BM_FloatLog(benchmark::State& state) { run_unary(state, log_args(), qv::float_log); }
void BM_LibmLog(benchmark::State& state) { run_unary(state, log_args(), [](double x) { return std::log(x); }); }
void BM_FloatPow(benchmark::State& state) {
  // The lambda fixes the exponent, so the two-argument power fits run_unary's one-argument call.
  run_unary(state, log_args(), [](double x) { return qv::float_pow(x, 1.37); });
}
void BM_LibmPow(benchmark::State& state) {
  run_unary(state, log_args(), [](double x) { return std::pow(x, 1.37); });
}
BENCHMARK(BM_FloatExp);
BENCHMARK(BM_LibmExp);
BENCHMARK(BM_FloatLog);
BENCHMARK(BM_LibmLog);
BENCHMARK(BM_FloatPow);
BENCHMARK(BM_LibmPow);

}  // namespace
