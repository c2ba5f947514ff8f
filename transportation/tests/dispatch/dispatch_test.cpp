/*
 * Checks how the dispatcher finds a row by its key and builds the argument list for the procedure.
 * Most tests copy a row of the real table and bind the copy to a recorder, so the model's input
 * order and defaults are used while the arguments are captured instead of computed with. The
 * recorder leaves them in thread-local state, which a test reads right after its dispatch_row
 * call, before another call overwrites it.
 */
#include "procedures/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "procedures/table.h"
#include "py/repr.h"

namespace transport {
namespace {

// What the recording procedure received in its latest call.
thread_local ProcedureArgs last_call;
// The count is not reset between tests, so a test compares it with an earlier reading instead of
// expecting a fixed number.
thread_local int calls = 0;

// Stands in for a procedure of any arity. It returns one named output, so the dispatcher has a
// valid result to pass on.
template <class... Params>
ValueResult record_arguments(Params... args) {
  ++calls;
  last_call = ProcedureArgs{std::move(args)...};
  return named({{"calls", PyValue::integer(calls)}});
}

// Maps every index to the same type, so that expanding it over 0, 1, 2 yields three PyValue
// parameters.
template <std::size_t>
using Param = PyValue;

// The binding takes the function as a template argument, so the parameter count must be fixed at
// compile time. A sequence of two indices binds record_arguments<PyValue, PyValue>.
template <std::size_t... I>
constexpr ProcedureBinding recorder_binding(std::index_sequence<I...>) {
  return bind_procedure<&record_arguments<Param<I>...>>();
}

// The model's row for `key`, bound to a recorder with one parameter per input.
template <std::size_t Arity>
ProcedureRow recording_row(std::string_view key) {
  const ProcedureRow* row = find_procedure_row(key);
  EXPECT_NE(row, nullptr) << key;
  EXPECT_EQ(row->inputs.size(), Arity) << key;
  // Only the copy is rebound; the table's own row keeps its procedure for the tests that dispatch
  // by key.
  ProcedureRow copy = *row;
  copy.procedure = recorder_binding(std::make_index_sequence<Arity>{});
  return copy;
}

// A top-level float is marked with an f, so 1.0 reads "1.0f " and the integer 1 reads "1 ". Floats
// inside a list carry no mark, and a space follows every argument, including the last.
std::string reprs_of_last_call() {
  std::string text;
  for (const PyValue& value : last_call) text += qv::value_repr(value) + (value.is(Kind::Float) ? "f " : " ");
  return text;
}

qv::NativeResult dispatch(std::string_view key, const NativeInputs& inputs) {
  qv::NativeResult result;
  native_dispatch(result, key, inputs);
  return result;
}

bool not_handled(const qv::NativeResult& result) { return std::holds_alternative<qv::NativeNotHandled>(result.state); }

// The inputs are the ones the braking distance needs, so the key alone has to account for the
// result. Lookup neither folds case nor trims spaces, and it does not accept part of a key.
TEST(Dispatch, KeysThatAreNotExactlyAKeyAreNotHandled) {
  const NativeInputs inputs{{"v", 20.0}, {"a", 5.0}};
  for (const char* key : {"Transport_braking_distance", "TRANSPORT_BRAKING_DISTANCE", " transport_braking_distance",
                          "transport_braking_distance ", "transport_braking", "braking_distance", ""}) {
    EXPECT_TRUE(not_handled(dispatch(key, inputs))) << key;
  }
}

TEST(Dispatch, KeysWithoutAProcedureFunctionAreNotHandled) {
  for (const ProcedureRow& row : procedure_table()) {
    if (row.procedure.call != nullptr) continue;
    EXPECT_TRUE(not_handled(dispatch(row.key, {}))) << row.key;
  }
}

// Four of the eight inputs are given; the other four come from the row's defaults and follow in
// the row's own order.
TEST(Dispatch, AbsentOptionalInputsReceiveTheirDefaults) {
  ProcedureRow row = recording_row<8>("transport_top_speed");
  qv::NativeResult result = dispatch_row(row, {{"m", 1200.0}, {"P", 60000.0}, {"C_D", 0.3}, {"A", 2.2}});
  ASSERT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
  EXPECT_EQ(reprs_of_last_call(), "1200.0f 60000.0f 0.3f 2.2f 1.2f 0.015f 0.0f 1.0f ");
}

// Defaults arrive as an integer, a bool, a string, None or a float, not all turned into floats.
// None for both f and a lets the stopping sight procedure tell an absent value from a zero one.
TEST(Dispatch, DefaultsKeepTheirKinds) {
  ProcedureRow fifo = recording_row<3>("transport_fifo_queue_simulation");
  (void)dispatch_row(fifo, {{"arrivals", qv::InputVector{0.0, 1.0}}, {"service", qv::InputVector{2.0}}});
  EXPECT_EQ(reprs_of_last_call(), "[0.0, 1.0] [2.0] 1 ");

  ProcedureRow skim = recording_row<3>("transport_travel_time_skim");
  (void)dispatch_row(skim, {{"roads", qv::InputEdges{}}, {"speeds", qv::InputVector{}}});
  EXPECT_EQ(reprs_of_last_call(), "[] [] False ");

  ProcedureRow traction = recording_row<7>("transport_traction_limited_acceleration");
  (void)dispatch_row(traction, {{"m", 1.0}, {"L", 2.0}, {"l_f", 1.0}, {"h", 0.5}, {"mu", 0.8}});
  EXPECT_EQ(reprs_of_last_call(), "1.0f 2.0f 1.0f 0.5f 0.8f 0.0f 'rear' ");

  ProcedureRow sight = recording_row<5>("transport_stopping_sight_distance");
  (void)dispatch_row(sight, {{"v", 20.0}, {"t_r", 2.5}});
  EXPECT_EQ(reprs_of_last_call(), "20.0f 2.5f None None 0.0f ");
}

// An edge without its optional third value becomes a pair, not a triple with None. The input
// colour is not in the row, so it does not appear among the arguments.
TEST(Dispatch, GivenInputsAreConvertedByTheirOwnKindAndExtrasIgnored) {
  ProcedureRow route = recording_row<5>("transport_fastest_route");
  qv::InputEdges roads{{"A", "B", std::nullopt}, {"B", "C", 2.5}};
  const NativeInputs inputs{{"roads", roads},
                                {"speeds", qv::InputVector{10.0, 20.0}},
                                {"origin", std::string("A")},
                                {"destination", std::string("C")},
                                {"directed", true},
                                {"colour", std::string("red")}};
  (void)dispatch_row(route, inputs);
  EXPECT_EQ(reprs_of_last_call(), "[('A', 'B'), ('B', 'C', 2.5)] [10.0, 20.0] 'A' 'C' True ");
  EXPECT_EQ(inputs.size(), 6u);

  // Not checked against what the procedure expects: an Int stays an Int.
  ProcedureRow braking = recording_row<2>("transport_braking_distance");
  (void)dispatch_row(braking, {{"v", std::int64_t{20}}, {"a", qv::InputMatrix{{1.0, 2.0}}}});
  EXPECT_EQ(reprs_of_last_call(), "20 [[1.0, 2.0]] ");
}

// A given G of 0.0 looks the same as the default would, so the second call with -0.02 shows that
// the given value is the one passed on.
TEST(Dispatch, OptionalInputGivenEqualToItsDefaultIsUsed) {
  ProcedureRow skid = recording_row<3>("transport_skid_speed");
  (void)dispatch_row(skid, {{"d", 30.0}, {"f", 0.7}, {"G", 0.0}});
  EXPECT_EQ(reprs_of_last_call(), "30.0f 0.7f 0.0f ");
  (void)dispatch_row(skid, {{"d", 30.0}, {"f", 0.7}, {"G", -0.02}});
  EXPECT_EQ(reprs_of_last_call(), "30.0f 0.7f -0.02f ");
}

// Names must match exactly: V does not stand in for v. The unchanged count shows that the missing
// input is found before the procedure is called.
TEST(Dispatch, MissingRequiredInputIsNotHandledAndNothingIsCalled) {
  ProcedureRow braking = recording_row<2>("transport_braking_distance");
  int before = calls;
  EXPECT_TRUE(not_handled(dispatch_row(braking, {{"v", 20.0}})));
  EXPECT_TRUE(not_handled(dispatch_row(braking, {{"a", 5.0}, {"V", 20.0}})));
  EXPECT_EQ(calls, before);
}

TEST(Dispatch, EachCallGetsItsOwnStrDefault) {
  ProcedureRow gravity_model = recording_row<5>("transport_gravity_model");
  const NativeInputs inputs{
      {"O", qv::InputVector{1.0}}, {"D", qv::InputVector{1.0}}, {"costs", qv::InputMatrix{{1.0}}}, {"beta", 0.1}};
  (void)dispatch_row(gravity_model, inputs);
  // Argument 4 is the input left out of the request. It is copied out here because the next call
  // replaces last_call.
  PyValue first = last_call[4];
  (void)dispatch_row(gravity_model, inputs);
  PyValue second = last_call[4];
  EXPECT_EQ(qv::str_view(first), "exponential");
  EXPECT_EQ(qv::str_view(second), "exponential");
  // Equal texts in different objects: the default string is made anew for each call, not shared
  // between them.
  EXPECT_NE(first.object(), second.object());
}

// The recorder's single output comes back as a record named calls, so the result took the same way
// out as a real procedure's.
TEST(Dispatch, TheProcedureResultGoesThroughTheOutcomeAdapter) {
  ProcedureRow braking = recording_row<2>("transport_braking_distance");
  qv::NativeResult result = dispatch_row(braking, {{"v", 20.0}, {"a", 5.0}});
  ASSERT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
  const qv::NativeOutputs& outputs = std::get<qv::NativeOutputs>(result.state);
  ASSERT_EQ(outputs.records.size(), 1u);
  EXPECT_EQ(outputs.records[0].name, "calls");
}

}  // namespace
}  // namespace transport
