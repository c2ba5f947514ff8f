#pragma once
// Formula trees of the distribution document: small immutable trees read from
// JSON nodes, unrelated to the symbolic algebra's expressions.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "json/value.h"
#include "text/text_result.h"

namespace qv {

enum class ExprTag : std::uint8_t { Number, Rational, Complex, Symbol, Add, Mul, Pow, Function };

enum class ExprFunction : std::uint8_t {
  Sin, Cos, Tan, Asin, Acos, Atan, Exp, Expm1, Log, Log1p, Abs, Sinh, Cosh, Tanh,
  LambertW,       // branch 0
  LambertWLower,  // branch -1
};

// One node; it owns its children. The payload fields in use depend on the tag.
struct Expr {
  ExprTag tag = ExprTag::Number;
  double x = 0.0;  // Number: the value; Rational: numerator; Complex: real part
  double y = 0.0;  // Rational: denominator; Complex: imaginary part
  std::string symbol;          // Symbol: its name
  ExprFunction function = ExprFunction::Sin;  // Function: which one
  // Add: terms; Mul: factors; Pow: {base, exponent}; Function: arguments
  // (only the first is evaluated; a LambertW branch node stays in the list).
  std::vector<Expr> children;

  static Expr number(double value);
  static Expr rational(double numerator, double denominator);
  static Expr complex(double re, double im);
  static Expr symbol_named(std::string name);
  static Expr add(std::vector<Expr> terms);
  static Expr mul(std::vector<Expr> factors);
  static Expr pow(Expr base, Expr exponent);
  static Expr call(ExprFunction function, std::vector<Expr> arguments);

  const Expr& base() const { return children[0]; }
  const Expr& exponent() const { return children[1]; }
};

TextResult<Expr> read_expr_node(const JsonValue& node);
// The value must be a JSON list ("bad list" otherwise).
TextResult<std::vector<Expr>> read_expr_list(const JsonValue& value);
// The first failing item ends reading; the nodes read so far are released.
TextResult<std::vector<Expr>> read_expr_items(std::span<const JsonValue> items);

}  // namespace qv
