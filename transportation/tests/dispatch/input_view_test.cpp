// The solve pipeline hands native_dispatch its inputs in place, as a view;
// tests and tools hand it a map. Both must give the same outputs, messages
// and work steps, for good inputs and for unknown, missing, wrong-kind and
// extreme ones alike.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "../support/solve_cases.h"
#include "json/write.h"
#include "native/native.h"
#include "procedures/dispatch.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

// One dispatch: the result in a comparable text, and the work steps it took.
struct Dispatched {
  std::string shown;
  std::uint64_t steps;
};

std::string shown(const qv::NativeResult& result) {
  if (const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state)) {
    std::string text = "check " + std::to_string(std::bit_cast<std::uint64_t>(outputs->check)) + ":";
    for (const qv::OutputRecord& record : outputs->records) {
      text += " " + record.name + "=" + qv::json_write(record.value);
      if (std::optional<double> number = record.value.as_double()) {
        text += "#" + std::to_string(std::bit_cast<std::uint64_t>(*number));  // every bit, not the shown digits
      }
    }
    return text;
  }
  if (const auto* message = std::get_if<qv::NativeMessage>(&result.state)) return "message: " + message->text;
  return "not handled";
}

Dispatched dispatch_counted(std::string_view key, const qv::NativeInputView& inputs) {
  qv::NativeResult result;
  const std::uint64_t before = qv::work_steps();
  native_dispatch(result, key, inputs);
  return {shown(result), qv::work_steps() - before};
}

// The map's entries as the solve pipeline lays them out: in symbol order, in place.
std::vector<qv::NativeInput> laid_out(const NativeInputs& inputs) {
  std::vector<qv::NativeInput> entries;
  for (const auto& [symbol, value] : inputs) entries.push_back({symbol, &value});
  return entries;
}

void expect_same_on_both_paths(std::string_view key, const NativeInputs& inputs, const std::string& variant) {
  SCOPED_TRACE(std::string(key) + " " + variant);
  const std::vector<qv::NativeInput> entries = laid_out(inputs);
  const Dispatched on_view = dispatch_counted(key, qv::NativeInputView(std::span<const qv::NativeInput>(entries)));
  const Dispatched on_map = dispatch_counted(key, inputs);
  EXPECT_EQ(on_view.shown, on_map.shown);
  EXPECT_EQ(on_view.steps, on_map.steps);
}

// Each worked example's typed inputs, as the solve pipeline handed them to
// the model's runner.
thread_local std::vector<std::pair<std::string, NativeInputs>> handed;

void recording_dispatch(qv::NativeResult& result, std::string_view key, const qv::NativeInputView& inputs) {
  handed.emplace_back(std::string(key), inputs.to_map());
  native_dispatch(result, key, inputs);
}

const std::vector<std::pair<std::string, NativeInputs>>& worked_example_inputs() {
  static const std::vector<std::pair<std::string, NativeInputs>> inputs = [] {
    qv::pack::Pack pack = model_accessor();
    pack.native_runner = &recording_dispatch;
    handed.clear();
    for (const qv::pack::Procedure& procedure : pack.procedures) {
      if (!procedure.native) continue;
      const qv::SolveResponse response =
          qv::solve(pack, procedure.key, structured_example_inputs(procedure.structured_example));
      EXPECT_EQ(response.outcome, "SOLVED") << procedure.key << ": " << response.message;
    }
    return std::move(handed);
  }();
  return inputs;
}

TEST(DispatchInputView, EveryWorkedExampleReachesTheRunner) {
  std::size_t native = 0;
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) native += procedure.native ? 1 : 0;
  EXPECT_EQ(worked_example_inputs().size(), native);
  EXPECT_GT(native, 0u);
}

TEST(DispatchInputView, ViewAndMapAgreeOnEveryWorkedExample) {
  for (const auto& [key, inputs] : worked_example_inputs()) expect_same_on_both_paths(key, inputs, "as solved");
}

// Inputs the solve pipeline would refuse before the runner, handed to the
// dispatcher directly: both paths must still agree.
TEST(DispatchInputView, ViewAndMapAgreeOnUnknownMissingAndWrongKindInputs) {
  for (const auto& [key, inputs] : worked_example_inputs()) {
    ASSERT_FALSE(inputs.empty()) << key;
    NativeInputs unknown = inputs;
    unknown.emplace("zz_not_an_input", 1.0);
    unknown.emplace("", qv::InputValue(std::string("text")));
    expect_same_on_both_paths(key, unknown, "with unknown inputs");

    for (auto dropped = inputs.begin(); dropped != inputs.end(); ++dropped) {
      NativeInputs missing = inputs;
      missing.erase(dropped->first);
      expect_same_on_both_paths(key, missing, "without " + dropped->first);
    }

    for (const auto& [symbol, value] : inputs) {
      NativeInputs wrong = inputs;
      const bool number = std::holds_alternative<double>(value);
      wrong[symbol] = number ? qv::InputValue(std::string("fast")) : qv::InputValue(2.5);
      expect_same_on_both_paths(key, wrong, symbol + " of the wrong kind");
    }
  }
}

// The message that blames an input of extreme size reads the given inputs
// as the arguments were matched.
TEST(DispatchInputView, ViewAndMapAgreeOnInputsOfExtremeSize) {
  const NativeInputs extreme{{"v", 1e200}, {"a", 1e-200}};
  expect_same_on_both_paths("transport_braking_distance", extreme, "extreme");
  const std::vector<qv::NativeInput> entries = laid_out(extreme);
  EXPECT_EQ(dispatch_counted("transport_braking_distance", std::span<const qv::NativeInput>(entries)).shown,
            "message: the result is too large for these inputs: use a smaller v or a larger a");
}

TEST(DispatchInputView, AnEmptyViewIsMissingEveryRequiredInput) {
  expect_same_on_both_paths("transport_braking_distance", {}, "empty");
  EXPECT_EQ(dispatch_counted("transport_braking_distance", std::span<const qv::NativeInput>()).shown, "not handled");
}

// Unit texts are read once per thread and remembered: asked again, on any
// thread and after other texts pushed them out, the SI values are the same
// to the bit and the refusals to the letter.
std::vector<std::string> braking_for_speeds() {
  const char* const speeds[] = {"100 km/h", "100 km/hh", "100 kg", "62 mi/h", "30 m/s", "5 ft/s", "1 km/s",
                                "100 km/h", "3 m/min", "4 mm/s", "9 in/s", "100 kg", "100 km/hh", "100 km/h"};
  std::vector<std::string> answers;
  for (const char* speed : speeds) {
    const qv::SolveResponse response =
        qv::solve(model_accessor(), "transport_braking_distance", request({{"v", speed}, {"a", "3.4 m/s^2"}}));
    std::string answer = std::string(speed) + ": " + response.outcome + " " + response.message;
    for (const qv::SiValue& si : response.si) {
      answer += " " + si.symbol + "=" + std::to_string(std::bit_cast<std::uint64_t>(si.value));
    }
    answers.push_back(answer);
  }
  return answers;
}

TEST(DispatchInputView, RepeatedUnitTextsSolveAlikeOnTwoThreads) {
  const std::vector<std::string> first = braking_for_speeds();
  EXPECT_EQ(first[0], first[7]);
  EXPECT_EQ(first[1], first[12]);
  EXPECT_EQ(first[2], first[11]);
  EXPECT_EQ(first[1],
            "100 km/hh: INVALID_INPUT cannot read v='100 km/hh': give a number and a unit of speed (e.g. '3 m/s').");
  EXPECT_EQ(first[2], "100 kg: INVALID_INPUT v is a speed: its unit must be like m/s, not 'kg'.");
  auto again = [&first] {
    for (int round = 0; round < 3; ++round) EXPECT_EQ(braking_for_speeds(), first);
  };
  std::thread one(again);
  std::thread two(again);
  one.join();
  two.join();
}

}  // namespace
}  // namespace transport::testing
