/*
 * Matches a typed question against the token template of a compiled documented question and turns
 * the tokens at its slots into named inputs. match_form_reader first compares the whole question
 * token by token, then reads the slots, so a mismatch anywhere gives none and no partial result.
 * check_documented_form sends a check variant's own wording through the same matcher, one slot at
 * a time, and values_agree judges whether the reading equals the documented value. Failure is
 * reported as none or false, and nothing is kept between calls.
 */
#include "ask/index/form_match.h"

#include <cmath>
#include <map>

#include "values/chars.h"
#include "coerce/json_to_raw_input.h"
#include "json/write.h"
#include "num/number_read.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

// Integers beyond this are not read as whole numbers: a double no longer
// holds every integer near 2^53.
constexpr double kMaxWholeNumber = 9e15;

// A whole-number slot turns 3.0 into the integer 3 and refuses 3.5, which makes the whole match
// fail. The finite and magnitude tests must come before the cast, because converting a double
// outside the range of int64 is undefined.
std::optional<RawInput> whole_or_float(double x, bool whole_number) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!whole_number) return raw_float(x);
  if (x != std::trunc(x) || std::fabs(x) > kMaxWholeNumber) return std::nullopt;
  return raw_int(static_cast<std::int64_t>(x));
}

// The depth follows the first entry alone: "[[1, 2], [3, 4]]" gives 2, while an empty list, or one
// that starts with a number, gives 1 whatever comes later.
std::size_t list_depth(const JsonArray& list) {
  if (list.empty() || !list.front().is_array()) return 1;
  return 1 + list_depth(*list.front().as_array());
}

// `from` must not be empty, or the search would find it at the same place forever. The search goes
// on behind the inserted text, so a replacement is never replaced again.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// With `negated`, "+5" loses its plus and becomes "-5", while "-5" first becomes "--5" and then
// "5". The unit is appended last, after a space, so the sign handling never touches it.
std::string text_with_unit(std::string written, const TextWithUnit& slot) {
  if (slot.negated) {
    std::size_t plus = 0;
    while (plus < written.size() && written[plus] == '+') ++plus;
    written = concat({"-", std::string_view(written).substr(plus)});
  }
  replace_all(written, "--", "");  // a negated negative number loses both signs
  if (!slot.unit.empty()) written += " " + slot.unit;
  return written;
}

// "2.5, 3.5": a flat list's numbers as JSON writes them.
std::string entries_text(const JsonArray& list) {
  std::string text;
  for (const JsonValue& entry : list) {
    if (!text.empty()) text += ", ";
    text += json_write(entry);
  }
  return text;
}

// The typed list when it has the documented list's nesting.
std::optional<JsonArray> typed_list_like_template(const Token& typed, const Token& documented) {
  std::optional<JsonArray> list = parse_number_list(typed.text);
  if (!list || documented.kind != TokenKind::List) return std::nullopt;
  std::optional<JsonArray> template_list = parse_number_list(documented.text);
  // Nesting must agree but length need not: for a documented "[4, 5]" a typed "[1, 2, 3]" is
  // accepted and "[[1, 2]]" is not.
  if (!template_list || list_depth(*list) != list_depth(*template_list)) return std::nullopt;
  return list;
}

// Picks the reading by the slot's written form; the branches are chosen at compile time because
// the alternatives have different fields. None means that the typed text does not fit the slot,
// and match_form_reader then drops the whole question. The documented token serves the list forms,
// which need its nesting.
std::optional<RawInput> read_slot(const FormSlot& slot, const Token& typed, const Token& documented) {
  if (typed.unreadable) return std::nullopt;
  const double t = typed.number;
  const std::string& s = typed.text;
  return std::visit(
      [&](const auto& written) -> std::optional<RawInput> {
        using W = std::decay_t<decltype(written)>;
        if constexpr (std::is_same_v<W, PlainNumber>) {
          return whole_or_float(t, written.whole_number);
        } else if constexpr (std::is_same_v<W, Percent>) {
          // A typed 5 becomes the fraction 0.05.
          return raw_float(t / 100.0);
        } else if constexpr (std::is_same_v<W, TextWithUnit>) {
          return raw_text(text_with_unit(s, written));
        } else if constexpr (std::is_same_v<W, ScaledNumber>) {
          TextResult<units::Unit> unit = units::parse_unit(written.unit);
          if (!unit.ok()) return std::nullopt;
          // Scale before offset, the same order as in quantity_of and relation_si_json, so that
          // the three give the same SI value for one unit.
          return raw_float(t * unit->scale + unit->offset);
        } else if constexpr (std::is_same_v<W, ListElement>) {
          std::optional<JsonArray> list = parse_number_list(s);
          // The index comes from the documented list and the typed one may be shorter.
          // match_form_reader has compared the lengths by now, but the bound is tested here so
          // that this function does not depend on that.
          if (!list || written.index >= list->size()) return std::nullopt;
          std::optional<double> x = finite_json_number((*list)[written.index]);
          if (!x) return std::nullopt;
          return whole_or_float(*x, written.whole_number);
        } else if constexpr (std::is_same_v<W, NumberList>) {
          std::optional<JsonArray> list = typed_list_like_template(typed, documented);
          if (!list) return std::nullopt;
          return raw_json(JsonValue::array(std::move(*list)));
        } else if constexpr (std::is_same_v<W, ListText>) {
          std::optional<JsonArray> list = typed_list_like_template(typed, documented);
          if (!list) return std::nullopt;
          // The entries as the list's commas read ("[2,5, 3,5]" is 2.5 and 3.5), not its text again.
          const std::string inside = list_depth(*list) == 1 ? entries_text(*list) : std::string(inside_brackets(s));
          // The brackets follow the documented text, not the typed one: a typed "(1, 2)" is handed
          // on as "[1, 2]" or as "1, 2".
          return raw_text(written.bracketed ? "[" + inside + "]" : inside);
        } else if constexpr (std::is_same_v<W, ItemsText>) {
          // The input's own reader judges the items; a list of numbers stays one.
          if (std::optional<JsonArray> list = parse_number_list(s)) return raw_json(JsonValue::array(std::move(*list)));
          const std::string inside(inside_brackets(s));
          return raw_text(written.bracketed ? "[" + inside + "]" : inside);
        } else {
          // What remains is WordText: the word goes on in the case it was typed, not in lower
          // case.
          return raw_text(s);
        }
      },
      slot.written);
}

// At a position of list-element slots, the typed list must keep every other
// element of the documented list.
bool list_elements_match(const Token& documented, const Token& typed, const std::vector<const FormSlot*>& slots) {
  // With a slot at index 1, the documented "[1, 2, 3]" accepts "[1, 7, 3]" but not "[1, 7, 4]",
  // nor a list of another length. The fixed elements belong to the question's wording, so a change
  // there means another question.
  std::optional<JsonArray> ours = parse_number_list(documented.text);
  std::optional<JsonArray> theirs = parse_number_list(typed.text);
  if (!ours || !theirs || ours->size() != theirs->size()) return false;
  for (std::size_t k = 0; k < ours->size(); ++k) {
    // This holds for slot elements too, so a nested list never passes here.
    if (!(*theirs)[k].is_number()) return false;
    bool is_slot = false;
    for (const FormSlot* slot : slots) {
      if (const auto* element = std::get_if<ListElement>(&slot->written); element && element->index == k) is_slot = true;
    }
    if (!is_slot && !json_values_close((*ours)[k], (*theirs)[k])) return false;
  }
  return true;
}

// Units and symbols must agree in case, since "m" and "M" mean different things; other tokens need
// the same kind and the same lower-case text, so "Speed" matches "speed".
bool tokens_match(const Token& documented, const Token& typed, bool unit_flag) {
  bool same = false;
  // One symbol-like side is enough to ask for exact text: "spEed" has a capital inside and
  // therefore does not match "speed".
  if (unit_flag || is_symbol_like_word(documented) || is_symbol_like_word(typed)) {
    same = documented.text == typed.text;
  } else {
    same = documented.kind == typed.kind && documented.lower == typed.lower;
  }
  if (same) return true;
  // Lists compare without their spacing.
  return documented.kind == TokenKind::List && typed.kind == TokenKind::List &&
         strip_whitespace(documented.lower) == strip_whitespace(typed.lower);
}

// Null when the relation, the symbol or the symbol's kind is not found. The result points into
// `pack`, so it must not outlive it.
const pack::Kind* relation_symbol_kind(const pack::Pack& pack, const std::string& key, const std::string& name) {
  const pack::Relation* relation = nullptr;
  for (const pack::Relation& r : pack.relations) {
    if (r.key == key) {
      relation = &r;
      break;
    }
  }
  if (relation == nullptr) return nullptr;
  for (const pack::RelationSymbol& symbol : relation->symbols) {
    if (symbol.name != name) continue;
    auto kind = pack.kinds.find(symbol.kind);
    return kind == pack.kinds.end() ? nullptr : &kind->second;
  }
  return nullptr;
}

// A value read for a relation symbol, as the document writes it: {"si": x}.
std::optional<JsonValue> relation_si_json(const RawInput& read, const pack::Kind& kind) {
  // Works on text alone, because a number that was already read no longer carries its unit; any
  // other raw value gives none.
  const std::string* text = std::get_if<std::string>(&read);
  if (text == nullptr) return std::nullopt;
  const TokenList tokens = tokenize_question(*text);
  if (tokens.empty() || tokens.front().kind != TokenKind::Number) return std::nullopt;
  double x = tokens.front().number;
  if (std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), 0)) {
    // A difference takes no offset. With scale 1 and offset 273.15, a temperature of 10 becomes
    // 283.15, but a temperature difference of 10 stays 10.
    x = x * unit->unit.scale + (kind.difference ? 0.0 : unit->unit.offset);
  }
  JsonObject object;
  object.set("si", JsonValue::from_double(x));  // null when not finite
  return JsonValue::object(std::move(object));
}

// A written list: as it stands, with brackets added ("0, 5, 7"), or as
// matrix rows ("1 2; 3 4").
std::optional<JsonArray> text_as_list(const std::string& text) {
  if (std::optional<JsonArray> list = parse_number_list(text)) return list;
  if (std::optional<JsonArray> list = parse_number_list("[" + text + "]")) return list;
  return parse_row_list(text);
}

// A number and its unit, in SI: "400 veh/h" and "400.0 1/h" state one flow.
std::optional<std::pair<double, units::Dimension>> quantity_of(const std::string& text) {
  const std::optional<NumberText> split = split_number_text(text);
  // A number without a unit is no quantity here, so it cannot agree with a text that states one.
  if (!split || split->unit.empty()) return std::nullopt;
  TextResult<units::Unit> unit = units::parse_unit(split->unit);
  if (!unit.ok()) return std::nullopt;
  return std::make_pair(split->number * unit->scale + unit->offset, unit->dim);
}

// NaN stands for "no finite number": numbers_close wants both sides finite, so such a value agrees
// with nothing, not even with itself.
double number_or_nan(const JsonValue& value) {
  std::optional<double> x = finite_json_number(value);
  return x ? *x : std::nan("");
}

}  // namespace

// `tokens` must hold `count` entries, and each slot position must lie inside the template, because
// the positions are used as indexes without a test.
std::optional<NamedInputs> match_form_reader(const FormReader& reader, const Token* tokens, std::size_t count) {
  const TokenList& shape = reader.template_tokens;
  // With equal counts, token i of the question stands for token i of the template; no token is
  // skipped or inserted to make a question fit.
  if (count != shape.size()) return std::nullopt;
  // Several inputs may read from one token, such as two elements of one list, so the slots are
  // grouped by position. The pointers refer to reader.inputs, which stays unchanged during the
  // call.
  std::map<std::size_t, std::vector<const FormSlot*>> slots_at;
  for (const FormInput& input : reader.inputs) {
    if (const auto* slot = std::get_if<FormSlot>(&input.value)) slots_at[slot->position].push_back(slot);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Token& documented = shape[i];
    const Token& typed = tokens[i];
    auto slots = slots_at.find(i);
    if (slots != slots_at.end()) {
      // At a slot the text is free and just the kind must agree, so a number cannot stand where a
      // list is documented. Slots for list elements are stricter, as the remaining elements are
      // checked as well.
      if (documented.kind != typed.kind) return std::nullopt;
      bool has_elements = false;
      for (const FormSlot* slot : slots->second) has_elements |= std::holds_alternative<ListElement>(slot->written);
      if (has_elements && !list_elements_match(documented, typed, slots->second)) return std::nullopt;
      continue;
    }
    // Flags may be fewer than the tokens; a token without one counts as not being a unit.
    const bool unit_flag = i < reader.unit_flags.size() && reader.unit_flags[i];
    if (!tokens_match(documented, typed, unit_flag)) return std::nullopt;
  }
  NamedInputs named;
  for (const FormInput& input : reader.inputs) {
    // A fixed value is passed on as documented and takes no part in the comparison of tokens,
    // although its position in the reader's order is kept.
    if (const auto* fixed = std::get_if<JsonValue>(&input.value)) {
      named.emplace_back(input.name, json_to_raw_input(*fixed));
      continue;
    }
    const FormSlot& slot = std::get<FormSlot>(input.value);
    std::optional<RawInput> value = read_slot(slot, tokens[slot.position], shape[slot.position]);
    if (!value) return std::nullopt;
    named.emplace_back(input.name, std::move(*value));
  }
  return named;
}

// Each entry is tested alone, so one slot cannot hide the failure of another. The first failure
// ends the test, and an empty list of entries gives true.
bool check_documented_form(const std::vector<std::pair<std::string, FormSlot>>& entries, const CheckContext& context) {
  for (const auto& [name, slot] : entries) {
    // Where the form and the check document the same value, agreement would not show that the slot
    // reads the right token, so such an input is refused.
    if (context.mismatched.count(name) == 0) return false;
    FormReader test;
    // The check's tokens serve as template and as typed question at once. The tokens outside the
    // slot are thus compared with themselves, and the outcome rests on how the slot reads.
    test.template_tokens = context.check_tokens;
    test.unit_flags.assign(test.template_tokens.size(), false);
    test.outcome = "SOLVED";
    test.key = context.key;
    test.inputs.push_back(FormInput{name, slot});
    std::optional<NamedInputs> read =
        match_form_reader(test, context.check_tokens.data(), context.check_tokens.size());
    if (!read || read->empty()) return false;
    const RawInput& value = read->back().second;
    JsonValue read_json;
    // Relation inputs are documented in SI, so the text read, unit included, is first brought to
    // {"si": x} by the symbol's kind.
    if (context.relation) {
      const pack::Kind* kind = relation_symbol_kind(context.pack, context.key, name);
      if (kind == nullptr) return false;
      std::optional<JsonValue> si = relation_si_json(value, *kind);
      if (!si) return false;
      read_json = std::move(*si);
    } else {
      read_json = raw_input_json(value);
    }
    const JsonValue* documented = context.check_inputs.find(name);
    if (documented == nullptr || !values_agree(read_json, *documented, context.relation)) return false;
  }
  return true;
}

// The order of the cases matters: a pair of texts is tried as lists, then as tokens, then as
// quantities, and each step is reached when the one before did not settle it. Recursive calls pass
// false for `relation`, since list entries are plain values without an "si" member.
bool values_agree(const JsonValue& a, const JsonValue& b, bool relation) {
  if (relation) {
    const JsonValue* x = a.find("si");
    const JsonValue* y = b.find("si");
    if (x == nullptr || y == nullptr) return false;
    std::optional<double> left = finite_json_number(*x);
    std::optional<double> right = finite_json_number(*y);
    return left && right && numbers_close(*left, *right, 1e-6);
  }
  if (a.is_number() && b.is_number()) return numbers_close(number_or_nan(a), number_or_nan(b), 1e-6);
  if (a.is_string() && b.is_string()) {
    std::optional<JsonArray> left = text_as_list(*a.as_string());
    std::optional<JsonArray> right = text_as_list(*b.as_string());
    // Both texts must read as lists to be compared as such, and the answer is then final; "1, 2"
    // agrees with "[1, 2]" here.
    if (left && right) {
      return values_agree(JsonValue::array(std::move(*left)), JsonValue::array(std::move(*right)), false);
    }
    const TokenList x = tokenize_question(*a.as_string());
    const TokenList y = tokenize_question(*b.as_string());
    // Wording that differs is not yet a disagreement: "0.5 h" and "30 min" have different tokens
    // but are both 1800 s, which the quantities below find. The dimensions are compared too, so "5
    // m" and "5 s" do not agree.
    if (x.size() == y.size() && token_lists_agree(x, y)) return true;
    const auto first = quantity_of(*a.as_string());
    const auto second = quantity_of(*b.as_string());
    return first && second && units::dimension_eq(first->second, second->second) &&
           numbers_close(first->first, second->first, 1e-6);
  }
  if (a.is_array() && b.is_array()) {
    const JsonArray& left = *a.as_array();
    const JsonArray& right = *b.as_array();
    // Lists of different lengths never agree; two empty ones do.
    if (left.size() != right.size()) return false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      if (!values_agree(left[k], right[k], false)) return false;
    }
    return true;
  }
  if (a.is_string() && b.is_array()) {
    std::optional<JsonArray> list = text_as_list(*a.as_string());
    return list && values_agree(JsonValue::array(std::move(*list)), b, false);
  }
  // The sides change places in the call below, which is harmless because comparing two lists does
  // not depend on their order.
  if (a.is_array() && b.is_string()) {
    std::optional<JsonArray> list = text_as_list(*b.as_string());
    return list && values_agree(JsonValue::array(std::move(*list)), a, false);
  }
  // Pairs not handled above, such as two booleans or a number against a text, are left to the
  // equality of JsonValue, without any tolerance.
  return a == b;
}

JsonValue raw_input_json(const RawInput& raw) {
  switch (raw_tag(raw)) {
    case RawTag::Json: return std::get<JsonValue>(raw);
    case RawTag::Text: return JsonValue::text(std::get<std::string>(raw));
    case RawTag::Int: return JsonValue::from_int(std::get<std::int64_t>(raw));
    case RawTag::Float: return JsonValue::from_double(std::get<double>(raw));
  }
  return JsonValue::null();
}

// A text comes out without the quotes that json_write would put around it; other values appear as
// JSON writes them.
std::string raw_input_text(const RawInput& raw) {
  const JsonValue value = raw_input_json(raw);
  return value.is_string() ? *value.as_string() : json_write(value);
}

// Numbers compare by value, so "2.50" agrees with "2.5"; all other tokens need identical text,
// case included.
bool token_lists_agree(const TokenList& a, const TokenList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].kind == TokenKind::Number && b[k].kind == TokenKind::Number) {
      if (!numbers_close(a[k].number, b[k].number, 1e-9)) return false;
    } else if (a[k].text != b[k].text) {
      return false;
    }
  }
  return true;
}

bool is_symbol_like_word(const Token& token) {
  if (token.kind != TokenKind::Word || is_stop_word(token.lower)) return false;
  // Length is counted in characters, not bytes: "µm" takes three bytes in UTF-8 but is a
  // two-character symbol.
  const std::vector<char32_t> chars = decode_chars(token.text);
  if (chars.size() < 3) return true;
  // The first character is left out, so a word that merely opens a sentence ("Speed") is no
  // symbol, while "pH" and "kPa" are.
  for (std::size_t k = 1; k < chars.size(); ++k) {
    if ((chars[k] >= U'A' && chars[k] <= U'Z') || is_uppercase(chars[k])) return true;
  }
  return false;
}

std::string strip_whitespace(std::string_view text) {
  std::string out;
  for (char32_t c : decode_chars(text)) {
    if (!is_white_space(c)) utf8_append(out, c);
  }
  return out;
}

}  // namespace qv::ask
