#pragma once
// The shape every procedure function shares. A procedure takes its inputs as
// runtime values, one parameter per input in its table row's order, and
// returns a Dict of its outputs or a runtime error:
//
//   ValueResult transport_braking_distance(PyValue v, PyValue a) {
//     PROC_CHECK(check_positive(named({{"v", v}, {"a", a}})));   // named checks
//     PROC_CHECK(require(..., "the final speed must ..."));       // domain rules
//     PROC_TRY(PyValue v2, py_mul(v, v));                          // formula
//     ...
//     PROC_TRY(PyValue d, round_result(...));                      // outputs
//     return outputs({{"d", d}, {"t", t}});                        // result
//   }
//
// The first error of any step is returned unchanged; a Value error is the
// user's message, every other kind an internal failure.
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "py/error.h"
#include "py/value.h"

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

// One (symbol, value) entry of a named-input or result dictionary.
using NamedValue = std::pair<std::string_view, PyValue>;

// A Dict with Str keys, in the given order: the named-input dictionary the
// shared checks read, and the result dictionary a procedure returns.
PyValue named(std::initializer_list<NamedValue> entries);
inline PyValue outputs(std::initializer_list<NamedValue> entries) { return named(entries); }

}  // namespace transport

#define PROC_CONCAT_INNER(a, b) a##b
#define PROC_CONCAT(a, b) PROC_CONCAT_INNER(a, b)

// PROC_TRY(PyValue x, operation): binds the operation's value to the
// declaration, or returns its error from the enclosing procedure.
#define PROC_TRY(declaration, expression)                                              \
  auto PROC_CONCAT(proc_try_, __LINE__) = (expression);                                 \
  if (!PROC_CONCAT(proc_try_, __LINE__)) return std::move(PROC_CONCAT(proc_try_, __LINE__)).error(); \
  declaration = std::move(PROC_CONCAT(proc_try_, __LINE__)).value()

// PROC_CHECK(check): returns the check's error from the enclosing procedure.
#define PROC_CHECK(expression)                                 \
  do {                                                         \
    auto proc_check_status = (expression);                     \
    if (!proc_check_status) return std::move(proc_check_status).error(); \
  } while (0)
