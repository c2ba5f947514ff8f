// Reading expression texts: tokens, syntax trees with their sizes, and the
// whole reader from calculator notation to a canonical expression or message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sym/print.h"
#include "symparse/parse_expression.h"
#include "symparse/parser.h"
#include "symparse/tokens.h"

namespace qv {
namespace {

// Tokens as "N:1e-5 O:+ S: E" style text, or "fail".
std::string tokens_of(std::string_view text) {
  auto tokens = tokenize_expression(text);
  if (!tokens) return "fail";
  std::string out;
  // Indexed by the numeric value of the token kind, so the letters must stay in the order of that
  // enum.
  const char* tags = "NMSOE";
  for (const auto& t : *tokens) {
    if (!out.empty()) out += ' ';
    out += tags[static_cast<int>(t.kind)];
    // A token without text shows its letter alone, as string and end tokens do in the cases below.
    if (!t.text.empty()) out += ":" + t.text;
  }
  return out;
}

TEST(ExprTokens, LinesStringsAndOperators) {
  struct Case {
    const char* text;
    const char* want;
  };
  // A line break is skipped inside brackets or after a backslash, but fails between two names at
  // the top level. In 1e-5 the sign belongs to the exponent, while in 0x1e+5 the e is a
  // hexadecimal digit, so the literal ends there and + is an operator. The r in r'a' is part of
  // the string, but abc before a quote is a name of its own. The text (')' fails because its only
  // closing parenthesis lies inside the string, which leaves the first one open.
  for (const auto& c : std::vector<Case>{
           {"x\n# note", "M:x E"},
           {"x\ny", "fail"},
           {"(x\n+1)", "O:( M:x O:+ N:1 O:) E"},
           {"x\\\n+1", "M:x O:+ N:1 E"},
           {"x \\ y", "fail"},
           {"1e-5", "N:1e-5 E"},
           {"0x1e+5", "N:0x1e O:+ N:5 E"},
           {"r'a' + b", "S O:+ M:b E"},
           {"abc'd'", "M:abc S E"},
           {"'''abc", "fail"},
           {"'abc", "fail"},
           {"(')'", "fail"},
           {")", "fail"},
           {"((", "fail"},
           {"a -> b", "M:a O:-> M:b E"},
           {"x := 1", "M:x O::= N:1 E"},
           {"x ! y", "fail"},
           {"x\u00a0y", "fail"},
       }) {
    EXPECT_EQ(tokens_of(c.text), c.want) << c.text;
  }
  EXPECT_EQ(tokens_of("\u03b1x\u00b2"), "M:\u03b1x\u00b2 E");  // No-category digits continue a name
}

TEST(ExprTokens, NumberLiterals) {
  struct Case {
    const char* text;
    const char* want;  // "i:<digits>", "f:<value>", "j", or "fail"
  };
  // The prefix keeps an integer apart from a float of the same value: 5. gives f:5, never i:5.
  // With %.17g two different doubles cannot print alike.
  auto show = [](std::string_view t) -> std::string {
    auto n = read_number_literal(t);
    if (!n) return "fail";
    if (n->kind == NumberLiteral::Kind::Integer) return "i:" + n->integer.get_str();
    if (n->kind == NumberLiteral::Kind::Imaginary) return "j";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "f:%.17g", n->real);
    return buffer;
  };
  const std::string digits200(200, '7');
  // Leading zeros are refused unless all digits are zero, so 007 fails and 000 is 0. A single
  // underscore may separate digits or follow the 0X prefix, but not be doubled or end the number.
  // A float too large for a double becomes infinity here instead of failing; the reader test below
  // expects parse_expression to turn 1e400 down.
  for (const auto& c : std::vector<Case>{{"0b101", "i:5"},     {"0X_FF", "i:255"}, {"0x", "fail"},    {"1__0", "fail"},
                                         {"10_", "fail"},      {"007", "fail"},    {"000", "i:0"},    {".5", "f:0.5"},
                                         {"5.", "f:5"},        {"1e", "fail"},     {"1e+", "fail"},   {"1.2.3", "fail"},
                                         {"1e400", "f:inf"},   {"2j", "j"},        {"1_e5", "f:100000"},
                                         {"1_000", "i:1000"},  {"0o17", "i:15"},   {"0b102", "fail"}}) {
    EXPECT_EQ(show(c.text), c.want) << c.text;
  }
  // Far more digits than any machine integer holds, so this fails if the value passes through a
  // fixed-width type or a double on its way.
  EXPECT_EQ(show(digits200), "i:" + digits200);
}

std::string tree_of(std::string_view text) {
  auto tokens = tokenize_expression(text);
  // Kept apart from the parser's "fail" so that a case tells which stage refused: the texts
  // expected to fail below, even the empty one, must first get through the tokenizer.
  if (!tokens) return "no tokens";
  auto tree = parse_expression_list(*tokens);
  if (!tree) return "fail";
  const ExprNode& n = **tree;
  // Indexed by the numeric value of the node kind, so this order must match the enum's.
  static const char* kinds[] = {"int", "float", "const", "name", "binary", "unary", "call", "opaque"};
  return std::string(kinds[static_cast<int>(n.kind)]) + " " + std::to_string(node_size(n));
}

std::string repeated(const char* item, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += (k ? "+" : "") + std::string(item);
  return out;
}

TEST(ExprParser, ShapesAndSizes) {
  struct Case {
    std::string text;
    const char* want;
  };
  // A name counts 2, an integer 1 and a binary operator 2, so 2*x+1 has 1 + 2 + 2 + 1 + 2 = 8.
  // Forty x joined by plus signs make 40*2 + 39*2 = 158, and 54 ones make 54 + 53*2 = 160. In
  // -2**2 the root is the unary minus, because the power binds tighter. Plain parentheses leave no
  // node behind, but a trailing comma makes (x,) a tuple and so opaque. A keyword argument may not
  // come before a positional one.
  for (const auto& c : std::vector<Case>{
           {"x", "name 2"},
           {"2*x+1", "binary 8"},
           {"sin(x)", "call 5"},
           {repeated("x", 40), "binary 158"},
           {repeated("x", 41), "binary 162"},
           {repeated("1", 54), "binary 160"},
           {"-2**2", "unary 6"},
           {"(x)", "name 2"},
           {"(x,)", "opaque 4"},
           {"(x, y)", "opaque 6"},
           {"()", "opaque 2"},
           {"f(x, k=1)", "call 7"},
           {"x // y", "opaque 6"},
           {"x if y else z", "opaque 7"},
           {"lambda a: a", "opaque 6"},
           {"[x]", "opaque 4"},
           {"{x: y}", "opaque 5"},
           {"x[1:2]", "opaque 7"},
           {"x.y", "opaque 4"},
           {"f(*a)", "opaque 7"},
           {"f(x for x in y)", "opaque 11"},
           {"a < b < c", "opaque 9"},
           {"not x", "opaque 4"},
           {"~x", "opaque 4"},
           {"x | y", "opaque 6"},
           {"x and y or z", "opaque 10"},
           {"f(k=1, x)", "fail"},
           {"x y", "fail"},
           {"x + not y", "fail"},
           {"x if y", "fail"},
           {"lambda a=1: a", "fail"},
           {"x not y", "fail"},
           {"", "fail"},
           {"await x", "fail"},
       }) {
    EXPECT_EQ(tree_of(c.text), c.want) << c.text;
  }
}

// Messages get the prefix "! ", so an expected error cannot be mistaken for a printed expression.
std::string read(std::string_view text) {
  auto r = parse_expression(text);
  if (auto* message = std::get_if<std::string>(&r)) return "! " + *message;
  return sym_to_string(std::get<SymExpr>(r));
}

// The limits are tested from both sides. An exponent of 64 is accepted, while 65, -65 and 64.5 are
// refused; the symbolic exponent in 2^x is not subject to this. For complexity, the accepted sums
// have node sizes 157 (53 ones) and 158 (40 times x), and the refused ones 160 (54 ones) and 162
// (41 times x).
TEST(ExprReader, CalculatorNotation) {
  struct Case {
    std::string text;
    const char* want;
  };
  for (const auto& c : std::vector<Case>{
           {"2x^2+3x-1", "2*x**2 + 3*x - 1"},
           {"x(y+1)", "x*(y + 1)"},
           {"xy", "x*y"},
           {"4\u03c0", "4*pi"},
           {"(x+1)(x-1)", "(x - 1)*(x + 1)"},
           {"[x]", "x"},
           {"{x}", "x"},
           {"x[1]", "x"},
           {"sin\u00b2(x)", "sin(x)**2"},
           {"sin^2(x)", "sin(x)**2"},
           {"sin**2 (x)", "sin(x)**2"},
           {"sin^2 x", "! unknown name 'sin' (this capability uses x, y, z, t)"},
           {"sin^2(x)+cos^2(x)+sin^2(y)+cos^2(y)", "sin(x)**2 + sin(y)**2 + cos(x)**2 + cos(y)**2"},
           {"sin^2(x)+cos^2(x)+sin^2(y)+cos^2(y)+tan^2(z)", "! unknown name 'tan' (this capability uses x, y, z, t)"},
           {"1e5", "100000"},
           {"0.1", "1/10"},
           {"1e400", "! unsupported syntax in '1e400'"},
           {"theta", "! unknown name 'theta' (this capability uses x, y, z, t)"},
           {"\u03b8", "! unknown name 'theta' (this capability uses x, y, z, t)"},
           {"E", "! unknown name 'E' (this capability uses x, y, z, t)"},
           {"sinx", "! unknown name 'sinx' (this capability uses x, y, z, t)"},
           {"2\u03c0x", "! unknown name 'pix' (this capability uses x, y, z, t)"},
           {"e^x", "exp(x)"},
           {"x\u00b2", "x**2"},
           {"3\u00d74", "12"},
           {"3\u00b74", "12"},
           {"5\u22122", "3"},
           {"1/0", "! division by zero in the expression"},
           {"x/(x-x)", "! division by zero in the expression"},
           {"0^-1", "! the expression is undefined"},
           {"log(0)", "! the expression is undefined"},
           {"1/x", "1/x"},
           {"2^64", "18446744073709551616"},
           {"2^65", "! exponents are limited to 64 in size"},
           {"x^100", "! exponents are limited to 64 in size"},
           {"2^(-65)", "! exponents are limited to 64 in size"},
           {"x^64.5", "! exponents are limited to 64 in size"},
           {"2^x", "2**x"},
           {"foo(x)", "! unsupported syntax in 'foo(x)'"},
           {"sin(x, y)", "! unsupported syntax in 'sin(x, y)'"},
           {"sin()", "! unsupported syntax in 'sin()'"},
           {"sin(x=1)", "! unsupported syntax in 'sin(x=1)'"},
           {"foo(1/0)", "! unsupported syntax in 'foo(1/0)'"},
           {"x(y)", "x*y"},
           {"x (y)", "! unsupported syntax in 'x (y)'"},
           {"x == 1", "! unsupported syntax in 'x == 1'"},
           {"'abc'", "! unsupported syntax in \"'abc'\""},
           {"True", "! unsupported syntax in 'True'"},
           {"x, y", "! unsupported syntax in 'x, y'"},
           {" x y ", "! cannot read the expression ' x y '"},
           {"2 +", "! cannot read the expression '2 +'"},
           {"(x", "! cannot read the expression '(x'"},
           {"sin x", "! cannot read the expression 'sin x'"},
           {"x\ny", "! cannot read the expression 'x\\ny'"},
           {"", "! the expression is missing or too long"},
           {"   ", "! the expression is missing or too long"},
           {repeated("x", 40), "40*x"},
           {repeated("x", 41), "! the expression is too complex"},
           {repeated("1", 53), "53"},
           {repeated("1", 54), "! the expression is too complex"},
           {"sqrt(8)", "2*sqrt(2)"},
           {"ln(e)", "1"},
           {"arcsin(1)", "pi/2"},
           {"-2^2", "-4"},
           {"2^3^2", "512"},
       }) {
    // Messages quote the text as it was typed, with outer spaces kept, a line break written as \n,
    // and double quotes around a text that itself contains single ones.
    EXPECT_EQ(read(c.text), c.want) << c.text;
  }
}

// A function power followed by a number or a name multiplies it; the number
// never joins the power's exponent.
TEST(ExprReader, FunctionPowerBeforeAProduct) {
  struct Case {
    const char* text;
    const char* want;
  };
  // If the number were simply appended to the power, cos^3(x)10 would get the exponent 310, and
  // sin^2(x)e5 the exponent 2e5. Instead the 10 becomes a coefficient and e5 is looked up as a
  // name. The decimal 2.5 is exact, hence 5*sin(x)**2/2.
  for (const auto& c : std::vector<Case>{
           {"sin^2(x)3", "3*sin(x)**2"},
           {"sin\u00b2(x)3", "3*sin(x)**2"},
           {"sin^2(x) 3", "3*sin(x)**2"},
           {"cos^3(x)10", "10*cos(x)**3"},
           {"sin^2(x)0^y", "0**y*sin(x)**2"},
           {"sin^2(x)2.5", "5*sin(x)**2/2"},
           {"sin^2(x)e5", "! unknown name 'e5' (this capability uses x, y, z, t)"},
           {"sin^2(x)y", "y*sin(x)**2"},
           {"sin^2(x)(y+1)", "(y + 1)*sin(x)**2"},
           {"sin^2(x)cos(x)", "sin(x)**2*cos(x)"},
           {"sin^2(x)+3", "sin(x)**2 + 3"},
           {"2*sin^2(x)", "2*sin(x)**2"},
           {"sin^2(x)^3", "sin(x)**8"},
       }) {
    EXPECT_EQ(read(c.text), c.want) << c.text;
  }
}

TEST(ExprReader, InputLengthLimit) {
  // One letter and 299 spaces make exactly 300 characters. The next check adds a single space in
  // front and is refused, so the length is measured before blanks are trimmed.
  const std::string x300 = "x" + std::string(299, ' ');
  EXPECT_EQ(read(x300), "x");
  EXPECT_EQ(read(" " + x300), "! the expression is missing or too long");
  // Characters, not bytes: 300 pi signs (600 bytes) are accepted as far as the length goes.
  std::string pis;
  // Each pass adds a pi sign and a space, two characters in three bytes, so the text ends up with
  // 300 characters in 450 bytes. A limit counted in bytes would refuse it.
  for (int k = 0; k < 150; ++k) pis += "\u03c0 ";
  // Only the length message is ruled out; any other answer passes, since this text need not be a
  // readable expression.
  EXPECT_NE(read(pis), "! the expression is missing or too long");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Texts drawn from the characters the reader treats specially: every one
// must give an expression or a message, never a crash or a hang.
TEST(ExprReader, ArbitraryTextsGiveAnAnswer) {
  // Whole words and operators are listed beside single characters, so that random texts also get
  // past the tokenizer and reach the parser.
  const std::vector<std::string> pieces{"x", "y", "e", "pi", "sin", "^", "**", "(", ")", "[", "]", "{", "}", "+", "-",
                                        "*", "/", "0", "1", "9", ".", "e5", "_", " ", "'", "\"", "#", "\\", "\n",
                                        "\u03c0", "\u00b2", "\u2212", "sqrt", "log", "0x", "j", "=", ",", ":", "lambda",
                                        "if", "not", "for", "in", "~", "%", "//", "@", "<", "|", "&", "!"};
  // The fixed start value gives the same 3000 texts on each run, so a failure can be repeated.
  std::uint64_t state = 12345;
  auto next = [&state] {
    // The product wraps modulo 2**64, which is well defined for unsigned integers. The low bits of
    // such a generator repeat after short periods, so the shift keeps just the upper 31.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33);
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Between 1 and 24 pieces of at most 6 characters give no more than 144 characters, well under
    // the limit of 300, so no text is refused merely for being too long.
    const std::size_t count = 1 + next() % 24;
    for (std::size_t k = 0; k < count; ++k) text += pieces[next() % pieces.size()];
    auto r = parse_expression(text);
    // An expression is accepted whatever its value, and a message only has to be non-empty; the
    // main point is that the call returns.
    if (auto* message = std::get_if<std::string>(&r)) {
      EXPECT_FALSE(message->empty()) << text;
    }
  }
}

}  // namespace
}  // namespace qv
