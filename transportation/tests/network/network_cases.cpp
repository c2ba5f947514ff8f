#include "network_cases.h"

#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "json/write.h"
#include "py/work_limit.h"

namespace transport::testing {

qv::InputEdges edges(std::string_view text) {
  qv::InputEdges result;
  std::stringstream items{std::string(text)};
  std::string item;
  while (std::getline(items, item, ',')) {
    std::stringstream parts(item);
    std::string pair;
    std::string weight;
    parts >> pair >> weight;
    const std::size_t dash = pair.find('-');
    qv::InputEdge edge{pair.substr(0, dash), pair.substr(dash + 1), std::nullopt};
    if (!weight.empty()) edge.weight = std::stod(weight);
    result.push_back(std::move(edge));
  }
  return result;
}

void expect_case(std::string_view key, const NetworkCase& c) {
  SCOPED_TRACE(std::string(key) + ": " + c.label);
  const std::uint64_t steps_before = qv::work_steps();
  qv::NativeResult result;
  native_dispatch(result, key, c.inputs);
  const std::uint64_t steps = qv::work_steps() - steps_before;
  if (c.message) {
    const auto* message = std::get_if<qv::NativeMessage>(&result.state);
    ASSERT_NE(message, nullptr) << "expected the message: " << *c.message;
    EXPECT_EQ(message->text, *c.message);
    return;
  }
  const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
  ASSERT_NE(outputs, nullptr) << (std::holds_alternative<qv::NativeMessage>(result.state)
                                      ? std::get<qv::NativeMessage>(result.state).text
                                      : std::string("not handled"));
  ASSERT_EQ(outputs->records.size(), c.outputs.size());
  for (std::size_t i = 0; i < c.outputs.size(); ++i) {
    EXPECT_EQ(outputs->records[i].name, c.outputs[i].first);
    EXPECT_EQ(qv::json_write(outputs->records[i].value), c.outputs[i].second) << c.outputs[i].first;
  }
  if (c.work_steps) {
    EXPECT_EQ(steps, *c.work_steps);
  }
}

}  // namespace transport::testing
