// A row with more inputs than any of the model's: its call scratch spills to
// the heap, and the arguments still arrive whole and in row order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "procedures/dispatch.h"
#include "procedures/table.h"
#include "py/repr.h"

namespace transport {
namespace {

constexpr std::size_t kLongRow = 20;

thread_local std::string last_arguments;

template <class... Params>
ValueResult record_reprs(Params... args) {
  last_arguments.clear();
  ((last_arguments += qv::value_repr(args) + " "), ...);
  return named({{"n", PyValue::integer(static_cast<std::int64_t>(sizeof...(Params)))}});
}

template <std::size_t>
using Param = PyValue;

template <std::size_t... I>
constexpr ProcedureBinding recorder(std::index_sequence<I...>) {
  return bind_procedure<&record_reprs<Param<I>...>>();
}

// Inputs x0 .. x19 (x1 and x10 .. x19 share a prefix); the last one optional
// with a Str default.
const std::vector<std::string>& symbols() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kLongRow; ++i) out.push_back("x" + std::to_string(i));
    return out;
  }();
  return names;
}

ProcedureRow long_row() {
  ProcedureRow row{"long_row", "tests", recorder(std::make_index_sequence<kLongRow>{}), {}};
  for (const std::string& symbol : symbols()) {
    ProcedureInput input;
    input.symbol = symbol;
    row.inputs.push_back(input);
  }
  row.inputs.back().fallback = InputDefault::Str;
  row.inputs.back().str_value = "last";
  return row;
}

TEST(LongRow, EveryArgumentArrivesInRowOrder) {
  NativeInputs inputs;
  for (std::size_t i = 0; i + 1 < kLongRow; ++i) inputs.emplace(symbols()[i], static_cast<double>(i));
  inputs.emplace("x", 99.0);  // a prefix of every symbol, given to none
  qv::NativeResult result = dispatch_row(long_row(), inputs);
  ASSERT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
  EXPECT_EQ(last_arguments,
            "0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0 13.0 14.0 15.0 16.0 17.0 18.0 'last' ");
}

TEST(LongRow, AMissingRequiredInputIsNotHandled) {
  NativeInputs inputs;
  for (std::size_t i = 1; i < kLongRow; ++i) inputs.emplace(symbols()[i], qv::InputVector{1.0, 2.0});
  last_arguments = "not called";
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(dispatch_row(long_row(), inputs).state));
  EXPECT_EQ(last_arguments, "not called");
}

}  // namespace
}  // namespace transport
