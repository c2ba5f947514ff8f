#pragma once
// The shape every procedure function shares. A procedure takes its inputs as
// runtime values, one parameter per input in its table row's order, and
// returns a Dict of its outputs or a runtime error, in five steps:
//
//   ValueResult transport_acceleration_distance(PyValue v1, PyValue v2, PyValue a) {
//     PROC_CHECK(check_non_negative({{"v1", v1}}));                 // 1. named checks
//     PROC_CHECK(check_positive({{"v2", v2}, {"a", a}}));
//     PROC_TRY(bool faster, qv::value_lt(v1, v2));                  // 2. domain rules
//     PROC_CHECK(require(faster, "the final speed must exceed the initial speed"));
//     PROC_TRY(PyValue gain, qv::py_sub(v2, v1));                   // 3. formula on runtime values
//     PROC_TRY(PyValue t_raw, qv::py_div(gain, a));
//     ...
//     PROC_TRY(PyValue t, round_result(t_raw));                     // 4. each output rounded
//     return outputs({{"d", d}, {"t", t}});                         // 5. Dict in output order
//   }
//
// The first error of any step is returned unchanged: a Value error is the
// user's message, every other kind an internal failure. The checks are in
// checks.h, rounding and unit scalers in rounding.h, g in gravity.h, list and
// matrix readers in readers.h; a procedure is bound to its key in table.cpp.
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "py/value.h"
#include "text/error.h"

namespace transport {

using qv::Kind;
using qv::PyError;
using qv::PyErrorKind;
using qv::PyResult;
using qv::PyStatus;
using qv::PyValue;
using ValueResult = qv::PyResult<qv::PyValue>;

// The arguments of one procedure call, in row order; the callee takes them over.
using ProcedureArgs = std::vector<PyValue>;

// One (symbol, value) entry of the named inputs a check reads, or of a
// result dictionary. The symbol is a literal of the procedure. An aggregate
// rather than a std::pair: braced entries are then built in place, where a
// literal's length is known, with no converting constructor (and strlen) to call.
struct NamedValue {
  std::string_view first;
  PyValue second;
};

// A Dict with Str keys, in the given order.
PyValue named(std::initializer_list<NamedValue> entries);
inline PyValue outputs(std::initializer_list<NamedValue> entries) { return named(entries); }

}  // namespace transport

#define PROC_CONCAT_INNER(a, b) a##b
#define PROC_CONCAT(a, b) PROC_CONCAT_INNER(a, b)

// PROC_TRY(PyValue x, operation): binds the operation's value to the
// declaration, or returns its error from the enclosing procedure.
#define PROC_TRY(declaration, expression)                                                            \
  auto PROC_CONCAT(proc_try_, __LINE__) = (expression);                                              \
  if (!PROC_CONCAT(proc_try_, __LINE__)) return std::move(PROC_CONCAT(proc_try_, __LINE__)).error(); \
  declaration = std::move(PROC_CONCAT(proc_try_, __LINE__)).value()

// PROC_CHECK(check): returns the check's error from the enclosing procedure.
#define PROC_CHECK(expression)                                           \
  do {                                                                   \
    auto proc_check_status = (expression);                               \
    if (!proc_check_status) return std::move(proc_check_status).error(); \
  } while (0)
