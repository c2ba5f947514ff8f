#include "engine/solve.h"

#include "coerce/text_util.h"

namespace qv {

namespace {

bool has_relation(const pack::Pack& pack, std::string_view key) {
  for (const pack::Relation& relation : pack.relations) {
    if (relation.key == key) return true;
  }
  return false;
}

}  // namespace

SolveResponse solve(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                    const std::optional<std::string>& target) {
  (void)target;  // procedures always compute their primary output
  if (pack::find_procedure(pack.procedures, key)) return solve_procedure(pack, key, inputs);
  // Not yet: relations are solved by the relation solver, which is still to
  // come (this model's document has none). Until then a relation key is an
  // engine defect rather than an unknown capability.
  if (has_relation(pack, key)) return internal_error_response();
  return make_failure_response("INVALID_INPUT", concat({"unknown capability '", key, "'"}));
}

}  // namespace qv
