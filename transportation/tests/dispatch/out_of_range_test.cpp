// Arithmetic that ran out of the double range, seen from the dispatcher: a
// procedure stand-in fails or answers in a planned way, and the inputs decide
// whether the user is told which input to change or an engine defect stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "procedures/dispatch.h"
#include "procedures/table.h"
#include "py/arith.h"
#include "py/containers.h"
#include "py/work_limit.h"

namespace transport {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

thread_local std::optional<ValueResult> planned;

// Both arguments are ignored, so the inputs influence an answer only through the dispatcher's own
// search for extreme values. The plan must be set before the call, because dereferencing an empty
// optional is undefined.
ValueResult planned_result(PyValue, PyValue) { return *planned; }

ProcedureInput required_input(std::string_view symbol) {
  ProcedureInput input;
  input.symbol = symbol;
  return input;
}

// Both inputs are required, so each case has to supply both symbols. The order given here is also
// the order in which a message names them, as in "v and a are too small".
ProcedureRow row_with(std::string_view first, std::string_view second) {
  return ProcedureRow{"transport_test", "test", bind_procedure<&planned_result>(),
                      {required_input(first), required_input(second)}};
}

// A successful result with the single output d, for cases where the procedure itself reports no
// error and the dispatcher has to judge the value.
ValueResult output_d(PyValue d) { return outputs({{"d", std::move(d)}}); }

// What the runner answered, as one text: "message: ...", "not handled" or "outputs".
std::string answer(const ValueResult& result, const ProcedureRow& row, const NativeInputs& inputs) {
  // The plan is set before the dispatch and cleared right after it, so one case cannot leak into
  // the next. Output values are not part of the text: an infinite d left alone and a finite one
  // both read "outputs".
  planned = result;
  const qv::NativeResult native = dispatch_row(row, inputs);
  planned.reset();
  if (const auto* message = std::get_if<qv::NativeMessage>(&native.state)) return "message: " + message->text;
  if (std::holds_alternative<qv::NativeNotHandled>(native.state)) return "not handled";
  return "outputs";
}

// Each case pairs a planned outcome with inputs, and extremeness is measured by distance from 1 in
// orders of magnitude. With v=1e20 and a=1e-300 only a is named, being 300 decades away against
// 20, while 1e300 and 1e299 are close enough to share the blame. An integer of INT64_MAX, about
// 9.2e18, still counts as extreme but 1e14 does not, and an input of exactly 0 is not called too
// small.
TEST(OutOfRange, ArithmeticFailuresNameTheMostExtremeInput) {
  const ProcedureRow scalars = row_with("v", "a");
  const struct {
    ValueResult result;
    NativeInputs inputs;
    std::string expected;
  } cases[] = {
      {PyError::overflow(), {{"v", 1e308}, {"a", 5.0}}, "message: v is too large to compute with"},
      {PyError::zero_division(), {{"v", 20.0}, {"a", 5e-324}}, "message: a is too small to compute with"},
      {PyError::value("math domain error"), {{"v", 20.0}, {"a", 1e-320}}, "message: a is too small to compute with"},
      {qv::integer_too_large_error(), {{"v", std::int64_t{INT64_MAX}}, {"a", 5.0}},
       "message: v is too large to compute with"},
      {output_d(PyValue::floating(kInf)), {{"v", 1e200}, {"a", 5.0}},
       "message: the result is too large for these inputs: use a smaller v"},
      {output_d(PyValue::floating(-kInf)), {{"v", 20.0}, {"a", 1e-300}},
       "message: the result is too large for these inputs: use a larger a"},
      {output_d(PyValue::floating(std::nan(""))), {{"v", 1e300}, {"a", 5.0}},
       "message: v is too large to compute with"},
      {output_d(qv::new_list_value({PyValue::floating(1.0), PyValue::floating(kInf)})), {{"v", 1e300}, {"a", 5.0}},
       "message: the result is too large for these inputs: use a smaller v"},
      {output_d(PyValue::complex(1.0, kInf)), {{"v", 1e300}, {"a", 5.0}},
       "message: the result is too large for these inputs: use a smaller v"},
      // Blame is shared only by inputs nearly as extreme.
      {PyError::zero_division(), {{"v", 1e-300}, {"a", 3e-300}}, "message: v and a are too small to compute with"},
      {PyError::overflow(), {{"v", 1e20}, {"a", 1e-300}}, "message: a is too small to compute with"},
      {PyError::overflow(), {{"v", 1e300}, {"a", 1e-300}},
       "message: v is too large and a is too small to compute with"},
      {output_d(PyValue::floating(kInf)), {{"v", 1e300}, {"a", 1e299}},
       "message: the result is too large for these inputs: use smaller v and a"},
      {output_d(PyValue::floating(kInf)), {{"v", 1e200}, {"a", 1e-200}},
       "message: the result is too large for these inputs: use a smaller v or a larger a"},
      // With every input of ordinary size the procedure is at fault.
      {PyError::overflow(), {{"v", 1e14}, {"a", 5.0}}, "not handled"},
      {PyError::zero_division(), {{"v", 0.0}, {"a", 5.0}}, "not handled"},
      {output_d(PyValue::floating(kInf)), {{"v", 20.0}, {"a", 5.0}}, "outputs"},
      // Failures that are not about magnitude are left as they are.
      {PyError::type("a number is required"), {{"v", 1e308}, {"a", 5.0}}, "not handled"},
      {qv::work_limit_error(), {{"v", 1e308}, {"a", 5.0}}, "not handled"},
      {PyError::value("a must be positive"), {{"v", 1e308}, {"a", 5e-324}}, "message: a must be positive"},
      {output_d(PyValue::floating(1e300)), {{"v", 1e308}, {"a", 5.0}}, "outputs"},
  };
  for (const auto& c : cases) {
    // The trace starts with 1 for a planned success and 0 for a planned error, which tells apart
    // cases that expect the same text.
    EXPECT_EQ(answer(c.result, scalars, c.inputs), c.expected) << c.result.ok() << " " << c.expected;
  }
}

// 1 / (x x) for an x whose square overflows: a finite zero, silently wrong.
ValueResult reciprocal_of_an_overflowed_square(PyValue, PyValue) {
  // Volatile keeps the compiler from working out the product in advance, so the multiplication
  // really runs and raises the overflow flag. The product 1e400 becomes infinity, and its
  // reciprocal is a plain 0.
  volatile double x = 1e200;
  return output_d(PyValue::floating(1.0 / (x * x)));
}

TEST(OutOfRange, OutputsComputedAfterASilentOverflowAreRefused) {
  const ProcedureRow row{"transport_test", "test", bind_procedure<&reciprocal_of_an_overflowed_square>(),
                         {required_input("v"), required_input("a")}};
  // Gives the bare message text, without the prefix answer() adds. No plan is needed, since this
  // row's procedure does not read it.
  const auto answer_for = [&](NativeInputs inputs) {
    const qv::NativeResult native = dispatch_row(row, inputs);
    const auto* message = std::get_if<qv::NativeMessage>(&native.state);
    return message ? message->text : std::string("outputs");
  };
  EXPECT_EQ(answer_for({{"v", 1e200}, {"a", 5.0}}), "v is too large to compute with");
  // With ordinary inputs an overflow inside is the procedure's own affair.
  EXPECT_EQ(answer_for({{"v", 20.0}, {"a", 5.0}}), "outputs");
  // A flag left over from an earlier overflow does not count.
  volatile double earlier = 1e200;
  // Floating-point flags stay raised until something clears them, so this overflow is still on
  // record when the next dispatch begins. The inputs there include v=1e200, which would be blamed
  // if the old flag counted.
  earlier = earlier * earlier;
  EXPECT_EQ(answer(output_d(PyValue::floating(1.0)), row_with("v", "a"), {{"v", 1e200}, {"a", 5.0}}), "outputs");
}

// For a list, matrix or edge input the message speaks of an entry of the symbol, without giving
// its position.
TEST(OutOfRange, ListsAndEdgeWeightsAreSearchedEntryByEntry) {
  const ProcedureRow lists = row_with("speeds", "roads");
  // Only the second speed is extreme; the road weight of 4.0 is ordinary and stays out of the
  // message. The same inputs serve an error and an infinite output, which are worded differently.
  const NativeInputs huge_speed{{"speeds", qv::InputVector{20.0, 1e300}}, {"roads", qv::InputEdges{{"A", "B", 4.0}}}};
  EXPECT_EQ(answer(PyError::overflow(), lists, huge_speed), "message: an entry of speeds is too large to compute with");
  EXPECT_EQ(answer(output_d(PyValue::floating(kInf)), lists, huge_speed),
            "message: the result is too large for these inputs: use smaller entries of speeds");

  // The weight 1e-310 lies below the smallest normal double, about 2.2e-308, but is not zero, so
  // it can be blamed as too small.
  const NativeInputs tiny_weight{{"speeds", qv::InputVector{20.0, 30.0}},
                                 {"roads", qv::InputEdges{{"A", "B", 4.0}, {"B", "C", 1e-310}}}};
  EXPECT_EQ(answer(PyError::zero_division(), lists, tiny_weight),
            "message: an entry of roads is too small to compute with");

  const ProcedureRow matrix = row_with("X", "n");
  // The extreme entry is negative: size is judged by absolute value, so -1e300 is too large, not
  // too small. The integer n=3 is ordinary.
  const NativeInputs huge_entry{{"X", qv::InputMatrix{{1.0, 2.0}, {3.0, -1e300}}}, {"n", std::int64_t{3}}};
  EXPECT_EQ(answer(PyError::overflow(), matrix, huge_entry), "message: an entry of X is too large to compute with");
}

}  // namespace
}  // namespace transport
