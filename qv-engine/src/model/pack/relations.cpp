// Relation records: symbols in their stated order, solved forms, residuals.
#include <charconv>
#include <cmath>

#include "pack/load_internal.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "units/unit_lexer.h"

namespace qv::pack {
namespace {

// Turns one relation record into a Relation, working inward from read_relation: the names in
// "order" pick and arrange the symbols, read_forms gathers a list of forms for each name under
// "forms", and the residual lists and texts follow. A failure at any depth is passed up as text
// and ends the record. Defaults written as text go through parse_float_literal, which checks the
// shape of a number before from_chars converts it and leaves out-of-range literals to
// out_of_range_value.
const JsonValue& member_or_null(const JsonValue& object, std::string_view name) {
  static const JsonValue kNull;
  const JsonValue* member = object.find(name);
  return member != nullptr ? *member : kNull;
}

// Only `a` is folded, and only its ASCII letters, so `b` has to be given in lower case: "INF"
// matches "inf", but "inf" does not match "INF".
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Digits with an optional point (at least one digit), then an optional
// exponent with its own sign and digits.
bool is_decimal_literal(std::string_view text) {
  std::size_t i = 0;
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." is refused.
  std::size_t digits = 0;
  while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_start = i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    // An exponent mark needs digits after it: "1e" and "1e+" are refused.
    if (i == exponent_start) return false;
  }
  return i == text.size();
}

// from_chars leaves out-of-range values alone; such a literal is an overflow
// to infinity when its first significant digit stands above the units place,
// else an underflow to zero.
double out_of_range_value(std::string_view literal) {
  // Takes an unsigned literal that is_decimal_literal has accepted, so the exponent text below
  // holds digits after its sign. For "1e400" the first digit has place 1, and 1 + 400 is above 0:
  // infinity. For "0.001e-400" the place is -2, and -2 - 400 is below 0: zero.
  std::size_t e_at = literal.find_first_of("eE");
  std::string_view mantissa = literal.substr(0, e_at);
  long long exponent = 0;
  if (e_at != std::string_view::npos) {
    std::string_view text = literal.substr(e_at + 1);
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    for (char c : text) {
      exponent = exponent * 10 + (c - '0');
      // Stops a long run of exponent digits from overflowing the long long; the value never gets
      // past about ten billion.
      if (exponent > 1'000'000'000) break;
    }
    if (negative) exponent = -exponent;
  }
  std::size_t point = mantissa.find('.');
  std::size_t integer_digits = point == std::string_view::npos ? mantissa.size() : point;
  std::size_t first = mantissa.find_first_of("123456789");
  // Places count from 1 for the units digit and 0 for the first digit after the point, hence the
  // extra 1 taken off for the point itself: in "0.001" the digit 1 is at index 4, giving -(4 - 1 -
  // 1) = -2.
  long long first_place = first < integer_digits ? static_cast<long long>(integer_digits - first)
                                                  : -static_cast<long long>(first - integer_digits - 1);
  return first_place + exponent > 0 ? HUGE_VAL : 0.0;
}

// Has three outcomes: a success holding no default when the member is absent or not an object, a
// success holding the default, or a failure when its value is neither a number nor a readable
// text. Callers must test the result first and the optional inside it second.
TextResult<std::optional<RelationDefault>> read_default(const JsonValue& symbol, const std::string& relation_key) {
  const JsonValue* object = symbol.find("default");
  if (object == nullptr || !object->is_object()) return std::optional<RelationDefault>{};
  RelationDefault result;
  const JsonValue* value = object->find("value");
  if (value != nullptr && value->is_number()) {
    auto d = value->as_double();
    result.value = d && std::isfinite(*d) ? *d : 0.0;
  } else if (value != nullptr && value->is_string()) {
    // Lets a default be infinite, written "inf", which JSON has no number for.
    auto parsed = parse_float_literal(*value->as_string());
    if (!parsed) return text_failure(parsed.error());
    result.value = parsed.value();
  } else {
    return text_failure(relation_key + ": bad default");
  }
  result.unit = member_text(*object, "unit");
  // The assumption stays unset when absent, which keeps it distinct from one given as an empty
  // text.
  if (const JsonValue* assumption = object->find("assumption"); assumption && assumption->is_string()) {
    result.assumption = *assumption->as_string();
  }
  result.unless = member_text_list(*object, "unless");
  return std::optional<RelationDefault>(std::move(result));
}

TextResult<RelationSymbol> read_symbol(const std::string& name, const JsonValue& object,
                                       const std::string& relation_key) {
  RelationSymbol symbol;
  symbol.name = name;
  // relation_key serves only the error message, telling which relation holds the bad default.
  auto default_value = read_default(object, relation_key);
  if (!default_value) return text_failure(default_value.error());
  symbol.default_value = std::move(default_value).value();
  symbol.role = member_text(object, "role");
  // member_text gives an empty text for an absent member, a wrong type and "" alike, so all three
  // become "plain"; the sign below becomes "any" in the same way.
  if (symbol.role.empty()) symbol.role = "plain";
  symbol.sign = member_text(object, "sign");
  if (symbol.sign.empty()) symbol.sign = "any";
  symbol.kind = member_text(object, "kind");
  symbol.desc = member_text(object, "desc");
  return symbol;
}

TextResult<std::vector<Expr>> expr_items_of_list(const JsonValue& object, std::string_view name) {
  const JsonValue& member = member_or_null(object, name);
  // An absent member reads as null and is refused too, so a form without terms has to say so with
  // [].
  if (!member.is_array()) return text_failure("expected a list");
  return read_expr_items(*member.as_array());
}

// "alt" and "variants" are optional, and one of the wrong type is passed over; "form", "terms" and
// "bounded_terms" must be there. An optional part that has the right type but holds a bad formula
// still fails the form.
TextResult<RelationForm> read_form(const JsonValue& object) {
  RelationForm form;
  if (const JsonValue* alt = object.find("alt"); alt != nullptr && alt->is_object()) {
    auto node = read_expr_node(*alt);
    if (!node) return text_failure(node.error());
    form.alt = std::move(node).value();
  }
  if (const JsonValue* variants = object.find("variants"); variants != nullptr && variants->is_array()) {
    auto nodes = read_expr_items(*variants->as_array());
    if (!nodes) return text_failure(nodes.error());
    form.variants = std::move(nodes).value();
  }
  auto main_form = read_expr_node(member_or_null(object, "form"));
  if (!main_form) return text_failure(main_form.error());
  form.form = std::move(main_form).value();
  auto terms = expr_items_of_list(object, "terms");
  if (!terms) return text_failure(terms.error());
  form.terms = std::move(terms).value();
  auto bounded = expr_items_of_list(object, "bounded_terms");
  if (!bounded) return text_failure(bounded.error());
  form.bounded_terms = std::move(bounded).value();
  return form;
}

// A symbol with an empty list keeps its entry, holding no forms. The names are not compared with
// the relation's symbols here.
TextResult<std::map<std::string, std::vector<RelationForm>>> read_forms(const JsonObject& forms) {
  std::map<std::string, std::vector<RelationForm>> result;
  for (const auto& [symbol, list] : forms) {
    const JsonArray* items = list.as_array();
    if (items == nullptr) return text_failure("bad forms");
    std::vector<RelationForm> symbol_forms;
    for (const JsonValue& item : *items) {
      auto form = read_form(item);
      if (!form) return text_failure(form.error());
      symbol_forms.push_back(std::move(form).value());
    }
    result.insert_or_assign(symbol, std::move(symbol_forms));
  }
  return result;
}

}  // namespace

TextResult<double> parse_float_literal(std::string_view text) {
  // Trimming works on code points, not bytes, because Unicode white space such as U+00A0 takes
  // several bytes in UTF-8.
  std::u32string chars = utf8_decode_all(text);
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && units::is_unicode_white_space(chars[begin])) ++begin;
  while (end > begin && units::is_unicode_white_space(chars[end - 1])) --end;
  std::string trimmed = utf8_encode_all(std::u32string_view(chars).substr(begin, end - begin));
  // Has to come before body.front() below, which is undefined on an empty view.
  if (trimmed.empty()) return text_failure("cannot parse float from empty string");

  std::string_view body = trimmed;
  bool negative = body.front() == '-';
  // Takes off one sign at most. from_chars would accept "-" but not "+", so the sign is handled
  // here for both; "--5" leaves "-5", which is_decimal_literal refuses.
  if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
  if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (equals_ignoring_case(body, "nan")) return negative ? -NAN : NAN;
  // The shape is checked first because from_chars alone is looser: it reads "12abc" as 12 and
  // stops there. A lone sign also ends here, since no digit is left.
  if (!is_decimal_literal(body)) return text_failure("invalid float literal");

  double value = 0.0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) value = out_of_range_value(body);
  else if (ec != std::errc() || ptr != body.data() + body.size()) return text_failure("invalid float literal");
  // Putting the sign back last covers the special cases as well: "-1e400" becomes minus infinity
  // and "-0" stays negative zero.
  return negative ? -value : value;
}

TextResult<Relation> read_relation(const JsonValue& object) {
  const JsonValue* symbols = object.find("symbols");
  if (symbols == nullptr || !symbols->is_object()) return text_failure("no symbols");
  Relation relation;
  // Kept in a local because the errors of the symbols name it; it is moved into the relation only
  // after the loop, its last use.
  std::string key = member_text(object, "key");
  // "order" decides which symbols are kept: one that it leaves out is dropped, a name it repeats
  // is read twice, and without an order the relation has no symbols.
  for (const std::string& name : member_text_list(object, "order")) {
    const JsonValue* symbol_object = symbols->find(name);
    if (symbol_object == nullptr) return text_failure(key + ": symbol " + name + " of the order is not among the symbols");
    auto symbol = read_symbol(name, *symbol_object, key);
    if (!symbol) return text_failure(symbol.error());
    relation.symbols.push_back(std::move(symbol).value());
  }

  const JsonValue* forms = object.find("forms");
  if (forms == nullptr || !forms->is_object()) return text_failure("no forms");
  auto read = read_forms(*forms->as_object());
  if (!read) return text_failure(read.error());
  relation.forms = std::move(read).value();

  relation.key = std::move(key);
  relation.name = member_text(object, "name");
  relation.equation = member_text(object, "equation");
  relation.lhs = member_text(object, "lhs");
  relation.assumptions = member_text_list(object, "assumptions");
  relation.requirements = member_text_list(object, "requires");
  relation.excludes = member_text_list(object, "excludes");
  relation.dimensions_consistent = member_flag(object, "dimensions_consistent", false);
  // Both residual lists must be present, though they may be empty. The answer texts are not made
  // here; make_answer_texts fills them once the relation is in the pack.
  auto residual_terms = member_expr_list(object, "residual_terms");
  if (!residual_terms) return text_failure(residual_terms.error());
  relation.residual_terms = std::move(residual_terms).value();
  auto residual_bounded = member_expr_list(object, "residual_bounded");
  if (!residual_bounded) return text_failure(residual_bounded.error());
  relation.residual_bounded = std::move(residual_bounded).value();
  relation.family = member_text(object, "family");
  relation.examples = member_text_list(object, "examples");
  return relation;
}

}  // namespace qv::pack
