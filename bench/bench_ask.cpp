// The question box: building the ask index, answering a documented question,
// answering a question the generic reader reads (and solves), and one search
// keystroke. A generic reading should stay within about 2 ms and a keystroke
// within 0.5 ms so that the box keeps up with typing. The long questions are
// the texts a user may paste, at the length limit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask/index/index.h"
#include "ask/index/search.h"
#include "lib/registry.h"

namespace {

const qv::pack::Pack& pack() { return transport::model_accessor(); }

void BM_BuildAskIndex(benchmark::State& state) {
  for (auto _ : state) {
    qv::ask::AskIndex index = qv::ask::build_ask_index(pack());
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_BuildAskIndex)->Unit(benchmark::kMillisecond);

void answer(benchmark::State& state, const std::string& question) {
  benchmark::DoNotOptimize(qv::ask::answer_question(pack(), question));  // the shared index is built once
  for (auto _ : state) {
    qv::JsonValue record = qv::ask::answer_question(pack(), question);
    benchmark::DoNotOptimize(record);
  }
}

void BM_AnswerDocumentedQuestion(benchmark::State& state) {
  answer(state, "Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2.");
}
BENCHMARK(BM_AnswerDocumentedQuestion)->Unit(benchmark::kMicrosecond);

void BM_AnswerGenericReading(benchmark::State& state) {
  answer(state, "What is the braking distance of a car travelling at 100 km/h if it decelerates at 3.4 m/s^2?");
}
BENCHMARK(BM_AnswerGenericReading)->Unit(benchmark::kMicrosecond);

void BM_AnswerGenericReadingOfManyValues(benchmark::State& state) {
  answer(state,
         "What steering angle does a 1700 kg car with a 2.9 m wheelbase, the CG 1.3 m behind the front axle, front "
         "cornering stiffness 100 kN/rad and rear cornering stiffness 110 kN/rad need for a 200 m radius at 90 km/h?");
}
BENCHMARK(BM_AnswerGenericReadingOfManyValues)->Unit(benchmark::kMicrosecond);

// Generic readings of different questions in turn, as a user's edits ask
// them: nothing read of one question's tokens serves the next. The time is
// per question.
void BM_AnswerGenericReadingsInTurn(benchmark::State& state) {
  const std::vector<std::string> questions{
      "What is the braking distance of a car travelling at 100 km/h if it decelerates at 3.4 m/s^2?",
      "What is the braking distance of a car travelling at 90 km/h if it decelerates at 3.4 m/s^2?",
      "How long does a car at 80 km/h take to stop when it brakes at 4 m/s^2?",
      "A road carries 1200 veh/h at a mean speed of 60 km/h; what is the density?"};
  for (const std::string& question : questions) benchmark::DoNotOptimize(qv::ask::answer_question(pack(), question));
  std::size_t next = 0;
  for (auto _ : state) {
    qv::JsonValue record = qv::ask::answer_question(pack(), questions[next]);
    benchmark::DoNotOptimize(record);
    next = (next + 1) % questions.size();
  }
}
BENCHMARK(BM_AnswerGenericReadingsInTurn)->Unit(benchmark::kMicrosecond);

void BM_SearchKeystroke(benchmark::State& state) {
  benchmark::DoNotOptimize(qv::ask::search_capabilities(pack(), "braking dist", 60));
  for (auto _ : state) {
    std::string hits = qv::ask::search_capabilities(pack(), "braking dist", 60);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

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
  const std::string question = long_questions()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(qv::ask::answer_question(pack(), question));
}
BENCHMARK(BM_AnswerLongQuestion)->DenseRange(0, 4);

void BM_SearchLongQuestion(benchmark::State& state) {
  const std::string question = long_questions()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(qv::ask::search_capabilities(pack(), question, 10));
}
BENCHMARK(BM_SearchLongQuestion)->DenseRange(0, 4);

}  // namespace
