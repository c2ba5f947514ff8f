// One Compute end to end on the engine side: a JSON braking request read,
// its inputs converted, checked and solved, the response written as JSON.
// The model's runner is stood in for by the braking formulas so that the
// measurement is the pipeline's own cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "coerce/json_to_raw_input.h"
#include "engine/solve.h"
#include "figures/cache_key.h"
#include "json/read.h"

namespace {

double input_number(const qv::NativeInputView& inputs, std::string_view symbol) {
  double number = 0.0;
  inputs.for_each([&](std::string_view name, const qv::InputValue& value) {
    if (name == symbol) number = std::get<double>(value);
  });
  return number;
}

// Takes the inputs as the solve pipeline lays them out, so the benchmark
// times the pipeline and not a conversion to a map.
void braking_runner(qv::NativeResult& result, std::string_view key, const qv::NativeInputView& inputs) {
  if (key != "transport_braking_distance") return;
  const double v = input_number(inputs, "v");
  const double a = input_number(inputs, "a");
  result = qv::NativeResult::outputs(
      {{"d", qv::JsonValue::from_double(v * v / (2 * a))}, {"t", qv::JsonValue::from_double(v / a)}}, 0.0);
}

const qv::pack::Pack& braking_pack() {
  static const qv::pack::Pack pack = [] {
    qv::TextResult<qv::pack::Pack> loaded = qv::pack::load_pack();
    if (!loaded) std::abort();
    qv::pack::Pack pack = std::move(loaded).value();
    pack.native_runner = &braking_runner;
    return pack;
  }();
  return pack;
}

constexpr std::string_view kRequest =
    R"({"key":"transport_braking_distance","inputs":{"v":"100 km/h","a":"3.4 m/s^2"},"target":null})";

void BM_SolveBrakingRequest(benchmark::State& state) {
  const qv::pack::Pack& pack = braking_pack();
  for (auto _ : state) {
    qv::JsonReadResult request = qv::json_read(kRequest);
    std::vector<qv::NamedInput> inputs;
    for (const auto& [name, value] : *request.value.find("inputs")->as_object()) {
      inputs.emplace_back(name, qv::json_to_raw_input(value));
    }
    qv::SolveResponse response = qv::solve(pack, *request.value.find("key")->as_string(), inputs);
    std::string json = qv::solve_response_json(response);
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_SolveBrakingRequest);

void BM_SolveOnly(benchmark::State& state) {
  const qv::pack::Pack& pack = braking_pack();
  const std::vector<qv::NamedInput> inputs = {{"v", qv::raw_text("100 km/h")}, {"a", qv::raw_text("3.4 m/s^2")}};
  for (auto _ : state) {
    qv::SolveResponse response = qv::solve(pack, "transport_braking_distance", inputs);
    benchmark::DoNotOptimize(response);
  }
}
BENCHMARK(BM_SolveOnly);

void BM_RequestCacheKey(benchmark::State& state) {
  const qv::JsonValue request = qv::json_read(kRequest).value;
  for (auto _ : state) {
    std::string key = qv::request_cache_key(request);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_RequestCacheKey);

}  // namespace
