/*
 * Looks the key up among the pack's procedures, then its relations, and passes the inputs to the
 * solver of the first match, so a key in both runs the procedure and a key in neither gets
 * INVALID_INPUT.
 */
#include "engine/solve.h"

#include "engine/relation_solve.h"
#include "text/text_util.h"

namespace qv {

SolveResponse solve(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs,
                    const std::optional<std::string>& target) {
  // Procedures always compute their primary output: the target is not theirs.
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    return solve_procedure(pack, *procedure, inputs);
  }
  if (const pack::Relation* relation = find_relation(pack.relations, key)) {
    return solve_relation(pack, *relation, inputs, target);
  }
  return make_failure_response("INVALID_INPUT", concat({"unknown capability '", key, "'"}));
}

}  // namespace qv
