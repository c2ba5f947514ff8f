// Kinds resolved once per pack: a solve reads each input's kind, unit and
// dimension from its procedure instead of looking them up by name per call.
#include "pack/pack.h"

#include <algorithm>

namespace qv::pack {
namespace {

// Turns the kind names of a pack's procedures into KindUse records stored on each procedure, index
// for index with its inputs and outputs. The loader runs resolve_procedure_kinds once kinds and
// procedures are in place. Later readers go through procedure_kinds, which hands back the stored
// records while their resolved_for mark is the address of the procedure asked about and the counts
// agree, and otherwise builds them in the caller's scratch.
std::vector<KindUse> resolve_all(const KindTable& kinds, const auto& specs) {
  std::vector<KindUse> uses;
  uses.reserve(specs.size());
  for (const auto& spec : specs) uses.push_back(resolve_kind_use(kinds, spec.kind));
  return uses;
}

std::vector<std::size_t> inputs_by_symbol(const std::vector<InputSpec>& inputs) {
  std::vector<std::size_t> order(inputs.size());
  for (std::size_t at = 0; at < order.size(); ++at) order[at] = at;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return inputs[a].symbol < inputs[b].symbol; });
  return order;
}

}  // namespace

KindUse resolve_kind_use(const KindTable& kinds, std::string_view kind) {
  KindUse use;
  // Returns before the lookup, so "number" stays a bare number even if the pack has a kind of that
  // name.
  if (kind == "number") return use;
  auto found = kinds.find(kind);
  if (found == kinds.end()) return use;
  use.quantity = found->second;
  use.unit = found->second.unit;
  TextResult<units::Unit> own = units::parse_unit(use.unit);
  // A unit text that reads but has another dimension stays in `unit` as text, with own_unit left
  // empty.
  if (own && units::dimension_eq(own->dim, found->second.dim)) use.own_unit = own.value();
  return use;
}

void resolve_procedure_kinds(Pack& pack) {
  for (Procedure& procedure : pack.procedures) {
    procedure.kinds.inputs = resolve_all(pack.kinds, procedure.inputs);
    procedure.kinds.outputs = resolve_all(pack.kinds, procedure.outputs);
    procedure.kinds.inputs_by_symbol = inputs_by_symbol(procedure.inputs);
    // The mark holds only while the procedure stays at this address, so the procedures vector must
    // not reallocate afterwards.
    procedure.kinds.resolved_for = &procedure;
  }
}

const ProcedureKinds& procedure_kinds(const Pack& pack, const Procedure& procedure, ProcedureKinds& scratch) {
  const ProcedureKinds& loaded = procedure.kinds;
  if (loaded.resolved_for == &procedure && loaded.inputs.size() == procedure.inputs.size() &&
      loaded.outputs.size() == procedure.outputs.size()) {
    return loaded;
  }
  scratch.inputs = resolve_all(pack.kinds, procedure.inputs);
  scratch.outputs = resolve_all(pack.kinds, procedure.outputs);
  scratch.inputs_by_symbol = inputs_by_symbol(procedure.inputs);
  return scratch;
}

}  // namespace qv::pack
