/*
 * Dispatches into results that already hold an answer, once for each kind of new answer: outputs,
 * a refusal and not handled.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "json/write.h"
#include "procedures/dispatch.h"

namespace transport {
namespace {

// The solve pipeline may hand native_dispatch a result that still holds an
// earlier answer: nothing of it may survive into the new one.
TEST(ReusedResult, EachDispatchReplacesWhatTheResultHeld) {
  const NativeInputs braking{{"v", 27.7778}, {"a", 3.4}};
  qv::NativeResult stale_outputs;
  // The leftovers are chosen to show: the infinite check value differs from the 0.0 of a good
  // answer, and the record "old" would change the count or the first name.
  stale_outputs.state = qv::NativeOutputs{{{"old", qv::JsonValue::from_int(1)}},
                                          std::numeric_limits<double>::infinity()};
  const qv::NativeResult stale_message = qv::NativeResult::message("earlier refusal");

  for (const qv::NativeResult& stale : {stale_outputs, stale_message}) {
    qv::NativeResult result = stale;
    native_dispatch(result, "transport_braking_distance", braking);
    const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
    ASSERT_NE(outputs, nullptr);
    EXPECT_EQ(outputs->check, 0.0);
    ASSERT_EQ(outputs->records.size(), 2u);
    EXPECT_EQ(outputs->records[0].name, "d");
    // The distance agrees with v squared over 2a: 27.7778 squared is about 771.606, and divided by
    // 6.8 gives 113.4715.
    EXPECT_EQ(qv::json_write(outputs->records[0].value), "113.471496006");

    // The stale state is put back before each dispatch, since the previous one has already
    // replaced it.
    result = stale;
    native_dispatch(result, "transport_braking_distance", {{"v", 0.0}, {"a", 3.4}});
    ASSERT_TRUE(std::holds_alternative<qv::NativeMessage>(result.state));
    EXPECT_EQ(std::get<qv::NativeMessage>(result.state).text, "v must be positive");

    result = stale;
    native_dispatch(result, "transport_no_such_procedure", braking);
    EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
  }
}

}  // namespace
}  // namespace transport
