#pragma once
// The procedure table: every procedure key of the model with its function,
// its inputs in call order and the default of each optional input. It is the
// only place that binds argument order and defaults to the functions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "procedures/convention.h"

namespace transport {

// What an absent input receives: nothing (the input is required) or a
// default value of one of these kinds.
enum class InputDefault : std::uint8_t { Required, Float, Int, Bool, Str, None };

struct ProcedureInput {
  std::string_view symbol;
  InputDefault fallback = InputDefault::Required;
  double float_value = 0.0;
  std::int64_t int_value = 0;
  bool bool_value = false;
  std::string_view str_value;

  bool required() const { return fallback == InputDefault::Required; }
  // A new value for each call (a Str default is a new text every time).
  // Only for optional inputs.
  PyValue make_default() const;
};

// Calls a procedure function with the arguments of one call, in row order;
// the function takes them over.
using ProcedureCall = ValueResult (*)(std::span<PyValue> args);

struct ProcedureBinding {
  ProcedureCall call = nullptr;  // null until the procedure is written
  std::size_t arity = 0;         // the function's parameter count
};

namespace detail {
template <class F>
struct ParameterCount;
template <class... Params>
struct ParameterCount<ValueResult (*)(Params...)> : std::integral_constant<std::size_t, sizeof...(Params)> {
  static_assert((std::is_same_v<Params, PyValue> && ...), "procedure parameters are PyValue taken by value");
};

template <auto Function, std::size_t... I>
ValueResult call_with(std::span<PyValue> args, std::index_sequence<I...>) {
  return Function(std::move(args[I])...);
}

template <auto Function>
ValueResult call_in_row_order(std::span<PyValue> args) {
  constexpr std::size_t arity = ParameterCount<decltype(Function)>::value;
  return call_with<Function>(args, std::make_index_sequence<arity>{});
}
}  // namespace detail

// Binds a function with one PyValue parameter per input, e.g.
// bind_procedure<transport_braking_distance>().
template <auto Function>
constexpr ProcedureBinding bind_procedure() {
  return {&detail::call_in_row_order<Function>, detail::ParameterCount<decltype(Function)>::value};
}

inline constexpr ProcedureBinding kNotWritten{};

struct ProcedureRow {
  std::string_view key;
  std::string_view topic;
  ProcedureBinding procedure;
  std::vector<ProcedureInput> inputs;
};

// All rows, in byte order of their keys; built once, never changed.
std::span<const ProcedureRow> procedure_table();

// The row whose key equals `key` byte for byte; null when there is none.
const ProcedureRow* find_procedure_row(std::string_view key);

}  // namespace transport
