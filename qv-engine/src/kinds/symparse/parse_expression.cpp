/*
 * Turns typed formula text into a symbolic expression, or into a message for whoever typed it. The
 * text is trimmed, measured, rewritten into Python syntax, tokenised and parsed; Evaluator then
 * walks the tree from the leaves up and builds the result through the sym_ constructors. A failure
 * at any stage travels as the string alternative of Evaluated and ends the work. The limits on
 * length and tree size come before evaluation because they bound the algebra that follows.
 */
#include "symparse/parse_expression.h"

#include <cmath>

#include "py/arith.h"
#include "py/repr.h"
#include "sym/construct.h"
#include "sym/evalf.h"
#include "symparse/tokens.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace qv {
namespace {

constexpr std::size_t kMaxInputCharacters = 300;
// Measured by node_size, not in characters: 159 passes and 160 is refused. sin(x) + 1 weighs 5 for
// the call, 1 for the number and 2 for the sum, 8 in all.
constexpr std::uint64_t kMaxTreeSize = 159;
constexpr double kMaxExponentMagnitude = 64.0;

using Evaluated = std::variant<SymExpr, std::string>;

struct FunctionName {
  const char* name;
  std::optional<FunctionKind> kind;  // none for the square root
};

// Matches the whole name, case included. An empty result means an unknown name, while a result
// with an empty kind means the square root, so the two need separate tests.
std::optional<FunctionName> known_function(std::string_view name) {
  static const FunctionName table[] = {
      {"sin", FunctionKind::Sin},      {"cos", FunctionKind::Cos},     {"tan", FunctionKind::Tan},
      {"sec", FunctionKind::Sec},      {"csc", FunctionKind::Csc},     {"cot", FunctionKind::Cot},
      {"asin", FunctionKind::Asin},    {"acos", FunctionKind::Acos},   {"atan", FunctionKind::Atan},
      {"arcsin", FunctionKind::Asin},  {"arccos", FunctionKind::Acos}, {"arctan", FunctionKind::Atan},
      {"sinh", FunctionKind::Sinh},    {"cosh", FunctionKind::Cosh},   {"tanh", FunctionKind::Tanh},
      {"exp", FunctionKind::Exp},      {"log", FunctionKind::Log},     {"ln", FunctionKind::Log},
      {"sqrt", std::nullopt},
  };
  for (const auto& entry : table) {
    if (name == entry.name) return entry;
  }
  return std::nullopt;
}

// Nothing when the exponent holds a symbol, evaluates to NaN or gives no double. Infinity is
// returned as it is and so exceeds the limit.
std::optional<double> exponent_magnitude(const SymExpr& e) {
  if (!is_symbol_free(e)) return std::nullopt;
  auto v = sym_evalf(e, no_symbol_values);
  if (const double* d = std::get_if<double>(&v)) {
    if (std::isnan(*d)) return std::nullopt;
    return std::fabs(*d);
  }
  return std::nullopt;
}

class Evaluator {
 public:
  explicit Evaluator(std::string_view caller_text) : quoted_(str_repr(caller_text)) {}

  Evaluated eval(const ExprNode& node) {
    switch (node.kind) {
      case ExprNodeKind::IntNode: return SymExpr::number(Rational(node.integer));
      case ExprNodeKind::FloatNode: {
        auto q = fraction_from_text(node.real);
        if (!q) return unsupported();
        return SymExpr::number(std::move(*q));
      }
      case ExprNodeKind::ConstNode:
      // An opaque node has kept nothing but its size, so there is nothing to evaluate.
      case ExprNodeKind::OpaqueNode: return unsupported();
      case ExprNodeKind::NameNode: return name(node.text);
      case ExprNodeKind::UnaryNode: {
        Evaluated operand = eval(*node.children[0]);
        // The parser builds unary nodes for '+' and '-' alone, so what gets past this test is a
        // minus.
        if (failed(operand) || node.op == '+') return operand;
        return sym_neg(std::get<SymExpr>(std::move(operand)));
      }
      case ExprNodeKind::BinaryNode: return binary(node);
      case ExprNodeKind::CallNode: return call(node);
    }
    return unsupported();
  }

 private:
  static bool failed(const Evaluated& e) { return std::holds_alternative<std::string>(e); }
  std::string unsupported() const { return "unsupported syntax in " + quoted_; }

  static Evaluated name(const std::string& text) {
    if (text == "x" || text == "y" || text == "z" || text == "t") return SymExpr::symbol(text);
    if (text == "pi") return SymExpr::pi();
    if (text == "e") return SymExpr::e();
    return "unknown name " + str_repr(text) + " (this capability uses x, y, z, t)";
  }

  Evaluated binary(const ExprNode& node) {
    Evaluated left = eval(*node.children[0]);
    if (failed(left)) return left;
    Evaluated right = eval(*node.children[1]);
    if (failed(right)) return right;
    SymExpr a = std::get<SymExpr>(std::move(left));
    SymExpr b = std::get<SymExpr>(std::move(right));
    switch (node.op) {
      case '+': return sym_add2(std::move(a), std::move(b));
      case '-': return sym_sub2(std::move(a), std::move(b));
      case '*': return sym_mul2(std::move(a), std::move(b));
      case '/':
        // Tested on the evaluated divisor, so 1/(2-2) is caught as well as 1/0.
        if (is_zero(b)) return std::string("division by zero in the expression");
        return sym_quotient(std::move(a), std::move(b));
      default: {
        // The remaining operator is '^', the power. Its bound is checked before sym_pow runs, so
        // that no huge number is formed: 2^65 is refused, 2^(-64) is allowed, and x^y has no
        // magnitude to test.
        auto magnitude = exponent_magnitude(b);
        if (magnitude && *magnitude > kMaxExponentMagnitude) return std::string("exponents are limited to 64 in size");
        return sym_pow(std::move(a), std::move(b));
      }
    }
  }

  Evaluated call(const ExprNode& node) {
    auto function = known_function(node.text);
    // A nonzero weight means keyword arguments were given. sin(), sin(x, y) and sin(x, n=2) all
    // stop here.
    if (!function || node.children.size() != 1 || node.weight != 0) return unsupported();
    Evaluated argument = eval(*node.children[0]);
    if (failed(argument)) return argument;
    SymExpr x = std::get<SymExpr>(std::move(argument));
    if (!function->kind) return sym_sqrt(std::move(x));
    return sym_apply(*function->kind, std::move(x));
  }

  std::string quoted_;
};

}  // namespace

// Searches the whole expression, since an undefined part may sit deep inside a sum, product, power
// or function argument.
bool contains_undefined(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::ComplexInfinity:
    case SymVariant::NaN: return true;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      for (const auto& child : e.items()) {
        if (contains_undefined(child)) return true;
      }
      return false;
    default: return false;
  }
}

Evaluated eval_expression(const ExprNode& node, std::string_view caller_text) { return Evaluator(caller_text).eval(node); }

Evaluated parse_expression(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  // Emptiness is judged on the trimmed text, but length on the text as given, outer white space
  // included.
  if (trimmed.empty() || utf8_char_count(text) > kMaxInputCharacters) {
    return std::string("the expression is missing or too long");
  }
  const std::string rewritten = rewrite_calculator_notation(trimmed);
  const std::string unreadable = "cannot read the expression " + str_repr(text);
  auto tokens = tokenize_expression(rewritten);
  if (!tokens) return unreadable;
  auto tree = parse_expression_list(*tokens);
  if (!tree) return unreadable;
  if (node_size(**tree) > kMaxTreeSize) return std::string("the expression is too complex");
  // The original text goes along so that messages quote what was typed, not the rewritten form.
  Evaluated result = eval_expression(**tree, text);
  // Evaluation can succeed and still hold an undefined value, such as the complex infinity
  // rational_pow gives for zero to a negative power.
  if (auto* e = std::get_if<SymExpr>(&result); e != nullptr && contains_undefined(*e)) {
    return std::string("the expression is undefined");
  }
  return result;
}

}  // namespace qv
