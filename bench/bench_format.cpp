// Number texts people read: significant figures (every shown number and tick
// label), the ".12g" rounding of every procedure output, explanation filling.
#include <benchmark/benchmark.h>

#include "explain/explain.h"
#include "json/read.h"
#include "num/sigfig.h"
#include "pyfmt/format.h"

namespace {

// The value is a mutable double so that the loop can hand it to DoNotOptimize by reference.
void BM_FormatSignificant6(benchmark::State& state) {
  double x = 1234567.891;
  for (auto _ : state) {
    // The compiler must assume x may have changed here, so it can't format once and reuse the text
    // in later passes.
    benchmark::DoNotOptimize(x);
    std::string text = qv::format_significant(6, x);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatSignificant6);

void BM_FormatValue12g(benchmark::State& state) {
  // In doubles this sum is 0.30000000000000004; twelve significant digits drop the tail, so the
  // text is 0.3.
  const qv::PyValue v = qv::PyValue::floating(0.1 + 0.2);
  for (auto _ : state) {
    qv::PyResult<std::string> text = qv::format_value(v, ".12g");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatValue12g);

void BM_FormatValuePadded(benchmark::State& state) {
  const qv::PyValue v = qv::PyValue::floating(-3.14159);
  for (auto _ : state) {
    // The spec fills with asterisks, aligns right to width 12, groups thousands and keeps three
    // decimals: -3.14159 becomes "-3.142", six characters, after six asterisks.
    qv::PyResult<std::string> text = qv::format_value(v, "*>12,.3f");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatValuePadded);

void BM_FillExplanation(benchmark::State& state) {
  // Parsed before the loop, so reading the JSON stays out of the timing.
  const qv::JsonValue values =
      qv::json_read(R"({"inputs":{"v":{"value":27.7778,"unit":"m/s"}},"outputs":{"d":{"value":113.4,"unit":"m"}}})")
          .value;
  for (auto _ : state) {
    std::optional<std::string> text = qv::fill_explanation("The vehicle requires {out:d} to stop from {in:v}.", values);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FillExplanation);

}  // namespace
