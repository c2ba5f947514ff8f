#include "procedures/out_of_range.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <variant>
#include <vector>

#include "procedures/table.h"
#include "py/arith.h"
#include "py/containers.h"

namespace transport {

namespace {

// An input is blamed only this many decades or more away from 1 (beyond
// 1e15 or below 1e-15 in SI units): such a failure with every input of
// ordinary size is a fault of the procedure, and stays an internal error.
constexpr double kExtremeDecades = 15.0;
// Inputs this close to the most extreme one share the blame.
constexpr double kSharedBlameDecades = 1.0;

// The math functions' refusal of a zero or negative argument; after an
// underflow to zero it is no fault of the procedure either.
constexpr std::string_view kMathDomainError = "math domain error";

enum class Fault {
  InfiniteResult,  // an output came out infinite
  OutOfRange,      // overflowed (a float, or an integer past 64 bits), divided by zero, domain error, or NaN output
};

struct Magnitude {
  double decades = 0.0;  // |log10 |x||
  bool large = false;    // |x| > 1
};

struct Blamed {
  std::string_view symbol;
  bool list = false;
  Magnitude magnitude;
};

bool holds_infinity(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Float: return std::isinf(value.as_float());
    case Kind::Complex: return std::isinf(value.real()) || std::isinf(value.imag());
    case Kind::List:
    case Kind::Tuple: break;
    default: return false;
  }
  qv::DepthGuard depth;
  if (depth.exceeded()) return false;
  PyResult<qv::ValueVec> items = qv::value_iter_collect(value);
  return items.ok() && std::any_of(items->begin(), items->end(), holds_infinity);
}

bool holds_infinite_output(const PyValue& dict_value) {
  auto& dict = dict_value.payload<qv::DictObject>();
  qv::ReadBorrow reading(dict.borrow);
  return std::any_of(dict.items.begin(), dict.items.end(),
                     [](const qv::ValuePair& entry) { return holds_infinity(entry.second); });
}

std::optional<Fault> fault_of(const ValueResult& result, const qv::NativeResult& outcome, bool overflowed) {
  if (!result.ok()) {
    const PyError& error = result.error();
    const bool out_of_range = error.kind == PyErrorKind::Overflow || error.kind == PyErrorKind::ZeroDivision ||
                              (error.kind == PyErrorKind::Value && error.message == kMathDomainError) ||
                              error == qv::integer_too_large_error();
    if (out_of_range) return Fault::OutOfRange;
    return std::nullopt;
  }
  const auto* outputs = std::get_if<qv::NativeOutputs>(&outcome.state);
  if (outputs == nullptr || !result->is(Kind::Dict)) return std::nullopt;
  // The outcome adapter gives outputs that are not finite numbers a check that never passes.
  if (outputs->check != 0.0) return holds_infinite_output(*result) ? Fault::InfiniteResult : Fault::OutOfRange;
  if (overflowed) return Fault::OutOfRange;
  return std::nullopt;
}

std::optional<Magnitude> magnitude_of(double x) {
  const double size = std::fabs(x);
  if (!(size > 0.0) || !std::isfinite(size)) return std::nullopt;
  const double decades = std::log10(size);
  return Magnitude{std::fabs(decades), decades > 0.0};
}

void keep_most_extreme(std::optional<Magnitude>& kept, double x) {
  const std::optional<Magnitude> candidate = magnitude_of(x);
  if (candidate && (!kept || candidate->decades > kept->decades)) kept = candidate;
}

// The magnitude of the number farthest from 1 in an input (any entry of a
// list or matrix, any weight of an edge list); none for texts and booleans.
std::optional<Magnitude> most_extreme_number(const qv::InputValue& input) {
  std::optional<Magnitude> most;
  switch (qv::input_tag(input)) {
    case qv::InputTag::Number: keep_most_extreme(most, std::get<double>(input)); break;
    case qv::InputTag::Integer: keep_most_extreme(most, static_cast<double>(std::get<std::int64_t>(input))); break;
    case qv::InputTag::Vector:
      for (double x : std::get<qv::InputVector>(input)) keep_most_extreme(most, x);
      break;
    case qv::InputTag::Matrix:
      for (const qv::InputVector& row : std::get<qv::InputMatrix>(input)) {
        for (double x : row) keep_most_extreme(most, x);
      }
      break;
    case qv::InputTag::Edges:
      for (const qv::InputEdge& edge : std::get<qv::InputEdges>(input)) {
        if (edge.weight) keep_most_extreme(most, *edge.weight);
      }
      break;
    case qv::InputTag::Text:
    case qv::InputTag::Boolean: break;
  }
  return most;
}

bool is_list(const qv::InputValue& input) {
  const qv::InputTag tag = qv::input_tag(input);
  return tag == qv::InputTag::Vector || tag == qv::InputTag::Matrix || tag == qv::InputTag::Edges;
}

// The given inputs of extreme magnitude that share the blame, in input order:
// the most extreme one and those nearly as far from 1, on either side.
std::vector<Blamed> blamed_inputs(const ProcedureRow& row, std::span<const qv::InputValue* const> given) {
  std::vector<Blamed> extreme;
  for (std::size_t i = 0; i < row.inputs.size(); ++i) {
    if (given[i] == nullptr) continue;
    const std::optional<Magnitude> magnitude = most_extreme_number(*given[i]);
    if (magnitude && magnitude->decades >= kExtremeDecades) {
      extreme.push_back({row.inputs[i].symbol, is_list(*given[i]), *magnitude});
    }
  }
  double top = 0.0;
  for (const Blamed& b : extreme) top = std::max(top, b.magnitude.decades);
  std::erase_if(extreme, [&](const Blamed& b) { return b.magnitude.decades < top - kSharedBlameDecades; });
  return extreme;
}

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

std::vector<Blamed> on_side(const std::vector<Blamed>& blamed, bool large) {
  std::vector<Blamed> side;
  std::copy_if(blamed.begin(), blamed.end(), std::back_inserter(side),
               [&](const Blamed& b) { return b.magnitude.large == large; });
  return side;
}

// "v is too large", "an entry of y is too small", "A and rho are too small".
std::string too_far_clause(const std::vector<Blamed>& side, bool large) {
  std::vector<std::string> names;
  for (const Blamed& b : side) names.push_back(b.list ? "an entry of " + std::string(b.symbol) : std::string(b.symbol));
  return joined(names) + (side.size() == 1 ? " is" : " are") + (large ? " too large" : " too small");
}

// "a smaller v", "larger entries of speeds", "smaller A and rho".
std::string change_phrase(const std::vector<Blamed>& side, bool large) {
  const std::string change = large ? "smaller " : "larger ";
  if (side.size() == 1 && !side.front().list) return "a " + change + std::string(side.front().symbol);
  std::vector<std::string> names;
  for (const Blamed& b : side) names.push_back(b.list ? "entries of " + std::string(b.symbol) : std::string(b.symbol));
  return change + joined(names);
}

std::string message_for(Fault fault, const std::vector<Blamed>& blamed) {
  std::vector<std::string> parts;
  for (bool large : {true, false}) {
    const std::vector<Blamed> side = on_side(blamed, large);
    if (side.empty()) continue;
    parts.push_back(fault == Fault::InfiniteResult ? change_phrase(side, large) : too_far_clause(side, large));
  }
  if (fault == Fault::InfiniteResult) {
    return "the result is too large for these inputs: use " + parts.front() +
           (parts.size() > 1 ? " or " + parts.back() : "");
  }
  return parts.front() + (parts.size() > 1 ? " and " + parts.back() : "") + " to compute with";
}

}  // namespace

void FloatOverflowWatch::clear_overflow_flag() { std::feclearexcept(FE_OVERFLOW); }

std::optional<std::string> out_of_range_message(const ValueResult& result, const qv::NativeResult& outcome,
                                                bool overflowed, const ProcedureRow& row,
                                                std::span<const qv::InputValue* const> given) {
  const std::optional<Fault> fault = fault_of(result, outcome, overflowed);
  if (!fault) return std::nullopt;
  const std::vector<Blamed> blamed = blamed_inputs(row, given);
  if (blamed.empty()) return std::nullopt;
  return message_for(*fault, blamed);
}

}  // namespace transport
