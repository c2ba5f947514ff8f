/*
 * Runs two small procedures through the real dispatch path, from named inputs to the outputs or
 * message a caller sees. Each test copies a table row, binds one of the local procedures to the
 * copy, dispatches it and compares the result as one line of text. The procedures follow a fixed
 * pattern: check the inputs, calculate with the Python-like arithmetic, round at the end, and
 * return on the first error.
 */
#include <gtest/gtest.h>

#include "json/write.h"
#include "procedures/checks.h"
#include "procedures/dispatch.h"
#include "procedures/rounding.h"
#include "procedures/table.h"
#include "py/arith.h"
#include "py/compare.h"
#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Procedures written in the shared shape, bound to copies of their rows;
// expected values from Python: float(format(x, ".12g")).
ValueResult braking_distance(PyValue v, PyValue a) {
  // The checks come before the arithmetic, so the division by a below cannot meet a zero.
  PROC_CHECK(check_positive({{"v", v}, {"a", a}}));
  PROC_TRY(PyValue v_squared, qv::py_mul(v, v));
  PROC_TRY(PyValue two_a, qv::py_mul(I(2), a));
  PROC_TRY(PyValue d_raw, qv::py_div(v_squared, two_a));
  PROC_TRY(PyValue d, round_result(d_raw));
  // The time is worked out from v and a, not from the rounded distance, so rounding in one output
  // does not leak into the other. For 27.7778 and 3.4 this gives 8.16994117647.
  PROC_TRY(PyValue t_raw, qv::py_div(v, a));
  PROC_TRY(PyValue t, round_result(t_raw));
  return outputs({{"d", d}, {"t", t}});
}

// The distance is (v2^2 - v1^2) / (2 a). With 11.1111, 27.7778 and 1.2 that is (771.606 - 123.457)
// / 2.4 = 270.062.
ValueResult acceleration_distance(PyValue v1, PyValue v2, PyValue a) {
  // The initial speed may be zero, a start from rest, so it has its own check. Running it first
  // also fixes which input is named when v1 and v2 are both wrong.
  PROC_CHECK(check_non_negative({{"v1", v1}}));
  PROC_CHECK(check_positive({{"v2", v2}, {"a", a}}));
  // The comparison can itself fail, for instance at the work limit, so its result is unwrapped
  // before require() sees a plain bool.
  PROC_TRY(bool faster, qv::value_lt(v1, v2));
  PROC_CHECK(require(faster, "the final speed must exceed the initial speed"));
  PROC_TRY(PyValue v2_squared, qv::py_mul(v2, v2));
  PROC_TRY(PyValue v1_squared, qv::py_mul(v1, v1));
  PROC_TRY(PyValue difference, qv::py_sub(v2_squared, v1_squared));
  PROC_TRY(PyValue two_a, qv::py_mul(I(2), a));
  PROC_TRY(PyValue d_raw, qv::py_div(difference, two_a));
  PROC_TRY(PyValue d, round_result(d_raw));
  PROC_TRY(PyValue gain, qv::py_sub(v2, v1));
  PROC_TRY(PyValue t_raw, qv::py_div(gain, a));
  PROC_TRY(PyValue t, round_result(t_raw));
  return outputs({{"d", d}, {"t", t}});
}

template <class Binding>
ProcedureRow bound_row(std::string_view key, Binding binding) {
  // The row is copied, so rebinding it leaves the shared table untouched. The lookup result is
  // dereferenced without a test: the key must exist in the table.
  ProcedureRow row = *find_procedure_row(key);
  row.procedure = binding;
  return row;
}

// Takes the alternatives of the result in turn; std::get at the end relies on the first two having
// been ruled out. std::to_string prints the check figure with six decimals, which is why the
// expected lines read 0.000000.
std::string shown(const qv::NativeResult& result) {
  if (const auto* message = std::get_if<qv::NativeMessage>(&result.state)) return "message: " + message->text;
  if (std::holds_alternative<qv::NativeNotHandled>(result.state)) return "not handled";
  const auto& outputs = std::get<qv::NativeOutputs>(result.state);
  std::string text = "check " + std::to_string(outputs.check) + ":";
  for (const qv::OutputRecord& record : outputs.records) text += " " + record.name + "=" + qv::json_write(record.value);
  return text;
}

TEST(ProcedureShape, BrakingDistanceFromRequestToResult) {
  ProcedureRow row = bound_row("transport_braking_distance", bind_procedure<braking_distance>());
  EXPECT_EQ(shown(dispatch_row(row, {{"v", 27.7778}, {"a", 3.4}})), "check 0.000000: d=113.471496006 t=8.16994117647");
  EXPECT_EQ(shown(dispatch_row(row, {{"v", 0.0}, {"a", 3.4}})), "message: v must be positive");
  EXPECT_EQ(shown(dispatch_row(row, {{"v", -1.0}, {"a", -1.0}})), "message: v must be positive");
  EXPECT_EQ(shown(dispatch_row(row, {{"v", 20.0}, {"a", qv::InputVector{1.0}}})), "message: a must be a finite number");
}

// An overflowing result would show as null: it must never pass as solved.
TEST(ProcedureShape, NonFiniteResultIsRefusedNamingTheInputs) {
  ProcedureRow row = bound_row("transport_braking_distance", bind_procedure<braking_distance>());
  // v * v and v / a would both be 1e400, beyond the largest double of about 1.8e308. The advice
  // names v as the input to lower and a as the one to raise.
  EXPECT_EQ(shown(dispatch_row(row, {{"v", 1e200}, {"a", 1e-200}})),
            "message: the result is too large for these inputs: use a smaller v or a larger a");
}

TEST(ProcedureShape, DomainRuleAfterTheNamedChecks) {
  ProcedureRow row = bound_row("transport_acceleration_distance", bind_procedure<acceleration_distance>());
  EXPECT_EQ(shown(dispatch_row(row, {{"v1", 11.1111}, {"v2", 27.7778}, {"a", 1.2}})),
            "check 0.000000: d=270.062345679 t=13.8889166667");
  EXPECT_EQ(shown(dispatch_row(row, {{"v1", 30.0}, {"v2", 20.0}, {"a", 1.2}})),
            "message: the final speed must exceed the initial speed");
  // v2 = 0 would be refused too, but the check on v1 runs first.
  EXPECT_EQ(shown(dispatch_row(row, {{"v1", -1.0}, {"v2", 0.0}, {"a", 1.2}})), "message: v1 must not be negative");
}

// These inputs are valid and would give d = 40 and t = 4. Running out of steps is reported as "not
// handled", not as a message, so it cannot be mistaken for a refusal of the inputs.
TEST(ProcedureShape, WorkLimitInsideAProcedureIsNotHandled) {
  ProcedureRow row = bound_row("transport_braking_distance", bind_procedure<braking_distance>());
  NoStepsLeft limit;
  EXPECT_EQ(shown(dispatch_row(row, {{"v", 20.0}, {"a", 5.0}})), "not handled");
}

}  // namespace
}  // namespace transport
