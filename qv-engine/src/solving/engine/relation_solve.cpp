// The relation branch of the solve entry: reads the inputs and defaults,
// chooses the symbol to compute, runs the candidate search and answers with
// the value, its reliability, or a message that says what to change.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/relation_solve.h"
#include "engine/relations.h"
#include "num/sigfig.h"
#include "py/repr.h"
#include "pymath/kernels.h"
#include "text/text_util.h"
#include "units/units.h"

namespace qv {
namespace {

// Answers one request to solve a relation. run stores the inputs as SI values, resolves the
// requested target, fills in defaults, and needs exactly one symbol left open before it calls
// check_assumptions. Inputs and defaults share values_, given_order_ and shown_, which set_value
// keeps in step and which the answers read. The target must be resolved before the defaults, or
// its own default would fill it. resolve_kind_role maps the user's wording to symbols for inputs
// and target alike.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ", ";
    out += item;
  }
  return out;
}

// The working state of one relation solve.
class RelationSolve {
 public:
  RelationSolve(const pack::Pack& pack, const pack::Relation& relation)
      : pack_(pack),
        relation_(relation),
        texts_(pack::relation_texts(relation, texts_scratch_)),
        assumptions_(texts_.assumptions) {}

  SolveResponse run(const std::vector<NamedInput>& inputs, const std::optional<std::string>& target_text);

 private:
  const pack::Kind* kind_of(const pack::RelationSymbol& symbol) const {
    auto found = pack_.kinds.find(symbol.kind);
    return found == pack_.kinds.end() ? nullptr : &found->second;
  }
  // A kind missing from the pack gives an empty unit, so messages can still be built.
  std::string kind_unit_of(const pack::RelationSymbol& symbol) const {
    const pack::Kind* kind = kind_of(symbol);
    return kind != nullptr ? kind->unit : std::string();
  }
  // Every name asked for comes from the relation's own symbols.
  const pack::RelationSymbol& symbol_named(std::string_view name) const {
    // Static, because the method returns a reference; its empty fields keep callers from needing a
    // null check.
    static const pack::RelationSymbol kNone;
    for (const pack::RelationSymbol& symbol : relation_.symbols) {
      if (symbol.name == name) return symbol;
    }
    return kNone;
  }
  std::string phrase_of(const pack::RelationSymbol& symbol) const {
    return symbol.desc.empty() ? underscores_as_spaces(symbol.kind) : symbol.desc;
  }
  // Presence in values_ is the only mark of a known symbol, whether it came from an input or a
  // default.
  bool has_value(std::string_view name) const { return values_.count(std::string(name)) != 0; }

  std::string quantity_list() const;
  std::optional<SolveResponse> read_input(const std::string& name, const RawInput& raw);
  void apply_defaults();
  void set_value(const std::string& name, double si_value, std::string shown);
  SiList si_list() const;
  SolveResponse failure(std::string outcome, std::string body) const;
  SolveResponse needs_input(const std::vector<std::string>& missing) const;
  std::string short_failure_message(const RelationOutcome& failed) const;
  SolveResponse answer_failed(const RelationOutcome& failed) const;
  SolveResponse answer_solved(double x, double error) const;

  const pack::Pack& pack_;
  const pack::Relation& relation_;
  pack::AnswerTexts texts_scratch_;  // the relation's texts when the loader made none for it
  // May refer to texts_scratch_, so it must stay declared after it: members are initialised in
  // declaration order. A copy of this object would still refer to the first object's scratch.
  const pack::AnswerTexts& texts_;
  // By symbol name, in SI units, with offsets already applied.
  SymbolValues values_;
  // Each known symbol once, in the order first set, with defaults after inputs.
  std::vector<std::string> given_order_;
  // The text shown for each value: the input in the user's own unit, or the default with its
  // assumption.
  std::map<std::string, std::string> shown_;
  SharedTexts assumptions_;  // the relation's own, copied only once a default adds one
  // Empty until the user's target is resolved or run infers one.
  std::optional<std::string> target_;
};

// Each item reads "name (kind/role, unit)"; the role "plain" is left out.
std::string RelationSolve::quantity_list() const {
  std::vector<std::string> items;
  for (const pack::RelationSymbol& symbol : relation_.symbols) {
    std::string role = symbol.role == "plain" ? std::string() : "/" + symbol.role;
    items.push_back(symbol.name + " (" + underscores_as_spaces(symbol.kind) + role + ", " + kind_unit_of(symbol) + ")");
  }
  return joined(items);
}

// Two inputs may resolve to the same symbol. The later one replaces value and text, but the name
// keeps its first place and is not listed twice.
void RelationSolve::set_value(const std::string& name, double si_value, std::string shown) {
  if (!has_value(name)) given_order_.push_back(name);
  values_[name] = si_value;
  shown_[name] = std::move(shown);
}

// A returned response is a refusal and ends the solve; no value means the input was stored.
std::optional<SolveResponse> RelationSolve::read_input(const std::string& name, const RawInput& raw) {
  auto symbol_name = resolve_kind_role(relation_.symbols, pack_, name);
  if (!symbol_name) {
    return make_failure_response("INVALID_INPUT", "'" + name + "' is not an input of " + relation_.key +
                                                      ". It takes: " + quantity_list() + ".");
  }
  const pack::RelationSymbol& symbol = symbol_named(*symbol_name);
  const pack::Kind* kind = kind_of(symbol);
  // A symbol of a kind the document does not define is a defect of the
  // document, not of the request.
  if (kind == nullptr) return internal_error_response();

  // A number without a unit is taken in the unit of the kind.
  std::optional<Quantity> quantity = parse_quantity_text(raw, kind->unit);
  if (!quantity) return read_quantity_input(name, raw, *kind);
  auto unit = units::parse_unit(quantity->unit);
  // An unknown unit gets the same answer as an unreadable number, since in both cases the text
  // must be rewritten.
  if (!unit) return read_quantity_input(name, raw, *kind);
  if (!units::dimension_eq(unit->dim, kind->dim)) {
    return make_failure_response("INVALID_INPUT", name + " is a " + underscores_as_spaces(kind->name) + ": its unit must be like " +
                                                      kind->unit + ", not '" + quantity->unit + "'.");
  }
  // With scale 1 and offset 273.15, a value of 20 becomes 293.15. For a kind that measures a
  // difference the offset would be wrong, so 20 stays 20.
  double si_value = quantity->value * unit->scale;
  if (!kind->difference) si_value += unit->offset;
  // Trimming removes the blank left at the end when the unit is empty.
  std::string shown(trim_white_space(format_significant(6, quantity->value) + " " + quantity->unit));
  // Stored under the symbol's own name, not the user's wording, so that later lookups by symbol
  // find it.
  set_value(symbol.name, si_value, std::move(shown));
  return std::nullopt;
}

// Defaults always add the unit's offset: they are absolute values.
void RelationSolve::apply_defaults() {
  for (const pack::RelationSymbol& symbol : relation_.symbols) {
    // A given value wins over a default, and the requested target is left open to be computed.
    // With no target yet, the comparison with the empty optional is false.
    if (has_value(symbol.name) || symbol.name == target_ || !symbol.default_value) continue;
    const pack::RelationDefault& fallback = *symbol.default_value;
    auto unit = units::parse_unit(fallback.unit);
    // A default whose unit cannot be read is skipped; the symbol then counts as missing and run
    // deals with it.
    if (!unit) continue;
    set_value(symbol.name, fallback.value * unit->scale + unit->offset,
              "default: " + fallback.assumption.value_or(std::string()));
    assumptions_.push_back(fallback.assumption ? *fallback.assumption : "default " + symbol.name);
  }
}

SiList RelationSolve::si_list() const {
  SiList si;
  // at() cannot throw here, because set_value adds a name to the order and to values_ together.
  for (const std::string& name : given_order_) si.push_back({name, values_.at(name)});
  return si;
}

// Used once a target is known: unlike the plain refusals, the response carries the target and the
// SI values behind the failure.
SolveResponse RelationSolve::failure(std::string outcome, std::string body) const {
  SolveResponse response = make_failure_response(std::move(outcome), relation_.name + ": " + body);
  response.solved_for = target_;
  response.si = si_list();
  return response;
}

SolveResponse RelationSolve::needs_input(const std::vector<std::string>& missing) const {
  std::vector<std::string> needed;
  for (const std::string& name : missing) {
    // The target is missing by intent, so the user is not asked for it.
    if (name == target_) continue;
    const pack::RelationSymbol& symbol = symbol_named(name);
    std::string what = symbol.desc.empty() ? symbol.kind : symbol.desc;
    needed.push_back(name + " (" + what + ", " + kind_unit_of(symbol) + ")");
  }
  // The example call must leave one quantity open. Without a target that is the relation's
  // left-hand symbol.
  const std::string& left_out = target_ ? *target_ : relation_.lhs;
  std::vector<std::string> example;
  for (const pack::RelationSymbol& symbol : relation_.symbols) {
    if (symbol.name != left_out) example.push_back(symbol.name + "='... " + kind_unit_of(symbol) + "'");
  }
  return make_failure_response("NEEDS_INPUT", relation_.key + " needs " + joined(needed) + ". Example: solve(" +
                                                  str_repr(relation_.key) + ", " + joined(example) + ").");
}

// Used when the outcome names no symbol that could be explained.
std::string RelationSolve::short_failure_message(const RelationOutcome& failed) const {
  return std::visit(
      [&](const auto& o) -> std::string {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, outcome::SignViolation>) {
          return o.name + " = " + format_significant(6, o.value) + " violates '" + symbol_named(o.name).sign + "'.";
        } else if constexpr (std::is_same_v<T, outcome::Ambiguous>) {
          std::vector<std::string> texts;
          for (double v : o.values) texts.push_back(format_significant(6, v));
          return std::to_string(o.values.size()) + " admissible values for " + o.name + " (" + joined(texts) +
                 "); the branch is not determined.";
        } else if constexpr (std::is_same_v<T, outcome::Unreliable>) {
          return o.name + " cannot be computed reliably.";
        } else if constexpr (std::is_same_v<T, outcome::Solved>) {
          // run sends Solved to answer_solved; the branch is here because std::visit needs a
          // string for each alternative.
          return std::string();
        } else {
          return "no admissible real value for " + o.name + ".";
        }
      },
      failed);
}

// The code follows the outcome's type: several values are AMBIGUOUS, a result that doubles cannot
// hold or resolve is OUT_OF_SCOPE, and the rest blame the input.
SolveResponse RelationSolve::answer_failed(const RelationOutcome& failed) const {
  std::string code = "INVALID_INPUT";
  if (std::holds_alternative<outcome::Ambiguous>(failed)) code = "AMBIGUOUS";
  if (std::holds_alternative<outcome::OutOfRange>(failed) || std::holds_alternative<outcome::Unreliable>(failed)) {
    code = "OUT_OF_SCOPE";
  }
  std::string body = explain_domain_failure(relation_.symbols, pack_, failed, shown_);
  // The explanation is empty when the outcome's name matches no symbol of the relation.
  if (body.empty()) body = short_failure_message(failed);
  return failure(std::move(code), std::move(body));
}

SolveResponse RelationSolve::answer_solved(double x, double error) const {
  const pack::RelationSymbol& target = symbol_named(*target_);
  // The residual is checked again because the search may have replaced its verified candidate by
  // exactly 0 when the error was as large as the value.
  SymbolValues with_target = values_;
  with_target[*target_] = x;
  auto check = residual_check(relation_, with_target);
  if (!check) {
    return failure("INVALID_INPUT", explain_domain_failure(relation_.symbols, pack_, outcome::NoRealValue{*target_},
                                                           shown_));
  }
  bool passes = residual_passes(*check);
  // Zero has no relative error, so it counts as exact here and never leads to a refusal for lost
  // digits.
  double relative_error = x == 0.0 ? 0.0 : error / std::fabs(x);
  std::string phrase = phrase_of(target);
  std::string unit = kind_unit_of(target);

  // Only a result that passes its checks is judged on precision; one that does not becomes an
  // internal error below.
  if (passes && relation_.dimensions_consistent && relative_error > 1e-5) {
    // The certain digits are the whole part of the negative logarithm: 3e-4 gives 3.52 and so 3
    // digits, 0.02 gives 1.7 and so 1. A relative error of 1 or more is held at 0.
    double digits = std::fmax(std::floor(-float_log10(relative_error)), 0.0);
    std::string unit_suffix = unit.empty() || unit == "1" ? std::string() : " " + unit;
    const std::string advice =
        " Give the inputs with more significant digits, or check that they are not almost equal by mistake.";
    // With fewer than two certain digits no number is shown; from two on, the message gives the
    // value rounded to just those digits.
    if (digits < 2.0) {
      return failure("OUT_OF_SCOPE", "with these inputs " + phrase + " (" + *target_ +
                                         ") cannot be computed reliably: nearly equal quantities cancel in the "
                                         "formula." + advice);
    }
    unsigned d = static_cast<unsigned>(digits);
    return failure("OUT_OF_SCOPE", "with these inputs only about " + std::to_string(d) +
                                       " significant digits of " + phrase + " (" + *target_ +
                                       ") are certain (nearly equal quantities cancel in the formula): " + phrase +
                                       " \u2248 " + format_significant(d, x) + unit_suffix + "." + advice);
  }

  // A residual that does not pass, or a relation with inconsistent dimensions, yields
  // INTERNAL_ERROR. The value is then withheld, while the other fields are still filled in.
  bool verified = passes && relation_.dimensions_consistent;
  SolveResponse response;
  response.outcome = verified ? "SOLVED" : "INTERNAL_ERROR";
  if (verified) response.value = x;
  response.unit = unit;
  // The phrase is moved away here, so it must not be read further down.
  response.phrase = SharedText(std::move(phrase));
  response.solved_for = *target_;
  response.target = *target_;
  response.si = si_list();
  response.assumptions = assumptions_;
  if (!relation_.requirements.empty()) {
    std::vector<std::string> situation;
    for (const std::string& requirement : relation_.requirements) situation.push_back(underscores_as_spaces(requirement));
    // Added to the response's list, not to assumptions_, which this const method leaves as it was.
    response.assumptions.push_back("the situation is: " + joined(situation));
  }
  response.name = texts_.name;
  response.equation = texts_.equation;
  // Defaults appear here as well, recognisable by their shown text, which begins with "default: ".
  for (const std::string& name : given_order_) {
    auto shown = shown_.find(name);
    response.given.push_back({name, kind_unit_of(symbol_named(name)), values_.at(name),
                              shown != shown_.end() ? shown->second : std::string()});
  }
  return response;
}

SolveResponse RelationSolve::run(const std::vector<NamedInput>& inputs,
                                 const std::optional<std::string>& target_text) {
  // The first input that cannot be used ends the request, so only one problem is reported at a
  // time.
  for (const auto& [name, raw] : inputs) {
    if (auto refused = read_input(name, raw)) return std::move(*refused);
  }
  if (target_text) {
    target_ = resolve_kind_role(relation_.symbols, pack_, *target_text);
    if (!target_) {
      return make_failure_response("INVALID_INPUT", "target '" + *target_text + "' is not a quantity of " +
                                                        relation_.key + ". It has: " + quantity_list() + ".");
    }
    // Tested before the defaults are filled in, so only a value the user gave can clash with the
    // target.
    if (has_value(*target_)) {
      return make_failure_response("INVALID_INPUT", *target_ + " is given as an input and asked for as the target.");
    }
  }
  // Must follow the target check and precede the count of missing symbols, which relies on both.
  apply_defaults();

  std::vector<std::string> missing;
  for (const pack::RelationSymbol& symbol : relation_.symbols) {
    if (!has_value(symbol.name)) missing.push_back(symbol.name);
  }
  // A requested target is never filled by a default, so this is reached only when none was named.
  if (missing.empty()) {
    return make_failure_response("INVALID_INPUT", "every quantity of " + relation_.key +
                                                      " is given; leave out the one to compute (or pass target=).");
  }
  // A single open symbol is the obvious target. With several open, the left-hand symbol is taken
  // if it is among them, but only to shape the message: more than one missing symbol always leads
  // to needs_input.
  if (!target_) {
    if (missing.size() == 1) {
      target_ = missing.front();
    } else if (std::find(missing.begin(), missing.end(), relation_.lhs) != missing.end()) {
      target_ = relation_.lhs;
    }
  }
  // Past this line one symbol is open and it is the target, as a target never holds a value here.
  if (!target_ || missing.size() > 1) return needs_input(missing);

  RelationOutcome result = check_assumptions(relation_, *target_, values_);
  if (const auto* solved = std::get_if<outcome::Solved>(&result)) return answer_solved(solved->value, solved->error);
  return answer_failed(result);
}

// The one symbol that passes the test; none when no symbol or several do.
template <class Test>
std::optional<std::string> only_symbol(std::span<const pack::RelationSymbol> symbols, Test test) {
  std::optional<std::string> found;
  for (const pack::RelationSymbol& symbol : symbols) {
    if (!test(symbol)) continue;
    // A second match makes the wording ambiguous, so none is returned instead of the first: a kind
    // shared by two symbols names neither.
    if (found) return std::nullopt;
    found = symbol.name;
  }
  return found;
}

// Lets the caller tell no match from several, which only_symbol reports alike.
std::size_t count_symbols(std::span<const pack::RelationSymbol> symbols, std::string_view kind,
                          std::string_view role) {
  return static_cast<std::size_t>(std::count_if(symbols.begin(), symbols.end(), [&](const pack::RelationSymbol& s) {
    return s.kind == kind && s.role == role;
  }));
}

}  // namespace

// Tries the readings from strict to loose: exact symbol name, "kind/role", kind alone, a label of
// the pack, and last the description. An exact name wins even if it is also a kind or a label. No
// value means that nothing matched or that the match was not unique.
std::optional<std::string> resolve_kind_role(std::span<const pack::RelationSymbol> symbols, const pack::Pack& pack,
                                             std::string_view text) {
  for (const pack::RelationSymbol& symbol : symbols) {
    if (symbol.name == text) return symbol.name;
  }
  std::string words = underscores_as_spaces(lower_text(trim_white_space(text)));

  // "kind/role" as written; "kind/" asks for the plain role.
  if (std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    std::string_view kind = text.substr(0, slash);
    std::string_view role = text.substr(slash + 1);
    if (role.empty()) role = "plain";
    return only_symbol(symbols, [&](const pack::RelationSymbol& s) { return s.kind == kind && s.role == role; });
  }

  // Kinds are spelled with underscores: " Some Kind " has become "some kind" above and is compared
  // as "some_kind".
  std::string kind_name = words;
  std::replace(kind_name.begin(), kind_name.end(), ' ', '_');
  // When several symbols share the kind, this finds none and the text gets a further chance as a
  // label.
  if (auto by_kind = only_symbol(symbols, [&](const pack::RelationSymbol& s) { return s.kind == kind_name; })) {
    return by_kind;
  }

  if (auto label = pack.labels.find(words); label != pack.labels.end()) {
    const pack::LabelTarget& meant = label->second;
    // If the relation has the label's kind and role, only those symbols count, and several of them
    // still give none. If it lacks that role, the kind alone may decide.
    if (count_symbols(symbols, meant.kind, meant.role) > 0) {
      return only_symbol(symbols, [&](const pack::RelationSymbol& s) {
        return s.kind == meant.kind && s.role == meant.role;
      });
    }
    return only_symbol(symbols, [&](const pack::RelationSymbol& s) { return s.kind == meant.kind; });
  }

  // Both sides are in lower case, so the case of a description does not matter; it must match as a
  // whole.
  return only_symbol(symbols, [&](const pack::RelationSymbol& s) { return lower_text(s.desc) == words; });
}

// Returns the first match, or null for an unknown key. The pointer leads into the caller's vector
// and holds only while that vector is neither changed nor destroyed.
const pack::Relation* find_relation(const std::vector<pack::Relation>& relations, std::string_view key) {
  for (const pack::Relation& relation : relations) {
    if (relation.key == key) return &relation;
  }
  return nullptr;
}

// The working object lives for this one call, so no value carries over to the next and the
// references it holds to pack and relation need to last no longer.
SolveResponse solve_relation(const pack::Pack& pack, const pack::Relation& relation,
                             const std::vector<NamedInput>& inputs, const std::optional<std::string>& target) {
  return RelationSolve(pack, relation).run(inputs, target);
}

}  // namespace qv
