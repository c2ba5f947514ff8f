#pragma once
// The engine's single entry for computing a capability, and the procedure
// pipeline behind it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coerce/raw_input.h"
#include "engine/response.h"
#include "pack/pack.h"

namespace qv {

// One named input of a request, in request order.
using NamedInput = std::pair<std::string, RawInput>;

// Reads the pack, never changes it; safe to call from several threads at
// once on one shared pack.
SolveResponse solve(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                    const std::optional<std::string>& target = std::nullopt);

// Checks, converts and coerces the inputs, runs the model's native runner
// and verifies its result; the first failing step answers.
SolveResponse solve_procedure(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs);
// The same for a procedure already found in the pack.
SolveResponse solve_procedure(const pack::Pack& pack, const pack::Procedure& procedure,
                              const std::vector<NamedInput>& inputs);

// A written quantity split into its number and its unit text: "100 km/h"
// gives (100, "km/h"), a bare number the default unit.
struct Quantity {
  double value = 0.0;
  std::string unit;
};
std::optional<Quantity> parse_quantity_text(const RawInput& raw, std::string_view default_unit);

// The same split without a copy: the unit views the written text or the
// default unit, so it lives no longer than they do.
struct QuantityView {
  double value = 0.0;
  std::string_view unit;
};
std::optional<QuantityView> split_quantity_text(const RawInput& raw, std::string_view default_unit);

// The INVALID_INPUT answer for a quantity that cannot be read.
SolveResponse read_quantity_input(std::string_view name, const RawInput& raw, const pack::Kind& kind);

// An input of kind "number" (no unit): Int, Float, true/false, or a text such
// as "1 000", "2.5e3" or "3/4". None when it is not a number; a text never
// gives a non-finite value.
std::optional<double> read_plain_number(const RawInput& raw);

}  // namespace qv
