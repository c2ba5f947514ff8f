#pragma once
// The model record: the distribution document read into kinds, procedures,
// relations and label phrases, plus the slot for the model's native runner.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expr/expr.h"
#include "json/value.h"
#include "native/input_value.h"
#include "native/native.h"
#include "text/shared_text.h"
#include "text/text_result.h"
#include "units/dimension.h"
#include "units/units.h"

namespace qv {

namespace pack {

struct Kind {
  std::string name;
  std::string unit;  // a bare number of this kind is read in this unit
  units::Dimension dim;
  bool difference = false;  // a unit's offset is not applied to differences
};

// A bound of an input: its value and the text it is shown with.
struct Bound {
  double value = 0.0;
  std::string text;
};

// `meaning` is the question reader's text: the name with other names and
// notes on reading it. What a page or a figure shows is `label`, one name, with
// `note` beside it (a tooltip) and `shown_unit`, the unit of a quantity whose
// kind has none ("veh", "%"); each is empty when the record gives none.
struct InputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::string label;
  std::string note;
  std::string shown_unit;
  bool required = true;
  std::string type;
  std::vector<std::string> choices;
  std::optional<Bound> min;
  std::optional<Bound> max;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
};

struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::string label;
  std::string note;
  std::string shown_unit;
  std::optional<Expr> expr;
};

struct Condition {
  std::string text;
  Expr diff;
  std::string op;
};

struct Equation {
  Expr lhs;
  Expr rhs;
};

// A kind name as a solve uses it, resolved once when the pack is loaded so
// that no solve looks a kind up or reads its unit text again.
struct KindUse {
  std::optional<Kind> quantity;  // read with a unit; none for "number" and kinds the pack lacks
  std::string unit;              // the unit answers show: empty for "number" and kinds the pack lacks
  // The kind's own unit text read, when it reads and has the kind's dimension.
  std::optional<units::Unit> own_unit;
};

struct Procedure;

// The record a set of texts was made from. A copy or move names none, so
// texts copied along with a record (and perhaps changed there) are never
// taken for that record's own.
class MadeFor {
 public:
  MadeFor() = default;
  MadeFor(const MadeFor&) noexcept {}
  MadeFor& operator=(const MadeFor&) noexcept {
    record_ = nullptr;
    return *this;
  }
  void set(const void* record) noexcept { record_ = record; }
  bool is(const void* record) const noexcept { return record_ == record; }

 private:
  const void* record_ = nullptr;
};

// The texts every answer of a procedure or relation repeats, made once when
// the pack is loaded: an answer shares them instead of copying them.
struct AnswerTexts {
  SharedText name;
  SharedText equation;
  SharedText phrase;  // the meaning of a procedure's first output; empty for a relation
  SharedTexts assumptions;
  MadeFor made_for;
};

// The kinds of a procedure's inputs and outputs, by index, and the procedure
// they were resolved for: a copy of it resolves its kinds again.
struct ProcedureKinds {
  std::vector<KindUse> inputs;
  std::vector<KindUse> outputs;
  const Procedure* resolved_for = nullptr;
  // Input indices in the order of their symbols (byte order, ties by index),
  // so that a map keyed by symbol is filled at its end.
  std::vector<std::size_t> inputs_by_symbol;
};

struct Procedure {
  std::string key;
  std::string name;
  std::string method;
  std::string primary;
  std::vector<InputSpec> inputs;
  std::vector<OutputSpec> outputs;
  std::vector<Condition> conditions;
  std::vector<Equation> equations;
  std::vector<std::string> assumptions;
  std::string structured_example;
  std::string topic;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
  bool native = false;
  // Filled by the loader from the pack's kinds; empty in a procedure built by
  // hand. A loaded procedure's kinds are not changed in place (nor the
  // pack's): see procedure_kinds().
  ProcedureKinds kinds;
  // Filled by the loader; a loaded procedure's texts are not changed in
  // place: see procedure_texts().
  AnswerTexts texts;
};

struct RelationDefault {
  double value = 0.0;
  std::string unit;
  std::optional<std::string> assumption;
  std::vector<std::string> unless;
};

struct RelationSymbol {
  std::string name;
  std::string kind;
  std::string role;
  std::string sign;
  std::string desc;
  std::optional<RelationDefault> default_value;
};

struct RelationForm {
  Expr form;
  std::optional<Expr> alt;
  std::vector<Expr> variants;
  std::vector<Expr> terms;
  std::vector<Expr> bounded_terms;
};

struct Relation {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::vector<RelationSymbol> symbols;  // in the order of the relation's "order"
  std::vector<std::string> assumptions;
  std::vector<std::string> requirements;  // the document's "requires"
  std::vector<std::string> excludes;
  std::map<std::string, std::vector<RelationForm>> forms;
  std::vector<Expr> residual_terms;
  std::vector<Expr> residual_bounded;
  std::string family;
  std::vector<std::string> examples;
  bool dimensions_consistent = false;
  AnswerTexts texts;  // filled by the loader, as a procedure's
};

struct LabelTarget {
  std::string kind;
  std::string role;
};

// Hashes a name given as any text, so that a lookup needs no string of its own.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// The kinds by name.
using KindTable = std::unordered_map<std::string, Kind, NameHash, std::equal_to<>>;

struct Pack {
  std::string model;
  std::string distribution;
  std::string version;
  std::vector<Relation> relations;
  std::vector<Procedure> procedures;
  std::vector<JsonValue> forms;  // documented questions, uninterpreted
  JsonValue terms;               // question vocabulary, uninterpreted
  KindTable kinds;  // not changed once loaded: the procedures keep what their kinds resolved to
  std::unordered_map<std::string, LabelTarget> labels;
  NativeRunner native_runner = nullptr;  // set once by the model's registry
};

// Parses the embedded distribution document. The same result on every call.
TextResult<Pack> load_pack();
// The same reading for any document text (fixtures, other models).
TextResult<Pack> load_pack_from_text(std::string_view text);

// What `kind` names in the pack's kinds.
KindUse resolve_kind_use(const KindTable& kinds, std::string_view kind);
// Fills every procedure's `kinds` from the pack's kinds.
void resolve_procedure_kinds(Pack& pack);
// The kinds the loader resolved for this very procedure, while it has as
// many inputs and outputs as then; otherwise (a procedure built by hand, a
// copy, inputs added or removed) they are resolved into `scratch`, which is
// returned.
const ProcedureKinds& procedure_kinds(const Pack& pack, const Procedure& procedure, ProcedureKinds& scratch);

// Fills every procedure's and relation's `texts` from their own members.
void make_answer_texts(Pack& pack);
// The texts the loader made for this very procedure (or relation); for one
// built by hand or a copy they are made into `scratch`, which is returned.
const AnswerTexts& procedure_texts(const Procedure& procedure, AnswerTexts& scratch);
const AnswerTexts& relation_texts(const Relation& relation, AnswerTexts& scratch);

// The first procedure whose key equals `key` byte for byte.
const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key);

// Stops the program: the embedded document is part of the build, so a
// failure to read it is a defect, never a user error.
[[noreturn]] void stop_on_invalid_bundled_data(std::string_view loader_error);

// Member rules shared by every record of the document.
// A string member gives its text; anything else the empty text.
std::string member_text(const JsonValue& object, std::string_view name);
// A list member gives its string items in order; anything else an empty list.
std::vector<std::string> member_text_list(const JsonValue& object, std::string_view name);
// A boolean member gives its value; anything else the default.
bool member_flag(const JsonValue& object, std::string_view name, bool fallback);
// The member must be a list of formula nodes ("expected a list" otherwise).
TextResult<std::vector<Expr>> member_expr_list(const JsonValue& object, std::string_view name);

}  // namespace pack
}  // namespace qv
