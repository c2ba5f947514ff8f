/*
 * Turns one documented question with its known inputs into a FormReader: the question's tokens,
 * with slots where a new question may carry other values, and fixed values for the remaining
 * inputs. Candidates are first gathered for tokens that could have written an input's value, then
 * select_slots keeps the unambiguous ones, and confirm_slots removes those that a documented check
 * contradicts. The order matters, because the checks are compared against the slot table already
 * chosen. Token positions tie the steps together, so the template and the check questions are
 * tokenized and trimmed in the same way.
 */
#include "ask/index/form_compile.h"

#include <cmath>

#include "ask/index/form_match.h"
#include "num/number_read.h"
#include "text/text_util.h"

namespace qv::ask {

namespace {

// Bounds the work per form. Entries that turn out to be malformed or irrelevant count towards the
// 32 as well.
constexpr std::size_t kMaxChecks = 32;
// Values are compared after unit conversion in floating point, so exact equality would lose
// matches such as 36 km/h against 10 m/s.
constexpr double kCloseTolerance = 1e-9;

// One way in which one token could have written one input. Several may exist for the same name or
// the same token; select_slots settles that afterwards.
struct SlotCandidate {
  std::string name;
  std::size_t position = 0;
  std::optional<std::size_t> element;  // the list element explained; none for the whole token
  WrittenValue written;
};

// Positions in the result count from the trimmed start, so they are comparable only with those of
// another text passed through this function.
TokenList trimmed_tokens(const std::string& text) {
  const TokenList tokens = tokenize_question(text);
  const auto [start, end] = trim_question_tokens(tokens);
  return clone_tokens(tokens.data() + start, end - start);
}

bool follows_caret(const TokenList& tokens, std::size_t p) { return p > 0 && tokens[p - 1].text == "^"; }
bool follows_equals(const TokenList& tokens, std::size_t p) { return p > 0 && tokens[p - 1].text == "="; }

// Looks at the literal's text and not its numeric value, so a slot can remember whether the
// documented number was written as an integer. A value without number text gives false.
bool is_integer_literal(const JsonValue& value) {
  const std::string* text = value.number_text();
  if (text == nullptr) return false;
  if (parse_int64_text(*text)) return true;
  // An unsigned 64-bit literal beyond the signed range.
  return !text->empty() && text->front() != '-' && text->front() != '+' && value.as_uint64().has_value() &&
         text->find_first_not_of("0123456789") == std::string::npos;
}

// The result points into the pack and is valid only while its relations stay in place. Null means
// that the key is no relation, and the inputs are then read as plain values instead of {"si":
// number} objects.
const pack::Relation* find_relation(const pack::Pack& pack, const std::string& key) {
  for (const pack::Relation& relation : pack.relations) {
    if (relation.key == key) return &relation;
  }
  return nullptr;
}

// A relation input is documented as {"si": number} in the symbol's SI unit.
void relation_candidates(const TokenList& tokens, std::size_t p, const pack::Pack& pack,
                         const pack::Relation& relation, const std::string& name, const JsonValue& value,
                         std::vector<SlotCandidate>& out) {
  if (tokens[p].kind != TokenKind::Number) return;
  const pack::Kind* kind = nullptr;
  // The symbol's kind gives the dimension to expect. Without a known kind the token cannot be
  // checked, and no candidate is made.
  for (const pack::RelationSymbol& symbol : relation.symbols) {
    if (symbol.name != name) continue;
    auto found = pack.kinds.find(symbol.kind);
    if (found != pack.kinds.end()) kind = &found->second;
    break;
  }
  const JsonValue* si = value.find("si");
  if (kind == nullptr || si == nullptr) return;
  std::optional<double> v = finite_json_number(*si);
  if (!v) return;
  const double t = tokens[p].number;
  // With no unit written, the number is taken to be in the SI unit already.
  double s = t;
  std::string unit_text;
  if (std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p)) {
    if (units::dimension_eq(unit->unit.dim, kind->dim)) {
      // A difference takes only the scale: a difference of 10 degrees Celsius is 10 K, while a
      // temperature of 10 degrees Celsius is 283.15 K.
      s = t * unit->unit.scale + (kind->difference ? 0.0 : unit->unit.offset);
      unit_text = unit->text;
    } else if (!units::is_dimensionless(kind->dim)) {
      // A unit of another quantity rules the token out. A dimensionless symbol gets past this test
      // and keeps the bare number, with no unit text recorded.
      return;
    }
  }
  if (numbers_close(s, *v, kCloseTolerance)) {
    // The flag records the sign: false here, true below, where the question writes 3 and the
    // stored value is -3. The plain sign is tried first, so a zero counts as not negated.
    out.push_back({name, p, std::nullopt, TextWithUnit{unit_text, false}});
  } else if (numbers_close(-s, *v, kCloseTolerance)) {
    out.push_back({name, p, std::nullopt, TextWithUnit{unit_text, true}});
  }
}

// A documented text "3200.0 1/h" explains "3200 1/h" written with the same
// unit text, or "3200 veh/h" written with another unit of the same quantity.
void text_number_candidate(const TokenList& tokens, std::size_t p, const std::string& name, const std::string& value,
                           std::vector<SlotCandidate>& out) {
  const std::optional<NumberText> documented = split_number_text(value);
  // The bare numbers must agree before units are looked at, so a text that states the same
  // quantity with another number, such as "1 min" for "60.0 s", is no candidate here.
  if (!documented || !numbers_close(documented->number, tokens[p].number, kCloseTolerance)) return;
  const std::string& unit = documented->unit;
  if (unit.empty()) return;
  std::optional<UnitReading> written = read_unit_after(tokens.data(), tokens.size(), p);
  if (!written) return;
  if (written->text == unit) {
    out.push_back({name, p, std::nullopt, TextWithUnit{unit, false}});
    return;
  }
  // The question's own unit ("400 veh/h" for a stored "400.0 1/h") when it
  // states the same quantity: the slot keeps what the question writes.
  TextResult<units::Unit> stored = units::parse_unit(unit);
  if (!stored.ok() || !units::dimension_eq(stored->dim, written->unit.dim)) return;
  const double t = tokens[p].number;
  // Equal numbers are not enough when the unit texts differ: "60 min" against "60.0 s" has the
  // same number and dimension but compares 3600 with 60, and is refused.
  if (numbers_close(t * written->unit.scale + written->unit.offset,
                    documented->number * stored->scale + stored->offset, kCloseTolerance)) {
    out.push_back({name, p, std::nullopt, TextWithUnit{written->text, false}});
  }
}

// A list that is not a list of numbers: roads "[A-B 4, ...]" documented as
// the text inside the brackets, or matrix rows split by ";" documented as
// numbers.
void items_candidate(const Token& token, std::size_t p, const std::string& name, const JsonValue& value,
                     std::vector<SlotCandidate>& out) {
  const std::string_view inside = inside_brackets(token.text);
  if (const std::string* text = value.as_string()) {
    const std::string documented(trim_white_space(*text));
    const bool bracketed = !documented.empty() && documented.front() == '[';
    // The documented text may or may not carry its own brackets. Only the inside is compared, and
    // the slot remembers which style was used.
    const std::string_view compared = bracketed ? inside_brackets(documented) : std::string_view(documented);
    // Spacing is ignored, so "A-B 4, B-C 3" matches "A-B 4,B-C 3". An empty text is refused, since
    // it would match an empty list without saying anything.
    if (!compared.empty() && strip_whitespace(compared) == strip_whitespace(inside)) {
      out.push_back({name, p, std::nullopt, ItemsText{bracketed}});
    }
    return;
  }
  if (!value.is_array() || inside.find(';') == std::string_view::npos) return;
  std::optional<JsonArray> rows = parse_row_list(inside);
  if (rows && json_values_close(JsonValue::array(std::move(*rows)), value)) {
    out.push_back({name, p, std::nullopt, ItemsText{false}});
  }
}

// A documented word ("siegloch", "yes", a place "A") stated as one word after "=".
void word_candidate(const TokenList& tokens, std::size_t p, const std::string& name, const JsonValue& value,
                    std::vector<SlotCandidate>& out) {
  const std::string* text = value.as_string();
  if (text == nullptr || !follows_equals(tokens, p)) return;
  const Token& token = tokens[p];
  // The documented text goes through the same tokenizer as the question, so a text of several
  // words, or one that reads as a number, is no candidate. Case is ignored.
  const TokenList parts = tokenize_question(*text);
  if (parts.size() == 1 && parts.front().kind == TokenKind::Word && parts.front().lower == token.lower) {
    out.push_back({name, p, std::nullopt, WordText{}});
  }
}

// The search starts at `first`, which lets the caller ask only about candidates added since it
// noted the size of the list.
bool has_candidate(const std::vector<SlotCandidate>& candidates, std::size_t first, const std::string& name) {
  for (std::size_t k = first; k < candidates.size(); ++k) {
    if (candidates[k].name == name) return true;
  }
  return false;
}

// Tries the readings in order and records at most one: the number as it stands, then a percentage,
// then the number converted by its unit. Two candidates from one token would make the input look
// ambiguous in select_slots.
void number_candidate(const TokenList& tokens, std::size_t p, const std::string& name, const JsonValue& value,
                      std::vector<SlotCandidate>& out) {
  std::optional<double> v = finite_json_number(value);
  if (!v) return;
  const double t = tokens[p].number;
  std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  const bool through_unit = unit && numbers_close(t * unit->unit.scale + unit->unit.offset, *v, kCloseTolerance);
  // A zero explains its value plainly and through any unit; a converting
  // unit written after it ("0 km/h") says how other numbers read.
  const bool converting = unit && (unit->unit.scale != 1.0 || unit->unit.offset != 0.0);
  // "5 m" stored as 5 is plain because its unit changes nothing. "36 km/h" stored as 36 is plain
  // too, because the unit does not lead to the stored value.
  if (numbers_close(t, *v, kCloseTolerance) && !(through_unit && converting)) {
    out.push_back({name, p, std::nullopt, PlainNumber{is_integer_literal(value)}});
    return;
  }
  // "15 %" explains a stored 0.15. This comes before the unit reading, so the slot is marked as a
  // percentage even where the sign could also be read as a unit.
  if (p + 1 < tokens.size() && tokens[p + 1].text == "%" && numbers_close(t / 100.0, *v, kCloseTolerance)) {
    out.push_back({name, p, std::nullopt, Percent{}});
    return;
  }
  if (through_unit) out.push_back({name, p, std::nullopt, ScaledNumber{unit->text}});
}

void list_candidates(const Token& token, std::size_t p, const std::string& name, const JsonValue& value,
                     std::vector<SlotCandidate>& out) {
  std::optional<JsonArray> written = parse_number_list(token.text);
  if (value.is_array()) {
    if (written && json_values_close(JsonValue::array(*written), value)) out.push_back({name, p, std::nullopt, NumberList{}});
    return;
  }
  if (value.is_string()) {
    const std::string text(trim_white_space(*value.as_string()));
    const bool bracketed = !text.empty() && text.front() == '[';
    // Brackets are added where the documented text lacks them, so "1, 2" and "[1, 2]" go through
    // the same parser.
    std::optional<JsonArray> documented = parse_number_list(bracketed ? text : "[" + text + "]");
    if (written && documented && json_values_close(JsonValue::array(*written), JsonValue::array(*documented))) {
      out.push_back({name, p, std::nullopt, ListText{bracketed}});
    }
    return;
  }
  std::optional<double> v = finite_json_number(value);
  if (!v || !written) return;
  // A single number may come from any element, counted from 0. If 3 is looked for in "[3, 3]",
  // both elements become candidates, and select_slots then drops the input as ambiguous.
  for (std::size_t k = 0; k < written->size(); ++k) {
    std::optional<double> element = finite_json_number((*written)[k]);
    if (element && numbers_close(*element, *v, kCloseTolerance)) {
      out.push_back({name, p, k, ListElement{k, is_integer_literal(value)}});
    }
  }
}

// Pairs the tokens with the inputs and keeps every possible explanation, conflicts included, since
// select_slots needs the rivals to detect ambiguity. A relation's inputs are matched with number
// tokens only.
std::vector<SlotCandidate> collect_candidates(const TokenList& tokens, const JsonObject& inputs,
                                              const pack::Pack& pack, const pack::Relation* relation) {
  std::vector<SlotCandidate> out;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    const Token& token = tokens[p];
    // A number after "^" is an exponent, as the 2 in "m^2", and must not be taken for an input's
    // value.
    if (token.kind == TokenKind::Symbol || follows_caret(tokens, p)) continue;
    for (const auto& [name, value] : inputs) {
      const std::size_t before = out.size();
      if (token.kind == TokenKind::Word) {
        if (relation == nullptr) word_candidate(tokens, p, name, value, out);
      } else if (relation != nullptr) {
        relation_candidates(tokens, p, pack, *relation, name, value, out);
      } else if (token.kind == TokenKind::List) {
        list_candidates(token, p, name, value, out);
        // The looser reading of the list is tried only if the numeric one gave nothing for this
        // input at this token, so the two do not compete with each other.
        if (!has_candidate(out, before, name)) items_candidate(token, p, name, value, out);
      } else if (value.is_number()) {
        number_candidate(tokens, p, name, value, out);
      } else if (value.is_string()) {
        text_number_candidate(tokens, p, name, *value.as_string(), out);
      }
    }
  }
  return out;
}

// Two readings of one token compete unless they explain different list elements. In "[30, 45]" one
// input may take element 0 and another element 1, but a reading of the whole list conflicts with
// both.
bool elements_compatible(const SlotCandidate& a, const SlotCandidate& b) {
  return !a.element || !b.element || *a.element == *b.element;
}

// A value is a slot only when nothing else could have written it.
SlotTable select_slots(const TokenList& tokens, const std::vector<SlotCandidate>& candidates) {
  SlotTable slots;
  for (const SlotCandidate& c : candidates) {
    std::size_t at_position = 0;
    std::size_t with_name = 0;
    for (const SlotCandidate& other : candidates) {
      // The candidate counts itself, so 1 means no rival. With two inputs both equal to 4 and a
      // single "4" in the text, the count is 2 for each and neither becomes a slot.
      if (other.position == c.position && elements_compatible(c, other)) ++at_position;
      if (other.name == c.name) ++with_name;
    }
    if (at_position != 1 || with_name != 1) continue;
    const Token& token = tokens[c.position];
    // A word value is stated after "=": the same word elsewhere ("the front
    // axle ... driven axles = front") is no second writing of it.
    const bool word = token.kind == TokenKind::Word;
    bool repeated = false;
    // Catches a second writing that produced no candidate. For a relation input of 30 m, the text
    // "30 m ... 30 s" has one candidate, as the second unit does not fit, yet the number 30
    // appears twice and the slot is dropped.
    for (std::size_t q = 0; q < tokens.size() && !repeated; ++q) {
      repeated = q != c.position && !follows_caret(tokens, q) && tokens[q].kind == token.kind &&
                 tokens[q].lower == token.lower && (!word || follows_equals(tokens, q));
    }
    if (!repeated) slots.emplace(c.name, FormSlot{c.written, c.position});
  }
  return slots;
}

// Uses checks that differ from the template in exactly one token, that token being a slot: the
// inputs that changed must then be the ones the slot explains. Other checks say nothing about a
// slot and are passed over.
void confirm_slots(const JsonValue& form, const JsonValue& form_inputs, const pack::Pack& pack,
                   const std::string& key, bool relation, const TokenList& tokens, SlotTable& slots) {
  const JsonValue* checks = form.find("checks");
  if (checks == nullptr || !checks->is_array()) return;
  StringSet refuted;
  std::size_t looked_at = 0;
  for (const JsonValue& check : *checks->as_array()) {
    if (looked_at++ == kMaxChecks) break;
    const JsonValue* q = check.find("q");
    const JsonValue* inputs = check.find("inputs");
    if (q == nullptr || !q->is_string() || inputs == nullptr || !inputs->is_object()) continue;
    const TokenList check_tokens = trimmed_tokens(*q->as_string());
    // Equal lengths are also what makes the position-by-position comparison below stay within both
    // lists.
    if (check_tokens.size() != tokens.size()) continue;
    const std::vector<std::size_t> changed = differing_token_positions(tokens, check_tokens, 0, tokens.size());
    if (changed.size() != 1) continue;
    const auto entries = entries_at_position(slots, changed.front());
    if (entries.empty()) continue;
    const StringSet mismatched = mismatched_inputs(form_inputs, *inputs, relation);
    const CheckContext context{mismatched, slots, pack, key, check_tokens, *inputs, relation};
    // If only "90" becomes "60" but two inputs change, one entry faces two mismatches and the slot
    // is refuted: the second input depends on the token in a way the slot does not express.
    const bool holds = entries.size() == mismatched.size() && check_documented_form(entries, context);
    if (!holds) {
      // Names are only collected here, and the table is left whole until the loop ends, so later
      // checks are judged against the same slots as earlier ones.
      for (const auto& entry : entries) refuted.insert(entry.first);
    }
  }
  // The question's text finds the slots; a check can only refute one.
  for (auto it = slots.begin(); it != slots.end();) {
    it = refuted.count(it->first) == 0 ? std::next(it) : slots.erase(it);
  }
}

// Null for the kinds of writing that carry no unit text. The pointer refers into `written` and
// must not outlive it.
const std::string* unit_of(const WrittenValue& written) {
  if (const auto* text = std::get_if<TextWithUnit>(&written)) return &text->unit;
  if (const auto* scaled = std::get_if<ScaledNumber>(&written)) return &scaled->unit;
  return nullptr;
}

// Tokens of a unit after a slot compare case-sensitively: "KM/H" is no "km/h".
void flag_unit_tokens(FormReader& reader, const FormSlot& slot) {
  const std::string* unit = unit_of(slot.written);
  if (unit == nullptr || unit->empty()) return;
  const TokenList& tokens = reader.template_tokens;
  // The unit is read again because the slot stores its text but not how many tokens it covers.
  std::optional<UnitReading> reading = read_unit_after(tokens.data(), tokens.size(), slot.position);
  if (!reading) return;
  // Starts at 1 to skip the number itself: a unit of three tokens after position 5 flags 6, 7 and
  // 8. `unit_flags` must already have one entry per template token.
  for (std::size_t k = 1; k <= reading->used && slot.position + k < tokens.size(); ++k) {
    reader.unit_flags[slot.position + k] = true;
  }
}

}  // namespace

// Both lists must hold at least `to` tokens, as there is no bounds check. The text is compared as
// written, so a change of case counts as a difference.
std::vector<std::size_t> differing_token_positions(const TokenList& a, const TokenList& b, std::size_t from,
                                                   std::size_t to) {
  std::vector<std::size_t> out;
  for (std::size_t i = from; i < to; ++i) {
    if (a[i].text != b[i].text) out.push_back(i);
  }
  return out;
}

// More than one entry is possible when several inputs take different elements of the same list
// token.
std::vector<std::pair<std::string, FormSlot>> entries_at_position(const SlotTable& slots, std::size_t position) {
  std::vector<std::pair<std::string, FormSlot>> out;
  for (const auto& [name, slot] : slots) {
    if (slot.position == position) out.emplace_back(name, slot);
  }
  return out;
}

// Works in both directions, so an input present on one side only counts as a mismatch: {a: 1, b:
// 2} against {a: 1, c: 3} gives b and c.
StringSet mismatched_inputs(const JsonValue& form_inputs, const JsonValue& check_inputs, bool relation) {
  StringSet out;
  if (const JsonObject* form = form_inputs.as_object()) {
    for (const auto& [name, value] : *form) {
      const JsonValue* other = check_inputs.find(name);
      if (other == nullptr || !values_agree(value, *other, relation)) out.insert(name);
    }
  }
  if (const JsonObject* check = check_inputs.as_object()) {
    for (const auto& member : *check) {
      if (form_inputs.find(member.first) == nullptr) out.insert(member.first);
    }
  }
  return out;
}

// Returns none for a form that cannot be used: no question text, or, for a solved one, no key, no
// inputs object, or a relation input outside the slots without a numeric "si". A missing target
// does not reject the form.
std::optional<FormReader> compile_documented_form(const JsonValue& form, const pack::Pack& pack) {
  const JsonValue* q = form.find("q");
  if (q == nullptr || !q->is_string()) return std::nullopt;
  FormReader reader;
  reader.template_tokens = trimmed_tokens(*q->as_string());
  // Sized here, before the early return and before flag_unit_tokens writes into it by token
  // position.
  reader.unit_flags.assign(reader.template_tokens.size(), false);
  reader.outcome = pack::member_text(form, "outcome");
  if (reader.outcome != "SOLVED") return reader;  // a question the model does not answer: no key, no inputs

  reader.key = pack::member_text(form, "key");
  const JsonValue* inputs = form.find("inputs");
  if (reader.key.empty() || inputs == nullptr || !inputs->is_object()) return std::nullopt;
  const pack::Relation* relation = find_relation(pack, reader.key);
  const TokenList& tokens = reader.template_tokens;
  // The first argument of confirm_slots after this is the whole form, whose checks can only shrink
  // the table built here.
  SlotTable slots = select_slots(tokens, collect_candidates(tokens, *inputs->as_object(), pack, relation));
  confirm_slots(form, *inputs, pack, reader.key, relation != nullptr, tokens, slots);

  // Every documented input ends up in the reader once, in the order of the inputs object: as a
  // slot if one survived, otherwise with its documented value fixed.
  for (const auto& [name, value] : *inputs->as_object()) {
    auto slot = slots.find(name);
    if (slot != slots.end()) {
      reader.inputs.push_back(FormInput{name, slot->second});
      flag_unit_tokens(reader, slot->second);
    } else if (relation != nullptr) {
      const JsonValue* si = value.find("si");
      if (si == nullptr || !si->is_number()) return std::nullopt;
      std::optional<double> x = finite_json_number(*si);
      // A relation's fixed value is stored as the bare number, without its {"si": ...} wrapper. A
      // literal that gives no finite number becomes null, and the form is kept.
      reader.inputs.push_back(FormInput{name, x ? *si : JsonValue::null()});
    } else {
      reader.inputs.push_back(FormInput{name, value});
    }
  }
  if (const JsonValue* target = form.find("target"); target != nullptr && target->is_string()) {
    reader.target = *target->as_string();
  }
  return reader;
}

}  // namespace qv::ask
