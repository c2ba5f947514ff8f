#pragma once
// The symbolic module's functions by name and the methods of Sym and Poly
// values.
#include <span>
#include <string_view>

#include "py/value.h"
#include "sym/coeffs.h"

namespace qv {

PyResult<PyValue> sym_call(std::string_view name, std::span<const PyValue> args);
PyResult<PyValue> sym_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult<PyValue> poly_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);

// A str's text or the name of a Sym symbol; Type "a variable is expected" otherwise.
PyResult<std::string> expect_variable(const PyValue& v);
PyResult<std::vector<SubsPair>> collect_subs_pairs(const PairVec& items);
// The integrate method: variables, or (variable, lower, upper) tuples.
PyResult<PyValue> sym_integrate(const SymExpr& self, std::span<const PyValue> args);

}  // namespace qv
