// The texts an answer repeats, made once per procedure and relation so that a
// solve shares them instead of allocating and copying them each time.
#include "pack/pack.h"

namespace qv::pack {
namespace {

void make_texts(const Procedure& procedure, AnswerTexts& texts) {
  texts.name = SharedText(procedure.name);
  texts.equation = SharedText(procedure.method);
  texts.phrase = procedure.outputs.empty() ? SharedText() : SharedText(procedure.outputs.front().meaning);
  texts.assumptions = SharedTexts(procedure.assumptions);
  texts.made_for.set(&procedure);
}

void make_texts(const Relation& relation, AnswerTexts& texts) {
  texts.name = SharedText(relation.name);
  texts.equation = SharedText(relation.equation);
  texts.phrase = SharedText();
  texts.assumptions = SharedTexts(relation.assumptions);
  texts.made_for.set(&relation);
}

}  // namespace

void make_answer_texts(Pack& pack) {
  for (Procedure& procedure : pack.procedures) make_texts(procedure, procedure.texts);
  for (Relation& relation : pack.relations) make_texts(relation, relation.texts);
}

const AnswerTexts& procedure_texts(const Procedure& procedure, AnswerTexts& scratch) {
  if (procedure.texts.made_for.is(&procedure)) return procedure.texts;
  make_texts(procedure, scratch);
  return scratch;
}

const AnswerTexts& relation_texts(const Relation& relation, AnswerTexts& scratch) {
  if (relation.texts.made_for.is(&relation)) return relation.texts;
  make_texts(relation, scratch);
  return scratch;
}

}  // namespace qv::pack
