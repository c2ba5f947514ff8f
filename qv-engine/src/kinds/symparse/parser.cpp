/*
 * Recursive-descent parser for Python's expression syntax, its methods running from the loosest
 * binding to the tightest. Numbers, names, basic arithmetic and plain calls keep their structure;
 * other accepted syntax shrinks to an opaque node that holds just its size, so the caller can tell
 * unsupported syntax from unreadable text and still limit the size. Each parsing method starts at
 * the current token and leaves the position just past what it read. An empty result is a syntax
 * error, which callers pass up at once, without backtracking.
 */
#include "symparse/parser.h"

#include <utility>

namespace qv {
namespace {

ExprNodePtr make(ExprNodeKind kind) {
  auto node = std::make_unique<ExprNode>();
  node->kind = kind;
  return node;
}

// Stands for syntax that is accepted but not kept: the parts are dropped, and their combined size
// stays in weight, which node_size returns unchanged.
ExprNodePtr opaque(std::uint64_t size) {
  auto node = make(ExprNodeKind::OpaqueNode);
  node->weight = size;
  return node;
}

using Parsed = std::optional<ExprNodePtr>;

class Parser {
 public:
  // The list must be nonempty and end in an EndToken: current() reads without a bounds check, and
  // the loops rely on failing at that token when a closing sign is missing.
  explicit Parser(const std::vector<ExprToken>& tokens) : tokens_(tokens) {}

  // The whole input must be used up, so "x y" fails at the second name. A top-level comma makes a
  // tuple, a trailing one included: "x, y" weighs 2 + 2 + 2 = 6.
  Parsed top() {
    if (current().kind == ExprTokenKind::EndToken) return std::nullopt;
    auto x = named_expression();
    if (!x) return std::nullopt;
    if (is_op(",")) {
      std::uint64_t size = node_size(**x) + 2;
      while (is_op(",")) {
        advance();
        if (current().kind == ExprTokenKind::EndToken) break;
        auto item = named_expression();
        if (!item) return std::nullopt;
        size += node_size(**item);
      }
      x = opaque(size);
    }
    if (current().kind != ExprTokenKind::EndToken) return std::nullopt;
    return x;
  }

 private:
  const ExprToken& current() const { return tokens_[position_]; }
  const ExprToken& peek(std::size_t ahead = 1) const {
    return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
  }
  void advance() {
    // Stays on the last token, so current() remains valid once the end is reached.
    if (position_ + 1 < tokens_.size()) ++position_;
  }
  bool is_op(const char* op) const { return current().kind == ExprTokenKind::OpToken && current().text == op; }
  bool is_word(const char* word) const { return current().kind == ExprTokenKind::NameToken && current().text == word; }
  bool expect_op(const char* op) {
    if (!is_op(op)) return false;
    advance();
    return true;
  }

  Parsed named_expression() {
    if (is_op("*")) {
      advance();
      auto x = binary_level(0);
      if (!x) return std::nullopt;
      return opaque(node_size(**x) + 2);
    }
    auto a = conditional();
    if (!a) return std::nullopt;
    if (is_op(":=")) {
      advance();
      auto b = conditional();
      if (!b) return std::nullopt;
      return opaque(node_size(**a) + node_size(**b) + 1);
    }
    return a;
  }

  // The first value and the condition are read at the "or" level, while the else branch recurses,
  // so chains group to the right. "x if y else 1" weighs 2 + 2 + 1 + 1 = 6. Without an "if" the
  // first node comes back intact.
  Parsed conditional() {
    if (is_word("lambda")) return lambda();
    auto a = bool_level(true);
    if (!a) return std::nullopt;
    if (!is_word("if")) return a;
    advance();
    auto c = bool_level(true);
    if (!c || !is_word("else")) return std::nullopt;
    advance();
    auto b = conditional();
    if (!b) return std::nullopt;
    return opaque(node_size(**a) + node_size(**c) + node_size(**b) + 1);
  }

  // The parameter list is scanned loosely: names and the listed signs pass in any order, each name
  // adding 2 to the size. Other tokens fail, EndToken among them, which ends the loop when the
  // colon is missing.
  Parsed lambda() {
    advance();
    std::uint64_t parameters = 0;
    while (!is_op(":")) {
      const ExprToken& t = current();
      if (t.kind == ExprTokenKind::NameToken && !is_reserved_word(t.text)) {
        ++parameters;
      } else if (!(t.kind == ExprTokenKind::OpToken &&
                   (t.text == "," || t.text == "*" || t.text == "**" || t.text == "/" || t.text == "="))) {
        return std::nullopt;
      }
      advance();
    }
    advance();
    auto body = conditional();
    if (!body) return std::nullopt;
    return opaque(node_size(**body) + 2 * parameters + 2);
  }

  // Disjunction ("or" over conjunctions) or conjunction ("and" over comparisons).
  Parsed bool_level(bool disjunction) {
    const char* word = disjunction ? "or" : "and";
    // One body serves both levels: "or" takes its operands from the "and" level, which takes its
    // own from comparison.
    auto next = [&]() { return disjunction ? bool_level(false) : comparison(); };
    auto first = next();
    if (!first) return std::nullopt;
    if (!is_word(word)) return first;
    // The 2 is added once per chain, not per operator: "x or y or z" weighs 2 + 2 + 2 + 2 = 8.
    std::uint64_t size = node_size(**first) + 2;
    while (is_word(word)) {
      advance();
      auto operand = next();
      if (!operand) return std::nullopt;
      size += node_size(**operand);
    }
    return opaque(size);
  }

  // Consumes one operator, which may be two words. A "not" without "in" is already consumed when
  // this returns false, so the caller has to fail rather than carry on.
  bool comparison_operator() {
    if (is_word("not")) {
      advance();
      if (!is_word("in")) return false;
      advance();
      return true;
    }
    if (is_word("in")) {
      advance();
      return true;
    }
    if (is_word("is")) {
      advance();
      if (is_word("not")) advance();
      return true;
    }
    for (const char* op : {"==", ">=", "<=", "!=", "<", ">"}) {
      if (is_op(op)) {
        advance();
        return true;
      }
    }
    return false;
  }

  // Looks without consuming, so that a chain can end here. A "not" is taken on trust;
  // comparison_operator then settles whether "in" follows.
  bool at_comparison_operator() const {
    if (is_word("not") || is_word("in") || is_word("is")) return true;
    for (const char* op : {"==", ">=", "<=", "!=", "<", ">"}) {
      if (is_op(op)) return true;
    }
    return false;
  }

  Parsed comparison() {
    if (is_word("not")) {
      advance();
      auto x = comparison();
      if (!x) return std::nullopt;
      return opaque(node_size(**x) + 2);
    }
    auto first = binary_level(0);
    if (!first) return std::nullopt;
    std::uint64_t size = node_size(**first);
    std::uint64_t operators = 0;
    while (at_comparison_operator()) {
      if (!comparison_operator()) return std::nullopt;
      ++operators;
      auto operand = binary_level(0);
      if (!operand) return std::nullopt;
      size += node_size(**operand);
    }
    // Without an operator the operand passes through as it is; wrapping it would make plain
    // arithmetic unsupported.
    if (operators == 0) return first;
    // A chain is one node: "x < y < z" weighs 6 for its operands, 2 for its operators and 1 for
    // itself, 9 in all.
    return opaque(size + operators + 1);
  }

  // Levels 0..5: | ^ & shifts arithmetic term.
  Parsed binary_level(int level) {
    // Loosest level first. The ^ here is Python's exclusive or and ends up opaque; a power is
    // written ** and is read in factor().
    static const std::vector<std::vector<const char*>> sets{
        {"|"}, {"^"}, {"&"}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "//", "%", "@"}};
    auto next = [&]() { return level == 5 ? factor() : binary_level(level + 1); };
    auto left = next();
    if (!left) return std::nullopt;
    // Folding each result back into left groups operators of one level leftwards: x - y - z is (x
    // - y) - z.
    for (;;) {
      const char* matched = nullptr;
      for (const char* op : sets[static_cast<std::size_t>(level)]) {
        if (is_op(op)) matched = op;
      }
      if (matched == nullptr) return left;
      advance();
      auto right = next();
      if (!right) return std::nullopt;
      const std::string op(matched);
      if (op == "*" || op == "+" || op == "-" || op == "/") {
        auto node = make(ExprNodeKind::BinaryNode);
        node->op = op[0];
        node->children.push_back(std::move(*left));
        node->children.push_back(std::move(*right));
        left = std::move(node);
      } else {
        // Adds the same 2 that node_size adds for a BinaryNode, so the total does not depend on
        // whether the operator is kept.
        left = opaque(node_size(**left) + node_size(**right) + 2);
      }
    }
  }

  // A sign takes a whole factor as its operand, power included, so -x**2 is -(x**2).
  Parsed factor() {
    if (is_op("+") || is_op("-")) {
      const char op = current().text[0];
      advance();
      auto x = factor();
      if (!x) return std::nullopt;
      auto node = make(ExprNodeKind::UnaryNode);
      node->op = op;
      node->children.push_back(std::move(*x));
      return node;
    }
    if (is_op("~")) {
      advance();
      auto x = factor();
      if (!x) return std::nullopt;
      return opaque(node_size(**x) + 2);
    }
    if (is_word("await")) return std::nullopt;
    auto p = primary();
    if (!p) return std::nullopt;
    if (!is_op("**")) return p;
    advance();
    // Recursing here groups powers to the right and admits a signed exponent: 2**3**2 is
    // 2**(3**2), and 2**-1 is accepted.
    auto e = factor();
    if (!e) return std::nullopt;
    auto node = make(ExprNodeKind::BinaryNode);
    node->op = '^';
    node->children.push_back(std::move(*p));
    node->children.push_back(std::move(*e));
    return node;
  }

  Parsed atom() {
    const ExprToken& t = current();
    switch (t.kind) {
      case ExprTokenKind::NumberToken: {
        auto literal = read_number_literal(t.text);
        if (!literal) return std::nullopt;
        advance();
        if (literal->kind == NumberLiteral::Kind::Integer) {
          auto node = make(ExprNodeKind::IntNode);
          node->integer = std::move(literal->integer);
          return node;
        }
        if (literal->kind == NumberLiteral::Kind::Float) {
          auto node = make(ExprNodeKind::FloatNode);
          node->real = literal->real;
          return node;
        }
        // A literal that is neither integer nor float still parses, but as a constant without a
        // value, which Evaluator refuses.
        return make(ExprNodeKind::ConstNode);
      }
      case ExprTokenKind::NameToken: {
        // Tested ahead of the reserved words, since Python reserves these three as well and the
        // next test would reject them.
        if (t.text == "True" || t.text == "False" || t.text == "None") {
          advance();
          return make(ExprNodeKind::ConstNode);
        }
        if (is_reserved_word(t.text)) return std::nullopt;
        auto node = make(ExprNodeKind::NameNode);
        node->text = t.text;
        advance();
        return node;
      }
      // Adjacent strings join into one constant, as in Python, and so count 1 together.
      case ExprTokenKind::StringToken:
        while (current().kind == ExprTokenKind::StringToken) advance();
        return make(ExprNodeKind::ConstNode);
      case ExprTokenKind::EndToken: return std::nullopt;
      case ExprTokenKind::OpToken: break;
    }
    if (is_op("(")) return parenthesised();
    if (is_op("[")) return list_display();
    if (is_op("{")) return brace_display();
    if (is_op("...")) {
      advance();
      return make(ExprNodeKind::ConstNode);
    }
    return std::nullopt;
  }

  // Parentheses around a single expression leave no trace in the tree or its size, so (x) is just
  // x. A comma makes a tuple, which adds 2: (x,) weighs 4.
  Parsed parenthesised() {
    advance();
    if (is_op(")")) {
      advance();
      return opaque(2);
    }
    auto x = named_expression();
    if (!x) return std::nullopt;
    if (is_word("for")) {
      auto g = comprehension(**x);
      if (!g || !expect_op(")")) return std::nullopt;
      return g;
    }
    if (is_op(")")) {
      advance();
      return x;
    }
    std::uint64_t size = 2 + node_size(**x);
    while (is_op(",")) {
      advance();
      if (is_op(")")) break;
      auto item = named_expression();
      if (!item) return std::nullopt;
      size += node_size(**item);
    }
    if (!expect_op(")")) return std::nullopt;
    return opaque(size);
  }

  // The closing bracket is tested again after each comma, which allows a trailing one. A
  // comprehension ends the loop, so the bracket must follow it directly.
  Parsed list_display() {
    advance();
    std::uint64_t size = 2;
    while (!is_op("]")) {
      auto x = named_expression();
      if (!x) return std::nullopt;
      if (is_word("for")) {
        auto g = comprehension(**x);
        if (!g) return std::nullopt;
        size += node_size(**g);
        break;
      }
      size += node_size(**x);
      if (is_op("]")) break;
      if (!expect_op(",")) return std::nullopt;
    }
    if (!expect_op("]")) return std::nullopt;
    return opaque(size);
  }

  // Sets and dictionaries share this loop; a colon after an item makes it a key and brings in its
  // value. last and last_node must change together, since a comprehension replaces the item they
  // describe.
  Parsed brace_display() {
    advance();
    std::uint64_t size = 1;
    std::uint64_t last = 0;
    while (!is_op("}")) {
      if (is_op("**")) advance();
      auto x = named_expression();
      if (!x) return std::nullopt;
      last = node_size(**x);
      size += last;
      ExprNodePtr last_node = std::move(*x);
      if (is_op(":")) {
        advance();
        auto v = conditional();
        if (!v) return std::nullopt;
        last = node_size(**v);
        size += last;
        last_node = std::move(*v);
      }
      if (is_op("}")) break;
      if (is_op(",")) {
        advance();
        continue;
      }
      if (is_word("for")) {
        auto g = comprehension(*last_node);
        if (!g) return std::nullopt;
        // comprehension() counts its element again, so that element's size is taken out first. For
        // {x: y for x in z} the size is 1 + 2 + 2 = 5, less 2 for y, plus 8 for the comprehension:
        // 11.
        size = size - last + node_size(**g);
        break;
      }
      return std::nullopt;
    }
    if (!expect_op("}")) return std::nullopt;
    return opaque(size);
  }

  // Called with the element already read and "for" as the current token. "x for x in y if z"
  // weighs 2 + 1 for the element, 2 + 2 + 1 for the loop and 2 for the filter, 10 in all.
  Parsed comprehension(const ExprNode& element) {
    std::uint64_t weight = node_size(element) + 1;
    while (is_word("for")) {
      advance();
      // Read below the comparison level, which would take the coming "in" for an operator.
      auto target = binary_level(0);
      if (!target || !is_word("in")) return std::nullopt;
      advance();
      // conditional() would not do here: it would take a filter's "if" for the middle of an
      // if-else and fail for want of "else".
      auto iterable = bool_level(true);
      if (!iterable) return std::nullopt;
      weight += node_size(**target) + node_size(**iterable) + 1;
      while (is_word("if")) {
        advance();
        auto condition = bool_level(true);
        if (!condition) return std::nullopt;
        weight += node_size(**condition);
      }
    }
    return opaque(weight);
  }

  Parsed primary() {
    auto p = atom();
    if (!p) return std::nullopt;
    // Calls, subscripts and member accesses apply left to right, each wrapping the result so far,
    // as in f(x)[0].
    for (;;) {
      if (is_op("(")) {
        p = call(std::move(*p));
      } else if (is_op("[")) {
        p = subscript(std::move(*p));
      } else if (is_op(".")) {
        advance();
        if (current().kind != ExprTokenKind::NameToken || is_reserved_word(current().text)) return std::nullopt;
        advance();
        // The member's name is dropped, so a call on it becomes opaque too.
        p = opaque(node_size(**p) + 2);
      } else {
        return p;
      }
      if (!p) return std::nullopt;
    }
  }

  Parsed call(ExprNodePtr callee) {
    advance();
    std::vector<ExprNodePtr> positional;
    std::uint64_t keyword_weight = 0;
    std::uint64_t star_weight = 0;
    bool keywords_seen = false;
    while (!is_op(")")) {
      // The token after the name is needed to tell the keyword argument n=2 from a value that
      // merely starts with a name, such as n+2.
      if (current().kind == ExprTokenKind::NameToken && peek().kind == ExprTokenKind::OpToken && peek().text == "=") {
        advance();
        advance();
        auto value = conditional();
        if (!value) return std::nullopt;
        keyword_weight += node_size(**value) + 1;
        keywords_seen = true;
      } else if (is_op("*")) {
        advance();
        auto value = conditional();
        if (!value) return std::nullopt;
        star_weight += node_size(**value) + 2;
      } else if (is_op("**")) {
        advance();
        auto value = conditional();
        if (!value) return std::nullopt;
        star_weight += node_size(**value) + 1;
        keywords_seen = true;
      } else {
        auto value = conditional();
        if (!value) return std::nullopt;
        if (is_word("for")) {
          auto g = comprehension(**value);
          if (!g) return std::nullopt;
          // Counted with the starred arguments because a nonzero star_weight is also what makes
          // the call opaque below.
          star_weight += node_size(**g);
        } else if (keywords_seen) {
          // A plain positional argument may not follow a keyword or ** argument.
          return std::nullopt;
        } else {
          positional.push_back(std::move(*value));
        }
      }
      if (is_op(")")) break;
      if (!expect_op(",")) return std::nullopt;
    }
    advance();
    // Keyword arguments survive as a weight, which is how Evaluator notices them. Both ways of
    // counting agree: f(x, n=2) weighs 3 + 2 + 2 = 7 as a CallNode, and 2 + 2 + 1 + 2 = 7 by the
    // sum below.
    if (callee->kind == ExprNodeKind::NameNode && star_weight == 0) {
      auto node = make(ExprNodeKind::CallNode);
      node->text = std::move(callee->text);
      node->children = std::move(positional);
      node->weight = keyword_weight;
      return node;
    }
    std::uint64_t size = node_size(*callee) + keyword_weight + star_weight + 1;
    for (const auto& arg : positional) size += node_size(*arg);
    return opaque(size);
  }

  bool bound_absent() const { return is_op(",") || is_op(":") || is_op("]"); }

  // Indexes and slice bounds all go into one total. x[1:2] weighs 2 for x, 1 + 1 for the bounds, 1
  // for the slice and 2 for the subscript, 7 in all.
  Parsed subscript(ExprNodePtr target) {
    advance();
    std::uint64_t total = 0;
    while (!is_op("]")) {
      bool slice = false;
      if (!bound_absent()) {
        auto index = conditional();
        if (!index) return std::nullopt;
        total += node_size(**index);
      }
      while (is_op(":")) {
        slice = true;
        advance();
        if (!bound_absent()) {
          auto bound = conditional();
          if (!bound) return std::nullopt;
          total += node_size(**bound);
        }
      }
      // One for the slice, however many colons it has.
      if (slice) ++total;
      if (is_op("]")) break;
      if (!expect_op(",")) return std::nullopt;
    }
    advance();
    return opaque(node_size(*target) + total + 2);
  }

  // Held by reference, so the list must outlive the parser.
  const std::vector<ExprToken>& tokens_;
  std::size_t position_ = 0;
};

}  // namespace

// These weights have to stay in step with the sums the parser builds for opaque nodes, since both
// count towards one limit. For 2*x + 1 the product weighs 1 + 2 + 2 = 5 and the sum 5 + 1 + 2 = 8.
std::uint64_t node_size(const ExprNode& node) {
  switch (node.kind) {
    case ExprNodeKind::IntNode:
    case ExprNodeKind::FloatNode:
    case ExprNodeKind::ConstNode: return 1;
    case ExprNodeKind::NameNode: return 2;
    case ExprNodeKind::BinaryNode: return node_size(*node.children[0]) + node_size(*node.children[1]) + 2;
    case ExprNodeKind::UnaryNode: return node_size(*node.children[0]) + 2;
    case ExprNodeKind::CallNode: {
      std::uint64_t size = 3 + node.weight;
      for (const auto& arg : node.children) size += node_size(*arg);
      return size;
    }
    case ExprNodeKind::OpaqueNode: return node.weight;
  }
  return 0;
}

// An empty result covers empty input and syntax errors alike, without telling where the reading
// stopped.
std::optional<ExprNodePtr> parse_expression_list(const std::vector<ExprToken>& tokens) {
  return Parser(tokens).top();
}

}  // namespace qv
