// Reading questions at the length limit: the long and many-word texts that a
// user may paste, answered and searched against the registered model.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ask/answer.h"
#include "ask/search.h"
#include "lib/registry.h"

namespace {

std::vector<std::string> long_questions() {
  std::string speeds = "Braking distance with";
  while (speeds.size() < 1990) speeds += " speed = 1 km/h and";
  std::string words;
  for (int k = 0; k < 400; ++k) words += k % 2 ? "= " : "v ";
  std::string marks = "Braking distance";
  for (int k = 0; k < 900; ++k) marks += "\u0301";
  return {std::string(2000, '9'), words, speeds, marks,
          "Braking distance with speed = " + std::string(1900, '1') + " km/h and deceleration = 3.4 m/s^2."};
}

void BM_AnswerLongQuestion(benchmark::State& state) {
  const qv::pack::Pack& pack = transport::model_accessor();
  const std::string question = long_questions()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(qv::ask::answer_question(pack, question));
}
BENCHMARK(BM_AnswerLongQuestion)->DenseRange(0, 4);

void BM_SearchLongQuestion(benchmark::State& state) {
  const qv::pack::Pack& pack = transport::model_accessor();
  const std::string question = long_questions()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(qv::ask::search_capabilities(pack, question, 10));
}
BENCHMARK(BM_SearchLongQuestion)->DenseRange(0, 4);

}  // namespace
