// Reading formula trees from JSON nodes such as {"+": [{"s": "x"}, {"n": 1}]}.
#include <charconv>
#include <cmath>
#include <string_view>

#include "expr/expr.h"

namespace qv {
namespace {

constexpr double kE = 2.718281828459045;
constexpr double kPi = 3.141592653589793;

// A number whose decimal text reads as a finite double.
std::optional<double> usable_number(const JsonValue* value) {
  // A null pointer is accepted so that the result of find() can be passed straight in.
  if (value == nullptr || !value->is_number()) return std::nullopt;
  auto d = value->as_double();
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

// Missing and unusable items both take the fallback instead of failing: {"q": [3]} reads as 3/1
// and {"c": [2]} as 2 + 0i.
double list_item_or(const JsonArray& items, std::size_t at, double fallback) {
  if (at >= items.size()) return fallback;
  return usable_number(&items[at]).value_or(fallback);
}

// Names match exactly, capitals included. LambertWLower has no name of its own: read_function
// reaches it through the branch argument.
std::optional<ExprFunction> function_named(std::string_view name) {
  static constexpr std::pair<std::string_view, ExprFunction> kNames[] = {
      {"sin", ExprFunction::Sin},     {"cos", ExprFunction::Cos},     {"tan", ExprFunction::Tan},
      {"asin", ExprFunction::Asin},   {"acos", ExprFunction::Acos},   {"atan", ExprFunction::Atan},
      {"exp", ExprFunction::Exp},     {"expm1", ExprFunction::Expm1}, {"log", ExprFunction::Log},
      {"log1p", ExprFunction::Log1p}, {"Abs", ExprFunction::Abs},     {"sinh", ExprFunction::Sinh},
      {"cosh", ExprFunction::Cosh},   {"tanh", ExprFunction::Tanh},   {"LambertW", ExprFunction::LambertW},
  };
  for (const auto& [text, function] : kNames) {
    if (text == name) return function;
  }
  return std::nullopt;
}

// Plain positional notation of a finite double without a trailing ".0":
// 1.0 -> "1", 0.5 -> "0.5", 1e20 -> "100000000000000000000".
std::string plain_decimal(double value) {
  // A double in shortest scientific form needs at most 24 characters, as in
  // -1.7976931348623157e+308, so 64 is enough and the error code can be ignored.
  char buffer[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double, so
  // 0.1 gives 1e-01 with no trailing noise.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  (void)ec;
  std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e_at = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_at)) {
    if (c != '.') digits += c;
  }
  int exponent = std::stoi(std::string(sci.substr(e_at + 1)));
  // The decimal point sits after digit number exponent + 1.
  int point = exponent + 1;
  std::string out;
  // 0.05 arrives as 5e-02: digits "5", point -1, so one zero goes between "0." and the digit. 12.5
  // arrives as 1.25e+01: digits "125", point 2, split into "12" and "5". 1e20 has one digit and
  // point 21, so 20 zeros follow.
  if (point <= 0) {
    out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  // Negative zero has the digits "0" and would otherwise print as "-0".
  if (out == "0") negative = false;
  return negative ? "-" + out : out;
}

// LambertW takes its argument and optionally a branch node {"n": 0 or -1}.
TextResult<ExprFunction> lambert_w_branch(const JsonValue& arguments) {
  const JsonArray* items = arguments.as_array();
  if (items == nullptr || items->empty() || items->size() > 2) return text_failure("bad LambertW arguments");
  if (items->size() == 1) return ExprFunction::LambertW;
  // A second argument without a usable "n" is an error here, not a default to branch 0.
  auto branch = usable_number((*items)[1].find("n"));
  if (!branch) return text_failure("bad LambertW branch");
  if (*branch == 0.0) return ExprFunction::LambertW;
  if (*branch == -1.0) return ExprFunction::LambertWLower;
  return text_failure("unsupported LambertW branch " + plain_decimal(*branch));
}

// Last resort of read_expr_node, so an object with none of the known keys ends here as an unknown
// expression node.
TextResult<Expr> read_function(const JsonValue& node) {
  const JsonValue* name_value = node.find("f");
  const JsonValue* arguments = node.find("a");
  if (name_value == nullptr || arguments == nullptr) return text_failure("unknown expression node");
  const std::string* name_text = name_value->as_string();
  std::string name = name_text != nullptr ? *name_text : std::string();
  auto function = function_named(name);
  if (!function) return text_failure("unsupported function " + name);
  if (*function == ExprFunction::LambertW) {
    // The branch is settled from the raw JSON before the arguments are read as nodes, so a bad
    // branch is reported ahead of an error inside the first argument.
    auto branch = lambert_w_branch(*arguments);
    if (!branch) return text_failure(branch.error());
    function = branch.value();
  }
  // An empty list passes for functions other than LambertW; eval_function reports the missing
  // argument.
  auto items = read_expr_list(*arguments);
  if (!items) return text_failure(items.error());
  return Expr::call(*function, std::move(items).value());
}

}  // namespace

Expr Expr::number(double value) {
  Expr e;
  e.tag = ExprTag::Number;
  e.x = value;
  return e;
}

Expr Expr::rational(double numerator, double denominator) {
  Expr e;
  e.tag = ExprTag::Rational;
  e.x = numerator;
  e.y = denominator;
  return e;
}

Expr Expr::complex(double re, double im) {
  Expr e;
  e.tag = ExprTag::Complex;
  e.x = re;
  e.y = im;
  return e;
}

Expr Expr::symbol_named(std::string name) {
  Expr e;
  e.tag = ExprTag::Symbol;
  e.symbol = std::move(name);
  return e;
}

Expr Expr::add(std::vector<Expr> terms) {
  Expr e;
  e.tag = ExprTag::Add;
  e.children = std::move(terms);
  return e;
}

Expr Expr::mul(std::vector<Expr> factors) {
  Expr e;
  e.tag = ExprTag::Mul;
  e.children = std::move(factors);
  return e;
}

// base() and exponent() index children 0 and 1 without a check, so a Pow node must hold both nodes
// in exactly this order.
Expr Expr::pow(Expr base, Expr exponent) {
  Expr e;
  e.tag = ExprTag::Pow;
  e.children.reserve(2);
  e.children.push_back(std::move(base));
  e.children.push_back(std::move(exponent));
  return e;
}

Expr Expr::call(ExprFunction function, std::vector<Expr> arguments) {
  Expr e;
  e.tag = ExprTag::Function;
  e.function = function;
  e.children = std::move(arguments);
  return e;
}

// The keys are tried in a fixed order and the first accepted one decides the node; other members
// are ignored. A wrong payload under "n", "c" or "s" fails at once, while a "k" that is not a
// string or a "q" that is not an array is passed over and later keys are tried.
TextResult<Expr> read_expr_node(const JsonValue& node) {
  if (!node.is_object()) return text_failure("an expression node must be an object");

  if (const JsonValue* n = node.find("n")) {
    auto value = usable_number(n);
    if (!value) return text_failure("bad number");
    return Expr::number(*value);
  }
  // Constants become plain Number nodes, so evaluation needs no case for them.
  if (const JsonValue* k = node.find("k"); k != nullptr && k->is_string()) {
    const std::string& name = *k->as_string();
    if (name == "e") return Expr::number(kE);
    if (name == "pi") return Expr::number(kPi);
    return text_failure("unknown constant " + name);
  }
  if (const JsonValue* q = node.find("q"); q != nullptr && q->is_array()) {
    const JsonArray& items = *q->as_array();
    return Expr::rational(list_item_or(items, 0, 0.0), list_item_or(items, 1, 1.0));
  }
  if (const JsonValue* c = node.find("c")) {
    if (!c->is_array()) return text_failure("bad complex");
    const JsonArray& items = *c->as_array();
    return Expr::complex(list_item_or(items, 0, 0.0), list_item_or(items, 1, 0.0));
  }
  if (const JsonValue* s = node.find("s")) {
    if (!s->is_string()) return text_failure("bad symbol");
    return Expr::symbol_named(*s->as_string());
  }
  if (const JsonValue* terms = node.find("+")) {
    auto items = read_expr_list(*terms);
    if (!items) return text_failure(items.error());
    return Expr::add(std::move(items).value());
  }
  if (const JsonValue* factors = node.find("*")) {
    auto items = read_expr_list(*factors);
    if (!items) return text_failure(items.error());
    return Expr::mul(std::move(items).value());
  }
  if (const JsonValue* power = node.find("^")) {
    auto items = read_expr_list(*power);
    if (!items) return text_failure(items.error());
    std::vector<Expr>& nodes = items.value();
    if (nodes.size() < 2) return text_failure("bad power");
    // Nodes before the last two are read and then dropped.
    Expr exponent = std::move(nodes.back());
    // Moving from back() leaves the vector's size unchanged, so size() - 2 still finds the base.
    Expr base = std::move(nodes[nodes.size() - 2]);
    return Expr::pow(std::move(base), std::move(exponent));
  }
  return read_function(node);
}

// Part of the recursion: read_expr_node reads its lists through here, and read_expr_items calls
// read_expr_node for each item.
TextResult<std::vector<Expr>> read_expr_list(const JsonValue& value) {
  const JsonArray* items = value.as_array();
  if (items == nullptr) return text_failure("bad list");
  return read_expr_items(*items);
}

// Keeps the input order, on which Pow (base, then exponent) and Function (first argument
// evaluated) depend.
TextResult<std::vector<Expr>> read_expr_items(std::span<const JsonValue> items) {
  std::vector<Expr> nodes;
  nodes.reserve(items.size());
  for (const JsonValue& item : items) {
    auto node = read_expr_node(item);
    if (!node) return text_failure(node.error());
    nodes.push_back(std::move(node).value());
  }
  return nodes;
}

}  // namespace qv
