#pragma once
// Questions read for relations (capabilities given as equations over named
// symbols): the question's context from the model's terms, the asked quantity
// from its label phrases, and one reading per relation among the candidates.
#include <optional>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/rank.h"
#include "ask/reader/reading.h"
#include "ask/words/reader_words.h"
#include "values/tokens.h"
#include "pack/pack.h"
#include "units/dimension.h"

namespace qv::ask {

// A number of the question with its unit, if one is written after it.
struct StatedQuantity {
  std::string text;  // "100 km/h", or the bare number
  std::vector<ContextWord> context;
  units::Dimension dimension;  // all zero for a bare number
};

struct QuestionContext {
  std::vector<std::string> words;  // token_words of the question
  std::vector<std::string> notes;  // wording this reader does not read
  StringSet stated_tags;           // situations the question states
  std::vector<StatedQuantity> stated;
};

struct AskedQuantity {
  std::vector<std::string> asked;  // in question order
  StringSet asked_set;             // normalised, without stop words
  std::optional<pack::LabelTarget> label;
  StringSet label_words;                  // of the longest matching label phrase
  std::vector<std::string> unread_words;  // asked words the label does not explain, ascending
};

struct RelationReadings {
  std::vector<Reading> readings;  // in candidate order
  std::vector<std::string> notes;
};

QuestionContext read_question_context(const pack::Pack& pack, const TokenList& tokens);
AskedQuantity read_asked_quantity(const pack::Pack& pack, const TokenList& tokens);

// None when the candidate is no relation or the question cannot be read for it.
std::optional<Reading> read_relation(const pack::Pack& pack, const AskIndex& index, const RankedCapability& candidate,
                                     const QuestionContext& context, const AskedQuantity& asked);

// The readings of the relations among the leading candidates, with the notes
// on the question's wording.
RelationReadings read_context_terms(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens,
                                    const std::vector<RankedCapability>& candidates);

}  // namespace qv::ask
