// Regular expressions and text methods: the cached compile that input
// coercion repeats, matching with character positions, sub and case mapping.
#include <benchmark/benchmark.h>

#include <string>

#include "py/str_methods.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"

namespace {

using qv::PyValue;

// Times five operations on text: a repeated compile, a full match, a split, a substitution and a
// lower-casing. Pattern, subject and replacement values are built before the timed loop, so an
// iteration covers little more than the operation and the release of its result. Results go to
// DoNotOptimize and are not checked.
void BM_CompileCached(benchmark::State& state) {
  (void)qv::re_compile("\\s*([A-Za-z0-9_]+)\\s*-\\s*([A-Za-z0-9_]+)\\s*(?::\\s*([0-9.eE+-]+))?\\s*");
  for (auto _ : state) {
    auto p = qv::re_compile("\\s*([A-Za-z0-9_]+)\\s*-\\s*([A-Za-z0-9_]+)\\s*(?::\\s*([0-9.eE+-]+))?\\s*");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_CompileCached);

void BM_FullmatchEdge(benchmark::State& state) {
  PyValue pattern = *qv::re_compile("\\s*(\\w+)\\s*-\\s*(\\w+)\\s*(?::\\s*([0-9.]+))?\\s*");
  // Ü takes two bytes in UTF-8, so from the second letter on, byte offsets and character positions
  // differ by one.
  PyValue subject = qv::new_str_value("Ünion_3 - Bahnhof : 12.5");
  for (auto _ : state) {
    auto m = qv::re_match(pattern, qv::MatchMode::Fullmatch, subject, 0);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_FullmatchEdge);

void BM_SplitEdgeList(benchmark::State& state) {
  PyValue pattern = *qv::re_compile("[;,]\\s*");
  std::string text;
  // Yields n0-n1, n1-n2 and so on up to n63-n64, each pair followed by a separator, so the text
  // ends with one.
  for (int i = 0; i < 64; ++i) {
    text.append("n").append(std::to_string(i)).append("-n").append(std::to_string(i + 1)).append(", ");
  }
  PyValue subject = qv::new_str_value(text);
  for (auto _ : state) {
    auto pieces = qv::re_split(pattern, subject, 0);
    benchmark::DoNotOptimize(pieces);
  }
}
BENCHMARK(BM_SplitEdgeList);

void BM_SubTemplate(benchmark::State& state) {
  PyValue pattern = *qv::re_compile("(\\d+)");
  PyValue repl = qv::new_str_value("<\\1>");
  // Four digit runs match; the last, which becomes <1>, stands behind the two-byte ß.
  PyValue subject = qv::new_str_value("x=12, y=345, z=6789, straße=1");
  for (auto _ : state) {
    auto out = qv::re_sub(pattern, repl, subject);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SubTemplate);

void BM_StrLower(benchmark::State& state) {
  for (auto _ : state) {
    auto out = qv::str_method("Braking Distance ÜBER Straße", "lower", {});
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_StrLower);

}  // namespace
